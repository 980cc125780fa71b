#pragma once
// The one kind of number box of the program. A one-line box a figure is
// typed into carries a CasellaNumero, which owns:
//   - its key rule: digits; the separators' rule of every number box
//     (SeparatoreInCasella: the decimal comma, thousands understood, a
//     separator that would change the figure refused with a word); a sign
//     in front where the box takes one; every Alt, AltGr, Ctrl or Meta chord
//     is a chord, never a letter typed into the figure; any other character
//     is swallowed;
//   - whatever reaches the box without a key (pasted by Ctrl+V, by the
//     box's own menu, by Modifica > Incolla, dropped): it goes in only when
//     the box's text stays a figure being typed;
//   - its reading: NumeroDigitato of its text, so that the figure shown, the
//     partner figures recomputed from it, the figure costed and the figure
//     stored are one;
//   - its range: a value no kitchen has (a negative weight, a discount above
//     100 %, a figure too large to show or to convert into another currency)
//     is refused with one box naming the caption beside it (957, 964), the
//     box's tab shown, the focus in it and the edits kept.
// A window's own key filter still runs after the box's rule, and keeps
// refusing what it refuses.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

// The largest figure a box takes: it shows in full in the program's boxes and
// columns, and stays a currency amount after any conversion into another
// currency.
inline constexpr double MassimoCifra = 999999999.0;

struct RegolaNumero {
    bool decimali = true;            // takes the decimal comma
    bool segno = false;              // takes a sign in front
    double minimo = 0;
    double massimo = MassimoCifra;
    // The decimals the figure is stored with (a money amount: the base
    // currency's), -1 for as typed. A figure typed with more is shown
    // rounded to them when the box is left, so that what is costed is
    // what is stored.
    int cifreDecimali = -1;

    // The rules the windows use most.
    static RegolaNumero Importo(int cifre = -1)                           // a price, a cost, a weight
    {
        RegolaNumero r;
        r.cifreDecimali = cifre;
        return r;
    }
    static RegolaNumero Intero(double massimo = MassimoCifra) { return {false, false, 0, massimo, -1}; }
    // Portions or covers: whole, at least one, three digits at most.
    static RegolaNumero Porzioni() { return {false, false, 1, 999, -1}; }
    static RegolaNumero Percentuale() { return {true, false, 0, 100, -1}; }   // a discount, a waste share
    // A food cost: the cost's share of the price. A kitchen may sell below
    // cost (a promotion, a staff meal): the share is then above 100, and is
    // stored as it is worked out from the price, or as typed, up to the
    // largest figure a box takes. The one rule of every window that prices
    // against a cost; beyond it the save names the price it comes from.
    static RegolaNumero DoruVaze() { return {true, false, 0, MassimoCifra, -1}; }
    static RegolaNumero ConSegno(bool decimali = true) { return {decimali, true, -MassimoCifra, MassimoCifra, -1}; }
};

class CasellaNumero : public QObject {
    Q_OBJECT
public:
    enum class Stato { Vuota, Valida, Malformata, FuoriLimiti };

    // Makes `casella` a number box under `regola` (again: the rule replaced).
    // `didascalia` gives the name the box's refusal shows, read when it is
    // shown so that it follows the language; without it the caption beside
    // the box is looked up (the label whose buddy it is).
    static CasellaNumero* installa(QLineEdit* casella, const RegolaNumero& regola = {},
                                   std::function<QString()> didascalia = {});
    // The number box a box is, nullptr for any other control.
    static CasellaNumero* di(const QObject* casella);

    QLineEdit* casella() const { return m_casella; }
    const RegolaNumero& regola() const { return m_regola; }
    void impostaRegola(const RegolaNumero& regola) { m_regola = regola; }
    void impostaDidascalia(std::function<QString()> didascalia) { m_didascalia = std::move(didascalia); }
    // The window's own key filter judges the characters typed in this box
    // (digits, separators, a sign, with what it does after a key, such as
    // emptying a selected text): the box leaves them to it, and still takes
    // no chord as a letter and no text that is no figure.
    void tastiDellaFinestra() { m_tastiFinestra = true; }
    // The window's own numbered message for a figure out of this box's
    // range (the waste share above the whole product): shown instead of the
    // box's general refusal, so the cook reads the window's own words.
    void rifiutoFuoriLimiti(int numeroMessaggio) { m_rifiutoFuoriLimiti = numeroMessaggio; }

