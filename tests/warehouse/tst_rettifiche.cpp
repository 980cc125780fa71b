// The adjustment store and the stock maintenance, driven without a window:
// the save of a count with its stock, movements and lots; the checks before
// the transaction; failures and locks; the stock rebuild and reset; the
// completion of a stored statistic and the selections of the prints.

#include "AmbienteMagazzino.h"

#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "warehouse/ArchivioRettifiche.h"
#include "warehouse/Giacenze.h"
#include "warehouse/Lotti.h"

#include <QTest>

namespace {

// An adjustment of lines "product:count" by Chef Mario.
Rettifica rettifica(const QStringList& righe, const QString& numero = QStringLiteral("R1"))
{
    // "1:12.5" becomes product 1 with a count of 12.5; a missing part reads as 0. The line's
    // giacenza is not set, so the stock found in a stored line comes from the save and not from
    // here.
    Rettifica r;
    r.numero = numero;
    r.data = QStringLiteral("15/03/2024");
    r.responsabile = QStringLiteral("Chef Mario");
    for (const QString& s : righe) {
        const QStringList p = s.split(QLatin1Char(':'));
        RigaRettifica l;
        l.idProdotto = p.value(0).toInt();
        l.nuovaGiacenza = p.value(1).toDouble();
        r.righe << l;
    }
    return r;
}

// Receipts of product 1 ("quantity:expiry dd/mm/yyyy" each) in one document.
void carica(const QStringList& righe, const QString& numero = QStringLiteral("C1"))
{
    // "5:31/12/2024" is passed on as "1:5:31/12/2024". A QVERIFY that fails in a helper returns
    // from the helper only: the test is marked as failed, but its caller runs on.
    QStringList l;
    for (const QString& r : righe)
        l << QStringLiteral("1:") + r;
    DocumentoCarico d = AmbienteMagazzino::documento(true, l, numero);
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
}

// Gives an adjustment's movements in the order they were written, as product, kind and quantity:
// an issue of 2 of product 1 reads "1S2". A movement with a used part or a document adds an extra
// entry, so the comparison with the expected list fails.
QStringList movimenti(AmbienteMagazzino& a, qint32 rettifica)
{
    QStringList m;
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT M_Id_Prodotto, M_CarScar, M_Quantita, M_Qta_Usata, M_Id_Carico FROM Movimenti"
                       " WHERE M_Id_Rettifica = ? ORDER BY M_Id_Movimento"),
        {rettifica}, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        // An adjustment's movement belongs to no document and is no used lot.
        if (rs.Fields(3).Value().toDouble() != 0 || rs.Fields(4).Value().toInt() != 0)
            m << QStringLiteral("used or in a document");
        m << QStringLiteral("%1%2%3").arg(rs.Fields(0).Value().toInt()).arg(ValoreCampo(rs.Fields(1)))
                 .arg(rs.Fields(2).Value().toDouble());
        rs.MoveNext();
    }
    rs.Close();
    Q_UNUSED(a);
    return m;
}

// Used parts of product 1's lots in the order of receipt. Movements without a document are left
// out, so the receipt an adjustment makes for a count above the stock does not appear here.
QList<double> usate(AmbienteMagazzino& a)
{
    QList<double> u;
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT M_Qta_Usata FROM Movimenti WHERE M_Id_Prodotto = 1 AND M_Id_Carico <> 0"
                       " ORDER BY M_Id_Movimento"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        u << rs.Fields(0).Value().toDouble();
        rs.MoveNext();
    }
    rs.Close();
    Q_UNUSED(a);
    return u;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and _data. The tests that
// touch the archive build their own AmbienteMagazzino, so a row does not depend on what the one
// before it stored.
class TestRettifiche : public QObject {
    Q_OBJECT
private slots:
    void salvataggio_data();
    void salvataggio();
    void contaComeMostrata_data();
    void contaComeMostrata();
    void rifiuti_data();
    void rifiuti();
    void numeroDoppio();
    void guasti_data();
    void guasti();
    void letture();
    void ricalcolo_data();
    void ricalcolo();
    void ricalcoloOltreLaCasella();
    void ricalcoloBloccato();
    void azzeramento_data();
    void azzeramento();
    void completaSql_data();
    void completaSql();
    void statistica();
    void formule_data();
    void formule();
};

// ---------------------------------------------------------------- save

