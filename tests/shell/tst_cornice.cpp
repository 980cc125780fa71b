// The frame as a new user meets it: a switch of language reaches every text
// the frame and the print preview show (also those set by code, the
// toolbar's among them), the toolbar's drop-down entries share the state of
// the menu items the menu shows, the entries of items kept out of the menu
// run their commands, and items whose window is not part of the program say
// so.

#include "Ambiente.h"
#include "FinestraProva.h"

#include "shell/AlberoMenu.h"
#include "shell/BarraStrumenti.h"
#include "shell/Main.h"

#include "platform/report/ReportPreview.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "support/Attese.h"
#include "support/Fuoco.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTest>

namespace {

// The archive's texts in a language: messages, Lingue and every window.
void Lingua(const QString& lingua)
{
    G().Impostazioni.Lingua = lingua;
    CaricaMessaggi();
    ImpostaLingua();
    AggiornaFinestre(QString(), true);
}

// The archive open with the settings the fixture writes, in a language.
void ArchivioInLingua(Ambiente& amb, const QString& lingua)
{
    amb.scriviIni();
    LeggiConfigurazione();
    ApriArchivio();
    Lingua(lingua);
}

// The designed state of a menu item: shown in the menu or not.
bool NelMenu(const QString& voce)
{
    for (const shell::VoceMenu& v : shell::AlberoMenu())
        if (v.nome == voce)
            return v.visibile;
    return false;
}

// Opens a toolbar button's drop-down list by its arrow, as a user does, and
// clicks the entry; false when the entry was not there to click (hidden or
// disabled) or the list did not open.
bool ScegliDallaTendina(QToolButton* b, QAction* voce)
{
    QMenu* lista = b->menu();
    bool cliccata = false;
    QTimer guarda;
    guarda.setInterval(20);
    int giri = 0;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        if (!lista->isVisible()) {
            if (++giri > 150)
                guarda.stop();
            return;
        }
        guarda.stop();
        const QRect r = lista->actionGeometry(voce);
        if (voce->isVisible() && voce->isEnabled() && r.isValid()) {
            QTest::mouseMove(lista, r.center());
            QTest::mouseClick(lista, Qt::LeftButton, {}, r.center());
            cliccata = true;
        }
        lista->close();
    });
    guarda.start();
    // The arrow is the button's right edge.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 3, b->height() / 2));
    const bool finita = QTest::qWaitFor([&guarda] { return !guarda.isActive(); }, supporto::Attesa());
    lista->close();
    return finita && cliccata;
}

} // namespace

class TestCornice : public QObject {
    Q_OBJECT
private slots:
    void cambioLingua();
    void tendineComeMenu_data();
    void tendineComeMenu();
    void tendineMaiPiuDelMenu();
    void vociFuoriDalMenu_data();
    void vociFuoriDalMenu();
    void vociNonDisponibili();
    void spiegazioneNelPannello_data();
    void spiegazioneNelPannello();
    void dataIntera_data();
    void dataIntera();
    void chiusureInFila();
};

