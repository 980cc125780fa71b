// The Jet functions that statements call, registered as SQLite functions.
// Numbers written as text are read under the regional settings, as Jet
// reads them; Date values are the ISO texts of the Date columns.

#include "jetfold.h"
#include "jetvalues.h"
#include "storedtext.h"

#include <sqlcipher/sqlite3.h>

#include <QDateTime>

#include <cmath>
#include <limits>
#include <new>
#include <optional>

namespace dao::detail {

namespace {

// The longest text a function builds, in UTF-8 bytes (lower when the
// connection's own limit is lower). A statement that asks for more, such
// as Space(1e12), fails instead of filling the memory.
constexpr qsizetype kTestoMassimo = qsizetype(4) * 1024 * 1024;

// Errors carry the VB error number in brackets, read back by the layer.
void vbError(sqlite3_context* ctx, int number, const char* text)
{
    // The message takes the form "[13] Type mismatch". SQLite copies it while setting the error,
    // so the local buffer may go when the function returns.
    const QByteArray msg = QByteArray("[") + QByteArray::number(number) + "] " + text;
    sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
}
// These shorthands set the call's result but do not leave the calling function: each caller has to
// return straight afterwards, or a later result would replace the error.
void typeMismatch(sqlite3_context* ctx) { vbError(ctx, 13, "Type mismatch"); }
void invalidUseOfNull(sqlite3_context* ctx) { vbError(ctx, 94, "Invalid use of Null"); }
void invalidCall(sqlite3_context* ctx) { vbError(ctx, 5, "Invalid procedure call or argument"); }
void overflow(sqlite3_context* ctx) { vbError(ctx, 6, "Overflow"); }
void outOfStringSpace(sqlite3_context* ctx) { vbError(ctx, 14, "Out of string space"); }

qsizetype maxText(sqlite3_context* ctx)
{
    // A new limit of -1 makes sqlite3_limit report the current value without changing it. The
    // result is never above kTestoMassimo, so lengths checked against it fit the int that SQLite's
    // result calls take.
    const int limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    return limit > 0 ? std::min<qsizetype>(kTestoMassimo, limit) : kTestoMassimo;
}

// A count or position argument as a size: negative stays negative (the
// callers refuse it), anything past `limit` (infinity too) is `limit`.
qsizetype clampedSize(double n, qsizetype limit)
{
    // NaN compares false with everything, so it needs its own test before the others; it counts as
    // `limit`.
    if (std::isnan(n))
        return limit;
    if (n < 0)
        return -1;
    // The comparison comes before the cast because converting a double that qsizetype cannot hold
    // is undefined. With limit 10, a count of 2.9 gives 2 and 1e300 gives 10.
    return n >= double(limit) ? limit : qsizetype(n);
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

QString text(sqlite3_value* v)
{
    // The text is fetched before its length: sqlite3_value_text may convert the value, and
    // sqlite3_value_bytes then measures the converted form.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return storedText(p, sqlite3_value_bytes(v));
}

// The value as VB text: numbers in the regional form.
QString vbText(sqlite3_value* v)
{
    // Whole numbers have no decimal separator and so need no regional form. Null gives a null
    // QString, so callers that must tell Null from an empty text test isNull first.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return regionalText(sqlite3_value_double(v));
    case SQLITE_NULL: return QString();
    default: return text(v);
    }
}

QVariant variant(sqlite3_value* v)
{
    // Keeps the SQLite type in the QVariant, with Null as an invalid one, so that fFormat can hand
    // vbFormat a number as a number and a text as a text.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return qint64(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return text(v);
    }
}

// The value as a number; text converts under the regional settings and an
// ISO date text gives its date serial.
std::optional<double> number(sqlite3_value* v)
{
    // Null and blobs give no value here. Callers that treat Null specially test it beforehand,
    // since an empty optional does not say whether the argument was Null or merely unreadable.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        const QString t = text(v);
        // The order decides ambiguous texts: a regional number wins, then a stored date, then the
        // words for true and false.
        if (auto n = parseRegionalNumber(t))
            return n;
        // The length test guards the access to t[4] and, with the dash, picks out texts shaped
        // like "2024-01-15" before the date parser is tried.
        if (t.size() >= 10 && t[4] == u'-')
            if (auto d = parseStoredDate(t))
                return serialFromDate(*d);
        // True is -1 in VB, not 1, so the word converts to the same number that fCBool and the
        // Is... functions return.
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return -1.0;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0.0;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<QDateTime> dateValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // VB's dates: 1 January 100 to 31 December 9999.
        const double serial = sqlite3_value_double(v);
        // The upper bound is exclusive so that times on the last day still pass: 2958465.75 is
        // 18:00 on 31 December 9999. Written as a negated range, the test also refuses NaN, which
        // fails both comparisons.
        if (!(serial >= -657434.0 && serial < 2958466.0))
            return std::nullopt;
        return dateFromSerial(serial);
    }
    case SQLITE_TEXT: return parseStoredDate(text(v));
    default: return std::nullopt;
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    // A UTF-16 unit is at most three UTF-8 bytes: most texts need no count.
    if (s.size() * 3 > maxText(ctx) && s.toUtf8().size() > maxText(ctx)) {
        outOfStringSpace(ctx);
        return;
    }
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the byte array is
    // destroyed on return.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    // Whole results go back as integers, so 3.0 becomes 3. The bound lies just under 2^53 (about
    // 9.007e15), below which a double holds every whole number exactly. Infinity fails the bound
    // and NaN fails the equality, so both take the double branch and the cast never sees them.
    if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

void resultVariant(sqlite3_context* ctx, sqlite3_value* v) { sqlite3_result_value(ctx, v); }

void resultDate(sqlite3_context* ctx, const QDateTime& dt) { resultText(ctx, isoText(dt)); }

// Reads an argument through `convert` or ends the call with Null (for Null)
// or a type mismatch. Returns false when the result has been set.
template <class T, class Convert>
bool readArg(sqlite3_context* ctx, sqlite3_value* v, T& out, Convert convert)
{
    // On failure `out` is left untouched and the result is already set, so the caller must return
    // at once. Callers that read several arguments chain the calls with ||, which stops at the
    // first failure and keeps its result from being overwritten.
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return false;
    }
    auto r = convert(v);
    if (!r) {
        typeMismatch(ctx);
        return false;
    }
    out = *r;
    return true;
}

