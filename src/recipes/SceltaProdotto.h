#pragma once
// The product picker of the recipe pages (the recipe editor's and the
// recipe wizard's ingredient box): what its drop-down lists for the text
// typed, and the drop-down fill itself.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace widgets { class CodedCombo; }

// The picker's drop-down entries for its text (trimmed): with one character
// the descriptions that begin with it, with more those that contain it, in
// order of description; every product type, base-recipe products included.
// The text is bound as it stands (an apostrophe is an apostrophe; "*" and
// "?" keep the meaning the database gives them). Failures reach the caller.
QStringList ElencoProdotti(const QString& testo);

// The product the picker's text names: the entry picked from its list while
// the text is still that entry's (products of one name are listed apart,
// each with its code, supplier and price, and carry their id); else the one
// product whose name the text is under the names' rule. Several products of
// that name raise NomeAmbiguo naming them apart: none is taken by the
// order of the keys. 0 when no product bears the name (the caller may then
// look inside the names). Failures reach the caller.
qint64 ProdottoNominato(const widgets::CodedCombo* cbo);
// The same for a text alone: the one product whose name it is.
qint64 ProdottoDiNome(const QString& testo);

// Adds products (id, description) to a picker's list in their order:
// products of one name each shown apart, with its id as the entry's code.
void AggiungiProdotti(widgets::CodedCombo* cbo, const QList<std::pair<qint64, QString>>& prodotti);

// Fills the picker's drop-down for the text it holds, once per text typed:
// nothing when `ricarica` is false; an empty text empties the list (and the
// next drop-down looks again); otherwise the list becomes ElencoProdotti of
// the text, under the hourglass (products of one name each shown apart,
// with its id as the entry's code), the text stays as typed and `ricarica`
// turns false. A text that is no valid pattern lists nothing. The combo's
// signals are held while it changes.
void RiempiSceltaProdotto(widgets::CodedCombo* cbo, bool& ricarica);
