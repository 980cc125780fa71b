#pragma once
// Figures that follow the one a cook types: a box whose partner boxes are
// recomputed on the release of the key that typed into it.
//
// Only a key that changed the box's text counts. Tab, Shift+Tab, an arrow,
// Enter, a key the box's filter swallowed: none of them types anything, so
// none of them recomputes (and so rewrites) a figure. The key's release is
// often delivered to another box than the one it typed into (Tab pressed
// before the digit was let go): the typed box then runs its rule when it
// loses the focus, and the box the release lands in runs nothing.

#include <QObject>

#include <functional>

class QLineEdit;

class QWidget;

class Digitazione : public QObject {
    Q_OBJECT
public:
    // Watches `casella`: `regola` runs once after each key release (a key
    // held down counts once, when it is let go) or focus loss that follows
    // text the user changed in it (typed, deleted, pasted, undone), never
    // after text the program wrote. The watcher belongs to the box.
    static Digitazione* osserva(QLineEdit* casella, std::function<void()> regola);

    // Ends the watchers of every box of a window: called from its
    // destructor, so that no box losing the focus while the window's
    // controls are deleted runs a rule on a window half gone.
    static void ferma(QWidget* finestra);

    // Whether the box holds text typed since its rule last ran.
    bool inSospeso() const { return m_digitato; }
    // Forgets text typed and not yet recomputed (a record loaded over it).
    void dimentica() { m_digitato = false; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Digitazione(QLineEdit* casella, std::function<void()> regola);
    void esegui();

    std::function<void()> m_regola;
    bool m_digitato = false;
};
