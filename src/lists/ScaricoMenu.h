#pragma once
// The issue-list window: the list of the shopping-list window computed for
// the stock document being edited. "Crea lista" appends one line a listed
// product to that document (through its window's procedure
// proc::AggiungiRigheScarico, CreaLista.h) and closes; it is on only while a
// list computed whole is shown. It prints nothing and the refresh of the
// open windows leaves it alone.

#include "lists/FinestraListaMenu.h"

class QPushButton;

namespace lists {

class ScaricoMenu : public FinestraListaMenu {
    Q_OBJECT
public:
    explicit ScaricoMenu(QWidget* parent = nullptr);

    void cmdCreaLista_Click();
    QPushButton* cmdCreaLista() const { return m_creaLista; }

protected:
    void ListaCambiata() override;

private:
    QPushButton* m_creaLista = nullptr;
};

} // namespace lists
