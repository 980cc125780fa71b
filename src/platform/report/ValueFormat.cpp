#include "platform/report/ValueFormat.h"

#include "platform/dao/jetvalues.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace report {

const QLocale& italian()
{
    return dao::italian();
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

// A number without pattern: whole numbers without grouping, others with a
// decimal comma and up to 15 significant digits, as the program writes a
// number as text; nothing for a value that is no number (a division by zero).
QString plainNumber(double v)
{
    if (!std::isfinite(v))
        return QString();
    return dao::regionalText(v);
}

QString plainDate(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QString yesNo(bool b) { return b ? QStringLiteral("Sì") : QStringLiteral("No"); }

// The longest text read as a number or a date: the longest a Text column
// holds, far beyond any number or date written with its blanks. A longer
// text (a name or a note of any length) is text, told by its length alone:
// no reading, trimming or copying walks it for every item, sort and repaint.
constexpr qsizetype LongestNumberOrDate = 255;

bool tooLongForNumberOrDate(const QString& text)
{
    return text.size() > LongestNumberOrDate;
}

// Whether a text could read as a number or a date at all: both begin, past
// any blanks, with a digit, a sign, a point, or the "inf" and "nan" the
// number reading accepts. Most texts of a list are names, and this spares
// them the two readings that would fail.
bool mayReadAsNumberOrDate(const QString& text)
{
    if (tooLongForNumberOrDate(text))
        return false;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.' || u == u'i' || u == u'I'
            || u == u'n' || u == u'N';
    }
    return false;
}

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
        const QString text = value.toString();
        if (tooLongForNumberOrDate(text))
            return 0;
        bool good = false;
        double d = QLocale::c().toDouble(text.trimmed(), &good);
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
        if (tooLongForNumberOrDate(value.toString()))
            return QDateTime();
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
    if (!std::isfinite(value))
        return QString();
    // The program's own Format, which rounds halves on the 15 significant
    // digits a user reads, as the windows show the same amount.
    return dao::vbFormat(value, pattern);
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

    if (value.typeId() == QMetaType::QString && !mayReadAsNumberOrDate(value.toString()))
        return value.toString();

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
    if (named == QLatin1String("money") || named == QLatin1String("cost")) {
        const int decimals = named == QLatin1String("money") ? options.moneyDecimals : options.costDecimals;
        QString mask = QStringLiteral("#,##0");
        if (decimals > 0)
            mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        return formatNumber(d, mask);
    }
    if (named == QLatin1String("integer"))
        return formatNumber(d, QStringLiteral("#,##0"));
    if (named == QLatin1String("date") || named == QLatin1String("datetime") || named == QLatin1String("time"))
        return plainNumber(d);
    return formatNumber(d, p);
}

} // namespace report
