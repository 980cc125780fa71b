// Regional conversions and VB's Format, Val and Str.

#include "jetvalues.h"

#include <QRegularExpression>

#include <cmath>

namespace dao::detail {

const QLocale& italian()
{
    static const QLocale l(QLocale::Italian, QLocale::Italy);
    return l;
}

std::optional<double> parseRegionalNumber(const QString& input)
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    const int n = int(t.size());
    QString norm;
    norm.reserve(n);
    if (t[i] == u'+' || t[i] == u'-') {
        if (t[i] == u'-')
            norm += u'-';
        ++i;
        while (i < n && t[i] == u' ')
            ++i;
    }
    // Integer part: digits, possibly with thousands points.
    QString intPart;
    QList<int> groups;           // lengths of the digit runs between points
    int run = 0;
    int points = 0;
    while (i < n && (t[i].isDigit() || t[i] == u'.')) {
        if (t[i] == u'.') {
            groups.append(run);
            run = 0;
            ++points;
        } else {
            if (t[i].unicode() > 127)
                return std::nullopt;
            intPart += t[i];
            ++run;
        }
        ++i;
    }
    groups.append(run);
    QString fracPart;
    bool hasComma = false;
    if (i < n && t[i] == u',') {
        hasComma = true;
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128)
            fracPart += t[i++];
    }
    QString expPart;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        int j = i + 1;
        QString e = QStringLiteral("e");
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            e += t[j++];
        const int digitsStart = j;
        while (j < n && t[j].isDigit() && t[j].unicode() < 128)
            e += t[j++];
        if (j == digitsStart)
            return std::nullopt;
        expPart = e;
        i = j;
    }
    if (i != n)
        return std::nullopt;
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    if (points > 0) {
        bool grouped = groups.first() >= 1 && groups.first() <= 3;
        for (int g = 1; g < groups.size(); ++g)
            grouped = grouped && groups[g] == 3;
        if (!grouped) {
            // "12.5": a decimal point, not a misplaced thousands point.
            if (points != 1 || hasComma || groups.first() == 0 && groups.last() == 0)
                return std::nullopt;
            const int split = groups.first();
            fracPart = intPart.mid(split);
            intPart = intPart.left(split);
        }
    }
    norm += intPart.isEmpty() ? QStringLiteral("0") : intPart;
    if (!fracPart.isEmpty())
        norm += u'.' + fracPart;
    norm += expPart;
    bool ok = false;
    const double v = norm.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

