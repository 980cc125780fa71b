#pragma once
// A working window driven as a cook drives it: opened from its menu entry,
// its boxes typed into by Tab and keys, its buttons clicked, each step
// waited for until the window is done with it.

#include "support/Attese.h"
#include "support/Cornice.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace supporto {

inline QWidget* Apri(Cornice& c, const char* voce)
{
    QMdiSubWindow* sw = c.comando(QLatin1String(voce));
    return sw ? sw->widget() : nullptr;
}

template <class T = QWidget>
T* Controllo(QWidget* w, const QString& nome)
{
    T* x = w->findChild<T*>(nome);
    if (!x)
        qWarning("no control %s", qPrintable(nome));
    return x;
}

inline bool ApplicaAcceso(QWidget* w)
{
    auto* b = Controllo<QPushButton>(w, QStringLiteral("cmdApplica"));
    return b && b->isEnabled();
}

// The button clicked, and what the click set off done (the save, its own
// timers, the other windows reloaded).
inline void Clicca(QWidget* w, const char* bottone)
{
    auto* b = Controllo<QPushButton>(w, QLatin1String(bottone));
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(FinitoDaSe(w));
    QVERIFY(Assestato());
}

// The box's window made the active one and the tab holding the box shown.
inline void PortaInVista(QWidget* box)
{
    for (QWidget* p = box->parentWidget(); p; p = p->parentWidget()) {
        if (auto* sw = qobject_cast<QMdiSubWindow*>(p))
            sw->mdiArea()->setActiveSubWindow(sw);
        if (auto* schede = qobject_cast<QTabWidget*>(p))
            for (QWidget* q = box; q; q = q->parentWidget())
                if (schede->indexOf(q) >= 0)
                    schede->setCurrentIndex(schede->indexOf(q));
    }
}

// A figure typed as a cook types it: the box's window active and its tab
// shown, the box entered by Tab (its text selected, so the keys replace
// it), the keys, then Tab away; the box left, its figure taken and the
// figures that follow from it.
inline void Digita(QWidget* box, const QString& testo)
{
    QVERIFY(box);
    PortaInVista(box);
    QVERIFY(Assestato(box->window()));
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), supporto::Attesa());
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->selectAll();
    if (auto* cb = qobject_cast<QComboBox*>(box); cb && cb->lineEdit())
        cb->lineEdit()->selectAll();
    QTest::keyClicks(box, testo);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(Assestato(box->window()));
}

// A box emptied as a cook empties it: entered by Tab as above, its
// selected text deleted with the Delete key, then Tab away.
inline void Svuota(QLineEdit* box)
{
    QVERIFY(box);
    PortaInVista(box);
    QVERIFY(Assestato(box->window()));
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), supporto::Attesa());
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(Assestato(box->window()));
}

// A box typed into, or emptied when `testo` is empty.
inline void DigitaOSvuota(QLineEdit* box, const QString& testo)
{
    if (testo.isEmpty())
        Svuota(box);
    else
        Digita(box, testo);
}

// The working window closed as its frame's close button closes it (a
// question it asks answered by whoever the test set), and the frame settled.
inline void ChiudiFinestra(QWidget* w)
{
    auto* sw = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(sw);
    sw->close();
    QVERIFY(Assestato());
}

// Applica clicked: the save done, without a word to the cook, and what the
// window does on its own after it done too (the record read again, the
// cursor put in its name half a second later, which makes the window the
// active one again): on a loaded machine that moment may otherwise fall
// when the test has gone on to another window.
inline void SalvataInSilenzio(Cornice& c, QWidget* w)
{
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    c.amb.boxes.clear();
    QTest::mouseClick(applica, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!applica->isEnabled(), supporto::Attesa());
    QVERIFY(FinitoDaSe(w));
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
}

} // namespace supporto
