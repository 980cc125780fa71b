// The engine end to end: a template and a small table, printed to PDF and
// read back as text.

#include "support/Tempi.h"
#include "PdfText.h"
#include "SqliteRunner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "support/GuardiaPipe.h"

#include <QDir>
#include <QTest>

#include <sys/stat.h>

using namespace report;

namespace {

const char* listTemplate = R"json({
 "mestolixReport": 1,
 "title": "Elenco di prova",
 "data": {"table": "Prodotti",
          "joins": [{"kind": "left", "table": "Tipi", "on": [["Prodotti.Tipo", "Tipi.Codice"]]}],
          "filter": "[Prodotti].[Attivo] <> 0",
          "sort": ["Prodotti.Descrizione"]},
 "groups": [{"field": "Prodotti.Tipo", "repeatHeader": true,
   "header": {"height": 7, "items": [{"type": "field", "x": 0, "y": 1, "w": 120, "value": "'Tipo: ' & {Tipi.Descrizione}", "font": {"bold": true}}]},
   "footer": {"height": 7, "items": [
       {"type": "field", "x": 0, "y": 1, "w": 100, "value": "'Totale ' & {Tipi.Descrizione}"},
       {"type": "field", "x": 130, "y": 1, "w": 50, "value": "sum({Prodotti.Costo})", "format": "money", "align": "right"}]}}],
 "reportHeader": {"height": 14, "items": [
   {"type": "text", "x": 0, "y": 0, "h": 7, "text": "Elenco di prova", "font": {"size": 14, "bold": true}},
   {"type": "field", "x": 0, "y": 7, "value": "Company"}]},
 "pageHeader": {"height": 8, "items": [
   {"type": "text", "x": 0, "y": 1, "w": 100, "text": "Descrizione"},
   {"type": "text", "x": 100, "y": 1, "w": 30, "text": "Quantità", "align": "right"},
   {"type": "text", "x": 130, "y": 1, "w": 50, "text": "Importo", "align": "right"},
   {"type": "line", "x": 0, "y": 7}]},
 "details": {"height": 5, "items": [
   {"type": "field", "x": 0, "y": 0, "w": 100, "value": "{Prodotti.Descrizione}"},
   {"type": "field", "x": 100, "y": 0, "w": 30, "value": "{Prodotti.Qta}", "format": "#,##0.000", "align": "right"},
   {"type": "field", "x": 130, "y": 0, "w": 50, "value": "{Prodotti.Costo}", "format": "money", "align": "right"}]},
 "pageFooter": {"height": 6, "items": [
   {"type": "field", "x": 0, "y": 1, "value": "'Pagina ' & PageNumber & ' di ' & TotalPages", "align": "right"}]},
 "reportFooter": {"height": 8, "items": [
   {"type": "text", "x": 0, "y": 2, "w": 60, "text": "Totale generale"},
   {"type": "field", "x": 60, "y": 2, "w": 40, "value": "count() & ' prodotti'"},
   {"type": "field", "x": 130, "y": 2, "w": 50, "value": "sum({Prodotti.Costo})", "format": "money", "align": "right"}]}
})json";

void fillProducts(SqliteRunner& db)
{
    db.exec(QStringLiteral(
        "CREATE TABLE Tipi (Codice TEXT COLLATE JETTEXT, Descrizione TEXT COLLATE JETTEXT);"
        "INSERT INTO Tipi VALUES ('010', 'Carne'), ('020', 'Pesce'), ('030', 'Verdura');"
        "CREATE TABLE Prodotti (Id INTEGER PRIMARY KEY, Descrizione TEXT COLLATE JETTEXT,"
        " Tipo TEXT COLLATE JETTEXT, Qta DOUBLE, Costo DOUBLE, Attivo BIT);"
        "INSERT INTO Prodotti (Descrizione, Tipo, Qta, Costo, Attivo) VALUES"
        " ('Branzino', '020', 2.5, 1000.25, -1), ('Aragosta', '020', 1, 234.25, -1),"
        " ('Cozze', '020', 1.5, 0, -1), ('Zucchine', '030', 3, 99, 0);"));
    QStringList rows;
    for (int i = 1; i <= 120; ++i)
        rows << QStringLiteral("('Carne %1', '010', 0.5, 12.25, -1)").arg(i, 3, 10, QLatin1Char('0'));
    db.exec(QStringLiteral("INSERT INTO Prodotti (Descrizione, Tipo, Qta, Costo, Attivo) VALUES ")
            + rows.join(QLatin1Char(',')));
}

QStringList printToPdf(const ReportTemplate& tpl, ReportRequest request, SqliteRunner& db,
                       const QString& path, int* pages = nullptr)
{
    request.parameters.insert(QStringLiteral("Ditta"), QStringLiteral("Trattoria da Mario"));
    auto doc = generateReport(tpl, request, db.runner());
    if (pages)
        *pages = doc->pageCount();
    doc->writePdf(path);
    return pdfPages(path);
}

// The work of an ordinary print on `db`: every row of `table` read, each
// laid out in a detail band, the pages built.
void printEveryRow(SqliteRunner& db, const QByteArray& table)
{
    const ReportTemplate tpl = parseTemplate(R"({"mestolixReport": 1, "data": {"table": ")" + table
                                             + R"("}, "details": {"height": 5, "items": [{"type": "text", "text": "x"}]}})");
    generateReport(tpl, ReportRequest(), db.runner());
}

// Writes the template at `path`, prints it from `db` and checks that the
// engine refuses it with `expected`, at a cost of no more than `times` an
// ordinary print of every row of `table` from the same `db` (what the
// refused template may do before the refusal is at most what a print does;
// one that reads or builds without end is thousands of times it).
void refusedWithin(const QString& path, const QByteArray& json, SqliteRunner& db, int expected,
                   const QByteArray& table, double times)
{
    ReportRequest r;
    r.templatePath = path;
    {
        QFile f(r.templatePath);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }
    int refused = 0;
    const double cost = supporto::VolteIlRiferimento([&] { printEveryRow(db, table); }, [&] {
        try {
            generateReport(r, db.runner());
        } catch (const ReportError& e) {
            if (e.number() == expected)
                ++refused;
        }
    });
    QCOMPARE(refused, 3);
    QVERIFY2(cost < times, qPrintable(QString::number(cost)));
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listWithGroupsAndPageBreaks();
    void selectionFormula_data();
    void selectionFormula();
    void subReportFollowsItsRow();
    void subReportLinkPatternsPerRow();
    void sortByExpression();
    void tableJoinedTwice();
    void joinWithALiteral();
    void groupsOnExpressions();
    void growingTextPushesTheRowsDown();
    void growingTextPushesWhatIsBelowIt();
    void figuresAreNeverCut();
    void figuresSideBySideStayApart();
    void textLongerThanAPageGoesOn();
    void imagesFromTheWorkFolder();
    void blankRowsOfAForm();
    void orientationOfTheRequest();
    void errors_data();
    void errors();
    void damagedTemplateRefusedAtOnce_data();
    void damagedTemplateRefusedAtOnce();
    void workBeyondTheLimitsRefusedAtOnce_data();
    void workBeyondTheLimitsRefusedAtOnce();
    void otherLimitsNamed_data();
    void otherLimitsNamed();
    void templateNotAFile_data();
    void templateNotAFile();

private:
    QTemporaryDir m_dir;
};

