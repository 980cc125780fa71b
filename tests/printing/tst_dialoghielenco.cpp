// The list print dialogs offscreen: the combos from their lookups, the
// formula and template each family and mode prints, Backspace and Annulla,
// the date check (also at Stampa), a lookup that cannot be read, and the
// seven commands with the enabled state of the product-list commands.

#include "AmbienteStampe.h"
#include "printing/ComandiElenchi.h"
#include "printing/ControlloReport.h"
#include "printing/Registra.h"
#include "printing/SelStampe.h"
#include "printing/StampeProd.h"
#include "services/Impostazioni.h"
#include "shell/Comandi.h"
#include "shell/Main.h"
#include "support/Attese.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// The archive with the lookups the dialogs read, open as the program's.
struct Archivio : AmbienteStampe {
    // altro is more SQL, run after the lookup rows and before the archive is opened, so a test can
    // change what the dialogs will find. unreadableLookup uses it to drop a table.
    Archivio(const QString& altro = QString())
    {
        // Most lookups are entered in reverse order, so a combo that shows them sorted cannot owe
        // it to the order of entry. Product type 300 is there to be left out by StampeProd.
        esegui(QStringLiteral(
            "INSERT INTO T_Categorie (Id_Categoria, Descrizione) VALUES ('002', 'Creme'), ('001', 'Primi classici');"
            "INSERT INTO T_Portate (Id_Portata, Descrizione) VALUES ('200', 'Ricette base'), ('040', 'Primi piatti');"
            "INSERT INTO T_Stagioni (Id_Stagione, Descrizione) VALUES ('001', 'Inverno'), ('002', 'Estate');"
            "INSERT INTO T_REGIONI (Id_Regione, Descrizione) VALUES ('009', 'Toscana'), ('008', 'Emilia-Romagna');"
            "INSERT INTO T_TipoMenu (Id_TipoMenu, Descrizione) VALUES ('020', 'Banchetto'), ('010', 'Alla carta');"
            "INSERT INTO T_TipoProdotto (Id_Tipo, Descrizione) VALUES ('300', 'Ricette base'), ('070', 'Ortaggi'),"
            " ('030', 'Carni');"
            "INSERT INTO T_SottoTipoProdotto (Id_Tipo, Id_SottoTipo, Descrizione) VALUES ('030', '020', 'Suino'),"
            " ('030', '010', 'Bovino'), ('070', '010', 'Insalate'), ('300', '010', 'Base');")
            + altro);
        ApriArchivio();
        ControlloReport& c = ControlloReport::Istanza();
        // Prints go to a PDF in the test's own path, so none reaches a printer.
        c.setDestination(ControlloReport::File);
        c.FileDestinazione = percorso(QStringLiteral("elenco.pdf"));
    }
    // The derived destructor runs before that of AmbienteStampe, so the archive is closed while
    // its environment still exists.
    ~Archivio() { ChiudiArchivio(); }
};

// Turns each entry into "name=code", so one comparison covers the texts, the codes and their
// order.
QStringList voci(const widgets::CodedCombo* c)
{
    QStringList v;
    for (int i = 0; i < c->ListCount(); ++i)
        v << widgets::itemDisplay(c->List(i)) + QLatin1Char('=') + c->Code(i);
    return v;
}

// Focus and key tests need an active window, since QApplication::focusWidget gives null without
// one. QVERIFY returns from this helper only; the caller goes on after a failure, which is still
// recorded.
void mostra(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Waits until the widget really has the focus, so that the key sent next goes where the test means
// it to. The widget must be visible and enabled, or the wait ends in a failure.
void fuoco(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), w, supporto::Attesa());
}

// What the last print asked for: the template's file name, the title and the
// formula; nothing when nothing was printed.
QStringList stampato()
{
    // ControlloReport is shared and keeps the values of the last print. Call azzeraStampa before
    // the action under test, or an earlier print is taken for the new one.
    const ControlloReport& c = ControlloReport::Istanza();
    if (c.ReportFileName.isEmpty())
        return {};
    return {QFileInfo(c.ReportFileName).fileName(), c.WindowTitle, c.SelectionFormula};
}

