#pragma once
// How the list computation reads numbers. The shopping and issue lists read
// every field as the text the user would see (Italian settings: decimal
// comma) and turn that text into a number one of two ways; which one a step
// uses decides its result, so each reading has a name here:
//
//   NumeroIniziale  the leading number, "." the only decimal point: the
//                   text "250,4" reads 250, "abc" reads 0 (VB's Val)
//   Locale          the regional conversion: "250,4" reads 250.4; a text
//                   that is no number, the empty one included, fails
//   LocaleOZero     the same, the empty text read as 0
//   Intero          whole-number rounding, halves to the even neighbour
//   Diretto         a field read as a number itself; Null fails
//
// Failures are dao::DaoError, as every failure of the computation.

#include <QString>
#include <QVariant>

namespace lists {

// The text of a field value under the regional settings; "" for Null.
QString Testo(const QVariant& valore);

double NumeroIniziale(const QString& testo);
double Locale(const QString& testo);
double LocaleOZero(const QString& testo);
double Intero(double valore);

// The same readings of a field's value, as they read its text: a number is
// read from its 15 significant digits without building the regional text
// (the list reads thousands of fields); any other value through its text.
double NumeroIniziale(const QVariant& valore);
double Locale(const QVariant& valore);          // Null fails, as the empty text does
double LocaleOZero(const QVariant& valore);

// A value written with a pattern of `decimali` decimals ("0", "0.0000",
// or a currency mask) and read back: rounded on its 15 significant digits,
// halves away from zero.
double Arrotonda(double valore, int decimali);

// VB's Int: the greatest whole number not above the value.
double Int(double valore);

// A field read directly: its number (a text under the regional settings),
// or the error VB gives for Null (94, "Invalid use of Null").
double Diretto(const QVariant& valore);
// The same as text: Null fails.
QString DirettoTesto(const QVariant& valore);

// The value written as text and read back by the regional conversion, as a
// running total kept in a work-table row is: rounded to the 15 significant
// digits the text shows.
double Quindici(double valore);

// a / b, failing with "Division by zero" (11) when b is 0: a double would
// give an infinity that ends up printed as a quantity.
double Dividi(double a, double b);

} // namespace lists
