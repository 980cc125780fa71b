// The first sizes of a tree-plus-card divider: the card's need, the tree's
// wish and its least usable width, and the window too narrow for both.
#include "services/Divisore.h"

#include <QTest>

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
        QTest::newRow("the card's need cuts the wish") << 1000 << 80 << 250 << 830 << 170;
        QTest::newRow("never under the tree's minimum") << 1000 << 80 << 250 << 960 << 80;
        QTest::newRow("a narrow stored divider is raised to the minimum") << 1000 << 265 << 79 << 560 << 265;
        QTest::newRow("a wide stored divider is kept") << 1000 << 265 << 400 << 560 << 400;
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
        QCOMPARE(m, (QList<int>{albero, totale - albero}));
    }
    void senzaLarghezza()
    {
        QCOMPARE(divisore::Misure(0, 80, 250, 600), (QList<int>{0, 0}));
        QCOMPARE(divisore::Misure(-5, 80, 250, 600), (QList<int>{0, 0}));
    }
};

QTEST_MAIN(TestDivisore)
#include "tst_divisore.moc"
