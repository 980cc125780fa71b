#pragma once
// The figures of an open banquet menu (Calcoli) and of its price boxes,
// computed from the line records and the header's texts without any window:
// the cost of every line for the covers, the cost of the menu and of a
// cover, the prices from the food-cost percentage with and without VAT,
// their counter-value, the margin, and the nutrition totals of one serving
// of every line. The serving cost and nutrition of a recipe and the portion
// cost of a product come from the cost engine.
//
// Each line's cost per cover is rounded to the cent on its own before it is
// added: the figures the editor has always shown, which the engine's bulk
// recalculation of stored menu costs does not do.

#include "costing/RicalcoloFermato.h"
#include "costing/RicetteNonPrezzabili.h"
#include "menus/ModelloMenu.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace menus {

// The twelve nutrients of the totals, in the order the engine codes them:
// K, P, L, G, F, GS, GM, GP, ZU, PO, AM, SA.
constexpr int kNutrienti = 12;
extern const std::array<const char*, kNutrienti> kCodiciNutrienti;
extern const std::array<const char*, kNutrienti> kColonneNutrienti;

// Which of the menu's final prices the cook typed: that price stands as
// typed, and the food cost is worked out from it; with none, the prices are
// worked out from the food cost.
enum class PrezzoFisso { Nessuno, Coperto, Menu };

struct TestataCalcoli {
    QString tipo;              // code of the chosen menu type, "" for none
    QString coperti;           // the covers box
    QString iva;               // the VAT box
    QString doruVaze;          // the food-cost box
    PrezzoFisso fisso = PrezzoFisso::Nessuno;
    QString prezzo = QString();   // the typed price's box (per cover or per menu)
    QString descrizione = QString();   // the menu's name, as a reason not to cost it names it
};

// One row of the cost grid: per cover or for the whole menu.
struct FigureRiga {
    double costo = 0;
    double prezzo = 0;         // without VAT
    double iva = 0;
    double finale = 0;         // with VAT
    double controvalore = 0;   // of the final price, counter-value currency
    double margine = 0;        // final price minus cost
};

struct FigureMenu {
    enum class Esito {
        AllaCarta,             // nothing is computed; the grid is blanked and greyed
        SenzaCoperti,          // no covers: nothing is computed or shown
        // a recipe line would leave a product out (escluso), or a line
        // stops every recalculation of the menu's cost (fermo): no cost or
        // price is computed or shown, nothing a save could store
        NonPrezzabile,
        Calcolato
    };
    Esito esito = Esito::SenzaCoperti;
    // What the save stores (0 unless a banquet menu was costed).
    double CostoCopertoCorrente = 0;
    double CostoMenuCorrente = 0;
    FigureRiga coperto;
    FigureRiga menu;
    // One serving of every line added up; empty (shown blank) for a
    // nutrient no line gives a value for.
    std::array<std::optional<double>, kNutrienti> nutrienti{};
    // The food cost a typed price means (the cost per cover grossed up by
    // VAT, over the price per cover); nothing when the prices come from the
    // food cost, or when the menu costs nothing (no food cost is meant: the
    // one the menu holds stands).
    std::optional<double> doruVaze;
    // Product lines that cost 0 because they have no price (or a number of
    // their product cannot be read): their descriptions.
    QStringList nonPrezzati;
    // The first recipe line, in the menu's order, whose cost would leave a
    // product out, with that product (Esito::NonPrezzabile).
    std::optional<costing::ProdottoEscluso> escluso;
    // Without such a line, what else stops every recalculation of the
    // menu's cost (MenuNonCostabile: a priced product whose purchase unit
    // holds nothing, a recipe with a row without a quantity), told as the
    // recalculation tells it (Esito::NonPrezzabile).
    std::optional<costing::RicalcoloFermato> fermo;
};

// What stops every recalculation from costing the menu `menu` (its name)
// holding `righe`, read once for every line (costing::LineeNonCostabili):
// the first recipe line, in their order, whose cost would leave a product
// out (`escluso`: the recipe and the product, which the window names in its
// own words); without one, the first line that stops it otherwise (`fermo`,
// in the recalculation's words). Asked of an à la carte menu too: its lines
// are priced from the same serving costs, and a line that cannot be costed
// must not be priced (or stored) from one that leaves a row or a product
// out. A failure of the archive reaches the caller.
struct FermoMenu {
    std::optional<costing::ProdottoEscluso> escluso;
    std::optional<costing::RicalcoloFermato> fermo;
};
FermoMenu MenuFermato(const QString& menu, const RigheMenu& righe, dao::Database db = G().DB);
// The same asked of one line (its kind and recipe's or product's id).
std::optional<costing::RicalcoloFermato> LineaFerma(const QString& menu, const QString& tipo, const QString& codice,
                                                   dao::Database db = G().DB);
