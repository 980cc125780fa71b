// The cell grid: LeaveCell and EnterCell around every move of the current
// cell, by code and by the keyboard, refusing a move, the fixed header row and
// column, and key filtering by the window.
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/ControlError.h"
#include "support/Attese.h"

#include <QLineEdit>
#include <QTest>

using widgets::CellGrid;

namespace {

// Records the events as "L r,c>r,c" (with the current cell seen during the
// event) and "E r,c".
struct Registro {
    // Kept in the order raised and compared whole, so an extra, missing or swapped event fails a
    // test just as a wrong cell number does.
    QStringList eventi;
    // Read again at each LeaveCell, so a test can refuse one move and allow the next without
    // connecting again.
    bool rifiuta = false;
    void collega(CellGrid& g)
    {
        // Neither connection names a receiver, so both last as long as the grid. They hold this
        // object by address: it must not be copied or moved once connected, and must exist
        // whenever the grid raises an event.
        QObject::connect(&g, &CellGrid::LeaveCell, [this, &g](int r, int c, int nr, int nc, bool* cancel) {
            // The cell being left and the target come from the arguments, the "cur" part from the
            // grid itself. "L 0,0>3,0 cur 0,0" therefore shows that Row() and Col() still give the
            // old cell while LeaveCell runs.
            eventi << QStringLiteral("L %1,%2>%3,%4 cur %5,%6").arg(r).arg(c).arg(nr).arg(nc).arg(g.Row()).arg(g.Col());
            if (rifiuta)
                *cancel = true;
        });
        // The position is read from the grid here, so "E 3,0" proves that the move was complete
        // before EnterCell was raised.
        QObject::connect(&g, &CellGrid::EnterCell, [this, &g] {
            eventi << QStringLiteral("E %1,%2").arg(g.Row()).arg(g.Col());
        });
    }
};

} // namespace

class TestCellGrid : public QObject {
    Q_OBJECT

private slots:
    void spostamentiDaCodice_data()
    {
        // The type given here must be exactly the one QFETCH names, which is why each lambda is
        // wrapped in F before it is streamed into its row.
        QTest::addColumn<std::function<void(CellGrid&)>>("mossa");
        QTest::addColumn<QStringList>("attesi");
        using F = std::function<void(CellGrid&)>;
        QTest::newRow("row") << F([](CellGrid& g) { g.setRow(3); })
                             << QStringList{"L 0,0>3,0 cur 0,0", "E 3,0"};
        QTest::newRow("column") << F([](CellGrid& g) { g.setCol(2); })
                                << QStringList{"L 0,0>0,2 cur 0,0", "E 0,2"};
        // Each setter is a move of its own: the grid really stops at 0,1, and the second LeaveCell
        // starts from there. setActiveCell, in the next row, raises a single pair for both
        // coordinates.
        QTest::newRow("column then row, as two moves")
            << F([](CellGrid& g) { g.setCol(1); g.setRow(4); })
            << QStringList{"L 0,0>0,1 cur 0,0", "E 0,1", "L 0,1>4,1 cur 0,1", "E 4,1"};
        QTest::newRow("both at once") << F([](CellGrid& g) { g.setActiveCell(2, 2); })
                                      << QStringList{"L 0,0>2,2 cur 0,0", "E 2,2"};
        // A sized grid starts with 0,0 current, so both setters ask for the cell already there.
        QTest::newRow("the same cell raises nothing") << F([](CellGrid& g) { g.setRow(0); g.setCol(0); })
                                                      << QStringList{};
    }
    void spostamentiDaCodice()
    {
        QFETCH(std::function<void(CellGrid&)>, mossa);
        QFETCH(QStringList, attesi);
        CellGrid g;
        g.setRows(6);
        g.setCols(3);
        Registro r;
        // Connected only after the grid has its size, so that nothing raised while sizing it can
        // enter the log.
        r.collega(g);
        mossa(g);
        QCOMPARE(r.eventi, attesi);
    }

    void rifiutoDelloSpostamento()
    {
        CellGrid g;
        g.setRows(4);
        g.setCols(2);
        Registro r;
        r.collega(g);
        r.rifiuta = true;
        g.setRow(2);
        // A refused move leaves an "L" with no "E" after it, and both the grid's Row() and the
        // view's currentRow() stay at 0.
        QCOMPARE(r.eventi, QStringList{"L 0,0>2,0 cur 0,0"});
        QCOMPARE(g.Row(), 0);
        QCOMPARE(g.currentRow(), 0);
        r.rifiuta = false;
        // The same move now succeeds, so a refusal leaves nothing behind that blocks later ones.
        g.setRow(2);
        QCOMPARE(g.Row(), 2);
    }

