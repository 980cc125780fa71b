#pragma once
// The start's milestones as a user sees them (the splash drawn, the frame
// enabled), for measuring the start of the real program under a display.
// Only when the environment variable MESTOLIX_TEMPI_AVVIO names a file: each
// milestone appends a line "<name> <monotonic clock in ns> <the process's CPU
// time in ns> <the main thread's CPU time in ns>" to it: the work done on
// other threads at the same time is in the process's figure only.

class QWidget;

namespace shell {
// The milestone once the events being handled now are done (a repaint they
// asked for drawn and on screen).
void SegnaTappaAvvio(const char* tappa);
// The milestone now.
void SegnaTappaAvvioOra(const char* tappa);
// The milestone once `finestra` has been drawn for the first time.
void SegnaPrimoDisegno(QWidget* finestra, const char* tappa);
} // namespace shell
