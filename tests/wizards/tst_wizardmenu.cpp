// The menu wizard window offscreen: its opening, the step checks of the two
// header pages, the forward and back moves with their button states, the
// food-cost default, the key filters of the numeric boxes, the course lists
// and their arrows, the refusal of a recipe and a product of one id, the
// cancel and the close box, a failed save that keeps every entry, and the
// whole road from File > Nuovo to the menu editor showing the new menu.

#include "ArchivioWizardMenuProva.h"

#include "menus/Menu.h"
#include "menus/Registra.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"
#include "services/CasellaNumero.h"
#include "services/Finestre.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "shell/Comandi.h"
#include "shell/Main.h"
#include "support/Mouse.h"
#include "wizards/Registra.h"
#include "wizards/frmWizardMenu.h"
#include "support/Attese.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

using namespace wizards;

namespace {
// The archive the tests that only read share; a test that writes to the
// archive or changes its tables has one of its own.
std::unique_ptr<ArchivioWizardMenuProva> g_condiviso;

// The ground every test stands on, built first in the test body: it picks the archive, points the
// program at it and puts the settings back to known values, so what one test changed there does
// not reach the next.
struct Ambiente {
    // Null when the test uses the shared archive. Declared before the reference below because
    // members are initialised in declaration order and the reference is bound to what this one
    // holds.
    std::unique_ptr<ArchivioWizardMenuProva> proprio;
    ArchivioWizardMenuProva& a;
    // Stands in for the message boxes: a test reads from it how many were shown, their texts and
    // style, and queues the answers to questions in it beforehand.
    BoxRegistrati box;
    // Pass true whenever the test stores a menu, drops a table or changes a row. With false the
    // archive is the one initTestCase made, so it must exist by then.
    explicit Ambiente(bool archivioProprio = false)
        : proprio(archivioProprio ? std::make_unique<ArchivioWizardMenuProva>() : nullptr)
        , a(proprio ? *proprio : *g_condiviso)
    {
        G().DB = a.db();
        ArchivioWizardMenuProva::Messaggi();
        // The whole record is replaced before single fields are set, so a field not named here has
        // its default value whatever the test before left in it.
        G().Impostazioni = RecordImpostazioni{};
        // The food-cost setting the wizard offers on page 1; the tests expect it there as "32,5"
        // and in the stored lines as 32.5.
        G().Impostazioni.DoruVaze = 32.5;
        G().Impostazioni.WizardMenu = -1;
        G().DatiCaricati = true;
        G().UscitaInCorso = false;
        G().ModalitaCopia = false;
    }
    ~Ambiente()
    {
        // With an archive of its own the reference to it dangles from here on, so nothing after
        // this line may go through it.
        proprio.reset();
        // The program is handed back the shared archive, or an empty database object when that one
        // is already gone, and so is not left with the handle of the archive just dropped.
        G().DB = g_condiviso ? g_condiviso->db() : dao::Database();
    }
};

// Owns a wizard and reaches its controls by object name, so the tests can drive it as a user would
// without access to its private parts.
struct Wizard {
    std::unique_ptr<frmWizardMenu> w;
    // With false the wizard is built but not shown: for the test whose loading fails, and for
    // CompilaEFine, which puts another wizard in its place.
    explicit Wizard(bool mostra = true)
        : w(std::make_unique<frmWizardMenu>())
    {
        if (!mostra)
            return;
        w->show();
        // Focus and typed keys reach the controls of an active window, so the constructor waits
        // for the activation before the test goes on. A timeout only warns: tests that do not
        // depend on the focus can still pass.
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("wizard not active");
    }
    template <class T>
    T* c(const char* nome) const
    {
        // The search goes through all levels of children and matches type and name together, so a
        // control of the right name but another class is also reported as missing.
        T* x = w->findChild<T*>(QLatin1String(nome));
        // A wrong name is a mistake in the test or a renamed control, not a result to compare:
        // qFatal ends the whole run instead of letting a null pointer travel on.
        if (!x)
            qFatal("no control %s", nome);
        return x;
    }
    QLineEdit* txt(const char* nome) const { return c<QLineEdit>(nome); }
    QPushButton* cmd(const char* nome) const { return c<QPushButton>(nome); }
    widgets::CodedCombo* cboMenu() const { return c<widgets::CodedCombo>("cboMenu"); }
    // 1 gives the first option and every other number the second, so a caller that wants neither
    // must not call this at all, as passoZero does with 0.
    QRadioButton* opt(int i) const { return c<QRadioButton>(i == 1 ? "optGram_1" : "optGram_2"); }
    // Page 0 filled: a description, the type of that code, the weights.
    void testata(const QString& codice = QStringLiteral("020"), int grammatura = 2)
    {
        // Written by code, so it does not pass through the key handling; the description needs
        // none to count as filled.
        txt("txtDescr")->setText(QStringLiteral("Pranzo di nozze"));
        // A code that is not in the list gives -1, which leaves the combo without a choice and so
        // page 0 incomplete.
        cboMenu()->setListIndex(CercaCodice(codice));
        // A click and not setChecked: only the click also emits clicked, as it does under the
        // user's mouse.
        opt(grammatura)->click();
    }
    // Row of the type with that code, or -1. The list is ordered by description, so a row number
    // cannot be worked out from the code.
    int CercaCodice(const QString& codice) const
    {
        for (int i = 0; i < cboMenu()->ListCount(); ++i)
            if (cboMenu()->Code(i) == codice)
                return i;
        return -1;
    }
    // Selects the available item of that description and moves it down.
    bool scegli(int corso, const QString& descrizione)
    {
        // Side 0 of a course is its available list, side 1 the chosen one.
        QListWidget* l = w->Lista(corso, 0);
        // The item text holds more than the name, so the description is parsed out of it and
        // compared whole; the first match wins.
        for (int i = 0; i < l->count(); ++i)
            if (LeggiCandidato(l->item(i)->text()).descrizione == descrizione) {
                l->setCurrentRow(i);
                // The arrow works on the selected row, hence the selection just before. Its number
                // comes from the course table because the order of up and down is not the same in
                // every course. The handler is called directly, so the course's page need not be
                // the one shown.
                w->SSSuGiu_Click(CorsiWizardMenu()[corso].giu);
                // Leaves at once: the move has changed the list this loop is walking.
                return true;
            }
        // Nothing was moved. Callers wrap the call in QVERIFY so that a missing dish fails there
        // and not in a later count.
        return false;
    }
    QString titolo() const { return w->windowTitle(); }
};

// The items of a list in row order, each cut by Breve to its kind and name, such as "R:Zucchine"
// or "P:Asiago stagionato", so that one comparison checks both content and order.
QStringList Testi(QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << Breve(l->item(i)->text());
    return r;
}
} // namespace

// Qt Test runs the private slots in the order they are declared; a slot with a _data twin runs
// once for each row of it, and each run builds its own environment and wizard.
class TstWizardMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { g_condiviso = std::make_unique<ArchivioWizardMenuProva>(); }
    // Dropped here, while the application object still exists; left to the global's own destructor
    // it would go only after main had returned.
    void cleanupTestCase() { g_condiviso.reset(); }
    void apertura();
    void misure();
    void listaIlleggibile();
    void passoZero_data();
    void passoZero();
    void passoUno_data();
    void passoUno();
    void avantiEIndietro();
    void percentualePredefinita();
    void tastiNumerici_data();
    void tastiNumerici();
    void incollaCifre_data();
    void incollaCifre();
    void cifraRifiutata_data();
    void cifraRifiutata();
    void invioSpostaIlFuoco();
    void frecceESpostamenti();
    void doppioClic();
    void immaginiFrecce();
    void coloriFuoco_data();
    void coloriFuoco();
    void ricettaEProdottoStessoNumero_data();
    void ricettaEProdottoStessoNumero();
    void chiusuraRifiutata();
    void annulla_data();
    void annulla();
    void salvataggioFallitoTieneTutto();
    void daFileNuovoAlMenu_data();
    void daFileNuovoAlMenu();
    void dallaRadiceDelMenu();
    void annullaDaFileNuovo();
    void righeComeDallEditor();
};