void TestRettifiche::salvataggio_data()
{
    // QFETCH finds a column by its name and type, so a column renamed or retyped here must be
    // changed in salvataggio() too.
    QTest::addColumn<QStringList>("lotti");          // receipts of product 1 before the count
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QList<double>>("giacenze");     // products 1, 2, 3 after
    QTest::addColumn<QStringList>("movimenti");      // product, kind, quantity
    QTest::addColumn<QList<double>>("usate");        // used part of product 1's lots after
    QTest::addColumn<QList<double>>("attuali");      // R_GiacenzaAttuale of each line

    // 12.5 counted over a stock of 10 gives a receipt of 2.5. The lot of 10 stays unused, and the
    // stored line remembers the 10 it started from.
    QTest::newRow("a count above the stock: a receipt of the difference")
        << QStringList{"10"} << QStringList{"1:12.5"} << QList<double>{12.5, 0, 0} << QStringList{"1C2.5"}
        << QList<double>{0} << QList<double>{10};
    // The two lots make a stock of 10, and a count of 8.25 issues 1.75. It comes out of the June
    // lot although that was received second, hence used parts of 0 and 1.75 in order of receipt.
    QTest::newRow("a count below: an issue that uses the lots, earliest expiry first")
        << QStringList{"5:31/12/2024", "5:30/06/2024"} << QStringList{"1:8.25"} << QList<double>{8.25, 0, 0}
        << QStringList{"1S1.75"} << QList<double>{0, 1.75} << QList<double>{10};
    // A difference of 0 still leaves a movement, so a count that confirms the stock can be found
    // among the movements.
    QTest::newRow("a count equal to the stock: a receipt of 0, no lot touched")
        << QStringList{"4"} << QStringList{"1:4"} << QList<double>{4, 0, 0} << QStringList{"1C0"}
        << QList<double>{0} << QList<double>{4};
    // The second line starts from the count of the first, not from the stock before the save: 10
    // to 8 issues 2, 8 to 7 issues 1. The lot ends with 3 used and the lines store 10 and 8 as
    // their starting stock.
    QTest::newRow("two lines of one product chain: 10, 8, 7")
        << QStringList{"10"} << QStringList{"1:8", "1:7"} << QList<double>{7, 0, 0} << QStringList{"1S2", "1S1"}
        << QList<double>{3} << QList<double>{10, 8};
    // Lots of 2 and 3 make a stock of 5. Counting 0 issues 5, which uses up both lots, and the
    // movement carries the whole 5 in one row.
    QTest::newRow("a decrease beyond the free lots uses them all; the movement keeps all of it")
        << QStringList{"2", "3"} << QStringList{"1:0"} << QList<double>{0, 0, 0} << QStringList{"1S5"}
        << QList<double>{2, 3} << QList<double>{5};
    // Quantities are kept to three decimals: the receipt of 1.0005 counts as 1, so a count of 0.5
    // issues 0.5, and 0.3333 is stored as 0.333. Movements and starting stocks follow the order of
    // the lines (2, 1, 3), the expected stocks the order of the products.
    QTest::newRow("several products, three decimals")
        << QStringList{"1.0005"} << QStringList{"2:0.3333", "1:0.5", "3:12"} << QList<double>{0.5, 0.333, 12}
        << QStringList{"2C0.333", "1S0.5", "3C12"} << QList<double>{0.5} << QList<double>{0, 1, 0};
}

void TestRettifiche::salvataggio()
{
    QFETCH(QStringList, lotti);
    QFETCH(QStringList, righe);
    QFETCH(QList<double>, giacenze);
    QFETCH(QStringList, movimenti);
    QFETCH(QList<double>, usate);
    QFETCH(QList<double>, attuali);

    AmbienteMagazzino a;
    carica(lotti);
    // Not const: the save writes the new id into it, and the reads below look the adjustment up by
    // that id.
    Rettifica r = rettifica(righe);
    const EsitoRettifica e = ArchivioRettifiche().SalvaDati(r);
    QVERIFY(e);
    QCOMPARE(a.testi(), QStringList());
    QVERIFY(r.id > 0);
    for (int p = 1; p <= 3; ++p)
        QCOMPARE(a.giacenza(p), giacenze[p - 1]);
    // The leading :: is needed here and on the next line: QFETCH has declared local variables with
    // the names of the helpers, which hide them.
    QCOMPARE(::movimenti(a, r.id), movimenti);
    QCOMPARE(::usate(a), usate);
    // The starting stocks are read back from the archive, because r was built without them and
    // would not show what was stored.
    QList<double> lette;
    QList<RigaRettifica> caricate;
    QVERIFY(ArchivioRettifiche().Carica(r.id, &caricate));
    for (const RigaRettifica& l : caricate)
        lette << l.giacenza;
    QCOMPARE(lette, attuali);
    // The header travels as text and is stored as values: "15/03/2024" becomes a date, and the
    // name of the responsible becomes code 1.
    QCOMPARE(a.valore("SELECT DataRettifica FROM Rettifica").toDate(), QDate(2024, 3, 15));
    QCOMPARE(a.valore("SELECT CodResponsabile FROM Rettifica").toInt(), 1);
    a.verificaGiacenze();
    // The rebuild agrees and changes nothing.
    QVERIFY(RicalcolaGiacenze());
    // Had the save put a stock in place that its own movements do not add up to, the rebuild would
    // have moved it away from the expected value.
    for (int p = 1; p <= 3; ++p)
        QCOMPARE(a.giacenza(p), giacenze[p - 1]);
}