void TestReportEngine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // MESTOLIX_KEEP_TEST_FILES=1 keeps the printed files to look at
    if (qEnvironmentVariableIsSet("MESTOLIX_KEEP_TEST_FILES")) {
        m_dir.setAutoRemove(false);
        qInfo() << "printed files in" << m_dir.path();
    }
}

void TestReportEngine::listWithGroupsAndPageBreaks()
{
    SqliteRunner db;
    fillProducts(db);
    int count = 0;
    const QStringList pages = printToPdf(parseTemplate(listTemplate), {}, db, m_dir.filePath("list.pdf"), &count);
    QCOMPARE(count, 3);
    QCOMPARE(pages.size(), 3);

    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY2(hasLine(pages[i], {"Descrizione", "Quantità", "Importo"}), qPrintable(pages[i]));
        QVERIFY(pages[i].contains(QStringLiteral("Pagina %1 di 3").arg(i + 1)));
    }
    // the title block only on the first page
    QVERIFY(pages[0].contains("Elenco di prova"));
    QVERIFY(pages[0].contains("Trattoria da Mario"));
    QVERIFY(!pages[1].contains("Elenco di prova"));
    // the group header again at the top of the page that continues the group
    QVERIFY(pages[1].contains("Tipo: Carne"));
    QVERIFY(pages[1].indexOf("Tipo: Carne") < pages[1].indexOf("Carne 0"));
    // groups in order, rows sorted inside them, Italian numbers
    QVERIFY(hasLine(pages[0], {"Carne 001", "0,500", "12,25"}));
    QVERIFY(pages[0].indexOf("Carne 001") < pages[0].indexOf("Carne 002"));
    QVERIFY(hasLine(pages[2], {"Totale Carne", "1.470,00"}));
    QVERIFY(hasLine(pages[2], {"Aragosta", "1,000", "234,25"}));
    QVERIFY(pages[2].indexOf("Aragosta") < pages[2].indexOf("Branzino"));
    QVERIFY(hasLine(pages[2], {"Branzino", "2,500", "1.000,25"}));
    QVERIFY(hasLine(pages[2], {"Totale Pesce", "1.234,50"}));
    QVERIFY(hasLine(pages[2], {"Totale generale", "123 prodotti", "2.704,50"}));
    // the template's own filter
    QVERIFY(!pages.join(QString()).contains("Zucchine"));
    // every row once
    QCOMPARE(pages.join(QString()).count(QRegularExpression("Carne \\d{3}")), 120);
}

void TestReportEngine::selectionFormula_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("count");

    QTest::newRow("none: every row") << "" << "2.704,50" << "123 prodotti";
    QTest::newRow("one type") << "{Prodotti.Tipo} = '020'" << "1.234,50" << "3 prodotti";
    QTest::newRow("joined table") << "{Tipi.Descrizione} = 'pesce' and {Prodotti.Costo} > 100"
                                  << "1.234,50" << "2 prodotti";
    QTest::newRow("injection widens nothing") << "{Prodotti.Tipo} = 'x'' or ''1''=''1'" << "0,00" << "0 prodotti";
    QTest::newRow("the template's filter still holds") << "{Prodotti.Descrizione} = 'Zucchine'" << "0,00" << "0 prodotti";
    QTest::newRow("like, lower case on both sides")
        << "LowerCase({Prodotti.Descrizione}) LIKE LowerCase('*CARNE 00*')" << "110,25" << "9 prodotti";
    QTest::newRow("like on a joined table") << "{Tipi.Descrizione} like 'p?sce'" << "1.234,50" << "3 prodotti";
    QTest::newRow("number glued to and") << "{Prodotti.Costo} >=100AND {Prodotti.Tipo} = '020'"
                                         << "1.234,50" << "2 prodotti";
}

void TestReportEngine::selectionFormula()
{
    QFETCH(QString, formula);
    QFETCH(QString, total);
    QFETCH(QString, count);
    SqliteRunner db;
    fillProducts(db);
    ReportRequest r;
    r.selectionFormula = formula;
    const QStringList pages = printToPdf(parseTemplate(listTemplate), r, db, m_dir.filePath("formula.pdf"));
    QVERIFY(!pages.isEmpty());
    QVERIFY2(hasLine(pages.last(), {"Totale generale", count, total}), qPrintable(pages.last()));
    // an empty list still has its headings
    QVERIFY(hasLine(pages.first(), {"Descrizione", "Quantità", "Importo"}));
    QCOMPARE(db.count("Prodotti"), 124);
}

void TestReportEngine::subReportFollowsItsRow()
{
    SqliteRunner db;
    db.exec(QStringLiteral(
        "CREATE TABLE Ricette (Id_Ricetta INTEGER, Descrizione TEXT);"
        "INSERT INTO Ricette VALUES (1, 'Risotto'), (2, 'Brodo'), (3, 'Tiramisu');"
        "CREATE TABLE Ingredienti (Id_Ricetta INTEGER, Posizione INTEGER, Prodotto TEXT, Quantita DOUBLE);"
        "INSERT INTO Ingredienti VALUES (1, 2, 'Burro', 0.05), (1, 1, 'Riso', 0.32),"
        " (3, 1, 'Mascarpone', 0.5);"));
    const char* tpl = R"json({"mestolixReport": 1,
      "data": {"table": "Ricette", "sort": ["Ricette.Id_Ricetta"]},
      "details": [
        {"height": 6, "items": [{"type": "field", "x": 0, "y": 0, "value": "'Ricetta ' & {Ricette.Descrizione}"}]},
        {"subreport": {
           "data": {"table": "Ingredienti", "sort": ["Ingredienti.Posizione"]},
           "link": {"Ingredienti.Id_Ricetta": "{Ricette.Id_Ricetta}"},
           "details": {"height": 5, "items": [
              {"type": "field", "x": 10, "y": 0, "w": 60, "value": "{Ingredienti.Prodotto}"},
              {"type": "field", "x": 70, "y": 0, "w": 30, "value": "{Ingredienti.Quantita}", "format": "0.000", "align": "right"}]},
           "reportFooter": {"height": 5, "items": [
              {"type": "field", "x": 10, "y": 0, "value": "count() & ' ingredienti di ' & {Ricette.Descrizione}"}]}}}]
    })json";
    const QString text = printToPdf(parseTemplate(tpl), {}, db, m_dir.filePath("sub.pdf")).join(QString());
    const QStringList expectedOrder = {"Ricetta Risotto", "Riso", "Burro", "2 ingredienti di Risotto",
                                       "Ricetta Brodo", "0 ingredienti di Brodo",
                                       "Ricetta Tiramisu", "Mascarpone", "1 ingredienti di Tiramisu"};
    int at = -1;
    for (const QString& s : expectedOrder) {
        const int next = text.indexOf(s, at + 1);
        QVERIFY2(next > at, qPrintable(s + " out of place in:\n" + text));
        at = next;
    }
    QVERIFY(hasLine(text, {"Riso", "0,320"}));
    // one query for the recipes and one per recipe
    QCOMPARE(db.queries, 4);
}

