#pragma once
// The address book: the tree of names (root "Nuovo Nominativo", one node
// "I" + id a contact), the splitter shared with the supplier window and the
// panel of sixteen boxes, each tagged with its column.
//
// Pending edits follow the rule of every tree window (AlberoDettaglio): a
// node click, a keyboard move and ApriRubrica save them into the contact
// shown; opening or closing a node never drops them; closing asks question
// 14 (none while the program exits) and stays open when the save fails.

#include "reference/ArchivioRubrica.h"
#include "services/Finestre.h"

#include "platform/widgets/KeyedTree.h"

#include <memory>

namespace Ui { class Rubrica; }
class AlberoDettaglio;
class QPushButton;
class QTimer;

namespace reference {

class LayoutAlbero;

class Rubrica : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Rubrica(QWidget* parent = nullptr);
    ~Rubrica() override;

    // ---- public procedures
    // Rebuilds the tree of names, by surname.
    void CaricaNodi();
    // Closes the contact nodes.
    void ChiudiNodi();
    // "" clears and locks the panel, "~INS~" prepares a new contact, any
    // other key is the id of the contact to show.
    void GestioneInput(const QString& chiave);
    // Checks and saves the panel: a new contact, a copy (while the main
    // window's Copy runs) or a change of the contact shown. True when stored.
    bool SalvaDati();
    // After question 41, deletes the contact shown.
    void Delete();
    // Shows the contact with that id after storing pending edits as a node
    // click does; false when no node has the id.
    bool ApriRubrica(const QVariant& id);
    // New: a new contact, the focus in the first box.
    void Nuovo();
    bool cmdApplica_Click();
    void MenuStampa(bool abilita);

    // ---- what others read
    QWidget* txt1(int indice) const;
    QPushButton* cmdApplica() const;
    QPushButton* cmdAnnulla() const;
    widgets::KeyedTree* TreeView1() const;
    QTimer* TmrIns() const { return m_tmrIns; }
    LayoutAlbero* Layout() const { return m_layout; }
    AlberoDettaglio* Albero() const { return m_albero; }
    // "", "~INS~" or "~UPD~".
    QString Modalita() const { return m_modalita; }

protected:
    void closeEvent(QCloseEvent* e) override;
    // The tree root ("new ...") follows a change of language.
    void changeEvent(QEvent* e) override;
    // Its controls, and the room the tree's entries ask beyond them.
    QSize sizeHint() const override;

private:
    void Form_Load();
    void Form_Activate();
    void TreeView1_NodeClick(const widgets::TreeNode& nodo);
    void TreeView1_Expand(const widgets::TreeNode& nodo, bool espanso, bool ricaricabile);
    void cmdAnnulla_Click();
    void modificato();
    void riempi(const QString& chiave);
    SchedaContatto leggiPannello() const;
    void applicaTasti();
    void evidenziaCorrente(const widgets::TreeNode& nodo);
    QString idCaricato() const;

    std::unique_ptr<Ui::Rubrica> ui;
    LayoutAlbero* m_layout = nullptr;
    AlberoDettaglio* m_albero = nullptr;
    QTimer* m_tmrIns = nullptr;
    ArchivioRubrica m_archivio;
    widgets::TreeNode m_nodoCorrente;
    QString m_modalita;
    int m_tasti[3] = {2, 4, 8};
    bool m_primaAttivazione = true;
};

} // namespace reference
