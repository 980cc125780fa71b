#pragma once
// Prodotti > Aggiorna prezzi from the main menu, as a cook runs it: the
// percentage typed, Applica, Yes to the question before the update. The
// boxes shown from Applica on, or nothing when the dialog never showed.

#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/NelDialogo.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <optional>

namespace supporto {

inline std::optional<QStringList> AggiornaPrezziDalMenu(Cornice& c, const QString& percentuale)
{
    bool visto = false;
    QStringList parole;
    const auto guardia = NelDialogo(c.m.get(), QStringLiteral("AggiornaPrezzo"), [&](QDialog* d) {
        visto = true;
        auto* casella = d->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
        auto* applica = d->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        if (!casella || !applica)
            return;
        casella->setFocus();
        QTest::keyClicks(casella, percentuale);
        c.amb.azzera();
        c.amb.risposte = {6};     // Yes to the question before the update
        QTest::mouseClick(applica, Qt::LeftButton);
        parole = c.amb.testi();
    });
    if (!c.m->EseguiVoce(QStringLiteral("Menu_02_05")) && !visto)
        return std::nullopt;
    if (!QTest::qWaitFor([&visto] { return visto; }, Attesa()))
        return std::nullopt;
    return parole;
}

} // namespace supporto