void TstWizardMenu::apertura()
{
    Ambiente e;
    Wizard z;
    QVERIFY(z.w->Caricato());
    QCOMPARE(z.w->PaginaCorrente(), 0);
    QCOMPARE(z.titolo(), QStringLiteral("Pagina 0"));
    // Three types in the archive's table; the two codes checked next fix the ends of the order,
    // and no type is chosen beforehand.
    QCOMPARE(z.cboMenu()->ListCount(), 3);
    QCOMPARE(z.cboMenu()->Code(0), QStringLiteral("010"));   // by description
    QCOMPARE(z.cboMenu()->Code(2), QStringLiteral("030"));
    QCOMPARE(z.cboMenu()->ListIndex(), -1);
    // With nothing entered only Annulla can be used: Avanti waits for page 0 to be complete,
    // Indietro has no page before it and Fine also needs the covers of page 1.
    QVERIFY(!z.cmd("cmdAvanti")->isEnabled());
    QVERIFY(!z.cmd("cmdIndietro")->isEnabled());
    QVERIFY(!z.cmd("cmdFine")->isEnabled());
    QVERIFY(z.cmd("cmdAnnulla")->isEnabled());
    // No option is preset, so the user has to choose one before leaving the page.
    QVERIFY(!z.opt(1)->isChecked() && !z.opt(2)->isChecked());
    // The focus may arrive a little after the window is shown, so it is awaited and not read once.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(z.txt("txtDescr")), supporto::Attesa());
    // The lists are filled at the opening, not when their page is reached: course 6 already has
    // its four dishes while page 0 is showing.
    QCOMPARE(z.w->Lista(6, 0)->count(), 4);
    QCOMPARE(z.w->Lista(6, 1)->count(), 0);
    auto* gruppi = z.c<QListWidget>("lstGruppi");
    QCOMPARE(gruppi->count(), 15);
    // Asked relative to the wizard, so the answer does not depend on whether the window itself is
    // on screen.
    QVERIFY(!gruppi->isVisibleTo(z.w.get()));
    QCOMPARE(z.w->Lista(0, 0)->font().pointSizeF(), 9.75);
    QCOMPARE(z.w->Lista(0, 0)->selectionMode(), QAbstractItemView::SingleSelection);
    // An override cursor still set here would mean that the loading put up a waiting pointer and
    // did not take it back.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(e.box.conta(), 0);
}

// The dialog takes the width the screen gives it for the recipes' names
// (the design's 433 px cut them): every page's lists stretch with it inside
// their page, the arrows stay between the lists' middle and the buttons at
// the bottom keep to the right edge.
void TstWizardMenu::misure()
{
    Ambiente e;
    Wizard z;
    const QRect schermo = z.w->screen()->availableGeometry();
    const int largo = z.w->width();
    // At least 700 px, or the screen less 40 where that is smaller, and never wider than the
    // screen. On a screen 640 wide the floor is 600; on one of 1920 it is 700.
    QVERIFY2(largo >= qMin(700, schermo.width() - 40) && largo <= schermo.width(),
             qPrintable(QStringLiteral("%1 px on a screen of %2").arg(largo).arg(schermo.width())));
    for (int corso = 0; corso < wizards::kCorsi; ++corso)
        for (int e = 0; e < 2; ++e) {
            // The inner e is the side of the course, 0 or 1, and hides the environment of the same
            // name until the loop ends.
            const QListWidget* l = z.w->Lista(corso, e);
            const QRect g = l->geometry();
            // The geometry is relative to the page that holds the list. QRect::right() is the last
            // pixel inside, so it must stay strictly below the page's width. The 24 px are what
            // the margins of both sides may take together.
            QVERIFY2(g.left() >= 0 && g.right() < l->parentWidget()->width() && g.width() >= largo - 24,
                     qPrintable(QStringLiteral("%1: %2 to %3 in %4").arg(l->objectName()).arg(g.left()).arg(g.right()).arg(largo)));
        }
    // Found by the prefix of their names, so arrows added later under the same scheme are measured
    // too.
    for (const QPushButton* freccia : z.w->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^SSSuGiu_")))) {
        const int mezzo = freccia->parentWidget()->width() / 2;
        // The arrows of a course sit around the middle, not on it, which is why the centre of each
        // may be up to 59 px away from it.
        QVERIFY2(qAbs(freccia->geometry().center().x() - mezzo) < 60, qPrintable(freccia->objectName()));
    }
    // Annulla stands for the row of buttons: its right edge must lie within the last 24 px of the
    // dialog, so it has to move when the dialog widens.
    const QRect annulla = z.cmd("cmdAnnulla")->geometry();
    QVERIFY2(annulla.right() < largo && annulla.right() >= largo - 24,
             qPrintable(QStringLiteral("Annulla ends at %1 in %2").arg(annulla.right()).arg(largo)));
    QCOMPARE(e.box.conta(), 0);
}

void TstWizardMenu::listaIlleggibile()
{
    // An archive of its own, because the table dropped below would be missing for every later
    // test.
    Ambiente e(true);
    // Dropped before the wizard is built, since the constructor is what reads the lists.
    QVERIFY(supporto::EseguiGrezzo(e.a.db(), QStringLiteral("DROP TABLE T_SottoTipoProdotto")));
    Wizard z(false);
    // The constructor reports the failure through Caricato and one message. The dialog object
    // still exists, so whoever runs it gets a refusal from exec instead of an empty wizard.
    QVERIFY(!z.w->Caricato());
    QCOMPARE(e.box.conta(), 1);
    QVERIFY(e.box.testo().startsWith(QStringLiteral("#001\n")));
    // It does not open, and the pointer is back.
    QCOMPARE(z.w->exec(), int(QDialog::Rejected));
    // The failed load must restore the pointer as well: an early way out of the constructor would
    // otherwise leave the waiting cursor over the whole program.
    QVERIFY(!QApplication::overrideCursor());
}

void TstWizardMenu::passoZero_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("grammatura");
    QTest::addColumn<bool>("avanti");
    // Each row after the two complete ones takes away a single requirement, so a failure names the
    // check that was lost.
    QTest::newRow("completa banchetto") << "Nozze" << "020" << 2 << true;
    QTest::newRow("completa alla carta") << "Nozze" << "010" << 1 << true;
    // Three spaces count as no description.
    QTest::newRow("solo spazi") << "   " << "020" << 2 << false;
    // An empty code here means that the combo is not touched and stays at -1.
    QTest::newRow("senza tipo") << "Nozze" << "" << 2 << false;
    // 0 means that neither option is clicked.
    QTest::newRow("senza grammatura") << "Nozze" << "020" << 0 << false;
}

void TstWizardMenu::passoZero()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, tipo);
    QFETCH(int, grammatura);
    QFETCH(bool, avanti);
    Ambiente e;
    Wizard z;
    z.txt("txtDescr")->setText(descrizione);
    if (!tipo.isEmpty())
        z.cboMenu()->setListIndex(z.CercaCodice(tipo));
    if (grammatura)
        z.opt(grammatura)->click();
    QCOMPARE(z.cmd("cmdAvanti")->isEnabled(), avanti);
    // Fine stays off even when page 0 is complete, because the covers on page 1 are still missing.
    QVERIFY(!z.cmd("cmdFine")->isEnabled());
}

