// The stock document window offscreen, used as a user would: a receipt typed
// with barcode and description, saved, reopened, printed; an issue refused
// for stock with nothing lost; a document deleted; the closing question with
// a save that fails; the key filter and the lines handed over by the issue
// list; the window inside the main window.

#include "AmbienteMagazzino.h"
#include "Disegno.h"

#include "platform/report/PdfText.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "printing/ControlloReport.h"
#include "support/FinestraAttiva.h"
#include "support/Mouse.h"
#include "services/CasellaNumero.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "support/MessaggiSorgente.h"
#include "shell/Comandi.h"
#include "shell/Main.h"
#include "shell/MenuPopUp.h"
#include "ui_Carico.h"
#include "lists/Registra.h"
#include "lists/ScaricoMenu.h"
#include "warehouse/Carico.h"
#include "warehouse/Registra.h"
#include "warehouse/SelCarico.h"
#include "ui_SelCarico.h"
#include "platform/widgets/KeyedTree.h"
#include "support/Attese.h"
#include "support/Digitare.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// The window shown and active, so that focus moves as the user's would.
struct Finestra : supporto::FinestraAttiva<Carico, Ui::Carico> {
    void testata(const QString& numero, bool carico = true)
    {
        w.Nuovo();
        scrivi(c->txt1_0, numero);
        scrivi(c->txt1_1, QStringLiteral("1/3/24"));
        if (!carico)
            premi(c->Option1_1);
        scrivi(c->cboDocumento, carico ? QStringLiteral("ddt") : QStringLiteral("buono di prelievo"));
        if (carico)
            scrivi(c->cboFornitore, QStringLiteral("molino rossi"));
        else
            scrivi(c->cboResponsabile, QStringLiteral("chef mario"));
        lascia();
    }
    void riga(const QString& prodotto, const QString& quantita, const QString& scadenza = QString())
    {
        scrivi(c->cboProdotto, prodotto);
        scrivi(c->txt1_10, quantita);
        if (!scadenza.isEmpty())
            scrivi(c->txt1_14, scadenza);
        premi(c->cmdAggiungiT);
    }
};

// The window opened as a cook opens it, from Magazzino > Carico / Scarico in
// the main window, a new receipt started by the main window's New command
// and its header typed key by key, each box left by Tab.
struct DalMenu {
    Main m;
    Carico* w = nullptr;
    Ui::Carico* c = nullptr;
    DalMenu()
    {
        shell::Registro::istanza().svuota();
        warehouse::Registra();
        lists::Registra();
        m.show();
        m.activateWindow();
        if (!QTest::qWaitForWindowActive(&m))
            qWarning("the main window did not become active");
        if (!m.EseguiVoce(QStringLiteral("Menu_09_02")))
            return;
        w = qobject_cast<Carico*>(Finestre().finestra(QStringLiteral("Carico")));
        if (!w)
            return;
        c = w->controlli();
        m.Menu_01_01_Click();
    }
    ~DalMenu()
    {
        G().UscitaInCorso = true;     // no closing questions as the frame goes
        shell::Registro::istanza().svuota();
    }
    void testata(const QString& numero)
    {
        supporto::Digita(c->txt1_0, numero);
        supporto::Digita(c->txt1_1, QStringLiteral("1/3/24"));
        supporto::Digita(c->cboDocumento, QStringLiteral("ddt"));
        supporto::Digita(c->cboFornitore, QStringLiteral("molino rossi"));
    }
    QString cella(int riga, int colonna) const
    {
        const widgets::ListItem i = c->ListView1->Item(riga);
        return colonna == 0 ? i.Text() : i.SubItem(colonna);
    }
    void premi(QAbstractButton* b)
    {
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(supporto::Assestato(w));
    }
};

} // namespace

class TestCarico : public QObject {
    Q_OBJECT
private slots:
    void didascalieEScadenzaIntere();
    void caricoDigitatoSalvatoRiapertoStampato();
    void scaricoRifiutatoNienteSiPerde();
    void schedaScarico();
    void apertoDalSelettore();
    void chiusuraConSalvataggioFallito_data();
    void chiusuraConSalvataggioFallito();
    void aperturaConModificheInSospeso_data();
    void aperturaConModificheInSospeso();
    void eliminazioneRipristinaGiacenza();
    void eliminaSenzaDocumento_data();
    void eliminaSenzaDocumento();
    void righeModificateERimosse();
    void cambioTipo();
    void filtroTasti_data();
    void filtroTasti();
    void campiObbligatoriRiga_data();
    void campiObbligatoriRiga();
    void righeDaListaScarico();
    void creaListaDallaListaScarico();
    void righeInAltraUnita();
    void creaListaTornaAlDocumento_data();
    void creaListaTornaAlDocumento();
    void finestraPrincipale();
    void colonneLeggibili();
    void elencoApertoDalMouse_data();
    void elencoApertoDalMouse();
    void unRifiutoAllaVolta();
    void cifreScritteIntere();
    void nuovoAccantoAUnaChiavePiantata_data();
    void nuovoAccantoAUnaChiavePiantata();
    void totaleOltreLaCasella();
    void totaleDigitatoTenuto_data();
    void totaleDigitatoTenuto();
    void quantitaZeroRifiutata_data();
    void quantitaZeroRifiutata();
    void creaListaSenzaCosti();
    void righeSalvateSenzaTotale();
    void prodottiOmonimi();
    void fornitoriOmonimi();
};