bool numArg(sqlite3_context* ctx, sqlite3_value* v, double& out)
{
    return readArg(ctx, v, out, [](sqlite3_value* x) { return number(x); });
}

bool dateArg(sqlite3_context* ctx, sqlite3_value* v, QDateTime& out)
{
    return readArg(ctx, v, out, [](sqlite3_value* x) { return dateValue(x); });
}

// The argument of a conversion: Null is an invalid use of Null, anything
// else that is no number a type mismatch. Returns false when the result has
// been set.
bool convArg(sqlite3_context* ctx, sqlite3_value* v, double& out)
{
    // This differs from numArg in the Null case alone: there Null is the result, here it is error
    // 94. Testing it first means numArg's own Null branch is not reached from here.
    if (isNull(v)) {
        invalidUseOfNull(ctx);
        return false;
    }
    return numArg(ctx, v, out);
}

// A count or a position: a number no smaller than `least`; below it the call
// is invalid. Returns false when the result has been set.
bool countArg(sqlite3_context* ctx, sqlite3_value* v, double& out, double least)
{
    if (!numArg(ctx, v, out))
        return false;
    // The comparison is made on the unrounded number: with `least` 1, a start of 0.5 is refused
    // while 1.9 passes and is later cut to 1.
    if (out < least) {
        invalidCall(ctx);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- functions

void fIIf(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // A Null condition leaves `cond` false and so picks the third argument. Any nonzero number is
    // true, and a text is judged by number(), so "true" works but an unreadable text is a type
    // mismatch. The chosen argument is returned with its SQLite type unchanged.
    bool cond = false;
    if (!isNull(a[0])) {
        auto n = number(a[0]);
        if (!n) {
            typeMismatch(ctx);
            return;
        }
        cond = *n != 0;
    }
    resultVariant(ctx, cond ? a[1] : a[2]);
}

void fNz(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    // Without a replacement value, Null becomes an empty text, not zero. The static empty literal
    // outlives the call, so SQLite need not copy it.
    if (!isNull(a[0]))
        resultVariant(ctx, a[0]);
    else if (argc > 1)
        resultVariant(ctx, a[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fFormat(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    // A missing pattern and a Null pattern are treated alike, as an empty one.
    const QString pattern = argc > 1 && !isNull(a[1]) ? vbText(a[1]) : QString();
    // Three semicolons separate four sections, the fourth being VB's section for Null. With fewer,
    // Null stays Null; with that many, it goes on to vbFormat as an invalid QVariant.
    if (isNull(a[0]) && pattern.count(u';') < 3) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, vbFormat(variant(a[0]), pattern));
}

void fVal(sqlite3_context* ctx, int, sqlite3_value** a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: invalidUseOfNull(ctx); return;
    // A number is its own value (VB would first write it with the regional
    // decimal comma and then stop reading at the comma).
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: resultVariant(ctx, a[0]); return;
    // Texts are read by vbVal rather than number(), so a text that is no number does not end in a
    // type mismatch here.
    default: resultNumber(ctx, vbVal(text(a[0])));
    }
}

void fStr(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double d;
    // The argument is turned into a number first, so a numeric text is read and rewritten, Null
    // stays Null and other texts are a type mismatch. fCStr instead passes texts through as they
    // are and refuses Null.
    if (numArg(ctx, a[0], d))
        resultText(ctx, vbStr(d));
}

void fCStr(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) {
        invalidUseOfNull(ctx);
        return;
    }
    resultText(ctx, vbText(a[0]));
}

void fCDbl(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double n;
    if (!convArg(ctx, a[0], n))
        return;
    // The result is set as a double even when it is whole, unlike resultNumber: 3 becomes 3.0, so
    // a later division in SQL is not done on integers.
    sqlite3_result_double(ctx, n);
}

void fCCur(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double n;
    if (!convArg(ctx, a[0], n))
        return;
    // Currency has four decimals and a tie goes to the even digit: 0.03125 becomes 0.0312, not
    // 0.0313.
    sqlite3_result_double(ctx, roundHalfEven(n, 4));
}

// Lo and Hi are the inclusive bounds of the target type, given for each function in the table of
// registerJetScalarFunctions.
template <qint64 Lo, qint64 Hi>
void fCInteger(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double n;
    if (!convArg(ctx, a[0], n))
        return;
    // Rounding comes before the range test, so the bounds apply to the rounded value. For CInt,
    // 32767.4 becomes 32767 and passes, while 32767.5 becomes 32768 and overflows. Ties go to the
    // even number: 2.5 gives 2 and 3.5 gives 4.
    const double r = roundHalfEven(n, 0);
    // The negated form also sends NaN to the overflow error, before the cast to an integer.
    if (!(r >= double(Lo) && r <= double(Hi))) {
        overflow(ctx);
        return;
    }
    sqlite3_result_int64(ctx, sqlite3_int64(r));
}

void fCBool(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) {
        invalidUseOfNull(ctx);
        return;
    }
    auto n = number(a[0]);
    if (!n) {
        // number() has already tried numbers, dates and the English words; what remains are the
        // Italian words for true and false, compared without regard to case or surrounding blanks.
        const QString t = text(a[0]).trimmed();
        if (t.compare(QLatin1String("vero"), Qt::CaseInsensitive) == 0) {
            sqlite3_result_int(ctx, -1);
            return;
        }
        if (t.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        typeMismatch(ctx);
        return;
    }
    sqlite3_result_int(ctx, *n != 0 ? -1 : 0);
}

void fCDate(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) {
        invalidUseOfNull(ctx);
        return;
    }
    QDateTime d;
    // Texts are read as regional dates here, whereas dateArg would accept the stored form through
    // parseStoredDate. Numbers still go through dateArg as date serials, with its range check.
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        auto p = parseRegionalDate(text(a[0]));
        if (!p) {
            typeMismatch(ctx);
            return;
        }
        d = *p;
    } else if (!dateArg(ctx, a[0], d)) {
        return;
    }
    resultDate(ctx, d);
}

