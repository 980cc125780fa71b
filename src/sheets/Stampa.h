#pragma once
// The main window's prints of the service sheets: the covers sheet's month
// (Stampe > Scheda Coperti) and the competition card shown (Stampe > Scheda
// Gara). Pending edits are stored first; a save that fails or is refused
// prints nothing, so no report ever shows what the store does not hold.

#include <QString>

namespace sheets {

// The selection formula of the covers sheet's month: its day rows only.
QString FormulaSchedaCoperti(int anno, int mese);
// The selection formula of one competition card.
QString FormulaSchedaGara(qint64 codice);

void StampaSchedaCoperti();
void StampaSchedaGara();

} // namespace sheets
