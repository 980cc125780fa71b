#include "quotes/Registra.h"

#include "quotes/Preventivi.h"

#include "printing/CostiStampati.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "shell/Comandi.h"

namespace quotes {

void StampaPreventivoCliente()
{
    auto* p = qobject_cast<Preventivi*>(Finestre().finestra(QStringLiteral("Preventivi")));
    if (!p)
        return;
    // The stored quote must be the one on screen: with its save refused or
    // failed, the older stored quote would print.
    if (p->cmdApplica()->isEnabled() && !p->cmdApplica_Click())
        return;
    const QString id = p->IdCaricato();
    if (id.isEmpty())
        return;
    stampe::StampaPreventivoCliente(id);
}

void Registra()
{
    shell::RegistraFinestra({QStringLiteral("Preventivi"), QStringLiteral("PREVENTIVI"), QStringLiteral("PREVENTIVI"),
                             [] { return new Preventivi; }});
    shell::RegistraComando(QStringLiteral("Menu_03_07_02"), StampaPreventivoCliente,
                           [] { return Finestre().finestra(QStringLiteral("Preventivi")) != nullptr; });
}

} // namespace quotes
