#include "reference/Codici.h"

namespace reference {

namespace {

bool SoloCifre(const QString& testo)
{
    for (QChar c : testo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The number of a text of digits, or nullopt once it passes the largest
// code (read no further: a long text never overflows).
std::optional<qint64> EntroIlMassimo(const QString& cifre)
{
    qint64 valore = 0;
    for (QChar c : cifre) {
        valore = valore * 10 + (c.unicode() - '0');
        if (valore > kCodiceMassimo)
            return std::nullopt;
    }
    return valore;
}

} // namespace

std::optional<qint64> LeggiCodiceIntero(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty() || !SoloCifre(t))
        return std::nullopt;
    return EntroIlMassimo(t);
}

bool CodiceOltreIlMassimo(const QString& testo)
{
    const QString t = testo.trimmed();
    return !t.isEmpty() && SoloCifre(t) && !EntroIlMassimo(t);
}

bool TestoCodiceAmmesso(const QString& testo, int massimo)
{
    return testo.size() <= massimo && SoloCifre(testo) && EntroIlMassimo(testo);
}

} // namespace reference
