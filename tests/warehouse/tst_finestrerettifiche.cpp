// The adjustment window, the stock maintenance dialogs, the statistics and
// the movement list, offscreen as a user meets them: a count typed, saved,
// reopened from the panel of stored adjustments and printed; a refused save
// that keeps its lines; the rebuild and reset dialogs; a statistic and the
// movement list printed.

#include "AmbienteMagazzino.h"
#include "Disegno.h"

#include "platform/report/PdfText.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "printing/ControlloReport.h"
#include "support/FinestraAttiva.h"
#include "support/Mouse.h"
#include "services/Messaggi.h"
#include "shell/Comandi.h"
#include "shell/Main.h"
#include "shell/MenuPopUp.h"
#include "ui_ElencoMovMag.h"
#include "ui_ManutenzioneGiacenze.h"
#include "ui_Rettifiche.h"
#include "ui_Statistiche.h"
#include "ui_Carico.h"
#include "warehouse/Carico.h"
#include "warehouse/ArchivioRettifiche.h"
#include "warehouse/ElencoMovMag.h"
#include "warehouse/Giacenze.h"
#include "warehouse/ManutenzioneGiacenze.h"
#include "warehouse/Registra.h"
#include "warehouse/Rettifiche.h"
#include "warehouse/Statistiche.h"
#include "support/Attese.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTest>

#include <memory>

