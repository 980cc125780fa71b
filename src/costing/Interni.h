#pragma once
// Helpers the cost engine's procedures share: rounding the way the stored
// figures are rounded, and reading ingredient rows and base recipes.

#include "costing/Costi.h"
#include "costing/RegoleIngredienti.h"
#include "platform/dao/dao.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace costing {

// Numero of the current row's value at `colonna`: the same result and the
// same errors as Numero(rs.Fields(colonna).Value()), without building the
// QVariant for a value stored as a number.
std::optional<double> Numero(const dao::Recordset& rs, int colonna);

// Rounded to the base currency's decimals: what FormattaNumero with the
// base-currency mask shows, read back as a number. A value beyond what a
// double holds raises overflow (6), here and below: it is never stored.
double ArrotondaBase(double valore);

// Rounded through a VB number format ("###,###,###.00") and read back.
double ArrotondaFormato(double valore, const QString& formato);

// The value rounded to `decimali` decimals as a shown number is rounded: on
// its 15 significant digits, halves away from zero (1.005 gives 1.01, a
// computed 0.023 * 5 gives 0.12). The two functions above take this path for
// the masks and formats the engine uses, without building the display text;
// nullopt for a value that is not finite or a negative count, which then
// goes through the formatter.
std::optional<double> ArrotondaDecimali(double valore, int decimali);

// The ingredient rows of a recipe joined with their products (rows whose
// product no longer exists drop out), in the order of their position. A
// number that cannot be read raises type mismatch.
QVector<Ingrediente> LeggiIngredienti(dao::Database& db, qint64 idRicetta);

// Runs `sql`, whose text holds "%1" where a list of bound parameters goes
// ("IN (%1)"), for `valori` in blocks, calling `riga` for every row. A block
// has one of a few sizes (a short one repeats its last value, which an IN
// list does not mind), so the statements are translated and prepared once
// and then found again.
void PerBlocchi(dao::Database& db, const QString& sql, const QVariantList& valori,
                const std::function<void(const dao::Recordset&)>& riga);
QVariantList Varianti(const QVector<qint64>& ids);

// An id read from a key column: nullopt for Null or for a value that is no
// whole number (it matches no key).
std::optional<qint64> IdDa(const QVariant& v);
// The same for the current row's value at `colonna`, without building the
// QVariant for a stored integer.
std::optional<qint64> IdDa(const dao::Recordset& rs, int colonna);
// What rs.Fields(colonna).Value().toLongLong() gives, the same way.
qint64 Intero(const dao::Recordset& rs, int colonna);
// Whether rs.Fields(colonna).Value().toString() is `testo`, and that text
// trimmed, the same way (no QString built for a stored text compared).
bool TestoUguale(const dao::Recordset& rs, int colonna, QLatin1StringView testo);
QString TestoPulito(const dao::Recordset& rs, int colonna);
// MisuraDi(TestoPulito(rs, colonna)), without building the QString for a
// stored code of plain ASCII.
Misura MisuraLetta(const dao::Recordset& rs, int colonna);

// The products the rules price, by id, each read once and shared by the
// ingredient rows that hold it (a row points to its product: a product keeps
// its place while others are added).
using TabellaProdotti = std::unordered_map<qint64, Ingrediente>;

// Runs `sql` for the rows whose key (its first column) is one of `chiavi`:
// by keys in blocks (its text holds "%1" in "WHERE <key> IN (%1)", maybe
// with an ORDER BY after it), or, when they are a good part of the keys of
// `colonnaChiave` in `tabella`, by one walk over the statement without its
// WHERE and ORDER BY that keeps the rows asked for, in the table's order.
// For reads whose order does not matter, or where the first row of a key
// in the table's order is the first one by keys too.
void LeggiChiavi(dao::Database& db, const QString& sql, const QVector<qint64>& chiavi,
                 const char* tabella, const char* colonnaChiave,
                 const std::function<void(const dao::Recordset&)>& riga);
// Whether LeggiChiavi reads `richieste` keys of `colonnaChiave` in `tabella`
// by a walk over the table.
bool PerScansione(dao::Database& db, const char* tabella, const char* colonnaChiave, qsizetype richieste);

// How numbers that cannot be read are taken: the recalculations fail on
// them (type mismatch), the serving cost leaves their rows out.
enum class Lettura { Rigorosa, Tollerante };

// How many rows are read: by their keys (each one sought), or by a walk over
// the whole table that keeps the rows asked for (several times cheaper a
// row, so the better way once a good part of the table is asked for).
// Automatico chooses by the share of the table asked for.
enum class Accesso { Automatico, PerChiave, Scansione };

