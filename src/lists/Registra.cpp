/*
 * Hands the shell a name, its keys and a factory for each of the two list windows, so that a
 * window is built when its lambda runs.
 */
#include "lists/Registra.h"

#include "lists/ScaricoMenu.h"
#include "lists/SpesaMenu.h"
#include "shell/Comandi.h"

namespace lists {

void Registra()
{
    shell::RegistraFinestra({QStringLiteral("SpesaMenu"), QStringLiteral("SPESAMENU"), QStringLiteral("SPESAMENU"),
                             [] { return new SpesaMenu; }});
    shell::RegistraFinestra({QStringLiteral("ScaricoMenu"), QStringLiteral("SCARICOMENU"),
                             QStringLiteral("SCARICOMENU"), [] { return new ScaricoMenu; }});
}

} // namespace lists
