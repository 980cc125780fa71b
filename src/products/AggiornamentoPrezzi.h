#pragma once
// The bulk price update without its dialog: the products chosen by type,
// subtype and current-price range get their purchase price raised or
// lowered by a percentage or an amount, and the stored menu costs follow, in
// one transaction.

#include "platform/dao/dao.h"
#include "services/RegolaNumero.h"
#include "services/Globali.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace products {

struct SceltaAggiornamento {
    QString tipo;           // type code, "" for every type
    QString sottoTipo;      // subtype code, "" or "*" for every subtype of the type
    QString percentuale;    // the boxes as typed
    QString valore;
    QString da;             // range of the current price
    QString a;
    int direzione = 0;      // 1 raise, -1 lower, 0 none chosen
    // The captions of the four boxes (percentage, amount, lower and upper
    // bound), the names their refusals show.
    QString nomi[4];
};

// The rule of the four boxes: the rule of a product's price (the one table
// of stored figures), so a bound or an amount reads as a price does. A new
// price beyond it is refused too.
RegolaNumero RegolaAggiornamento();

// The selection: a statement with '?' for every code and bound.
struct SqlAggiornamento {
    QString sql;
    QVariantList parametri;
};
SqlAggiornamento CreaSql(const SceltaAggiornamento& s);

// The products an update leaves because the step, in the base currency's
// decimals, does not move their price the way chosen: the first ones by
// name, the others counted.
constexpr int kPrezziLasciati = 1166;
constexpr int kAltriPrezziLasciati = 1168;
constexpr int kPrezziLasciatiNominati = 10;
// The products without a price the menus' costs count at 0, each with its
// menu, named the same way.
constexpr int kMenuSenzaPrezzi = 1180;
constexpr int kProdottoNelMenu = 1181;

// Where Applica stopped.
struct EsitoAggiornamento {
    int aggiornati = -1;    // products changed; -1 when nothing was changed
    QStringList lasciati;   // selected products whose price the step could not move, by description
    QString campo;          // the box that takes the focus after a refusal ("" none)
};

// The new price of one product: p changed by the percentage (when its box is
// not empty) or the amount, raised or lowered; rounded to three decimals
// when the base currency shows two, else to its own decimals; never below
// 0.01 nor below the smallest amount that rounding keeps (1 in a currency
// of no decimals, 0.1 in one of one), so no price becomes 0.
double NuovoPrezzo(double prezzo, const SceltaAggiornamento& s, const QString& mascheraBase);

// Checks the choices (a box that is no figure or out of range, named by its
// caption; messages 82, 85, 89; a lower bound without an upper one; no
// direction), checks that no selected product's new price goes beyond what a
// price holds (naming the box that gives the change and the product), asks
// 87, and applies the update with the menu recalculation in one transaction;
// a price the step, rounded, would not move the way chosen is left as it is.
// Shows 88 when nothing was selected, else 83, with the prices left named
// (kPrezziLasciati) and the products without a price the menus count at 0
// (kMenuSenzaPrezzi); or, after rolling everything back, the words of a menu
// the new prices cannot cost (costing::RicalcoloFermato) above entry 210, or
// the failure box (entry 210).
EsitoAggiornamento ApplicaAggiornamento(const SceltaAggiornamento& s, dao::Database db = G().DB);

} // namespace products