    void spostamentiDaTastiera()
    {
        CellGrid g;
        g.setRows(4);
        g.setCols(3);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Placed before the log is connected: the first recorded move then starts from 1,1, with
        // room to go both down and right.
        g.setActiveCell(1, 1);
        Registro r;
        r.collega(g);
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Down);
        QTest::keyClick(&g, Qt::Key_Right);
        QCOMPARE(r.eventi, (QStringList{"L 1,1>2,1 cur 1,1", "E 2,1", "L 2,1>2,2 cur 2,1", "E 2,2"}));
    }

    void eventiSpenti()
    {
        CellGrid g;
        g.setRows(3);
        g.setCols(3);
        Registro r;
        r.collega(g);
        // Turning events off silences the signals but not the move: Row() is 2 afterwards, and the
        // next LeaveCell starts from 2,2, not from the last cell that was reported.
        g.setEventsEnabled(false);
        g.setActiveCell(2, 2);
        g.setEventsEnabled(true);
        QVERIFY(r.eventi.isEmpty());
        QCOMPARE(g.Row(), 2);
        g.setRow(1);
        QCOMPARE(r.eventi, (QStringList{"L 2,2>1,2 cur 2,2", "E 1,2"}));
    }

    void intestazioniFisse()
    {
        CellGrid g;
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setRows(4);
        g.setCols(3);
        // setRows and setCols count the fixed lines too, while the view's own counts leave them
        // out: 4 - 1 = 3 rows and 3 - 1 = 2 columns.
        QCOMPARE(g.rowCount(), 3);
        QCOMPARE(g.columnCount(), 2);
        // Row() and Col() use the numbering that includes the headers, so the first cell that can
        // be current is 1,1.
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 1);
        g.setTextMatrix(0, 2, QStringLiteral("Perc. %"));
        g.setTextMatrix(3, 0, QStringLiteral("Totali"));
        g.setTextMatrix(2, 2, QStringLiteral("12,50"));
        // With one fixed row and column, every view index is one less than the grid's: column 2 is
        // header section 1, row 3 is vertical header 2, and cell 2,2 is item 1,1.
        QCOMPARE(g.horizontalHeaderItem(1)->text(), QStringLiteral("Perc. %"));
        QCOMPARE(g.verticalHeaderItem(2)->text(), QStringLiteral("Totali"));
        QCOMPARE(g.item(1, 1)->text(), QStringLiteral("12,50"));
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("Perc. %"));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("12,50"));
        try {
            g.setRow(0);
            QFAIL("the header row became current");
        } catch (const widgets::ControlError& e) {
            QCOMPARE(e.number(), 30009);
        }
        try {
            // Four rows with the header make 0 to 3 the valid range, so 4 is the first row past
            // the end.
            g.TextMatrix(4, 1);
            QFAIL("a row past the end was read");
        } catch (const widgets::ControlError& e) {
            QCOMPARE(e.number(), 30009);
        }
    }

    void tastiFiltratiDallaFinestra()
    {
        // a sheet whose window types into the current cell itself
        CellGrid g;
        g.setRows(2);
        g.setCols(2);
        g.setCellEditable(0, 0, false);
        QObject::connect(&g, &CellGrid::KeyPress, [&g](int* k) {
            // The code is appended only for digits but cleared for every key, so the grid never
            // handles any of them itself: "12a3" leaves "123".
            if (*k >= '0' && *k <= '9')
                g.setText(g.Text() + QChar(*k));
            *k = 0;
        });
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setFocus();
        QTest::keyClicks(&g, QStringLiteral("12a3"));
        QCOMPARE(g.Text(), QStringLiteral("123"));
        // no cell editor was opened by the swallowed keys
        const QLineEdit* editor = g.findChild<QLineEdit*>();
        // Either outcome is accepted: an editor that was never created, or one that exists but is
        // hidden.
        QVERIFY(!editor || !editor->isVisible());
    }

    void tastoCambiatoDallaFinestra()
    {
        // a point typed into an editable cell becomes a comma
        CellGrid g;
        g.setRows(1);
        g.setCols(1);
        g.setCellEditable(0, 0, true);
        QObject::connect(&g, &CellGrid::KeyPress, [](int* k) {
            if (*k == '.')
                *k = ',';
        });
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setFocus();
        // the first key opens the editor, the next ones are typed into it
        QTest::keyClick(&g, Qt::Key_1, Qt::NoModifier);
        auto* le = g.findChild<QLineEdit*>();
        QVERIFY(le && le->isVisible());
        // Sent to the editor, not to the grid, so this passes only if KeyPress also covers keys
        // typed into an open editor.
        QTest::keyClick(le, Qt::Key_Period, Qt::NoModifier);
        QTest::keyClick(le, Qt::Key_5, Qt::NoModifier);
        QCOMPARE(le->text(), QStringLiteral("1,5"));
        QTest::keyClick(le, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!le->isVisible(), supporto::Attesa());
        // also the key that opens the editor
        QTest::keyClick(&g, Qt::Key_Period, Qt::NoModifier);
        le = nullptr;
        // A view deletes a closed editor later, so the old one may still be among the children.
        // Only the visible one belongs to the key just typed.
        for (QLineEdit* e : g.findChildren<QLineEdit*>())
            if (e->isVisible())
                le = e;
        QVERIFY(le);
        QCOMPARE(le->text(), QStringLiteral(","));
    }

    void cellaModificabileConLimiti()
    {
        CellGrid g;
        g.setRows(1);
        g.setCols(1);
        g.setCellEditable(0, 0, true);
        g.setCellMaxLength(0, 0, 3);
        g.setCellNumericOnly(0, 0, true);
        int cambi = 0;
        QObject::connect(&g, &CellGrid::Change, [&cambi](int, int) { ++cambi; });
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setFocus();
        g.editItem(g.item(0, 0));
        QWidget* editor = g.indexWidget(g.currentIndex());
        auto* le = editor ? qobject_cast<QLineEdit*>(editor) : g.findChild<QLineEdit*>();
        QVERIFY(le);
        // Both limits act while typing: x is dropped as not numeric, 1, 2 and 3 fill the three
        // places, and 4 and 5 no longer fit.
        QTest::keyClicks(le, QStringLiteral("1x2345"));
        QTest::keyClick(le, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(g.TextMatrix(0, 0), QStringLiteral("123"), supporto::Attesa());
        // Change is counted once for the finished edit, not once for each character typed.
        QCOMPARE(cambi, 1);
        // code writing a cell is no edit
        g.setTextMatrix(0, 0, QStringLiteral("9"));
        QCOMPARE(cambi, 1);
    }
};

QTEST_MAIN(TestCellGrid)
#include "tst_cellgrid.moc"
