// The service sheets inside the main window: its items open them, the
// active sheet binds the print item and its toolbar entry, and Modifica >
// Elimina reaches the covers sheet's and the card's Delete.

#include "reference/AmbienteRiferimento.h"

#include "sheets/EconAlb.h"
#include "sheets/Registra.h"
#include "sheets/SchedaCoperti.h"
#include "sheets/SchedaGara.h"

#include "shell/Comandi.h"
#include "shell/Main.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// Matches on the inner widget, since the registry hands out the sheet itself while the MDI area
// activates and closes its frame. Gives nullptr when the sheet has no frame there, so callers
// verify the result first.
QMdiSubWindow* Cornice(Main& m, QWidget* w)
{
    for (QMdiSubWindow* s : m.AreaMdi()->subWindowList())
        if (s->widget() == w)
            return s;
    return nullptr;
}

} // namespace

// Each test declares the environment before Main, so C++ destroys the main window first and the
// environment after it.
class TestPrincipale : public QObject {
    Q_OBJECT
private slots:
    // The registry is one shared instance and Qt Test runs init before each data row, so every row
    // starts with nothing registered.
    void init() { shell::Registro::istanza().svuota(); }
    void cleanup() { shell::Registro::istanza().svuota(); }

    void voci_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("chiave");
        // Menu item that must be on while the sheet is active and off once it closes; "tendina" is
        // the matching entry under the toolbar's "Stampe".
        QTest::addColumn<QString>("stampa");
        QTest::addColumn<QString>("tendina");
        QTest::newRow("scheda coperti") << "Menu_02_06" << "SchedaCoperti" << "SCHEDACOP" << "Menu_03_12" << "SchedaCop";
        QTest::newRow("scheda gara") << "Menu_01_14" << "SchedaGara" << "SCHEDAGARA" << "Menu_03_11" << "SchedaG";
        QTest::newRow("economia alberghiera") << "Menu_01_13" << "EconAlb" << "ECONALB" << "Menu_03_10" << "EcoAlb";
    }
    void voci()
    {
        QFETCH(QString, voce);
        QFETCH(QString, finestra);
        QFETCH(QString, chiave);
        QFETCH(QString, stampa);
        QFETCH(QString, tendina);
        AmbienteRiferimento a;
        // Needed in each test because init has just emptied the registry; it comes before any item
        // is run.
        sheets::Registra();
        Main m;
        m.show();
        QVERIFY(m.EseguiVoce(voce));
        QWidget* w = Finestre().finestra(finestra);
        QVERIFY(w);
        QMdiSubWindow* s = Cornice(m, w);
        QVERIFY(s);
        m.AreaMdi()->setActiveSubWindow(s);
        // Lets pending activation events run before the active key and the print item's state are
        // read.
        QCoreApplication::processEvents();
        QCOMPARE(G().FormAttivo, chiave);
        QVERIFY(m.StatoVoce(stampa));
        QVERIFY(m.StatoVoceToolbar(QStringLiteral("Stampe"), tendina));
        // Opened again: the same window, brought to the front.
        QVERIFY(m.EseguiVoce(voce));
        QCOMPARE(Finestre().finestra(finestra), w);
        // With the pointer check above, a count of 1 rules out a second frame around the same
        // sheet.
        QCOMPARE(m.AreaMdi()->subWindowList().size(), 1);
        // Closed: the print item goes off.
        QVERIFY(s->close());
        QCoreApplication::processEvents();
        QVERIFY(!m.StatoVoce(stampa));
    }

    void eliminaDalMenu()
    {
        AmbienteRiferimento a;
        sheets::Registra();
        Main m;
        m.show();
        QVERIFY(m.EseguiVoce(QStringLiteral("Menu_02_06")));
        auto* coperti = qobject_cast<sheets::SchedaCoperti*>(Finestre().finestra(QStringLiteral("SchedaCoperti")));
        QVERIFY(coperti);
        // Set by hand because this test, unlike voci, never activates a subwindow itself.
        G().FormAttivo = QStringLiteral("SCHEDACOP");
        // Queued before the command, which asks message 60 while it runs.
        a.risposte = {vbYes};
        QVERIFY(m.EseguiVoce(QStringLiteral("Menu_07_03")));
        QVERIFY(a.boxCon(TestoMessaggio(60)));
        // Delete on this sheet is a pending edit until Applica, so unsaved changes show the
        // command arrived.
        QVERIFY(coperti->ModificheInSospeso());

        QVERIFY(m.EseguiVoce(QStringLiteral("Menu_01_14")));
        auto* gara = qobject_cast<sheets::SchedaGara*>(Finestre().finestra(QStringLiteral("SchedaGara")));
        QVERIFY(gara);
        gara->Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
        // Gives the title a value, so finding it empty after the command proves that the card was
        // cleared.
        gara->ImpostaTesto(0, QStringLiteral("Tartare di tonno"));
        G().FormAttivo = QStringLiteral("SCHEDAGARA");
        QVERIFY(m.EseguiVoce(QStringLiteral("Menu_07_03")));
        QCOMPARE(gara->Testo(0), QString());
    }
};

QTEST_MAIN(TestPrincipale)
#include "tst_principale.moc"
