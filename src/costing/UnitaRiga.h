#pragma once
// A row's unit in one place. A product's quantity is stored in its recipe
// unit (Prodotti.Id_UnitaMisura): kilograms, litres or metres, or a count
// of what the unit counts (pieces, packs, bottles, dozens). What a unit
// turns into is asked here by every reader: whether it is shown a thousand
// times larger in grams mode, the symbol it is shown with, how a shown
// figure becomes the stored one and back, and how the unit is measured for
// its weight and its price.

#include <QString>
#include <QStringView>

namespace costing {

// How a recipe unit is measured: the kilogram ("010"); a litre or a metre
// ("020", "030"), measured in itself (what a purchase unit holds counts
// such units even without a reference weight); any other code counts what
// the unit holds: a piece, a pack, a bottle, a dozen.
enum class Misura : unsigned char { Chilo, Propria, Contata };
Misura MisuraDi(QStringView codice);

// Whether a quantity of a unit with symbols `sigla1` (the unit) and
// `sigla2` is shown a thousand times larger in grams mode: only when the
// second symbol names a smaller unit than the first (Kg and gr, Lt and
// ml), i.e. it is there and is not the first, letter case and blanks
// aside. A counted unit (NR, Conf, Bt, Dz, ...) carries one symbol twice
// and is shown as counted in both modes.
bool InMigliaia(QStringView sigla1, QStringView sigla2);

// The unit of one row: the product's recipe unit code and its two symbols.
struct UnitaRiga {
    QString codice;      // Id_UnitaMisura
    QString sigla1;      // T_UnitaMisura.Sigla1 (the unit)
    QString sigla2;      // T_UnitaMisura.Sigla2

    Misura misura() const { return MisuraDi(codice); }
    // Counted in whole pieces ("040"): a fraction of a piece is refused.
    bool pezzi() const;
    // Shown a thousand times larger in grams mode (InMigliaia). A unit
    // without symbols (no row in T_UnitaMisura) reads by its code: the
    // kilogram, the litre and the metre are.
    bool migliaia() const;
    // Shown a thousand times larger in unit mode `um` (1: kilograms).
    bool scalata(int um) const { return um != 1 && migliaia(); }
    // The symbol shown in mode `um`.
    QString sigla(int um) const;
    // A stored quantity as shown in mode `um`, and back.
    double mostrata(double archivio, int um) const;
    double archivio(double mostrata, int um) const;
    // The stored quantity written as the ingredient list shows it: grams
    // whole, kilograms (litres, metres) with three decimals, a count whole,
    // or with the three decimals it keeps when it is not. Never padded.
    QString testo(double archivio, int um) const;
};

} // namespace costing
