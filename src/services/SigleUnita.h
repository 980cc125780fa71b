#pragma once
// The unit column of a list (a recipe's rows, a shopping list) shows every
// symbol of table T_UnitaMisura whole: its width is at least what the
// widest symbol the archive holds asks in the list's font, whatever the
// designed width, the heading's language or the rows shown now. A unit the
// cook adds to the table is measured as the supplied ones are.

#include <QStringList>

class QTreeView;

namespace dao { class Database; }

// Every symbol of the table (Sigla1 and Sigla2 of each unit), without
// repeats; empty when the table cannot be read.
QStringList SigleUnita(dao::Database& db);

// Widens column `colonna` of `lista` (never narrows it) so that each of
// `testi` is drawn whole in it, with the room the list's style keeps
// beside a cell's text.
void ColonnaPerTesti(QTreeView* lista, int colonna, const QStringList& testi);

// ColonnaPerTesti with the symbols of the program's archive.
void ColonnaSigle(QTreeView* lista, int colonna);
