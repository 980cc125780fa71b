#pragma once
// The ingredient page of the recipe wizard without its window: the picker's
// lookup (its drop-down list is the recipe pages' own, in
// recipes/SceltaProdotto.h), the quantity typed and how a row shows it and
// costs it, the rows themselves (product rows and group titles, in the
// recipe store's own row model, so the save hands them to the store as they
// stand), and the totals the page shows (Calcoli).
//
// A product row carries its quantity once, as a number: the text in the
// list is made from it, the cost and the totals are computed from it, and
// the store writes it (the row's value behind its shown text, in kilograms
// or as a count of pieces).

#include "recipes/RigheIngredienti.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wizards {

// The product the picker's text names.
struct ProdottoTrovato {
    QString id;                 // Id_Prodotto as text
    QString descrizione;        // the full description
    QString sigla;              // the symbol shown in the setting's mode (costing::UnitaRiga::sigla)
    QString unita;              // Id_UnitaMisura
    QString sigla1, sigla2;     // the unit's two symbols
    costing::UnitaRiga unitaRiga() const { return {unita, sigla1, sigla2}; }
    double prezzoUnitario = 0;  // the price of one recipe unit, by the cost engine; 0 when it cannot be priced
    // The product a row's cost would leave out, as the recipe window names
    // it: this one, priced but its purchase unit holding nothing, or the
    // one the base recipe it stands for leaves out; empty for none. Such a
    // row shows no cost.
    QString escluso;
    bool esclusoPezzo = false;  // the product left out is a piece without weight
};

// The product `id` when given (an entry of the picker's list); else the one
// product whose name the text is under the names' rule (several raise
// NomeAmbiguo, naming them apart) or, when none is, the single one whose
// description contains it. nullopt when none or more than one qualify (the
// caller shows message 6). Everything about the product comes from one
// row: the id, price and unit go together. A column of its cost holding no
// number raises costing::NumeroNonLeggibile.
std::optional<ProdottoTrovato> CercaProdotto(const QString& testo, int um, qint64 id = 0);

// The quantity of a row from the figure its number box reads, in the unit
// shown. Refused (nullopt) when there is none, or when it shows as 0 in the
// unit of the row (below half a gram, half a thousandth of a unit shown
// whole, half a piece).
std::optional<double> QuantitaRiga(std::optional<double> figura, const costing::UnitaRiga& unita, int um);

// The row cost text: the base currency's decimals for a row shown in its
// unit with decimals (kilograms, a pack), one more (three for a two-decimal
// currency) for grams and pieces.
QString TestoCosto(double costo, const costing::UnitaRiga& unita, int um);

// A product row for the product found and the quantity read (as typed, in
// the unit shown); its key is
// the next free counter of that product in the list, then "I" and the id.
RigaIngrediente RigaProdotto(const RigheIngredienti& righe, const ProdottoTrovato& p, double q, int um);
// A group title row for the insertion position (1 = first row, 0 = at the
// end); its key begins with "T" and is not in the list yet.
RigaIngrediente RigaTitolo(const RigheIngredienti& righe, int posizione, const QString& titolo);

// The figures of the page: the weight of one à la carte portion and the
// total quantity of the ingredients, in grams as shown. `aggiorna` false:
// the list holds no product row, the labels keep what they show.
struct Totali {
    bool aggiorna = false;
    QString porzione;
    QString totale;
    double totaleKg = 0;
};
// An empty list shows "0" and "0". The final weight (grams), when above 0,
// stands for the ingredients' weight in the portion; the portion weight is
// rounded up to the whole gram above any excess of at least 0.001 g. The
// final weight and the portions are the figures their number boxes read
// (none: the box is empty or refuses its text).
Totali Calcoli(const RigheIngredienti& righe, std::optional<double> pesoOttenuto, std::optional<double> porzioni);

} // namespace wizards
