#pragma once
// The list computation of the shopping list (SpesaMenu) and of the issue
// list (ScaricoMenu), without their windows: CaricaLista's three phases in
// one call.
//
//  1. the explosion of the chosen menus into one total a product
//     (Esplosione.h), in memory;
//  2. the pricing of every product on its total (Prezzatura.h);
//  3. the closing phase: the report work table ([x rptSpesamenu] or
//     [x rptScaricoMenu]) written in one transaction, read back in the order
//     of its index "Report" into the list's rows, grouped by product type
//     (the type shown on the first row of each group), the three totals,
//     Id_Menu set to minus the covers when several menus were combined, and
//     the message of a stop.
//
// The work table is emptied and written in one transaction once the list
// is complete; after a stop or a failure it is left empty, so a print never
// takes a broken list for a whole one. A
// failure shows the box "#042" (or the words of a failure that names what
// it is about); a stop its coded message (51 to 61, 650 for a circle of
// base recipes) or its own words naming the recipe (1107 a base recipe
// that weighs nothing, 1123 a recipe without portions, 1124 a banquet
// weight without a portion weight, MsgPorzioneNegativa a portion weight
// below zero), in both modes and both lists.

#include "lists/Esplosione.h"
#include "lists/Prezzatura.h"
#include "services/Globali.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace lists {

enum class Variante { Spesa, Scarico };

struct ParametriLista {
    Variante variante = Variante::Spesa;
    bool unMenu = true;                // one menu (idMenu); false: the menus of `selezione`
    QString idMenu;                    // in: the menu; out: the id of the last menu expanded
    QString selezione;                 // several menus: the chosen-menu list (ElencoMenu.h)
    Scopo scopo = Scopo::Acquisto;
    QString mascheraBase;              // G().MascheraBase
    QString mascheraControvalore;
    double fattoreCambio = 0;
    bool nascondiImporti = false;      // amounts hidden: no costs, no money totals
};

// One row of the window's list: key "P" + product id, and the texts of its
// columns from 0 (the row's own text): 0 product type (first row of its
// group, " " on the others), 1 product, 2 quantity, 3 unit, 4 cost,
// 5 counter-value; the issue list adds 6 barcode, 7 product id, 8 the unit
// the issue is recorded in.
struct RigaElenco {
    QString chiave;
    QStringList colonne;
};

struct EsitoLista {
    QVector<RigaElenco> righe;
    QString totale;                    // lblPnl 0, "" when not written
    QString totaleControvalore;        // lblPnl 1
    QString coperti;                   // lblPnl 2
    Sospensione sospensione;           // the stop shown, code 0 for none
    bool errore = false;               // the "#042" box was shown
};

// The work table of the variant, as SQL names it.
QString TabellaLavoro(Variante variante);

// The text a stop shows (without showing it): message code + 50 and the
// stop's text, or the circle message.
QString TestoSospensione(const Sospensione& s);

// Runs the computation on db (the program's archive by default) with the
// status text 188 and the hourglass shown meanwhile.
EsitoLista CalcolaLista(ParametriLista& parametri, dao::Database db = G().DB);

} // namespace lists
