#pragma once
// The first sizes of the divider between a window's tree (or list) and the
// card it edits.
//
// The card gets the width it needs not to scroll sideways; the tree gets the
// width it is wished (a stored divider, or its own preferred width), never
// more than the card leaves free and never under the least width at which
// its rows can be used. When the window is too narrow for both minimums the
// tree keeps its own and the card takes what is left.

#include <QList>

class QTreeView;

namespace divisore {

// `totale`: the width the two panes share (the splitter's, less its
// handle). Returns {tree, card}; both 0 when there is no width yet.
QList<int> Misure(int totale, int minimoAlbero, int volutoAlbero, int serveScheda);

// The width a tree needs to show the entries it shows now whole: the
// widest of them with its indentation and picture, the frame and room for
// the vertical scroll bar; never under the tree's own preferred width.
int LarghezzaAlbero(const QTreeView* albero);

} // namespace divisore
