#include "warehouse/Registra.h"

#include "warehouse/Carico.h"

#include "services/Finestre.h"
#include "shell/Comandi.h"

namespace warehouse {

namespace {

// The card of the document the stock window shows, when it is of that kind.
void stampaScheda(bool carico)
{
    auto* w = qobject_cast<Carico*>(Finestre().finestra(QStringLiteral("Carico")));
    if (w && w->TipoCarico() == carico)
        w->StampaScheda();
}

} // namespace

void Registra()
{
    shell::RegistraFinestra({QStringLiteral("Carico"), QStringLiteral("GESTIONEMAGAZZINO"), QStringLiteral("CARICO"),
                             [] { return new Carico; }});
    shell::RegistraComando(QStringLiteral("Menu_03_17_02"), [] { stampaScheda(true); });
    shell::RegistraComando(QStringLiteral("Menu_03_18_02"), [] { stampaScheda(false); });
}

} // namespace warehouse
