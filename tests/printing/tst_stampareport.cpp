// The report printing service: its steps around the engine, the destination
// of the report control, the landscape rule and the print dispatch.

#include "AmbienteStampe.h"
#include "platform/report/PdfText.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportTemplate.h"
#include "printing/ControlloReport.h"
#include "printing/StampaReport.h"
#include "printing/StampeMain.h"
#include "support/Attese.h"
#include "support/Lingue.h"

#include <sqlcipher/sqlite3.h>

#include <QPrinter>
#include <QTest>
#include <QtWidgets>

namespace {

// With no data section this template reads no table. Its one field joins a fixed text to Company,
// which the test environment makes "Trattoria da Mario", so the page reads "Scheda di Trattoria da
// Mario".
const char* schedaSenzaDati = R"json({"mestolixReport": 1,
  "reportHeader": {"height": 10, "items": [{"type": "field", "value": "'Scheda di ' & Company"}]}})json";

// Writes a template for a test, replacing a file already there. Missing parent folders are
// created, so a path such as "Cucina A5/Scheda.rpt" needs no preparation. The text ends at its
// first zero byte, and the file is closed on return, so it can be printed straight away. A file
// that cannot be opened ends the whole run, since every later check would mislead.
void scrivi(const QString& percorso, const char* testo)
{
    QDir().mkpath(QFileInfo(percorso).path());
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(percorso));
    f.write(testo);
}

// Three suppliers with codes 1 to 3, each in another town and province. The tests rely on this
// exact count and on codes 4 and 5 being free for rows they add themselves. DataAgg is not set
// here. The doubled quote in L''Ancora is SQL's way to write one apostrophe.
void fornitori(AmbienteStampe& a)
{
    a.esegui(QStringLiteral(
        "INSERT INTO Fornitori (Codice, Descrizione, Localita, Provincia, Telefono) VALUES"
        " (1, 'Macelleria Rossi', 'Parma', 'PR', '0521 111111'),"
        " (2, 'Ortofrutta Bianchi', 'Modena', 'MO', '059 222222'),"
        " (3, 'Pescheria L''Ancora', 'Chioggia', 'VE', '041 333333');"));
}

// Joins the text of all pages with nothing added between them, so a check can look for a text
// without knowing its page.
QString testoPdf(const QString& percorso) { return pdfPages(percorso).join(QString()); }

// The message texts of the program in one language, as the program loads
// them from its table (the column of data/messaggi.tsv named `lingua`).
void CaricaTestiVeri(const QString& lingua)
{
    QFile f(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/messaggi.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the message texts");
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The header's first character is dropped before the names are split. A language not found
    // gives -1 and the first column gives 0, and both are refused below, because only the columns
    // after the first hold texts.
    const int colonna = int(righe.value(0).mid(1).trimmed().split(QLatin1Char('\t')).indexOf(lingua));
    if (colonna < 1)
        qFatal("no column %s", qPrintable(lingua));
    // The empty entry at the front makes the first row of the table number 1. Numbers follow the
    // order of the rows and are not read from the first column, so blank lines are skipped, such
    // as the one after the last line break. A row too short for the column still adds an empty
    // text, which keeps the later numbers in step.
    QStringList testi{QString()};
    for (const QString& riga : righe.mid(1))
        if (!riga.isEmpty())
            testi << riga.split(QLatin1Char('\t')).value(colonna);
    // This replaces the whole table of the program, not single entries, and changes the language
    // too. A caller that needs the earlier language must save it first.
    G().TestiMessaggi = testi;
    G().Impostazioni.Lingua = lingua;
}

} // namespace

// Each slot that prints builds its own AmbienteStampe, which collects the message boxes, status
// texts and hourglass changes, but all of them share the one ControlloReport::Istanza(). So a test
// sets the destination and output file it needs before it prints. A slot ending in _data supplies
// the rows for the slot of the same name.
class TestStampaReport : public QObject {
    Q_OBJECT
private slots:
    void emptyPathChangesNothing();
    void orientation_data();
    void orientation();
    void printedOrientation_data();
    void printedOrientation();
    void statusAndHourglass();
    void failures_data();
    void failures();
    void formulaOfAnEarlierReportDoesNotStay();
    void readsTheArchiveOpenOrClosed();
    void leavesTheConnectionsTransactionsAsFound_data();
    void leavesTheConnectionsTransactionsAsFound();
    void previewByMainWindowWidth_data();
    void previewByMainWindowWidth();
    void previewWithoutMainWindow();
    void toThePrinter();
    void formulasThroughTheDataLayer_data();
    void formulasThroughTheDataLayer();
    void stampeMain_data();
    void stampeMain();
    void fixedTextsFitTheirPlace();
    void damagedTemplateNamed_data();
    void damagedTemplateNamed();
    void outputFailureInTheUsersWords();
    void printerSetupWithoutAPrinter();
    void archiveFailureNamed_data();
    void archiveFailureNamed();
};

