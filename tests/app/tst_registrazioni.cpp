// Every subsystem the program holds is plugged into the main window at start:
// its hooks are set and the items it serves are usable.

#include "app/Registrazioni.h"

#include "shell/Comandi.h"
#include "shell/Main.h"

#include "services/Globali.h"

#include <QAction>
#include <QTest>

class TestRegistrazioni : public QObject {
    Q_OBJECT
private slots:
    void sottosistemi();
};

void TestRegistrazioni::sottosistemi()
{
    shell::Registro::istanza().svuota();
    {
        Main prima;
        QVERIFY(!prima.Voce("Menu_01_07")->isEnabled());
    }
    RegistraSottosistemi();
    Main m;
#if __has_include("settings/Registra.h")
    // The configuration dialog, the daily copy and the purge of old copies.
    const shell::Agganci& a = shell::AgganciImpostazioni();
    QVERIFY(a.Configurazione);
    QVERIFY(a.BackupAutomatico);
    QVERIFY(a.EliminaVecchiDb);
    QVERIFY(a.AggiornaPercorsiFoto);
    QVERIFY(m.Voce("Menu_01_07")->isEnabled());
#endif
#if __has_include("warehouse/Registra.h")
    // The stock document window and its card prints.
    QVERIFY(m.Voce("Menu_09_02")->isEnabled());
    QVERIFY(m.ComandoDisponibile("Menu_03_17_02"));
    QVERIFY(m.ComandoDisponibile("Menu_03_18_02"));
#endif
#if __has_include("recipes/Registra.h")
    // Gestione > Ricette opens the recipe window.
    QVERIFY(m.Voce("Menu_06_02")->isEnabled());
    QVERIFY(shell::Registro::istanza().finestraPerChiave(QStringLiteral("RICETTE")));
#endif
    // The printing subsystem's commands and its print dispatch.
    QVERIFY(m.Voce("Menu_03_16_01")->isEnabled());
    QVERIFY(m.Voce("Menu_01_02")->isEnabled());
    QVERIFY(shell::AgganciStampe().StampeMain);
    QVERIFY(shell::AgganciStampe().Destinazione);
}

QTEST_MAIN(TestRegistrazioni)
#include "tst_registrazioni.moc"
