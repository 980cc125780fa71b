#include "services/Formato.h"

#include "platform/dao/dao.h"

#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void typeMismatch()
{
    throw dao::DaoError(vb::ErrTypeMismatch, QStringLiteral("Type mismatch"));
}

[[noreturn]] void overflow()
{
    throw dao::DaoError(vb::ErrOverflow, QStringLiteral("Overflow"));
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0);
}

// A number typed under the regional settings: optional sign, digits with
// thousands points among the integer digits, one decimal comma, an optional
// exponent. Surrounding blanks allowed.
bool parseRegional(const QString& input, double* out)
{
    const QString s = input.trimmed();
    int i = 0;
    const int n = s.size();
    QString c;                       // the number in C notation
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-'))
            c += QLatin1Char('-');
        ++i;
        while (i < n && isBlank(s[i]))
            ++i;
    }
    int digits = 0;
    bool lastWasGroup = false;
    while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.'))) {
        if (s[i] == QLatin1Char('.')) {
            if (digits == 0 || lastWasGroup)
                return false;
            lastWasGroup = true;
        } else {
            c += s[i];
            ++digits;
            lastWasGroup = false;
        }
        ++i;
    }
    if (lastWasGroup)
        return false;
    if (i < n && s[i] == QLatin1Char(',')) {
        c += QLatin1Char('.');
        ++i;
        while (i < n && s[i].isDigit()) {
            c += s[i];
            ++digits;
            ++i;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        QString e = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            e += s[j++];
        int ed = 0;
        while (j < n && s[j].isDigit()) {
            e += s[j++];
            ++ed;
        }
        if (ed == 0)
            return false;
        c += e;
        i = j;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (out)
        *out = v;
    return true;
}

// Digits of |v| rounded to `decimals` fraction digits from its shortest
// decimal representation, so 2.675 rounds as the 2.675 the user sees.
// Returns the integer digits and the fraction digits.
void roundDecimal(double v, int decimals, bool halfEven, QString* intPart, QString* fracPart)
{
    QString s = QString::number(std::fabs(v), 'f', QLocale::FloatingPointShortest);
    QString ip = s.section(QLatin1Char('.'), 0, 0);
    QString fp = s.contains(QLatin1Char('.')) ? s.section(QLatin1Char('.'), 1) : QString();
    if (fp.size() > decimals) {
        const QString rest = fp.mid(decimals);
        fp.truncate(decimals);
        bool up = false;
        if (rest[0] > QLatin1Char('5')) {
            up = true;
        } else if (rest[0] == QLatin1Char('5')) {
            bool beyond = false;
            for (int i = 1; i < rest.size(); ++i)
                if (rest[i] != QLatin1Char('0'))
                    beyond = true;
            if (beyond || !halfEven) {
                up = true;
            } else {
                const QChar last = fp.isEmpty() ? ip.back() : fp.back();
                up = (last.digitValue() % 2) == 1;
            }
        }
        if (up) {
            QString all = ip + fp;
            int k = all.size() - 1;
            while (k >= 0) {
                if (all[k] == QLatin1Char('9')) {
                    all[k] = QLatin1Char('0');
                    --k;
                } else {
                    all[k] = QChar(all[k].unicode() + 1);
                    break;
                }
            }
            if (k < 0)
                all.prepend(QLatin1Char('1'));
            ip = all.left(all.size() - fp.size());
            fp = all.right(fp.size());
        }
    }
    while (fp.size() < decimals)
        fp += QLatin1Char('0');
    while (ip.size() > 1 && ip[0] == QLatin1Char('0'))
        ip.remove(0, 1);
    if (ip.isEmpty())
        ip = QStringLiteral("0");
    *intPart = ip;
    *fracPart = fp;
}

bool numericVariant(const QVariant& v, double* out)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        *out = v.toBool() ? -1.0 : 0.0;
        return true;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
    case QMetaType::ULong: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar:
        *out = v.toDouble();
        return true;
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<Valuta>()) {
        *out = v.value<Valuta>().toDouble();
        return true;
    }
    return false;
}

// VB dates are days since 30 December 1899.
const QDate kEpoch(1899, 12, 30);