// Fills the shared control with values that differ from what the call passes or would leave, then
// checks each one. An empty path must return before the first step: no status text, no box, no
// cursor and no field touched.
void TestStampaReport::emptyPathChangesNothing()
{
    AmbienteStampe a;
    ControlloReport& c = ControlloReport::Istanza();
    c.ReportFileName = QStringLiteral("prima.rpt");
    c.SelectionFormula = QStringLiteral("{A.b} = 1");
    c.Printer()->setPageOrientation(QPageLayout::Landscape);
    c.setDestination(ControlloReport::Stampante);

    // The formula ends in 2 while the control holds one ending in 1, so a formula stored before
    // the path is checked would show up below.
    StampaReport(QString(), QStringLiteral("Titolo"), QStringLiteral("{A.b} = 2"));

    QVERIFY(a.stato.messaggi.isEmpty());
    QVERIFY(a.boxes.isEmpty());
    QCOMPARE(c.ReportFileName, QStringLiteral("prima.rpt"));
    QCOMPARE(c.SelectionFormula, QStringLiteral("{A.b} = 1"));
    QCOMPARE(c.Printer()->pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(c.Destination(), int(ControlloReport::Stampante));
    QVERIFY(!QApplication::overrideCursor());
}

// Only the file name counts, in any case. "/home/casa5/archivio/ElencoMenu.rpt" has "a5" inside
// "casa5", so a search through the whole path would wrongly turn that list to landscape.
void TestStampaReport::orientation_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<bool>("orizzontale");
    QTest::newRow("A5 card") << "/opt/mestolix/RicettaA5.rpt" << true;
    QTest::newRow("any case") << "/opt/mestolix/ricettaa5.rpt" << true;
    QTest::newRow("plain card") << "/opt/mestolix/Ricetta.rpt" << false;
    QTest::newRow("folder named A5 does not count") << "/srv/A5/Ricetta.rpt" << false;
    QTest::newRow("folder with a5 inside its name") << "/home/casa5/archivio/ElencoMenu.rpt" << false;
    QTest::newRow("relative folder") << "cucina A5/Menu.rpt" << false;
}