// Whether each line of `righe` (from the first, at 0) stops the cost of a
// menu holding it: one reading for them all.
QVector<bool> LineeFerme(const RigheMenu& righe, dao::Database db = G().DB);

// The covers, VAT rate and food cost as Calcoli reads them: covers the
// leading number of the text; the rate that number rounded to a whole one
// (halves to even); the food cost "0" & text in the regional format, 0 when
// that is no number.
double LeggiCoperti(const QString& testo);
double LeggiAliquota(const QString& testo);
double LeggiDoruVaze(const QString& testo);
// A box's or caption's figure as the number box reads it (NumeroDigitato),
// 0 for an empty text or one that is no number.
double FiguraOZero(const QString& testo);
// A caption or box read when it is a regional number, else 0.
double LetturaVerificata(const QString& testo);

// Calcoli: never fails on the menu's own data; a database failure reaches
// the caller.
FigureMenu Calcoli(const TestataCalcoli& testata, const RigheMenu& righe, dao::Database db = G().DB);

// The portion a product line costs, as Calcoli prices it: 0 when the
// product cannot be priced, nothing when it is not there.
std::optional<double> CostoPorzioneProdottoMenu(const QString& codice, dao::Database db = G().DB);

// ---- the price boxes of the cost tab

// A partner is worked out only from figures that are there and above 0:
// with no cost per cover shown (a menu that costs nothing, amounts hidden),
// or a food cost or price empty, 0 or no figure, nothing is (the boxes keep
// what they hold, as the cook typed or the menu stored them).
//
// Typed food cost -> final price per cover: the cost per cover shown
// (`costoMostrato`, the grid's caption) grossed up by VAT, over the food
// cost.
std::optional<double> PrezzoDaDoruVaze(const QString& costoMostrato, const QString& iva, const QString& doruVaze);
// Typed price per cover -> the food cost it means.
std::optional<double> DoruVazeDaPrezzo(const QString& costoMostrato, const QString& iva,
                                       const QString& prezzoCoperto);
// Typed price of the whole menu -> the price per cover and the food cost it
// means; nothing when the covers or the price are not above 0, no food cost
// without a cost per cover.
struct DaPrezzoMenu {
    std::optional<double> doruVaze;
    double prezzoCoperto = 0;
};
std::optional<DaPrezzoMenu> DaPrezzoTotale(const QString& costoMostrato, const QString& iva,
                                           const QString& prezzoMenu, const QString& coperti);
// A food cost as the box shows it: "##0.##" with decimals, "##0" without.
QString TestoDoruVaze(double doruVaze);

// The price the cook typed, as the menu's stored figures tell it: none when
// the stored prices are those the stored food cost gives for the stored
// costs (or no price is stored); the per-menu price when it is not the
// covers times the price per cover; else the price per cover.
struct PrezziSalvati {
    QString coperti, iva, doruVaze, prezzoVCop, prezzoVMenu, costoCoperto, costoMenu;
};
PrezzoFisso PrezzoStabilito(const PrezziSalvati& p);

// The VAT inside a final price with VAT: none below a rate of 1 or without
// a price.
double IvaNelPrezzo(double finale, double aliquota);
// The figures of a row from its price with VAT: the VAT inside it (none
// below a rate of 1), the price without VAT, the counter-value and the margin
// over `costo`.
FigureRiga DaPrezzoFinale(double costo, double finale, double aliquota);

// ---- the figures a save stores, within what their boxes hold

// The first figure worked out from the boxes (the costs Calcoli left, the
// prices the window wrote) that is beyond what a number box and the cost
// grid hold (MassimoCifra), in the order costs then prices.
enum class FiguraCalcolata { Nessuna, CostoCoperto, CostoMenu, PrezzoCoperto, PrezzoMenu };
FiguraCalcolata FiguraOltreCasella(double costoCoperto, double costoMenu, const QString& prezzoCoperto,
                                   const QString& prezzoMenu);
// The refusal of a figure worked out beyond its box (1015): the figure's
// name, its value as shown, the most the box holds, and the one or two boxes
// it is worked out from (`seconda` empty for one).
QString TestoFiguraOltre(const QString& figura, const QString& valore, const QString& massimo, const QString& prima,
                         const QString& seconda);

// ---- the covers of the menu carried into its lines

// A change of the covers (from `precedenti` to `nuovi`) goes into every line
// that had the old value: its portions for a banquet menu, its shopping
// covers for an à la carte one. The keys of the lines changed.
QStringList RiportaCoperti(RigheMenu& righe, bool allaCarta, qint32 precedenti, qint32 nuovi);

} // namespace menus
