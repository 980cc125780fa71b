// The recipe card and table menu commands, with stand-in recipe and menu
// windows registered under their names, the search list's keys handed over,
// and the dialogs answered as a user would.

#include "ArchivioSchede.h"
#include "platform/report/PdfText.h"
#include "platform/report/ReportDocument.h"
#include "printing/ComandiSchede.h"
#include "printing/FrmStampeMenu.h"
#include "printing/Registra.h"
#include "printing/Stampe.h"
#include "services/Finestre.h"
#include "shell/Comandi.h"
#include "shell/Main.h"
#include "shell/MenuPopUp.h"


#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <QPrinter>
#include <QTimer>
#include <QRegularExpression>
#include <QTest>

namespace {

// The recipe window as the commands see it.
class RicetteFinta : public FinestraLavoro {
public:
    // With conApplica false the window keeps its name but lacks proc::Applica, the case in which
    // SchedaRicettaApertaDisponibile() has to answer no.
    explicit RicetteFinta(bool conApplica = true)
        : FinestraLavoro(QStringLiteral("Ricette"), QStringLiteral("RICETTE"))
    {
        // The procedures read the members when they are called, not when they are registered, so a
        // test may change id, modifiche and salvaOk after building the window.
        procedura(proc::RicettaSelezionata, [this] { return id; });
        procedura(proc::ModificheInSospeso, [this] { return modifiche; });
        if (conApplica)
            procedura(proc::Applica, [this] {
                // Counted before the outcome is known, so a refused save also gives 1. Only an
                // accepted save clears the pending edits below.
                ++salvataggi;
                if (salvaOk)
                    modifiche = false;
                return salvaOk;
            });
    }
    // Kept as text, as the commands receive it: "-1" stands for no recipe loaded and an empty id
    // for a course node.
    QString id = QStringLiteral("10");
    bool modifiche = false;
    bool salvaOk = true;
    int salvataggi = 0;
};

// The menu editor as the commands see it: a single procedure that returns the menu's id and type,
// in that order. It reads both members at call time, so they can be filled after it is registered.
class MenuFinto : public FinestraLavoro {
public:
    MenuFinto(const QString& id, const QString& tipo)
        : FinestraLavoro(QStringLiteral("Menu"), QStringLiteral("MENU"))
    {
        procedura(proc::MenuSelezionato, [this] { return QStringList{m_id, m_tipo}; });
        m_id = id;
        m_tipo = tipo;
    }

private:
    QString m_id;
    QString m_tipo;
};

// Answers the modal dialog the command shows: `risposta` acts on it (clicks,
// ticks, Conferma or Annulla). Counts the dialogs shown.
class Utente {
public:
    // Must exist before the command is called. The command blocks inside its modal dialog, and
    // only the dialog's own event loop lets this timer tick and give the answer.
    explicit Utente(std::function<void(QDialog*)> risposta)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, risposta] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A tick can find the dialog already answered and still open. Skipping it keeps the
            // count at one per dialog and stops the buttons being clicked twice.
            if (!d || d == m_ultimo)
                return;
            m_ultimo = d;
            ++dialoghi;
            // The name is taken before the answer, which normally closes the dialog.
            nomi << d->objectName();
            risposta(d);
        });
        m_timer.start();
    }
    int dialoghi = 0;
    QStringList nomi;

private:
    QTimer m_timer;
    // A QPointer turns null when the dialog is deleted, so a later dialog that happens to get the
    // same address is still seen as new.
    QPointer<QDialog> m_ultimo;
};

// Confirms the card dialog with the layout of `opzione` (0 complete, 1
// simple, 2 A5) and the base recipe cards when `base`.
std::function<void(QDialog*)> conferma(int opzione, bool base = false)
{
    // Captures by value, because conferma() has returned long before the dialog appears.
    return [=](QDialog* d) {
        auto* s = qobject_cast<Stampe*>(d);
        // QVERIFY leaves only this lambda; the failure is recorded, but the test function itself
        // goes on.
        QVERIFY(s);
        (opzione == 0 ? s->ssoSchedaRicetta_0 : opzione == 1 ? s->ssoSchedaRicetta_1 : s->ssoSchedaRicetta_2)->click();
        // A click toggles the box, so this relies on the dialog opening with it clear.
        if (base)
            s->Check1->click();
        // Comes last, as the layout and the tick have to be set when the dialog is confirmed.
        s->cmdConferma->click();
    };
}

