#pragma once
// The service sheets' windows and prints, registered with the main window.

namespace sheets {
void Registra();
}