void TestCornice::cambioLingua()
{
    Ambiente amb;
    ArchivioInLingua(amb, QStringLiteral("Italiano"));

    Main m;
    ClsMultilingua().CambiaLingua(&m);
    m.show();
    m.Timer1_Timer();
    auto* anteprima = report::ReportPreview::showPreview(nullptr, QStringLiteral("Elenco"), m.AreaMdi(), false,
                                                         QSize(), 100, nullptr);
    auto* pagina = anteprima->findChild<QLabel*>(QStringLiteral("lblPagina"));
    auto* chiudi = anteprima->findChild<QPushButton*>(QStringLiteral("cmdChiudi"));
    auto* finestre = m.findChild<QAction*>(QStringLiteral("mnuNessunaFinestra"));
    QCOMPARE(pagina->text(), QStringLiteral("Pagina 0 di 0"));
    QCOMPARE(chiudi->text(), QStringLiteral("&Chiudi"));
    const QDate oggi = QDate::currentDate();
    QVERIFY(m.PannelloData()->text().contains(QLocale(QLocale::Italian).monthName(oggi.month())));

    Lingua(QStringLiteral("English"));
    QCOMPARE(pagina->text(), QStringLiteral("Page 0 of 0"));
    QCOMPARE(chiudi->text(), QStringLiteral("&Close"));
    QCOMPARE(anteprima->windowTitle(), QStringLiteral("Elenco"));   // the document's, not translated
    QCOMPARE(m.PannelloData()->text(),
             QLocale(QLocale::English).dayName(oggi.dayOfWeek()) + QStringLiteral(", ")
                 + QString::number(oggi.day()) + QLatin1Char(' ')
                 + QLocale(QLocale::English).monthName(oggi.month()) + QLatin1Char(' ')
                 + QString::number(oggi.year()));
    QCOMPARE(finestre->text(), QStringLiteral("No window open"));
    QCOMPARE(m.Voce(QStringLiteral("Menu_04"))->text(), TestoLingua(QStringLiteral("Main.Menu_04.C"), QString()));
    QVERIFY(!m.Voce(QStringLiteral("Menu_04"))->text().isEmpty());
    QCOMPARE(TestoMessaggio(222), QStringLiteral("Error no. "));
    // The toolbar speaks the language too: captions, tooltips, entries.
    QCOMPARE(m.Pulsante(QStringLiteral("Utilita"))->text(), QStringLiteral("Utilities"));
    QCOMPARE(m.Pulsante(QStringLiteral("ListaSpesa"))->toolTip().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Shopping List"));
    QCOMPARE(m.VoceToolbar(QStringLiteral("Utilita"), QStringLiteral("CopiaSuFloppy"))->text(),
             QStringLiteral("Back Up to Floppy Disk"));

    // And back: the designed Italian texts again.
    Lingua(QStringLiteral("Italiano"));
    QCOMPARE(pagina->text(), QStringLiteral("Pagina 0 di 0"));
    QCOMPARE(chiudi->text(), QStringLiteral("&Chiudi"));
    QCOMPARE(finestre->text(), QStringLiteral("Nessuna finestra aperta"));
    QVERIFY(m.PannelloData()->text().contains(QLocale(QLocale::Italian).monthName(oggi.month())));
    QCOMPARE(m.Pulsante(QStringLiteral("Utilita"))->text(), QString::fromUtf8("Utilità"));
    QCOMPARE(m.Pulsante(QStringLiteral("ListaSpesa"))->toolTip().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Lista Spesa"));
    QCOMPARE(m.VoceToolbar(QStringLiteral("Utilita"), QStringLiteral("CopiaSuFloppy"))->text(),
             QStringLiteral("Esegui Copia su Floppy Disk"));
}

void TestCornice::tendineComeMenu_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("voce");
    QTest::newRow("address book print") << "Stampe" << "Rubrica" << "Menu_03_14";
    QTest::newRow("shopping list") << "Operazioni" << "SpesaMenu" << "Menu_02_02";
    QTest::newRow("hotel economics print") << "Stampe" << "EcoAlb" << "Menu_03_10";
    QTest::newRow("external companies sheet") << "Stampe" << "SchedaImprese" << "Menu_03_15";
    QTest::newRow("copy to floppy (hidden item)") << "Utilita" << "CopiaSuFloppy" << "Menu_08_03_01";
    QTest::newRow("assistance archive (hidden item)") << "Utilita" << "ArchivioAssistenza" << "Menu_08_10_01";
}

// Whoever switches them, an entry is usable only while the menu item it
// runs is, when the menu shows that item; an item kept out of the menu
// does not hold its entry back, which keeps its own state.
void TestCornice::tendineComeMenu()
{
    QFETCH(QString, pulsante);
    QFETCH(QString, chiave);
    QFETCH(QString, voce);
    Ambiente amb(false);
    int eseguiti = 0;
    shell::RegistraComando(voce, [&] { ++eseguiti; });
    Main m;
    QAction* item = m.Voce(voce);
    QAction* entry = m.VoceToolbar(pulsante, chiave);
    QVERIFY(item && entry);

    const bool nelMenu = NelMenu(voce);
    QCOMPARE(item->isVisible(), nelMenu);

    m.AbilitaVoce(voce, false);
    m.AbilitaVoceToolbar(pulsante, chiave, true);
    QVERIFY(!item->isEnabled());
    QCOMPARE(entry->isEnabled(), !nelMenu);
    QVERIFY(entry->isVisible());

    m.AbilitaVoce(voce, true);
    QVERIFY(entry->isEnabled());
    QVERIFY(entry->isVisible());
    m.AbilitaVoceToolbar(pulsante, chiave, false);
    QVERIFY(!entry->isEnabled());
    m.AbilitaVoceToolbar(pulsante, chiave, true);
    QVERIFY(entry->isEnabled());
    QCOMPARE(item->isVisible(), nelMenu);
    QCOMPARE(eseguiti, 0);
}

// After start-up's command groups, with every command there: no entry is
// usable whose item the menu shows and does not let run (the "new
// recipe/menu" entries, which work whatever window is active, apart), and
// every entry stays in its list.
void TestCornice::tendineMaiPiuDelMenu()
{
    Ambiente amb(false);
    for (const shell::VoceTendina& v : shell::VociTendina())
        if (!v.separatore() && !v.voce.isEmpty())
            shell::RegistraComando(v.voce, [] {});
    Main m;
    for (int codice : {8, 9, 11, 13, 16, 17, 19, 21, 23, 26, 27, 29, 31, 34, 13, 15, 21, 23, 25, 27, 33})
        m.ConfiguraTasti_Menu(codice);
    int controllate = 0;
    for (const shell::VoceTendina& v : shell::VociTendina()) {
        if (v.separatore() || v.voce.isEmpty() || !v.formAttivo.isEmpty())
            continue;
        QAction* entry = m.VoceToolbar(v.pulsante, v.chiave);
        QAction* item = m.Voce(v.voce);
        QVERIFY2(item, qPrintable(v.voce));
        if (entry->isEnabled() && item->isVisible())
            QVERIFY2(item->isEnabled(), qPrintable(v.pulsante + "|" + v.chiave));
        QVERIFY2(entry->isVisible(), qPrintable(v.pulsante + "|" + v.chiave));
        ++controllate;
    }
    QVERIFY(controllate > 40);
}

void TestCornice::vociFuoriDalMenu_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("voce");
    int righe = 0;
    for (const shell::VoceTendina& v : shell::VociTendina()) {
        if (v.separatore() || v.voce.isEmpty() || NelMenu(v.voce))
            continue;
        QTest::newRow(qPrintable(v.pulsante + QLatin1Char('|') + v.chiave)) << v.pulsante << v.chiave << v.voce;
        ++righe;
    }
    // The removable-media backup and restore, the assistance archive and
    // the optional sheets' prints.
    QVERIFY(righe >= 6);
}

