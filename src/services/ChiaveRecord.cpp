/*
 * Turns record keys, held as text or as database values, into whole numbers, refuses those that
 * cannot be used, and works out the numbers of new records. Reading goes through NumeroChiave,
 * which accepts 64 bits, while the check before opening a record is narrower and takes 32 bits.
 * New numbers come either from the highest one stored plus one, or from the key field of a row
 * being added. Refusals to open are shown in a box, whereas exhausted numbering is thrown as
 * dao::NumberingExhausted.
 */
#include "services/ChiaveRecord.h"

#include "services/Funzioni.h"
#include "services/Messaggi.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

bool NelLong(qint64 n)
{
    return n <= std::numeric_limits<qint32>::max() && n >= std::numeric_limits<qint32>::min();
}

bool Intero(const QString& c)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+$"));
    return numero.match(c).hasMatch();
}

} // namespace

// The digits are checked before the conversion, so nullopt covers both text that is no whole
// number ("12,5", empty) and one too long for 64 bits. " +007 " reads as 7.
std::optional<qint64> NumeroChiave(const QString& chiave)
{
    const QString c = chiave.trimmed();
    if (!Intero(c))
        return std::nullopt;
    bool ok = false;
    const qint64 n = c.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<qint64> NumeroChiave(const QVariant& valore)
{
    if (valore.isNull())
        return std::nullopt;
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return valore.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong u = valore.toULongLong();
        // Checked before the cast, which would turn a larger unsigned value into a negative key.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valore.toDouble();
        // a whole figure inside 64 bits only (2^63 itself is outside)
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return qint64(d);
    }
    default:
        // Other types, text among them, are read through their written form by the overload above.
        return NumeroChiave(ValoreCampo(valore));
    }
}

bool ChiaveFuoriNumerazione(const QString& chiave)
{
    const QString c = chiave.trimmed();
    if (!Intero(c))
        return false;
    // The text is already known to be a whole number, so nullopt here can only mean that it
    // overflows 64 bits. "2147483647" is inside, "2147483648" outside; "abc" has returned false
    // earlier.
    const std::optional<qint64> n = NumeroChiave(c);
    // beyond 64 bits too
    return !n || !NelLong(*n);
}

// True means only that the key is not a whole number beyond 32 bits: empty or non-numeric text
// passes too, which is why ChiaveDaAprire checks again.
bool ChiaveApribile(const QString& chiave, int messaggio)
{
    if (!ChiaveFuoriNumerazione(chiave))
        return true;
    MostraBox(TestoMessaggio(messaggio) + chiave.trimmed(), 48);
    return false;
}

QString PrimaChiaveFuoriNumerazione(dao::Database db, const QString& sql, const QVariantList& parametri)
{
    dao::Recordset rs = db.OpenRecordset(sql, parametri, dao::dbOpenForwardOnly);
    QString fuori;
    // Stops at the first key found, read from the first column of `sql`; an empty result means
    // none was out of range.
    for (; !rs.Eof() && fuori.isEmpty(); rs.MoveNext()) {
        const QString chiave = ValoreCampo(rs.Fields(0)).trimmed();
        if (ChiaveFuoriNumerazione(chiave))
            fuori = chiave;
    }
    rs.Close();
    return fuori;
}

// ---------------------------------------------------------------- the
// numbers of new records

std::optional<qint64> ChiaveDaAprire(const QString& chiave)
{
    if (!ChiaveApribile(chiave))
        return std::nullopt;
    const std::optional<qint64> n = NumeroChiave(chiave);
    if (!n) {
        MostraBox(TestoMessaggio(1028) + ValoreMostrato(chiave), 48);
        return std::nullopt;
    }
    return n;
}

// An empty table, whose maximum is Null, starts at 1, and so does one with only negative keys.
qint64 ChiaveSeguente(const QVariant& massimo, const QString& tabella, const dao::Database& db)
{
    if (massimo.isNull() || !massimo.isValid())
        return 1;
    std::optional<qint64> n = NumeroChiave(massimo);
    if (!n && (massimo.typeId() == QMetaType::Double || massimo.typeId() == QMetaType::Float)) {
        // a fraction is no record's number, but the numbers go on after it
        const double d = massimo.toDouble();
        // A maximum of 12.7 gives 12 here, so the next number is 13.
        if (std::isfinite(d) && d < double(UltimaChiave))
            n = qint64(std::floor(d));
    }
    if (!n || *n >= UltimaChiave)
        throw dao::NumberingExhausted(tabella, db.Name());
    return std::max<qint64>(*n, 0) + 1;
}

qint64 ChiaveNuovaRiga(dao::Database db, const QString& tabella, const QString& campo)
{
    // Keys above UltimaChiave are left out of the maximum, so one stray huge key does not exhaust
    // the numbering.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Max([%1]) FROM [%2] WHERE [%1] <= ?").arg(campo, tabella),
                                         {UltimaChiave}, dao::dbOpenSnapshot);
    const QVariant massimo = rs.Eof() ? QVariant() : rs.Fields(0).Value();
    rs.Close();
    return ChiaveSeguente(massimo, tabella, db);
}

// Call between AddNew and Update: it reads the key the pending row already carries, and drops that
// row before throwing.
qint64 ChiaveAggiunta(dao::Recordset& rs, const QString& campo, const QString& tabella, const dao::Database& db)
{
    const std::optional<qint64> n = NumeroChiave(rs.Fields(campo).Value());
    if (!n || *n < 1 || *n > UltimaChiave) {
        rs.CancelUpdate();
        throw dao::NumberingExhausted(tabella, db.Name());
    }
    return *n;
}

qint64 AggiungiRigaNumerata(dao::Database& db, const QString& tabella, const QString& campoChiave,
                            const QList<std::pair<QString, QVariant>>& valori)
{
    dao::Recordset rs = db.OpenRecordset(tabella, dao::dbOpenTable);
    try {
        rs.AddNew();
        const qint64 chiave = ChiaveAggiunta(rs, campoChiave, tabella, db);
        for (const auto& [campo, valore] : valori)
            rs.Fields(campo) = valore;
        rs.Update();
        rs.Close();
        return chiave;
    } catch (...) {
        // The recordset is closed on failure too, and the error goes on to the caller.
        rs.Close();
        throw;
    }
}

// Carries the same words through both bases, so a handler for either type gets the message with
// the key.
ChiaveRifiutata::ChiaveRifiutata(const QString& testo, const QString& chiave)
    : dao::DaoError(dao::err::TypeMismatchCriteria, testo + chiave.trimmed()),
      ErroreDetto(testo + chiave.trimmed(), 48)
{
}