// Works on any dialog class, so the same answer serves the card dialog and the language dialog.
std::function<void(QDialog*)> annulla()
{
    return [](QDialog* d) { d->reject(); };
}

// Answers the language dialog of the table menu. Without `tutte` the dialog's initial choice
// stands, which the tests expect to be Italian.
std::function<void(QDialog*)> lingua(bool tutte)
{
    return [=](QDialog* d) {
        auto* m = qobject_cast<FrmStampeMenu*>(d);
        QVERIFY(m);
        if (tutte)
            m->OptSel_1->click();
        m->cmdConferma->click();
    };
}

// What was printed: the text of each report and where it went.
struct Stampate {
    // Starts with the destination set to File, so a command that switches to the printer shows up
    // in `destinazioni`. The printer writes to a PDF in the test folder too, so no real device is
    // used. Needs the environment built first, since that resets the report control.
    explicit Stampate(AmbienteStampe& a) : m_a(a)
    {
        ControlloReport& c = ControlloReport::Istanza();
        c.setDestination(ControlloReport::File);
        c.FileDestinazione = a.percorso(QStringLiteral("file.pdf"));
        c.Printer()->setOutputFileName(a.percorso(QStringLiteral("stampante.pdf")));
        c.DopoStampa = [this](const QString& titolo, const std::shared_ptr<report::ReportDocument>& d) {
            // The number comes from the texts gathered so far, before this one is added: the first
            // report goes to stampa1.pdf, the second to stampa2.pdf, and none overwrites another.
            const QString pdf = m_a.percorso(QStringLiteral("stampa%1.pdf").arg(testi.size() + 1));
            d->writePdf(pdf);
            titoli << titolo;
            // One entry per report whatever its length, with a form feed between pages, so the
            // size of `testi` is the number of cards printed.
            testi << pdfPages(pdf).join(QStringLiteral("\f"));
            // Read while the report is being printed, because a command may put the old
            // destination back when it ends.
            destinazioni << ControlloReport::Istanza().Destination();
            modelli << QFileInfo(ControlloReport::Istanza().ReportFileName).fileName();
        };
    }
    // The hook holds `this`, and the report control outlives it, so it has to be taken off here.
    ~Stampate() { ControlloReport::Istanza().DopoStampa = nullptr; }
    QStringList titoli;
    QStringList testi;
    QStringList modelli;
    QList<int> destinazioni;

private:
    AmbienteStampe& m_a;
};

// The search window as the context menus read it: its result keys and the
// selected row, through its procedures.
class RicercaFinta : public FinestraLavoro {
public:
    // `scelta` is an index into `chiavi`. One outside the list, such as -1 for an empty list,
    // means no row is selected and gives an empty answer.
    RicercaFinta(const QStringList& chiavi, int scelta)
        : FinestraLavoro(QStringLiteral("Ricerca"), QStringLiteral("RICERCA"))
    {
        procedura(proc::ChiaviRicerca, [chiavi] { return chiavi; });
        procedura(proc::RigaRicerca, [chiavi, scelta] {
            return scelta >= 0 && scelta < chiavi.size() ? QStringList{chiavi[scelta], chiavi[scelta]} : QStringList{};
        });
        procedura(proc::SchedaRicerca, [] { return 1; });
    }
};

// Holds the printing commands in the shell's register for one test. Emptying it at both ends keeps
// entries from being doubled or left over for the next test.
struct Registrato {
    Registrato()
    {
        shell::Registro::istanza().svuota();
        printing::Registra();
    }
    ~Registrato() { shell::Registro::istanza().svuota(); }
};

// Counts the recipes that hold covers, to tell whether a command wrote or cleared them. Covers are
// one field per recipe, so menu 5 gives 2: Tagliatelle, though it is on two lines, and Risotto.
int copertiScritti()
{
    return int(ArchivioSchede::righe("SELECT Id_Ricetta FROM Ricette WHERE Coperti IS NOT NULL").size());
}

} // namespace

