// Templates whose growing texts together pass what one print lays out: each
// text within a band's characters, their sum past the report's. Whatever
// shape brings them there (many bands, a band repeated, a group or a row
// section printed for each row, one text built of many fields), the print
// is refused as soon as the sum passes its limit, for about what laying out
// that many characters costs, naming that limit; a print just under the
// limits still comes out whole.

#include "support/Tempi.h"
#include "PdfText.h"
#include "SqliteRunner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"

#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// Words of a method as a cook writes them, 10,000 characters in all.
QString Parole()
{
    static const QString parole = [] {
        QString s;
        for (int i = 0; s.size() < 10000; ++i)
            s += QStringLiteral("sbollentare%1 ").arg(i % 100, 2, 10, QLatin1Char('0'));
        return s.left(10000);
    }();
    return parole;
}

// A field that joins a column `volte` times: Testo holds 10,000 characters
// of words, Fila one word as long, Enorme a million characters (of the
// first row only: a column longer than any the program writes, from an
// older archive or another tool).
QByteArray Catena(int volte, const QByteArray& colonna = "Testo")
{
    QByteArrayList campi;
    for (int i = 0; i < volte; ++i)
        campi << "{T." + colonna + "}";
    return campi.join(" & ");
}

QByteArray Crescente(const QByteArray& valore, int y = 0, int larghezza = 180)
{
    return R"({"type": "field", "x": 0, "y": )" + QByteArray::number(y) + R"(, "w": )" + QByteArray::number(larghezza)
        + R"(, "h": 5, "value": ")"
        + valore + R"(", "wrap": true, "grow": true, "font": {"size": 8}})";
}

// Rows of the table: `righe` of them, each its own group.
void Tabella(SqliteRunner& db, int righe)
{
    db.exec(QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Gruppo INTEGER, Testo TEXT, Fila TEXT,"
                           " Enorme TEXT)"));
    for (int i = 1; i <= righe; ++i)
        db.exec(QStringLiteral("INSERT INTO T VALUES (%1, %1, '%2', '%3', NULL)")
                    .arg(i).arg(Parole(), QString(10000, QLatin1Char('x'))));
    db.exec(QStringLiteral("UPDATE T SET Enorme = '%1' WHERE Id = 1").arg(QString(1000000, QLatin1Char('e'))));
}

// The work a print at a band's limit does: a band of 250,000 characters of
// words from the first row of `db`'s table T laid out and drawn, its pages
// into a recording. What the cases below may cost is counted in it.
void BandaAlLimite(SqliteRunner& db)
{
    static const ReportTemplate tpl = parseTemplate(
        R"({"mestolixReport": 1, "data": {"table": "T"}, "reportHeader": [{"height": 5, "items": [)"
        + Crescente(Catena(25)) + "]}]}");
    const auto doc = generateReport(tpl, {}, db.runner());
    QPicture disegno;
    QPainter pittore(&disegno);
    for (int i = 0; i < doc->pageCount(); ++i)
        doc->paintPage(pittore, i);
}

} // namespace

class TestReportLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void runawayTextsRefusedInSeconds_data();
    void runawayTextsRefusedInSeconds();
    void atTheLimitsPrintedWhole_data();
    void atTheLimitsPrintedWhole();
    void longLinesInOneLineFieldsPrintedInSeconds();

private:
    QTemporaryDir m_dir;
};

