// The first sizes of a tree-plus-card divider: the card's need, the tree's
// wish and its least usable width, and the window too narrow for both.
#include "services/Divisore.h"

#include <QTest>
#include <QTreeWidget>

// Checks how a width is split between a tree and the card beside it, as a pair of numbers with the
// tree's first. The two table-driven tests feed one overload of the split loose numbers and the
// other a filled rule, and expect the card to get whatever the tree leaves. A further test
// measures a real tree widget with its branch closed and then open, and the last one covers totals
// of zero or less.
class TestDivisore : public QObject {
    Q_OBJECT
private slots:
    void misure_data()
    {
        QTest::addColumn<int>("totale");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("voluto");
        QTest::addColumn<int>("scheda");
        QTest::addColumn<int>("albero");
        QTest::newRow("room for both: the tree gets its wish") << 1000 << 80 << 250 << 600 << 250;
        // The card leaves 1000 - 830 = 170, less than the 250 wished for, so the tree gets 170.
        QTest::newRow("the card's need cuts the wish") << 1000 << 80 << 250 << 830 << 170;
        // The tree's minimum outranks the card's need: 1000 - 960 leaves 40, the tree still takes
        // 80, and the card ends at 920.
        QTest::newRow("never under the tree's minimum") << 1000 << 80 << 250 << 960 << 80;
        QTest::newRow("a narrow stored divider is raised to the minimum") << 1000 << 265 << 79 << 560 << 265;
        QTest::newRow("a wide stored divider is kept") << 1000 << 265 << 400 << 560 << 400;
        // The total caps even the minimum: the tree takes all 60 and the card gets 0, never a
        // negative width.
        QTest::newRow("narrower than the minimum: all to the tree") << 60 << 80 << 250 << 600 << 60;
        QTest::newRow("a card that needs nothing") << 500 << 80 << 250 << 0 << 250;
        QTest::newRow("a wish over the whole width") << 300 << 80 << 900 << 0 << 300;
    }
    void misure()
    {
        QFETCH(int, totale);
        QFETCH(int, minimo);
        QFETCH(int, voluto);
        QFETCH(int, scheda);
        QFETCH(int, albero);
        const QList<int> m = divisore::Misure(totale, minimo, voluto, scheda);
        // The second width is worked out from the first, so a row also fails if the pair does not
        // add up to the total.
        QCOMPARE(m, (QList<int>{albero, totale - albero}));
    }
    // A window's rule: a stored divider wins, else the entries' width
    // between the two shares; the card and the minimum as above.
    void regola_data()
    {
        QTest::addColumn<int>("totale");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("voci");
        QTest::addColumn<int>("barra");
        // Shares are fractions of the total. Rows must write them as 0.0 or 1.0, since Qt Test
        // rejects an int in a double column.
        QTest::addColumn<double>("quota");
        QTest::addColumn<double>("quotaMassima");
        QTest::addColumn<int>("scheda");
        QTest::addColumn<int>("albero");
        QTest::newRow("entries within the shares") << 1000 << 80 << 300 << 0 << 0.25 << 0.4 << 500 << 300;
        // A barra of 0 counts as no stored divider, so the entries decide: 120 is raised to 0.25 *
        // 1000 = 250.
        QTest::newRow("short entries: the least share") << 1000 << 80 << 120 << 0 << 0.25 << 0.4 << 500 << 250;
        QTest::newRow("long entries: the largest share") << 1000 << 80 << 456 << 0 << 0.0 << 0.4 << 500 << 400;
        QTest::newRow("the card's need under the share") << 1000 << 80 << 456 << 0 << 0.0 << 0.4 << 650 << 350;
        // The largest share would stop at 400, but it does not bind a stored divider; the card's
        // 200 leaves room for 700.
        QTest::newRow("a stored divider past the share") << 1000 << 80 << 200 << 700 << 0.25 << 0.4 << 200 << 700;
        QTest::newRow("a stored divider under the minimum") << 1000 << 265 << 200 << 79 << 0.25 << 0.4 << 560 << 265;
        QTest::newRow("no share: the entries as far as the card allows")
            << 1000 << 80 << 900 << 0 << 0.0 << 1.0 << 558 << 442;
    }
    void regola()
    {
        QFETCH(int, totale);
        QFETCH(int, minimo);
        QFETCH(int, voci);
        QFETCH(int, barra);
        QFETCH(double, quota);
        QFETCH(double, quotaMassima);
        QFETCH(int, scheda);
        QFETCH(int, albero);
        divisore::Regola r;
        r.minimo = minimo;
        r.voci = voci;
        r.barra = barra;
        r.quota = quota;
        r.quotaMassima = quotaMassima;
        r.scheda = scheda;
        QCOMPARE(divisore::Misure(totale, r), (QList<int>{albero, totale - albero}));
    }
    // Every entry counts, those under closed branches too, so the width
    // stays as the user opens a branch; the shown entries' width grows.
    void alberoIntero()
    {
        QTreeWidget t;
        auto* ramo = new QTreeWidgetItem(&t, {QStringLiteral("Banchetti")});
        new QTreeWidgetItem(ramo, {QStringLiteral("Banchetto di nozze Ferretti con buffet di dolci e frutta")});
        t.resize(200, 300);
        t.show();
        const int chiuso = divisore::LarghezzaAlbero(&t);
        const int intero = divisore::LarghezzaAlberoIntero(&t);
        // The long entry is still hidden here, so the gap shows that only the full measure counts
        // it.
        QVERIFY2(intero > chiuso + 100, qPrintable(QStringLiteral("%1 against %2").arg(intero).arg(chiuso)));
        t.expandItem(ramo);
        const int aperto = divisore::LarghezzaAlbero(&t);
        QVERIFY2(aperto > chiuso + 100, qPrintable(QStringLiteral("%1 against %2").arg(aperto).arg(chiuso)));
        QCOMPARE(divisore::LarghezzaAlberoIntero(&t), intero);
        // With the branch open both measures cover the same entries; two pixels of difference are
        // tolerated.
        QVERIFY2(qAbs(intero - aperto) <= 2, qPrintable(QStringLiteral("%1 against %2").arg(intero).arg(aperto)));
    }
    void senzaLarghezza()
    {
        // Neither the minimum of 80 nor the card's 600 may produce a width when there is none to
        // share.
        QCOMPARE(divisore::Misure(0, 80, 250, 600), (QList<int>{0, 0}));
        QCOMPARE(divisore::Misure(-5, 80, 250, 600), (QList<int>{0, 0}));
    }
};

QTEST_MAIN(TestDivisore)
#include "tst_divisore.moc"
