// New, Copy, Delete and Search dispatched to the keyed window, the windows
// the items open, the modal dialogs, pasting outside text, the manuals.

#include "support/Tempi.h"
#include "Ambiente.h"
#include "FinestraProva.h"

#include "shell/Main.h"
#include "shell/Strumenti.h"

#include "platform/ini/ProfileFile.h"
#include "platform/shell/Shell.h"
#include "support/Attese.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include "platform/widgets/KeyedList.h"

#include <QListWidget>
#include <QTest>

namespace {

// The search window as it tells what it shows through its procedures,
// without the controls.
class RicercaConProcedure : public FinestraLavoro {
public:
    // The window publishes its state only through the four procedures registered here. The lambdas
    // capture this and read the members when called, so a test can change scheda and chiavi after
    // the window has been opened and the next command sees the new values.
    RicercaConProcedure() : FinestraLavoro(QStringLiteral("Ricerca"), QStringLiteral("RICERCA"))
    {
        procedura(proc::SchedaRicerca, [this] { return scheda; });
        procedura(proc::ChiaviRicerca, [this] { return chiavi; });
        // The first key stands in for the chosen row. The empty case is answered separately
        // because first() may not be called on an empty list.
        procedura(proc::RigaRicerca, [this] { return chiavi.isEmpty() ? QStringList() : QStringList{chiavi.first()}; });
        // Focus is only counted, not moved: the window has no filter box of its own here.
        procedura(proc::FuocoRicerca, [this] { ++fuochi; });
    }
    // Index of the tab reported as showing; the tests use 0 for products and 1 for recipes.
    int scheda = 0;
    // Keys of the rows reported as listed; an empty list means a search without results.
    QStringList chiavi;
    int fuochi = 0;
};

// A dialog that closes itself as soon as it is shown.
class DialogoProva : public QDialog {
public:
    // The counter belongs to the test and has to outlive the dialog, which writes to it each time
    // it is shown.
    explicit DialogoProva(int* mostrato) : m_mostrato(mostrato) {}
protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++*m_mostrato;
        // The zero timer puts accept() off until the event loop runs again, so the dialog finishes
        // being shown before it closes. A modal loop then ends by itself and the test is not left
        // waiting for a user.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
private:
    int* m_mostrato;
};

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot once per row of the
// matching _data slot. Each test that needs a main window declares Ambiente before Main, so Main
// is destroyed first and the environment is still there while its windows go away.
class TestComandi : public QObject {
    Q_OBJECT
private slots:
    void invio_data();
    void invio();
    void copiaCheFallisce();
    void nuovoCaricaLaFinestra();
    void nuovoConWizard();
    void finestraUnica();
    void posizioneMemorizzata();
    void ricercaChiamante_data();
    void ricercaChiamante();
    void ricercaEsporta_data();
    void ricercaEsporta();
    void ricercaConProcedure_data();
    void ricercaConProcedure();
    void dialogoModale();
    void visualizzaRicette();
    void incolla();
    void manuale_data();
    void manuale();
    void calcolatriceSecondoImpostazione();
};

// The three numbers are the calls the recipe window must have counted after one command. A row
// with three zeros means that the command ran but no window answered to the key.
void TestComandi::invio_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("formAttivo");
    QTest::addColumn<int>("nuovo");
    QTest::addColumn<int>("copia");
    QTest::addColumn<int>("elimina");

    QTest::newRow("new to the keyed window") << "Menu_01_01" << "RICETTE" << 1 << 0 << 0;
    QTest::newRow("copy to the keyed window") << "Menu_07_01" << "RICETTE" << 0 << 1 << 0;
    QTest::newRow("delete to the keyed window") << "Menu_07_03" << "RICETTE" << 0 << 0 << 1;
    // Keys are matched without regard to case: "ricette" has to reach the window registered as
    // "RICETTE".
    QTest::newRow("key in other case") << "Menu_07_03" << "ricette" << 0 << 0 << 1;
    QTest::newRow("new, no key") << "Menu_01_01" << "" << 0 << 0 << 0;
    QTest::newRow("copy, key of no window") << "Menu_07_01" << "SPESAMENU" << 0 << 0 << 0;
    // The only window that exists in this test is the recipe one, so "PRODOTTI" must not fall back
    // to it.
    QTest::newRow("delete, key of another window") << "Menu_07_03" << "PRODOTTI" << 0 << 0 << 0;
}

