#pragma once
// Stock maintenance in bulk: the stock rebuilt from the movements, the
// stock and movement reset, the stored statistics and the movement list's
// selection. Plain functions the dialogs and windows call; tests drive them.

#include <QDate>
#include <QString>

#include <optional>

namespace dao { class Database; class Workspace; }

// Every product that has movements gets as stock its receipts less all its
// other movements (a movement without a quantity adds nothing), to three
// decimals; a product without movements keeps its stock, one without a
// stock row gets none. One statement in one transaction, retried while the
// archive is busy (11 times, a second apart); a failure rolls back and
// shows the error box. A product whose movements add up beyond what a
// stock box holds keeps the stock it had: a box names it (1109). True when
// committed.
bool RicalcolaGiacenze(dao::Database& db, dao::Workspace& ws);
bool RicalcolaGiacenze();

// The reset: zeroes the stock (giacenze) and/or deletes the movements
// (movimenti) of the products of a type and subtype ("" for any), in one
// transaction, with the retries and the error box of the rebuild. Stock
// documents and adjustments stay, without their movements. True when
// committed (also when there was nothing to do).
bool AzzeraGiacenzeMovimenti(dao::Database& db, dao::Workspace& ws, bool giacenze, bool movimenti,
                             const QString& tipo, const QString& sottotipo);
bool AzzeraGiacenzeMovimenti(bool giacenze, bool movimenti, const QString& tipo, const QString& sottotipo);

// ---- the period of the statistics and of the movement list

// A date of a period field: dd/mm/yyyy as the field shows it; a null date
// for an empty or invalid text.
QDate DataPeriodo(const QString& testo);

// A stored statistic completed for its run: the title (single quotes
// doubled) in place of "#T#" and the character after it, the dates as
// #mm/dd/yyyy# in place of "#DAL#" and "#AL#". Nothing when a placeholder
// is missing or they are out of order, or a date is null.
std::optional<QString> CompletaSqlElenchi(const QString& sql, const QString& titolo, const QDate& dal,
                                          const QDate& al);

// The default period of a stored statistic: the year up to today.
QDate InizioStatistiche(const QDate& oggi);

// Runs a completed statistic: the work table emptied and refilled in one
// transaction (a failure rolls back, shows the error box and gives false,
// so nothing is printed from a half-filled table).
bool EseguiStatistica(dao::Database& db, dao::Workspace& ws, const QString& sql);
bool EseguiStatistica(const QString& sql);

// The selection of the recipes whose products have open lots expiring in
// the period; a null end leaves the period open at the end.
QString FormulaScadenze(const QDate& dal, const QDate& al);

// The selection of the movement list: the movements bought in the period
// (both ends included), of one product when idProdotto is not empty.
QString FormulaMovimenti(const QString& idProdotto, const QDate& dal, const QDate& al);
