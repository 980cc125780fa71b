#pragma once
// The cost engine: unit costs of products, serving costs and nutrition of
// recipes computed on demand, and the rewrite of stored recipe and menu
// figures after product data change.
//
// Every procedure works on the database it is given (the program's open
// archive by default), so tests and tools drive it on a file of their own.

#include "platform/dao/dao.h"
#include "services/FiguraCalcolata.h"
#include "services/RegolaNumero.h"
#include "services/Globali.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

// ---- Vaze on demand (read only) ----------------------------------------

// Vaze of one recipe unit of a product (one kilogram, or one piece for a
// counted unit): 0 for a missing product or an empty price. A unit cost
// with a zero divisor (a contained quantity of 0, or a reference weight of 0
// that divides) is 0 too, and sets `divisoreZero` when given, so the caller
// can name the product once in its status text. Database failures reach the
// caller, who must handle them, as does a unit cost too large for a double
// (overflow, 6): never an infinity.
double CostoUnitarioProdotto(qint64 idProdotto, dao::Database db = G().DB);
double CostoUnitarioProdotto(qint64 idProdotto, bool* divisoreZero, dao::Database db = G().DB);

// Vaze of one serving of a recipe, computed afresh from its ingredients and
// the current product prices. Kind "C" (exactly) is the à la carte serving
// (total weight / portions, rounded up to whole grams); any other kind the
// banquet serving (PesoBanchetto, or PesoPorzione when that is 0 or empty,
// or the derived à la carte weight when both are).
// Rounded to the base currency's decimals. Never fails: a recipe that cannot
// be costed gives 0.
double CostoRicettaGrammatura(const QString& idRicetta, const QString& tipo,
                              dao::Database db = G().DB);
// The same unrounded: the presence of the third argument, whatever its value
// (callers pass "NoFormat"), suppresses the rounding. A serving cost too
// large for a double raises overflow (6), as the recalculations do, rather
// than handing an infinity on.
double CostoRicettaGrammatura(const QString& idRicetta, const QString& tipo,
                              const QVariant& nonArrotondare, dao::Database db = G().DB);

// The weight of one à la carte serving in grams, as the serving cost above
// derives it (kind "C"): for a recipe stored without a portion weight. 0 for
// a missing recipe, one without portions or weight, or one that cannot be
// read. Never fails.
double PesoPorzioneRicetta(const QString& idRicetta, dao::Database db = G().DB);
// The same weight, only when every figure it is worked out from is there:
// without an obtained weight it is the ingredients' weight, and a row whose
// weight is not known (no quantity, or a product counted by the piece or
// the litre without the weight of one) would count as nothing and make the
// portion light. `senzaPeso` is then the id of the first such row's
// product, and the result nullopt. Never fails (0 as above).
std::optional<double> PesoPorzioneRicettaNoto(const QString& idRicetta, qint64& senzaPeso,
                                              dao::Database db = G().DB);

// The recipe's stored cost per kilogram rounded to the base currency, 0 when
// the recipe does not exist or has none. The kind is accepted and not used.
// Never fails.
double LeggiCostoKg(const QString& idRicetta, const QString& tipo, dao::Database db = G().DB);

// One nutrition value of one serving, from the value stored on the recipe for
// one portion. Codes (exact): "K" KiloCalorie, "P" Proteine, "L" Lipidi,
// "G" Glucidi, "F" Fibre, "GS" GrassiSaturi, "GM" GrassiMonoinsaturi,
// "GP" GrassiPolinsaturi, "ZU" Zuccheri, "PO" Polioli, "AM" Amido, "SA" Sale;
// any other code gives 0. Kind "C" gives the stored value; any other kind
// scales it to the banquet weight and rounds to 2 decimals (half to even).
// Never fails: a missing recipe, or a banquet serving of a recipe without
// portion weight, gives 0.
double ValoreNutrizionale(const QString& idRicetta, const QString& codice,
                          const QString& tipo, dao::Database db = G().DB);
