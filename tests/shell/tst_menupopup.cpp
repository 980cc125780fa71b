// The right-click menus: loading and unloading their window, items enabled
// by what is registered, records opened from the search list and the menu
// editor's pick list, the menu chosen by the search window's tab.

#include "Ambiente.h"
#include "FinestraProva.h"

#include "shell/Main.h"
#include "shell/LettureFinestre.h"
#include "shell/MenuPopUp.h"

#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "support/Attese.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QPixmap>
#include <QTimer>
#include <QTest>

namespace {

// An editor that remembers the ids it was asked to open.
class EditoreProva : public FinestraLavoro {
public:
    // The name goes to the base class as given and the key beside it; registraEditore passes the
    // same name in capitals as the key, for example Ricette and RICETTE.
    EditoreProva(const QString& nome, const QString& chiave) : FinestraLavoro(nome, chiave)
    {
        // Only the first argument is kept. A call with no arguments would still add an entry, an
        // empty string, so comparing the whole list also shows calls that carried no id.
        procedura(proc::Apri, [this](const QVariantList& a) { aperti << a.value(0).toString(); });
    }
    // One entry for each call, in call order, so a record opened twice shows up as two entries.
    QStringList aperti;
};

// Makes the window registry build an EditoreProva for this name. The tests' static_casts of
// Finestre().finestra(...) rely on it: a name registered with another class must not be cast that
// way. The lambda copies the name because it runs after this function has returned.
void registraEditore(const QString& nome)
{
    shell::RegistraFinestra({nome, nome.toUpper(), "", [nome] { return new EditoreProva(nome, nome.toUpper()); }});
}

// The line opened in `editore` alone, by its id 33; the other editor not
// even opened.
void SoloNellEditore(const QString& editore)
{
    // Both editors are looked up whatever is expected. An empty `editore` matches neither name, so
    // the row of the unknown type demands that both are absent. A failed check returns from this
    // helper only; the calling test goes on to its own clean-up.
    for (const char* nome : {"Ricette", "Prodotti"}) {
        auto* e = static_cast<EditoreProva*>(Finestre().finestra(nome));
        if (editore == QLatin1String(nome)) {
            QVERIFY(e);
            QCOMPARE(e->aperti, QStringList{"33"});
        } else {
            QVERIFY(!e);
        }
    }
}

// The menu editor seen from its tree of lines: GetInfo tells every line's
// kind as `tipo` and remembers the ids it was asked about.
class MenuConAlbero : public FinestraProva {
public:
    // The kind is fixed for the whole window: every node asked about gets the same answer, so a
    // test with one line needs no table of kinds.
    explicit MenuConAlbero(const QString& tipo)
        : FinestraProva(QStringLiteral("Menu"), QStringLiteral("MENU"))
    {
        albero = new widgets::KeyedTree(this);
        albero->setObjectName(QStringLiteral("TreeView2"));
        // Key and field are joined with a slash so that one string checks both arguments, as in
        // "L33/TIPO".
        procedura(QStringLiteral("GetInfo"), [this, tipo](const QVariantList& a) {
            richieste << a.value(0).toString() + QLatin1Char('/') + a.value(1).toString();
            return QVariant(tipo);
        });
    }
    widgets::KeyedTree* albero;
    QStringList richieste;
};

// The windows as they tell what they show through their procedures, with
// none of the controls.
class RicercaConProcedure : public FinestraLavoro {
public:
    RicercaConProcedure() : FinestraLavoro(QStringLiteral("Ricerca"), QStringLiteral("RICERCA"))
    {
        // These procedures read the fields when they are called, so a test can change a field
        // after the window is built and the next call sees the new value.
        procedura(proc::SchedaRicerca, [this] { return scheda; });
        procedura(proc::ChiaviRicerca, [this] { return chiavi; });
        procedura(proc::RigaRicerca, [this] { return riga; });
    }
    // Tab 1 is the recipes tab, as in the rows of menuPerScheda_data.
    int scheda = 1;
    QStringList chiavi;
    // The selected line: the key at index 0, the text at 1, the further values from 2 on.
    QStringList riga;
};

class RicetteConProcedure : public FinestraLavoro {
public:
    RicetteConProcedure() : FinestraLavoro(QStringLiteral("Ricette"), QStringLiteral("RICETTE"))
    {
        procedura(proc::FotoRicetta, [this] { return foto; });
        procedura(proc::IngredienteSelezionato, [this] { return ingrediente; });
    }
    // A default QPixmap is null, which stands for a recipe without a photo.
    QPixmap foto;
    QString ingrediente;
};

class MenuConProcedure : public FinestraLavoro {
public:
    MenuConProcedure() : FinestraLavoro(QStringLiteral("Menu"), QStringLiteral("MENU"))
    {
        // Fixed to true: the pick list counts as active throughout, and the tests vary only what
        // is selected in it.
        procedura(proc::ListaScelteAttiva, [] { return true; });
        procedura(proc::ScelteSelezionate, [this] { return selezionate; });
        procedura(proc::SceltaCorrente, [this] { return scelta; });
        procedura(proc::LineaSelezionata, [this] { return linea; });
    }
    int selezionate = 0;
    // Kind and id as two strings, for example "R" and "33"; `linea` has the same form for the
    // tree.
    QStringList scelta;
    QStringList linea;
};

// Runs an item of a freshly loaded menus window, its items enabled as they are.
void scegli(const QString& voce)
{
    // Each call loads the window again, since running an item can unload it. AggiornaVoci has to
    // come before the trigger: a disabled QAction ignores trigger(), and the test would then see
    // nothing happen for the wrong reason.
    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();
    p->Voce(voce)->trigger();
}

// Counts the pop-ups of a menu, closing each at once.
int contaMostrati(MenuPopUp* p, const QString& nome, const std::function<void()>& azione)
{
    // The count is taken at aboutToShow, before the menu is on screen. Closing waits for a zero
    // timer because the menu is not open yet at that moment; the timer fires once events are
    // processed, which also ends a pop-up that blocks its caller.
    int n = 0;
    QMenu* m = p->Menu(nome);
    auto c = QObject::connect(m, &QMenu::aboutToShow, m, [&n, m] {
        ++n;
        QTimer::singleShot(0, m, &QMenu::close);
    });
    azione();
    // The handler writes to the local counter by reference, so it must be gone before the function
    // returns; a later showing would otherwise write to a dead variable.
    QObject::disconnect(c);
    return n;
}

} // namespace

