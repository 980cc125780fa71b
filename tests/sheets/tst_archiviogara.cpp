// The competition cards' store: the list at opening and the type-ahead
// list, the title check, an insert's own code, a rewrite and a delete of a
// code that is no longer stored.

#include "sheets/ArchivioGara.h"

#include "support/Archivi.h"

#include <QTemporaryDir>
#include <QTest>

using namespace sheets;

namespace {

// Runs the card store against a fresh database file in a temporary folder, seeded with seven
// cards. Each test builds its own Banco, so no test sees rows another one added, changed or
// deleted. The expected codes and counts in the tests all rest on that seed: an insert is expected
// to get code 8, and a failed one to leave seven rows. Changing the seed means changing the search
// lists and the counts too.
struct Banco {
    QTemporaryDir dir;
    dao::Workspace ws{QStringLiteral("Gara")};
    dao::Database db;
    Banco()
    {
        db = supporto::CreaArchivio(ws, dir.filePath(QStringLiteral("a.mdb")), supporto::SchemaCatalogo());
        // Each odd row serves a search or title case: 3 has a Null title and 7 an empty one, 4
        // holds an apostrophe (doubled for SQL), 5 a percent sign and 6 an asterisk.
        supporto::EseguiGrezzo(db, QStringLiteral(
            "INSERT INTO SchedaGara (CodScheda, Titolo, Portata) VALUES "
            "(1, 'Risotto allo zafferano', 'Primo'), (2, 'Rombo in crosta', 'Secondo'),"
            "(3, NULL, NULL), (4, 'Torta dell''oste', 'Dolce'), (5, 'Crema 100% pistacchio', NULL),"
            "(6, 'Rana pescatrice*', NULL), (7, '', 'vuoto')"));
    }
    // The database is closed before its workspace. The members then go in reverse order of
    // declaration, so the folder is removed last, once the file is closed.
    ~Banco()
    {
        db.Close();
        ws.Close();
    }
    // Counts with SQL straight on the table, so the insert and delete checks do not depend on the
    // store's own list.
    int righe()
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM SchedaGara"), dao::dbOpenSnapshot);
        const int n = rs.Fields(0).Value().toInt();
        rs.Close();
        return n;
    }
};

// Keeps the order of the list, so a comparison checks the sorting as well as which cards were
// found.
QList<qint32> Codici(const QList<VoceGara>& voci)
{
    QList<qint32> c;
    for (const VoceGara& v : voci)
        c << v.codice;
    return c;
}

} // namespace

class TestArchivioGara : public QObject {
    Q_OBJECT
private slots:
    void elencoIniziale()
    {
        Banco b;
        ArchivioGara a(b.db);
        // Every card, those without a title too, in code order.
        QCOMPARE(Codici(a.ElencoSchede()), (QList<qint32>{1, 2, 3, 4, 5, 6, 7}));
    }