void TestReportLimits::runawayTextsRefusedInSeconds_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("righe");
    QTest::addColumn<int>("limit");

    const QByteArray dati = R"("data": {"table": "T", "sort": ["T.Id"]}, )";
    const QByteArray testo = Crescente(Catena(20, "Fila"));   // 200,000 characters, one word
    QByteArrayList bande, parole;
    for (int i = 0; i < 26; ++i) {
        bande << R"({"height": 5, "items": [)" + testo + "]}";
        parole << R"({"height": 5, "items": [)" + Crescente(Catena(20)) + "]}";
    }
    QTest::newRow("26 bands of 200,000 characters")
        << QByteArray(R"({"mestolixReport": 1, )" + dati + R"("reportHeader": [)" + bande.join(',') + "]}") << 1
        << int(code::TooManyCharacters);
    QTest::newRow("26 bands of 200,000 characters in words")
        << QByteArray(R"({"mestolixReport": 1, )" + dati + R"("reportHeader": [)" + parole.join(',') + "]}") << 1
        << int(code::TooManyCharacters);
    QTest::newRow("a band of 200,000 characters repeated 26 times")
        << QByteArray(R"({"mestolixReport": 1, )" + dati + R"("reportHeader": {"height": 5, "repeat": 26, "items": [)"
                      + testo + "]}}")
        << 1 << int(code::TooManyCharacters);
    QTest::newRow("a group header of 200,000 characters for 26 groups")
        << QByteArray(R"({"mestolixReport": 1, )" + dati + R"("groups": [{"field": "T.Gruppo", "header": )"
                      R"({"height": 5, "items": [)" + testo + "]}}]}")
        << 26 << int(code::TooManyCharacters);
    QTest::newRow("rows of 200,000 characters, each over many pages")
        << QByteArray(R"({"mestolixReport": 1, )" + dati + R"("details": {"height": 5, "items": [)" + testo + "]}}")
        << 26 << int(code::TooManyCharacters);
    // 26 pages, a row on each (taller than half a page)
    const QByteArray righeAlte = R"("details": {"height": 150, "items": [{"type": "field", "value": "{T.Id}"}]})";
    QTest::newRow("a page header of 200,000 characters on each of 26 pages")
        << QByteArray(R"({"mestolixReport": 1, )" + dati + R"("pageHeader": {"height": 5, "items": [)" + testo + "]}, "
                      + righeAlte + "}")
        << 26 << int(code::TooManyCharacters);
    QTest::newRow("a page footer of 200,000 characters on each of 26 pages")
        << QByteArray(R"({"mestolixReport": 1, )" + dati + R"("pageFooter": {"height": 5, "items": [)" + testo + "]}, "
                      + righeAlte + "}")
        << 26 << int(code::TooManyCharacters);
    QTest::newRow("a text joined from 90 columns of a million characters")
        << QByteArray(R"({"mestolixReport": 1, )" + dati + R"("reportHeader": {"height": 5, "items": [)"
                      + Crescente(Catena(90, "Enorme")) + "]}}")
        << 1 << int(code::TooManyBandCharacters);
    QByteArrayList uguali;
    for (int i = 0; i < 200; ++i)
        uguali << Crescente(Catena(20, "Fila"), i * 5);
    QTest::newRow("the same 200,000 characters in 200 fields of one band")
        << QByteArray(R"({"mestolixReport": 1, )" + dati + R"("reportHeader": {"height": 1000, "items": [)"
                      + uguali.join(',') + "]}}")
        << 1 << int(code::TooManyBandCharacters);
}

void TestReportLimits::runawayTextsRefusedInSeconds()
{
    QFETCH(QByteArray, json);
    QFETCH(int, righe);
    QFETCH(int, limit);
    SqliteRunner db;
    Tabella(db, righe);
    const ReportTemplate tpl = parseTemplate(json);
    QList<int> rifiuti;
    // Refused once the characters laid out pass the limit (5,000,000 in
    // all, twenty bands at theirs), not after laying out the whole runaway
    // text: at most about what twenty bands at the limit cost.
    const double volte = supporto::VolteIlRiferimento([&] { BandaAlLimite(db); }, [&] {
        try {
            generateReport(tpl, {}, db.runner());
            rifiuti << 0;
        } catch (const ReportError& e) {
            rifiuti << e.number();
        }
    });
    QCOMPARE(rifiuti, QList<int>({limit, limit, limit}));
    qInfo() << QTest::currentDataTag() << volte << "times a band at the limit";
    QVERIFY2(volte < 100, qPrintable(QString::number(volte)));
}

// Texts of as many characters as a band and a report may lay out print
// whole, every word of them; one character more is refused, naming the
// limit it passes.
void TestReportLimits::atTheLimitsPrintedWhole_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("limit");        // 0: printed
    QTest::addColumn<QString>("needle");   // what is printed,
    QTest::addColumn<int>("words");        // and how many times
    QTest::addColumn<int>("bound");        // times a band at the limit its pages may cost to lay out and draw

    // 250,000 characters, and 250,001
    const QByteArray banda = Crescente(Catena(25));
    const QByteArray oltre = Crescente(Catena(25) + " & 'y'");
    const int inBanda = 25 * (Parole().count(QStringLiteral("sbollentare")));
    const QByteArray inizio = R"({"mestolixReport": 1, "data": {"table": "T"}, "reportHeader": [)";
    QTest::newRow("a band of 250,000 characters")
        << QByteArray(inizio + R"({"height": 5, "items": [)" + banda + "]}]}") << 0 << "sbollentare" << inBanda << 10;
    QTest::newRow("a band of 250,000 characters without a space")
        << QByteArray(inizio + R"({"height": 5, "items": [)" + Crescente(Catena(25, "Fila")) + "]}]}") << 0 << "x"
        << 250000 << 10;
    QTest::newRow("a band of 250,001 characters")
        << QByteArray(inizio + R"({"height": 5, "items": [)" + oltre + "]}]}") << int(code::TooManyBandCharacters) << QString() << 0 << 10;
    // a word of 100,000 characters, five of them a line: 240 pages
    QTest::newRow("a word of 100,000 characters in a box 10 mm wide")
        << QByteArray(inizio + R"({"height": 5, "items": [)" + Crescente(Catena(10, "Fila"), 0, 10) + "]}]}") << 0
        << "x" << 100000 << 40;
    QByteArrayList venti;
    for (int i = 0; i < 20; ++i)
        venti << R"({"height": 5, "items": [)" + banda + "]}";
    QTest::newRow("20 bands of 250,000 characters, 5,000,000 in all")
        << QByteArray(inizio + venti.join(',') + "]}") << 0 << "sbollentare" << 20 * inBanda << 200;
    venti << R"({"height": 5, "items": [)" + Crescente("'y'") + "]}";
    QTest::newRow("5,000,001 characters in all")
        << QByteArray(inizio + venti.join(',') + "]}") << int(code::TooManyCharacters) << QString() << 0 << 200;
}

