#pragma once
// Plugs the menu editor into the main window: the window "Menu" (key and
// settings section MENU), opened by Gestione > Menu and reached by the New,
// Copy, Delete, exit and print commands through its procedures.

namespace menus {
void Registra();
}