// The same, empty when the recipe stores no value for the nutrient (none of
// its ingredients gives one): unknown, shown blank rather than as 0.
std::optional<double> ValoreNutrizionaleNoto(const QString& idRicetta, const QString& codice,
                                             const QString& tipo, dao::Database db = G().DB);

// ---- Rewrite of stored figures after a product change ------------------
// The product save runs the three in this order with the saved product's id
// (RicalcolaNelSalvataggio); the configuration save (waste setting changed)
// runs the first two for each product with a waste or weight-loss
// percentage (RicalcolaPerScarto); the recipe import runs the three for each
// product it changed. Each as one piece of work that stands or falls whole.

// Base recipes (course "200") holding the product directly: new CostoKg and
// five nutrition values per portion, and their base products' Prezzo. A
// failure shows the critical box "#034" and ends the procedure; what was
// already written stays.
void AggiornaRicetteBase(const QString& idProdotto, dao::Database db = G().DB);

// Recipes other than base recipes holding the product directly or through a
// base recipe that holds it directly: new CostoPorzione, CostoKg, PrezzoV and
// nutrition values. A failure shows the critical box "#035" and ends it.
void RicalcolaRicetteProdotto(const QString& idProdotto, dao::Database db = G().DB);

// Every recipe holding the product: new CostoKg and PrezzoV, base recipes
// passing cost and selling price to their base product, level after level
// up the chain of base recipes. The recipes on a circle of base recipes (one
// that holds its own base product, directly or through others) are left as
// they stand, here and in the first rewrite, so the cascade always ends and
// no figure depends on how many times a price was saved. A failure shows a plain box
// ("number description") and gives false; true otherwise.
bool AggiornaPrezziRicette(const QString& idProdotto, dao::Database db = G().DB);

// The three above as a product save runs them, in that order, as one piece
// of work: one transaction (a level of the caller's when one is open),
// committed once at the end, so the archive holds the figures of before the
// three or of after them, never those of a part. The first failure ends the
// work, rolls back what the three wrote and shows its box (RicalcoloFallito
// below: a recipe that cannot be costed named, any other failure as the
// procedure that failed shows it alone; a failed commit is the last one's);
// a busy archive is waited out when beginning and committing. After the
// commit the base recipes of a circle met are named (AvvisaCircolo). True
// when committed.
bool RicalcolaDopoSalvataggio(const QString& idProdotto, dao::Database db = G().DB);

// The words that refuse a save whose rewrites meet a recipe row of a
// product whose purchase unit holds nothing (a contained quantity of 0):
// the recipe, then the product.
constexpr int MsgProdottoNonPrezzabile = 1134;

// A failure met while computing the figures of one recipe (a result too
// large for a double, a division by zero, a value that is no number): the
// same number and description, and the recipe it belongs to.
class RicettaNonCalcolabile : public dao::DaoError {
public:
    RicettaNonCalcolabile(int numero, const QString& descrizione, qint64 ricetta)
        : dao::DaoError(numero, descrizione), m_ricetta(ricetta) {}
    qint64 ricetta() const { return m_ricetta; }
private:
    qint64 m_ricetta;
};

// A failure of the three rewrites run inside a product save's transaction,
// to be shown once that transaction has been rolled back. It carries the
// number and description of the failure (a busy archive stays a busy
// archive to the save's retries) and what its box needs.
class RicalcoloFallito : public dao::DaoError {
public:
    RicalcoloFallito(int procedura, int numero, const QString& descrizione, const QString& ricetta)
        : dao::DaoError(numero, descrizione), m_procedura(procedura), m_ricetta(ricetta) {}
    // The name of the recipe that could not be costed; empty for a failure
    // that is no one recipe's.
    const QString& ricetta() const { return m_ricetta; }
    // A recipe that cannot be costed is named under the calculation's own
    // message, as the recipe window names a row that cannot be costed; any
    // other failure shows the box of the rewrite that met it.
    QString testo() const;
    // The box; `seguito`, when given, is said after the failure: in the
    // same box below a recipe named, else in a box of its own after it.
    void Mostra(const QString& seguito = QString()) const;
private:
    int m_procedura;
    QString m_ricetta;
};