int expandYear(int y, int digits)
{
    if (digits > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

std::optional<QTime> makeTime(const QString& h, const QString& m, const QString& s)
{
    const QTime t(h.toInt(), m.toInt(), s.isEmpty() ? 0 : s.toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace

std::optional<QDateTime> parseRegionalDate(const QString& input)
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    static const QRegularExpression dmy(QStringLiteral(
        R"(^(\d{1,2})([/.-])(\d{1,2})(?:\2(\d{4}|\d{2}))?(?:\s+(\d{1,2})[:.](\d{2})(?:[:.](\d{2}))?)?$)"));
    static const QRegularExpression timeOnly(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    QRegularExpressionMatch m = iso.match(t);
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!d.isValid())
            return std::nullopt;
        QTime time(0, 0);
        if (m.capturedLength(4) > 0) {
            const auto tm = makeTime(m.captured(4), m.captured(5), m.captured(6));
            if (!tm)
                return std::nullopt;
            time = *tm;
        }
        return QDateTime(d, time);
    }
    m = dmy.match(t);
    if (m.hasMatch()) {
        // A point-separated pair without a year is a decimal number, not a date.
        if (m.capturedLength(4) == 0 && m.captured(2) != u"/")
            return std::nullopt;
        const int year = m.capturedLength(4) > 0
                             ? expandYear(m.captured(4).toInt(), int(m.capturedLength(4)))
                             : QDate::currentDate().year();
        const QDate d(year, m.captured(3).toInt(), m.captured(1).toInt());
        if (!d.isValid())
            return std::nullopt;
        QTime time(0, 0);
        if (m.capturedLength(5) > 0) {
            const auto tm = makeTime(m.captured(5), m.captured(6), m.captured(7));
            if (!tm)
                return std::nullopt;
            time = *tm;
        }
        return QDateTime(d, time);
    }
    m = timeOnly.match(t);
    if (m.hasMatch()) {
        const auto tm = makeTime(m.captured(1), m.captured(2), m.captured(3));
        if (!tm)
            return std::nullopt;
        return QDateTime(QDate(1899, 12, 30), *tm);
    }
    return std::nullopt;
}

QString isoText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString isoText(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return isoText(dt.date());
    return dt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

std::optional<QDateTime> parseStoredDate(const QString& text)
{
    // Fast path for the stored form.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        const QDate d(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return parseRegionalDate(text);
}

QDateTime dateFromSerial(double serial)
{
    const double days = std::floor(serial);
    double frac = std::fabs(serial - days);
    if (serial < 0)
        frac = std::fabs(serial - std::trunc(serial));
    const qint64 secs = qint64(std::llround(frac * 86400.0));
    const QDate d = QDate(1899, 12, 30).addDays(qint64(serial < 0 ? std::trunc(serial) : days));
    return QDateTime(d, QTime(0, 0)).addSecs(secs);
}

double serialFromDate(const QDateTime& dt)
{
    const qint64 days = QDate(1899, 12, 30).daysTo(dt.date());
    const double frac = QTime(0, 0).secsTo(dt.time()) / 86400.0;
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

namespace {

QString numberText15(double v, const QLocale& loc)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s = loc.toString(v, 'g', 15);
    s.replace(u'e', u'E');
    return s;
}

const QLocale& italianNoGroup()
{
    static const QLocale l = [] {
        QLocale x(QLocale::Italian, QLocale::Italy);
        x.setNumberOptions(QLocale::OmitGroupSeparator);
        return x;
    }();
    return l;
}

} // namespace

QString regionalText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText15(v.toDouble(), italianNoGroup());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.date() == QDate(1899, 12, 30) && dt.time() != QTime(0, 0))
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return v.toString();
    }
}

// ---------------------------------------------------------------------------
// Format