// Reads into `prodotti` those of `ids` it does not hold yet; an id of no
// product is left out. Without `nutrizione` only the columns of cost and
// weight are read. With a `riserva` (a product save's, kept for its later
// reads) a product it holds read whole is taken from it, and a walk over the
// table with the nutrition values keeps in it the products it passes.
void LeggiProdotti(dao::Database& db, const QVector<qint64>& ids, bool nutrizione,
                   Lettura lettura, TabellaProdotti& prodotti,
                   Accesso accesso = Accesso::Automatico, TabellaProdotti* riserva = nullptr);

// The order of a recipe's rows: by position (Null first), then by id; or by
// id alone, the order in which the engine reads one recipe's rows.
enum class Ordine { Posizione, Id };

// The ingredient rows of many recipes with their products (read into
// `prodotti`), each recipe's rows in `ordine`; a row whose product no longer
// exists drops out and a recipe without rows is absent. A few statements for
// all of them: the rows, then each product once (with `riserva` as
// LeggiProdotti takes it).
QHash<qint64, QVector<RigaProdotto>> LeggiRigheDi(dao::Database& db, const QVector<qint64>& ricette,
                                                  Ordine ordine, bool nutrizione, Lettura lettura,
                                                  TabellaProdotti& prodotti,
                                                  Accesso accesso = Accesso::Automatico,
                                                  TabellaProdotti* riserva = nullptr);

// The same read strictly for recipes whose figures are computed from them:
// a value that cannot be read names the recipe it fails for (the first by
// id whose own rows fail), as RicettaNonCalcolabile.
QHash<qint64, QVector<RigaProdotto>> LeggiRigheDaCalcolare(dao::Database& db, const QVector<qint64>& ricette,
                                                           bool nutrizione, TabellaProdotti& prodotti,
                                                           TabellaProdotti* riserva);

// The stored weights and nutrition values of the base recipe a base product
// stands for (`idBase` is the product's Id_Base); nullopt when there is no
// such recipe (an id that is no number, such as the "X" of a recipe import,
// included). A value that cannot be read fails naming the base recipe
// (RicettaNonCalcolabile): it is that recipe's own figure.
std::optional<DatiRicettaBase> LeggiRicettaBase(dao::Database& db, const QString& idBase);

// The same for many base products at once, kept for a recalculation: the
// recipes of all the rows at hand are read together (Prepara), one no row
// brought is read alone when asked for. A value that cannot be read fails
// (type mismatch) when a row uses the recipe, as reading it then would,
// naming the base recipe.
class RicetteBase {
public:
    explicit RicetteBase(dao::Database& db) : m_db(db) {}
    // Reads those of `righe`'s base products not read yet.
    void Prepara(const QHash<qint64, QVector<RigaProdotto>>& righe);
    const DatiRicettaBase* Dati(const QString& idBase);
    // Nutrition values just written on recipe `id`: a product standing for
    // it brings the new ones from now on.
    void Scritti(qint64 id, const Nutrienti& valori);
private:
    struct Voce {
        bool esiste = false;
        bool leggibile = true;
        qint64 id = 0;
        DatiRicettaBase dati;
    };
    void Leggi(const QStringList& testi);
    dao::Database& m_db;
    QHash<QString, Voce> m_lette;
    QMultiHash<qint64, QString> m_testi;      // the texts naming each recipe read
};

// A stored value (as read) as far as a comparison with a figure needs it:
// whether it is a double and which, and whether it is a Null.
class Memorizzato {
public:
    Memorizzato() = default;
    explicit Memorizzato(const QVariant& v);
    // The current row's value at `colonna`, as Memorizzato(rs.Fields(colonna).
    // Value()) takes it, without building the QVariant for a stored number.
    static Memorizzato Di(const dao::Recordset& rs, int colonna);
    // What a write of `valore` stores (empty: a Null), as read back.
    static Memorizzato Scritto(const std::optional<double>& valore)
    {
        Memorizzato m;
        m.m_numero = valore.has_value();
        m.m_nullo = !valore;
        m.m_valore = valore.value_or(0);
        return m;
    }
    // Whether it already is `valore` (empty: unknown, a Null): a write of it
    // would change nothing.
    bool Uguale(const std::optional<double>& valore) const
    {
        return valore ? m_numero && m_valore == *valore : m_nullo;
    }
private:
    bool m_numero = false;
    bool m_nullo = true;      // as an empty QVariant
    double m_valore = 0;
};

