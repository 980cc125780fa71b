#pragma once
// What the main window's commands and the context menus read of the later
// working windows. Each value comes from a procedure the window registers
// (services/Finestre.h, names in proc::); a window that does not register it
// may still offer the control that shell/Comandi.h names for it; a window
// with neither does not offer the value, and the commands that need it are
// disabled instead of doing nothing.

#include <QPixmap>
#include <QString>
#include <QStringList>

class QWidget;

namespace shell {

// ---- the search window ("Ricerca")

// A row of its result list: the key (a kind prefix and the record id), the
// text and the sub-items.
struct RigaRisultato {
    QString chiave;            // "" when the list is empty or nothing is selected
    QStringList valori;        // [0] the text, [i] sub-item i
    QString valore(int i) const { return valori.value(i); }
};

// Whether the window offers its result list (proc::ChiaviRicerca and
// proc::RigaRicerca, or the keyed list lstRicette).
bool OffreRisultati(QWidget* ricerca);
// Every row's key in list order; the selected row.
QStringList ChiaviRisultati(QWidget* ricerca);
RigaRisultato RisultatoSelezionato(QWidget* ricerca);
// The current tab (proc::SchedaRicerca, or the tab control SSTab1); -1
// when the window offers neither.
int SchedaRicerca(QWidget* ricerca);
// Puts the focus on the current tab's first filter box (proc::FuocoRicerca,
// or the boxes txtDescrizione, txtDescrizioneR, TxtDescrizioneM and
// TxtDescrizioneP of tabs 0 to 3).
void FuocoRicerca(QWidget* ricerca);

// ---- the recipe editor ("Ricette")

// Its photo (proc::FotoRicetta, or the picture of the label Image2); null
// when none is loaded.
bool OffreFotoRicetta(QWidget* ricette);
QPixmap FotoRicetta(QWidget* ricette);
// The product id of the selected ingredient row (proc::IngredienteSelezionato,
// or the keyed list ListView1 with its hidden code list lstCodici, entry
// i - 1 for row i, its text after the first character); "" when none.
bool OffreIngredienti(QWidget* ricette);
QString IngredienteSelezionato(QWidget* ricette);

// ---- the menu editor ("Menu")

// A line of a menu: kind "R" (recipe) or "P" (product) and its id.
struct LineaMenu {
    QString tipo;              // "" when there is none
    QString id;
};
// Its pick list (proc::ListaScelteAttiva, proc::ScelteSelezionate and
// proc::SceltaCorrente, or the list box lstRicette whose entries hold the
// kind at character 100 and the id from character 101).
bool OffreScelte(QWidget* menu);
bool ListaScelteAttiva(QWidget* menu);
int ScelteSelezionate(QWidget* menu);
LineaMenu SceltaCorrente(QWidget* menu);
// The selected line of its menu tree (proc::LineaSelezionata, or the keyed
// tree TreeView2 whose line keys are the kind's letter and the id, with the
// kind from its procedure GetInfo (key, "TIPO")); kind "" for none or a
// group.
bool OffreLinee(QWidget* menu);
LineaMenu LineaSelezionata(QWidget* menu);

} // namespace shell
