// The store of the stock documents, driven without a window: saving and
// deleting receipts and issues with their stock and lots, the checks before
// the transaction, locks held by another session. After every case each
// product's stock must equal its receipts minus its issues.

#include "AmbienteMagazzino.h"

#include "services/Messaggi.h"
#include "support/FotoArchivio.h"
#include "warehouse/Lotti.h"

#include <QTest>

#include <functional>

using Scenario = std::function<void(AmbienteMagazzino&)>;
// QTest keeps the columns of a data table as QVariant values, so the function type has to be known
// to the meta-type system before addColumn and QFETCH can carry a Scenario.
Q_DECLARE_METATYPE(Scenario)

namespace {

// The document goes in by reference because the store writes back into it: the id of a new
// document, and the list of removed lines emptied after a good save. Mode "A" is used for new
// documents; the cases pass "M" when they save one that is already stored.
EsitoCarico salva(DocumentoCarico& d, const QString& modo = QStringLiteral("A"))
{
    return ArchivioCarico().SalvaDati(d, modo);
}

// Saves a new document that must go through; its id.
qint32 salvaNuovo(bool carico, const QStringList& righe, const QString& numero = QStringLiteral("1"))
{
    DocumentoCarico d = AmbienteMagazzino::documento(carico, righe, numero);
    const EsitoCarico e = salva(d);
    // A refusal is only logged here and does not fail the case by itself. It shows up in the
    // caller's checks, through the boxes, the row counts or the returned id, which the refused
    // cases expect to be 0.
    if (!e)
        qWarning() << "save refused" << e.messaggio;
    return d.id;
}

// Gives a stored document back as an editable copy. Only the id and the direction are set before
// the reload; the lines that come back carry their idMovimento, which the cases need to change,
// remove or look up a stored line.
DocumentoCarico caricato(AmbienteMagazzino& a, qint32 id, bool carico)
{
    DocumentoCarico d = AmbienteMagazzino::documento(carico, {});
    d.id = id;
    return a.ricarica(d);
}

double usata(AmbienteMagazzino& a, qint32 idMovimento)
{
    return a.valore(QStringLiteral("SELECT M_Qta_Usata FROM Movimenti WHERE M_Id_Movimento = ?"), {idMovimento}).toDouble();
}

} // namespace

// QTest calls the private slots in the order declared and runs a test once per row of the slot
// with the same name and the ending _data. Tests that touch the archive build their own
// AmbienteMagazzino, so a case must create the receipts it needs and cannot lean on an earlier
// one.
class TestDocumenti : public QObject {
    Q_OBJECT
private slots:
    void salvataggio_data();
    void salvataggio();
    void campiObbligatori_data();
    void campiObbligatori();
    void descrizioniSconosciute_data();
    void descrizioniSconosciute();
    void righeNonValide_data();
    void righeNonValide();
    void eliminazione_data();
    void eliminazione();
    void blocchi_data();
    void blocchi();
    void guastoNeiLotti();
    void lotti_data();
    void lotti();
    void codiceBarre();
    void letture();
    void quantitaLette_data();
    void quantitaLette();
    void testataComeLetta_data();
    void testataComeLetta();
    void righeComeLette_data();
    void righeComeLette();
};

// ---------------------------------------------------------------- save