// Whether a stored value (as read) already is `valore`: a write of it would
// change nothing.
bool GiaUguale(const QVariant& memorizzato, double valore);
// The same for a figure that may be unknown: an unknown one is a stored Null.
bool GiaUguale(const QVariant& memorizzato, const std::optional<double>& valore);
// A figure as it is written: Null when unknown.
QVariant Memorizzabile(const std::optional<double>& valore);

// What a recipe's serving cost is computed from (CostoServizio): its
// portions and weights and its ingredient rows. A number that cannot be read
// counts as empty and leaves its row out. nullopt / absent: no such recipe.
struct DatiServizio {
    PesiServizio pesi;
    QVector<Ingrediente> righe;
};
std::optional<DatiServizio> LeggiServizio(dao::Database& db, qint64 idRicetta);

// The same for many recipes, rows pointing into `prodotti`.
struct ServizioRighe {
    PesiServizio pesi;
    QVector<RigaProdotto> righe;
};
QHash<qint64, ServizioRighe> LeggiServizi(dao::Database& db, const QVector<qint64>& ricette,
                                          TabellaProdotti& prodotti);

} // namespace costing

namespace costing {

// The three rewrites after a product change, in the order a product save
// runs them.
enum class Procedura { Basi, Ricette, Prezzi };

// The recipe figures the second and third rewrites of one product save
// compute, kept while the save's work runs and written at its end, once a
// recipe and only where they differ from what stood before the work: the
// third rewrites the cost and selling price per kilogram the second has
// just computed, and inside the work's one transaction only the last value
// counts.
class RicetteRinviate {
public:
    // The columns, in the order the second rewrite reads them.
    enum Colonna { CostoPorzione, CostoKg, PrezzoV, Nutriente0, NumeroColonne = Nutriente0 + NumeroNutrienti };

