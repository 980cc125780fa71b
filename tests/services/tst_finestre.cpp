// The registry of windows and the window services on it: calls by procedure
// name, the refresh of open windows (windows lacking a control or procedure
// skipped), FormAperta, FinestreChiuse and the active-window key.
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/RegistroBox.h"
#include "support/Attese.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// A working window that logs the procedures called on it.
class Finta : public FinestraLavoro {
public:
    // The log is held by pointer inside each handler, so the QStringList must outlive the window.
    // The tests declare it before the windows they build.
    Finta(const QString& n, const QString& k, QStringList* log, const QStringList& procedure,
          RegistroFinestre* reg)
        : FinestraLavoro(n, k, nullptr, reg)
    {
        // Each listed name gets a handler of its own. The name p is captured by value, because the
        // handler runs after this loop and its list are finished.
        for (const QString& p : procedure) {
            procedura(p, [this, p, log](const QVariantList& a) {
                // Arguments are logged as text joined by commas, so a call with "7" gives
                // Prodotti.Aggiorna(7) and one without arguments gives empty brackets. A number
                // and the same number as text look alike in the log.
                QStringList args;
                for (const QVariant& v : a)
                    args << v.toString();
                *log << nome() + QLatin1Char('.') + p + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
            });
        }
    }
    using FinestraLavoro::procedura;
};

} // namespace

// Each test builds its own RegistroFinestre and passes it to the windows and to the service under
// test, so no registration leaks from one row to the next. What the tests do share is the global
// G() and the box recorder m_box, and init() resets both.
class TestFinestre : public QObject {
    Q_OBJECT
    supporto::RegistroBox m_box{supporto::RegistroBox::SempreOk};

private slots:
    // Qt Test runs this before each test function and again before each data row, so a row starts
    // from the same texts and an empty box record.
    void init()
    {
        m_box.azzera();
        // The list is emptied first, or each row would append another 601 entries. Entry i holds
        // "E" and i, so a recorded text such as E53 tells which message number was asked for.
        G().TestiMessaggi = QStringList();
        for (int i = 0; i <= 600; ++i)
            G().TestiMessaggi << QStringLiteral("E%1").arg(i);
    }

    // Reaches the same window in three ways, by name, by key and by pointer, then checks that a
    // target that cannot be found gives false instead of an error.
    void chiamataPerNome()
    {
        // Registry and log come before the window, so they are destroyed after it and are still
        // there when it leaves the registry.
        RegistroFinestre reg;
        QStringList log;
        Finta prodotti(QStringLiteral("Prodotti"), QStringLiteral("PRODOTTI"), &log, {"Aggiorna"}, &reg);
        // A procedure can be registered with or without an argument list, and what it returns
        // travels back through the optional last parameter of the call.
        prodotti.procedura(proc::ModificheInSospeso, [] { return true; });
        prodotti.procedura(QStringLiteral("Somma"), [](const QVariantList& a) { return a.value(0).toInt() + a.value(1).toInt(); });

        // Both names are given in lower case and still match. The log shows Prodotti.Aggiorna
        // because the handler writes the names as they were registered, not as they were called.
        QVERIFY(reg.chiama(QStringLiteral("prodotti"), QStringLiteral("aggiorna"), {QStringLiteral("7")}));
        QCOMPARE(log, QStringList{"Prodotti.Aggiorna(7)"});
        QVariant r;
        QVERIFY(reg.chiamaPerChiave(QStringLiteral("PRODOTTI"), proc::ModificheInSospeso, {}, &r));
        QCOMPARE(r, QVariant(true));
        QVERIFY(reg.chiama(&prodotti, QStringLiteral("Somma"), {2, 3}, &r));
        QCOMPARE(r.toInt(), 5);

        // a window without the procedure, and a window not loaded, are skipped
        QVERIFY(!reg.chiama(QStringLiteral("Prodotti"), proc::Calcoli));
        QVERIFY(!reg.chiama(QStringLiteral("Ricette"), proc::Aggiorna));
        // An empty key finds no window, so it gives false like an unknown name.
        QVERIFY(!reg.chiamaPerChiave(QString(), proc::Nuovo));
        // Still the one entry from Aggiorna: the two procedures that return values write nothing
        // to the log, and the refused calls ran no handler.
        QCOMPARE(log.size(), 1);
    }

