#pragma once
// The print commands of the main window's Stampe menu that print a template
// directly, without a working window: the main window wires its menu items
// to these functions (ComandiStampaDiretta gives them by item name).

#include <QList>
#include <QString>
#include <functional>

struct StampaDiretta {
    QString voce;            // the menu item ("Menu_03_09")
    QString modello;         // the template's file name
    bool cartellaProgramma;  // true: program folder; false: archive folder
    QString titolo;          // the preview window's title
    QString formula;         // the selection formula, empty for none
};

// The direct prints, in the order of the Stampe menu.
const QList<StampaDiretta>& StampeDirette();

// The full path of a direct print's template.
QString PercorsoModello(const StampaDiretta& stampa);

// Prints the direct print of that menu item; false when the item is not one.
bool EseguiStampaDiretta(const QString& voce);

void StampaSpesaMenu();                  // Menu_03_09 "Spesa Menu"
void StampaEconomiaAlberghiera();        // Menu_03_10 "Economia Alberghiera"
void StampaRubrica();                    // Menu_03_14 "Rubrica"
void StampaSchedaImpreseEsterne();       // Menu_03_15 "Scheda Imprese Esterne"
void StampaElencoFornitoriCompleto();    // Menu_03_16_01
void StampaElencoFornitoriSintetico();   // Menu_03_16_02
void StampaElencoCarico();               // Menu_03_17_01 (stock receipts)
void StampaElencoScarico();              // Menu_03_18_01 (stock issues)
void StampaElencoRettifiche();           // Menu_03_19_01 (inventory adjustments)

// Item name and command of every direct print, for the main window's wiring.
QList<QPair<QString, std::function<void()>>> ComandiStampaDiretta();