void TstWizardMenu::passoUno_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("coperti");
    QTest::addColumn<bool>("passa");
    // Type 010 and type 020 follow the same rule for the covers: any whole number above zero
    // passes.
    QTest::newRow("8 coperti") << "020" << "8" << true;
    QTest::newRow("8 coperti alla carta") << "010" << "8" << true;
    // Zero is a text the box accepts, so the step check has to refuse it by value.
    QTest::newRow("zero") << "020" << "0" << false;
    QTest::newRow("vuoto") << "020" << "" << false;
    // Texts the box would not take, written by code, enable nothing either.
    QTest::newRow("negativo") << "020" << "-5" << false;
    QTest::newRow("decimale") << "020" << "1,5" << false;
}

void TstWizardMenu::passoUno()
{
    QFETCH(QString, tipo);
    QFETCH(QString, coperti);
    QFETCH(bool, passa);
    Ambiente e;
    Wizard z;
    z.testata(tipo);
    // The handler is called directly; page 0 is complete at this point, so the wizard stands on
    // page 1 afterwards.
    z.w->cmdAvanti_Click();
    // VAT and food cost are emptied, the latter just filled with the default, to show that the
    // buttons depend on the covers and not on these two.
    z.txt("txtIva")->clear();
    z.txt("txtDoruVaze")->clear();
    // A good value first. The box starts empty, and setting an empty text on it again would emit
    // no change; this way each row makes a real change, and the refused ones must turn the buttons
    // off again.
    z.txt("txtNumPorz")->setText(QStringLiteral("5"));
    z.txt("txtNumPorz")->setText(coperti);
    QCOMPARE(z.cmd("cmdAvanti")->isEnabled(), passa);
    QCOMPARE(z.cmd("cmdFine")->isEnabled(), passa);
    // Removing the description disables both, Fine included.
    if (passa) {
        // Going back does not recompute Fine from page 0 alone: it stays on because the covers are
        // still valid.
        z.w->cmdIndietro_Click();
        QVERIFY(z.cmd("cmdFine")->isEnabled());
        z.txt("txtDescr")->clear();
        QVERIFY(!z.cmd("cmdAvanti")->isEnabled());
        QVERIFY(!z.cmd("cmdFine")->isEnabled());
    }
}

void TstWizardMenu::avantiEIndietro()
{
    Ambiente e;
    Wizard z;
    z.testata();
    QPushButton* avanti = z.cmd("cmdAvanti");
    QPushButton* indietro = z.cmd("cmdIndietro");
    // Avanti holds the focus before the click, so the check below sees the wizard move it to the
    // covers.
    avanti->setFocus();
    avanti->click();
    QCOMPARE(z.w->PaginaCorrente(), 1);
    QCOMPARE(z.titolo(), QStringLiteral("Pagina 1"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(z.txt("txtNumPorz")));
    // Page 1 opens with its covers empty, so Avanti goes off until they are written.
    QVERIFY(!avanti->isEnabled());
    QVERIFY(indietro->isEnabled());
    // The button has lost the focus, so it must be back to the ordinary button colour of the
    // application.
    QCOMPARE(avanti->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
    // Enough to unlock all the pages that follow: the course pages ask for nothing.
    z.txt("txtNumPorz")->setText(QStringLiteral("8"));
    // Forward page by page: one page each time, its caption, the buttons of
    // the table.
    for (int p = 2; p <= 16; ++p) {
        avanti->click();
        QCOMPARE(z.w->PaginaCorrente(), p);
        QCOMPARE(z.titolo(), QStringLiteral("Pagina %1").arg(p));
        // Page 16 is the last, so Avanti goes off there, while Fine can be used on each page from
        // 2 on.
        QCOMPARE(avanti->isEnabled(), p < 16);
        QVERIFY(indietro->isEnabled());
        QVERIFY(z.cmd("cmdFine")->isEnabled());
        // Counts the page frames that are really visible. Exactly one must be, so a page left
        // showing under the next one is caught even when number and title are right.
        int visibili = 0;
        for (int k = 0; k < kPagine; ++k)
            visibili += z.w->findChild<QFrame*>(QStringLiteral("frame_%1").arg(k))->isVisible();
        QCOMPARE(visibili, 1);
    }
    // Back again: Avanti comes back on page 15, the pages 5 to 14 leave it.
    indietro->setFocus();
    // Indietro keeps the focus down to page 1. At page 0 it is disabled, and the focus has to land
    // on the description.
    for (int p = 15; p >= 0; --p) {
        indietro->click();
        QCOMPARE(z.w->PaginaCorrente(), p);
        QCOMPARE(z.titolo(), QStringLiteral("Pagina %1").arg(p));
        QVERIFY(avanti->isEnabled());
        QCOMPARE(indietro->isEnabled(), p > 0);
        if (p > 0)
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(indietro));
        QCOMPARE(indietro->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(z.txt("txtDescr")));
    // Fine keeps the state the page-1 check left.
    QVERIFY(z.cmd("cmdFine")->isEnabled());
    // A missing caption keeps the one before.
    G().TestiMessaggi[447].clear();
    // Three clicks lead from page 0 to page 3, whose caption was just emptied: page 3 therefore
    // still shows the title of page 2. The covers entered earlier let the wizard through page 1.
    avanti->click();
    avanti->click();
    avanti->click();
    QCOMPARE(z.w->PaginaCorrente(), 3);
    QCOMPARE(z.titolo(), QStringLiteral("Pagina 2"));
}

void TstWizardMenu::percentualePredefinita()
{
    Ambiente e;
    Wizard z;
    z.testata();
    QLineEdit* dv = z.txt("txtDoruVaze");
    z.w->cmdAvanti_Click();
    // The setting 32.5 written with a decimal comma, the form in which the user types it.
    QCOMPARE(dv->text(), QStringLiteral("32,5"));
    // Typed: kept after going back and forward.
    dv->setText(QStringLiteral("28"));
    z.w->cmdIndietro_Click();
    z.w->cmdAvanti_Click();
    QCOMPARE(dv->text(), QStringLiteral("28"));
    // Emptied: the setting again. Blanks: left alone.
    dv->clear();
    z.w->cmdIndietro_Click();
    z.w->cmdAvanti_Click();
    QCOMPARE(dv->text(), QStringLiteral("32,5"));
    // A blank is not an empty text, so the default does not replace it.
    dv->setText(QStringLiteral(" "));
    z.w->cmdIndietro_Click();
    z.w->cmdAvanti_Click();
    QCOMPARE(dv->text(), QStringLiteral(" "));
    // Only the move out of page 0 fills it.
    dv->clear();
    // Covers are needed to leave page 1. The wizard then goes from 1 to 2 and back to 1, never
    // through page 0, and the emptied box must stay empty.
    z.txt("txtNumPorz")->setText(QStringLiteral("8"));
    z.w->cmdAvanti_Click();
    z.w->cmdIndietro_Click();
    QCOMPARE(dv->text(), QString());
}

void TstWizardMenu::tastiNumerici_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("testo");
    // un separatore rifiutato porta via tutta la voce e i tasti battuti
    // subito dopo: la casella torna com'era (vuota)
    QTest::newRow("una virgola nella percentuale") << "txtDoruVaze" << "12,5,3" << "";
    QTest::newRow("virgola scartata nei coperti") << "txtNumPorz" << "1,5" << "";
    // A sign or a letter is merely dropped and the typing goes on, unlike a refused separator: of
    // "-a1" the 1 remains.
    QTest::newRow("segno e lettera") << "txtIva" << "-a1" << "1";
    QTest::newRow("punto") << "txtIva" << "1.5" << "";
    // a digit past the box's length is refused in words, the box given back
    // as it was before the entry (here: empty)
    QTest::newRow("tre cifre al massimo") << "txtNumPorz" << "1234" << "";
    // Twenty-one digits typed into a box that takes nineteen characters: the excess gives up the
    // whole entry instead of keeping the first nineteen.
    QTest::newRow("diciannove caratteri") << "txtDoruVaze" << "123456789012345678901" << "";
}

void TstWizardMenu::tastiNumerici()
{
    QFETCH(QString, casella);
    QFETCH(QString, tasti);
    QFETCH(QString, testo);
    Ambiente e;
    Wizard z;
    z.testata();
    z.w->cmdAvanti_Click();
    QLineEdit* t = z.txt(qPrintable(casella));
    // The move to page 1 has put the default in the food-cost box; cleared so that each row starts
    // from an empty text, which is also what a refusal gives back.
    t->clear();
    // The focus comes after the clearing: the text the box returns to is the one it held before
    // the entry.
    t->setFocus();
    QTest::keyClicks(t, tasti);
    QCOMPARE(t->text(), testo);
    // Backspace once any refusal of the keys before was answered
    QCoreApplication::processEvents();
    QTest::keyClick(t, Qt::Key_Backspace);
    QCOMPARE(t->text(), testo.chopped(1));
}

// A paste goes through the rule of the typed keys, whole: a text the box
// would not take leaves it as it was, by Ctrl+V and by the context menu
// alike, and Fine stays off without covers.
void TstWizardMenu::incollaCifre_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<QString>("appunti");
    QTest::addColumn<QString>("testo");
    QTest::newRow("coperti -5, Ctrl+V") << "txtNumPorz" << false << "-5" << "";
    QTest::newRow("coperti -5, menu") << "txtNumPorz" << true << "-5" << "";
    QTest::newRow("coperti 1,5, menu") << "txtNumPorz" << true << "1,5" << "";
    QTest::newRow("coperti 1a2, Ctrl+V") << "txtNumPorz" << false << "1a2" << "";
    // The box holds three digits. Cutting the paste to 100 would store a number nobody wrote, so
    // the whole text is refused.
    QTest::newRow("coperti 1000 non tagliato") << "txtNumPorz" << false << "1000" << "";
    QTest::newRow("coperti 25, menu") << "txtNumPorz" << true << "25" << "25";
    QTest::newRow("IVA 10,5, Ctrl+V") << "txtIva" << false << "10,5" << "";
    QTest::newRow("IVA 22, Ctrl+V") << "txtIva" << false << "22" << "22";
    QTest::newRow("percentuale 32,5, menu") << "txtDoruVaze" << true << "32,5" << "32,5";
    // "1e3" would convert to a number, yet it is no text one could type here.
    QTest::newRow("percentuale 1e3, Ctrl+V") << "txtDoruVaze" << false << "1e3" << "";
    QTest::newRow("percentuale -30, menu") << "txtDoruVaze" << true << "-30" << "";
    // Accepted although it is above 100: the paste follows the typing rule, and the range is
    // checked later, on Avanti or Fine.
    QTest::newRow("percentuale 120, Ctrl+V") << "txtDoruVaze" << false << "120" << "120";
}

