// The cost analysis as a new user meets it in the program: Operazioni >
// Analisi Costi opens the window on the supplied archive, an analysis is
// typed and stored, Stampe > Analisi Costi prints it, and leaving the
// program with edits pending asks the window's own question (Cancel keeps
// the program running).

#include "settings/AmbienteConfigurazione.h"

#include "analysis/AnalisiCosti.h"
#include "analysis/FoglioAnalisi.h"
#include "analysis/Registra.h"
#include "platform/widgets/CellGrid.h"
#include "printing/ControlloReport.h"
#include "printing/Registra.h"
#include "settings/Registra.h"
#include "services/CasellaNumero.h"
#include "services/Messaggi.h"
#include "shell/Main.h"
#include "support/AvvioProgramma.h"
#include "support/Attese.h"
#include "support/Digitare.h"
#include "support/StampaPdf.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>

#include <memory>

using analysis::AnalisiCosti;
using analysis::kLunghezzaDidascalia;
using analysis::kLunghezzaImporto;

// The program started for a kitchen named in the archive, the cost
// analysis's report template beside it and the settings `impostazioni`
// (section PREFERENZE) in its settings file.
std::unique_ptr<Main> Avvia(AmbienteConfigurazione& amb, const QStringList& impostazioni)
{
    amb.scriviIni(QStringList{QStringLiteral("[PREFERENZE]")} + impostazioni);
    supporto::EseguiSuArchivio(amb.archivio(), PasswordArchivio(),
                               QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
    if (!QFile::copy(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/AnalisiCosti.rpt"),
                     amb.programma + QStringLiteral("AnalisiCosti.rpt")))
        return nullptr;
    settings::Registra();
    printing::Registra();
    analysis::Registra();
    return std::unique_ptr<Main>(supporto::AvviaProgramma());
}

class TestProgrammaAnalisi : public QObject {
    Q_OBJECT
private slots:
    void daNuovoUtente()
    {
        AmbienteConfigurazione amb;
        std::unique_ptr<Main> m = Avvia(amb, {QStringLiteral("Lingua=Italiano")});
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

    // The food cost on screen made the default, from the window opened by
    // its menu entry, typed with the keys and the toolbar clicked. A turnover
    // of a cent against costs of hundreds gives a food cost of millions: the
    // command says why it cannot be the default (the configuration's box
    // takes 0 to 100) before asking anything, and neither the settings file
    // nor the report support table changes. A food cost the box takes is
    // still written to both. The turnover below 1 shows and prints its 0.
    void foodCostPredefinitoNelleRegole()
    {
        AmbienteConfigurazione amb;
        supporto::EseguiSuArchivio(amb.archivio(), PasswordArchivio(),
                                   QStringLiteral("UPDATE [_AppoggioCambi] SET DoruVaze = 30"));
        std::unique_ptr<Main> m = Avvia(amb, {QStringLiteral("Lingua=Italiano"), QStringLiteral("DoruVaze=30")});
        QVERIFY(m);
        QVERIFY(amb.valore(QStringLiteral("SELECT COUNT(*) FROM [_AppoggioCambi]")).toInt() > 0);

        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_02_03")));
        auto* w = qobject_cast<AnalisiCosti*>(Finestre().finestra(QStringLiteral("AnalisiCosti")));
        QVERIFY(w);
        auto* barra = w->findChild<QToolBar*>();
        QVERIFY(barra);
        auto clicca = [&](const char* chiave) {
            QWidget* b = barra->widgetForAction(w->Tasto(QLatin1String(chiave)));
            QVERIFY(b && b->isEnabled());
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY(supporto::Assestato());
        };
        clicca("Nuovo");
        supporto::Digita(w->txt1(0), QStringLiteral("Bistrot di prova"));
        for (const auto& [riga, importo] : {std::pair{2, "1000"}, std::pair{3, "200"}, std::pair{4, "300"}}) {
            w->Grid1()->setActiveCell(riga, 1);
            QTest::keyClicks(w->Grid1(), QString::fromLatin1(importo));
        }
        w->Grid1()->setActiveCell(1, 0);
        supporto::Digita(w->txt1(1), QStringLiteral("0,01"));
        QCOMPARE(w->txt1(1)->text(), QStringLiteral("0,01"));
        QCOMPARE(w->Label2(4)->text(), QStringLiteral("8000000,00"));

        const QByteArray iniPrima = amb.contenutoIni();
        amb.boxes.clear();
        amb.risposte << vbYes;      // were the question asked, Yes would write
        clicca("DoruVaze");
        QCOMPARE(amb.boxes.size(), 1);
        QVERIFY2(amb.boxes.first().testo.contains(QStringLiteral("8.000.000"))
                     && amb.boxes.first().testo.contains(QStringLiteral("da 0 a 100")),
                 qPrintable(amb.boxes.first().testo));
        QCOMPARE(amb.contenutoIni(), iniPrima);
        QCOMPARE(G().Impostazioni.DoruVaze, 30.0);
        QCOMPARE(amb.valore(QStringLiteral("SELECT MIN(DoruVaze) FROM [_AppoggioCambi]")).toDouble(), 30.0);
        QCOMPARE(amb.valore(QStringLiteral("SELECT MAX(DoruVaze) FROM [_AppoggioCambi]")).toDouble(), 30.0);

        // stored and printed: the turnover keeps its 0 on paper too
        clicca("Salva");
        QVERIFY(w->AnalisiEsistente());
        const QString carta = supporto::StampaSuPdf(amb, [&] { QVERIFY(m->EseguiVoce(QStringLiteral("Menu_03_05"))); })
                                  .join(QLatin1Char('\n'));
        QVERIFY2(carta.contains(QStringLiteral(" 0,01")), qPrintable(carta));
        QVERIFY2(!carta.contains(QStringLiteral(" ,01")), qPrintable(carta));

        // a food cost the configuration takes is still made the default
        supporto::Digita(w->txt1(1), QStringLiteral("5000"));
        QCOMPARE(w->Label2(4)->text(), QStringLiteral("16,00"));
        amb.boxes.clear();
        amb.risposte << vbYes;
        clicca("DoruVaze");
        QCOMPARE(amb.boxes.size(), 1);      // the question, nothing else
        QCOMPARE(G().Impostazioni.DoruVaze, 16.0);
        QCOMPARE(amb.chiave("PREFERENZE", "DoruVaze"), QStringLiteral("16"));
        QCOMPARE(amb.valore(QStringLiteral("SELECT MIN(DoruVaze) FROM [_AppoggioCambi]")).toDouble(), 16.0);

        G().UscitaInCorso = true;       // closed without the save questions
        m->AreaMdi()->closeAllSubWindows();
        G().UscitaInCorso = false;
    }

    // Amounts are whole units, from the sheet opened by its menu entry with
    // the cook's keys: a point or a comma in an amount is refused in words
    // naming the row, and the keys typed on behind it are dropped: the
    // figure is never read as decimals the sheet rounds away («1.500» is no
    // 2, «1500,75» no 1501, «12,5» no 13). The figure typed whole is shown,
    // totalled and stored.
    void importiInteri_data()
    {
        // the cell once the refusal is answered: as it was before the entry
        // (the figure it held, or nothing), never the digits typed before
        // the separator, to which the next keys would be added
        QTest::addColumn<QString>("prima");   // the figure the cell held, typed first
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("rimasto");
        QTest::newRow("thousands point") << "" << "1.500" << "";
        QTest::newRow("thousands point over a figure") << "800" << "1.500" << "800";
        QTest::newRow("decimals of a large figure") << "" << "1500,75" << "";
        QTest::newRow("a half") << "" << "12,5" << "";
        QTest::newRow("keypad point") << "" << "12.5" << "";
    }
    void importiInteri()
    {
        QFETCH(QString, prima);
        QFETCH(QString, tasti);
        QFETCH(QString, rimasto);
        AmbienteConfigurazione amb;
        std::unique_ptr<Main> m = Avvia(amb, {QStringLiteral("Lingua=Italiano")});
        QVERIFY(m);
        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_02_03")));
        auto* w = qobject_cast<AnalisiCosti*>(Finestre().finestra(QStringLiteral("AnalisiCosti")));
        QVERIFY(w);
        auto* barra = w->findChild<QToolBar*>();
        QVERIFY(barra);
        QWidget* nuovo = barra->widgetForAction(w->Tasto(QLatin1String("Nuovo")));
        QVERIFY(nuovo && nuovo->isEnabled());
        QTest::mouseClick(nuovo, Qt::LeftButton);
        QVERIFY(supporto::Assestato());
        supporto::Digita(w->txt1(0), QStringLiteral("Trattoria estate"));

        widgets::CellGrid* g = w->Grid1();
        g->setFocus(Qt::TabFocusReason);
        if (!prima.isEmpty()) {
            g->setActiveCell(2, 1);
            QTest::keyClicks(g, prima);
            g->setActiveCell(3, 1);
        }
        g->setActiveCell(2, 1);
        amb.boxes.clear();
        const bool tastierino = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("keypad"));
        for (const QChar c : tasti)
            QTest::keyClick(g, tastierino && c == QLatin1Char('.') ? char(Qt::Key_Period) : c.toLatin1(),
                            tastierino ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(supporto::Assestato(w));
        QCOMPARE(amb.boxes.size(), 1);
        QCOMPARE(amb.boxes.first().testo,
                 TestoMessaggio(960).arg(QStringLiteral("Materie prime Acquistate (Food)")));
        QCOMPARE(g->TextMatrix(2, 1), rimasto);

        // mended: the figure typed whole replaces what the cell shows
        QTest::keyClicks(g, QStringLiteral("1500"));
        g->setActiveCell(3, 1);
        QVERIFY(supporto::Assestato(w));
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("1.500"));
        QCOMPARE(g->TextMatrix(16, 2), QStringLiteral("1.500"));
        amb.boxes.clear();
        QWidget* salva = barra->widgetForAction(w->Tasto(QLatin1String("Salva")));
        QVERIFY(salva && salva->isEnabled());
        QTest::mouseClick(salva, Qt::LeftButton);
        QVERIFY(supporto::Assestato(w));
        QVERIFY2(amb.boxes.isEmpty(), qPrintable(amb.testi().join(QLatin1Char('|'))));
        QVERIFY(w->AnalisiEsistente());
        QCOMPARE(amb.valore(QStringLiteral("SELECT Valore FROM AnalisiCosti WHERE Progr = %1 AND Riga = 2 "
                                           "AND Colonna = 1")
                                .arg(w->ProgrCorrente()))
                     .toString(),
                 QStringLiteral("1500"));

        G().UscitaInCorso = true;       // closed without the save questions
        m->AreaMdi()->closeAllSubWindows();
        G().UscitaInCorso = false;
    }

    // A figure pasted into an amount of the sheet (Ctrl+V, or Modifica >
    // Incolla) reads as written, thousands points and all, and is stored
    // whole; one with decimals is refused in words naming the row, the cell
    // keeping the figure it held.
    void incollaNelFoglio_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QString>("mostrato");   // the cell once left
        QTest::addColumn<QString>("archiviato");
        QTest::newRow("thousands, Ctrl+V") << "1.500" << false << "1.500" << "1500";
        QTest::newRow("thousands, menu") << "1.500" << true << "1.500" << "1500";
        QTest::newRow("a half, Ctrl+V") << "12,5" << false << "800" << "800";
        QTest::newRow("a half, menu") << "12,5" << true << "800" << "800";
    }
    void incollaNelFoglio()
    {
        QFETCH(QString, testo);
        QFETCH(bool, menu);
        QFETCH(QString, mostrato);
        QFETCH(QString, archiviato);
        AmbienteConfigurazione amb;
        std::unique_ptr<Main> m = Avvia(amb, {QStringLiteral("Lingua=Italiano")});
        QVERIFY(m);
        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_02_03")));
        auto* w = qobject_cast<AnalisiCosti*>(Finestre().finestra(QStringLiteral("AnalisiCosti")));
        QVERIFY(w);
        auto* barra = w->findChild<QToolBar*>();
        QVERIFY(barra);
        QWidget* nuovo = barra->widgetForAction(w->Tasto(QLatin1String("Nuovo")));
        QVERIFY(nuovo && nuovo->isEnabled());
        QTest::mouseClick(nuovo, Qt::LeftButton);
        QVERIFY(supporto::Assestato());
        supporto::Digita(w->txt1(0), QStringLiteral("Trattoria estate"));
        widgets::CellGrid* g = w->Grid1();
        g->setFocus(Qt::TabFocusReason);
        g->setActiveCell(2, 1);
        QTest::keyClicks(g, QStringLiteral("800"));
        g->setActiveCell(3, 1);
        g->setActiveCell(2, 1);
        QTRY_VERIFY_WITH_TIMEOUT(g->hasFocus(), supporto::Attesa());
        amb.boxes.clear();
        QGuiApplication::clipboard()->setText(testo);
        if (menu) {
            QAction* incolla = m->Voce(QStringLiteral("Menu_07_05"));
            QVERIFY(incolla);
            incolla->trigger();
        } else {
            QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        }
        QVERIFY(supporto::Assestato(w));
        if (mostrato == QLatin1String("800")) {
            QCOMPARE(amb.testi(), QStringList{TestoMessaggio(960).arg(QStringLiteral("Materie prime Acquistate (Food)"))});
        } else {
            QCOMPARE(amb.testi(), QStringList());
        }
        g->setActiveCell(3, 1);
        QVERIFY(supporto::Assestato(w));
        QCOMPARE(g->TextMatrix(2, 1), mostrato);
        amb.boxes.clear();
        QWidget* salva = barra->widgetForAction(w->Tasto(QLatin1String("Salva")));
        QVERIFY(salva && salva->isEnabled());
        QTest::mouseClick(salva, Qt::LeftButton);
        QVERIFY(supporto::Assestato(w));
        QVERIFY2(amb.boxes.isEmpty(), qPrintable(amb.testi().join(QLatin1Char('|'))));
        QCOMPARE(amb.valore(QStringLiteral("SELECT Valore FROM AnalisiCosti WHERE Progr = %1 AND Riga = 2 "
                                           "AND Colonna = 1")
                                .arg(w->ProgrCorrente()))
                     .toString(),
                 archiviato);

        G().UscitaInCorso = true;
        m->AreaMdi()->closeAllSubWindows();
        G().UscitaInCorso = false;
    }

    // A key past what a cell of the sheet holds is refused in words naming
    // the row, never dropped without one: an amount is given back as it
    // was before the entry (nothing stored from it), a caption keeps what
    // was typed up to its length.
    void oltreLaCella_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<int>("lunghezza");
        QTest::newRow("an amount") << 2 << 1 << int(kLunghezzaImporto);
        QTest::newRow("a caption") << 6 << 0 << int(kLunghezzaDidascalia);
    }
    void oltreLaCella()
    {
        QFETCH(int, riga);
        QFETCH(int, colonna);
        QFETCH(int, lunghezza);
        // an amount is given back empty; the refusal names its row
        const bool ridato = colonna == 1;
        AmbienteConfigurazione amb;
        std::unique_ptr<Main> m = Avvia(amb, {QStringLiteral("Lingua=Italiano")});
        QVERIFY(m);
        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_02_03")));
        auto* w = qobject_cast<AnalisiCosti*>(Finestre().finestra(QStringLiteral("AnalisiCosti")));
        QVERIFY(w);
        auto* barra = w->findChild<QToolBar*>();
        QVERIFY(barra);
        QWidget* nuovo = barra->widgetForAction(w->Tasto(QLatin1String("Nuovo")));
        QVERIFY(nuovo && nuovo->isEnabled());
        QTest::mouseClick(nuovo, Qt::LeftButton);
        QVERIFY(supporto::Assestato());
        supporto::Digita(w->txt1(0), QStringLiteral("Trattoria estate"));
        widgets::CellGrid* g = w->Grid1();
        g->setFocus(Qt::TabFocusReason);
        g->setActiveCell(riga, colonna);
        amb.boxes.clear();
        QTest::keyClicks(g, QString(lunghezza, QLatin1Char('7')));
        QVERIFY(supporto::Assestato(w));
        QCOMPARE(amb.testi(), QStringList());
        QTest::keyClick(g, '7');
        QVERIFY(supporto::Assestato(w));
        const QString parole = ridato ? TestoMessaggio(MsgOltreCasella)
                                            .arg(QStringLiteral("Materie prime Acquistate (Food)"))
                                            .arg(lunghezza)
                                            .arg(QString(lunghezza + 1, QLatin1Char('7')))
                                      : TestoMessaggio(analysis::MsgDidascaliaPiena).arg(riga + 1).arg(lunghezza);
        QVERIFY(!parole.isEmpty());
        QCOMPARE(amb.testi(), QStringList{parole});
        QCOMPARE(g->TextMatrix(riga, colonna), ridato ? QString() : QString(lunghezza, QLatin1Char('7')));

        G().UscitaInCorso = true;
        m->AreaMdi()->closeAllSubWindows();
        G().UscitaInCorso = false;
    }

    // The turnover keeps its cents: a third decimal, typed or pasted, is
    // refused in words naming the box, never stored rounded («120000,555»
    // is no 120.000,56); the figure shown once the box is left is the one
    // stored.
    void fatturatoAlCentesimo_data()
    {
        QTest::addColumn<bool>("incollato");
        QTest::newRow("typed") << false;
        QTest::newRow("pasted") << true;
    }
    void fatturatoAlCentesimo()
    {
        QFETCH(bool, incollato);
        AmbienteConfigurazione amb;
        std::unique_ptr<Main> m = Avvia(amb, {QStringLiteral("Lingua=Italiano")});
        QVERIFY(m);
        QVERIFY(m->EseguiVoce(QStringLiteral("Menu_02_03")));
        auto* w = qobject_cast<AnalisiCosti*>(Finestre().finestra(QStringLiteral("AnalisiCosti")));
        QVERIFY(w);
        auto* barra = w->findChild<QToolBar*>();
        QVERIFY(barra);
        QWidget* nuovo = barra->widgetForAction(w->Tasto(QLatin1String("Nuovo")));
        QVERIFY(nuovo && nuovo->isEnabled());
        QTest::mouseClick(nuovo, Qt::LeftButton);
        QVERIFY(supporto::Assestato());
        supporto::Digita(w->txt1(0), QStringLiteral("Trattoria estate"));

        QLineEdit* f = w->txt1(1);
        const CasellaNumero* n = CasellaNumero::di(f);
        QVERIFY(n && !n->nome().isEmpty());
        f->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(f->hasFocus(), supporto::Attesa());
        f->selectAll();
        amb.boxes.clear();
        if (incollato) {
            QGuiApplication::clipboard()->setText(QStringLiteral("120000,555"));
            QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(f, QStringLiteral("120000,555"));
        }
        QVERIFY(supporto::Assestato(w));
        QCOMPARE(amb.boxes.size(), 1);
        QVERIFY2(amb.boxes.first().testo.contains(n->nome()), qPrintable(amb.boxes.first().testo));
        // the box as it was before the entry, typed or pasted
        QCOMPARE(f->text(), QString());
        f->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(f->hasFocus(), supporto::Attesa());
        QTest::keyClicks(f, QStringLiteral("120000,55"));
        QTest::keyClick(f, Qt::Key_Tab);
        QVERIFY(supporto::Assestato(w));
        QCOMPARE(f->text(), QStringLiteral("120.000,55"));
        amb.boxes.clear();
        QWidget* salva = barra->widgetForAction(w->Tasto(QLatin1String("Salva")));
        QVERIFY(salva && salva->isEnabled());
        QTest::mouseClick(salva, Qt::LeftButton);
        QVERIFY(supporto::Assestato(w));
        QVERIFY2(amb.boxes.isEmpty(), qPrintable(amb.testi().join(QLatin1Char('|'))));
        QVERIFY(w->AnalisiEsistente());
        QCOMPARE(amb.valore(QStringLiteral("SELECT Fatturato FROM AnalisiCosti WHERE Progr = %1 AND Riga = 2 "
                                           "AND Colonna = 1")
                                .arg(w->ProgrCorrente()))
                     .toDouble(),
                 120000.55);

        G().UscitaInCorso = true;
        m->AreaMdi()->closeAllSubWindows();
        G().UscitaInCorso = false;
    }

private:
    static QList<int>& risposte(AmbienteConfigurazione& amb) { return amb.risposte; }
};

QTEST_MAIN(TestProgrammaAnalisi)
#include "tst_programmaanalisi.moc"