namespace {

// The window under test with helpers that act as a user would. `w` is the window and `c` its
// controls. `cella` counts rows from 1 and columns from 0, so `cella(2, 0)` is the description in
// the second line.
struct Finestra : supporto::FinestraAttiva<Rettifiche, Ui::Rettifiche> {
    // Starts a new adjustment and fills its heading. `Nuovo` has to come first because the number
    // box is disabled until then. The date and the name are typed loosely on purpose: on leaving
    // the boxes, 15/3/24 becomes 15/03/2024 and "anna" becomes "Anna". The closing `lascia` makes
    // the last box run its check too.
    void testata(const QString& numero)
    {
        w.Nuovo();
        scrivi(c->txt1_0, numero);
        scrivi(c->txt1_1, QStringLiteral("15/3/24"));
        scrivi(c->cboResponsabile, QStringLiteral("anna"));
        lascia();
    }
    // Types one line and presses Aggiungi. The product box is left before the count is typed, so
    // the product is already settled when the count is entered. The second `lascia` lets the count
    // take its three-decimal form before the button reads it.
    void riga(const QString& prodotto, const QString& conta)
    {
        scrivi(c->cboProdotto, prodotto);
        lascia();
        scrivi(c->txt1_12, conta);
        lascia();
        premi(c->cmdAggiungiT);
    }
};

// Sends the next print to a PDF in the test's own folder. The report control is a single shared
// instance, so it is reset first. The reset also clears `FileDestinazione`, so calling it after
// the path is set would lose the path.
void stampaSuPdf(AmbienteMagazzino& a, const QString& nome)
{
    ControlloReport& r = ControlloReport::Istanza();
    r.Azzera();
    r.setDestination(ControlloReport::File);
    r.FileDestinazione = a.percorso(nome);
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with its `_data` twin,
// calling it once for each row. Each test builds its own `AmbienteMagazzino`, but the report
// control and the command registry are shared, so the tests that use them reset them.
class TestFinestreRettifiche : public QObject {
    Q_OBJECT
private slots:
    void rettificaDigitataSalvataRiapertaStampata();
    void salvataggioRifiutatoTieneLeRighe();
    void righe_data();
    void righe();
    void pannelloConModificheInSospeso_data();
    void pannelloConModificheInSospeso();
    void chiusura_data();
    void chiusura();
    void ricalcoloDallaFinestra();
    void azzeramentoDallaFinestra();
    void statistica();
    void elencoMovimenti();
    void finestraPrincipale();
    void sceltaProdottoSenzaCompletamento_data();
    void sceltaProdottoSenzaCompletamento();
    void rifiutoRestaNellaFinestra();
    void righeIntereInOgniStato();
    void costoIgnotoNelleStatistiche();
    void statisticaNumerataOltre32Bit();
    void elencoApertoDalMouse_data();
    void elencoApertoDalMouse();
    void cifreScritteIntere();
};

void TestFinestreRettifiche::rettificaDigitataSalvataRiapertaStampata()
{
    AmbienteMagazzino a;
    // Each entry reads product:quantity, with an optional expiry date as a third part. This loads
    // 10 of product 1 (Farina) and 2 of product 2 (Burro), the stocks the window has to show
    // below.
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:10", "2:2"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    Finestra f;
    // Closed until New.
    QVERIFY(!f.c->txt1_0->isEnabled());
    QVERIFY(!f.c->cmdApplica->isEnabled());
    f.testata(QStringLiteral("INV-1"));
    QCOMPARE(f.c->txt1_1->text(), QStringLiteral("15/03/2024"));
    QCOMPARE(f.c->cboResponsabile->currentText(), QStringLiteral("Anna"));

    // By barcode: the product, unit and stock come with it.
    f.scrivi(f.c->txt1_8, QStringLiteral("8001"));
    f.lascia();
    QCOMPARE(f.c->cboProdotto->currentText(), QStringLiteral("Farina"));
    QCOMPARE(f.c->txt1_10->text(), QStringLiteral("10,000"));
    QCOMPARE(f.c->pnl1_4->text(), QStringLiteral("kg"));
    // A dot is accepted as the decimal sign while typing. Once the box is left the figure is
    // rewritten the Italian way with three decimals, so 8.25 becomes 8,250.
    f.scrivi(f.c->txt1_12, QStringLiteral("8.25"));
    f.lascia();
    QCOMPARE(f.c->txt1_12->text(), QStringLiteral("8,250"));
    f.premi(f.c->cmdAggiungiT);
    f.riga(QStringLiteral("burro"), QStringLiteral("3"));
    // `testi` lists the message boxes raised since the last `azzera`. An empty list proves that
    // the steps so far went through without a word to the user.
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(f.c->ListView1->Count(), 2);
    QCOMPARE(f.cella(2, 0), QStringLiteral("Burro"));
    QCOMPARE(f.cella(2, 2), QStringLiteral("2,000"));
    QCOMPARE(f.cella(2, 4), QStringLiteral("3,000"));
    QCOMPARE(f.w.Modalita(), QStringLiteral("A"));

    f.premi(f.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(f.w.Modalita(), QStringLiteral("M"));
    // A saved adjustment has an id above 0, is in mode M instead of A, has nothing pending, and
    // its number can no longer be edited.
    QVERIFY(f.w.IdRettifica() > 0);
    QVERIFY(!f.w.InSospeso());
    QVERIFY(!f.c->txt1_0->isEnabled());
    // A count replaces the stock and is not added to it: Farina goes from 10 to 8.25 and Burro
    // from 2 to 3.
    QCOMPARE(a.giacenza(1), 8.25);
    QCOMPARE(a.giacenza(2), 3.0);
    a.verificaGiacenze();
    // Kept because the next New makes the window forget the saved adjustment. The checks after the
    // panel compare against this id.
    const qint32 id = f.w.IdRettifica();

    // Another adjustment started, then the stored one opened from the panel.
    f.testata(QStringLiteral("INV-2"));
    a.azzera();
    // Replies for the message boxes are queued ahead of the click that raises them. This one
    // answers the E368 question about the unsaved INV-2 heading, which No discards.
    a.risposte = {vbNo};
    f.premi(f.c->Command2);
    QCOMPARE(f.c->pannelli->currentWidget(), f.c->SSPanel1);
    // The lines stay locked while the panel of stored adjustments is in front, and the panel's own
    // Apply stays disabled until a row is selected.
    QVERIFY(f.w.RigheBloccate());
    QCOMPARE(f.c->List2->topLevelItemCount(), 1);
    QVERIFY(!f.c->cmdApplicaR->isEnabled());
    f.c->List2->setCurrentItem(f.c->List2->topLevelItem(0));
    QVERIFY(f.c->cmdApplicaR->isEnabled());
    f.premi(f.c->cmdApplicaR);
    QCOMPARE(a.testi(), QStringList{"E368"});
    QCOMPARE(f.c->pannelli->currentWidget(), f.c->pnlPrincipale);
    QCOMPARE(f.w.IdRettifica(), id);
    QCOMPARE(f.c->txt1_0->text(), QStringLiteral("INV-1"));
    QVERIFY(f.c->txt1_0->isReadOnly());
    QCOMPARE(f.c->ListView1->Count(), 2);
    // As stored: the stock found, the count.
    QCOMPARE(f.cella(1, 2), QStringLiteral("10"));
    // Stored figures are shown without padding, so the count reads 8,25 here, while a freshly
    // typed line shows three decimals, as Burro's 3,000 did above.
    QCOMPARE(f.cella(1, 4), QStringLiteral("8,25"));
    QVERIFY(!f.c->cmdApplica->isEnabled());
    // A click on a stored line changes nothing.
    f.c->ListView1->setSelectedItem(f.c->ListView1->Item(1));
    f.w.ListView1_ItemClick();
    QVERIFY(!f.c->cmdModificaT->isEnabled());

    // Printed, with a line whose count equals the stock found: its
    // difference reads as the others do.
    a.sql(QStringLiteral("INSERT INTO RettificaMov (R_Id_Rettifica, R_Id_Prodotto, R_GiacenzaAttuale, R_NuovaGiacenza)"
                         " VALUES (%1, 3, 4.5, 4.5)").arg(id));
    // The extra line had to go in by SQL because the window refuses a count equal to the stock
    // with E961. It is there to show how a difference of zero prints.
    stampaSuPdf(a, QStringLiteral("rettifica.pdf"));
    f.w.StampaScheda();
    ControlloReport& r = ControlloReport::Istanza();
    QCOMPARE(r.UltimoErrore, 0);
    // The formula limits the sheet to the adjustment on screen. Without it the report would not be
    // tied to the id that was opened.
    QCOMPARE(r.SelectionFormula, QStringLiteral("{Rettifica.Id_Rettifica} = %1").arg(id));
    const QStringList pagine = pdfPages(r.FileDestinazione);
    QCOMPARE(pagine.size(), 1);
    const QString t = pagine[0];
    QVERIFY2(hasLine(t, {"Rettifica", "n.", "INV-1", "del", "15/03/2024"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Responsabile:", "Anna"}), qPrintable(t));
    // The last figure is the count minus the stock found, always with its sign when it is not
    // zero: 8,250 - 10,000 = -1,750 here, and 3,000 - 2,000 = +1,000 for Burro.
    QVERIFY2(hasLine(t, {"Farina", "10,000", "kg", "8,250", "-1,750"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Burro", "2,000", "kg", "3,000", "+1,000"}), qPrintable(t));
    // The multiline option lets `$` match at the end of a text line instead of only at the end of
    // the page. The pattern wants 4,500 followed by a bare 0,000, so a signed zero would not
    // match.
    QVERIFY2(QRegularExpression(QStringLiteral("4,500\\s+0,000\\s*$"), QRegularExpression::MultilineOption)
                 .match(t).hasMatch(), qPrintable(t));
    // The report control outlives this test, so its destination and formula are cleared for
    // whoever prints next.
    r.Azzera();
}

// A refused save must cost the user nothing: the window stays in mode A with its line still
// editable, and the same lines are saved once the number is changed.
void TestFinestreRettifiche::salvataggioRifiutatoTieneLeRighe()
{
    AmbienteMagazzino a;
    Rettifica esistente;
    esistente.numero = QStringLiteral("INV-1");
    esistente.data = QStringLiteral("01/03/2024");
    esistente.responsabile = QStringLiteral("Anna");
    esistente.righe << RigaRettifica{QString(), QString(), 0, QString(), 1, 3};
    QVERIFY(ArchivioRettifiche().SalvaDati(esistente));
    Finestra f;
    // Differs from the stored INV-1 only in its capitals. The refusal below shows that the check
    // for a number already used ignores case.
    f.testata(QStringLiteral("inv-1"));
    f.riga(QStringLiteral("Farina"), QStringLiteral("4"));
    a.azzera();
    f.premi(f.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList{"E374"});
    // Still a new adjustment, its lines editable.
    QCOMPARE(f.w.Modalita(), QStringLiteral("A"));
    QVERIFY(f.w.InSospeso());
    // The focus lands on the box that caused the refusal, so the user can correct the number
    // straight away.
    QVERIFY(f.c->txt1_0->hasFocus());
    f.c->ListView1->setSelectedItem(f.c->ListView1->Item(1));
    f.w.ListView1_ItemClick();
    QVERIFY(f.c->cmdModificaT->isEnabled());
    QCOMPARE(f.c->txt1_12->text(), QStringLiteral("4,000"));
    // Renumbered, it goes through.
    f.c->txt1_0->clear();
    f.scrivi(f.c->txt1_0, QStringLiteral("INV-2"));
    a.azzera();
    f.premi(f.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(f.w.Modalita(), QStringLiteral("M"));
    QCOMPARE(a.giacenza(1), 4.0);
    a.verificaGiacenze();
}

// Each row types a product or a barcode and a count against a Farina stock of 5, and names the
// messages expected. An empty column means that nothing is typed in that box.
void TestFinestreRettifiche::righe_data()
{
    QTest::addColumn<QString>("prodotto");
    QTest::addColumn<QString>("barre");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<bool>("modifica");         // through Modifica instead of Aggiungi
    // One string is one message box, and a line break inside it joins the heading and the detail
    // of that same box. Two strings are two separate boxes, in the order they appeared.
    QTest::addColumn<QStringList>("box");

    QTest::newRow("no product") << "" << "" << "1" << false << QStringList{"E2\nE601"};
    QTest::newRow("no count") << "Farina" << "" << "" << false << QStringList{"E2\nE360"};
    QTest::newRow("the count equals the stock") << "Farina" << "" << "5" << false << QStringList{"E961"};
    QTest::newRow("a description of no product") << "Farine" << "" << "1" << false << QStringList{"E365", "E365"};
    QTest::newRow("a barcode of no product") << "" << "9999" << "1" << false << QStringList{"E95", "E365"};
    QTest::newRow("Modifica checks as Aggiungi: equal count") << "Farina" << "" << "5" << true << QStringList{"E961"};
    QTest::newRow("Modifica needs a product") << "Farine" << "" << "2" << true << QStringList{"E365", "E365"};
}

void TestFinestreRettifiche::righe()
{
    QFETCH(QString, prodotto);
    QFETCH(QString, barre);
    QFETCH(QString, conta);
    QFETCH(bool, modifica);
    QFETCH(QStringList, box);

    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:5"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    Finestra f;
    f.testata(QStringLiteral("INV"));
    // Modifica needs a line to work on, so Burro is added and selected first. Selecting it fills
    // the boxes, which are then emptied so that the row's own values are all the check has to go
    // on.
    if (modifica) {
        f.riga(QStringLiteral("Burro"), QStringLiteral("1"));
        f.c->ListView1->setSelectedItem(f.c->ListView1->Item(1));
        f.w.ListView1_ItemClick();
        f.c->cboProdotto->setEditText(QString());
        f.c->txt1_12->clear();
        f.c->txt1_8->clear();
        f.c->Label2->clear();
    }
    // Drops whatever the preparation raised, so that the list compared below belongs to the row's
    // own steps.
    a.azzera();
    if (!prodotto.isEmpty())
        f.scrivi(f.c->cboProdotto, prodotto);
    if (!barre.isEmpty())
        f.scrivi(f.c->txt1_8, barre);
    f.lascia();
    if (!conta.isEmpty())
        f.scrivi(f.c->txt1_12, conta);
    f.lascia();
    // The handlers are called directly instead of clicking, so the check inside them is exercised
    // whatever state the button is in.
    if (modifica)
        f.w.cmdModificaT_Click();
    else
        f.w.cmdAggiungiT_Click();
    QCOMPARE(a.testi(), box);
    // Refused input leaves the list as it was: no line after Aggiungi, and still the one Burro
    // line after Modifica.
    QCOMPARE(f.c->ListView1->Count(), modifica ? 1 : 0);
    if (modifica)
        QCOMPARE(f.cella(1, 0), QStringLiteral("Burro"));
}

void TestFinestreRettifiche::pannelloConModificheInSospeso_data()
{
    QTest::addColumn<int>("risposta");
    // When false, the number box is emptied before the panel is opened, which makes the save after
    // Yes fail.
    QTest::addColumn<bool>("salvataggioRiesce");
    // Whether the stored adjustment should end up on screen. It is false after Cancel and after a
    // failed save, the two cases where the edits have to survive.
    QTest::addColumn<bool>("aperta");

    QTest::newRow("Cancel: back to the edits") << vbCancel << true << false;
    QTest::newRow("No: the edits dropped, the stored one shown") << vbNo << true << true;
    QTest::newRow("Yes: saved, then the stored one shown") << vbYes << true << true;
    QTest::newRow("Yes with a refused save: stays on the edits") << vbYes << false << false;
}

void TestFinestreRettifiche::pannelloConModificheInSospeso()
{
    QFETCH(int, risposta);
    QFETCH(bool, salvataggioRiesce);
    QFETCH(bool, aperta);

    AmbienteMagazzino a;
    Rettifica vecchia;
    vecchia.numero = QStringLiteral("VECCHIA");
    vecchia.data = QStringLiteral("01/03/2024");
    vecchia.responsabile = QStringLiteral("Anna");
    vecchia.righe << RigaRettifica{QString(), QString(), 0, QString(), 2, 2};
    // `SalvaDati` takes the record by reference and writes the new id into it. The check on
    // `vecchia.id` further down depends on this.
    QVERIFY(ArchivioRettifiche().SalvaDati(vecchia));
    Finestra f;
    f.testata(QStringLiteral("NUOVA"));
    f.riga(QStringLiteral("Farina"), QStringLiteral("7"));
    if (!salvataggioRiesce)
        f.c->txt1_0->clear();
    f.premi(f.c->Command2);
    // NUOVA has not been saved yet, so the first row of the panel is VECCHIA.
    f.c->List2->setCurrentItem(f.c->List2->topLevelItem(0));
    a.azzera();
    a.risposte = {risposta};
    f.w.cmdApplicaR_Click();
    QVERIFY(a.boxCon(QStringLiteral("E368")));
    // The main panel comes back in all four cases, even after Cancel. What differs is which
    // adjustment it shows.
    QCOMPARE(f.c->pannelli->currentWidget(), f.c->pnlPrincipale);
    if (aperta) {
        QCOMPARE(f.w.IdRettifica(), vecchia.id);
        QCOMPARE(f.c->txt1_0->text(), QStringLiteral("VECCHIA"));
        QVERIFY(!f.w.InSospeso());
    } else {
        QCOMPARE(f.w.Modalita(), QStringLiteral("A"));
        QVERIFY(f.w.InSospeso());
        QCOMPARE(f.c->ListView1->Count(), 1);
        QCOMPARE(f.cella(1, 0), QStringLiteral("Farina"));
    }
    // NUOVA reaches the archive only when the answer is Yes and the save succeeds. The stock
    // follows the same condition: 7 in that case, otherwise 0, because dropped edits must leave no
    // movement behind.
    QCOMPARE(a.conta("SELECT Count(*) FROM Rettifica WHERE NrRettifica = 'NUOVA'"),
             risposta == vbYes && salvataggioRiesce ? 1 : 0);
    QCOMPARE(a.giacenza(1), risposta == vbYes && salvataggioRiesce ? 7.0 : 0.0);
    a.verificaGiacenze();
}

void TestFinestreRettifiche::chiusura_data()
{
    CasiChiusura(QStringLiteral("refused"));
}

// Leaves the window with one unsaved line and a heading that cannot be saved, then hands it to the
// shared closing check, which plays the case of the current row.
void TestFinestreRettifiche::chiusura()
{
    AmbienteMagazzino a;
    Finestra f;
    f.testata(QStringLiteral("INV"));
    // No responsible: the save is refused.
    f.c->cboResponsabile->setEditText(QString());
    f.riga(QStringLiteral("Farina"), QStringLiteral("2"));
    ChiusuraConModifiche(a, f, QStringLiteral("Rettifica"));
}

// Rebuilds the stock from the movements. The stored figure is first set to 99, a value the
// movements do not give, so an untouched product is easy to tell from a rebuilt one.
void TestFinestreRettifiche::ricalcoloDallaFinestra()
{
    AmbienteMagazzino a;
    a.sql("INSERT INTO T_TipoProdotto (Id_Tipo, Descrizione) VALUES ('100', 'Farine'), ('300', 'Basi');"
          "INSERT INTO Movimenti (M_Id_Prodotto, M_Quantita, M_CarScar) VALUES (1, 10, 'C'), (1, 2.5, 'C'), (1, 4, 'S');"
          "UPDATE Prodotti_Ext SET ext_Giacenza = 99");
    AggiornaGiacenze d;
    Ui::ManutenzioneGiacenze* c = d.controlli();
    QCOMPARE(d.objectName(), QStringLiteral("AggiornaGiacenze"));
    // The dialog is never shown here, and a child of a hidden window always reports itself as not
    // visible. `isVisibleTo` asks instead whether the panel would appear if the dialog were shown.
    QVERIFY(!c->pnlOpzioni->isVisibleTo(&d));
    QCOMPARE(c->cboTipo->count(), 2);          // "Tutti i tipi" and Farine; never the base recipes
    QVERIFY(!c->cmdApplica->isEnabled());
    c->cboTipo->setListIndex(1);
    QVERIFY(c->cmdApplica->isEnabled());
    QCOMPARE(c->cboStipo->count(), 1);
    // No: nothing changes.
    a.risposte = {vbNo};
    d.cmdApplica_Click();
    QCOMPARE(a.testi(), QStringList{"E31"});
    QCOMPARE(a.giacenza(1), 99.0);
    a.azzera();
    d.cmdApplica_Click();
    // Loads count up and issues count down: 10 + 2.5 - 4 = 8.5. Product 2 keeps its 99, so the run
    // did not reach it.
    QCOMPARE(a.giacenza(1), 8.5);
    QCOMPARE(a.giacenza(2), 99.0);
    // Annulla goes back to the starting state: no type chosen, index -1, and Apply disabled again.
    d.cmdAnnulla_Click();
    QVERIFY(!c->cmdApplica->isEnabled());
    QCOMPARE(c->cboTipo->ListIndex(), -1);
}

// Resets the stock of one type together with its movements. Product 1 alone is given type 100, so
// product 2 serves as the control that has to stay untouched.
void TestFinestreRettifiche::azzeramentoDallaFinestra()
{
    AmbienteMagazzino a;
    a.sql("INSERT INTO T_TipoProdotto (Id_Tipo, Descrizione) VALUES ('100', 'Farine');"
          "UPDATE Prodotti SET Id_Tipo = '100' WHERE Id_Prodotto = 1;");
    DocumentoCarico doc = AmbienteMagazzino::documento(true, {"1:2", "2:3"});
    QVERIFY(ArchivioCarico().SalvaDati(doc, "A"));
    AzzeramentoGiacenzaMov d;
    Ui::ManutenzioneGiacenze* c = d.controlli();
    QVERIFY(c->Option1_0->isChecked());
    QVERIFY(!c->cmdApplica->isEnabled());
    // Index 0 stands for all types and index 1 for Farine, so this run is limited to product 1.
    c->cboTipo->setListIndex(1);
    c->Option1_2->setChecked(true);
    d.cmdApplica_Click();
    // With the third option the stock goes to zero and the movements behind it are deleted.
    // Product 2 still has its 3 and its one movement.
    QCOMPARE(a.giacenza(1), 0.0);
    QCOMPARE(a.giacenza(2), 3.0);
    QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = 1"), 0);
    QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = 2"), 1);
    // After Annulla no option is chosen: a run changes nothing.
    d.cmdAnnulla_Click();
    QVERIFY(!c->Option1_0->isChecked() && !c->Option1_1->isChecked() && !c->Option1_2->isChecked());
    // All types are chosen on purpose. If the run did anything without an option, the stock of
    // product 2 would be the one to change.
    c->cboTipo->setListIndex(0);
    d.cmdApplica_Click();
    QCOMPARE(a.giacenza(2), 3.0);
}

void TestFinestreRettifiche::statistica()
{
    AmbienteMagazzino a;
    // The stored statements carry placeholders: #T# for the title, #DAL# and #AL# for the two
    // dates. Entry 2 has none of them, and entry 5 has no statement at all because its report is
    // selected by a formula. The doubled quotes are how SQL writes a quote inside a string.
    a.sql("INSERT INTO T_STATISTICHE (Codice, Descrizione, SQL) VALUES"
          " (1, 'Acquisti del periodo', 'INSERT INTO zrptStatistiche (Titolo, Gruppo, Descrizione, UM, Quantita, Importo)"
          " SELECT #T# , ''Acquisti'', Prodotti.Descrizione, ''kg'', M_Quantita, M_CostoTotale FROM Movimenti INNER JOIN Prodotti"
          " ON M_Id_Prodotto = Id_Prodotto WHERE M_CarScar = ''C'' AND M_DataAcquisto >= #DAL# AND M_DataAcquisto <= #AL#'),"
          " (2, 'Guasta', 'INSERT INTO zrptStatistiche (Titolo) SELECT Titolo FROM zrptStatistiche'),"
          " (5, 'Ricette con prodotti in scadenza', NULL),"
          " (6, 'Acquisti per tipo', 'INSERT INTO zrptStatistiche (Titolo, Gruppo, Descrizione, UM, Quantita, Importo)"
          " SELECT #T# , ''Per tipo'', ''Farine'', ''-'', Null, Sum(M_CostoTotale) FROM Movimenti"
          " WHERE M_CarScar = ''C'' AND M_DataAcquisto >= #DAL# AND M_DataAcquisto <= #AL#')");
    // The Farina lot expires on 20/03/2024, which the expiry statistic relies on. Together the
    // lines make the 2 + 1 = 3,000 expected as the total of the first statistic.
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:2:20/03/2024", "2:1"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    // The expiry report goes by recipe, so Farina needs a recipe that uses it. This is where the
    // "Pane" line in the print comes from.
    a.sql("INSERT INTO Ricette (Id_Ricetta, Descrizione) VALUES (1, 'Pane');"
          "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita) VALUES (1, 1, 500)");
    Statistiche s;
    Ui::Statistiche* c = s.controlli();
    QCOMPARE(c->cboStatistiche->count(), 4);
    // Nothing chosen, no dates: nothing at all.
    s.cmdConferma_Click();
    QCOMPARE(a.testi(), QStringList());

    ControlloReport& r = ControlloReport::Istanza();
    c->cboStatistiche->setListIndex(0);
    c->Text1_0->setText(QStringLiteral("01/03/2024"));
    c->Text1_1->setText(QStringLiteral("31/03/2024"));
    stampaSuPdf(a, QStringLiteral("statistica.pdf"));
    s.cmdConferma_Click();
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(r.UltimoErrore, 0);
    QString t = pdfPages(r.FileDestinazione).join(QLatin1Char('\n'));
    QVERIFY2(hasLine(t, {"Acquisti", "del", "periodo"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Farina", "kg", "2,000"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Totale", "3,000"}), qPrintable(t));
    // The documents carry no costs: no amount totals of 0 either.
    QVERIFY2(!t.contains(QRegularExpression(QStringLiteral("(^|\\s)0,00(\\s|$)"))), qPrintable(t));

    // A statement without its placeholders: said, nothing run or printed.
    r.Azzera();
    c->cboStatistiche->setListIndex(1);
    s.cmdConferma_Click();
    QCOMPARE(a.testi(), QStringList{"E742\nGuasta"});
    // No destination was set after the reset, so an empty path shows that the refused statistic
    // did not start a print.
    QCOMPARE(r.FileDestinazione, QString());
    // The two rows are those of the first statistic. The refused statement copies the table into
    // itself, so running it would have made four, and clearing the table beforehand would have
    // left none.
    QCOMPARE(a.conta("SELECT Count(*) FROM zrptStatistiche"), 2);

    // Code 5, the end open: the lot expiring in March is there.
    a.azzera();
    c->cboStatistiche->setListIndex(2);
    c->Text1_0->setText(QStringLiteral("01/01/2024"));
    c->Text1_1->clear();
    stampaSuPdf(a, QStringLiteral("scadenze.pdf"));
    s.cmdConferma_Click();
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(r.UltimoErrore, 0);
    // An empty end date is passed as an invalid `QDate`, which the formula takes as no upper
    // limit.
    QCOMPARE(r.SelectionFormula, FormulaScadenze(QDate(2024, 1, 1), QDate()));
    t = pdfPages(r.FileDestinazione).join(QLatin1Char('\n'));
    QVERIFY2(hasLine(t, {"Pane"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Farina", "20/03/2024", "2,000", "kg"}), qPrintable(t));

    // A statistic without quantities prints its amounts, and no quantity
    // totals of 0 for rows that have none.
    a.azzera();
    // The index is a position in the list and not the code, so index 3 is the entry stored with
    // code 6.
    c->cboStatistiche->setListIndex(3);
    c->Text1_0->setText(QStringLiteral("01/03/2024"));
    c->Text1_1->setText(QStringLiteral("31/03/2024"));
    stampaSuPdf(a, QStringLiteral("pertipo.pdf"));
    s.cmdConferma_Click();
    QCOMPARE(a.testi(), QStringList());
    t = pdfPages(r.FileDestinazione).join(QLatin1Char('\n'));
    QVERIFY2(hasLine(t, {"Farine"}), qPrintable(t));
    QVERIFY2(!t.contains(QStringLiteral("0,000")), qPrintable(t));

    // A date that is no date stops the run.
    a.azzera();
    r.Azzera();
    // Neither the day nor the month exists. The run ends with E18 before any destination is set,
    // as the empty path shows.
    c->Text1_1->setText(QStringLiteral("45/13/2024"));
    s.cmdConferma_Click();
    QCOMPARE(a.testi(), QStringList{"E18"});
    QCOMPARE(r.FileDestinazione, QString());
    r.Azzera();
}

// The movement list turns a typed name into one product and prints that product alone. A second
// flour in the same document shows both that an ambiguous name is refused and that the print is
// filtered.
void TestFinestreRettifiche::elencoMovimenti()
{
    AmbienteMagazzino a;
    a.sql("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisuraAcq) VALUES (5, 'Farina integrale', '010')");
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:2", "5:1"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    ElencoMovMag w;
    w.show();
    Ui::ElencoMovMag* c = w.controlli();
    // Two products hold "farina": which one is not said.
    c->cboProdotti->setEditText(QStringLiteral("arina"));
    w.cboProdotti_LostFocus();
    QCOMPARE(a.testi(), QStringList{"E6"});
    QCOMPARE(c->lblIdProdotto->text(), QString());
    // The exact description wins.
    a.azzera();
    // An exact match counts regardless of capitals and beats the partial ones, although "farina"
    // is also contained in Farina integrale. The box is then rewritten with the stored spelling.
    c->cboProdotti->setEditText(QStringLiteral("farina"));
    w.cboProdotti_LostFocus();
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(c->lblIdProdotto->text(), QStringLiteral("1"));
    QCOMPARE(c->cboProdotti->currentText(), QStringLiteral("Farina"));
    c->Text1_0->setText(QStringLiteral("01/03/2024"));
    ControlloReport& r = ControlloReport::Istanza();
    stampaSuPdf(a, QStringLiteral("movimenti.pdf"));
    w.cmdConferma_Click();
    QCOMPARE(r.UltimoErrore, 0);
    // The end date was left empty, and the formula closes the period at 31/12/2030. A movement
    // dated later would not be listed.
    QCOMPARE(r.SelectionFormula, FormulaMovimenti(QStringLiteral("1"), QDate(2024, 3, 1), QDate(2030, 12, 31)));
    const QString t = pdfPages(r.FileDestinazione).join(QLatin1Char('\n'));
    QVERIFY2(hasLine(t, {"10/03/2024", "Carico", "Molino", "Rossi", "2,000"}), qPrintable(t));
    // Product 5 was loaded by the same document, so its absence proves the filter by product and
    // not just the one by date.
    QVERIFY2(!t.contains(QStringLiteral("integrale")), qPrintable(t));
    w.cmdAnnulla_Click();
    QCOMPARE(c->lblIdProdotto->text(), QString());
    QCOMPARE(c->Text1_0->text(), QString());
    r.Azzera();
}

void TestFinestreRettifiche::finestraPrincipale()
{
    AmbienteMagazzino a;
    Rettifica r;
    r.numero = QStringLiteral("INV-9");
    r.data = QStringLiteral("01/03/2024");
    r.responsabile = QStringLiteral("Anna");
    r.righe << RigaRettifica{QString(), QString(), 0, QString(), 1, 4};
    QVERIFY(ArchivioRettifiche().SalvaDati(r));
    // The registry is shared by the whole process. It is emptied before registering so that the
    // menu holds the warehouse commands alone, and again at the end so that later tests do not
    // inherit them.
    shell::Registro::istanza().svuota();
    warehouse::Registra();
    Main m;
    m.show();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    for (const char* voce : {"Menu_09_03", "Menu_09_04", "Menu_09_09", "Menu_09_10", "Menu_09_11", "Menu_03_22", "Menu_03_23"})
        QVERIFY2(m.ComandoDisponibile(QString::fromLatin1(voce)), voce);
    QVERIFY(m.EseguiVoce(QStringLiteral("Menu_09_03")));
    auto* w = qobject_cast<Rettifiche*>(Finestre().finestra(QStringLiteral("Rettifiche")));
    QVERIFY(w);
    // Activation arrives through the event loop, so the name of the active form is polled until it
    // changes instead of being read once.
    QTRY_COMPARE_WITH_TIMEOUT(G().FormAttivo, QStringLiteral("RETTIFICHE"), supporto::Attesa());
    // The print entry follows the state of the window: off with nothing open, on once a stored
    // adjustment is shown, and off again after New, since there is no saved sheet to print.
    QVERIFY(!m.StatoVoce(QStringLiteral("Menu_03_19_02")));
    // Opened by id as the search results' menu opens it.
    QVERIFY(shell::ApriInEditore(QStringLiteral("Rettifiche"), QString::number(r.id)));
    QCOMPARE(w->IdRettifica(), r.id);
    QCOMPARE(w->Modalita(), QStringLiteral("M"));
    QVERIFY(m.StatoVoce(QStringLiteral("Menu_03_19_02")));
    QCOMPARE(m.TagStampe(), QStringLiteral("Menu_03_19_02"));
    // New from the main window switches the sheet off.
    m.Menu_01_01_Click();
    QCOMPARE(w->Modalita(), QStringLiteral("A"));
    QVERIFY(!m.StatoVoce(QStringLiteral("Menu_03_19_02")));
    shell::Registro::istanza().svuota();
}

// A partial name typed and the list opened with the mouse on the arrow: the
// list shows what matches and the partial text is not checked as a choice;
// the pick from the list is then the box's choice.
void TestFinestreRettifiche::elencoApertoDalMouse_data()
{
    QTest::addColumn<bool>("movimenti");       // the movement list, else the adjustment window
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QStringList>("elenco");

    QTest::newRow("adjustment, product") << false << "cboProdotto" << "Fari"
                                         << QStringList{"Farina", "Farina 00", "Farina di mais"};
    // The two names are both expected although "Chef Mario" does not contain "an". Unlike the
    // product list, the list of responsible persons is not narrowed by the typed text.
    QTest::newRow("adjustment, responsible") << false << "cboResponsabile" << "an" << QStringList{"Chef Mario", "Anna"};
    QTest::newRow("movement list, product") << true << "cboProdotti" << "arina"
                                            << QStringList{"Farina", "Farina 00", "Farina di mais"};
}

void TestFinestreRettifiche::elencoApertoDalMouse()
{
    QFETCH(bool, movimenti);
    QFETCH(QString, box);
    QFETCH(QString, digitato);
    QFETCH(QStringList, elenco);

    AmbienteMagazzino a;
    a.sql("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisuraAcq, Prezzo) VALUES"
          " (5, 'Farina 00', '010', 0.9), (6, 'Farina di mais', '010', 1.1)");
    std::unique_ptr<QWidget> w;
    if (movimenti) {
        w = std::make_unique<ElencoMovMag>();
    } else {
        // Held as `Rettifiche` just long enough to call `Nuovo`, which `QWidget` does not have.
        // After that the shared steps need nothing more than the base type and find the controls
        // by name.
        auto r = std::make_unique<Rettifiche>();
        r->Nuovo();
        w = std::move(r);
    }
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    a.azzera();
    auto* combo = w->findChild<widgets::CodedCombo*>(box);
    QVERIFY(combo);
    combo->setFocus();
    QTest::keyClicks(combo, digitato);

    QCOMPARE(combo->currentText(), digitato);
    // Opens the list with the mouse, compares its entries and picks index 1. For the product boxes
    // that is "Farina 00", stored with id 5, the id checked below.
    supporto::ElencoAperto(combo, a, elenco, 1);
    // A failed check inside a helper returns from the helper but not from the test. Without this
    // line the test would go on with no pick made.
    if (QTest::currentTestFailed())
        return;
    if (movimenti) {
        // Leaving the box names the product picked, once the move is over.
        w->findChild<QWidget*>(QStringLiteral("Text1_0"))->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(w->findChild<QLabel*>(QStringLiteral("lblIdProdotto"))->text(), QStringLiteral("5"),
                                  supporto::Attesa());
        QCOMPARE(a.testi(), QStringList());
    } else if (box == QLatin1String("cboProdotto")) {
        // The adjustment window sets the id as soon as the entry is picked, so there is no need to
        // leave the box or to wait.
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("5"));
    }
}


void TestFinestreRettifiche::sceltaProdottoSenzaCompletamento_data()
{
    QTest::addColumn<int>("finestra");
    QTest::newRow("adjustment") << 0;
    QTest::newRow("stock document") << 1;
    QTest::newRow("movement list") << 2;
}

// Typing r, i, s with Ricotta, Riso carnaroli and Farina di riso in the
// archive: the text stays what was typed, the list offers the matches, and
// nothing completes the text to a product the cook did not mean.
void TestFinestreRettifiche::sceltaProdottoSenzaCompletamento()
{
    QFETCH(int, finestra);
    AmbienteMagazzino a;
    a.sql("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisuraAcq) VALUES"
          " (6, 'Ricotta', '010'), (7, 'Riso carnaroli', '010'), (8, 'Farina di riso', '010')");
    // Owns whichever window the row asks for. `box` is a plain pointer to a control inside that
    // window and is valid as long as the window is.
    std::unique_ptr<QWidget> w;
    QComboBox* box = nullptr;
    if (finestra == 0) {
        auto* r = new Rettifiche;
        w.reset(r);
        r->Nuovo();
        box = r->controlli()->cboProdotto;
    } else if (finestra == 1) {
        auto* c = new Carico;
        w.reset(c);
        c->Nuovo();
        box = c->controlli()->cboProdotto;
    } else {
        auto* e = new ElencoMovMag;
        w.reset(e);
        box = e->controlli()->cboProdotti;
    }
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_R);
    // The list opened on what was typed, then closed.
    box->showPopup();
    // Opening and closing the list both leave events in the queue. Letting them settle makes sure
    // the next key meets the box in its final state.
    QVERIFY(supporto::Assestato());
    box->hidePopup();
    QVERIFY(supporto::Assestato());
    QStringList voci;
    for (int i = 0; i < box->count(); ++i)
        voci << box->itemText(i);
    QVERIFY2(voci.contains(QStringLiteral("Ricotta")) && voci.contains(QStringLiteral("Riso carnaroli")), qPrintable(voci.join(',')));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_I);
    QCOMPARE(box->currentText(), QStringLiteral("ri"));
    QTest::keyClick(box, Qt::Key_S);
    QCOMPARE(box->currentText(), QStringLiteral("ris"));
    // Inline completion shows as selected text after the cursor: "ri" would turn into "ricotta"
    // with "cotta" selected. An empty selection rules that out.
    QCOMPARE(box->lineEdit()->selectedText(), QString());
    QCOMPARE(a.testi(), QStringList());
}

// An unknown responsible person left in the window while the cook goes on
// to another window (the covers sheet): no message there and the focus
// stays where the cook is typing; back in the window, leaving the box
// refuses it once and gives it the focus back.
void TestFinestreRettifiche::rifiutoRestaNellaFinestra()
{
    AmbienteMagazzino a;
    QWidget cornice;
    // The adjustment window and the other box sit in one top-level widget, so the focus can pass
    // between them without a change of active window. The layout hands both to `cornice`, which
    // deletes them when it goes out of scope.
    auto* disposizione = new QHBoxLayout(&cornice);
    auto* w = new Rettifiche;
    auto* altra = new QLineEdit;
    altra->setObjectName(QStringLiteral("cellaCoperti"));
    disposizione->addWidget(w);
    disposizione->addWidget(altra);
    cornice.show();
    cornice.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&cornice));
    Ui::Rettifiche* c = w->controlli();
    w->Nuovo();
    c->cboResponsabile->setFocus();
    QTest::keyClicks(c->cboResponsabile, QStringLiteral("Nessuno"));
    a.azzera();

    QTest::mouseClick(altra, Qt::LeftButton);
    for (const char* cella : {"40", "1000", "7"}) {
        // Selecting everything makes each number replace the one before, which is why the box
        // holds just "7" at the end. The pause after each number gives a late message or a stolen
        // focus the time to show itself.
        altra->selectAll();
        QTest::keyClicks(altra, QLatin1String(cella));
        QVERIFY(supporto::Assestato());
        QVERIFY(altra->hasFocus());
    }
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(altra->text(), QStringLiteral("7"));

    // Back in the window: leaving the box inside it refuses, once.
    c->cboResponsabile->setFocus(Qt::MouseFocusReason);
    // The focus moves to another box of the same window, and this is the move that runs the check.
    // Going to a box outside the window did not.
    c->txtF->setFocus(Qt::MouseFocusReason);
    QVERIFY(supporto::Assestato());
    QCOMPARE(a.testi().size(), 1);
    QVERIFY(c->cboResponsabile->hasFocus());

    // Refused again, and the cook goes to the other window before the focus
    // came back: the cook stays there.
    a.azzera();
    c->txtF->setFocus(Qt::MouseFocusReason);
    // The click follows at once, with no events processed in between, so it comes before the
    // refused box has been given the focus back. The pending return then has to give way to the
    // user's choice.
    QTest::mouseClick(altra, Qt::LeftButton);
    QVERIFY(supporto::Assestato());
    QCOMPARE(a.testi().size(), 1);
    QVERIFY(altra->hasFocus());
    // Further typing outside must not bring the refusal up again, so the count of messages stays
    // at one.
    QTest::keyClicks(altra, QStringLiteral("2"));
    QVERIFY(supporto::Assestato());
    QCOMPARE(a.testi().size(), 1);
    QVERIFY(altra->hasFocus());
}

// A count with a long product name and a thirteen-digit barcode, typed,
// saved and shown stored, in Italian, after a live switch to English and
// back: every heading, figure, caption and box text whole, every column
// inside the list.
void TestFinestreRettifiche::righeIntereInOgniStato()
{
    AmbienteMagazzino a;
    disegno::CaricaLingue(QStringLiteral("Rettifiche"));
    // Held for its lifetime alone. A failed check leaves the test early, possibly with English
    // still active, and the destructor runs even then. Being declared before `f`, it is destroyed
    // after the window.
    const disegno::RitornoItaliano ritorno;
    disegno::ProdottoLungo();
    const QString nome = disegno::NomeLungo();
    Finestra f;
    // Returns a description of each text that is cut, after the layout has settled. An empty list
    // is a pass, and the descriptions become the failure message. It is repeated after each step
    // because each step changes what is on screen.
    QStringList d = disegno::TagliAssestati(&f.w);
    QVERIFY2(d.isEmpty(), qPrintable(d.join('\n')));
    f.testata(QStringLiteral("INV-LUNGO"));
    f.scrivi(f.c->cboProdotto, nome);
    f.lascia();
    f.scrivi(f.c->txt1_12, QStringLiteral("9,25"));
    f.lascia();
    QCOMPARE(f.c->pnl1_4->text(), QStringLiteral("kg"));
    QCOMPARE(f.c->txt1_8->text(), QStringLiteral("8000012345678"));
    d = disegno::TagliAssestati(&f.w);
    QVERIFY2(d.isEmpty(), qPrintable(d.join('\n')));
    f.premi(f.c->cmdAggiungiT);
    QCOMPARE(f.cella(1, 4), QStringLiteral("9,250"));
    d = disegno::TagliAssestati(&f.w);
    QVERIFY2(d.isEmpty(), qPrintable(d.join('\n')));
    f.premi(f.c->cmdApplica);
    QCOMPARE(f.w.Modalita(), QStringLiteral("M"));
    QCOMPARE(f.cella(1, 4), QStringLiteral("9,25"));
    d = disegno::TagliAssestati(&f.w);
    QVERIFY2(d.isEmpty(), qPrintable(d.join('\n')));

    disegno::CambiaLingua(&f.w, "English");
    // The heading is read to prove that the open window really changed language. Otherwise the
    // layout check after it could pass on texts still in Italian.
    QCOMPARE(f.c->ListView1->headerItem()->text(3), QStringLiteral("Unit"));
    d = disegno::TagliAssestati(&f.w);
    QVERIFY2(d.isEmpty(), qPrintable(d.join('\n')));
    disegno::CambiaLingua(&f.w, "Italiano");
    QCOMPARE(f.c->ListView1->headerItem()->text(3), QStringLiteral("U.M"));
    d = disegno::TagliAssestati(&f.w);
    QVERIFY2(d.isEmpty(), qPrintable(d.join('\n')));
}

// An adjustment's movement stores cost 0, which says nothing of what the
// goods cost: the supplied statistics of inventory differences and of
// consumption print its amount blank, never 0,00 beside the issues whose
// cost is unknown too.
void TestFinestreRettifiche::costoIgnotoNelleStatistiche()
{
    AmbienteMagazzino a;
    // The statements come from the data supplied with the program and not from copies written
    // here, so a change to them is tested as well.
    QFile righe(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/rows/T_STATISTICHE.tsv"));
    QVERIFY(righe.open(QIODevice::ReadOnly));
    for (const QString& r : QString::fromUtf8(righe.readAll()).split(QLatin1Char('\n'))) {
        const QStringList c = r.split(QLatin1Char('\t'));
        // `value` returns an empty string for a missing column, so blank or short lines are
        // skipped without an index error. The statement is passed as a parameter because it
        // contains quotes of its own.
        if (c.value(0) == QLatin1String("2") || c.value(0) == QLatin1String("8"))
            G().DB.Execute(QStringLiteral("INSERT INTO T_STATISTICHE (Codice, Descrizione, SQL) VALUES (?, ?, ?)"),
                           {c[0].toInt(), c.value(1), c.value(2)});
    }
    DocumentoCarico carico = AmbienteMagazzino::documento(true, {"1:10"});
    QVERIFY(ArchivioCarico().SalvaDati(carico, "A"));
    DocumentoCarico scarico = AmbienteMagazzino::documento(false, {"1:2"}, QStringLiteral("2"));
    QVERIFY(ArchivioCarico().SalvaDati(scarico, "A"));
    Rettifica conta;
    conta.numero = QStringLiteral("INV-1");
    conta.data = QStringLiteral("15/03/2024");
    conta.responsabile = QStringLiteral("Anna");
    RigaRettifica riga;
    riga.idProdotto = 1;
    riga.descrizione = QStringLiteral("Farina");
    riga.giacenza = 8;
    riga.nuovaGiacenza = 5;
    conta.righe << riga;
    QVERIFY(ArchivioRettifiche().SalvaDati(conta));
    // The stock is 10 - 2 = 8 and the count is 5, so the adjustment writes an issue of 3 at cost
    // 0. This line makes sure the case under test exists before anything is printed.
    QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti WHERE M_Id_Rettifica > 0 AND M_CarScar = 'S' AND M_CostoTotale = 0"), 1);

    Statistiche s;
    Ui::Statistiche* c = s.controlli();
    QCOMPARE(c->cboStatistiche->count(), 2);
    ControlloReport& r = ControlloReport::Istanza();
    // Matches 0,00 only as a figure on its own, so a quantity such as 0,000 or an amount such as
    // 10,00 does not set it off.
    const QString zero = QStringLiteral("(^|\\s)0,00(\\s|$)");
    for (int i = 0; i < c->cboStatistiche->count(); ++i) {
        c->cboStatistiche->setListIndex(i);
        c->Text1_0->setText(QStringLiteral("01/03/2024"));
        c->Text1_1->setText(QStringLiteral("31/03/2024"));
        stampaSuPdf(a, QStringLiteral("statistica%1.pdf").arg(i));
        s.cmdConferma_Click();
        QCOMPARE(a.testi(), QStringList());
        QCOMPARE(r.UltimoErrore, 0);
        const QString t = pdfPages(r.FileDestinazione).join(QLatin1Char('\n'));
        // Without a Farina line, an empty print would pass the check for missing zeros.
        QVERIFY2(hasLine(t, {"Farina"}), qPrintable(t));
        QVERIFY2(!t.contains(QRegularExpression(zero)), qPrintable(t));
        // The amount must be null in the work table itself and not merely hidden by the report's
        // format.
        QCOMPARE(a.valore(QStringLiteral("SELECT Count(*) FROM zrptStatistiche WHERE Importo IS NOT NULL")).toInt(), 0);
        r.Azzera();
    }
}

// The figures the window writes itself are never cut by the ten characters
// its boxes take for typing: a stock of 1.234.567,891 showed "1.234.567,",
// a count formatted when its box is left lost its last decimals, and a line
// opened again gave Modifica the cut figures.
void TestFinestreRettifiche::cifreScritteIntere()
{
    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:1234567.891"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    Finestra f;
    f.testata(QStringLiteral("INV"));
    f.scrivi(f.c->cboProdotto, QStringLiteral("Farina"));
    f.lascia();
    // Thirteen characters, three more than the box accepts from the keyboard. The limit must hold
    // for typing but not for what the window writes.
    QCOMPARE(f.c->txt1_10->text(), QStringLiteral("1.234.567,891"));
    // Nine characters, within the typing limit. On leaving the box it grows to the thirteen of
    // 1.234.567,800, and that is where the end could be lost.
    f.scrivi(f.c->txt1_12, QStringLiteral("1234567,8"));
    f.lascia();
    QCOMPARE(f.c->txt1_12->text(), QStringLiteral("1.234.567,800"));
    f.premi(f.c->cmdAggiungiT);
    QCOMPARE(a.testi(), QStringList());

    f.c->ListView1->setSelectedItem(f.c->ListView1->Item(1));
    f.w.ListView1_ItemClick();
    QCOMPARE(f.c->txt1_10->text(), QStringLiteral("1.234.567,891"));
    QCOMPARE(f.c->txt1_12->text(), QStringLiteral("1.234.567,800"));
    // Modifica is run with nothing changed, so the stored count comes straight from the boxes as
    // the window filled them. Cut at ten characters they would read "1.234.567," and the stock
    // would lose its ,8.
    f.w.cmdModificaT_Click();
    f.premi(f.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(a.giacenza(1), 1234567.8);
}

// A statistic another tool numbered past 32 bits, whose low bits are those
// of a stored one: choosing it finds its own statement, neither "not found"
// nor the other one.
void TestFinestreRettifiche::statisticaNumerataOltre32Bit()
{
    AmbienteMagazzino a;
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1, the code of the other entry. A code
    // squeezed into 32 bits anywhere on the way would select "Acquisti del periodo".
    a.sql("INSERT INTO T_STATISTICHE (Codice, Descrizione, SQL) VALUES"
          " (1, 'Acquisti del periodo', 'INSERT INTO zrptStatistiche (Titolo) SELECT #T# FROM Prodotti"
          " WHERE #DAL# <= #AL#'),"
          " (4294967297, 'Fuori', 'INSERT INTO zrptStatistiche (Titolo) SELECT Titolo FROM zrptStatistiche')");
    Statistiche s;
    Ui::Statistiche* c = s.controlli();
    QCOMPARE(c->cboStatistiche->count(), 2);
    // The entry is looked up by its text, so the test does not depend on the order of the list.
    int fuori = -1;
    for (int i = 0; i < c->cboStatistiche->count(); ++i)
        if (c->cboStatistiche->itemText(i) == QLatin1String("Fuori"))
            fuori = i;
    QVERIFY(fuori >= 0);
    c->cboStatistiche->setListIndex(fuori);
    c->Text1_0->setText(QStringLiteral("01/03/2024"));
    c->Text1_1->setText(QStringLiteral("31/03/2024"));
    ControlloReport& r = ControlloReport::Istanza();
    r.Azzera();
    s.cmdConferma_Click();
    // its own statement, without its placeholders: said, nothing run
    QCOMPARE(a.testi(), QStringList{"E742\nFuori"});
    QCOMPARE(r.FileDestinazione, QString());
    // The other entry has all its placeholders and would run, adding a row for each product. A
    // count of 0 confirms that it was not the one chosen.
    QCOMPARE(a.conta("SELECT Count(*) FROM zrptStatistiche"), 0);
}

// Supplies a `main` that creates the application and runs the slots. The moc output is included
// after it because the `Q_OBJECT` class is declared in a source file and not in a header.
QTEST_MAIN(TestFinestreRettifiche)
#include "tst_finestrerettifiche.moc"
