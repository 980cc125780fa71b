/*
 * Hands the shell a factory, not a window: nothing is built until the factory runs.
 */
#include "search/Registra.h"

#include "search/Ricerca.h"

#include "shell/Comandi.h"

namespace search {

void Registra()
{
    shell::RegistraFinestra({QStringLiteral("Ricerca"), QStringLiteral("RICERCA"), QStringLiteral("RICERCA"),
                             [] { return new Ricerca; }});
}

} // namespace search