// What the three rewrites of a product save leave to tell the cook.
struct EsitoRicalcolo {
    // The base recipes lying on a circle (each holds, directly or through
    // the others, the product standing for itself), by id: their figures
    // cannot be computed from one another, so they are left as they stood.
    QVector<qint64> circolo;
};

// The three rewrites of a product save inside the caller's open
// transaction, as one level of it: the product's own rows and the figures
// they change are committed, or rolled back, together by the caller. Every
// failure reaches the caller as RicalcoloFallito after this level has been
// rolled back, but a recipe figure carried beyond its box, which reaches it
// as FiguraFuoriCasella (services/FiguraCalcolata.h) in its own words, and a
// recipe it cannot cost (its cost would leave a product out, a row of it
// holds no quantity), which reaches it as costing::RicalcoloFermato naming
// the recipe and the product before any figure of it is written.
EsitoRicalcolo RicalcolaNelSalvataggio(const QString& idProdotto, dao::Database db = G().DB);

// The box naming the base recipes of a circle (entry 650, as the shopping
// list names a circle), for a save that met one; nothing for none. Shown
// once the save has committed. The text alone, empty for none.
QString TestoCircolo(const QVector<qint64>& ricette, dao::Database db = G().DB);
void AvvisaCircolo(const QVector<qint64>& ricette, dao::Database db = G().DB);

// The base recipes on the circle that adding a row of `prodotto` to recipe
// `ricetta` would close: the recipe, those its price passes through and the
// base recipe the product stands for, in that order; empty when it closes none (the product
// stands for no base recipe, or that one does not reach the recipe's own
// product). A recipe with no product standing for it is held by none, so it
// closes no circle.
QVector<qint64> CircoloChiusoDa(qint64 ricetta, qint64 prodotto, dao::Database db = G().DB);

// The base recipes on the circles that pass through one of `ricette`
// (each circle whole), by id in ascending order; empty when none of them
// lies on a circle. For a route that writes ingredient rows or links base
// products, and must not keep a circle it has closed.
QVector<qint64> CircoliAttraverso(const QVector<qint64>& ricette, dao::Database db = G().DB);

// The first two rewrites for every product with a waste or weight-loss
// percentage, as a change of the waste option (UsaScarto, read from the
// settings in memory) asks, as one piece of work: one transaction, run again
// whole when the archive is busy, committed once at the end, so the recipes
// hold the figures of the old option or of the new one, never a mixture.
// Every failure reaches the caller as RicalcoloFallito after the rollback,
// but a recipe figure carried beyond its box (FiguraFuoriCasella, named as
// coming from the product's waste) and a recipe it cannot cost
// (costing::RicalcoloFermato). The base recipes of the circles met,
// over all the products, in the result.
EsitoRicalcolo RicalcolaPerScarto(dao::Database db = G().DB);

// While one lives (on this thread), the three rewrites above let a failure
// reach their caller instead of showing it: a caller whose own transaction
// must roll back whole (the recipe import) catches it and reports it.
class CascataConEccezioni {
public:
    CascataConEccezioni();
    ~CascataConEccezioni();
    CascataConEccezioni(const CascataConEccezioni&) = delete;
    CascataConEccezioni& operator=(const CascataConEccezioni&) = delete;
    static bool attiva();
};

// ---- Menus ----------------------------------------------------------------

// A product line of a menu whose product has no price: the menu's cost
// counts it at 0, as the menu window does, naming it.
struct ProdottoSenzaPrezzo {
    QString menu;        // the menu's description
    QString prodotto;    // the product's description, or its number
};