void TestDocumenti::salvataggio_data()
{
    // The scenario does the work and makes its own checks; the other columns describe the archive
    // it must leave behind. They are read by name in salvataggio(), so a renamed column has to be
    // renamed there too.
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QList<double>>("giacenze");     // products 1, 2, 3
    QTest::addColumn<QStringList>("box");            // texts of the boxes, in order
    QTest::addColumn<int>("testate");
    QTest::addColumn<int>("righe");

    QTest::newRow("no lines: refused, even with lines removed")
        << Scenario([](AmbienteMagazzino&) {
               DocumentoCarico d = AmbienteMagazzino::documento(true, {});
               // A removed line does not count as content: with no line left to store the save is
               // refused, and the id stays 0 because no header was written.
               d.rimosse = {7};
               QCOMPARE(salva(d).messaggio, 117);
               QCOMPARE(d.id, 0);
           })
        << QList<double>{0, 0, 0} << QStringList{"E358"} << 0 << 0;

    QTest::newRow("new receipt, two lines of one product")
        << Scenario([](AmbienteMagazzino& a) {
               // Two lines of the same product stay two movement rows, while the stock gets their
               // sum: 1.5 + 0.25 = 1.75.
               DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:1.5", "1:0.25"});
               QVERIFY(salva(d));
               QVERIFY(d.id > 0);
               // A new lot must start with a used quantity of 0 and not Null, because the lot
               // update passes over rows where it is Null.
               QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti WHERE M_Qta_Usata = 0 AND M_Id_Carico = ?", {d.id}), 2);
               QCOMPARE(a.valore("SELECT Cs FROM Carico WHERE Id_Carico = ?", {d.id}).toString(), QStringLiteral("C"));
               QCOMPARE(a.valore("SELECT Anno FROM Carico WHERE Id_Carico = ?", {d.id}).toString(), QStringLiteral("2024"));
               QCOMPARE(a.valore("SELECT CodFornitore FROM Carico WHERE Id_Carico = ?", {d.id}).toInt(), 1);
               // The header's supplier and date are repeated on each line, so both movement rows
               // have to carry them.
               QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti WHERE M_CodFornitore = 1 AND M_Id_Rettifica = 0"
                                " AND M_DataAcquisto = '2024-03-10'"), 2);
           })
        << QList<double>{1.75, 0, 0} << QStringList{} << 1 << 2;

    // a receipt carrying a stock beyond what its box holds stores nothing:
    // the product named, the whole document rolled back
    QTest::newRow("receipt beyond the stock box: refused")
        << Scenario([](AmbienteMagazzino&) {
               // The text is looked up by its number, so the list must reach index 1110 before
               // that entry can be set. The pattern with four places makes the box show what it
               // was given: the product, the stock that would result and the two limits.
               while (G().TestiMessaggi.size() <= 1110)
                   G().TestiMessaggi.append(QString());
               G().TestiMessaggi[1110] = QStringLiteral("M1110:%1:%2:%3:%4");
               // One below the upper limit of 999.999.999, so this first receipt still goes
               // through.
               salvaNuovo(true, {"1:999999998"});
               DocumentoCarico d = AmbienteMagazzino::documento(true, {"2:1", "1:2"}, QStringLiteral("2"));
               const EsitoCarico e = salva(d);
               QCOMPARE(e.messaggio, 1110);
               QCOMPARE(e.riga, 1);
               QCOMPARE(d.id, 0);
           })
        << QList<double>{999999998, 0, 0} << QStringList{"M1110:Farina:1.000.000.000,000:-999.999.999:999.999.999"}
        << 1 << 1;

    QTest::newRow("issue exactly covered")
        << Scenario([](AmbienteMagazzino&) {
               // The boundary of the stock check: 1 in stock and 1 issued leaves exactly 0, which
               // is allowed.
               salvaNuovo(true, {"1:1"});
               DocumentoCarico s = AmbienteMagazzino::documento(false, {"1:1"});
               QVERIFY(salva(s));
           })
        << QList<double>{0, 0, 0} << QStringList{} << 2 << 2;

    QTest::newRow("issue a thousandth over the stock: nothing written")
        << Scenario([](AmbienteMagazzino&) {
               salvaNuovo(true, {"1:1"});
               // A thousandth is the smallest step a quantity keeps, so 1.001 against a stock of 1
               // is the nearest amount that must be refused.
               DocumentoCarico s = AmbienteMagazzino::documento(false, {"1:1.001"});
               const EsitoCarico e = salva(s);
               QCOMPARE(e.messaggio, 126);
               QCOMPARE(e.riga, 0);
               QCOMPARE(s.id, 0);
           })
        << QList<double>{1, 0, 0} << QStringList{"E369\nFarina"} << 1 << 1;

    QTest::newRow("the second line of a product finds the first one's stock gone")
        << Scenario([](AmbienteMagazzino& a) {
               salvaNuovo(true, {"1:5"});
               DocumentoCarico s = AmbienteMagazzino::documento(false, {"1:3", "1:3"});
               QCOMPARE(salva(s).riga, 1);
               QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti WHERE M_Qta_Usata <> 0"), 0);
           })
        << QList<double>{5, 0, 0} << QStringList{"E369\nFarina"} << 1 << 1;

    QTest::newRow("a saved issue line raised checks only the difference")
        << Scenario([](AmbienteMagazzino& a) {
               salvaNuovo(true, {"1:5"});
               DocumentoCarico s = caricato(a, salvaNuovo(false, {"1:2"}), false);
               // The stock is 3 after the issue of 2. Going from 2 to 5 needs 3 more, which is
               // just there; a check of the whole 5 against the 3 left would wrongly refuse it.
               s.righe[0].quantita = 5;
               QVERIFY(salva(s, "M"));
           })
        << QList<double>{0, 0, 0} << QStringList{} << 2 << 2;

    QTest::newRow("a saved issue line lowered gives back to stock and lots")
        << Scenario([](AmbienteMagazzino& a) {
               const qint32 c = salvaNuovo(true, {"1:5"});
               DocumentoCarico s = caricato(a, salvaNuovo(false, {"1:5"}), false);
               // Lowering 5 to 2 returns 3: the stock goes from 0 to 3 and the lot's used quantity
               // from 5 to 2.
               s.righe[0].quantita = 2;
               QVERIFY(salva(s, "M"));
               QCOMPARE(usata(a, a.ricarica(caricato(a, c, true)).righe[0].idMovimento), 2.0);
           })
        << QList<double>{3, 0, 0} << QStringList{} << 2 << 2;

    QTest::newRow("a receipt lowered below what issues used: refused")
        << Scenario([](AmbienteMagazzino& a) {
               // This copy of the receipt is loaded before the issue exists, so the refusal below
               // has to come from the use recorded in the archive since then and not from what the
               // copy knows.
               DocumentoCarico c = caricato(a, salvaNuovo(true, {"1:10"}), true);
               salvaNuovo(false, {"1:8"});
               // Issues have used 8 of this lot, so 7.999 is the nearest quantity below the limit
               // and exactly 8 must still pass. With 8 the stock loses the 2 that were left and
               // ends at 0.
               c.righe[0].quantita = 7.999;
               const EsitoCarico e = salva(c, "M");
               QCOMPARE(e.messaggio, 124);
               QCOMPARE(e.riga, 0);
               c.righe[0].quantita = 8;
               QVERIFY(salva(c, "M"));
           })
        << QList<double>{0, 0, 0} << QStringList{"E367"} << 2 << 2;

    QTest::newRow("removing an issue line and adding one: the new line is checked first")
        << Scenario([](AmbienteMagazzino& a) {
               salvaNuovo(true, {"1:5"});
               DocumentoCarico s = caricato(a, salvaNuovo(false, {"1:4"}), false);
               // The stock is 1 after the issue of 4. Taking the old line back first would make it
               // 5 and let the new 3 through; the case fixes the other order, where 3 is checked
               // against 1 and refused.
               s.rimosse = {s.righe[0].idMovimento};
               s.righe = AmbienteMagazzino::documento(false, {"1:3"}).righe;
               QCOMPARE(salva(s, "M").messaggio, 126);
               // A refused save must leave the list of removed lines as it was, or a corrected
               // second try would forget to delete them.
               QCOMPARE(s.rimosse.size(), 1);
           })
        << QList<double>{1, 0, 0} << QStringList{"E369\nFarina"} << 2 << 2;

    QTest::newRow("an issue of a product without stock row still uses its lots")
        << Scenario([](AmbienteMagazzino& a) {
               // Product 4 has no stock row, so there is no stock to check or update, yet its lot
               // must still be marked as used: 2 of 3. It also lies outside the three products the
               // table compares.
               salvaNuovo(true, {"4:3"});
               QVERIFY(salvaNuovo(false, {"4:2"}) > 0);
               QCOMPARE(a.valore("SELECT M_Qta_Usata FROM Movimenti WHERE M_CarScar = 'C' AND M_Id_Prodotto = 4").toDouble(), 2.0);
           })
        << QList<double>{0, 0, 0} << QStringList{} << 2 << 2;

    QTest::newRow("a stored document whose header has gone: rolled back, lines kept")
        << Scenario([](AmbienteMagazzino& a) {
               DocumentoCarico c = caricato(a, salvaNuovo(true, {"1:5"}), true);
               // The header is deleted behind the loaded copy, as another session could do, while
               // its movement row stays.
               a.sql(QStringLiteral("DELETE FROM Carico WHERE Id_Carico = %1").arg(c.id));
               // The added line is the one the save would have to insert, so finding no row of
               // product 2 afterwards shows that the transaction was undone. The document in
               // memory keeps both lines, and the old row remains without a header: 0 headers, 1
               // line.
               c.righe << AmbienteMagazzino::documento(true, {"2:1"}).righe;
               const EsitoCarico e = salva(c, "M");
               QCOMPARE(e.messaggio, 602);
               QCOMPARE(c.righe.size(), 2);
               QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = 2"), 0);
           })
        << QList<double>{5, 0, 0} << QStringList{"E602"} << 0 << 1;

    QTest::newRow("saved twice without changes: no stock change")
        << Scenario([](AmbienteMagazzino& a) {
               DocumentoCarico c = caricato(a, salvaNuovo(true, {"1:5", "2:1.25"}), true);
               // Stock moves by the difference between the new and the stored quantity, here 5 - 5
               // and 1.25 - 1.25. Saving a second time also shows that the first save left the
               // document in a state that can be saved again.
               QVERIFY(salva(c, "M"));
               QVERIFY(salva(c, "M"));
           })
        << QList<double>{5, 1.25, 0} << QStringList{} << 1 << 2;

    QTest::newRow("a new document like a stored one: refused")
        << Scenario([](AmbienteMagazzino&) {
               salvaNuovo(true, {"1:5"}, "7/A");
               // The numbers differ only in the case of a letter, and that is not enough to make
               // another document.
               DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:1"}, "7/a");
               QCOMPARE(salva(d).messaggio, 128);
           })
        << QList<double>{5, 0, 0} << QStringList{"E371"} << 1 << 1;

    QTest::newRow("the same number with the year typed in two digits: refused")
        << Scenario([](AmbienteMagazzino&) {
               salvaNuovo(true, {"1:5"}, "77");
               DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:1"}, "77");
               // The stored document is dated 10 March 2024. The typed date must be read as a date
               // before the comparison, since as text "24" and "2024" would look like different
               // years.
               d.testata.data = QStringLiteral("10/3/24");
               QCOMPARE(salva(d).messaggio, 128);
           })
        << QList<double>{5, 0, 0} << QStringList{"E371"} << 1 << 1;

    QTest::newRow("an issue with the number of a receipt is another document")
        << Scenario([](AmbienteMagazzino&) {
               salvaNuovo(true, {"1:5"}, "7");
               DocumentoCarico d = AmbienteMagazzino::documento(false, {"1:1"}, "7");
               // The type is set to the one a receipt has, so that number and type agree and the
               // two documents are still kept apart.
               d.testata.documento = QStringLiteral("DDT");
               QVERIFY(salva(d));
           })
        << QList<double>{4, 0, 0} << QStringList{} << 2 << 2;

    QTest::newRow("a stored document renumbered like another one is saved")
        << Scenario([](AmbienteMagazzino& a) {
               salvaNuovo(true, {"1:5"}, "1");
               DocumentoCarico c = caricato(a, salvaNuovo(true, {"2:2"}, "2"), true);
               // The check for a document of the same number belongs to new documents; one saved
               // with mode "M" may take a number already in use.
               c.testata.numero = QStringLiteral("1");
               QVERIFY(salva(c, "M"));
           })
        << QList<double>{5, 2, 0} << QStringList{} << 2 << 2;

    QTest::newRow("a line changed, then removed: taken back by what is stored")
        << Scenario([](AmbienteMagazzino& a) {
               DocumentoCarico c = caricato(a, salvaNuovo(true, {"1:5", "2:1"}), true);
               // The edit to 2 never reaches the archive, because the line is removed before the
               // save. What must come off the stock is the stored 5, giving 0; taking off the
               // edited 2 would leave 3.
               c.righe[0].quantita = 2;
               c.rimosse = {c.righe[0].idMovimento};
               c.righe.removeFirst();
               QVERIFY(salva(c, "M"));
               // The list is emptied once its lines are deleted, so saving the same document again
               // does not try to take them back twice.
               QVERIFY(c.rimosse.isEmpty());
               QCOMPARE(a.ricarica(c).righe.size(), 1);
           })
        << QList<double>{0, 1, 0} << QStringList{} << 1 << 1;

    QTest::newRow("a removed issue line comes back to stock and lots")
        << Scenario([](AmbienteMagazzino& a) {
               salvaNuovo(true, {"1:5", "2:5"});
               DocumentoCarico s = caricato(a, salvaNuovo(false, {"1:2", "2:3"}), false);
               // The issue had taken 2 of product 1 and 3 of product 2. Removing its second line
               // returns those 3, so product 2 is back at 5 with nothing used while product 1
               // stays at 3.
               s.rimosse = {s.righe[1].idMovimento};
               s.righe.removeLast();
               QVERIFY(salva(s, "M"));
               QCOMPARE(a.valore("SELECT M_Qta_Usata FROM Movimenti WHERE M_CarScar = 'C' AND M_Id_Prodotto = 2").toDouble(), 0.0);
           })
        << QList<double>{3, 5, 0} << QStringList{} << 2 << 3;

    QTest::newRow("a receipt line given another product")
        << Scenario([](AmbienteMagazzino& a) {
               DocumentoCarico c = caricato(a, salvaNuovo(true, {"1:5"}), true);
               // A change of product cannot be saved as a difference in quantity: the old 5 come
               // off product 1 and the new 4 go onto product 2.
               c.righe[0].idProdotto = 2;
               c.righe[0].quantita = 4;
               QVERIFY(salva(c, "M"));
           })
        << QList<double>{0, 4, 0} << QStringList{} << 1 << 1;

    QTest::newRow("an issue line given another product")
        << Scenario([](AmbienteMagazzino& a) {
               salvaNuovo(true, {"1:5", "2:5"});
               DocumentoCarico s = caricato(a, salvaNuovo(false, {"1:2"}), false);
               // Both stock and lots have to follow the line: product 1 gets its 2 back and ends
               // at 5 with its lot unused, product 2 drops to 3 with 2 used.
               s.righe[0].idProdotto = 2;
               QVERIFY(salva(s, "M"));
               QCOMPARE(a.valore("SELECT M_Qta_Usata FROM Movimenti WHERE M_CarScar = 'C' AND M_Id_Prodotto = 1").toDouble(), 0.0);
               QCOMPARE(a.valore("SELECT M_Qta_Usata FROM Movimenti WHERE M_CarScar = 'C' AND M_Id_Prodotto = 2").toDouble(), 2.0);
           })
        << QList<double>{5, 3, 0} << QStringList{} << 2 << 3;

    QTest::newRow("an issue line given a product without stock: refused whole")
        << Scenario([](AmbienteMagazzino& a) {
               salvaNuovo(true, {"1:5"});
               DocumentoCarico s = caricato(a, salvaNuovo(false, {"1:2"}), false);
               // For the new product the line needs its full 2, and there is no stock at all. The
               // refusal names the new product, and the 2 already issued stay with the old one, so
               // its stock remains 3.
               s.righe[0].idProdotto = 2;
               QCOMPARE(salva(s, "M").messaggio, 126);
           })
        << QList<double>{3, 0, 0} << QStringList{"E369\nBurro"} << 2 << 2;

    QTest::newRow("a receipt lot already used cannot change product")
        << Scenario([](AmbienteMagazzino& a) {
               DocumentoCarico c = caricato(a, salvaNuovo(true, {"1:5"}), true);
               salvaNuovo(false, {"1:1"});
               // The issue has used 1 of this lot. Moving the lot to product 2 would leave that
               // use without a lot behind it, so the save is refused with the same message as a
               // lot lowered below its use.
               c.righe[0].idProdotto = 2;
               QCOMPARE(salva(c, "M").messaggio, 124);
           })
        << QList<double>{4, 0, 0} << QStringList{"E367"} << 2 << 2;

    QTest::newRow("quantities are kept to three decimals")
        << Scenario([](AmbienteMagazzino& a) {
               // The third quantity is stored as 1.235, and the stock adds the rounded values: 0.1
               // + 0.2 + 1.235 = 1.535. The query below sorts downwards by id so that its first
               // row is this last line.
               DocumentoCarico d = AmbienteMagazzino::documento(true, {"3:0.1", "3:0.2", "3:1.23456"});
               QVERIFY(salva(d));
               QCOMPARE(a.valore("SELECT M_Quantita FROM Movimenti WHERE M_Id_Prodotto = 3 ORDER BY M_Id_Movimento DESC").toDouble(),
                        1.235);
           })
        << QList<double>{0, 0, 1.535} << QStringList{} << 1 << 3;

    QTest::newRow("a line added to a stored document")
        << Scenario([](AmbienteMagazzino& a) {
               DocumentoCarico c = caricato(a, salvaNuovo(true, {"1:5"}), true);
               // The new line has no stored row yet and must be inserted with a used quantity of
               // 0, while the line already there stays as it is; hence the count of 2.
               c.righe << AmbienteMagazzino::documento(true, {"3:12"}).righe;
               QVERIFY(salva(c, "M"));
               QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti WHERE M_Qta_Usata = 0"), 2);
           })
        << QList<double>{5, 0, 12} << QStringList{} << 1 << 2;
}

