#pragma once
// The key of a record as a window's tree or list holds it: the record's
// number in the archive, as text, read whole (64 bits) wherever it is read.
//
// The archive numbers its records with a Long: a number beyond that range
// is one only another tool can have written, and no column of the archive
// that refers to a record can hold it. Such a key is refused by name where
// it is read, before anything is written; a key is never cut to 32 bits.

#include "platform/dao/dao.h"
#include "services/Messaggi.h"

#include <QString>
#include <QVariant>

#include <optional>

// The whole number a key text (or a value read from the archive) holds,
// blanks around it allowed; none for a text that is no whole number, or one
// beyond 64 bits.
std::optional<qint64> NumeroChiave(const QString& chiave);
std::optional<qint64> NumeroChiave(const QVariant& valore);

// True for a number beyond the archive's numbering (a Long), beyond 64 bits
// too; false for any other text.
bool ChiaveFuoriNumerazione(const QString& chiave);

// False for a number beyond the archive's numbering, which only another
// tool can have written: no record can be opened by it, and the user is
// told so in one box naming the number (message `messaggio`, 987 for a
// record, 958 for a recipe), in place of the archive's conversion error or
// a "deleted meanwhile" that is not true. True for any other key (the
// window opens it, or finds it gone).
bool ChiaveApribile(const QString& chiave, int messaggio = 987);

// The first key beyond the archive's numbering among the values of the
// first column that `sql` (with `parametri`) reads: the rows a record is
// made of that name a record the program cannot hold (an ingredient's
// product). Empty when every key fits, or the query reads no row.
QString PrimaChiaveFuoriNumerazione(dao::Database db, const QString& sql, const QVariantList& parametri);

// ---------------------------------------------------------------- the
// numbers of new records

// The highest number the archive's numbering (a Long) holds.
constexpr qint64 UltimaChiave = 2147483647;

// The number of a key a window's list holds (as text), for opening its
// record: a key beyond the numbering is refused as ChiaveApribile does (987);
// a key that is no whole number (a text another tool stored) is refused by
// name too (1028). Nothing when refused, the box already shown.
std::optional<qint64> ChiaveDaAprire(const QString& chiave);

// The number after the highest key `massimo` of `tabella` in `db` (Null:
// none yet), read whole; after a fraction another tool stored (2,5), the
// next whole number (3). At the last number, past it, or for no number the
// new record is refused as the data layer refuses one
// (dao::NumberingExhausted, said in words by ErroreCritico): thrown inside a
// save, its transaction rolls back and nothing is stored.
qint64 ChiaveSeguente(const QVariant& massimo, const QString& tabella, const dao::Database& db);

// The number of a new row of `tabella` in `db` whose key field `campo` the
// program gives itself (a statement that names every column, a code): the
// one after the highest the archive's numbering holds, as ChiaveSeguente
// gives it. Rows another tool numbered beyond the Long do not set it.
qint64 ChiaveNuovaRiga(dao::Database db, const QString& tabella, const QString& campo);

// The number the data layer gave the row `rs` of `db` is adding (AddNew), in
// key field `campo` of `tabella`, read whole. Past the numbering the row is
// given up (CancelUpdate) and dao::NumberingExhausted thrown.
qint64 ChiaveAggiunta(dao::Recordset& rs, const QString& campo, const QString& tabella, const dao::Database& db);

// Adds one row to `tabella` with the values given by field name, numbered
// by the data layer in its AutoNumber field `campoChiave`, and gives that
// number, read whole. Past the numbering nothing is added.
qint64 AggiungiRigaNumerata(dao::Database& db, const QString& tabella, const QString& campoChiave,
                            const QList<std::pair<QString, QVariant>>& valori);

// A key another tool stored beyond the archive's numbering, met in a record
// that names it (a quote's menu, a document's supplier): nothing can be read
// or written through it, so the work stops here with the words `testo` and
// the key, shown by ErroreCritico as they are.
class ChiaveRifiutata : public dao::DaoError, public ErroreDetto {
public:
    ChiaveRifiutata(const QString& testo, const QString& chiave);
};