void TestStampaReport::orientation()
{
    QFETCH(QString, percorso);
    QFETCH(bool, orizzontale);
    QCOMPARE(OrientamentoReport(percorso), orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The rule decides the printed page too, and the printer's orientation.
void TestStampaReport::printedOrientation_data()
{
    QTest::addColumn<QString>("relativo");
    QTest::addColumn<bool>("orizzontale");
    QTest::newRow("A5 in the name") << "stampe/SchedaA5.rpt" << true;
    QTest::newRow("A5 only in the folder") << "Cucina A5/Scheda.rpt" << false;
}

// Prints a small template to a PDF and measures the page that came out, so it covers the way from
// the rule to the paper and not just the value OrientamentoReport returns.
void TestStampaReport::printedOrientation()
{
    QFETCH(QString, relativo);
    QFETCH(bool, orizzontale);
    AmbienteStampe a;
    const QString modello = a.percorso(relativo);
    scrivi(modello, schedaSenzaDati);
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso("scheda.pdf");

    StampaReport(modello, QStringLiteral("Scheda"));

    // value(0) gives an empty box when the list has none, where [0] would be out of range. The
    // message may be worked out even when the check passes.
    QVERIFY2(a.boxes.isEmpty(), qPrintable(a.boxes.value(0).testo));
    const QSizeF pagina = pdfPageSize(c.FileDestinazione);
    // Comparing the sides avoids fixing a paper size: a page wider than tall is landscape,
    // whatever its format.
    QCOMPARE(pagina.width() > pagina.height(), orizzontale);
    QCOMPARE(c.Printer()->pageLayout().orientation(), orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    QVERIFY(testoPdf(c.FileDestinazione).contains("Scheda di Trattoria da Mario"));
}

// Follows one successful print through its visible signs: the wait text and hourglass go on, then
// both go off, in that order and once each. The environment's message texts are "E" and the
// number, so " E174" is message 174 after a space, and the single space at the end wipes the
// status line.
void TestStampaReport::statusAndHourglass()
{
    AmbienteStampe a;
    fornitori(a);
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso("elenco.pdf");

    StampaReport(a.archivi + "ElencoFornitoriSintetico.rpt", QStringLiteral("Elenco Fornitori Sintetico"));

    QCOMPARE(a.stato.messaggi, (QStringList{" E174", " "}));
    QCOMPARE(a.stato.clessidra, (QList<bool>{true, false}));
    // Qt keeps override cursors on a stack, so one set without being restored would still be found
    // here.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(a.boxes.isEmpty());
    QCOMPARE(c.UltimoErrore, 0);
    QCOMPARE(c.Destination(), int(ControlloReport::File));   // left as found
    // The line proves that the rows reached the page: the town and the province are put together
    // as "Chioggia (VE)", and the apostrophe comes through single.
    QVERIFY(hasLine(testoPdf(c.FileDestinazione), {"3", "Pescheria L'Ancora", "Chioggia (VE)", "041 333333"}));
}

// Each row stops the print at a different step: finding the template, parsing the formula,
// matching its fields to the tables the template reads, and opening the archive. The first three
// give codes of the report engine, the last one a code of the data layer.
void TestStampaReport::failures_data()
{
    QTest::addColumn<QString>("modello");    // relative to the archive folder
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("senzaArchivio");
    QTest::addColumn<int>("codice");

    QTest::newRow("missing template") << "Manca.rpt" << "" << false << int(report::code::TemplateNotFound);
    QTest::newRow("unparsable formula") << "ElencoFornitoriSintetico.rpt" << "{Fornitori.Codice} = = 1"
                                        << false << int(report::code::FormulaSyntax);
    QTest::newRow("formula on a table the list does not read")
        << "ElencoFornitoriSintetico.rpt" << "{Prodotti.Id_Tipo} = '010'" << false << int(report::code::FormulaField);
    QTest::newRow("no archive file") << "ElencoFornitoriSintetico.rpt" << "" << true << int(dao::err::CannotOpen);
}

void TestStampaReport::failures()
{
    QFETCH(QString, modello);
    QFETCH(QString, formula);
    QFETCH(bool, senzaArchivio);
    QFETCH(int, codice);
    AmbienteStampe a;
    // The archive file has to go before the print starts and while no connection holds it, so that
    // the service's own attempt to open it fails.
    if (senzaArchivio)
        QVERIFY(QFile::remove(a.archivi + "VorkanaFC.mdb"));
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso("errore.pdf");

    StampaReport(a.archivi + modello, QStringLiteral("Elenco"), formula);

    // One box and no more: a failure must not be reported by both the engine and the service.
    QCOMPARE(a.boxes.size(), 1);
    const QString testo = a.boxes[0].testo;
    // a template gone is named with its file; the archive's failure in its
    // words; any other failure by its code, in the user's words
    if (codice == report::code::TemplateNotFound) {
        QCOMPARE(testo, TestoMessaggio(1037) + QLatin1Char('\n') + QDir::toNativeSeparators(a.archivi + modello));
    } else {
        // CannotOpen comes from the data layer and has a message of its own, 886. The two formula
        // failures share message 1038, followed by their number.
        const QString motivo = codice == dao::err::CannotOpen ? TestoMessaggio(886)
                                                              : TestoMessaggio(1038) + QString::number(codice);
        QVERIFY2(testo.startsWith(QStringLiteral("E41\nE42\n") + motivo), qPrintable(testo));
    }
    // Codice stands in the formula of the second row, so finding it here would mean that the
    // engine's technical text had reached the user.
    QVERIFY2(!testo.contains(QStringLiteral("Codice")), qPrintable(testo));
    QCOMPARE(a.boxes[0].stile, 48);
    QCOMPARE(c.UltimoErrore, codice);
    // A failed print leaves no output file behind, and the status line and cursor are cleared just
    // as after a good one.
    QVERIFY(!QFile::exists(c.FileDestinazione));
    QCOMPARE(a.stato.messaggi.last(), QStringLiteral(" "));
    QVERIFY(!QApplication::overrideCursor());
}

// The control is shared, so a formula given to one print could filter the next. The first print
// keeps only code 2 and counts 1 supplier; the second passes no formula and must count all 3 and
// leave SelectionFormula empty.
void TestStampaReport::formulaOfAnEarlierReportDoesNotStay()
{
    AmbienteStampe a;
    fornitori(a);
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    const QString modello = a.archivi + "ElencoFornitoriSintetico.rpt";

    c.FileDestinazione = a.percorso("uno.pdf");
    StampaReport(modello, QStringLiteral("Scheda"), QStringLiteral("{Fornitori.Codice} =2"));
    QString testo = testoPdf(c.FileDestinazione);
    QVERIFY(testo.contains("Ortofrutta Bianchi"));
    QVERIFY(!testo.contains("Macelleria Rossi"));
    QVERIFY(testo.contains("Fornitori: 1"));

    c.FileDestinazione = a.percorso("tutti.pdf");
    StampaReport(modello, QStringLiteral("Elenco"));
    testo = testoPdf(c.FileDestinazione);
    QVERIFY(testo.contains("Macelleria Rossi") && testo.contains("Ortofrutta Bianchi"));
    QVERIFY(testo.contains("Fornitori: 3"));
    QVERIFY(c.SelectionFormula.isEmpty());
}

// Prints the same list twice, first with the program's connection closed, then with it open and
// holding a new row. The count goes from 3 to 4, so the second print cannot be using rows kept
// from the first.
void TestStampaReport::readsTheArchiveOpenOrClosed()
{
    AmbienteStampe a;
    fornitori(a);
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    const QString modello = a.archivi + "ElencoFornitoriSintetico.rpt";

    // The first half means something only if the connection is closed at this point; the service
    // then has to reach the archive by itself.
    QVERIFY(!G().DB.isOpen());
    c.FileDestinazione = a.percorso("chiuso.pdf");
    StampaReport(modello, QStringLiteral("Elenco"));
    QVERIFY(testoPdf(c.FileDestinazione).contains("Fornitori: 3"));

    ApriArchivio();
    // a row added on the program's own connection is printed at once
    G().DB.Execute(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione) VALUES (4, 'Cantina Verdi')"));
    c.FileDestinazione = a.percorso("aperto.pdf");
    StampaReport(modello, QStringLiteral("Elenco"));
    const QString testo = testoPdf(c.FileDestinazione);
    QVERIFY(testo.contains("Cantina Verdi"));
    QVERIFY(testo.contains("Fornitori: 4"));
    QVERIFY(a.boxes.isEmpty());
}

// A print reads all its rows in one read transaction of the program's
// connection: after it, done or failed, the connection is as before, so the
// program's next writes are committed as they were, and a transaction the
// program had open is still open and still its own to roll back.
void TestStampaReport::leavesTheConnectionsTransactionsAsFound_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("inTransazione");
    QTest::addColumn<int>("codice");

    QTest::newRow("printed") << "" << false << 0;
    // Fornitori is a table the list reads, so this formula parses and gets past the check on
    // tables. The missing column comes to light only when the query runs, which makes the print
    // fail during its reading.
    QTest::newRow("failed while reading") << "{Fornitori.Nessuna} = 1" << false << int(report::code::DataError);
    QTest::newRow("printed inside the program's transaction") << "" << true << 0;
    QTest::newRow("failed inside the program's transaction")
        << "{Fornitori.Nessuna} = 1" << true << int(report::code::DataError);
}

// Checks the connection from three sides after the print: the depth of its transactions, SQLite's
// own autocommit state, and what a second connection can see. Each scenario is run with a print
// that succeeds and with one that fails.
void TestStampaReport::leavesTheConnectionsTransactionsAsFound()
{
    QFETCH(QString, formula);
    QFETCH(bool, inTransazione);
    QFETCH(int, codice);
    AmbienteStampe a;
    fornitori(a);
    ApriArchivio();
    dao::Workspace ws = G().DB.workspace();
    // Row 4 is added but not committed. It marks the program's transaction: it must be visible to
    // the print and must still vanish on a rollback afterwards.
    if (inTransazione) {
        ws.BeginTrans();
        G().DB.Execute(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione) VALUES (4, 'Cantina Verdi')"));
    }
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso("elenco.pdf");

    StampaReport(a.archivi + "ElencoFornitoriSintetico.rpt", QStringLiteral("Elenco"), formula);

    QCOMPARE(c.UltimoErrore, codice);
    if (codice == 0)
        // the program's own row, not committed yet, is printed
        QVERIFY(testoPdf(c.FileDestinazione).contains(inTransazione ? "Fornitori: 4" : "Fornitori: 3"));
    const auto fornitoriInArchivio = [] {
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Fornitori"));
        return rs.Fields(0).Value().toInt();
    };
    if (inTransazione) {
        // Level 1 shows that the print neither closed the program's transaction nor left another
        // one inside it. The rollback then takes away row 4 and brings the count back to 3; had
        // the print committed it, the count would stay at 4.
        QCOMPARE(ws.TransactionLevel(), 1);
        ws.Rollback();
        QCOMPARE(fornitoriInArchivio(), 3);
    }
    // SQLite returns nonzero here only when no transaction is open on the connection.
    QVERIFY(sqlite3_get_autocommit(G().DB.handle()));
    // A write after the print stands on its own: another connection sees it.
    G().DB.Execute(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione) VALUES (5, 'Forno Neri')"));
    // A separate workspace with its own connection sees committed rows only. It counts 4 in every
    // scenario: the three suppliers and row 5, because row 4 was either never added or rolled
    // back.
    dao::Workspace altro(QStringLiteral("Altro"));
    dao::Database db = altro.OpenDatabase(PercorsoDatabase(), PasswordArchivio(), true);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Fornitori"));
    QCOMPARE(rs.Fields(0).Value().toInt(), 4);
    rs.Close();
    db.Close();
}

// A pixel is 15 twips here, so one pixel more crosses the limit. State 2 is a maximized preview at
// zoom 120, state 0 a normal window at zoom 90.
void TestStampaReport::previewByMainWindowWidth_data()
{
    QTest::addColumn<int>("larghezza");      // pixels of the main window
    QTest::addColumn<int>("stato");
    QTest::addColumn<int>("zoom");
    // 793 pixels are 11895 twips, 794 are 11910: the limit is 11900
    QTest::newRow("narrow main window") << 793 << 0 << 90;
    QTest::newRow("wide main window") << 794 << 2 << 120;
}

void TestStampaReport::previewByMainWindowWidth()
{
    QFETCH(int, larghezza);
    QFETCH(int, stato);
    QFETCH(int, zoom);
    AmbienteStampe a;
    fornitori(a);
    QMainWindow principale;
    auto* area = new QMdiArea;
    // The main window takes ownership of the area, so the plain new needs no delete: the area goes
    // when principale leaves the test.
    principale.setCentralWidget(area);
    principale.resize(larghezza, 700);
    principale.show();
    ControlloReport& c = ControlloReport::Istanza();
    c.ImpostaArea(area);
    c.setDestination(ControlloReport::Anteprima);

    StampaReport(a.archivi + "ElencoFornitoriSintetico.rpt", QStringLiteral("Elenco Fornitori Sintetico"));

    QVERIFY(a.boxes.isEmpty());
    QCOMPARE(c.WindowState, stato);
    QCOMPARE(c.PageZoom, zoom);
    QCOMPARE(area->subWindowList().size(), 1);
    QMdiSubWindow* sotto = area->subWindowList().first();
    QCOMPARE(sotto->widget()->windowTitle(), QStringLiteral("Elenco Fornitori Sintetico"));
    QCOMPARE(sotto->isMaximized(), stato == 2);
    // The fixed size matters only for the normal window; a maximized one takes its size from the
    // area.
    if (stato == 0) {
        QCOMPARE(c.WindowWidth, 793);
        QCOMPARE(c.WindowHeight, 460);
        QCOMPARE(sotto->size(), QSize(793, 460));
    }
    auto* anteprima = qobject_cast<report::ReportPreview*>(sotto->widget());
    QVERIFY(anteprima);
    QCOMPARE(anteprima->zoom(), zoom);
    // The control's own pointer and the widget inside the sub-window must be the same preview,
    // since the next test and other callers reach it through that pointer.
    QCOMPARE(c.UltimaAnteprima.data(), static_cast<QWidget*>(anteprima));
}

// Sets neither an area nor a destination, so it also relies on the control starting at preview.
// Without an area the preview becomes a window of its own, at the smaller zoom of 90.
void TestStampaReport::previewWithoutMainWindow()
{
    AmbienteStampe a;
    fornitori(a);
    ControlloReport& c = ControlloReport::Istanza();
    StampaReport(a.archivi + "ElencoFornitoriSintetico.rpt", QStringLiteral("Elenco"));
    QVERIFY(c.UltimaAnteprima);
    QVERIFY(c.UltimaAnteprima->isWindow());
    QVERIFY(c.UltimaAnteprima->isVisible());
    QCOMPARE(c.PageZoom, 90);
    // A second guarded pointer watches the preview itself. Closing it deletes it through the event
    // loop and not at once, so the check below waits until the pointer turns null.
    QPointer<QWidget> anteprima = c.UltimaAnteprima;
    anteprima->close();
    QTRY_VERIFY_WITH_TIMEOUT(anteprima.isNull(), supporto::Attesa());
}

// Sends the list down the printer route without a device: a QPrinter set to PDF output is handed
// to the control, and its file can then be read back.
void TestStampaReport::toThePrinter()
{
    AmbienteStampe a;
    fornitori(a);
    ControlloReport& c = ControlloReport::Istanza();
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(a.percorso("stampante.pdf"));
    c.setPrinter(&stampante);
    c.setDestination(ControlloReport::Stampante);

    StampaReport(a.archivi + "ElencoFornitoriSintetico.rpt", QStringLiteral("Elenco"));

    QVERIFY(a.boxes.isEmpty());
    QVERIFY(!c.UltimaAnteprima);
    QVERIFY(testoPdf(a.percorso("stampante.pdf")).contains("Macelleria Rossi"));
    // The printer is a local object, so the control has to let go of it before this function ends
    // and destroys it.
    c.setPrinter(nullptr);
}

// What the report engine writes runs on the archive as the data layer reads
// it: patterns, case functions, glued numbers, the last date, a table read
// twice with a fixed value in its join, thousands of terms.
void TestStampaReport::formulasThroughTheDataLayer_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("righe");

    // The part after the bar is the town from the second reading of the table. Its join accepts
    // only province PR, so Rossi shows Parma while the other two find no partner and show the
    // dash.
    const QString rossi = QStringLiteral("> Macelleria Rossi | Parma");
    const QString bianchi = QStringLiteral("> Ortofrutta Bianchi | -");
    const QString ancora = QStringLiteral("> Pescheria L'Ancora | -");
    QTest::newRow("like, lower case") << "LowerCase({F.Descrizione}) LIKE LowerCase('*ROSSI*')"
                                      << QStringList{rossi};
    // The pattern is in lower case and the name is not, so this also checks that LIKE ignores
    // case. [p] accepts one letter from the set, and the doubled quote is a single apostrophe.
    QTest::newRow("like, a quote and a set") << "{F.Descrizione} LIKE '[p]*l''ancora'" << QStringList{ancora};
    // AND binds tighter than OR: code 1, or code 3 with province VE. The numbers touch the next
    // word without a space, and 've' has to match the stored 'VE'.
    QTest::newRow("glued numbers") << "{F.Codice} =1OR {F.Codice} =3AND {F.Provincia} = 've'"
                                   << QStringList{rossi, ancora};
    // Bianchi's date is 31 December 9999 at 20:00, later than that day's midnight. Comparing with
    // a day must take in its whole length, both here and in the equality below. The third supplier
    // gets no date and stays out.
    QTest::newRow("up to the last date") << "{F.DataAgg} <= Date (9999,12,31)" << QStringList{rossi, bianchi};
    QTest::newRow("on the last date") << "{F.DataAgg} = Date (9999,12,31)" << QStringList{bianchi};
    QTest::newRow("the table read again") << "{Altro.Provincia} = 'PR'" << QStringList{rossi};
    // Codes 2 to 3000 make 2999 terms and leave out only Rossi. That is far beyond SQLite's
    // default limit of 1000 on the depth of an expression, which a plain chain of OR would exceed.
    QStringList codici;
    for (int i = 2; i <= 3000; ++i)
        codici << QStringLiteral("{F.Codice} = %1").arg(i);
    QTest::newRow("three thousand terms") << codici.join(" or ") << QStringList{bianchi, ancora};
}

// Writes a template of its own that reads Fornitori twice, as F and as Altro, and prints one
// marked line per supplier in order of code. The order lets the result be compared as a list.
void TestStampaReport::formulasThroughTheDataLayer()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, righe);
    AmbienteStampe a;
    fornitori(a);
    a.esegui(QStringLiteral("UPDATE Fornitori SET DataAgg = '2024-05-02' WHERE Codice = 1;"
                            "UPDATE Fornitori SET DataAgg = '9999-12-31T20:00:00' WHERE Codice = 2;"));
    const QString modello = a.archivi + QStringLiteral("Prova.rpt");
    scrivi(modello, R"json({"mestolixReport": 1,
      "data": {"table": "Fornitori", "as": "F",
               "joins": [{"kind": "left", "table": "Fornitori", "as": "Altro",
                          "on": [["F.Codice", "Altro.Codice"], ["Altro.Provincia", "'PR'"]]}],
               "sort": ["F.Codice"]},
      "details": {"height": 5, "items": [
        {"type": "field", "value": "'> ' & {F.Descrizione} & ' | ' & nz({Altro.Localita}, '-')"}]}})json");
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso("formula.pdf");
    // Calls PrintReport directly, so the orientation is passed by hand and the engine's code comes
    // back as the result: 0 when the print went well.
    QCOMPARE(PrintReport(modello, QStringLiteral("Prova"), formula, QPageLayout::Portrait), 0);
    QStringList stampate;
    // Only detail lines start with "> ". Runs of spaces are reduced to one, because the text taken
    // from a PDF may space words differently from the template.
    for (const QString& riga : testoPdf(c.FileDestinazione).split('\n'))
        if (riga.trimmed().startsWith("> "))
            stampate << riga.trimmed().simplified();
    QCOMPARE(stampate, righe);
}

