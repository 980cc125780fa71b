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

void Applica(QTreeView* lista, int elastica, int minimo)
{
    const QHeaderView* h = lista->header();
    if (elastica < 0 || elastica >= h->count())
        return;
    int altre = 0;
    for (int c = 0; c < h->count(); ++c) {
        if (c == elastica || h->isSectionHidden(c) || h->sectionSize(c) == 0)
            continue;
        // a figure's column is never narrower than its heading, in the
        // language shown now
        if (h->sectionSize(c) < h->sectionSizeHint(c))
            lista->setColumnWidth(c, h->sectionSizeHint(c));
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
        // new headings (a change of language) may need more room
        if (lista->model())
            connect(lista->model(), &QAbstractItemModel::headerDataChanged, this, [this] {
                if (m_lista)
                    Applica(m_lista, m_elastica, m_minimo);
            });
    }
    void imposta(int elastica, int minimo)
    {
        m_elastica = elastica;
        m_minimo = minimo;
    }
    int elastica() const { return m_elastica; }
    int minimo() const { return m_minimo; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && m_lista && o == m_lista->viewport())
            Applica(m_lista, m_elastica, m_minimo);
        return false;
    }

private:
    QPointer<QTreeView> m_lista;
    int m_elastica;
    int m_minimo;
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

void Riempi(QTreeView* lista, int elastica, int minimo)
{
    if (!lista)
        return;
    Segui* segui = Seguace(lista);
    if (!segui) {
        segui = new Segui(lista, elastica, minimo);
        segui->setObjectName(QString::fromLatin1(kSegue));
    }
    segui->imposta(elastica, minimo);
    Applica(lista, elastica, minimo);
}

} // namespace colonne
