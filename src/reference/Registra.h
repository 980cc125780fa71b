#pragma once
// The reference windows plugged into the main window: suppliers (key and
// section FORNITORI), the address book (RUBRICA), the lookup tables (no key,
// no section) and the information tables (key TABELLEI, section INFO), with
// the print commands of the supplier sheet and of the information tables.

namespace reference {
void Registra();
}