// The statement of a sub-report is built once and run for every row: a row
// whose link is empty reads the lines without one ("IS NULL"), and the rows
// after it their own lines again.
void TestReportEngine::subReportLinkPatternsPerRow()
{
    SqliteRunner db;
    db.exec(QStringLiteral(
        "CREATE TABLE Ricette (Id_Ricetta INTEGER, Ordine INTEGER, Descrizione TEXT);"
        "INSERT INTO Ricette VALUES (1, 1, 'Risotto'), (NULL, 2, 'Senza codice'), (3, 3, 'Tiramisu'),"
        " (1, 4, 'Risotto bis');"
        "CREATE TABLE Ingredienti (Id_Ricetta INTEGER, Prodotto TEXT);"
        "INSERT INTO Ingredienti VALUES (1, 'Riso'), (NULL, 'Sale'), (3, 'Mascarpone');"));
    const char* tpl = R"json({"mestolixReport": 1,
      "data": {"table": "Ricette", "sort": ["Ricette.Ordine"]},
      "details": [
        {"height": 6, "items": [{"type": "field", "x": 0, "y": 0, "value": "'Ricetta ' & {Ricette.Descrizione}"}]},
        {"subreport": {
           "data": {"table": "Ingredienti"},
           "link": {"Ingredienti.Id_Ricetta": "{Ricette.Id_Ricetta}"},
           "details": {"height": 5, "items": [
              {"type": "field", "x": 10, "y": 0, "w": 60, "value": "'- ' & {Ingredienti.Prodotto}"}]}}}]
    })json";
    const QString text = printToPdf(parseTemplate(tpl), {}, db, m_dir.filePath("link.pdf")).join(QString());
    const QStringList expectedOrder = {"Ricetta Risotto", "- Riso", "Ricetta Senza codice", "- Sale",
                                       "Ricetta Tiramisu", "- Mascarpone", "Ricetta Risotto bis", "- Riso"};
    int at = -1;
    for (const QString& s : expectedOrder) {
        const int next = text.indexOf(s, at + 1);
        QVERIFY2(next > at, qPrintable(s + " out of place in:\n" + text));
        at = next;
    }
    QCOMPARE(text.count(QStringLiteral("- Sale")), 1);
    QCOMPARE(text.count(QStringLiteral("- Riso")), 2);
}

// Names that are either a company or a person, in the order a reader
// expects them: by the name shown, without regard to case or accents,
// inside the groups.
void TestReportEngine::sortByExpression()
{
    SqliteRunner db;
    db.exec(QStringLiteral(
        "CREATE TABLE R (Gruppo INTEGER, Ditta TEXT, Cognome TEXT);"
        "INSERT INTO R VALUES (1, 'Zeta srl', NULL), (1, NULL, 'alfa'), (1, 'Beta spa', NULL),"
        " (1, NULL, 'Èlite'), (0, 'Zucca', NULL), (0, NULL, 'Abete');"));
    const char* tpl = R"json({"mestolixReport": 1,
      "data": {"table": "R", "sort": [{"value": "nz({R.Ditta}, {R.Cognome})"}]},
      "groups": [{"field": "R.Gruppo", "descending": true}],
      "details": {"height": 5, "items": [{"type": "field", "value": "'> ' & nz({R.Ditta}, {R.Cognome})"}]}})json";
    const QString text = printToPdf(parseTemplate(tpl), {}, db, m_dir.filePath("sort.pdf")).join(QString());
    QStringList names;
    for (const auto& m : QRegularExpression("> (\\S+)").globalMatch(text))
        names << m.captured(1);
    QCOMPARE(names, (QStringList{"alfa", "Beta", "Èlite", "Zeta", "Abete", "Zucca"}));
    // the database sorts only by the group (and gives no more rows than a
    // report may read)
    QVERIFY2(db.lastSql.endsWith(QStringLiteral("ORDER BY [R].[Gruppo] DESC LIMIT %1").arg(MaxReportRows + 1)),
             qPrintable(db.lastSql));
}

// Purchase and recipe unit of a product: one table of units read twice,
// each time under a name of its own, the formula naming either.
void TestReportEngine::tableJoinedTwice()
{
    SqliteRunner db;
    db.exec(QStringLiteral(
        "CREATE TABLE UM (Id INTEGER, Sigla TEXT COLLATE JETTEXT);"
        "INSERT INTO UM VALUES (1, 'kg'), (2, 'g'), (3, 'cf');"
        "CREATE TABLE P (Nome TEXT, UmAcq INTEGER, UmRic INTEGER);"
        "INSERT INTO P VALUES ('Farina', 1, 2), ('Uova', 3, NULL), ('Burro', 1, 2);"));
    const char* tpl = R"json({"mestolixReport": 1,
      "data": {"table": "P", "as": "Prod",
               "joins": [{"kind": "left", "table": "UM", "as": "Acquisto", "on": [["Prod.UmAcq", "Acquisto.Id"]]},
                         {"kind": "left", "table": "UM", "as": "Ricetta", "on": [["Prod.UmRic", "Ricetta.Id"]]}],
               "sort": ["Prod.Nome"]},
      "details": {"height": 5, "items": [
        {"type": "field", "x": 0, "w": 40, "value": "{Prod.Nome}"},
        {"type": "field", "x": 40, "w": 40, "value": "'acq ' & {Acquisto.Sigla}"},
        {"type": "field", "x": 80, "w": 40, "value": "'ric ' & nz({Ricetta.Sigla}, '-')"}]}})json";
    QString text = printToPdf(parseTemplate(tpl), {}, db, m_dir.filePath("twice.pdf")).join(QString());
    QVERIFY2(hasLine(text, {"Burro", "acq kg", "ric g"}), qPrintable(text));
    QVERIFY(hasLine(text, {"Farina", "acq kg", "ric g"}));
    // a product without a recipe unit is still listed
    QVERIFY(hasLine(text, {"Uova", "acq cf", "ric -"}));

    ReportRequest r;
    r.selectionFormula = QStringLiteral("{Ricetta.Sigla} = 'G' and {Prod.Nome} <> 'Burro'");
    text = printToPdf(parseTemplate(tpl), r, db, m_dir.filePath("twice2.pdf")).join(QString());
    QVERIFY(text.contains("Farina"));
    QVERIFY(!text.contains("Burro"));
    QVERIFY(!text.contains("Uova"));
    // the table itself is not a name the fields use
    r.selectionFormula = QStringLiteral("{UM.Sigla} = 'g'");
    try {
        printToPdf(parseTemplate(tpl), r, db, m_dir.filePath("twice3.pdf"));
        QFAIL("the formula was accepted");
    } catch (const ReportError& e) {
        QCOMPARE(e.number(), int(code::FormulaField));
    }
}