void TstWizardMenu::incollaCifre()
{
    QFETCH(QString, casella);
    QFETCH(bool, menu);
    QFETCH(QString, appunti);
    QFETCH(QString, testo);
    Ambiente e;
    Wizard z;
    z.testata();
    z.w->cmdAvanti_Click();
    QLineEdit* t = z.txt(qPrintable(casella));
    t->clear();
    t->setFocus();
    // The clipboard belongs to the whole application, so it is set right before the paste in each
    // row.
    QApplication::clipboard()->setText(appunti);
    if (menu)
        supporto::IncollaDalMenu(t);
    else
        QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
    // A check that fails inside a helper only leaves the helper; without this the test would go on
    // with a paste that never happened.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(t->text(), testo);
    // The covers alone decide on Fine here: 25 turns it on, a refused paste leaves it off. In the
    // rows of the other boxes the covers are empty and nothing is claimed.
    if (casella == QLatin1String("txtNumPorz"))
        QCOMPARE(z.cmd("cmdFine")->isEnabled(), !testo.isEmpty());
}

// A figure out of its box's range, typed on page 1: Avanti refuses it
// there; left by Indietro, Fine shows page 1 again. Either way the box is
// named, the focus put in it with its text kept, and nothing is stored.
void TstWizardMenu::cifraRifiutata_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("digitato");
    // Lowest and highest value separated by a bar, written as the message shows them, with the
    // points between the thousands.
    QTest::addColumn<QString>("limiti");
    QTest::addColumn<bool>("indietro");      // Fine from page 0; else Avanti on page 1
    // 101 is one above the highest VAT allowed; in the food-cost row 1000000000 is one above
    // 999.999.999.
    QTest::newRow("VAT, Avanti") << "txtIva" << "101" << "0|100" << false;
    QTest::newRow("VAT, Fine from page 0") << "txtIva" << "101" << "0|100" << true;
    QTest::newRow("food cost, Fine from page 0") << "txtDoruVaze" << "1000000000" << "0|999.999.999" << true;
}

void TstWizardMenu::cifraRifiutata()
{
    QFETCH(QString, casella);
    QFETCH(QString, digitato);
    QFETCH(QString, limiti);
    QFETCH(bool, indietro);
    // Its own archive: the row count at the end must be zero because of the refusal, and a menu
    // stored by mistake must not reach the other tests.
    Ambiente e(true);
    Wizard z;
    z.testata();
    z.w->cmdAvanti_Click();
    // Valid covers keep Avanti and Fine enabled, so the figure in the other box is the only thing
    // left to refuse.
    z.txt("txtNumPorz")->setText(QStringLiteral("8"));
    QLineEdit* t = z.txt(qPrintable(casella));
    t->setFocus();
    // Selected so that the typing replaces the default in the food-cost box instead of being added
    // to it.
    t->selectAll();
    QTest::keyClicks(t, digitato);
    // The keys are all accepted: a figure out of range is not stopped while typing, only when the
    // page is left forward or the menu is finished.
    QCOMPARE(t->text(), digitato);
    if (indietro) {
        // Going back does not check the range, which is how a bad figure can still be there when
        // Fine is pressed on page 0.
        z.w->cmdIndietro_Click();
        QCOMPARE(z.w->PaginaCorrente(), 0);
    }
    // Forgets any box shown so far, so the single one counted below belongs to the click.
    e.box.azzera();
    z.cmd(indietro ? "cmdFine" : "cmdAvanti")->click();
    // The name the number box gives itself in messages, read from the box so that the test does
    // not repeat the wording.
    const QString nome = CasellaNumero::di(t)->nome();
    QCOMPARE(e.box.conta(), 1);
    // All three arguments are passed in one call, which fills the places at once. For "0|100" the
    // first section is "0" and the second "100".
    QCOMPARE(e.box.testo(0), TestoMessaggio(964).arg(nome, limiti.section(u'|', 0, 0), limiti.section(u'|', 1)));
    QCOMPARE(z.w->PaginaCorrente(), 1);
    QCOMPARE(z.titolo(), QStringLiteral("Pagina 1"));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(t), supporto::Attesa());
    QCOMPARE(t->text(), digitato);
    QVERIFY(z.w->isVisible());
    QCOMPARE(e.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), 0);
}