// A print runs only if its name is known and its menu item is enabled. A disabled item and an
// empty tag end in silence, while a name outside the prints brings up box 213, even when the item
// is enabled.
void TestStampaReport::stampeMain_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("abilitata");
    QTest::addColumn<bool>("eseguita");
    QTest::addColumn<bool>("box213");

    QTest::newRow("enabled print item") << "Menu_03_09" << true << true << false;
    QTest::newRow("disabled print item") << "Menu_03_14" << false << false << false;
    QTest::newRow("empty tag") << "" << true << false << false;
    QTest::newRow("name outside the print names") << "Menu_06_01" << true << false << true;
    QTest::newRow("a print without a current record is no print name") << "Menu_03_15" << true << false << true;
}

void TestStampaReport::stampeMain()
{
    QFETCH(QString, nome);
    QFETCH(bool, abilitata);
    QFETCH(bool, eseguita);
    QFETCH(bool, box213);
    AmbienteStampe a;
    ControlloReport& c = ControlloReport::Istanza();
    QStringList eseguite;
    QList<int> destinazioni;
    VociStampa voci;
    voci.abilitata = [&](const QString&) { return abilitata; };
    // Records the destination at the moment of the call, because StampeMain changes it back
    // afterwards and a look at the end would no longer show it.
    voci.esegui = [&](const QString& v) {
        eseguite << v;
        destinazioni << c.Destination();
    };

    StampeMain(nome, ControlloReport::Stampante, voci);

    QCOMPARE(eseguite.size(), eseguita ? 1 : 0);
    if (eseguita) {
        QCOMPARE(eseguite[0], nome);
        QCOMPARE(destinazioni[0], int(ControlloReport::Stampante));
    }
    QCOMPARE(a.boxes.size(), box213 ? 1 : 0);
    if (box213) {
        QCOMPARE(a.boxes[0].testo, QStringLiteral("E213"));
        QCOMPARE(a.boxes[0].stile, 48);
    }
    // Checked in every row, also where nothing ran: the next print must start from the preview and
    // not from the printer.
    QCOMPARE(c.Destination(), int(ControlloReport::Anteprima));
}