double dateSerial(const QDateTime& dt)
{
    const double days = double(kEpoch.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + frac : days - frac;
}

QDateTime fromSerial(double serial)
{
    const double whole = std::trunc(serial);
    const double frac = std::fabs(serial - whole);
    QDate d = kEpoch.addDays(qint64(whole));
    const int ms = int(std::llround(frac * 86400000.0));
    if (ms >= 86400000)
        return QDateTime(d.addDays(1), QTime(0, 0));
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(ms));
}

int expandYear(int y, int digits)
{
    if (digits <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// "d/m/y[ h:m[:s]]" with "/", "-" or "." between the parts; "y-m-d" (ISO)
// too; or a time alone.
bool parseDate(const QString& input, QDateTime* out)
{
    const QString s = input.trimmed();
    if (s.isEmpty())
        return false;
    static const QRegularExpression dmy(QStringLiteral(
        R"(^(\d{1,4})[/\-.](\d{1,2})[/\-.](\d{1,4})(?:[ T]+(\d{1,2})[:.](\d{1,2})(?:[:.](\d{1,2}))?)?$)"));
    static const QRegularExpression timeOnly(QStringLiteral(
        R"(^(\d{1,2})[:.](\d{1,2})(?:[:.](\d{1,2}))?$)"));
    QRegularExpressionMatch m = dmy.match(s);
    if (m.hasMatch()) {
        int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
        int day, month, year;
        if (m.captured(1).size() >= 3) {           // year first (ISO)
            year = a; month = b; day = c;
        } else {
            day = a; month = b; year = expandYear(c, int(m.captured(3).size()));
        }
        const QDate d(year, month, day);
        if (!d.isValid())
            return false;
        QTime t(0, 0);
        if (!m.captured(4).isEmpty()) {
            t = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                      m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
            if (!t.isValid())
                return false;
        }
        if (out)
            *out = QDateTime(d, t);
        return true;
    }
    m = timeOnly.match(s);
    if (m.hasMatch() && s.contains(QLatin1Char(':'))) {
        const QTime t(m.captured(1).toInt(), m.captured(2).toInt(),
                      m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
        if (!t.isValid())
            return false;
        if (out)
            *out = QDateTime(kEpoch, t);
        return true;
    }
    return false;
}

bool dateVariant(const QVariant& v, QDateTime* out)
{
    if (v.typeId() == QMetaType::QDate) {
        *out = QDateTime(v.toDate(), QTime(0, 0));
        return v.toDate().isValid();
    }
    if (v.typeId() == QMetaType::QDateTime) {
        *out = v.toDateTime();
        return out->isValid();
    }
    if (v.typeId() == QMetaType::QTime) {
        *out = QDateTime(kEpoch, v.toTime());
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- numbers

struct NumberSection {
    QString prefix, suffix;
    int minInt = 0;
    int minDec = 0, maxDec = 0;
    bool hasPoint = false;
    bool grouping = false;
    bool percent = false;
    bool any = false;          // has a digit placeholder at all
};

// Splits a pattern into sections at ";" outside quotes.
QStringList splitSections(const QString& f)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char('\\') && i + 1 < f.size() && !quoted) {
            cur += c;
            cur += f[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

NumberSection parseNumberSection(const QString& f)
{
    NumberSection ns;
    int first = -1, last = -1;
    bool quoted = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == QLatin1Char('\\')) { ++i; continue; }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0) first = i;
            last = i;
        }
    }
    auto literal = [](const QString& part, bool* percent) {
        QString out;
        bool q = false;
        for (int i = 0; i < part.size(); ++i) {
            const QChar c = part[i];
            if (c == QLatin1Char('"')) { q = !q; continue; }
            if (!q && c == QLatin1Char('\\') && i + 1 < part.size()) { out += part[++i]; continue; }
            if (!q && c == QLatin1Char('%')) *percent = true;
            if (!q && (c == QLatin1Char(',') || c == QLatin1Char('.'))) {
                out += c == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
                continue;
            }
            out += c;
        }
        return out;
    };
    if (first < 0) {
        ns.prefix = literal(f, &ns.percent);
        return ns;
    }
    ns.any = true;
    // A decimal point right before the first placeholder (".00") belongs to the number.
    int start = first;
    if (start > 0 && f[start - 1] == QLatin1Char('.'))
        --start;
    int end = last;
    if (end + 1 < f.size() && f[end + 1] == QLatin1Char('.'))
        ++end;
    ns.prefix = literal(f.left(start), &ns.percent);
    ns.suffix = literal(f.mid(end + 1), &ns.percent);
    const QString body = f.mid(start, end - start + 1);
    const int point = body.indexOf(QLatin1Char('.'));
    const QString ip = point < 0 ? body : body.left(point);
    const QString dp = point < 0 ? QString() : body.mid(point + 1);
    ns.hasPoint = point >= 0;
    ns.minInt = int(ip.count(QLatin1Char('0')));
    ns.grouping = ip.contains(QLatin1Char(','));
    ns.minDec = int(dp.count(QLatin1Char('0')));
    ns.maxDec = ns.minDec + int(dp.count(QLatin1Char('#')));
    return ns;
}

QString groupDigits(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

QString formatNumberSection(double v, const NumberSection& ns, bool sign)
{
    if (ns.percent)
        v *= 100.0;
    if (!ns.any)
        return (sign ? QStringLiteral("-") : QString()) + ns.prefix;
    QString ip, fp;
    roundDecimal(v, ns.maxDec, false, &ip, &fp);
    while (fp.size() > ns.minDec && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    if (ip == QLatin1String("0") && ns.minInt == 0)
        ip.clear();
    while (ip.size() < ns.minInt)
        ip.prepend(QLatin1Char('0'));
    if (ns.grouping)
        ip = groupDigits(ip);
    QString num = ip;
    if (ns.hasPoint)
        num += QLatin1Char(',') + fp;
    bool zero = true;
    for (QChar c : ip + fp)
        if (c.isDigit() && c != QLatin1Char('0'))
            zero = false;
    return (sign && !zero ? QStringLiteral("-") : QString()) + ns.prefix + num + ns.suffix;
}

QString formatNumber(double v, const QString& pattern)
{
    const QStringList sections = splitSections(pattern);
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(-v, parseNumberSection(sections[1]), false);
    if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(0, parseNumberSection(sections[2]), false);
    return formatNumberSection(std::fabs(v), parseNumberSection(sections[0]), v < 0);
}

QString generalNumber(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        // 1e+20 -> 1E+20, 1e-05 -> 1E-05
        s.replace(QLatin1Char('e'), QLatin1Char('E'));
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// ---------------------------------------------------------------- dates

const char* const kMonths[] = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno",
                               "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"};
const char* const kDays[] = {"lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato",
                             "domenica"};

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString formatDate(const QDateTime& dt, const QString& pattern)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    const QString f = pattern;
    bool lastWasHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int k = i;
        while (k < f.size() && f[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < f.size()) {
        const QChar c = f[i].toLower();
        if (f[i] == QLatin1Char('"')) {
            int k = f.indexOf(QLatin1Char('"'), i + 1);
            if (k < 0) k = f.size();
            out += f.mid(i + 1, k - i - 1);
            i = k + 1;
            continue;
        }
        if (f[i] == QLatin1Char('\\') && i + 1 < f.size()) {
            out += f[i + 1];
            i += 2;
            continue;
        }
        if (c == QLatin1Char('d')) {
            const int n = run(c);
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += two(d.day());
            else if (n == 3) out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]).left(3);
            else if (n == 4) out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]);
            else out += two(d.day()) + QLatin1Char('/') + two(d.month()) + QLatin1Char('/')
                        + QString::number(d.year());
            i += n;
            lastWasHour = false;
            continue;
        }
        if (c == QLatin1Char('m')) {
            const int n = run(c);
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += two(d.month());
            else if (n == 3) out += QString::fromLatin1(kMonths[d.month() - 1]).left(3);
            else out += QString::fromLatin1(kMonths[d.month() - 1]);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (c == QLatin1Char('y')) {
            const int n = run(c);
            if (n == 1) out += QString::number(d.dayOfYear());
            else if (n <= 3) out += two(d.year() % 100);
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += n;
            lastWasHour = false;
            continue;
        }
        if (c == QLatin1Char('h')) {
            const int n = run(c);
            out += n == 1 ? QString::number(t.hour()) : two(t.hour());
            i += n;
            lastWasHour = true;
            continue;
        }
        if (c == QLatin1Char('n')) {
            const int n = run(c);
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            i += n;
            lastWasHour = false;
            continue;
        }
        if (c == QLatin1Char('s')) {
            const int n = run(c);
            out += n == 1 ? QString::number(t.second()) : two(t.second());
            i += n;
            lastWasHour = false;
            continue;
        }
        if (c == QLatin1Char('w')) {
            const int n = run(c);
            // w: day of the week, Sunday = 1; ww: week of the year
            out += n == 1 ? QString::number(d.dayOfWeek() % 7 + 1) : QString::number(d.weekNumber());
            i += n;
            continue;
        }
        if (c == QLatin1Char('q')) {
            out += QString::number((d.month() - 1) / 3 + 1);
            ++i;
            continue;
        }
        if (f.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        // ":" keeps a following "mm" as minutes
        if (f[i] != QLatin1Char(':'))
            lastWasHour = false;
        out += f[i];
        ++i;
    }
    return out;
}

bool isDatePattern(const QString& f)
{
    bool quoted = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == QLatin1Char('\\')) { ++i; continue; }
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')
            || l == QLatin1Char('h') || l == QLatin1Char('n') || l == QLatin1Char('s')
            || l == QLatin1Char('w') || l == QLatin1Char('q'))
            return true;
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            return false;
    }
    return false;
}

