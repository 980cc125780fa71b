#pragma once
// The quote window (Operazioni > Preventivi), its menu picker and the print
// of the quote shown for the customer (Stampe > Preventivi > Cliente).

namespace quotes {
void Registra();
// Stampe > Preventivi > Cliente: the pending edits of the quote window are
// saved first; a refused or failed save prints nothing.
void StampaPreventivoCliente();
}