// A stock another tool stored past the gram (7,123456), counted as the
// window shows it (7,123): the stock keeps every decimal it holds; a count
// that differs sets it.
void TestRettifiche::contaComeMostrata_data()
{
    QTest::addColumn<QString>("conta");
    QTest::addColumn<double>("giacenza");
    // The count 7.123 equals the stock once that is rounded to three decimals, so it is taken as
    // no change and the digits 456 survive.
    QTest::newRow("the stock as shown") << "1:7.123" << 7.123456;
    QTest::newRow("another count") << "1:7.2" << 7.2;
}

void TestRettifiche::contaComeMostrata()
{
    QFETCH(QString, conta);
    QFETCH(double, giacenza);
    AmbienteMagazzino a;
    carica({"1"});
    // The movement and the stock row are changed together, so that stock and movements still agree
    // when the adjustment starts.
    a.sql("UPDATE Movimenti SET M_Quantita = 7.123456 WHERE M_Id_Prodotto = 1;"
          "UPDATE Prodotti_Ext SET ext_Giacenza = 7.123456 WHERE ext_Id_Prodotto = 1;");
    Rettifica r = rettifica({conta});
    QVERIFY(ArchivioRettifiche().SalvaDati(r));
    // QCOMPARE allows doubles only a tiny relative difference, so a stock cut to 7.123 would not
    // pass for 7.123456.
    QCOMPARE(a.giacenza(1), giacenza);
}

void TestRettifiche::rifiuti_data()
{
    // campo is a key that rifiuti() turns into one kind of damage; it is not passed to the save.
    // tipo holds the enum value as an int, which is why the rows cast it.
    QTest::addColumn<QString>("campo");            // what is wrong
    QTest::addColumn<QStringList>("box");
    QTest::addColumn<int>("tipo");                 // CampoRettifica

    // Three fields are empty but one box is expected: the checks stop at the first that fails, and
    // the number comes before the date and the responsible.
    QTest::newRow("all header fields empty: the number first") << "vuota" << QStringList{"E2\nE352"}
                                                               << int(CampoRettifica::Numero);
    QTest::newRow("no date") << "data" << QStringList{"E2\nE353"} << int(CampoRettifica::Data);
    QTest::newRow("a date that is no date") << "data sbagliata" << QStringList{"E18"} << int(CampoRettifica::Data);
    QTest::newRow("no responsible") << "responsabile" << QStringList{"E2\nE357"} << int(CampoRettifica::Responsabile);
    QTest::newRow("a responsible not stored") << "responsabile sconosciuto" << QStringList{"E366"}
                                              << int(CampoRettifica::Responsabile);
    // An adjustment without lines points to the product field, since there is no line to point to;
    // the rows below, with a bad line, give Riga.
    QTest::newRow("no lines") << "righe" << QStringList{"E373"} << int(CampoRettifica::Prodotto);
    QTest::newRow("a line without a product") << "prodotto" << QStringList{"E2\nE601"} << int(CampoRettifica::Riga);
    QTest::newRow("a product no longer stored") << "prodotto sparito" << QStringList{"E365"} << int(CampoRettifica::Riga);
    QTest::newRow("a count that is no number") << "conta" << QStringList{"E2\nE360"} << int(CampoRettifica::Riga);
}

void TestRettifiche::rifiuti()
{
    QFETCH(QString, campo);
    QFETCH(QStringList, box);
    QFETCH(int, tipo);

    AmbienteMagazzino a;
    carica({"3"});
    // The first line is good and the damage goes to the second or to the header. If lines were
    // written before the checks were through, product 1 would go from 3 to 1 and the stock check
    // at the end would show it.
    Rettifica r = rettifica({"1:1", "2:4"});
    if (campo == QLatin1String("vuota"))
        r.numero = r.data = r.responsabile = QString();
    else if (campo == QLatin1String("data"))
        r.data.clear();
    else if (campo == QLatin1String("data sbagliata"))
        r.data = QStringLiteral("31/02/2024");
    else if (campo == QLatin1String("responsabile"))
        r.responsabile.clear();
    else if (campo == QLatin1String("responsabile sconosciuto"))
        r.responsabile = QStringLiteral("Nessuno");
    else if (campo == QLatin1String("righe"))
        r.righe.clear();
    else if (campo == QLatin1String("prodotto"))
        r.righe[1].idProdotto = 0;
    else if (campo == QLatin1String("prodotto sparito"))
        r.righe[1].idProdotto = 99;
    else if (campo == QLatin1String("conta"))
        r.righe[1].nuovaGiacenza = std::nan("");
    // A lock would make a late check wait: every check comes before.
    a.bloccaArchivio();
    const EsitoRettifica e = ArchivioRettifiche().SalvaDati(r);
    a.sbloccaArchivio();
    // Rifiutato stands for a save turned down by the checks, against Fallito in guasti() for one
    // that broke while writing.
    QCOMPARE(e.tipo, EsitoRettifica::Rifiutato);
    QCOMPARE(int(e.campo), tipo);
    QCOMPARE(a.testi(), box);
    // attese records the pauses made while waiting for a lock. The archive was locked during the
    // save, so an empty list shows that the refusal came without waiting for it.
    QCOMPARE(a.attese.size(), 0);
    QCOMPARE(r.id, 0);
    QCOMPARE(a.conta("SELECT Count(*) FROM Rettifica"), 0);
    QCOMPARE(a.conta("SELECT Count(*) FROM RettificaMov"), 0);
    QCOMPARE(a.giacenza(1), 3.0);
    a.verificaGiacenze();
}

