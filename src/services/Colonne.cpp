#include "services/Colonne.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace colonne {

namespace {

constexpr const char* kSegue = "colonneRiempi";

void Applica(QTreeView* lista, int elastica, int minimo, bool adatta)
{
    const QHeaderView* h = lista->header();
    if (elastica < 0 || elastica >= h->count())
        return;
    int altre = 0;
    for (int c = 0; c < h->count(); ++c) {
        if (c == elastica || h->isSectionHidden(c) || h->sectionSize(c) == 0)
            continue;
        // a figure's column is never narrower than its heading, in the
        // language shown now; fitted, as wide as its entries too
        const int serve = adatta ? Larghezza(lista, c) : h->sectionSizeHint(c);
        if (adatta ? h->sectionSize(c) != serve : h->sectionSize(c) < serve)
            lista->setColumnWidth(c, serve);
        altre += h->sectionSize(c);
    }
    const int largo = std::max(minimo, lista->viewport()->width() - altre);
    if (h->sectionSize(elastica) != largo)
        lista->setColumnWidth(elastica, largo);
}

// Follows the viewport's width for one list.
class Segui : public QObject {
public:
    Segui(QTreeView* lista, int elastica, int minimo)
        : QObject(lista), m_lista(lista), m_elastica(elastica), m_minimo(minimo)
    {
        lista->viewport()->installEventFilter(this);
        QAbstractItemModel* m = lista->model();
        if (!m)
            return;
        // new headings (a change of language) may need more room
        connect(m, &QAbstractItemModel::headerDataChanged, this, [this] { applica(); });
        // fitted columns follow their entries, once for a batch of rows
        for (auto segnale : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(m, segnale, this, [this] { differisci(); });
        connect(m, &QAbstractItemModel::dataChanged, this, [this] { differisci(); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { differisci(); });
    }
    void imposta(int elastica, int minimo, bool adatta)
    {
        m_elastica = elastica;
        m_minimo = minimo;
        m_adatta = adatta;
    }
    void applica()
    {
        m_differito = false;
        if (m_lista)
            Applica(m_lista, m_elastica, m_minimo, m_adatta);
    }
    void differisci()
    {
        if (!m_adatta || m_differito)
            return;
        m_differito = true;
        QMetaObject::invokeMethod(this, [this] { if (m_differito) applica(); }, Qt::QueuedConnection);
    }
    int elastica() const { return m_elastica; }
    int minimo() const { return m_minimo; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && m_lista && o == m_lista->viewport())
            Applica(m_lista, m_elastica, m_minimo, m_adatta);
        return false;
    }

private:
    QPointer<QTreeView> m_lista;
    int m_elastica;
    int m_minimo;
    bool m_adatta = false;
    bool m_differito = false;
};

} // namespace

// (found by name: the follower has no meta-object of its own)
Segui* Seguace(const QTreeView* lista)
{
    return static_cast<Segui*>(lista->findChild<QObject*>(QString::fromLatin1(kSegue), Qt::FindDirectChildrenOnly));
}

int Minima(const QTreeView* lista)
{
    if (!lista)
        return 0;
    const Segui* segui = Seguace(lista);
    const QHeaderView* h = lista->header();
    int largo = 2 * lista->frameWidth();
    if (lista->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        largo += lista->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        largo += segui && c == segui->elastica() ? segui->minimo() : h->sectionSize(c);
    }
    return largo;
}

static void Segue(QTreeView* lista, int elastica, int minimo, bool adatta)
{
    if (!lista)
        return;
    Segui* segui = Seguace(lista);
    if (!segui) {
        segui = new Segui(lista, elastica, minimo);
        segui->setObjectName(QString::fromLatin1(kSegue));
    }
    segui->imposta(elastica, minimo, adatta);
    segui->applica();
}

void Riempi(QTreeView* lista, int elastica, int minimo)
{
    Segue(lista, elastica, minimo, false);
}

void Adatta(QTreeView* lista, int elastica, int minimo)
{
    Segue(lista, elastica, minimo, true);
}

int Larghezza(const QTreeView* lista, int colonna)
{
    // (public on the view's base class; a tree view keeps it protected)
    const auto* vista = static_cast<const QAbstractItemView*>(lista);
    // (a little air between one column's figures and the next's)
    return std::max(lista->header()->sectionSizeHint(colonna), vista->sizeHintForColumn(colonna) + 2);
}

} // namespace colonne