// Every entry whose item the menu keeps hidden is in its button's list
// after the start-up, and a click on it runs the item's command; the item
// stays out of the menu.
void TestCornice::vociFuoriDalMenu()
{
    QFETCH(QString, pulsante);
    QFETCH(QString, chiave);
    QFETCH(QString, voce);
    Ambiente amb(false);
    int eseguiti = 0;
    for (const shell::VoceTendina& v : shell::VociTendina())
        if (!v.separatore() && !v.voce.isEmpty())
            shell::RegistraComando(v.voce, [&eseguiti, v, voce] {
                if (v.voce == voce)
                    ++eseguiti;
            });
    Main m;
    for (int codice : {8, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33})
        m.ConfiguraTasti_Menu(codice);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QToolButton* b = m.Pulsante(pulsante);
    QAction* entry = m.VoceToolbar(pulsante, chiave);
    QVERIFY(b && b->isEnabled() && entry);
    QVERIFY(ScegliDallaTendina(b, entry));
    QTRY_COMPARE_WITH_TIMEOUT(eseguiti, 1, supporto::Attesa());
    QVERIFY(!m.Voce(voce)->isVisible());
}

// An item whose window the program does not have says so in its tooltip and
// in the status line while the pointer is on it; once the window is there
// it says nothing more.
void TestCornice::vociNonDisponibili()
{
    Ambiente amb(false);
    G().TestiMessaggi = QStringList(700, QString());
    G().TestiMessaggi[670] = QStringLiteral("Non ancora disponibile");
    Main m;
    m.show();
    QAction* prodotti = m.Voce(QStringLiteral("Menu_06_01"));
    QVERIFY(!prodotti->isEnabled());
    QCOMPARE(prodotti->toolTip(), QStringLiteral("Non ancora disponibile"));
    QCOMPARE(Main::SpiegazioneVoce(prodotti), QStringLiteral("Non ancora disponibile"));
    QCOMPARE(Main::SpiegazioneVoce(m.Voce(QStringLiteral("Menu_01_09"))), QString());   // Exit is always there
    QAction* entry = m.VoceToolbar(QStringLiteral("Magazzino"), QStringLiteral("AnagraficaForn"));
    QCOMPARE(Main::SpiegazioneVoce(entry), QStringLiteral("Non ancora disponibile"));

    // The pointer over the grey item writes the status line; off it, cleared.
    auto* menu = qobject_cast<QMenu*>(prodotti->parent());
    QVERIFY(menu);
    menu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QPoint su = menu->actionGeometry(prodotti).center();
    QMouseEvent sopra(QEvent::MouseMove, su, menu->mapToGlobal(su), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &sopra);
    QCOMPARE(m.PannelloStato()->text().trimmed(), QStringLiteral("Non ancora disponibile"));
    menu->hide();
    QCOMPARE(m.PannelloStato()->text().trimmed(), QString());

    // A disabled toolbar button says it too.
    QToolButton* magazzino = m.Pulsante(QStringLiteral("Magazzino"));
    QVERIFY(!magazzino->isEnabled());
    QVERIFY(magazzino->toolTip().contains(QStringLiteral("Non ancora disponibile")));

    shell::RegistraFinestra({"Prodotti", "PRODOTTI", "", [] { return new FinestraProva("Prodotti", "PRODOTTI"); }});
    QVERIFY(prodotti->isEnabled());
    QCOMPARE(Main::SpiegazioneVoce(prodotti), QString());
    QVERIFY(!prodotti->toolTip().contains(QStringLiteral("Non ancora")));
}

