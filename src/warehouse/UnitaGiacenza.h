#pragma once
// The unit a product's stock is kept in, and a quantity given in another of
// the product's units brought into it.
//
// A product's stock (Prodotti_Ext.ext_Giacenza) counts its purchase unit:
// tins, packs, kilograms. A list of what menus need counts the recipe unit
// (kilograms, litres, pieces); before such a quantity moves the stock it is
// turned into purchase units by the one reading the lists buy by
// (costing::InUnitaAcquisto): a kilogram takes a litre, a metre or a piece
// at its reference weight, and a pack holds its contents as the recipes'
// unit cost reads them.
//
// Where a figure is missing (no weight of a litre bought by the kilogram, no
// count of the pieces a box holds) there is no conversion: the caller says
// so rather than move the stock by a quantity in the wrong unit, as the list
// names the product rather than buy it.

#include <QString>

#include <optional>

namespace dao { class Database; }

// What the conversion reads of a product.
struct UnitaProdotto {
    QString unitaRicetta, unitaAcquisto;     // Id_UnitaMisura, Id_UnitaMisuraAcq
    QString siglaRicetta, siglaAcquisto;     // their Sigla1 ("" without a unit row)
    std::optional<double> qtaContenuta;      // QtaContenuta: what one purchase unit holds
    std::optional<double> pesoRiferimento;   // PesoRiferimento: kilograms of one recipe unit
};

// The product's units and figures; nullopt when there is no such product.
std::optional<UnitaProdotto> LeggiUnitaProdotto(dao::Database& db, qint64 idProdotto);

// `quantita` in the unit whose symbol is `sigla`, in the unit the stock is
// kept in, to three decimals (as the stock shows it). A quantity already in
// the purchase unit, or for a product whose purchase unit has no symbol,
// stays as it is. nullopt when it cannot be converted: a unit that is
// neither of the product's, or a figure the conversion needs is missing.
std::optional<double> QuantitaInGiacenza(double quantita, const QString& sigla, const UnitaProdotto& u);