void fInt(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double d;
    // Int goes down to the next whole number and fFix cuts towards zero, so they differ below
    // zero: -2.5 gives -3 here and -2 there.
    if (numArg(ctx, a[0], d))
        resultNumber(ctx, std::floor(d));
}

void fFix(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double d;
    if (numArg(ctx, a[0], d))
        resultNumber(ctx, std::trunc(d));
}

void fAbs(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // Integers are handled apart so that they stay integers and keep all their digits, which a
    // double would lose beyond 2^53.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(a[0]);
        // The smallest 64-bit integer has no positive counterpart, and negating it would overflow.
        // It falls through to the double branch below instead.
        if (i != std::numeric_limits<sqlite3_int64>::min()) {
            sqlite3_result_int64(ctx, i < 0 ? -i : i);
            return;
        }
    }
    double d;
    if (numArg(ctx, a[0], d))
        sqlite3_result_double(ctx, std::fabs(d));
}

void fSgn(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double d;
    if (numArg(ctx, a[0], d))
        sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}

void fRound(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    double d;
    if (!numArg(ctx, a[0], d))
        return;
    int decimals = 0;
    // A Null count of decimals is the same as none given. A negative, unreadable or too large
    // count is an invalid call rather than a type mismatch, and a fraction is cut: 2.7 means 2.
    if (argc > 1 && !isNull(a[1])) {
        auto n = number(a[1]);
        // VB rounds to 22 decimals at most.
        if (!n || !(*n >= 0 && *n <= 22)) {
            invalidCall(ctx);
            return;
        }
        decimals = int(*n);
    }
    const double r = roundHalfEven(d, decimals);
    // The argument's own type picks the result type: an integer rounded to no decimals stays an
    // integer, everything else is returned as a double, even when whole.
    if (decimals == 0 && sqlite3_value_type(a[0]) == SQLITE_INTEGER)
        sqlite3_result_int64(ctx, sqlite3_int64(r));
    else
        sqlite3_result_double(ctx, r);
}