// Rewrites CostoCoperto and CostoMenu of every menu that is not à la carte
// (type "010"; a menu without a type is left too) from the current prices.
// It opens no transaction and catches nothing: it runs inside its caller's
// transaction, and the first failure of the archive reaches the caller, who
// rolls back. A line reads its figures as the menu window does: an empty
// GrammaturaUsata is the banquet weights, a product without a price costs
// 0 and is returned (once a menu) for the caller to name. Every menu is
// costed before any is written; a menu it cannot cost (no covers, a line
// without portions, a recipe line whose cost would leave a product out or
// with a row without a quantity, a product line whose purchase unit holds
// nothing) stops it with costing::RicalcoloFermato (RicalcoloFermato.h)
// naming the menu and what it lacks. With `soloMenu` only that menu (when
// it is a banquet menu) is costed and written: a save of one menu never
// stops on, nor rewrites, another.
QVector<ProdottoSenzaPrezzo> RicalcolaMenu(dao::Database db = G().DB,
                                           const std::optional<qint64>& soloMenu = std::nullopt);

// ---- Bounds of the stored recipe figures -------------------------------

// The rule of the recipe box that shows column `colonna` of Ricette (its
// costs, selling prices, markup and food cost): what the recipe window's box
// takes and what any route may store there; nullopt for a column no box holds
// to a range. A price below the cost stores its negative markup (down to
// -100 %, a price of nothing) and a food cost above 100, both up to the box's
// largest figure.
std::optional<RegolaNumero> RegolaFiguraRicetta(QStringView colonna);
// The caption of that box, in the current language, as a refusal names it.
QString NomeFiguraRicetta(QStringView colonna);

// Holds a recipe figure about to be written to its box's rule: beyond it the
// write fails with FiguraFuoriCasella (services/FiguraCalcolata.h) naming
// the figure, the recipe and where the figure comes from (the innermost
// OrigineRicalcolo), so that the caller's transaction rolls back whole.
void ControllaFiguraRicetta(dao::Database& db, qint64 ricetta, QStringView colonna,
                            const std::optional<double>& valore);

// Whether the three rewrites of a product save, run on the archive as it
// stands (before the save that was refused, its transaction rolled back),
// already carry a recipe figure beyond its box: then the recipe's own data
// (its rows, weights, portions) take it there, not the card's box the cook
// typed in, and the refusal in the result says so, naming the figure, its
// box's range and the recipe to correct (FiguraFuoriCasella::DallaRicetta).
// Empty when they go through, or fail for another reason. Writes nothing:
// the rewrites run in a transaction level that is always rolled back.
std::optional<FiguraFuoriCasella> FiguraOltreNeiDati(const QString& idProdotto, dao::Database db = G().DB);

// The same for any recalculation `ricalcolo` run on the archive as it
// stands (the waste option as it was, for one), its refusal in the words of
// entry `messaggio` (figure, value, least, largest, recipe).
std::optional<FiguraFuoriCasella> FiguraOltreNeiDati(const std::function<void()>& ricalcolo, int messaggio,
                                                     dao::Database db = G().DB);

// Where the figures a rewrite after a product change carries come from, as
// a refusal of one of them names it: while one lives (on this thread), the
// product `prodotto` and its box `didascalia` (the caption a window shows;
// without one, the price's caption of the product card), `campo` the control
// that shows it. The rewrites set the product they follow; a save that
// knows the box the cook typed sets it first, and the innermost with a
// caption names it.
class OrigineRicalcolo {
public:
    explicit OrigineRicalcolo(qint64 prodotto, const QString& didascalia = QString(),
                              const QString& campo = QString());
    ~OrigineRicalcolo();
    OrigineRicalcolo(const OrigineRicalcolo&) = delete;
    OrigineRicalcolo& operator=(const OrigineRicalcolo&) = delete;
    // The origin in words («Costo al Sacco EUR» of the product «Farina 00»);
    // empty when none lives.
    static QString Testo(dao::Database& db);
    static QString Campo();
private:
    qint64 m_prodotto;
    QString m_didascalia, m_campo;
    OrigineRicalcolo* m_esterna;
};
