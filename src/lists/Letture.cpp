#include "lists/Letture.h"

#include "costing/RegoleIngredienti.h"
#include "platform/dao/dao.h"
#include "services/Formato.h"
#include "services/Funzioni.h"

#include <cmath>
#include <charconv>

namespace lists {

namespace {

[[noreturn]] void usoNull()
{
    throw dao::DaoError(94, QStringLiteral("Invalid use of Null"));
}

} // namespace

QString Testo(const QVariant& valore)
{
    return ValoreCampo(valore);
}

double NumeroIniziale(const QString& testo)
{
    return vb::Val(testo);
}

double Locale(const QString& testo)
{
    return vb::CDbl(testo);
}

double LocaleOZero(const QString& testo)
{
    return testo.isEmpty() ? 0.0 : vb::CDbl(testo);
}

double Intero(double valore)
{
    return vb::Round(valore, 0);
}

double Int(double valore)
{
    return std::floor(valore);
}

double Diretto(const QVariant& valore)
{
    if (valore.isNull())
        usoNull();
    return vb::CDbl(valore);
}

QString DirettoTesto(const QVariant& valore)
{
    if (valore.isNull())
        usoNull();
    return ValoreCampo(valore);
}

double Quindici(double valore)
{
    // The regional text holds 15 significant digits, correctly rounded;
    // reading it back gives the double nearest to them. The same digits
    // through the C library, without building the Italian text: this runs
    // once for every share of every product.
    if (!std::isfinite(valore))
        return valore;
    char testo[40];
    const auto scritto = std::to_chars(testo, testo + sizeof testo, valore,
                                       std::chars_format::general, 15);
    double letto = valore;
    std::from_chars(testo, scritto.ptr, letto);
    return letto;
}

double Dividi(double a, double b)
{
    return costing::Dividi(a, b);
}

} // namespace lists
