// The covers sheet's store: a month saved and read back, its rows (days of
// the month + totals + averages), a save that replaces the month, and a save
// that fails half-way leaving the stored month as it was.

#include "sheets/ArchivioCoperti.h"

#include "support/Archivi.h"

#include <QTemporaryDir>
#include <QTest>

using namespace sheets;

namespace {

struct Banco {
    QTemporaryDir dir;
    dao::Workspace ws{QStringLiteral("Coperti")};
    dao::Database db;
    Banco() { db = supporto::CreaArchivio(ws, dir.filePath(QStringLiteral("a.mdb")), supporto::SchemaCatalogo()); }
    ~Banco()
    {
        db.Close();
        ws.Close();
    }
    QVariant valore(const QString& sql)
    {
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return v;
    }
};

// A month of `giorni` days with figures on day 1 and day `giorni`.
DatiMeseCoperti Mese(int giorni, const QString& pranzi)
{
    DatiMeseCoperti d;
    for (int g = 1; g <= giorni; ++g)
        d.giorni << QStringList(kColonneValori);
    d.giorni[0][0] = pranzi;
    d.giorni[0][1] = QStringLiteral("1.234");
    d.giorni[0][14] = pranzi;
    d.giorni[0][15] = QStringLiteral("1.234");
    d.giorni[giorni - 1][12] = QStringLiteral("3");
    d.giorni[giorni - 1][14] = QStringLiteral("3");
    d.totali = QStringList(kColonneValori);
    d.totali[0] = pranzi;
    d.totali[14] = QStringLiteral("%1").arg(pranzi.toInt() + 3);
    d.giorniContati = QStringLiteral("2");
    d.media1 = QStringLiteral("11,50");
    d.media2 = QStringLiteral("617");
    return d;
}

} // namespace

class TestArchivioCoperti : public QObject {
    Q_OBJECT
private slots:
    void andataERitorno_data()
    {
        QTest::addColumn<int>("anno");
        QTest::addColumn<int>("mese");
        QTest::newRow("gennaio") << 2024 << 1;
        QTest::newRow("febbraio bisestile") << 2024 << 2;
        QTest::newRow("febbraio 2023") << 2023 << 2;
        QTest::newRow("aprile") << 2024 << 4;
    }
    void andataERitorno()
    {
        QFETCH(int, anno);
        QFETCH(int, mese);
        Banco b;
        ArchivioCoperti a(b.db);
        const int giorni = GiorniDelMese(anno, mese);
        a.SalvaMese(anno, mese, Mese(giorni, QStringLiteral("20")));
        QCOMPARE(a.RigheMese(anno, mese), giorni + 2);
        // A second save replaces the month: the same rows, the new figures.
        a.SalvaMese(anno, mese, Mese(giorni, QStringLiteral("45")));
        QCOMPARE(a.RigheMese(anno, mese), giorni + 2);

        const MeseCoperti m = a.CaricaMese(anno, mese, giorni);
        QVERIFY(m.trovato);
        QCOMPARE(m.giorni.size(), giorni);
        QCOMPARE(m.giorni[0][0], QStringLiteral("45"));
        QCOMPARE(m.giorni[0][1], QStringLiteral("1.234"));
        QCOMPARE(m.giorni[giorni - 1][12], QStringLiteral("3"));
        QCOMPARE(m.giorni[1][0], QString());   // an empty day is stored as Null
        QVERIFY(b.valore(QStringLiteral("SELECT Lunch FROM SchedaCoperti WHERE Giorno = 2 AND Mese = %1").arg(mese))
                    .isNull());
        QVERIFY(m.haMedie);
        QCOMPARE(m.giorniContati, QStringLiteral("2"));
        QCOMPARE(m.media1, QStringLiteral("11,50"));
        QCOMPARE(m.media2, QStringLiteral("617"));
        // The totals record holds the totals row; the averages record its three values.
        QCOMPARE(b.valore(QStringLiteral("SELECT TotaleG FROM SchedaCoperti WHERE Giorno = 32 AND Mese = %1").arg(mese))
                     .toDouble(),
                 48.0);
        QCOMPARE(b.valore(QStringLiteral("SELECT BLunch FROM SchedaCoperti WHERE Giorno = 33 AND Mese = %1").arg(mese))
                     .toDouble(),
                 11.5);
        // Another month and year are not touched.
        QCOMPARE(a.RigheMese(anno + 1, mese), 0);
        QVERIFY(!a.CaricaMese(anno + 1, mese, giorni).trovato);
    }

