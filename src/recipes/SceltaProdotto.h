#pragma once
// The product picker of the recipe pages (the recipe editor's and the
// recipe wizard's ingredient box): what its drop-down lists for the text
// typed, and the drop-down fill itself.

#include <QString>
#include <QStringList>

namespace widgets { class CodedCombo; }

// The picker's drop-down entries for its text (trimmed): with one character
// the descriptions that begin with it, with more those that contain it, in
// order of description; every product type, base-recipe products included.
// The text is bound as it stands (an apostrophe is an apostrophe; "*" and
// "?" keep the meaning the database gives them). Failures reach the caller.
QStringList ElencoProdotti(const QString& testo);

// Fills the picker's drop-down for the text it holds, once per text typed:
// nothing when `ricarica` is false; an empty text empties the list (and the
// next drop-down looks again); otherwise the list becomes ElencoProdotti of
// the text, under the hourglass, the text stays as typed and `ricarica`
// turns false. A text that is no valid pattern lists nothing. The combo's
// signals are held while it changes.
void RiempiSceltaProdotto(widgets::CodedCombo* cbo, bool& ricarica);
