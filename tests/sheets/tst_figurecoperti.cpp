// The covers sheet's figures apart from the window: the month's length, the
// year box's text, the cell format and the recomputation of totals, counted
// days and averages.

#include "sheets/FigureCoperti.h"

#include <QTest>

using namespace sheets;

// Checks the calculations behind the covers sheet with plain values, without opening a window or a
// database. Each slot ending in _data fills a table, and Qt Test runs the slot of the same name
// once for each row. The figures go from cell text to number, then to totals and averages, and
// back to text in Italian format. The totals test compares results with figures worked out by
// hand, then adds them up again by day and by column to see that both ways agree.
class TestFigureCoperti : public QObject {
    Q_OBJECT
private slots:
    void giorniDelMese_data()
    {
        QTest::addColumn<int>("anno");
        QTest::addColumn<int>("mese");
        QTest::addColumn<int>("giorni");
        QTest::newRow("febbraio 2024") << 2024 << 2 << 29;
        // A year divisible by four is taken as leap with no century rule, so 2100 gives 29 days
        // where the Gregorian calendar has 28. Replacing the rule with a calendar library would
        // break this row.
        QTest::newRow("febbraio 2100 (nessuna eccezione secolare)") << 2100 << 2 << 29;
        QTest::newRow("febbraio 2023") << 2023 << 2 << 28;
        QTest::newRow("aprile") << 2023 << 4 << 30;
        QTest::newRow("novembre") << 2023 << 11 << 30;
        QTest::newRow("gennaio") << 2023 << 1 << 31;
        QTest::newRow("agosto") << 2023 << 8 << 31;
        QTest::newRow("dicembre") << 2023 << 12 << 31;
    }
    void giorniDelMese()
    {
        QFETCH(int, anno);
        QFETCH(int, mese);
        QFETCH(int, giorni);
        QCOMPARE(GiorniDelMese(anno, mese), giorni);
    }

    void annoDaTesto_data()
    {
        QTest::addColumn<QString>("testo");
        // The test turns a missing year into -1, which cannot be mistaken for a result because
        // text with a sign is refused.
        QTest::addColumn<int>("anno");   // -1: no year
        QTest::newRow("anno") << "2024" << 2024;
        // A short year is taken as it stands: 7 stays 7 and no century is added.
        QTest::newRow("una cifra") << "7" << 7;
        QTest::newRow("vuoto") << "" << -1;
        QTest::newRow("lettere") << "20a4" << -1;
        // The text is not trimmed first, so a leading blank is enough to refuse it.
        QTest::newRow("spazio") << " 2024" << -1;
        QTest::newRow("segno") << "-202" << -1;
        QTest::newRow("cinque cifre") << "20245" << -1;
        QTest::newRow("apice") << "2'24" << -1;
    }
    void annoDaTesto()
    {
        QFETCH(QString, testo);
        QFETCH(int, anno);
        const std::optional<int> a = AnnoDaTesto(testo);
        QCOMPARE(a.value_or(-1), anno);
    }