// A lookup table that holds several kinds of codes: the join picks the
// kind with a fixed value, so no row is doubled and none is lost.
void TestReportEngine::joinWithALiteral()
{
    SqliteRunner db;
    db.exec(QStringLiteral(
        "CREATE TABLE Codici (Tipo TEXT, Numero INTEGER, Codice TEXT, Descrizione TEXT);"
        "INSERT INTO Codici VALUES ('REG', 1, '01', 'Piemonte'), ('STA', 1, '01', 'Estate'),"
        " ('REG', 0, '01', 'Vecchia'), ('STA', 1, '02', 'Inverno'), ('REG', 1, '02', 'Lazio');"
        "CREATE TABLE Ric (Nome TEXT, Regione TEXT, Stagione TEXT);"
        "INSERT INTO Ric VALUES ('Bagna cauda', '01', '02'), ('Carbonara', '02', NULL), ('Mistero', '09', '01');"));
    const char* tpl = R"json({"mestolixReport": 1,
      "data": {"table": "Ric",
               "joins": [{"kind": "left", "table": "Codici", "as": "Reg",
                          "on": [["Ric.Regione", "Reg.Codice"], ["Reg.Tipo", "'REG'"], ["Reg.Numero", 1]]},
                         {"kind": "left", "table": "Codici", "as": "Sta",
                          "on": [["Sta.Codice", "Ric.Stagione"], ["'STA'", "Sta.Tipo"]]}],
               "sort": ["Ric.Nome"]},
      "details": {"height": 5, "items": [
        {"type": "field", "x": 0, "w": 50, "value": "{Ric.Nome}"},
        {"type": "field", "x": 50, "w": 50, "value": "'reg ' & nz({Reg.Descrizione}, '-')"},
        {"type": "field", "x": 100, "w": 50, "value": "'sta ' & nz({Sta.Descrizione}, '-')"}]},
      "reportFooter": {"height": 5, "items": [{"type": "field", "value": "count() & ' ricette'"}]}})json";
    const QString text = printToPdf(parseTemplate(tpl), {}, db, m_dir.filePath("literal.pdf")).join(QString());
    QVERIFY2(hasLine(text, {"Bagna cauda", "reg Piemonte", "sta Inverno"}), qPrintable(text));
    QVERIFY(hasLine(text, {"Carbonara", "reg Lazio", "sta -"}));
    QVERIFY(hasLine(text, {"Mistero", "reg -", "sta Estate"}));
    QVERIFY(text.contains("3 ricette"));
    QVERIFY(!text.contains("Vecchia"));
    // the fixed values travel as parameters
    QVERIFY(!db.lastSql.contains("REG"));
    QVERIFY(!db.lastSql.contains("STA"));
}

// Groups on what a row's values give: the month of a date, a first letter.
void TestReportEngine::groupsOnExpressions()
{
    SqliteRunner db;
    db.exec(QStringLiteral(
        "CREATE TABLE Prev (Data DATETIME, Cliente TEXT, Totale DOUBLE);"
        "INSERT INTO Prev VALUES ('2024-03-05', 'bianchi', 100), ('2024-01-20', 'Rossi', 50),"
        " ('2024-03-28T18:30:00', 'Bruni', 25), ('2024-01-02', 'Àlberti', 10), ('2024-03-01', 'Rota', 5);"));
    const char* tpl = R"json({"mestolixReport": 1,
      "data": {"table": "Prev", "sort": ["Prev.Data"]},
      "groups": [
        {"value": "month({Prev.Data})",
         "header": {"height": 6, "items": [{"type": "field", "value": "'Mese ' & month({Prev.Data})"}]},
         "footer": {"height": 6, "items": [{"type": "field", "value": "'Totale mese ' & sum({Prev.Totale})"}]}},
        {"value": "upper(left({Prev.Cliente}, 1))",
         "header": {"height": 6, "items": [{"type": "field", "value": "'Lettera ' & upper(left({Prev.Cliente}, 1))"}]}}],
      "details": {"height": 5, "items": [{"type": "field", "x": 10, "value": "'> ' & {Prev.Cliente}"}]}})json";
    const QString text = printToPdf(parseTemplate(tpl), {}, db, m_dir.filePath("groups.pdf")).join(QString());
    const QStringList expectedOrder = {"Mese 1", "Lettera À", "> Àlberti", "Lettera R", "> Rossi", "Totale mese 60",
                                       "Mese 3", "Lettera B", "> bianchi", "> Bruni", "Lettera R", "> Rota",
                                       "Totale mese 130"};
    int at = -1;
    for (const QString& s : expectedOrder) {
        const int next = text.indexOf(s, at + 1);
        QVERIFY2(next > at, qPrintable(s + " out of place in:\n" + text));
        at = next;
    }
    QCOMPARE(text.count("Mese "), 2);
    QCOMPARE(text.count("Lettera "), 4);
    // the database does not order by a column the groups do not use
    QVERIFY(!db.lastSql.contains("ORDER BY"));
}

void TestReportEngine::growingTextPushesTheRowsDown()
{
    SqliteRunner db;
    QString longNote;
    for (int i = 1; i <= 60; ++i)
        longNote += QStringLiteral("parola%1 ").arg(i);
    db.exec(QStringLiteral("CREATE TABLE N (K INTEGER, Testo TEXT, Nota TEXT);"
                           "INSERT INTO N VALUES (1, 'Primo', '%1'), (2, 'Secondo', 'breve');").arg(longNote));
    const char* tpl = R"json({"mestolixReport": 1, "data": {"table": "N", "sort": ["N.K"]},
      "details": {"height": 5, "items": [
         {"type": "field", "x": 0, "y": 0, "w": 30, "value": "{N.Testo}", "valign": "top"},
         {"type": "field", "x": 40, "y": 0, "w": 60, "h": 5, "value": "{N.Nota}", "grow": true}]}})json";
    const QString text = printToPdf(parseTemplate(tpl), {}, db, m_dir.filePath("grow.pdf")).join(QString());
    QVERIFY(text.contains("parola1 "));
    QVERIFY(text.contains("parola60"));
    const QStringList lines = text.split('\n');
    int lastWordLine = -1, nextRowLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("parola60")) lastWordLine = i;
        if (lines[i].contains("Secondo")) nextRowLine = i;
    }
    QVERIFY(lastWordLine > 0);
    QVERIFY2(nextRowLine > lastWordLine, qPrintable(text));
}