    // Follows the count through two kinds of registration: a working window is in the registry as
    // long as it exists, any other widget as long as its RegistraFinestra exists.
    void finestraChiusaEsceDalRegistro()
    {
        RegistroFinestre reg;
        QStringList log;
        // Created on the heap so that the test can destroy it at a chosen point and count again.
        auto* ricette = new Finta(QStringLiteral("Ricette"), QStringLiteral("RICETTE"), &log, {"Aggiorna"}, &reg);
        QWidget popup;
        {
            // The inner block ends the registration while popup itself is still alive, so the drop
            // from 2 to 1 comes from the RegistraFinestra and not from the widget's destruction.
            RegistraFinestra r(&popup, QStringLiteral("MenuPopUp"), QString(), &reg);
            QCOMPARE(reg.conta(), 2);
        }
        QCOMPARE(reg.conta(), 1);
        delete ricette;
        QCOMPARE(reg.conta(), 0);
        // With its window gone, the name gives false, so a call cannot reach a deleted object.
        QVERIFY(!reg.chiama(QStringLiteral("Ricette"), proc::Aggiorna));
    }

    // Two widgets are registered under one name, the second a plain QWidget, to fix which one is
    // returned.
    void formAperta()
    {
        RegistroFinestre reg;
        QStringList log;
        Finta primo(QStringLiteral("Ricerca"), QStringLiteral("RICERCA"), &log, {}, &reg);
        QWidget secondo;
        RegistraFinestra r(&secondo, QStringLiteral("Ricerca"), QString(), &reg);
        QWidget* trovata = nullptr;
        QVERIFY(FormAperta(QStringLiteral("ricerca"), &trovata, reg));
        QCOMPARE(trovata, &secondo);   // the most recently loaded
        // The pointer starts on a real widget rather than null, so the test can tell a result left
        // untouched from one that was cleared.
        QWidget* intatta = &primo;
        QVERIFY(!FormAperta(QStringLiteral("MENUPOPUP"), &intatta, reg));
        // QCOMPARE needs both sides to have the same type, hence the cast from Finta* to QWidget*.
        QCOMPARE(intatta, static_cast<QWidget*>(&primo));
    }

