#pragma once
// What a quote shows about money, without a window: the lines of the quote's
// menu with their costs, the cost per cover and per menu with the fixed and
// variable costs added, the selling prices from the food-cost percentage,
// the VAT, in the base and in the counter-value currency; and the
// cross-update that keeps the final price per cover and the food-cost
// percentage in step.
//
// Serving costs of recipes and portion costs of products come from the cost
// engine; this file only adds them up the way a quote does.

#include "costing/RicalcoloFermato.h"
#include "costing/RicetteNonPrezzabili.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "services/RegolaNumero.h"

#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace quotes {

// x rounded to 2 decimals, halves to the even neighbour.
double Dec2(double x);

// The selling price of a cost at a food-cost percentage, and its VAT at a
// rate: each rounded to the cent, so that price plus VAT is the price with
// VAT the quote shows. A food cost of 0 (none) sells at cost, as a recipe's
// portion and a menu line do: the one reading of the cost engine
// (PrezzoVenditaServizio).
struct PrezzoVendita {
    double prezzo = 0, iva = 0;
    double ivato() const { return prezzo + iva; }
};
PrezzoVendita PrezzoDaDoruVaze(double costo, double doruVaze, double aliquota);

// A number typed in a field: "0" put in front and read under the regional
// settings (decimal comma, grouping points), so an empty field is 0. A text
// that is still no number (a pasted word) counts 0 as well.
double NumeroCampo(const QString& testo);

// The covers of a menu as the quote reads its caption: the leading number of
// the text, halves to the even neighbour; 0 when there is none or it does not
// fit a 16-bit whole number.
int CopertiDaTesto(const QString& testo);

// One item of the menu list: a group (a course) or a line.
struct LineaMenu {
    QString chiave;           // unique in the list: "G" + id, or the line's key (menus::ChiaveRiga), a suffix for repeats
    QString id;               // the group's Id_Gruppo, or the line's recipe / product id
    QString testo;            // group title upper case, or 8 blanks + description
    QString tag;              // "G" group, "R" recipe, "P" product (a line keeps what it holds)
    double porzioni = 0;      // Porzioni_Coperti (0 when empty)
    QString grammatura;       // recipe line: "C" a la carte serving, "B" banquet
    std::optional<double> costo;  // cost of one portion, unrounded; empty: adds nothing
    QString avviso;           // why a product line counts 0 ("" when it does not)
    // a recipe line whose cost would leave a product out: the recipe and
    // the product; such a line has no cost, and the quote none
    std::optional<costing::ProdottoEscluso> escluso;

    bool gruppo() const { return tag == QLatin1String("G"); }
};

// The id a list key stands for: the key without its first character and
// without the suffix that keeps repeated lines apart ("R12~2" is "12").
QString IdDaChiave(const QString& chiave);

// Vaze of one portion of a product as a menu line, through the engine's
// rule: nullopt when no product has the id. A contained quantity of 0 cannot
// be priced: the portion costs 0 and `avviso` names the product.
std::optional<double> CostoPorzioneProdottoMenu(const QString& idProdotto, QString* avviso,
                                                dao::Database db = G().DB);

// The groups and lines of the menu in their stored order, each line with its
// cost of one portion (recipes through the engine's serving cost, of the
// line's kind). A menu with no groups gives an empty list. The menu id
// travels bound: an id that is no number finds nothing.
QVector<LineaMenu> LeggiLineeMenu(const QString& idMenu, dao::Database db = G().DB);

// The first line of `linee` whose cost would leave a product out (its
// `escluso`); nothing when every line can be costed whole.
std::optional<costing::ProdottoEscluso> LineaNonPrezzabile(const QVector<LineaMenu>& linee);

// What stops every recalculation from costing the quote's menu `idMenu`
// with its lines `linee` (LeggiLineeMenu), as costing::MenuNonCostabile tells
// it, the menu named by its stored description: a priced product whose
// purchase unit holds nothing, a recipe row without a quantity (a recipe
// whose cost would leave a product out is LineaNonPrezzabile's). The quote
// costs any menu as a banquet, so it asks whatever the menu's kind. A
// failure of the archive reaches the caller.
std::optional<costing::RicalcoloFermato> MenuNonCostabile(const QString& idMenu, const QVector<LineaMenu>& linee,
                                                         dao::Database db = G().DB);

