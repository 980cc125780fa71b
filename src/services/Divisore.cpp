#include "services/Divisore.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace divisore {

QList<int> Misure(int totale, int minimoAlbero, int volutoAlbero, int serveScheda)
{
    if (totale <= 0)
        return {0, 0};
    int albero = std::min(volutoAlbero, totale - std::max(0, serveScheda));
    albero = std::max(albero, minimoAlbero);
    albero = std::clamp(albero, 0, totale);
    return {albero, totale - albero};
}

int LarghezzaAlbero(const QTreeView* albero)
{
    if (!albero)
        return 0;
    // (public on the view's base class; a tree view keeps it protected)
    const int voci = static_cast<const QAbstractItemView*>(albero)->sizeHintForColumn(0);
    const int barra = albero->verticalScrollBar()->sizeHint().width();
    const int serve = voci + 2 * albero->frameWidth() + barra;
    return std::max(serve, albero->sizeHint().width());
}

} // namespace divisore