// The title is not cleared: stampato returns an empty list as soon as the file name is empty, so
// an old title cannot show up in a comparison.
void azzeraStampa()
{
    ControlloReport::Istanza().ReportFileName.clear();
    ControlloReport::Istanza().SelectionFormula.clear();
}

// The flags compared in commands() follow this order; the second is the stock list and the third
// the moved products.
const QStringList kVoci = {"Menu_03_01_01", "Menu_03_01_02", "Menu_03_01_03"};

} // namespace

// The dialogs fill their combos when they are built, so each test declares its Archivio first; it
// is then also destroyed last. What SelStampe prints or clears depends on G().TipoStampa, and on
// G().SottoTipoStampa for the print, which tests that run without the menu commands must set
// themselves. Results are read from ControlloReport.
class TestDialoghiElenco : public QObject {
    Q_OBJECT
private slots:
    void combosFromLookups();
    void selStampePrints_data();
    void selStampePrints();
    void backspaceClears();
    void annullaClearsItsFamilyOnly();
    void dateCheck_data();
    void dateCheck();
    void wrongDateAtStampa();
    void unreadableLookup();
    void stampeProdModes_data();
    void stampeProdModes();
    void subtypeFollowsType();
    void stampeProdDateBox();
    void commands();
};

void TestDialoghiElenco::combosFromLookups()
{
    Archivio a;
    SelStampe d;
    // By code, not by name: Creme would come before Primi classici in the alphabet, but it has
    // code 002.
    QCOMPARE(voci(d.cboCategoria), (QStringList{"Primi classici=001", "Creme=002"}));
    QCOMPARE(voci(d.cboPortata), (QStringList{"Primi piatti=040", "Ricette base=200"}));
    QCOMPARE(voci(d.cboStagione), (QStringList{"Inverno=001", "Estate=002"}));
    QCOMPARE(voci(d.cboRegione), (QStringList{"Emilia-Romagna=008", "Toscana=009"}));   // by name
    QCOMPARE(voci(d.CboTipoM), (QStringList{"Alla carta=010", "Banchetto=020"}));
    // Both combos offer the menu types, one for the menu list and one for the quotes, but each
    // keeps its own selection.
    QCOMPARE(voci(d.cboTipoMenuPrev), voci(d.CboTipoM));
    for (auto* c : {d.cboCategoria, d.cboPortata, d.cboStagione, d.cboRegione, d.CboTipoM, d.cboTipoMenuPrev}) {
        QCOMPARE(c->ListIndex(), -1);
        QVERIFY(!c->isEditable());
        QCOMPARE(c->List(0).indexOf(c->Code(0)), 100);   // the code from character 101
    }
    // Neither button is on at the start, so the first print has no condition on
    // Classificazioni.Base.
    QVERIFY(!d.optBase_1->isChecked() && !d.optBase_2->isChecked());
    QCOMPARE(d.Text1_0->maxLength(), 10);
    QCOMPARE(d.Text1_1->maxLength(), 10);
    QVERIFY(a.boxes.isEmpty());

    StampeProd p;
    QCOMPARE(voci(p.cboTipo), (QStringList{"Carni=030", "Ortaggi=070"}));   // never type 300
    // Subtypes belong to a type, so the list stays empty until one is chosen.
    QCOMPARE(p.cboStipo->ListCount(), 0);
}

