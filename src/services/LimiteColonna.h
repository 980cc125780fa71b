#pragma once
// A box that edits a text column of the archive holds no more than the
// column does, however the text comes in: typed, pasted by the box's own
// keys or menu, by the Edit menu's Incolla, dropped. A save then never meets
// a text too long for its column, and what is stored is what the box shows.
//
// The limit is the column's size as the archive defines it, read in one
// place (LunghezzaColonna); a memo column (no fixed size) holds
// kMassimoTestoMemo characters, the most a long text carries anywhere (a
// package, a print).
//
// What the program puts in a box (a record loaded: setText, setPlainText) is
// never cut to the limit, so that a save never stores a text shortened
// behind the cook's back: a text from an older archive or another tool
// longer than its column stays in the box, and the save names the box to
// shorten (CasellaOltreLimite). A text far beyond any limit (megabytes) is
// shown only up to kMassimoTestoMostrato characters, enough to be over its
// limit and be named by the save, while laying it out stays a matter of
// moments.

#include <QString>

#include <functional>

class QWidget;

namespace limite {

// The name of the dynamic property a box carries its limit in: a multi-line
// box's limit, and a one-line box's column size (its maxLength may be
// raised to show a longer loaded text).
inline constexpr const char* kProprieta = "lunghezzaMassima";

// The most characters of a loaded text a box shows: beyond any column and
// beyond the memo limit, so a longer text is still over its box's limit.
inline constexpr int kMassimoTestoMostrato = 2 * 65535;

// Binds `casella` (a QLineEdit, QPlainTextEdit or QTextEdit) to column
// `colonna` of table `tabella`: it takes no more characters than the column
// (a memo column: kMassimoTestoMemo) typed or pasted.
void LegaColonna(QWidget* casella, const QString& tabella, const QString& colonna);

// Binds every box of `finestra` whose "Tag" property names a column of
// `tabella`, as LegaColonna does, found among the window's children when it
// is called: a box added to the window's design is bound without a list.
void LegaColonne(QWidget* finestra, const QString& tabella);

// Binds a multi-line box to the memo limit (kMassimoTestoMemo): what is
// typed or pasted beyond it is taken back at once (the text that was there
// stays), with a beep and message `messaggio` in the status line for a key,
// the message in a box for a longer insert. `acapoDoppi`, when given, tells
// whether the box's text is stored with "\r\n": each line end then counts
// two characters, as it is stored.
void LegaMemo(QWidget* casella, int messaggio, std::function<bool()> acapoDoppi = {});

// The most characters a box takes: a one-line box's maxLength, a multi-line
// box's bound column; -1 for a multi-line box bound to none.
int Limite(const QWidget* casella);

// How many characters the text of `casella` goes beyond the limit it is
// bound to (each line end counted as it is stored); 0 when it fits or the
// box is bound to none.
int Eccesso(const QWidget* casella);

// The first box of `finestra` (in the order of its children), shown or on a
// page of its tabs, whose text goes beyond its bound limit; null when every
// text fits. A save asks it before writing, and names the box.
QWidget* CasellaOltreLimite(QWidget* finestra);

// The name a cook reads for `casella`: the caption of the label beside it
// (its buddy, or the label before it in its row), else the title of the tab
// page it lies on.
QString NomeCasella(const QWidget* casella);

// The message that refuses a save for `casella` (CasellaOltreLimite): its
// name, its limit and its length; the box is shown (its tab page brought
// forward) and takes the focus.
void SegnalaOltreLimite(QWidget* casella);

// Before a save of `finestra`: a bound box whose text goes beyond its limit
// (SegnalaOltreLimite), or any text the cook can type into holding a
// character no text column takes (TestiAmmessi), is named in a box, shown
// and given the focus; false then, and nothing is to be written.
bool CaselleDaSalvare(QWidget* finestra);

// Every box of `finestra` the cook can type or paste into (one-line or
// multi-line, bound to a column or not, a cell's editor open over a grid)
// and every cell of its views edited in place holds a text a text column
// takes (TestoAmmesso: no NUL pasted from another program). The first that
// does not is named in a box (message MsgTestoNonAmmesso: a box by its
// caption, a cell by its column's heading), shown and given the focus;
// false then, and nothing is to be written. The same rule the program's
// package is checked by, so that nothing a window stores makes its own
// package refused.
bool TestiAmmessi(QWidget* finestra);

// A loaded text as a box shows it: whole up to kMassimoTestoMostrato
// characters, its start beyond that.
QString TestoMostrato(const QString& testo);
// Writes a loaded text in a box (one-line or multi-line): TestoMostrato of
// it, a one-line box's maxLength raised as far as the text needs (typing
// stays bound by the column, kept in kProprieta), the loaded text's length
// kept for the message of a save that names the box.
void MostraTesto(QWidget* casella, const QString& testo);

} // namespace limite
