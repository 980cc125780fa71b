// The stored analyses: one row a cell under one number, the description and
// turnover on every row, the report rows beside them, all in one
// transaction; loading, the type-ahead list and the delete.

#include "CucinaAnalisi.h"

#include <QTest>

using namespace analysis;

namespace {

// Builds a sheet from pairs of (row, column) and text. Cells not named stay empty, and the totals
// are worked out last, with no turnover, once the texts are in place.
FoglioAnalisi foglio(const QList<QPair<QPair<int, int>, QString>>& celle)
{
    FoglioAnalisi f;
    f.Azzera(1);
    for (const auto& [cella, testo] : celle)
        f.cella(cella.first, cella.second) = testo;
    f.AggiornaAnalisi(QString());
    return f;
}

// The four explanations are single letters so that a test can tell which one a report row carries:
// the first, a, is read back from Riga -9.
QVector<RigaReport> righe(const FoglioAnalisi& f, const QString& descrizione)
{
    TestiReport t;
    t.descrizione = descrizione;
    t.spiegazioni = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    return RigheReport(f, t);
}

// Progr 0 asks for a new number and any other saves over that analysis; the number used is
// returned. The description goes to the report rows and the cell rows alike, so the two cannot
// differ by mistake of a test.
qint32 salva(ArchivioAnalisi& a, qint32 progr, const FoglioAnalisi& f, const QString& descrizione,
             const QString& fatturato = QString())
{
    return a.Salva(progr, f, descrizione, fatturato, righe(f, descrizione));
}

} // namespace

