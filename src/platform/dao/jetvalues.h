#pragma once
// Value conversions as Jet and VB make them under Italian regional settings:
// regional numbers and dates, date serials, VB's Format patterns, Val, Str,
// CStr, CDbl, CDate and rounding. The data layer converts field values and
// runs its SQL functions with them; the program's own VB-style helpers call
// the same functions, so a value reads and shows alike on both sides.

#include "dao.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;

namespace dao {

const QLocale& italian();

// How a point between digits reads in a regional number text.
enum class PointReading {
    // VB's CDbl and IsNumeric: a point among the integer digits is a
    // thousands point wherever it stands ("12.5" is 125, "1.2.3" is 123).
    Grouping,
    // Jet writing into a number column: points that group thousands
    // ("1.234.567") are thousands points; a lone point that does not
    // ("12.5", ".5"), or that follows a leading 0 ("0.500": no figure in
    // thousands begins with a 0), is the decimal point, so a price typed
    // with a point is not stored ten or a thousand times larger.
    DecimalUnlessGrouped,
};

// "1.234,5", "-12,5", "12", "1,5E3" -> number, reading points as `points`
// says. Blanks around are ignored; anything else after the number refuses it.
std::optional<double> parseRegionalNumber(const QString& text,
                                          PointReading points = PointReading::DecimalUnlessGrouped);

// Day first: "05/03/2024", "5/3/24", "5/3/4", "05-03-2024", "05.03.2024"
// (a separator of the three, even mixed) and "5/3" (this year); year first
// "2024-03-05" or "2024/03/05"; each with an optional " hh:mm[:ss]" ("T"
// before the time as well); a time alone "10:30[:15]". Two-digit years below
// 30 are 20xx. A point-separated pair without a year is a decimal number, not
// a date; a three-digit year is refused.
std::optional<QDateTime> parseRegionalDate(const QString& text);

// ISO text as stored in Date columns: date only when the time is midnight.
QString isoText(const QDateTime& dt);
QString isoText(const QDate& d);
// A stored Date column text (ISO, or any text parseRegionalDate reads).
std::optional<QDateTime> parseStoredDate(const QString& text);

// VB's date serial (days since 30/12/1899, fraction = time of day; a
// negative serial counts its fraction forward from its whole day). A serial
// becomes a time rounded to the second, as VB shows it.
QDateTime dateFromSerial(double serial);
double serialFromDate(const QDateTime& dt);

// CStr under Italian settings: 1234,5 (no grouping, 15 significant digits),
// whole numbers exactly, dates dd/MM/yyyy (with " HH:mm:ss" when they have a
// time; a time alone on 30/12/1899 as HH:mm:ss), booleans Vero/Falso, Null
// and an infinity or NaN the empty text.
QString regionalText(const QVariant& v);
// A number as regionalText writes it, but in full: the decimal comma, no
// thousands points, 15 significant digits, never the exponent form
// ("0,00000001", not "1E-08"). Empty for an infinity.
QString fullNumberText(double v);

// VB's CDbl of a value: numbers, booleans -1/0, dates their serial, texts
// under the regional settings and the words Vero/True, Falso/False; nullopt
// where VB raises type mismatch (Null, any other text or type).
std::optional<double> vbNumber(const QVariant& v, PointReading points = PointReading::Grouping);
// VB's IsNumeric: a number, a boolean, or a text vbNumber reads as a number.
bool vbIsNumeric(const QVariant& v, PointReading points = PointReading::Grouping);
// VB's CDate: dates; texts that read as a date or else as a number (its
// serial); numbers and booleans as serials. nullopt for Null and the rest.
std::optional<QDateTime> vbDate(const QVariant& v, PointReading points = PointReading::Grouping);
// VB's IsDate: a valid date or time, or a text that reads as a date.
bool vbIsDate(const QVariant& v);

// VB Format(value, pattern) with Italian separators in the output.
// Numbers: "0" digit, "#" optional digit, "." decimal point, "," thousands
// grouping between digit placeholders and a division by a thousand right
// before the point or the end; "%" multiplies by 100; quoted text, "\x" and
// other characters are literals (between the integer placeholders, as in
// "000-000", the digits fill around them); sections after ";" for
// negatives, zero and Null. Halves round away from zero on the digits
// roundedDigits reads (2.675 shows 2,68, a computed 0.023 * 5 shows 0,12);
// an infinity or NaN shows nothing.
// Dates: d dd ddd dddd ddddd dddddd, m mm mmm mmmm ("m" after an hour is
// minutes), yy yyyy, y (day of the year), h hh, n nn, s ss, w ww, q, c,
// AM/PM (case-insensitive letters, Italian names). Named formats: General
// Number, Currency, Fixed, Standard, Percent, Scientific, Yes/No,
// True/False, On/Off, General/Long/Medium/Short Date, Long/Medium/Short Time.
// Texts: "@" (a character or a blank), "&" (a character or nothing), "<" and
// ">" (case). A text that reads as a number (under `points`) or a date is
// formatted as one; any other text comes back as it is, except through a
// text pattern. A date under a number pattern shows its serial.
QString vbFormat(const QVariant& value, const QString& pattern,
                 PointReading points = PointReading::DecimalUnlessGrouped);

// VB Val: blanks anywhere skipped, '.' decimal point, stops at the first
// character that cannot continue a number ("12,5" is 12); "&H" and "&O"
// read hex and octal as VB's 16- or 32-bit integers (&HFFFF is -1).
double vbVal(const QString& text);

// VB Str: leading blank for non-negative numbers, '.' decimal point.
QString vbStr(double v);

// The digits of |v| rounded to `decimals` fraction digits as a user reads
// the value: on its 15 significant digits, as VB converts a number, so a
// computed 0.023 * 5 (0.11499999999999999 in binary) rounds as the 0.115 it
// shows, and 0.00015 as the half it is although its binary value lies just
// below. Where the rounding keeps all 15 of them, the value is not cut at 15:
// a 16th or 17th digit and the digits of values from 1e15 up stay as the
// shortest text that reads back as the value has them. The integer digits
// come without leading zeros (empty for zero), then exactly `decimals`
// fraction digits.
enum class Half { ToEven, AwayFromZero };
struct RoundedDigits {
    QString intDigits;
    QString fracDigits;
};
RoundedDigits roundedDigits(double v, int decimals, Half half);

// The value of roundedDigits with v's sign (a negative count counts as 0);
// infinities and NaN come back as they are.
double roundDecimal(double v, int decimals, Half half);

// VB's Round, CCur, CInt, CLng: half to even at the given number of decimals
// (a negative count counts as 0), on the digits roundedDigits reads.
double roundHalfEven(double v, int decimals = 0);

} // namespace dao

namespace dao::detail {

// Registers the scalar and aggregate Jet functions on a connection.
void registerJetScalarFunctions(sqlite3* db);

} // namespace dao::detail