// Shared by the save and the delete tables: runs the scenario on a new archive and then compares
// boxes, stocks and row counts with the row's columns.
void TestDocumenti::salvataggio()
{
    QFETCH(Scenario, scenario);
    QFETCH(QList<double>, giacenze);
    QFETCH(QStringList, box);
    QFETCH(int, testate);
    QFETCH(int, righe);

    AmbienteMagazzino a;
    scenario(a);
    // A failed QCOMPARE inside the scenario returns only from the lambda, so the failure has to be
    // asked for here. Without this the checks below would go on and bury the first failure under
    // others.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(a.testi(), box);
    // The products are numbered from 1 and the list from 0, so product p is compared with entry p
    // - 1.
    for (int p = 1; p <= 3; ++p)
        QCOMPARE(a.giacenza(p), giacenze[p - 1]);
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), testate);
    QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti"), righe);
    // A save that returns early or fails must still close its transaction; a level above 0 would
    // mean one was left open.
    QCOMPARE(G().WS.TransactionLevel(), 0);
    a.verificaGiacenze();
}

void TestDocumenti::campiObbligatori_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<bool>("carico");
    QTest::addColumn<QString>("box");
    // The field the window should go back to, held as an int because the enum value is cast on
    // both sides of the comparison.
    QTest::addColumn<int>("focus");

    // Two blanks, not an empty text: a number made of blanks counts as missing.
    QTest::newRow("number") << "numero" << "  " << true << "E2\nE352" << int(CampoCarico::Numero);
    QTest::newRow("date") << "data" << "" << true << "E2\nE353" << int(CampoCarico::Data);
    // A date that is filled in but impossible gets a box of its own, without the "E2" line that
    // the missing fields share.
    QTest::newRow("a date that is no date") << "data" << "32/01/2024" << true << "E18" << int(CampoCarico::Data);
    QTest::newRow("document type") << "documento" << "" << true << "E2\nE354" << int(CampoCarico::Documento);
    QTest::newRow("supplier of a receipt") << "fornitore" << "" << true << "E2\nE356" << int(CampoCarico::Fornitore);
    // Which party is required depends on the direction: a receipt needs its supplier, an issue its
    // responsible. That is why the row also says which kind of document to build.
    QTest::newRow("responsible of an issue") << "responsabile" << "" << false << "E2\nE357" << int(CampoCarico::Responsabile);
}

