// The maintenance commands of the running program with this subsystem's
// hooks: the notes pad opened from Utilità > Appunti and blocking the
// backups while open; the copy to the second folder and its restore, after
// which the archive is open again and holds the backup's data; the
// assistance archive built and kept when no mail is wanted.

#include "AmbienteConfigurazione.h"

#include "settings/ArchivioAssistenza.h"
#include "settings/FrmAppunti.h"
#include "settings/Registra.h"

#include "shell/Comandi.h"
#include "shell/Main.h"
#include "support/AvvioProgramma.h"

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

class TestComandiBackup : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        shell::Registro::istanza().svuota();
        settings::Registra();
    }

    void appuntiEBackup()
    {
        AmbienteConfigurazione amb;
        const QString altro = amb.percorso(QStringLiteral("chiavetta/"));
        QDir().mkpath(altro);
        amb.scriviIni({QStringLiteral("PercorsoImmagini=") + amb.immagini,
                       QStringLiteral("AltroBackup=") + altro, QStringLiteral("[PREFERENZE]"),
                       QStringLiteral("Lingua=Italiano")});
        supporto::EseguiSuArchivio(amb.archivio(), PasswordArchivio(),
                                   QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
        std::unique_ptr<Main> m(supporto::AvviaProgramma());
        QVERIFY(m);
        amb.azzera();

        // Utilità > Appunti opens the pad; a note is written and saved.
        QVERIFY(m->ComandoDisponibile(QStringLiteral("Menu_01_11")));
        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_01_11")));
        auto* pad = qobject_cast<settings::FrmAppunti*>(Finestre().finestra(QStringLiteral("FrmAppunti")));
        QVERIFY(pad);
        QTRY_COMPARE_WITH_TIMEOUT(G().FormAttivo, QStringLiteral("BLOCCONOTE"), supporto::Attesa());
        pad->TxtTesto()->setFocus();
        QTest::keyClicks(pad->TxtTesto(), QStringLiteral("prima del backup"));
        pad->Toolbar1_ButtonClick(QStringLiteral("Salva"));
        QVERIFY(amb.boxCon(TestoMessaggio(107)));

        // While it is open no backup runs (message 44 only).
        amb.azzera();
        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_08_03_07")));
        QCOMPARE(amb.boxes.size(), 1);
        QVERIFY(!QFileInfo::exists(altro + QStringLiteral("VorkanaFC.mdb")));
        QVERIFY(pad->parentWidget()->close());
        QTRY_VERIFY_WITH_TIMEOUT(!Finestre().finestra(QStringLiteral("FrmAppunti")) || !pad->isVisible(), supporto::Attesa());
        // Its placement went to section NOTE, without a window state.
        QVERIFY(amb.chiave("NOTE", "Width").toInt() > 0);
        QCOMPARE(amb.chiave("NOTE", "Max"), QStringLiteral("<assente>"));

        // The copy: question 92 naming the folder, then message 32.
        amb.azzera();
        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_08_03_07")));
        QVERIFY(amb.boxCon(TestoMessaggio(92)));
        QVERIFY(amb.boxCon(TestoMessaggio(39)));
        QVERIFY(QFileInfo::exists(altro + QStringLiteral("VorkanaFC.mdb")));
        QVERIFY(G().DB.isOpen());

        // A note written after the backup is gone after the restore.
        G().DB.Execute(QStringLiteral("INSERT INTO Appunti (Testo) VALUES ('dopo')"), dao::dbFailOnError);
        amb.azzera();
        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_08_03_08")));
        QVERIFY(amb.boxCon(TestoMessaggio(97)));
        QVERIFY(G().DB.isOpen());
        QCOMPARE(amb.valore(QStringLiteral("SELECT COUNT(*) FROM Appunti WHERE Testo = 'dopo'")).toInt(), 0);
        QCOMPARE(amb.valore(QStringLiteral("SELECT COUNT(*) FROM Appunti WHERE Testo = 'prima del backup'")).toInt(), 1);

        // The assistance archive, no mail: it stays, the archive is open.
        amb.azzera();
        amb.risposte = {vbYes, vbOK, vbNo};
        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_08_10_01")));
        QVERIFY(amb.boxCon(TestoMessaggio(465)));
        QVERIFY(amb.boxCon(TestoMessaggio(471)));
        QVERIFY(QFileInfo::exists(settings::PercorsoArchivioAssistenza()));
        QVERIFY(G().DB.isOpen());
        G().UscitaInCorso = true;
        m->close();
        G().UscitaInCorso = false;
    }

    // No second folder set, or one that cannot be reached: the copy to it
    // and the restore from it say so first, in one box, and ask nothing.
    void secondaCartellaMancante_data()
    {
        QTest::addColumn<bool>("impostata");
        QTest::newRow("not set") << false;
        QTest::newRow("not reachable") << true;
    }
    void secondaCartellaMancante()
    {
        QFETCH(bool, impostata);
        AmbienteConfigurazione amb;
        const QString altro = amb.percorso(QStringLiteral("chiavetta staccata/"));
        amb.scriviIni({QStringLiteral("PercorsoImmagini=") + amb.immagini,
                       QStringLiteral("AltroBackup=") + (impostata ? altro : QString()),
                       QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=Italiano")});
        supporto::EseguiSuArchivio(amb.archivio(), PasswordArchivio(),
                                   QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
        std::unique_ptr<Main> m(supporto::AvviaProgramma());
        QVERIFY(m);
        for (const char* voce : {"Menu_08_03_07", "Menu_08_03_08"}) {
            amb.azzera();
            QVERIFY(m->EseguiVoce(QLatin1String(voce)));
            QCOMPARE(amb.boxes.size(), 1);
            QVERIFY(amb.boxCon(TestoMessaggio(104)));
            QVERIFY(amb.boxCon(impostata ? QDir::toNativeSeparators(altro) : TestoMessaggio(841)));
            for (int domanda : {92, 94, 38})
                QVERIFY(!amb.boxCon(TestoMessaggio(domanda)));
            QVERIFY(G().DB.isOpen());
        }
        QVERIFY(!QFileInfo::exists(altro));
        G().UscitaInCorso = true;
        m->close();
        G().UscitaInCorso = false;
    }
};

QTEST_MAIN(TestComandiBackup)
#include "tst_comandibackup.moc"
