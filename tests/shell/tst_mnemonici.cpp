// Alt+letter in a working window works the window's own button, not the menu
// bar's item with the same letter; without such a button the menu opens.

#include "shell/Mnemonici.h"

#include <QSignalSpy>
#include <QTest>
#include <QtWidgets>

class TestMnemonici : public QObject {
    Q_OBJECT
private slots:
    void finestraPrimaDelMenu_data();
    void finestraPrimaDelMenu();
};

void TestMnemonici::finestraPrimaDelMenu_data()
{
    QTest::addColumn<QString>("pulsante");   // the working window's button
    QTest::addColumn<bool>("abilitato");
    QTest::addColumn<bool>("premuto");       // Alt+S clicks it
    QTest::addColumn<bool>("menuAperto");    // Alt+S opens "&Stampe"
    QTest::newRow("&Stampa prints") << "&Stampa" << true << true << false;
    QTest::newRow("lower-case mnemonic") << "&stampa" << true << true << false;
    QTest::newRow("disabled button: the menu") << "&Stampa" << false << false << true;
    QTest::newRow("other letter: the menu") << "S&tampa" << true << false << true;
    QTest::newRow("&& is no mnemonic") << "&&Stampa" << true << false << true;
}

void TestMnemonici::finestraPrimaDelMenu()
{
    QFETCH(QString, pulsante);
    QFETCH(bool, abilitato);
    QFETCH(bool, premuto);
    QFETCH(bool, menuAperto);

    QMainWindow main;
    QMenu* stampe = main.menuBar()->addMenu(QStringLiteral("&Stampe"));
    stampe->addAction(QStringLiteral("Ricette"));
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    shell::PrecedenzaMnemonici::installa(area);
    QCOMPARE(shell::PrecedenzaMnemonici::installa(area), shell::PrecedenzaMnemonici::installa(area));

    auto* finestra = new QWidget;
    auto* l = new QVBoxLayout(finestra);
    auto* casella = new QLineEdit(finestra);
    auto* b = new QPushButton(pulsante, finestra);
    b->setEnabled(abilitato);
    l->addWidget(casella);
    l->addWidget(b);
    area->addSubWindow(finestra)->showMaximized();
    main.resize(800, 600);
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    casella->setFocus();
    QTRY_VERIFY(casella->hasFocus());

    QSignalSpy clic(b, &QPushButton::clicked);
    QTest::keyClick(casella, Qt::Key_S, Qt::AltModifier);
    if (premuto)
        QTRY_COMPARE(clic.size(), 1);
    else
        QTest::qWait(200);
    QCOMPARE(clic.size(), premuto ? 1 : 0);
    if (menuAperto)
        QTRY_VERIFY(stampe->isVisible());
    else
        QVERIFY(!stampe->isVisible());
    stampe->close();
}

QTEST_MAIN(TestMnemonici)
#include "tst_mnemonici.moc"
