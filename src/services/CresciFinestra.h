#pragma once

class QWidget;

// A working window whose contents need more room than it has grows by
// `largo` and `alto` pixels, as far as the frame's working area allows,
// moving left or up to stay inside it. A maximized or minimized window, or
// one outside the frame, stays as it is.
void CresciFinestra(QWidget* finestra, int largo, int alto);