void TestDialoghiElenco::selStampePrints_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("sottoTipo");
    QTest::addColumn<bool>("filtri");
    // Template, title and formula in the order stampato returns them. An empty third string is a
    // print without conditions, while an empty list means that nothing was printed.
    QTest::addColumn<QStringList>("atteso");
    QTest::newRow("complete recipes, nothing set")
        << "RIC" << "RICOMP" << false << QStringList{"ElencoRicetteC.rpt", "Elenco Completo Ricette", ""};
    QTest::newRow("summary recipes, every filter")
        << "RIC" << "RICSINT" << true
        << QStringList{"ElencoRicetteS.rpt", "Elenco Sintetico Ricette",
                       "{T_Categorie.Id_Categoria} = '002' AND {T_Portate.Id_Portata} = '200' AND "
                       "{T_Stagioni.Id_Stagione} = '002' AND {T_Regioni.Id_Regione} = '009' AND "
                       "{Classificazioni.Base} = '2' "};
    QTest::newRow("menus: only the menu type, recipe filters still selected")
        << "MENU" << "MENU" << true
        << QStringList{"ElencoMenu.rpt", "Elenco Completo Menu", "{T_TipoMenu.Id_TipoMenu} = '020' "};
    // The formula is compared character by character, so the missing space before ">=" and the
    // double spaces are part of what is expected.
    QTest::newRow("quotes, every filter")
        << "PREV" << "PREV" << true
        << QStringList{"ElencoPreventivi.rpt", "Elenco Preventivi",
                       "{T_TipoMenu.Id_TipoMenu} = '010' AND {Preventivi.DataPrev}>= Date (2024,03,01)  AND "
                       "{Preventivi.DataPrev} <= Date (2024,03,31) AND {Preventivi.Accettazione} = True  "};
    QTest::newRow("another list prints nothing") << "RIC" << "ALTRO" << true << QStringList();
}

void TestDialoghiElenco::selStampePrints()
{
    QFETCH(QString, tipo);
    QFETCH(QString, sottoTipo);
    QFETCH(bool, filtri);
    QFETCH(QStringList, atteso);
    Archivio a;
    SelStampe d;
    // Index 1 is the second entry of a combo: Creme 002, Ricette base 200, Estate 002, Toscana
    // 009. The two menu type combos get different entries, 020 and 010, so a formula built from
    // the wrong one would show.
    if (filtri) {
        d.cboCategoria->setListIndex(1);
        d.cboPortata->setListIndex(1);
        d.cboStagione->setListIndex(1);
        d.cboRegione->setListIndex(1);
        d.optBase_1->setChecked(true);
        d.optBase_2->setChecked(true);   // the other goes off
        d.CboTipoM->setListIndex(1);
        d.cboTipoMenuPrev->setListIndex(0);
        d.Text1_0->setText("01/03/2024");
        d.Text1_1->setText("31/03/2024");
        d.ChkAccettato->setChecked(true);
    }
    // Set after the dialog was built: the list to print is decided at the click, not in the
    // constructor.
    G().TipoStampa = tipo;
    G().SottoTipoStampa = sottoTipo;
    azzeraStampa();
    d.cmbStampa->click();
    QCOMPARE(stampato(), atteso);
    QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join('|')));
    QCOMPARE(ControlloReport::Istanza().ReportFileName.isEmpty(), atteso.isEmpty());
    // stampato keeps only the file name, so the folder is checked here. The test for an empty list
    // also guards atteso[0].
    if (!atteso.isEmpty())
        QCOMPARE(ControlloReport::Istanza().ReportFileName, G().Impostazioni.PercorsoArchivi + atteso[0]);
}

