#pragma once
// The print commands of recipe cards and table menus.
//
// They reach the recipe window and the menu editor only through the window
// registry (services/Finestre.h), by the procedures those windows declare:
//   "Ricette": proc::RicettaSelezionata -> the id of the recipe it has loaded
//              ("-1" none), proc::ModificheInSospeso -> bool, proc::Applica ->
//              bool (true when the pending edits were stored);
//   "Menu":    proc::MenuSelezionato -> {menu id or "-1", menu type code}.
// A command whose window is not loaded or lacks a procedure does nothing,
// and its menu item stays disabled (the *Disponibile functions).
// The search window's commands are handed the keys of its result list.

#include <QString>
#include <QStringList>
#include <optional>

// What the card layout dialog answered.
struct SceltaScheda {
    QString nomeReport;      // "Ricetta.rpt", ...
    QString schedeBase;      // "1" the base recipe cards too, "0" not
};

// Shows the card layout dialog (Stampe) modally; nothing when cancelled.
std::optional<SceltaScheda> ChiediScheda();
// Shows the table menu language dialog (FrmStampeMenu) modally: "I" or
// "M"; nothing when cancelled.
std::optional<QString> ChiediLinguaMenu();

// The table menu template: "MenuC.rpt" for an à la carte menu (type "010"),
// "MenuB.rpt" otherwise; "MenuMC.rpt" / "MenuMB.rpt" for every language ("M").
QString ModelloMenuDaTavola(const QString& tipoMenu, const QString& lingua = QStringLiteral("I"));

// Stampe > Ricette > Scheda (Menu_03_02_02): the recipe window's pending
// edits are saved first (a refused or failed save prints nothing), then the
// card of the recipe it has loaded, in the layout asked, with the base
// recipe cards when asked, to the destination as set. Nothing when no recipe
// is loaded.
void StampaSchedaRicettaAperta();
bool SchedaRicettaApertaDisponibile();

// Stampe > Menu > Schede Ricette di un Menu (Menu_03_03_03): the cards of the
// recipes of the menu selected in the menu editor, to the printer.
void StampaSchedeMenuAperto();
// Stampe > Menu > Menu da Tavolo (Menu_03_03_02): the table menu of that menu
// in the language asked. Pending edits of the menu are not saved first.
void StampaMenuDaTavolaAperto();
bool MenuApertoDisponibile();

// The search window's recipe results: the card of the selected row
// ("Mnustampa", its key "R" & id), as stored, in the complete layout; the
// cards of every row ("mnuSchede") in the layout asked, to the printer.
// False only when the dialog was cancelled (an empty list asks nothing).
void StampaSchedaRicettaRicerca(const QString& chiave);
bool StampaSchedeRicercaRicette(const QStringList& chiavi);
// The search window's menu results ("MnuStSchedaRicette"): the cards of the
// selected menu's recipes (key "M" & id), to the printer. False only when
// the dialog was cancelled.
bool StampaSchedeMenuRicerca(const QString& chiave);
