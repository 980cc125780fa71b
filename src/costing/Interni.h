#pragma once
// Helpers the cost engine's procedures share: rounding the way the stored
// figures are rounded, and reading ingredient rows and base recipes.

#include "costing/RegoleIngredienti.h"
#include "platform/dao/dao.h"

#include <QString>
#include <QVector>

#include <optional>

namespace costing {

// Rounded to the base currency's decimals: formatted with FormattaNumero and
// the base-currency mask and read back as a number.
double ArrotondaBase(double valore);

// Rounded through a VB number format ("###,###,###.00") and read back.
double ArrotondaFormato(double valore, const QString& formato);

// The ingredient rows of a recipe joined with their products (rows whose
// product no longer exists drop out), in the order of their position.
QVector<Ingrediente> LeggiIngredienti(dao::Database& db, qint64 idRicetta);

// The stored weights and nutrition values of the base recipe a base product
// stands for (`idBase` is the product's Id_Base); nullopt when there is no
// such recipe (an id that is no number, such as the "X" of a recipe import,
// included).
std::optional<DatiRicettaBase> LeggiRicettaBase(dao::Database& db, const QString& idBase);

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