void TestRettifiche::numeroDoppio()
{
    AmbienteMagazzino a;
    // The apostrophe has to come through as part of the number, both when it is stored and when it
    // is compared with the second adjustment below.
    Rettifica r = rettifica({"1:1"}, QStringLiteral("Inv. dell'anno"));
    QVERIFY(ArchivioRettifiche().SalvaDati(r));
    QCOMPARE(a.valore("SELECT NrRettifica FROM Rettifica").toString(), QStringLiteral("Inv. dell'anno"));
    // The same number in other letters: refused, nothing written.
    Rettifica doppia = rettifica({"1:5"}, QStringLiteral("INV. DELL'ANNO"));
    const EsitoRettifica e = ArchivioRettifiche().SalvaDati(doppia);
    QCOMPARE(e.messaggio, 131);
    QCOMPARE(a.testi(), QStringList{"E374"});
    QCOMPARE(a.conta("SELECT Count(*) FROM Rettifica"), 1);
    // Still the count of the first adjustment: the 5 of the refused one did not get through.
    QCOMPARE(a.giacenza(1), 1.0);
    // A number of blanks is a number, stored as none.
    a.azzera();
    // Blanks pass the check that refuses an empty number, and the column then holds null.
    Rettifica bianca = rettifica({"1:2"}, QStringLiteral("   "));
    QVERIFY(ArchivioRettifiche().SalvaDati(bianca));
    QVERIFY(a.valore("SELECT NrRettifica FROM Rettifica WHERE Id_Rettifica = ?", {bianca.id}).isNull());
    a.verificaGiacenze();
}

void TestRettifiche::guasti_data()
{
    QTest::addColumn<QString>("guasto");       // "lotti", or a lock: "blocco" (stays), "blocco3" (leaves after 3 pauses)
    QTest::addColumn<int>("pause");
    QTest::addColumn<bool>("riuscito");

    QTest::newRow("the lot update fails: all rolled back, reported") << "lotti" << 0 << false;
    // Ten pauses are counted and then the save gives up; the user sees a single box at the end,
    // not one for each try.
    QTest::newRow("a lock that stays: ten retries, rolled back, reported") << "blocco" << 10 << false;
    // The lock goes during the third pause, so the next try succeeds and no further pause is
    // recorded.
    QTest::newRow("a lock that leaves") << "blocco3" << 3 << true;
}

void TestRettifiche::guasti()
{
    QFETCH(QString, guasto);
    QFETCH(int, pause);
    QFETCH(bool, riuscito);

    AmbienteMagazzino a;
    carica({"10"});
    if (guasto == QLatin1String("lotti")) {
        // The trigger hits only updates of the used part. Inserting movements still works, so the
        // save breaks after part of its work can already be done.
        a.sql("CREATE TRIGGER lotto_guasto BEFORE UPDATE OF M_Qta_Usata ON Movimenti"
              " BEGIN SELECT RAISE(ABORT, 'lotto guasto'); END");
    } else {
        // dopoAttesa is called after a pause with its number, which lets the test release the lock
        // from inside the running save. The lambda holds references to locals, which live until
        // the end of this function.
        a.dopoAttesa = [&](int n) {
            if (guasto == QLatin1String("blocco3") && n == 3)
                a.sbloccaArchivio();
        };
        // Locked only now, because the receipt above has to be written first.
        a.bloccaArchivio();
    }
    // Product 1 goes from 10 to 4 and so needs 6 out of its lot, which is where the trigger
    // strikes. Product 2 is a plain receipt of 3; its stock must be back at 0 as well, or the
    // rollback was only partial.
    Rettifica r = rettifica({"2:3", "1:4"});
    const EsitoRettifica e = ArchivioRettifiche().SalvaDati(r);
    // Runs in all three rows, also where the lock is already gone or was not taken, so that the
    // reads below are not blocked.
    a.sbloccaArchivio();
    QCOMPARE(bool(e), riuscito);
    QCOMPARE(a.attese.size(), pause);
    QCOMPARE(G().WS.TransactionLevel(), 0);
    if (riuscito) {
        QCOMPARE(a.giacenza(1), 4.0);
        QCOMPARE(a.giacenza(2), 3.0);
    } else {
        QCOMPARE(e.tipo, EsitoRettifica::Fallito);
        QCOMPARE(a.boxes.size(), 1);
        QCOMPARE(a.boxes[0].stile, 16);
        QVERIFY(a.boxes[0].testo.startsWith(QStringLiteral("E222")));
        if (guasto == QLatin1String("lotti"))
            QVERIFY2(a.boxes[0].testo.contains(QStringLiteral("lotto guasto")), qPrintable(a.boxes[0].testo));
        // The caller's object must look unsaved again: an id left behind would point to an
        // adjustment that was rolled back.
        QCOMPARE(r.id, 0);
        QCOMPARE(a.conta("SELECT Count(*) FROM Rettifica"), 0);
        QCOMPARE(a.conta("SELECT Count(*) FROM RettificaMov"), 0);
        QCOMPARE(a.giacenza(1), 10.0);
        QCOMPARE(a.giacenza(2), 0.0);
        QCOMPARE(::usate(a), QList<double>{0});
    }
    a.verificaGiacenze();
}

