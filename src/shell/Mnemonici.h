#pragma once
// Alt+letter inside a working window: the window's own mnemonic (a button's
// "&Stampa", a label's buddy) wins over the menu bar's item with the same
// letter ("&Stampe"), so a list print dialog prints on Alt+S instead of
// opening the menu. With no such control in the active window, the key goes
// to the menu bar as before.

#include <QKeySequence>
#include <QObject>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QWidget;

namespace shell {

// The mnemonic letter of a caption ("&Stampa" -> S; "&&" is a plain "&"),
// or none.
QChar LetteraMnemonico(const QString& testo);

class PrecedenzaMnemonici : public QObject {
    Q_OBJECT
public:
    // Watches the key presses of the application for the working windows of
    // `area`; owned by `area`.
    static PrecedenzaMnemonici* installa(QMdiArea* area);

    // The control of the active working window whose mnemonic is the key of
    // `e` (Alt and a letter or digit), or null.
    QWidget* controlloPer(const QKeyEvent* e) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit PrecedenzaMnemonici(QMdiArea* area);
    QMdiArea* m_area;
};

// The close key of a working window's frame (or a preview's): Ctrl+F4, the
// close key of a document window. The frame's default on this platform,
// Ctrl+W, is the price update's shortcut: with both the key would be
// ambiguous and run neither. The frame's Close runs as its button does (the
// window asks about its unsaved edits).
QKeySequence TastoChiusura();
void TastoChiusura(QMdiSubWindow* cornice);

// Ctrl+letter of the menu tree: an item's shortcut reaches its item whatever
// control has the focus. A text box's own keys on this platform take some of
// them (Ctrl+U erases the line, Ctrl+K its end, Ctrl+E and Ctrl+B move the
// cursor), and a box that edits itself on a menu key changes the record
// without the cook asking for it; an item switched off leaves its key to no
// one. The clipboard and undo keys stay the box's own (Ctrl+V pastes where
// the cursor is), and so does select-all while its item is off.
class PrecedenzaScorciatoie : public QObject {
    Q_OBJECT
public:
    // Watches the application's shortcut overrides for the items of `barra`;
    // owned by `barra`.
    static PrecedenzaScorciatoie* installa(QMenuBar* barra);

    // The visible, enabled item of the menu bar whose shortcut is the key of
    // `e`, or null.
    QAction* voce(const QKeyEvent* e) const;
    // Whether the key of `e` is the shortcut of an item of the menu bar,
    // usable now or not, and not one of a text box's own keys.
    bool delMenu(const QKeyEvent* e) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit PrecedenzaScorciatoie(QMenuBar* barra);
    QMenuBar* m_barra;
};

} // namespace shell
