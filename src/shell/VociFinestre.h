#pragma once
// The menu items that show a working window, each with the name the window
// registers under: the frame runs them through this table, and whatever
// needs to know which items open a window (rather than run a command or a
// dialog) reads it here.

#include <QList>
#include <QPair>

namespace shell {

const QList<QPair<const char*, const char*>>& VociFinestre();

} // namespace shell