// Qt Test runs the private slots and pairs each one with the slot of the same name ending in
// _data. Each test builds its own Ambiente before any window.
class TestMenuPopUp : public QObject {
    Q_OBJECT
private slots:
    void caricaEScarica();
    void vociDisponibili();
    void apriDaRicerca_data();
    void apriDaRicerca();
    void listaVuota();
    void apriDaListaMenu_data();
    void apriDaListaMenu();
    void apriDaAlberoMenu_data();
    void apriDaAlberoMenu();
    void menuPerScheda_data();
    void menuPerScheda();
    void ricercaConProcedure_data();
    void ricercaConProcedure();
    void ricetteConProcedure();
    void menuConProcedure();
    void finestreSenzaLettura();
};

void TestMenuPopUp::caricaEScarica()
{
    Ambiente amb(false);
    QVERIFY(!MenuPopUp::Caricata());
    MenuPopUp* p = MenuPopUp::Carica();
    // A second load hands back the window already there, so callers can load without asking first.
    QCOMPARE(MenuPopUp::Carica(), p);
    QVERIFY(FormAperta("MENUPOPUP"));
    QVERIFY(!p->isVisible());
    QVERIFY(p->Menu("MnuRicette"));
    QCOMPARE(p->Menu("MnuRicette")->actions().size(), 9);
    // Caricata() turns false at once, while the form may stay in the list of open forms a little
    // longer; that is why the next check but one polls instead of comparing directly.
    MenuPopUp::Scarica();
    QVERIFY(!MenuPopUp::Caricata());
    QTRY_VERIFY_WITH_TIMEOUT(!FormAperta("MENUPOPUP"), supporto::Attesa());

    // The main window takes it along when it closes.
    {
        Main m;
        m.show();
        MenuPopUp::Carica();
        QVERIFY(m.close());
        QVERIFY(!MenuPopUp::Caricata());
    }
}

