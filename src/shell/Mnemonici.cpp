#include "shell/Mnemonici.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace shell {

namespace {

// The mnemonic letter of a caption ("&Stampa" -> S; "&&" is a plain "&").
QChar lettera(const QString& testo)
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

bool raggiungibile(const QWidget* w, const QWidget* finestra)
{
    return w->isEnabled() && w->isVisibleTo(finestra) && w->isVisible();
}

} // namespace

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
        if (raggiungibile(b, finestra) && lettera(b->text()) == cercata)
            return b;
    }
    for (QLabel* l : finestra->findChildren<QLabel*>()) {
        if (l->buddy() && raggiungibile(l, finestra) && raggiungibile(l->buddy(), finestra)
            && lettera(l->text()) == cercata)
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
        if (o == QApplication::focusObject() && controlloPer(k)) {
            k->accept();
            return true;
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o != QApplication::focusObject())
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

} // namespace shell
