// The cost analysis as a new user meets it in the program: Operazioni >
// Analisi Costi opens the window on the supplied archive, an analysis is
// typed and stored, Stampe > Analisi Costi prints it, and leaving the
// program with edits pending asks the window's own question (Cancel keeps
// the program running).

#include "settings/AmbienteConfigurazione.h"

#include "analysis/AnalisiCosti.h"
#include "analysis/Registra.h"
#include "platform/widgets/CellGrid.h"
#include "printing/ControlloReport.h"
#include "printing/Registra.h"
#include "settings/Registra.h"
#include "shell/Main.h"
#include "support/AvvioProgramma.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

using analysis::AnalisiCosti;

class TestProgrammaAnalisi : public QObject {
    Q_OBJECT
private slots:
    void daNuovoUtente()
    {
        AmbienteConfigurazione amb;
        amb.scriviIni({QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=Italiano")});
        supporto::EseguiSuArchivio(amb.archivio(), PasswordArchivio(),
                                   QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
        QVERIFY(QFile::copy(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/AnalisiCosti.rpt"),
                            amb.programma + QStringLiteral("AnalisiCosti.rpt")));
        settings::Registra();
        printing::Registra();
        analysis::Registra();
        std::unique_ptr<Main> m(supporto::AvviaProgramma());
        QVERIFY(m);

        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_02_03")));
        auto* w = qobject_cast<AnalisiCosti*>(Finestre().finestra(QStringLiteral("AnalisiCosti")));
        QVERIFY(w);
        QCOMPARE(G().FormAttivo, QStringLiteral("ANALISICOSTI"));
        QVERIFY(m->StatoVoce(QStringLiteral("Menu_03_05")));
        QCOMPARE(m->TagStampe(), QStringLiteral("Menu_03_05"));
        // the captions come from the supplied archive's messages
        QCOMPARE(w->Grid1()->TextMatrix(2, 0), QStringLiteral("Materie prime Acquistate (Food)"));

        w->Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
        w->txt1(0)->setText(QStringLiteral("Osteria inverno"));
        w->txt1(1)->setText(QStringLiteral("8.000"));
        w->Grid1()->setActiveCell(2, 1);
        QTest::keyClicks(w->Grid1(), QStringLiteral("2000"));
        w->Grid1()->setActiveCell(1, 0);
        w->Toolbar1_ButtonClick(QStringLiteral("Salva"));
        QVERIFY(w->AnalisiEsistente());

        ControlloReport& r = ControlloReport::Istanza();
        r.setDestination(ControlloReport::File);
        r.FileDestinazione = amb.percorso(QStringLiteral("analisi.pdf"));
        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_03_05")));
        QCOMPARE(r.UltimoErrore, 0);
        QVERIFY(QFile::exists(r.FileDestinazione));
        r.Azzera();

        // leaving with edits pending: "exit?" Yes, then the window's own
        // question; Cancel keeps the program and the edits
        w->Grid1()->setActiveCell(3, 1);
        QTest::keyClicks(w->Grid1(), QStringLiteral("5"));
        QVERIFY(w->SalvaAttivo());
        risposte(amb) << vbYes << vbCancel;
        m->Menu_01_09_Click();
        QVERIFY(m->isVisible());
        QVERIFY(Finestre().finestra(QStringLiteral("AnalisiCosti")));
        QCOMPARE(w->Grid1()->TextMatrix(3, 1), QStringLiteral("5"));
        QVERIFY(!G().UscitaInCorso);

        // No leaves the program without storing
        risposte(amb) << vbYes << vbNo;
        m->Menu_01_09_Click();
        QVERIFY(!m->isVisible());
        m.reset();
        ApriArchivio();
        QCOMPARE(amb.valore("SELECT COUNT(*) FROM AnalisiCosti WHERE Riga = 3 AND Valore = '5'").toInt(), 0);
        QCOMPARE(amb.valore("SELECT COUNT(*) FROM AnalisiCosti WHERE Descrizione = 'Osteria inverno'").toInt(), 71);
        ChiudiArchivio();
    }

private:
    static QList<int>& risposte(AmbienteConfigurazione& amb) { return amb.risposte; }
};

QTEST_MAIN(TestProgrammaAnalisi)
#include "tst_programmaanalisi.moc"