void TestMenuPopUp::vociDisponibili()
{
    Ambiente amb(false);
    // No editor is registered and no window is open here, so only the item that needs neither can
    // be enabled.
    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();
    QVERIFY(!p->Voce("MnuApri")->isEnabled());
    QVERIFY(!p->Voce("mnuSchede")->isEnabled());
    QVERIFY(!p->Voce("MnuApriRicettaMenu")->isEnabled());
    QVERIFY(p->Voce("MnuAnnulla")->isEnabled());
    // The prints are the printing subsystem's: off until it registers them.
    QVERIFY(!p->Voce("MnuStElenco")->isEnabled());
    QVERIFY(!p->Voce("mnuStFoto")->isEnabled());

    registraEditore("Ricette");
    shell::RegistraComando("mnuSchede", [] {});
    // no search window, no menu editor: nothing for them to read
    p->AggiornaVoci();
    QVERIFY(!p->Voce("MnuApri")->isEnabled());
    QVERIFY(!p->Voce("mnuSchede")->isEnabled());
    QVERIFY(!p->Voce("MnuApriRicettaMenu")->isEnabled());

    // The search list and the pick list are both empty, yet their items come on: what counts is
    // that there is a control to read, not that it has lines. Running an item over an empty list
    // is tested in listaVuota.
    RicercaProva ricerca(5);
    FinestraProva menu("Menu", "MENU");
    (new QListWidget(&menu))->setObjectName(QStringLiteral("lstRicette"));
    p->AggiornaVoci();
    QVERIFY(p->Voce("MnuApri")->isEnabled());
    QVERIFY(p->Voce("mnuSchede")->isEnabled());
    QVERIFY(p->Voce("MnuApriRicettaMenu")->isEnabled());
    // The search window is there, but no quote editor is registered: both conditions must hold.
    QVERIFY(!p->Voce("MnuApriPreventivo")->isEnabled());
    // a command that cannot run now (its window lacks what it needs) stays off
    bool puo = false;
    // The third argument is asked whether the command can run now. It reads `puo` by reference, so
    // flipping the variable changes the answer without a new registration.
    shell::RegistraComando("MnuStSchedaRicette", [] {}, [&puo] { return puo; });
    p->AggiornaVoci();
    QVERIFY(!p->Voce("MnuStSchedaRicette")->isEnabled());
    QVERIFY(!shell::Registro::istanza().comandoDisponibile("MnuStSchedaRicette"));
    puo = true;
    p->AggiornaVoci();
    QVERIFY(p->Voce("MnuStSchedaRicette")->isEnabled());
    // The registry is a shared instance and outlives this method, while the predicate refers to a
    // local variable. Without the removal a later query would read a variable that no longer
    // exists.
    shell::Registro::istanza().rimuoviComando("MnuStSchedaRicette");
    MenuPopUp::Scarica();
}

void TestMenuPopUp::apriDaRicerca_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("editore");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QStringList>("valori");   // sub-items 1..4
    QTest::addColumn<QString>("id");

    const QStringList nessuno;
    // The id is the key without its leading letters, however many there are: "R15" gives 15,
    // "PR27" gives 27 and "RUB5" gives 5.
    QTest::newRow("recipe") << "MnuApri" << "Ricette" << "R15" << nessuno << "15";
    QTest::newRow("menu") << "MnuApriMenu" << "Menu" << "M7" << nessuno << "7";
    QTest::newRow("quote: two letters") << "MnuApriPreventivo" << "Preventivi" << "PR27" << nessuno << "27";
    QTest::newRow("contact: three letters") << "MnuApriRubrica" << "Rubrica" << "RUB5" << nessuno << "5";
    QTest::newRow("supplier") << "MnuApriFornitore" << "Fornitori" << "F12" << nessuno << "12";
    QTest::newRow("stock document: fifth value") << "MnuApriCarico" << "Carico" << "CS3"
                                                 << QStringList{"a", "b", "c", "41"} << "41";
    // The digits of the key are not the id here: "RT9" must open 18, found in sub-item 3, the
    // fourth value when the line's text counts as the first.
    QTest::newRow("adjustment: fourth value") << "MnuApriRettifica" << "Rettifiche" << "RT9"
                                              << QStringList{"a", "b", "18"} << "18";
}