void TestCornice::spiegazioneNelPannello_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::newRow("Italian") << "Italiano";
    QTest::newRow("English") << "English";
}

// The explanation of an item that is not there fits its status panel (which
// widens for it, the others keeping clear of it), and goes by itself a few
// seconds later, or at once at the next command; the panel is back to its
// size then.
void TestCornice::spiegazioneNelPannello()
{
    QFETCH(QString, lingua);
    Ambiente amb;
    ArchivioInLingua(amb, lingua);
    int eseguiti = 0;
    shell::RegistraComando(QStringLiteral("Menu_02_02"), [&] { ++eseguiti; });
    Main m;
    m.resize(1024, 720);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QLabel* pannello = m.PannelloStato();
    const int progettata = pannello->width();
    const QString testo = TestoMessaggio(670);
    QVERIFY(!testo.isEmpty() && !testo.startsWith(QStringLiteral("(mess")));

    QAction* prodotti = m.Voce(QStringLiteral("Menu_06_01"));
    QVERIFY(!prodotti->isEnabled());
    auto* menu = qobject_cast<QMenu*>(prodotti->parent());
    QVERIFY(menu);
    auto indica = [&] {
        menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const QPoint su = menu->actionGeometry(prodotti).center();
        QMouseEvent sopra(QEvent::MouseMove, su, menu->mapToGlobal(su), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &sopra);
    };

    indica();
    QCOMPARE(pannello->text().trimmed(), testo);
    // The whole text fits inside the panel's frame and indent.
    const int spazio = pannello->contentsRect().width() - 2 * pannello->indent();
    QVERIFY2(spazio >= pannello->fontMetrics().horizontalAdvance(pannello->text()),
             qPrintable(QStringLiteral("%1 < %2").arg(spazio).arg(pannello->fontMetrics().horizontalAdvance(pannello->text()))));
    QVERIFY(pannello->width() > progettata);
    QVERIFY(pannello->toolTip().isEmpty());
    QVERIFY(m.PannelloMessaggi()->geometry().right() < pannello->x());
    QCOMPARE(pannello->geometry().right() + 1, m.PannelloData()->x());

    // A few seconds later it is gone, pointer or not.
    QVERIFY(m.TimerSt()->isActive());
    QVERIFY(m.TimerSt()->interval() <= 5000);
    QTRY_COMPARE_WITH_TIMEOUT(pannello->text().trimmed(), QString(), supporto::Attesa());
    QCOMPARE(pannello->width(), progettata);
    menu->hide();

    // Shown again, the next command takes it away.
    indica();
    QCOMPARE(pannello->text().trimmed(), testo);
    QVERIFY(m.EseguiVoce(QStringLiteral("Menu_02_02")));
    QCOMPARE(eseguiti, 1);
    QCOMPARE(pannello->text().trimmed(), QString());
    QCOMPARE(pannello->width(), progettata);
    menu->hide();
    Lingua(QStringLiteral("Italiano"));
}

void TestCornice::dataIntera_data()
{
    spiegazioneNelPannello_data();
}

