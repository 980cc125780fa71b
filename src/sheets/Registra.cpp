/*
 * Hands the shell three sheet windows, each with a factory that builds a new one, and two print
 * commands, each paired with a test that its sheet is among the registered windows.
 */
#include "sheets/Registra.h"

#include "sheets/EconAlb.h"
#include "sheets/SchedaCoperti.h"
#include "sheets/SchedaGara.h"
#include "sheets/Stampa.h"

#include "services/Finestre.h"
#include "shell/Comandi.h"

namespace sheets {

void Registra()
{
    // The covers sheet keeps no window state: its section has no Max key.
    shell::RegistraFinestra({QStringLiteral("SchedaCoperti"), QStringLiteral("SCHEDACOP"), QStringLiteral("COPERTI"),
                             [] { return new SchedaCoperti; }});
    shell::RegistraFinestra({QStringLiteral("SchedaGara"), QStringLiteral("SCHEDAGARA"), QStringLiteral("GARA"),
                             [] { return new SchedaGara; }});
    shell::RegistraFinestra({QStringLiteral("EconAlb"), QStringLiteral("ECONALB"), QStringLiteral("ALBE"),
                             [] { return new EconAlb; }});
    // The test looks the sheet up by the name it was registered under above, so the two strings
    // have to stay equal.
    shell::RegistraComando(QStringLiteral("Menu_03_12"), StampaSchedaCoperti,
                           [] { return Finestre().finestra(QStringLiteral("SchedaCoperti")) != nullptr; });
    shell::RegistraComando(QStringLiteral("Menu_03_11"), StampaSchedaGara,
                           [] { return Finestre().finestra(QStringLiteral("SchedaGara")) != nullptr; });
}

} // namespace sheets
