/*
 * Stands between a record tree and its window, so that pending edits are dealt with before the
 * card changes. A click passes through lasciaRecord, which stores the edits or selects the loaded
 * node again, and only then goes out as nodoScelto; expanding or closing a node saves nothing and
 * just tells whether edits are pending.
 */
#include "services/AlberoDettaglio.h"

#include "platform/widgets/GuardedDialog.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QLineEdit>

using widgets::TreeNode;

AlberoDettaglio::AlberoDettaglio(widgets::KeyedTree* albero, Azioni azioni, QObject* parent)
    : QObject(parent)
    , m_albero(albero)
    , m_azioni(std::move(azioni))
{
    connect(m_albero, &widgets::KeyedTree::NodeClick, this, &AlberoDettaglio::click);
    connect(m_albero, &widgets::KeyedTree::Expand, this,
            [this](const TreeNode& n) { espansione(n, true); });
    connect(m_albero, &widgets::KeyedTree::Collapse, this,
            [this](const TreeNode& n) { espansione(n, false); });
}

void AlberoDettaglio::impostaNodoCaricato(const QString& chiave)
{
    m_caricato = chiave;
    auto* finestra = qobject_cast<QWidget*>(parent());
    if (!finestra)
        finestra = m_albero->parentWidget();
    if (!finestra)
        return;
    for (QLineEdit* e : finestra->findChildren<QLineEdit*>())
        if (!e->hasFocus())
            e->setCursorPosition(0);
}

bool AlberoDettaglio::inSospeso() const
{
    // A window that gives no inSospeso function counts as having no edits; calling an empty
    // std::function would throw.
    return m_azioni.inSospeso && m_azioni.inSospeso();
}

bool AlberoDettaglio::apri(const TreeNode& nodo, const std::function<void(const TreeNode&)>& carica)
{
    if (!nodo || !lasciaRecord())
        return false;
    // a load may ask (a wizard, a box) and its window be closed meanwhile
    const QString chiave = nodo.Key();
    if (!widgets::outlives(this, [&] { carica(nodo); }))
        return false;
    // The load took only if it set this key through impostaNodoCaricato: with chiave "P12" and
    // m_caricato still "P7" the result is false. The key was copied beforehand because carica may
    // rebuild the tree and leave nodo without its item.
    return m_caricato == chiave;
}

bool AlberoDettaglio::lasciaRecord()
{
    if (!inSospeso())
        return true;
    bool salvato = false;
    // a save that asks or refuses shows a box: its window may be closed then
    if (!widgets::outlives(this, [&] { Protetto(QString(), [&] { salvato = m_azioni.salva && m_azioni.salva(); }); }))
        return false;
    // A save may report success and still leave edits (a window that keeps
    // Applica on): the card stays.
    if (salvato && !inSospeso())
        return true;
    // A click has already moved the tree's selection, so it goes back to the record still on the
    // card.
    selezionaSenzaEventi(m_caricato);
    return false;
}

bool AlberoDettaglio::puoChiudere()
{
    if (G().UscitaInCorso || !inSospeso())
        return true;
    int risposta = vbCancel;
    if (!widgets::outlives(this, [&] { risposta = Messaggio(QStringLiteral("014"), vbTrue); }))
        return false;
    if (risposta == vbNo)
        return true;
    if (risposta != vbYes)
        return false;
    bool salvato = false;
    if (!widgets::outlives(this, [&] { Protetto(QString(), [&] { salvato = m_azioni.salva && m_azioni.salva(); }); }))
        return false;
    return salvato && !inSospeso();
}

void AlberoDettaglio::selezionaSenzaEventi(const QString& chiave)
{
    // The silence is a counter, so it nests: inside a caller's own Silenzio it goes from 1 to 2
    // and back to 1, and the caller stays silent.
    auto zitto = silenzio();
    const TreeNode n = chiave.isEmpty() ? TreeNode() : m_albero->FindNode(chiave);
    if (n) {
        m_albero->setSelectedItem(n);
        n.item()->treeWidget()->scrollToItem(n.item());
    } else {
        // Clearing the selection leaves Qt's current item in place, so that is reset as well.
        m_albero->clearSelection();
        m_albero->setCurrentItem(nullptr);
    }
}

void AlberoDettaglio::click(const TreeNode& nodo)
{
    if (silenzioso() || !nodo)
        return;
    // A click on the node already shown stores its edits too (it reloads
    // the card).
    if (!lasciaRecord())
        return;
    emit nodoScelto(nodo);
}

void AlberoDettaglio::espansione(const TreeNode& nodo, bool espanso)
{
    if (silenzioso() || !nodo)
        return;
    emit nodoEspanso(nodo, espanso, !inSospeso());
}

TreeNode NodoVicino(const TreeNode& nodo)
{
    if (const TreeNode prima = nodo.Previous())
        return prima;
    if (const TreeNode dopo = nodo.Next())
        return dopo;
    return nodo.Parent();
}
