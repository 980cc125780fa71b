/*
 * Makes the warehouse windows, dialogs and print commands known to the shell by name. Windows are
 * created inside the lambdas, when the shell calls them, while a print command looks up an
 * existing window and creates none.
 */
#include "warehouse/Registra.h"

#include "warehouse/Carico.h"
#include "warehouse/ElencoMovMag.h"
#include "warehouse/ManutenzioneGiacenze.h"
#include "warehouse/Rettifiche.h"
#include "warehouse/Statistiche.h"

#include "services/Finestre.h"
#include "shell/Comandi.h"

namespace warehouse {

namespace {

// The card of the document the stock window shows, when it is of that kind.
void stampaScheda(bool carico)
{
    // qobject_cast gives null for a null pointer or another class, and then nothing is printed.
    auto* w = qobject_cast<Carico*>(Finestre().finestra(QStringLiteral("Carico")));
    if (w && w->TipoCarico() == carico)
        w->StampaScheda();
}

} // namespace

void Registra()
{
    shell::RegistraFinestra({QStringLiteral("Carico"), QStringLiteral("GESTIONEMAGAZZINO"), QStringLiteral("CARICO"),
                             [] { return new Carico; }});
    // Both commands share the one Carico window and differ by the flag: with an issue shown,
    // TipoCarico() is false, so this one prints nothing and the next one prints.
    shell::RegistraComando(QStringLiteral("Menu_03_17_02"), [] { stampaScheda(true); });
    shell::RegistraComando(QStringLiteral("Menu_03_18_02"), [] { stampaScheda(false); });

    shell::RegistraFinestra({QStringLiteral("Rettifiche"), QStringLiteral("RETTIFICHE"), QStringLiteral("RETTIFICHE"),
                             [] { return new Rettifiche; }});
    // No kind to compare here; StampaScheda itself returns unless a stored adjustment is shown.
    shell::RegistraComando(QStringLiteral("Menu_03_19_02"), [] {
        if (auto* w = qobject_cast<Rettifiche*>(Finestre().finestra(QStringLiteral("Rettifiche"))))
            w->StampaScheda();
    });
    shell::RegistraDialogo(QStringLiteral("AggiornaGiacenze"), [] { return new AggiornaGiacenze; });
    shell::RegistraDialogo(QStringLiteral("AzzeramentoGiacenzaMov"), [] { return new AzzeramentoGiacenzaMov; });
    // Neither sets an active-window key nor keeps a placement.
    shell::RegistraFinestra({QStringLiteral("Statistiche"), QString(), QString(), [] { return new Statistiche; }});
    shell::RegistraFinestra({QStringLiteral("ElencoMovMag"), QString(), QString(), [] { return new ElencoMovMag; }});
}

} // namespace warehouse
