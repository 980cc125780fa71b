#pragma once
// The cost sheet of a cost analysis as plain data: 77 rows of three cell
// texts (caption, amount, percentage or section total) and the fifteen
// result captions of the window, with the rules the window applies to it:
// which cells take input, what a typed character does, the two amount
// forms, the computation of the four cost levels and their shares, the
// turnover box, the blank sheets and the rows of the report work table.
//
// Amounts are held as their shown text, as the user reads them, and are read
// back as numbers under the Italian regional settings whenever a total is
// taken: a carried total is therefore rounded to whole units before the next
// section adds its items, exactly as the user sees it on the sheet.
//
// Sections: 1 direct costs (rows 0-16, total in (16, 2)), 2 indirect costs
// (18-32, total (32, 2)), 3 general expenses (34-64, total (64, 2)), 4 imputed
// costs (66-76, total (76, 2), the base "D" of the shares).

#include "services/RegolaNumero.h"

#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace analysis {

constexpr int kRighe = 77;
constexpr int kColonne = 3;
constexpr int kEtichette = 15;      // Label2(0) .. Label2(14)

// What a row of the sheet holds.
enum class TipoRiga {
    Intestazione,     // section heading band
    Subtotale,        // sum of a group of items below it
    Riporto,          // the previous section's total carried forward
    Voce,             // fixed caption, amount typed in column 1
    VocePersonale,    // caption and amount both typed
    TotaleSezione,    // section total, in column 2
    Vuota,            // separator
};

struct DescrizioneRiga {
    TipoRiga tipo = TipoRiga::Vuota;
    int voce = 0;             // message entry of the caption, 0 for none
    int sezione = 0;          // 1 .. 4
    bool grassetto = false;   // caption and amount in bold
};

// The row table of the sheet (rows 0 .. 76).
DescrizioneRiga Riga(int riga);
// The caption the sheet's build writes into column 0 (the message entry's
// text in the current language; "" for custom and blank rows).
QString DidascaliaRiga(int riga);

// Whether the user may type into the cell.
bool CellaModificabile(int colonna, int riga);

struct Cella {
    int Riga = 0;
    int Colonna = 0;
};
// Every editable cell, by row and, within a row, column 0 before column 1
// (71 cells).
QVector<Cella> CostruisciArryCelle();
// The position of the cell in the list, -1 when it is not there.
int TrovaCellaInArry(const QVector<Cella>& celle, int colonna, int riga);
// The cells stored for an analysis, in the order they are written: column 0
// from the top, then column 1.
QVector<Cella> CelleDaSalvare();

// ---- number forms (a cell's number read by NumeroDigitato; a text that is
// no number passes unchanged through both amount forms)
// The typing form "############": digits only, whole, 0 as "".
QString FormatoDigitazione(const QString& testo);
// The reading form "###,###,###,###": digit groups, whole, 0 as "".
QString FormatoRaggruppato(const QString& testo);
// The text of a computed amount: whole with digit groups under comma
// settings ("###,###,###,##0"), two decimals where the plain text of the
// value holds a point.
QString TestoImporto(double valore);
// A share: "##0.00" (no per-cent sign).
QString TestoQuota(double valore);
// A share in the percentage column: "##0.00 %" right-aligned in 8
// characters ("" gives 8 blanks).
QString PercentualeAllineata(const QString& testo);
// The value of a cell text: its number under the regional settings, 0 for
// anything else (empty, a lone sign, a caption).
double ImportoCella(const QString& testo);
// The figure of a typed amount as the sheet computes with it: the cell's
// number in whole units, halves away from zero, as the cell shows it once
// left and as it is stored (0 for anything that is no number).
double ImportoVoce(const QString& testo);
// The rule of the turnover box: a figure with decimals, never negative, no
// larger than a box takes.
RegolaNumero RegolaFatturato();
// The turnover box's text as a number (blank, no number or a figure the
// box's rule refuses: 0).
double ValoreFatturato(const QString& testo);
// The turnover stored for an analysis: the box's text read as a number, to
// the cents the box shows (blank: 0).
double FatturatoDaSalvare(const QString& testo);
// A stored turnover as the box shows it: digit groups, two decimals when it
// has a fraction (with the 0 before the comma below 1), "" for 0.
QString TestoFatturato(double valore);
// The profit label: the turnover less the economic-technical cost, to the
// cent, with its decimals when it has any.
QString TestoUtile(double valore);

