#pragma once
// The figures of the monthly covers sheet, apart from any window: the month's
// length, the cell format, the day totals, the month totals, the counted days
// and the two daily averages.
//
// The grid holds, for each day, two whole-number figures for each of seven
// kinds of service (columns 1-14, first figure in the odd column, second in
// the even one) and the day's two totals (columns 15 and 16); the last row
// holds the totals of the month.

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace sheets {

constexpr int kColonneServizi = 14;   // grid columns 1-14: the typed figures
constexpr int kColonneValori = 16;    // with the two day totals
constexpr int kCifrePrimo = 5;        // most digits of a first figure (odd columns)
constexpr int kCifreSecondo = 7;      // most digits of a second figure (even columns)

// Days of the month: February has 29 in every year divisible by 4 (no
// century rule, so February 2100 has 29 days too).
int GiorniDelMese(int anno, int mese);

// The year box's text as a year: digits only, at most four, nothing else.
// An empty or non-numeric text is no year.
std::optional<int> AnnoDaTesto(const QString& testo);

// A figure as the grid shows it: "###,###" (thousands point, no decimals,
// zero as an empty cell).
QString FormatoCella(double valore);
// The averages as their labels show them.
QString FormatoMedia1(double valore);   // "###,###,##0.00"
QString FormatoMedia2(double valore);   // "###,###,##0"

// The value of a cell: its number as every number box reads it
// (NumeroDigitato: thousands points understood); an empty cell, or a text
// that is no number, counts 0.
double ValoreCella(const QString& testo);

// What a recomputation writes: for each day the two day totals, the totals
// row (16 columns), the counted days and the texts of the three labels.
struct TotaliCoperti {
    QVector<std::array<double, 2>> totaliGiorno;   // per day: column 15, column 16
    std::array<double, kColonneValori> totaliMese{};  // the totals row, columns 1-16
    int giorniContati = 0;
    QString etichettaGiorni;   // label 2: the counted days ("0" when none)
    QString etichettaMedia1;   // label 1: "" when no day counts
    QString etichettaMedia2;   // label 3: "" when no day counts
};

// Recomputes from the day rows: each row holds the texts of columns 1-14 (a
// shorter row counts its missing cells empty). A day counts when any of its
// 14 cells holds text, one that reads as zero too.
TotaliCoperti CalcolaTotali(const QVector<QStringList>& righeGiorno);

// The number a label or a cell holds as it is shown (Italian separators); 0
// for an empty text or one that is no number.
double NumeroMostrato(const QString& testo);

} // namespace sheets
