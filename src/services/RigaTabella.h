#pragma once
// One row of a table opened on an index: found by its whole-number id,
// readied for a save (a new row or the stored one put into edit) and
// written so that a failure leaves no half-written row behind.

#include "platform/dao/dao.h"

#include <QString>

#include <functional>
#include <optional>

// The table of the current archive opened on one of its indexes, for Seek.
dao::Recordset ApriSuIndice(const QString& tabella, const QString& indice);

// The recordset placed on the row whose key is the whole number `id`
// (blanks around it ignored); false when no row has it, or `id` is no number.
// A number beyond the archive's numbering raises ChiaveRifiutata (987).
bool PosizionaSuId(dao::Recordset& rs, const QString& id);

// Readies the row a save writes: a new row, whose id is read from
// `colonnaId`, or the row `id` put into edit. The id comes back; nullopt,
// with the recordset closed, when no row has `id`.
std::optional<QString> PreparaRiga(dao::Recordset& rs, bool nuova, const QString& id, const QString& colonnaId);

// Fills the row readied through `scrivi`, stores it and closes the
// recordset. A failure gives the row up and closes the recordset before it
// goes on to the caller.
void MemorizzaRiga(dao::Recordset& rs, const std::function<void()>& scrivi);
