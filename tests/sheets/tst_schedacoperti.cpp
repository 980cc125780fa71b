// The covers sheet window, offscreen, on a copy of the supplied archive:
// the month laid out and loaded, figures typed and totalled, the month
// stored in one piece, the year box that only a year can reach the store
// through, the month, year and arrow moves that store the month left under
// the year it was loaded for, Delete and Annulla, closing, and the print.

#include "reference/AmbienteRiferimento.h"

#include "sheets/Registra.h"
#include "sheets/SchedaCoperti.h"
#include "sheets/Stampa.h"

#include "platform/report/PdfText.h"
#include "platform/widgets/CellGrid.h"
#include "printing/ControlloReport.h"
#include "services/Lingua.h"
#include "shell/Comandi.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QTest>

using sheets::SchedaCoperti;

namespace {

struct Banco {
    AmbienteRiferimento a;
    Banco()
    {
        for (const QFileInfo& fi : QDir(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program")).entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), a.programma + fi.fileName());
        ControlloReport::Istanza().Azzera();
    }
    ~Banco() { ControlloReport::Istanza().Azzera(); }

    int righe(int anno, int mese)
    {
        return a.conta(QStringLiteral("SELECT COUNT(*) FROM SchedaCoperti WHERE Anno = ? AND Mese = ?"), {anno, mese});
    }
    QVariant valore(int anno, int mese, int giorno, const QString& colonna)
    {
        return a.valore(QStringLiteral("SELECT %1 FROM SchedaCoperti WHERE Anno = ? AND Mese = ? AND Giorno = ?")
                            .arg(colonna),
                        {anno, mese, giorno});
    }
    // Prints through the main window's command into a PDF: its pages, none
    // when nothing was printed.
    QStringList stampa()
    {
        ControlloReport& c = ControlloReport::Istanza();
        static int n = 0;
        c.setDestination(ControlloReport::File);
        c.FileDestinazione = a.percorso(QStringLiteral("coperti%1.pdf").arg(++n));
        sheets::StampaSchedaCoperti();
        return QFile::exists(c.FileDestinazione) ? pdfPages(c.FileDestinazione) : QStringList();
    }
};

// Shows month `mese` of `anno` as a user picks it.
void Mostra(SchedaCoperti& w, int anno, int mese)
{
    w.txtAnno()->setText(QString::number(anno));
    w.cboMese()->setCurrentIndex(mese - 1);
    w.cboMese_Click();
}

// Types `testo` into a cell with the keyboard and leaves it.
void Digita(SchedaCoperti& w, int riga, int colonna, const QString& testo)
{
    widgets::CellGrid* g = w.vaSpread1();
    g->setFocus();
    g->setActiveCell(riga, colonna);
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClick(g, testo.at(0).toLatin1());
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    QVERIFY(editor);
    QTest::keyClicks(editor, testo.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    g->setActiveCell(riga == 1 ? 2 : 1, colonna == 1 ? 2 : 1);
    QCoreApplication::processEvents();
}

} // namespace

class TestSchedaCoperti : public QObject {
    Q_OBJECT
private slots:
    void apertura()
    {
        Banco b;
        SchedaCoperti w;
        const QDate oggi = QDate::currentDate();
        QCOMPARE(w.txtAnno()->text(), QString::number(oggi.year()));
        QCOMPARE(w.cboMese()->currentIndex(), oggi.month() - 1);
        const int giorni = sheets::GiorniDelMese(oggi.year(), oggi.month());
        widgets::CellGrid* g = w.vaSpread1();
        QCOMPARE(g->Rows(), giorni + 2);
        QCOMPARE(g->TextMatrix(giorni + 1, 0), TestoMessaggio(388));
        QCOMPARE(g->TextMatrix(0, 1), TestoMessaggio(391));
        QCOMPARE(g->TextMatrix(0, 16), TestoMessaggio(392));
        QCOMPARE(w.lblMedia(0)->text(), TestoMessaggio(321));
        QCOMPARE(w.lblMedia(2)->text(), QStringLiteral("0"));
        QVERIFY(!w.cmdApplica()->isEnabled());
        QVERIFY(!w.cmdAnnulla()->isEnabled());
        QVERIFY(g->CellEditable(1, 1));
        QVERIFY(!g->CellEditable(1, 15));
        QVERIFY(!g->CellEditable(giorni + 1, 1));
        QCOMPARE(g->CellMaxLength(1, 1), 5);
        QCOMPARE(g->CellMaxLength(1, 2), 7);
    }

    // Opened and typed at once: the keys go to the first cell, the one that
    // shows selected, and Tab moves to the next cell, never to the year.
    void digitatoAllApertura()
    {
        Banco b;
        SchedaCoperti w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        widgets::CellGrid* g = w.vaSpread1();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 1);
        const QString anno = w.txtAnno()->text();
        const int mese = w.cboMese()->currentIndex();
        for (const QKeySequence& k : {QKeySequence(Qt::Key_4), QKeySequence(Qt::Key_0), QKeySequence(Qt::Key_Tab),
                                      QKeySequence(Qt::Key_1), QKeySequence(Qt::Key_0), QKeySequence(Qt::Key_0),
                                      QKeySequence(Qt::Key_0), QKeySequence(Qt::Key_Tab)}) {
            QTest::keySequence(QApplication::focusWidget(), k);
            QCoreApplication::processEvents();
        }
        QCOMPARE(w.txtAnno()->text(), anno);
        QCOMPARE(w.cboMese()->currentIndex(), mese);
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("40"));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("1.000"));
        QVERIFY(w.cmdApplica()->isEnabled());
    }

