#pragma once
// The recipe exchange, plugged into the main window: File > Esporta Ricette
// (Menu_01_18), File > Importa Ricette (Menu_01_19) and the search list's
// context item "Esporta ricette" (MnuEspTutte).

namespace exchange {
void Registra();
}
