#pragma once
// The chosen-menu list of the shopping and issue lists: one block a menu,
// "~" + the menu id written with at least four digits + "~", in the order in
// which the menus were chosen ("~0012~~0007~" for menus 12 and 7).
//
// Ids up to 9999 make blocks of exactly six characters. A longer id makes a
// longer block ("~10000~"): the blocks are read up to their closing "~", so
// menu 10000 is menu 10000, never menu 1000. The search for a block cannot
// match across two blocks: between two of them stands "~~", never a digit.

#include <QString>
#include <QStringList>

namespace lists {

// The block of one menu ("12" gives "~0012~").
QString BloccoMenu(const QString& idMenu);

// The ids of the list's menus as their blocks hold them ("0012"), in order.
QStringList MenuDellElenco(const QString& elenco);

// How many menus the list holds.
int ContaMenu(const QString& elenco);

bool ContieneMenu(const QString& elenco, const QString& idMenu);

// The list with the menu's block appended, unless the list holds it already.
QString AggiungiMenu(const QString& elenco, const QString& idMenu);

// The list without the first occurrence of the menu's block.
QString TogliMenu(const QString& elenco, const QString& idMenu);

} // namespace lists
