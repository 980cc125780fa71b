#pragma once
// The product window (Gestione > Prodotti, its toolbar button, New, Copy,
// Delete, the context menus' "Apri") and the bulk price update dialog
// (Operazioni > Aggiornamento Prezzi Prodotti and its toolbar button).

namespace products {
void Registra();
}