void TestDocumenti::campiObbligatori()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(bool, carico);
    QFETCH(QString, box);
    QFETCH(int, focus);

    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(carico, {"1:1"});
    TestataCarico& t = d.testata;
    // The pointers and the names below are matched by position, and the loop runs over exactly
    // these five. A new field has to be added to both arrays and to the loop's bound, or its row
    // would leave the document unchanged and fail because the save goes through.
    QString* campi[] = {&t.numero, &t.data, &t.documento, &t.fornitore, &t.responsabile};
    const char* nomi[] = {"numero", "data", "documento", "fornitore", "responsabile"};
    for (int i = 0; i < 5; ++i)
        if (campo == QLatin1String(nomi[i]))
            *campi[i] = valore;
    const EsitoCarico e = salva(d);
    // Rifiutato is the outcome of a check before the transaction; the lock and lot failure tests
    // expect Fallito instead.
    QCOMPARE(e.tipo, EsitoCarico::Rifiutato);
    QCOMPARE(int(e.campo), focus);
    QCOMPARE(a.testi(), QStringList{box});
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), 0);
}

void TestDocumenti::descrizioniSconosciute_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("carico");
    QTest::addColumn<QString>("box");

    // Here the fields are filled in, but with a description that no row of the code table has. The
    // payment is checked in the same way although it is not among the required fields.
    QTest::newRow("document type") << "documento" << true << "E362";
    QTest::newRow("supplier") << "fornitore" << true << "E363";
    QTest::newRow("payment") << "pagamento" << true << "E364";
    QTest::newRow("responsible") << "responsabile" << false << "E366";
}

void TestDocumenti::descrizioniSconosciute()
{
    QFETCH(QString, campo);
    QFETCH(bool, carico);
    QFETCH(QString, box);

    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(carico, {"1:1"});
    TestataCarico& t = d.testata;
    // One field is spoiled per row and the rest of the document stays valid, so the box that
    // appears can only come from that field.
    if (campo == QLatin1String("documento")) t.documento = QStringLiteral("Scontrino");
    if (campo == QLatin1String("fornitore")) t.fornitore = QStringLiteral("Nessuno");
    if (campo == QLatin1String("pagamento")) t.pagamento = QStringLiteral("Baratto");
    if (campo == QLatin1String("responsabile")) t.responsabile = QStringLiteral("Nessuno");
    QCOMPARE(salva(d).tipo, EsitoCarico::Rifiutato);
    QCOMPARE(a.testi(), QStringList{box});
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), 0);

    // The same descriptions in other letters name the rows.
    a.azzera();
    // A quantity of 0 is accepted and needs no stock, so the same document can be saved as a
    // receipt or as an issue, without a receipt made first.
    DocumentoCarico buono = AmbienteMagazzino::documento(carico, {"1:0"});
    buono.testata.documento = buono.testata.documento.toUpper();
    buono.testata.pagamento = QStringLiteral("contanti");
    QVERIFY(salva(buono));
    // No condition is needed: the refused save wrote no header, so this document's is the only
    // one. Code 1 shows that "contanti" in small letters found its row.
    QCOMPARE(a.valore("SELECT CodPagamento FROM Carico").toInt(), 1);
}

void TestDocumenti::righeNonValide_data()
{
    QTest::addColumn<qint32>("prodotto");
    QTest::addColumn<double>("quantita");
    QTest::addColumn<QString>("box");

    // An id of 0 stands for a line whose product was not found, and 99 below for one whose product
    // row does not exist. Both end in the same box.
    QTest::newRow("no product (a barcode of none)") << 0 << 1.0 << "E365";
    QTest::newRow("a product no longer in the archive") << 99 << 1.0 << "E365";
    QTest::newRow("a negative quantity") << 1 << -1.0 << "E2\nE360";
}

void TestDocumenti::righeNonValide()
{
    QFETCH(qint32, prodotto);
    QFETCH(double, quantita);
    QFETCH(QString, box);

    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:1", "2:1"});
    // The fault is put in the second line, after a good one. This shows that the refusal reports
    // the line's position, 1 counted from 0, and that the good first line is not stored alone.
    d.righe[1].idProdotto = prodotto;
    d.righe[1].quantita = quantita;
    const EsitoCarico e = salva(d);
    QCOMPARE(e.riga, 1);
    QCOMPARE(int(e.campo), int(CampoCarico::Riga));
    QCOMPARE(a.testi(), QStringList{box});
    QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti"), 0);
}

// ---------------------------------------------------------------- delete

void TestDocumenti::eliminazione_data()
{
    // These columns must have the names and types used in salvataggio_data(), because
    // eliminazione() hands over to salvataggio(), which fetches them.
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QList<double>>("giacenze");
    QTest::addColumn<QStringList>("box");
    QTest::addColumn<int>("testate");
    QTest::addColumn<int>("righe");

    QTest::newRow("a receipt with two lines of one product")
        << Scenario([](AmbienteMagazzino&) {
               // Two lines of one product have to come off one after the other: product 1 stands
               // at 2.5 + 1 + 1 = 4.5 with the second receipt, loses 3.5 and keeps 1. The other
               // receipt must not be touched.
               const qint32 id = salvaNuovo(true, {"1:2.5", "1:1", "2:1"});
               salvaNuovo(true, {"1:1"}, "2");
               QVERIFY(ArchivioCarico().Elimina(id));
           })
        << QList<double>{1, 0, 0} << QStringList{} << 1 << 1;

    QTest::newRow("an issue gives back to stock and lots, latest expiry first")
        << Scenario([](AmbienteMagazzino& a) {
               salvaNuovo(true, {"1:5:10/01/2025", "1:5:05/01/2025"});
               // The 7 fill the lot of 5 January with 5 and put 2 on the one of 10 January, where
               // the next issue adds 1. Deleting gives back 7 from the latest expiry: 3 off 10
               // January, which goes to 0, then 4 off 5 January, which keeps 1. The stock goes
               // from 2 to 9.
               const qint32 s1 = salvaNuovo(false, {"1:7"}, "1");
               salvaNuovo(false, {"1:1"}, "2");
               // lots: 05/01 full (5), 10/01 used 3
               QVERIFY(ArchivioCarico().Elimina(s1));
               QCOMPARE(a.valore("SELECT M_Qta_Usata FROM Movimenti WHERE M_DataScadenza = '2025-01-10'").toDouble(), 0.0);
               QCOMPARE(a.valore("SELECT M_Qta_Usata FROM Movimenti WHERE M_DataScadenza = '2025-01-05'").toDouble(), 1.0);
           })
        << QList<double>{9, 0, 0} << QStringList{} << 2 << 3;

    QTest::newRow("a document without lines: only its header")
        << Scenario([](AmbienteMagazzino& a) {
               const qint32 id = salvaNuovo(true, {"1:1"});
               // Written by SQL because the store refuses to save a document without lines.
               a.sql("INSERT INTO Carico (NrDocumento, Cs) VALUES ('vuoto', 'C')");
               const qint32 vuoto = a.valore("SELECT Id_Carico FROM Carico WHERE NrDocumento = 'vuoto'").toInt();
               // Makes sure that the lookup by number found the new header and not the receipt,
               // whose line and stock must survive the delete.
               QVERIFY(vuoto != id);
               QVERIFY(ArchivioCarico().Elimina(vuoto));
           })
        << QList<double>{1, 0, 0} << QStringList{} << 1 << 1;

    QTest::newRow("a document no longer there: said, nothing changes")
        << Scenario([](AmbienteMagazzino&) {
               salvaNuovo(true, {"1:1"});
               // Only one document exists, so id 42 matches no header. The delete must report that
               // and not pass as a success that removed nothing.
               QCOMPARE(ArchivioCarico().Elimina(42).messaggio, 604);
           })
        << QList<double>{1, 0, 0} << QStringList{"E604"} << 1 << 1;
}