void TestComandi::invio()
{
    QFETCH(QString, voce);
    QFETCH(QString, formAttivo);
    QFETCH(int, nuovo);
    QFETCH(int, copia);
    QFETCH(int, elimina);

    Ambiente amb(false);
    Main m;
    // Built directly on the stack and never opened through Main. It is reachable by its key alone,
    // which is why the MDI area is still expected to be empty at the end, even in the rows where
    // the window receives a command.
    FinestraProva ricette("Ricette", "RICETTE");
    G().FormAttivo = formAttivo;
    // The item counts as executed even when no window takes the command, so true is expected for
    // the rows with three zeros as well.
    QVERIFY(m.EseguiVoce(voce));
    QCOMPARE(ricette.nuovo, nuovo);
    QCOMPARE(ricette.copia, copia);
    QCOMPARE(ricette.elimina, elimina);
    // Copy mode has to be on while the window is copying and off again once the command returns.
    // The window notes the first half during its copy; the check after it covers the second.
    if (copia)
        QVERIFY(ricette.copiaInModalita);
    QVERIFY(!G().ModalitaCopia);
    // Nothing was loaded for a key without a window.
    QVERIFY(m.AreaMdi()->subWindowList().isEmpty());
}

void TestComandi::copiaCheFallisce()
{
    Ambiente amb(false);
    Main m;
    FinestraProva prodotti("Prodotti", "PRODOTTI");
    prodotti.copiaFallisce = true;
    G().FormAttivo = QStringLiteral("PRODOTTI");
    // The exception must reach the caller, yet copy mode must be switched off on the way out. The
    // count of 1 shows that the window was really reached and that the failure came from its copy,
    // not from an earlier step.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, m.Menu_07_01_Click());
    QCOMPARE(prodotti.copia, 1);
    QVERIFY(!G().ModalitaCopia);
}

void TestComandi::nuovoCaricaLaFinestra()
{
    Ambiente amb(false);
    FinestraProva* creata = nullptr;
    // The factory also hands the new window to the test through creata, which stays null until the
    // factory has run.
    shell::RegistraFinestra({"Ricette", "RICETTE", "RICETTE", [&creata] {
                                 creata = new FinestraProva("Ricette", "RICETTE");
                                 return creata;
                             }});
    shell::RegistraFinestra({"SpesaMenu", "SPESAMENU", "SPESAMENU",
                             [] { return new FinestraProva("SpesaMenu", "SPESAMENU"); }});
    Main m;

    // New, Copy and Delete do not load a window they have nothing to do with.
    G().FormAttivo = QStringLiteral("SPESAMENU");
    m.Menu_01_01_Click();
    m.Menu_07_01_Click();
    m.Menu_07_03_Click();
    QVERIFY(m.AreaMdi()->subWindowList().isEmpty());

    // "Nuova Ricetta" with the recipe window closed loads it.
    m.Toolbar1_ButtonMenuClick("Ricette", "NuovaRicetta");
    // Checked before creata is used. The freshly loaded window must also receive the New command,
    // once, although FormAttivo still names SPESAMENU.
    QVERIFY(creata);
    QCOMPARE(creata->nuovo, 1);
    QCOMPARE(m.AreaMdi()->subWindowList().size(), 1);
}

void TestComandi::nuovoConWizard()
{
    Ambiente amb(false);
    int wizard = 0;
    // Starts at -1 so that a wizard that never ran cannot be mistaken for one that ran before the
    // first New, which would give 0.
    int nuovoAlWizard = -1;
    Main m;
    FinestraProva ricette("Ricette", "RICETTE");
    // The factory runs when the dialog is about to be shown, so it records how many times the
    // editor had been cleared by then.
    shell::RegistraDialogo("frmWizard", [&] {
        nuovoAlWizard = ricette.nuovo;
        return new DialogoProva(&wizard);
    });
    G().FormAttivo = QStringLiteral("RICETTE");
    m.Menu_01_01_Click();
    QCOMPARE(wizard, 0);
    // Only this setting changes between the two clicks. The first click brings the editor's count
    // to 1 without a wizard; the second brings it to 2 and then builds the wizard, which therefore
    // reads 2. A wizard shown first would have read 1.
    G().Impostazioni.Wizard = -1;
    m.Menu_01_01_Click();
    QCOMPARE(wizard, 1);
    // The editor is cleared first, the wizard comes after.
    QCOMPARE(nuovoAlWizard, 2);
}

