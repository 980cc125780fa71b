#pragma once
// A box a check shows about a control never runs inside the event that set
// the check off: a focus change, a shortcut, the menu bar taking a key, a
// grid committing its cell editor. A modal box runs an event loop of its
// own, and inside one of those events that loop lets the program delete or
// change what Qt is still working on (the menu bar's pop-up, the view's
// editor, the item a tree's click is about, the window being closed), and
// the program ends. Every such box, wizard or dialog goes through here: it
// waits until the event has ended, the mouse button released included.

#include <functional>

class QWidget;

// A check made as the focus leaves `controllo` (a date, a code looked up in
// a table, a figure): `verifica` runs once the event that moved the focus
// has ended and any menu or pop-up opened meanwhile has closed, and only
// when the cook has really moved on to another control of the same window
// (the focus coming back to the control, going to another window or to
// nothing, or the window closed, leave the text for the next leaving or for
// the save, which check it again). `verifica` shows its own box and gives
// false when it refused: the focus then goes back to the control, when its
// window still lives. One check waits per control: a second one asked for
// while the first waits or shows its box (the box itself takes the focus)
// is dropped, so a refusal is said once. For the same reason a check whose
// control was left by a click on a button of the window waits until the
// click is over, and is dropped when a box was shown meanwhile: the
// button's own check (Applica, Stampa) ran and said it.
void VerificaUscita(QWidget* controllo, std::function<bool()> verifica);

// A box (`mostra`) about `controllo` shown once the event being handled has
// ended, when the control still lives (its window closed meanwhile has
// nothing left to refuse); with `fuoco` the focus goes back to the control
// afterwards when its window shows (a notice leaves it where the cook put
// it). `mostra` must not touch the window: it captures what it says.
void BoxDopoEvento(QWidget* controllo, std::function<void()> mostra, bool fuoco = true);

// A wizard or a dialog asked for by a click, a key, a focus change or a
// menu of `finestra` (`apri` runs its modal loop), started once that event
// has ended and no menu or pop-up is open, while `finestra` lives; `poi`
// runs afterwards when `finestra` outlived the modal loop. One waits per
// window: a second one asked for meanwhile (a double click) is dropped. The
// caller asks for it last, after anything of its own that turns the event
// loop (a repaint of the status line), which would start it too early.
void DialogoDopoEvento(QWidget* finestra, std::function<void()> apri, std::function<void()> poi = {});

// A refusal of what was typed or pasted into `casella` (`mostra` shows it).
// In a grid's or a list's cell editor it waits until the editor's event is
// over: the box takes the focus from the editor, and the view commits and
// deletes the editor under the event still running on it. Anywhere else it
// is shown at once. From the refusal until it has been answered, the keys
// aimed at the box (a cell editor's: at its grid) are dropped, those the
// cook typed on before the refusal showed included: none of them joins the
// figure refused ("0,5" in a box of whole grams leaves 0, never 5).
void BoxDallaCasella(QWidget* casella, std::function<void()> mostra);