// A long name at the top of its band takes the lines it needs: the items
// under it move down (nothing is drawn over it), the one beside it stays.
void TestReportEngine::growingTextPushesWhatIsBelowIt()
{
    SqliteRunner db;
    db.exec("CREATE TABLE R (K INTEGER, Nome TEXT);"
            "INSERT INTO R VALUES (1, 'Filetto di manzo in crosta di pane alle erbe aromatiche con salsa "
            "al vino rosso e patate novelle al rosmarino'), (2, 'Pane');");
    const char* tpl = R"json({"mestolixReport": 1, "data": {"table": "R", "sort": ["R.K"]},
      "details": {"height": 16, "items": [
         {"type": "field", "x": 0, "y": 0, "w": 80, "h": 6, "value": "{R.Nome}", "wrap": true, "grow": true,
          "font": {"size": 14}},
         {"type": "text", "x": 100, "y": 0, "w": 40, "h": 5, "text": "accanto"},
         {"type": "field", "x": 0, "y": 7, "w": 80, "h": 4, "value": "'Portata di ' & {R.K}"},
         {"type": "line", "x": 0, "y": 14, "w": 80, "h": 0}]}})json";
    const QString pdf = m_dir.filePath("pushed.pdf");
    const QString text = printToPdf(parseTemplate(tpl), {}, db, pdf).join(QString());
    const QStringList lines = text.split('\n');
    auto lineOf = [&](const QString& s) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(s))
                return i;
        return -1;
    };
    // the whole name, every line of it above the caption that follows it
    QVERIFY2(text.contains("rosmarino") && text.contains("Filetto"), qPrintable(text));
    QVERIFY2(lineOf("rosmarino") < lineOf("Portata di 1"), qPrintable(text));
    QVERIFY2(lineOf("rosmarino") > lineOf("Filetto") + 1, qPrintable(text));
    QCOMPARE(lineOf("accanto"), lineOf("Filetto"));
    QVERIFY(lineOf("Portata di 1") < lineOf("Pane"));
    // no name line shares its place with the caption (read from the text
    // layer: nothing printed over it)
    QVERIFY(!lines[lineOf("Portata di 1")].contains("rosmarino"));
}

// A method text longer than a page goes on over the next pages, cut between
// its lines: every word printed once, under the page header, above the footer.
// A figure wider than its box is printed whole in a smaller font, inside
// the box: cut, it would read as another number. A figure that wraps stays
// on one line; a name is still cut with "…".
void TestReportEngine::figuresAreNeverCut()
{
    SqliteRunner db;
    db.exec("CREATE TABLE F (K INTEGER, Cifra DOUBLE, Resa DOUBLE, Nome TEXT);"
            "INSERT INTO F VALUES (1, 2000000001, 0.123456789, 'Filetto di manzo in crosta di pane alle erbe');");
    const char* tpl = R"json({"mestolixReport": 1, "data": {"table": "F", "sort": ["F.K"]},
      "details": {"height": 30, "items": [
         {"type": "field", "x": 0, "y": 0, "w": 12, "h": 5, "value": "{F.Cifra}", "format": "#,##0.00", "align": "right"},
         {"type": "text", "x": 13, "y": 0, "w": 20, "h": 5, "text": "dopo1"},
         {"type": "field", "x": 0, "y": 6, "w": 25, "h": 5, "value": "'Costo totale ' & format({F.Cifra}, '#,##0.00')"},
         {"type": "text", "x": 26, "y": 6, "w": 20, "h": 5, "text": "dopo2"},
         {"type": "field", "x": 0, "y": 12, "w": 6, "h": 5, "value": "{F.Resa}", "align": "right", "wrap": true, "grow": true},
         {"type": "text", "x": 7, "y": 12, "w": 20, "h": 5, "text": "dopo3"},
         {"type": "field", "x": 0, "y": 18, "w": 25, "h": 5, "value": "{F.Nome}"},
         {"type": "text", "x": 26, "y": 18, "w": 20, "h": 5, "text": "dopo4"},
         {"type": "field", "x": 0, "y": 24, "w": 34, "h": 5, "value": "'Totale della ricetta per il pranzo di nozze degli sposi ' & format({F.Cifra}, '#,##0.00')"},
         {"type": "text", "x": 35, "y": 24, "w": 20, "h": 5, "text": "dopo5"}]}})json";
    const QString text = printToPdf(parseTemplate(tpl), {}, db, m_dir.filePath("figures.pdf")).join(QString());
    QVERIFY2(hasLine(text, {"2.000.000.001,00", "dopo1"}), qPrintable(text));
    QVERIFY2(hasLine(text, {"Costo", "totale", "2.000.000.001,00", "dopo2"}), qPrintable(text));
    QVERIFY2(hasLine(text, {"0,123456789", "dopo3"}), qPrintable(text));
    // a name keeps its beginning and shows it is cut
    QVERIFY2(text.contains(QStringLiteral("Filetto di")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("alle erbe")), qPrintable(text));
    QVERIFY2(hasLine(text, {QStringLiteral("\u2026"), "dopo4"}), qPrintable(text));
    // a caption too long to shrink loses its beginning, never the figure
    QVERIFY2(QRegularExpression(QStringLiteral("\u2026[^\\n]* 2\\.000\\.000\\.001,00\\s+dopo5")).match(text).hasMatch(),
             qPrintable(text));
}

// Two figures each filling its box all but a sliver, right-aligned in boxes
// side by side, still read as two numbers: each keeps a blank from the box
// before it, as a figure made smaller does.
void TestReportEngine::figuresSideBySideStayApart()
{
    // the engine's font of 9 points, measured in millimetres
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(std::lround(9 * 2540.0 / 72.0)));
    font.setKerning(false);
    const double figure = QFontMetricsF(font).horizontalAdvance(QStringLiteral("999.999.999,00")) / 100.0;
    const QString w = QString::number(figure + 0.1, 'f', 2);
    SqliteRunner db;
    db.exec("CREATE TABLE F (K INTEGER, A DOUBLE, B DOUBLE);"
            "INSERT INTO F VALUES (1, 999999999, 888888888);");
    const QString tpl = QStringLiteral(R"json({"mestolixReport": 1, "data": {"table": "F", "sort": ["F.K"]},
      "font": {"family": "DejaVu Sans", "size": 9},
      "details": {"height": 6, "items": [
         {"type": "field", "x": 0, "y": 0, "w": %1, "h": 5, "value": "{F.A}", "format": "#,##0.00", "align": "right"},
         {"type": "field", "x": %1, "y": 0, "w": %1, "h": 5, "value": "{F.B}", "format": "#,##0.00", "align": "right"}]}})json")
                            .arg(w);
    const QString text =
        printToPdf(parseTemplate(tpl.toUtf8()), {}, db, m_dir.filePath("apart.pdf")).join(QString());
    QVERIFY2(hasLine(text, {"999.999.999,00", "888.888.888,00"}), qPrintable(text));
}

