#include "shell/Mnemonici.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace shell {

QChar LetteraMnemonico(const QString& testo)
{
    for (qsizetype i = 0; i + 1 < testo.size(); ++i) {
        if (testo.at(i) != QLatin1Char('&'))
            continue;
        if (testo.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return testo.at(i + 1).toUpper();
    }
    return {};
}

namespace {

// The key's first receiver, not a parent it propagates to: the focus
// object of the focus window, or the focus widget when the window system
// has given no window the focus (keys sent by a test or a tool).
bool primoDestinatario(const QObject* o)
{
    return o == QApplication::focusObject() || o == QApplication::focusWidget();
}

bool raggiungibile(const QWidget* w, const QWidget* finestra)
{
    return w->isEnabled() && w->isVisibleTo(finestra) && w->isVisible();
}

} // namespace

QKeySequence TastoChiusura()
{
    return QKeySequence(Qt::CTRL | Qt::Key_F4);
}

void TastoChiusura(QMdiSubWindow* cornice)
{
    QMenu* sistema = cornice ? cornice->systemMenu() : nullptr;
    if (!sistema)
        return;
    // The frame's menu gives a key to its Close only.
    for (QAction* a : sistema->actions())
        if (!a->shortcuts().isEmpty())
            a->setShortcut(TastoChiusura());
}

PrecedenzaMnemonici::PrecedenzaMnemonici(QMdiArea* area)
    : QObject(area), m_area(area)
{
}

PrecedenzaMnemonici* PrecedenzaMnemonici::installa(QMdiArea* area)
{
    if (!area)
        return nullptr;
    if (auto* gia = area->findChild<PrecedenzaMnemonici*>(QString(), Qt::FindDirectChildrenOnly))
        return gia;
    auto* p = new PrecedenzaMnemonici(area);
    qApp->installEventFilter(p);
    return p;
}

QWidget* PrecedenzaMnemonici::controlloPer(const QKeyEvent* e) const
{
    if (!e || (e->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return nullptr;
    const int k = e->key();
    const bool letteraCifra = (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    if (!letteraCifra)
        return nullptr;
    QMdiSubWindow* sw = m_area->activeSubWindow();
    QWidget* finestra = sw ? sw->widget() : nullptr;
    if (!finestra || !finestra->isVisible())
        return nullptr;
    // only when the key is typed in the main window (not in a dialog of its own)
    QWidget* fuoco = QApplication::focusWidget();
    if (fuoco && fuoco->window() != m_area->window())
        return nullptr;
    const QChar cercata = QChar(k).toUpper();
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (raggiungibile(b, finestra) && LetteraMnemonico(b->text()) == cercata)
            return b;
    }
    for (QLabel* l : finestra->findChildren<QLabel*>()) {
        if (l->buddy() && raggiungibile(l, finestra) && raggiungibile(l->buddy(), finestra)
            && LetteraMnemonico(l->text()) == cercata)
            return l;
    }
    return nullptr;
}

bool PrecedenzaMnemonici::eventFilter(QObject* o, QEvent* e)
{
    // A shortcut override accepted keeps the key from the menu bar's shortcut;
    // the key press that follows works the window's control.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (primoDestinatario(o) && controlloPer(k)) {
            k->accept();
            return true;
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!primoDestinatario(o))
            return QObject::eventFilter(o, e);
        if (QWidget* c = controlloPer(k)) {
            if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                b->setFocus(Qt::ShortcutFocusReason);
                b->animateClick();
            } else if (auto* l = qobject_cast<QLabel*>(c)) {
                l->buddy()->setFocus(Qt::ShortcutFocusReason);
            }
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

PrecedenzaScorciatoie::PrecedenzaScorciatoie(QMenuBar* barra)
    : QObject(barra), m_barra(barra)
{
}

PrecedenzaScorciatoie* PrecedenzaScorciatoie::installa(QMenuBar* barra)
{
    if (!barra)
        return nullptr;
    if (auto* gia = barra->findChild<PrecedenzaScorciatoie*>(QString(), Qt::FindDirectChildrenOnly))
        return gia;
    auto* p = new PrecedenzaScorciatoie(barra);
    qApp->installEventFilter(p);
    return p;
}

namespace {

// The keys a text box keeps whatever the menus say: the clipboard and undo.
bool tastoDellaCasella(const QKeySequence& tasto)
{
    for (const QKeySequence::StandardKey propria : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                                    QKeySequence::Undo, QKeySequence::Redo})
        if (QKeySequence::keyBindings(propria).contains(tasto))
            return true;
    return false;
}

} // namespace

QAction* PrecedenzaScorciatoie::voce(const QKeyEvent* e) const
{
    if (!e || !(e->modifiers() & Qt::ControlModifier))
        return nullptr;
    const QKeySequence tasto(e->keyCombination());
    if (tastoDellaCasella(tasto))
        return nullptr;
    for (QAction* a : m_barra->findChildren<QAction*>())
        if (a->shortcut() == tasto && a->isEnabled() && a->isVisible())
            return a;
    return nullptr;
}

bool PrecedenzaScorciatoie::delMenu(const QKeyEvent* e) const
{
    if (!e || !(e->modifiers() & Qt::ControlModifier))
        return false;
    // Select-all too: it changes no text, and its item (a hidden one) takes
    // it only while usable.
    const QKeySequence tasto(e->keyCombination());
    if (tastoDellaCasella(tasto) || QKeySequence::keyBindings(QKeySequence::SelectAll).contains(tasto))
        return false;
    for (QAction* a : m_barra->findChildren<QAction*>())
        if (a->shortcut() == tasto)
            return true;
    return false;
}

bool PrecedenzaScorciatoie::eventFilter(QObject* o, QEvent* e)
{
    // The item's key is taken here: the override is accepted, so neither the
    // box's own key nor another shortcut on the same key runs, and the key
    // press that follows triggers the item instead of reaching the box.
    if ((e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
        || !primoDestinatario(o))
        return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != m_barra->window())
        return QObject::eventFilter(o, e);
    // A menu key whose item is off now (New with no window to take it, an
    // optional group switched off) does nothing: in a box it would be an
    // edit the cook did not ask for (Ctrl+K erasing the line's end).
    QAction* a = voce(k);
    if (!a && !delMenu(k))
        return QObject::eventFilter(o, e);
    k->accept();
    if (e->type() == QEvent::KeyPress && a)
        a->trigger();
    return true;
}

} // namespace shell