void TestCarico::caricoDigitatoSalvatoRiapertoStampato()
{
    AmbienteMagazzino a;
    Finestra f;
    Ui::Carico* c = f.c;
    f.testata(QStringLiteral("12/A"));
    QCOMPARE(c->txt1_1->text(), QStringLiteral("01/03/2024"));
    QCOMPARE(c->cboDocumento->currentText(), QStringLiteral("DDT"));
    QCOMPARE(c->cboFornitore->currentText(), QStringLiteral("Molino Rossi"));

    // By barcode: the product, its unit, stock and price come with it.
    f.scrivi(c->txt1_8, QStringLiteral("8001"));
    f.lascia();
    QCOMPARE(c->cboProdotto->currentText(), QStringLiteral("Farina"));
    QCOMPARE(c->pnl1_4->text(), QStringLiteral("kg"));
    QCOMPARE(c->txt1_12->text(), QStringLiteral("0,80"));
    f.scrivi(c->txt1_10, QStringLiteral("2.5"));
    f.lascia();
    QCOMPARE(c->txt1_10->text(), QStringLiteral("2,5"));
    QCOMPARE(c->txt1_13->text(), QStringLiteral("2,00"));
    f.scrivi(c->txt1_14, QStringLiteral("31122024"));
    f.premi(c->cmdAggiungiT);
    QCOMPARE(c->ListView1->Count(), 1);
    QCOMPARE(f.cella(1, 6), QStringLiteral("31/12/2024"));
    QVERIFY(!c->Option1_0->isEnabled());

    // By description, typed in other letters.
    f.scrivi(c->cboProdotto, QStringLiteral("burro"));
    f.lascia();
    QCOMPARE(c->cboProdotto->currentText(), QStringLiteral("Burro"));
    f.scrivi(c->txt1_10, QStringLiteral("1"));
    f.lascia();
    QCOMPARE(c->txt1_13->text(), QStringLiteral("7,50"));
    f.premi(c->cmdAggiungiT);
    QCOMPARE(c->ListView1->Count(), 2);
    QCOMPARE(c->lblTotale->text(), QStringLiteral("9,50"));
    QVERIFY(c->cmdApplica->isEnabled());

    f.premi(c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(f.w.Modalita(), QStringLiteral("M"));
    const qint32 id = f.w.IdCarico();
    QVERIFY(id > 0);
    QVERIFY(!f.w.InSospeso());
    QCOMPARE(a.giacenza(1), 2.5);
    QCOMPARE(a.giacenza(2), 1.0);
    QVERIFY(!f.cella(1, 8).isEmpty());        // the lines are the stored ones now
    QCOMPARE(a.valore("SELECT Importo FROM Carico").toDouble(), 9.5);
    a.verificaGiacenze();

    // Reopened by id after starting another document.
    f.w.Nuovo();
    QCOMPARE(c->ListView1->Count(), 0);
    QVERIFY(f.w.ApriCaricoScarico(id));
    QCOMPARE(c->txt1_0->text(), QStringLiteral("12/A"));
    QVERIFY(c->txt1_0->isReadOnly());
    QVERIFY(c->cboFornitore->Locked());
    QCOMPARE(c->cboFornitore->currentText(), QStringLiteral("Molino Rossi"));
    QCOMPARE(c->ListView1->Count(), 2);
    QCOMPARE(f.cella(1, 2), QStringLiteral("2,500"));
    QCOMPARE(c->lblTotale->text(), QStringLiteral("9,50"));
    QVERIFY(!c->Option1_1->isEnabled());

    // Printed to a PDF and read back.
    ControlloReport& r = ControlloReport::Istanza();
    r.Azzera();
    r.setDestination(ControlloReport::File);
    r.FileDestinazione = a.percorso(QStringLiteral("scheda.pdf"));
    f.w.StampaScheda();
    QCOMPARE(r.UltimoErrore, 0);
    QCOMPARE(r.SelectionFormula, QStringLiteral("{Carico.Id_Carico} = %1").arg(id));
    const QStringList pagine = pdfPages(r.FileDestinazione);
    QCOMPARE(pagine.size(), 1);
    const QString t = pagine[0];
    QVERIFY2(t.contains(QStringLiteral("Scheda di carico")), qPrintable(t));
    QVERIFY2(hasLine(t, {"Documento", "n.", "12/A", "del", "01/03/2024", "DDT"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Fornitore:", "Molino", "Rossi"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Farina", "2,500", "kg", "0,80", "2,00", "31/12/2024"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Burro", "1,000", "kg", "7,50", "7,50"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Totale", "documento", "9,50"}), qPrintable(t));
    r.Azzera();
}

void TestCarico::scaricoRifiutatoNienteSiPerde()
{
    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:1"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    Finestra f;
    Ui::Carico* c = f.c;
    f.testata(QStringLiteral("S1"), false);
    QVERIFY(c->cboResponsabile->isVisible());
    QVERIFY(!c->cboFornitore->isVisible());
    QCOMPARE(c->cboResponsabile->currentText(), QStringLiteral("Chef Mario"));
    f.riga(QStringLiteral("Farina"), QStringLiteral("2"));
    QCOMPARE(c->ListView1->Count(), 1);
    f.premi(c->cmdApplica);
    QCOMPARE(a.testi(), QStringList{"E369\nFarina"});
    // Nothing lost: the lines, the mode and the pending edits stay.
    QCOMPARE(f.w.Modalita(), QStringLiteral("A"));
    QCOMPARE(c->ListView1->Count(), 1);
    QVERIFY(f.w.InSospeso());
    QVERIFY(c->ListView1->hasFocus());
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico WHERE Cs = 'S'"), 0);
    QCOMPARE(a.giacenza(1), 1.0);

    // Corrected, it goes through.
    c->ListView1->setSelectedItem(c->ListView1->Item(1));
    emit c->ListView1->ItemClick(c->ListView1->Item(1));
    QCOMPARE(c->txt1_10->text(), QStringLiteral("2,000"));
    c->txt1_10->clear();
    f.scrivi(c->txt1_10, QStringLiteral("1"));
    f.premi(c->cmdModificaT);
    f.premi(c->cmdApplica);
    QCOMPARE(a.giacenza(1), 0.0);
    QCOMPARE(f.w.Modalita(), QStringLiteral("M"));
    a.verificaGiacenze();
}

void TestCarico::schedaScarico()
{
    AmbienteMagazzino a;
    DocumentoCarico c = AmbienteMagazzino::documento(true, {"1:5"});
    QVERIFY(ArchivioCarico().SalvaDati(c, "A"));
    DocumentoCarico s = AmbienteMagazzino::documento(false, {"1:2"}, "S7");
    QVERIFY(ArchivioCarico().SalvaDati(s, "A"));
    Finestra f;
    QVERIFY(f.w.ApriCaricoScarico(s.id));
    QVERIFY(f.c->Option1_1->isChecked());
    QVERIFY(f.c->cboResponsabile->Locked());
    ControlloReport& r = ControlloReport::Istanza();
    r.Azzera();
    r.setDestination(ControlloReport::File);
    r.FileDestinazione = a.percorso(QStringLiteral("scarico.pdf"));
    f.w.StampaScheda();
    QCOMPARE(r.UltimoErrore, 0);
    QCOMPARE(r.SelectionFormula, QStringLiteral("{Carico.Id_Carico} =%1").arg(s.id));
    const QStringList pagine = pdfPages(r.FileDestinazione);
    QCOMPARE(pagine.size(), 1);
    const QString t = pagine[0];
    QVERIFY2(t.contains(QStringLiteral("Scheda di scarico")), qPrintable(t));
    QVERIFY2(hasLine(t, {"Documento", "n.", "S7", "del", "10/03/2024", "Buono", "di", "prelievo"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Responsabile:", "Chef", "Mario"}), qPrintable(t));
    QVERIFY2(hasLine(t, {"Farina", "2,000", "kg"}), qPrintable(t));
    QVERIFY2(!t.contains(QStringLiteral("5,000")), qPrintable(t));      // the receipt is not on the card
    r.Azzera();
}

void TestCarico::apertoDalSelettore()
{
    AmbienteMagazzino a;
    a.scriviIni({QStringLiteral("[SELCARICO]"), QStringLiteral("SelCarico=0"), QStringLiteral("TipoOper=-1")});
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:2"}, "P1");
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    Finestra f;
    f.testata(QStringLiteral("mio"));
    QVERIFY(f.w.InSospeso());
    a.azzera();

    // Cancelled: nothing is asked, the edits stay.
    QTimer::singleShot(0, this, [] {
        if (auto* s = qobject_cast<SelCarico*>(QApplication::activeModalWidget()))
            s->cmdAnnulla_Click();
    });
    f.w.Command2_Click();
    QCOMPARE(a.testi(), QStringList());
    QVERIFY(f.w.InSospeso());
    QCOMPARE(f.w.Modalita(), QStringLiteral("A"));

    // A document chosen: the edits are asked about (No drops them), then it
    // opens.
    a.risposte = {vbNo};
    QTimer::singleShot(0, this, [] {
        auto* s = qobject_cast<SelCarico*>(QApplication::activeModalWidget());
        if (!s)
            return;
        widgets::KeyedTree* t = s->controlli()->TreeView1;
        const widgets::TreeNode n = t->Nodes().last();
        t->setSelectedItem(n);
        emit t->NodeClick(n);
        s->cmdConferma_Click();
    });
    f.w.Command2_Click();
    QCOMPARE(a.testi(), QStringList{"E368"});
    QCOMPARE(f.w.IdCarico(), d.id);
    QCOMPARE(f.w.Modalita(), QStringLiteral("M"));
    QCOMPARE(f.c->txt1_0->text(), QStringLiteral("P1"));
    QVERIFY(!f.w.InSospeso());
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), 1);
}

void TestCarico::chiusuraConSalvataggioFallito_data()
{
    CasiChiusura(QStringLiteral("fails"));
}

void TestCarico::chiusuraConSalvataggioFallito()
{
    AmbienteMagazzino a;
    Finestra f;
    f.testata(QStringLiteral("S1"), false);
    f.riga(QStringLiteral("Farina"), QStringLiteral("2"));
    ChiusuraConModifiche(a, f, QStringLiteral("Carico"));
}

void TestCarico::aperturaConModificheInSospeso_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("salvataggioRiesce");
    QTest::addColumn<bool>("aperto");

    QTest::newRow("Cancel keeps the document and its edits") << vbCancel << true << false;
    QTest::newRow("No drops the edits") << vbNo << true << true;
    QTest::newRow("Yes saves, then opens") << vbYes << true << true;
    QTest::newRow("Yes with a failing save stays") << vbYes << false << false;
}

void TestCarico::aperturaConModificheInSospeso()
{
    QFETCH(int, risposta);
    QFETCH(bool, salvataggioRiesce);
    QFETCH(bool, aperto);

    AmbienteMagazzino a;
    const qint32 altro = [] {
        DocumentoCarico d = AmbienteMagazzino::documento(true, {"2:3"}, "altro");
        ArchivioCarico().SalvaDati(d, "A");
        return d.id;
    }();
    Finestra f;
    f.testata(QStringLiteral("mio"));
    f.riga(QStringLiteral("Uova"), QStringLiteral("12"));
    QCOMPARE(f.c->ListView1->Count(), 1);
    QVERIFY(f.w.InSospeso());
    // A document without its number cannot be saved.
    if (!salvataggioRiesce)
        f.c->txt1_0->clear();
    a.azzera();
    a.risposte = {risposta};
    const bool esito = f.w.ApriCaricoScarico(altro);
    QCOMPARE(esito, aperto);
    QVERIFY(a.boxCon(QStringLiteral("E368")));
    if (aperto) {
        QCOMPARE(f.c->txt1_0->text(), QStringLiteral("altro"));
        QCOMPARE(f.w.IdCarico(), altro);
        QVERIFY(!f.w.InSospeso());
    } else {
        QCOMPARE(f.c->ListView1->Count(), 1);
        QVERIFY(f.w.InSospeso());
        QCOMPARE(f.w.Modalita(), QStringLiteral("A"));
    }
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico WHERE NrDocumento = 'mio'"), risposta == vbYes && salvataggioRiesce ? 1 : 0);
    a.verificaGiacenze();
}

void TestCarico::eliminazioneRipristinaGiacenza()
{
    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:2.5", "1:1"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    Finestra f;
    QVERIFY(f.w.ApriCaricoScarico(d.id));
    // An edit not saved does not change what the deletion takes back.
    f.c->ListView1->setSelectedItem(f.c->ListView1->Item(1));
    f.w.cmdEliminaT_Click();
    QCOMPARE(a.giacenza(1), 3.5);

    a.risposte = {vbNo};
    f.w.Elimina();
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), 1);
    a.azzera();
    f.w.Elimina();
    QCOMPARE(a.testi(), QStringList{"E370"});
    QCOMPARE(a.boxes[0].stile, 292);
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), 0);
    QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti"), 0);
    QCOMPARE(a.giacenza(1), 0.0);
    // The window is idle.
    QVERIFY(!f.c->txt1_0->isEnabled());
    QCOMPARE(f.c->ListView1->Count(), 0);
    QVERIFY(!f.w.DocumentoMostrato());
    a.verificaGiacenze();
}