void TestComandi::finestraUnica()
{
    Ambiente amb(false);
    // Counts the runs of the factory, which tells a window brought back to the front from one
    // built anew.
    int create = 0;
    shell::RegistraFinestra({"Prodotti", "PRODOTTI", "", [&create] {
                                 ++create;
                                 return new FinestraProva("Prodotti", "PRODOTTI");
                             }});
    shell::RegistraFinestra({"Ricette", "RICETTE", "", [] { return new FinestraProva("Ricette", "RICETTE"); }});
    Main m;
    m.show();
    // An item that opens a window is enabled when that window is registered; both windows here are
    // registered before Main is built.
    QVERIFY(m.Voce("Menu_06_01")->isEnabled());
    QVERIFY(!m.Voce("Menu_09_01")->isEnabled());   // no supplier window yet

    m.Voce("Menu_06_01")->trigger();
    // Kept to compare by address later: after the third trigger the active window must be this
    // same object.
    QWidget* prodotti = Finestre().finestra("Prodotti");
    QVERIFY(prodotti);
    m.Voce("Menu_06_02")->trigger();
    QCOMPARE(m.AreaMdi()->activeSubWindow()->widget(), Finestre().finestra("Ricette"));
    // Opened again: the same window comes to the front, nothing is rebuilt.
    m.Voce("Menu_06_01")->trigger();
    QCOMPARE(create, 1);
    QCOMPARE(m.AreaMdi()->activeSubWindow()->widget(), prodotti);
    QCOMPARE(m.AreaMdi()->subWindowList().size(), 2);
}

void TestComandi::posizioneMemorizzata()
{
    Ambiente amb(false);
    // The stored positions are in units of which 15 make a pixel here. Left 450 and Top 300 become
    // 30 and 20; Width 4500 and Height 3000 become 300 and 200. The file must be written before
    // the configuration is read, and both must precede the opening of the window.
    amb.scriviIni({"[PRODOTTI]", "Top=300", "Left=450", "Height=3000", "Width=4500", "BarraDivisore=1200"});
    LeggiConfigurazione();
    shell::RegistraFinestra({"Prodotti", "PRODOTTI", "PRODOTTI",
                             [] { return new FinestraProva("Prodotti", "PRODOTTI"); }});
    Main m;
    // Wide and high enough to hold both rectangles used below.
    m.resize(900, 700);
    m.show();
    QWidget* w = m.ApriFinestra("Prodotti");
    QMdiSubWindow* s = m.AreaMdi()->activeSubWindow();
    QCOMPARE(s->widget(), w);
    QCOMPARE(s->geometry(), QRect(30, 20, 300, 200));

    // Closing writes the geometry back in the stored units: y 40 gives Top 600, x 60 gives Left
    // 900, height 240 gives 3600 and width 320 gives 4800.
    s->setGeometry(60, 40, 320, 240);
    s->close();
    QCOMPARE(ini::readProfileString("PRODOTTI", "Top", "", amb.ini()), QStringLiteral("600"));
    QCOMPARE(ini::readProfileString("PRODOTTI", "Left", "", amb.ini()), QStringLiteral("900"));
    QCOMPARE(ini::readProfileString("PRODOTTI", "Height", "", amb.ini()), QStringLiteral("3600"));
    QCOMPARE(ini::readProfileString("PRODOTTI", "Width", "", amb.ini()), QStringLiteral("4800"));
    // Max was not in the file at the start; the close adds it, with 0 for a window that is not
    // maximised.
    QCOMPARE(ini::readProfileString("PRODOTTI", "Max", "", amb.ini()), QStringLiteral("0"));
    // The splitter is the window's own business and keeps its value.
    QCOMPARE(ini::readProfileString("PRODOTTI", "BarraDivisore", "", amb.ini()), QStringLiteral("1200"));
}