class TestComandiSchede : public QObject {
    Q_OBJECT
private slots:
    // Points Qt's standard locations at test folders, away from the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each data row as well, so no window left in the list can make a command available
    // in the next one.
    void cleanup() { Finestre().svuota(); }
    void cardOfTheOpenRecipe_data();
    void cardOfTheOpenRecipe();
    void cardOfTheOpenRecipeNeedsItsWindow();
    void cardsOfTheOpenMenu();
    void tableMenu_data();
    void tableMenu();
    void menuCommandsNeedTheMenuEditor();
    void searchRecipeCard();
    void searchAllCards();
    void searchMenuCards();
    void tableMenuTemplates_data();
    void tableMenuTemplates();
    void itemsNeedTheirWindow();
    void fromThePopUp_data();
    void fromThePopUp();
    void namesPrintedAsWritten_data();
    void namesPrintedAsWritten();
};

// The last three columns are the expected numbers of saves, dialogs and cards.
void TestComandiSchede::cardOfTheOpenRecipe_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("modifiche");
    QTest::addColumn<bool>("salvaOk");
    QTest::addColumn<bool>("annullato");
    QTest::addColumn<bool>("base");
    QTest::addColumn<int>("salvataggi");
    QTest::addColumn<int>("dialoghi");
    QTest::addColumn<int>("schede");
    QTest::newRow("loaded, nothing pending") << "10" << false << true << false << false << 0 << 1 << 1;
    QTest::newRow("pending edits saved first") << "10" << true << true << false << false << 1 << 1 << 1;
    // Tagliatelle uses Ragù, and Ragù uses Soffritto and Brodo: 1 card plus 3 base recipes makes
    // 4.
    QTest::newRow("with its base recipes") << "10" << false << true << false << true << 0 << 1 << 4;
    // One save and no dialog: the save is tried before the layout is asked for.
    QTest::newRow("a refused save prints nothing") << "10" << true << false << false << false << 1 << 0 << 0;
    QTest::newRow("no recipe loaded") << "-1" << false << true << false << false << 0 << 0 << 0;
    QTest::newRow("a course node") << "" << false << true << false << false << 0 << 0 << 0;
    QTest::newRow("dialog cancelled") << "10" << false << true << true << false << 0 << 1 << 0;
}

void TestComandiSchede::cardOfTheOpenRecipe()
{
    QFETCH(QString, id);
    QFETCH(bool, modifiche);
    QFETCH(bool, salvaOk);
    QFETCH(bool, annullato);
    QFETCH(bool, base);
    QFETCH(int, salvataggi);
    QFETCH(int, dialoghi);
    QFETCH(int, schede);
    // Recipe 10 starts with 30 covers, as a menu batch would leave it, so the test can see whether
    // they are cleared.
    ArchivioSchede a("UPDATE Ricette SET Coperti = 30 WHERE Id_Ricetta = 10");
    RicetteFinta ricette;
    ricette.id = id;
    ricette.modifiche = modifiche;
    ricette.salvaOk = salvaOk;
    // Holds in every row: the command is available as soon as the window offers its procedures,
    // even with no recipe loaded or a save that will fail.
    QVERIFY(SchedaRicettaApertaDisponibile());
    Stampate s(a);
    Utente u(annullato ? annulla() : conferma(1, base));
    StampaSchedaRicettaAperta();

    QCOMPARE(ricette.salvataggi, salvataggi);
    QCOMPARE(u.dialoghi, dialoghi);
    QCOMPARE(s.testi.size(), schede);
    // the covers of an earlier menu batch are cleared only for a print
    QCOMPARE(copertiScritti(), schede ? 0 : 1);
    if (schede) {
        QCOMPARE(s.modelli[0], "RicettaS.rpt");
        QVERIFY(hasLine(s.testi[0], {"Tagliatelle al ragù"}));
        // Portions, not the 30 covers set above: they were cleared before the card was made, not
        // after.
        QVERIFY(hasLine(s.testi[0], {"Quantità per 10 porzioni"}));
        // the destination as set on the report control
        QCOMPARE(s.destinazioni, QList<int>(schede, ControlloReport::File));
    }
    // The base recipe used directly by the dish follows the dish itself.
    if (schede == 4)
        QVERIFY(hasLine(s.testi[1], {"Ragù"}));
    QVERIFY(a.boxes.isEmpty());
}

