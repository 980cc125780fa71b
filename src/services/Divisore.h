#pragma once
// The first sizes of the divider between a window's tree (or list) and the
// card it edits.
//
// The card gets the width it needs not to scroll sideways; the tree gets the
// width it is wished (a stored divider, or its entries' width within the
// share the window allows it), never more than the card leaves free and
// never under the least width at which its rows can be used. When the window
// is too narrow for both minimums the tree keeps its own and the card takes
// what is left.

#include <QList>

class QSplitter;
class QTreeView;

namespace divisore {

// `totale`: the width the two panes share (the splitter's, less its
// handle). Returns {tree, card}; both 0 when there is no width yet.
QList<int> Misure(int totale, int minimoAlbero, int volutoAlbero, int serveScheda);

// A window's rule for where its divider starts, all widths in pixels.
struct Regola {
    int minimo = 0;             // the least width of the tree's side
    int voci = 0;               // the width the tree's side needs to show its entries whole
    int barra = 0;              // a divider the user stored; 0 when none
    double quota = 0.0;         // the share of the width the tree's side takes at least
    double quotaMassima = 1.0;  // the share its entries may make it take at most
    int scheda = 0;             // the width the card needs not to scroll sideways
};

// The sizes the rule gives in that width: {tree, card}.
QList<int> Misure(int totale, const Regola& regola);

// Puts the divider of `divisore` (the tree's side first, the card second)
// where the rule says, in the width the two sides have now; nothing while
// the splitter has no width or not both sides.
void Iniziale(QSplitter* divisore, const Regola& regola);

// The width a tree needs to show the entries it shows now whole: the
// widest of them with its indentation and picture, the frame and room for
// the vertical scroll bar; never under the tree's own preferred width.
int LarghezzaAlbero(const QTreeView* albero);

// The same for every entry the tree holds, those under closed branches
// too: a width that does not change as the user opens and closes them.
int LarghezzaAlberoIntero(const QTreeView* albero);

// How much wider than its own preferred width a tree must be to show every
// entry it holds whole: what a window adds to the width it wishes for, so
// that it opens with room for the tree when the frame has it.
int AllargamentoAlbero(const QTreeView* albero);

} // namespace divisore