void TestCarico::eliminaSenzaDocumento_data()
{
    QTest::addColumn<int>("stato");      // 0 idle after load, 1 new document, 2 after Cancel

    QTest::newRow("idle") << 0;
    QTest::newRow("a new document") << 1;
    QTest::newRow("a stored document abandoned") << 2;
}

void TestCarico::eliminaSenzaDocumento()
{
    QFETCH(int, stato);
    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:2"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    Finestra f;
    if (stato == 1) {
        f.testata(QStringLiteral("nuovo"));
    } else if (stato == 2) {
        QVERIFY(f.w.ApriCaricoScarico(d.id));
        f.w.cmdAnnulla_Click();
        QCOMPARE(f.w.IdCarico(), d.id);
    }
    a.azzera();
    f.w.Elimina();
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), 1);
    QCOMPARE(a.giacenza(1), 2.0);
}

void TestCarico::righeModificateERimosse()
{
    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:5", "2:1", "3:6"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    Finestra f;
    Ui::Carico* c = f.c;
    QVERIFY(f.w.ApriCaricoScarico(d.id));

    // The first line's quantity changed, then the line removed: the stock
    // goes back by what was stored.
    c->ListView1->setSelectedItem(c->ListView1->Item(1));
    emit c->ListView1->ItemClick(c->ListView1->Item(1));
    QCOMPARE(c->cboProdotto->currentText(), QStringLiteral("Farina"));
    QVERIFY(c->cmdModificaT->isEnabled());
    c->txt1_10->clear();
    f.scrivi(c->txt1_10, QStringLiteral("2"));
    f.scrivi(c->txt1_13, QStringLiteral("1"));
    f.premi(c->cmdModificaT);
    QCOMPARE(f.cella(1, 2), QStringLiteral("2,000"));
    c->ListView1->setSelectedItem(c->ListView1->Item(1));
    f.premi(c->cmdEliminaT);
    QCOMPARE(c->List1->count(), 1);
    QVERIFY(c->List1->item(0)->text().startsWith(QStringLiteral("2,000 - ")));

    // The eggs line changed to butter.
    c->ListView1->setSelectedItem(c->ListView1->Item(2));
    emit c->ListView1->ItemClick(c->ListView1->Item(2));
    QCOMPARE(c->cboProdotto->currentText(), QStringLiteral("Uova"));
    c->cboProdotto->setEditText(QString());
    f.scrivi(c->cboProdotto, QStringLiteral("Burro"));
    f.lascia();
    QCOMPARE(c->txt1_12->text(), QStringLiteral("7,50"));
    f.scrivi(c->txt1_13, QStringLiteral("45"));
    f.premi(c->cmdModificaT);
    QCOMPARE(f.cella(2, 0), QStringLiteral("Burro"));
    QCOMPARE(f.cella(2, 7), QStringLiteral("2"));

    f.premi(c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(a.giacenza(1), 0.0);
    QCOMPARE(a.giacenza(2), 7.0);
    QCOMPARE(a.giacenza(3), 0.0);
    QCOMPARE(c->List1->count(), 0);
    QCOMPARE(c->ListView1->Count(), 2);
    a.verificaGiacenze();
}

void TestCarico::cambioTipo()
{
    AmbienteMagazzino a;
    Finestra f;
    Ui::Carico* c = f.c;
    f.w.Nuovo();
    QVERIFY(!c->cmdApplica->isEnabled());
    QCOMPARE(c->pnl1_13->text(), QStringLiteral("E346"));
    f.premi(c->Option1_1);
    QCOMPARE(c->pnl1_13->text(), QStringLiteral("E347"));
    for (QLineEdit* e : {c->txt1_12, c->txt1_13, c->txt1_14})
        QVERIFY(e->isReadOnly() && !e->isEnabled());
    QVERIFY(c->cmdApplica->isEnabled());        // the switch is an edit
    f.premi(c->Option1_0);
    for (QLineEdit* e : {c->txt1_12, c->txt1_13, c->txt1_14})
        QVERIFY(!e->isReadOnly() && e->isEnabled());
    QVERIFY(c->cboFornitore->isVisible());
}

void TestCarico::filtroTasti_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("testo");

    QTest::newRow("a point is a comma") << "txt1_10" << "12.5" << "12,5";
    // a second comma refused, the whole entry with it (the box given back
    // as it was before), the keys typed on at once behind it too
    QTest::newRow("a second comma refused") << "txt1_10" << "1,2,3" << "";
    // a decimal past the box's is refused in words, the box given back as
    // it was before the entry: no figure cut to its first decimals
    QTest::newRow("three decimals for quantities") << "txt1_10" << "12,3456" << "";
    QTest::newRow("two decimals for costs") << "txt1_12" << "3,505" << "";
    // a zero ending the decimals changes no figure: left out
    // (a zero past the cents is the same figure: it goes in, no word)
    QTest::newRow("a zero past two decimals") << "txt1_12" << "3,500" << "3,500";
    // the comma typed stays the decimal comma: a second separator after it
    // is refused, and nothing of the entry kept
    QTest::newRow("a comma after three decimals") << "txt1_10" << "1,234,5" << "";
    QTest::newRow("a point after a unit cost") << "txt1_12" << "0,80.5" << "";
    QTest::newRow("decimals after a thousand") << "txt1_10" << "1000,5" << "1000,5";
    QTest::newRow("letters refused") << "txt1_13" << "1a2" << "12";
    QTest::newRow("dates: digits and slashes only") << "txt1_1" << "1-3.24/x" << "1324/";
    QTest::newRow("a number takes any character") << "txt1_0" << "A-12" << "A-12";
}

void TestCarico::filtroTasti()
{
    QFETCH(QString, campo);
    QFETCH(QString, tasti);
    QFETCH(QString, testo);

    AmbienteMagazzino a;
    Finestra f;
    f.w.Nuovo();
    auto* e = f.w.findChild<QLineEdit*>(campo);
    f.scrivi(e, tasti);
    QCOMPARE(e->text(), testo);
    // A key over the whole text replaces it, a refused one leaves it empty
    // (typed once any refusal of the keys before was answered).
    QCoreApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, campo == QLatin1String("txt1_0") ? QStringLiteral("Z") : QStringLiteral("x"));
    QCOMPARE(e->text(), campo == QLatin1String("txt1_0") ? QStringLiteral("Z") : QString());
}

void TestCarico::campiObbligatoriRiga_data()
{
    QTest::addColumn<QString>("prodotto");
    QTest::addColumn<QString>("barre");
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<QString>("totale");
    QTest::addColumn<QString>("box");

    QTest::newRow("no product") << "" << "" << "1" << "1" << "E2\nE601";
    QTest::newRow("quantity 0") << "Farina" << "" << "0" << "1" << "E2\nE360";
    QTest::newRow("a comma is no number") << "Farina" << "" << "," << "1" << "E957";
    QTest::newRow("a receipt line needs its total") << "Farina" << "" << "1" << "" << "E2\nE361";
    QTest::newRow("a barcode of no product: no line") << "" << "9999" << "1" << "1" << "E365";
    QTest::newRow("a description of no product") << "Farine" << "" << "1" << "1" << "E365";
}

void TestCarico::campiObbligatoriRiga()
{
    QFETCH(QString, prodotto);
    QFETCH(QString, barre);
    QFETCH(QString, quantita);
    QFETCH(QString, totale);
    QFETCH(QString, box);

    AmbienteMagazzino a;
    Finestra f;
    Ui::Carico* c = f.c;
    f.w.Nuovo();
    if (!prodotto.isEmpty())
        f.scrivi(c->cboProdotto, prodotto);
    if (!barre.isEmpty())
        f.scrivi(c->txt1_8, barre);
    f.lascia();
    if (!barre.isEmpty())
        QCOMPARE(a.testi(), QStringList{"E95"});
    f.scrivi(c->txt1_10, quantita);
    f.lascia();
    c->txt1_13->clear();
    if (!totale.isEmpty())
        f.scrivi(c->txt1_13, totale);
    f.lascia();
    a.azzera();
    f.w.cmdAggiungiT_Click();
    QCOMPARE(c->ListView1->Count(), 0);
    QVERIFY2(!a.boxes.isEmpty(), "no message");
    QCOMPARE(a.boxes.last().testo, box);
}

