/*
 * Hands the shell one factory per window and one handler per print command, all as lambdas, so
 * that no window is built and no report runs until a lambda is called.
 */
#include "reference/Registra.h"

#include "reference/Fornitori.h"
#include "reference/Rubrica.h"
#include "reference/Stampe.h"
#include "reference/Tabelle.h"
#include "reference/TabelleInfo.h"

#include "shell/Comandi.h"

namespace reference {

void Registra()
{
    shell::RegistraFinestra({QStringLiteral("Fornitori"), QStringLiteral("FORNITORI"), QStringLiteral("FORNITORI"),
                             [] { return new Fornitori; }});
    shell::RegistraFinestra({QStringLiteral("Rubrica"), QStringLiteral("RUBRICA"), QStringLiteral("RUBRICA"),
                             [] { return new Rubrica; }});
    shell::RegistraFinestra({QStringLiteral("Tabelle"), QString(), QString(), [] { return new Tabelle; }});
    shell::RegistraFinestra({QStringLiteral("TabelleInfo"), QStringLiteral("TABELLEI"), QStringLiteral("INFO"),
                             [] { return new TabelleInfo; }});
    // Takes no window pointer: the print function looks its window up when it runs and does
    // nothing if it is not open, so the order against the registrations above does not matter.
    shell::RegistraComando(QStringLiteral("Menu_03_16_03"), [] { StampaSchedaFornitore(); });
    shell::RegistraComando(QStringLiteral("Menu_03_08"), [] { StampaTabellaInformativa(); });
}

} // namespace reference