void TstWizardMenu::invioSpostaIlFuoco()
{
    Ambiente e;
    Wizard z;
    QLineEdit* d = z.txt("txtDescr");
    d->setFocus();
    QTest::keyClicks(d, QStringLiteral("Cena"));
    QTest::keyClick(d, Qt::Key_Return);
    QCOMPARE(d->text(), QStringLiteral("Cena"));
    // Enter moves the focus to the next control, as Tab would, instead of pressing a default
    // button of the dialog.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(z.cboMenu()));
    // On an option the Enter moves on and sets nothing.
    z.opt(1)->setFocus();
    QTest::keyClick(z.opt(1), Qt::Key_Return);
    QVERIFY(!z.opt(1)->isChecked());
    QVERIFY(QApplication::focusWidget() != z.opt(1));
    // Esc ends nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // QDialog turns Esc into a reject, so this holds only because the wizard refuses it.
    QVERIFY(z.w->isVisible());
}

void TstWizardMenu::frecceESpostamenti()
{
    Ambiente e;
    Wizard z;
    QListWidget* disp = z.w->Lista(6, 0);
    QListWidget* scelti = z.w->Lista(6, 1);
    // The whole text is kept, not just its short form: it must come back unchanged when the dish
    // is returned.
    const QString zucchine = disp->item(1)->text();
    // Zucchine stands before Bietole in the result because it was chosen first: the chosen list
    // follows the order of the moves.
    QVERIFY(z.scegli(6, QStringLiteral("Zucchine")));
    QVERIFY(z.scegli(6, QStringLiteral("Bietole")));
    QCOMPARE(Testi(scelti), (QStringList{"R:Zucchine", "R:Bietole"}));
    QCOMPARE(Testi(disp), (QStringList{"R:Carote", "R:Asparagi"}));
    QVERIFY(disp->selectedItems().isEmpty());
    // Given back: at the end of the available list, its text whole.
    scelti->setCurrentRow(0);
    // In course 6 arrow 13 points up, while in course 0 the up arrow is number 0. The parity of a
    // number therefore tells nothing about its direction.
    z.w->SSSuGiu_Click(13);
    QCOMPARE(Testi(scelti), QStringList{"R:Bietole"});
    QCOMPARE(disp->item(disp->count() - 1)->text(), zucchine);
    QVERIFY(disp->selectedItems().isEmpty());
    QVERIFY(scelti->selectedItems().isEmpty());
    // Up with nothing chosen selected: nothing moves, the available list
    // loses its selection.
    disp->setCurrentRow(0);
    scelti->clearSelection();
    z.w->SSSuGiu_Click(13);
    // Still Carote, Asparagi and the returned Zucchine.
    QCOMPARE(disp->count(), 3);
    QVERIFY(disp->selectedItems().isEmpty());
    // Numbers outside the arrows do nothing.
    z.w->SSSuGiu_Click(30);
    z.w->SSSuGiu_Click(-1);
    QCOMPARE(scelti->count(), 1);
    // Leaving the page and coming back keeps both lists.
    z.testata();
    // From page 0 to 1; the eight moves after the covers lead to page 9, and four steps back reach
    // page 5.
    z.w->cmdAvanti_Click();
    z.txt("txtNumPorz")->setText(QStringLiteral("8"));
    for (int i = 0; i < 8; ++i)
        z.w->cmdAvanti_Click();
    QCOMPARE(z.w->PaginaCorrente(), 9);
    for (int i = 0; i < 4; ++i)
        z.w->cmdIndietro_Click();
    QCOMPARE(Testi(scelti), QStringList{"R:Bietole"});
    QCOMPARE(disp->count(), 3);
}

void TstWizardMenu::doppioClic()
{
    Ambiente e;
    Wizard z;
    z.testata();
    // Nine moves from page 0 to page 9. In the second round the wizard stands on page 1, and the
    // covers must be written before that move or it would not leave the page.
    for (int i = 0; i < 9; ++i) {
        if (i == 1)
            z.txt("txtNumPorz")->setText(QStringLiteral("8"));
        z.w->cmdAvanti_Click();
    }
    QCOMPARE(z.w->PaginaCorrente(), 9);
    // Page 9 shows course 7: the courses begin on page 2, after the two header pages.
    QListWidget* disp = z.w->Lista(7, 0);
    QListWidget* scelti = z.w->Lista(7, 1);
    // The row is made current first, since a real double click selects the item before its signal
    // arrives.
    disp->setCurrentRow(1);
    emit disp->itemDoubleClicked(disp->item(1));
    QCOMPARE(Testi(scelti), QStringList{"P:Asiago stagionato"});
    scelti->setCurrentRow(0);
    // The same gesture on the chosen list gives the item back. It goes to the end of the available
    // list, which here is also the place it came from.
    emit scelti->itemDoubleClicked(scelti->item(0));
    QCOMPARE(scelti->count(), 0);
    QCOMPARE(Testi(disp), (QStringList{"R:Zuppa di formaggi", "P:Asiago stagionato"}));
}

void TstWizardMenu::immaginiFrecce()
{
    Ambiente e;
    Wizard z;
    z.testata();
    z.w->cmdAvanti_Click();
    z.txt("txtNumPorz")->setText(QStringLiteral("8"));
    z.w->cmdAvanti_Click();
    // QIcon has no comparison of its own, so icons are drawn at a fixed size and compared as
    // images.
    auto immagine = [](const QIcon& i) { return i.pixmap(32, 32).toImage(); };
    const QImage giu = immagine(QIcon(QStringLiteral(":/wizardmenu/ImgDown.png")));
    const QImage giuGialla = immagine(QIcon(QStringLiteral(":/wizardmenu/ImgDownGialla.png")));
    const QImage su = immagine(QIcon(QStringLiteral(":/wizardmenu/ImgUp.png")));
    const QImage suGialla = immagine(QIcon(QStringLiteral(":/wizardmenu/ImgUpGialla.png")));
    // Guards the comparisons that follow: a missing resource would give empty images, and two of
    // those are equal.
    QVERIFY(!giu.isNull() && giu != giuGialla && su != giu);
    QCOMPARE(immagine(z.w->Freccia(1)->icon()), giu);
    z.w->Freccia(1)->setFocus();
    QCOMPARE(immagine(z.w->Freccia(1)->icon()), giuGialla);
    // Moving the focus from one arrow to the other has to change both pictures: the one left goes
    // plain, the one entered yellow.
    z.w->Freccia(0)->setFocus();
    QCOMPARE(immagine(z.w->Freccia(1)->icon()), giu);
    QCOMPARE(immagine(z.w->Freccia(0)->icon()), suGialla);
    // A list keeps its colours with the focus (only a box one types in
    // turns yellow), before and after.
    const QColor sfondoLista = z.w->Lista(0, 0)->palette().color(QPalette::Base);
    z.w->Lista(0, 0)->setFocus();
    QCOMPARE(immagine(z.w->Freccia(0)->icon()), su);
    QCOMPARE(z.w->Lista(0, 0)->palette().color(QPalette::Base), sfondoLista);
    // Without this the comparison above would prove nothing, as a list already in the focus colour
    // could not be seen to change.
    QVERIFY(sfondoLista != ColoreFuoco);
    z.w->Lista(0, 1)->setFocus();
    QCOMPARE(z.w->Lista(0, 0)->palette().color(QPalette::Base), sfondoLista);
}

void TstWizardMenu::coloriFuoco_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<bool>("casella");     // a box one types in: yellow with the focus
    QTest::newRow("descrizione") << "txtDescr" << true;
    QTest::newRow("tipo di menu") << "cboMenu" << false;
    QTest::newRow("opzione") << "optGram_1" << false;
    QTest::newRow("annulla") << "cmdAnnulla" << false;
}