void fMid(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    double start;
    if (!countArg(ctx, a[1], start, 1))
        return;
    const QString s = vbText(a[0]);
    // A length of -1 tells QString::mid to take everything up to the end; it stays so when the
    // third argument is absent or Null.
    qsizetype len = -1;
    if (argc > 2 && !isNull(a[2])) {
        auto n = number(a[2]);
        if (!n || *n < 0) {
            invalidCall(ctx);
            return;
        }
        len = clampedSize(*n, s.size());
    }
    // Positions count from 1 in VB and from 0 in Qt. Clamping to one past the end before
    // subtracting keeps `from` between 0 and s.size(): Mid("abc", 10) clamps 10 to 4, starts at 3
    // and gives an empty text.
    const qsizetype from = clampedSize(start, s.size() + 1) - 1;
    resultText(ctx, s.mid(from, len));
}

// Left(s, n) and Right(s, n): Null stays Null, a negative count is an
// invalid call.
template <bool FromRight>
void fLeftRight(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    double n;
    if (!countArg(ctx, a[1], n, 0))
        return;
    const QString s = vbText(a[0]);
    // A count longer than the text is cut to its length, so Left("abc", 10) is "abc".
    const qsizetype count = clampedSize(n, s.size());
    resultText(ctx, FromRight ? s.right(count) : s.left(count));
}

void fLen(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Numbers are measured in their text form, so Len(1234) is 4. The unit is the UTF-16 code
    // unit: a character outside the basic plane counts as two.
    sqlite3_result_int64(ctx, vbText(a[0]).size());
}

template <int Mode>  // 0 both, 1 left, 2 right
void fTrim(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = vbText(a[0]);
    qsizetype b = 0, e = s.size();
    // Plain spaces are the sole characters removed; tabs and line breaks stay, which
    // QString::trimmed() would also take away. The b < e and e > b tests let a text of nothing but
    // spaces end as an empty one.
    if (Mode != 2)
        while (b < e && s[b] == u' ')
            ++b;
    if (Mode != 1)
        while (e > b && s[e - 1] == u' ')
            --e;
    resultText(ctx, s.mid(b, e - b));
}

void fUCase(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, vbText(a[0]).toUpper());
}

void fLCase(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, vbText(a[0]).toLower());
}

// Position-preserving fold for InStr: each UTF-16 unit folds on its own.
QString foldUnits(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        const char32_t f = foldCodePoint(c.unicode());
        // A combining mark folds to 0 and is kept as it stands rather than dropped, as is a result
        // too wide for one unit. The text therefore keeps its length, and a position found in the
        // folded text is valid in the original too.
        if (f != 0 && f <= 0xFFFF)
            c = QChar(char16_t(f));
    }
    return out;
}