void TestRettifiche::letture()
{
    AmbienteMagazzino a;
    // Product 1 is counted twice, with another product between: first 2, then 1. The third line
    // must therefore start from 2, which is checked at the end.
    Rettifica r1 = rettifica({"1:2", "4:1", "1:1"}, QStringLiteral("A"));
    QVERIFY(ArchivioRettifiche().SalvaDati(r1));
    Rettifica r2 = rettifica({"2:5"}, QStringLiteral("B"));
    // The responsible is found whatever the case of the letters; the list then shows the stored
    // spelling, "Anna".
    r2.responsabile = QStringLiteral("anna");
    QVERIFY(ArchivioRettifiche().SalvaDati(r2));
    // The responsible of the first, the unit and stock row of product 1
    // deleted: both still show, with empty texts.
    a.sql("DELETE FROM T_RESPONSABILE WHERE Codice = 1; DELETE FROM Prodotti_Ext WHERE ext_Id_Prodotto = 1;"
          "UPDATE Prodotti SET Id_UnitaMisuraAcq = '999' WHERE Id_Prodotto = 1");
    // The first adjustment has lost its responsible but must stay in the list, so a missing name
    // may blank a text and not drop the row.
    const QList<VoceRettifica> elenco = ArchivioRettifiche().Elenco();
    QCOMPARE(elenco.size(), 2);
    QCOMPARE(elenco[0].id, r1.id);
    QCOMPARE(elenco[0].numero, QStringLiteral("A"));
    QCOMPARE(elenco[0].responsabile, QString());
    QCOMPARE(elenco[1].responsabile, QStringLiteral("Anna"));
    QCOMPARE(elenco[1].data, QDate(2024, 3, 15));
    QList<RigaRettifica> righe;
    const std::optional<VoceRettifica> t = ArchivioRettifiche().Carica(r1.id, &righe);
    QVERIFY(t);
    QCOMPARE(righe.size(), 3);
    QCOMPARE(righe[0].descrizione, QStringLiteral("Farina"));
    // Unit 999 does not exist and the stock row with the barcode is gone, so both texts are empty
    // while the line and its counts remain.
    QCOMPARE(righe[0].unita, QString());
    QCOMPARE(righe[0].codiceBarre, QString());
    QCOMPARE(righe[0].nuovaGiacenza, 2.0);
    QCOMPARE(righe[1].descrizione, QStringLiteral("Zucchero"));
    QCOMPARE(righe[1].unita, QStringLiteral("kg"));
    QCOMPARE(righe[2].giacenza, 2.0);
    QCOMPARE(righe[2].nuovaGiacenza, 1.0);
    // One past the last stored id: an unknown adjustment gives no value, not an empty header.
    QVERIFY(!ArchivioRettifiche().Carica(r2.id + 1, &righe));
}

// ---------------------------------------------------------------- rebuild and reset

void TestRettifiche::ricalcolo_data()
{
    QTest::addColumn<QString>("sql");              // movements and stock set up
    QTest::addColumn<QList<double>>("giacenze");   // products 1, 2, 3 after

    // 99 marks a stock the rebuild did not touch, since no row below adds up to it. A product that
    // still has 99 afterwards was left alone.
    const char* base = "UPDATE Prodotti_Ext SET ext_Giacenza = 99;";
    // 10 + 2.5 - 4 = 8.5 for product 1. Products 2 and 3 have no movements and keep their stock;
    // they are not set to 0.
    QTest::newRow("receipts less issues, with a decimal point")
        << QString::fromLatin1(base) + "INSERT INTO Movimenti (M_Id_Prodotto, M_Quantita, M_CarScar) VALUES"
                                       " (1, 10, 'C'), (1, 2.5, 'C'), (1, 4, 'S')"
        << QList<double>{8.5, 99, 99};
    // 1 - 3.25 = -2.25: the rebuild reports what the movements say and does not stop at 0.
    QTest::newRow("issues above receipts: negative")
        << QString::fromLatin1(base) + "INSERT INTO Movimenti (M_Id_Prodotto, M_Quantita, M_CarScar) VALUES"
                                       " (2, 1, 'C'), (2, 3.25, 'S')"
        << QList<double>{99, -2.25, 99};
    // Product 3 gets 5 - 1 = 4, with X taken as an issue and the null quantities as 0. Product 1
    // has one movement without a quantity: that is enough to be rebuilt, so it goes to 0 and does
    // not keep 99.
    QTest::newRow("any other letter counts as an issue; no quantity adds nothing")
        << QString::fromLatin1(base) + "INSERT INTO Movimenti (M_Id_Prodotto, M_Quantita, M_CarScar) VALUES"
                                       " (3, 5, 'C'), (3, 1, 'X'), (3, NULL, 'C'), (3, NULL, 'S'), (1, NULL, 'C')"
        << QList<double>{0, 99, 4};
    QTest::newRow("no movements at all: nothing changes") << QString::fromLatin1(base) << QList<double>{99, 99, 99};
    QTest::newRow("a product without a stock row gets none")
        << QString::fromLatin1(base) + "INSERT INTO Movimenti (M_Id_Prodotto, M_Quantita, M_CarScar) VALUES (4, 3, 'C')"
        << QList<double>{99, 99, 99};
}