void TstWizardMenu::coloriFuoco()
{
    QFETCH(QString, controllo);
    QFETCH(bool, casella);
    Ambiente e;
    Wizard z;
    QWidget* c = z.c<QWidget>(qPrintable(controllo));
    // The other control always differs from the one under test, so the focus really has to leave
    // and return.
    QWidget* altro = c == z.txt("txtDescr") ? static_cast<QWidget*>(z.cboMenu()) : static_cast<QWidget*>(z.txt("txtDescr"));
    altro->setFocus();
    // Taken while the control is without focus, as the reference for the controls that must not
    // change.
    const QPalette prima = c->palette();
    c->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), c, supporto::Attesa());
    if (casella)
        QCOMPARE(c->palette().color(QPalette::Base), ColoreFuoco);
    else
        QCOMPARE(c->palette(), prima);
    altro->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), altro, supporto::Attesa());
    // A box one types in goes to white when left; the others must show the base colour they had at
    // the start.
    QCOMPARE(c->palette().color(QPalette::Base), casella ? ColoreBianco : prima.color(QPalette::Base));
    // The options keep their designed white background, focused or not.
    if (qobject_cast<QRadioButton*>(c))
        QCOMPARE(c->grab().toImage().pixelColor(c->width() - 3, c->height() / 2), ColoreBianco);
}

// A recipe and a product that share a number are two lines of one menu:
// the wizard takes both, whichever comes first, stores both, and the menu
// editor it hands the menu to shows both, with no line left out, and saves
// the menu again with both.
void TstWizardMenu::ricettaEProdottoStessoNumero_data()
{
    QTest::addColumn<bool>("ricettaPrima");
    QTest::newRow("ricetta, poi il prodotto") << true;
    QTest::newRow("prodotto, poi la ricetta") << false;
}

void TstWizardMenu::ricettaEProdottoStessoNumero()
{
    QFETCH(bool, ricettaPrima);
    Ambiente e(true);
    // The grappa takes the number of the aperitif recipe.
    e.a.db().Execute(QStringLiteral("UPDATE Prodotti SET Id_Prodotto = ? WHERE Id_Prodotto = ?"),
                     {e.a.spritz, e.a.grappa}, dao::dbFailOnError);
    shell::Registro::istanza().svuota();
    // The editor exists before the wizard finishes and is not shown; after Fine its tree tells
    // whether the new menu was handed to it.
    Menu editor;
    editor.resize(1000, 700);
    Wizard z;
    z.testata();
    z.w->cmdAvanti_Click();
    z.txt("txtNumPorz")->setText(QStringLiteral("20"));
    // The recipe belongs to course 0 and the product to course 14; the row decides which is picked
    // first.
    const int primo = ricettaPrima ? 0 : 14, secondo = ricettaPrima ? 14 : 0;
    QVERIFY(z.scegli(primo, ricettaPrima ? QStringLiteral("Spritz della casa") : QStringLiteral("Grappa")));
    QVERIFY(z.scegli(secondo, ricettaPrima ? QStringLiteral("Grappa") : QStringLiteral("Spritz della casa")));
    QVERIFY2(e.box.conta() == 0, qPrintable(e.box.testo(0)));
    QCOMPARE(z.w->Lista(0, 1)->count(), 1);
    QCOMPARE(z.w->Lista(14, 1)->count(), 1);
    z.cmd("cmdFine")->click();
    QVERIFY2(e.box.conta() == 0, qPrintable(e.box.testo(0)));
    // Ordered by kind, P before R, so the expected lines are the same whichever was chosen first.
    const QString righe = QStringLiteral("SELECT Tipo, Descrizione FROM Menu_Ricette WHERE Id_Ricetta = ? ORDER BY Tipo");
    const QStringList attese{QStringLiteral("P|Grappa"), QStringLiteral("R|Spritz della casa")};
    QCOMPARE(e.a.righe(righe, {e.a.spritz}), attese);
    // The tree's keys put the kind before the number. With the shared number alone the two lines
    // would collide; with R and P in front each has its node.
    auto* albero = editor.findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
    QCOMPARE(albero->Node(QStringLiteral("R%1").arg(e.a.spritz)).Text(), QStringLiteral("Spritz della casa"));
    QCOMPARE(albero->Node(QStringLiteral("P%1").arg(e.a.spritz)).Text(), QStringLiteral("Grappa"));
    // The menu renamed and saved: both lines stay.
    auto* nome = editor.findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    // The new name is typed with real keys over the selected old one, as a user would change it
    // before saving.
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("Pranzo rinominato"));
    // Saving again rewrites from what the editor holds, so a line it had dropped on loading would
    // be lost here and show up in the query below.
    QVERIFY(editor.cmdApplica_Click());
    QVERIFY2(e.box.conta() == 0, qPrintable(e.box.testo(0)));
    QCOMPARE(e.a.righe(QStringLiteral("SELECT Descrizione FROM Menu")), QStringList{QStringLiteral("Pranzo rinominato")});
    QCOMPARE(e.a.righe(righe, {e.a.spritz}), attese);
    shell::Registro::istanza().svuota();
}

void TstWizardMenu::chiusuraRifiutata()
{
    Ambiente e;
    Wizard z;
    z.testata();
    z.w->cmdAvanti_Click();
    // close() returns false when the window has refused the close event: the close box does not
    // end the wizard, and only Annulla or Fine do.
    QVERIFY(!z.w->close());
    QVERIFY(z.w->isVisible());
    QCOMPARE(z.w->PaginaCorrente(), 1);
    // The way Esc ends an ordinary dialog. It must have no effect here, and no question may
    // appear.
    z.w->reject();
    QVERIFY(z.w->isVisible());
    QCOMPARE(e.box.conta(), 0);
}

void TstWizardMenu::annulla_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("coperti");
    QTest::addColumn<int>("pagina");
    // 0 means that no answer is queued, as no question is expected in that row.
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("domanda");
    QTest::addColumn<bool>("chiuso");
    // The type, the option and a chosen dish are there in this row too, yet nothing is asked: only
    // the description and the covers count as something written.
    QTest::newRow("nulla scritto") << "" << "" << 0 << 0 << false << true;
    QTest::newRow("descrizione, no") << "Cena" << "" << 0 << vbNo << true << false;
    QTest::newRow("descrizione, sì") << "Cena" << "" << 0 << vbYes << true << true;
    QTest::newRow("solo coperti") << "" << "8" << 0 << vbNo << true << false;
    QTest::newRow("pagina 1, no") << "Cena" << "8" << 1 << vbNo << true << false;
}

void TstWizardMenu::annulla()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, coperti);
    QFETCH(int, pagina);
    QFETCH(int, risposta);
    QFETCH(bool, domanda);
    QFETCH(bool, chiuso);
    Ambiente e;
    Wizard z;
    // Page 0 must be complete to reach the covers on page 1; the description written here is
    // replaced by the row's own below.
    z.testata();
    z.w->cmdAvanti_Click();
    z.txt("txtNumPorz")->setText(coperti);
    z.w->cmdIndietro_Click();
    z.txt("txtDescr")->setText(descrizione);
    if (pagina == 1)
        z.w->cmdAvanti_Click();
    QVERIFY(z.scegli(0, QStringLiteral("Spritz della casa")));
    // Queued before the button is pressed, because the question is answered at the moment it is
    // shown.
    if (risposta)
        e.box.risposte << risposta;
    z.w->cmdAnnulla_Click();
    QCOMPARE(e.box.conta(), domanda ? 1 : 0);
    if (domanda) {
        QCOMPARE(e.box.testo(), G().TestiMessaggi[461]);
        QCOMPARE(e.box.stile(), 292);
    }
    QCOMPARE(!z.w->isVisible(), chiuso);
    if (!chiuso) {
        QCOMPARE(z.w->PaginaCorrente(), pagina);
        QCOMPARE(z.txt("txtDescr")->text(), descrizione);
        // A "no" keeps the dish already moved as well, not only the texts of the header pages.
        QCOMPARE(z.w->Lista(0, 1)->count(), 1);
    }
    QCOMPARE(e.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), 0);
}