class TestArchivioAnalisi : public QObject {
    Q_OBJECT
private slots:
    void primoSalvataggio()
    {
        CucinaAnalisi c;
        ArchivioAnalisi a = c.archivioAnalisi();
        const FoglioAnalisi f = foglio({{{2, 1}, "1.234.567"}, {{6, 0}, "Vino sfuso"}, {{13, 0}, "2024"}});
        const qint32 n = salva(a, 0, f, QStringLiteral("Estate"), QStringLiteral("1.500.000"));
        QCOMPARE(n, 1);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 1"), 71);
        // 58 cells of column 1 and 13 of column 0 make the 71 rows of an analysis.
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 1 AND Colonna = 1"), 58);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 1 AND Colonna = 0"), 13);
        // Empty cells are stored as empty text, not left out: 71 less the three filled here is 68.
        // It also shows that the totals worked out by the sheet are not among the stored cells.
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 1 AND Valore = ''"), 68);
        QCOMPARE(c.valore("SELECT Valore FROM AnalisiCosti WHERE Riga = 2 AND Colonna = 1").toString(),
                 QStringLiteral("1234567"));
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Descrizione = 'Estate' AND Fatturato = 1500000"),
                 71);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti] WHERE Progr = 1"), 94);

        // a second save adds nothing
        QCOMPARE(salva(a, 1, f, QStringLiteral("Estate")), 1);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti"), 71);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti]"), 94);
        // a new one takes the next number
        QCOMPARE(salva(a, 0, f, QStringLiteral("Inverno")), 2);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 2"), 71);
    }

    void ritorno()
    {
        CucinaAnalisi c;
        ArchivioAnalisi a = c.archivioAnalisi();
        const FoglioAnalisi f = foglio({{{2, 1}, "1.234.567"}, {{6, 0}, "Vino sfuso"}, {{13, 0}, "2024"},
                                        {{8, 1}, "12"}});
        const qint32 n = salva(a, 0, f, QStringLiteral("Bilancio dell'anno"), QString());
        const AnalisiSalvata s = a.Leggi(n);
        QVERIFY(s.trovata);
        QCOMPARE(s.descrizione, QStringLiteral("Bilancio dell'anno"));
        QCOMPARE(s.fatturato, QString());     // stored 0, shown empty
        FoglioAnalisi g;
        g.cella(9, 1) = QStringLiteral("999");   // left from the analysis shown before
        MettiNelFoglio(g, s);
        QCOMPARE(g.cella(2, 1), QStringLiteral("1.234.567"));
        QCOMPARE(g.cella(6, 0), QStringLiteral("Vino sfuso"));
        // A text of column 0 that reads as a number comes back grouped like an amount: 2024
        // returns as 2.024, while Vino sfuso is unchanged.
        QCOMPARE(g.cella(13, 0), QStringLiteral("2.024"));
        QCOMPARE(g.cella(8, 1), QStringLiteral("12"));
        QCOMPARE(g.cella(9, 1), QString());
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Descrizione = 'Bilancio dell''anno'"), 71);
    }

    void fatturato_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<double>("salvato");
        QTest::addColumn<QString>("ricaricato");
        QTest::newRow("millions") << "1.500.000" << 1500000.0 << "1.500.000";
        // The point groups thousands and the comma opens the decimals. A turnover with cents comes
        // back with two of them, 1.500,50; a whole one comes back without.
        QTest::newRow("decimals") << "1500,5" << 1500.5 << "1.500,50";
        QTest::newRow("twelve and a half") << "12,5" << 12.5 << "12,50";
        QTest::newRow("empty") << "" << 0.0 << "";
    }
    void fatturato()
    {
        QFETCH(QString, digitato);
        QFETCH(double, salvato);
        QFETCH(QString, ricaricato);
        CucinaAnalisi c;
        ArchivioAnalisi a = c.archivioAnalisi();
        const qint32 n = salva(a, 0, foglio({}), QStringLiteral("X"), digitato);
        QCOMPARE(c.valore("SELECT MAX(Fatturato) FROM AnalisiCosti").toDouble(), salvato);
        QCOMPARE(a.Leggi(n).fatturato, ricaricato);
    }

    // A turnover another tool stored past the cent, or left Null, saved
    // again as the box shows it: stored as it was, not rounded, not made 0.
    void fatturatoComeLetto_data()
    {
        QTest::addColumn<QString>("altroStrumento");   // the stored turnover, as SQL
        QTest::addColumn<QString>("atteso");           // as stored after the save
        QTest::newRow("past the cent") << "1234.565" << "1234.565";
        QTest::newRow("Null") << "NULL" << "";
    }
    void fatturatoComeLetto()
    {
        QFETCH(QString, altroStrumento);
        QFETCH(QString, atteso);
        CucinaAnalisi c;
        ArchivioAnalisi a = c.archivioAnalisi();
        const FoglioAnalisi f = foglio({{{2, 1}, "1.234.567"}});
        const qint32 n = salva(a, 0, f, QStringLiteral("Estate"), QStringLiteral("1.500.000"));
        // Written by SQL past ArchivioAnalisi, as another tool would, on each row of the analysis.
        G().DB.Execute(QStringLiteral("UPDATE AnalisiCosti SET Fatturato = %1").arg(altroStrumento), dao::dbFailOnError);
        const AnalisiSalvata s = a.Leggi(n);
        // The text just read is handed back unchanged, which must leave the stored turnover alone
        // even where that text shows less than is stored. The new description proves that the save
        // did write the rows.
        QCOMPARE(salva(a, n, f, QStringLiteral("Estate d'oro"), s.fatturato), n);
        QCOMPARE(c.conta(QStringLiteral("SELECT COUNT(*) FROM AnalisiCosti WHERE Descrizione = 'Estate d''oro'")), 71);
        const QVariant v = c.valore("SELECT MAX(Fatturato) FROM AnalisiCosti");
        // MAX over nothing but Nulls is Null, which is told apart from 0 here. Ten digits are
        // enough for 1234.565 and hide the tail of its binary form.
        QCOMPARE(v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 10), atteso);
        // COUNT(DISTINCT) passes over Nulls, so 0 means that no row was given a figure, and 1 that
        // the rows agree on one.
        QCOMPARE(c.conta("SELECT COUNT(DISTINCT Fatturato) FROM AnalisiCosti"), atteso.isEmpty() ? 0 : 1);
    }

    // An analysis missing some of its rows: loading it never shows the
    // cells of the analysis before, and saving it adds the missing rows.
    void righeMancanti()
    {
        // The rows are put in by the constructor before the archive is opened the program's way.
        // Two cells out of 71 make the incomplete analysis.
        CucinaAnalisi c(QStringLiteral(
            "INSERT INTO AnalisiCosti (Progr, Riga, Colonna, Valore, Descrizione, Fatturato) VALUES "
            "(5, 2, 1, '700', 'Vecchia', 0), (5, 37, 1, '40', 'Vecchia', 0)"));
        ArchivioAnalisi a = c.archivioAnalisi();
        const AnalisiSalvata s = a.Leggi(5);
        QCOMPARE(s.celle.size(), 2);
        FoglioAnalisi f = foglio({{{8, 1}, "555"}, {{6, 0}, "Altra"}});
        MettiNelFoglio(f, s);
        QCOMPARE(f.cella(2, 1), QStringLiteral("700"));
        QCOMPARE(f.cella(8, 1), QString());
        QCOMPARE(f.cella(6, 0), QString());
        // The totals are not stored, so after loading they have to be worked out again before the
        // report rows are made from the sheet.
        f.AggiornaAnalisi(s.fatturato);
        QCOMPARE(salva(a, 5, f, s.descrizione), 5);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 5"), 71);
    }

    void nessunaRiga()
    {
        CucinaAnalisi c;
        const AnalisiSalvata s = c.archivioAnalisi().Leggi(42);
        QVERIFY(!s.trovata);
        QVERIFY(s.celle.isEmpty());
    }

    // A save that fails part-way (an amount cell holding more text than the
    // archive keeps) leaves nothing of a new analysis behind, and a stored
    // one as it was.
    void salvataggioFallito()
    {
        CucinaAnalisi c;
        ArchivioAnalisi a = c.archivioAnalisi();
        FoglioAnalisi f = foglio({{{2, 1}, "100"}});
        // Set after the totals are done, straight into the sheet. Row 2 holds a good amount, so
        // there is something that could wrongly be left behind.
        f.cella(75, 1) = QString(300, QLatin1Char('x'));
        bool fallito = false;
        try {
            salva(a, 0, f, QStringLiteral("Prima"));
        } catch (const dao::DaoError& e) {
            fallito = true;
            QCOMPARE(e.number(), dao::err::FieldTooSmall);
        }
        // If nothing were thrown, the check in the catch would be skipped without a word; the flag
        // makes that a failure.
        QVERIFY(fallito);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti"), 0);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti]"), 0);
        QCOMPARE(G().WS.TransactionLevel(), 0);

        f.cella(75, 1).clear();
        // The failed save used up no number: the first good one still gets 1.
        QCOMPARE(salva(a, 0, f, QStringLiteral("Buona")), 1);
        FoglioAnalisi g = foglio({{{2, 1}, "999"}});
        g.cella(75, 1) = QString(300, QLatin1Char('y'));
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, salva(a, 1, g, QStringLiteral("Cambiata")));
        QCOMPARE(c.valore("SELECT Valore FROM AnalisiCosti WHERE Riga = 2 AND Colonna = 1").toString(),
                 QStringLiteral("100"));
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Descrizione = 'Buona'"), 71);
    }

    void righeReportRiscritte()
    {
        CucinaAnalisi c;
        ArchivioAnalisi a = c.archivioAnalisi();
        FoglioAnalisi f = foglio({{{2, 1}, "1.234"}});
        const qint32 n = salva(a, 0, f, QStringLiteral("Prima"));
        QCOMPARE(c.valore("SELECT C2 FROM [x rptAnalisiCosti] WHERE Riga = 2").toString(), QStringLiteral("1.234"));
        QCOMPARE(c.valore("SELECT C1 FROM [x rptAnalisiCosti] WHERE Riga = -9").toString(), QStringLiteral("a"));
        // the explanation rows keep their first text
        TestiReport t;
        t.descrizione = QStringLiteral("Dopo");
        t.spiegazioni = {QStringLiteral("nuova"), QString(), QString(), QString()};
        f.cella(2, 1) = QStringLiteral("2.000");
        f.AggiornaAnalisi(QString());
        // Writes the report rows alone; the cells in AnalisiCosti are not saved here. The row
        // count stays 94, since existing rows are changed and not added again.
        a.SalvaReport(n, RigheReport(f, t));
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti]"), 94);
        QCOMPARE(c.valore("SELECT C1 FROM [x rptAnalisiCosti] WHERE Riga = -17").toString(), QStringLiteral("Dopo"));
        QCOMPARE(c.valore("SELECT C2 FROM [x rptAnalisiCosti] WHERE Riga = 2").toString(), QStringLiteral("2.000"));
        QCOMPARE(c.valore("SELECT C1 FROM [x rptAnalisiCosti] WHERE Riga = -9").toString(), QStringLiteral("a"));
    }

    void elenco_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("trovate");
        const QStringList tutte{"Cena estiva", "Bar caffetteria", "caso d'estate", "Pizzeria 50%"};
        QTest::newRow("every analysis") << "" << tutte;
        QTest::newRow("blank text") << "   " << tutte;
        // One letter matches the beginning, whatever its case: Cena and caso, but not Bar
        // caffetteria, where the c comes later. With two letters, ca is found inside caffetteria
        // and no longer fits Cena.
        QTest::newRow("one letter begins") << "c" << QStringList{"Cena estiva", "caso d'estate"};
        QTest::newRow("two letters contain") << "ca" << QStringList{"Bar caffetteria", "caso d'estate"};
        QTest::newRow("a quote: those holding one") << "'" << QStringList{"caso d'estate"};
        // No description has an o directly before a quote: in caso d'estate the quote follows the
        // d.
        QTest::newRow("a quote inside") << "o'" << QStringList{};
        QTest::newRow("quote word") << "d'e" << QStringList{"caso d'estate"};
        QTest::newRow("a wildcard is a character") << "*" << QStringList{};
        QTest::newRow("per cent") << "50%" << QStringList{"Pizzeria 50%"};
    }
    void elenco()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, trovate);
        CucinaAnalisi c;
        ArchivioAnalisi a = c.archivioAnalisi();
        const FoglioAnalisi f = foglio({});
        for (const char* d : {"Cena estiva", "Bar caffetteria", "caso d'estate", "Pizzeria 50%"})
            salva(a, 0, f, QString::fromUtf8(d));
        QStringList viste;
        qint32 ultimo = 0;
        for (const VoceAnalisi& v : a.Elenco(testo)) {
            // The list must come in rising order of number, with no analysis twice although each
            // has 71 rows.
            QVERIFY(v.progr > ultimo);
            ultimo = v.progr;
            viste << v.descrizione;
        }
        QCOMPARE(viste, trovate);
    }

    void duplicati()
    {
        CucinaAnalisi c;
        ArchivioAnalisi a = c.archivioAnalisi();
        salva(a, 0, foglio({}), QStringLiteral("Bilancio dell'anno"));
        QVERIFY(a.DescrizioneEsistente(QStringLiteral("  bilancio DELL'anno ")));
        // Only a whole description counts as a duplicate, not the beginning of one.
        QVERIFY(!a.DescrizioneEsistente(QStringLiteral("Bilancio")));
    }

    void elimina()
    {
        CucinaAnalisi c;
        ArchivioAnalisi a = c.archivioAnalisi();
        const FoglioAnalisi f = foglio({});
        salva(a, 0, f, QStringLiteral("Uno"));
        salva(a, 0, f, QStringLiteral("Due"));
        a.Elimina(2);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 2"), 0);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti] WHERE Progr = 2"), 0);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 1"), 71);
        // the highest number deleted is given again
        QCOMPARE(salva(a, 0, f, QStringLiteral("Tre")), 2);
        a.Elimina(1);
        // Tre holds number 2, so the next is 3: a new number is one past the highest in use, and
        // the gap left by 1 is not filled.
        QCOMPARE(salva(a, 0, f, QStringLiteral("Quattro")), 3);
    }
};

QTEST_MAIN(TestArchivioAnalisi)
#include "tst_archivioanalisi.moc"
