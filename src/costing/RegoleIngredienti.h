#pragma once
// The rules every stored recipe figure is built from: the weight of an
// ingredient row, its unit price, its share of the nutrition values, and a
// recipe's cost per kilogram and nutrition values per portion. The three
// recalculations after a product change use these and nothing else, so a
// cook sees one consistent figure wherever it was written.
//
// The functions work on plain values (no database), so the recalculations,
// the tests and the benchmark's in-memory floor share them.

#include "costing/UnitaRiga.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>

namespace costing {

// A number read from a database value: empty (nullopt) for Null and for a
// blank text; a text is read under the Italian regional settings. A text
// that is no number, or an infinity (Finito), raises type mismatch (13).
std::optional<double> Numero(const QVariant& valore);
// A number read from the archive: an infinity (what SQLite keeps of a text
// such as "1e999" written into a number column) raises type mismatch (13),
// as that text would.
double Finito(double valore);
// A figure computed for storing or showing: one beyond what a double holds
// (an infinity, or NaN) raises overflow (6), as the arithmetic of a number
// too large does, and is never written.
double Calcolato(double valore);
// The same, but an empty value raises type mismatch (13): arithmetic on an
// empty field fails rather than counting as zero.
double NumeroRichiesto(const std::optional<double>& valore);
// a / b; a divisor of 0 raises "Division by zero" (11). Doubles do not trap
// by themselves, and a silent infinity would end up stored as a cost.
double Dividi(double a, double b);

// An id passed as text ("12", " 12 "): the whole number it holds, or type
// mismatch (13). Ids travel into statements only as bound numbers.
qint64 IdNumerico(const QString& id);

// The five nutrients the recalculations keep up to date, in this order.
enum Nutriente { KiloCalorie = 0, Proteine, Lipidi, Glucidi, Fibre, NumeroNutrienti };
// Nutrient sums that know whether they are known: a nutrient no ingredient
// gives a value for (none of its products, none of its base recipes) is
// empty, stored as Null and shown blank, never as a measured 0; one that
// some give is the sum of their shares.
using Nutrienti = std::array<std::optional<double>, NumeroNutrienti>;
// Column names of Prodotti and Ricette, in Nutriente order.
extern const std::array<const char*, NumeroNutrienti> ColonneNutrienti;

// One ingredient row joined with its product.
struct Ingrediente {
    qint64 idProdotto = 0;
    bool leggibile = true;                   // every number of the row could be read
    std::optional<double> quantita;          // Ingredienti.Quantita
    std::optional<double> prezzo;            // Prodotti.Prezzo
    std::optional<double> qtaContenuta;      // Prodotti.QtaContenuta
    std::optional<double> pesoRiferimento;   // Prodotti.PesoRiferimento
    std::optional<double> percScarto;        // Prodotti.PercScarto
    Misura misura = Misura::Contata;         // Prodotti.Id_UnitaMisura, by MisuraDi
    bool unitaPeso() const { return misura == Misura::Chilo; }
    QString idBase;                          // Prodotti.Id_Base, trimmed
    std::array<std::optional<double>, NumeroNutrienti> nutrienti;   // per 100 g
};

// The stored values of a base recipe that a base product brings in.
struct DatiRicettaBase {
    std::optional<double> pesoOttenuto;      // Ricette.PesoOttenuto (grams)
    std::optional<double> qtaImpiegata;      // Ricette.QtaImpiegata (grams)
    std::array<std::optional<double>, NumeroNutrienti> nutrienti;   // per portion
};

// The weight in grams a base recipe's nutrition values per portion are
// spread over when a recipe uses it: its final weight (PesoOttenuto) when
// above 0, else the weight of its rows (QtaImpiegata) when above 0; none
// with neither. A 0 stored by any route, an empty figure and a base recipe
// whose rows weigh nothing all read the same way: such a base recipe adds
// no nutrition to the recipes using it (as one that is gone) and fails
// nothing. Every route that weighs a base recipe for its nutrition reads it
// here.
std::optional<double> PesoRicettaBase(const DatiRicettaBase& base);

// The weight of one counted unit (PesoRiferimento) as every reader takes
// it: a 0, which no card stores and the one table of figures refuses, is no
// weight, read as an empty one (the unit weighs nothing in a recipe's
// weight and is priced as one recipe unit to the kilogram), never as a
// divisor or a factor of 0 that would price the unit at nothing.
std::optional<double> RiferimentoLetto(const std::optional<double>& pesoRiferimento);
// Whether a contained quantity (QtaContenuta) is the 0 the table refuses:
// one purchase unit holding nothing, which no reader can price by.
bool ContenutoRifiutato(const std::optional<double>& qtaContenuta);

// Whether one piece of a product counted in `misura` needs a weight to be
// priced: its purchase unit holds kilograms (a contained quantity the
// column does not read as 0).
bool PesoPezzoRichiesto(const std::optional<double>& qtaContenuta, Misura misura);

// Whether one piece of a counted product (any unit but the kilogram, the
// litre and the metre) has no weight while its purchase unit holds one: a
// box of eggs holding 0,6 kg whose egg weighs nothing (reference weight
// empty, or the 0 another tool may leave). What one piece costs is then
// unknown: it is never priced as a kilogram.
bool PezzoSenzaPeso(const std::optional<double>& qtaContenuta, Misura misura,
                    const std::optional<double>& pesoRiferimento);
// Whether a priced product cannot be priced a recipe unit at all: its
// purchase unit holds nothing (ContenutoRifiutato) or its piece has no
// weight while the purchase unit holds one (PezzoSenzaPeso). A row of such
// a product is not costed; every reader names the product, and every
// recalculation stops before writing a cost that would leave it out.
bool NonPrezzabile(const Ingrediente& prodotto);

// Weight of the row in kilograms: the quantity for the weight unit "010",
// otherwise quantity x reference weight (an empty reference weight counts 0).
// An empty quantity raises type mismatch.
double PesoIngrediente(const Ingrediente& riga);

// Price of one recipe unit of a product: the price, divided by the contained
// quantity when there is one (per kilogram) or else, for a counted unit, by
// the reference weight R (1 when empty); then, for a counted unit,
// multiplied by R. A counted product without contained quantity thus costs
// its price a piece. R of 0 reads as empty (RiferimentoLetto). A contained
// quantity of 0 raises "Division by zero".
double PrezzoUnitarioProdotto(double prezzo, const std::optional<double>& qtaContenuta,
                              Misura misura, const std::optional<double>& pesoRiferimento);
// The same, nullopt for that zero divisor and for a piece without weight
// (PezzoSenzaPeso): the one rule every cost of a product's quantity is
// built from.
std::optional<double> PrezzoUnitarioCalcolabile(double prezzo,
                                                const std::optional<double>& qtaContenuta,
                                                Misura misura,
                                                const std::optional<double>& pesoRiferimento);
// The price of one kilogram of the product, the first step of that rule:
// the price over the contained quantity, or for a counted product without
// it over R (1 when empty); a weighed product without it keeps its price.
// nullopt for a zero divisor.
std::optional<double> PrezzoAlChilo(double prezzo, const std::optional<double>& qtaContenuta,
                                    Misura misura, const std::optional<double>& pesoRiferimento);

// What one purchase unit of a product holds, read as the unit cost above
// reads it (the cost of a recipe unit is the price over `unita`):
// - a product counted in kilograms holds its contained quantity in
//   kilograms, or without one a kilogram (its price is a kilogram's);
// - any other recipe unit (a litre, a metre, a piece) is turned into
//   kilograms by its reference weight R (1 when empty): the contained
//   quantity is kilograms, so a purchase unit holds contained / R recipe
//   units (a bunch of 1,08 kg of casing weighing 0,012 kg a metre holds
//   90 m); without a contained quantity it holds one recipe unit, which
//   weighs R.
// With an empty R (or one of 0, RiferimentoLetto) kilograms and recipe
// units read alike: the contained quantity counts recipe units. A contained
// quantity of 0 holds nothing (0, a divisor the caller refuses).
struct Contenuto {
    std::optional<double> unita;     // recipe units in one purchase unit
    double chili = 0;                // kilograms in one purchase unit
};
Contenuto ContenutoAcquisto(const std::optional<double>& qtaContenuta, Misura misura,
                            const std::optional<double>& pesoRiferimento);

// A quantity of a product counted in its recipe unit, in the unit it is
// bought in: the one reading of the shopping and issue lists (what they can
// buy), of the stock document the issue list fills (what moves the stock)
// and of their prints. Units by code: 010 the kilogram, 020 and 030 the
// litre and the metre, any other a piece or a pack.
// - the same unit: as it is;
// - bought by the kilogram: a litre, a metre or a piece weighs its
//   reference weight; without one it has no weight: none;
// - bought by the litre or the metre for another unit: none (no figure of
//   the product turns kilograms or pieces into litres);
// - bought in packs (a tin, a box, a bottle): what one holds as the unit
//   cost reads it (ContenutoAcquisto); without a contained quantity: none.
// A figure passed must be above 0 to count (0 or below is none).
std::optional<double> InUnitaAcquisto(double quantita, const QString& unitaRicetta, const QString& unitaAcquisto,
                                      const std::optional<double>& qtaContenuta,
                                      const std::optional<double>& pesoRiferimento);

// Vaze of the row: unit price x quantity. An empty price or quantity raises
// type mismatch; a unit price with a zero divisor costs 0 (the row keeps its
// weight). Waste never changes a cost.
double CostoIngrediente(const Ingrediente& riga);

// Adds the row's share of the five nutrition values to `somme`.
// g = weight in grams, reduced by the waste percentage when usaScarto (a
// waste above 100 % counts as 100 %: the row adds 0).
// An ordinary product adds value-per-100-g x g / 100. A base product adds
// the base recipe's stored value / D x g, D being its weight
// (PesoRicettaBase); `base` null means the base recipe no longer exists. A
// base recipe gone or without a weight adds nothing. A value the row does
// not give (empty) leaves its sum as it is: still unknown when no row
// before gave it.
void AggiungiNutrienti(Nutrienti& somme, const Ingrediente& riga, bool usaScarto,
                       const DatiRicettaBase* base);

// The nutrient share of a row, for any set of nutrient values: a value v
// (per 100 g for a product, per portion for a base product) brings
// ParteNutriente(v, quota). The five-nutrient sums above and the recipe
// window's twelve nutrients go through this one rule.
struct QuotaNutrienti {
    bool aggiunge = false;      // false: the row adds no nutrition
    bool base = false;          // the values are a base recipe's per portion
    double grammi = 0;          // weight counted, less waste when usaScarto
    double divisore = 100;      // 100, or the base recipe's weight D (above 0)
};
QuotaNutrienti QuotaNutrizione(const Ingrediente& prodotto, const std::optional<double>& quantita,
                               bool usaScarto, const DatiRicettaBase* base);
double ParteNutriente(double valore, const QuotaNutrienti& quota);

// A value added to a nutrient sum: an empty value leaves the sum as it is;
// a given one makes it known (0 plus the value the first time).
void AggiungiNoto(std::optional<double>& somma, const std::optional<double>& valore);

// The shares of a row (QuotaNutrizione) of any set of nutrient values added
// to their sums by the rule above: the engine's five and the recipe
// window's twelve are known and summed alike.
template <std::size_t N>
void AggiungiQuote(std::array<std::optional<double>, N>& somme,
                   const std::array<std::optional<double>, N>& valori, const QuotaNutrienti& quota)
{
    if (!quota.aggiunge)
        return;
    for (std::size_t n = 0; n < N; ++n)
        if (valori[n])
            AggiungiNoto(somme[n], ParteNutriente(*valori[n], quota));
}

// The three rules above on a product's row and a quantity kept apart: the
// recalculations read each product once and share its row among all the
// ingredient rows that hold it. The quantity of `prodotto` is not used.
double PesoIngrediente(const Ingrediente& prodotto, const std::optional<double>& quantita);
double CostoIngrediente(const Ingrediente& prodotto, const std::optional<double>& quantita);
void AggiungiNutrienti(Nutrienti& somme, const Ingrediente& prodotto,
                       const std::optional<double>& quantita, bool usaScarto,
                       const DatiRicettaBase* base);

// An ingredient row held that way: its quantity and its product's row.
struct RigaProdotto {
    const Ingrediente* prodotto = nullptr;
    std::optional<double> quantita;          // Ingredienti.Quantita
    bool leggibile = true;                   // the quantity and the product's numbers could be read
};

// Vaze per kilogram of a recipe from its total cost C and total weight W
// (kg): the cost per gram x 1000, the cost per gram being C / obtained
// weight when that is above 0, else C / (W x 1000) when W > 0; with neither
// (rows that weigh nothing, no final weight), C itself. Never divides by 0:
// it never fails.
double CostoKgRicetta(double costoTotale, double pesoTotaleKg,
                      const std::optional<double>& pesoOttenuto);

// A recipe's selling price per kilogram from its cost per kilogram and its
// markup (percent of the cost); no markup sells at cost. Unrounded: the
// stored price and the recipe window's both round it to the currency.
double PrezzoKgRicarico(double costoKg, const std::optional<double>& ricarico);

// A serving's selling price from its cost and the food-cost percentage (the
// share of the price the cost is): 100 / food cost x cost, rounded to two
// decimals, halves to the even neighbour; the cost itself without a food
// cost (0, or no figure above it); 0 for a price beyond what a double
// holds. The recipe window prices its portions by it, and so does every
// print of those prices, a menu line, a menu's covers and a quote.
double PrezzoVenditaServizio(double costo, double doruVaze);

// Porzioni read as a count: the whole number, half to even, decided on the
// 15 significant digits a user reads (a computed 3.4999999999999996 is the
// 3.5 it shows and counts 4); 0 when empty.
double PorzioniIntere(const std::optional<double>& porzioni);

// The nutrition sums per portion: divided by Porzioni as a count (1 when
// empty, 0 or below) and rounded to whole numbers, halves away from zero, through
// the rounding money uses: 250 g of a product with 64.6 kcal per 100 g is
// 161.5 kcal although the double is 161.49999999999997, and stores 162.
// An unknown sum stays unknown.
Nutrienti NutrientiPorzione(const Nutrienti& somme, const std::optional<double>& porzioni);

// The portions and weights of a recipe for its serving cost, 0 when empty.
struct PesiServizio {
    double porzioni = 0;                     // Porzioni, as a whole number
    double pesoOttenuto = 0;                 // grams
    double pesoPorzione = 0;
    double pesoBanchetto = 0;
};

// Vaze of one serving, unrounded. Kind "C" (exactly): the cost per gram times
// the portion weight (total weight / portions, rounded up to whole grams);
// any other kind: times the banquet weight, or the portion weight when that
// is 0, or the derived portion weight when both are. The obtained weight, when above 0, stands for the ingredients'
// weight. A recipe with no weight to share its cost by (its rows weigh
// nothing and it has no obtained weight) costs its total over its portions,
// à la carte and banquet alike (CostoServizioRicetta). 0 when there are no
// portions.
//
// Each row costs the unit cost (PrezzoUnitarioProdotto) times its quantity,
// as the recipe window prices it. Never fails: a row without quantity, or
// one whose numbers cannot be read, adds nothing; a row that cannot be priced
// (no price, a zero divisor) keeps its weight and costs 0.
double CostoServizio(const QVector<Ingrediente>& righe, const PesiServizio& pesi,
                     const QString& tipo);
double CostoServizio(const QVector<RigaProdotto>& righe, const PesiServizio& pesi,
                     const QString& tipo);

// Vaze of one serving weighing `grammi` of a recipe whose rows cost
// `costoTotale` and weigh `pesoIngredientiKg` (the obtained weight, when
// above 0, stands for them): the cost per gram times the grams. With no
// weight to share the cost by (rows that weigh nothing, such as pieces
// without a reference weight, and no obtained weight) a serving of any kind
// costs the total over the portions, whatever its grams; 0 without
// portions. Unrounded. The serving cost above and the recipe window both
// cost a portion by it, so the window shows what every menu gives the dish.
double CostoServizioRicetta(double costoTotale, double pesoIngredientiKg, const PesiServizio& pesi,
                            double grammi);

// The weight in grams one serving of the kind is costed at, for a recipe
// whose ingredients weigh `pesoIngredientiKg` (the obtained weight, when
// above 0, stands for them): kind "C" (exactly) the recipe's weight over
// its portions, rounded up to whole grams; any other kind the banquet
// weight, or the portion weight when that is 0, or the weight over the
// portions when both are. 0 without portions. The recipe window weighs the
// portions of the recipe it shows by the same rule, so its banquet cost is
// the one every banquet menu gives the recipe.
double PesoServizio(const PesiServizio& pesi, double pesoIngredientiKg, const QString& tipo);

// The weight in grams a recipe's own à la carte portion is costed at (its
// CostoPorzione): the portion weight it holds (PesoPorzione) when above 0,
// decimals and all, as the cook typed it; without one, the weight over the
// portions (PesoServizio, kind "C"). The recipe window costs the portion it
// shows and saves at it, and so do the recalculations after a product
// change: one figure, and a cost per kilogram worked out from it that is
// the recipe's.
double PesoPorzioneAllaCarta(const PesiServizio& pesi, double pesoIngredientiKg);
// That portion's cost, unrounded, from the recipe's rows (each costed as
// CostoServizio costs it).
double CostoPorzioneRicetta(const QVector<RigaProdotto>& righe, const PesiServizio& pesi);

// The à la carte portion weight a serving is costed at, in grams: the
// obtained weight, or else the ingredients' weight (counted products at
// their reference weight), over the portions, rounded up to whole grams.
// 0 without portions or without weight.
double PesoPorzioneServizio(const QVector<Ingrediente>& righe, const PesiServizio& pesi);

// Vaze of one portion of a product served as a menu, quote or pick-list
// line: the price of one kilogram (PrezzoAlChilo: over the contained
// quantity, or over the reference weight for a counted product without it)
// times the grams of a portion (QtaPorzione, 0 when empty) / 1000. An empty
// price raises type mismatch (13), a zero divisor "Division by zero" (11).
double CostoPorzioneProdotto(const QVariant& prezzo, const QVariant& qtaContenuta,
                             const QVariant& qtaPorzione, const QVariant& unitaMisura,
                             const QVariant& pesoRiferimento);

} // namespace costing
