#pragma once
// The window of a menu entry with one record open: a stock document by the
// number the query `record` gives (the receipt and issue window opens its
// documents from its own picker, not from a tree), any other window's
// record from its tree as a cook opens it.

#include "support/Cornice.h"
#include "support/Interrogazioni.h"
#include "warehouse/Carico.h"

namespace supporto {

// null when the entry opened no window or the document did not open
inline QWidget* ApriDaVoceODocumento(Cornice& c, const QString& voce, const QString& record)
{
    QMdiSubWindow* sw = c.comando(voce);
    if (!sw)
        return nullptr;
    if (auto* carico = qobject_cast<Carico*>(sw->widget())) {
        if (!carico->ApriCaricoScarico(ValoreQuery(G().DB, record).toLongLong()))
            return nullptr;
    } else {
        ApriDalAlbero(sw->widget(), record);
    }
    return sw->widget();
}

} // namespace supporto
