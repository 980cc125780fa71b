/*
 * Registers the two recipe windows with the shell, each with a factory that creates a new window
 * whenever it is called and returns it as a plain pointer.
 */
#include "recipes/Registra.h"

#include "recipes/Ricette.h"
#include "recipes/VisualRicetta.h"
#include "shell/Comandi.h"

namespace recipes {

void Registra()
{
    shell::RegistraFinestra({QStringLiteral("Ricette"), QStringLiteral("RICETTE"), QStringLiteral("RICETTE"),
                             [] { return new Ricette; }});
    shell::RegistraFinestra({QStringLiteral("VisualRicetta"), QStringLiteral("VISUALIZZA"), QStringLiteral("VISRICETTE"),
                             [] { return new VisualRicetta; }});
}

} // namespace recipes
