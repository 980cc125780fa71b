#pragma once
// A box a check shows about a control never runs inside the event that set
// the check off: a focus change, a shortcut, the menu bar taking a key, a
// grid committing its cell editor. A modal box runs an event loop of its
// own, and inside one of those events that loop lets the program delete or
// change what Qt is still working on (the menu bar's pop-up, the view's
// editor, the window being closed), and the program ends. Every such box
// goes through here: it waits until the event has ended.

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
// is dropped, so a refusal is said once.
void VerificaUscita(QWidget* controllo, std::function<bool()> verifica);

// A box (`mostra`) about `controllo` shown once the event being handled has
// ended, when the control still lives (its window closed meanwhile has
// nothing left to refuse); with `fuoco` the focus goes back to the control
// afterwards when its window shows (a notice leaves it where the cook put
// it). `mostra` must not touch the window: it captures what it says.
void BoxDopoEvento(QWidget* controllo, std::function<void()> mostra, bool fuoco = true);

// A refusal of what was typed or pasted into `casella` (`mostra` shows it).
// In a grid's or a list's cell editor it waits until the editor's event is
// over: the box takes the focus from the editor, and the view commits and
// deletes the editor under the event still running on it. Anywhere else it
// is shown at once.
void BoxDallaCasella(QWidget* casella, std::function<void()> mostra);
