#pragma once
// The conversions of the VB runtime under Italian regional settings (decimal
// comma, thousands point, day/month/year), whatever the machine's locale:
// Format, Val, CDbl, CStr, CInt, CLng, CCur, CDate, IsNumeric, IsDate, Round.
// Every subsystem formats and parses user-visible numbers and dates here;
// the work is done by the data layer's conversions (platform/dao/jetvalues.h),
// so the program and its SQL functions read and show values alike.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QVariant>

// A currency amount: a fixed-point number with four decimals, as the Currency
// type of the database. Converting a double rounds half to even.
struct Valuta {
    qint64 diecimillesimi = 0;          // the amount times 10,000

    Valuta() = default;
    static Valuta daDouble(double v);   // raises dao::DaoError 6 (overflow) out of range
    double toDouble() const { return double(diecimillesimi) / 10000.0; }
    operator double() const { return toDouble(); }
    bool operator==(const Valuta& o) const { return diecimillesimi == o.diecimillesimi; }
};
Q_DECLARE_METATYPE(Valuta)

namespace vb {

// The regional settings the program assumes.
const QLocale& Italiano();

// VB error numbers raised (as dao::DaoError) by the conversions.
constexpr int ErrOverflow = 6;
constexpr int ErrTypeMismatch = 13;

// VB's Format with a user pattern, Italian separators in the output:
//  numbers: "0" digit, "#" optional digit, "." decimal point, "," thousands
//    grouping, literal text kept; a second section after ";" for negatives,
//    a third for zero. "###,###,###" shows 0 as "" (no digit is required).
//    Rounds half away from zero on the shown decimals, as VB does, on the
//    value's 15 significant digits (2.675 shows 2,68, and so does a computed
//    amount just below the half, 0.023 * 5 shows 0,12).
//    "#,##0," divides by a thousand; "000-000" puts literals between digits.
//  dates: "dd/mm/yyyy", "DD/MM/YYYY", "dd/mm/yy", "hh:nn", "hh:nn:ss",
//    "d", "m", "mmm", "mmmm" (Italian names), "ddd", "dddd", "yyyy"
//    (case-insensitive; "nn" is minutes; "mm" right after "h" is minutes too).
//  named: "Short Date", "Long Date", "General Date", "Standard", "Fixed",
//    "Currency", "Percent", "General Number".
// Null gives "". A text that reads as a number (CDbl) or date (IsDate) is
// formatted as such; any other text comes back unchanged. A date under a
// number pattern shows its serial; True with no pattern shows "Vero".
QString Format(const QVariant& valore, const QString& formato = QString());

// VB's Val: leading blanks skipped, reads an optional sign, digits, one "."
// decimal point and an exponent; stops at the first character that cannot
// continue the number ("12,5" is 12, "12abc" is 12, "abc" is 0). Blanks
// inside the digits are skipped ("1 000" is 1000). "&H1F" and "&O17" are hex
// and octal, as VB's 16- or 32-bit integers ("&HFFFF" is -1).
double Val(const QString& testo);

// VB's IsNumeric under the regional settings ("1.234,5", "-3", " 7 ", "1e3").
bool IsNumeric(const QVariant& valore);

// VB's CDbl under the regional settings: "1.234,5" is 1234.5, "12,5" 12.5,
// booleans -1/0, dates their serial number; Null or a text that is no number
// raises type mismatch (13).
double CDbl(const QVariant& valore);

// Rounded half to even (VB's CInt/CLng); raises overflow (6) out of range
// and type mismatch (13) for Null or a non-number.
qint16 CInt(const QVariant& valore);
qint32 CLng(const QVariant& valore);

// VB's CCur: half to even on the fourth decimal.
Valuta CCur(const QVariant& valore);

// VB's CBool: numbers (0 false), "Vero"/"Falso", "True"/"False"
// (case-insensitive); anything else raises type mismatch.
bool CBool(const QVariant& valore);

// VB's CStr under the regional settings: numbers with a decimal comma and no
// grouping (up to 15 significant digits), dates "dd/mm/yyyy" (with
// " hh:mm:ss" when they have a time), booleans "Vero"/"Falso", Valuta like a
// number. Null raises type mismatch (use ValoreCampo for fields).
QString CStr(const QVariant& valore);

// Dates typed day/month/year ("5/3/2024", "05-03-24", "05/03/2024 10:30").
bool IsDate(const QVariant& valore);
QDateTime CDate(const QVariant& valore);     // raises type mismatch when no date

// VB's Round: half to even at the given decimals; a value that is a half at
// its 15 significant digits is a half (Round(0.023 * 5, 2) is 0.12).
double Round(double valore, int decimali = 0);

} // namespace vb