void TestComandi::ricercaChiamante_data()
{
    QTest::addColumn<bool>("menuAttivo");
    QTest::addColumn<bool>("minimizzato");
    QTest::addColumn<bool>("listaAbilitata");
    QTest::addColumn<QString>("chiamante");

    // The caller is "Menu" only when three conditions hold together: the editor is the active
    // window, it is not minimised and its pick list is enabled. Each of the following rows breaks
    // one of them and expects "Main".
    QTest::newRow("menu editor active, pick list on") << true << false << true << "Menu";
    QTest::newRow("menu editor minimised") << true << true << true << "Main";
    QTest::newRow("pick list disabled") << true << false << false << "Main";
    QTest::newRow("menu editor not the active window") << false << false << true << "Main";
}

void TestComandi::ricercaChiamante()
{
    QFETCH(bool, menuAttivo);
    QFETCH(bool, minimizzato);
    QFETCH(bool, listaAbilitata);
    QFETCH(QString, chiamante);

    Ambiente amb(false);
    shell::RegistraFinestra({"Menu", "MENU", "", [listaAbilitata] {
                                 auto* w = new FinestraProva("Menu", "MENU");
                                 // The list is a child of the window, which deletes it. Its
                                 // enabled state is what separates the first row from the third.
                                 auto* l = new QListWidget(w);
                                 l->setObjectName(QStringLiteral("lstRicette"));
                                 l->setEnabled(listaAbilitata);
                                 return w;
                             }});
    shell::RegistraFinestra({"Prodotti", "PRODOTTI", "", [] { return new FinestraProva("Prodotti", "PRODOTTI"); }});
    shell::RegistraFinestra({"Ricerca", "RICERCA", "", [] { return new RicercaProva; }});
    Main m;
    m.show();
    if (!menuAttivo)
        m.ApriFinestra("Menu");
    // The window opened last is the active one. With menuAttivo true the order is Prodotti, then
    // Menu; with false it is Menu, then Prodotti, so the editor is open but behind.
    m.ApriFinestra(menuAttivo ? "Prodotti" : "Menu");
    m.ApriFinestra(menuAttivo ? "Menu" : "Prodotti");
    if (minimizzato)
        m.AreaMdi()->activeSubWindow()->showMinimized();
    m.Menu_07_04_Click();
    QCOMPARE(G().ChiamanteRicerca, chiamante);
    // The search window is active once the command is over, so the caller has to be worked out
    // from the window that was active before it opened.
    QCOMPARE(m.AreaMdi()->activeSubWindow()->widget(), Finestre().finestra("Ricerca"));
}

void TestComandi::ricercaEsporta_data()
{
    // Code 7 leaves Menu_01_18 enabled and code 8 leaves it disabled. The first three rows start
    // from the opposite of the expected state, so the search command itself must change it. The
    // last two start in the expected state and show that the command leaves it alone on those
    // tabs, whatever the number of rows.
    QTest::addColumn<int>("scheda");
    QTest::addColumn<int>("righe");
    QTest::addColumn<int>("prima");     // code applied before the search command
    QTest::addColumn<bool>("esporta");

    QTest::newRow("recipes tab, empty list") << 1 << 0 << 7 << false;
    QTest::newRow("recipes tab, rows") << 1 << 2 << 8 << true;
    QTest::newRow("products tab") << 0 << 2 << 7 << false;
    QTest::newRow("suppliers tab keeps it on") << 4 << 0 << 7 << true;
    QTest::newRow("contacts tab keeps it off") << 7 << 3 << 8 << false;
}

void TestComandi::ricercaEsporta()
{
    QFETCH(int, scheda);
    QFETCH(int, righe);
    QFETCH(int, prima);
    QFETCH(bool, esporta);

    Ambiente amb(false);
    RicercaProva* ricerca = nullptr;
    // The assignment is also the returned value: the caller gets the window and the test keeps a
    // pointer to it.
    shell::RegistraFinestra({"Ricerca", "RICERCA", "", [&] { return ricerca = new RicercaProva; }});
    // An empty command gives the item something to run, so that its enabled state can follow the
    // tab and the rows.
    shell::RegistraComando("Menu_01_18", [] {});
    Main m;
    m.show();
    // Opening the window runs the factory; before this ricerca is null and may not be used.
    m.ApriFinestra("Ricerca");
    ricerca->tab->setCurrentIndex(scheda);
    for (int i = 0; i < righe; ++i)
        ricerca->lista->Add(QStringLiteral("R%1").arg(i), QStringLiteral("Ricetta %1").arg(i));
    // Applied last, just before the command, so that opening the window and filling the list
    // cannot disturb the starting state.
    m.ConfiguraTasti_Menu(prima);
    m.Menu_07_04_Click();
    QCOMPARE(m.Voce("Menu_01_18")->isEnabled(), esporta);
}

