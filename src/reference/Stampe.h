#pragma once
// The print commands of the reference windows: the supplier sheet of the
// supplier shown (Stampe > Fornitori > Scheda Fornitori) and the report of
// the information table chosen (Stampe > Tabelle Informative).

#include <QString>

namespace reference {

// Switches a print item of the main window and, when given, its entry in
// the drop-down menu of the toolbar's "Stampe" button.
void AbilitaStampa(const QString& voce, const QString& voceTendina, bool abilita);

// "SchedaFornitore.rpt" of the archive folder for the supplier shown in the
// supplier window; nothing when the window is not open or shows none.
void StampaSchedaFornitore();
// The report of the table chosen in the information-tables window, from the
// program folder; nothing when the window is not open or no table is chosen.
void StampaTabellaInformativa();

} // namespace reference
