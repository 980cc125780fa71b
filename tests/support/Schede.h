#pragma once
// The pages of a window's tabs as a cook reaches them: each chosen by a
// click on its tab, or on the button that stands for it where the window
// shows its tabs as rows of buttons.

#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "support/Attese.h"

#include <functional>

namespace supporto {

inline void ScegliScheda(QTabWidget* t, int i)
{
    auto* pulsante = t->parentWidget()->findChild<QAbstractButton*>(t->objectName() + QStringLiteral("_%1").arg(i));
    if (!t->tabBar()->isVisible() && pulsante && pulsante->isVisible())
        QTest::mouseClick(pulsante, Qt::LeftButton);
    else
        QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
    // the page shown (a refused change keeps the one before) and laid out
    Assestato(t->window());
}

// `su` on every other enabled page of every visible tab widget of
// `finestra` (the page shown is the caller's), each chosen by a click, the
// focus in the window; then back to the pages first shown.
inline void PerOgniAltraScheda(QWidget* finestra, const std::function<void(QTabWidget*, int)>& su)
{
    for (QTabWidget* t : finestra->findChildren<QTabWidget*>()) {
        if (!t->isVisible())
            continue;
        const int iniziale = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == iniziale || !t->isTabEnabled(i))
                continue;
            ScegliScheda(t, i);
            if (t->currentIndex() != i)
                continue;
            if (!finestra->isAncestorOf(QApplication::focusWidget()))
                t->tabBar()->setFocus(Qt::MouseFocusReason);
            su(t, i);
        }
        ScegliScheda(t, iniziale);
    }
}

} // namespace supporto
