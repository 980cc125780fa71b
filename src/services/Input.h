#pragma once
// Input conventions every window follows: coded list items, the yellow
// focused field, text selected on entry, Enter moving to the next field.
//
// The pattern of the windows' input handlers, done once per window by
// installing MeccanicaInput (FinestraLavoro::installaMeccanicaInput does it):
//   focus in  -> EvidenziaCampo(control, true); SelezionaTesto(control)
//   focus out -> EvidenziaCampo(control, false, the control's normal colour)
//   Enter     -> the focus moves to the next control in tab order; the Enter
//                is swallowed (multi-line text boxes keep their Enter)

#include "platform/widgets/CodedItems.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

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
void EvidenziaCampo(QWidget* controllo, bool attivo, const QColor& colore = QColor());

// A text box selects its whole text; any other control is left unchanged.
void SelezionaTesto(QWidget* controllo);

// A box's maximum length bounds what a user types, never the text the
// program puts in it: a limit below the text it holds (a loaded price of
// "1.234.567,000" in a box that takes 10 typed characters) is raised to that
// text's length instead of cutting it. ScriviTestoIntero writes a text so.
void LimiteDigitazione(QLineEdit* casella, int limite);
void ScriviTestoIntero(QLineEdit* casella, const QString& testo);

// True when a focus-out event of `controllo` is the user leaving it, the
// moment its typed text is checked: not a pop-up or another window taking the
// focus for a while, nor the focus moving to a part of the control itself.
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

private:
    explicit MeccanicaInput(QWidget* finestra);
    void osserva(QObject* o);
    QWidget* m_finestra;
};
