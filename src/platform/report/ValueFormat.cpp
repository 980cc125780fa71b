#include "platform/report/ValueFormat.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace report {

const QLocale& italian()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

namespace {

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
    case QMetaType::ULong: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

// The decimal digits of |value| rounded half away from zero at `decimals`.
// Works on the 15-significant-digit text of the double, so 1234.505 rounds
// up as the user reads it, not down as its binary value would.
void roundedDigits(double value, int decimals, QString& intPart, QString& fracPart)
{
    double a = std::fabs(value);
    QString s = QLocale::c().toString(a, 'g', 15);
    if (s.contains(QLatin1Char('e')) || s.contains(QLatin1Char('E'))) {
        const double p = std::pow(10.0, decimals);
        s = QLocale::c().toString(std::round(a * p) / p, 'f', decimals);
        s.remove(QLatin1Char(','));
    }
    int dot = s.indexOf(QLatin1Char('.'));
    QString ip = dot < 0 ? s : s.left(dot);
    QString fp = dot < 0 ? QString() : s.mid(dot + 1);
    bool roundUp = fp.size() > decimals && fp.at(decimals) >= QLatin1Char('5');
    fp = fp.left(decimals);
    while (fp.size() < decimals)
        fp += QLatin1Char('0');
    QString digits = ip + fp;
    if (roundUp) {
        int i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    intPart = digits.left(digits.size() - decimals);
    fracPart = digits.right(decimals);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    if (intPart == QLatin1String("0"))
        intPart.clear();
}

QString group3(const QString& digits)
{
    QString out;
    int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

QString formatSection(double value, const QString& section, bool withSign)
{
    // prefix, numeric core, suffix
    static const QString coreChars = QStringLiteral("0#,.");
    int start = -1, end = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (coreChars.contains(section[i])) {
            if (start < 0)
                start = i;
            end = i + 1;
        }
    }
    if (start < 0)
        return section;   // no digits asked for: the literal text
    QString prefix = section.left(start);
    QString core = section.mid(start, end - start);
    QString suffix = section.mid(end);
    if (prefix.contains(QLatin1Char('%')) || suffix.contains(QLatin1Char('%')))
        value *= 100.0;

    int dot = core.indexOf(QLatin1Char('.'));
    QString intCore = dot < 0 ? core : core.left(dot);
    QString fracCore = dot < 0 ? QString() : core.mid(dot + 1);
    fracCore.remove(QLatin1Char(','));
    bool grouping = intCore.contains(QLatin1Char(','));
    int minInt = intCore.count(QLatin1Char('0'));
    int maxDec = fracCore.size();
    int minDec = 0;
    for (QChar c : fracCore) {
        if (c == QLatin1Char('0'))
            ++minDec;
        else
            break;
    }

    QString ip, fp;
    roundedDigits(value, maxDec, ip, fp);
    while (fp.size() > minDec && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    bool isZero = ip.count(QLatin1Char('0')) == ip.size() && fp.count(QLatin1Char('0')) == fp.size();
    QString text = grouping ? group3(ip) : ip;
    if (!fp.isEmpty())
        text += QLatin1Char(',') + fp;
    if (withSign && value < 0 && !isZero)
        text.prepend(QLatin1Char('-'));
    return prefix + text + suffix;
}

QString plainNumber(double v)
{
    if (std::isnan(v) || std::isinf(v))
        return QString();
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    QString s = QLocale::c().toString(v, 'g', 15);
    if (s.contains(QLatin1Char('e')))
        return s.replace(QLatin1Char('.'), QLatin1Char(','));
    s.remove(QLatin1Char(','));
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString plainDate(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QString yesNo(bool b) { return b ? QStringLiteral("Sì") : QStringLiteral("No"); }

} // namespace

double toNumber(const QVariant& value, bool* ok)
{
    if (ok)
        *ok = false;
    if (value.isNull() || !value.isValid())
        return 0;
    if (value.typeId() == QMetaType::Bool) {
        if (ok)
            *ok = true;
        return value.toBool() ? -1 : 0;
    }
    if (isNumberType(value)) {
        if (ok)
            *ok = true;
        return value.toDouble();
    }
    if (value.typeId() == QMetaType::QString) {
        bool good = false;
        double d = QLocale::c().toDouble(value.toString().trimmed(), &good);
        if (ok)
            *ok = good;
        return good ? d : 0;
    }
    return 0;
}

bool isNumeric(const QVariant& value)
{
    bool ok = false;
    toNumber(value, &ok);
    return ok;
}

bool isDateValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

QDateTime toDateTime(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        if (dt.isValid())
            return dt;
        QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return QDateTime();
}

QString formatNumber(double value, const QString& pattern)
{
    QStringList sections = pattern.split(QLatin1Char(';'));
    if (sections.size() >= 3 && value == 0)
        return formatSection(0, sections[2], false);
    if (sections.size() >= 2 && value < 0) {
        // the negative section carries its own sign, if any
        return formatSection(-value, sections[1], false);
    }
    return formatSection(value, sections[0], true);
}

QString formatValue(const QVariant& value, const QString& pattern, const FormatOptions& options)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QString p = pattern.trimmed();
    const QString named = p.toLower();

    if (named == QLatin1String("upper"))
        return formatValue(value, QString(), options).toUpper();
    if (named == QLatin1String("lower"))
        return formatValue(value, QString(), options).toLower();
    if (named == QLatin1String("yesno") || named == QLatin1String("check")) {
        bool b = value.typeId() == QMetaType::Bool ? value.toBool() : toNumber(value) != 0;
        if (named == QLatin1String("check"))
            return b ? QStringLiteral("X") : QString();
        return yesNo(b);
    }

    const bool dateLike = isDateValue(value)
        || (value.typeId() == QMetaType::QString && !isNumeric(value) && toDateTime(value).isValid());
    if (dateLike) {
        QDateTime dt = toDateTime(value);
        if (p.isEmpty())
            return plainDate(dt);
        if (named == QLatin1String("date"))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (named == QLatin1String("datetime"))
            return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        if (named == QLatin1String("time"))
            return dt.time().toString(QStringLiteral("hh:mm"));
        return italian().toString(dt, p);
    }

    if (value.typeId() == QMetaType::Bool && p.isEmpty())
        return yesNo(value.toBool());

    bool ok = false;
    double d = toNumber(value, &ok);
    if (!ok || value.typeId() == QMetaType::Bool) {
        // texts stay as they are
        if (value.typeId() == QMetaType::Bool)
            return yesNo(value.toBool());
        return value.toString();
    }
    if (value.typeId() == QMetaType::QString && p.isEmpty())
        return value.toString();
    if (p.isEmpty())
        return plainNumber(d);
    if (named == QLatin1String("money")) {
        QString mask = QStringLiteral("#,##0");
        if (options.moneyDecimals > 0)
            mask += QLatin1Char('.') + QString(options.moneyDecimals, QLatin1Char('0'));
        return formatNumber(d, mask);
    }
    if (named == QLatin1String("integer"))
        return formatNumber(d, QStringLiteral("#,##0"));
    if (named == QLatin1String("date") || named == QLatin1String("datetime") || named == QLatin1String("time"))
        return plainNumber(d);
    return formatNumber(d, p);
}

} // namespace report
