#pragma once
// The advanced search window plugged into the main window: its factory
// under the name "Ricerca", key and settings section RICERCA. The main
// window's Search command shows it; closing only hides it.

namespace search {
void Registra();
}
