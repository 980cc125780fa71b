#pragma once
// Typed text turned into what a list's search and a text column take.

#include <QString>

// The LIKE pattern of a list's type-ahead, from the text typed (blanks at
// the ends dropped): one character finds the entries that begin with it, a
// longer or empty text those that contain it. A quote counts as two, as it
// did once doubled into the statement, so a lone quote finds the entries
// holding one.
QString ModelloRicerca(const QString& testo);

// The text cut to at most `massimo` UTF-16 units (what a text column holds)
// on whole characters: a character made of several units (an emoji, a
// letter with its accent) is kept whole or left out, never split.
QString TagliaCaratteri(const QString& testo, qsizetype massimo);
