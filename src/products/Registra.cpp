/*
 * Hands the shell one factory for the product window and one for the price dialog, each creating a
 * new object per call.
 */
#include "products/Registra.h"

#include "products/AggiornaPrezzo.h"
#include "products/Prodotti.h"

#include "shell/Comandi.h"

namespace products {

void Registra()
{
    // Created with no parent, so ownership falls to the factory's caller.
    shell::RegistraFinestra({QStringLiteral("Prodotti"), QStringLiteral("PRODOTTI"), QStringLiteral("PRODOTTI"),
                             [] { return new Prodotti; }});
    shell::RegistraDialogo(QStringLiteral("AggiornaPrezzo"), [] { return new AggiornaPrezzo; });
}

} // namespace products
