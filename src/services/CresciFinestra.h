#pragma once

class QWidget;

// A working window whose contents need more room than it has grows by
// `largo` and `alto` pixels, as far as the frame's working area allows,
// moving left or up to stay inside it. A maximized or minimized window, or
// one outside the frame, stays as it is.
void CresciFinestra(QWidget* finestra, int largo, int alto);

// A dialog whose names need more room than it has grows by `largo` pixels,
// as far as the screen it is on allows, moving left to stay on it: a
// dialog grows to its longest name, up to the screen.
void CresciDialogo(QWidget* dialogo, int largo);
