#pragma once
// Plugs the printing subsystem into the main window: its print commands
// (the Stampe menu's direct prints, the printer set-up, the context menus'
// prints) and the print dispatch behind the toolbar's "Stampe" button.

namespace printing {
void Registra();
}