void TestCarico::righeDaListaScarico()
{
    AmbienteMagazzino a;
    Finestra f;
    // Nothing being entered: the lines have nowhere to go, and it is said.
    QCOMPARE(f.w.AggiungiRigheScarico({lists::RigaDocumento{"Farina", "", "1", "kg", "1"}}), 0);
    QCOMPARE(a.testi(), QStringList{"E651"});
    a.azzera();
    f.testata(QStringLiteral("S9"), false);
    auto riga = [](const char* q, const char* id, const char* d) {
        return lists::RigaDocumento{QString::fromLatin1(d), QStringLiteral("8001"), QString::fromLatin1(q),
                                    QStringLiteral("kg"), QString::fromLatin1(id)};
    };
    const QVector<lists::RigaDocumento> righe = {riga("1,5", "1", "Farina"), riga("0,25", "2", "Burro"),
                                                 riga("0", "3", "Uova"), riga("molto", "1", "Farina bis"),
                                                 riga("2", "99", "Sparito"), riga("2", "", "Senza codice")};
    // As the issue list hands them over.
    QVariant aggiunte;
    QVERIFY(Finestre().chiama(QStringLiteral("Carico"), proc::AggiungiRigheScarico, {QVariant(lists::ComeVarianti(righe))},
                              &aggiunte));
    QCOMPARE(aggiunte.toInt(), 2);
    QCOMPARE(f.c->ListView1->Count(), 2);
    QCOMPARE(f.cella(1, 2), QStringLiteral("1,500"));
    QCOMPARE(f.cella(2, 2), QStringLiteral("0,250"));
    QCOMPARE(a.testi(), (QStringList{"E603\nFarina bis", "E365\nSparito\nSenza codice"}));
    QVERIFY(f.w.InSospeso());
    QVERIFY(!f.c->Option1_0->isEnabled());
    // Copied lines are saved like typed ones: each quantity as it was read.
    DocumentoCarico c = AmbienteMagazzino::documento(true, {"1:2", "2:1"});
    QVERIFY(ArchivioCarico().SalvaDati(c, "A"));
    a.azzera();
    f.premi(f.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(a.giacenza(1), 0.5);
    QCOMPARE(a.giacenza(2), 0.75);
    a.verificaGiacenze();
}

// Both sides of the hand-over: the issue list's own "Crea lista" fills the
// open document, a quantity the list shows in grams arriving in kilograms.
void TestCarico::creaListaDallaListaScarico()
{
    AmbienteMagazzino a;
    DocumentoCarico c = AmbienteMagazzino::documento(true, {"1:2", "3:12"});
    QVERIFY(ArchivioCarico().SalvaDati(c, "A"));
    Finestra f;
    f.testata(QStringLiteral("S3"), false);
    a.azzera();
    auto* cornice = new QMdiSubWindow;
    cornice->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<lists::ScaricoMenu> s = new lists::ScaricoMenu;
    cornice->setWidget(s);
    cornice->show();
    auto* l = s->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(l);
    l->Clear();
    // Columns as the list shows them: product, quantity, unit shown, ...,
    // barcode, product id, issue unit.
    const QList<QStringList> righe = {{"Farina", "1500", "g", "", "", "8001", "1", "kg"},
                                      {"Uova", "6", "NR", "", "", "8003", "3", "nr"}};
    for (const QStringList& r : righe) {
        widgets::ListItem i = l->Add(QString(), QString());
        for (int k = 0; k < r.size(); ++k)
            i.setSubItem(k + 1, r[k]);
    }
    s->cmdCreaLista_Click();
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(f.c->ListView1->Count(), 2);
    QCOMPARE(f.cella(1, 0), QStringLiteral("Farina"));
    QCOMPARE(f.cella(1, 1), QStringLiteral("8001"));
    QCOMPARE(f.cella(1, 2), QStringLiteral("1,500"));
    QCOMPARE(f.cella(1, 3), QStringLiteral("kg"));
    QCOMPARE(f.cella(2, 2), QStringLiteral("6,000"));
    QTRY_VERIFY_WITH_TIMEOUT(s.isNull(), supporto::Attesa());
    f.premi(f.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(a.giacenza(1), 0.5);
    QCOMPARE(a.giacenza(3), 6.0);
    a.verificaGiacenze();
}

// Lines handed over in the unit the recipes use: kilograms of tomatoes
// stocked in tins of 2,5 kg issue tins; kilograms of eggs stocked by the
// piece, with nothing to weigh a piece by, are named and not issued.
void TestCarico::righeInAltraUnita()
{
    AmbienteMagazzino a;
    G().TestiMessaggi[978] = QStringLiteral("E978");
    a.sql("INSERT INTO T_UnitaMisura (Id_UnitaMisura, Descrizione, Sigla1, Sigla2) VALUES ('100', 'Lattina', 'lat', 'lat');"
          "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisura, Id_UnitaMisuraAcq, QtaContenuta, Prezzo)"
          " VALUES (5, 'Pelati', '010', '100', 2.5, 3);"
          "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza) VALUES (5, 0);"
          "UPDATE Prodotti SET Id_UnitaMisura = '010' WHERE Id_Prodotto = 3;");
    DocumentoCarico c = AmbienteMagazzino::documento(true, {"5:10", "3:12"});
    QVERIFY(ArchivioCarico().SalvaDati(c, "A"));
    Finestra f;
    f.testata(QStringLiteral("S4"), false);
    a.azzera();
    const QVector<lists::RigaDocumento> righe = {{"Pelati", "", "5", "Kg", "5"}, {"Uova", "", "2", "Kg", "3"}};
    QCOMPARE(f.w.AggiungiRigheScarico(righe), 1);
    QCOMPARE(a.testi(), QStringList{QStringLiteral("E978\nUova (Kg \u2192 nr)")});
    QCOMPARE(f.c->ListView1->Count(), 1);
    QCOMPARE(f.cella(1, 2), QStringLiteral("2,000"));
    QCOMPARE(f.cella(1, 3), QStringLiteral("lat"));
    a.azzera();
    f.premi(f.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(a.giacenza(5), 8.0);
    QCOMPARE(a.giacenza(3), 12.0);
    a.verificaGiacenze();
}

// "Crea lista da menu" inside the main window: once the issue list has
// handed its lines over and closed, the document it was opened from is the
// active window again and holds the focus, whichever frame was opened before
// the list or before the document.
void TestCarico::creaListaTornaAlDocumento_data()
{
    QTest::addColumn<QStringList>("prima");     // windows opened before the document
    QTest::addColumn<QStringList>("dopo");      // windows opened after it, before the list
    QTest::newRow("another window opened before the document") << QStringList{"Rettifiche"} << QStringList{};
    QTest::newRow("another window opened after the document") << QStringList{} << QStringList{"Rettifiche"};
    QTest::newRow("windows on both sides") << QStringList{"ElencoMovMag"} << QStringList{"Rettifiche"};
}

void TestCarico::creaListaTornaAlDocumento()
{
    QFETCH(QStringList, prima);
    QFETCH(QStringList, dopo);

    AmbienteMagazzino a;
    shell::Registro::istanza().svuota();
    warehouse::Registra();
    lists::Registra();
    Main m;
    m.show();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    auto* area = m.findChild<QMdiArea*>();
    QVERIFY(area);
    for (const QString& n : prima)
        QVERIFY(m.ApriFinestra(n));
    auto* w = qobject_cast<Carico*>(m.ApriFinestra(QStringLiteral("Carico")));
    QVERIFY(w);
    for (const QString& n : dopo)
        QVERIFY(m.ApriFinestra(n));
    QVERIFY(m.ApriFinestra(QStringLiteral("Carico")));
    QTRY_COMPARE_WITH_TIMEOUT(G().FormAttivo, QStringLiteral("GESTIONEMAGAZZINO"), supporto::Attesa());
    m.Menu_01_01_Click();
    QCOMPARE(w->Modalita(), QStringLiteral("A"));

    QTest::mouseClick(w->controlli()->cmdMenu, Qt::LeftButton);
    QPointer<lists::ScaricoMenu> s = qobject_cast<lists::ScaricoMenu*>(Finestre().finestra(QStringLiteral("ScaricoMenu")));
    QVERIFY(s);
    QTRY_COMPARE_WITH_TIMEOUT(G().FormAttivo, QStringLiteral("SCARICOMENU"), supporto::Attesa());
    auto* l = s->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(l);
    l->Clear();
    widgets::ListItem i = l->Add(QString(), QString());
    const QStringList riga{"Farina", "1500", "g", "", "", "8001", "1", "kg"};
    for (int k = 0; k < riga.size(); ++k)
        i.setSubItem(k + 1, riga[k]);
    s->cmdCreaLista_Click();
    QTRY_VERIFY_WITH_TIMEOUT(s.isNull(), supporto::Attesa());
    QCOMPARE(w->controlli()->ListView1->Count(), 1);
    QCOMPARE(a.testi(), QStringList());

    QVERIFY(area->activeSubWindow());
    QCOMPARE(area->activeSubWindow()->widget(), static_cast<QWidget*>(w));
    QTRY_COMPARE_WITH_TIMEOUT(G().FormAttivo, QStringLiteral("GESTIONEMAGAZZINO"), supporto::Attesa());
    QWidget* fuoco = QApplication::focusWidget();
    QVERIFY2(fuoco && w->isAncestorOf(fuoco), qPrintable(fuoco ? fuoco->objectName() : QStringLiteral("none")));
    // What stays so after the events of the closing have run.
    QVERIFY(supporto::Assestato());
    QCOMPARE(area->activeSubWindow()->widget(), static_cast<QWidget*>(w));
    fuoco = QApplication::focusWidget();
    QVERIFY(fuoco && w->isAncestorOf(fuoco));
    G().UscitaInCorso = true;     // no closing questions as the frame goes
    shell::Registro::istanza().svuota();
}

void TestCarico::finestraPrincipale()
{
    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:2"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    shell::Registro::istanza().svuota();
    warehouse::Registra();
    Main m;
    m.show();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    QVERIFY(m.ComandoDisponibile(QStringLiteral("Menu_09_02")));
    QVERIFY(m.EseguiVoce(QStringLiteral("Menu_09_02")));
    auto* w = qobject_cast<Carico*>(Finestre().finestra(QStringLiteral("Carico")));
    QVERIFY(w);
    QTRY_COMPARE_WITH_TIMEOUT(G().FormAttivo, QStringLiteral("GESTIONEMAGAZZINO"), supporto::Attesa());

    // New from the main window.
    m.Menu_01_01_Click();
    QCOMPARE(w->Modalita(), QStringLiteral("A"));
    QVERIFY(w->controlli()->txt1_0->isEnabled());
    QVERIFY(!m.StatoVoce(QStringLiteral("Menu_03_17_02")));

    // Opened by id as the search results' menu opens it: the card print of
    // its kind is bound and enabled.
    QVERIFY(shell::ApriInEditore(QStringLiteral("Carico"), QString::number(d.id)));
    QCOMPARE(w->IdCarico(), d.id);
    QCOMPARE(w->Modalita(), QStringLiteral("M"));
    QVERIFY(m.StatoVoce(QStringLiteral("Menu_03_17_02")));
    QVERIFY(!m.StatoVoce(QStringLiteral("Menu_03_18_02")));
    QCOMPARE(m.TagStampe(), QStringLiteral("Menu_03_17_02"));
    QVERIFY(m.StatoVoce(QStringLiteral("Menu_07_03")));

    // Delete from the main window.
    m.Menu_07_03_Click();
    QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), 0);
    QVERIFY(!m.StatoVoce(QStringLiteral("Menu_03_17_02")));
    QCOMPARE(m.TagStampe(), QString());
    QCOMPARE(a.giacenza(1), 0.0);
    shell::Registro::istanza().svuota();
}

// The line list's figures are shown whole, not as "1..." or "5,...".
void TestCarico::colonneLeggibili()
{
    AmbienteMagazzino a;
    Finestra f;
    const QFontMetrics fm(f.c->ListView1->font());
    auto* lista = qobject_cast<QTreeWidget*>(f.c->ListView1);
    QVERIFY(lista);
    QVERIFY(lista->columnWidth(2) >= fm.horizontalAdvance(QStringLiteral("1.234,500")) + 8);
    QVERIFY(lista->columnWidth(6) >= fm.horizontalAdvance(QStringLiteral("31/12/2026")) + 8);
}

// A partial name typed and the list opened, by the mouse on the arrow as by
// Alt+Down: the list shows what matches and nothing is checked yet; a pick
// from it by the mouse names the box's choice.
void TestCarico::elencoApertoDalMouse_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("tastiera");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QStringList>("elenco");
    QTest::addColumn<QString>("idScelto");      // the product id the pick leaves behind

    const QStringList farine{"Farina", "Farina 00", "Farina di mais"};
    const QStringList fornitori{"Caseificio Bianchi", "Forno dell'Angelo"};
    QTest::newRow("product, arrow") << "cboProdotto" << false << "Fari" << farine << "5";
    QTest::newRow("product, Alt+Down") << "cboProdotto" << true << "fari" << farine << "5";
    QTest::newRow("supplier, arrow") << "cboFornitore" << false << "an" << fornitori << "";
    QTest::newRow("supplier, Alt+Down") << "cboFornitore" << true << "an" << fornitori << "";
}

