// The key rules and the amount format of the search window's filter boxes.

#include "search/RegoleInput.h"

#include <QTest>

using namespace search;

// The rules touch no box: each takes the text and the key and returns a verdict, which importo
// applies to a string as a box would.
class TestRegoleInput : public QObject {
    Q_OBJECT
private slots:
    // What a typed character leaves in an amount box: the text before, the
    // length of the selection, the key, the text after.
    void importo_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("selezione");
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<QString>("risultato");
        QTest::newRow("cifra") << "12" << 0 << "5" << "125";
        QTest::newRow("punto diventa virgola") << "12" << 0 << "." << "12,";
        QTest::newRow("virgola") << "12" << 0 << "," << "12,";
        QTest::newRow("seconda virgola") << "12,5" << 0 << "," << "12,5";
        // The point is turned into a comma before the check, so it too is refused as a second one.
        QTest::newRow("secondo punto") << "12,5" << 0 << "." << "12,5";
        QTest::newRow("lettera") << "12" << 0 << "a" << "12";
        QTest::newRow("segno meno") << "12" << 0 << "-" << "12";
        QTest::newRow("secondo decimale") << "12,5" << 0 << "0" << "12,50";
        QTest::newRow("terzo decimale") << "1.234,50" << 0 << "1" << "1.234,50";
        QTest::newRow("terza cifra dopo la virgola") << "1,23" << 0 << "4" << "1,23";
        // Backspace must pass although two decimals are already there, or a full amount could not
        // be corrected.
        QTest::newRow("indietro con due decimali") << "12,50" << 0 << "\b" << "12,5";
        // With the whole text selected the key replaces it, so the old comma and decimals no
        // longer count.
        QTest::newRow("tutto selezionato, due decimali") << "12,50" << 5 << "3" << "3";
        QTest::newRow("tutto selezionato, virgola") << "12,50" << 5 << "," << ",";
        QTest::newRow("tutto selezionato") << "12" << 2 << "3" << "3";
        // The letter is refused, yet the selected text goes all the same.
        QTest::newRow("tutto selezionato, lettera") << "12" << 2 << "x" << "";
    }
    void importo()
    {
        QFETCH(QString, testo);
        QFETCH(int, selezione);
        QFETCH(QString, tasto);
        QFETCH(QString, risultato);
        const EsitoTasto e = RegolaImporto(testo, selezione, tasto[0]);
        // Emptying comes first and does not depend on acceptance, as the letter typed over a
        // selection shows.
        QString t = e.svuota ? QString() : testo;
        if (e.accettato) {
            // Backspace is accepted as a character, code 8, but removes one instead of being
            // added.
            if (tasto[0] == QChar(8))
                t.chop(1);
            else
                t += e.carattere;
        }
        QCOMPARE(t, risultato);
    }

    void cifreESeparatore()
    {
        QVERIFY(RegolaCifre(QLatin1Char('7')).accettato);
        QVERIFY(RegolaCifre(QChar(8)).accettato);
        for (const char c : {'a', ',', '.', ' '})
            QVERIFY(!RegolaCifre(QLatin1Char(c)).accettato);
        QCOMPARE(RegolaSeparatore("12", QLatin1Char('.')).carattere, QLatin1Char(','));
        QVERIFY(!RegolaSeparatore("1,2", QLatin1Char('.')).accettato);
        QVERIFY(!RegolaSeparatore("1,2", QLatin1Char(',')).accettato);
        // This rule judges separators only and lets a letter through.
        QVERIFY(RegolaSeparatore("1,2", QLatin1Char('x')).accettato);
    }

    void formatoImporto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("migliaia") << "1234,5" << "1.234,50";
        QTest::newRow("vuoto") << "" << "";
        // Text that is no number comes back unchanged, so a typing mistake stays visible.
        QTest::newRow("non numero") << "abc" << "abc";
        // Formatting twice must give the same text: the grouping point is not read as a decimal
        // sign.
        QTest::newRow("già formattato") << "1.234,50" << "1.234,50";
    }
    void formatoImporto()
    {
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        QCOMPARE(FormatoImporto(testo), atteso);
    }
};

QTEST_GUILESS_MAIN(TestRegoleInput)
#include "tst_regoleinput.moc"
