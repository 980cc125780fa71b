// The lookup-tables window offscreen: choosing a table, the list and its
// text sort, add, and change and delete acting on the picked row whatever
// the code box holds.

#include "AmbienteRiferimento.h"

#include "reference/Tabelle.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using reference::Tabelle;

namespace {

// Drives the lookup-tables window through its combo, list, boxes and buttons, and compares the
// list with the T_ tables behind it. A table is chosen first, then a row may be picked, then the
// code in Text1(0) and the description in Text1(1) are edited and a command is run. The picked
// row, seen through CodiceCorrente, is what a change or a delete acts on; the boxes give the new
// values. Refusals are told apart by message code: 117 for an empty field, 108 for a code in use,
// 645 for no row picked.
struct Banco {
    AmbienteRiferimento a;
    Tabelle t;

    Banco()
    {
        t.show();
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
    }
    // The handler is called by hand, so choosing the entry already shown loads the table again
    // too. An entry not found gives index -1, which leaves the combo with no choice.
    void scegli(const QString& voce)
    {
        t.Combo1()->setCurrentIndex(t.Combo1()->findText(voce));
        t.Combo1_Click();
    }
    // Stops at the first row with the code; where two rows share one, the test clicks by
    // description instead.
    void scegliRiga(const QString& codice)
    {
        for (const widgets::ListItem& r : t.ListView1()->Items())
            if (r.Text() == codice) {
                t.ListView1()->setSelectedItem(r);
                t.ListView1_ItemClick(r);
                return;
            }
        QFAIL(qPrintable("no row " + codice));
    }
    // Typed keys go through the box's own input rules, which setText would bypass, so a letter in
    // a code is dropped as it would be for a user. The old text is selected and the first key
    // replaces it.
    void scrivi(int i, const QString& testo)
    {
        t.Text1(i)->setFocus();
        t.Text1(i)->selectAll();
        QTest::keyClicks(t.Text1(i), testo);
    }
    QStringList codici() const
    {
        QStringList c;
        for (const widgets::ListItem& r : t.ListView1()->Items())
            c << r.Text();
        return c;
    }
    QString descrizione(const QString& tabella, int codice)
    {
        // A table name cannot be a bound parameter, so it goes into the text; the code is bound.
        return a.valore(QStringLiteral("SELECT Descrizione FROM %1 WHERE Codice = ?").arg(tabella), {codice}).toString();
    }
};

} // namespace

class TestTabelle : public QObject {
    Q_OBJECT
private slots:
    void sceltaDellaTabella()
    {
        Banco b;
        QCOMPARE(b.t.Combo1()->count(), 5);
        QVERIFY(!b.t.Text1(0)->isVisible());
        b.scegli(QStringLiteral("DOCUMENTI"));
        QVERIFY(b.t.Text1(0)->isVisible());
        QCOMPARE(b.t.ListView1()->Count(), 12);
        // codes sort as text
        QCOMPARE(b.codici().mid(0, 4), (QStringList{"1", "10", "11", "12"}));
        QVERIFY(b.t.cmdAnnulla()->isEnabled());
        // Choosing a table neither picks a row nor counts as an edit, so just Annulla is on.
        QVERIFY(!b.t.cmdAggiungi()->isEnabled() && !b.t.cmdModifica()->isEnabled() && !b.t.cmdElimina()->isEnabled());
        // A click on the code column turns the order round: of 1 to 12 compared as text, 9 is the
        // highest.
        b.t.ListView1_ColumnClick(1);
        QCOMPARE(b.codici().first(), QStringLiteral("9"));
        b.t.ListView1_ColumnClick(2);                       // the other column keeps the order
        QCOMPARE(b.t.ListView1()->sortOrder(), widgets::KeyedList::Descending);
        // the regions list their three-digit code
        b.scegli(QStringLiteral("REGIONI"));
        QVERIFY(b.codici().contains(QStringLiteral("001")));
        QCOMPARE(b.t.ListView1()->Count(), 20);
    }

