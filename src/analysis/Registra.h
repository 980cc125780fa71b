#pragma once
// The cost-analysis window (Operazioni > Analisi Costi) and the print of the
// analysis it shows (Stampe > Analisi Costi).

namespace analysis {
void Registra();
// Stampe > Analisi Costi: the analysis on screen, its pending edits saved
// first at the user's choice; an analysis never stored prints nothing.
void StampaAnalisiCosti();
}
