// A run without windows cannot show a message box: it goes on as if the
// default button of the style had been pressed, instead of failing on a box
// it cannot build.

#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QTest>

class TestBoxSenzaFinestre : public QObject {
    Q_OBJECT
private slots:
    void defaultAnswer_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK only") << 0 << vbOK;
        QTest::newRow("critical OK") << 16 << vbOK;
        QTest::newRow("OK/Cancel") << 65 << vbOK;
        QTest::newRow("Yes/No") << 36 << vbYes;
        QTest::newRow("Yes/No, default No") << 292 << vbNo;
        QTest::newRow("Yes/No/Cancel") << 35 << vbYes;
        QTest::newRow("Yes/No/Cancel, default Cancel") << 547 << vbCancel;
        QTest::newRow("third default of two buttons: the last") << (512 + 4) << vbNo;
    }
    void defaultAnswer()
    {
        QFETCH(int, style);
        QFETCH(int, answer);
        G().Presentatore = nullptr;
        QCOMPARE(MostraBox(QStringLiteral("Testo"), style), answer);
        QCOMPARE(MostraBox(QStringLiteral("Testo"), style, QStringLiteral("Titolo")), answer);
    }
};

QTEST_GUILESS_MAIN(TestBoxSenzaFinestre)
#include "tst_boxsenzafinestre.moc"