void TestDialoghiElenco::backspaceClears()
{
    Archivio a;
    SelStampe d;
    // 469 selects the caption and 2 the frame with the quote filters. The frame has to be shown
    // first, because a hidden box cannot take the focus.
    d.Mostra(469, 2);
    mostra(d);
    d.cboTipoMenuPrev->setListIndex(1);
    d.Text1_0->setText("01/03/2024");
    d.ChkAccettato->setChecked(true);
    // The element type is written out because pointers to different widget classes do not let the
    // compiler deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{d.cboTipoMenuPrev, d.Text1_0, d.ChkAccettato}) {
        fuoco(w);
        QTest::keyClick(w, Qt::Key_Backspace);
    }
    QCOMPARE(d.cboTipoMenuPrev->ListIndex(), -1);
    // One Backspace empties the whole date here, whereas the date box of StampeProd loses one
    // character at a time.
    QCOMPARE(d.Text1_0->text(), "");
    QVERIFY(!d.ChkAccettato->isChecked());

    // Switching to the recipe frame makes its filters able to take the focus; the window is
    // already active.
    d.Mostra(467, 0);
    d.cboCategoria->setListIndex(0);
    d.optBase_2->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{d.cboCategoria, d.optBase_2}) {
        fuoco(w);
        QTest::keyClick(w, Qt::Key_Backspace);
    }
    QCOMPARE(d.cboCategoria->ListIndex(), -1);
    // One Backspace on the chosen button leaves both off, a state that a click on either of them
    // cannot bring back.
    QVERIFY(!d.optBase_1->isChecked() && !d.optBase_2->isChecked());
    // Enter moves on
    fuoco(d.cboPortata);
    QTest::keyClick(d.cboPortata, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != d.cboPortata);

    StampeProd p;
    mostra(p);
    // The type comes first, since choosing it fills the subtypes from which the next line picks.
    p.cboTipo->setListIndex(0);
    p.cboStipo->setListIndex(0);
    fuoco(p.cboTipo);
    QTest::keyClick(p.cboTipo, Qt::Key_Backspace);
    QCOMPARE(p.cboTipo->ListIndex(), -1);
    QCOMPARE(p.cboStipo->ListCount(), 0);   // no type, no subtypes
}

void TestDialoghiElenco::annullaClearsItsFamilyOnly()
{
    Archivio a;
    SelStampe d;
    // All three families are filled, so each Annulla below can be seen to clear its own filters
    // and leave those of the lists not yet cleared.
    d.cboCategoria->setListIndex(0);
    d.optBase_1->setChecked(true);
    d.CboTipoM->setListIndex(1);
    d.cboTipoMenuPrev->setListIndex(1);
    d.Text1_0->setText("01/03/2024");
    d.Text1_1->setText("31/03/2024");
    d.ChkAccettato->setChecked(true);

    // Annulla looks at TipoStampa to know which filters to clear, so changing it between clicks is
    // enough; no frame has to be shown.
    G().TipoStampa = "PREV";
    d.cmbAnnulla->click();
    QCOMPARE(d.cboTipoMenuPrev->ListIndex(), -1);
    QVERIFY(d.Text1_0->text().isEmpty() && d.Text1_1->text().isEmpty());
    QVERIFY(!d.ChkAccettato->isChecked());
    QCOMPARE(d.cboCategoria->ListIndex(), 0);
    QVERIFY(d.optBase_1->isChecked());
    QCOMPARE(d.CboTipoM->ListIndex(), 1);

    G().TipoStampa = "MENU";
    d.cmbAnnulla->click();
    QCOMPARE(d.CboTipoM->ListIndex(), -1);
    QCOMPARE(d.cboCategoria->ListIndex(), 0);

    G().TipoStampa = "RIC";
    d.cmbAnnulla->click();
    QCOMPARE(d.cboCategoria->ListIndex(), -1);
    QVERIFY(!d.optBase_1->isChecked());

    StampeProd p;
    p.setTestMenu("M");
    p.cboTipo->setListIndex(0);
    p.cboStipo->setListIndex(1);
    p.Text1->setText("30/06/2024");
    p.Check1->setChecked(true);
    p.cmbAnnulla->click();
    QCOMPARE(p.cboTipo->ListIndex(), -1);
    // Clearing the type empties the subtype list as well, not just its selection.
    QCOMPARE(p.cboStipo->ListCount(), 0);
    QVERIFY(p.Text1->text().isEmpty());
    QVERIFY(!p.Check1->isChecked());
    QVERIFY(a.boxes.isEmpty());
}

