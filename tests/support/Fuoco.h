#pragma once
// Where the focus is, said the way a failed check reads best: the control
// a cook sees it in, and that control's name.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QString>
#include <QWidget>

namespace supporto {

// A widget's object name, or its class where it has none; "nothing" for
// no widget at all.
inline QString Nome(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The control a focus widget belongs to: a combo's or a spin box's own
// edit line stands for the combo or the spin box.
inline QWidget* ControlloDi(QWidget* w)
{
    if (w && w->parentWidget()
        && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
        return w->parentWidget();
    return w;
}

// The control the focus is in.
inline QWidget* Fuoco()
{
    return ControlloDi(QApplication::focusWidget());
}

} // namespace supporto
