#pragma once
// The mouse as a user's hand moves it, through the window system: a pop-up
// that opens on a press then takes the focus, the release and the next
// clicks as it does on a desktop (events sent straight to a widget skip
// all of that).

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWindow>
#include <QTest>

#include "support/Attese.h"

namespace supporto {

// Presses and releases the left button on the drop-down arrow of a combo.
inline void PremiFreccia(QComboBox* combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.subControls = QStyle::SC_All;
    const QRect freccia = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
    QVERIFY(!freccia.isEmpty());
    QWindow* finestra = combo->window()->windowHandle();
    QVERIFY(finestra);
    const QPoint p = finestra->mapFromGlobal(combo->mapToGlobal(freccia.center()));
    QTest::mousePress(finestra, Qt::LeftButton, {}, p);
    QTest::mouseRelease(finestra, Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
}

// The entries a combo's list holds, in order.
inline QStringList VociCombo(const QComboBox* combo)
{
    QStringList voci;
    for (int i = 0; i < combo->count(); ++i)
        voci << combo->itemText(i);
    return voci;
}

// Clicks entry `riga` (from 0) of the open list of a combo, once the list
// has been open long enough to take a click as a choice.
inline void ScegliNellElenco(QComboBox* combo, int riga)
{
    QAbstractItemView* v = combo->view();
    QVERIFY(v->isVisible());
    QWindow* lista = v->window()->windowHandle();
    QVERIFY(lista);
    const QRect r = v->visualRect(v->model()->index(riga, 0));
    const QPoint p = lista->mapFromGlobal(v->viewport()->mapToGlobal(r.center()));
    QTest::mouseMove(lista, p);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(lista, Qt::LeftButton, {}, p);
    QTRY_VERIFY_WITH_TIMEOUT(!v->isVisible(), supporto::Attesa());
}

// A combo holding a typed text: its list opened by the arrow (or by Alt+Down
// when `tastiera`) says nothing and lists `elenco` with the text kept; entry
// `riga` picked by the mouse becomes the text, still without a word.
// `box` is what records the message boxes (anything with testi()).
template <class Box>
void ElencoAperto(QComboBox* combo, const Box& box, const QStringList& elenco, int riga, bool tastiera = false)
{
    const QString digitato = combo->currentText();
    if (tastiera)
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    else
        PremiFreccia(combo);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(box.testi(), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(combo->view()->isVisible(), supporto::Attesa());
    QCOMPARE(VociCombo(combo), elenco);
    QCOMPARE(combo->currentText(), digitato);
    ScegliNellElenco(combo, riga);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(combo->currentText(), elenco.value(riga));
    QCOMPARE(box.testi(), QStringList());
}

// The window shown and made active, as the user has it before typing.
inline void MostraAttiva(QWidget& finestra)
{
    finestra.show();
    finestra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
}

// One letter typed, the list opened with Alt+Down and closed with Escape,
// then a second letter: what the user typed must still be the text, with
// nothing selected (no inline completion writing over it).
inline void DigitaAttornoAllElenco(QComboBox* combo, Qt::Key prima, Qt::Key seconda, const QString& atteso)
{
    QTest::keyClick(combo, prima);
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(combo->view()->isVisible(), supporto::Attesa());
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!combo->view()->isVisible(), supporto::Attesa());
    QTest::keyClick(combo, seconda);
    QCOMPARE(combo->currentText(), atteso);
    QVERIFY(!combo->lineEdit()->hasSelectedText());
}

// A right click on a text box through the window system, then a click on
// the Paste entry of the context menu it opens, as a user pastes with the
// mouse. Fails the test when no menu or no enabled Paste entry shows.
inline void IncollaDalMenu(QLineEdit* casella)
{
    QWindow* finestra = casella->window()->windowHandle();
    QVERIFY(finestra);
    const QPoint centro = casella->rect().center();
    QTest::mouseClick(finestra, Qt::RightButton, {}, finestra->mapFromGlobal(casella->mapToGlobal(centro)));
    QCoreApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
        // A platform that opens the menu on its own key or gesture only:
        // the event it sends.
        QContextMenuEvent evento(QContextMenuEvent::Mouse, centro, casella->mapToGlobal(centro));
        QApplication::sendEvent(casella, &evento);
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    QVERIFY(menu);
    QAction* incolla = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste")
            || a->text().endsWith(QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
            incolla = a;
    QVERIFY(incolla && incolla->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(incolla).center());
    QCoreApplication::processEvents();
    if (QApplication::activePopupWidget() == menu)
        menu->close();
}

} // namespace supporto
