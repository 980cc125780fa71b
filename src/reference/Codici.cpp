#include "reference/Codici.h"

namespace reference {

std::optional<qint64> LeggiCodiceIntero(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qint64 valore = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        valore = valore * 10 + (c.unicode() - '0');
        if (valore > 2147483647LL)
            return std::nullopt;
    }
    return valore;
}

bool TestoCodiceAmmesso(const QString& testo, int massimo)
{
    if (testo.size() > massimo)
        return false;
    for (QChar c : testo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace reference