void TestReportLimits::atTheLimitsPrintedWhole()
{
    QFETCH(QByteArray, json);
    QFETCH(int, limit);
    QFETCH(QString, needle);
    QFETCH(int, words);
    QFETCH(int, bound);
    SqliteRunner db;
    Tabella(db, 1);
    const ReportTemplate tpl = parseTemplate(json);
    if (limit) {
        QList<int> rifiuti;
        const double volte = supporto::VolteIlRiferimento([&] { BandaAlLimite(db); }, [&] {
            try {
                generateReport(tpl, {}, db.runner());
                rifiuti << 0;
            } catch (const ReportError& e) {
                rifiuti << e.number();
            }
        });
        QCOMPARE(rifiuti, QList<int>({limit, limit, limit}));
        QVERIFY2(volte < bound, qPrintable(QString::number(volte)));
        return;
    }
    // The bound is on the program's own work: laying out every page and
    // drawing it, here into a recording, in proportion to the characters
    // laid out (a layout that goes back over its text grows with their
    // square). The PDF writer takes buffers of megabytes for each page,
    // whatever the layout does: it is left out of the measure.
    std::shared_ptr<ReportDocument> doc;
    const double volte = supporto::VolteIlRiferimento(
        [&] { BandaAlLimite(db); },
        [&] {
            doc = generateReport(tpl, {}, db.runner());
            QPicture disegno;
            QPainter pittore(&disegno);
            for (int i = 0; i < doc->pageCount(); ++i)
                doc->paintPage(pittore, i);
        },
        2);
    const QString pdf = m_dir.filePath(QStringLiteral("limiti.pdf"));
    doc->writePdf(pdf);
    qInfo() << QTest::currentDataTag() << doc->pageCount() << "pages laid out and drawn in" << volte
            << "times a band at the limit";
    QVERIFY2(volte < bound, qPrintable(QString::number(volte)));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), doc->pageCount());
    QCOMPARE(pages.join(QString()).count(needle), words);
}

// A one-line field shows the beginning of its first line, cut to its box:
// a column of 900,000 characters in each of 40 rows prints for less than a
// band at the limit costs a few times over, each row its beginning and the mark of the cut, the rest of the line
// nowhere.
void TestReportLimits::longLinesInOneLineFieldsPrintedInSeconds()
{
    SqliteRunner db;
    Tabella(db, 40);
    const ReportTemplate tpl = parseTemplate(
        R"({"mestolixReport": 1, "data": {"table": "T", "sort": ["T.Id"]}, "details": {"height": 5, "items": [)"
        R"({"type": "field", "x": 0, "w": 20, "value": "{T.Id}"}, {"type": "field", "x": 20, "w": 160, "value": ")"
        + Catena(90, "Fila") + R"("}]}})");
    // Only each line's beginning is laid out: 40 rows cost less than a band
    // of 250,000 characters laid out whole a few times over, where the
    // 36,000,000 characters laid out would cost 144 of them.
    std::shared_ptr<ReportDocument> doc;
    const double volte = supporto::VolteIlRiferimento([&] { BandaAlLimite(db); },
                                                      [&] { doc = generateReport(tpl, {}, db.runner()); }, 2);
    const QString pdf = m_dir.filePath(QStringLiteral("righe.pdf"));
    doc->writePdf(pdf);
    qInfo() << volte << "times a band at the limit";
    QVERIFY2(volte < 20, qPrintable(QString::number(volte)));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = pages[0].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 40);
    for (int i = 0; i < 40; ++i) {
        const QString line = lines[i].trimmed();
        QVERIFY2(line.startsWith(QString::number(i + 1) + QLatin1Char(' ')), qPrintable(line));
        QVERIFY2(line.endsWith(QStringLiteral("xxxx…")), qPrintable(line));
        QVERIFY2(line.count(QLatin1Char('x')) > 50 && line.count(QLatin1Char('x')) < 500, qPrintable(line));
    }
}

QTEST_MAIN(TestReportLimits)
#include "tst_reportlimits.moc"