// The same lines read once for the one stop (costing::LineeNonCostabili)
// before the quote is saved: the first recipe line whose cost would leave a
// product out (`escluso`, which the quote names in its own words), read
// afresh; without one, the first line that stops the menu's cost otherwise
// (`fermo`). A failure of the archive reaches the caller.
struct FermoPreventivo {
    std::optional<costing::ProdottoEscluso> escluso;
    std::optional<costing::RicalcoloFermato> fermo;
};
FermoPreventivo MenuFermato(const QString& idMenu, const QVector<LineaMenu>& linee, dao::Database db = G().DB);

// The columns of a line in the list: "Coperti", "Gr.", "Costo Unitario",
// "Totale". With amounts hidden the two costs are empty.
struct ColonneLinea {
    QString coperti, grammatura, costoUnitario, totale;
};
ColonneLinea Colonne(const LineaMenu& linea, bool importiNascosti);

// The entry fields of a quote, as typed (txt1(2) to txt1(8)).
struct CampiPreventivo {
    QString iva;              // VAT rate %
    QString doruVaze;         // food-cost %
    QString percFissi, importoFissi;
    QString percVariabili, importoVariabili;
    QString prezzoFinale;     // final price per cover, with VAT
};

// The figures of a quote, base currency.
struct Figure {
    double costoCoperto = 0, venditaCoperto = 0, ivaCoperto = 0;
    double costoMenu = 0, venditaMenu = 0, ivaMenu = 0;
    double prezzoFinale = 0;
};

// The food cost of the menu and the rest of the computation, on the lines
// as read. With 0 covers no line is shared and the cost per cover is 0.
Figure CalcolaFigure(const QVector<LineaMenu>& linee, int coperti, const CampiPreventivo& campi);

// The captions of the result labels lblPnl(0) to lblPnl(16) for the figures:
// the base currency through its mask, the counter-value converted with the
// exchange factor; lblPnl(0) the final price in counter-value (empty when 0).
// With amounts hidden every caption above 0 is empty and lblPnl(0) is left
// out (nullopt: keep what it shows).
struct Didascalie {
    std::array<std::optional<QString>, 17> lblPnl;
};
Didascalie DidascalieRisultati(const Figure& f, bool importiNascosti);

// The cross-update after a key released in entry field `indice`: with the
// cost per cover shown (`costoMostrato`, the caption of lblPnl(1)) and the
// VAT rate, field 2 or 3 rewrites the final price from the food cost (the
// price with VAT the quote shows for it, to the cent), field 8 the food
// cost from the final price. nullopt when nothing is rewritten: another
// field, amounts hidden (the cost is not shown and would read 0), or a
// figure the partner is worked out from that is not there or not above 0
// (no cost per cover, a food cost or a final price empty, 0 or no figure):
// the partner keeps what it holds.
// A final price worked out beyond what its box takes (billions from a food
// cost of a ten-millionth) comes back `oltre`: the window writes it
// nowhere, says so, and the save refuses until the food cost it comes from
// is mended. (A food cost beyond its box, from a final price of a cent, is
// written and refused by the save naming that price.)
struct Riscrittura {
    int indice = 0;           // 8 or 3
    QString testo;
    bool oltre = false;
};
std::optional<Riscrittura> AggiornamentoIncrociato(int indice, const QString& costoMostrato,
                                                    const CampiPreventivo& campi, bool importiNascosti);

// The rule of the quote's figure box `indice` (2 VAT rate, 3 food cost, 4
// and 6 shares, 5, 7 and 8 amounts in the base currency's decimals), the
// one its number box takes and the cross-update holds a partner to;
// nullopt for a box that holds no figure.
std::optional<RegolaNumero> RegolaCampo(int indice);

// Whether saving asks about a final price below the computed price with VAT
// (`prezzoMostrato`, the caption of lblPnl(3)): the two compared at the
// base currency's decimals the window shows, and never when the food-cost
// % is the one the final price itself gives (the cross-update wrote it from
// the final price, so the computed price only echoes the final price back
// through the rounded percentage).
bool PrezzoFinaleSotto(const QString& prezzoMostrato, const QString& costoMostrato, const CampiPreventivo& campi);

} // namespace quotes
