/*
 * Hands the shell a window entry whose factory builds a new Menu per call.
 */
#include "menus/Registra.h"

#include "menus/Menu.h"

#include "shell/Comandi.h"

namespace menus {

void Registra()
{
    shell::RegistraFinestra({QStringLiteral("Menu"), QStringLiteral("MENU"), QStringLiteral("MENU"),
                             [] { return new Menu; }});
}

} // namespace menus
