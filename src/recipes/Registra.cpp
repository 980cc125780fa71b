#include "recipes/Registra.h"

#include "recipes/Ricette.h"
#include "shell/Comandi.h"

namespace recipes {

void Registra()
{
    shell::RegistraFinestra({QStringLiteral("Ricette"), QStringLiteral("RICETTE"), QStringLiteral("RICETTE"),
                             [] { return new Ricette; }});
}

} // namespace recipes
