#pragma once
// A list whose columns share its width: the figures keep the widths they
// need, one column (a name, a supplier, a course) takes what they leave, so
// that no column reaches past the list and the name is as whole as the
// list allows, also when the window is resized or its scroll bar appears.

class QTreeView;

namespace colonne {

// Gives column `elastica` the width the other shown columns leave in the
// list's viewport, never under `minimo`; again whenever the viewport
// changes width. Call it again after the columns are made anew.
void Riempi(QTreeView* lista, int elastica, int minimo);

} // namespace colonne
