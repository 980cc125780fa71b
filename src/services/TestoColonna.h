#pragma once
// What a text column of the archive takes, as one rule for whoever checks a
// text before it is stored or carried: a box's save and a package's check
// ask the same question, so that a text the program stores is never one its
// own package is refused for. A text holding a NUL is taken by no text
// column (nothing the program writes holds one: it comes only with a paste
// from another program, or from another tool's file); a text's length is
// counted in characters as the program reads them, one a code point.

#include <QString>

// The refusal of a save for a box (named) whose text holds a character no
// text column takes.
inline constexpr int MsgTestoNonAmmesso = 1184;

// The characters of `testo` as a text column counts them; -1 when it holds
// a character no text column takes.
qint64 CaratteriColonna(const QString& testo);

// Whether a text column takes `testo` (its length aside).
inline bool TestoAmmesso(const QString& testo)
{
    return CaratteriColonna(testo) >= 0;
}
