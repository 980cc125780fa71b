#pragma once
// The menu picker of the quote window: the menus of the archive in a tree by
// type, with a type filter; a la carte menus (type "010") are never offered.
// Conferma writes the chosen menu into the quote window (its covers, id,
// caption, type key and type description) and closes; Annulla writes
// nothing. Conferma is on only while a menu node is selected.

#include <QDialog>

#include <memory>

namespace Ui { class SelMenu; }
namespace widgets { class KeyedTree; class CodedCombo; class TreeNode; }
class QPushButton;
class RegistraFinestra;

namespace quotes {

class Preventivi;

class SelMenu : public QDialog {
    Q_OBJECT
public:
    explicit SelMenu(Preventivi* preventivi, QWidget* parent = nullptr);
    ~SelMenu() override;

    // Fills the type filter: "Tutti" and every type but "010".
    void CaricaTipi();
    // Rebuilds the tree for the filter's entry; Conferma goes off.
    void CaricaMenu();
    void cmdConferma_Click();

    widgets::CodedCombo* Combo1() const;
    widgets::KeyedTree* TreeView1() const;
    QPushButton* cmdConferma() const;
    QPushButton* cmdAnnulla() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void TreeView1_NodeClick(const widgets::TreeNode& nodo);

    std::unique_ptr<Ui::SelMenu> ui;
    Preventivi* m_preventivi;
    std::unique_ptr<RegistraFinestra> m_registrazione;
};

} // namespace quotes