void TestCarico::elencoApertoDalMouse()
{
    QFETCH(QString, box);
    QFETCH(bool, tastiera);
    QFETCH(QString, digitato);
    QFETCH(QStringList, elenco);
    QFETCH(QString, idScelto);

    AmbienteMagazzino a;
    a.sql("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisuraAcq, Prezzo) VALUES"
          " (5, 'Farina 00', '010', 0.9), (6, 'Farina di mais', '010', 1.1)");
    Finestra f;
    f.w.Nuovo();
    a.azzera();
    auto* combo = f.w.findChild<widgets::CodedCombo*>(box);
    QVERIFY(combo);
    f.scrivi(combo, digitato);

    QCOMPARE(combo->currentText(), digitato);
    supporto::ElencoAperto(combo, a, elenco, 1, tastiera);
    if (QTest::currentTestFailed())
        return;
    if (!idScelto.isEmpty()) {
        QCOMPARE(f.c->Label2->text(), idScelto);
        QCOMPARE(f.c->pnl1_4->text(), QStringLiteral("kg"));
        QCOMPARE(f.c->txt1_12->text(), QStringLiteral("0,90"));
        QVERIFY(f.c->cmdAggiungiT->isEnabled());
    }
}

// Unknown texts in the document type and in the supplier at once, left
// with the Tab key: leaving the type for the supplier refuses the type alone,
// once, and the focus goes back to it (the supplier, left on the way,
// refuses nothing); once the type is mended, leaving the supplier refuses
// the supplier, once.
void TestCarico::unRifiutoAllaVolta()
{
    AmbienteMagazzino a;
    Finestra f;
    f.w.Nuovo();
    // Both texts typed before either box is left.
    QTest::keyClicks(f.c->cboFornitore->lineEdit(), QStringLiteral("nessuno"));
    QTest::keyClicks(f.c->cboDocumento->lineEdit(), QStringLiteral("bolla ignota"));
    f.c->cboDocumento->setFocus(Qt::TabFocusReason);
    QVERIFY(supporto::Assestato());
    a.azzera();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(supporto::Assestato());
    const QString tipo = ComponiMessaggio(QStringLiteral("119")).testo;
    const QString fornitore = ComponiMessaggio(QStringLiteral("120")).testo;
    QCOMPARE(a.testi(), QStringList{tipo});
    QVERIFY(f.c->cboDocumento->hasFocus());

    f.c->cboDocumento->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ddt"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(supporto::Assestato());
    QCOMPARE(a.testi(), QStringList{tipo});
    QVERIFY(f.c->cboFornitore->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(supporto::Assestato());
    QCOMPARE(a.testi(), (QStringList{tipo, fornitore}));
    QVERIFY(f.c->cboFornitore->hasFocus());
}

// A receipt with a long product name, a thirteen-digit barcode and an
// expiry, typed, saved and its line opened again, in Italian, after a live
// switch to English and back: the costs' captions keep their currency,
// every heading, figure, caption and box text whole, every column inside
// the list.
void TestCarico::didascalieEScadenzaIntere()
{
    AmbienteMagazzino a;
    disegno::CaricaLingue(QStringLiteral("Carico"));
    G().Impostazioni.DivisaAttuale = QStringLiteral("EUR");
    const disegno::RitornoItaliano ritorno;
    disegno::ProdottoLungo();
    const QString nome = disegno::NomeLungo();
    Finestra f;
    const auto didascalie = [&] {
        return QStringList{f.c->pnl1_7->text(), f.c->pnl1_6->text(), f.c->SSPanel3->text()};
    };
    const QStringList italiano{" Costo Unitario EUR", " Costo Totale EUR", " Totale Documento EUR"};
    QCOMPARE(didascalie(), italiano);
    const auto intero = [&](const char* stato) {
        const QStringList d = disegno::TagliAssestati(&f.w);
        QVERIFY2(d.isEmpty(), qPrintable(QLatin1String(stato) + QStringLiteral(": ") + d.join('\n')));
    };
    f.testata(QStringLiteral("DDT-LUNGO"));
    f.scrivi(f.c->cboProdotto, nome);
    f.lascia();
    f.scrivi(f.c->txt1_10, QStringLiteral("2"));
    f.scrivi(f.c->txt1_14, QStringLiteral("30/06/2027"));
    f.lascia();
    QCOMPARE(f.c->txt1_14->text(), QStringLiteral("30/06/2027"));
    intero("line typed");
    f.premi(f.c->cmdAggiungiT);
    f.premi(f.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(f.w.Modalita(), QStringLiteral("M"));
    intero("saved");
    QCOMPARE(f.cella(1, 6), QStringLiteral("30/06/2027"));
    f.c->ListView1->setSelectedItem(f.c->ListView1->Item(1));
    emit f.c->ListView1->ItemClick(f.c->ListView1->Item(1));
    QCOMPARE(f.c->txt1_14->text(), QStringLiteral("30/06/2027"));
    QCOMPARE(f.c->txt1_8->text(), QStringLiteral("8000012345678"));
    intero("line opened");

    disegno::CambiaLingua(&f.w, "English");
    QCOMPARE(didascalie(), (QStringList{" Unit Cost EUR", " Line Total EUR", " Document Total EUR"}));
    intero("English");
    disegno::CambiaLingua(&f.w, "Italiano");
    QCOMPARE(didascalie(), italiano);
    intero("Italian again");
}

// The figures the window writes itself are never cut by the ten characters
// its boxes take for typing: a line of 1.234.567,891 kg opened again showed
// "1.234.567," and Modifica stored 1.234.567 kg; the unit cost a product's
// price gives and the total the quantity gives were cut the same way.
void TestCarico::cifreScritteIntere()
{
    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"2:1234567.891"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    a.sql("UPDATE Prodotti SET Prezzo = 1234567.891 WHERE Id_Prodotto = 2");
    Finestra f;
    Ui::Carico* c = f.c;
    QVERIFY(f.w.ApriCaricoScarico(d.id));
    c->ListView1->setSelectedItem(c->ListView1->Item(1));
    emit c->ListView1->ItemClick(c->ListView1->Item(1));
    QCOMPARE(c->txt1_10->text(), QStringLiteral("1.234.567,891"));
    c->txt1_12->clear();
    f.scrivi(c->txt1_12, QStringLiteral("2"));
    f.lascia();
    QCOMPARE(c->txt1_13->text(), QStringLiteral("2.469.135,78"));
    f.premi(c->cmdModificaT);
    f.premi(c->cmdApplica);
    QCOMPARE(a.testi().join(QLatin1Char('|')), QString());
    QCOMPARE(a.giacenza(2), 1234567.891);

    // a line typed: the cost its product's price gives, the total of 500 kg
    // (the largest a total box holds is 999.999.999)
    f.testata(QStringLiteral("DDT-9"));
    f.scrivi(c->cboProdotto, QStringLiteral("Burro"));
    f.lascia();
    QCOMPARE(c->txt1_12->text(), QStringLiteral("1.234.567,89"));
    f.scrivi(c->txt1_10, QStringLiteral("500"));
    f.lascia();
    QCOMPARE(c->txt1_13->text(), QStringLiteral("617.283.945,00"));
    f.premi(c->cmdAggiungiT);
    f.premi(c->cmdApplica);
    QCOMPARE(a.testi().join(QLatin1Char('|')), QString());
    QCOMPARE(a.valore(QStringLiteral("SELECT M_CostoTotale FROM Movimenti WHERE M_Quantita = 500")).toDouble(),
             617283945.0);
}

// Quantity and unit cost whose total no box or archive column holds: the
// total is refused as it would be computed, naming the two boxes it comes
// from, on leaving either of them and again when the line is taken; the
// line, the document's amount and the stock stay as they were.
void TestCarico::totaleOltreLaCasella()
{
    AmbienteMagazzino a;
    G().TestiMessaggi[964] = QStringLiteral("E964:%1:%2:%3");
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:5"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    const double importo = a.valore("SELECT Importo FROM Carico").toDouble();
    Finestra f;
    Ui::Carico* c = f.c;
    QVERIFY(f.w.ApriCaricoScarico(d.id));
    c->ListView1->setSelectedItem(c->ListView1->Item(1));
    emit c->ListView1->ItemClick(c->ListView1->Item(1));
    const QString totale = c->txt1_13->text();
    const QString riga = f.cella(1, 5);
    const QString rifiuto = QStringLiteral("E964:%1 \u00d7 %2:0:999.999.999")
                                .arg(CasellaNumero::NomeCasella(c->txt1_10), CasellaNumero::NomeCasella(c->txt1_12));
    QVERIFY(rifiuto.contains(QStringLiteral("Quantit")));
    c->txt1_10->clear();
    f.scrivi(c->txt1_10, QStringLiteral("999999999"));
    c->txt1_12->clear();
    f.scrivi(c->txt1_12, QStringLiteral("999999999"));
    a.azzera();
    f.lascia();
    QVERIFY(supporto::Assestato());
    QCOMPARE(a.testi(), QStringList{rifiuto});
    QCOMPARE(c->txt1_13->text(), totale);
    QTRY_VERIFY_WITH_TIMEOUT(c->txt1_12->hasFocus(), supporto::Attesa());
    QCOMPARE(c->txt1_12->text(), QStringLiteral("999.999.999,00"));

    a.azzera();
    f.premi(c->cmdModificaT);
    QCOMPARE(a.testi(), QStringList{rifiuto});
    QCOMPARE(f.cella(1, 5), riga);
    QCOMPARE(f.cella(1, 2), QStringLiteral("5,000"));

    // a total that fits is computed and taken
    c->txt1_10->clear();
    f.scrivi(c->txt1_10, QStringLiteral("1"));
    f.lascia();
    QCOMPARE(c->txt1_13->text(), QStringLiteral("999.999.999,00"));
    a.azzera();
    f.premi(c->cmdModificaT);
    QCOMPARE(f.cella(1, 2), QStringLiteral("1,000"));
    f.premi(c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QVERIFY(a.valore("SELECT Importo FROM Carico").toDouble() != importo);
    QCOMPARE(a.valore("SELECT Importo FROM Carico").toDouble(), 999999999.0);
}

// A receipt another tool numbered at an edge of the numbering beside the
// cook's: a receipt typed in the window is numbered after the cook's with
// its line under it and deleted alone, or at the end of the numbering the
// save is refused in words naming the table, with nothing stored.
void TestCarico::nuovoAccantoAUnaChiavePiantata_data()
{
    QTest::addColumn<qint64>("piantata");
    for (const qint64 k : {Q_INT64_C(2147483647), Q_INT64_C(2147483648), Q_INT64_C(4294967296), Q_INT64_C(4294967297)})
        QTest::newRow(qPrintable(QString::number(k))) << k;
}

void TestCarico::nuovoAccantoAUnaChiavePiantata()
{
    QFETCH(qint64, piantata);
    AmbienteMagazzino a;
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:5"});
    QVERIFY(ArchivioCarico().SalvaDati(d, "A"));
    const double burro = a.giacenza(2);
    a.sql(QStringLiteral("INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, Anno, Cs) VALUES (%1, '77/P', '2024-03-05', '2024', 'C');"
                         "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_Quantita, M_Qta_Usata, M_CarScar) VALUES (1, %1, 3, 0, 'C')")
              .arg(piantata));
    QStringList& testi = G().TestiMessaggi;
    while (testi.size() <= 1031)
        testi << QString();
    testi[1031] = QStringLiteral("E1031 %1");
    a.azzera();

    Finestra f;
    f.testata(QStringLiteral("77/Z"));
    f.riga(QStringLiteral("burro"), QStringLiteral("1"));
    QCOMPARE(f.c->ListView1->Count(), 1);
    f.premi(f.c->cmdApplica);
    const auto conta = [&](const char* sql, qint64 id) {
        return a.conta(QString::fromLatin1(sql).arg(id));
    };
    if (piantata == 2147483647) {
        QCOMPARE(a.testi().size(), 1);
        QVERIFY2(a.testi().constFirst().contains(QStringLiteral("E1031 Carico")), qPrintable(a.testi().join('|')));
        QCOMPARE(a.conta("SELECT Count(*) FROM Carico WHERE NrDocumento = '77/Z'"), 0);
        QCOMPARE(f.w.Modalita(), QStringLiteral("A"));   // still the new receipt, its line kept
        QCOMPARE(f.c->ListView1->Count(), 1);
    } else {
        QCOMPARE(a.testi(), QStringList());
        QCOMPARE(f.w.IdCarico(), d.id + 1);
        QCOMPARE(conta("SELECT Count(*) FROM Movimenti WHERE M_Id_Carico = %1 AND M_Id_Prodotto = 2", d.id + 1), 1);
        QCOMPARE(a.giacenza(2), burro + 1);
        a.azzera();
        f.w.Elimina();
        QCOMPARE(conta("SELECT Count(*) FROM Carico WHERE Id_Carico = %1", d.id + 1), 0);
        QCOMPARE(a.giacenza(2), burro);
    }
    // the cook's receipt and the planted one, each with its own line
    QCOMPARE(conta("SELECT Count(*) FROM Movimenti WHERE M_Id_Carico = %1 AND M_Quantita = 5", d.id), 1);
    QCOMPARE(conta("SELECT Count(*) FROM Carico WHERE Id_Carico = %1", d.id), 1);
    QCOMPARE(conta("SELECT Count(*) FROM Movimenti WHERE M_Id_Carico = %1 AND M_Quantita = 3", piantata), 1);
    QCOMPARE(conta("SELECT Count(*) FROM Carico WHERE Id_Carico = %1 AND NrDocumento = '77/P'", piantata), 1);
    QCOMPARE(a.giacenza(1), 5.0);
}

// The total of the supplier's note typed beside a unit cost of 0 or none:
// a partner is worked out only from a quantity and a unit cost that are
// there and above 0, so neither a cost of 0 typed after the total nor a
// quantity typed again beside a product priced 0 turns it into 0; the
// line, the document's total and the archive keep it.
void TestCarico::totaleDigitatoTenuto_data()
{
    QTest::addColumn<QString>("prezzo");        // the product's price, as SQL
    QTest::addColumn<QStringList>("passi");     // "q:", "c:", "t:" with the text typed (empty: emptied)
    QTest::addColumn<QString>("totale");        // the total box once they are typed
    QTest::addColumn<QVariant>("unitario");     // M_CostoUnitario stored (invalid: Null)
    QTest::addColumn<double>("importo");        // M_CostoTotale and Importo stored

    QTest::newRow("a unit cost of 0 typed after the total")
        << "0.8" << QStringList{"q:2", "t:10", "c:0"} << "10,00" << QVariant(0.0) << 10.0;
    QTest::newRow("the unit cost emptied after the total")
        << "0.8" << QStringList{"q:2", "t:10", "c:"} << "10,00" << QVariant() << 10.0;
    QTest::newRow("a product priced 0, the quantity typed again")
        << "0" << QStringList{"q:5", "t:6", "q:5"} << "6,00" << QVariant(0.0) << 6.0;
    QTest::newRow("a product without a price, the quantity typed again")
        << "NULL" << QStringList{"q:5", "t:6", "q:5"} << "6,00" << QVariant() << 6.0;
    QTest::newRow("a cost of 0 first, the total, the quantity again")
        << "0.8" << QStringList{"c:0", "q:3", "t:4,5", "q:3"} << "4,50" << QVariant(0.0) << 4.5;
    QTest::newRow("a quantity of 0 typed after the total")
        << "0.8" << QStringList{"t:7", "q:0", "q:2", "c:"} << "1,60" << QVariant() << 1.6;
    QTest::newRow("a quantity and a cost above 0 give the total")
        << "0.8" << QStringList{"q:2", "t:10", "c:3"} << "6,00" << QVariant(3.0) << 6.0;
}

void TestCarico::totaleDigitatoTenuto()
{
    QFETCH(QString, prezzo);
    QFETCH(QStringList, passi);
    QFETCH(QString, totale);
    QFETCH(QVariant, unitario);
    QFETCH(double, importo);

    AmbienteMagazzino a;
    a.sql(QStringLiteral("UPDATE Prodotti SET Prezzo = %1 WHERE Id_Prodotto = 1").arg(prezzo));
    DalMenu d;
    QVERIFY(d.c);
    d.testata(QStringLiteral("DDT-1"));
    supporto::Digita(d.c->cboProdotto, QStringLiteral("Farina"));
    QCOMPARE(d.c->Label2->text(), QStringLiteral("1"));
    const QMap<QChar, QLineEdit*> box{{'q', d.c->txt1_10}, {'c', d.c->txt1_12}, {'t', d.c->txt1_13}};
    for (const QString& p : passi) {
        supporto::DigitaOSvuota(box.value(p.at(0)), p.mid(2));
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(d.c->txt1_13->text(), totale);
    a.azzera();
    d.premi(d.c->cmdAggiungiT);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(d.c->ListView1->Count(), 1);
    QCOMPARE(d.cella(1, 5), totale);
    QCOMPARE(d.c->lblTotale->text(), totale);
    d.premi(d.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(d.w->Modalita(), QStringLiteral("M"));
    QCOMPARE(a.valore("SELECT M_CostoTotale FROM Movimenti").toDouble(), importo);
    const QVariant u = a.valore("SELECT M_CostoUnitario FROM Movimenti");
    QCOMPARE(u.isNull(), !unitario.isValid());
    if (unitario.isValid())
        QCOMPARE(u.toDouble(), unitario.toDouble());
    QCOMPARE(a.valore("SELECT Importo FROM Carico").toDouble(), importo);
    QVERIFY(a.giacenza(1) > 0);
    a.verificaGiacenze();
}

// A quantity whose figure is 0 is refused as "0" is, in the same words,
// the line's boxes kept; the quantity mended, the line is taken and stored.
void TestCarico::quantitaZeroRifiutata_data()
{
    QTest::addColumn<QString>("quantita");
    for (const char* q : {"0", "0,0", "00", "0,000", ".0"})
        QTest::newRow(q) << QString::fromLatin1(q);
}

void TestCarico::quantitaZeroRifiutata()
{
    QFETCH(QString, quantita);

    AmbienteMagazzino a;
    DalMenu d;
    QVERIFY(d.c);
    d.testata(QStringLiteral("DDT-0"));
    supporto::Digita(d.c->cboProdotto, QStringLiteral("Burro"));
    supporto::Digita(d.c->txt1_13, QStringLiteral("5"));
    supporto::Digita(d.c->txt1_10, quantita);
    const QString scritta = d.c->txt1_10->text();
    QVERIFY(!scritta.isEmpty());
    // a quantity of 0 gives no total: the one typed stands
    QCOMPARE(d.c->txt1_13->text(), QStringLiteral("5,00"));
    a.azzera();
    d.premi(d.c->cmdAggiungiT);
    QCOMPARE(a.testi(), QStringList{"E2\nE360"});
    QCOMPARE(d.c->ListView1->Count(), 0);
    QCOMPARE(d.c->txt1_10->text(), scritta);
    QCOMPARE(d.c->cboProdotto->currentText(), QStringLiteral("Burro"));
    QTRY_VERIFY_WITH_TIMEOUT(d.c->txt1_10->hasFocus(), supporto::Attesa());

    supporto::Digita(d.c->txt1_10, QStringLiteral("2"));
    a.azzera();
    d.premi(d.c->cmdAggiungiT);
    QCOMPARE(d.c->ListView1->Count(), 1);
    d.premi(d.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti"), 1);
    QCOMPARE(a.valore("SELECT M_Quantita FROM Movimenti").toDouble(), 2.0);
    QCOMPARE(a.valore("SELECT M_CostoTotale FROM Movimenti").toDouble(), 15.0);
    QCOMPARE(a.giacenza(2), 2.0);
}

// "Crea lista da menu" into a receipt: each line gets its costs as a typed
// one does, from its product's price; the lines whose total no price gives
// are added all the same and named in the words a typed line without its
// total hears. The save refuses them in those words, one at a time, each
// shown in the line's boxes with the focus on its total; nothing is stored
// (no Importo of 0) until every total is written.
void TestCarico::creaListaSenzaCosti()
{
    AmbienteMagazzino a;
    // the words a sum without every line's total takes
    while (G().TestiMessaggi.size() <= 1191)
        G().TestiMessaggi << QString();
    G().TestiMessaggi[1191] = QStringLiteral("%1 E1191");
    a.sql("UPDATE Prodotti SET Prezzo = 0 WHERE Id_Prodotto = 2;"
          "UPDATE Prodotti SET Prezzo = NULL WHERE Id_Prodotto = 3");
    DalMenu d;
    QVERIFY(d.c);
    d.testata(QStringLiteral("DDT-M"));
    a.azzera();
    d.premi(d.c->cmdMenu);
    QPointer<lists::ScaricoMenu> s = qobject_cast<lists::ScaricoMenu*>(Finestre().finestra(QStringLiteral("ScaricoMenu")));
    QVERIFY(s);
    auto* l = s->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(l);
    l->Clear();
    // product, quantity, unit shown, ..., barcode, product id, issue unit
    const QList<QStringList> righe = {{"Farina", "1500", "g", "", "", "8001", "1", "kg"},
                                      {"Burro", "250", "g", "", "", "80'02", "2", "kg"},
                                      {"Uova", "6", "NR", "", "", "8003", "3", "nr"}};
    for (const QStringList& r : righe) {
        widgets::ListItem i = l->Add(QString(), QString());
        for (int k = 0; k < r.size(); ++k)
            i.setSubItem(k + 1, r[k]);
    }
    s->cmdCreaLista_Click();
    QTRY_VERIFY_WITH_TIMEOUT(s.isNull(), supporto::Attesa());
    QVERIFY(supporto::Assestato(d.w));
    QCOMPARE(a.testi(), QStringList{"E2\nE361\nBurro\nUova"});
    QCOMPARE(d.c->ListView1->Count(), 3);
    const QStringList costi = {d.cella(1, 4), d.cella(1, 5), d.cella(2, 4), d.cella(2, 5), d.cella(3, 4), d.cella(3, 5)};
    QCOMPARE(costi, (QStringList{"0,80", "1,20", "0,00", "", "", ""}));
    // the sum leaves out the lines without a total, and says so
    QCOMPARE(d.c->lblTotale->text(), QStringLiteral("1,20 E1191"));

    // Each line without its total, refused and shown; its total typed.
    const QList<std::pair<QString, QString>> daScrivere = {{"Burro", "2"}, {"Uova", "1,5"}};
    for (const auto& [prodotto, totale] : daScrivere) {
        a.azzera();
        d.premi(d.c->cmdApplica);
        QCOMPARE(a.testi(), QStringList{"E2\nE361"});
        QCOMPARE(a.conta("SELECT Count(*) FROM Carico"), 0);
        QCOMPARE(a.conta("SELECT Count(*) FROM Movimenti"), 0);
        QCOMPARE(d.w->Modalita(), QStringLiteral("A"));
        QVERIFY(d.c->cmdApplica->isEnabled());
        QCOMPARE(d.c->ListView1->Count(), 3);
        QCOMPARE(d.c->ListView1->SelectedItem().Text(), prodotto);
        QCOMPARE(d.c->cboProdotto->currentText(), prodotto);
        QTRY_VERIFY_WITH_TIMEOUT(d.c->txt1_13->hasFocus(), supporto::Attesa());
        supporto::Digita(d.c->txt1_13, totale);
        d.premi(d.c->cmdModificaT);
        QCOMPARE(a.testi(), QStringList{"E2\nE361"});
    }
    QCOMPARE(d.c->lblTotale->text(), QStringLiteral("4,70"));
    a.azzera();
    d.premi(d.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(d.w->Modalita(), QStringLiteral("M"));
    QCOMPARE(a.valore("SELECT Importo FROM Carico").toDouble(), 4.7);
    // quantity, unit cost, total of the product's line ("Null" for none)
    const auto riga = [&](int prodotto) {
        QStringList v;
        for (const char* colonna : {"M_Quantita", "M_CostoUnitario", "M_CostoTotale"}) {
            const QVariant x = a.valore(QStringLiteral("SELECT %1 FROM Movimenti WHERE M_Id_Prodotto = ?")
                                            .arg(QLatin1String(colonna)), {prodotto});
            v << (x.isNull() ? QStringLiteral("Null") : QString::number(x.toDouble()));
        }
        return v;
    };
    QCOMPARE(riga(1), (QStringList{"1.5", "0.8", "1.2"}));
    QCOMPARE(riga(2), (QStringList{"0.25", "0", "2"}));
    QCOMPARE(riga(3), (QStringList{"6", "Null", "1.5"}));
    QCOMPARE(a.giacenza(3), 6.0);
    a.verificaGiacenze();
}

// A receipt's line another tool stored without its total is read as it is
// and never makes a later save of its document fail: a line added beside
// it is saved, the stored one keeps its Null, and so does the document's
// total.
void TestCarico::righeSalvateSenzaTotale()
{
    AmbienteMagazzino a;
    DocumentoCarico doc = AmbienteMagazzino::documento(true, {"1:5"});
    QVERIFY(ArchivioCarico().SalvaDati(doc, "A"));
    QVERIFY(a.valore("SELECT M_CostoTotale FROM Movimenti").isNull());
    Finestra f;
    QVERIFY(f.w.ApriCaricoScarico(doc.id));
    f.riga(QStringLiteral("Burro"), QStringLiteral("1"));
    QCOMPARE(f.c->ListView1->Count(), 2);
    a.azzera();
    f.premi(f.c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QVERIFY(!f.w.InSospeso());
    QVERIFY(a.valore("SELECT M_CostoTotale FROM Movimenti WHERE M_Id_Prodotto = 1").isNull());
    QCOMPARE(a.valore("SELECT M_CostoTotale FROM Movimenti WHERE M_Id_Prodotto = 2").toDouble(), 7.5);
    QCOMPARE(a.giacenza(2), 1.0);
    // a total nobody knew stays unknown: the sum of the lines with a total
    // is no total of the document
    QVERIFY(a.valore("SELECT Importo FROM Carico").isNull());
}


namespace {

// The texts of the refusals that name records apart, as the program ships
// them, beside the window's own coded ones.
void TestiOmonimi()
{
    const QStringList sorgente = supporto::TestiSorgente(1);
    QStringList& testi = G().TestiMessaggi;
    while (testi.size() < sorgente.size())
        testi << QString();
    for (int n : {MsgProdottoDistinto, MsgNessuno, MsgProdottiStessoNome, MsgCodiceBarreDiPiu, MsgVoceDistinta,
                  MsgVociStessoNome})
        testi[n] = sorgente.value(n);
}

} // namespace

// Two products of one name (a copy renamed back, in capitals with a
// trailing blank, another supplier's and price) sharing the barcode too:
// typed or scanned, the receipt names both apart and gives the stock to
// neither; picked from the list, where they are shown apart, the one picked
// takes the stock, whatever the order of the keys.
void TestCarico::prodottiOmonimi()
{
    AmbienteMagazzino a;
    a.sql("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisuraAcq, Prezzo) VALUES (5, 'BURRO ', '010', 6);"
          "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza, ext_CodiceBarre, ext_CodFornitore) VALUES"
          " (5, 0, '80''02', 2)");
    TestiOmonimi();
    const QString burro = TestoMessaggio(MsgProdottoDistinto)
                              .arg(QStringLiteral("Burro"), QStringLiteral("2"), TestoMessaggio(MsgNessuno),
                                   QStringLiteral("7,50"));
    const QString copia = TestoMessaggio(MsgProdottoDistinto)
                              .arg(ValoreMostrato(QStringLiteral("BURRO ")), QStringLiteral("5"),
                                   QStringLiteral("Caseificio Bianchi"), QStringLiteral("6,00"));
    const QString entrambi = burro + QStringLiteral("; ") + copia;
    QVERIFY_THROWS_EXCEPTION(NomeAmbiguo, ArchivioCarico().VerificaProdotto(QStringLiteral("burro")));
    Finestra f;
    Ui::Carico* c = f.c;
    f.testata(QStringLiteral("7/B"));
    a.azzera();

    struct Caso {
        const char* nome;
        QWidget* box;
        QString digitato;
        QString rifiuto;
    };
    const Caso casi[] = {
        {"nome, stesse lettere", c->cboProdotto, QStringLiteral("Burro"),
         TestoMessaggio(MsgProdottiStessoNome).arg(QStringLiteral("Burro"), entrambi)},
        {"nome, altre maiuscole", c->cboProdotto, QStringLiteral("burro"),
         TestoMessaggio(MsgProdottiStessoNome).arg(QStringLiteral("burro"), entrambi)},
        {"nome, spazio in coda", c->cboProdotto, QStringLiteral("BURRO "),
         TestoMessaggio(MsgProdottiStessoNome).arg(QStringLiteral("BURRO"), entrambi)},
        {"codice a barre", c->txt1_8, QStringLiteral("80'02"),
         TestoMessaggio(MsgCodiceBarreDiPiu).arg(QStringLiteral("80'02"), entrambi)},
    };
    for (const Caso& k : casi) {
        QVERIFY(supporto::Assestato(&f.w));
        c->cboProdotto->setEditText(QString());
        c->txt1_8->clear();
        a.azzera();
        f.scrivi(k.box, k.digitato);
        // left with the Tab key, as the cook leaves it
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY2_WITH_TIMEOUT(!a.testi().isEmpty(), k.nome, supporto::Attesa());
        QVERIFY(supporto::Assestato(&f.w));
        QCOMPARE(a.testi(), QStringList{k.rifiuto});
        // no product taken for the line
        QVERIFY2(c->Label2->text().isEmpty(), k.nome);
    }
    QCOMPARE(a.giacenza(2), 0.0);
    QCOMPARE(a.giacenza(5), 0.0);

    // Picked from the list, which shows them apart: the second one.
    QVERIFY(supporto::Assestato(&f.w));
    c->cboProdotto->setEditText(QString());
    c->txt1_8->clear();
    a.azzera();
    f.scrivi(c->cboProdotto, QStringLiteral("bur"));
    QTest::keyClick(c->cboProdotto, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(c->cboProdotto->view()->isVisible(), supporto::Attesa());
    QCOMPARE(supporto::VociCombo(c->cboProdotto), (QStringList{burro, copia}));
    supporto::ScegliNellElenco(c->cboProdotto, 1);
    QVERIFY(supporto::Assestato(&f.w));
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(c->Label2->text(), QStringLiteral("5"));
    f.scrivi(c->txt1_10, QStringLiteral("2"));
    f.lascia();
    QVERIFY(supporto::Assestato(&f.w));
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(c->Label2->text(), QStringLiteral("5"));
    f.premi(c->cmdAggiungiT);
    QCOMPARE(c->ListView1->Count(), 1);
    f.premi(c->cmdApplica);
    QCOMPARE(a.testi(), QStringList());
    QCOMPARE(a.giacenza(5), 2.0);
    QCOMPARE(a.giacenza(2), 0.0);
}

// Two suppliers of one name: the receipt's header names both with their
// codes, on leaving the box and again at the save, and stores no document
// under either.
void TestCarico::fornitoriOmonimi()
{
    AmbienteMagazzino a;
    a.sql("INSERT INTO Fornitori (Codice, Descrizione) VALUES (4, 'MOLINO ROSSI ')");
    TestiOmonimi();
    const QString rifiuto = TestoMessaggio(MsgVociStessoNome)
                                .arg(QStringLiteral("molino rossi"),
                                     TestoMessaggio(MsgVoceDistinta).arg(QStringLiteral("Molino Rossi"), QStringLiteral("1"))
                                         + QStringLiteral("; ")
                                         + TestoMessaggio(MsgVoceDistinta).arg(ValoreMostrato(QStringLiteral("MOLINO ROSSI ")),
                                                                               QStringLiteral("4")));
    Finestra f;
    Ui::Carico* c = f.c;
    a.azzera();
    f.testata(QStringLiteral("9/C"));
    QTRY_VERIFY_WITH_TIMEOUT(!a.testi().isEmpty(), supporto::Attesa());
    QVERIFY(supporto::Assestato(&f.w));
    QCOMPARE(a.testi(), QStringList{rifiuto});
    // the box takes the focus back, for the cook to mend
    QTRY_VERIFY_WITH_TIMEOUT(c->cboFornitore->hasFocus(), supporto::Attesa());

    // The save asks again, whatever route hands it the header.
    a.azzera();
    DocumentoCarico d = AmbienteMagazzino::documento(true, {"1:3"});
    d.testata.fornitore = QStringLiteral("molino rossi");
    QVERIFY(!ArchivioCarico().SalvaDati(d, "A"));
    QCOMPARE(a.testi(), QStringList{rifiuto});
    QCOMPARE(a.valore(QStringLiteral("SELECT Count(*) FROM Carico")).toInt(), 0);
    QCOMPARE(a.valore(QStringLiteral("SELECT Count(*) FROM Movimenti")).toInt(), 0);
    QCOMPARE(a.giacenza(1), 0.0);
}

QTEST_MAIN(TestCarico)
#include "tst_carico.moc"
