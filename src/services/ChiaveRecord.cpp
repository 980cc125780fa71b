#include "services/ChiaveRecord.h"

#include "services/Funzioni.h"
#include "services/Messaggi.h"

#include <QRegularExpression>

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
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UChar:
        return valore.toLongLong();
    default:
        return NumeroChiave(ValoreCampo(valore));
    }
}

bool ChiaveFuoriNumerazione(const QString& chiave)
{
    const QString c = chiave.trimmed();
    if (!Intero(c))
        return false;
    const std::optional<qint64> n = NumeroChiave(c);
    // beyond 64 bits too
    return !n || !NelLong(*n);
}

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
    for (; !rs.Eof() && fuori.isEmpty(); rs.MoveNext()) {
        const QString chiave = ValoreCampo(rs.Fields(0)).trimmed();
        if (ChiaveFuoriNumerazione(chiave))
            fuori = chiave;
    }
    rs.Close();
    return fuori;
}