void TestDialoghiElenco::dateCheck_data()
{
    QTest::addColumn<bool>("prodotti");
    // scritto is typed into the box, dopo is the text expected once the focus has left it, and
    // rifiutata says whether the message must come up.
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QString>("dopo");
    QTest::addColumn<bool>("rifiutata");
    // The day comes first and a two-digit year is completed: 5/3/24 becomes 5 March 2024.
    QTest::newRow("quotes: short date rewritten") << false << "5/3/24" << "05/03/2024" << false;
    QTest::newRow("quotes: empty box not checked") << false << "" << "" << false;
    // A rejected date stays as it was typed, so that the user can correct it.
    QTest::newRow("quotes: no such day") << false << "31/02/2024" << "31/02/2024" << true;
    QTest::newRow("products: short date rewritten") << true << "30/6/24" << "30/06/2024" << false;
    // With the day first, 13 is the month and the date is refused; it is not turned round into 13
    // December.
    QTest::newRow("products: no such month") << true << "12/13/2024" << "12/13/2024" << true;
}

void TestDialoghiElenco::dateCheck()
{
    QFETCH(bool, prodotti);
    QFETCH(QString, scritto);
    QFETCH(QString, dopo);
    QFETCH(bool, rifiutata);
    Archivio a;
    // The common base class lets one pointer own either dialog. box and altro belong to the dialog
    // and are not deleted here.
    std::unique_ptr<FinestraLavoro> w;
    QLineEdit* box = nullptr;
    QWidget* altro = nullptr;
    if (prodotti) {
        auto* p = new StampeProd;
        p->setTestMenu("M");
        w.reset(p);
        box = p->Text1;
        altro = p->cboTipo;
    } else {
        auto* d = new SelStampe;
        d->Mostra(469, 2);
        w.reset(d);
        box = d->Text1_1;
        altro = d->cboTipoMenuPrev;
    }
    mostra(*w);
    fuoco(box);
    QTest::keyClicks(box, scritto);
    // The date is checked as the box loses the focus. fuoco is not used for this step: after a
    // rejected date the focus goes back to the box, and waiting for it on altro would fail.
    altro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QCOMPARE(box->text(), dopo);
    // the invalid-date message of both dialogs (code 16, entry 18)
    QCOMPARE(a.testi(), rifiutata ? QStringList{"E18"} : QStringList());
    if (rifiutata)
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, supporto::Attesa());
}

void TestDialoghiElenco::wrongDateAtStampa()
{
    Archivio a;
    // a date put in and printed without leaving the box (Alt+S, a paste)
    {
        SelStampe d;
        G().TipoStampa = "PREV";
        G().SottoTipoStampa = "PREV";
        d.Mostra(469, 2);
        mostra(d);
        fuoco(d.Text1_0);
        // setText puts the date in without key presses, and the focus stays in the box, so the
        // check on leaving it has not run.
        d.Text1_0->setText("1/3/24");
        azzeraStampa();
        // The slot is called directly, so the focus does not move and the check must come from the
        // print itself.
        d.cmbStampa_Click();
        QCOMPARE(d.Text1_0->text(), "01/03/2024");
        // Only the first date is set, so the formula has the lower limit alone and no AND.
        QCOMPARE(stampato().value(2), "{Preventivi.DataPrev}>= Date (2024,03,01)  ");

        // The next line replaces this text; the print sees only "3x/03/2024".
        d.Text1_1->setText("31/3");
        d.Text1_1->setText("3x/03/2024");
        azzeraStampa();
        d.cmbStampa_Click();
        QCOMPARE(stampato(), QStringList());
        QCOMPARE(a.testi(), QStringList{"E18"});
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), d.Text1_1, supporto::Attesa());

        // a click on Stampa from the wrong box: the message once, nothing printed
        a.boxes.clear();
        fuoco(d.Text1_1);
        // Both leaving the box and the click can lead to the date check, yet a single message is
        // expected for the two together.
        d.cmbStampa->setFocus();          // leaving the box
        d.cmbStampa->click();
        QCOMPARE(stampato(), QStringList());
        QCOMPARE(a.testi(), QStringList{"E18"});
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), d.Text1_1, supporto::Attesa());
        QCOMPARE(d.Text1_1->text(), "3x/03/2024");
    }
    {
        // The block above has ended and its SelStampe is gone, so the message counted below can
        // only come from StampeProd.
        a.boxes.clear();
        StampeProd p;
        p.setTestMenu("M");
        mostra(p);
        p.Text1->setText("32/01/2024");
        azzeraStampa();
        p.cmbStampa_Click();
        QCOMPARE(stampato(), QStringList());
        QCOMPARE(a.testi(), QStringList{"E18"});
        // the hidden date counts only in "M"
        a.boxes.clear();
        // Text1 still holds 32/01/2024. In this mode the date is neither checked nor used, so the
        // list prints with an empty formula.
        p.setTestMenu("A");
        p.cmbStampa_Click();
        QCOMPARE(stampato(), (QStringList{"ElencoProdArchivio.rpt", "Elenco Prodotti in Archivio", ""}));
        QVERIFY(a.boxes.isEmpty());
    }
}

