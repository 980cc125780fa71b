#pragma once
// Alt+letter inside a working window: the window's own mnemonic (a button's
// "&Stampa", a label's buddy) wins over the menu bar's item with the same
// letter ("&Stampe"), so a list print dialog prints on Alt+S instead of
// opening the menu. With no such control in the active window, the key goes
// to the menu bar as before.

#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QMdiArea;
class QWidget;

namespace shell {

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

} // namespace shell
