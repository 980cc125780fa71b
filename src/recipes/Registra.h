#pragma once
// The recipe window, plugged into the main window: Gestione > Ricette, the
// New, Copy and Delete commands while it is active, the exit's save, the
// context menus' "Apri" and the photo and ingredient pop-ups.

namespace recipes {
void Registra();
}
