// The quote record store: the tree, loading (with a deleted menu), the checks,
// saving new, changed and copied quotes as the columns' types want, and the
// delete with its transaction.

#include "CucinaPreventivi.h"

#include "quotes/ArchivioPreventivi.h"
#include "services/RegolaNumero.h"
#include "support/Archivi.h"

#include <QTest>

using namespace quotes;

namespace {

// A card that passes ControllaDati: title, VAT 10, food cost 30 and menu 5, the other fields
// empty. Each test then changes the fields it is about. The panel text starts with a blank because
// that is how Carica returns it.
SchedaPreventivo scheda(const QString& descrizione)
{
    SchedaPreventivo s;
    s.campi[0] = descrizione;
    s.campi[2] = QStringLiteral("10");
    s.campi[3] = QStringLiteral("30");
    s.idMenu = QStringLiteral("5");
    s.pannelloMenu = QStringLiteral(" Pranzo di nozze");
    return s;
}

// Reads columns straight from the table, so what Salva wrote is checked without going through
// Carica. A missing row gives an empty list, on which value(n) yields an invalid QVariant instead
// of failing an index check.
QVariantList riga(const QString& id, const QString& colonne)
{
    const QList<QVariantList> r = ArchivioSchede::righe(
        QStringLiteral("SELECT %1 FROM Preventivi WHERE Id_Preventivo = %2").arg(colonne, id));
    return r.isEmpty() ? QVariantList() : r.first();
}

} // namespace

// The tests that touch the archive each build their own CucinaPreventivi first, and the row counts
// rely on it: 3 quotes at the start, 4 after one insert, 2 after one delete.
class TestArchivioPreventivi : public QObject {
    Q_OBJECT
private slots:
    // The nodes come by description, not by id: Aperitivo, Battesimo, Matrimonio Rossi are quotes
    // 2, 3 and 1. The key puts an M before the id and the tag holds the id alone.
    void nodi()
    {
        CucinaPreventivi a;
        const QList<NodoPreventivo> n = ArchivioPreventivi().CaricaNodi();
        QCOMPARE(n.size(), 3);
        QCOMPARE(n[0].testo, QStringLiteral("Aperitivo"));
        QCOMPARE(n[0].chiave, QStringLiteral("M2"));
        QCOMPARE(n[0].tag, QStringLiteral("2"));
        QCOMPARE(n[2].testo, QStringLiteral("Matrimonio Rossi"));
    }

    void carica()
    {
        CucinaPreventivi a;
        ArchivioPreventivi arch;
        const auto p = arch.Carica(QStringLiteral("1"));
        QVERIFY(p);
        QCOMPARE(p->scheda.campi[0], QStringLiteral("Matrimonio Rossi"));
        QCOMPARE(p->scheda.campi[1], QStringLiteral("Gentili sposi Rossi"));
        // The fixed percentage is Null in the row and must show as empty text, not as 0.
        QCOMPARE(p->scheda.campi[4], QString());
        QCOMPARE(p->scheda.campi[8], QStringLiteral("45"));
        // Stored as 2025-06-01, shown day first. This is the form ControllaDataPreventivo also
        // rewrites a typed date to.
        QCOMPARE(p->scheda.campi[9], QStringLiteral("01/06/2025"));
        QVERIFY(p->scheda.accettato);
        QCOMPARE(p->scheda.idMenu, QStringLiteral("5"));
        QCOMPARE(p->scheda.pannelloMenu, QStringLiteral(" Pranzo di nozze"));
        QVERIFY(p->menuTrovato);
        QCOMPARE(p->chiaveTipoMenu, QStringLiteral("M000020"));
        QCOMPARE(p->coperti, QStringLiteral("50"));

        // Menu 99 has no row, yet the quote still loads: the description stored with it stands in
        // for the menu's own, behind the marker, and the covers stay empty because they come with
        // the menu.
        const auto eliminato = arch.Carica(QStringLiteral("2"));
        QVERIFY(eliminato);
        QVERIFY(!eliminato->menuTrovato);
        QCOMPARE(eliminato->scheda.pannelloMenu, QStringLiteral(" (MENU' ELIMINATO)  Menu cancellato"));
        QCOMPARE(eliminato->coperti, QString());

        // An unknown number and a text that is not a number both give an empty result. The second
        // would match every quote if it reached the SQL condition as it stands.
        QVERIFY(!arch.Carica(QStringLiteral("404")));
        QVERIFY(!arch.Carica(QStringLiteral("1 OR 1=1")));
    }

