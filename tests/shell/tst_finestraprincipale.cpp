// The main window's frame: the menu tree as built, shortcuts of disabled and
// hidden items, the toolbar and its print dispatcher, the status bar and its
// timers, the hide-amounts option and the window list.

#include "Ambiente.h"
#include "FinestraProva.h"

#include "shell/Main.h"

#include "services/Messaggi.h"
#include "platform/ini/ProfileFile.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTest>

namespace {

QMenu* menuDi(QAction* a)
{
    for (QObject* o : a->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            return m;
    return nullptr;
}

void caricaTestiFinti()
{
    QStringList t;
    for (int i = 0; i <= 600; ++i)
        t << QStringLiteral("E%1").arg(i);
    t[0].clear();
    G().TestiMessaggi = t;
}

} // namespace

class TestMain : public QObject {
    Q_OBJECT
private slots:
    void albero_data();
    void albero();
    void ordineDeiMenu();
    void scorciatoie();
    void toolbar();
    void pulsanteStampe_data();
    void pulsanteStampe();
    void barraStato();
    void orologio();
    void nascondiImporti();
    void elencoFinestre();
};

void TestMain::albero_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("contenitore");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("scorciatoia");
    QTest::addColumn<bool>("visibile");
    QTest::addColumn<bool>("abilitata");

    QTest::newRow("new") << "Menu_01_01" << "Menu_01" << "&Nuovo ..." << "Ctrl+N" << true << false;
    QTest::newRow("competition card hidden") << "Menu_01_14" << "Menu_01" << "Scheda Gara" << "Ctrl+A" << false << false;
    QTest::newRow("exit") << "Menu_01_09" << "Menu_01" << "&Esci" << "Ctrl+Q" << true << true;
    QTest::newRow("paste") << "Menu_07_05" << "Menu_07" << "Incolla Testo Esterno" << "Ctrl+V" << true << true;
    QTest::newRow("suppliers, two blanks") << "Menu_09_01" << "Menu_09" << "&Anagrafica  Fornitori" << "Ctrl+G"
                                           << true << true;
    QTest::newRow("moved products, submenu") << "Menu_03_01_03" << "Menu_03_01"
                                             << "Elenco Prodotti  Movimentati a Magazzino" << "" << true << true;
    QTest::newRow("quote list") << "Menu_03_07_01" << "Menu_03_07" << "Elenco Completo" << "" << true << false;
    QTest::newRow("calculator under Utilita") << "Menu_01_10" << "Menu_08" << "Calcolatrice" << "" << true << true;
    QTest::newRow("external backup") << "Menu_08_03_07" << "Menu_08_03"
                                     << QString::fromUtf8("Esegui Copia su Unità Esterna") << "" << true << true;
    QTest::newRow("assistance hidden") << "Menu_08_10_01" << "Menu_08" << "Crea Archivio per Assistenza Tecnica"
                                       << "" << false << false;
    QTest::newRow("about") << "Menu_05_02" << "Menu_05" << "&Informazioni su ..." << "" << true << true;
    QTest::newRow("statistics print") << "Menu_03_22" << "Menu_03" << "Statistiche" << "" << true << true;
}

void TestMain::albero()
{
    QFETCH(QString, nome);
    QFETCH(QString, contenitore);
    QFETCH(QString, caption);
    QFETCH(QString, scorciatoia);
    QFETCH(bool, visibile);
    QFETCH(bool, abilitata);

    Ambiente amb(false);
    Main m;
    auto* a = m.findChild<QAction*>(nome);
    QVERIFY(a);
    QCOMPARE(a, m.Voce(nome));
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut(), QKeySequence(scorciatoia));
    QCOMPARE(a->isVisible(), visibile);
    QCOMPARE(m.StatoVoce(nome), abilitata);
    QMenu* menu = menuDi(a);
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), contenitore);
}

void TestMain::ordineDeiMenu()
{
    Ambiente amb(false);
    Main m;
    QStringList titoli;
    for (QAction* a : m.menuBar()->actions())
        titoli << a->text();
    QCOMPARE(titoli, (QStringList{" &File", "Mo&difica", "&Gestione", " &Operazioni", "&Magazzino", "&Stampe",
                                  QString::fromUtf8("&Utilità"), "Fines&tra", "Guida in &Linea"}));
    QCOMPARE(m.windowTitle(), QStringLiteral(" Pradimor Doru Vaze"));
}