    // A save that fails on its last rows leaves the stored month whole.
    void salvataggioFallito()
    {
        Banco b;
        ArchivioCoperti a(b.db);
        a.SalvaMese(2024, 3, Mese(31, QStringLiteral("20")));
        QVERIFY(supporto::EseguiGrezzo(b.db, QStringLiteral(
            "CREATE TRIGGER rifiuta BEFORE INSERT ON SchedaCoperti WHEN NEW.Giorno = 33 "
            "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
        QVERIFY_THROWS_EXCEPTION(std::exception, a.SalvaMese(2024, 3, Mese(31, QStringLiteral("99"))));
        QCOMPARE(b.ws.TransactionLevel(), 0);
        QCOMPARE(a.RigheMese(2024, 3), 33);
        QCOMPARE(a.CaricaMese(2024, 3, 31).giorni[0][0], QStringLiteral("20"));
    }

    // Stored rows of days the month no longer has (a February saved with 29
    // days read as 28) stay out of the grid; the averages come from their record.
    void righeOltreIlMese()
    {
        Banco b;
        ArchivioCoperti a(b.db);
        DatiMeseCoperti d = Mese(29, QStringLiteral("5"));
        d.giorni[28][0] = QStringLiteral("9");
        a.SalvaMese(2023, 2, d);
        const MeseCoperti m = a.CaricaMese(2023, 2, 28);
        QCOMPARE(m.giorni.size(), 28);
        QCOMPARE(m.giorni[0][0], QStringLiteral("5"));
    }

    // A month another tool stored with figures past the unit the grid shows
    // (12,4 covers shows "12"), a 0 the grid shows empty: saved again with a
    // cell changed, every other cell keeps its stored figure; the changed
    // one takes the figure typed.
    void celleComeLette()
    {
        Banco b;
        ArchivioCoperti a(b.db);
        a.SalvaMese(2024, 5, Mese(31, QStringLiteral("20")));
        QVERIFY(supporto::EseguiGrezzo(b.db, QStringLiteral(
            "UPDATE SchedaCoperti SET Lunch = 12.4, Dinner = 0, Lunch_I = 1234.56 WHERE Giorno = 1 AND Mese = 5;"
            "UPDATE SchedaCoperti SET TotaleG = 15.4 WHERE Giorno = 32 AND Mese = 5;")));
        const MeseCoperti m = a.CaricaMese(2024, 5, 31);
        QCOMPARE(m.giorni[0][0], QStringLiteral("12"));
        DatiMeseCoperti d = Mese(31, QStringLiteral("20"));
        d.giorni = m.giorni;
        d.giorni[0][4] = QStringLiteral("7");           // the cook types the dinners of day 1 over the empty 0
        d.giorni[30][12] = QStringLiteral("3");
        d.totali[14] = QStringLiteral("15");
        a.SalvaMese(2024, 5, d);
        const auto cella = [&b](const char* colonna, int giorno) {
            return b.valore(QStringLiteral("SELECT %1 FROM SchedaCoperti WHERE Giorno = %2 AND Mese = 5")
                                .arg(QLatin1String(colonna)).arg(giorno));
        };
        QCOMPARE(cella("Lunch", 1).toDouble(), 12.4);
        QCOMPARE(cella("Lunch_I", 1).toDouble(), 1234.56);
        QCOMPARE(cella("Dinner", 1).toDouble(), 7.0);
        QCOMPARE(cella("TotaleG", 32).toDouble(), 15.4);
        QVERIFY(cella("Lunch", 2).isNull());
    }
};

QTEST_MAIN(TestArchivioCoperti)
#include "tst_archiviocoperti.moc"
