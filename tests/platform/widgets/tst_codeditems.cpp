// Coded list items: building and reading the text and the code, and the coded
// combo and list box raising Click for code as well as for the user.
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/ControlError.h"

#include <QSignalSpy>
#include <QTest>

using namespace widgets;

class TestCodedItems : public QObject {
    Q_OBJECT

private slots:
    void testoECodice_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("visibile");
        QTest::addColumn<QString>("codiceLetto");
        QTest::newRow("short text") << "Farina" << "12" << "Farina" << "12";
        // 100 characters is the widest text that survives whole; the next row goes past it and
        // loses the last 20.
        QTest::newRow("exactly 100") << QString(100, QLatin1Char('x')) << "7" << QString(100, QLatin1Char('x')) << "7";
        QTest::newRow("longer text is cut") << QString(120, QLatin1Char('y')) << "9" << QString(100, QLatin1Char('y')) << "9";
        // The blanks around the code are stored, giving an item of 103 characters, and are dropped
        // only when the code is read.
        QTest::newRow("code with blanks") << "Tutti" << " * " << "Tutti" << "*";
        QTest::newRow("no code") << "Vuoto" << "" << "Vuoto" << "";
        // Blanks at the end of the text cannot be told from the padding that follows, so they are
        // lost on reading.
        QTest::newRow("text with trailing blanks") << "Burro  " << "3" << "Burro" << "3";
    }
    void testoECodice()
    {
        QFETCH(QString, testo);
        QFETCH(QString, codice);
        QFETCH(QString, visibile);
        QFETCH(QString, codiceLetto);
        const QString item = codedItemText(testo, codice);
        // The text always takes 100 places, padded or cut, and the code follows as given: "Farina"
        // with "12" makes 102.
        QCOMPARE(item.size(), 100 + codice.size());
        QCOMPARE(itemDisplay(item), visibile);
        QCOMPARE(itemCode(item), codiceLetto);
    }

    void comboClickDaCodiceEDallUtente()
    {
        CodedCombo c;
        QSignalSpy click(&c, &CodedCombo::Click);
        c.AddItem(QStringLiteral("Tutti"), QStringLiteral("*"));
        c.AddItem(QStringLiteral("Primi"), QStringLiteral("010"));
        // adding items selects nothing and raises nothing
        QCOMPARE(c.ListIndex(), -1);
        QCOMPARE(click.count(), 0);
        QCOMPARE(c.itemText(1), QStringLiteral("Primi"));
        // itemText gives what the user sees, while List gives the whole stored item with padding
        // and code.
        QCOMPARE(c.List(1), codedItemText(QStringLiteral("Primi"), QStringLiteral("010")));

        c.setListIndex(1);
        QCOMPARE(click.count(), 1);
        QCOMPARE(c.SelectedCode(), QStringLiteral("010"));
        QCOMPARE(c.Text(), c.List(1));

        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        c.setFocus();
        QTest::keyClick(&c, Qt::Key_Up);
        QCOMPARE(c.ListIndex(), 0);
        QCOMPARE(click.count(), 2);

        // Clearing moves the index from 0 to -1, and that change raises Click as a selection does.
        c.Clear();
        QCOMPARE(c.ListIndex(), -1);
        QCOMPARE(click.count(), 3);
    }

    void comboBloccata()
    {
        CodedCombo c;
        c.AddItem(QStringLiteral("A"), QStringLiteral("1"));
        c.AddItem(QStringLiteral("B"), QStringLiteral("2"));
        c.setListIndex(0);
        // The lock stops the user's keys and mouse only; setListIndex below still changes the
        // item.
        c.setLocked(true);
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        c.setFocus();
        QSignalSpy apertura(&c, &CodedCombo::DropDown);
        // The second item lies below the current one, so an unlocked combo would move to it here.
        QTest::keyClick(&c, Qt::Key_Down);
        QTest::mouseClick(&c, Qt::LeftButton);
        QCOMPARE(c.ListIndex(), 0);
        // a locked list does not open, and is not refilled
        static_cast<QComboBox&>(c).showPopup();
        QCOMPARE(apertura.count(), 0);
        // code still sets it
        c.setListIndex(1);
        QCOMPARE(c.ListIndex(), 1);
        c.setLocked(false);
        QTest::keyClick(&c, Qt::Key_Up);
        QCOMPARE(c.ListIndex(), 0);
        // the list about to open: the owner may refill it first
        static_cast<QComboBox&>(c).showPopup();
        QCOMPARE(apertura.count(), 1);
        // Closes the list opened just above, so that the combo is not destroyed with its popup
        // still showing.
        c.hidePopup();
    }

    void listBox()
    {
        CodedListBox l;
        QSignalSpy click(&l, &CodedListBox::Click);
        l.AddItem(QStringLiteral("Torta"), QStringLiteral("R12"));
        l.AddItem(QStringLiteral("Sugo"), QStringLiteral("R13"));
        QCOMPARE(l.ListIndex(), -1);
        l.setListIndex(1);
        // Every change of index by code raises Click, including the later step back to -1, which
        // leaves nothing selected.
        QCOMPARE(click.count(), 1);
        QVERIFY(l.Selected(1));
        QCOMPARE(l.Code(l.ListIndex()), QStringLiteral("R13"));
        l.setListIndex(-1);
        QCOMPARE(click.count(), 2);
        QCOMPARE(l.SelCount(), 0);
        try {
            // With two items, -1 to 1 are accepted and 2 is the first index refused.
            l.setListIndex(2);
            QFAIL("an index past the end was accepted");
        } catch (const ControlError& e) {
            QCOMPARE(e.number(), 380);
        }
    }
};

QTEST_MAIN(TestCodedItems)
#include "tst_codeditems.moc"