    // Return takes the figure and moves on to the next cell, as Tab does:
    // the day's total, the month's totals and the averages follow at once,
    // on the first day as on any other, and the print stores them so.
    void invioAggiornaITotali_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("cifra");
        QTest::addColumn<QString>("totaleGiorno");   // the day's total of the figure's kind
        QTest::addColumn<QString>("totaleMese");
        QTest::addColumn<QString>("giorni");
        QTest::addColumn<QString>("media");           // the average of the figure's kind
        // the month holds day 1: 10 covers, 500 of takings
        QTest::newRow("day 1, takings") << 1 << 4 << "300" << "800" << "800" << "1" << "800";
        QTest::newRow("day 2, takings") << 2 << 2 << "900" << "900" << "1.400" << "2" << "700";
        QTest::newRow("last day, covers") << 31 << 13 << "20" << "20" << "30" << "2" << "15,00";
    }
    void invioAggiornaITotali()
    {
        QFETCH(int, riga);
        QFETCH(int, colonna);
        QFETCH(QString, cifra);
        QFETCH(QString, totaleGiorno);
        QFETCH(QString, totaleMese);
        QFETCH(QString, giorni);
        QFETCH(QString, media);
        Banco b;
        b.a.sql(QStringLiteral("INSERT INTO SchedaCoperti (Anno, Mese, Giorno, Lunch, Lunch_I, TotaleG, TotaleI) "
                               "VALUES (2024, 3, 1, 10, 500, 10, 500)"));
        SchedaCoperti w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Mostra(w, 2024, 3);
        QCOMPARE(w.lblMedia(3)->text(), QStringLiteral("500"));
        widgets::CellGrid* g = w.vaSpread1();
        QTableWidgetItem* cella = g->item(riga - 1, colonna - 1);
        QVERIFY(cella);
        g->scrollToItem(cella);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(cella).center());
        QCOMPARE(g->Row(), riga);
        QCOMPARE(g->Col(), colonna);
        // the first key opens the cell's editor, which takes the rest
        for (const QChar ch : cifra)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(g->TextMatrix(riga, colonna), cifra);
        const int totale = colonna % 2 ? 15 : 16;
        QTRY_COMPARE(g->TextMatrix(riga, totale), totaleGiorno);
        QCOMPARE(g->TextMatrix(32, totale), totaleMese);
        QCOMPARE(w.lblMedia(2)->text(), giorni);
        QCOMPARE(w.lblMedia(colonna % 2 ? 1 : 3)->text(), media);
        // on the next cell, the edit pending
        QCOMPARE(g->Row(), riga);
        QCOMPARE(g->Col(), colonna + 1);
        QVERIFY(w.cmdApplica()->isEnabled());
        b.stampa();
        QCOMPARE(b.valore(2024, 3, riga, colonna % 2 ? QStringLiteral("TotaleG") : QStringLiteral("TotaleI")).toString(),
                 QString(totaleGiorno).remove(QLatin1Char('.')));
        QCOMPARE(b.valore(2024, 3, 33, QStringLiteral("Lunch")).toString(), giorni);
    }

    void lunghezzaDelMese_data()
    {
        QTest::addColumn<int>("anno");
        QTest::addColumn<int>("mese");
        QTest::addColumn<int>("righe");
        QTest::newRow("febbraio 2024") << 2024 << 2 << 29;
        QTest::newRow("febbraio 2100") << 2100 << 2 << 29;
        QTest::newRow("febbraio 2023") << 2023 << 2 << 28;
        QTest::newRow("aprile") << 2023 << 4 << 30;
        QTest::newRow("dicembre") << 2023 << 12 << 31;
    }
    void lunghezzaDelMese()
    {
        QFETCH(int, anno);
        QFETCH(int, mese);
        QFETCH(int, righe);
        Banco b;
        SchedaCoperti w;
        Mostra(w, 2024, 1);
        Mostra(w, anno, mese);
        widgets::CellGrid* g = w.vaSpread1();
        QCOMPARE(g->Rows(), righe + 2);
        // Every day row is numbered, the first 28 too.
        for (int r = 1; r <= righe; ++r)
            QCOMPARE(g->TextMatrix(r, 0), QString::number(r));
        QCOMPARE(g->TextMatrix(righe + 1, 0), TestoMessaggio(388));
        QVERIFY(g->CellEditable(righe, 1));
        QVERIFY(!g->CellEditable(righe + 1, 1));
        QCOMPARE(g->CellBackColor(righe + 1, 3), QColor(255, 255, 0));
    }

    // Typed, totalled, stored as the days + 2 rows, read back; printed.
    void digitaSalvaStampa()
    {
        Banco b;
        w_digita(b);
    }

    void w_digita(Banco& b)
    {
        SchedaCoperti w;
        w.show();
        Mostra(w, 2024, 3);
        Digita(w, 1, 1, QStringLiteral("10"));
        QVERIFY(w.cmdApplica()->isEnabled());
        QVERIFY(w.cmdAnnulla()->isEnabled());
        Digita(w, 2, 3, QStringLiteral("11"));
        Digita(w, 3, 13, QStringLiteral("12"));
        Digita(w, 1, 2, QStringLiteral("1000"));
        Digita(w, 2, 4, QStringLiteral("1000"));
        Digita(w, 3, 14, QStringLiteral("1001"));
        widgets::CellGrid* g = w.vaSpread1();
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("1.000"));
        QCOMPARE(g->TextMatrix(3, 15), QStringLiteral("12"));
        QCOMPARE(g->TextMatrix(32, 15), QStringLiteral("33"));
        QCOMPARE(g->TextMatrix(32, 16), QStringLiteral("3.001"));
        QCOMPARE(w.lblMedia(2)->text(), QStringLiteral("3"));
        QCOMPARE(w.lblMedia(1)->text(), QStringLiteral("11,00"));
        QCOMPARE(w.lblMedia(3)->text(), QStringLiteral("1.000"));
        // A typed 0 is an empty cell once left.
        Digita(w, 5, 1, QStringLiteral("0"));
        QCOMPARE(g->TextMatrix(5, 1), QString());

        QVERIFY(w.cmdApplica_Click());
        QVERIFY(!w.cmdApplica()->isEnabled());
        QCOMPARE(b.righe(2024, 3), 33);
        QCOMPARE(b.valore(2024, 3, 3, QStringLiteral("TotaleI")).toDouble(), 1001.0);
        QCOMPARE(b.valore(2024, 3, 32, QStringLiteral("TotaleG")).toDouble(), 33.0);
        QCOMPARE(b.valore(2024, 3, 33, QStringLiteral("Lunch")).toDouble(), 3.0);
        QCOMPARE(b.valore(2024, 3, 33, QStringLiteral("BLunch")).toDouble(), 11.0);
        QCOMPARE(b.valore(2024, 3, 33, QStringLiteral("BLunch_I")).toDouble(), 1000.0);

        // Printed: the day rows of the month only.
        const QStringList pagine = b.stampa();
        QCOMPARE(ControlloReport::Istanza().SelectionFormula,
                 QStringLiteral("{SchedaCoperti.Anno} = 2024 and {SchedaCoperti.Mese} = 3 and {SchedaCoperti.Giorno} < 32"));
        QVERIFY(!pagine.isEmpty());
        const QString t = pagine.join(QString());
        QVERIFY(t.contains(QStringLiteral("Scheda Coperti")));
        QVERIFY(t.contains(QStringLiteral("Marzo 2024")));
        QVERIFY(hasLine(t, {QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("1.001"), QStringLiteral("12"),
                            QStringLiteral("1.001")}));
        // The month's covers on the totals line, its income on the line below.
        QVERIFY2(hasLine(t, {QStringLiteral("Totali"), QStringLiteral("10"), QStringLiteral("11"),
                             QStringLiteral("12"), QStringLiteral("33")}), qPrintable(t));
        QVERIFY2(hasLine(t, {QStringLiteral("1.000"), QStringLiteral("1.000"), QStringLiteral("1.001"),
                             QStringLiteral("3.001")}), qPrintable(t));

        // Read back in a new window.
        SchedaCoperti w2;
        Mostra(w2, 2024, 3);
        QCOMPARE(w2.vaSpread1()->TextMatrix(3, 14), QStringLiteral("1.001"));
        QCOMPARE(w2.lblMedia(1)->text(), QStringLiteral("11,00"));
    }

    // A big month prints every figure whole: the day's income, the column
    // totals (five-digit covers in the first column, beside the "Totali"
    // label) and the month's income over a million, and every heading.
    void stampaCifreIntere()
    {
        Banco b;
        QStringList righe;
        for (int giorno = 1; giorno <= 31; ++giorno)
            righe << QStringLiteral("(2025, 1, %1, 400, 20000, 120, 39701, 80, 12345, 600, 72046)").arg(giorno);
        b.a.sql(QStringLiteral("INSERT INTO SchedaCoperti (Anno, Mese, Giorno, Lunch, Lunch_I, Dinner, Dinner_I, BDinner,"
                               " BDinner_I, TotaleG, TotaleI) VALUES ") + righe.join(QLatin1Char(',')));
        SchedaCoperti w;
        w.show();
        Mostra(w, 2025, 1);
        const QStringList pagine = b.stampa();
        QCOMPARE(pagine.size(), 1);
        const QString t = pagine[0];
        QVERIFY2(!t.contains(QChar(0x2026)), qPrintable(t));     // nothing cut with "…"
        QVERIFY2(t.contains(QStringLiteral("Business lunch")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("dinner")), qPrintable(t));    // on a second line of its heading
        QVERIFY2(hasLine(t, {QStringLiteral("31"), QStringLiteral("400"), QStringLiteral("20.000"), QStringLiteral("120"),
                             QStringLiteral("39.701"), QStringLiteral("80"), QStringLiteral("12.345"), QStringLiteral("600"),
                             QStringLiteral("72.046")}), qPrintable(t));
        QVERIFY2(hasLine(t, {QStringLiteral("Totali"), QStringLiteral("12.400"), QStringLiteral("3.720"),
                             QStringLiteral("2.480"), QStringLiteral("18.600")}), qPrintable(t));
        QVERIFY2(hasLine(t, {QStringLiteral("620.000"), QStringLiteral("1.230.731"), QStringLiteral("382.695"),
                             QStringLiteral("2.233.426")}), qPrintable(t));
    }

    // A save that fails shows "#049", stores nothing of the edits, keeps them
    // on screen with Applica on; the print then prints nothing.
    void salvataggioFallito()
    {
        Banco b;
        SchedaCoperti w;
        w.show();
        Mostra(w, 2024, 5);
        Digita(w, 1, 1, QStringLiteral("7"));
        QVERIFY(w.cmdApplica_Click());
        Digita(w, 1, 1, QStringLiteral("8"));
        b.a.sql(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON SchedaCoperti WHEN NEW.Giorno = 33 "
                               "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
        b.a.azzera();
        QVERIFY(!w.cmdApplica_Click());
        QVERIFY(b.a.boxCon(QStringLiteral("#049")));
        QVERIFY(w.cmdApplica()->isEnabled());
        QCOMPARE(w.vaSpread1()->TextMatrix(1, 1), QStringLiteral("8"));
        QCOMPARE(b.righe(2024, 5), 33);
        QCOMPARE(b.valore(2024, 5, 1, QStringLiteral("Lunch")).toDouble(), 7.0);
        QVERIFY(b.stampa().isEmpty());
        QVERIFY(ControlloReport::Istanza().ReportFileName.isEmpty());
    }

    // An empty or non-numeric year reaches no statement: the month shows
    // empty and a save stores nothing.
    void annoNonValido_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::newRow("vuoto") << "";
        QTest::newRow("incollato non numero") << "2O24";
        QTest::newRow("apice") << "1' OR 1=1";
    }
    void annoNonValido()
    {
        QFETCH(QString, anno);
        Banco b;
        SchedaCoperti w;
        w.show();
        Mostra(w, 2024, 6);
        Digita(w, 1, 1, QStringLiteral("9"));
        QVERIFY(w.cmdApplica_Click());
        w.txtAnno()->setText(anno);
        QVERIFY(!w.AnnoCaricato());
        QCOMPARE(w.vaSpread1()->TextMatrix(1, 1), QString());
        Digita(w, 1, 1, QStringLiteral("4"));
        b.a.azzera();
        QVERIFY(!w.cmdApplica_Click());
        QVERIFY(b.a.boxCon(TestoMessaggio(791)));
        QVERIFY(w.cmdApplica()->isEnabled());
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM SchedaCoperti")), 32);   // June: 30 days + 2
        QCOMPARE(b.valore(2024, 6, 1, QStringLiteral("Lunch")).toDouble(), 9.0);
        QVERIFY(b.stampa().isEmpty());
    }

    // Moving to another month or year with pending edits stores the month
    // left under the year it was loaded for, then shows the new one.
    void cambioConModifiche_data()
    {
        QTest::addColumn<int>("modo");   // 0 month pick, 1 year typed, 2 arrow up, 3 arrow down
        QTest::addColumn<int>("annoNuovo");
        QTest::addColumn<int>("meseNuovo");
        QTest::newRow("mese") << 0 << 2024 << 8;
        QTest::newRow("anno digitato") << 1 << 2031 << 7;
        QTest::newRow("freccia su") << 2 << 2025 << 7;
        QTest::newRow("freccia giù") << 3 << 2023 << 7;
    }
    void cambioConModifiche()
    {
        QFETCH(int, modo);
        QFETCH(int, annoNuovo);
        QFETCH(int, meseNuovo);
        Banco b;
        SchedaCoperti w;
        w.show();
        Mostra(w, 2024, 7);
        Digita(w, 2, 5, QStringLiteral("21"));
        switch (modo) {
        case 0:
            w.cboMese()->setCurrentIndex(7);
            QVERIFY(w.cboMese_Click());
            break;
        case 1:
            w.txtAnno()->setText(QStringLiteral("2031"));
            break;
        case 2:
            w.cmdUp()->click();
            break;
        default:
            w.cmdDown()->click();
            break;
        }
        QCOMPARE(b.righe(2024, 7), 33);
        QCOMPARE(b.valore(2024, 7, 2, QStringLiteral("Dinner")).toDouble(), 21.0);
        QCOMPARE(b.righe(annoNuovo, meseNuovo), 0);
        QCOMPARE(w.AnnoCaricato().value_or(-1), annoNuovo);
        QCOMPARE(w.MeseCaricato(), meseNuovo);
        QVERIFY(!w.cmdApplica()->isEnabled());
        QCOMPARE(w.vaSpread1()->TextMatrix(2, 5), QString());
    }

    // The month left cannot be stored: the sheet stays on it with its edits.
    void cambioConSalvataggioFallito()
    {
        Banco b;
        SchedaCoperti w;
        w.show();
        Mostra(w, 2024, 7);
        Digita(w, 2, 5, QStringLiteral("21"));
        b.a.sql(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON SchedaCoperti "
                               "BEGIN SELECT RAISE(ABORT, 'no'); END"));
        w.cboMese()->setCurrentIndex(8);
        QVERIFY(!w.cboMese_Click());
        QCOMPARE(w.cboMese()->currentIndex(), 6);
        w.txtAnno()->setText(QStringLiteral("2030"));
        QCOMPARE(w.txtAnno()->text(), QStringLiteral("2024"));
        w.cmdUp()->click();
        QCOMPARE(w.txtAnno()->text(), QStringLiteral("2024"));
        QCOMPARE(w.vaSpread1()->TextMatrix(2, 5), QStringLiteral("21"));
        QVERIFY(w.cmdApplica()->isEnabled());
        QCOMPARE(b.righe(2024, 7), 0);
    }

    void deleteEAnnulla()
    {
        Banco b;
        SchedaCoperti w;
        w.show();
        Mostra(w, 2024, 9);
        Digita(w, 4, 7, QStringLiteral("33"));
        QVERIFY(w.cmdApplica_Click());
        b.a.risposte = {vbNo};
        w.Delete();
        QVERIFY(b.a.boxCon(TestoMessaggio(60)));
        QCOMPARE(w.vaSpread1()->TextMatrix(4, 7), QStringLiteral("33"));
        QVERIFY(!w.cmdApplica()->isEnabled());
        w.Delete();   // Yes
        QCOMPARE(w.vaSpread1()->TextMatrix(4, 7), QString());
        QCOMPARE(w.vaSpread1()->TextMatrix(31, 7), QString());
        QCOMPARE(w.lblMedia(2)->text(), QStringLiteral("0"));
        QVERIFY(w.cmdApplica()->isEnabled());
        QCOMPARE(b.valore(2024, 9, 4, QStringLiteral("BDinner")).toDouble(), 33.0);
        w.cmdAnnulla()->click();
        QCOMPARE(w.vaSpread1()->TextMatrix(4, 7), QStringLiteral("33"));
        QVERIFY(!w.cmdApplica()->isEnabled());
        // Delete then Applica: a month of empty days, averages 0.
        w.Delete();
        QVERIFY(w.cmdApplica_Click());
        QCOMPARE(b.righe(2024, 9), 32);
        QVERIFY(b.valore(2024, 9, 4, QStringLiteral("BDinner")).isNull());
        QCOMPARE(b.valore(2024, 9, 33, QStringLiteral("Lunch")).toDouble(), 0.0);
    }

    // Closing with pending edits: Cancel and a failed Yes keep the window.
    void chiusura()
    {
        Banco b;
        SchedaCoperti w;
        w.show();
        Mostra(w, 2024, 10);
        Digita(w, 1, 1, QStringLiteral("5"));
        b.a.risposte = {vbCancel};
        QVERIFY(!w.close());
        b.a.sql(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON SchedaCoperti "
                               "BEGIN SELECT RAISE(ABORT, 'no'); END"));
        b.a.risposte = {vbYes};
        QVERIFY(!w.close());
        QVERIFY(b.a.boxCon(QStringLiteral("#049")));
        b.a.sql(QStringLiteral("DROP TRIGGER rifiuta"));
        b.a.risposte = {vbYes};
        QVERIFY(w.close());
        QCOMPARE(b.righe(2024, 10), 33);
    }

    // A change of language reaches the texts the window sets itself: the
    // grid's headings, the averages caption and the month names.
    void cambioLingua()
    {
        Banco b;
        SchedaCoperti w;
        Mostra(w, 2024, 1);
        G().Impostazioni.Lingua = QStringLiteral("English");
        CaricaMessaggi();
        ImpostaLingua();
        QCOMPARE(w.vaSpread1()->TextMatrix(0, 1), QStringLiteral("Covers"));
        QCOMPARE(w.vaSpread1()->TextMatrix(0, 2), QStringLiteral("Takings"));
        QCOMPARE(w.vaSpread1()->TextMatrix(32, 0), QStringLiteral("Totals"));
        QCOMPARE(w.lblMedia(0)->text(), TestoMessaggio(321));
        QCOMPARE(w.cboMese()->itemText(0), QStringLiteral("January"));
        QCOMPARE(w.cboMese()->currentIndex(), 0);
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        CaricaMessaggi();
        ImpostaLingua();
        QCOMPARE(w.cboMese()->itemText(0), QStringLiteral("Gennaio"));
        QCOMPARE(w.vaSpread1()->TextMatrix(0, 1), QStringLiteral("Coperti"));
    }

    // Registered: opened by the main window's item, deleted by Modifica >
    // Elimina, saved by the exit command.
    void procedure()
    {
        Banco b;
        sheets::Registra();
        SchedaCoperti w;
        QVERIFY(Finestre().haProcedura(&w, proc::ModificheInSospeso));
        QVERIFY(Finestre().haProcedura(&w, proc::Applica));
        QVERIFY(Finestre().haProcedura(&w, proc::Elimina));
        QCOMPARE(Finestre().perChiave(QStringLiteral("SCHEDACOP")), &w);
        QVERIFY(shell::Registro::istanza().finestra(QStringLiteral("SchedaCoperti")));
        QVERIFY(shell::Registro::istanza().comandoDisponibile(QStringLiteral("Menu_03_12")));
    }
};

QTEST_MAIN(TestSchedaCoperti)
#include "tst_schedacoperti.moc"
