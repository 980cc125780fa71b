// The printing subsystem plugged into the main window from its own
// registration: its commands usable, the print dispatch behind the "Stampe"
// button, previews among the working windows, the context menus' prints.

#include "AmbienteStampe.h"

#include "printing/ComandiStampa.h"
#include "printing/ControlloReport.h"
#include "printing/Registra.h"
#include "shell/Comandi.h"
#include "shell/Main.h"
#include "shell/MenuPopUp.h"

#include "platform/widgets/KeyedList.h"
#include "services/Finestre.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

namespace {

// The search window as the context menus see it: tabs and a keyed list.
class RicercaProva : public FinestraLavoro {
public:
    // Both children take this window as parent and go with it; the object names must stay as they
    // are if the code under test looks them up by name.
    RicercaProva() : FinestraLavoro(QStringLiteral("Ricerca"), QStringLiteral("RICERCA"))
    {
        auto* tab = new QTabWidget(this);
        tab->setObjectName(QStringLiteral("SSTab1"));
        lista = new widgets::KeyedList(this);
        lista->setObjectName(QStringLiteral("lstRicette"));
        lista->AddColumn(QStringLiteral("Descrizione"));
    }
    widgets::KeyedList* lista;
};

// Scope guard around the process-wide registry: it empties it, then registers the printing
// commands alone, so entries from an earlier test cannot make a check pass.
struct Registrato {
    Registrato()
    {
        shell::Registro::istanza().svuota();
        printing::Registra();
    }
    // Runs also when a failed QVERIFY or QCOMPARE returns early from the test.
    ~Registrato() { shell::Registro::istanza().svuota(); }
};

} // namespace

class TestRegistraStampe : public QObject {
    Q_OBJECT
private slots:
    void comandiRegistrati();
    void pulsanteStampe_data();
    void pulsanteStampe();
    void anteprimaTraLeFinestre();
    void stampeDaMenuPopUp_data();
    void stampeDaMenuPopUp();
};

void TestRegistraStampe::comandiRegistrati()
{
    AmbienteStampe a;
    shell::Registro::istanza().svuota();
    {
        // Built on an emptied registry, this window shows that the print commands come from
        // printing::Registra(). The block destroys it before the second window is created.
        Main prima;
        QVERIFY(!prima.ComandoDisponibile("Menu_01_02"));
        QVERIFY(!prima.ComandoDisponibile("Menu_03_16_01"));
    }
    Registrato r;
    Main m;
    QVERIFY(m.Voce("Menu_01_02")->isEnabled());
    // Goes through the table itself, so a direct print added there is checked here too.
    for (const StampaDiretta& s : StampeDirette())
        QVERIFY2(m.ComandoDisponibile(s.voce), qPrintable(s.voce));
    QVERIFY(m.Voce("Menu_03_16_01")->isEnabled());
    // an item the design keeps off until a window enables it stays off
    QVERIFY(m.ComandoDisponibile("Menu_03_09"));
    QVERIFY(!m.Voce("Menu_03_09")->isEnabled());

    // the report destination the commands find is the report control's
    ControlloReport::Istanza().setDestination(ControlloReport::Stampante);
    QCOMPARE(Main::DestinazioneStampa(), int(ControlloReport::Stampante));
    // The report control is one shared instance, so the printer setting is undone before the test
    // goes on.
    ControlloReport::Istanza().setDestination(ControlloReport::Anteprima);

    // the whole quote list needs nothing; the others the windows they read
    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();
    QVERIFY(p->Voce("MnuStElenco")->isEnabled());
    for (const char* voce : {"MnuStCliente", "MnuStMenuTavola", "mnuStFoto"})
        QVERIFY2(!p->Voce(voce)->isEnabled(), voce);
    RicercaProva ricerca;
    FinestraLavoro ricette(QStringLiteral("Ricette"), QStringLiteral("RICETTE"));
    // The procedure returns a null pixmap: mnuStFoto must become enabled without a real picture.
    Finestre().aggiungiProcedura(&ricette, proc::FotoRicetta, comeProcedura([] { return QPixmap(); }));
    // The first refresh ran before the two windows existed, so the states are worked out again.
    // Neither window is shown or put in an MDI area.
    p->AggiornaVoci();
    for (const char* voce : {"MnuStElenco", "MnuStCliente", "MnuStMenuTavola", "mnuStFoto"})
        QVERIFY2(p->Voce(voce)->isEnabled(), voce);
    MenuPopUp::Scarica();
}

void TestRegistraStampe::pulsanteStampe_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("voceAbilitata");
    QTest::addColumn<int>("stampe");
    QTest::addColumn<int>("boxes");

    QTest::newRow("empty tag") << "" << true << 0 << 0;
    // voceAbilitata always acts on Menu_03_09, whatever the tag. Here that item is off, and the
    // click must neither print nor show a box.
    QTest::newRow("disabled print item") << "Menu_03_09" << false << 0 << 0;
    QTest::newRow("enabled print item") << "Menu_03_09" << true << 1 << 0;
    QTest::newRow("not a print name") << "Menu_06_01" << true << 0 << 1;
}