// The command is also called while it reports itself unavailable, to check that it does nothing by
// itself, first with no window and then with one that cannot save.
void TestComandiSchede::cardOfTheOpenRecipeNeedsItsWindow()
{
    ArchivioSchede a;
    Stampate s(a);
    Utente u(conferma(0));
    QVERIFY(!SchedaRicettaApertaDisponibile());
    StampaSchedaRicettaAperta();
    {
        RicetteFinta senzaApplica(false);
        QVERIFY(!SchedaRicettaApertaDisponibile());
        StampaSchedaRicettaAperta();
    }
    QCOMPARE(u.dialoghi, 0);
    QVERIFY(s.testi.isEmpty());
}

void TestComandiSchede::cardsOfTheOpenMenu()
{
    ArchivioSchede a;
    MenuFinto menu("5", "020");
    QVERIFY(MenuApertoDisponibile());
    Stampate s(a);
    Utente u(conferma(0, true));
    StampaSchedeMenuAperto();
    QCOMPARE(u.nomi, QStringList{"Stampe"});
    // Menu 5 has three recipe lines: Tagliatelle for 20, Risotto for 30 and Tagliatelle for 30.
    // Its product lines give no card. Ragù, Soffritto and Brodo add one card each, although more
    // than one line leads to them: 3 + 3 = 6.
    QCOMPARE(s.testi.size(), 6);
    QCOMPARE(s.modelli, QStringList(6, "Ricetta.rpt"));
    // to the printer; the destination as it was afterwards
    QCOMPARE(s.destinazioni, QList<int>(6, ControlloReport::Stampante));
    QCOMPARE(ControlloReport::Istanza().Destination(), int(ControlloReport::File));
    QVERIFY(hasLine(s.testi[0], {"Quantità per 20 coperti"}));
    // The third card is the second Tagliatelle line. The same recipe prints with 20 covers first
    // and 30 here, so the covers are set line by line.
    QVERIFY(hasLine(s.testi[2], {"Quantità per 30 coperti"}));
    // the covers of the menu are not cleared
    QCOMPARE(copertiScritti(), 2);
}

void TestComandiSchede::tableMenu_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("risposta");       // 0 Italian, 1 every language, 2 cancel
    QTest::addColumn<QString>("modello");
    QTest::newRow("à la carte, Italian") << "6" << "010" << 0 << "MenuC.rpt";
    QTest::newRow("banquet, every language") << "5" << "020" << 1 << "MenuMB.rpt";
    QTest::newRow("cancelled") << "5" << "020" << 2 << "";
    QTest::newRow("no menu selected") << "-1" << "" << 0 << "";
}

// An empty `modello` means that nothing may be printed.
void TestComandiSchede::tableMenu()
{
    QFETCH(QString, id);
    QFETCH(QString, tipo);
    QFETCH(int, risposta);
    QFETCH(QString, modello);
    ArchivioSchede a;
    MenuFinto menu(id, tipo);
    Stampate s(a);
    Utente u(risposta == 2 ? annulla() : lingua(risposta == 1));
    StampaMenuDaTavolaAperto();
    // With no menu selected the command stops before asking for the language.
    QCOMPARE(u.dialoghi, id == "-1" ? 0 : 1);
    QCOMPARE(s.modelli, modello.isEmpty() ? QStringList() : QStringList{modello});
    if (!modello.isEmpty()) {
        QCOMPARE(s.titoli, QStringList{"Menu da tavolo"});
        QCOMPARE(s.destinazioni, QList<int>{ControlloReport::File});
        QVERIFY(hasLine(s.testi[0], {"Tagliatelle al ragù"}));
        // The French name must be there with every language chosen and must be missing from the
        // Italian menu.
        QCOMPARE(s.testi[0].contains("Tagliatelles à la bolognaise"), risposta == 1);
    }
}

