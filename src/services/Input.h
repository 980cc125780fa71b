#pragma once
// Input conventions every window follows: coded list items, the yellow
// focused field, text selected on entry, Enter moving to the next field.
//
// The pattern of the windows' input handlers, done once per window by
// installing MeccanicaInput (FinestraLavoro::installaMeccanicaInput does it):
//   focus in  -> EvidenziaCampo(control, true); SelezionaEntrando(control)
//   focus out -> EvidenziaCampo(control, false, the control's normal colour);
//                SegnaUscita(control)
//   read-only -> a box that takes no typing (read-only, a locked list) is
//                out of the Tab chain, back in it when it opens again
//   Enter     -> the focus moves to the next control in tab order; the Enter
//                is swallowed (multi-line text boxes keep their Enter)

#include "platform/widgets/CodedItems.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

class QLineEdit;
class QTabWidget;
class QWidget;

// Colours of the focus highlight.
inline const QColor ColoreFuoco(255, 255, 0);          // yellow
inline const QColor ColoreBianco(255, 255, 255);
inline const QColor ColoreCiano(0, 255, 255);          // option buttons and check boxes
inline const QColor ColoreGrigioChiaro(192, 192, 192); // command buttons

// A control's background (its palette's Base: text boxes, lists, grids);
// nothing for no control.
void ColoreSfondo(QWidget* w, const QColor& colore);

// The coded item text: the first 100 characters of (text + 100 blanks),
// followed by the code.
inline QString ElementoCodificato(const QString& testo, const QString& codice)
{
    return widgets::codedItemText(testo, codice);
}
// The code of an item: from character 101, trimmed.
inline QString CodiceElemento(const QString& elemento) { return widgets::itemCode(elemento); }

// The index (from 0) of the first item of a combo or list box whose code
// equals the code (both trimmed, compared exactly); -1 for an empty code, no
// match, or a control that is no combo or list box.
int CercaCodiceLista(QWidget* lista, const QString& codice);

// Colours an editable box yellow when it gains the focus (attivo true) and
// white when it loses it: a text box that is not read-only, or the edit line
// of an editable combo box that is not locked. Every other control (lists,
// option buttons, check boxes, push buttons, panels, drop-down lists, disabled
// or read-only boxes) keeps its colours; `colore` is kept for callers that
// name their control's normal colour.
//
// A box marked refused (SegnaCampoRifiutato) keeps its red through the
// highlight: it is red while it has the focus, so the cook sees which box
// is refused while mending it, and red again on leaving, until the check
// that refused it takes the mark off.
void EvidenziaCampo(QWidget* controllo, bool attivo, const QColor& colore = QColor());

// The mark of a box a check refused (a required box left empty, a folder
// not given whole): red (ColoreCampoRifiutato), the word an empty box
// shows in black on it; taken off, the box turns white, or yellow while it
// has the focus. A combo box takes the mark on itself and on its edit line.
void SegnaCampoRifiutato(QWidget* controllo, bool rifiutato);
bool CampoRifiutato(const QWidget* controllo);

// A text box selects its whole text; any other control is left unchanged.
void SelezionaTesto(QWidget* controllo);

// The text selection of a box's focus-in, from its focus events. The user
// entering a box (Tab, Shift+Tab, a click, a mnemonic) or the program
// putting the focus in it selects its whole text (SelezionaTesto), so that
// typing replaces it. The focus only coming back to the box it left for a
// menu, a pop-up, a message box, another window or no control at all
// leaves its text and caret as they were: the next key goes on from there
// and replaces nothing. SegnaUscita is called on the box's focus-out (it
// notes where the focus went), SelezionaEntrando on its focus-in (true when
// it selected). Other events are ignored.
void SegnaUscita(QWidget* controllo, QEvent* e);
bool SelezionaEntrando(QWidget* controllo, QEvent* e);

// A box's maximum length bounds what a user types, never the text the
// program puts in it: a limit below the text it holds (a loaded price of
// "1.234.567,000" in a box that takes 10 typed characters) is raised to that
// text's length instead of cutting it. ScriviTestoIntero writes a text so.
void LimiteDigitazione(QLineEdit* casella, int limite);
void ScriviTestoIntero(QLineEdit* casella, const QString& testo);