void TestRegistraStampe::pulsanteStampe()
{
    QFETCH(QString, tag);
    QFETCH(bool, voceAbilitata);
    QFETCH(int, stampe);
    QFETCH(int, boxes);

    AmbienteStampe a;
    Registrato r;
    ControlloReport& c = ControlloReport::Istanza();
    // Starts away from the preview, so the final check proves that the click changed the
    // destination.
    c.setDestination(ControlloReport::Stampante);
    int eseguite = 0;
    int destinazione = -1;
    Main m;
    // Takes the place of the printing command for this item, to count runs and note the
    // destination seen during the run. It captures locals by reference, so it must not be called
    // after this slot; r empties the registry on the way out.
    shell::RegistraComando("Menu_03_09", [&] { ++eseguite; destinazione = Main::DestinazioneStampa(); });
    m.AbilitaVoce("Menu_03_09", voceAbilitata);
    m.ImpostaTagStampe(tag, QString());
    m.Pulsante("Stampe")->click();
    QCOMPARE(eseguite, stampe);
    QCOMPARE(a.boxes.size(), boxes);
    // Guards first(), which needs a list that is not empty.
    if (boxes) {
        QCOMPARE(a.boxes.first().testo, QStringLiteral("E213"));
        QCOMPARE(a.boxes.first().stile, 48);
    }
    if (stampe)
        QCOMPARE(destinazione, int(ControlloReport::Anteprima));
    // Holds for every row, so the button selects the preview even when the tag is empty or names
    // no print.
    QCOMPARE(c.Destination(), int(ControlloReport::Anteprima));
}

void TestRegistraStampe::anteprimaTraLeFinestre()
{
    AmbienteStampe a;
    Registrato r;
    Main m;
    m.resize(700, 500);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QCOMPARE(ControlloReport::Istanza().Area(), m.AreaMdi());
    QVERIFY(m.EseguiVoce("Menu_03_16_02"));
    QVERIFY(a.boxes.isEmpty());
    // A QPointer turns null if the preview is deleted, so the next check also catches one that
    // closed at once.
    QPointer<QWidget> anteprima = ControlloReport::Istanza().UltimaAnteprima;
    QVERIFY(anteprima);
    QCOMPARE(m.AreaMdi()->subWindowList().size(), 1);
    QCOMPARE(m.AreaMdi()->subWindowList().first()->widget(), anteprima.data());
}

void TestRegistraStampe::stampeDaMenuPopUp_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("restaCaricato");

    QTest::newRow("quote list") << "MnuStElenco" << "PR27" << "ElencoPreventivi.rpt" << "" << true;
    QTest::newRow("quote for the customer") << "MnuStCliente" << "PR27" << "Preventivo.rpt"
                                            << "{Preventivi.Id_Preventivo} = 27" << true;
    // The key is a letter prefix and the id: M5 gives 5 in the formula. Menu 5 is inserted with
    // type 010 and expects MenuC.rpt, menu 6 with type 020 and expects MenuB.rpt.
    QTest::newRow("table menu, a la carte") << "MnuStMenuTavola" << "M5" << "MenuC.rpt" << "{Menu.Id_Menu} = 5"
                                            << false;
    QTest::newRow("table menu, banquet") << "MnuStMenuTavola" << "M6" << "MenuB.rpt" << "{Menu.Id_Menu} = 6"
                                         << false;
}

void TestRegistraStampe::stampeDaMenuPopUp()
{
    QFETCH(QString, voce);
    QFETCH(QString, chiave);
    QFETCH(QString, modello);
    QFETCH(QString, formula);
    QFETCH(bool, restaCaricato);

    AmbienteStampe a;
    a.esegui(QStringLiteral("INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu) VALUES"
                            " (5, 'Alla carta', '010'), (6, 'Banchetto', '020');"));
    ApriArchivio();
    Registrato r;
    Main m;
    auto* ricerca = new RicercaProva;
    // The MDI area's subwindow takes ownership of the search window, hence the plain new without a
    // delete.
    m.AreaMdi()->addSubWindow(ricerca)->show();
    ricerca->lista->setSelectedItem(ricerca->lista->Add(chiave, QStringLiteral("scelta")));
    ControlloReport& c = ControlloReport::Istanza();
    // Printing to a file keeps the test free of a printer and of preview windows.
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso("popup.pdf");

    MenuPopUp* p = MenuPopUp::Carica();
    p->AggiornaVoci();
    p->Voce(voce)->trigger();
    QCOMPARE(c.ReportFileName, G().PercorsoProgramma + modello);
    QCOMPARE(c.SelectionFormula, formula);
    // The table menu rows expect the popup to unload itself while printing, so p must not be used
    // after the trigger.
    QCOMPARE(MenuPopUp::Caricata(), restaCaricato);
    // For those rows nothing is loaded any more, so Scarica() has to accept being called again.
    MenuPopUp::Scarica();
}

QTEST_MAIN(TestRegistraStampe)
#include "tst_registrastampe.moc"