    void lunghezze()
    {
        CucinaPreventivi a;
        // The limits are indexed like the card's campi: 0 is the description, 1 the heading, 2 the
        // VAT, 9 the date, whose 10 characters fit 01/02/2003.
        const auto n = ArchivioPreventivi().LunghezzeCampi();
        QCOMPARE(n[0], 100);
        QCOMPARE(n[1], 255);
        QCOMPARE(n[2], LunghezzaCifraCasella);   // an amount, as long as any figure box
        QCOMPARE(n[9], 10);
    }

    // Without slashes and outer blanks a date must have six or eight digits, day first, and must
    // exist in the calendar. So 1/2/03, which leaves four digits, is refused, and so is 31/02/2003
    // although its shape is right.
    void date_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("riscritta");
        QTest::newRow("six digits") << "010203" << true << "01/02/2003";
        QTest::newRow("eight digits") << "01022003" << true << "01/02/2003";
        QTest::newRow("with slashes") << "01/02/03" << true << "01/02/2003";
        // Two-digit years fall in two centuries: 45 becomes 1945, while 03 in the rows above
        // becomes 2003.
        QTest::newRow("last century") << "31/12/45" << true << "31/12/1945";
        QTest::newRow("blanks around") << " 01/02/2003 " << true << "01/02/2003";
        // The date is optional, so an empty one passes and stays empty.
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("four digits") << "1/2/03" << false << "1/2/03";
        QTest::newRow("no such day") << "31/02/2003" << false << "31/02/2003";
        QTest::newRow("month 13") << "01132003" << false << "01132003";
        QTest::newRow("letters") << "01ab2003" << false << "01ab2003";
    }
    void date()
    {
        QFETCH(QString, testo);
        QFETCH(bool, valida);
        QFETCH(QString, riscritta);
        // The check rewrites its argument in place, so it gets a copy. The fetched text is kept to
        // prove that a refused date is handed back as typed.
        QString t = testo;
        QCOMPARE(ArchivioPreventivi::ControllaDataPreventivo(t), valida);
        if (valida)
            QCOMPARE(t, riscritta);
        else
            QCOMPARE(t, testo);
    }

    void controlli_data()
    {
        QTest::addColumn<int>("campo");          // field filled besides the base card, -1 none
        QTest::addColumn<QString>("valore");
        QTest::addColumn<bool>("senzaMenu");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<int>("fuoco");
        // The missing menu is not tied to one of the numbered fields, hence -1 for the field to
        // focus.
        QTest::newRow("no menu") << -1 << "" << true << "136" << -1;
        // A percentage and an amount for the same costs exclude each other. With both filled, the
        // focus goes to the percentage, field 4 here and 6 in the next row.
        QTest::newRow("fixed percentage and amount") << 4 << "5" << false << "35" << 4;
        QTest::newRow("variable percentage and amount") << 6 << "5" << false << "35" << 6;
        QTest::newRow("bad date") << 9 << "31/02/2003" << false << "16" << 9;
        QTest::newRow("all fine") << 9 << "010203" << false << "" << -1;
    }
    void controlli()
    {
        QFETCH(int, campo);
        QFETCH(QString, valore);
        QFETCH(bool, senzaMenu);
        QFETCH(QString, messaggio);
        QFETCH(int, fuoco);
        SchedaPreventivo s = scheda(QStringLiteral("Prova"));
        // Blanks alone count as no menu. The card still has idMenu 5 at this point, so a leftover
        // id does not make up for an empty panel.
        if (senzaMenu)
            s.pannelloMenu = QStringLiteral("   ");
        if (campo >= 0) {
            s.campi[campo] = valore;
            // Each amount sits right after its percentage, 5 after 4 and 7 after 6, so this fills
            // the other half of the pair.
            if (campo == 4 || campo == 6)
                s.campi[campo + 1] = QStringLiteral("100");
        }
        const auto v = ArchivioPreventivi::ControllaDati(s);
        QCOMPARE(v.messaggio, messaggio);
        QCOMPARE(v.campo, fuoco);
        // A card that passes also comes back with its date rewritten, 010203 as 01/02/2003, ready
        // for Salva.
        if (v.ok())
            QCOMPARE(s.campi[9], QStringLiteral("01/02/2003"));
    }

    void nuovoECaricato()
    {
        CucinaPreventivi a;
        ArchivioPreventivi arch;
        // Follows one quote through insert, reload and update, so that each step starts from what
        // the one before it really stored.
        SchedaPreventivo s = scheda(QStringLiteral("Cresima Bianchi"));
        s.campi[1] = QStringLiteral("Famiglia Bianchi");
        s.campi[5] = QStringLiteral("1234,567");          // amount: the base currency's cents
        s.campi[6] = QStringLiteral("12,345");            // percentage: as typed
        // The dot groups thousands: this is 1500, not 1.5.
        s.campi[8] = QStringLiteral("1.500");
        s.campi[9] = QStringLiteral("01/02/2003");
        s.accettato = true;
        // An empty id with the copy flag off inserts a new record. The id it got comes back in the
        // result and is needed for the reads below.
        const auto r = arch.Salva(s, QString(), false);
        QCOMPARE(r.esito, ArchivioPreventivi::Esito::Salvato);
        QCOMPARE(r.descrizione, QStringLiteral("Cresima Bianchi"));
        const QVariantList v = riga(r.id, QStringLiteral(
            "Descrizione, ImportoCostiFissi, PercCostiVariabili, CostoCoperto, PercCostiFissi, "
            "ImportoCostiVariabili, Accettazione, Id_Menu, DescrizioneMenu, DataPrev, Data"));
        QCOMPARE(v.value(0).toString(), QStringLiteral("Cresima Bianchi"));
        QCOMPARE(v.value(1).toDouble(), 1234.57);
        QCOMPARE(v.value(2).toDouble(), 12.345);
        QCOMPARE(v.value(3).toDouble(), 1500.0);
        QVERIFY(v.value(4).isNull());                     // empty number: Null
        QVERIFY(v.value(5).isNull());
        QVERIFY(v.value(6).toInt() != 0);
        QCOMPARE(v.value(7).toInt(), 5);
        QCOMPARE(v.value(8).toString(), QStringLiteral("Pranzo di nozze"));
        // Data must be filled although nothing in this test sets it.
        QVERIFY(!v.value(10).isNull());

        const auto p = arch.Carica(r.id);
        QVERIFY(p);
        // The reload shows the amount as rounded on saving, 1234,57 for the 1234,567 typed.
        QCOMPARE(p->scheda.campi[5], QStringLiteral("1234,57"));
        QCOMPARE(p->scheda.campi[4], QString());
        QCOMPARE(p->scheda.campi[9], QStringLiteral("01/02/2003"));
        QCOMPARE(p->scheda.campi[1], QStringLiteral("Famiglia Bianchi"));

        // an update clears the date and the accepted flag
        SchedaPreventivo u = p->scheda;
        u.campi[9].clear();
        u.campi[0] = QStringLiteral("Cresima Bianchi bis");
        u.accettato = false;
        // With an id given, Salva changes that row and returns the same id. The count below stays
        // at 4, three quotes of the kitchen plus this one, so no second row was added.
        QCOMPARE(arch.Salva(u, r.id, false).id, r.id);
        const QVariantList w = riga(r.id, QStringLiteral("Descrizione, DataPrev, Accettazione"));
        QCOMPARE(w.value(0).toString(), QStringLiteral("Cresima Bianchi bis"));
        QVERIFY(w.value(1).isNull());
        QCOMPARE(w.value(2).toInt(), 0);
        QCOMPARE(ArchivioSchede::righe(QStringLiteral("SELECT COUNT(*) FROM Preventivi")).first().first().toInt(), 4);

        // An id that matches no row is reported as a missing record. It does not turn into an
        // insert.
        QCOMPARE(arch.Salva(u, QStringLiteral("404"), false).esito, ArchivioPreventivi::Esito::RecordAssente);
    }

    void numeroRifiutatoNonScriveNulla()
    {
        CucinaPreventivi a;
        SchedaPreventivo s = scheda(QStringLiteral("Sbagliato"));
        // A word in a numeric field makes Salva throw, even when ControllaDati was not called
        // before. The cost figures are more lenient: there such a text counts 0.
        s.campi[4] = QStringLiteral("dieci");
        bool fallito = false;
        try {
            ArchivioPreventivi().Salva(s, QString(), false);
        } catch (const std::exception&) {
            fallito = true;
        }
        QVERIFY(fallito);
        // The failure must leave no transaction open, or the next save would run inside it.
        QCOMPARE(G().WS.TransactionLevel(), 0);
        QVERIFY(ArchivioSchede::righe(QStringLiteral("SELECT * FROM Preventivi WHERE Descrizione = 'Sbagliato'"))
                    .isEmpty());
    }

    void copie()
    {
        CucinaPreventivi a;
        ArchivioPreventivi arch;
        const auto p = arch.Carica(QStringLiteral("1"));
        // The copy flag inserts a new record under a changed title. When "Copia di ..." is taken
        // already, a number is added, so the second copy of the same quote ends in (2).
        const auto c1 = arch.Salva(p->scheda, QString(), true);
        QCOMPARE(c1.descrizione, QStringLiteral("Copia di Matrimonio Rossi"));
        const auto c2 = arch.Salva(p->scheda, QString(), true);
        QCOMPARE(c2.descrizione, QStringLiteral("Copia di Matrimonio Rossi (2)"));
        QVERIFY(c1.id != c2.id && c1.id != QStringLiteral("1"));
        QCOMPARE(riga(c2.id, QStringLiteral("Descrizione")).value(0).toString(), c2.descrizione);
        // The copied quote keeps its own title.
        QCOMPARE(riga(QStringLiteral("1"), QStringLiteral("Descrizione")).value(0).toString(),
                 QStringLiteral("Matrimonio Rossi"));
    }

    // The deleted-menu marker is shown, never stored: saving and loading
    // again shows it once.
    void marcatoreMenuEliminato()
    {
        CucinaPreventivi a;
        ArchivioPreventivi arch;
        // One round would not show a marker that piles up: it would first be stored by a save and
        // doubled by the load after it.
        for (int giro = 0; giro < 3; ++giro) {
            const auto p = arch.Carica(QStringLiteral("2"));
            QCOMPARE(p->scheda.pannelloMenu, QStringLiteral(" (MENU' ELIMINATO)  Menu cancellato"));
            arch.Salva(p->scheda, QStringLiteral("2"), false);
            QCOMPARE(riga(QStringLiteral("2"), QStringLiteral("DescrizioneMenu")).value(0).toString(),
                     QStringLiteral("Menu cancellato"));
        }
        // what older saves left is cleaned on the next save
        QCOMPARE(DescrizioneMenuDaPannello(QStringLiteral(" (MENU' ELIMINATO)  (MENU' ELIMINATO)  Cena ")),
                 QStringLiteral("Cena"));
    }

    void elimina()
    {
        CucinaPreventivi a;
        ArchivioPreventivi arch;
        // The result tells whether a row went away: true the first time, false once quote 3 is
        // gone and false for a text that is no id. The count of 2 shows that the last two calls
        // removed nothing.
        QVERIFY(arch.Elimina(QStringLiteral("3")));
        QVERIFY(riga(QStringLiteral("3"), QStringLiteral("Id_Preventivo")).isEmpty());
        QVERIFY(!arch.Elimina(QStringLiteral("3")));
        QVERIFY(!arch.Elimina(QStringLiteral("adice")));
        QCOMPARE(ArchivioSchede::righe(QStringLiteral("SELECT COUNT(*) FROM Preventivi")).first().first().toInt(), 2);
    }

    // A failing delete is rolled back: no transaction stays open to taint
    // the saves that follow.
    void eliminaFallitaAnnullata()
    {
        CucinaPreventivi a;
        // The trigger aborts any delete on the table, which makes Elimina fail inside the database
        // after its checks have passed.
        QVERIFY(supporto::EseguiGrezzo(G().DB, QStringLiteral(
            "CREATE TRIGGER blocca BEFORE DELETE ON Preventivi BEGIN SELECT RAISE(ABORT, 'bloccato'); END")));
        bool fallito = false;
        try {
            ArchivioPreventivi().Elimina(QStringLiteral("1"));
        } catch (const std::exception&) {
            fallito = true;
        }
        QVERIFY(fallito);
        QCOMPARE(G().WS.TransactionLevel(), 0);
        // A save made after the failure must really be committed. Closing and reopening the
        // archive drops whatever was left in an open transaction, so finding the row afterwards
        // proves it.
        const auto r = ArchivioPreventivi().Salva(scheda(QStringLiteral("Dopo")), QString(), false);
        ChiudiArchivio();
        ApriArchivio();
        QCOMPARE(riga(r.id, QStringLiteral("Descrizione")).value(0).toString(), QStringLiteral("Dopo"));
        // Quote 1, whose delete failed, is still there.
        QVERIFY(!riga(QStringLiteral("1"), QStringLiteral("Id_Preventivo")).isEmpty());
    }
};

QTEST_MAIN(TestArchivioPreventivi)
#include "tst_archiviopreventivi.moc"
