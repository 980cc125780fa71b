#pragma once
// Waits for the state a check needs, never for a fixed time: a loaded
// machine runs the same events later, and a test that checks after a set
// number of milliseconds then reads a window half done.
//
// - Attesa(): the time limit of a wait, as generous as a loaded machine
//   (and the builds with the memory checks) need; a wait that is met ends
//   at once, so the limit costs nothing.
// - GiroCompiuto(): everything queued before it done (posted events and the
//   work a window defers to the next turn of the loop).
// - Assestato(w): the window done with what it does on its own after an
//   action (captions written after a refresh, widths measured, layouts
//   laid out, lists filled a turn later), however many turns that takes.
// - TimerBreviFiniti(w): the short one-shot timers the window started (the
//   cursor put in a name half a second after a click) have run.
// - FinitoDaSe(w): both, in turn.
// - PulsantiRilasciati(w): a button pressed by its letter has clicked.

#include "support/Tempi.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace supporto {

inline int Attesa()
{
    return int(Tempo(10000));
}

// One turn of the event loop after everything queued so far.
inline bool GiroCompiuto()
{
    QObject contesto;   // its end cancels the sentinel if the wait gives up
    bool fatto = false;
    QTimer::singleShot(0, &contesto, [&fatto] { fatto = true; });
    const bool ok = QTest::qWaitFor([&fatto] { return fatto; }, Attesa());
    QCoreApplication::sendPostedEvents();
    return ok;
}

namespace dettaglio {

// What a window shows: each widget's visibility and place, its texts, the
// page of its tabs, the rows and columns of its lists, and the focus.
inline QString Fotografia(QWidget* w)
{
    QList<QWidget*> tutti;
    if (w) {
        tutti << w << w->findChildren<QWidget*>();
    } else {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible())
                tutti << t << t->findChildren<QWidget*>();
    }
    QString s;
    QTextStream f(&s);
    for (QWidget* x : tutti) {
        if (!x->isVisible())
            continue;
        const QRect g = x->geometry();
        f << g.x() << ',' << g.y() << ',' << g.width() << ',' << g.height() << ':' << x->isEnabled();
        if (auto* l = qobject_cast<QLabel*>(x))
            f << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(x))
            f << b->text() << b->isChecked();
        else if (auto* e = qobject_cast<QLineEdit*>(x))
            f << e->text();
        else if (auto* c = qobject_cast<QComboBox*>(x))
            f << c->count() << c->currentIndex() << c->currentText();
        else if (auto* t = qobject_cast<QTabWidget*>(x))
            f << t->currentIndex();
        else if (auto* k = qobject_cast<QStackedWidget*>(x))
            f << k->currentIndex();
        else if (auto* v = qobject_cast<QAbstractItemView*>(x)) {
            if (v->model())
                f << v->model()->rowCount() << '/' << v->model()->columnCount();
            if (auto* a = qobject_cast<QTreeView*>(v))
                for (int i = 0; i < a->header()->count(); ++i)
                    f << '|' << a->header()->sectionSize(i);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(x))
            f << p->document()->characterCount();
        else if (auto* r = qobject_cast<QTextEdit*>(x))
            f << r->document()->characterCount();
        f << ';';
    }
    f << QApplication::focusWidget();
    f.flush();
    return s;
}

} // namespace dettaglio

// The window (every shown window when null) the same over two whole turns
// of the loop: nothing it queued is left to change it.
inline bool Assestato(QWidget* w = nullptr)
{
    const QPointer<QWidget> guardato(w);
    QElapsedTimer t;
    t.start();
    QString prima = dettaglio::Fotografia(w);
    int uguali = 0;
    while (uguali < 2 && t.elapsed() < Attesa()) {
        if (!GiroCompiuto())
            return false;
        if (w && !guardato)
            return true;   // the window closed itself: nothing more to wait for
        const QString ora = dettaglio::Fotografia(w);
        uguali = ora == prima ? uguali + 1 : 0;
        prima = ora;
    }
    return uguali >= 2;
}

// The window's short one-shot timers (a second or less) have run.
inline bool TimerBreviFiniti(QWidget* w)
{
    if (!w)
        return true;
    const QPointer<QWidget> guardato(w);
    return QTest::qWaitFor(
        [&] {
            if (!guardato)
                return true;
            for (QTimer* t : guardato->findChildren<QTimer*>())
                if (t->isActive() && t->isSingleShot() && t->interval() > 0 && t->interval() <= 1000)
                    return false;
            return true;
        },
        Attesa());
}

// Everything the window does by itself after an action done, the work of
// its short timers too (the cursor moved to the name a moment after a
// click) and what that work queues.
inline bool FinitoDaSe(QWidget* w)
{
    return Assestato(w) && TimerBreviFiniti(w) && Assestato(w);
}

// A button pressed by its letter shows the press and clicks a moment later:
// every button of `w` (or `w` itself) released, its click done or not.
inline bool PulsantiRilasciati(QWidget* w)
{
    const QPointer<QWidget> guardato(w);
    return QTest::qWaitFor(
        [&] {
            if (!guardato)
                return true;
            QList<QAbstractButton*> pulsanti = guardato->findChildren<QAbstractButton*>();
            if (auto* b = qobject_cast<QAbstractButton*>(guardato.data()))
                pulsanti << b;
            for (QAbstractButton* b : pulsanti)
                if (b->isDown())
                    return false;
            return true;
        },
        Attesa());
}

// Waits until `condizione` holds; false when the limit passed first.
inline bool Quando(const std::function<bool()>& condizione)
{
    return QTest::qWaitFor(condizione, Attesa());
}

} // namespace supporto
