#pragma once
// The shopping-list window: the products the chosen menus need, each menu
// for its stored covers, as purchase or consumption quantities with their
// costs and totals. While a menu is shown the main window's Stampe > Spesa
// Menu (and the toolbar's print button) prints the list from its work table.
// Its CaricaLista is called by name when the open windows are refreshed.

#include "lists/FinestraListaMenu.h"

class QTimer;

namespace lists {

class SpesaMenu : public FinestraListaMenu {
    Q_OBJECT
public:
    explicit SpesaMenu(QWidget* parent = nullptr);

    // On request: the print command is on while a list is shown for a menu
    // chosen in the tree. Off: the print command is off.
    void AggiornaPulsanti(bool acceso) override;

    // Splitter position (twips from the window's left edge), kept in the
    // settings at once.
    void imgSplit_Spostato(int pixel);

protected:
    // The splitter bar where the settings keep it, or where the tree's
    // entries want it.
    void PrimaAttivazione() override;
    // The bar the settings keep.
    int BarraMemorizzata() const override;
};

} // namespace lists