    // The column attesi holds the whole log in order: first the procedures the refresh called,
    // then one "selected" line that the test itself adds for a menu list with rows.
    void aggiornaFinestre_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("only the main window") << "main" << QStringList{};
        QTest::newRow("recipe window") << "ricette" << QStringList{"Ricette.Aggiorna()"};
        // The row picked before the refresh is index 1, and it must be 1 again after CaricaLista
        // has emptied and refilled the list.
        QTest::newRow("menu with a selected pick") << "menu-sel"
            << QStringList{"Menu.CaricaLista()", "Menu.Calcoli()", "selected 1"};
        QTest::newRow("menu with a pick list and no selection") << "menu-nosel"
            << QStringList{"Menu.CaricaLista()", "Menu.Calcoli()", "selected -1"};
        // With no rows the list is not reloaded, but Calcoli still runs. There is no "selected"
        // line because the test reads the index only from a list with rows.
        QTest::newRow("menu with an empty pick list") << "menu-vuoto" << QStringList{"Menu.Calcoli()"};
        // The argument 42 is the text of the label lblMenu. With the list disabled, as in the next
        // row, neither procedure is called.
        QTest::newRow("quotes, list enabled") << "prev-on"
            << QStringList{"Preventivi.CaricaLista(42)", "Preventivi.Calcoli()"};
        QTest::newRow("quotes, list disabled") << "prev-off" << QStringList{};
        QTest::newRow("shopping list with a selected node") << "spesa-sel" << QStringList{"SpesaMenu.CaricaLista(7)"};
        QTest::newRow("shopping list without a selected node") << "spesa-nosel" << QStringList{};
        // The refresh reads the search again quietly (no count in the status line).
        QTest::newRow("search window shown") << "ricerca-on" << QStringList{"Ricerca.CaricaLista(Silenziosa)"};
        QTest::newRow("search window hidden") << "ricerca-off" << QStringList{};
        QTest::newRow("product window shown") << "prodotti-on" << QStringList{"Prodotti.Aggiorna(P9)"};
        QTest::newRow("product window hidden") << "prodotti-off" << QStringList{};
        QTest::newRow("a window without the procedures, then one with them") << "senza"
            << QStringList{"Ricette.Aggiorna()"};
        // Calcoli of the Menu window throws here, and the Ricette window must be refreshed all the
        // same.
        QTest::newRow("a failing refresh does not stop the others") << "errore"
            << QStringList{"Ricette.Aggiorna()"};
    }
    // Builds the windows for the row, runs one refresh, appends the state of the menu list and
    // compares the complete log, so an extra call fails the row just as a missing one does.
    void aggiornaFinestre()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, attesi);
        RegistroFinestre reg;
        QStringList log;
        QWidget main;
        RegistraFinestra rm(&main, QStringLiteral("Main"), QString(), &reg);
        // Owns the windows. It is declared after the registry and the log, so the windows are
        // destroyed first and can still leave the registry.
        std::vector<std::unique_ptr<QWidget>> finestre;

        if (caso == QLatin1String("ricette")) {
            // CaricaLista and Calcoli are offered too, yet the expected log holds only Aggiorna,
            // which proves that the refresh does not call whatever a window happens to have.
            finestre.emplace_back(new Finta("Ricette", "RICETTE", &log, {"Aggiorna", "CaricaLista", "Calcoli"}, &reg));
        } else if (caso.startsWith(QLatin1String("menu"))) {
            // CaricaLista is left out of this list because it gets a handler below that really
            // rebuilds the rows.
            auto* m = new Finta("Menu", "MENU", &log, {"Calcoli"}, &reg);
            finestre.emplace_back(m);
            auto* lista = new widgets::CodedListBox(m);
            lista->setObjectName(QStringLiteral("lstRicette"));
            // The code cannot identify the pick in this case: all three rows share R1, and the
            // reload adds the texts back without a code.
            if (caso != QLatin1String("menu-vuoto"))
                for (const char* t : {"Torta", "Sugo", "Pane"})
                    lista->AddItem(QString::fromLatin1(t), QStringLiteral("R1"));
            if (caso == QLatin1String("menu-sel"))
                lista->setListIndex(1);
            // the reload empties and refills the list, as the menu window does
            m->procedura(proc::CaricaLista, [lista, &log] {
                log << QStringLiteral("Menu.CaricaLista()");
                // The texts have to be copied before Clear, since they are the only source for
                // filling the list again.
                QStringList testi;
                for (int i = 0; i < lista->ListCount(); ++i)
                    testi << lista->List(i);
                lista->Clear();
                for (const QString& t : testi)
                    lista->AddItem(t);
            });
            // The vector keeps plain QWidget pointers, so the list is stored as a property of its
            // window to be found again after the refresh.
            m->setProperty("lista", QVariant::fromValue<QObject*>(lista));
        } else if (caso.startsWith(QLatin1String("prev"))) {
            auto* p = new Finta("Preventivi", "PREVENTIVI", &log, {"CaricaLista", "Calcoli"}, &reg);
            finestre.emplace_back(p);
            auto* lv = new widgets::KeyedList(p);
            lv->setObjectName(QStringLiteral("ListView1"));
            lv->setEnabled(caso == QLatin1String("prev-on"));
            auto* lbl = new QLabel(QStringLiteral("42"), p);
            lbl->setObjectName(QStringLiteral("lblMenu"));
        } else if (caso.startsWith(QLatin1String("spesa"))) {
            auto* s = new Finta("SpesaMenu", "SPESAMENU", &log, {"CaricaLista"}, &reg);
            finestre.emplace_back(s);
            auto* lv = new widgets::KeyedList(s);
            lv->setObjectName(QStringLiteral("ListView1"));
            auto* tv = new widgets::KeyedTree(s);
            tv->setObjectName(QStringLiteral("TreeView1"));
            // Key and tag differ on purpose: the expected call is CaricaLista(7), which shows that
            // the tag is passed and not the key M7.
            widgets::TreeNode n = tv->Add(QString(), widgets::KeyedTree::Last, QStringLiteral("M7"), QStringLiteral("Menu"));
            n.setTag(QStringLiteral("7"));
            if (caso == QLatin1String("spesa-sel"))
                tv->setSelectedItem(n);
        } else if (caso.startsWith(QLatin1String("ricerca"))) {
            auto* r = new Finta("Ricerca", "RICERCA", &log, {"CaricaLista"}, &reg);
            finestre.emplace_back(r);
            // A widget is hidden until it is shown, so without this call the row covers a loaded
            // but invisible window, which the refresh leaves alone.
            if (caso == QLatin1String("ricerca-on"))
                r->show();
        } else if (caso.startsWith(QLatin1String("prodotti"))) {
            auto* p = new Finta("Prodotti", "PRODOTTI", &log, {"Aggiorna"}, &reg);
            finestre.emplace_back(p);
            if (caso == QLatin1String("prodotti-on"))
                p->show();
        } else if (caso == QLatin1String("senza")) {
            // These two windows have neither the procedures nor the list, label or tree built in
            // the other cases. The refresh must pass over both and still reach Ricette.
            finestre.emplace_back(new Finta("Menu", "MENU", &log, {}, &reg));
            finestre.emplace_back(new Finta("Preventivi", "PREVENTIVI", &log, {}, &reg));
            finestre.emplace_back(new Finta("Ricette", "RICETTE", &log, {"Aggiorna"}, &reg));
        } else if (caso == QLatin1String("errore")) {
            auto* m = new Finta("Menu", "MENU", &log, {}, &reg);
            // Nothing in this test catches the exception, so it has to be stopped inside
            // AggiornaFinestre.
            m->procedura(proc::Calcoli, [] { throw std::runtime_error("broken"); });
            finestre.emplace_back(m);
            finestre.emplace_back(new Finta("Ricette", "RICETTE", &log, {"Aggiorna"}, &reg));
        }
        // P9 turns up in the log only as the argument for the product window.
        AggiornaFinestre(QStringLiteral("P9"), false, reg);

        for (auto& f : finestre) {
            // A window without the property yields a null pointer, and the cast of null is null,
            // so the windows of the other cases are skipped.
            if (auto* lista = qobject_cast<widgets::CodedListBox*>(f->property("lista").value<QObject*>())) {
                if (lista->ListCount() > 0) {
                    log << QStringLiteral("selected %1").arg(lista->ListIndex());
                    // The index and the selected flag of that row must agree. At -1 there is no
                    // row to ask about.
                    if (lista->ListIndex() >= 0)
                        QVERIFY(lista->Selected(lista->ListIndex()));
                }
            }
        }
        QCOMPARE(log, attesi);
        // No box may open during a refresh, not even when a procedure throws.
        QVERIFY(m_box.boxes.isEmpty());
    }

    void aggiornaFinestreRiselezioneComeUnClick()
    {
        // restoring the pick runs the window's own selection handling
        RegistroFinestre reg;
        QStringList log;
        // The QStringList is written out because make_unique cannot deduce a type from a bare
        // braced list.
        auto m = std::make_unique<Finta>("Menu", "MENU", &log, QStringList{"Calcoli"}, &reg);
        auto* lista = new widgets::CodedListBox(m.get());
        lista->setObjectName(QStringLiteral("lstRicette"));
        lista->AddItem(QStringLiteral("Torta"), QStringLiteral("R1"));
        lista->AddItem(QStringLiteral("Sugo"), QStringLiteral("R2"));
        // The pick is made before the counter is connected, so the click it may raise is not
        // counted.
        lista->setListIndex(1);
        m->procedura(proc::CaricaLista, [lista] {
            lista->Clear();
            lista->AddItem(QStringLiteral("Torta"), QStringLiteral("R1"));
            lista->AddItem(QStringLiteral("Sugo"), QStringLiteral("R2"));
        });
        int clickSu1 = 0;
        // Only a click that arrives with index 1 current is counted. Signals raised while the list
        // is empty or on another row do not disturb the result.
        QObject::connect(lista, &widgets::CodedListBox::Click, [&] {
            if (lista->ListIndex() == 1)
                ++clickSu1;
        });
        AggiornaFinestre(QString(), false, reg);
        // Exactly one: 0 would mean that the pick came back without the window's handling, 2 that
        // the handling ran twice.
        QCOMPARE(clickSu1, 1);
        QCOMPARE(lista->Code(lista->ListIndex()), QStringLiteral("R2"));
    }

    // The result is true when no shown working window other than the search remains open. The main
    // window and hidden ones do not count.
    void finestreChiuse_data()
    {
        QTest::addColumn<QStringList>("finestre");
        QTest::addColumn<bool>("esito");
        // each entry: name, then "+" for a shown working window, "h" for a
        // hidden working window, "a" for a hidden helper, "m" for a minimised
        // MDI working window
        QTest::newRow("main window only") << QStringList{} << true;
        QTest::newRow("search window open") << QStringList{"Ricerca+"} << true;
        QTest::newRow("search and product windows") << QStringList{"Ricerca+", "Prodotti+"} << false;
        QTest::newRow("product window only") << QStringList{"Prodotti+"} << false;
        // The name is compared exactly here, so RICERCA is taken for an ordinary working window,
        // whereas FormAperta ignores case.
        QTest::newRow("search name compared with case") << QStringList{"RICERCA+"} << false;
        QTest::newRow("hidden helpers after a manual was opened") << QStringList{"frmPdf a", "MenuPopUp a"} << true;
        QTest::newRow("helpers and the search window") << QStringList{"frmPdf a", "Ricerca+"} << true;
        QTest::newRow("a working window loaded but hidden") << QStringList{"Ricette h"} << true;
        // A minimised window still counts as open, although its content cannot be seen.
        QTest::newRow("a minimised working window") << QStringList{"Ricette m"} << false;
    }
    void finestreChiuse()
    {
        QFETCH(QStringList, finestre);
        QFETCH(bool, esito);
        RegistroFinestre reg;
        QStringList log;
        QWidget main;
        RegistraFinestra rm(&main, QStringLiteral("Main"), QString(), &reg);
        // Main is really shown, so the rows that expect true prove that it is left out by rule and
        // not because it is hidden.
        main.show();
        QMdiArea area;
        area.show();
        std::vector<std::unique_ptr<QWidget>> tenute;
        // Declared after tenute, so each registration ends before the widget it refers to is
        // deleted.
        std::vector<std::unique_ptr<RegistraFinestra>> registrate;
        for (const QString& voce : finestre) {
            // The plus sign follows the name directly and takes one character, the letters have a
            // blank before them and take two: "Ricerca+" gives Ricerca and "frmPdf a" gives
            // frmPdf.
            const QString nome = voce.left(voce.size() - (voce.endsWith(QLatin1Char('+')) ? 1 : 2));
            const QChar tipo = voce.back();
            if (tipo == QLatin1Char('a')) {
                auto* w = new QWidget;
                tenute.emplace_back(w);
                registrate.emplace_back(new RegistraFinestra(w, nome, QString(), &reg));
            } else if (tipo == QLatin1Char('m')) {
                // The MDI area takes ownership through its subwindow, so this window must not go
                // into tenute as well, or it would be deleted twice.
                auto* w = new Finta(nome, nome.toUpper(), &log, {}, &reg);
                QMdiSubWindow* sub = area.addSubWindow(w);
                sub->showMinimized();
            } else {
                auto* w = new Finta(nome, nome.toUpper(), &log, {}, &reg);
                tenute.emplace_back(w);
                if (tipo == QLatin1Char('+'))
                    w->show();
            }
        }
        QCOMPARE(FinestreChiuse(reg), esito);
        // A refusal shows message 53 once, and a success shows nothing.
        QCOMPARE(m_box.testi(), esito ? QStringList{} : QStringList{QStringLiteral("E53")});
    }

    // Checks that activating an MDI child writes its key to the global FormAttivo, using two
    // windows with a key and one without.
    void chiaveAttivaNelleFinestreMdi()
    {
        RegistroFinestre reg;
        QStringList log;
        QMdiArea area;
        area.resize(600, 400);
        area.show();
        // Activation depends on a window that is really on screen, so the test waits for exposure
        // before it asks for focus.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QApplication::setActiveWindow(&area);
        // A starting value that belongs to none of the windows, so the first wait can succeed only
        // through a real change.
        G().FormAttivo = QStringLiteral("INIZIO");
        auto* ricette = new Finta(QStringLiteral("Ricette"), QStringLiteral("RICETTE"), &log, {}, &reg);
        auto* tabelle = new Finta(QStringLiteral("Tabelle"), QString(), &log, {}, &reg);
        auto* prodotti = new Finta(QStringLiteral("Prodotti"), QStringLiteral("PRODOTTI"), &log, {}, &reg);
        int attivazioni = 0;
        QObject::connect(ricette, &FinestraLavoro::attivata, [&] { ++attivazioni; });
        QMdiSubWindow* sr = area.addSubWindow(ricette);
        QMdiSubWindow* st = area.addSubWindow(tabelle);
        QMdiSubWindow* sp = area.addSubWindow(prodotti);
        sr->show();
        st->show();
        sp->show();
        // Showing the three windows may already move the activation about, so the test sets a
        // known starting window.
        area.setActiveSubWindow(sr);
        QTRY_COMPARE_WITH_TIMEOUT(G().FormAttivo, QStringLiteral("RICETTE"), supporto::Attesa());
        // Activations raised during the setup are discarded, and the count covers only the moves
        // below.
        attivazioni = 0;
        area.setActiveSubWindow(sp);
        QTRY_COMPARE_WITH_TIMEOUT(G().FormAttivo, QStringLiteral("PRODOTTI"), supporto::Attesa());
        // a window without a key leaves it as it was
        area.setActiveSubWindow(st);
        // The key is expected to stay the same, so it offers nothing to wait for. The test waits
        // for the active subwindow instead and then reads the key.
        QTRY_COMPARE_WITH_TIMEOUT(area.activeSubWindow(), st, supporto::Attesa());
        QCOMPARE(G().FormAttivo, QStringLiteral("PRODOTTI"));
        area.setActiveSubWindow(sr);
        QTRY_COMPARE_WITH_TIMEOUT(G().FormAttivo, QStringLiteral("RICETTE"), supporto::Attesa());
        // One activation for the single return to Ricette. Leaving it for another window must not
        // raise the signal.
        QCOMPARE(attivazioni, 1);
        // the key stays after its window closes
        sr->close();
        // The subwindow is the parent of ricette, so this deletes the working window too.
        delete sr;
        QCOMPARE(G().FormAttivo, QStringLiteral("RICETTE"));
    }
};

// QTEST_MAIN creates the QApplication that widgets require. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFinestre)
#include "tst_finestre.moc"