namespace {

// Splits a pattern into its ';' sections, honouring quotes and backslashes.
QStringList splitSections(const QString& p)
{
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

// Rounds |v| half away from zero at `decimals` places on its 15-digit
// decimal form (as VB does), giving the integer digits (no leading zeros)
// and exactly `decimals` fraction digits.
void decimalDigits(double v, int decimals, QString& intDigits, QString& fracDigits)
{
    v = std::fabs(v);
    QString e = QString::number(v, 'e', 14);           // d.dddddddddddddde±x
    const int ePos = int(e.indexOf(u'e'));
    const int exp10 = e.mid(ePos + 1).toInt();
    QString mant = e.left(ePos);
    mant.remove(u'.');                                  // 15 digits, value = 0.mant * 10^(exp10+1)
    // Position of the decimal point within mant: exp10 + 1 digits before it.
    int pointPos = exp10 + 1;
    QString digits = mant;
    if (pointPos < 0) {
        digits = QString(-pointPos, u'0') + digits;
        pointPos = 0;
    }
    if (pointPos > digits.size())
        digits += QString(pointPos - digits.size(), u'0');
    // Keep pointPos + decimals digits, rounding on the next one.
    const int keep = pointPos + decimals;
    QString kept = digits.left(std::max(keep, 0));
    if (kept.size() < keep)
        kept += QString(keep - kept.size(), u'0');
    const bool roundUp = keep >= 0 && keep < digits.size() && digits[keep] >= u'5';
    if (roundUp) {
        int k = int(kept.size()) - 1;
        while (k >= 0) {
            if (kept[k] == u'9') {
                kept[k] = u'0';
                --k;
            } else {
                kept[k] = QChar(kept[k].unicode() + 1);
                break;
            }
        }
        if (k < 0) {
            kept.prepend(u'1');
            ++pointPos;
        }
    }
    intDigits = kept.left(pointPos);
    fracDigits = kept.mid(pointPos);
    while (intDigits.startsWith(u'0'))
        intDigits.remove(0, 1);
}

struct NumItem {
    enum Kind { Zero, Hash, Point, Literal, Percent } kind;
    QString text;
};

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

QString formatNumberSection(double v, const QString& section, bool withSign)
{
    QList<NumItem> items;
    bool grouping = false;
    bool seenPoint = false;
    int scaleCommas = 0;
    int percents = 0;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        auto isDigitAt = [&](int k) {
            return k >= 0 && k < section.size() && (section[k] == u'0' || section[k] == u'#');
        };
        if (c == u'0' || c == u'#') {
            items.append(NumItem{c == u'0' ? NumItem::Zero : NumItem::Hash, {}});
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            items.append(NumItem{NumItem::Point, {}});
        } else if (c == u',' && !seenPoint) {
            // Between digit placeholders: grouping. Right before the point
            // or the end of the digits: scaling by a thousand.
            int k = i;
            while (k < section.size() && section[k] == u',')
                ++k;
            if (isDigitAt(i - 1) && isDigitAt(k)) {
                grouping = true;
            } else if (isDigitAt(i - 1)) {
                scaleCommas += k - i;
            } else {
                items.append(NumItem{NumItem::Literal, QString(k - i, u',')});
            }
            i = k - 1;
        } else if (c == u'%') {
            ++percents;
            items.append(NumItem{NumItem::Percent, QStringLiteral("%")});
        } else if (c == u'\\' && i + 1 < section.size()) {
            items.append(NumItem{NumItem::Literal, QString(section[++i])});
        } else if (c == u'"') {
            const int end = int(section.indexOf(u'"', i + 1));
            const int stop = end < 0 ? int(section.size()) : end;
            items.append(NumItem{NumItem::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            items.append(NumItem{NumItem::Literal, QString(c)});
        }
    }
    for (int k = 0; k < percents; ++k)
        v *= 100.0;
    for (int k = 0; k < scaleCommas; ++k)
        v /= 1000.0;

    int intSlots = 0, fracSlots = 0, firstZeroInt = -1, lastZeroFrac = -1;
    bool inFrac = false;
    bool interiorLiteral = false;
    bool seenIntDigit = false;
    int pendingLiteral = 0;
    for (const NumItem& it : items) {
        if (it.kind == NumItem::Point) {
            inFrac = true;
            continue;
        }
        if (it.kind == NumItem::Zero || it.kind == NumItem::Hash) {
            if (inFrac) {
                if (it.kind == NumItem::Zero)
                    lastZeroFrac = fracSlots;
                ++fracSlots;
            } else {
                if (it.kind == NumItem::Zero && firstZeroInt < 0)
                    firstZeroInt = intSlots;
                if (seenIntDigit && pendingLiteral > 0)
                    interiorLiteral = true;
                pendingLiteral = 0;
                seenIntDigit = true;
                ++intSlots;
            }
        } else if (!inFrac && seenIntDigit) {
            ++pendingLiteral;
        }
    }
    if (intSlots == 0 && fracSlots == 0) {
        // No digit placeholder: the literals alone (and the sign).
        QString out;
        for (const NumItem& it : items)
            out += it.text;
        return out;
    }
    QString intDigits, fracDigits;
    decimalDigits(v, fracSlots, intDigits, fracDigits);
    const bool isZero = intDigits.isEmpty() && !fracDigits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    const int minInt = firstZeroInt < 0 ? 0 : intSlots - firstZeroInt;
    if (intDigits.size() < minInt)
        intDigits = QString(minInt - intDigits.size(), u'0') + intDigits;
    QString frac = fracDigits;
    while (frac.size() > lastZeroFrac + 1 && frac.endsWith(u'0'))
        frac.chop(1);

    QString out;
    if (withSign && v < 0 && !isZero)
        out += u'-';
    if (!interiorLiteral) {
        const QString intText = grouping ? groupThousands(intDigits) : intDigits;
        bool intDone = false;
        int fracIndex = 0;
        inFrac = false;
        for (const NumItem& it : items) {
            switch (it.kind) {
            case NumItem::Zero:
            case NumItem::Hash:
                if (inFrac) {
                    if (fracIndex < frac.size())
                        out += frac[fracIndex];
                    ++fracIndex;
                } else if (!intDone) {
                    out += intText;
                    intDone = true;
                }
                break;
            case NumItem::Point:
                inFrac = true;
                if (!intDone) {
                    out += intText;
                    intDone = true;
                }
                out += u',';
                break;
            default:
                out += it.text;
            }
        }
        return out;
    }
    // Literals between integer placeholders ("000-000"): digits fill the
    // slots from the right, extra digits go into the first slot.
    QStringList slotText(intSlots);
    int d = int(intDigits.size()) - 1;
    int slot = intSlots - 1;
    {
        int k = int(items.size()) - 1;
        // Walk integer slots right to left.
        QList<int> slotKinds;
        for (const NumItem& it : items) {
            if (it.kind == NumItem::Point)
                break;
            if (it.kind == NumItem::Zero || it.kind == NumItem::Hash)
                slotKinds.append(it.kind);
        }
        (void)k;
        for (; slot >= 0; --slot) {
            if (d >= 0)
                slotText[slot] = intDigits[d--];
            else if (slotKinds[slot] == NumItem::Zero)
                slotText[slot] = QStringLiteral("0");
        }
        if (d >= 0)
            slotText[0] = intDigits.left(d + 1) + slotText[0];
    }
    int intIndex = 0, fracIndex = 0;
    inFrac = false;
    for (const NumItem& it : items) {
        switch (it.kind) {
        case NumItem::Zero:
        case NumItem::Hash:
            if (inFrac) {
                if (fracIndex < frac.size())
                    out += frac[fracIndex];
                ++fracIndex;
            } else {
                out += slotText[intIndex++];
            }
            break;
        case NumItem::Point:
            inFrac = true;
            out += u',';
            break;
        default:
            out += it.text;
        }
    }
    return out;
}

bool isNamed(const QString& p, const char* name)
{
    return p.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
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
    return hasDateLetter && !hasDigitSlot;
}

QString formatDatePattern(const QDateTime& dt, const QString& p)
{
    const QLocale& loc = italian();
    QString out;
    bool lastWasHour = false;
    auto count = [&](int i, QChar ch) {
        int k = i;
        while (k < p.size() && p[k].toLower() == ch)
            ++k;
        return k - i;
    };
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
        if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool pm = dt.time().hour() >= 12;
            out += p[i].isUpper() ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                                  : (pm ? QStringLiteral("pm") : QStringLiteral("am"));
            i += 5;
            continue;
        }
        if (l == u'd') {
            const int k = count(i, u'd');
            switch (k) {
            case 1: out += QString::number(dt.date().day()); break;
            case 2: out += dt.date().toString(QStringLiteral("dd")); break;
            case 3: out += loc.dayName(dt.date().dayOfWeek(), QLocale::ShortFormat); break;
            case 4: out += loc.dayName(dt.date().dayOfWeek(), QLocale::LongFormat); break;
            case 5: out += dt.date().toString(QStringLiteral("dd/MM/yyyy")); break;
            default: out += loc.toString(dt.date(), QStringLiteral("dddd d MMMM yyyy")); break;
            }
            i += k;
            lastWasHour = false;
            continue;
        }
        if (l == u'm') {
            const int k = count(i, u'm');
            // m right after an hour is minutes.
            if (lastWasHour && k <= 2) {
                out += k == 1 ? QString::number(dt.time().minute()) : dt.time().toString(QStringLiteral("mm"));
            } else {
                switch (k) {
                case 1: out += QString::number(dt.date().month()); break;
                case 2: out += dt.date().toString(QStringLiteral("MM")); break;
                case 3: out += loc.monthName(dt.date().month(), QLocale::ShortFormat); break;
                default: out += loc.monthName(dt.date().month(), QLocale::LongFormat); break;
                }
            }
            i += k;
            lastWasHour = false;
            continue;
        }
        if (l == u'y') {
            const int k = count(i, u'y');
            if (k >= 3)
                out += QString::number(dt.date().year()).rightJustified(4, u'0');
            else if (k == 2)
                out += QString::number(dt.date().year() % 100).rightJustified(2, u'0');
            else
                out += QString::number(dt.date().dayOfYear());
            i += k;
            lastWasHour = false;
            continue;
        }
        if (l == u'h') {
            const int k = count(i, u'h');
            out += k == 1 ? QString::number(dt.time().hour()) : dt.time().toString(QStringLiteral("HH"));
            i += k;
            lastWasHour = true;
            continue;
        }
        if (l == u'n') {
            const int k = count(i, u'n');
            out += k == 1 ? QString::number(dt.time().minute()) : dt.time().toString(QStringLiteral("mm"));
            i += k;
            lastWasHour = false;
            continue;
        }
        if (l == u's') {
            const int k = count(i, u's');
            out += k == 1 ? QString::number(dt.time().second()) : dt.time().toString(QStringLiteral("ss"));
            i += k;
            lastWasHour = false;
            continue;
        }
        if (l == u'w') {
            const int k = count(i, u'w');
            out += k == 1 ? QString::number(dt.date().dayOfWeek() % 7 + 1)
                          : QString::number(dt.date().weekNumber());
            i += k;
            continue;
        }
        if (l == u'q') {
            out += QString::number((dt.date().month() - 1) / 3 + 1);
            ++i;
            continue;
        }
        if (l == u'c' && p.size() == 1) {
            out += regionalText(dt);
            ++i;
            continue;
        }
        if (c == u'/') {
            out += u'/';
            ++i;
            continue;
        }
        if (c == u':') {
            out += u':';
            ++i;
            continue;
        }
        out += c;
        ++i;
        // A literal between the hour and the minutes keeps the hour context.
        if (c != u' ' && c != u':' && c != u'.')
            lastWasHour = false;
    }
    return out;
}

QString formatText(const QString& s, const QString& p)
{
    QString text = s;
    QString pat;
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
        return pat.isEmpty() ? text : pat;
    // Characters fill the placeholders from the right; '@' pads with a blank.
    QString out;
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
    if (ti >= 0)
        out.prepend(text.left(ti + 1));
    return out;
}

QString formatNumber(double v, const QString& pattern)
{
    const QStringList sections = splitSections(pattern);
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(-v, sections[1], false);
    if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(v, sections[2], false);
    return formatNumberSection(v, sections[0], true);
}

} // namespace

