#pragma once
// What the cook calls a stored column: the caption of the box, or the
// heading of the list column, that shows it, in the current language. A
// refusal about a figure the archive holds names it so, never by the
// column's name in the table ("Quantita", "Lunch_I"), which the cook
// never reads.

#include <QString>
#include <QStringView>

namespace costing {

// The caption of the box or list column that shows column `colonna` of
// table `tabella` (letter case aside), without the colon or the blanks the
// caption is laid out with; the column's own name for a column no box or
// list shows.
QString NomeColonna(QStringView tabella, QStringView colonna);

} // namespace costing