void TestReportEngine::textLongerThanAPageGoesOn()
{
    SqliteRunner db;
    QStringList words;
    for (int i = 1; i <= 1500; ++i)
        words << QStringLiteral("w%1").arg(i);
    db.exec(QStringLiteral("CREATE TABLE E (K INTEGER, Testo TEXT);"
                           "INSERT INTO E VALUES (1, '%1'), (2, 'dopo');").arg(words.join(' ')));
    const char* tpl = R"json({"mestolixReport": 1, "data": {"table": "E", "sort": ["E.K"]},
      "pageHeader": {"height": 8, "items": [{"type": "text", "text": "Esecuzione"}]},
      "details": {"height": 6, "items": [
         {"type": "field", "x": 0, "y": 0, "w": 120, "h": 6, "value": "{E.Testo}", "grow": true, "font": {"size": 11}}]},
      "pageFooter": {"height": 6, "items": [{"type": "field", "value": "'Fine pagina ' & PageNumber"}]}})json";
    int count = 0;
    const QStringList pages = printToPdf(parseTemplate(tpl), {}, db, m_dir.filePath("long.pdf"), &count);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    QCOMPARE(pages.size(), count);
    const QString all = pages.join(QString());
    for (const QString& w : words)
        QVERIFY2(all.count(QRegularExpression("\\b" + w + "\\b")) == 1, qPrintable(w));
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = pages[i].trimmed();
        QVERIFY(page.startsWith("Esecuzione"));
        QVERIFY(page.endsWith(QStringLiteral("Fine pagina %1").arg(i + 1)));
    }
    QVERIFY(all.indexOf("w1500") < all.indexOf("dopo"));
    QVERIFY(pages[1].indexOf("Esecuzione") < pages[1].indexOf(QRegularExpression("w\\d+")));
}

void TestReportEngine::imagesFromTheWorkFolder()
{
    QImage red(100, 50, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(m_dir.filePath("foto.png")));
    const char* tpl = R"json({"mestolixReport": 1, "page": {"margins": [10, 10, 10, 10]},
      "reportHeader": {"height": 60, "items": [
         {"type": "image", "x": 10, "y": 10, "w": 40, "h": 20, "file": "${WORK}/foto.png", "keepAspect": false},
         {"type": "image", "x": 100, "y": 10, "w": 40, "h": 20, "file": "${WORK}/manca.png"},
         {"type": "box", "x": 0, "y": 40, "w": 20, "h": 10, "fill": "#0000ff", "pen": 0}]}})json";
    ReportRequest r;
    r.folders.insert(QStringLiteral("WORK"), m_dir.path());
    auto doc = generateReport(parseTemplate(tpl), r, {});
    const QImage page = doc->renderPage(0, 2.0);   // 2 pixels a millimetre
    QCOMPARE(page.size(), QSize(420, 594));
    QCOMPARE(page.pixelColor(2 * 40, 2 * 30), QColor(Qt::red));      // inside the picture
    QCOMPARE(page.pixelColor(2 * 18, 2 * 30), QColor(Qt::white));    // left of it
    QCOMPARE(page.pixelColor(2 * 130, 2 * 30), QColor(Qt::white));   // the missing picture draws nothing
    QCOMPARE(page.pixelColor(2 * 20, 2 * 55), QColor(Qt::blue));     // the filled box
}

void TestReportEngine::blankRowsOfAForm()
{
    const char* tpl = R"json({"mestolixReport": 1,
      "reportHeader": {"height": 10, "items": [{"type": "text", "x": 0, "y": 1, "text": "Registro"}]},
      "pageHeader": {"height": 8, "items": [{"type": "text", "x": 0, "y": 1, "text": "Data  Impresa  Firma"}]},
      "reportFooter": {"height": 10, "repeat": 70, "items": [
         {"type": "field", "x": 0, "y": 2, "value": "'riga'"}]},
      "pageFooter": {"height": 6, "items": [{"type": "field", "x": 0, "y": 0, "value": "'Pagina ' & PageNumber"}]}})json";
    SqliteRunner db;
    const QStringList pages = printToPdf(parseTemplate(tpl), {}, db, m_dir.filePath("form.pdf"));
    QCOMPARE(pages.join(QString()).count("riga"), 70);
    QVERIFY(pages.size() >= 3);
    for (const QString& p : pages)
        QVERIFY(hasLine(p, {"Data", "Impresa", "Firma"}));
    QVERIFY(pages[0].indexOf("Registro") < pages[0].indexOf("Impresa"));
    QVERIFY(pages[0].indexOf("Impresa") < pages[0].indexOf("riga"));
    QCOMPARE(db.queries, 0);
}

void TestReportEngine::orientationOfTheRequest()
{
    const char* tpl = R"json({"mestolixReport": 1, "page": {"size": "A4", "orientation": "portrait"},
      "reportHeader": {"height": 10, "items": [{"type": "text", "text": "Scheda"}]}})json";
    SqliteRunner db;
    ReportRequest r;
    printToPdf(parseTemplate(tpl), r, db, m_dir.filePath("portrait.pdf"));
    QSizeF size = pdfPageSize(m_dir.filePath("portrait.pdf"));
    QVERIFY2(size.height() > size.width(), qPrintable(QString::number(size.width())));
    r.orientation = QPageLayout::Landscape;
    printToPdf(parseTemplate(tpl), r, db, m_dir.filePath("landscape.pdf"));
    size = pdfPageSize(m_dir.filePath("landscape.pdf"));
    QVERIFY(qAbs(size.width() - 841.89) < 1 && qAbs(size.height() - 595.28) < 1);
}