// The same command with windows that tell what they show through their
// procedures: the menu editor's pick list, the search window's tab, rows
// and filter box.
void TestComandi::ricercaConProcedure_data()
{
    QTest::addColumn<bool>("listaAttiva");
    QTest::addColumn<int>("scheda");
    QTest::addColumn<int>("righe");
    QTest::addColumn<QString>("chiamante");
    QTest::addColumn<bool>("esporta");
    QTest::newRow("pick list on, recipes with rows") << true << 1 << 2 << "Menu" << true;
    QTest::newRow("pick list off, recipes without rows") << false << 1 << 0 << "Main" << false;
    QTest::newRow("products tab") << true << 0 << 3 << "Menu" << false;
}

void TestComandi::ricercaConProcedure()
{
    QFETCH(bool, listaAttiva);
    QFETCH(int, scheda);
    QFETCH(int, righe);
    QFETCH(QString, chiamante);
    QFETCH(bool, esporta);

    Ambiente amb(false);
    RicercaConProcedure* ricerca = nullptr;
    // listaAttiva is captured by value in both lambdas, so the procedure registered in the window
    // carries its own copy.
    shell::RegistraFinestra({"Menu", "MENU", "", [listaAttiva] {
                                 auto* w = new FinestraProva("Menu", "MENU");
                                 w->registraLettura(proc::ListaScelteAttiva, [listaAttiva] { return listaAttiva; });
                                 return w;
                             }});
    shell::RegistraFinestra({"Ricerca", "RICERCA", "", [&] { return ricerca = new RicercaConProcedure; }});
    shell::RegistraComando("Menu_01_18", [] {});
    Main m;
    m.show();
    // Opened early only to obtain the window and fill it. Menu is opened afterwards because it
    // must be the active window when the search is asked for.
    m.ApriFinestra("Ricerca");
    ricerca->scheda = scheda;
    for (int i = 0; i < righe; ++i)
        ricerca->chiavi << QStringLiteral("R%1").arg(i);
    m.ApriFinestra("Menu");
    // Starts from the opposite of the expected state (8 disables, 7 enables), so a command that
    // did nothing would fail in every row.
    m.ConfiguraTasti_Menu(esporta ? 8 : 7);
    m.Menu_07_04_Click();
    QCOMPARE(G().ChiamanteRicerca, chiamante);
    // The command asks for the focus exactly once, and opening the window earlier must not have
    // asked for it.
    QCOMPARE(ricerca->fuochi, 1);
    QCOMPARE(m.Voce("Menu_01_18")->isEnabled(), esporta);
}

void TestComandi::dialogoModale()
{
    Ambiente amb(false);
    int mostrato = 0;
    Main m;
    QVERIFY(!m.Voce("Menu_02_05")->isEnabled());
    // Registered with Main already built: the menu item, disabled a moment before, and the
    // toolbar's item must both follow at once.
    shell::RegistraDialogo("AggiornaPrezzo", [&mostrato] { return new DialogoProva(&mostrato); });
    QVERIFY(m.Voce("Menu_02_05")->isEnabled());
    QVERIFY(m.VoceToolbar("Prodotti", "AggiornaPrezzi")->isEnabled());
    // The toolbar's item opens the same dialog. DialogoProva accepts itself, so trigger() can
    // return, and the counter shows it appeared once.
    m.VoceToolbar("Prodotti", "AggiornaPrezzi")->trigger();
    QCOMPARE(mostrato, 1);
}

