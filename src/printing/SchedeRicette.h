#pragma once
// Recipe cards printed in batches: every recipe of a menu, the recipes
// picked in the search window, or the one recipe of the recipe editor, each
// optionally followed by the cards of the base recipes their ingredients use
// (at any depth, breadth first, each once), scaled to what the using recipe
// needs.
//
// PreparaSchedeRicette builds the batch as rows of the card list
// [x rptSchedeRicette]; StampaSchedeRicette walks it, prepares each card
// (SchedaRicetta.h) and prints it before preparing the next, because the
// card work data holds one card at a time.

#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QString>
#include <QStringList>

// The kinds of batch.
namespace schede {
inline const QString Menu = QStringLiteral("M");        // source: a menu's Id_Menu
inline const QString Ricette = QStringLiteral("R");     // source: recipe ids, each followed by "~"
inline const QString Singola = QStringLiteral("S");     // source: one recipe's Id_Ricetta

// The source of kind "R": the ids, each followed by "~".
QString ListaIdRicette(const QStringList& ids);
}

// Empties the card list and fills it for a batch. schedeBase "0" adds no base
// recipe cards, any other value adds them (kinds "M" and "S"; kind "R" never
// adds them). Kind "M" writes the line's covers into Ricette.Coperti of the
// menu's recipes, kind "R" clears Ricette.Coperti of every recipe. Any other
// kind leaves the list empty. A failure shows the critical box "#037" and
// ends the batch; the rows made so far stay and are printed.
void PreparaSchedeRicette(const QString& tipo, const QString& origine, const QString& schedeBase,
                          dao::Database db = G().DB);

// Prints one card for each row of the card list, in order, with the template
// `nomeReport` of the program folder ("Ricetta.rpt", ...), the title "Scheda
// Ricetta" and the formula "{Ricette.Id_Ricetta} = " followed by the id. A
// row whose recipe no longer exists prints nothing. Without
// destinazioneAttuale the batch goes to the printer; either way the report
// destination is what it was before once the batch ends. A failure shows the
// critical box "#050" and the remaining cards are not printed.
void StampaSchedeRicette(const QString& nomeReport, bool destinazioneAttuale = false,
                         dao::Database db = G().DB);