    void aggiunta_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("messaggio");
        // The rows expected in the archive and the list alike, from 12 to start with; an empty
        // messaggio means no box at all.
        QTest::addColumn<int>("righe");
        QTest::newRow("nuova") << "20" << "Bolla doganale" << "" << 13;
        QTest::newRow("senza descrizione") << "20" << "" << "117" << 12;
        QTest::newRow("senza codice") << "" << "Bolla" << "117" << 12;
        QTest::newRow("codice usato") << "3" << "Doppione" << "108" << 12;
        QTest::newRow("lettere scartate") << "2x1" << "Bolla" << "" << 13;   // the box took "21"
    }
    void aggiunta()
    {
        QFETCH(QString, codice);
        QFETCH(QString, descrizione);
        QFETCH(QString, messaggio);
        Banco b;
        b.scegli(QStringLiteral("DOCUMENTI"));
        if (!codice.isEmpty())
            b.scrivi(0, codice);
        if (!descrizione.isEmpty())
            b.scrivi(1, descrizione);
        b.t.cmdAggiungi_Click();
        QTEST(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM T_DOCUMENTI")), "righe");
        // Cast because QTEST compares with a column of type int and does not convert.
        QTEST(int(b.t.ListView1()->Count()), "righe");
        if (messaggio.isEmpty())
            QCOMPARE(b.a.boxes.size(), 0);
        else
            QVERIFY2(b.a.boxCodice(messaggio), qPrintable(b.a.testi().join('|')));
        // an empty field stops before anything; a write, done or refused,
        // leaves the buttons off until the next edit
        QCOMPARE(b.t.cmdAggiungi()->isEnabled(), messaggio == QLatin1String("117"));
    }

    // The code box stays editable after a pick: Modifica and Elimina still
    // act on the picked row.
    void modificaDellaRigaScelta()
    {
        Banco b;
        b.scegli(QStringLiteral("DOCUMENTI"));
        b.scegliRiga(QStringLiteral("2"));
        QCOMPARE(b.t.Text1(1)->text(), QStringLiteral("Fattura accompagnatoria"));
        QCOMPARE(b.t.CodiceCorrente(), QStringLiteral("2"));
        QVERIFY(b.t.cmdElimina()->isEnabled());
        // Picking a row allows its deletion at once, but a change has to wait for an edit.
        QVERIFY(!b.t.cmdModifica()->isEnabled());

        b.scrivi(0, QStringLiteral("3"));                   // another row's code
        b.t.cmdModifica_Click();
        QVERIFY(b.a.boxCodice(QStringLiteral("108")));
        QCOMPARE(b.descrizione(QStringLiteral("T_DOCUMENTI"), 3), QStringLiteral("Fattura differita"));

        // Cleared so the check after the second attempt sees its boxes alone.
        b.a.boxes.clear();
        b.scrivi(0, QStringLiteral("25"));
        b.scrivi(1, QStringLiteral("Fattura accompagnatoria (nuova)"));
        b.t.cmdModifica_Click();
        QCOMPARE(b.a.boxes.size(), 0);
        // A new code moves the same row: 2 goes, 25 comes, and the list still counts 12.
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM T_DOCUMENTI WHERE Codice = 2")), 0);
        QCOMPARE(b.descrizione(QStringLiteral("T_DOCUMENTI"), 25), QStringLiteral("Fattura accompagnatoria (nuova)"));
        QVERIFY(b.codici().contains(QStringLiteral("25")));
        QVERIFY(!b.codici().contains(QStringLiteral("2")));
        QCOMPARE(b.t.ListView1()->Count(), 12);
    }

    void eliminaDellaRigaScelta()
    {
        Banco b;
        b.scegli(QStringLiteral("STATI"));
        b.scegliRiga(QStringLiteral("250"));
        b.scrivi(0, QStringLiteral("276"));                 // the code box now names Germany
        b.a.risposte << vbNo;
        b.t.cmdElimina_Click();
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM T_STATI WHERE Codice = 250")), 1);
        // The button is off, but the pick is kept, and the handler called directly still works on
        // 250 and not on the 276 in the box.
        QVERIFY(!b.t.cmdElimina()->isEnabled());
        b.t.cmdElimina_Click();                            // Yes (the pick stays)
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM T_STATI WHERE Codice = 250")), 0);
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM T_STATI WHERE Codice = 276")), 1);
        QVERIFY(!b.codici().contains(QStringLiteral("250")));
        QVERIFY(b.codici().contains(QStringLiteral("276")));
        QCOMPARE(b.t.Text1(0)->text(), QString());
        // nothing picked any more
        b.a.boxes.clear();
        b.scrivi(0, QStringLiteral("276"));
        b.scrivi(1, QStringLiteral("X"));
        // After the delete the boxes alone name Germany; without a pick the change is refused and
        // the row stays.
        b.t.cmdModifica_Click();
        QVERIFY(b.a.boxCodice(QStringLiteral("645")));
        QCOMPARE(b.descrizione(QStringLiteral("T_STATI"), 276), QStringLiteral("Germania"));
    }

    void cambioDiTabellaDimenticaLaScelta()
    {
        Banco b;
        b.scegli(QStringLiteral("DOCUMENTI"));
        b.scegliRiga(QStringLiteral("4"));
        b.scegli(QStringLiteral("PAGAMENTI"));
        QCOMPARE(b.t.CodiceCorrente(), QString());
        // The same code 4 is typed in the other table, so a pick carried over from DOCUMENTI would
        // show up as a change to payment 4.
        b.scrivi(0, QStringLiteral("4"));
        b.scrivi(1, QStringLiteral("Cambiato"));
        b.t.cmdModifica_Click();
        QVERIFY(b.a.boxCodice(QStringLiteral("645")));
        QVERIFY(b.descrizione(QStringLiteral("T_PAGAMENTI"), 4) != QStringLiteral("Cambiato"));
    }

    void nuovaRegioneUsabileDaiFornitori()
    {
        Banco b;
        b.scegli(QStringLiteral("REGIONI"));
        b.scrivi(0, QStringLiteral("21"));
        b.scrivi(1, QStringLiteral("Trentino"));
        b.t.cmdAggiungi_Click();
        // The 21 typed is written twice: as the text 021, padded to three digits, and as the
        // number 21 in Codice.
        QCOMPARE(b.a.valore(QStringLiteral("SELECT Id_Regione FROM T_REGIONI WHERE Descrizione = 'Trentino'")).toString(),
                 QStringLiteral("021"));
        QCOMPARE(b.a.conta(QStringLiteral("SELECT Codice FROM T_REGIONI WHERE Descrizione = 'Trentino'")), 21);
    }

    // Two payment terms another tool gave one code (the archive's index on
    // the code gone), picked with the mouse: Modifica changes the row
    // picked and Elimina deletes it, each alone, in the archive as in the
    // list.
    void righeConLoStessoCodice()
    {
        Banco b;
        // The index has to go first, as it would refuse the second 900. Its name contains a dot
        // and so is quoted.
        b.a.sql(QStringLiteral("DROP INDEX \"T_PAGAMENTI.Codice\""));
        b.a.sql(QStringLiteral("INSERT INTO T_PAGAMENTI (Codice, Descrizione) VALUES (900, 'Bonifico A')"));
        b.a.sql(QStringLiteral("INSERT INTO T_PAGAMENTI (Codice, Descrizione) VALUES (900, 'Bonifico B')"));
        b.scegli(QStringLiteral("PAGAMENTI"));
        const int righe = b.t.ListView1()->Count();
        QCOMPARE(righe, b.a.conta(QStringLiteral("SELECT COUNT(*) FROM T_PAGAMENTI")));
        const auto clicca = [&](const QString& descrizione) {
            // The code cannot tell the two apart, so rows are found by description.
            for (const widgets::ListItem& r : b.t.ListView1()->Items())
                if (r.SubItem(1) == descrizione) {
                    widgets::KeyedList* l = b.t.ListView1();
                    // The rectangle is in viewport coordinates, so a row outside the visible part
                    // must be scrolled in before the click can hit it.
                    l->scrollToItem(r.item());
                    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(r.item()).center());
                    return;
                }
            QFAIL(qPrintable("no row " + descrizione));
        };
        const auto archivio = [&] {
            QStringList d;
            dao::Recordset rs = G().DB.OpenRecordset(
                QStringLiteral("SELECT Descrizione FROM T_PAGAMENTI WHERE Codice = 900 ORDER BY Descrizione"),
                dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                d << rs.Fields(0).Value().toString();
            rs.Close();
            return d;
        };

        // B was inserted second: a change made by code alone would touch A as well or instead.
        clicca(QStringLiteral("Bonifico B"));
        QCOMPARE(b.t.Text1(1)->text(), QStringLiteral("Bonifico B"));
        b.scrivi(1, QStringLiteral("Bonifico B 30 gg"));
        // A mouse click does nothing on a disabled button, so this also proves that the edit
        // turned Modifica on.
        QTest::mouseClick(b.t.cmdModifica(), Qt::LeftButton);
        QCOMPARE(b.a.boxes.size(), 0);
        QCOMPARE(archivio(), (QStringList{"Bonifico A", "Bonifico B 30 gg"}));
        QStringList lista;
        for (const widgets::ListItem& r : b.t.ListView1()->Items())
            if (r.Text() == QLatin1String("900"))
                lista << r.SubItem(1);
        lista.sort();
        QCOMPARE(lista, archivio());

        // Deleting by code would take both rows; one must be left, and the count falls by one.
        clicca(QStringLiteral("Bonifico A"));
        b.a.risposte << vbYes;
        QTest::mouseClick(b.t.cmdElimina(), Qt::LeftButton);
        QCOMPARE(archivio(), QStringList{"Bonifico B 30 gg"});
        QCOMPARE(b.t.ListView1()->Count(), righe - 1);
        QCOMPARE(b.t.ListView1()->Count(), b.a.conta(QStringLiteral("SELECT COUNT(*) FROM T_PAGAMENTI")));
        // chosen again, the list shows what the archive holds
        b.scegli(QStringLiteral("PAGAMENTI"));
        QCOMPARE(b.t.ListView1()->Count(), righe - 1);
    }

    // A document type another tool coded at an edge of the archive's
    // numbering, or beyond it, picked with the mouse: the code box shows the
    // whole code, and Modifica of the description alone writes back the code
    // as it was, without a word.
    void codiceLungoRiscrittoComeEra_data()
    {
        // 64 bits, as the last two values do not fit a 32-bit int.
        QTest::addColumn<qint64>("codice");
        QTest::newRow("2^31-2") << Q_INT64_C(2147483646);
        QTest::newRow("2^31-1") << Q_INT64_C(2147483647);
        QTest::newRow("2^31") << Q_INT64_C(2147483648);
        // Cut to 32 bits this would become 1, the code of another document type, so a narrowed
        // value would change the wrong row.
        QTest::newRow("2^32+1") << Q_INT64_C(4294967297);
    }
    void codiceLungoRiscrittoComeEra()
    {
        QFETCH(qint64, codice);
        Banco b;
        b.a.sql(QStringLiteral("INSERT INTO T_DOCUMENTI (Codice, Descrizione) VALUES (%1, 'Bolla piantata')").arg(codice));
        b.scegli(QStringLiteral("DOCUMENTI"));
        const QString testo = QString::number(codice);
        widgets::KeyedList* l = b.t.ListView1();
        bool cliccata = false;
        for (const widgets::ListItem& r : l->Items())
            if (r.SubItem(1) == QLatin1String("Bolla piantata")) {
                l->scrollToItem(r.item());
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(r.item()).center());
                cliccata = true;
                break;
            }
        QVERIFY(cliccata);
        QCOMPARE(b.t.Text1(0)->text(), testo);
        b.scrivi(1, QStringLiteral("Bolla rivista"));
        QTest::mouseClick(b.t.cmdModifica(), Qt::LeftButton);
        QCOMPARE(b.a.boxes.size(), 0);
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM T_DOCUMENTI WHERE Codice = %1 AND Descrizione = 'Bolla rivista'").arg(codice)), 1);
        // One row under either description: the change neither left the old row behind nor added a
        // second.
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM T_DOCUMENTI WHERE Descrizione IN ('Bolla piantata', 'Bolla rivista')")), 1);
        QStringList lista;
        for (const widgets::ListItem& r : l->Items())
            if (r.SubItem(1) == QLatin1String("Bolla rivista"))
                lista << r.Text();
        QCOMPARE(lista, QStringList{testo});

        // once the row is let go, a code typed anew takes nine digits
        QTest::mouseClick(b.t.cmdAnnulla(), Qt::LeftButton);
        b.scrivi(0, testo);
        // A code typed with no row picked is capped, unlike one loaded from the list: 2147483647
        // stops at 214748364, which fits 32 bits.
        QCOMPARE(b.t.Text1(0)->text(), testo.left(9));
    }

    void annulla()
    {
        Banco b;
        b.scegli(QStringLiteral("DOCUMENTI"));
        b.scegliRiga(QStringLiteral("5"));
        b.t.cmdAnnulla_Click();
        QCOMPARE(b.t.Text1(0)->text(), QString());
        QCOMPARE(b.t.CodiceCorrente(), QString());
        QVERIFY(b.t.cmdAnnulla()->isEnabled());
        QVERIFY(!b.t.cmdElimina()->isEnabled());
    }
};

// The macro makes a main with an application object; the moc include after it is needed because
// the class is declared in this source file.
QTEST_MAIN(TestTabelle)
#include "tst_tabelle.moc"