void TestMain::scorciatoie()
{
    Ambiente amb(false);
    int gare = 0;
    shell::RegistraFinestra({"SchedaGara", "SCHEDAGARA", "GARA", [&gare] {
                                 ++gare;
                                 return new FinestraProva("SchedaGara", "SCHEDAGARA");
                             }});
    Main m;
    m.show();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    auto* ricette = new FinestraProva("Ricette", "RICETTE");
    G().FormAttivo = QStringLiteral("RICETTE");

    // New is disabled until a window switches its group on.
    QTest::keyClick(&m, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(ricette->nuovo, 0);
    m.ConfiguraTasti_Menu(1);
    QTest::keyClick(&m, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(ricette->nuovo, 1);

    // A hidden item's shortcut does nothing, also once it is enabled.
    m.AbilitaVoce("Menu_01_14", true);
    QTest::keyClick(&m, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(gare, 0);
    delete ricette;
}

void TestMain::toolbar()
{
    Ambiente amb(false);
    Main m;
    QStringList chiavi, testi;
    for (QToolButton* b : m.BarraStrumenti()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (b->objectName().isEmpty() || b->objectName().startsWith("qt_"))
            continue;   // the toolbar's own extension button
        chiavi << b->objectName();
        testi << b->text();
    }
    QCOMPARE(chiavi, (QStringList{"Prodotti", "Ricette", "Menu", "ListaSpesa", "Preventivi", "Operazioni",
                                  "AnalisiCosti", "SchedaCoperti", "Magazzino", "Stampe", "Utilita", "Ricerca",
                                  "Uscita"}));
    QCOMPARE(testi.at(6), QStringLiteral("Analisi costi"));
    QCOMPARE(testi.at(10), QString::fromUtf8("Utilità"));
    // The window translator leaves the toolbar to the frame, which writes
    // its captions from their own rows.
    QVERIFY(m.BarraStrumenti()->property("nonTradurre").toBool());
    // A drop-down list in its designed order, separators included.
    QStringList voci;
    for (QAction* a : m.Pulsante("Operazioni")->menu()->actions())
        voci << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(voci, (QStringList{"Analisi Costi", "Scheda Coperti", "-", "Preventivi", "Spesa Menu"}));

    // "Nuova Ricetta" writes the recipe key whatever window is active.
    G().FormAttivo = QStringLiteral("PRODOTTI");
    auto* ricette = new FinestraProva("Ricette", "RICETTE");
    m.Toolbar1_ButtonMenuClick("Ricette", "nuovaricetta");
    QCOMPARE(G().FormAttivo, QStringLiteral("RICETTE"));
    QCOMPARE(ricette->nuovo, 1);
    delete ricette;
}

void TestMain::pulsanteStampe_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("voceAbilitata");

    QTest::newRow("empty tag") << "" << true;
    QTest::newRow("disabled print item") << "Menu_03_09" << false;
    QTest::newRow("enabled print item") << "Menu_03_09" << true;
}

void TestMain::pulsanteStampe()
{
    // The shell hands the button's Tag and the preview window to the
    // printing subsystem's dispatch, with the item's enabled state and its
    // command; the dispatch itself is tested with the printing subsystem.
    QFETCH(QString, tag);
    QFETCH(bool, voceAbilitata);

    Ambiente amb(false);
    caricaTestiFinti();
    int eseguite = 0;
    Main m;
    shell::RegistraComando("Menu_03_09", [&] { ++eseguite; });
    m.AbilitaVoce("Menu_03_09", voceAbilitata);
    m.ImpostaTagStampe(tag, QString());

    // Without the printing subsystem the button prints nothing.
    m.StampeMain(tag, 0);
    QCOMPARE(eseguite, 0);
    QCOMPARE(m.DestinazioneStampa(), 0);

    QStringList nomi;
    QList<int> destinazioni;
    bool abilitata = false;
    shell::AgganciStampe().StampeMain = [&](const QString& nome, int destinazione,
                                            const std::function<bool(const QString&)>& voceAbilitata_,
                                            const std::function<void(const QString&)>& esegui) {
        nomi << nome;
        destinazioni << destinazione;
        abilitata = voceAbilitata_(QStringLiteral("Menu_03_09"));
        esegui(QStringLiteral("Menu_03_09"));
    };
    m.Pulsante("Stampe")->click();
    QCOMPARE(nomi, QStringList{tag});
    QCOMPARE(destinazioni, QList<int>{0});
    QCOMPARE(abilitata, voceAbilitata);
    QCOMPARE(eseguite, 1);
    QVERIFY(amb.boxes.isEmpty());
}

void TestMain::barraStato()
{
    Ambiente amb(false);
    Main m;
    m.resize(900, 600);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QCOMPARE(G().PannelliStato, static_cast<InterfacciaStato*>(&m));

    // Layout: the date at the right end, the free text left of it, the coded
    // messages up to just before the free text.
    m.DisponiBarraStato();
    const int larghezza = m.BarraStato()->width();
    QCOMPARE(m.PannelloData()->geometry().right() + 1, larghezza - 3);
    QCOMPARE(m.PannelloStato()->geometry().right() + 1, m.PannelloData()->x());
    QCOMPARE(m.PannelloMessaggi()->geometry().right() + 1, m.PannelloStato()->x() - 2);
    QCOMPARE(m.PannelloMessaggi()->x(), 2);

    // A free text is cleared by the five-second timer, a kept one is not
    // (until the timer runs again).
    ScriviStato(QStringLiteral("Salvato"));
    QCOMPARE(m.PannelloStato()->text(), QStringLiteral(" Salvato"));
    QVERIFY(m.TimerSt()->isActive());
    QCOMPARE(m.TimerSt()->interval(), 5000);
    m.TimerSt_Timer();
    QCOMPARE(m.PannelloStato()->text(), QStringLiteral(" "));
    QVERIFY(!m.TimerSt()->isActive());
    ScriviStato(QStringLiteral("Fisso"), true);
    QVERIFY(!m.TimerSt()->isActive());

    // The timers stop and start together around long file work.
    QVERIFY(m.Timer1()->isActive());
    QCOMPARE(m.Timer1()->interval(), 60000);
    AttivaTimer(QStringLiteral("OFF"));
    QVERIFY(!m.Timer1()->isActive());
    QVERIFY(!m.TimerSt()->isActive());
    AttivaTimer(QStringLiteral("ON"));
    QVERIFY(m.Timer1()->isActive());
    QVERIFY(m.TimerSt()->isActive());
}

void TestMain::orologio()
{
    QCOMPARE(Main::TestoData(QDate(2025, 3, 3)), QString::fromUtf8("lunedì, 3 marzo 2025"));
    QCOMPARE(Main::TestoData(QDate(2024, 12, 29)), QStringLiteral("domenica, 29 dicembre 2024"));
    Ambiente amb(false);
    Main m;
    m.Timer1_Timer();
    QCOMPARE(m.PannelloData()->text(), Main::TestoData(QDate::currentDate()));
}

void TestMain::nascondiImporti()
{
    Ambiente amb(false);
    amb.scriviIni();
    caricaTestiFinti();
    int aggiornamenti = 0;
    auto* ricette = new FinestraProva("Ricette", "RICETTE");
    Finestre().aggiungiProcedura(ricette, proc::Aggiorna, [&](const QVariantList&) {
        ++aggiornamenti;
        return QVariant();
    });
    Main m;
    QAction* voce = m.Voce("Menu_01_03");

    QVERIFY(m.EseguiVoce("Menu_01_03"));
    QVERIFY(voce->isChecked());
    QCOMPARE(int(G().Impostazioni.Nascondi), -1);
    QCOMPARE(ini::readProfileString("PREFERENZE", "Nascondi", "x", amb.ini()), QStringLiteral("-1"));
    QCOMPARE(m.VoceToolbar("Utilita", "NascoImpo")->text(), QStringLiteral("E385"));
    QCOMPARE(aggiornamenti, 1);

    // Through the menu the tick is the command's, not the toolkit's.
    voce->trigger();
    QVERIFY(!voce->isChecked());
    QCOMPARE(int(G().Impostazioni.Nascondi), 0);
    QCOMPARE(ini::readProfileString("PREFERENZE", "Nascondi", "x", amb.ini()), QStringLiteral("0"));
    QCOMPARE(m.VoceToolbar("Utilita", "NascoImpo")->text(), QStringLiteral("E386"));
    QCOMPARE(aggiornamenti, 2);
    delete ricette;
}

void TestMain::elencoFinestre()
{
    Ambiente amb(false);
    shell::RegistraFinestra({"Prodotti", "PRODOTTI", "", [] { return new FinestraProva("Prodotti", "PRODOTTI"); }});
    shell::RegistraFinestra({"Ricette", "RICETTE", "", [] { return new FinestraProva("Ricette", "RICETTE"); }});
    Main m;
    m.show();
    QMenu* finestre = m.findChild<QMenu*>("Menu_04");
    QVERIFY(finestre);
    // Opened with no window open: never an empty menu (one that opened empty
    // does not open again on some desktops), and no window listed.
    auto visibili = [finestre] {
        int n = 0;
        for (QAction* a : finestre->actions())
            n += a->isVisible() && !a->isSeparator();
        return n;
    };
    emit finestre->aboutToShow();
    QVERIFY(m.VociMenuFinestre().isEmpty());
    QVERIFY(visibili() > 0);
    QVERIFY(m.findChild<QAction*>("mnuNessunaFinestra")->isVisible());
    emit finestre->aboutToShow();
    QVERIFY(m.VociMenuFinestre().isEmpty());
    QVERIFY(visibili() > 0);

    QWidget* prodotti = m.ApriFinestra("Prodotti");
    QWidget* ricette = m.ApriFinestra("Ricette");
    QVERIFY(prodotti && ricette);
    emit finestre->aboutToShow();
    QCOMPARE(m.VociMenuFinestre().size(), 2);
    QVERIFY(!m.findChild<QAction*>("mnuNessunaFinestra")->isVisible());
    QVERIFY(m.VociMenuFinestre().at(0)->text().contains("Prodotti"));
    QVERIFY(finestre->actions().contains(m.VociMenuFinestre().at(0)));
    QCOMPARE(m.AreaMdi()->activeSubWindow()->widget(), ricette);
    m.VociMenuFinestre().at(0)->trigger();
    QCOMPARE(m.AreaMdi()->activeSubWindow()->widget(), prodotti);

    // A third opening lists the windows once, not on top of the last list.
    emit finestre->aboutToShow();
    QCOMPARE(m.VociMenuFinestre().size(), 2);
    QCOMPARE(visibili(), 4);   // cascade, tile and the two windows
}

QTEST_MAIN(TestMain)
#include "tst_finestraprincipale.moc"