// Every day of a year, the longest weekday and month names among them
// ("mercoledì, 30 settembre", "Wednesday, 30 September"), shows whole in the
// date panel of the frame at its first size: the text drawn fits inside the
// panel's frame, the panel inside the bar, the other panels clear of it; the
// panel keeps its designed width for a date that fits it.
void TestCornice::dataIntera()
{
    QFETCH(QString, lingua);
    Ambiente amb;
    ArchivioInLingua(amb, lingua);
    Main m;
    ClsMultilingua().CambiaLingua(&m);
    m.resize(1024, 720);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QLabel* data = m.PannelloData();
    QFrame* barra = m.BarraStato();
    QVERIFY(barra->width() <= 1024);
    for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1)) {
        m.MostraData(d);
        const QString testo = data->text();
        QCOMPARE(testo, Main::TestoData(d));
        const int disegnata = data->fontMetrics().horizontalAdvance(testo);
        const int spazio = data->contentsRect().width() - 2 * data->indent();
        QVERIFY2(disegnata <= spazio, qPrintable(QStringLiteral("%1: %2 > %3").arg(testo).arg(disegnata).arg(spazio)));
        QVERIFY(data->geometry().right() < barra->contentsRect().right());
        QCOMPARE(m.PannelloStato()->geometry().right() + 1, data->x());
        QVERIFY(m.PannelloMessaggi()->geometry().right() < m.PannelloStato()->x());
    }
    // A short date leaves the panel at its designed width (2715 twips).
    m.MostraData(QDate(2026, 5, 1));
    const int progettata = data->width();
    QVERIFY(progettata <= (2715 + TwipsPerPixel) / TwipsPerPixel);
    QVERIFY(data->fontMetrics().horizontalAdvance(data->text()) <= data->contentsRect().width());
    Lingua(QStringLiteral("Italiano"));
}

// A window that Ctrl+F4 only hides, as the search window does to keep its
// filters for the next time.
class FinestraNascosta : public FinestraProva {
public:
    FinestraNascosta() : FinestraProva(QStringLiteral("Ricerca"), QStringLiteral("RICERCA")) {}

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            QTimer::singleShot(0, sub, [sub] { sub->hide(); });
    }
};

// Ctrl+F4 pressed again and again closes the open windows one after the
// other, each time the window the Finestra list checks, a window hidden
// for the next time among them: each close leaves the window the cook
// worked in before it active, with the keyboard in it, so that the next
// Ctrl+F4 reaches it; the last one leaves the list empty.
void TestCornice::chiusureInFila()
{
    Ambiente amb(false);
    shell::RegistraFinestra({"Prodotti", "PRODOTTI", "", [] { return new FinestraProva("Prodotti", "PRODOTTI"); }});
    shell::RegistraFinestra({"Ricette", "RICETTE", "", [] { return new FinestraProva("Ricette", "RICETTE"); }});
    shell::RegistraFinestra({"Ricerca", "RICERCA", "", [] { return new FinestraNascosta(); }});
    Main m;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QApplication::setActiveWindow(&m);
    QMenu* finestre = m.findChild<QMenu*>(QStringLiteral("Menu_04"));
    QVERIFY(finestre);
    // The Finestra list as the cook reads it: the windows it shows, the
    // checked one marked.
    auto elenco = [&] {
        emit finestre->aboutToShow();
        QStringList voci;
        for (const QAction* a : m.VociMenuFinestre())
            voci << a->text().mid(a->text().indexOf(QLatin1Char(' ')) + 1) + (a->isChecked() ? QStringLiteral("*") : QString());
        return voci.join(QLatin1Char(' '));
    };
    // the search window opened between the others, then the cook back in
    // the recipes: the search window is left before them in the history
    for (const char* voce : {"Menu_06_01", "Menu_07_04", "Menu_06_02"})
        m.Voce(QLatin1String(voce))->trigger();
    QVERIFY(supporto::Assestato(&m));
    QCOMPARE(elenco(), QStringLiteral("Prodotti Ricerca Ricette*"));
    m.Voce(QStringLiteral("Menu_07_04"))->trigger();   // the search window in front
    QVERIFY(supporto::Assestato(&m));
    const QStringList attesi = {QStringLiteral("Prodotti Ricerca* Ricette"), QStringLiteral("Prodotti Ricette*"),
                                QStringLiteral("Prodotti*"), QString()};
    QMdiArea* area = m.AreaMdi();
    for (int i = 0; i + 1 < attesi.size(); ++i) {
        QCOMPARE(elenco(), attesi.at(i));
        // (a frame closed is deleted: watched through a guarded pointer)
        QPointer<QMdiSubWindow> attiva = area->activeSubWindow();
        QVERIFY(attiva && attiva->isVisible());
        QTRY_VERIFY2_WITH_TIMEOUT(QApplication::focusWidget() && attiva->isAncestorOf(QApplication::focusWidget()),
                                  qPrintable(supporto::Nome(QApplication::focusWidget())), supporto::Attesa());
        QTest::keyClick(m.windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        QTRY_VERIFY2_WITH_TIMEOUT(!attiva || !attiva->isVisible(),
                                  qPrintable(attesi.at(i)), supporto::Attesa());
        QVERIFY(supporto::Assestato(&m));
    }
    QCOMPARE(elenco(), attesi.last());
    QCOMPARE(area->activeSubWindow(), nullptr);
}

QTEST_MAIN(TestCornice)
#include "tst_cornice.moc"
