#pragma once
// Small helpers of the main window's commands: the calculator, the manuals,
// and the mouse pointer.

#include <QString>

namespace shell {

// The calculator program the calculator command would start ("" when the
// machine has none).
QString ProgrammaCalcolatrice();
// Starts the calculator, or leaves the running one alone.
void ApriCalcolatrice();
// Closes the calculator the program started (at exit).
void chiudiCalcolatrice();

// Opens a manual with the desktop's document viewer; a missing file does
// nothing.
void ApriManuale(const QString& percorso);

// The screen's mouse pointer: the hourglass or the normal arrow.
void ImpostaPuntatore(bool attesa);

} // namespace shell