void TstWizardMenu::salvataggioFallitoTieneTutto()
{
    Ambiente e(true);
    // Makes the save fail partway: the two dishes chosen below belong to different courses and
    // carry the same position within the menu, so the second line breaks the index.
    QVERIFY(supporto::EseguiGrezzo(e.a.db(), QStringLiteral(
        "CREATE UNIQUE INDEX \"Menu_Ricette.Prova\" ON \"Menu_Ricette\"(\"Id_Menu\", \"Posizione\")")));
    Wizard z;
    z.testata();
    z.w->cmdAvanti_Click();
    z.txt("txtNumPorz")->setText(QStringLiteral("8"));
    QVERIFY(z.scegli(0, QStringLiteral("Spritz della casa")));
    QVERIFY(z.scegli(1, QStringLiteral("Bruschetta")));
    // From page 1 to page 4, so that staying put after the failure can be told from a jump to one
    // of the header pages.
    for (int i = 0; i < 3; ++i)
        z.w->cmdAvanti_Click();
    z.cmd("cmdFine")->click();
    QCOMPARE(e.box.conta(), 1);
    QCOMPARE(e.box.testo(), G().TestiMessaggi[19]);
    // Still open on its page with every entry; nothing stored.
    QVERIFY(z.w->isVisible());
    QCOMPARE(z.w->PaginaCorrente(), 4);
    QCOMPARE(z.txt("txtDescr")->text(), QStringLiteral("Pranzo di nozze"));
    QCOMPARE(z.txt("txtNumPorz")->text(), QStringLiteral("8"));
    QCOMPARE(z.w->Lista(0, 1)->count(), 1);
    QCOMPARE(z.w->Lista(1, 1)->count(), 1);
    // The header row must be gone too: a menu without its lines would be left behind if the save
    // were not undone as a whole.
    QCOMPARE(e.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), 0);
}

namespace {
// Fills the wizard the modal run shows and presses Fine: a menu of that type
// for 20 with a starter, a first course and a wine.
void CompilaEFine(bool* fatto, const QString& tipo = QStringLiteral("020"), int grammatura = 2)
{
    // Runs from a timer inside the loop of the modal dialog, since the code that opened the wizard
    // does not return until it is closed.
    auto* w = qobject_cast<frmWizardMenu*>(QApplication::activeModalWidget());
    if (!w) {
        // Not shown yet: tries again after 20 ms, without a limit. The arguments are copied into
        // the lambda because this call ends before the next; the flag is a pointer and must
        // outlive the retries.
        QTimer::singleShot(20, [=] { CompilaEFine(fatto, tipo, grammatura); });
        return;
    }
    // Builds a hidden wizard of its own only to have the helpers; the next line destroys it and
    // takes the modal one in its place.
    Wizard z(false);
    z.w.reset(w);
    z.testata(tipo, grammatura);
    z.w->cmdAvanti_Click();
    z.txt("txtNumPorz")->setText(QStringLiteral("20"));
    // Picked as courses 1, 11 and 2 on purpose: the editor must list them by course, not in the
    // order of choice.
    z.scegli(1, QStringLiteral("Bruschetta"));
    z.scegli(11, QStringLiteral("Barolo"));
    z.scegli(2, QStringLiteral("Risotto"));
    z.w->cmdAvanti_Click();
    z.cmd("cmdFine")->click();
    // The dialog belongs to the code that opened it, so it is let go here; the destructor of the
    // helper would otherwise delete it a second time.
    z.w.release();
    *fatto = true;
}

// The menu editor open in the main window, or null when there is none or the window is of another
// class.
Menu* EditorMenu()
{
    return qobject_cast<Menu*>(Finestre().finestra(QStringLiteral("Menu")));
}

// The composition tree of the editor: "group>line" texts in node order.
QStringList Composizione(Menu* m)
{
    QStringList r;
    auto* t = m->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
    // Group nodes do not carry the tag and are skipped, so an empty group leaves no trace in the
    // result.
    for (const widgets::TreeNode& n : t->Nodes())
        if (n.Tag() == QLatin1String("R"))
            r << n.Parent().Text() + QLatin1Char('>') + n.Text();
    return r;
}

// The menu editor and the wizards registered, and nothing else.
void RegistraMenuEWizard()
{
    shell::Registro::istanza().svuota();
    menus::Registra();
    wizards::Registra();
}

// The main window shown and active, the menu editor's the active key.
void PrincipaleSulMenu(Main& m)
{
    m.show();
    m.activateWindow();
    // A failure here only leaves this helper, so each caller asks currentTestFailed before going
    // on.
    QVERIFY(QTest::qWaitForWindowActive(&m));
    G().FormAttivo = QStringLiteral("MENU");
}

} // namespace

void TstWizardMenu::daFileNuovoAlMenu_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("grammatura");
    QTest::newRow("banchetto") << "020" << 2;
    QTest::newRow("alla carta") << "010" << 1;
}

void TstWizardMenu::daFileNuovoAlMenu()
{
    QFETCH(QString, tipo);
    QFETCH(int, grammatura);
    Ambiente e(true);
    RegistraMenuEWizard();
    Main m;
    PrincipaleSulMenu(m);
    if (QTest::currentTestFailed())
        return;
    bool fatto = false;
    // Queued before the command, which blocks while the wizard is open; the timer then fires
    // inside that loop. The captured locals live until the command has returned.
    QTimer::singleShot(0, [&] { CompilaEFine(&fatto, tipo, grammatura); });
    m.Menu_01_01_Click();
    // Proves that the wizard came up and was completed. Without it a command that opened nothing
    // would fail only on the row count.
    QVERIFY(fatto);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(e.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), 1);
    const QString id = e.a.righe(QStringLiteral("SELECT Id_Menu FROM Menu")).value(0);
    Menu* editor = EditorMenu();
    QVERIFY(editor);
    QCOMPARE(editor->IdCaricato(), id);
    // The editor stands on the stored menu, ready to change it; after a cancelled wizard it is in
    // "~INS~" instead.
    QCOMPARE(editor->ModoEdit, QStringLiteral("~UPD~"));
    QCOMPARE(Composizione(editor), (QStringList{"Antipasti>Bruschetta", "Primi>Risotto", "Vini>Barolo"}));
    QCOMPARE(editor->MenuSelezionato(), (QStringList{id, tipo}));
    // The editor is wrapped in a subwindow of the main window, so it is that wrapper which must be
    // the active one.
    auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
    QVERIFY(sub && sub->mdiArea()->activeSubWindow() == sub);
    // The engine costs banquet menus; à la carte ones are priced line by line.
    if (tipo != QLatin1String("010"))
        QVERIFY(e.a.campoMenu("CostoCoperto", id.toLongLong()) > 0);
    else
        QCOMPARE(e.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Perc = 32.5")), 3);
    shell::Registro::istanza().svuota();
}