QString vbFormat(const QVariant& value, const QString& pattern)
{
    if (value.isNull()) {
        const QStringList sections = splitSections(pattern);
        return sections.size() >= 4 ? formatNumberSection(0, sections[3], false).remove(u'0') : QString();
    }
    const QString p = pattern;
    // Classify the value.
    std::optional<double> number;
    std::optional<QDateTime> date;
    bool isBool = false;
    QString text;
    switch (value.typeId()) {
    case QMetaType::Bool:
        isBool = true;
        number = value.toBool() ? -1.0 : 0.0;
        break;
    case QMetaType::QDate:
        date = QDateTime(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QDateTime:
        date = value.toDateTime();
        break;
    case QMetaType::QString:
        text = value.toString();
        break;
    default:
        if (value.canConvert<double>())
            number = value.toDouble();
        else
            text = value.toString();
    }
    const bool datePattern = looksLikeDatePattern(p);
    if (!number && !date) {
        static const QRegularExpression isoLike(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2})?)?$)"));
        if (isoLike.match(text).hasMatch())
            date = parseStoredDate(text);
        else if (datePattern || isNamed(p, "General Date") || isNamed(p, "Long Date")
                 || isNamed(p, "Medium Date") || isNamed(p, "Short Date") || isNamed(p, "Long Time")
                 || isNamed(p, "Medium Time") || isNamed(p, "Short Time"))
            date = parseRegionalDate(text);
        if (!date)
            number = parseRegionalNumber(text);
    }
    if (p.isEmpty()) {
        if (date)
            return regionalText(*date);
        if (number && !isBool)
            return regionalText(*number);
        return isBool ? regionalText(value.toBool()) : text;
    }
    // Named formats.
    if (isNamed(p, "General Number") && number)
        return regionalText(*number);
    if (isNamed(p, "Currency") && number)
        return formatNumber(*number, QStringLiteral("\"€ \"#,##0.00;\"-€ \"#,##0.00"));
    if (isNamed(p, "Fixed") && number)
        return formatNumber(*number, QStringLiteral("0.00"));
    if (isNamed(p, "Standard") && number)
        return formatNumber(*number, QStringLiteral("#,##0.00"));
    if (isNamed(p, "Percent") && number)
        return formatNumber(*number, QStringLiteral("0.00%"));
    if (isNamed(p, "Scientific") && number) {
        QString s = italian().toString(*number, 'E', 2);
        return s;
    }
    if (isNamed(p, "Yes/No") && number)
        return *number != 0 ? QStringLiteral("Sì") : QStringLiteral("No");
    if (isNamed(p, "True/False") && number)
        return *number != 0 ? QStringLiteral("Vero") : QStringLiteral("Falso");
    if (isNamed(p, "On/Off") && number)
        return *number != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    if (number && !datePattern && !isNamed(p, "General Date") && !isNamed(p, "Short Date")
        && !isNamed(p, "Long Date") && !isNamed(p, "Medium Date") && !isNamed(p, "Long Time")
        && !isNamed(p, "Medium Time") && !isNamed(p, "Short Time"))
        return formatNumber(*number, p);
    if (number && !date)
        date = dateFromSerial(*number);
    if (date) {
        if (isNamed(p, "General Date"))
            return regionalText(*date);
        if (isNamed(p, "Short Date"))
            return date->date().toString(QStringLiteral("dd/MM/yyyy"));
        if (isNamed(p, "Medium Date"))
            return formatDatePattern(*date, QStringLiteral("dd-mmm-yy"));
        if (isNamed(p, "Long Date"))
            return formatDatePattern(*date, QStringLiteral("dddd d mmmm yyyy"));
        if (isNamed(p, "Long Time") || isNamed(p, "Medium Time"))
            return date->time().toString(QStringLiteral("HH:mm:ss"));
        if (isNamed(p, "Short Time"))
            return date->time().toString(QStringLiteral("HH:mm"));
        return formatDatePattern(*date, p);
    }
    return formatText(text, p);
}