void TestComandi::visualizzaRicette()
{
    Ambiente amb(false);
    // The viewer ticks the item while it is loaded.
    class Visualizzatore : public FinestraProva {
    public:
        // The tick follows the life of the object: set on construction, removed on destruction.
        // The test can therefore read from the item whether the viewer is still loaded.
        Visualizzatore() : FinestraProva("VisualRicetta", "VISUALIZZA") { shell::SpuntaVoceMenu("Menu_01_12", true); }
        ~Visualizzatore() override { shell::SpuntaVoceMenu("Menu_01_12", false); }
    };
    shell::RegistraFinestra({"VisualRicetta", "VISUALIZZA", "VISRICETTE", [] { return new Visualizzatore; }});
    Main m;
    m.show();
    QAction* voce = m.Voce("Menu_01_12");
    voce->trigger();
    QVERIFY(FormAperta("VisualRicetta"));
    QVERIFY(voce->isChecked());
    // Chosen again it closes the viewer.
    voce->trigger();
    // The window may go away only after further events have been handled, so the check is repeated
    // while events are processed.
    QTRY_VERIFY_WITH_TIMEOUT(!FormAperta("VisualRicetta"), supporto::Attesa());
    QVERIFY(!voce->isChecked());
}

void TestComandi::incolla()
{
    Ambiente amb(false);
    shell::RegistraFinestra({"Prodotti", "PRODOTTI", "", [] { return new FinestraProva("Prodotti", "PRODOTTI"); }});
    Main m;
    m.show();
    m.activateWindow();
    // A widget has keyboard focus only inside the active window, so the test waits for activation
    // before giving focus to the field.
    QVERIFY(QTest::qWaitForWindowActive(&m));
    // The cast is valid because the factory registered above builds a FinestraProva.
    auto* prodotti = static_cast<FinestraProva*>(m.ApriFinestra("Prodotti"));
    // setText leaves the cursor at the end and nothing selected. An ordinary paste would thus give
    // "vecchio testoFarina 00"; the command must give just "Farina 00".
    prodotti->campo->setText(QStringLiteral("vecchio testo"));
    prodotti->campo->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(prodotti->campo->hasFocus(), supporto::Attesa());
    shell::impostaTestoAppunti(QStringLiteral("Farina 00"));
    m.Menu_07_05_Click();
    // The whole text is replaced, not only the selection.
    QCOMPARE(prodotti->campo->text(), QStringLiteral("Farina 00"));
}

void TestComandi::manuale_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("file");
    // The text is the tail of a shell script that stands in for xdg-open. Exit code 3 is
    // xdg-open's code for a missing program and 4 for a failed action, and each must lead to its
    // own message.
    QTest::addColumn<QByteArray>("risposta");   // how the desktop's opener ends
    QTest::addColumn<QString>("box");           // the start of the box shown, "" for none
    QTest::newRow("user manual opened") << "Menu_05_01" << "Pradimor.pdf" << QByteArray("exit 0") << "";
    QTest::newRow("glossary opened") << "Menu_05_03" << "PradimorG.pdf" << QByteArray("exit 0") << "";
    // (kept open until the test lets it go: "RILASCIO" is that file)
    QTest::newRow("a viewer kept open") << "Menu_05_01" << "Pradimor.pdf"
                                        << QByteArray("while [ ! -e \"RILASCIO\" ]; do sleep 0.05; done") << "";
    QTest::newRow("no program for PDF files") << "Menu_05_01" << "Pradimor.pdf" << QByteArray("exit 3")
                                              << "Nessun programma del desktop apre questo tipo di file.";
    QTest::newRow("the opening failed") << "Menu_05_01" << "Pradimor.pdf" << QByteArray("exit 4")
                                        << QString::fromUtf8("Il desktop non è riuscito ad aprire il file.");
}

