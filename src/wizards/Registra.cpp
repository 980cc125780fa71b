#include "wizards/Registra.h"

#include "shell/Comandi.h"

namespace wizards {

void Registra()
{
    // The recipe wizard's registration.

    // The menu wizard's registration.

    shell::Registro::istanza().notifica();
}

} // namespace wizards
