#pragma once
// The rule of a figure typed into a box: its range, its decimals, how its
// text reads and the words of its refusal. A value, naming no widget: the
// number box (CasellaNumero), the grid cells (CelleNumero), the costing and
// every save that checks a figure without a window share it.

#include <QString>
#include <QStringList>

#include <optional>

// The largest figure a box takes: it shows in full in the program's boxes and
// columns, and stays a currency amount after any conversion into another
// currency.
inline constexpr double MassimoCifra = 999999999.0;
// The characters a number box holds: every figure its rule takes, typed in
// full with its thousands points, its sign and its decimals
// ("-999.999.999,999999"). A key or a paste past them is refused in words.
inline constexpr int LunghezzaCifraCasella = 19;

struct RegolaNumero {
    bool decimali = true;            // takes the decimal comma
    bool segno = false;              // takes a sign in front
    double minimo = 0;
    double massimo = MassimoCifra;
    // The decimals the box takes, those it shows the figure with (a money
    // amount: the base currency's), -1 for as many as typed. A figure typed
    // or pasted with more is refused in words (RifiutoDecimali), never
    // rounded: what is typed is what is costed, stored and shown again.
    int cifreDecimali = -1;
    // The figure cannot be left out (a row's quantity): its refusal asks for
    // a figure, never offers the empty box.
    bool obbligatoria = false;

    // The rules the windows use most.
    static RegolaNumero Importo(int cifre = -1)                           // a price, a cost, a weight
    {
        RegolaNumero r;
        r.cifreDecimali = cifre;
        return r;
    }
    static RegolaNumero Intero(double massimo = MassimoCifra) { return {false, false, 0, massimo, -1, false}; }
    // Portions or covers: whole, at least one, three digits at most.
    static RegolaNumero Porzioni() { return {false, false, 1, 999, -1, false}; }
    static RegolaNumero Percentuale() { return {true, false, 0, 100, -1, false}; }   // a discount, a waste share
    // A food cost: the cost's share of the price. A kitchen may sell below
    // cost (a promotion, a staff meal): the share is then above 100, and is
    // stored as it is worked out from the price, or as typed, up to the
    // largest figure a box takes. The one rule of every window that prices
    // against a cost; beyond it the save names the price it comes from.
    static RegolaNumero DoruVaze() { return {true, false, 0, MassimoCifra, -1, false}; }
    static RegolaNumero ConSegno(bool decimali = true) { return {decimali, true, -MassimoCifra, MassimoCifra, -1, false}; }
};

// What a text is under a rule.
enum class StatoNumero { Vuota, Valida, Malformata, FuoriLimiti };

// The state of `testo` under `regola`. Text that is no number (a lone comma,
// "1.2.3", a letter) is Malformata; a number outside the range FuoriLimiti.
StatoNumero StatoTesto(const QString& testo, const RegolaNumero& regola);

// Whether a text may stand in a box while a figure is being typed in it
// (digits, the separators, a sign in front where the rule takes one).
bool TestoAmmesso(const QString& testo, const RegolaNumero& regola);

// A caption read as a box's name: no "&", no trailing ":", one line.
QString PulisciDidascalia(QString testo);

// The refusals of a figure that cannot be left out, in place of 957 and
// 964 (which offer the empty box).
constexpr int MsgNonNumeroObbligatoria = 1176;
constexpr int MsgFuoriLimitiObbligatoria = 1177;

// The refusal of `testo` in the box named `nome`: 957 (no number) or 964
// (out of range), 1176 or 1177 under a rule whose figure cannot be left
// out; empty when the text is empty or valid.
QString MessaggioRifiuto(const QString& nome, const QString& testo, const RegolaNumero& regola);

// The refusal a box named by the caption `didascalia` (read as a box's name
// is) gives `testo` under `regola`, for a save that checks without a window
// what a box handed it; nullopt when the box takes the text. Empty when the
// message table lacks the words: the text is refused all the same.
std::optional<QString> RifiutoTesto(const QString& didascalia, const QString& testo, const RegolaNumero& regola);

// The refusal of a figure a window worked out from other boxes (a discount
// from a net price and a gross cost, a selling price from a cost, a VAT and
// a markup) beyond the range of the box that would show it (1013): that
// box's name (`casella`), the figure it would hold (`testo`), the box's range
// and the boxes the figure comes from (`origini`), each quoted as the message
// quotes its names. The figures to correct are those boxes'. Composed when
// called: shown later, call it then, in the language spoken then.
QString RifiutoCalcolato(const QString& casella, const QString& testo, const RegolaNumero& regola,
                         const QStringList& origini);

// The refusal of a food cost under its rule (RegolaNumero::DoruVaze), whoever
// wrote the figure; nullopt when it is stored as it stands, above 100
// included. `didascalia` names the food-cost box. One worked out from a
// price the cook typed (`prezzo`, that price box's caption) is named with the
// price it comes from and the box's largest figure (1015): the price is what
// the cook corrects. One typed or loaded (`prezzo` empty) gets the box's own
// refusal (957, 964).
std::optional<QString> RifiutoDoruVaze(const QString& didascalia, const QString& testo,
                                       const QString& prezzo = QString());

// The refusal of a figure with more decimals than its box takes.
constexpr int MsgDecimaliCasella = 1185;

// The decimals a box's text holds after its decimal comma, the zeros that
// end it aside ("12,340" holds two): the decimals of the figure it reads as.
int DecimaliScritti(const QString& testo);

// The refusal (1185) of `testo` in the box named `nome` whose rule takes
// fewer decimals than the text holds; nullopt when the rule takes them (or
// takes as many as typed). A rule of whole figures is the separators' to
// refuse (960).
std::optional<QString> RifiutoDecimali(const QString& nome, const QString& testo, const RegolaNumero& regola);

// A figure written plainly, as a number box reads it back: a decimal comma,
// no thousands points, never an exponent (3E-05 is no figure to a box).
QString TestoCifra(double v);

// The count of decimals of a money mask (".00" gives 2, "" gives 0).
int CifreMaschera(const QString& maschera);
