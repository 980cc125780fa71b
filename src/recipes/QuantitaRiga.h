#pragma once
// The quantity of a recipe's row, held where the rows are written: whatever
// brings a row to the archive (the recipe window's save, the wizard's, a
// package's import, a route still to come) meets this one check, with the
// rule of the one table of stored figures (figure::FiguraQuantita): a
// weighed row holds kilograms to three decimals, a counted row whole pieces,
// both within the column's largest figure, and every row holds a figure.

#include "platform/dao/dao.h"
#include "services/Messaggi.h"

#include <QString>
#include <QVariant>

#include <stdexcept>

// Refusals naming the recipe, the row's product and its figure.
constexpr int MsgQuantitaRigaFuori = 1152;      // outside the row's range
constexpr int MsgQuantitaRigaDecimali = 1153;   // more decimals than a weighed row keeps
constexpr int MsgQuantitaRigaPezzi = 1154;      // a fraction of a piece
constexpr int MsgQuantitaRigaMancante = 1155;   // no figure at all

namespace ricetta {

// A row's quantity its rule refuses: the words name the recipe, the
// product and the figure. Thrown inside the writer's transaction, so that
// the caller's guard undoes whatever the save had written.
class QuantitaRigaRifiutata : public std::runtime_error, public ErroreDetto {
public:
    QuantitaRigaRifiutata(int messaggio, const QString& testo);
    int messaggio() const { return m_messaggio; }

private:
    int m_messaggio;
};

// What the rule of a row takes from its product: its name, as the cook
// sees it in the row, and whether the row counts pieces.
struct ProdottoRiga {
    QString descrizione;
    bool pezzi = false;
};
// The product `idProdotto` as `db` holds it now (inside the writer's
// transaction); a product not there is named by nothing and weighed.
ProdottoRiga LeggiProdottoRiga(dao::Database& db, const QVariant& idProdotto);

// Throws QuantitaRigaRifiutata when `quantita` (Null: none) is no figure a
// row of `prodotto` holds; `nomeRicetta` names the recipe being written.
void ControllaQuantitaRiga(const QString& nomeRicetta, const ProdottoRiga& prodotto, const QVariant& quantita);
// The same for a row of product `idProdotto`, read from `db`.
void ControllaQuantitaRiga(dao::Database& db, const QString& nomeRicetta, const QVariant& idProdotto,
                           const QVariant& quantita);

} // namespace ricetta
