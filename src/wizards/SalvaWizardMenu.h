#pragma once
// The menu wizard's save, without any window: the new menu's header, its
// sections and the items chosen course by course, written in one
// transaction together with the menu's costs.

#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "wizards/ListeWizardMenu.h"

#include <QString>
#include <QStringList>

#include <array>

namespace wizards {

// What the wizard's pages hold.
struct DatiWizardMenu {
    QString descrizione;                   // as typed
    bool tipoScelto = false;
    QString tipo;                          // code of the chosen menu type
    QString grammatura;                    // "1" à la carte, "2" banquet, "" none
    QString coperti, iva, doruVaze;        // the figures as their number boxes read them (TestoLetto)
    QString etichettaCoperti, etichettaIva, etichettaDoruVaze;   // their labels, for a refusal
    QStringList gruppi;                    // the section items, in list order
    std::array<QStringList, kCorsi> scelti;   // the chosen items of each course, in page order
};

struct EsitoWizardMenu {
    bool salvato = false;
    qint64 id = 0;                         // the new menu's id when saved
};

// Covers the covers box takes (whole, 1 to 999): what enables Avanti and
// Fine.
bool CopertiValidi(const QString& coperti);

// Writes the menu: the Menu row begun first (its id read then) and stored
// last, a Menu_Gruppi row per section (Posizione from 1), a Menu_Ricette row
// per chosen item under its course's section (Posizione n + 1 + j within each
// course, n the number of sections; for the à la carte type "010" also Perc
// and the line's price Importo, as the menu editor prices and stores a line;
// a line whose price worked out is beyond its box, as the editor keeps such a
// line, is stored without one and named in box 1129 after the save),
// then the stored menu costs through the cost engine, all in one transaction.
// Nothing is written, and false comes back, when a box holds what it would
// refuse (no covers: message 002 with the box's label; a figure the box's
// rule refuses, RegoleCaselle.h: the box's own refusal, 957 or 964, naming
// it), when two chosen items are a recipe and a product of one id
// (box 811 naming the first), when a chosen recipe's cost would leave a
// product out (a priced one whose unit holds nothing, in it or in a base
// recipe it uses: the box of costing::TestoNonSalvato naming the first such
// recipe and the product), when a line of a banquet menu stops every
// recalculation of its cost (a priced product whose purchase unit holds
// nothing, a recipe row without a quantity: the recalculation's words, as
// the menu editor's save refuses it) or the database
// refuses (message 17 for a duplicate value, else the critical box "#001";
// rolled back). Costs the engine cannot compute (a product without a price,
// an older banquet menu whose cost would pass its box, any failure of that
// work) leave the menu saved whole without them, after box 812 with the
// reason; the recomputation's own level alone is rolled back.
EsitoWizardMenu SalvaWizardMenu(const DatiWizardMenu& dati, dao::Database db = G().DB);

} // namespace wizards