void TestReportEngine::errors_data()
{
    QTest::addColumn<QString>("templateText");   // empty: no file at all
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("error");

    const QString ok = QString::fromUtf8(listTemplate);
    QTest::newRow("no template") << QString() << QString() << int(code::TemplateNotFound);
    QTest::newRow("not JSON") << "Crystal" << QString() << int(code::TemplateInvalid);
    QTest::newRow("JSON of something else") << "{\"a\": 1}" << QString() << int(code::TemplateInvalid);
    QTest::newRow("misspelt key") << "{\"mestolixReport\": 1, \"detail\": {}}" << QString() << int(code::TemplateInvalid);
    QTest::newRow("bad expression") << "{\"mestolixReport\": 1, \"reportHeader\": {\"items\": [{\"type\": \"field\", \"value\": \"sum(\"}]}}"
                                    << QString() << int(code::ExpressionSyntax);
    QTest::newRow("field of a table it does not read")
        << "{\"mestolixReport\": 1, \"data\": {\"table\": \"Tipi\"}, \"details\": {\"items\": [{\"type\": \"field\", \"value\": \"{Prodotti.Costo}\"}]}}"
        << QString() << int(code::TemplateInvalid);
    QTest::newRow("column the table lacks")
        << "{\"mestolixReport\": 1, \"data\": {\"table\": \"Tipi\"}, \"details\": {\"items\": [{\"type\": \"field\", \"value\": \"{Tipi.Colore}\"}]}}"
        << QString() << int(code::DataError);
    QTest::newRow("unparsable formula") << ok << "{Prodotti.Tipo} = " << int(code::FormulaSyntax);
    QTest::newRow("formula on another table") << ok << "{Ricette.Id_Ricetta} = 1" << int(code::FormulaField);
    QTest::newRow("formula for a report without data")
        << "{\"mestolixReport\": 1}" << "{Prodotti.Tipo} = '010'" << int(code::FormulaField);
    const QString dati = "{\"mestolixReport\": 1, \"data\": {\"table\": \"Prodotti\", \"joins\": [%1]}}";
    QTest::newRow("one table joined twice under one name")
        << dati.arg("{\"table\": \"Tipi\", \"on\": [[\"Prodotti.Tipo\", \"Tipi.Codice\"]]},"
                    "{\"table\": \"Tipi\", \"on\": [[\"Prodotti.Tipo\", \"Tipi.Codice\"]]}")
        << QString() << int(code::TemplateInvalid);
    QTest::newRow("a join on two values")
        << dati.arg("{\"table\": \"Tipi\", \"on\": [[\"'a'\", 1]]}") << QString() << int(code::TemplateInvalid);
    QTest::newRow("a join value with a lone quote")
        << dati.arg("{\"table\": \"Tipi\", \"on\": [[\"Tipi.Codice\", \"'a'b'\"]]}") << QString()
        << int(code::TemplateInvalid);
    QTest::newRow("an alias that is no name")
        << dati.arg("{\"table\": \"Tipi\", \"as\": \"T]; DROP\", \"on\": [[\"Prodotti.Tipo\", \"T.Codice\"]]}")
        << QString() << int(code::TemplateInvalid);
    QTest::newRow("a group with both a field and a value")
        << "{\"mestolixReport\": 1, \"data\": {\"table\": \"Prodotti\"}, \"groups\": [{\"field\": \"Prodotti.Tipo\","
           " \"value\": \"{Prodotti.Tipo}\"}]}"
        << QString() << int(code::TemplateInvalid);
    QTest::newRow("a group on a bad expression")
        << "{\"mestolixReport\": 1, \"data\": {\"table\": \"Prodotti\"}, \"groups\": [{\"value\": \"month(\"}]}"
        << QString() << int(code::ExpressionSyntax);
}

void TestReportEngine::errors()
{
    QFETCH(QString, templateText);
    QFETCH(QString, formula);
    QFETCH(int, error);
    SqliteRunner db;
    fillProducts(db);
    ReportRequest r;
    r.templatePath = m_dir.filePath("errore.rpt");
    QFile::remove(r.templatePath);
    if (!templateText.isEmpty()) {
        QFile f(r.templatePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(templateText.toUtf8());
    }
    r.selectionFormula = formula;
    try {
        generateReport(r, db.runner());
        QFAIL("no error");
    } catch (const ReportError& e) {
        QCOMPARE(e.number(), error);
    }
    // a formula that is refused reads nothing
    if (error == code::FormulaSyntax || error == code::FormulaField)
        QCOMPARE(db.queries, 0);
}

// A template whose sizes no paper has (refused by the limit it passes), a
// damaged one, or one whose layout would fill more pages than any archive's
// list, is refused at once, for less than an ordinary print costs, before
// it takes the memory of millions of pages.
void TestReportEngine::damagedTemplateRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("error");
    const QByteArray testo = R"("items": [{"type": "text", "text": "x"}])";
    QTest::newRow("a band 1e9 mm tall") << QByteArray(R"({"mestolixReport": 1, "details": {"height": 1e9, )" + testo + "}}") << int(code::TooLargeMeasure);
    QTest::newRow("a text 1e300 mm from the left")
        << QByteArray(R"({"mestolixReport": 1, "reportHeader": {"height": 5, "items": [{"type": "text", "x": 1e300, "text": "x"}]}})") << int(code::TooLargeMeasure);
    QTest::newRow("a text 1e9 mm wide")
        << QByteArray(R"({"mestolixReport": 1, "reportHeader": {"height": 5, "items": [{"type": "text", "w": 1e9, "text": "x"}]}})") << int(code::TooLargeMeasure);
    QTest::newRow("a font of 1e9 points")
        << QByteArray(R"({"mestolixReport": 1, "font": {"size": 1e9}})") << int(code::TooLargeFont);
    QTest::newRow("a pen 1e6 mm thick")
        << QByteArray(R"({"mestolixReport": 1, "reportHeader": {"height": 5, "items": [{"type": "line", "pen": 1e6}]}})") << int(code::TooThickPen);
    QTest::newRow("margins of 1e9 mm")
        << QByteArray(R"({"mestolixReport": 1, "page": {"margins": [1e9, 1e9, 1e9, 1e9]}})") << int(code::TooLargeMeasure);
    QTest::newRow("margins that are no numbers")
        << QByteArray(R"({"mestolixReport": 1, "page": {"margins": ["a", 1, 1, 1]}})") << int(code::TemplateInvalid);
    // Sub-reports five deep, each reading the products.
    QByteArray annidato = R"({"data": {"table": "Prodotti"}, "details": {"height": 5, )" + testo + "}}";
    for (int i = 0; i < 5; ++i)
        annidato = R"({"data": {"table": "Prodotti"}, "details": {"height": 5, "subreport": )" + annidato + "}}";
    QTest::newRow("sub-reports five deep")
        << QByteArray(R"({"mestolixReport": 1, "details": {"height": 5, "subreport": )" + annidato + "}}")
        << int(code::TooDeepSubreports);
    // Bands of a metre, each a thousand times: tens of thousands of pages.
    QByteArrayList metri;
    for (int i = 0; i < 8; ++i)
        metri << R"({"height": 1000, "repeat": 1000, )" + testo + "}";
    QTest::newRow("more pages than any list")
        << QByteArray(R"({"mestolixReport": 1, "reportFooter": [)" + metri.join(',') + "]}")
        << int(code::TooManyPages);
}

