// Regional conversions, VB's Format, Val, Str and rounding.

#include "jetvalues.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace dao {

// The locale is built once, on the first call, and shared by reference. formatDatePattern takes
// its day and month names from it, while numbers go through italianNoGroup, which writes no
// thousands points.
const QLocale& italian()
{
    static const QLocale l(QLocale::Italian, QLocale::Italy);
    return l;
}

namespace {

// The no-break space counts as a blank because text pasted from documents or web pages often
// carries it between a sign and its digits.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x00A0);
}

// Narrower than QChar::isDigit, which also accepts the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<double> parseRegionalNumber(const QString& input, PointReading points)
{
    const QString t = input.trimmed();
    int i = 0;
    const int n = int(t.size());
    QString norm;                // the number in C notation
    norm.reserve(n + 2);
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            norm += u'-';
        ++i;
        // Blanks are skipped only after a sign, so "- 5" reads as -5 while "1 234" is refused.
        while (i < n && isBlank(t[i]))
            ++i;
    }
    // Integer part: digits, with points among them.
    QString intPart;
    // "1.234.567" gives the runs 1, 3, 3 and the digits "1234567"; ".5" gives 0, 1. A run of 0
    // therefore marks a point with no digit on one side of it.
    QList<int> groups;           // lengths of the digit runs around the points
    int run = 0;
    while (i < n && (isAsciiDigit(t[i]) || t[i] == u'.')) {
        if (t[i] == u'.') {
            groups.append(run);
            run = 0;
        } else {
            intPart += t[i];
            ++run;
        }
        ++i;
    }
    // The last run has no point after it and is added here, so the list has at least one entry and
    // the points number one less than the runs.
    groups.append(run);
    const int pointCount = int(groups.size()) - 1;
    QString fracPart;
    bool hasComma = false;
    if (i < n && t[i] == u',') {
        hasComma = true;
        ++i;
        while (i < n && isAsciiDigit(t[i]))
            fracPart += t[i++];
    }
    QString expPart;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        int j = i + 1;
        QString e = QStringLiteral("e");
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            e += t[j++];
        const int digitsStart = j;
        while (j < n && isAsciiDigit(t[j]))
            e += t[j++];
        // An exponent letter needs digits after it: "5e" and "5e+" are refused here, where vbVal
        // would read 5.
        if (j == digitsStart)
            return std::nullopt;
        expPart = e;
        i = j;
    }
    // Anything left unread refuses the text, and so does a number without a digit, such as "-" or
    // ",". One side alone is enough: "5," is 5 and ",5" is 0.5.
    if (i != n || (intPart.isEmpty() && fracPart.isEmpty()))
        return std::nullopt;
    if (pointCount > 0) {
        // With this reading a point never stands for the decimal sign: "12.5" is 125, while ".5"
        // and "5." are refused because one of their runs is 0.
        if (points == PointReading::Grouping) {
            // Thousands points anywhere among the digits, each after a digit
            // and before another one.
            for (int g : groups)
                if (g == 0)
                    return std::nullopt;
        } else {
            // No figure written in thousands begins with a 0: "0.500" is
            // half a unit typed with a keypad's point, never five hundred.
            bool grouped = groups.first() >= 1 && groups.first() <= 3 && intPart.at(0) != u'0';
            // Every run after the first must have exactly three digits. "1.234" (runs 1, 3) stays
            // grouped and is 1234; "1234.567" (4, 3) and "1.23" (1, 2) do not and go on to the
            // decimal reading.
            for (int g = 1; g < groups.size(); ++g)
                grouped = grouped && groups[g] == 3;
            if (!grouped) {
                // "12.5": a decimal point, not a misplaced thousands point.
                if (pointCount != 1 || hasComma || (groups.first() == 0 && groups.last() == 0))
                    return std::nullopt;
                // The first run is also the position of the only point among the collected digits:
                // "12.5" has split 2 and gives "12" and "5". For ".5" the split is 0 and the
                // integer part becomes empty, which the next step fills with a "0".
                const int split = groups.first();
                fracPart = intPart.mid(split);
                intPart = intPart.left(split);
            }
        }
    }
    norm += intPart.isEmpty() ? QStringLiteral("0") : intPart;
    if (!fracPart.isEmpty())
        norm += u'.' + fracPart;
    norm += expPart;
    bool ok = false;
    const double v = norm.toDouble(&ok);
    // A well-formed text can still be too large for a double, as "1e999" is, and then counts as no
    // number at all.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