namespace {

// The fixed texts of a template's bands (groups and sub-reports too) that
// would print cut: a line wider than its place is cut with "…"; a wrapped
// text breaks inside a word wider than its place, or runs below its box
// (across the rule under a heading) when its lines are taller than it.
// Measured with the engine's own fonts: point sizes in 1/100 mm, no
// kerning.
void testiTagliati(const report::ReportBody& corpo, const report::FontSpec& base, double larghezza,
                   const QString& nome, QStringList& tagliati)
{
    auto bande = [&](const std::vector<report::Band>& elenco) {
        for (const report::Band& b : elenco) {
            // A sub-report is measured by the same function, with the outer font and width as its
            // base. The band that holds it has no items of its own to measure here.
            if (b.sub) {
                testiTagliati(*b.sub, base, larghezza, nome, tagliati);
                continue;
            }
            for (const report::Item& it : b.items) {
                // Only fixed texts can be judged without data, so fields are passed over.
                if (it.type != report::Item::Text || it.text.trimmed().isEmpty())
                    continue;
                const report::FontSpec f = it.font.inherit(base);
                QFont font(f.family);
                // One pixel stands for 1/100 mm, so the metrics below compare directly with the
                // template's millimetres times 100. A 10 point font gives 10 * 2540 / 72 = 352.8,
                // rounded to 353. The lower bound of 1 is there because Qt refuses a pixel size of
                // zero.
                font.setPixelSize(std::max(1, int(std::lround(f.size * 2540.0 / 72.0))));
                font.setBold(f.bold > 0);
                font.setItalic(f.italic > 0);
                font.setKerning(false);
                const QFontMetricsF fm(font);
                // A negative width means that the item runs to the right edge. At x = 150 on a
                // line of 19000 units it has 19000 - 15000 = 4000 units, or 40 mm.
                const double w = it.w >= 0 ? it.w * 100.0 : larghezza - it.x * 100.0;
                const QString dove = nome + QStringLiteral(": \"") + it.text + QLatin1Char('"');
                if (!it.wrap) {
                    for (const QString& riga : it.text.split(QLatin1Char('\n')).mid(0, 1))
                        if (fm.horizontalAdvance(riga) > w)
                            tagliati << dove;
                    continue;
                }
                bool parolaTagliata = false;
                for (const QString& parola : it.text.split(QRegularExpression(QStringLiteral("\\s+")),
                                                           Qt::SkipEmptyParts))
                    parolaTagliata = parolaTagliata || fm.horizontalAdvance(parola) > w;
                // A text layout does not break at a newline character; it needs Unicode's line
                // separator, otherwise a text of several lines would be measured as one paragraph.
                QTextLayout layout(QString(it.text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
                QTextOption o;
                o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                layout.setTextOption(o);
                double altezza = 0;
                layout.beginLayout();
                // Each line needs its width before its height is read, since the width decides how
                // much text it takes. The loop ends at the first invalid line, when the text is
                // used up.
                for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                    l.setLineWidth(w);
                    altezza += l.height();
                }
                layout.endLayout();
                // A growing box cannot be too low, but a word cut in two counts against it as
                // well. The 20 units allow 0.2 mm for rounding: a box 5 mm high accepts lines up
                // to 520 units.
                if (parolaTagliata || (!it.grow && altezza > it.h * 100.0 + 20))
                    tagliati << dove;
            }
        }
    };
    bande(corpo.reportHeader);
    bande(corpo.pageHeader);
    for (const report::Group& g : corpo.groups) {
        bande(g.header);
        bande(g.footer);
    }
    bande(corpo.details);
    bande(corpo.pageFooter);
    bande(corpo.reportFooter);
}

} // namespace

// Every heading and caption of the delivered templates prints whole, on
// the page the printing service lays it on (landscape for an "A5" name).
void TestStampaReport::fixedTextsFitTheirPlace()
{
    QStringList tagliati;
    int modelli = 0;
    for (const char* cartella : {"program", "archive"}) {
        const QDir d(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/") + QLatin1String(cartella));
        for (const QFileInfo& fi : d.entryInfoList({QStringLiteral("*.rpt")}, QDir::Files)) {
            const report::ReportTemplate t = report::loadTemplate(fi.filePath());
            ++modelli;
            // The layout has no margins, so its full width is that of the paper and the template's
            // own margins are taken off once, below. A4 upright with 10 mm on each side leaves
            // 21000 - 2000 = 19000 units.
            QPageLayout pagina(t.pageSize, fi.fileName().contains(QLatin1String("A5"))
                                               ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF());
            const double larghezza = pagina.fullRect(QPageLayout::Millimeter).width() * 100.0
                - (t.margins.left() + t.margins.right()) * 100.0;
            testiTagliati(t, t.font, larghezza, fi.fileName(), tagliati);
        }
    }
    // A missing or empty folder yields no templates and so no cut texts; without this lower bound
    // the test would pass having measured nothing.
    QVERIFY(modelli >= 50);
    QVERIFY2(tagliati.isEmpty(), qPrintable(tagliati.join(QLatin1Char('\n'))));
}

// A template that cannot be read as one is named in the box (975), so the
// cook knows which file to replace; no bare code.
void TestStampaReport::damagedTemplateNamed_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QString>("limite");   // "" for a damaged template
    QTest::newRow("not JSON") << QByteArray("Crystal") << "";
    // sound templates asking for more than the program lays out: the
    // limit named, its figure grouped as the language groups it
    QTest::newRow("a band 1e9 mm tall")
        << QByteArray(R"({"mestolixReport": 1, "details": {"height": 1e9}})") << "1.000 millimetri in una misura";
    // The expression is 400,001 characters long, far over the limit of 10,000. It must be refused
    // for its length before deep nesting can exhaust the stack of a recursive parser.
    QTest::newRow("200,000 nested brackets")
        << QByteArray(R"({"mestolixReport": 1, "reportHeader": {"items": [{"type": "field", "value": ")")
               + QByteArray(200000, '(') + "1" + QByteArray(200000, ')') + R"("}]}})"
        << "10.000 caratteri in un'espressione";
    // The outer report holds a sub-report, which holds the next, down to the fifth: one level more
    // than the 4 allowed.
    QTest::newRow("sub-reports five deep")
        << QByteArray(R"({"mestolixReport": 1, "details": {"height": 5, "subreport": )"
                      R"({"data": {"table": "Fornitori"}, "details": {"height": 5, "subreport": )"
                      R"({"data": {"table": "Fornitori"}, "details": {"height": 5, "subreport": )"
                      R"({"data": {"table": "Fornitori"}, "details": {"height": 5, "subreport": )"
                      R"({"data": {"table": "Fornitori"}, "details": {"height": 5, "subreport": )"
                      R"({"data": {"table": "Fornitori"}, "details": {"height": 5}})"
                      R"(}}}}}}}}}})")
        << "4 livelli di sotto-report";
}

