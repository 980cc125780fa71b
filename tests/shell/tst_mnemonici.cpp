// Alt+letter in a working window works the window's own button, not the menu
// bar's item with the same letter; without such a button the menu opens.
// Ctrl+letter of the menu tree works its item, never the focused box.

#include "shell/AlberoMenu.h"
#include "shell/Mnemonici.h"
#include "support/Attese.h"

#include <QSignalSpy>
#include <QTest>
#include <QtWidgets>

class TestMnemonici : public QObject {
    Q_OBJECT
private slots:
    void finestraPrimaDelMenu_data();
    void finestraPrimaDelMenu();
    void scorciatoieDelMenu();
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
    QTRY_VERIFY_WITH_TIMEOUT(casella->hasFocus(), supporto::Attesa());

    QSignalSpy clic(b, &QPushButton::clicked);
    QTest::keyClick(casella, Qt::Key_S, Qt::AltModifier);
    if (premuto)
        QTRY_COMPARE_WITH_TIMEOUT(clic.size(), 1, supporto::Attesa());
    else
        QVERIFY(supporto::PulsantiRilasciati(b) && supporto::Assestato());   // a button pressed by its letter clicks late
    QCOMPARE(clic.size(), premuto ? 1 : 0);
    if (menuAperto)
        QTRY_VERIFY_WITH_TIMEOUT(stampe->isVisible(), supporto::Attesa());
    else
        QVERIFY(!stampe->isVisible());
    stampe->close();
}

// Every shortcut of the menu tree, typed in a one-line box, a text area and
// an editable list of a working window that hold text: the item runs and
// the text stays as it was (Ctrl+U would erase the line, Ctrl+K its end).
// Ctrl+V stays the boxes' own paste.
void TestMnemonici::scorciatoieDelMenu()
{
    QMainWindow main;
    QHash<QAction*, QString> voci;
    QMenu* menu = nullptr;
    for (const shell::VoceMenu& v : shell::AlberoMenu()) {
        if (v.livello == 0) {
            menu = main.menuBar()->addMenu(v.caption);
            continue;
        }
        if (v.scorciatoia.isEmpty() || v.separatore())
            continue;
        QAction* a = menu->addAction(v.caption);
        a->setShortcut(QKeySequence(v.scorciatoia));
        a->setVisible(v.visibile);
        a->setEnabled(v.abilitata);
        if (v.visibile && v.abilitata && v.scorciatoia != QLatin1String("Ctrl+V"))
            voci.insert(a, v.scorciatoia);
    }
    QVERIFY(voci.values().contains(QStringLiteral("Ctrl+U")));
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    shell::PrecedenzaMnemonici::installa(area);
    shell::PrecedenzaScorciatoie::installa(main.menuBar());

    auto* finestra = new QWidget;
    auto* l = new QVBoxLayout(finestra);
    auto* riga = new QLineEdit(finestra);
    auto* area2 = new QPlainTextEdit(finestra);
    auto* elenco = new QComboBox(finestra);
    elenco->setEditable(true);
    l->addWidget(riga);
    l->addWidget(area2);
    l->addWidget(elenco);
    area->addSubWindow(finestra)->showMaximized();
    main.resize(800, 600);
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));

    const QString testo = QStringLiteral("Tiramisù della casa");
    const QList<QWidget*> caselle{riga, area2, elenco->lineEdit()};
    for (QWidget* casella : caselle) {
        casella->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(casella->hasFocus(), supporto::Attesa());
        for (auto it = voci.cbegin(); it != voci.cend(); ++it) {
            riga->setText(testo);
            area2->setPlainText(testo);
            elenco->setEditText(testo);
            if (auto* e = qobject_cast<QLineEdit*>(casella)) {
                e->setCursorPosition(8);
                e->setModified(false);
            }
            QSignalSpy eseguita(it.key(), &QAction::triggered);
            const QKeySequence tasto(it.value());
            QTest::keyClick(casella, tasto[0].key(), tasto[0].keyboardModifiers());
            QCoreApplication::processEvents();
            const QString dove = it.value() + QLatin1Char(' ') + QLatin1String(casella->metaObject()->className());
            QVERIFY2(eseguita.size() == 1, qPrintable(dove));
            QVERIFY2(riga->text() == testo && !riga->isModified(), qPrintable(dove));
            QVERIFY2(area2->toPlainText() == testo, qPrintable(dove));
            QVERIFY2(elenco->currentText() == testo, qPrintable(dove));
        }
    }
}

QTEST_MAIN(TestMnemonici)
#include "tst_mnemonici.moc"
