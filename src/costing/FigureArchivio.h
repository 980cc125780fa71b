#pragma once
// One table of the figures the archive stores (every table but the
// information tables, whose grid holds its own columns' rules): for every
// number column, the rule of the box that shows it and how the program
// reads a 0 or an empty value there. The boxes take their rules from
// here (the product card's RegolaCasella, the recipe header's RegolaTxt1, the
// recipe figures' RegolaFiguraRicetta), the stores' writers bound what they
// write with them, and whatever brings figures in from outside (a package)
// holds each to the same rule. A column that no box shows (a key, a link, a
// figure the program works out and shows in a label) is named as such.

#include "services/RegolaNumero.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace figure {

// How the program reads a stored 0 in a column.
enum class Zero {
    Figura,      // a figure like any other, held to the box's range
    Nessuna,     // no figure at all (a final weight of 0, a food cost of 0): stored as it is
    Rifiutata,   // a figure the box refuses (a purchase unit holding nothing)
};

// The records that must hold a figure in the column (neither empty nor 0).
enum class Obbligo {
    Nessuno,
    Sempre,           // every record (a row's quantity): empty refused, 0 as the column reads it
    RicettaServita,   // a recipe that is no base recipe (its course is not "200")
    ProdottoContato,  // a product not of type "140" counted in a unit other than the kilogram
};

struct Figura {
    std::optional<RegolaNumero> regola;   // the box's rule; nullopt: no box shows the column
    int decimali = -1;                    // the decimals the box keeps; -1 as stored
    Zero zero = Zero::Figura;
    Obbligo obbligo = Obbligo::Nessuno;
};

// The column `colonna` of table `tabella` (letter case aside); nullopt for a
// column the table does not name.
std::optional<Figura> FiguraColonna(QStringView tabella, QStringView colonna);
// The rule of the box that shows column `colonna` of table `tabella`, for
// the windows to put on that box; the rule of any figure for a column no box
// shows.
RegolaNumero RegolaColonna(QStringView tabella, QStringView colonna);
// The tables whose every number column the table names: every table of the
// archive holding a number column, the information tables aside.
QStringList TabelleFigure();

// The records an obligation binds: a recipe of course `portata` that is no
// base recipe; a product of type `tipo` (not "140") whose recipe unit
// `unita` is not the kilogram ("010"). Codes are read trimmed.
bool RicettaServita(QStringView portata);
bool ProdottoContato(QStringView tipo, QStringView unita);

// An ingredient row's quantity (Ingredienti.Quantita): a weighed row holds
// kilograms to three decimals (whole grams), a counted row whole pieces,
// both up to the column's largest figure (MassimoQuantita). Every box that
// writes one, the rescale, the table and the package check read it here.
inline constexpr double MassimoQuantita = 999999.999;
Figura FiguraQuantita(bool pezzi);
// The rule of a box typing that quantity in unit mode `um` (1: kilograms,
// otherwise grams): a weighed row's grams whole up to a thousand times the
// column's figure, its kilograms with decimals, pieces whole in either mode.
RegolaNumero RegolaCasellaQuantita(bool pezzi, int um);
// A row of the product's recipe unit `unita` is counted in pieces ("040").
bool UnitaPezzi(QStringView unita);

// Why a stored value breaks its column's figure.
enum class Difetto {
    Nessuno,
    FuoriLimiti,   // beyond the box's range (a fraction in a whole-number box too)
    Decimali,      // more decimals than the box keeps
    Zero,          // a 0 the box refuses
    Mancante,      // empty or 0 where the record must hold a figure
};

// What the value `valore` (nullopt: empty) of a column with figure `f`
// breaks; `obbligato` says whether the record is one the obligation of the
// column binds.
Difetto DifettoFigura(const Figura& f, std::optional<double> valore, bool obbligato);

// Whether `valore` keeps no more than `decimali` decimals (a figure stored
// as a double is read at its nearest: 0,3 keeps one).
bool DecimaliTenuti(double valore, int decimali);

} // namespace figure