QString generalDate(const QDateTime& dt)
{
    const bool hasDate = dt.date() != kEpoch;
    const bool hasTime = dt.time() != QTime(0, 0);
    QString out;
    if (hasDate || !hasTime)
        out = formatDate(dt, QStringLiteral("dd/mm/yyyy"));
    if (hasTime) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += formatDate(dt, QStringLiteral("hh:nn:ss"));
    }
    return out;
}

} // namespace

Valuta Valuta::daDouble(double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 922337203685477.0)
        overflow();
    // Rounded on the decimal digits the value shows, so 0.00015 is 0.0002
    // although its binary neighbour lies just below the half.
    QString ip, fp;
    roundDecimal(v, 4, true, &ip, &fp);
    Valuta out;
    out.diecimillesimi = (ip + fp).toLongLong();
    if (v < 0)
        out.diecimillesimi = -out.diecimillesimi;
    return out;
}

namespace vb {

const QLocale& Italiano()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

double Round(double valore, int decimali)
{
    if (!std::isfinite(valore))
        return valore;
    QString ip, fp;
    roundDecimal(valore, qMax(0, decimali), true, &ip, &fp);
    const double r = (ip + QLatin1Char('.') + fp + QLatin1Char('0')).toDouble();
    return valore < 0 ? -r : r;
}

double Val(const QString& testo)
{
    // Blanks are skipped wherever they are.
    QString s;
    for (QChar c : testo)
        if (!isBlank(c) && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const bool hex = s[1].toUpper() == QLatin1Char('H');
        qint64 v = 0;
        for (int i = 2; i < s.size(); ++i) {
            bool ok = false;
            const int d = QString(s[i]).toInt(&ok, hex ? 16 : 8);
            if (!ok)
                break;
            v = v * (hex ? 16 : 8) + d;
        }
        return double(v);
    }
    QString c;
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        c += s[i++];
    bool point = false;
    int digits = 0;
    while (i < s.size()) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            c += s[i];
            ++digits;
        } else if (s[i] == QLatin1Char('.') && !point) {
            c += s[i];
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i].toLower() == QLatin1Char('e') || s[i].toLower() == QLatin1Char('d'))) {
        QString e = QStringLiteral("e");
        int j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            e += s[j++];
        int ed = 0;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            e += s[j++];
            ++ed;
        }
        if (ed > 0)
            c += e;
    }
    const double v = c.toDouble();
    return std::isfinite(v) ? v : 0;
}