// InStr([start,] s1, s2 [, compare]): compare 0 binary, otherwise text.
void fInStr(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    int idx = 0;
    double start = 1;
    // With three or more arguments the first is the start, so the two texts move up by one; `idx`
    // is where they begin. The four-argument form is the one that can carry a compare mode.
    if (argc >= 3) {
        if (!numArg(ctx, a[0], start))
            return;
        idx = 1;
        if (start < 1) {
            invalidCall(ctx);
            return;
        }
    }
    if (isNull(a[idx]) || isNull(a[idx + 1])) {
        sqlite3_result_null(ctx);
        return;
    }
    bool binary = false;
    if (argc == 4 && !isNull(a[3])) {
        auto n = number(a[3]);
        // A missing, Null or unreadable compare mode leaves the search on text comparison; the
        // number 0 alone makes it binary. fStrComp has the opposite default.
        binary = n && *n == 0;
    }
    QString s1 = vbText(a[idx]);
    QString s2 = vbText(a[idx + 1]);
    if (!binary) {
        s1 = foldUnits(s1);
        s2 = foldUnits(s2);
    }
    // The clamp sits two past the length so that a start beyond the text stays recognisable after
    // the subtraction: for "abc" a start of 9 becomes 5, `from` is 4, which is more than 3, and
    // the answer is 0.
    const qsizetype from = clampedSize(start, s1.size() + 2) - 1;
    if (from > s1.size()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // An empty search text is found where the search starts, so the start position itself is
    // returned.
    if (s2.isEmpty()) {
        sqlite3_result_int64(ctx, from + 1);
        return;
    }
    const qsizetype pos = s1.indexOf(s2, from);
    // indexOf gives -1 when nothing is found and counts from 0; the result is 0 for not found and
    // otherwise counts from 1.
    sqlite3_result_int64(ctx, pos < 0 ? 0 : pos + 1);
}

void fSpace(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double n;
    if (!countArg(ctx, a[0], n, 0))
        return;
    // The size is tested before the text is built: resultText would refuse it too, but only after
    // the memory had been taken.
    if (n > double(maxText(ctx))) {
        outOfStringSpace(ctx);
        return;
    }
    resultText(ctx, QString(qsizetype(n), u' '));
}

void fString(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double n;
    if (!numArg(ctx, a[0], n))
        return;
    // Null as the character gives Null even when the count is negative, since the sign is tested
    // further down.
    if (isNull(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar c;
    // A text supplies its first UTF-16 unit and the rest is ignored; any other value is taken as a
    // character code, reduced modulo 256.
    if (sqlite3_value_type(a[1]) == SQLITE_TEXT) {
        const QString s = text(a[1]);
        if (s.isEmpty()) {
            invalidCall(ctx);
            return;
        }
        c = s[0];
    } else {
        c = QChar(char16_t(sqlite3_value_int(a[1]) % 256));
    }
    if (n < 0) {
        invalidCall(ctx);
        return;
    }
    // The limit is in bytes, so the count is weighted by the character's UTF-8 length: with
    // 4194304 bytes, "a" may repeat that often but "é", two bytes long, 2097152 times.
    if (n * double(QString(c).toUtf8().size()) > double(maxText(ctx))) {
        outOfStringSpace(ctx);
        return;
    }
    resultText(ctx, QString(qsizetype(n), c));
}

void fAsc(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) {
        invalidUseOfNull(ctx);
        return;
    }
    const QString s = vbText(a[0]);
    if (s.isEmpty()) {
        invalidCall(ctx);
        return;
    }
    // The result is the UTF-16 value of the first unit. A number is first written as text, so
    // Asc(7) is the code of the digit "7", 55.
    sqlite3_result_int(ctx, s[0].unicode());
}

void fChr(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double n;
    if (!numArg(ctx, a[0], n))
        return;
    // The range is tested before narrowing to one UTF-16 unit, and the negated form also refuses
    // NaN. A fraction is cut, so 65.9 gives "A".
    if (!(n >= 0 && n <= 0xFFFF)) {
        invalidCall(ctx);
        return;
    }
    resultText(ctx, QString(QChar(char16_t(n))));
}

void fStrComp(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0]) || isNull(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    bool binary = true;
    if (argc > 2 && !isNull(a[2])) {
        auto n = number(a[2]);
        // Binary is the default, and a compare mode that cannot be read as a number keeps it; any
        // nonzero number selects jetCompare, which ignores case and accents.
        binary = !n || *n == 0;
    }
    const QString x = vbText(a[0]), y = vbText(a[1]);
    const int c = binary ? x.compare(y) : jetCompare(x, y);
    // The comparison may return any negative or positive number, but VB callers expect exactly -1,
    // 0 or 1.
    sqlite3_result_int(ctx, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

template <int Part>  // 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second
void fDatePart(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // The part is fixed at compile time, so one body serves the six functions from Year to Second.
    // Null gives Null, and numbers are read as date serials.
    QDateTime d;
    if (!dateArg(ctx, a[0], d))
        return;
    int v = 0;
    switch (Part) {
    case 0: v = d.date().year(); break;
    case 1: v = d.date().month(); break;
    case 2: v = d.date().day(); break;
    case 3: v = d.time().hour(); break;
    case 4: v = d.time().minute(); break;
    default: v = d.time().second(); break;
    }
    sqlite3_result_int(ctx, v);
}

void fWeekday(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    QDateTime d;
    if (!dateArg(ctx, a[0], d))
        return;
    int first = 1;  // vbSunday
    // The first day of the week is taken only from a number between 1 and 7; Null or anything else
    // silently leaves Sunday.
    if (argc > 1 && !isNull(a[1]))
        if (auto n = number(a[1]); n && *n >= 1 && *n <= 7)
            first = int(*n);
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, and adding 1 gives
    // Sunday 1 to Saturday 7.
    const int sundayBased = d.date().dayOfWeek() % 7 + 1;  // Sunday = 1
    // Adding 7 keeps the left side of the remainder from going negative. With Monday as first day
    // (2), a Sunday gives (1 - 2 + 7) % 7 + 1 = 7.
    sqlite3_result_int(ctx, (sundayBased - first + 7) % 7 + 1);
}

void fDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, isoText(QDate::currentDate()));
}

void fNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    QDateTime now = QDateTime::currentDateTime();
    // Milliseconds are dropped, so the time carries whole seconds only.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    resultText(ctx, isoText(now));
}

