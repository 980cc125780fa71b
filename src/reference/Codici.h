#pragma once
// Codes typed by the user into the reference windows: a supplier code or a
// lookup-table code is a whole number of the archive's Long columns. What
// comes from the keyboard or the clipboard is read here and travels into
// statements bound, never as text.

#include "services/ChiaveRecord.h"

#include <QString>
#include <optional>

namespace reference {

// The largest code the archive keeps (its Long columns).
constexpr qint64 kCodiceMassimo = UltimaChiave;

// The number of a code: digits only (blanks around allowed), at most
// kCodiceMassimo; leading zeros are dropped ("007" is 7). nullopt for an
// empty text, a sign, a letter, a decimal or a number too large.
std::optional<qint64> LeggiCodiceIntero(const QString& testo);

// A text of digits only (blanks around allowed) whose number is past
// kCodiceMassimo: a whole number the archive cannot keep, as against a
// text that is no whole number at all.
bool CodiceOltreIlMassimo(const QString& testo);

// What a code box may hold while it is typed in: digits only, at most
// `massimo` of them, their number within kCodiceMassimo (the empty text
// too).
bool TestoCodiceAmmesso(const QString& testo, int massimo = 10);

} // namespace reference