void TestReportEngine::damagedTemplateRefusedAtOnce()
{
    QFETCH(QByteArray, json);
    QFETCH(int, error);
    SqliteRunner db;
    fillProducts(db);
    refusedWithin(m_dir.filePath("danneggiato.rpt"), json, db, error, "Prodotti", 20);
}

// Templates within every limit of their file whose print would read,
// build or lay out without end (millions of rows from a table read inside
// itself, billions from a table joined to itself, a row of megabytes of
// growing text) are refused as damaged as soon as they pass what a print
// may build, at the cost of an ordinary print, before the memory of it is
// taken.
void TestReportEngine::workBeyondTheLimitsRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("limit");       // the code of the limit it passes
    const QByteArray riga = R"("details": {"height": 5, "items": [{"type": "field", "value": "{L3.Italiano}"}]})";
    const QByteArray sub = R"({"data": {"table": "Lingue", "as": "L2"}, "details": {"height": 5, "subreport": )"
        R"({"data": {"table": "Lingue", "as": "L3"}, )" + riga + "}}}";
    QTest::newRow("two sub-reports without a link, one inside the other")
        << QByteArray(R"({"mestolixReport": 1, "data": {"table": "Lingue"}, "details": {"height": 5, "subreport": )")
               + sub + "}}" << int(code::TooManyBands);
    QTest::newRow("the same under a report without data")
        << QByteArray(R"({"mestolixReport": 1, "reportHeader": {"height": 5, "subreport": )") + sub + "}}" << int(code::TooManyBands);
    const QByteArray treVolte =
        R"({"mestolixReport": 1, "data": {"table": "Lingue", "joins": [)"
        R"({"kind": "inner", "table": "Lingue", "as": "L2", "on": [["L2.Chiave", "L2.Chiave"]]},)"
        R"({"kind": "inner", "table": "Lingue", "as": "L3", "on": [["L3.Chiave", "L3.Chiave"]]}])";
    QTest::newRow("a table joined to itself twice")
        << treVolte + "}, " + riga + "}" << int(code::TooManyRows);
    QTest::newRow("a table joined to itself twice, sorted")
        << treVolte + R"(, "sort": ["L3.Italiano", "Lingue.English"]}, )" + riga + "}" << int(code::TooManyRows);
    QByteArrayList campi;
    for (int i = 0; i < 412; ++i)
        campi << R"({"type": "text", "y": )" + QByteArray::number(i * 2) + R"(, "h": 2, "wrap": true, "grow": true, "text": ")"
                + QByteArray(9999, 'x') + "\"}";
    QTest::newRow("412 growing texts of 9,999 characters on one row")
        << QByteArray(R"({"mestolixReport": 1, "reportHeader": {"height": 1000, "items": [)") + campi.join(',') + "]}}"
        << int(code::TooManyBandCharacters);
}

void TestReportEngine::workBeyondTheLimitsRefusedAtOnce()
{
    QFETCH(QByteArray, json);
    QFETCH(int, limit);
    QVERIFY(json.size() < MaxTemplateBytes);
    SqliteRunner db;
    // a table of captions as large as the program's own
    db.exec(QStringLiteral("CREATE TABLE Lingue (Chiave TEXT COLLATE JETTEXT, Italiano TEXT COLLATE JETTEXT,"
                           " English TEXT COLLATE JETTEXT)"));
    QStringList righe;
    for (int i = 0; i < 1250; ++i)
        righe << QStringLiteral("('Finestra.Voce_%1.C', 'Voce numero %1 della finestra', 'Item number %1 of the window')")
                     .arg(i);
    db.exec(QStringLiteral("INSERT INTO Lingue VALUES ") + righe.join(QLatin1Char(',')));
    // a sound template: the limit it passed, not a damaged one. The refusal
    // may read up to the 200,000 rows a report holds, 160 times the table a
    // print lays out (213 times its print seen under the memory checks on a
    // loaded machine); a join read to its end, 1250 cubed rows, is millions.
    refusedWithin(m_dir.filePath("lavoro.rpt"), json, db, limit, "Lingue", 2000);
}

// A limit no layout above reaches first, told by its own code: a linked
// sub-report run for each of 50,001 rows.
void TestReportEngine::otherLimitsNamed_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("limit");
    QTest::newRow("a linked sub-report for each of 50,001 rows")
        << QByteArray(R"({"mestolixReport": 1, "data": {"table": "Tanti"}, "details": {"height": 1, "subreport": )"
                      R"({"data": {"table": "Altri"}, "link": {"Altri.Id": "{Tanti.Id}"}, "details": {"height": 1}}}})")
        << int(code::TooManySubreports);
}

void TestReportEngine::otherLimitsNamed()
{
    QFETCH(QByteArray, json);
    QFETCH(int, limit);
    SqliteRunner db;
    db.exec(QStringLiteral("CREATE TABLE Tanti (Id INTEGER PRIMARY KEY); CREATE TABLE Altri (Id INTEGER PRIMARY KEY);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50001) "
                           "INSERT INTO Tanti SELECT i FROM n"));
    refusedWithin(m_dir.filePath("limite.rpt"), json, db, limit, "Tanti", 100);
}

// Templates lie in a folder that may be shared: what stands at a template's
// path and is no plain file of a template's size is never waited on (a pipe)
// nor read (a file larger than any template; a sound template at its start).
void TestReportEngine::templateNotAFile_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("error");
    QTest::newRow("pipe") << "pipe" << int(code::TemplateNotFound);
    QTest::newRow("link to a pipe") << "link to pipe" << int(code::TemplateNotFound);
    QTest::newRow("folder") << "folder" << int(code::TemplateNotFound);
    QTest::newRow("larger than a template") << "large" << int(code::TemplateUnreadable);
}

void TestReportEngine::templateNotAFile()
{
    QFETCH(QString, caso);
    QFETCH(int, error);
    QTemporaryDir dir;
    SqliteRunner db;
    fillProducts(db);
    ReportRequest r;
    r.templatePath = dir.filePath("elenco.rpt");
    const QString pipe = caso == "pipe" ? r.templatePath : caso == "link to pipe" ? dir.filePath("tubo") : QString();
    if (!pipe.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    if (caso == "link to pipe")
        QVERIFY(QFile::link(pipe, r.templatePath));
    if (caso == "folder")
        QVERIFY(QDir().mkdir(r.templatePath));
    if (caso == "large") {
        // A template, then blanks past the limit: JSON a reader would take.
        QFile f(r.templatePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(listTemplate) > 0);
        QVERIFY(f.write(QByteArray(MaxTemplateBytes, ' ')) == MaxTemplateBytes);
    }
    supporto::GuardiaPipe guardia(pipe);
    int number = 0;
    try {
        generateReport(r, db.runner());
    } catch (const ReportError& e) {
        number = e.number();
    }
    guardia.ferma();
    QVERIFY2(!guardia.scattata(), "the template's pipe was waited on");
    QCOMPARE(number, error);
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