void TestMenuPopUp::apriDaRicerca()
{
    QFETCH(QString, voce);
    QFETCH(QString, editore);
    QFETCH(QString, chiave);
    QFETCH(QStringList, valori);
    QFETCH(QString, id);

    Ambiente amb(false);
    registraEditore(editore);
    Main m;
    m.show();
    // Allocated with new because the sub-window that addSubWindow creates takes ownership of it.
    auto* ricerca = new RicercaProva(5);
    m.AreaMdi()->addSubWindow(ricerca)->show();
    // A line that is not selected comes first, so code that took the first line instead of the
    // selected one would open the wrong record.
    ricerca->lista->Add(QStringLiteral("X1"), QStringLiteral("altra"));
    widgets::ListItem riga = ricerca->lista->Add(chiave, QStringLiteral("scelta"));
    // Sub-items count from 1, the line's own text coming before them: with four values, i runs
    // from 0 to 3 and fills sub-items 1 to 4, so "41" lands in sub-item 4.
    for (int i = 0; i < valori.size(); ++i)
        riga.setSubItem(i + 1, valori.at(i));
    ricerca->lista->setSelectedItem(riga);

    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();
    p->Voce(voce)->trigger();
    auto* aperto = static_cast<EditoreProva*>(Finestre().finestra(editore));
    QVERIFY(aperto);
    // Comparing the whole list proves both the id and that the editor was asked once.
    QCOMPARE(aperto->aperti, QStringList{id});
    // The editor is brought to the front and the menus' window unloaded.
    QCOMPARE(m.AreaMdi()->activeSubWindow()->widget(), aperto);
    QVERIFY(!MenuPopUp::Caricata());
}

void TestMenuPopUp::listaVuota()
{
    Ambiente amb(false);
    registraEditore("Ricette");
    Main m;
    auto* ricerca = new RicercaProva(5);
    m.AreaMdi()->addSubWindow(ricerca)->show();
    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();
    // The item is enabled, so the command does run; it finds no selected line, opens no editor and
    // still unloads the menus' window.
    p->Voce("MnuApri")->trigger();
    QVERIFY(!Finestre().finestra("Ricette"));
    QVERIFY(!MenuPopUp::Caricata());
    QVERIFY(MenuPopUp::ChiaviRicerca().isEmpty());
}

void TestMenuPopUp::apriDaListaMenu_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("editore");

    QTest::newRow("recipe line") << "R" << "Ricette";
    QTest::newRow("product line") << "P" << "Prodotti";
    // A kind that is neither recipe nor product must open no editor and raise no error.
    QTest::newRow("other type") << "X" << "";
}

// The line is one fixed-width string: "Risotto" is padded to 99 characters, then comes the kind,
// then the id after two blanks. The blanks must not reach the editor, which is expected to receive
// "33".
void TestMenuPopUp::apriDaListaMenu()
{
    QFETCH(QString, tipo);
    QFETCH(QString, editore);

    Ambiente amb(false);
    registraEditore("Ricette");
    registraEditore("Prodotti");
    Main m;
    auto* menu = new FinestraProva("Menu", "MENU");
    auto* lista = new QListWidget(menu);
    lista->setObjectName(QStringLiteral("lstRicette"));
    // The type at character 100, the id from character 101.
    lista->addItem(QStringLiteral("Risotto").leftJustified(99, ' ') + tipo + QStringLiteral("  33"));
    lista->setCurrentRow(0);
    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();
    p->Voce("MnuApriRicettaMenu")->trigger();
    SoloNellEditore(editore);
    // This window has no parent and was never put into the MDI area, so the test has to delete it.
    delete menu;
}

// The same lines picked in the editor's tree: the kind comes from the
// editor, asked by the node's whole key; the id is the key without its
// first character.
void TestMenuPopUp::apriDaAlberoMenu_data()
{
    // The same rows serve both tests, so the tree and the pick list are held to the same result; a
    // row added there runs here too.
    apriDaListaMenu_data();
}

void TestMenuPopUp::apriDaAlberoMenu()
{
    QFETCH(QString, tipo);
    QFETCH(QString, editore);

    Ambiente amb(false);
    registraEditore("Ricette");
    registraEditore("Prodotti");
    Main m;
    auto* menu = new MenuConAlbero(tipo);
    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();

    // No line selected: nothing is asked, nothing opens.
    const widgets::TreeNode riga =
        menu->albero->Add(QString(), widgets::KeyedTree::Last, QStringLiteral("L33"), QStringLiteral("Risotto"));
    p->Voce("MnuApriRicettaMenu2")->trigger();
    QVERIFY(menu->richieste.isEmpty());

    menu->albero->setSelectedItem(riga);
    p->Voce("MnuApriRicettaMenu2")->trigger();
    // The single entry shows that the run without a selection asked nothing and the second asked
    // once, with the full key "L33", although the editor gets only "33".
    QCOMPARE(menu->richieste, QStringList{"L33/TIPO"});
    SoloNellEditore(editore);
    delete menu;
}

void TestMenuPopUp::menuPerScheda_data()
{
    QTest::addColumn<int>("scheda");
    QTest::addColumn<QString>("menu");
    QTest::newRow("products") << 0 << "mnuProdotti";
    QTest::newRow("recipes") << 1 << "MnuRicette";
    QTest::newRow("quotes") << 3 << "MnuPreventivi";
    QTest::newRow("contacts") << 7 << "MnuRubrica";
}