void TestDocumenti::eliminazione()
{
    // salvataggio() fetches the current row by column name, so it works on the delete table as
    // well; the scenarios there do the deleting.
    salvataggio();
}

// ---------------------------------------------------------------- locks

void TestDocumenti::blocchi_data()
{
    QTest::addColumn<bool>("eliminazione");
    QTest::addColumn<bool>("lettore");      // the other session reads (our commit waits)
    QTest::addColumn<int>("sblocco");       // released after that pause, 0 never
    // The number of pauses expected before the operation succeeds or gives up.
    QTest::addColumn<int>("pause");
    QTest::addColumn<bool>("riuscito");

    // Released after the third pause, the next attempt goes through: three pauses and no box.
    QTest::newRow("save: a writer that leaves") << false << false << 3 << 3 << true;
    // Ten pauses are the limit; after the tenth the operation gives up and reports the lock.
    QTest::newRow("save: a writer that stays") << false << false << 0 << 10 << false;
    // The release comes in the last pause, so there must still be one more attempt after it.
    // Giving up right after the tenth pause would fail here.
    QTest::newRow("save: a reader that leaves at the last retry") << false << true << 10 << 10 << true;
    QTest::newRow("save: a reader that stays") << false << true << 0 << 10 << false;
    QTest::newRow("delete: a writer that leaves") << true << false << 1 << 1 << true;
    QTest::newRow("delete: a writer that stays") << true << false << 0 << 10 << false;
}

void TestDocumenti::blocchi()
{
    QFETCH(bool, eliminazione);
    QFETCH(bool, lettore);
    QFETCH(int, sblocco);
    QFETCH(int, pause);
    QFETCH(bool, riuscito);

    AmbienteMagazzino a;
    salvaNuovo(true, {"1:5"});
    DocumentoCarico s = AmbienteMagazzino::documento(false, {"1:2"}, "9");
    // The issue to delete has to be stored before the archive is locked. For a save the document
    // stays new and is first written under the lock.
    if (eliminazione)
        s.id = salvaNuovo(false, {"1:2"}, "9");
    // Runs after each pause with its number and plays the other session that goes away. The rows
    // that never release use 0, a number no pause has.
    a.dopoAttesa = [&](int n) {
        if (n == sblocco)
            a.sbloccaArchivio();
    };
    a.bloccaArchivio(lettore);
    const EsitoCarico e = eliminazione ? ArchivioCarico().Elimina(s.id) : salva(s);
    // Needed for the rows in which no pause released the lock, before the queries below read the
    // archive.
    a.sbloccaArchivio();

    QCOMPARE(a.attese.size(), pause);
    for (double secondi : a.attese)
        QCOMPARE(secondi, 1.0);
    // The outcome converts to true only when the operation went through, which is also how
    // salvaNuovo() tells a refusal.
    QCOMPARE(bool(e), riuscito);
    QCOMPARE(G().WS.TransactionLevel(), 0);
    if (riuscito) {
        QVERIFY(a.boxes.isEmpty());
    } else {
        QCOMPARE(e.tipo, EsitoCarico::Fallito);
        // One box for the whole operation, however many attempts were made.
        QCOMPARE(a.boxes.size(), 1);
        QVERIFY(a.boxes[0].testo.startsWith(QStringLiteral("E222") + QString::number(dao::err::Locked)));
        QCOMPARE(a.boxes[0].stile, 16);
    }
    // Deleted or not, saved or not: all or nothing.
    const bool presente = a.conta("SELECT Count(*) FROM Carico WHERE NrDocumento = '9'") == 1;
    // The issue is there after a delete that failed or a save that worked.
    QCOMPARE(presente, eliminazione ? !riuscito : riuscito);
    // Receipt 5, issue 2: the stock is 3 while the issue is stored and 5 without it, so the header
    // and the stock must agree.
    QCOMPARE(a.giacenza(1), presente ? 3.0 : 5.0);
    a.verificaGiacenze();
}

void TestDocumenti::guastoNeiLotti()
{
    // A failure inside the lot update rolls back the whole save and is
    // reported; the save does not go on without it.
    AmbienteMagazzino a;
    salvaNuovo(true, {"1:5"});
    // The trigger stops an update of the used quantity, not an insert, and is made after the
    // receipt is stored. The save therefore gets past its checks and breaks only when it marks the
    // lot.
    a.sql("CREATE TRIGGER lotto_guasto BEFORE UPDATE OF M_Qta_Usata ON Movimenti"
          " BEGIN SELECT RAISE(ABORT, 'lotto guasto'); END");
    // Product 2 has no lot, so its line cannot set off the trigger; the line of product 1 does.
    // The header and both lines must be gone afterwards.
    DocumentoCarico s = AmbienteMagazzino::documento(false, {"2:0", "1:2"}, "9");
    const EsitoCarico e = salva(s);
    QCOMPARE(e.tipo, EsitoCarico::Fallito);
    QCOMPARE(a.boxes.size(), 1);
    QVERIFY2(a.boxes[0].testo.contains(QStringLiteral("lotto guasto")), qPrintable(a.boxes[0].testo));
    QCOMPARE(a.attese.size(), 0);      // not a lock: not retried
    // Only the receipt's header is left, and its stock of 5 is back where it was.
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), 1);
    QCOMPARE(a.giacenza(1), 5.0);
    QCOMPARE(G().WS.TransactionLevel(), 0);
    a.verificaGiacenze();
}

// ---------------------------------------------------------------- lots

