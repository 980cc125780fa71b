/*
 * Adapts the data layer's conversions to VB's behaviour, turning a result the layer cannot give
 * into a thrown dao::DaoError. Most calls first pass through plain, because the layer knows
 * nothing of Valuta. CInt, CLng, CCur and CBool build on CDbl, so what it refuses they refuse too.
 * Nothing here keeps state.
 */
#include "services/Formato.h"

#include "platform/dao/dao.h"
#include "platform/dao/jetvalues.h"

#include <cmath>

namespace {

[[noreturn]] void typeMismatch()
{
    throw dao::DaoError(vb::ErrTypeMismatch, QStringLiteral("Type mismatch"));
}

[[noreturn]] void overflow()
{
    throw dao::DaoError(vb::ErrOverflow, QStringLiteral("Overflow"));
}

// A Valuta reaches the data layer's conversions as the number it holds.
QVariant plain(const QVariant& v)
{
    if (v.typeId() == qMetaTypeId<Valuta>())
        return v.value<Valuta>().toDouble();
    return v;
}

} // namespace

Valuta Valuta::daDouble(double v)
{
    // NaN and infinities count as overflow. The bound keeps the amount times 10,000 within a
    // qint64, so the conversion below cannot wrap.
    if (!std::isfinite(v) || std::fabs(v) >= 922337203685477.0)
        overflow();
    // Rounded on the 15 significant digits the value shows, so 0.00015 is
    // 0.0002 although its binary neighbour lies just below the half.
    const dao::RoundedDigits r = dao::roundedDigits(v, 4, dao::Half::ToEven);
    Valuta out;
    // Joining the digits without the point multiplies by 10,000, which relies on exactly four
    // decimals: 12.5 is "12" and "5000", hence 125000. The sign is put back afterwards.
    out.diecimillesimi = (r.intDigits + r.fracDigits).toLongLong();
    if (v < 0)
        out.diecimillesimi = -out.diecimillesimi;
    return out;
}

namespace vb {

const QLocale& Italiano()
{
    return dao::italian();
}

double Round(double valore, int decimali)
{
    return dao::roundHalfEven(valore, decimali);
}

double Val(const QString& testo)
{
    return dao::vbVal(testo);
}

bool IsNumeric(const QVariant& valore)
{
    return dao::vbIsNumeric(plain(valore), dao::PointReading::Grouping);
}

double CDbl(const QVariant& valore)
{
    if (const auto n = dao::vbNumber(plain(valore), dao::PointReading::Grouping))
        return *n;
    typeMismatch();
}

qint16 CInt(const QVariant& valore)
{
    // Rounding comes before the range check: 32767.4 becomes 32767 and passes, 32767.5 goes to the
    // even 32768 and overflows.
    const double r = dao::roundHalfEven(CDbl(valore));
    if (r < -32768.0 || r > 32767.0)
        overflow();
    return qint16(r);
}

qint32 CLng(const QVariant& valore)
{
    const double r = dao::roundHalfEven(CDbl(valore));
    if (r < -2147483648.0 || r > 2147483647.0)
        overflow();
    return qint32(r);
}

Valuta CCur(const QVariant& valore)
{
    // Returned as it is, since a detour through double could lose the last digits of a very large
    // amount.
    if (valore.typeId() == qMetaTypeId<Valuta>())
        return valore.value<Valuta>();
    return Valuta::daDouble(CDbl(valore));
}

bool CBool(const QVariant& valore)
{
    if (valore.typeId() == QMetaType::Bool)
        return valore.toBool();
    return CDbl(valore) != 0;
}

bool IsDate(const QVariant& valore)
{
    return dao::vbIsDate(valore);
}

QDateTime CDate(const QVariant& valore)
{
    if (const auto d = dao::vbDate(plain(valore), dao::PointReading::Grouping))
        return *d;
    typeMismatch();
}

QString CStr(const QVariant& valore)
{
    // A null variant typed as QString is let through as text; any other null raises.
    if (valore.isNull() && valore.typeId() != QMetaType::QString)
        typeMismatch();
    return dao::regionalText(plain(valore));
}

QString Format(const QVariant& valore, const QString& formato)
{
    return dao::vbFormat(plain(valore), formato, dao::PointReading::Grouping);
}

} // namespace vb