void TestDialoghiElenco::unreadableLookup()
{
    // With the table gone, the query for the seasons fails while the dialog is being built.
    Archivio a("DROP TABLE T_Stagioni;");
    SelStampe d;
    QCOMPARE(a.boxes.size(), 1);                   // the standard error box
    QCOMPARE(a.boxes[0].stile & 0x70, 16);         // critical
    QCOMPARE(d.cboStagione->ListCount(), 0);
    // One failed lookup must not stop the others: regions and menu types are loaded after the
    // seasons and still have their two entries each.
    QCOMPARE(d.cboRegione->ListCount(), 2);        // the loaders after it still run
    QCOMPARE(d.cboTipoMenuPrev->ListCount(), 2);
    // the dialog works on with what it could read
    G().TipoStampa = "MENU";
    G().SottoTipoStampa = "MENU";
    d.CboTipoM->setListIndex(0);
    azzeraStampa();
    d.cmbStampa->click();
    QCOMPARE(stampato().value(2), "{T_TipoMenu.Id_TipoMenu} = '010' ");
    // Still the one box from building the dialog: the print added none.
    QCOMPARE(a.boxes.size(), 1);
}

void TestDialoghiElenco::stampeProdModes_data()
{
    QTest::addColumn<QString>("modo");
    // Whether the date, its panel and the check box are visible in this mode.
    QTest::addColumn<bool>("movimenti");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QStringList>("atteso");
    QTest::newRow("A") << "A" << false << "E404"
                       << QStringList{"ElencoProdArchivio.rpt", "Elenco Prodotti in Archivio",
                                      "{Prodotti.Id_Tipo} = '030' AND {Prodotti.Id_SottoTipo} = '020' "};
    // The date and the check box are filled in for this mode too, but the formula must leave them
    // out and ask for a stock other than zero instead.
    QTest::newRow("G") << "G" << false << "E405"
                       << QStringList{"ElencoProdGiacMag.rpt", "Elenco Prodotti Giacenti a Magazzino",
                                      "{Prodotti.Id_Tipo} = '030' AND {Prodotti.Id_SottoTipo} = '020' AND "
                                      "{Prodotti_Ext.ext_Giacenza} <> 0  "};
    QTest::newRow("M") << "M" << true << "E406"
                       << QStringList{"ElencoProdMovMag.rpt", "Elenco Prodotti Movimentati a Magazzino",
                                      "{Prodotti.Id_Tipo} = '030' AND {Prodotti.Id_SottoTipo} = '020' AND "
                                      "{Movimenti.M_DataScadenza} <= Date (2024,06,30) AND "
                                      "{Prodotti_Ext.ext_Giacenza} < {Prodotti_Ext.ext_QuantitaScM} "};
    // The letter counts with its case. The fields are expected to be visible because the window
    // was in "M" just before and an unknown value leaves them as they were.
    QTest::newRow("another value prints nothing") << "m" << true << "" << QStringList();
}