    void ricerca_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QList<qint32>>("codici");
        // One letter matches only the start of a title, in either case: Torta and Crema contain an
        // r but are left out.
        QTest::newRow("un carattere: titoli che iniziano") << "r" << QList<qint32>{1, 2, 6};
        QTest::newRow("due caratteri: titoli che contengono") << "ro" << QList<qint32>{2};
        QTest::newRow("spazi tolti") << "  zaff  " << QList<qint32>{1};
        // Cards 3 and 7 drop out here, though the opening list shows them: a Null and an empty
        // title both count as no title.
        QTest::newRow("vuoto: ogni scheda con titolo") << "" << QList<qint32>{1, 2, 4, 5, 6};
        // Taken as one character this would look for titles starting with an apostrophe and find
        // none; counted as two it searches inside the title and finds "dell'oste".
        QTest::newRow("un apice conta due caratteri") << "'" << QList<qint32>{4};
        // Read as a wildcard, the asterisk would also bring in other titles with an e, such as
        // card 1.
        QTest::newRow("il jolly vale se stesso") << "e*" << QList<qint32>{6};
        QTest::newRow("un jolly da solo: titoli che iniziano con esso") << "*" << QList<qint32>{};
        QTest::newRow("percentuale") << "0%" << QList<qint32>{5};
        QTest::newRow("parentesi aperta") << "[" << QList<qint32>{};
        QTest::newRow("maiuscole") << "TORTA" << QList<qint32>{4};
    }
    void ricerca()
    {
        QFETCH(QString, testo);
        QFETCH(QList<qint32>, codici);
        Banco b;
        ArchivioGara a(b.db);
        QCOMPARE(Codici(a.CercaSchede(testo)), codici);
    }

    void titoloEsistente_data()
    {
        QTest::addColumn<QString>("titolo");
        // The code of a card to leave out of the check. The seeded codes start at 1, so 0 leaves
        // none out.
        QTest::addColumn<int>("tranne");
        QTest::addColumn<bool>("esiste");
        QTest::newRow("uguale") << "Rombo in crosta" << 0 << true;
        QTest::newRow("spazio in coda") << "Rombo in crosta " << 0 << true;
        QTest::newRow("maiuscole") << "ROMBO IN CROSTA" << 0 << true;
        QTest::newRow("diverso") << "Rombo al forno" << 0 << false;
        // A card does not clash with its own title, so it can be saved again unchanged.
        QTest::newRow("la scheda stessa") << "Rombo in crosta" << 2 << false;
        QTest::newRow("apice") << "Torta dell'oste" << 0 << true;
    }
    void titoloEsistente()
    {
        QFETCH(QString, titolo);
        QFETCH(int, tranne);
        QFETCH(bool, esiste);
        Banco b;
        ArchivioGara a(b.db);
        QCOMPARE(a.TitoloEsistente(titolo, tranne), esiste);
    }

    // A stored title with a trailing blank counts as the same title too.
    void titoloConSpazioArchiviato()
    {
        Banco b;
        // Written with raw SQL so that the trailing blank reaches the table without passing
        // through the store.
        supporto::EseguiGrezzo(b.db, QStringLiteral("INSERT INTO SchedaGara (Titolo) VALUES ('Gnocchi ')"));
        ArchivioGara a(b.db);
        QVERIFY(a.TitoloEsistente(QStringLiteral("Gnocchi")));
    }

    void inserisciAggiornaElimina()
    {
        Banco b;
        ArchivioGara a(b.db);
        TestiGara t;
        // The blank at the end must come back as typed: it is ignored when titles are compared,
        // not cut when they are stored.
        t.insert(QStringLiteral("Titolo"), QStringLiteral("Branzino al sale "));
        t.insert(QStringLiteral("Fase_1"), QStringLiteral("Pulire il pesce.\nSalarlo."));
        t.insert(QStringLiteral("CostoTotale"), QStringLiteral("12,50 circa"));
        const qint32 codice = a.Inserisci(t);
        QCOMPARE(codice, 8);
        TestiGara letto = a.CaricaScheda(codice);
        QCOMPARE(letto.value(QStringLiteral("Titolo")), QStringLiteral("Branzino al sale "));
        QCOMPARE(letto.value(QStringLiteral("Fase_1")), QStringLiteral("Pulire il pesce.\nSalarlo."));
        QCOMPARE(letto.value(QStringLiteral("CostoTotale")), QStringLiteral("12,50 circa"));
        // Only three columns were filled, yet the loaded card has an entry for every column of the
        // table list.
        QCOMPARE(letto.size(), ColonneGara().size());

        t.insert(QStringLiteral("Titolo"), QStringLiteral("Branzino in crosta di sale"));
        QVERIFY(a.Aggiorna(codice, t));
        QCOMPARE(a.CaricaScheda(codice).value(QStringLiteral("Titolo")), QStringLiteral("Branzino in crosta di sale"));
        QCOMPARE(b.righe(), 8);

        // With an unknown code both calls return false and the count stays at 8, so an update
        // never turns into an insert.
        QVERIFY(!a.Aggiorna(99, t));
        QVERIFY(!a.Elimina(99));
        QCOMPARE(b.righe(), 8);
        QVERIFY(a.Elimina(codice));
        QCOMPARE(b.righe(), 7);
        // A code no longer stored reads as an empty card.
        QCOMPARE(a.CaricaScheda(codice).value(QStringLiteral("Titolo")), QString());
    }

    // A text longer than its column: nothing is stored.
    void testoTroppoLungo()
    {
        Banco b;
        ArchivioGara a(b.db);
        TestiGara t;
        t.insert(QStringLiteral("Titolo"), QStringLiteral("Nuova"));
        // Only this text is too long; the title alone would fit, so a partly stored card would
        // show up as an eighth row.
        t.insert(QStringLiteral("Vino"), QString(300, QLatin1Char('x')));
        QVERIFY_THROWS_EXCEPTION(std::exception, a.Inserisci(t));
        QCOMPARE(b.righe(), 7);
    }
};

QTEST_MAIN(TestArchivioGara)
#include "tst_archiviogara.moc"
