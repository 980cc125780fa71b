#pragma once
// The status panels, recorded for as long as the recorder lives: the last
// text written in each, as a check reads what the cook would see there.

#include "services/Globali.h"

namespace supporto {

class StatoRegistrato : public InterfacciaStato {
public:
    StatoRegistrato() { G().PannelliStato = this; }
    ~StatoRegistrato() override { G().PannelliStato = nullptr; }
    void ImpostaMessaggi(const QString& testo) override { messaggi = testo; }
    void ImpostaStato(const QString& testo) override { stato = testo; }
    void AttivaTimerStato(bool) override {}
    void AttivaTimerOrologio(bool) override {}
    QString messaggi, stato;
};

} // namespace supporto
