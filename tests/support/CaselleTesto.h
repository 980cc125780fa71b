#pragma once
// The text boxes a cook can type in, as a window stands: which they are,
// what they hold, and where each lies.

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTextEdit>
#include <QWidget>

namespace supporto {

// A text box the cook can type in, as the window stands: shown, enabled,
// writable, no edit line of a combo or spin box and no 1x1 focus keeper.
inline bool Scrivibile(QWidget* w, QWidget* finestra)
{
    if (!w->isVisibleTo(finestra) || !w->isEnabled() || w->width() < 4 || w->height() < 4)
        return false;
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return !le->isReadOnly() && !qobject_cast<QComboBox*>(le->parentWidget())
               && !qobject_cast<QAbstractSpinBox*>(le->parentWidget());
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return !pe->isReadOnly();
    if (auto* te = qobject_cast<QTextEdit*>(w))
        return !te->isReadOnly();
    return false;
}

inline QString Testo(QWidget* w)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return pe->toPlainText();
    if (auto* te = qobject_cast<QTextEdit*>(w))
        return te->toPlainText();
    return QString();
}

// Where a box lies: its name and those of the pages above it.
inline QString Posto(QWidget* w, QWidget* finestra)
{
    QString nome = w->objectName();
    for (QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            nome = p->objectName() + QLatin1Char('/') + nome;
    return nome;
}

} // namespace supporto