void fTime(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QTime t = QTime::currentTime();
    // A time without a date is placed on 30 December 1899, day zero of VB's dates, so that its
    // serial is just the fraction of the day.
    resultText(ctx, isoText(QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second()))));
}

void fDateSerial(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double y, m, d;
    if (!numArg(ctx, a[0], y) || !numArg(ctx, a[1], m) || !numArg(ctx, a[2], d))
        return;
    // Beyond these no date of VB's range can come out.
    if (!(std::fabs(y) <= 10000 && std::fabs(m) <= 120000 && std::fabs(d) <= 3650000)) {
        invalidCall(ctx);
        return;
    }
    // Two-digit years are completed with a window: 0 to 29 become 2000 to 2029, and 30 to 99
    // become 1930 to 1999.
    int year = int(y);
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    const QDate base(year, 1, 1);
    if (!base.isValid()) {
        invalidCall(ctx);
        return;
    }
    // Month and day are added as offsets from 1 January, so values outside the calendar roll over.
    // DateSerial(2024, 14, 1) adds 13 months and gives 1 February 2025; DateSerial(2024, 3, 0)
    // reaches 1 March, steps back one day and gives 29 February.
    resultText(ctx, isoText(base.addMonths(int(m) - 1).addDays(qint64(d) - 1)));
}

QDateTime addInterval(const QDateTime& d, const QString& interval, qint64 n, bool& ok)
{
    ok = true;
    const QString i = interval.toLower();
    // Months are "m" and minutes "n". Qt moves a day that the target month lacks to that month's
    // last one, so 31 January 2024 plus one month is 29 February. "d", "y" and "w" all add single
    // days.
    if (i == u"yyyy") return d.addYears(int(n));
    if (i == u"q") return d.addMonths(int(n * 3));
    if (i == u"m") return d.addMonths(int(n));
    if (i == u"d" || i == u"y" || i == u"w") return d.addDays(n);
    if (i == u"ww") return d.addDays(n * 7);
    if (i == u"h") return d.addSecs(n * 3600);
    if (i == u"n") return d.addSecs(n * 60);
    if (i == u"s") return d.addSecs(n);
    // An unknown interval is reported through `ok`; the date is returned unchanged and must not be
    // used as a result.
    ok = false;
    return d;
}

void fDateAdd(sqlite3_context* ctx, int, sqlite3_value** a)
{
    double n;
    QDateTime d;
    if (isNull(a[0])) {
        invalidUseOfNull(ctx);
        return;
    }
    if (!numArg(ctx, a[1], n) || !dateArg(ctx, a[2], d))
        return;
    // No interval of more units than seconds in VB's date range.
    if (!(std::fabs(n) <= 4.0e11)) {
        overflow(ctx);
        return;
    }
    bool ok = false;
    // A fractional count is cut towards zero, so 1.9 adds one unit and -1.9 takes one away.
    const QDateTime r = addInterval(d, vbText(a[0]), qint64(std::trunc(n)), ok);
    if (!ok) {
        invalidCall(ctx);
        return;
    }
    resultDate(ctx, r);
}

void fDateDiff(sqlite3_context* ctx, int, sqlite3_value** a)
{
    QDateTime d1, d2;
    if (isNull(a[0])) {
        invalidUseOfNull(ctx);
        return;
    }
    if (!dateArg(ctx, a[1], d1) || !dateArg(ctx, a[2], d2))
        return;
    const QString i = vbText(a[0]).toLower();
    qint64 r = 0;
    // Years, quarters and months compare calendar numbers, not elapsed time: from 31 December 2023
    // to 1 January 2024 each of the three gives 1. The sign is negative when the second date is
    // the earlier one.
    if (i == u"yyyy")
        r = d2.date().year() - d1.date().year();
    else if (i == u"q")
        r = (d2.date().year() * 4 + (d2.date().month() - 1) / 3) - (d1.date().year() * 4 + (d1.date().month() - 1) / 3);
    else if (i == u"m")
        r = (d2.date().year() * 12 + d2.date().month()) - (d1.date().year() * 12 + d1.date().month());
    else if (i == u"d" || i == u"y")
        r = d1.date().daysTo(d2.date());
    else if (i == u"w")
        r = d1.date().daysTo(d2.date()) / 7;
    else if (i == u"ww")
        r = (d1.date().addDays(-(d1.date().dayOfWeek() % 7)).daysTo(d2.date().addDays(-(d2.date().dayOfWeek() % 7)))) / 7;
    else if (i == u"h")
        r = d1.secsTo(d2) / 3600;
    else if (i == u"n")
        r = d1.secsTo(d2) / 60;
    else if (i == u"s")
        r = d1.secsTo(d2);
    else {
        invalidCall(ctx);
        return;
    }
    sqlite3_result_int64(ctx, r);
}

