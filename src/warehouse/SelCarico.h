#pragma once
// The stock document picker: every receipt or every issue in a tree of three
// grouping levels (year, supplier or responsible person, document type) in
// one of three orders, remembered in the settings file. The caller shows it
// modally and reads IdCaricoSel afterwards: the chosen document's id, or -1
// when the user cancelled or closed the dialog.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui { class SelCarico; }
namespace widgets { class TreeNode; }

class SelCarico : public QDialog {
    Q_OBJECT
public:
    explicit SelCarico(QWidget* parent = nullptr);
    ~SelCarico() override;

    qint64 IdCaricoSel = -1;

    // The three orders of the receipts / of the issues into the order list
    // (the query of each behind its label); none selected.
    void CaricaCombo1();
    void SCaricaCombo1();
    // Builds the tree for the order selected.
    void CaricaAlbero();
    void ChiudiAlbero();

    void cmdConferma_Click();
    void cmdAnnulla_Click();

    Ui::SelCarico* controlli() const { return ui.get(); }

    // The key of a grouping node of level 1 to 3 and of a document node:
    // each level its own prefix, so a year and a document id never meet.
    static QString ChiaveNodo(int livello, const QStringList& valori);

protected:
    void reject() override;
    // The order labels and the tree root follow a change of language.
    void changeEvent(QEvent* e) override;

private:
    void Form_Load();
    void sceltaTipo();
    void TreeView1_NodeClick(const widgets::TreeNode& nodo);

    std::unique_ptr<Ui::SelCarico> ui;
    bool m_ordiniCarichi = true;   // the order list holds the receipts' orders
    bool m_radiceCarichi = true;   // the tree lists receipts (its root's text)
};