// The number of digits typed decides, not the value: "29" is 2029 and "30" is 1930, but "0029"
// stays the year 29. A single digit is expanded too, so "5" is 2005.
int expandYear(int y, int digits)
{
    if (digits > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// The patterns let any one or two digits through, so the range check is left to QTime: "25:10" or
// "10:75" gives an invalid time and nothing is returned. Empty seconds count as 0.
std::optional<QTime> makeTime(const QString& h, const QString& m, const QString& s)
{
    const QTime t(h.toInt(), m.toInt(), s.isEmpty() ? 0 : s.toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// The date with the optional time captured from `first` on (hour, minutes,
// seconds).
std::optional<QDateTime> withTime(const QDate& d, const QRegularExpressionMatch& m, int first)
{
    // QDate does not roll over, so 31/02 arrives here as an invalid date and is refused instead of
    // becoming a day in March.
    if (!d.isValid())
        return std::nullopt;
    // An hour group that took no part in the match has length 0: the text was a date alone and
    // stands for midnight.
    if (m.capturedLength(first) == 0)
        return QDateTime(d, QTime(0, 0));
    const auto tm = makeTime(m.captured(first), m.captured(first + 1), m.captured(first + 2));
    if (!tm)
        return std::nullopt;
    return QDateTime(d, *tm);
}

// Day 0 of the serial numbers: serial 1 is 31 December 1899. A time without a date is stored on
// this day, and dateText relies on that to show it as a time alone.
const QDate kEpoch(1899, 12, 30);

// A day/month pair without a year is a date only where a date is expected
// (`yearOptional`): elsewhere "1/2" may as well be half a portion.
std::optional<QDateTime> parseDateText(const QString& input, bool yearOptional)
{
    // Tries year first, then day first, then a time alone. Each pattern is anchored at both ends,
    // so a date inside a longer text is not picked out. The range of days, months and hours is
    // checked afterwards, by QDate and QTime.
    const QString t = input.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // An optional time after the date: hours, minutes, seconds (fraction ignored).
    static const QString time = QStringLiteral(R"((?:(?:\s+|T)(\d{1,2})[:.](\d{1,2})(?:[:.](\d{1,2})(?:\.\d+)?)?)?$)");
    // The time tail brings the closing anchor and three groups of its own. They follow the groups
    // of the date part, so the hours are group 4 here and group 5 in the day-first pattern. Adding
    // a group to a date part means changing the index given to withTime.
    static const QRegularExpression yearFirst(QStringLiteral(R"(^(\d{4})[/.-](\d{1,2})[/.-](\d{1,2}))") + time);
    static const QRegularExpression dayFirst(QStringLiteral(R"(^(\d{1,2})([/.-])(\d{1,2})(?:[/.-](\d{1,4}))?)") + time);
    // Hours and minutes alone need a colon: "12.30" is left to be read as a number.
    static const QRegularExpression timeOnly(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?:[:.](\d{1,2}))?$)"));
    QRegularExpressionMatch m = yearFirst.match(t);
    if (m.hasMatch())
        return withTime(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()), m, 4);
    m = dayFirst.match(t);
    if (m.hasMatch()) {
        const int yearDigits = int(m.capturedLength(4));
        // A point-separated pair without a year is a decimal number, not a date.
        if (yearDigits == 0 && (m.captured(2) != u"/" || !yearOptional))
            return std::nullopt;
        // Three digits are neither a shortened year nor a full one.
        if (yearDigits == 3)
            return std::nullopt;
        // A missing year is the current one, so the same text gives another date next year, and
        // "29/02" is refused outside leap years.
        const int year = yearDigits > 0 ? expandYear(m.captured(4).toInt(), yearDigits) : QDate::currentDate().year();
        return withTime(QDate(year, m.captured(3).toInt(), m.captured(1).toInt()), m, 5);
    }
    m = timeOnly.match(t);
    if (m.hasMatch()) {
        const auto tm = makeTime(m.captured(1), m.captured(2), m.captured(3));
        if (!tm)
            return std::nullopt;
        // With the epoch as its date, the time becomes a pure fraction in serialFromDate: "6:00"
        // is 0.25.
        return QDateTime(kEpoch, *tm);
    }
    return std::nullopt;
}

} // namespace

// The caller expects a date here, so "1/2" is 1 February of the current year. vbFormat calls
// parseDateText directly because it has to decide this from the pattern.
std::optional<QDateTime> parseRegionalDate(const QString& input)
{
    return parseDateText(input, true);
}

QString isoText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Midnight is written as the date alone, so a date and a date-time at midnight give the same text.
// Milliseconds are not written.
QString isoText(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return isoText(dt.date());
    return dt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// Text with a time, or typed in the regional form, falls through to parseRegionalDate, whose
// year-first pattern also accepts the "T" that isoText writes.
std::optional<QDateTime> parseStoredDate(const QString& text)
{
    // Fast path for the stored form.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        // Letters in these places make toInt return 0, which is no valid year, month or day, so
        // such a text is not accepted here by mistake.
        const QDate d(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return parseRegionalDate(text);
}

// The fraction is a time of day counted forward from midnight, also for negative serials: -1.25 is
// 29 December 1899 at 06:00, not 18:00 of the day before. Hence the truncation towards zero and
// the absolute value of the remainder.
QDateTime dateFromSerial(double serial)
{
    const double whole = std::trunc(serial);
    // Rounding to the second hides the error of the binary fraction. A serial like 0.999999 rounds
    // to 86400 seconds, and addSecs carries that into the next day.
    const qint64 secs = qint64(std::llround(std::fabs(serial - whole) * 86400.0));
    return QDateTime(kEpoch.addDays(qint64(whole)), QTime(0, 0)).addSecs(secs);
}

// The inverse of dateFromSerial: before the epoch the time is subtracted, so 29 December 1899 at
// 06:00 is -1 - 0.25 = -1.25. The milliseconds are kept here, though dateFromSerial rounds them
// off.
double serialFromDate(const QDateTime& dt)
{
    const double days = double(kEpoch.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + frac : days - frac;
}

namespace {

// Decimal comma but no thousands points: 1234.5 becomes "1234,5". The options are set on a copy
// before it becomes the shared locale, so italian() keeps its own.
const QLocale& italianNoGroup()
{
    static const QLocale l = [] {
        QLocale x(QLocale::Italian, QLocale::Italy);
        x.setNumberOptions(QLocale::OmitGroupSeparator);
        return x;
    }();
    return l;
}

QString numberText15(double v)
{
    // Negative zero also compares equal to 0 and is caught here, so no "-0" is shown.
    if (v == 0)
        return QStringLiteral("0");
    // An infinity (a number column given the text "1e999" by another tool)
    // has no digits to show, as a format shows none: never "inf" in a box.
    if (!std::isfinite(v))
        return QString();
    // Fifteen significant digits hide the binary tail: 0.1 + 0.2 shows as "0,3". The 'g' form
    // turns to an exponent when the value has more than 15 integer digits, so 1e15 is "1E+15".
    QString s = italianNoGroup().toString(v, 'g', 15);
    s.replace(u'e', u'E');      // "1E+20" as VB writes it
    return s;
}

} // namespace

QString fullNumberText(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    if (!std::isfinite(v))
        return QString();
    // the 15 digits regionalText shows, then every one of them written out
    const double cifre = QString::number(v, 'g', 15).toDouble();
    // The value was cut to 15 digits and read back, so the shortest fixed text shows those digits
    // and no binary tail: 1e20 is a 1 with twenty zeros, without an exponent.
    return italianNoGroup().toString(cifre, 'f', QLocale::FloatingPointShortest);
}

namespace {

// Bool is not in the list: callers test it first, because True is -1 as a number and "Vero" as a
// text.
bool isWholeType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isNumberType(int typeId)
{
    return isWholeType(typeId) || typeId == QMetaType::Double || typeId == QMetaType::Float;
}

// Dates, date-times and times (a time alone lies on the serial's day 0).
std::optional<QDateTime> dateOfType(const QVariant& v)
{
    // Goes by the stored type and not by what QVariant could convert, so a string holding a date
    // gives nothing here and is left to the text parsers. An invalid date or time of the right
    // type gives nothing too.
    switch (v.typeId()) {
    case QMetaType::QDate:
        if (v.toDate().isValid())
            return QDateTime(v.toDate(), QTime(0, 0));
        return std::nullopt;
    case QMetaType::QDateTime:
        if (v.toDateTime().isValid())
            return v.toDateTime();
        return std::nullopt;
    case QMetaType::QTime:
        if (v.toTime().isValid())
            return QDateTime(kEpoch, v.toTime());
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// A time on the epoch day is shown without the date, and midnight without the time. The epoch at
// midnight meets both cases and shows as "30/12/1899", since the first test asks for a time other
// than midnight.
QString dateText(const QDateTime& dt)
{
    if (dt.date() == kEpoch && dt.time() != QTime(0, 0))
        return dt.time().toString(QStringLiteral("HH:mm:ss"));
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

QString regionalText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    const int t = v.typeId();
    if (t == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    // Unsigned 64-bit values have their own branch: those above 9223372036854775807 do not fit the
    // signed type used for the other whole numbers.
    if (t == QMetaType::ULongLong || t == QMetaType::ULong)
        return QString::number(v.toULongLong());
    if (isWholeType(t))
        return QString::number(v.toLongLong());
    if (t == QMetaType::Double || t == QMetaType::Float)
        return numberText15(v.toDouble());
    if (const auto d = dateOfType(v))
        return dateText(*d);
    return v.toString();
}

// The numeric value as VB converts it: True is -1 and a date is its serial. A string is tried as a
// number and then as one of the four truth words. A string that holds a date is not a number here.
std::optional<double> vbNumber(const QVariant& v, PointReading points)
{
    const int t = v.typeId();
    if (t == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (isNumberType(t))
        return v.toDouble();
    if (const auto d = dateOfType(v))
        return serialFromDate(*d);
    if (t != QMetaType::QString)
        return std::nullopt;
    const QString s = v.toString();
    if (const auto n = parseRegionalNumber(s, points))
        return n;
    const QString w = s.trimmed();
    if (w.compare(QLatin1String("Vero"), Qt::CaseInsensitive) == 0
        || w.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return -1.0;
    if (w.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0
        || w.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0.0;
    return std::nullopt;
}

// Narrower than vbNumber: dates and the words "Vero" and "Falso" convert there but are not numeric
// here. A true result means vbNumber gives a value for the same arguments.
bool vbIsNumeric(const QVariant& v, PointReading points)
{
    const int t = v.typeId();
    if (t == QMetaType::Bool || isNumberType(t))
        return true;
    return t == QMetaType::QString && parseRegionalNumber(v.toString(), points).has_value();
}

// Text is tried as a date before it is tried as a number: "1.2.2024" is 1 February 2024, even
// where grouping points would make it 122024. Text such as "45000" fails as a date and is taken as
// a serial, 15 March 2023.
std::optional<QDateTime> vbDate(const QVariant& v, PointReading points)
{
    if (const auto d = dateOfType(v))
        return d;
    const int t = v.typeId();
    if (t == QMetaType::QString) {
        if (const auto d = parseRegionalDate(v.toString()))
            return d;
        if (const auto n = parseRegionalNumber(v.toString(), points))
            return dateFromSerial(*n);
        return std::nullopt;
    }
    // For these types vbNumber always has a value, so it can be dereferenced without a test.
    if (t == QMetaType::Bool || isNumberType(t))
        return dateFromSerial(*vbNumber(v, points));
    return std::nullopt;
}

// Numbers are refused although vbDate would convert them as serials; only a date type or a text
// that reads as a date counts.
bool vbIsDate(const QVariant& v)
{
    if (dateOfType(v))
        return true;
    return v.typeId() == QMetaType::QString && parseRegionalDate(v.toString()).has_value();
}

// ---------------------------------------------------------------------------
// Rounding on the decimal digits

namespace {

// The decimal digits of a non-negative value, split at the point.
struct Digits {
    // The integer part has at least one digit, "0" for values below one. rounded reads its last
    // digit when no fraction digit is kept.
    std::string ip;
    std::string fp;
};

// The decimal text of |v| that rounding to `decimals` reads. Where the
// rounding drops a digit of the value's 15 significant digits, those 15
// digits are the number (what VB's conversions and a user read: a computed
// 0.11499999999999999 is the 0.115 shown). Where it keeps all 15 of them,
// nothing is rounded at 15: the shortest text that reads back as the value
// keeps a 16th or 17th digit and the exact digits of large values.
Digits decimalDigits(double a, int decimals)
{
    if (!std::isfinite(a))
        return {"0", {}};
    // The longest texts come from the extremes of a double, about 310 characters for the largest
    // and under 350 for the smallest, so to_chars cannot run out of room.
    char buf[512];
    const auto sci = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    // "d.dddddddddddddde[+-]xx": 15 digits, then the exponent.
    int exp10 = 0;
    // In this layout the digit is at 0, the point at 1, fourteen digits at 2 to 15, the "e" at 16
    // and the sign at 17. from_chars does not accept a "+", so reading starts after it, but it
    // needs the "-".
    std::from_chars(buf + (buf[17] == '+' ? 18 : 17), sci.ptr, exp10);
    Digits d;
    // Of the 15 significant digits, 14 - exp10 lie after the point: 123.45 has exponent 2 and so
    // 12 of them. Rounding to fewer drops some, and the 15 digits are used. The test also keeps
    // exp10 below 14 in this branch, as decimals is never negative, so the split falls inside the
    // mantissa.
    if (decimals < 14 - exp10) {
        std::string mant(15, '0');
        mant[0] = buf[0];
        std::copy(buf + 2, buf + 16, mant.begin() + 1);
        if (exp10 >= 0) {
            d.ip = mant.substr(0, std::size_t(exp10) + 1);
            d.fp = mant.substr(std::size_t(exp10) + 1);
        } else {
            // Doubles reach down to 5e-324.
            const int zeros = std::min(-exp10 - 1, 330);
            // 0.00115 has exponent -3, so two zeros go before the mantissa: "00" and then
            // "115...".
            d.ip.assign(1, '0');
            d.fp.reserve(std::size_t(zeros) + mant.size());
            d.fp.append(std::size_t(zeros), '0');
            d.fp += mant;
        }
        return d;
    }
    // Without a precision, to_chars gives the shortest text that reads back as the same double. A
    // whole number has no point in it, and its fraction stays empty.
    const auto fix = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed);
    const char* const begin = buf;
    const char* const stop = fix.ptr;
    const char* point = std::find(begin, stop, '.');
    d.ip.assign(begin, point);
    if (point != stop)
        d.fp.assign(point + 1, stop);
    return d;
}

// The digits of |v| rounded to `decimals` fraction digits (exactly that
// many), integer digits as they come (a leading "0" for values below one).
Digits rounded(double v, int decimals, Half half)
{
    // Works on the absolute value; the callers put the sign back. `decimals` must not be negative,
    // since it becomes an unsigned length on the next line; both callers clamp it.
    Digits d = decimalDigits(std::fabs(v), decimals);
    const std::size_t keep = std::size_t(decimals);
    if (d.fp.size() > keep) {
        const char first = d.fp[keep];
        bool up = first > '5';
        if (first == '5') {
            // Digits beyond the 5 must be looked at before the fraction is cut. They put the value
            // above the half: to 0 decimals, 2.51 goes up to 3 in both modes.
            const bool beyond = d.fp.find_first_not_of('0', keep + 1) != std::string::npos;
            d.fp.resize(keep);
            const char last = d.fp.empty() ? d.ip.back() : d.fp.back();
            // On an exact half, ToEven goes up only from an odd digit: 0.125 to two decimals is
            // 0.12, and 0.135 is 0.14. AwayFromZero gives 0.13 and 0.14. With no decimals kept,
            // the last integer digit decides.
            up = beyond || half == Half::AwayFromZero || (last - '0') % 2 == 1;
        }
        d.fp.resize(keep);
        if (up) {
            // The carry runs over both parts as one string. 9.996 to two decimals is "999", which
            // becomes "000" and then "1000".
            std::string all = d.ip + d.fp;
            std::ptrdiff_t k = std::ptrdiff_t(all.size()) - 1;
            for (; k >= 0 && all[std::size_t(k)] == '9'; --k)
                all[std::size_t(k)] = '0';
            if (k < 0)
                all.insert(all.begin(), '1');
            else
                ++all[std::size_t(k)];
            // The split is counted from the end because a carry may have added a digit in front:
            // "1000" with two decimals gives "10" and "00".
            d.ip = all.substr(0, all.size() - keep);
            d.fp = all.substr(all.size() - keep);
        }
    }
    // The shortest text can have fewer digits than were asked for; zeros make the length exact, as
    // the callers expect.
    if (d.fp.size() < keep)
        d.fp.append(keep - d.fp.size(), '0');
    return d;
}

} // namespace

// Leading zeros are dropped, so a value below one has an empty integer part: 0.5 to one decimal is
// "" and "5". formatNumberSection uses this to recognise zero and to let the pattern decide
// whether a 0 is shown. The sign is not in the result.
RoundedDigits roundedDigits(double v, int decimals, Half half)
{
    const Digits d = rounded(v, std::clamp(decimals, 0, 400), half);
    // For an integer part of zeros alone the search returns npos, which the minimum turns into the
    // full length, leaving an empty text.
    const std::size_t lead = std::min(d.ip.find_first_not_of('0'), d.ip.size());
    return {QString::fromLatin1(d.ip.data() + lead, qsizetype(d.ip.size() - lead)),
            QString::fromLatin1(d.fp.data(), qsizetype(d.fp.size()))};
}

double roundDecimal(double v, int decimals, Half half)
{
    if (!std::isfinite(v))
        return v;
    decimals = std::clamp(decimals, 0, 400);
    if (decimals <= 22) {
        // Away from a half the binary value decides, without any text: below
        // 1e9 the 15 digits reach at least six places past the rounded one,
        // so they cannot put a value farther than 1e-6 from a half onto it.
        // Powers of ten up to 1e22 are exact doubles (what pow gives them).
        static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double scale = powers[decimals];
        // 2.34567 to two decimals gives 234.567, well away from a half, and returns 235 / 100.
        // 2.345 gives about 234.5 and goes on to the decimal digits. A product that overflows
        // fails the size test and takes the same way.
        const double x = v * scale;
        if (std::fabs(x) < 1e9) {
            // floor goes down for negative values too, so the difference stays between 0 and 1:
            // -2.7 has floor -3 and difference 0.3, and rounds to -3.
            const double fl = std::floor(x);
            const double diff = x - fl;
            if (std::fabs(diff - 0.5) > 1e-6)
                return (diff < 0.5 ? fl : fl + 1) / scale;
        }
    }
    Digits d = rounded(v, decimals, half);
    std::string text = std::move(d.ip);
    text += '.';
    text += d.fp;
    // The extra zero leaves a digit after the point when no decimals are kept, without changing
    // the value.
    text += '0';
    double m = 0;
    // from_chars ignores the program's locale, so the point is read as the decimal sign even where
    // a comma is usual.
    std::from_chars(text.data(), text.data() + text.size(), m);
    return v < 0 ? -m : m;
}

// Halves go to the even digit: 2.5 becomes 2 and 3.5 becomes 4.
double roundHalfEven(double v, int decimals)
{
    return roundDecimal(v, decimals, Half::ToEven);
}

// ---------------------------------------------------------------------------
// Format

namespace {

// Splits a pattern into its ';' sections, honouring quotes and backslashes.
QStringList splitSections(const QString& p)
{
    // Quotes and backslashes stay in the pieces, because parseNumberSection has to read them
    // again. The result is never empty: an empty pattern gives one empty section, so formatNumber
    // can take the first without a test.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < p.size()) {
            cur += c;
            cur += p[++i];
            continue;
        } else if (c == u';' && !quoted) {
            out.append(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.append(cur);
    return out;
}

// The text is filled only for literals; the other kinds are drawn from the digits of the value.
struct NumItem {
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
};

// Expects bare digits, without a sign or a point. A point goes wherever the digits still to come
// are a multiple of three: "1234567" becomes "1.234.567".
QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return out;
}

// One section of a number pattern, read once: its items, and what they ask
// of the value (scaling, grouping, the placeholders on each side).
struct NumSection {
    QList<NumItem> items;
    bool grouping = false;
    // Each percent sign multiplies by 100 and each scaling comma divides by 1000, before the value
    // is rounded.
    int percents = 0;
    int scaleCommas = 0;
    QList<NumItem::Kind> intKinds;
    // The index of the last "0" among the fraction slots, or -1 when there is none. Zeros after it
    // may be dropped: in "0.0##" it is 0, so 1.5 shows as "1,5" and 2 as "2,0".
    int fracSlots = 0, lastZeroFrac = -1;
    bool interiorLiteral = false;
};

NumSection parseNumberSection(const QString& section)
{
    // Reads the section into items first, then counts the placeholders in a second pass. Only the
    // first point is the decimal one; a later point, or a comma after it, is a literal.
    NumSection ps;
    QList<NumItem>& items = ps.items;
    bool seenPoint = false;
    auto isDigitAt = [&](int k) {
        return k >= 0 && k < section.size() && (section[k] == u'0' || section[k] == u'#');
    };
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'0' || c == u'#') {
            items.append(NumItem{c == u'0' ? NumItem::Zero : NumItem::Hash, {}});
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            items.append(NumItem{NumItem::Point, {}});
        } else if (c == u',' && !seenPoint) {
            // Between digit placeholders: grouping. Right before the point
            // or the end of the digits: scaling by a thousand.
            int k = i;
            // A run of commas is judged as a whole by what stands on its two sides. "#,##0" asks
            // for grouping, "0,," divides by a million, and a comma with no digit placeholder
            // before it is printed.
            while (k < section.size() && section[k] == u',')
                ++k;
            if (isDigitAt(i - 1) && isDigitAt(k))
                ps.grouping = true;
            else if (isDigitAt(i - 1))
                ps.scaleCommas += k - i;
            else
                items.append(NumItem{NumItem::Literal, QString(k - i, u',')});
            // Leaves the index on the last comma, since the loop moves on by one.
            i = k - 1;
        } else if (c == u'%') {
            // The sign both scales the value and is printed. A percent sign in quotes or after a
            // backslash is taken by the branches below and is only printed.
            ++ps.percents;
            items.append(NumItem{NumItem::Literal, QStringLiteral("%")});
        } else if (c == u'\\' && i + 1 < section.size()) {
            items.append(NumItem{NumItem::Literal, QString(section[++i])});
        } else if (c == u'"') {
            const int end = int(section.indexOf(u'"', i + 1));
            // A quote that is never closed runs to the end of the section.
            const int stop = end < 0 ? int(section.size()) : end;
            items.append(NumItem{NumItem::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            items.append(NumItem{NumItem::Literal, QString(c)});
        }
    }

    // The integer placeholders (their kinds, left to right), the fraction
    // slots, and whether literals stand between integer placeholders.
    bool inFrac = false, pendingLiteral = false;
    for (const NumItem& it : items) {
        if (it.kind == NumItem::Point) {
            inFrac = true;
        } else if (it.kind == NumItem::Literal) {
            // A literal after an integer placeholder is only remembered here; it counts as
            // interior when another integer placeholder follows. "000-000" has one, while the unit
            // in "0 kg" and a currency sign in front do not count.
            pendingLiteral = pendingLiteral || (!inFrac && !ps.intKinds.isEmpty());
        } else if (inFrac) {
            if (it.kind == NumItem::Zero)
                ps.lastZeroFrac = ps.fracSlots;
            ++ps.fracSlots;
        } else {
            ps.interiorLiteral = ps.interiorLiteral || pendingLiteral;
            pendingLiteral = false;
            ps.intKinds.append(it.kind);
        }
    }
    return ps;
}

// What is read from a pattern, kept for the run: a list formats thousands of
// values with the same one or two patterns. A program that met hundreds of
// patterns starts again rather than keep them all.
template <typename T, typename Leggi>
const T& perPattern(QHash<QString, T>& known, const QString& pattern, Leggi leggi)
{
    // The reference points into the hash and holds only until the next new pattern is added to
    // that same hash, which may move or clear its entries. Callers may keep it while they use the
    // other caches, but not across another look-up in this one.
    auto it = known.constFind(pattern);
    if (it == known.constEnd()) {
        if (known.size() > 256)
            known.clear();
        it = known.insert(pattern, leggi(pattern));
    }
    return it.value();
}

const NumSection& numberSection(const QString& section)
{
    // One cache for each thread, so no lock is needed.
    thread_local QHash<QString, NumSection> known;
    return perPattern(known, section, parseNumberSection);
}

// One section of a number pattern applied to v; the minus sign is written
// only with `withSign` (the first section), and not for a value that shows
// as zero.
QString formatNumberSection(double v, const QString& section, bool withSign)
{
    const NumSection& ps = numberSection(section);
    const QList<NumItem>& items = ps.items;
    const bool grouping = ps.grouping;
    const QList<NumItem::Kind>& intKinds = ps.intKinds;
    const int fracSlots = ps.fracSlots, lastZeroFrac = ps.lastZeroFrac;
    const bool interiorLiteral = ps.interiorLiteral;
    // Scaling comes before rounding, so the decimals of the pattern apply to what is shown: 0.125
    // with "0%" becomes 12.5 and then "13%".
    for (int k = 0; k < ps.percents; ++k)
        v *= 100.0;
    for (int k = 0; k < ps.scaleCommas; ++k)
        v /= 1000.0;
    bool inFrac = false;

    const QString sign = withSign && v < 0 ? QStringLiteral("-") : QString();
    // Such a section prints the same text for any value, with only the sign of a negative one
    // added in the first section.
    if (intKinds.isEmpty() && fracSlots == 0) {
        // No digit placeholder: the literals alone.
        QString out = sign;
        for (const NumItem& it : items)
            out += it.text;
        return out;
    }
    const RoundedDigits r = roundedDigits(v, fracSlots, Half::AwayFromZero);
    QString intDigits = r.intDigits;
    QString frac = r.fracDigits;
    // Decided after rounding: -0.004 with "0.00" has only zeros left and is shown as "0,00",
    // without a minus.
    const bool isZero = intDigits.isEmpty()
        && std::none_of(frac.cbegin(), frac.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    const int firstZeroInt = int(intKinds.indexOf(NumItem::Zero));
    // The first "0" asks for a digit in its own place and in all places up to the point. "0##"
    // shows at least three digits, "#,##0" at least one, and a pattern of "#" alone none.
    const int minInt = firstZeroInt < 0 ? 0 : int(intKinds.size()) - firstZeroInt;
    if (intDigits.size() < minInt)
        intDigits = QString(minInt - intDigits.size(), u'0') + intDigits;
    // Cuts zeros from the end, but never those a "0" in the pattern asks for: 1.5 with "0.0##"
    // comes as "500" and is cut to "5".
    while (frac.size() > lastZeroFrac + 1 && frac.endsWith(u'0'))
        frac.chop(1);

    // What each integer placeholder shows: all the digits in the first one,
    // or, with literals between them ("000-000"), one digit each from the
    // right and the extra digits in the first.
    QStringList slotText(std::max<qsizetype>(intKinds.size(), 1));
    if (!interiorLiteral) {
        slotText[0] = grouping ? groupThousands(intDigits) : intDigits;
    } else {
        // 1234567 with "000-000" fills the six places with 2 to 7 from the right. The 1 left over
        // joins the first place, giving "1234-567". Thousands points are not written in this mode.
        int d = int(intDigits.size()) - 1;
        for (int slot = int(intKinds.size()) - 1; slot >= 0; --slot) {
            if (d >= 0)
                slotText[slot] = intDigits[d--];
            else if (intKinds[slot] == NumItem::Zero)
                slotText[slot] = QStringLiteral("0");
        }
        if (d >= 0)
            slotText[0] = intDigits.left(d + 1) + slotText[0];
    }
    QString out = isZero ? QString() : sign;
    int intIndex = 0, fracIndex = 0;
    inFrac = false;
    for (const NumItem& it : items) {
        switch (it.kind) {
        case NumItem::Zero:
        case NumItem::Hash:
            if (inFrac) {
                // Fraction places whose zeros were cut show nothing, but the count goes on so that
                // later places and literals stay in order.
                if (fracIndex < frac.size())
                    out += frac[fracIndex];
                ++fracIndex;
            } else {
                out += slotText.value(intIndex++);
            }
            break;
        case NumItem::Point:
            // A pattern with no integer placeholder (".00") still shows
            // the integer digits before the point.
            if (intKinds.isEmpty())
                out += slotText[0];
            inFrac = true;
            // The comma is written even when no fraction digit is left: 3 with "0.##" shows as
            // "3,".
            out += u',';
            break;
        case NumItem::Literal:
            out += it.text;
        }
    }
    return out;
}

const QStringList& sectionsOf(const QString& pattern)
{
    thread_local QHash<QString, QStringList> known;
    return perPattern(known, pattern, splitSections);
}

QString formatNumber(double v, const QString& pattern)
{
    // Sections are positive, negative, zero. The choice is made on the value as given, before
    // scaling and rounding. An empty section counts as missing and the first is used, with its
    // minus sign.
    const QStringList& sections = sectionsOf(pattern);
    // The negative section gets the absolute value and writes its own sign: -5 with "0;(0)" is
    // "(5)".
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(-v, sections[1], false);
    if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(v, sections[2], false);
    return formatNumberSection(v, sections[0], true);
}

// Date letters outside quotes make a date pattern.
bool looksLikeDatePattern(const QString& p)
{
    bool quoted = false;
    bool hasDigitSlot = false, hasDateLetter = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == u'\\') { ++i; continue; }
        if (c == u'0' || c == u'#') hasDigitSlot = true;
        const QChar l = c.toLower();
        if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's'
            || l == u'w' || l == u'q' || l == u'c')
            hasDateLetter = true;
    }
    // A single "0" or "#" outside quotes makes it a number pattern, whatever letters are there:
    // "0.00 m" is a number, "dd mmm" a date.
    return hasDateLetter && !hasDigitSlot;
}

QString formatDatePattern(const QDateTime& dt, const QString& p)
{
    const QLocale& loc = italian();
    const QDate d = dt.date();
    const QTime t = dt.time();
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    QString out;
    // "m" is both the month and the minutes. This flag remembers that an hour has just been
    // written, so that "hh:mm" gives minutes and "dd/mm" the month.
    bool lastWasHour = false;
    for (int i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar l = c.toLower();
        if (c == u'"') {
            const int end = int(p.indexOf(u'"', i + 1));
            const int stop = end < 0 ? int(p.size()) : end;
            out += p.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < p.size()) {
            out += p[i + 1];
            i += 2;
            continue;
        }
        // Has to be tested before the single letters, or its "M" would be taken as a month. The
        // case of the first letter decides the case of the result.
        if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool pm = t.hour() >= 12;
            out += c.isUpper() ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                               : (pm ? QStringLiteral("pm") : QStringLiteral("am"));
            i += 5;
            continue;
        }
        // "c" means the general date only as the whole pattern; inside a longer one it is copied
        // as it stands.
        if (l == u'c' && p.size() == 1)
            return dateText(dt);
        if (QStringView(u"dmyhnswq").contains(l)) {
            int k = 1;
            // The length of the run selects the form. "q" has only one form, so each "q" is
            // written on its own.
            while (l != u'q' && i + k < p.size() && p[i + k].toLower() == l)
                ++k;
            switch (l.unicode()) {
            case 'd':
                switch (k) {
                case 1: out += QString::number(d.day()); break;
                case 2: out += two(d.day()); break;
                case 3: out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat); break;
                case 4: out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat); break;
                case 5: out += d.toString(QStringLiteral("dd/MM/yyyy")); break;
                default: out += loc.toString(d, QStringLiteral("dddd d MMMM yyyy")); break;
                }
                break;
            case 'm':
                // m right after an hour is minutes.
                if (lastWasHour && k <= 2)
                    out += k == 1 ? QString::number(t.minute()) : two(t.minute());
                else if (k <= 2)
                    out += k == 1 ? QString::number(d.month()) : two(d.month());
                else
                    out += loc.monthName(d.month(), k == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                break;
            // The run length changes the meaning as well as the width: "y" is the day of the year,
            // "yy" the last two digits, and three or more the full year.
            case 'y':
                if (k >= 3)
                    out += QString::number(d.year()).rightJustified(4, u'0');
                else
                    out += k == 2 ? two(d.year() % 100) : QString::number(d.dayOfYear());
                break;
            case 'h': out += k == 1 ? QString::number(t.hour()) : two(t.hour()); break;
            case 'n': out += k == 1 ? QString::number(t.minute()) : two(t.minute()); break;
            case 's': out += k == 1 ? QString::number(t.second()) : two(t.second()); break;
            // Qt counts Monday as 1 and Sunday as 7; the remainder moves this to VB's Sunday as 1
            // and Saturday as 7. "ww" is the ISO week number, which can belong to the neighbouring
            // year around 1 January.
            case 'w': out += QString::number(k == 1 ? d.dayOfWeek() % 7 + 1 : d.weekNumber()); break;
            case 'q': out += QString::number((d.month() - 1) / 3 + 1); break;
            }
            i += k;
            lastWasHour = l == u'h';
            continue;
        }
        out += c;
        ++i;
        // A separator between the hour and the minutes keeps the hour context.
        if (c != u' ' && c != u':' && c != u'.' && c != u'/')
            lastWasHour = false;
    }
    return out;
}

// The text patterns: "@" and "&" placeholders, "<" and ">" for the case.
bool isTextPattern(const QString& p)
{
    // Case signs count only when the pattern holds nothing else, so "<0" is not a text pattern. A
    // placeholder outside quotes is enough by itself.
    bool quoted = false, placeholder = false, caseOnly = !p.isEmpty();
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') { quoted = !quoted; caseOnly = false; continue; }
        if (quoted) continue;
        if (c == u'\\') { ++i; caseOnly = false; continue; }
        placeholder = placeholder || c == u'@' || c == u'&';
        caseOnly = caseOnly && (c == u'<' || c == u'>');
    }
    return placeholder || caseOnly;
}

QString formatText(const QString& s, const QString& p)
{
    QString text = s;
    QString pat;
    // The case signs work on the whole text wherever they stand, and are taken out of the pattern
    // so that they are not printed.
    for (QChar c : p) {
        if (c == u'>')
            text = text.toUpper();
        else if (c == u'<')
            text = text.toLower();
        else
            pat += c;
    }
    const int placeholders = int(pat.count(u'@') + pat.count(u'&'));
    if (placeholders == 0)
        return text;
    // Characters fill the placeholders from the right; '@' pads with a blank.
    QString out;
    // "1234" with "@@-@@@" puts 4, 3 and 2 in the last places, then the dash, then 1 and a blank,
    // giving " 1-234".
    int ti = int(text.size()) - 1;
    for (int i = int(pat.size()) - 1; i >= 0; --i) {
        const QChar c = pat[i];
        if (c == u'@' || c == u'&') {
            if (ti >= 0)
                out.prepend(text[ti--]);
            else if (c == u'@')
                out.prepend(u' ');
        } else {
            out.prepend(c);
        }
    }
    // Nothing is cut off: characters without a placeholder go in front, so "12345" with "@-@" is
    // "1234-5".
    if (ti >= 0)
        out.prepend(text.left(ti + 1));
    return out;
}

// The order matters, because vbFormat compares these values: up to Scientific they show digits, up
// to OnOff they take a number, and from GeneralDate on they take a date. A new name has to go in
// the right group.
enum class Named {
    None,
    GeneralNumber, Currency, Fixed, Standard, Percent, Scientific, YesNo, TrueFalse, OnOff,
    GeneralDate, LongDate, MediumDate, ShortDate, LongTime, MediumTime, ShortTime,
};

Named namedFormat(const QString& pattern)
{
    static const std::pair<const char*, Named> names[] = {
        {"General Number", Named::GeneralNumber}, {"Currency", Named::Currency}, {"Fixed", Named::Fixed},
        {"Standard", Named::Standard}, {"Percent", Named::Percent}, {"Scientific", Named::Scientific},
        {"Yes/No", Named::YesNo}, {"True/False", Named::TrueFalse}, {"On/Off", Named::OnOff},
        {"General Date", Named::GeneralDate}, {"Long Date", Named::LongDate}, {"Medium Date", Named::MediumDate},
        {"Short Date", Named::ShortDate}, {"Long Time", Named::LongTime}, {"Medium Time", Named::MediumTime},
        {"Short Time", Named::ShortTime},
    };
    // Outer blanks and case are ignored, but the rest must match in full; otherwise the pattern is
    // read sign by sign.
    const QString p = pattern.trimmed();
    for (const auto& [name, kind] : names)
        if (p.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return kind;
    return Named::None;
}

QString formatNamedDate(const QDateTime& dt, Named kind)
{
    switch (kind) {
    case Named::LongDate: return formatDatePattern(dt, QStringLiteral("dddd d mmmm yyyy"));
    case Named::MediumDate: return formatDatePattern(dt, QStringLiteral("dd-mmm-yy"));
    case Named::ShortDate: return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    case Named::LongTime:
    case Named::MediumTime: return dt.time().toString(QStringLiteral("HH:mm:ss"));
    case Named::ShortTime: return dt.time().toString(QStringLiteral("HH:mm"));
    // Reached for the general date, which leaves out a midnight time or the epoch date.
    default: return dateText(dt);
    }
}

// "Scientific": three significant digits, halves away from zero on the
// value's 15 significant digits as every other number pattern rounds them.
QString scientificText(double v)
{
    // Expects a finite value, because the code below relies on the fixed positions of the digits;
    // vbFormat returns before this for infinities and NaN.
    if (v == 0)
        return QStringLiteral("0,00E+00");
    char buf[64];
    const auto sci = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    // "d.dddddddddddddde[+-]xx"
    int exp10 = 0;
    std::from_chars(buf + (buf[17] == '+' ? 18 : 17), sci.ptr, exp10);
    char head[3] = {buf[0], buf[2], buf[3]};
    // The fourth digit decides alone, as the text already holds 15 rounded digits. 9.996 has the
    // head 999 and then a 6: all three turn to 0, the first becomes 1 and the exponent grows,
    // giving "1,00E+01".
    if (buf[4] >= '5') {
        int k = 2;
        for (; k >= 0 && head[k] == '9'; --k)
            head[k] = '0';
        if (k < 0) {
            head[0] = '1';
            ++exp10;
        } else {
            ++head[k];
        }
    }
    QString out = v < 0 ? QStringLiteral("-") : QString();
    out += QLatin1Char(head[0]);
    out += u',';
    out += QLatin1Char(head[1]);
    out += QLatin1Char(head[2]);
    out += exp10 < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    out += QString::number(std::abs(exp10)).rightJustified(2, u'0');
    return out;
}

QString formatNamedNumber(double v, Named kind)
{
    switch (kind) {
    // The second section carries its own minus in front of the currency sign: -1234.5 is "-€
    // 1.234,50".
    case Named::Currency: return formatNumber(v, QStringLiteral("\"€ \"#,##0.00;\"-€ \"#,##0.00"));
    case Named::Fixed: return formatNumber(v, QStringLiteral("0.00"));
    case Named::Standard: return formatNumber(v, QStringLiteral("#,##0.00"));
    case Named::Percent: return formatNumber(v, QStringLiteral("0.00%"));
    case Named::Scientific: return scientificText(v);
    case Named::YesNo: return v != 0 ? QStringLiteral("Sì") : QStringLiteral("No");
    case Named::TrueFalse: return v != 0 ? QStringLiteral("Vero") : QStringLiteral("Falso");
    case Named::OnOff: return v != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    default: return numberText15(v);
    }
}

} // namespace

// What a pattern is: a text pattern, a named format, a date pattern.
struct PatternKind {
    // The marks can overlap: a name such as "Fixed" also holds a date letter. The name therefore
    // has to be tested before `date`.
    bool text = false;
    Named named = Named::None;
    bool date = false;
};

const PatternKind& kindOf(const QString& pattern)
{
    // Keeps the result of three scans for each pattern, so formatting a list repeats only the
    // look-up.
    thread_local QHash<QString, PatternKind> known;
    return perPattern(known, pattern, [](const QString& p) {
        PatternKind k;
        k.text = isTextPattern(p);
        k.named = namedFormat(p);
        k.date = looksLikeDatePattern(p);
        return k;
    });
}

QString vbFormat(const QVariant& value, const QString& pattern, PointReading points)
{
    // The order is: null, then the nature of the value, then text patterns, number formats and
    // date formats. A number given to a date pattern is read as a serial, and a date given to a
    // number pattern is turned into one.
    const PatternKind& kind = kindOf(pattern);
    if (value.isNull()) {
        const QStringList& sections = sectionsOf(pattern);
        // Null has the fourth section to itself. It is formatted as 0 and the zeros are taken out,
        // so the literals remain; with fewer sections null shows nothing.
        return sections.size() >= 4 ? formatNumberSection(0, sections[3], false).remove(u'0') : QString();
    }
    // What the value is: a number, a date, or a text that reads as neither.
    std::optional<double> number;
    std::optional<QDateTime> date;
    const int type = value.typeId();
    if (type == QMetaType::Bool || isNumberType(type)) {
        number = vbNumber(value);
    } else if (!(date = dateOfType(value))) {
        const QString text = value.toString();
        // A string with a text pattern is not read as a number, so the zeros of "007" are kept.
        if (kind.text)
            return formatText(text, pattern);
        number = parseRegionalNumber(text, points);
        if (!number) {
            const Named named = kind.named;
            // A day and month without a year is read as a date only when the pattern asks for one:
            // "1/2" with "0.00" comes back unchanged. None is the lowest value of the enumeration,
            // so it needs its own test before the comparison.
            const bool datePattern = named == Named::None ? kind.date : named >= Named::GeneralDate;
            date = parseDateText(text, datePattern);
        }
        if (!date && !number)
            return text;
    }
    if (pattern.isEmpty() || kind.text) {
        // From here on exactly one of number and date is set. A boolean is passed as it is, to
        // show "Vero" and not "-1". Text that reads as a number is written afresh, so "1234,50"
        // with an empty pattern shows as "1234,5".
        const QString text = date ? dateText(*date) : regionalText(type == QMetaType::Bool ? value : QVariant(*number));
        return pattern.isEmpty() ? text : formatText(text, pattern);
    }
    const Named named = kind.named;
    // An overflow or NaN has no digits to show.
    const bool digitPattern = named == Named::None ? !kind.date : named <= Named::Scientific;
    if (number && !std::isfinite(*number) && digitPattern)
        return QString();
    if (named != Named::None && named < Named::GeneralDate)
        return formatNamedNumber(number ? *number : serialFromDate(*date), named);
    if (named == Named::None && !kind.date)
        return formatNumber(number ? *number : serialFromDate(*date), pattern);
    // A date pattern: a number beyond the dates' range shows nothing.
    const QDateTime dt = date ? *date : dateFromSerial(*number);
    if (!dt.isValid())
        return QString();
    return named == Named::None ? formatDatePattern(dt, pattern) : formatNamedDate(dt, named);
}

// Reads the number at the start of the text and ignores the rest. The point is the decimal sign
// whatever the region, so "12,5" is 12. Blanks and line ends are removed first, also between
// digits: "1 234 kg" is 1234. Text with no leading number is 0.
double vbVal(const QString& s)
{
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (!isBlank(c) && c != u'\n' && c != u'\r')
            t += c;
    int i = 0;
    const int n = int(t.size());
    if (n >= 2 && t[0] == u'&') {
        const QChar k = t[1].toUpper();
        const int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
        if (base) {
            qint64 v = 0;
            // Stops at the first character that is no digit of the base, and as soon as the value
            // passes 32 bits, so that a long text cannot overflow v. "&HFFFF" is -1, "&H8000" is
            // -32768 and "&H10000" is 65536.
            for (i = 2; i < n && v <= 0xFFFFFFFFLL; ++i) {
                bool ok = false;
                const int d = QStringView(t).mid(i, 1).toInt(&ok, base);
                if (!ok)
                    break;
                v = v * base + d;
            }
            // VB reads &H and &O values as 16- or 32-bit two's complement.
            if (v <= 0xFFFF && v > 0x7FFF)
                v -= 0x10000;
            else if (v <= 0xFFFFFFFFLL && v > 0x7FFFFFFFLL)
                v -= 0x100000000LL;
            return double(v);
        }
    }
    QString num;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        num += t[i++];
    // Set by a digit on either side of the point: ".5" is a number, while "-" or "." alone gives
    // 0.
    bool digits = false;
    while (i < n && isAsciiDigit(t[i])) {
        num += t[i++];
        digits = true;
    }
    if (i < n && t[i] == u'.') {
        num += t[i++];
        while (i < n && isAsciiDigit(t[i])) {
            num += t[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        int j = i + 1;
        QString e = QStringLiteral("e");
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            e += t[j++];
        bool expDigits = false;
        while (j < n && isAsciiDigit(t[j])) {
            e += t[j++];
            expDigits = true;
        }
        // An exponent letter without digits belongs to the text after the number: "5e" is 5. "D"
        // counts as an exponent too, so "1D3" is 1000.
        if (expDigits)
            num += e;
    }
    if (num.endsWith(u'.'))
        num.chop(1);
    const double v = num.toDouble();
    // A number too large for a double comes back as 0 and not as an infinity.
    return std::isfinite(v) ? v : 0.0;
}

// The counterpart of vbVal: a decimal point whatever the region, and a blank in the place of the
// sign for zero and positive values. 12.5 is " 12.5" and -3 is "-3".
QString vbStr(double v)
{
    QString s = v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 15);
    s.replace(u'e', u'E');
    // "1E+20" as VB writes it; Qt writes "1e+20".
    return v >= 0 ? u' ' + s : s;
}

} // namespace dao