// The rule of an amount cell: whole units, with a sign. A decimal
// separator typed there is refused in words, as in every box of whole
// numbers, never rounded away: the sheet's rounding is for the figures
// written by the program (a stored amount loaded, a computed total).
RegolaNumero RegolaImporto();

// ---- typing into a cell
struct EsitoTasto {
    QString testo;            // the cell's text after the key
    bool cambiato = false;    // the text changed (Salva and Undo go on)
    bool avanza = false;      // Enter or Tab: move to the next editable cell
    int messaggio = 0;        // a separator refused: the message that says why (960 in an amount)
    // a key past the cell's length refused: the length, and the text it
    // would have left (said in words, never dropped without one)
    int oltreLunghezza = 0;
    QString oltre;
};
// The rule of one typed character code k on the cell (riga, colonna)
// holding `testo`. A cell that is not editable takes nothing.
EsitoTasto TastoCella(int colonna, int riga, const QString& testo, int k);
// The longest custom caption (the stored value's size).
constexpr int kLunghezzaDidascalia = 255;
// A key typed past it, refused in words naming the row by its number (its
// caption is what is being typed).
constexpr int MsgDidascaliaPiena = 1193;
// The longest amount typed in a cell: every figure a double holds exactly,
// and grouped for the report it still fits the stored value.
constexpr int kLunghezzaImporto = 15;

// The key rule of the turnover box: the character the box takes for k
// (0: dropped). Digits and Backspace pass; "," and "." become "," unless
// the text already holds a comma outside the selection being replaced.
int TastoFatturato(const QString& testoRestante, int k);

// ---- the sheet
struct EsitoFatturato {
    QString testo;            // the box's new text
    QString doruVaze;         // Label2(4)
    QString utile;            // Label2(5)
    QString beverage;         // Label2(14)
};

class FoglioAnalisi {
public:
    FoglioAnalisi();

    QString& cella(int riga, int colonna) { return m_celle[riga][colonna]; }
    const QString& cella(int riga, int colonna) const { return m_celle[riga][colonna]; }
    QString& etichetta(int i) { return m_etichette[i]; }
    const QString& etichetta(int i) const { return m_etichette[i]; }

    // The blank sheets: 1 the zero sheet of a new analysis (labels "0"), 3
    // the empty sheet without an analysis (labels ""). Captions of fixed
    // rows, section headings and the heading of column 2 are kept.
    void Azzera(int modo);

    // Recomputes totals, shares, the fifteen labels and whether the
    // food-cost default can be taken from the screen, from the amounts and
    // the turnover box's text.
    void AggiornaAnalisi(const QString& fatturato);

    // Leaving the turnover box: its text shown again and the three turnover
    // labels (food cost, profit, beverage cost) from the totals of the last
    // computation and the section-4 total on the sheet.
    EsitoFatturato LasciaFatturato(const QString& fatturato) const;

    double TotaleMateriePrime = 0;
    double TotaleDoru = 0;
    double TotaleBeverage = 0;
    // The food cost on screen is not 0 (the DoruVaze command is on).
    bool DoruVazeAttivo = false;

private:
    std::array<std::array<QString, kColonne>, kRighe> m_celle;
    std::array<QString, kEtichette> m_etichette;
};

// Whether a caption turns the DoruVaze command on: read as a plain number
// with a decimal point (so "0,75" counts as 0), not 0.
bool DoruVazeDaEtichetta(const QString& etichetta);

// ---- the report work table
struct RigaReport {
    int riga = 0;
    std::optional<QString> c1, c2, c3;   // a column left out is never written
    bool ogniVolta = true;               // false: written only when the row is missing
};

// The texts of the heading block that come from the window.
struct TestiReport {
    QString descrizione;        // txt1(0)
    QString fatturato;          // txt1(1), as shown
    QString titoloFatturato, titoloUtile, titoloDoruVaze, titoloBeverage;
    QString costoPrimo, costoProduzione, costoComplessivo, costoEconomico;
    std::array<QString, 4> spiegazioni;   // Label1(5) .. Label1(8)
};
// The 94 rows of an analysis in the report table: the heading block (-17 ..
// -1), then the sheet rows 0 .. 76.
QVector<RigaReport> RigheReport(const FoglioAnalisi& foglio, const TestiReport& testi);

} // namespace analysis