void TestDocumenti::lotti_data()
{
    // Each step is a sign and a quantity: plus uses the lots, minus gives back to them. For the
    // first row, +7 empties C, which has no expiry, and takes the other 2 from B, the earliest
    // date.
    QTest::addColumn<QStringList>("passi");          // "+7", "-3"
    QTest::addColumn<QList<double>>("usate");        // lots A, B, C, D, E

    // A: 10/01, 5   B: 05/01, 5   C: no expiry, 5   D: 05/01, 5 (after B)
    // E: product 2, no expiry, 5
    QTest::newRow("earliest expiry first, no expiry before all")
        << QStringList{"+7"} << QList<double>{0, 2, 5, 0, 0};
    // After +7 the lots hold C 5 and B 2. Giving back 3 clears the 2 of B first and takes 1 off C,
    // which keeps 4: the reverse of the order of use.
    QTest::newRow("given back latest expiry first, no expiry last")
        << QStringList{"+7", "-3"} << QList<double>{0, 0, 4, 0, 0};
    // B and D expire on the same day, so the lower id decides: 5 from C, 5 from B and the last 2
    // from D.
    QTest::newRow("same expiry: the older row used first")
        << QStringList{"+12"} << QList<double>{0, 5, 5, 2, 0};
    // From C 5, B 5 and D 2, the 3 given back clear D and take 1 off B. The tie is broken the
    // other way round here, so that giving back undoes the use.
    QTest::newRow("same expiry: the older row given back last")
        << QStringList{"+12", "-3"} << QList<double>{0, 4, 5, 0, 0};
    // The four lots of product 1 hold 20, so 5 of the 25 find no place. They must not run over
    // into E, which belongs to product 2.
    QTest::newRow("more than the lots hold: the rest dropped")
        << QStringList{"+25"} << QList<double>{5, 5, 5, 5, 0};
    // Only 6 were used, 5 on C and 1 on B. The lots stop at 0 and the other 3 given back are
    // dropped, so no used quantity goes negative.
    QTest::newRow("more given back than used: all to zero")
        << QStringList{"+6", "-9"} << QList<double>{0, 0, 0, 0, 0};
    QTest::newRow("nothing to use, nothing to give back")
        << QStringList{"+0", "-0"} << QList<double>{0, 0, 0, 0, 0};
    // Added as plain doubles, such steps pick up small errors; the lot must end at 0.1 + 0.2 + 0.3
    // - 0.1 = 0.5.
    QTest::newRow("thousandths add up without drift")
        << QStringList{"+0.1", "+0.2", "+0.3", "-0.1"} << QList<double>{0, 0, 0.5, 0, 0};
}

void TestDocumenti::lotti()
{
    QFETCH(QStringList, passi);
    QFETCH(QList<double>, usate);

    AmbienteMagazzino a;
    // The ids are fixed so that rows 1 to 5 are the lots A to E in the order of the expected list.
    // Rows 6 and 7 also belong to product 1 and have no expiry, so they would be used early if the
    // update did not leave them out, and +25 would spill into them.
    a.sql("INSERT INTO Movimenti (M_Id_Movimento, M_Id_Prodotto, M_Id_Carico, M_Quantita, M_DataScadenza, M_Qta_Usata, M_CarScar)"
          " VALUES (1, 1, 1, 5, '2025-01-10', 0, 'C'), (2, 1, 1, 5, '2025-01-05', 0, 'C'), (3, 1, 1, 5, NULL, 0, 'C'),"
          " (4, 1, 2, 5, '2025-01-05', 0, 'C'), (5, 2, 2, 5, NULL, 0, 'C'), (6, 1, 3, 5, NULL, NULL, 'C'),"
          " (7, 1, 3, 4, NULL, 0, 'S')");
    // Calls the lot update directly, without a document around it: the first character is the
    // direction and the rest the amount.
    for (const QString& p : passi)
        AggiornaQtaUsata(1, p.mid(1).toDouble(), p.left(1));
    for (int i = 0; i < usate.size(); ++i)
        QCOMPARE(usata(a, i + 1), usate[i]);
    // A lot without a used quantity and an issue row are never touched.
    QVERIFY(a.valore("SELECT M_Qta_Usata FROM Movimenti WHERE M_Id_Movimento = 6").isNull());
    QCOMPARE(usata(a, 7), 0.0);
    QCOMPARE(G().WS.TransactionLevel(), 0);
}

void TestDocumenti::codiceBarre()
{
    AmbienteMagazzino a;
    // The answer is the product's id as text, and an empty text when no product has the barcode.
    QCOMPARE(CercaCodiceBarre(QStringLiteral("8001")), QStringLiteral("1"));
    // The quote is part of the stored barcode and must be matched as such, not end the text in the
    // query.
    QCOMPARE(CercaCodiceBarre(QStringLiteral("80'02")), QStringLiteral("2"));
    QCOMPARE(CercaCodiceBarre(QStringLiteral("8009")), QString());
    // The whole typed text counts as one barcode, which no product has. If it were read as part of
    // the condition, it would match a product.
    QCOMPARE(CercaCodiceBarre(QStringLiteral("8001' OR '1'='1")), QString());
}

void TestDocumenti::letture()
{
    AmbienteMagazzino a;
    // A line is written as product, quantity and, where there is one, the expiry date. Only the
    // first line gets costs below, so the second shows that a missing cost reads back as missing
    // and not as 0.
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:2:31/12/2024", "3:12"});
    d.righe[0].costoUnitario = 0.8;
    d.righe[0].costoTotale = 1.6;
    d.testata.pagamento = QStringLiteral("Bonifico");
    d.testata.importo = 1.6;
    QVERIFY(salva(d));
    // Adds a line for a product that does not exist, which the store itself would refuse.
    a.sql("INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_Quantita, M_CarScar) VALUES (77, " + QString::number(d.id)
          + ", 1, 'C')");

    ArchivioCarico arch;
    const std::optional<TestataLetta> t = arch.Carica(d.id);
    QVERIFY(t);
    QCOMPARE(t->numero, QStringLiteral("1"));
    QCOMPARE(t->data, QDate(2024, 3, 10));
    QCOMPARE(t->documento, QStringLiteral("DDT"));
    QCOMPARE(t->pagamento, QStringLiteral("Bonifico"));
    QCOMPARE(t->fornitore, QStringLiteral("Molino Rossi"));
    QVERIFY(t->carico);
    QCOMPARE(*t->importo, 1.6);
    // An id without a header gives no value, which a caller has to test before using the result.
    QVERIFY(!arch.Carica(d.id + 1));

    // A line whose product has gone still shows, in the order written.
    const QList<RigaMovimento> righe = arch.CaricaMovimenti(d.id);
    // All three lines must come back. Tying the lines strictly to the products would lose the
    // third, whose product has no row.
    QCOMPARE(righe.size(), 3);
    QCOMPARE(righe[0].descrizione, QStringLiteral("Farina"));
    QCOMPARE(righe[0].codiceBarre, QStringLiteral("8001"));
    QCOMPARE(righe[0].unita, QStringLiteral("kg"));
    QCOMPARE(righe[0].scadenza, QDate(2024, 12, 31));
    QCOMPARE(*righe[0].costoTotale, 1.6);
    QCOMPARE(righe[1].unita, QStringLiteral("nr"));
    QVERIFY(!righe[1].costoUnitario);
    QCOMPARE(righe[2].idProdotto, 77);
    QCOMPARE(righe[2].descrizione, QString());

    // A supplier deleted later: the header still loads, without a name.
    a.sql("DELETE FROM Fornitori WHERE Codice = 1");
    // The header must still be found although its supplier code now points to nothing. The delete
    // also explains why the supplier lists below hold two names and not three.
    QCOMPARE(arch.Carica(d.id)->fornitore, QString());

    // Code 0 means nothing chosen and reads as an empty text; two lines further the empty text
    // reads back as 0. An unknown description gives no value instead, and this lets the save
    // refuse it while accepting an empty payment.
    QCOMPARE(arch.LeggiCodice(TabellaCodici::Pagamenti, 0), QString());
    QCOMPARE(arch.LeggiCodice(TabellaCodici::Pagamenti, 2), QStringLiteral("Bonifico"));
    QCOMPARE(*arch.LeggiDescrizione(TabellaCodici::Documenti, QString()), 0);
    QVERIFY(!arch.LeggiDescrizione(TabellaCodici::Documenti, QStringLiteral("Nessuno")));
    // Returns the description as the table spells it, whatever letters were typed. The apostrophe
    // in the name must not disturb the search.
    QCOMPARE(arch.Verificacombo(TabellaCodici::Fornitori, QStringLiteral("forno dell'angelo")),
             QStringLiteral("Forno dell'Angelo"));

    // Type-ahead of the suppliers: one letter starts, more letters contain.
    QCOMPARE(arch.ElencoCodici(TabellaCodici::Fornitori, QStringLiteral("f")), QStringList{"Forno dell'Angelo"});
    QCOMPARE(arch.ElencoCodici(TabellaCodici::Fornitori, QStringLiteral("ell")), QStringList{"Forno dell'Angelo"});
    QCOMPARE(arch.ElencoCodici(TabellaCodici::Fornitori, QString()), (QStringList{"Caseificio Bianchi", "Forno dell'Angelo"}));
    QCOMPARE(arch.ElencoCodici(TabellaCodici::Fornitori, QStringLiteral("*")), QStringList{});
    // The payments are not narrowed by what is typed: both come back although neither contains an
    // x.
    QCOMPARE(arch.ElencoCodici(TabellaCodici::Pagamenti, QStringLiteral("x")).size(), 2);
    // Typed wildcards match only themselves.
    a.sql("INSERT INTO Prodotti (Descrizione) VALUES ('Farina * speciale'), ('Farina 00'), ('Farina [bio]'),"
          " ('Farina d''orzo')");
    // The Farina already in the archive and the four added above.
    QCOMPARE(arch.ProdottiCheIniziano(QStringLiteral("fa")).size(), 5);
    // With nothing typed no product is offered, unlike the suppliers, which are then listed in
    // full.
    QCOMPARE(arch.ProdottiCheIniziano(QString()).size(), 0);
    // Read as wildcards, the star would match each name that goes on after "Farina " and "?0"
    // would match "Farina 00". Taken literally, the star finds one name and "?0" none. An open
    // bracket without its partner must work as well, since it is what stands in the box while
    // "[bio]" is being typed.
    const struct { const char* digitato; int trovati; } modelli[] = {
        {"farina *", 1}, {"Farina #", 0}, {"Farina ?0", 0}, {"Farina [", 1}, {"Farina [b", 1}, {"farina d'", 1}};
    for (const auto& m : modelli)
        QVERIFY2(arch.ProdottiCheIniziano(QString::fromUtf8(m.digitato)).size() == m.trovati, m.digitato);

    const std::optional<ProdottoMagazzino> p = arch.VerificaProdotto(QStringLiteral("FARINA"));
    QVERIFY(p);
    QCOMPARE(p->descrizione, QStringLiteral("Farina"));
    QCOMPARE(p->giacenza, 2.0);
    QCOMPARE(*p->prezzo, 0.8);
    QVERIFY(p->conGiacenza);
    // Product 4 has no stock row. VisualizzaGiacenza gives 0 for it, so only this flag tells it
    // from a product whose stock really is 0.
    QVERIFY(!arch.Prodotto(4)->conGiacenza);
    QCOMPARE(arch.VisualizzaGiacenza(3), 12.0);
    QCOMPARE(arch.VisualizzaGiacenza(4), 0.0);
}