double vbVal(const QString& s)
{
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            t += c;
    int i = 0;
    const int n = int(t.size());
    if (n >= 2 && t[0] == u'&') {
        const QChar k = t[1].toUpper();
        int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
        if (base) {
            i = 2;
            qint64 v = 0;
            while (i < n) {
                bool ok = false;
                const int d = QStringView(t).mid(i, 1).toInt(&ok, base);
                if (!ok)
                    break;
                v = v * base + d;
                ++i;
            }
            // VB reads &H values as 16-bit (or 32-bit) two's complement.
            if (v <= 0xFFFF && v > 0x7FFF)
                v -= 0x10000;
            return double(v);
        }
    }
    QString num;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        num += t[i++];
    bool digits = false;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        num += t[i++];
        digits = true;
    }
    if (i < n && t[i] == u'.') {
        num += t[i++];
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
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
        while (j < n && t[j].isDigit() && t[j].unicode() < 128) {
            e += t[j++];
            expDigits = true;
        }
        if (expDigits)
            num += e;
    }
    if (num.endsWith(u'.'))
        num.chop(1);
    return num.toDouble();
}

QString vbStr(double v)
{
    QString s = v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 15);
    s.replace(u'e', u'E');
    // "1E+20" as VB writes it; Qt writes "1e+20".
    return v >= 0 ? u' ' + s : s;
}

double roundHalfEven(double v, int decimals)
{
    if (!std::isfinite(v))
        return v;
    const double scale = std::pow(10.0, decimals);
    const double x = v * scale;
    const double fl = std::floor(x);
    const double diff = x - fl;
    double r;
    if (std::fabs(diff - 0.5) < 1e-9 * std::max(1.0, std::fabs(x)))
        r = std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
    else
        r = std::round(x);
    return r / scale;
}

} // namespace dao::detail