void TestDialoghiElenco::stampeProdModes()
{
    QFETCH(QString, modo);
    QFETCH(bool, movimenti);
    QFETCH(QString, titolo);
    QFETCH(QStringList, atteso);
    Archivio a;
    StampeProd p;
    // Starting from "M" makes the next call a real switch: for "A" and "G" the date fields must be
    // hidden again.
    p.setTestMenu("M");
    p.setTestMenu(modo);
    // The mode cannot be read back through TestMenu, which gives an empty string even after it was
    // set.
    QCOMPARE(p.TestMenu(), "");
    // isVisible is true only when the window itself is shown, so this comes before the checks on
    // the fields.
    mostra(p);
    QCOMPARE(p.Text1->isVisible(), movimenti);
    QCOMPARE(p.pnl1_0->isVisible(), movimenti);
    QCOMPARE(p.Check1->isVisible(), movimenti);
    if (!titolo.isEmpty())
        QCOMPARE(p.windowTitle(), titolo);
    // The first type is Carni 030 and its second subtype Suino 020, the two codes in the expected
    // formulas.
    p.cboTipo->setListIndex(0);
    p.cboStipo->setListIndex(1);
    p.Text1->setText("30/06/2024");
    p.Check1->setChecked(true);
    azzeraStampa();
    p.cmbStampa->click();
    QCOMPARE(stampato(), atteso);
    QVERIFY(a.boxes.isEmpty());
}

void TestDialoghiElenco::subtypeFollowsType()
{
    Archivio a;
    StampeProd p;
    p.cboTipo->setListIndex(0);
    QCOMPARE(voci(p.cboStipo), (QStringList{"Bovino=010", "Suino=020"}));
    QCOMPARE(p.cboStipo->ListIndex(), -1);
    p.cboStipo->setListIndex(1);
    // Suino was chosen under Carni. With Ortaggi the list is filled again and nothing is selected,
    // so a subtype of the old type cannot get into the formula.
    p.cboTipo->setListIndex(1);
    QCOMPARE(voci(p.cboStipo), (QStringList{"Insalate=010"}));
    QCOMPARE(p.cboStipo->ListIndex(), -1);
    p.cboTipo->setListIndex(-1);
    QCOMPARE(p.cboStipo->ListCount(), 0);
}

void TestDialoghiElenco::stampeProdDateBox()
{
    Archivio a;
    StampeProd p;
    p.setTestMenu("M");
    mostra(p);
    fuoco(p.Text1);
    // Only digits and slashes get in: without a, the full stop, the hyphen and b, the keys leave
    // 30/06/24.
    QTest::keyClicks(p.Text1, "3a0/.06-/2b4");
    QCOMPARE(p.Text1->text(), "30/06/24");
    QTest::keyClick(p.Text1, Qt::Key_Backspace);
    QCOMPARE(p.Text1->text(), "30/06/2");
    QTest::keyClick(p.Text1, Qt::Key_Backspace);
    QCOMPARE(p.Text1->text(), "30/06/");
}

