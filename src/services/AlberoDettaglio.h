#pragma once
// The rule every window with a record tree on the left and the record's card
// on the right (products, recipes, menus, quotes, suppliers, contacts, stock
// documents, adjustments, analyses) follows, in one place:
//
// - pending edits are saved into the record the card shows, never into a
//   node remembered from an earlier mouse press;
// - a save that is refused or fails keeps the user on that record, with its
//   edits, and the tree selects its node again;
// - opening or closing a node never drops edits;
// - "Yes" to the closing question keeps the window open when the save fails;
// - opening a record by id (or New) handles pending edits as a click does;
// - tree changes made by the window's own code (building the tree, closing
//   the type nodes, selecting a saved node) run no handler.
//
// A window builds one over its tree and connects to its signals instead of
// the tree's:
//
//     m_albero = new AlberoDettaglio(TreeView1, {
//         [this] { return cmdApplica->isEnabled(); },   // pending edits
//         [this] { return SalvaRecordCorrente(); },     // true when stored
//     }, this);
//     connect(m_albero, &AlberoDettaglio::nodoScelto, this, &Prodotti::TreeView1_NodeClick);
//     connect(m_albero, &AlberoDettaglio::nodoEspanso, this, &Prodotti::TreeView1_Expand);
//
//     void Prodotti::ApriProdotto(const QString& id) {
//         if (!m_albero->lasciaRecord()) return;           // edits saved, or stay
//         auto zitto = m_albero->silenzio();
//         ... select the node, GestioneInput(id) ...
//         m_albero->impostaNodoCaricato(chiave);
//     }
//     void Prodotti::closeEvent(QCloseEvent* e) {
//         if (!m_albero->puoChiudere()) { e->ignore(); return; }
//         ...
//     }

#include "platform/widgets/KeyedTree.h"

#include <QObject>
#include <QString>
#include <functional>

class AlberoDettaglio : public QObject {
    Q_OBJECT
public:
    struct Azioni {
        std::function<bool()> inSospeso;   // the card holds edits not yet stored
        std::function<bool()> salva;       // stores them into the loaded record; true when stored
    };

    // While one lives, the tree's own events reach no handler. Code that
    // rebuilds, expands, collapses or selects nodes holds one.
    class Silenzio {
    public:
        explicit Silenzio(AlberoDettaglio* a) : m_a(a) { ++m_a->m_silenzio; }
        ~Silenzio() { if (m_a) --m_a->m_silenzio; }
        Silenzio(Silenzio&& o) noexcept : m_a(o.m_a) { o.m_a = nullptr; }
        Silenzio(const Silenzio&) = delete;
        Silenzio& operator=(const Silenzio&) = delete;
        Silenzio& operator=(Silenzio&&) = delete;
    private:
        AlberoDettaglio* m_a;
    };

    AlberoDettaglio(widgets::KeyedTree* albero, Azioni azioni, QObject* parent = nullptr);

    widgets::KeyedTree* albero() const { return m_albero; }

    // The key of the node whose record the card shows: the record's node,
    // the root while a new record is typed, "" for none. The window sets it
    // after each load, save and delete; the card's boxes then show their
    // texts from the start (a name longer than its box reads by its first
    // words), but for the one the cook is typing in.
    void impostaNodoCaricato(const QString& chiave);
    QString nodoCaricato() const { return m_caricato; }

    bool inSospeso() const;

    // Before the card changes to another record: pending edits are stored
    // without asking. True when the card may change. False when the save was
    // refused or failed: the card keeps its record and edits, and the tree
    // selects the loaded node again (without events).
    bool lasciaRecord();

    // Opens the record of `nodo` from outside the tree (search results, a
    // context menu) as a click on it would: pending edits first, then
    // `carica` loads it. False when there is no node, the card kept its
    // record, or the load did not take.
    bool apri(const widgets::TreeNode& nodo, const std::function<void(const widgets::TreeNode&)>& carica);

    // Whether the window may close. While the program exits (the exit command
    // asked already): yes, without a question. With pending edits: question
    // 14; Yes stores them and a refused or failed save keeps the window open,
    // No drops them, Cancel keeps the window open.
    bool puoChiudere();

    [[nodiscard]] Silenzio silenzio() { return Silenzio(this); }
    bool silenzioso() const { return m_silenzio > 0; }

    // Selects the node of that key (none for "") without raising any handler.
    void selezionaSenzaEventi(const QString& chiave);

signals:
    // The user selected a node and the card may change: load it.
    void nodoScelto(widgets::TreeNode nodo);
    // The user opened (espanso) or closed a node. With edits pending
    // (ricaricabile false) the window must leave the card as it is.
    void nodoEspanso(widgets::TreeNode nodo, bool espanso, bool ricaricabile);

private:
    void click(const widgets::TreeNode& nodo);
    void espansione(const widgets::TreeNode& nodo, bool espanso);

    widgets::KeyedTree* m_albero;
    Azioni m_azioni;
    QString m_caricato;
    int m_silenzio = 0;
};

// The node a deleted record's node gives its place to: the one before it,
// else the one after it, else its parent.
widgets::TreeNode NodoVicino(const widgets::TreeNode& nodo);
