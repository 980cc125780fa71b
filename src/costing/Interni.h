#pragma once
// Helpers the cost engine's procedures share: rounding the way the stored
// figures are rounded, and reading ingredient rows and base recipes.

#include "costing/RegoleIngredienti.h"
#include "platform/dao/dao.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

#include <optional>

namespace costing {

// Rounded to the base currency's decimals: what FormattaNumero with the
// base-currency mask shows, read back as a number.
double ArrotondaBase(double valore);

// Rounded through a VB number format ("###,###,###.00") and read back.
double ArrotondaFormato(double valore, const QString& formato);

// The value rounded to `decimali` decimals as a shown number is rounded: on
// its shortest decimal text, halves away from zero (1.005 gives 1.01). The
// two functions above take this path for the masks and formats the engine
// uses, without building the display text; nullopt for a value it does not
// cover (not finite, 1e15 or more), which then goes through the formatter.
std::optional<double> ArrotondaDecimali(double valore, int decimali);

// The ingredient rows of a recipe joined with their products (rows whose
// product no longer exists drop out), in the order of their position. A
// number that cannot be read raises type mismatch.
QVector<Ingrediente> LeggiIngredienti(dao::Database& db, qint64 idRicetta);

// The same for many recipes at once (a few statements instead of one a
// recipe); a recipe without rows is absent from the result. Without
// `nutrizione` only the columns of cost and weight are read.
QHash<qint64, QVector<Ingrediente>> LeggiIngredientiDi(dao::Database& db,
                                                       const QVector<qint64>& ricette,
                                                       bool nutrizione);

// Runs `sql`, whose text holds "%1" where a list of n bound parameters goes
// ("IN (%1)"), for `valori` in chunks, calling `riga` for every row.
void PerBlocchi(dao::Database& db, const QString& sql, const QVariantList& valori,
                const std::function<void(const dao::Recordset&)>& riga);

// The stored weights and nutrition values of the base recipe a base product
// stands for (`idBase` is the product's Id_Base); nullopt when there is no
// such recipe (an id that is no number, such as the "X" of a recipe import,
// included).
std::optional<DatiRicettaBase> LeggiRicettaBase(dao::Database& db, const QString& idBase);

// What a recipe's serving cost is computed from (CostoServizio): its
// portions and weights and its ingredient rows. A number that cannot be read
// counts as empty and leaves its row out. nullopt / absent: no such recipe.
struct DatiServizio {
    PesiServizio pesi;
    QVector<Ingrediente> righe;
};
std::optional<DatiServizio> LeggiServizio(dao::Database& db, qint64 idRicetta);
QHash<qint64, DatiServizio> LeggiServizi(dao::Database& db, const QVector<qint64>& ricette);

// The shown text of a failure: "number description".
struct Errore {
    int numero = 0;
    QString descrizione;
};
Errore ErroreDa(const std::exception& e);

} // namespace costing

namespace costing {

// Groups the single-row writes of one recalculation into one transaction of
// the database's workspace (a savepoint when the caller has one open), so a
// few hundred rows do not cost a few hundred commits. It always commits when
// it ends, also after a failure: what a recalculation wrote before it failed
// stays written, as it would statement by statement.
class ScrittureRaggruppate {
public:
    explicit ScrittureRaggruppate(dao::Database& db);
    ~ScrittureRaggruppate();
    void Chiudi();     // commits now (before a message box is shown)
    ScrittureRaggruppate(const ScrittureRaggruppate&) = delete;
    ScrittureRaggruppate& operator=(const ScrittureRaggruppate&) = delete;
private:
    dao::Workspace m_ws;
    bool m_aperta = false;
};

// A plain box: OK button only, no icon, the application's title.
void MostraBoxSemplice(const QString& testo);

} // namespace costing