void TestDialoghiElenco::commands()
{
    Archivio a;
    // The command registry is shared by the whole program, so it is emptied before Registra fills
    // it with the print commands.
    shell::Registro::istanza().svuota();
    printing::Registra();
    {
        Main m;
        m.resize(1000, 700);
        m.show();
        m.ConfiguraTasti_Menu(13);   // the quote list, on as at start-up
        // Reads the three commands anew at each call, so the state can be compared after every
        // step.
        auto abilitate = [&] {
            QList<bool> b;
            for (const QString& v : kVoci)
                b << m.Voce(v)->isEnabled();
            return b;
        };
        QCOMPARE(abilitate(), (QList<bool>{true, true, true}));
        for (const char* v : {"Menu_03_02_01", "Menu_03_02_03", "Menu_03_03_01", "Menu_03_07_01"})
            QVERIFY(m.Voce(v)->isEnabled());

        // the stock list from the toolbar's drop-down entry
        m.Toolbar1_ButtonMenuClick("Stampe", "StampaElencoProdGia");
        QWidget* w = nullptr;
        // FormAperta looks for an open window by its class name and hands it back through the
        // second argument, which can be left out when only the answer matters.
        QVERIFY(FormAperta("StampeProd", &w));
        auto* p = qobject_cast<StampeProd*>(w);
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), "E405");
        // Inside the MDI area the parent of a dialog is its subwindow, so position and closing go
        // through parentWidget.
        QCOMPARE(p->parentWidget()->pos(), QPoint(0, 0));
        // While the window is open in one mode, only the command for that mode stays enabled.
        QCOMPARE(abilitate(), (QList<bool>{false, true, false}));
        p->cboTipo->setListIndex(1);
        // the moved products: the same window switched, its selection kept
        QVERIFY(m.EseguiVoce("Menu_03_01_03"));
        // Getting the same pointer back shows that the open window was reused; the count of one
        // subwindow below confirms it.
        QCOMPARE(ApriStampeProd("M"), p);
        QCOMPARE(p->windowTitle(), "E406");
        QCOMPARE(p->cboTipo->ListIndex(), 1);
        QCOMPARE(abilitate(), (QList<bool>{false, false, true}));
        QCOMPARE(m.AreaMdi()->subWindowList().size(), 1);

        // the list dialog: caption, frame, focus
        QVERIFY(m.EseguiVoce("Menu_03_03_01"));
        QVERIFY(FormAperta("SelStampe", &w));
        auto* s = qobject_cast<SelStampe*>(w);
        QCOMPARE(s->windowTitle(), "E468");
        QCOMPARE(G().TipoStampa, "MENU");
        QCOMPARE(G().SottoTipoStampa, "MENU");
        // isVisibleTo asks whether the frame would show if the dialog did, so the answer does not
        // depend on the dialog being on the screen.
        QVERIFY(!s->Frame1_0->isVisibleTo(s) && s->Frame1_1->isVisibleTo(s) && !s->Frame1_2->isVisibleTo(s));
        QCOMPARE(s->parentWidget()->pos(), QPoint(0, 0));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), s->CboTipoM, supporto::Attesa());
        struct Caso {
            const char* voce;
            const char* tipo;
            const char* sottoTipo;
            const char* titolo;
            int frame;
        };
        // The same SelStampe is switched from list to list: s stays valid through the loop, and
        // the caption, the globals and the frame must change with each command.
        for (const Caso& c : {Caso{"Menu_03_02_01", "RIC", "RICOMP", "E467", 0},
                              Caso{"Menu_03_02_03", "RIC", "RICSINT", "E466", 0},
                              Caso{"Menu_03_07_01", "PREV", "PREV", "E469", 2}}) {
            QVERIFY(m.EseguiVoce(c.voce));
            QCOMPARE(G().TipoStampa, c.tipo);
            QCOMPARE(G().SottoTipoStampa, c.sottoTipo);
            QCOMPARE(s->windowTitle(), c.titolo);
            const QList<QFrame*> frames = {s->Frame1_0, s->Frame1_1, s->Frame1_2};
            for (int i = 0; i < 3; ++i)
                QCOMPARE(frames[i]->isVisibleTo(s), i == c.frame);
        }
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), s->cboTipoMenuPrev, supporto::Attesa());
        // One StampeProd and one SelStampe, after six commands and a direct call.
        QCOMPARE(m.AreaMdi()->subWindowList().size(), 2);

        // closing the list dialog enables the three product lists
        s->parentWidget()->close();
        // The window may go only once events are processed, hence the wait. s must not be used
        // after this point.
        QTRY_VERIFY_WITH_TIMEOUT(!FormAperta("SelStampe"), supporto::Attesa());
        // All three are enabled again although StampeProd is still open in mode "M".
        QCOMPARE(abilitate(), (QList<bool>{true, true, true}));
        // The window that is still open changes mode, and the other two commands go off again.
        QVERIFY(m.EseguiVoce("Menu_03_01_01"));
        QCOMPARE(abilitate(), (QList<bool>{true, false, false}));
        p->parentWidget()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!FormAperta("StampeProd"), supporto::Attesa());
        QCOMPARE(abilitate(), (QList<bool>{true, true, true}));
        QVERIFY(a.boxes.isEmpty());
    }
    // Main has been destroyed at the end of the block, so the registry is emptied only when no
    // window uses it any more.
    shell::Registro::istanza().svuota();
}

QTEST_MAIN(TestDialoghiElenco)
#include "tst_dialoghielenco.moc"
