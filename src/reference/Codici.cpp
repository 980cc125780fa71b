#include "reference/Codici.h"

#include <algorithm>

namespace reference {

namespace {

bool SoloCifre(const QString& testo)
{
    for (QChar c : testo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The number of a text of digits, or nullopt once it passes `limite` or the
// largest code (read no further: a long text never overflows).
std::optional<qint64> EntroIlMassimo(const QString& cifre, qint64 limite = kCodiceMassimo)
{
    limite = std::min(limite, kCodiceMassimo);
    qint64 valore = 0;
    for (QChar c : cifre) {
        valore = valore * 10 + (c.unicode() - '0');
        if (valore > limite)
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

bool CodiceOltreIlMassimo(const QString& testo, qint64 limite)
{
    const QString t = testo.trimmed();
    return !t.isEmpty() && SoloCifre(t) && !EntroIlMassimo(t, limite);
}

bool TestoCodiceAmmesso(const QString& testo, int massimo, qint64 limite)
{
    return testo.size() <= massimo && SoloCifre(testo) && EntroIlMassimo(testo, limite);
}

} // namespace reference
