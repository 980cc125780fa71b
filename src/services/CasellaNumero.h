#pragma once
// The one kind of number box of the program. A one-line box a figure is
// typed into carries a CasellaNumero, which owns:
//   - its key rule: digits; the separators' rule of every number box
//     (SeparatoreInCasella: the decimal comma, thousands points already
//     there kept, a separator that would change the figure refused with a
//     word); a sign
//     in front where the box takes one; every Alt, AltGr, Ctrl or Meta chord
//     is a chord, never a letter typed into the figure; any other character
//     is swallowed;
//   - whatever reaches the box without a key (pasted by Ctrl+V, by the
//     box's own menu, by Modifica > Incolla, dropped): it goes in only when
//     the box's text stays a figure being typed;
//   - its reading: NumeroDigitato of its text, so that the figure shown, the
//     partner figures recomputed from it, the figure costed and the figure
//     stored are one;
//   - its decimals and its length: a key or a paste that would leave more
//     decimals than its rule takes, or more characters than the box holds,
//     is refused in words, never rounded or cut, and the box is given back
//     as it was before the entry began (rifiutaVoce);
//   - its range: a value no kitchen has (a negative weight, a discount above
//     100 %, a figure too large to show or to convert into another currency)
//     is refused with one box naming the caption beside it (957, 964), the
//     box's tab shown, the focus in it and the edits kept.
// A window's own key filter still runs after the box's rule, and keeps
// refusing what it refuses.

#include "services/RegolaNumero.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

// A piece pasted into a figure already in a box that reads as another
// figure than the same keys typed there.
constexpr int MsgIncollaAmbiguo = 1175;
// A key or a paste that would leave more characters than a box holds.
constexpr int MsgOltreCasella = 1186;

class CasellaNumero : public QObject {
    Q_OBJECT
public:
    using Stato = StatoNumero;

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
    // The refusal of the text `risultato` a key or a paste would leave in
    // `casella`: more characters than the box holds (1186), or, in a number
    // box, more decimals than its rule takes (RifiutoDecimali); nullopt when
    // it goes in; empty words where the message table lacks them,
    // the text refused all the same. What a box cannot take is said, never
    // cut or rounded.
    static std::optional<QString> RifiutoScrittura(const QLineEdit* casella, const QString& risultato);
    // RifiutoScrittura shown about `casella` (BoxDallaCasella); true when
    // there was one. A number box refused so is left as it was before the
    // entry began (RifiutaVoce).
    static bool RifiutaScrittura(QLineEdit* casella, const QString& risultato);
    // The refusal `parole` of what the cook typed or pasted: the box given
    // back the text it held when the entry began (when the focus came in,
    // or the window last wrote it), that text selected so that the next keys
    // replace it, and the refusal shown about the box. Nothing typed past
    // the refusal joins the figure, nor is any of it cut or rounded into one.
    void rifiutaVoce(const QString& parole);
    // The text the box held when the current entry began.
    QString inizioVoce() const;
    // The entry begins now, at the box's text: a key over the whole figure
    // that a window's own key rule judged before the box saw it.
    void iniziaVoce();
    // The name of any one-line box a figure is typed into: a number box's
    // own, else the caption beside it.
    static QString NomeCasella(const QLineEdit* casella);
    // The refusal of the box's text: 957 (no number) or 964 (out of range)
    // with the caption; empty when the text is empty or valid.
    QString messaggioRifiuto() const;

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
    // refused with the message naming the box. A figure pasted whole reads
    // as written ("1.500" fifteen hundred, "0.500" and "12.5" with their
    // point as the decimal comma); a piece pasted into a figure already
    // there reads as the same keys typed there, and is refused (1175)
    // where the text it leaves would read as another figure ("1" and
    // ".500"). True when taken.
    bool incolla(const QString& testo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    CasellaNumero(QLineEdit* casella, const RegolaNumero& regola);
    bool tasto(QKeyEvent* k);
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
    // the text the box held when the entry began; unset before the box
    // first took the focus or was written by the window
    std::optional<QString> m_inizioVoce;
};

// testoLetto() of the box's number box; the text itself for any other box.
QString TestoLetto(const QLineEdit* casella);

// The Paste entry of a box's standard context menu, nullptr when it has none.
QAction* AzioneIncolla(const QMenu* menu);

// Shows the tab pages holding `controllo` and puts the focus in it.
void MostraControllo(QWidget* controllo);
