#pragma once
// Value conversions as Jet and VB make them under Italian regional settings:
// regional numbers and dates, VB's Format patterns, Val, Str, CStr.

#include "dao.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;

namespace dao::detail {

const QLocale& italian();

// "1.234,5", "-12,5", "12" -> number. A text with a decimal point and no
// valid Italian grouping ("12.5") is read with the point as decimal
// separator rather than as a thousands point. Blanks around are ignored.
std::optional<double> parseRegionalNumber(const QString& text);

// "05/03/2024", "5/3/24", "05-03-2024", "05.03.2024" (day first), with an
// optional "hh:mm[:ss]"; ISO "2024-03-05[THH:mm:ss]"; a time alone.
std::optional<QDateTime> parseRegionalDate(const QString& text);

// ISO text as stored in Date columns: date only when the time is midnight.
QString isoText(const QDateTime& dt);
QString isoText(const QDate& d);
// A stored Date column text (ISO, or any text parseRegionalDate reads).
std::optional<QDateTime> parseStoredDate(const QString& text);

// VB's date serial (days since 30/12/1899, fraction = time of day).
QDateTime dateFromSerial(double serial);
double serialFromDate(const QDateTime& dt);

// CStr under Italian settings: 1234,5 (no grouping), dates dd/MM/yyyy.
QString regionalText(const QVariant& v);

// VB Format(value, pattern) with Italian separators.
QString vbFormat(const QVariant& value, const QString& pattern);

// VB Val: leading blanks skipped, blanks inside ignored, '.' decimal point,
// stops at the first character that cannot continue a number; &H / &O.
double vbVal(const QString& text);

// VB Str: leading blank for non-negative numbers, '.' decimal point.
QString vbStr(double v);

// Round half to even at the given number of decimals (VB's Round / CLng).
double roundHalfEven(double v, int decimals = 0);

// Registers the scalar and aggregate Jet functions on a connection.
void registerJetScalarFunctions(sqlite3* db);

} // namespace dao::detail
