// The print of the analysis on screen (Stampe > Analisi Costi): its report
// rows printed to PDF and read back; pending edits saved, kept out or the
// print stopped at the user's choice; an analysis never stored prints
// nothing.

#include "CucinaAnalisi.h"

#include "analysis/AnalisiCosti.h"
#include "analysis/Registra.h"
#include "platform/report/PdfText.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "printing/ControlloReport.h"
#include "services/Messaggi.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

using analysis::AnalisiCosti;

namespace {

// Sets the shared report controller to write to a file and returns its path. Call it before the
// print: the controller is a single instance, so the destination stays set afterwards. Any earlier
// file of that name is removed, so one found later was written by the print under test.
QString versoPdf(CucinaAnalisi& c, const QString& nome)
{
    ControlloReport& r = ControlloReport::Istanza();
    r.setDestination(ControlloReport::File);
    r.FileDestinazione = c.percorso(nome);
    QFile::remove(r.FileDestinazione);
    return r.FileDestinazione;
}

// Joins the pages with nothing between them, so a check need not know on which page a line falls.
QString testoPdf(const QString& percorso) { return pdfPages(percorso).join(QString()); }

// A stored analysis: purchases 1.000, inventory 200, beverages 300,
// turnover 5.000, and a custom caption.
void analisiEsempio(AnalisiCosti& w)
{
    w.Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
    w.txt1(0)->setText(QStringLiteral("Trattoria estate"));
    w.txt1(1)->setText(QStringLiteral("5.000"));
    // Row, column and text of each cell: column 0 holds captions, column 1 amounts. Row 13 gets
    // both, its caption first.
    for (const auto& [riga, colonna, testo] :
         {std::tuple{2, 1, "1000"}, std::tuple{3, 1, "200"}, std::tuple{4, 1, "300"}, std::tuple{13, 0, "Noleggio tovaglie"},
          std::tuple{13, 1, "150"}}) {
        w.Grid1()->setActiveCell(riga, colonna);
        QTest::keyClicks(w.Grid1(), QString::fromLatin1(testo));
    }
    // Moves off the last amount typed, so that its entry is finished before the save.
    w.Grid1()->setActiveCell(1, 0);
    w.Toolbar1_ButtonClick(QStringLiteral("Salva"));
}

} // namespace

// Each test builds its own kitchen and window and stores the sample analysis first. The print
// function takes no argument, so the window has to be alive when it is called.
class TestStampaAnalisi : public QObject {
    Q_OBJECT
private slots:
    void stampa()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        analisiEsempio(w);
        QVERIFY(w.AnalisiEsistente());
        const QString pdf = versoPdf(c, QStringLiteral("analisi.pdf"));
        analysis::StampaAnalisiCosti();
        QCOMPARE(ControlloReport::Istanza().UltimoErrore, 0);
        const QString t = testoPdf(pdf);
        QVERIFY2(t.contains(QStringLiteral("Trattoria estate")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Analisi Costi")));
        QVERIFY(hasLine(t, {"FATTURATO", "5.000"}));
        // Costs are 1.000 - 200 + 300 + 150 = 1.250, the inventory being subtracted; 5.000 - 1.250
        // leaves 3.750.
        QVERIFY(hasLine(t, {"UTILE", "3.750"}));
        // Purchases less inventory over turnover: (1.000 - 200) / 5.000 = 16%. Beverages give 300
        // / 5.000 = 6%.
        QVERIFY(hasLine(t, {"FOOD", "COST", "16,00"}));
        QVERIFY2(hasLine(t, {"BEVERAGE", "COST", "6,00"}), qPrintable(t));
        QVERIFY(hasLine(t, {"Noleggio", "tovaglie", "150"}));
        QVERIFY(hasLine(t, {"Materie", "prime", "Acquistate", "(Food)", "1.000"}));
        QVERIFY(hasLine(t, {"TOTALE", "COSTO", "PRIMO", "1.250"}));
        // the heading block comes before the sheet
        QVERIFY(t.indexOf(QStringLiteral("FATTURATO")) < t.indexOf(TestoMessaggio(233)));
    }

    void conModifiche_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("stampata");
        QTest::addColumn<QString>("importo");
        QTest::newRow("yes: saved, then printed") << vbYes << true << "1.009";
        QTest::newRow("no: the stored analysis") << vbNo << true << "1.000";
        QTest::newRow("cancel: nothing") << vbCancel << false << "";
    }
    void conModifiche()
    {
        QFETCH(int, risposta);
        QFETCH(bool, stampata);
        QFETCH(QString, importo);
        CucinaAnalisi c;
        AnalisiCosti w;
        analisiEsempio(w);
        w.Grid1()->setActiveCell(2, 1);
        // Backspace edits the figure already there: 1000 becomes 100, and the 9 makes it 1009.
        // Without it the typed 9 would replace the whole amount.
        QTest::keyClick(w.Grid1(), Qt::Key_Backspace);
        QTest::keyClicks(w.Grid1(), QStringLiteral("9"));
        w.Grid1()->setActiveCell(1, 0);
        // Without a pending edit the print would have no question to ask, and the three answers
        // could not be told apart.
        QVERIFY(w.SalvaAttivo());
        const QString pdf = versoPdf(c, QStringLiteral("modifiche.pdf"));
        // Queued beforehand, because the question comes up inside the print call.
        c.risposte << risposta;
        analysis::StampaAnalisiCosti();
        QCOMPARE(QFile::exists(pdf), stampata);
        if (!stampata)
            return;
        const QString t = testoPdf(pdf);
        QVERIFY2(hasLine(t, {"Materie", "prime", "Acquistate", "(Food)", importo}), qPrintable(t));
        // the edits stay on screen after No
        if (risposta == vbNo)
            QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("1.009"));
    }

    void maiSalvata()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        analisiEsempio(w);
        w.Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
        w.txt1(0)->setText(QStringLiteral("Mai salvata"));
        const QString pdf = versoPdf(c, QStringLiteral("nuova.pdf"));
        // No falls back on the stored analysis, but this new one has none, so no file is written.
        c.risposte << vbNo;
        analysis::StampaAnalisiCosti();
        QVERIFY(!QFile::exists(pdf));
        // The sample's 94 rows are still there after the refused print.
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti]"), 94);
    }

    // The print rewrites the rows from the screen when nothing is pending:
    // an analysis whose rows were lost is printed whole again.
    void righeRiscritte()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        analisiEsempio(w);
        // With the table emptied, the 94 rows counted below can only come from the print. No
        // answer is queued, since the sample was just saved.
        c.esegui(QStringLiteral("DELETE FROM [x rptAnalisiCosti]"));
        const QString pdf = versoPdf(c, QStringLiteral("riscritte.pdf"));
        analysis::StampaAnalisiCosti();
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti]"), 94);
        QVERIFY(testoPdf(pdf).contains(QStringLiteral("Trattoria estate")));
    }
};

QTEST_MAIN(TestStampaAnalisi)
#include "tst_stampaanalisi.moc"
