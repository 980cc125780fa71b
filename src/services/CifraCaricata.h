#pragma once
// A save writes back what it read for every box the cook did not edit. A
// figure box shows the stored figure to the decimals of its format (a price
// of 1,23456789 shows "1,235"): a save that wrote the box's text would
// store the rounded figure nobody typed. The writers compare the text they
// are handed with what the stored record shows in the box, and leave the
// column as it stands when the two are the same figure. (A text box needs
// no such rule: the data layer stores nothing for a text written as it was
// read.)

#include <QString>
#include <QStringList>
#include <QVariant>

// Whether the text a save is handed for a figure box is still the figure
// the stored record shows in it, however written ("1,235" and "1.235,000"
// are one figure; two empty boxes are alike).
bool CifraComeCaricata(const QString& testo, const QString& caricato);

// Whether the text a save is handed for a column is the stored value `letto`
// as a window shows it: to its every decimal, or written with one of the
// masks the windows show it with (a price of 1.079,989 shown "1.079,99"). An
// empty text is a Null alone.
bool CifraComeMostrata(const QString& testo, const QVariant& letto, const QStringList& maschere);