// Movements adding up beyond what a stock box holds give no stock: that
// product keeps the stock it had and a box names it; the others are
// rebuilt in the same pass.
void TestRettifiche::ricalcoloOltreLaCasella()
{
    AmbienteMagazzino a;
    // The message list is filled up to index 1109 so that the text can be set there. The three
    // markers then show in the box what the rebuild passes: the lowest and highest stock, and the
    // product names.
    while (G().TestiMessaggi.size() <= 1109)
        G().TestiMessaggi.append(QString());
    G().TestiMessaggi[1109] = QStringLiteral("M1109:%1:%2:%3");
    // Product 1 adds up to 1000000001 and product 3 to -1000000000, both one step or more outside
    // the limits of 999999999 either way. Product 2 comes to 999999998 and fits.
    a.sql("UPDATE Prodotti_Ext SET ext_Giacenza = 99;"
          "INSERT INTO Movimenti (M_Id_Prodotto, M_Quantita, M_CarScar) VALUES"
          " (1, 999999999, 'C'), (1, 2, 'C'), (2, 999999999, 'C'), (2, 1, 'S'), (3, 999999999, 'S'), (3, 1, 'S')");
    // Still true: stocks left out for their size are reported in the box, but the rebuild itself
    // counts as done.
    QVERIFY(RicalcolaGiacenze());
    QCOMPARE(a.testi(), QStringList{QStringLiteral("M1109:-999.999.999:999.999.999:Farina, Uova")});
    QCOMPARE(a.giacenza(1), 99.0);
    QCOMPARE(a.giacenza(2), 999999998.0);
    QCOMPARE(a.giacenza(3), 99.0);
}

void TestRettifiche::ricalcolo()
{
    QFETCH(QString, sql);
    QFETCH(QList<double>, giacenze);

    AmbienteMagazzino a;
    a.sql(sql);
    QVERIFY(RicalcolaGiacenze());
    QCOMPARE(a.testi(), QStringList());
    for (int p = 1; p <= 3; ++p)
        QCOMPARE(a.giacenza(p), giacenze[p - 1]);
    // Product 4 has movements in one of the rows but no stock row, and the rebuild updates rows
    // without creating them.
    QCOMPARE(a.conta("SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = 4"), 0);
}

void TestRettifiche::ricalcoloBloccato()
{
    // A row that cannot be changed is no silent stale stock: the rebuild
    // waits, gives up, rolls back and says so.
    AmbienteMagazzino a;
    // Written straight into the table, so the stocks are still 0 while the movements say 10 and 1.
    // The rebuild has something to change and must run into the lock.
    a.sql("INSERT INTO Movimenti (M_Id_Prodotto, M_Quantita, M_CarScar) VALUES (1, 10, 'C'), (2, 1, 'C')");
    a.bloccaArchivio();
    QVERIFY(!RicalcolaGiacenze());
    a.sbloccaArchivio();
    // One pause more than the ten a locked save of an adjustment makes in guasti().
    QCOMPARE(a.attese.size(), 11);
    QCOMPARE(a.boxes.size(), 1);
    QVERIFY(a.boxes[0].testo.startsWith(QStringLiteral("E222")));
    QCOMPARE(a.giacenza(1), 0.0);
    QCOMPARE(G().WS.TransactionLevel(), 0);
}

void TestRettifiche::azzeramento_data()
{
    QTest::addColumn<bool>("giacenze");
    QTest::addColumn<bool>("movimenti");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("sottotipo");
    // The receipts in azzeramento() give stocks of 3, 2 and 1 and 2, 1 and 1 movements. Those
    // figures in a row below mean that the product was left alone.
    QTest::addColumn<QList<double>>("dopo");       // stock of products 1, 2, 3
    QTest::addColumn<QList<int>>("righe");         // movements left of products 1, 2, 3

    // Product 1 is of type '100'/'01', 2 of '100'/'02', 3 of '200'/'01'.
    QTest::newRow("both, every product") << true << true << "" << "" << QList<double>{0, 0, 0} << QList<int>{0, 0, 0};
    QTest::newRow("stock only: the movements stay") << true << false << "" << "" << QList<double>{0, 0, 0}
                                                    << QList<int>{2, 1, 1};
    QTest::newRow("movements only: the stock stays") << false << true << "" << "" << QList<double>{3, 2, 1}
                                                     << QList<int>{0, 0, 0};
    // Type 100 takes in products 1 and 2 whatever their subtype; product 3 keeps its stock and its
    // movement.
    QTest::newRow("one type") << true << true << "100" << "" << QList<double>{0, 0, 1} << QList<int>{0, 0, 1};
    QTest::newRow("type and subtype") << true << true << "100" << "02" << QList<double>{3, 0, 1}
                                      << QList<int>{2, 0, 1};
    // An empty type is no condition, so subtype 01 reaches across types: products 1 and 3 are
    // reset, product 2 is not.
    QTest::newRow("a subtype alone") << true << true << "" << "01" << QList<double>{0, 2, 0} << QList<int>{0, 1, 0};
    // Put into the statement as text, this code would make the condition true for the whole table.
    // Passed as a value it equals no type, so nothing is reset and no error box appears.
    QTest::newRow("a code with a quote is a code, not SQL") << true << true << "100' OR '1'='1" << ""
                                                            << QList<double>{3, 2, 1} << QList<int>{2, 1, 1};
    QTest::newRow("nothing chosen: nothing changes") << false << false << "" << "" << QList<double>{3, 2, 1}
                                                     << QList<int>{2, 1, 1};
}