void TestMenuPopUp::menuPerScheda()
{
    QFETCH(int, scheda);
    QFETCH(QString, menu);

    Ambiente amb(false);
    RicercaProva ricerca(5);
    ricerca.tab->setCurrentIndex(scheda);
    MenuPopUp* p = MenuPopUp::Carica();
    QString mostrato;
    // All eight menus are watched, not just the expected one, so a wrong choice is recorded by its
    // name instead of passing as no menu at all.
    for (const char* nome : {"mnuProdotti", "MnuRicette", "MnuMenu", "MnuPreventivi", "MnuFornitore",
                            "MnuCarico", "MnuRettifica", "MnuRubrica"}) {
        QMenu* m = p->Menu(nome);
        connect(m, &QMenu::aboutToShow, this, [&mostrato, nome, m] {
            mostrato = nome;
            QTimer::singleShot(0, m, &QMenu::close);
        });
    }
    // Also over an empty list.
    MenuPopUp::MostraPerRicerca(&ricerca, QPoint(10, 10));
    QCOMPARE(mostrato, menu);
    MenuPopUp::Scarica();
}

void TestMenuPopUp::ricercaConProcedure_data()
{
    apriDaRicerca_data();
}

void TestMenuPopUp::ricercaConProcedure()
{
    QFETCH(QString, voce);
    QFETCH(QString, editore);
    QFETCH(QString, chiave);
    QFETCH(QStringList, valori);
    QFETCH(QString, id);

    Ambiente amb(false);
    registraEditore(editore);
    Main m;
    m.show();
    auto* ricerca = new RicercaConProcedure;
    m.AreaMdi()->addSubWindow(ricerca)->show();
    // The window has no list control: the keys of all lines and the selected line are told
    // separately, and both must hold the chosen key to agree with each other.
    ricerca->chiavi = QStringList{"X1", chiave};
    // For "CS3" this gives CS3, scelta, a, b, c, 41, so the id sits at index 5; for "RT9" the id
    // 18 sits at index 4.
    ricerca->riga = QStringList{chiave, "scelta"} + valori;

    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();
    QVERIFY(p->Voce(voce)->isEnabled());
    p->Voce(voce)->trigger();
    auto* aperto = static_cast<EditoreProva*>(Finestre().finestra(editore));
    QVERIFY(aperto);
    QCOMPARE(aperto->aperti, QStringList{id});
    QCOMPARE(MenuPopUp::ChiaviRicerca(), (QStringList{"X1", chiave}));
    int righe = 0;
    // The selected key is the return value; the number of lines comes back through the pointer,
    // here 2 for "X1" and the chosen key.
    QCOMPARE(MenuPopUp::ChiaveRicerca(&righe), chiave);
    QCOMPARE(righe, 2);
    // the tab the window tells chooses the menu
    ricerca->scheda = 3;
    QCOMPARE(contaMostrati(MenuPopUp::Carica(), "MnuPreventivi",
                           [&] { MenuPopUp::MostraPerRicerca(ricerca, QPoint(5, 5)); }),
             1);
    MenuPopUp::Scarica();
}

void TestMenuPopUp::ricetteConProcedure()
{
    Ambiente amb(false);
    registraEditore("Prodotti");
    shell::RegistraComando("mnuStFoto", [] {});
    Main m;
    m.show();
    m.activateWindow();
    // Activation is up to the window system and arrives later, so the test waits for it before it
    // relies on which sub-window is active.
    QVERIFY(QTest::qWaitForWindowActive(&m));
    auto* ricette = new RicetteConProcedure;
    m.AreaMdi()->addSubWindow(ricette)->show();
    m.AreaMdi()->setActiveSubWindow(m.AreaMdi()->subWindowList().first());
    QCOMPARE(m.AreaMdi()->activeSubWindow()->widget(), ricette);
    MenuPopUp* p = MenuPopUp::Carica();

    // no photo: no menu
    QCOMPARE(contaMostrati(p, "mnuFoto", [&] { MenuPopUp::MostraPerFoto(ricette, QPoint(5, 5)); }), 0);
    QPixmap foto(20, 10);
    foto.fill(Qt::red);
    ricette->foto = foto;
    QCOMPARE(contaMostrati(p, "mnuFoto", [&] { MenuPopUp::MostraPerFoto(ricette, QPoint(5, 5)); }), 1);
    // The odd size of 20 by 10 identifies the picture as the one the window told.
    QCOMPARE(shell::FotoRicetta(ricette).size(), QSize(20, 10));

    p->AggiornaVoci();
    QVERIFY(p->Voce("mnuStFoto")->isEnabled());
    // Enabled although no ingredient is selected: the selection is looked at only when the item
    // runs, as the next steps show.
    QVERIFY(p->Voce("mnuApriProd")->isEnabled());
    // no ingredient selected: nothing opens
    scegli("mnuApriProd");
    QVERIFY(!Finestre().finestra("Prodotti"));
    ricette->ingrediente = QStringLiteral("77");
    scegli("mnuApriProd");
    auto* prodotti = static_cast<EditoreProva*>(Finestre().finestra("Prodotti"));
    QVERIFY(prodotti);
    QCOMPARE(prodotti->aperti, QStringList{"77"});
    MenuPopUp::Scarica();
}