void TestDocumenti::quantitaLette_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("numero");
    QTest::addColumn<double>("valore");

    QTest::newRow("decimal comma") << "1,5" << true << 1.5;
    // The point separates thousands and the comma decimals, so "1.234,5" is 1234.5.
    QTest::newRow("thousands point") << "1.234,5" << true << 1234.5;
    QTest::newRow("three decimals kept") << "0,125" << true << 0.125;
    // The fourth decimal is rounded, not cut: 0.1235 becomes 0.124, the same three decimals the
    // store keeps.
    QTest::newRow("rounded to three decimals") << "0,1235" << true << 0.124;
    QTest::newRow("blanks around") << " 2 " << true << 2.0;
    // A separator without digits is not a number and must not be read as 0. The 0.0 in these last
    // rows is a filler that is never compared.
    QTest::newRow("a comma alone") << "," << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "due" << false << 0.0;
}

void TestDocumenti::quantitaLette()
{
    QFETCH(QString, testo);
    QFETCH(bool, numero);
    QFETCH(double, valore);

    const std::optional<double> q = LeggiQuantita(testo);
    QCOMPARE(bool(q), numero);
    if (q)
        QCOMPARE(*q, valore);
}

// ---------------------------------------------------------------- stored as read

// A header another tool stored (a Null payment, a code without its row, no
// year, a total with a tenth of a cent, a date as text), loaded as the
// window loads it, one box changed, saved: only the columns that box
// writes change, a Null stays Null (not 0) and a 0 stays 0.
void TestDocumenti::testataComeLetta_data()
{
    QTest::addColumn<QString>("valori");        // NrDocumento ... CodPagamento, as SQL
    QTest::addColumn<QString>("modifica");      // "data=...", "pagamento=..." or ""
    QTest::addColumn<QStringList>("cambiate");
    // The new date lies in another year, so Anno has to follow it from 2024 to 2023. The payment
    // was not touched and must stay Null.
    QTest::newRow("payment Null, the date changed")
        << "'7', '2024-03-10 00:00:00', '2024', 60, 1, 1, NULL" << "data=11/03/2023"
        << QStringList{"DataCarico", "Anno"};
    QTest::newRow("payment Null, nothing changed")
        << "'7', '2024-03-10 00:00:00', '2024', 60, 1, 1, NULL" << "" << QStringList{};
    // A payment of 0 and a Null one both load as an empty text. The box alone cannot tell which it
    // was, so a save without a change has to leave the stored value alone.
    QTest::newRow("payment 0, nothing changed")
        << "'7', '2024-03-10 00:00:00', '2024', 60, 1, 1, 0" << "" << QStringList{};
    // Code 99 has no description to show, yet an untouched payment must keep its code and not be
    // cleared or refused.
    QTest::newRow("payment code without its row, nothing changed")
        << "'7', '2024-03-10 00:00:00', '2024', 60, 1, 1, 99" << "" << QStringList{};
    // The year could be worked out from the date, but the date was not changed, so Anno has to
    // stay Null.
    QTest::newRow("year Null, the payment chosen")
        << "'7', '2024-03-10 00:00:00', NULL, 60, 1, 1, NULL" << "pagamento=Bonifico" << QStringList{"CodPagamento"};
    // The blanks around the number, the date without a time and the 60.004 would each come out
    // different if written again from the boxes. Only the payment may be written.
    QTest::newRow("date as text and a total past the cent, the payment chosen")
        << "' 7 ', '2024-03-10', '2024', 60.004, 1, 1, NULL" << "pagamento=Contanti" << QStringList{"CodPagamento"};
    QTest::newRow("payment chosen, then emptied")
        << "'7', '2024-03-10 00:00:00', '2024', 60, 1, 1, 2" << "pagamento=" << QStringList{"CodPagamento"};
}