void fIsNull(sqlite3_context* ctx, int, sqlite3_value** a)
{
    sqlite3_result_int(ctx, isNull(a[0]) ? -1 : 0);
}

void fIsNumeric(sqlite3_context* ctx, int, sqlite3_value** a)
{
    const int t = sqlite3_value_type(a[0]);
    // Asks parseRegionalNumber directly, so the date and true/false readings that number() adds do
    // not make a text numeric here.
    const bool yes = t == SQLITE_INTEGER || t == SQLITE_FLOAT
                     || (t == SQLITE_TEXT && parseRegionalNumber(text(a[0])).has_value());
    sqlite3_result_int(ctx, yes ? -1 : 0);
}

void fIsDate(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // Only texts can qualify: a number is reported as no date even though fCDate would convert it
    // as a serial.
    const bool yes = sqlite3_value_type(a[0]) == SQLITE_TEXT && parseRegionalDate(text(a[0])).has_value();
    sqlite3_result_int(ctx, yes ? -1 : 0);
}

// a & b & c: Null counts as the empty text; all Null gives Null.
void fConcat(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    bool any = false;
    QByteArray out;
    const qsizetype limit = maxText(ctx);
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(a[i])) {
        case SQLITE_NULL:
            // This continues the loop, not the switch, and so skips `any`. An empty text does set
            // it, which is why "" joined with Null gives an empty text while Null joined with Null
            // gives Null.
            continue;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            out += vbText(a[i]).toUtf8();
            break;
        default:
            out.append(reinterpret_cast<const char*>(sqlite3_value_text(a[i])), sqlite3_value_bytes(a[i]));
        }
        // Checking after each piece stops a long chain early, with at most one argument's text
        // beyond the limit in memory.
        if (out.size() > limit) {
            outOfStringSpace(ctx);
            return;
        }
        any = true;
    }
    if (!any)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// The value Jet stores into a number / date column: a regional text