void TestComandiSchede::menuCommandsNeedTheMenuEditor()
{
    ArchivioSchede a;
    Stampate s(a);
    Utente u(conferma(0));
    QVERIFY(!MenuApertoDisponibile());
    StampaSchedeMenuAperto();
    StampaMenuDaTavolaAperto();
    {
        // a window named Menu without the procedure
        FinestraLavoro altro(QStringLiteral("Menu"), QStringLiteral("MENU"));
        // The window's name alone is not enough: the procedure has to be there too.
        QVERIFY(!MenuApertoDisponibile());
        StampaSchedeMenuAperto();
    }
    QCOMPARE(u.dialoghi, 0);
    QVERIFY(s.testi.isEmpty());
}

void TestComandiSchede::searchRecipeCard()
{
    // Every recipe gets covers, so the count of 0 further down shows that the clearing is not
    // limited to the recipe printed.
    ArchivioSchede a("UPDATE Ricette SET Coperti = 30");
    Stampate s(a);
    Utente u(conferma(0));
    StampaSchedaRicettaRicerca("R10");
    QCOMPARE(u.dialoghi, 0);          // no layout asked: the complete card
    QCOMPARE(s.modelli, QStringList{"Ricetta.rpt"});
    QVERIFY(hasLine(s.testi[0], {"Quantità per 10 porzioni"}));
    // Farina 1 kg at 10,00 / 5 = 2,00; Uova 6 at 3,00 / 0,6 x 0,06 = 0,30 each, 1,80; Ragù 0,5 kg
    // at 12,00 = 6,00. Together 9,80.
    QVERIFY(hasLine(s.testi[0], {"Costo totale", "9,80"}));
    QCOMPARE(copertiScritti(), 0);
    // a row of a recipe deleted since the search: nothing
    StampaSchedaRicettaRicerca("R98");
    StampaSchedaRicettaRicerca("");
    QCOMPARE(s.testi.size(), 1);
}

void TestComandiSchede::searchAllCards()
{
    ArchivioSchede a;
    Stampate s(a);
    {
        // The block ends this Utente before the next one starts; two timers alive together would
        // both answer the same dialog.
        Utente u(conferma(2, true));
        // The result says whether the user went ahead, not whether each key had a recipe: R98 does
        // not exist and the answer is still true.
        QVERIFY(StampaSchedeRicercaRicette({"R10", "R98", "R40"}));
        QCOMPARE(u.dialoghi, 1);
    }
    // no base recipe cards for picked recipes; the deleted one prints no page
    QCOMPARE(s.modelli, (QStringList{"RicettaA5.rpt", "RicettaA5.rpt"}));
    QCOMPARE(s.destinazioni, (QList<int>{ControlloReport::Stampante, ControlloReport::Stampante}));
    QVERIFY(hasLine(s.testi[0], {"Tagliatelle al ragù"}));
    QVERIFY(hasLine(s.testi[1], {"Pane e burro"}));
    {
        Utente u(annulla());
        QVERIFY(!StampaSchedeRicercaRicette({"R10"}));
        QVERIFY(StampaSchedeRicercaRicette({}));      // an empty list asks nothing
        QCOMPARE(u.dialoghi, 1);
    }
    QCOMPARE(s.testi.size(), 2);
}

void TestComandiSchede::searchMenuCards()
{
    ArchivioSchede a;
    Stampate s(a);
    {
        Utente u(conferma(1));
        QVERIFY(StampaSchedeMenuRicerca("M5"));
    }
    // Three recipe lines and no base recipes, since the box was left clear.
    QCOMPARE(s.testi.size(), 3);
    {
        Utente u(annulla());
        QVERIFY(!StampaSchedeMenuRicerca("M5"));
    }
    QCOMPARE(s.testi.size(), 3);
}

void TestComandiSchede::tableMenuTemplates_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("modello");
    QTest::newRow("à la carte") << "010" << "I" << "MenuC.rpt";
    QTest::newRow("banquet") << "020" << "I" << "MenuB.rpt";
    // Only "010" selects the à la carte template; an empty type, like "020" and "030", falls to
    // the banquet one.
    QTest::newRow("no type") << "" << "I" << "MenuB.rpt";
    QTest::newRow("à la carte, every language") << "010" << "M" << "MenuMC.rpt";
    QTest::newRow("banquet, every language") << "030" << "M" << "MenuMB.rpt";
}