bool IsNumeric(const QVariant& valore)
{
    double d;
    if (numericVariant(valore, &d))
        return true;
    if (valore.typeId() == QMetaType::QString)
        return parseRegional(valore.toString(), nullptr);
    return false;
}

double CDbl(const QVariant& valore)
{
    double d = 0;
    if (numericVariant(valore, &d))
        return d;
    QDateTime dt;
    if (dateVariant(valore, &dt))
        return dateSerial(dt);
    if (valore.typeId() == QMetaType::QString) {
        if (parseRegional(valore.toString(), &d))
            return d;
        const QString t = valore.toString().trimmed();
        if (t.compare(QLatin1String("Vero"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1;
        if (t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
    }
    typeMismatch();
}

qint16 CInt(const QVariant& valore)
{
    const double r = std::nearbyint(CDbl(valore));
    if (r < -32768.0 || r > 32767.0)
        overflow();
    return qint16(r);
}

qint32 CLng(const QVariant& valore)
{
    const double r = std::nearbyint(CDbl(valore));
    if (r < -2147483648.0 || r > 2147483647.0)
        overflow();
    return qint32(r);
}

Valuta CCur(const QVariant& valore)
{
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
    QDateTime dt;
    if (dateVariant(valore, &dt))
        return true;
    if (valore.typeId() == QMetaType::QString)
        return parseDate(valore.toString(), nullptr);
    return false;
}

QDateTime CDate(const QVariant& valore)
{
    QDateTime dt;
    if (dateVariant(valore, &dt))
        return dt;
    if (valore.typeId() == QMetaType::QString) {
        if (parseDate(valore.toString(), &dt))
            return dt;
        double d;
        if (parseRegional(valore.toString(), &d))
            return fromSerial(d);
        typeMismatch();
    }
    double d;
    if (numericVariant(valore, &d))
        return fromSerial(d);
    typeMismatch();
}

QString CStr(const QVariant& valore)
{
    if (valore.isNull() && valore.typeId() != QMetaType::QString)
        typeMismatch();
    if (valore.typeId() == QMetaType::Bool)
        return valore.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    double d;
    if (numericVariant(valore, &d))
        return generalNumber(d);
    QDateTime dt;
    if (dateVariant(valore, &dt))
        return generalDate(dt);
    return valore.toString();
}

QString Format(const QVariant& valore, const QString& formato)
{
    if (valore.isNull() && valore.typeId() != QMetaType::QString)
        return QString();
    const QString f = formato;
    const QString named = f.trimmed().toLower();

    double num = 0;
    bool isNum = false;
    QDateTime dt;
    bool isDate = false;
    if (valore.typeId() == QMetaType::Bool) {
        num = valore.toBool() ? -1 : 0;
        isNum = true;
    } else if (numericVariant(valore, &num)) {
        isNum = true;
    } else if (dateVariant(valore, &dt)) {
        isDate = true;
    } else {
        const QString s = valore.toString();
        if (parseRegional(s, &num))
            isNum = true;
        else if (parseDate(s, &dt))
            isDate = true;
        else
            return s;
    }

    // Named formats
    if (named == QLatin1String("short date") || named == QLatin1String("long date")
        || named == QLatin1String("general date") || named == QLatin1String("long time")
        || named == QLatin1String("short time") || named == QLatin1String("medium date")) {
        if (isNum)
            dt = fromSerial(num);
        if (named == QLatin1String("short date"))
            return formatDate(dt, QStringLiteral("dd/mm/yyyy"));
        if (named == QLatin1String("long date"))
            return formatDate(dt, QStringLiteral("dddd d mmmm yyyy"));
        if (named == QLatin1String("medium date"))
            return formatDate(dt, QStringLiteral("dd-mmm-yy"));
        if (named == QLatin1String("long time"))
            return formatDate(dt, QStringLiteral("hh:nn:ss"));
        if (named == QLatin1String("short time"))
            return formatDate(dt, QStringLiteral("hh:nn"));
        return generalDate(dt);
    }
    if (isDate) {
        if (f.isEmpty())
            return generalDate(dt);
        if (isDatePattern(f))
            return formatDate(dt, f);
        num = dateSerial(dt);
        isNum = true;
    }
    if (named == QLatin1String("general number") || f.isEmpty())
        return generalNumber(num);
    if (named == QLatin1String("standard"))
        return formatNumber(num, QStringLiteral("#,##0.00"));
    if (named == QLatin1String("fixed"))
        return formatNumber(num, QStringLiteral("0.00"));
    if (named == QLatin1String("currency"))
        return formatNumber(num, QStringLiteral("\"€ \"#,##0.00;\"-€ \"#,##0.00"));
    if (named == QLatin1String("percent"))
        return formatNumber(num, QStringLiteral("0.00%"));
    if (named == QLatin1String("yes/no"))
        return num != 0 ? QStringLiteral("Sì") : QStringLiteral("No");
    if (named == QLatin1String("true/false"))
        return num != 0 ? QStringLiteral("Vero") : QStringLiteral("Falso");
    if (named == QLatin1String("on/off"))
        return num != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    if (isDatePattern(f))
        return formatDate(fromSerial(num), f);
    return formatNumber(num, f);
}

} // namespace vb