    // The new value of a column of recipe `id`, computed by `chi` (empty:
    // unknown, written as Null); `memorizzato` is what the archive holds
    // (the first one given for a column counts).
    void Imposta(Procedura chi, qint64 id, int colonna, const std::optional<double>& valore,
                 const Memorizzato& memorizzato);
    // Writes the recipes with a value that differs, in the order first met.
    // While a recipe is written `scrive` names the rewrite whose write it
    // is, as the rewrites run one after the other: the second's for a
    // recipe the second computed (alone it writes it first), the third's
    // for the others; so a failure is the one that procedure meets alone.
    void Scrivi(dao::Database& db, Procedura& scrive);

private:
    struct Voce {
        qint64 id = 0;
        bool impostato[NumeroColonne] = {};
        std::optional<double> valore[NumeroColonne];
        Memorizzato memorizzato[NumeroColonne];
        bool dallaSeconda = false;
    };
    // In the order first met, and where each recipe stands in it.
    std::vector<Voce> m_voci;
    std::unordered_map<qint64, size_t> m_posto;
};

// The ingredient rows and products the second rewrite of one product save
// reads, kept for the third while the save's work runs: nothing in the work
// writes an ingredient row, and no product is written between the two (the
// first rewrite prices its base products before the second reads them, the
// third writes its prices at its end).
struct LettureCondivise {
    // Products read with their nutrition values, and each recipe's rows in
    // the order of their positions (a recipe read without rows is held
    // empty), pointing into `prodotti`.
    TabellaProdotti prodotti;
    QHash<qint64, QVector<RigaProdotto>> righe;
    // The products a walk over the whole table passed without being asked
    // for them, read tolerantly with their nutrition values: one read whole
    // (`leggibile`) stands for a read of it later in the save, any other is
    // read again, so a value that cannot be read fails where it failed.
    TabellaProdotti riserva;
};

// What one product save's work hands from one rewrite to the next. The
// second and third rewrites take it from the save; run alone they take none
// and write their figures themselves.
struct ContestoSalvataggio {
    RicetteRinviate rinviate;
    LettureCondivise lette;
    // The base recipes on a circle the rewrites left as they stood.
    QVector<qint64> circolo;
    // Whether a product of the archive, priced or not, is one no recipe
    // unit of which could be priced (ProdottiNonPrezzabili), asked at the
    // first check of the save: the rewrites write prices only, so the
    // answer holds to its end.
    std::optional<bool> prodottiNonPrezzabili;
};

class RicetteDaCostare;
// The recipes `ricette` of one rewrite checked as RicetteDaCostare checks
// them. Inside a product save (`salvataggio`), when no product could leave
// a recipe's cost without it, the products are not read again: only a row
// without a quantity is then refused.
RicetteDaCostare RicetteDaCostareNel(dao::Database& db, const QVector<qint64>& ricette,
                                     ContestoSalvataggio* salvataggio);

// Runs the computation of recipe `ricetta`'s figures: a calculation failure
// in it (overflow, division by zero, type mismatch) goes on naming the
// recipe (RicettaNonCalcolabile); any other failure as it is.
// A refusal of the archive met writing one recipe's figures (a rule of the
// table, a required value, a text too long, a value of another kind, a
// duplicate key) names the recipe too: it is that row's, not the archive's
// as a whole (a busy or read-only archive, a full disk stay as they are).
bool ErroreDiCalcolo(int numero);
// A recipe whose rows failed to be read strictly: when a row's quantity is
// what is no number, the failure is named as the one stop names it
// (RicalcoloFermato::QuantitaIlleggibile: the recipe and the row's
// product), not as a bare failure of the recipe; otherwise it returns and
// the caller lets its failure go on.
void NominaQuantitaIlleggibile(dao::Database& db, qint64 ricetta);
bool RifiutoDellaRiga(int numero);
// What a box calls a recipe: its description as stored, or its number when
// it has none or cannot be read.
QString NomeRicetta(dao::Database& db, qint64 id);
// The trimmed description `sql` (one parameter, the id) reads for `id`;
// its number when it has none or cannot be read.
QString NomeRecord(dao::Database& db, const QString& sql, qint64 id);

template <class F>
decltype(auto) CalcoloDi(qint64 ricetta, F&& calcolo)
{
    try {
        return calcolo();
    } catch (const RicettaNonCalcolabile&) {
        throw;
    } catch (const dao::DaoError& e) {
        if (ErroreDiCalcolo(e.number()) || RifiutoDellaRiga(e.number()))
            throw RicettaNonCalcolabile(e.number(), e.description(), ricetta);
        throw;
    }
}

// The base recipes on a circle that the cascade can reach from `ricette`
// (themselves, and level by level the recipes holding the product that
// stands for a base recipe reached), by id.
QVector<qint64> RicetteInCircolo(dao::Database& db, const QVector<qint64>& ricette);

// The three rewrites after a product change without a handler of their own:
// the first failure reaches the caller, after what was written before it
// has been kept (standing alone) or left to the caller's transaction. Then
// the box each shows for a failure.
void RicalcolaBasi(dao::Database& db, qint64 prodotto, ContestoSalvataggio* salvataggio = nullptr);
void RicalcolaRicette(dao::Database& db, qint64 prodotto, ContestoSalvataggio* salvataggio);
void RicalcolaPrezzi(dao::Database& db, qint64 prodotto, ContestoSalvataggio* salvataggio);
void ErroreBasi(const std::exception& e);
void ErroreRicette(const std::exception& e);
void ErrorePrezzi(const std::exception& e);

// Groups the single-row writes of one recalculation into one transaction of
// the database's workspace, so a few hundred rows do not cost a few hundred
// commits. It always commits when it ends, also after a failure: what a
// recalculation wrote before it failed stays written, as it would statement
// by statement. Inside a caller's transaction it adds nothing: the writes
// are the caller's to commit or roll back.
class ScrittureRaggruppate {
public:
    explicit ScrittureRaggruppate(dao::Database& db);
    ~ScrittureRaggruppate();
    void Chiudi();     // commits now (before a message box is shown)
    ScrittureRaggruppate(const ScrittureRaggruppate&) = delete;
    ScrittureRaggruppate& operator=(const ScrittureRaggruppate&) = delete;
private:
    dao::Workspace m_ws;
    std::optional<TransazioneRiprovata> m_transazione;   // none inside a caller's transaction
};

// Runs `lavoro` with its writes grouped: they are committed when it ends,
// after a failure too; a commit that fails then takes the failure's place.
template <class F>
void ConScrittureRaggruppate(dao::Database& db, F&& lavoro)
{
    ScrittureRaggruppate scritture(db);
    try {
        lavoro();
    } catch (...) {
        scritture.Chiudi();
        throw;
    }
    scritture.Chiudi();
}

// One of the three rewrites run for a product on its own: true when it ran
// through; a failure shows its box (`errore`), or, while a caller holds a
// CascataConEccezioni (Costi.h), goes on to that caller.
bool RicalcoloDaSolo(const std::function<void(dao::Database&, qint64)>& ricalcolo,
                     void (*errore)(const std::exception&), const QString& idProdotto, dao::Database& db);

} // namespace costing