void TestStampaReport::damagedTemplateNamed()
{
    QFETCH(QByteArray, testo);
    QFETCH(QString, limite);
    AmbienteStampe a;
    // Makes the table long enough for number 1001 to exist, giving each added entry its "E" text.
    // The entry set next needs two places, one for the figure and one for what it measures.
    for (int i = G().TestiMessaggi.size(); i <= 1001; ++i)
        G().TestiMessaggi << QStringLiteral("E%1").arg(i);
    G().TestiMessaggi[1001] = QStringLiteral("oltre %1 %2. Il modello è:");
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso("danneggiato.pdf");
    const QString modello = a.archivi + "Rovinato.rpt";
    scrivi(modello, testo.constData());

    StampaReport(modello, QStringLiteral("Elenco"));

    QCOMPARE(a.boxes.size(), 1);
    // A damaged file gets message 975 and the path on the same line. A limit gets the filled-in
    // message 1001 with the path on a new line, for example "oltre 1.000 millimetri in una misura.
    // Il modello è:" and then the file.
    if (limite.isEmpty())
        QCOMPARE(a.boxes[0].testo, QStringLiteral("E975 ") + QDir::toNativeSeparators(modello));
    else
        QCOMPARE(a.boxes[0].testo, QStringLiteral("oltre %1. Il modello è:\n").arg(limite) + QDir::toNativeSeparators(modello));
    QCOMPARE(a.boxes[0].stile, 48);
    QVERIFY(!QFile::exists(c.FileDestinazione));
    QVERIFY(!QApplication::overrideCursor());
}