// converts, an empty text is Null, a text that is no number / date fails.
void fStoreNumber(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // Numbers, blobs and Null are stored as they come; conversion concerns texts alone.
    if (sqlite3_value_type(a[0]) != SQLITE_TEXT) {
        resultVariant(ctx, a[0]);
        return;
    }
    const QString t = text(a[0]);
    if (t.trimmed().isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (auto n = parseRegionalNumber(t)) {
        // Whole numbers are stored as integers, so a text reading as 12 and the number 12 end up
        // as the same value.
        resultNumber(ctx, *n);
        return;
    }
    vbError(ctx, 3421, "Data type conversion error.");
}

void fStoreDate(sqlite3_context* ctx, int, sqlite3_value** a)
{
    const int type = sqlite3_value_type(a[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (type == SQLITE_TEXT && text(a[0]).trimmed().isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Texts are read under the regional settings and numbers as date serials. Either way the
    // column receives the ISO form, which the date functions read back through parseStoredDate.
    auto d = type == SQLITE_TEXT ? parseRegionalDate(text(a[0])) : dateValue(a[0]);
    if (!d) {
        vbError(ctx, 3421, "Data type conversion error.");
        return;
    }
    resultDate(ctx, *d);
}

// First / Last aggregates: the value of the first / last row of the group.
struct FirstLastState {
    // A copy owned by this state: aggStep makes it, and either the next aggStep of Last or
    // aggFinal frees it.
    sqlite3_value* value;
    // Tells a group that has had no row from one whose value is Null, because Null rows count as
    // first or last like any other.
    bool set;
};

template <bool Last>
void aggStep(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // SQLite allocates this block on the first call for a group and fills it with zeros, so `set`
    // starts false without any initialisation; later calls return the same block.
    auto* st = static_cast<FirstLastState*>(sqlite3_aggregate_context(ctx, sizeof(FirstLastState)));
    if (!st)
        return;
    if (st->set && !Last)
        return;
    if (st->set)
        sqlite3_value_free(st->value);
    // The argument is valid only during this call, so keeping it until the end of the group takes
    // a copy.
    st->value = sqlite3_value_dup(a[0]);
    st->set = true;
}

void aggFinal(sqlite3_context* ctx)
{
    // A size of 0 asks for the existing block without creating one, so a group with no rows yields
    // no state and the result is Null.
    auto* st = static_cast<FirstLastState*>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->set) {
        sqlite3_result_null(ctx);
        return;
    }
    // sqlite3_result_value copies the value, so the state's own copy can be freed right after, but
    // not before.
    sqlite3_result_value(ctx, st->value);
    sqlite3_value_free(st->value);
    st->set = false;
}

struct Fn {
    const char* name;
    // The exact argument count, or -1 for any number. A function with optional arguments has one
    // entry per count, and its body looks at argc.
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    // Lets SQLite reuse the result for equal arguments within a statement; it must be false for
    // whatever reads the clock.
    bool deterministic;
};

// Every function runs behind this: an exception must never unwind through
// the engine's C frames, so it becomes the call's error.
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The user data is the function's row in the table of registerJetScalarFunctions, which is how
    // one callback serves them all.
    const auto* f = static_cast<const Fn*>(sqlite3_user_data(ctx));
    try {
        f->fn(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (...) {
        vbError(ctx, 5, "Invalid procedure call or argument");
    }
}

} // namespace

void registerJetScalarFunctions(sqlite3* db)
{
    // Static because SQLite keeps a pointer to each row for as long as the function is registered;
    // a local table would leave guarded with dangling pointers.
    static const Fn fns[] = {
        {"IIf", 3, fIIf, true},
        {"Nz", 1, fNz, true}, {"Nz", 2, fNz, true},
        {"Format", 1, fFormat, true}, {"Format", 2, fFormat, true},
        {"Val", 1, fVal, true},
        {"Str", 1, fStr, true},
        {"CStr", 1, fCStr, true},
        {"CDbl", 1, fCDbl, true}, {"CSng", 1, fCDbl, true}, {"CCur", 1, fCCur, true},
        {"CLng", 1, fCInteger<-2147483648LL, 2147483647LL>, true},
        {"CInt", 1, fCInteger<-32768, 32767>, true},
        {"CByte", 1, fCInteger<0, 255>, true},
        {"CBool", 1, fCBool, true},
        {"CDate", 1, fCDate, true}, {"CVDate", 1, fCDate, true},
        {"Int", 1, fInt, true}, {"Fix", 1, fFix, true},
        {"abs", 1, fAbs, true}, {"Sgn", 1, fSgn, true},
        {"JetRound", 1, fRound, true}, {"JetRound", 2, fRound, true},
        {"Mid", 2, fMid, true}, {"Mid", 3, fMid, true},
        {"JetLeft", 2, fLeftRight<false>, true}, {"JetRight", 2, fLeftRight<true>, true},
        {"Len", 1, fLen, true},
        {"trim", 1, fTrim<0>, true}, {"ltrim", 1, fTrim<1>, true}, {"rtrim", 1, fTrim<2>, true},
        {"UCase", 1, fUCase, true}, {"LCase", 1, fLCase, true},
        {"JetInStr", 2, fInStr, true}, {"JetInStr", 3, fInStr, true}, {"JetInStr", 4, fInStr, true},
        {"Space", 1, fSpace, true}, {"String", 2, fString, true},
        {"Asc", 1, fAsc, true}, {"Chr", 1, fChr, true},
        {"StrComp", 2, fStrComp, true}, {"StrComp", 3, fStrComp, true},
        {"Year", 1, fDatePart<0>, true}, {"Month", 1, fDatePart<1>, true},
        {"Day", 1, fDatePart<2>, true}, {"Hour", 1, fDatePart<3>, true},
        {"Minute", 1, fDatePart<4>, true}, {"Second", 1, fDatePart<5>, true},
        {"Weekday", 1, fWeekday, true}, {"Weekday", 2, fWeekday, true},
        {"JetDate", 0, fDate, false}, {"Now", 0, fNow, false}, {"JetTime", 0, fTime, false},
        {"DateSerial", 3, fDateSerial, true},
        {"DateAdd", 3, fDateAdd, true}, {"DateDiff", 3, fDateDiff, true},
        {"JetIsNull", 1, fIsNull, true},
        {"IsNumeric", 1, fIsNumeric, true}, {"IsDate", 1, fIsDate, true},
        {"JetConcat", -1, fConcat, true},
        {"JetStoreNumber", 1, fStoreNumber, true}, {"JetStoreDate", 1, fStoreDate, true},
    };
    // SQLite picks an entry by name, ignoring case, and by argument count. "abs" and the
    // one-argument trims thus replace the built-in functions on this connection, while trim with
    // two arguments remains SQLite's own.
    for (const Fn& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args,
                                   SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   const_cast<Fn*>(&f), guarded, nullptr, nullptr, nullptr);
    // An aggregate passes no scalar callback but a step and a final one. These bypass guarded, as
    // they need no table row and call only SQLite's C interface.
    sqlite3_create_function_v2(db, "First", 1, SQLITE_UTF8, nullptr, nullptr, aggStep<false>, aggFinal, nullptr);
    sqlite3_create_function_v2(db, "Last", 1, SQLITE_UTF8, nullptr, nullptr, aggStep<true>, aggFinal, nullptr);
}

} // namespace dao::detail
