#pragma once
// The keys the boxes of a document line take, as the stock-document and
// adjustment windows both filter them.

class QKeyEvent;
class QLineEdit;

enum class CasellaRiga {
    Testo,      // any key
    Data,       // digits and "/"
    Numero,     // digits and one decimal comma (a point becomes a comma)
};

// Whether the key typed in `box` is swallowed. A printable key typed over
// the whole text of an editable box replaces it, whatever the kind. A number
// box takes at most the decimals of its number rule (`decimali` for a box
// without one): a digit past them is refused in words. Editing keys,
// shortcuts and a read-only box pass untouched.
bool FiltraTastoRiga(QLineEdit* box, QKeyEvent* e, CasellaRiga tipo, int decimali = 0);