// Help > Manuale utente hands the manual to xdg-open at once (no question
// to xdg-mime first) and tells only of a failure the desktop reported, in
// its terms: no Windows steps.
void TestComandi::manuale()
{
    QFETCH(QString, voce);
    QFETCH(QString, file);
    QFETCH(QByteArray, risposta);
    QFETCH(QString, box);
    Ambiente amb(false);
    // The name is appended without a separator, so amb.programma has to end with one.
    const QString manuale = amb.programma + file;
    QFile f(manuale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    const QString bin = amb.percorso(QStringLiteral("desktop"));
    QDir().mkpath(bin);
    const QString aperto = amb.percorso(QStringLiteral("aperto.txt"));
    const QString chiesto = amb.percorso(QStringLiteral("mime-chiesto"));
    // Writes an executable shell script into the private folder. A failed QVERIFY in here records
    // the failure but leaves only the lambda, not the test.
    auto script = [&](const QString& nome, const QByteArray& corpo) {
        QFile s(bin + QLatin1Char('/') + nome);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\n" + corpo + "\n");
        s.close();
        // Without the execute permission the script could not be started by name through PATH.
        s.setPermissions(s.permissions() | QFileDevice::ExeOwner);
    };
    const QString rilascio = amb.percorso(QStringLiteral("rilascio"));
    // The argument is written with printf and no newline, so the file holds exactly the path
    // received and can be compared as it is. replace() changes its object in place and is
    // therefore applied to a copy of risposta.
    script(QStringLiteral("xdg-open"), "printf '%s' \"$1\" > \"" + aperto.toLocal8Bit() + "\"\n"
                                           + QByteArray(risposta).replace("RILASCIO", rilascio.toLocal8Bit()));
    script(QStringLiteral("xdg-mime"), "touch \"" + chiesto.toLocal8Bit() + "\"");
    const QByteArray path = qgetenv("PATH");
    // With only the private folder in PATH, the name xdg-open leads to the script and not to the
    // desktop's own program. The old value is put back right after the command, and no check that
    // could leave the test early stands in between.
    qputenv("PATH", QFile::encodeName(bin));
    Main m;
    m.show();
    // A viewer that stays open keeps nobody waiting: the command returns
    // with it open, never only once the watch has let it go.
    bool lasciato = false;
    // If the command keeps processing events while it waits for the viewer, this timer creates the
    // release file, which ends the script's loop, and notes in lasciato that it had to. A command
    // that returns at once stops the timer first and lasciato stays false.
    QTimer guardia;
    guardia.setSingleShot(true);
    connect(&guardia, &QTimer::timeout, this, [&] {
        QFile r(rilascio);
        lasciato = r.open(QIODevice::WriteOnly);
    });
    guardia.start(supporto::Attesa());
    m.Voce(voce)->trigger();
    guardia.stop();
    qputenv("PATH", path);
    {
        // the viewer let go, whatever the command did
        QFile r(rilascio);
        QVERIFY(r.open(QIODevice::WriteOnly));
    }
    // Checked only after the release file has been written, since a failure here leaves the test
    // and the script would otherwise go on looping.
    QVERIFY2(!lasciato, "the command waited for the viewer to end");

    // The script is a separate process and may write after the command has returned. The shell
    // creates the file empty before printf fills it, so the wait is for a size above zero; a new
    // QFileInfo on each try avoids a cached size.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(aperto).size() > 0, supporto::Attesa());
    QFile a(aperto);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(a.readAll()), manuale);
    QVERIFY(!QFile::exists(chiesto));
    if (box.isEmpty()) {
        QCOMPARE(amb.testi(), QStringList());
    } else {
        QCOMPARE(amb.boxes.size(), 1);
        // Only the start of the message is fixed by the row; the path of the manual must appear
        // somewhere in it too.
        QVERIFY2(amb.boxes[0].testo.startsWith(box), qPrintable(amb.boxes[0].testo));
        QVERIFY(amb.boxes[0].testo.contains(manuale));
        QVERIFY(!amb.boxes[0].testo.contains(QStringLiteral("Shift")));
    }
}

// The calculator's program is looked for once for a while; a changed
// setting is followed at once, found or not.
void TestComandi::calcolatriceSecondoImpostazione()
{
    Ambiente amb;
    // The cases share one Ambiente and their order matters. The first shows that arguments are
    // dropped: "/bin/sh -c true" gives "/bin/sh". The second must give an empty result instead of
    // the earlier program, and the third must find the program again after that failure.
    const struct {
        const char* impostata;
        QString attesa;
    } casi[] = {
        {"/bin/sh -c true", QStringLiteral("/bin/sh")},
        {"nessuna-calcolatrice-cosi", QString()},
        {"/bin/sh", QStringLiteral("/bin/sh")},
    };
    for (const auto& c : casi) {
        amb.scriviIni({"[PREFERENZE]", QStringLiteral("Calcolatrice=") + QLatin1String(c.impostata)});
        QCOMPARE(shell::ProgrammaCalcolatrice(), c.attesa);
        // Asked twice on purpose: the repeated question must give the same answer, both for a
        // program that was found and for one that was not.
        QCOMPARE(shell::ProgrammaCalcolatrice(), c.attesa);
    }
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp needs its generated code in the same translation
// unit.
QTEST_MAIN(TestComandi)
#include "tst_comandiprincipali.moc"