void TestRettifiche::azzeramento()
{
    QFETCH(bool, giacenze);
    QFETCH(bool, movimenti);
    QFETCH(QString, tipo);
    QFETCH(QString, sottotipo);
    QFETCH(QList<double>, dopo);
    QFETCH(QList<int>, righe);

    AmbienteMagazzino a;
    a.sql("UPDATE Prodotti SET Id_Tipo = '100', Id_SottoTipo = '01' WHERE Id_Prodotto = 1;"
          "UPDATE Prodotti SET Id_Tipo = '100', Id_SottoTipo = '02' WHERE Id_Prodotto = 2;"
          "UPDATE Prodotti SET Id_Tipo = '200', Id_SottoTipo = '01' WHERE Id_Prodotto = 3;");
    // Two lines for product 1, of 1 and 2, so that its stock of 3 differs from its count of 2
    // movements and the two checks cannot be mixed up.
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:1", "1:2", "2:2", "3:1"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    QVERIFY(AzzeraGiacenzeMovimenti(giacenze, movimenti, tipo, sottotipo));
    QCOMPARE(a.testi(), QStringList());
    for (int p = 1; p <= 3; ++p) {
        QCOMPARE(a.giacenza(p), dopo[p - 1]);
        QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = ?", {p}), righe[p - 1]);
    }
    // The document stays, with or without its lines.
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), 1);
    // Stock only: the rebuild brings it back from the movements.
    if (giacenze && !movimenti && tipo.isEmpty()) {
        // Possible because the movements were kept: 1 + 2 gives product 1 its 3 back. With the
        // movements deleted too there would be nothing to rebuild from.
        QVERIFY(RicalcolaGiacenze());
        QCOMPARE(a.giacenza(1), 3.0);
    }
}

// ---------------------------------------------------------------- statistics and lists

void TestRettifiche::completaSql_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("atteso");           // "" for none

    // Dates go in as month/day/year between # signs, so 1 February 2024 reads #02/01/2024#. The
    // title is put in quotes, and the blank at the end of the statement is gone.
    QTest::newRow("the three placeholders")
        << "INSERT INTO zrptStatistiche (Titolo, Codice) SELECT #T# , Codice FROM X WHERE D >= #DAL# AND D <= #AL# "
        << "Consumi"
        << "INSERT INTO zrptStatistiche (Titolo, Codice) SELECT 'Consumi' , Codice FROM X WHERE D >= #02/01/2024# AND D <= #03/31/2024#";
    // The one character after #T# is replaced by a blank, here the comma, so a stored statement
    // needs a spare character there. The dash after #DAL# stays, so this holds for the title and
    // not for the start date.
    QTest::newRow("the character after the title goes, a quote is doubled")
        << "SELECT #T#,X WHERE #DAL#-#AL#" << "Piatti dell'anno" << "SELECT 'Piatti dell''anno' X WHERE #02/01/2024#-#03/31/2024#";
    // In this row and the next two the result is no statement at all, rather than one with a
    // placeholder left in. The order must be title, start, end.
    QTest::newRow("a title placeholder missing") << "SELECT X WHERE #DAL# #AL#" << "T" << "";
    QTest::newRow("a date placeholder missing") << "SELECT #T# X WHERE #DAL#" << "T" << "";
    QTest::newRow("out of order") << "SELECT #T# X WHERE #AL# #DAL#" << "T" << "";
}

void TestRettifiche::completaSql()
{
    QFETCH(QString, sql);
    QFETCH(QString, titolo);
    QFETCH(QString, atteso);

    const std::optional<QString> r = CompletaSqlElenchi(sql, titolo, QDate(2024, 2, 1), QDate(2024, 3, 31));
    // An empty atteso stands for no result, so the comparison covers the good and the bad
    // statements with one line.
    QCOMPARE(r.has_value(), !atteso.isEmpty());
    if (r)
        QCOMPARE(*r, atteso);
    // Without a date nothing is completed.
    QVERIFY(!CompletaSqlElenchi(sql, titolo, QDate(), QDate(2024, 3, 31)));
    // The start lies one year back; 2023 has no 29 February, so the day falls back to the 28th.
    QCOMPARE(InizioStatistiche(QDate(2024, 2, 29)), QDate(2023, 2, 28));
}

