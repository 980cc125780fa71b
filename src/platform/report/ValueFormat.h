#pragma once
// How the reports show values: always with Italian separators ("1.234,50",
// dates day/month/year), whatever the machine's locale.

#include <QLocale>
#include <QString>
#include <QVariant>

namespace report {

struct FormatOptions {
    int moneyDecimals = 2;      // decimals of the base currency ("money" format)
    int costDecimals = 3;       // decimals of a list's row costs ("cost" format)
};

const QLocale& italian();

// A value as text.
//  - empty pattern: text as it is; whole numbers without grouping ("1234");
//    other numbers with a decimal comma and up to 15 significant digits;
//    dates "dd/MM/yyyy" (with " hh:mm" when they have a time); booleans "Sì"/"No".
//  - named patterns: "money" (grouping and the currency's decimals),
//    "cost" (grouping and the decimals of a list's row costs),
//    "integer" ("#,##0"), "date", "datetime", "time", "yesno" ("Sì"/"No"),
//    "check" ("X" or nothing), "upper", "lower".
//  - a number pattern for numbers, read as the program's Format reads it
//    (platform/dao/jetvalues.h): "0" a digit, "#" an optional digit, ","
//    grouping, "." the decimal point, "%" multiplies by 100, quoted text and
//    other characters kept as they are (a minus sign goes before them);
//    sections "pos;neg;zero". Halves round away from zero on the 15
//    significant digits of the value. The output uses "." for grouping and
//    "," for decimals.
//  - any other pattern for dates: a Qt date pattern ("dd/MM/yyyy",
//    "d MMMM yyyy") with Italian month and day names.
// Null is always "".
QString formatValue(const QVariant& value, const QString& pattern,
                    const FormatOptions& options = FormatOptions());

// A number with a number pattern (see above).
QString formatNumber(double value, const QString& pattern);

// The numeric value of a variant: numbers, booleans (true is -1, as the
// database stores it) and texts written with a decimal point. ok is false
// for anything else.
double toNumber(const QVariant& value, bool* ok = nullptr);

bool isNumeric(const QVariant& value);
bool isDateValue(const QVariant& value);
QDateTime toDateTime(const QVariant& value);

} // namespace report