void TestComandiSchede::tableMenuTemplates()
{
    QFETCH(QString, tipo);
    QFETCH(QString, lingua);
    QFETCH(QString, modello);
    QCOMPARE(ModelloMenuDaTavola(tipo, lingua), modello);
}

void TestComandiSchede::itemsNeedTheirWindow()
{
    ArchivioSchede a;
    Registrato r;
    Main m;
    const QStringList voci = {"Menu_03_02_02", "Menu_03_03_03", "Menu_03_03_02"};
    for (const QString& v : voci)
        QVERIFY2(!m.ComandoDisponibile(v), qPrintable(v));
    {
        // Both windows carry the right names but lack a procedure the items need, so the items
        // must stay unavailable.
        RicetteFinta senzaApplica(false);
        FinestraLavoro menuSenzaProcedura(QStringLiteral("Menu"), QStringLiteral("MENU"));
        for (const QString& v : voci)
            QVERIFY2(!m.ComandoDisponibile(v), qPrintable(v));
    }
    RicetteFinta ricette;
    MenuFinto menu("5", "020");
    for (const QString& v : voci)
        QVERIFY2(m.ComandoDisponibile(v), qPrintable(v));
    // enabled once the windows say they show something printable
    m.AbilitaVoce("Menu_03_02_02", true);
    QVERIFY(m.Voce("Menu_03_02_02")->isEnabled());
    // the search list's prints, once the search window offers its results
    RicercaFinta ricerca({"R10"}, 0);
    MenuPopUp* p = MenuPopUp::Carica();
    // The items' enabled state is worked out here, so it has to follow the creation of the search
    // window.
    p->AggiornaVoci();
    for (const char* voce : {"Mnustampa", "mnuSchede", "MnuStSchedaRicette", "MnuStMenuTavola"})
        QVERIFY2(p->Voce(voce)->isEnabled(), voce);
    // The pop-up is shared and stays loaded until told otherwise, so it is unloaded before the
    // next test.
    MenuPopUp::Scarica();
}

void TestComandiSchede::fromThePopUp_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QStringList>("chiavi");
    QTest::addColumn<bool>("annullato");
    QTest::addColumn<QStringList>("ricette");     // the recipe names printed, in order
    QTest::addColumn<bool>("restaCaricato");
    // The test selects the last row, here R40, so the first key must not be printed.
    QTest::newRow("the selected recipe's card") << "Mnustampa" << QStringList{"R10", "R40"} << false
                                                << QStringList{"Pane e burro"} << false;
    QTest::newRow("an empty list") << "Mnustampa" << QStringList{} << false << QStringList{} << false;
    // The cards follow the order of the list, not that of the ids.
    QTest::newRow("every row's card") << "mnuSchede" << QStringList{"R40", "R10"} << false
                                      << QStringList{"Pane e burro", "Tagliatelle al ragù"} << false;
    // Unlike the cancelled menu cards below, cancelling here still unloads the pop-up.
    QTest::newRow("every row's card, cancelled") << "mnuSchede" << QStringList{"R40", "R10"} << true
                                                 << QStringList{} << false;
    QTest::newRow("a menu's cards") << "MnuStSchedaRicette" << QStringList{"M6", "M5"} << false
                                    << QStringList{"Tagliatelle al ragù", "Risotto allo zafferano",
                                                   "Tagliatelle al ragù"}
                                    << false;
    QTest::newRow("a menu's cards, cancelled: the pop-up stays")
        << "MnuStSchedaRicette" << QStringList{"M6", "M5"} << true << QStringList{} << true;
}

