#pragma once
// A box that edits a text column of the archive holds no more than the
// column does, however the text comes in: typed, pasted by the box's own
// keys or menu, by the Edit menu's Incolla, dropped. A save then never meets
// a text too long for its column, and what is stored is what the box shows.
//
// The limit is the column's size as the archive defines it, read in one
// place (LunghezzaColonna); a column of no fixed size (a memo, a number)
// leaves the box as it is.

#include <QString>

class QWidget;

namespace limite {

// The name of the dynamic property a multi-line box carries its limit in
// (a one-line box has maxLength): the Edit menu's paste reads it.
inline constexpr const char* kProprieta = "lunghezzaMassima";

// Binds `casella` (a QLineEdit, QPlainTextEdit or QTextEdit) to column
// `colonna` of table `tabella`: it takes no more characters than the column.
void LegaColonna(QWidget* casella, const QString& tabella, const QString& colonna);

// Binds every box of `finestra` whose "Tag" property names a column of
// `tabella`, as LegaColonna does, found among the window's children when it
// is called: a box added to the window's design is bound without a list.
void LegaColonne(QWidget* finestra, const QString& tabella);

// The most characters a box takes: a one-line box's maxLength, a multi-line
// box's bound column; -1 for a multi-line box bound to none.
int Limite(const QWidget* casella);

} // namespace limite