    void formati_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<QString>("cella");
        QTest::addColumn<QString>("media1");
        QTest::addColumn<QString>("media2");
        // A zero leaves the cell empty, while the two averages still show it.
        QTest::newRow("zero") << 0.0 << "" << "0,00" << "0";
        QTest::newRow("migliaia") << 1234.0 << "1.234" << "1.234,00" << "1.234";
        // Only the first average keeps decimals, two of them; the cell and the second average
        // round to the unit.
        QTest::newRow("decimali") << 1000.333 << "1.000" << "1.000,33" << "1.000";
        QTest::newRow("milioni") << 1234567.0 << "1.234.567" << "1.234.567,00" << "1.234.567";
    }
    void formati()
    {
        QFETCH(double, valore);
        QFETCH(QString, cella);
        QFETCH(QString, media1);
        QFETCH(QString, media2);
        QCOMPARE(FormatoCella(valore), cella);
        QCOMPARE(FormatoMedia1(valore), media1);
        QCOMPARE(FormatoMedia2(valore), media2);
    }

    void valoreCella_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<double>("valore");
        QTest::newRow("vuota") << "" << 0.0;
        QTest::newRow("cifre") << "42" << 42.0;
        // The dot separates thousands and is not a decimal point, so this reads as 1234 and
        // matches what the cell format writes.
        QTest::newRow("separatore migliaia") << "1.234" << 1234.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("non numero") << "abc" << 0.0;
    }
    void valoreCella()
    {
        QFETCH(QString, testo);
        QFETCH(double, valore);
        QCOMPARE(ValoreCella(testo), valore);
    }

    // Each row: day rows as "col:text" pairs; the expected counted days,
    // label texts, and the month totals of columns 15 and 16.
    void totali_data()
    {
        QTest::addColumn<QList<QStringList>>("giorni");
        QTest::addColumn<QString>("contati");
        QTest::addColumn<QString>("media1");
        QTest::addColumn<QString>("media2");
        QTest::addColumn<double>("totale15");
        QTest::addColumn<double>("totale16");
        // Builds one day's row from the filled cells alone. Columns are numbered from 1 as on the
        // sheet, hence the c - 1; cells not named stay empty.
        auto giorno = [](std::initializer_list<std::pair<int, const char*>> celle) {
            QStringList r(kColonneServizi);
            for (auto [c, t] : celle)
                r[c - 1] = QString::fromUtf8(t);
            return r;
        };
        // With no counted day there is nothing to divide by, so the averages are empty texts and
        // not zeros.
        QTest::newRow("nessun giorno") << QList<QStringList>{giorno({}), giorno({})} << "0" << "" << "" << 0.0 << 0.0;
        // Odd columns add up to column 15: 4 + 6, 11 and 12 make 33. The empty third day is not
        // counted, so the average is 33 / 3 = 11,00 and not 33 / 4.
        QTest::newRow("tre giorni: 11,00")
            << QList<QStringList>{giorno({{1, "4"}, {3, "6"}}), giorno({{5, "11"}}), giorno({}),
                                  giorno({{13, "12"}})}
            << "3" << "11,00" << "0" << 33.0 << 0.0;
        // Even columns add up to column 16: 1000 + (600 + 400) + 1001 = 3001, and 3001 / 3 =
        // 1000,33 is shown as 1.000.
        QTest::newRow("incassi: 1.000")
            << QList<QStringList>{giorno({{2, "1.000"}}), giorno({{4, "600"}, {6, "400"}}), giorno({{14, "1.001"}})}
            << "3" << "0,00" << "1.000" << 0.0 << 3001.0;
        // A day counts for having text, not for its value: the typed 0 makes two days, so 30 / 2 =
        // 15.
        QTest::newRow("uno zero digitato conta il giorno")
            << QList<QStringList>{giorno({{1, "0"}}), giorno({{2, "30"}})} << "2" << "0,00" << "15" << 0.0 << 30.0;
        QTest::newRow("uno spazio non conta") << QList<QStringList>{giorno({{1, " "}}), giorno({{1, "8"}})} << "1"
                                              << "8,00" << "0" << 8.0 << 0.0;
    }
    void totali()
    {
        QFETCH(QList<QStringList>, giorni);
        QFETCH(QString, contati);
        QFETCH(QString, media1);
        QFETCH(QString, media2);
        QFETCH(double, totale15);
        QFETCH(double, totale16);
        const TotaliCoperti t = CalcolaTotali(QVector<QStringList>(giorni.begin(), giorni.end()));
        QCOMPARE(t.etichettaGiorni, contati);
        QCOMPARE(t.etichettaMedia1, media1);
        QCOMPARE(t.etichettaMedia2, media2);
        // The array starts at 0, so columns 15 and 16 are at 14 and 15.
        QCOMPARE(t.totaliMese[14], totale15);
        QCOMPARE(t.totaliMese[15], totale16);
        // Empty days get a total too, so the day totals stay in step with the rows of the grid.
        QCOMPARE(t.totaliGiorno.size(), giorni.size());
        // The totals row's columns 15 and 16 are the sums of the day totals,
        // and each column total the sum of its column.
        double s15 = 0, s16 = 0, colonne = 0;
        for (const auto& g : t.totaliGiorno) {
            s15 += g[0];
            s16 += g[1];
        }
        // Adds the service columns only, leaving out the two totals. In the three-day case they
        // give 4 + 6 + 11 + 12 = 33, the same as columns 15 and 16 together.
        for (int c = 0; c < kColonneServizi; ++c)
            colonne += t.totaliMese[c];
        QCOMPARE(s15, totale15);
        QCOMPARE(s16, totale16);
        QCOMPARE(colonne, totale15 + totale16);
    }
};

// The test class is declared in a source file and not in a header, so the .moc include has to
// follow it for its slots to be found.
QTEST_MAIN(TestFigureCoperti)
#include "tst_figurecoperti.moc"