void TestDocumenti::testataComeLetta()
{
    QFETCH(QString, valori);
    QFETCH(QString, modifica);
    QFETCH(QStringList, cambiate);
    AmbienteMagazzino a;
    // The line and the stock of 10 are written by hand to agree with each other, because
    // verificaGiacenze() compares them at the end.
    a.sql("INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, Anno, Importo, CodDocumento, CodFornitore, "
          "CodPagamento, Cs) VALUES (5, " + valori + ", 'C');"
          "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica, M_CodFornitore, M_DataAcquisto, "
          "M_Quantita, M_CostoUnitario, M_CostoTotale, M_Qta_Usata, M_CarScar) "
          "VALUES (1, 5, 0, 1, '2024-03-10 00:00:00', 10, 6, 60, 0, 'C');"
          "UPDATE Prodotti_Ext SET ext_Giacenza = 10 WHERE ext_Id_Prodotto = 1;");
    const supporto::RigaEsatta prima = supporto::LeggiRigaEsatta(QStringLiteral("Carico"), QStringLiteral("Id_Carico = 5"));
    // Without this, two empty rows would compare as equal and the test could pass without having
    // read anything.
    QVERIFY(!prima.empty());

    ArchivioCarico arch;
    const std::optional<TestataLetta> t = arch.Carica(5);
    QVERIFY(t);
    DocumentoCarico d;
    d.id = 5;
    // The date goes through its text form, as it would in a window's box, so the save gets
    // "10/03/2024" and must recognise it as the stored date, with or without a time.
    d.testata = {t->numero, t->data.toString(QStringLiteral("dd/MM/yyyy")), t->carico, t->documento,
                 t->fornitore, t->responsabile, t->pagamento, t->importo};
    d.righe = arch.CaricaMovimenti(5);
    // The text after the equals sign is the new content of the box. "pagamento=" leaves an empty
    // text, which clears the payment, while an empty modifica changes nothing.
    if (modifica.startsWith(QLatin1String("data=")))
        d.testata.data = modifica.mid(5);
    else if (modifica.startsWith(QLatin1String("pagamento=")))
        d.testata.pagamento = modifica.mid(10);
    QVERIFY(salva(d, QStringLiteral("M")));

    const supporto::RigaEsatta dopo = supporto::LeggiRigaEsatta(QStringLiteral("Carico"), QStringLiteral("Id_Carico = 5"));
    // The changed names are compared as a list, order included, and the table gives "DataCarico"
    // before "Anno".
    cambiate.sort();
    QVERIFY2(supporto::NomiCambiati(prima, dopo) == cambiate,
             qPrintable(supporto::ColonneCambiate(prima, dopo).join(QLatin1Char('\n'))));
    // A payment the user empties is stored as 0. Null stays reserved for headers that already had
    // it.
    if (modifica == QLatin1String("pagamento="))
        QCOMPARE(dopo.at(QStringLiteral("CodPagamento")), QStringLiteral("0"));
    a.verificaGiacenze();
}

// A receipt another tool stored (costs past the cent, a line without its
// costs, a quantity past the gram, a total of 60 its lines do not make up),
// loaded as the window loads it, a line added or one removed, saved: every
// stored line the cook did not touch keeps every column as it was, and the
// header's total moves by what the cook changed, never reading a line
// without a cost as 0.
void TestDocumenti::righeComeLette_data()
{
    QTest::addColumn<bool>("senzaCosto");      // the second line stored without its costs
    QTest::addColumn<QString>("modifica");     // "aggiungi" or "togli"
    QTest::addColumn<double>("importo");       // Carico.Importo after the save
    // The line without costs makes a sum of the lines meaningless, so the stored total moves by
    // the new line alone: 60 + 5 = 65.
    QTest::newRow("a line added, one line without cost") << true << "aggiungi" << 65.0;
    // The removed line cost 45.125, so 60 - 45.125 = 14.875, rounded to the cent as 14.88.
    QTest::newRow("a line removed, one line without cost") << true << "togli" << 14.88;
    // (45,125 + 15,002 + 5: the lines' sum to the cent)
    QTest::newRow("a line added, every line with its cost") << false << "aggiungi" << 65.13;
    // The one known cost is 45.125. The total must stay 60 and not be worked out again from it.
    QTest::newRow("nothing changed, one line without cost") << true << "" << 60.0;
}

void TestDocumenti::righeComeLette()
{
    QFETCH(bool, senzaCosto);
    QFETCH(QString, modifica);
    QFETCH(double, importo);
    AmbienteMagazzino a;
    // The values are chosen to show any rewriting: 2.0005 has a fourth decimal, and 15.002 is not
    // 2.0005 times 7.5. Rounding or multiplying again would change a column. The stocks are set to
    // the same quantities as the lines.
    a.sql(QStringLiteral(
        "INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, Anno, Importo, CodDocumento, CodFornitore, "
        "CodPagamento, Cs) VALUES (5, '7', '2024-03-10 00:00:00', '2024', 60, 1, 1, NULL, 'C');"
        "INSERT INTO Movimenti (M_Id_Movimento, M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica, M_CodFornitore, "
        "M_DataAcquisto, M_Quantita, M_CostoUnitario, M_CostoTotale, M_Qta_Usata, M_CarScar) "
        "VALUES (51, 1, 5, 0, 1, '2024-03-10 00:00:00', 10, 4.5125, 45.125, 0, 'C');"
        "INSERT INTO Movimenti (M_Id_Movimento, M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica, M_CodFornitore, "
        "M_DataAcquisto, M_Quantita, M_CostoUnitario, M_CostoTotale, M_Qta_Usata, M_CarScar) "
        "VALUES (52, 3, 5, 0, 1, '2024-03-10 00:00:00', 2.0005, %1, 0, 'C');"
        "UPDATE Prodotti_Ext SET ext_Giacenza = 10 WHERE ext_Id_Prodotto = 1;"
        "UPDATE Prodotti_Ext SET ext_Giacenza = 2.0005 WHERE ext_Id_Prodotto = 3;")
              .arg(senzaCosto ? QStringLiteral("NULL, NULL") : QStringLiteral("7.5, 15.002")));
    // Reads both stored lines by id, once before the save and once after. A line that has been
    // deleted gives an empty row.
    const auto righe = [] {
        QMap<QString, supporto::RigaEsatta> r;
        for (const char* id : {"51", "52"})
            r.insert(QLatin1String(id), supporto::LeggiRigaEsatta(QStringLiteral("Movimenti"),
                                                                  QStringLiteral("M_Id_Movimento = ") + QLatin1String(id)));
        return r;
    };
    const QMap<QString, supporto::RigaEsatta> prima = righe();

    ArchivioCarico arch;
    const std::optional<TestataLetta> t = arch.Carica(5);
    QVERIFY(t);
    DocumentoCarico d;
    d.id = 5;
    d.testata = {t->numero, t->data.toString(QStringLiteral("dd/MM/yyyy")), t->carico, t->documento,
                 t->fornitore, t->responsabile, t->pagamento, t->importo};
    d.righe = arch.CaricaMovimenti(5);
    // The line without costs has to load too, or the save would work on half the document.
    QCOMPARE(d.righe.size(), 2);
    QString tolta;
    if (modifica == QLatin1String("aggiungi")) {
        // This line has no idMovimento, so it is stored as a new row and its cost of 5 is what the
        // total should move by.
        RigaMovimento r;
        r.idProdotto = 2;
        r.quantita = 1;
        r.costoUnitario = 5;
        r.costoTotale = 5;
        d.righe << r;
    } else if (modifica == QLatin1String("togli")) {
        // The line leaves the list and its id goes into the removed ones in one step, the same
        // pair of changes the delete cases in salvataggio_data() make. The lines load in the order
        // written, so the first is row 51.
        d.rimosse << d.righe.takeFirst().idMovimento;
        tolta = QStringLiteral("51");
    }
    QVERIFY(salva(d, QStringLiteral("M")));

    const QMap<QString, supporto::RigaEsatta> dopo = righe();
    for (auto it = prima.cbegin(); it != prima.cend(); ++it) {
        // When nothing was removed tolta is empty and matches neither key, so both lines are
        // compared column by column. An added line is not among the keys and is covered by the
        // total and the stock check.
        if (it.key() == tolta) {
            QVERIFY(dopo.value(it.key()).empty());
            continue;
        }
        QVERIFY2(supporto::ColonneCambiate(it.value(), dopo.value(it.key())).isEmpty(),
                 qPrintable(it.key() + QLatin1Char('\n')
                            + supporto::ColonneCambiate(it.value(), dopo.value(it.key())).join(QLatin1Char('\n'))));
    }
    QCOMPARE(a.valore(QStringLiteral("SELECT Importo FROM Carico WHERE Id_Carico = 5")).toDouble(), importo);
    a.verificaGiacenze();
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code moc
// generates for it has to be included at the end, after the class.
QTEST_MAIN(TestDocumenti)
#include "tst_documenti.moc"
