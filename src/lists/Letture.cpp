#include "lists/Letture.h"

#include "costing/RegoleIngredienti.h"
#include "platform/dao/dao.h"
#include "platform/dao/jetvalues.h"
#include "services/Formato.h"
#include "services/Funzioni.h"

#include <cmath>
#include <algorithm>
#include <charconv>

namespace lists {

namespace {

bool Numerico(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The 15 significant digits of a double as its regional text has them,
// with "." in place of the decimal comma; the length written.
int Cifre(double v, char* testo, int dimensione)
{
    if (v == 0) {
        testo[0] = '0';
        return 1;
    }
    return int(std::to_chars(testo, testo + dimensione, v, std::chars_format::general, 15).ptr - testo);
}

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

double NumeroIniziale(const QVariant& valore)
{
    if (!Numerico(valore) || !std::isfinite(valore.toDouble()))
        return NumeroIniziale(Testo(valore));
    if (valore.typeId() != QMetaType::Double && valore.typeId() != QMetaType::Float)
        return valore.toDouble();
    // The leading number of the text stops at its decimal comma, exponent
    // or not ("1,5E-05" reads 1); a text without one reads whole ("1E-05").
    char testo[40];
    const int n = Cifre(valore.toDouble(), testo, sizeof testo);
    const char* virgola = std::find(testo, testo + n, '.');
    double letto = 0;
    std::from_chars(testo, virgola, letto);
    return letto;
}

double Locale(const QVariant& valore)
{
    if (!Numerico(valore) || !std::isfinite(valore.toDouble()))
        return Locale(Testo(valore));
    return Quindici(valore.toDouble());
}

double LocaleOZero(const QVariant& valore)
{
    if (valore.isNull())
        return 0;
    if (!Numerico(valore) || !std::isfinite(valore.toDouble()))
        return LocaleOZero(Testo(valore));
    return Quindici(valore.toDouble());
}

double Arrotonda(double valore, int decimali)
{
    return dao::roundDecimal(valore, decimali, dao::Half::AwayFromZero);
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
