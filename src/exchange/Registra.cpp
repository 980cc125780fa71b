/*
 * Binds three menu names to the click handlers of the recipe exchange, each wrapped in a lambda
 * that calls its handler.
 */
#include "exchange/Registra.h"

#include "exchange/ComandiScambio.h"

#include "shell/Comandi.h"

namespace exchange {

void Registra()
{
    shell::RegistraComando(QStringLiteral("Menu_01_18"), [] { scambio::Menu_01_18_Click(); });
    shell::RegistraComando(QStringLiteral("Menu_01_19"), [] { scambio::Menu_01_19_Click(); });
    shell::RegistraComando(QStringLiteral("MnuEspTutte"), [] { scambio::MnuEspTutte_Click(); });
}

} // namespace exchange
