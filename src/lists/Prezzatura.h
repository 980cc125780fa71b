#pragma once
// The purchase or consumption quantity and the cost of one product of a
// shopping or issue list, from the product's total need.
//
// The total is in thousandths of the product's unit (grams for weighed
// products). Units 010, 020 and 030 (kilogram, litre and their like) show
// the total in whole units from 1000 on ("0.###") and in thousandths below;
// every other unit counts whole units: 040 (pieces), and the pack units
// (050 and beyond) bought in whole packs of their contained quantity.
// Vaze is the quantity times the product's unit cost by the recipes' rule, in
// both modes: whole purchase units at their price, kilograms at the price of
// one kilogram, recipe pieces at the unit cost of one. Whole purchase units
// hold what the recipes' unit cost reads in them (costing::ContenutoAcquisto):
// the contained quantity in kilograms wherever a reference weight is set,
// so a bunch of 1,08 kg of casing weighing 0,012 kg a metre holds 90 m; a
// product bought and counted by the piece without contained quantity buys
// the total's grams over its reference weight in pieces. Pieces without a
// weight are never bought in packs: a pack holds kilograms or litres.
//
// A row priced on its final total is what pricing it at every share would
// leave: every rule reads the total alone.

#include <QString>
#include <QVariant>

#include <optional>

namespace lists {

enum class Scopo { Acquisto, Consumo };

struct UnitaMisura {
    QString sigla1;     // the whole unit ("Kg")
    QString sigla2;     // its thousandth ("gr")
};

// What the pricing reads of a product.
struct DatiPrezzo {
    QString unita;                             // code of the mode's unit (purchase or recipe unit)
    QString tipo;                              // Id_Tipo: type "140" counts consumption pieces by the total
    std::optional<double> prezzo;              // Prezzo of one purchase unit; nullopt when empty
    std::optional<double> qtaContenuta;        // QtaContenuta; a stored 0 is not empty
    std::optional<double> pesoRiferimento;     // PesoRiferimento
    QString unitaRicetta{};                    // Id_UnitaMisura; empty: the mode's unit
    // A product counted in a recipe unit other than the kilogram without a
    // reference weight (empty or 0): its total is thousandths of that unit,
    // which has no weight to turn into another unit.
    bool senzaPeso = false;
    // The total is thousandths of the recipe unit, a litre or a metre (not
    // grams): it costs the price of one such unit.
    bool misuraPropria = false;
};

struct Prezzo {
    QString siglaUM;                           // Sigla1 from a total of 1000, Sigla2 below; Sigla1 not countable
    QString siglaUMScarico;                    // Sigla1 (the unit an issue is recorded in)
    QVariant quantitaAcq;                      // the quantity as the work table stores it; Null when empty
    bool interi = false;                       // counted in whole units (no decimals shown)
    double costo = 0;                          // the cost as the work table stores it
    // Counted without a reference weight while the mode's unit is another
    // one: no quantity can be given (the list names the product), and its
    // cost is not known: the work table holds none and the totals leave
    // the row out.
    bool nonContabile = false;
    // Of those, a piece without weight whose purchase unit holds kilograms
    // (costing::PezzoSenzaPeso): named in the words the recipes use.
    bool pezzoSenzaPeso = false;
};

// Units 010, 020 and 030: a kilogram, a litre, a metre and their like,
// shown in whole units from 1000 on and in thousandths below.
bool UnitaDiMigliaia(const QString& codice);

// Prices a total. unita null means the mode's unit has no row in
// T_UnitaMisura (an empty code included): that fails (3021), as does a
// contained quantity of 0 (in either mode) with "Division by zero" (11),
// whatever the total, so a first call with the first share finds it where
// the product is first met.
Prezzo Prezza(double totale, Scopo scopo, const DatiPrezzo& dati, const UnitaMisura* unita,
              const QString& mascheraBase);

// Whether a list row shows its quantity with three decimals: a total of
// 1000 or more (read by its leading number) counted in a unit of
// thousandths ("NR" in any case never is).
bool MostraDecimali(double totale, const QString& siglaUM, bool interi);

} // namespace lists
