#pragma once
// The characters the program's windows hold to lay out: the longest text
// any widget shows (a caption, a box's text, a title, a tip, a tab, a
// column heading, the status line, a menu entry). A count of the work of
// showing texts, the same on a busy machine as on an idle one: a text of
// megabytes laid out whole, which takes a start or a window's opening
// minutes, shows here as megabytes of characters.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <utility>

namespace supporto {

// The most characters a text of a widget of the program holds, and in
// `dove` (when given) the widget, in `quale` its class and the text's start.
inline qsizetype CaratteriMostrati(QWidget** dove = nullptr, QString* quale = nullptr)
{
    qsizetype piu = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        QStringList testi{w->windowTitle(), w->toolTip(), w->statusTip(), w->whatsThis()};
        if (auto* l = qobject_cast<QLabel*>(w))
            testi << l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            testi << e->text() << e->placeholderText();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            testi << b->text();
        if (auto* s = qobject_cast<QStatusBar*>(w))
            testi << s->currentMessage();
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                testi << t->tabText(i) << t->tabToolTip(i);
        if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model())
            for (int i = 0; i < h->count(); ++i)
                testi << h->model()->headerData(i, h->orientation()).toString();
        for (const QAction* a : w->actions())
            testi << a->text() << a->toolTip() << a->statusTip();
        for (const QString& t : std::as_const(testi))
            if (t.size() > piu) {
                piu = t.size();
                if (dove)
                    *dove = w;
                if (quale)
                    *quale = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + t.left(80);
            }
    }
    return piu;
}

} // namespace supporto
