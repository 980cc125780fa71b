#include "services/ChiaveRecord.h"

#include "services/Messaggi.h"

#include <QRegularExpression>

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
