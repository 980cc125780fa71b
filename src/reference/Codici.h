#pragma once
// Codes typed by the user into the reference windows: a supplier code or a
// lookup-table code is a whole number of the archive's Long columns. What
// comes from the keyboard or the clipboard is read here and travels into
// statements bound, never as text.

#include <QString>
#include <optional>

namespace reference {

// The number of a code: digits only (blanks around allowed), at most
// 2,147,483,647; leading zeros are dropped ("007" is 7). nullopt for an
// empty text, a sign, a letter, a decimal or a number too large.
std::optional<qint64> LeggiCodiceIntero(const QString& testo);

// What a code box may hold while it is typed in: digits only, at most
// `massimo` of them (the empty text too).
bool TestoCodiceAmmesso(const QString& testo, int massimo = 10);

} // namespace reference
