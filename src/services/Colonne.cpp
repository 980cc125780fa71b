#include "services/Colonne.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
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
    for (int c = 0; c < h->count(); ++c)
        if (c != elastica && !h->isSectionHidden(c))
            altre += h->sectionSize(c);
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
    }
    void imposta(int elastica, int minimo)
    {
        m_elastica = elastica;
        m_minimo = minimo;
    }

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

void Riempi(QTreeView* lista, int elastica, int minimo)
{
    if (!lista)
        return;
    // (found by name: the follower has no meta-object of its own)
    auto* segui = static_cast<Segui*>(lista->findChild<QObject*>(QString::fromLatin1(kSegue), Qt::FindDirectChildrenOnly));
    if (!segui) {
        segui = new Segui(lista, elastica, minimo);
        segui->setObjectName(QString::fromLatin1(kSegue));
    }
    segui->imposta(elastica, minimo);
    Applica(lista, elastica, minimo);
}

} // namespace colonne