void TestMenuPopUp::menuConProcedure()
{
    Ambiente amb(false);
    registraEditore("Ricette");
    registraEditore("Prodotti");
    Main m;
    auto* menu = new MenuConProcedure;
    MenuPopUp* p = MenuPopUp::Carica();

    // the pick list's menu once for every selected entry
    menu->selezionate = 2;
    // Two selected entries mean two showings in a row; the counter's timer closes the first so
    // that the second can follow.
    QCOMPARE(contaMostrati(p, "MnuRicettaMenu", [&] { MenuPopUp::MostraPerListaMenu(menu, QPoint(5, 5)); }), 2);
    // the tree's menu only on a recipe or product line
    menu->linea = QStringList{"G", "4"};
    QCOMPARE(contaMostrati(p, "MnuRicettaMenu2", [&] { MenuPopUp::MostraPerAlberoMenu(menu, QPoint(5, 5)); }), 0);
    // Kind "G" gave no menu; with "P" the same window and the same call give one. The kind alone
    // decides.
    menu->linea = QStringList{"P", "12"};
    QCOMPARE(contaMostrati(p, "MnuRicettaMenu2", [&] { MenuPopUp::MostraPerAlberoMenu(menu, QPoint(5, 5)); }), 1);

    // The two items read different sources: the first takes the pick list's choice, R and 33, the
    // second the tree's line, P and 12. The different editors and ids would reveal a mix-up.
    menu->scelta = QStringList{"R", "33"};
    scegli("MnuApriRicettaMenu");
    scegli("MnuApriRicettaMenu2");
    QCOMPARE(static_cast<EditoreProva*>(Finestre().finestra("Ricette"))->aperti, QStringList{"33"});
    QCOMPARE(static_cast<EditoreProva*>(Finestre().finestra("Prodotti"))->aperti, QStringList{"12"});
    MenuPopUp::Scarica();
    delete menu;
}

// Windows that tell nothing and have none of the controls: the commands
// that would read them are disabled, the menus are not shown.
void TestMenuPopUp::finestreSenzaLettura()
{
    Ambiente amb(false);
    // The editors and the two commands are registered on purpose, so a disabled item can only be
    // due to windows that have nothing to read.
    for (const char* e : {"Ricette", "Prodotti", "Menu", "Carico"})
        registraEditore(e);
    shell::RegistraComando("mnuStFoto", [] {});
    shell::RegistraComando("mnuSchede", [] {});
    Main m;
    m.show();
    auto* ricerca = new FinestraProva("Ricerca", "RICERCA");
    m.AreaMdi()->addSubWindow(ricerca)->show();
    FinestraProva ricette("RicettaAltra", "X");
    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();
    for (const char* voce : {"MnuApri", "MnuApriMenu", "MnuApriCarico", "mnuSchede", "mnuApriProd", "mnuStFoto"})
        QVERIFY2(!p->Voce(voce)->isEnabled(), voce);
    // "Chiudi" and the whole quote list need nothing
    QVERIFY(p->Voce("MnuAnnulla")->isEnabled());
    QCOMPARE(contaMostrati(p, "MnuRicette", [&] { MenuPopUp::MostraPerRicerca(ricerca, QPoint(5, 5)); }), 0);
    // The search window is passed as the photo's window: it tells no photo, so the call must
    // return without showing the menu.
    QCOMPARE(contaMostrati(p, "mnuFoto", [&] { MenuPopUp::MostraPerFoto(ricerca, QPoint(5, 5)); }), 0);
    MenuPopUp::Scarica();
}

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestMenuPopUp)
#include "tst_menupopup.moc"
