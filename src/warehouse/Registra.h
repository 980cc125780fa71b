#pragma once
// The stock document window (Magazzino > Carico / Scarico, active-window key
// GESTIONEMAGAZZINO, placement in section CARICO) and the card prints of the
// document it shows (Stampe > Carichi > Scheda Carico, Stampe > Scarichi >
// Scheda Scarico), plugged into the main window.

namespace warehouse {
void Registra();
}
