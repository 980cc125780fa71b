/*
 * Works out where the divider between a tree and its card starts, and how wide the tree must be to
 * show its entries. A rule's shares and entry width become one wished width, which the basic split
 * then bounds by the card's need, the tree's minimum and the total. The measuring functions are
 * separate: they only read the tree, and their results can feed a rule or widen a window.
 */
#include "services/Divisore.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace divisore {

QList<int> Misure(int totale, int minimoAlbero, int volutoAlbero, int serveScheda)
{
    if (totale <= 0)
        return {0, 0};
    // The order settles who wins: the card's need cuts the wish, then the tree's minimum overrides
    // the card. With minimum 200, wish 400 and card 700, a total of 1000 gives {300, 700}, while
    // 800 cuts the tree to 100, lifts it back to 200 and gives {200, 600}.
    int albero = std::min(volutoAlbero, totale - std::max(0, serveScheda));
    albero = std::max(albero, minimoAlbero);
    albero = std::clamp(albero, 0, totale);
    return {albero, totale - albero};
}

QList<int> Misure(int totale, const Regola& r)
{
    int voluto = r.barra;
    if (voluto <= 0) {
        const int tetto = int(std::floor(totale * r.quotaMassima));
        // In 1000 pixels with shares 0.25 and 0.4, entries of 300 get 300, entries of 500 stop at
        // 400 and entries of 100 still get 250. The cap binds the entries only, not the least
        // share.
        voluto = std::max(int(std::ceil(totale * r.quota)), std::min(r.voci, tetto));
    }
    return Misure(totale, r.minimo, voluto, r.scheda);
}

void Iniziale(QSplitter* divisore, const Regola& regola)
{
    if (!divisore || divisore->count() < 2)
        return;
    const QList<int> misure = divisore->sizes();
    const int totale = misure.value(0) + misure.value(1);
    if (totale <= 0)
        return;
    const QList<int> nuove = Misure(totale, regola);
    if (nuove != misure)
        divisore->setSizes(nuove);
}

namespace {

// What the tree adds around its entries: its frame and the vertical scroll
// bar's room.
int Cornice(const QTreeView* albero)
{
    return 2 * albero->frameWidth() + albero->verticalScrollBar()->sizeHint().width();
}

// The widest entry under `padre`, closed branches included, with the
// indentation of its depth.
int PiuLarga(const QTreeView* albero, const QStyleOptionViewItem& opzione, const QModelIndex& padre, int livello)
{
    const QAbstractItemModel* m = albero->model();
    const int rientro = albero->indentation();
    int largo = 0;
    for (int r = 0; r < m->rowCount(padre); ++r) {
        const QModelIndex i = m->index(r, 0, padre);
        // A hidden row drops out with its whole branch, since the descent below is skipped too.
        if (albero->isRowHidden(r, padre))
            continue;
        const QAbstractItemDelegate* d = albero->itemDelegateForIndex(i);
        if (d)
            largo = std::max(largo, livello * rientro + d->sizeHint(opzione, i).width());
        // Walks the model, not the view's expanded state, which is why closed branches count.
        if (m->hasChildren(i))
            largo = std::max(largo, PiuLarga(albero, opzione, i, livello + 1));
    }
    return largo;
}

} // namespace

int LarghezzaAlbero(const QTreeView* albero)
{
    if (!albero)
        return 0;
    // (public on the view's base class; a tree view keeps it protected)
    const int voci = static_cast<const QAbstractItemView*>(albero)->sizeHintForColumn(0);
    return std::max(voci + Cornice(albero), albero->sizeHint().width());
}

int LarghezzaAlberoIntero(const QTreeView* albero)
{
    if (!albero || !albero->model())
        return LarghezzaAlbero(albero);
    QStyleOptionViewItem opzione;
    opzione.initFrom(albero);
    opzione.font = albero->font();
    opzione.fontMetrics = albero->fontMetrics();
    const int lato = albero->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, albero);
    // With no icon size set on the tree, the style's small icon stands in, so the delegate still
    // reserves room for a picture.
    opzione.decorationSize = albero->iconSize().isValid() ? albero->iconSize() : QSize(lato, lato);
    opzione.decorationPosition = QStyleOptionViewItem::Left;
    opzione.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opzione.decorationAlignment = Qt::AlignCenter;
    opzione.textElideMode = albero->textElideMode();
    // A decorated root shifts top-level entries by one step: at an indentation of 20 they start at
    // 20 and their children at 40.
    const int primo = albero->rootIsDecorated() ? 1 : 0;
    const int voci = PiuLarga(albero, opzione, albero->rootIndex(), primo);
    return std::max(voci + Cornice(albero), LarghezzaAlbero(albero));
}

int AllargamentoAlbero(const QTreeView* albero)
{
    return albero ? std::max(0, LarghezzaAlberoIntero(albero) - albero->sizeHint().width()) : 0;
}

} // namespace divisore