void TestComandiSchede::fromThePopUp()
{
    QFETCH(QString, voce);
    QFETCH(QStringList, chiavi);
    QFETCH(bool, annullato);
    QFETCH(QStringList, ricette);
    QFETCH(bool, restaCaricato);
    ArchivioSchede a;
    Registrato r;
    // The last row is the selected one; an empty list gives -1, no selection.
    RicercaFinta ricerca(chiavi, int(chiavi.size()) - 1);
    Stampate s(a);
    Utente u(annullato ? annulla() : conferma(1));
    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();
    p->Voce(voce)->trigger();
    QCOMPARE(s.testi.size(), ricette.size());
    for (int i = 0; i < ricette.size(); ++i)
        QVERIFY2(s.testi[i].contains(ricette[i]), qPrintable(s.testi[i]));
    QCOMPARE(MenuPopUp::Caricata(), restaCaricato);
    // Needed for the cancelled row, where the pop-up is still loaded.
    MenuPopUp::Scarica();
    QVERIFY(a.boxes.isEmpty());
}

void TestComandiSchede::namesPrintedAsWritten_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("bold") << QStringLiteral("<b>Tagliatelle</b> al ragù");
    // The %1 becomes the path of a real picture made by the test, so the name points to something
    // that could be drawn.
    QTest::newRow("picture") << QStringLiteral("<img src=\"%1\">");
    // Reading this file never reaches an end, so a card that tried to load it would not finish.
    QTest::newRow("endless file") << QStringLiteral("<img src=\"/dev/zero\">");
    // The five characters of the entity must appear as typed, not as a single ampersand.
    QTest::newRow("entity") << QStringLiteral("Pane &amp; burro");
    QTest::newRow("link") << QStringLiteral("<a href=\"file:///etc/passwd\">Ragù</a>");
}

// A recipe whose name looks like markup prints those characters on its
// card, and no picture the name points to.
void TestComandiSchede::namesPrintedAsWritten()
{
    QFETCH(QString, nome);
    QTemporaryDir cartella;
    const QString trappola = cartella.filePath(QStringLiteral("t.png"));
    QImage img(120, 120, QImage::Format_RGB32);
    // Plain magenta, a colour the card does not use, so one pixel of it on the page means the
    // picture was drawn.
    img.fill(qRgb(255, 0, 255));
    QVERIFY(img.save(trappola));
    if (nome.contains(QLatin1String("%1")))
        nome = nome.arg(trappola);
    // Quotes are doubled so that a name with an apostrophe stays one SQL text value.
    ArchivioSchede a(QStringLiteral("UPDATE Ricette SET Descrizione = '%1' WHERE Id_Ricetta = 10")
                         .arg(QString(nome).replace(QLatin1Char('\''), QStringLiteral("''"))));
    RicetteFinta ricette;
    Stampate s(a);
    std::shared_ptr<report::ReportDocument> documento;
    // Replaces the hook set by Stampate, so it must come after `s` is built. Only `testi` is
    // filled from here on, and the document is kept so that its page can be rendered below.
    ControlloReport::Istanza().DopoStampa = [&](const QString&, const std::shared_ptr<report::ReportDocument>& d) {
        documento = d;
        const QString pdf = a.percorso(QStringLiteral("nome.pdf"));
        d->writePdf(pdf);
        s.testi << pdfPages(pdf).join(QStringLiteral("\f"));
    };
    Utente u(conferma(1));
    StampaSchedaRicettaAperta();
    QCOMPARE(s.testi.size(), 1);
    // (a name as long as a picture's path in a deep temporary folder wraps
    // on the card: its characters are all there, the lines aside)
    const auto senzaSpazi = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
    // White space is removed from both sides, so a wrapped name still matches.
    QVERIFY2(senzaSpazi(s.testi[0]).contains(senzaSpazi(nome)), qPrintable(s.testi[0]));
    QVERIFY(documento);
    // The page is drawn as an image because extracted text cannot show whether a picture is on it.
    // RGB32 makes the pixels comparable, and the mask below drops the unused top byte.
    const QImage pagina = documento->renderPage(0, 2.0).convertToFormat(QImage::Format_RGB32);
    int trovati = 0;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            trovati += (pagina.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    QCOMPARE(trovati, 0);
    QVERIFY(a.boxes.isEmpty());
}

// Provides the main function and the application object, which the windows and dialogs need.
QTEST_MAIN(TestComandiSchede)
#include "tst_comandischede.moc"