// A separator ("," or ".") typed in a number box, judged on the box's text
// as it is once a selection the key replaces is gone and the caret there.
// The first one is the decimal comma, whichever was typed (a numeric keypad
// types a point). No key changes what a separator already in the box means:
// a comma there stays the decimal comma, so a second separator is refused
// ("1,000" and a comma is no thousand); the points of a figure written in
// whole thousands ("1.000", as the program shows it or a cook pastes it) stay
// thousands points, and a comma typed at its end starts the decimals, a
// point another group ("1.000,5", "1.000.000"). Anything else would leave a
// figure that reads as no number, or as another one: it is refused with the
// message that says how figures are written (959; 960 in a box of whole
// numbers, which takes no separator).
struct TastoSeparatore {
    bool accettato = false;
    QString testo;       // the text with the key in, when accepted
    int cursore = 0;     // the caret after the key
    int messaggio = 0;   // the message number when refused
};
TastoSeparatore DigitaSeparatore(const QString& testo, int cursore, QChar tasto, bool decimali = true);
// The refusal of a separator (DigitaSeparatore's message), naming the box
// or cell it was typed in.
QString RifiutoSeparatore(int messaggio, const QString& nome);
// That refusal shown about the box, cell editor or grid `dove` the key was
// typed in (BoxDallaCasella: the keys typed on behind it dropped).
void MostraRifiutoSeparatore(QWidget* dove, int messaggio, const QString& nome);
// DigitaSeparatore on a one-line box: the key applied (the selection
// replaced), or the message shown naming the box (`nome`, or the box's own
// name: CasellaNumero::NomeCasella). A number box refuses the whole entry
// with the key (CasellaNumero::rifiutaVoce: given back as it was before the
// entry began, the figure selected; a grid's cell editor is left to its
// grid). The key is handled either way.
void SeparatoreInCasella(QLineEdit* casella, QChar tasto, bool decimali = true, const QString& nome = QString());

// A key that changes the digits of a figure written in whole thousands
// ("1.000", "1.234.567,50": as the program shows a figure or a cook pastes
// it) replaces [inizio, fine) of `testo` by `nuovo` (a digit, a pasted
// piece; nothing for a deletion). Where the text it would leave breaks the
// groups of three ("1.000" and a 5 at its end: "1.0005", which reads as
// 1,0005), the points no longer group the figure the cook reads: the figure
// is written without them first, the replaced stretch at the same place
// among its digits, and the key goes in there (10005). Nothing when the
// points stay whole groups, or the figure has none.
struct GruppiSciolti {
    QString testo;   // the figure without its thousands points
    int inizio = 0;  // the stretch the key replaces, in that text
    int fine = 0;
};
std::optional<GruppiSciolti> SciogliGruppi(const QString& testo, int inizio, int fine, const QString& nuovo);
// SciogliGruppi on a one-line box, for a key about to replace its selection
// (or go in at the caret) by `nuovo`, or to delete [inizio, fine): the box
// then holds the figure without its points, the selection or caret where
// it was among the digits, and the key goes on as typed. True when the key
// has nothing left to do: it deleted thousands points only, which the
// figure no longer has.
bool SciogliGruppiInCasella(QLineEdit* casella, int inizio, int fine, const QString& nuovo);

// True when a focus-out event of `controllo` is the user leaving it, the
// moment its typed text is checked: not a pop-up, the menu bar or another
// window taking the focus for a while, nor the focus taken away to no
// control at all (its window put behind or closing), nor the focus moving
// to a part of the control itself.
// A combo's own drop-down list counts as part of the combo: opening it by the
// arrow or by Alt+Down first takes the focus as a pop-up and then hands it to
// the list inside with no reason given, and a partial text typed there is
// what the list is about to be filled from, not a finished choice.
bool FuocoLasciato(QWidget* controllo, QEvent* e);

// After a tab control showed another page: when the focus sits on the page
// itself (the page took it while its controls were still disabled), the
// first control of the page takes it, so that the keys go somewhere seen.
void FuocoNellaPagina(QTabWidget* schede);

// Repaints a splitter bar at once after the panes moved.
void AggiornaSplitter(QWidget* barra);

// The event filter of the input pattern. Install it on a window with
// MeccanicaInput::installa(window): it watches every input control under the
// window, present and added later.
class MeccanicaInput : public QObject {
    Q_OBJECT
public:
    static MeccanicaInput* installa(QWidget* finestra);

    // The colour a control gets back when it loses the focus (for option
    // buttons, check boxes and push buttons; the default is their table's).
    static void impostaColoreNormale(QWidget* controllo, const QColor& colore);
    // Controls that keep their Enter (a list whose Enter opens the row...).
    static void escludiInvio(QWidget* controllo, bool escludi = true);
    // Controls that are never highlighted.
    static void escludiEvidenza(QWidget* controllo, bool escludi = true);
    // Text boxes that keep the caret on entry instead of selecting their
    // text (a multi-line method or note).
    static void escludiSelezione(QWidget* controllo, bool escludi = true);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool passaAllaPrimaCasella(QObject* o);

private:
    explicit MeccanicaInput(QWidget* finestra);
    void osserva(QObject* o);
    QWidget* m_finestra;
};