// The engine's own failure at the output says what went wrong in the
// user's language, from the message table, as it stands at that moment.
void TestStampaReport::outputFailureInTheUsersWords()
{
    AmbienteStampe a;
    fornitori(a);
    for (int i = G().TestiMessaggi.size(); i <= 980; ++i)
        G().TestiMessaggi << QStringLiteral("E%1").arg(i);
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    // The folder "manca" is never created, so the template and the data are good and only the
    // output can fail.
    c.FileDestinazione = a.percorso("manca/elenco.pdf");
    const QString cartella = QDir::toNativeSeparators(a.percorso("manca"));
    const QString modello = a.archivi + "ElencoFornitoriSintetico.rpt";

    // The same failure twice, with message 969 changed in between. A text kept from the first
    // print would show Italian in the second. The boxes are emptied on each pass so that one box
    // is expected every time.
    for (const QString& testo : {QStringLiteral("La cartella non esiste:"), QStringLiteral("The folder does not exist:")}) {
        a.boxes.clear();
        G().TestiMessaggi[969] = testo;
        StampaReport(modello, QStringLiteral("Elenco"));
        QCOMPARE(a.boxes.size(), 1);
        QCOMPARE(a.boxes[0].testo, QStringLiteral("E41\nE42\n") + testo + QLatin1Char(' ') + cartella);
    }
}