void TstWizardMenu::dallaRadiceDelMenu()
{
    Ambiente e(true);
    shell::Registro::istanza().svuota();
    // Only the wizards are registered: the editor is created by hand below, without a main window.
    wizards::Registra();
    Menu editor;
    editor.show();
    // Loads the tree, so that the root node clicked below exists.
    editor.CaricaDati();
    auto* albero = editor.findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    bool fatto = false;
    QTimer::singleShot(0, [&fatto] { CompilaEFine(&fatto); });
    // The click goes to the viewport, which is what receives the mouse in a Qt item view, at the
    // centre of the root node's rectangle.
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {},
                      albero->visualItemRect(albero->Node(QStringLiteral("Radice")).item()).center());
    // The wizard may open after the click has returned, so its completion is awaited, and the
    // loading of the new menu likewise.
    QTRY_VERIFY_WITH_TIMEOUT(fatto, supporto::Attesa());
    const QString id = e.a.righe(QStringLiteral("SELECT Id_Menu FROM Menu")).value(0);
    // Without this an empty id would match an editor that has loaded nothing.
    QVERIFY(!id.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(editor.IdCaricato(), id, supporto::Attesa());
    QCOMPARE(Composizione(&editor).size(), 3);
    shell::Registro::istanza().svuota();
}

void TstWizardMenu::annullaDaFileNuovo()
{
    Ambiente e(true);
    RegistraMenuEWizard();
    Main m;
    PrincipaleSulMenu(m);
    if (QTest::currentTestFailed())
        return;
    bool visto = false;
    // A std::function and not a plain lambda variable, because the body has to name itself to try
    // again. It is captured by reference and stays alive until the command has returned.
    std::function<void()> annulla = [&] {
        auto* w = qobject_cast<frmWizardMenu*>(QApplication::activeModalWidget());
        if (!w) {
            QTimer::singleShot(20, annulla);
            return;
        }
        visto = true;
        w->findChild<QLineEdit*>(QStringLiteral("txtDescr"))->setText(QStringLiteral("Cena"));
        // The description written above makes Annulla ask, so the yes must be waiting before it is
        // pressed.
        e.box.risposte << vbYes;
        w->cmdAnnulla_Click();
    };
    QTimer::singleShot(0, annulla);
    m.Menu_01_01_Click();
    QVERIFY(visto);
    QCOMPARE(e.box.conta(), 1);
    QCOMPARE(e.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), 0);
    Menu* editor = EditorMenu();
    QVERIFY(editor);
    // Cancelling the wizard still leaves the editor open, on a new and empty menu.
    QCOMPARE(editor->ModoEdit, QStringLiteral("~INS~"));
    shell::Registro::istanza().svuota();
}

// An à la carte menu made in the wizard stores its line as the menu editor
// stores the same line of the same menu: the price above all, which the
// wizard once left empty, so the table menu printed the dish without it.
void TstWizardMenu::righeComeDallEditor()
{
    Ambiente e(true);
    // Adds the course of starters, whose code 020 the editor needs below for its group node "G020"
    // and its recipe source "R020".
    e.a.inserisci(QStringLiteral("T_Portate"), {{QStringLiteral("Id_Portata"), QStringLiteral("020")},
                                                {QStringLiteral("Descrizione"), QStringLiteral("Antipasti")}});
    shell::Registro::istanza().svuota();
    Menu editor;
    editor.resize(1000, 700);
    editor.show();
    QApplication::setActiveWindow(&editor);
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    // Looks up by name only and returns a plain widget or null; each caller casts to the class it
    // knows the control to have.
    auto controllo = [&](const char* nome) { return editor.findChild<QWidget*>(QLatin1String(nome)); };
    editor.Nuovo();
    auto* tipo = static_cast<widgets::CodedCombo*>(controllo("cboMenu"));
    tipo->setListIndex(CercaCodiceLista(tipo, QStringLiteral("010")));
    static_cast<QLineEdit*>(controllo("txt1_0"))->setText(QStringLiteral("Carta dell'editor"));
    static_cast<QLineEdit*>(controllo("txt1_1"))->setText(QStringLiteral("20"));
    static_cast<QRadioButton*>(controllo("optGram_1"))->click();
    // VAT, covers, type and option must be the same as those given to the wizard further down, or
    // the two lines could differ for a good reason.
    static_cast<QLineEdit*>(controllo("txtIva"))->setText(QStringLiteral("10"));
    auto* albero = static_cast<widgets::KeyedTree*>(controllo("TreeView2"));
    const widgets::TreeNode antipasti = albero->Node(QStringLiteral("G020"));
    QVERIFY(antipasti);
    // Selecting by code does not stand for the user's click, so the signal is emitted by hand to
    // make the editor turn to this group.
    albero->setSelectedItem(antipasti);
    emit albero->NodeClick(antipasti);
    auto* sorgente = static_cast<widgets::CodedCombo*>(controllo("cboRicette"));
    sorgente->setListIndex(CercaCodiceLista(sorgente, QStringLiteral("R020")));
    auto* lista = static_cast<widgets::CodedListBox*>(controllo("lstRicette"));
    // Stays -1 when no entry starts with the name, and the check after the loop stops the test
    // there.
    int voce = -1;
    for (int i = 0; i < lista->ListCount(); ++i)
        if (lista->List(i).startsWith(QLatin1String("Bruschetta")))
            voce = i;
    QVERIFY(voce >= 0);
    lista->setListIndex(voce);
    emit lista->DblClick();
    // The line's percentage left as the user leaves it: the editor prices
    // the line.
    auto* perc = static_cast<QLineEdit*>(controllo("txtPerc"));
    perc->setFocus();
    // The pricing happens when the box is left, so the test makes sure that it was entered;
    // otherwise the next step would trigger nothing.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(perc));
    static_cast<QLineEdit*>(controllo("txtCp"))->setFocus();
    QVERIFY(editor.cmdApplica_Click());

    Wizard z;
    // Gives the menu another description than the editor's, which is how the query tells the two
    // apart.
    z.testata(QStringLiteral("010"), 1);
    z.w->cmdAvanti_Click();
    z.txt("txtNumPorz")->setText(QStringLiteral("20"));
    z.txt("txtIva")->setText(QStringLiteral("10"));
    QVERIFY(z.scegli(1, QStringLiteral("Bruschetta")));
    z.cmd("cmdFine")->click();

    // The menu's own number is left out of the columns, since it must differ; everything selected
    // has to be equal in both lines.
    const QString riga = QStringLiteral(
        "SELECT Menu_Ricette.Id_Gruppo, Menu_Ricette.Id_Ricetta, Menu_Ricette.Descrizione, Menu_Ricette.Tipo, "
        "Menu_Ricette.Porzioni_Coperti, Menu_Ricette.GrammaturaUsata, Menu_Ricette.Perc, Menu_Ricette.Importo "
        "FROM Menu_Ricette INNER JOIN Menu ON Menu_Ricette.Id_Menu = Menu.Id_Menu WHERE Menu.Descrizione = ?");
    const QStringList dallEditor = e.a.righe(riga, {QStringLiteral("Carta dell'editor")});
    QCOMPARE(dallEditor.size(), 1);
    // Importo is the eighth column, so section 7 counting from 0. It must be above zero: two lines
    // both without a price would otherwise pass as equal.
    QVERIFY2(dallEditor.first().section(u'|', 7).toDouble() > 0, qPrintable(dallEditor.first()));
    QCOMPARE(e.a.righe(riga, {QStringLiteral("Pranzo di nozze")}), dallEditor);
    QVERIFY2(e.box.conta() == 0, qPrintable(e.box.testo(0)));
    shell::Registro::istanza().svuota();
}

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TstWizardMenu)
#include "tst_wizardmenu.moc"