void TestRettifiche::statistica()
{
    AmbienteMagazzino a;
    // The old row shows what happens to earlier results: it must survive a statement that fails
    // and be gone after one that works.
    a.sql("INSERT INTO zrptStatistiche (Titolo) VALUES ('vecchia')");
    // A statement that fails half-way leaves the old rows, and says so.
    QVERIFY(!EseguiStatistica(QStringLiteral("INSERT INTO zrptStatistiche (Titolo) SELECT Nulla FROM Inesistente")));
    QCOMPARE(a.boxes.size(), 1);
    QCOMPARE(a.conta("SELECT Count(*) FROM zrptStatistiche WHERE Titolo = 'vecchia'"), 1);
    a.azzera();
    // The blank after #T# is the spare character that the completion uses up; the comma after it
    // has to stay for the column list to be valid.
    const std::optional<QString> sql = CompletaSqlElenchi(
        QStringLiteral("INSERT INTO zrptStatistiche (Titolo, Descrizione, Quantita) SELECT #T# , Prodotti.Descrizione,"
                       " M_Quantita FROM Movimenti INNER JOIN Prodotti ON M_Id_Prodotto = Id_Prodotto"
                       " WHERE M_DataAcquisto >= #DAL# AND M_DataAcquisto <= #AL#"),
        QStringLiteral("Acquisti"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Checked before *sql is used below, because dereferencing an empty optional is undefined.
    QVERIFY(sql);
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:2", "2:1"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    // The completed statement still has its dates between # signs, so running it covers the
    // reading of those dates as well. Both receipt lines have to fall in March 2024 to be counted.
    QVERIFY(EseguiStatistica(*sql));
    QCOMPARE(a.testi(), QStringList());
    // Two rows in total and two with the new title: the row "vecchia" was cleared before the new
    // ones went in.
    QCOMPARE(a.conta("SELECT Count(*) FROM zrptStatistiche"), 2);
    QCOMPARE(a.conta("SELECT Count(*) FROM zrptStatistiche WHERE Titolo = 'Acquisti'"), 2);
}

void TestRettifiche::formule_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<QString>("formula");

    // The formulas are compared character by character, so the double blank before AND and the
    // blanks at the end are part of the expected text. Months and days have two digits.
    QTest::newRow("movements of one product")
        << "M" << "12" << QDate(2000, 1, 1) << QDate(2030, 12, 31)
        << "{Prodotti.Id_Prodotto} = 12 AND {Movimenti.M_DataAcquisto} >= Date (2000,01,01)  AND "
           "{Movimenti.M_DataAcquisto} <= Date (2030,12,31)  ";
    QTest::newRow("movements of every product")
        << "M" << "" << QDate(2024, 2, 1) << QDate(2024, 3, 5)
        << "{Movimenti.M_DataAcquisto} >= Date (2024,02,01)  AND {Movimenti.M_DataAcquisto} <= Date (2024,03,05)  ";
    // The expected formula is the one for an empty id: text that is not a number is dropped whole,
    // and none of it reaches the formula.
    QTest::newRow("an id that is no number is no filter")
        << "M" << "1) OR (1=1" << QDate(2024, 2, 1) << QDate(2024, 3, 5)
        << "{Movimenti.M_DataAcquisto} >= Date (2024,02,01)  AND {Movimenti.M_DataAcquisto} <= Date (2024,03,05)  ";
    // The last condition leaves out lots that are used up, where quantity and used part are equal.
    QTest::newRow("lots expiring in a period")
        << "S" << "" << QDate(2024, 1, 1) << QDate(2024, 6, 30)
        << "{Movimenti.M_DataScadenza} >= Date (2024,01,01)  AND {Movimenti.M_DataScadenza} <= Date (2024,06,30) "
           "And {MOVIMENTI.M_CarScar}= 'C' and {MOVIMENTI.M_Quantita}<>{MOVIMENTI.M_Qta_Usata}";
    // An invalid QDate as the end drops the upper limit, and the other conditions follow straight
    // after the start date.
    QTest::newRow("lots expiring, open at the end")
        << "S" << "" << QDate(2000, 1, 1) << QDate()
        << "{Movimenti.M_DataScadenza} >= Date (2000,01,01) And {MOVIMENTI.M_CarScar}= 'C' and "
           "{MOVIMENTI.M_Quantita}<>{MOVIMENTI.M_Qta_Usata}";
}

void TestRettifiche::formule()
{
    QFETCH(QString, tipo);
    QFETCH(QString, id);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(QString, formula);
    // tipo only chooses the function here. FormulaScadenze takes no product, which is why the S
    // rows leave the id empty.
    QCOMPARE(tipo == QLatin1String("M") ? FormulaMovimenti(id, dal, al) : FormulaScadenze(dal, al), formula);
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it
// for the test to link.
QTEST_MAIN(TestRettifiche)
#include "tst_rettifiche.moc"