// The printer set-up with no printer installed tells the user so (974)
// instead of doing nothing.
void TestStampaReport::printerSetupWithoutAPrinter()
{
    AmbienteStampe a;
    for (int i = G().TestiMessaggi.size(); i <= 980; ++i)
        G().TestiMessaggi << QStringLiteral("E%1").arg(i);
    // Without an installed printer Qt sets a QPrinter to PDF output, so the native format means
    // that there is one. The test is then skipped, because it covers only the case without a
    // printer.
    if (ControlloReport::Istanza().Printer()->outputFormat() == QPrinter::NativeFormat)
        QSKIP("this machine has a printer installed");
    ImpostaStampante(nullptr);
    QCOMPARE(a.testi(), QStringList{QStringLiteral("E974")});
    QCOMPARE(a.boxes[0].stile, 48);
    QVERIFY(!QApplication::activeModalWidget());
}

// Supplies main with a QApplication, which the windows and cursors in these tests need. The tests
// defined further down still run, since the class above already declares them as slots.
QTEST_MAIN(TestStampaReport)
#include "tst_stampareport.moc"

void TestStampaReport::archiveFailureNamed_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("modello");   // in the archive folder
    QTest::addColumn<QString>("sql");       // run on the archive first
    QTest::addColumn<QString>("nome");      // what the box names
    // Each language gets both failures: a table dropped from the archive, which a delivered
    // template needs, and a column that never existed, which the template written by the test asks
    // for. The box must name the table alone in one case and table and column in the other.
    for (const char* lingua : supporto::kLingue) {
        QTest::addRow("%s: a table another tool dropped", lingua)
            << lingua << "ElencoProdGiacMag.rpt" << "DROP TABLE T_UnitaMisura" << "T_UnitaMisura";
        QTest::addRow("%s: a field naming a column the archive lacks", lingua)
            << lingua << "Colonna.rpt" << "" << "Fornitori.Sconto";
    }
}

// A print that fails reading the archive says, in the user's language,
// what the archive lacks (the table or the column) and which template asked
// for it, not the report engine's bare code.
void TestStampaReport::archiveFailureNamed()
{
    QFETCH(QString, lingua);
    QFETCH(QString, modello);
    QFETCH(QString, sql);
    QFETCH(QString, nome);
    AmbienteStampe a;
    fornitori(a);
    // Only the language is saved. The loaded texts stay in place, because the expected box is
    // built from them after the print.
    const QString lingueDiPrima = G().Impostazioni.Lingua;
    CaricaTestiVeri(lingua);
    if (!sql.isEmpty())
        a.esegui(sql);
    // Written for both rows, though only the second prints it. Sconto is not a column of
    // Fornitori.
    scrivi(a.archivi + "Colonna.rpt", R"json({"mestolixReport": 1,
      "data": {"table": "Fornitori", "sort": ["Fornitori.Codice"]},
      "details": {"height": 5, "items": [
        {"type": "field", "value": "{Fornitori.Descrizione} & ' ' & {Fornitori.Sconto}"}]}})json");
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso("archivio.pdf");
    const QString percorso = a.archivi + modello;

    StampaReport(percorso, QStringLiteral("Elenco"));
    // Put back before the first check, because a failed QCOMPARE leaves the function at once and
    // the next tests would run in the wrong language.
    G().Impostazioni.Lingua = lingueDiPrima;

    QCOMPARE(a.boxes.size(), 1);
    const QStringList& t = G().TestiMessaggi;
    // The expected text is built from the same table the program reads, so it holds in every
    // language. Nothing is added between message 898 and the name, so that message has to bring
    // its own spacing.
    QCOMPARE(a.boxes[0].testo, t[41] + '\n' + t[42] + '\n' + t[898] + nome + '\n' + t[1070] + ' '
                                   + QDir::toNativeSeparators(percorso));
    QCOMPARE(a.boxes[0].stile, 48);
    QCOMPARE(c.UltimoErrore, int(report::code::DataError));
    QVERIFY(!QFile::exists(c.FileDestinazione));
}
