#pragma once
// The key filter of the recipe header's number boxes, as plain code: which
// character a typed key puts into txt1(indice), judged against the whole
// text in the box before the key (a selection the key would replace
// included).

#include "services/RegolaNumero.h"

#include <QChar>
#include <QString>

#include <optional>

// The character the key enters into box `indice` whose text is `testo` with
// the caret (selection start) at `cursore`; a null QChar swallows the key.
//   2, 3, 4, 5, 9, 10, 11  digits only;
//   7, 8  a signed decimal: digits; one "+" or "-", and only in front (empty
//         box or caret at 0) while the text holds no sign; "," or "." as the
//         one decimal comma;
//   any other box  every key as it is.
// Backspace (8) is always accepted; Enter is the input mechanics' business.
QChar FiltraTasti(int indice, const QString& testo, int cursore, QChar tasto);

// The boxes of figures: 1 for the whole numbers (2, 3, 4, 5, 9, 10, 11), 2
// for the signed decimals (7, 8), 0 for the boxes the filter leaves free.
// A separator the filter swallows in a box of figures goes on to the rule
// of every number box (SeparatoreInCasella): one decimal comma, anything
// else refused with a word instead of dropped unseen.
int CifreCasella(int indice);

// The rule of the header's number box `indice` (2 to 16): the rule of the
// stored figure it shows (figure::FiguraColonna), the boxes of whole figures
// (the counts, times and weights the filter takes digits for) typing no
// decimals. Nullopt for the boxes of text (0, 1) and any other index. The
// window's boxes and the checks of figures brought in from outside read it
// here.
std::optional<RegolaNumero> RegolaTxt1(int indice);

// The caption panel pnl1(n) beside the header's number box `indice` (2 to
// 16), -1 for none: its text names the box.
int PannelloTxt1(int indice);