    // The state of the box's text under its rule. Text that is no number
    // (a lone comma, "1.2.3", a letter) is Malformata whoever put it there.
    // The range applies to a figure the cook typed or pasted: the box's
    // figure is FuoriLimiti when it is out of range and is the figure of the
    // text the cook last left by a key or a paste (also once the window has
    // written it again in its own format). A figure out of range that the
    // window wrote itself (loaded from the archive, given by its costing, a
    // partner it recomputed) is kept and reads as Valida.
    Stato stato() const;
    // Whether the box's figure is the one the cook last typed or pasted in
    // it (not one the window wrote: loaded, or worked out from others).
    bool digitata() const;
    static Stato StatoTesto(const QString& testo, const RegolaNumero& regola);
    // The figure: NumeroDigitato of the text, nullopt when the box is empty,
    // holds no number or a number out of range.
    std::optional<double> valore() const;
    // The figure, 0 when there is none.
    double valoreOZero() const { return valore().value_or(0.0); }
    // The figure the text reads as, in the box's range or not (a figure out
    // of range is still what the cook typed, refused when saved); nullopt
    // when the box is empty or holds no number.
    std::optional<double> cifra() const;
    // The box's figure written plainly, with a decimal comma and no
    // thousands points: a text that the archive's regional reading and a
    // reading of leading digits both take as the figure the box reads (a
    // whole figure is digits only). Empty for an empty box; the text itself
    // when it holds no number (the save refuses it by the box's name).
    QString testoLetto() const;

    // The caption the box is named by (no "&", no trailing ":").
    QString nome() const;
    // The name of any one-line box a figure is typed into: a number box's
    // own, else the caption beside it.
    static QString NomeCasella(const QLineEdit* casella);
    // The refusal of the box's text: 957 (no number) or 964 (out of range)
    // with the caption; empty when the text is empty or valid.
    QString messaggioRifiuto() const;
    static QString MessaggioRifiuto(const QString& nome, const QString& testo, const RegolaNumero& regola);
    // The refusal a box named by the caption `didascalia` (read as a box's
    // name is: no "&", no trailing ":") gives `testo` under `regola`, for a
    // save that checks without a window what a box handed it; nullopt when
    // the box takes the text. Empty when the message table lacks the words:
    // the text is refused all the same.
    static std::optional<QString> RifiutoTesto(const QString& didascalia, const QString& testo,
                                               const RegolaNumero& regola);

    // When the box's state is one its rule refuses (no number, out of
    // range): the refusal shown, the box's tab shown and the focus in it;
    // false then, true when the box is empty or holds a valid figure.
    bool controlla();
    // controlla() on every enabled number box under `finestra`, in the order
    // Tab walks them; false at the first one refused.
    static bool ControllaCaselle(QWidget* finestra);
    // Whether every enabled number box under `contenitore` holds a figure
    // its rule takes or nothing, without a word: a page that asks first
    // which of its parts to show before the refusal.
    static bool CaselleAccettate(const QWidget* contenitore);

    // Text put into the box as by typing it over the selection (a paste, a
    // drop): taken when the box's text stays a figure being typed, otherwise
    // refused with the message naming the box. True when taken.
    bool incolla(const QString& testo);

    // Whether a text may stand in the box while a figure is being typed in it
    // (digits, the separators, a sign in front where the box takes one).
    static bool TestoAmmesso(const QString& testo, const RegolaNumero& regola);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    CasellaNumero(QLineEdit* casella, const RegolaNumero& regola);
    bool tasto(class QKeyEvent* k);
    static QString DidascaliaAccanto(const QLineEdit* casella);

    QPointer<QLineEdit> m_casella;
    // The box as the events name it: a box being destroyed is no longer a
    // line edit, and its last events (the focus it gives up) are not read
    // through m_casella.
    const QObject* m_oggetto = nullptr;
    RegolaNumero m_regola;
    std::function<QString()> m_didascalia;
    bool m_tastiFinestra = false;
    int m_rifiutoFuoriLimiti = 0;
};

// The refusal of a food cost under its rule (RegolaNumero::DoruVaze), whoever
// wrote the figure; nullopt when it is stored as it stands, above 100
// included. `didascalia` names the food-cost box. One worked out from a
// price the cook typed (`prezzo`, that price box's caption) is named with the
// price it comes from and the box's largest figure (1015): the price is what
// the cook corrects. One typed or loaded (`prezzo` empty) gets the box's own
// refusal (957, 964).
std::optional<QString> RifiutoDoruVaze(const QString& didascalia, const QString& testo,
                                       const QString& prezzo = QString());

// testoLetto() of the box's number box; the text itself for any other box.
QString TestoLetto(const QLineEdit* casella);

// A figure written plainly, as a number box reads it back: a decimal comma,
// no thousands points, never an exponent (3E-05 is no figure to a box).
QString TestoCifra(double v);

// The count of decimals of a money mask (".00" gives 2, "" gives 0).
int CifreMaschera(const QString& maschera);

// The Paste entry of a box's standard context menu, nullptr when it has none.
QAction* AzioneIncolla(const QMenu* menu);

// Shows the tab pages holding `controllo` and puts the focus in it.
void MostraControllo(QWidget* controllo);
