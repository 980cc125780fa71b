#include "services/ChiaveRecord.h"

#include "services/Messaggi.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

constexpr int MessaggioChiaveFuoriNumerazione = 987;

} // namespace

bool ChiaveFuoriNumerazione(const QString& chiave)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+$"));
    const QString c = chiave.trimmed();
    if (!numero.match(c).hasMatch())
        return false;
    bool ok = false;
    const qint64 n = c.toLongLong(&ok);
    // beyond 64 bits too
    return !ok || n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min();
}

bool ChiaveApribile(const QString& chiave)
{
    if (!ChiaveFuoriNumerazione(chiave))
        return true;
    MostraBox(TestoMessaggio(MessaggioChiaveFuoriNumerazione) + chiave.trimmed(), 48);
    return false;
}

// ---------------------------------------------------------------- keys read
// from the archive's rows, and the numbers of new records

namespace {

constexpr int MessaggioNumerazioneFinita = 1027;
constexpr int MessaggioChiaveNonNumero = 1028;

} // namespace

std::optional<qint64> ValoreChiave(const QVariant& valore)
{
    if (valore.isNull() || !valore.isValid())
        return std::nullopt;
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
        return valore.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong u = valore.toULongLong();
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
    default: {
        static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+$"));
        const QString t = valore.toString().trimmed();
        if (!numero.match(t).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return n;
    }
    }
}

std::optional<qint64> ChiaveDaAprire(const QString& chiave)
{
    if (!ChiaveApribile(chiave))
        return std::nullopt;
    const std::optional<qint64> n = ValoreChiave(chiave);
    if (!n) {
        MostraBox(TestoMessaggio(MessaggioChiaveNonNumero) + ValoreMostrato(chiave), 48);
        return std::nullopt;
    }
    return n;
}

NumerazioneFinita::NumerazioneFinita(const QString& tabella)
    : dao::DaoError(6, TestoMessaggio(MessaggioNumerazioneFinita).arg(tabella)),
      ErroreDetto(TestoMessaggio(MessaggioNumerazioneFinita).arg(tabella), 48)
{
}

qint64 ChiaveSeguente(const QVariant& massimo, const QString& tabella)
{
    if (massimo.isNull() || !massimo.isValid())
        return 1;
    const std::optional<qint64> n = ValoreChiave(massimo);
    if (!n || *n >= UltimaChiave)
        throw NumerazioneFinita(tabella);
    return std::max<qint64>(*n, 0) + 1;
}

qint64 ChiaveAggiunta(dao::Recordset& rs, const QString& campo, const QString& tabella)
{
    const std::optional<qint64> n = ValoreChiave(rs.Fields(campo).Value());
    if (!n || *n < 1 || *n > UltimaChiave) {
        rs.CancelUpdate();
        throw NumerazioneFinita(tabella);
    }
    return *n;
}

qint64 AggiungiRigaNumerata(dao::Database& db, const QString& tabella, const QString& campoChiave,
                            const QList<std::pair<QString, QVariant>>& valori)
{
    dao::Recordset rs = db.OpenRecordset(tabella, dao::dbOpenTable);
    try {
        rs.AddNew();
        const qint64 chiave = ChiaveAggiunta(rs, campoChiave, tabella);
        for (const auto& [campo, valore] : valori)
            rs.Fields(campo) = valore;
        rs.Update();
        rs.Close();
        return chiave;
    } catch (...) {
        rs.Close();
        throw;
    }
}
