#pragma once
// The key of a record as a window's tree or list holds it: the record's
// number in the archive, as text.

#include <QString>

// False for a number beyond the archive's numbering (a Long), which only
// another tool can have written: no record can be opened by it, and the
// user is told so in one box naming the number (message 987), in place of
// the archive's conversion error or a "deleted meanwhile" that is not
// true. True for any other key (the window opens it, or finds it gone).
bool ChiaveApribile(const QString& chiave);

// The same test without the box.
bool ChiaveFuoriNumerazione(const QString& chiave);

// ---------------------------------------------------------------- keys read
// from the archive's rows, and the numbers of new records

#include "platform/dao/dao.h"
#include "services/Messaggi.h"

#include <QVariant>

#include <optional>

// The highest number the archive's numbering (a Long) holds.
constexpr qint64 UltimaChiave = 2147483647;

// The whole number a key field holds, never cut to fewer bits: nothing for a
// value that is no whole number (empty, a text, a fraction).
std::optional<qint64> ValoreChiave(const QVariant& valore);

// The number of a key a window's list holds (as text), for opening its
// record: a key beyond the numbering is refused as ChiaveApribile does (987);
// a key that is no whole number (a text another tool stored) is refused by
// name too (1028). Nothing when refused, the box already shown.
std::optional<qint64> ChiaveDaAprire(const QString& chiave);

// A new record of `tabella` whose number would lie past the end of the
// numbering: message 1027 naming the table. Thrown inside a save, so that its
// transaction rolls back and nothing is stored; the critical error box shows
// this box.
class NumerazioneFinita : public dao::DaoError, public ErroreDetto {
public:
    explicit NumerazioneFinita(const QString& tabella);
};

// The number after the highest key `massimo` of `tabella` (Null: none yet),
// read whole. Throws NumerazioneFinita when `massimo` is the last number or
// past it, or no whole number.
qint64 ChiaveSeguente(const QVariant& massimo, const QString& tabella);

// The number the data layer gave the row `rs` is adding (AddNew), in key
// field `campo` of `tabella`, read whole. Past the numbering the row is
// given up (CancelUpdate) and NumerazioneFinita thrown.
qint64 ChiaveAggiunta(dao::Recordset& rs, const QString& campo, const QString& tabella);

// Adds one row to `tabella` with the values given by field name, numbered
// by the data layer in its AutoNumber field `campoChiave`, and gives that
// number, read whole. Past the numbering nothing is added (NumerazioneFinita).
qint64 AggiungiRigaNumerata(dao::Database& db, const QString& tabella, const QString& campoChiave,
                            const QList<std::pair<QString, QVariant>>& valori);
