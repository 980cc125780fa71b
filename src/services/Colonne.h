#pragma once
// A list whose columns share its width: the figures keep the widths they
// need, one column (a name, a supplier, a course) takes what they leave, so
// that no column reaches past the list and the name is as whole as the
// list allows, also when the window is resized or its scroll bar appears.

class QTreeView;

namespace colonne {

// Gives column `elastica` the width the other shown columns leave in the
// list's viewport, never under `minimo`, and every other shown column at
// least its heading's width; again whenever the viewport changes width or
// the headings change (a switch of language). Call it again after the
// columns are made anew.
void Riempi(QTreeView* lista, int elastica, int minimo);

// As Riempi, and every other shown column (one of width 0 stays hidden) as
// wide as its heading and its widest entry, no wider, again whenever rows
// come, go or change: the blank a designed width leaves beside short
// figures goes to the column that takes the rest.
void Adatta(QTreeView* lista, int elastica, int minimo);

// The width a column's heading and its entries need.
int Larghezza(const QTreeView* lista, int colonna);

// The least width the list needs for its columns to lie inside it: the
// other shown columns as they are, the one given by Riempi at its minimum,
// the frame and the vertical scroll bar. Its columns' width when Riempi was
// never called on it.
int Minima(const QTreeView* lista);

} // namespace colonne
