#pragma once
// The supplier window: the tree of suppliers (root "Nuovo Fornitore", one
// node "K" + code a supplier), the splitter and the panel of a supplier with
// its region and state. The selected node decides the state: the root holds
// a new supplier, a supplier node the supplier shown.
//
// Pending edits follow the rule of every tree window (AlberoDettaglio): a
// click on another node, a keyboard move and ApriFornitore save them into
// the supplier shown first; closing asks question 14 (none while the program
// exits); the exit command finds them through the window's procedures. Copy
// and Delete act on the supplier shown only.

#include "reference/ArchivioFornitori.h"
#include "services/Finestre.h"

#include "platform/widgets/KeyedTree.h"

#include <memory>

namespace Ui { class Fornitori; }
class AlberoDettaglio;
class QComboBox;
class QPushButton;

namespace reference {

class LayoutAlbero;

class Fornitori : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Fornitori(QWidget* parent = nullptr);
    ~Fornitori() override;

    // ---- public procedures
    // Rebuilds the tree from the rows of the query.
    void CaricaNodi(const QString& sql);
    // Selects the supplier of that code and shows it, after storing pending
    // edits as a node click does. False when no node has the code (nothing
    // happens) or the pending edits could not be stored.
    bool ApriFornitore(const QVariant& codice);
    // Applica: a new supplier (root) after its checks, else a change of the
    // supplier shown. True when stored.
    bool cmdApplica_Click();
    // "A" new, "M" change of the supplier shown, "CC" copy of the panel under
    // the highest code plus 1. True when stored.
    bool SalvaDati(const QString& modo);
    // "E": after question 104, deletes the supplier shown.
    void Elimina(const QString& modo);
    // New: the focus into the code box of a new supplier.
    void Nuovo();
    // The print binding of the main window's supplier sheet.
    void MenuStampa(bool abilita);

    // ---- the panel
    void AbilitaForm(bool radice);
    void DisabilitaForm();
    void Sbianca();
    void ConfiguraTxt();
    // Leaving a combo: false (after message 8 for the region, 640 for the
    // state) when its text is no description of its table.
    bool VerificaCombo(QComboBox* combo);
    // Leaving the locality: the province from the town when it is empty.
    void RegolaLocalita();

    // ---- what others read
    QWidget* txt1(int indice) const;
    QComboBox* cboRegione() const;
    QComboBox* cboStato() const;
    QPushButton* cmdApplica() const;
    QPushButton* cmdAnnulla() const;
    widgets::KeyedTree* TreeView1() const;
    LayoutAlbero* Layout() const { return m_layout; }
    AlberoDettaglio* Albero() const { return m_albero; }
    // The code of the supplier shown ("" while none is).
    QString CodiceCaricato() const;
    bool Salvato() const { return m_salvato; }

protected:
    void closeEvent(QCloseEvent* e) override;
    // The tree root ("new ...") follows a change of language.
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Its controls, and the room the tree's entries ask beyond them.
    QSize sizeHint() const override;

private:
    void Form_Load();
    void Form_Activate();
    void TreeView1_NodeClick(const widgets::TreeNode& nodo);
    void mostraNodo(const widgets::TreeNode& nodo);
    void cmdAnnulla_Click();
    void modificato();
    bool salvaRecordCorrente();
    SchedaFornitore leggiPannello() const;
    void applicaTasti(int nuovo, int copiaElimina);
    void aggiungiNodo(const ArchivioFornitori::Risultato& r);

    std::unique_ptr<Ui::Fornitori> ui;
    LayoutAlbero* m_layout = nullptr;
    AlberoDettaglio* m_albero = nullptr;
    ArchivioFornitori m_archivio;
    widgets::TreeNode m_nodoCorrente;
    bool m_salvato = false;
    bool m_primaAttivazione = true;
    // A refusal of the code box waits to be told.
};

} // namespace reference
