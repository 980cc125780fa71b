// The selection formula the callers pass: its grammar, the SQL condition it
// becomes, and that no value can change the shape of the query.

#include "SqliteRunner.h"
#include "platform/report/ReportError.h"
#include "platform/report/SelectionFormula.h"

#include <QtTest>

using namespace report;

namespace {

// The tables a report reads, as its template spells them.
QString resolve(const QString& table)
{
    static const QStringList tables = {
        QStringLiteral("Ricette"), QStringLiteral("Carico"), QStringLiteral("Fornitori"),
        QStringLiteral("Preventivi"), QStringLiteral("Prodotti_Ext"), QStringLiteral("SchedaCoperti"),
        QStringLiteral("x rptAnalisiCosti"), QStringLiteral("A")};
    for (const QString& t : tables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

QString paramsText(const QVariantList& params)
{
    QStringList out;
    for (const QVariant& v : params) {
        if (v.typeId() == QMetaType::QString)
            out << QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
        else
            out << v.toString();
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestSelectionFormula : public QObject {
    Q_OBJECT
private slots:
    void toSql_data();
    void toSql();
    void refused_data();
    void refused();
    void selectsOnlyWhatItSays_data();
    void selectsOnlyWhatItSays();
};

void TestSelectionFormula::toSql_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("params");

    QTest::newRow("number") << "{Ricette.Id_Ricetta} = 12"
                            << "([Ricette].[Id_Ricetta] = ?)" << "12";
    QTest::newRow("no blank after =") << "{Fornitori.Codice} =5"
                                      << "([Fornitori].[Codice] = ?)" << "5";
    QTest::newRow("text, table spelt as the template does") << "{carico.CS} = 'C'"
                                                            << "([Carico].[CS] = ?)" << "'C'";
    QTest::newRow("double-quoted text") << "{Carico.CS} = \"S\""
                                        << "([Carico].[CS] = ?)" << "'S'";
    QTest::newRow("quote doubled inside text") << "{Fornitori.Descrizione} = 'L''Orto'"
                                               << "([Fornitori].[Descrizione] = ?)" << "'L'Orto'";
    QTest::newRow("table with a blank") << "{x rptAnalisiCosti.Progr} = 3"
                                        << "([x rptAnalisiCosti].[Progr] = ?)" << "3";
    QTest::newRow("decimal and negative") << "{A.x} >= -1.5"
                                          << "([A].[x] >= ?)" << "-1.5";
    QTest::newRow("value on the left turns the comparison")
        << "5 < {A.x}" << "([A].[x] > ?)" << "5";
    QTest::newRow("field against field")
        << "{Prodotti_Ext.ext_Giacenza} < {Prodotti_Ext.ext_QuantitaScM}"
        << "([Prodotti_Ext].[ext_Giacenza] < [Prodotti_Ext].[ext_QuantitaScM])" << "";
    QTest::newRow("True is any non-zero value") << "{Preventivi.Accettazione} = True"
                                                << "([Preventivi].[Accettazione] <> 0)" << "";
    QTest::newRow("<> True") << "{Preventivi.Accettazione} <> TRUE"
                             << "([Preventivi].[Accettazione] = 0)" << "";
    QTest::newRow("= False") << "{Preventivi.Accettazione} = false"
                             << "([Preventivi].[Accettazione] = 0)" << "";
    QTest::newRow("date: up to the whole day")
        << "{Preventivi.DataPrev} <= Date (2024,06,30)"
        << "([Preventivi].[DataPrev] < ?)" << "'2024-07-01'";
    QTest::newRow("date: from the day")
        << "{Preventivi.DataPrev}>= Date(2024,3,1)"
        << "([Preventivi].[DataPrev] >= ?)" << "'2024-03-01'";
    QTest::newRow("date: the day itself, times included")
        << "{Preventivi.DataPrev} = Date (2024,12,31)"
        << "([Preventivi].[DataPrev] >= ? AND [Preventivi].[DataPrev] < ?)" << "'2024-12-31'|'2025-01-01'";
    QTest::newRow("date: after the day")
        << "{Preventivi.DataPrev} > Date (2024,2,28)"
        << "([Preventivi].[DataPrev] >= ?)" << "'2024-02-29'";
    QTest::newRow("list dialog formula with its trailing blanks")
        << "{A.Id} = '020' AND {Preventivi.DataPrev}>= Date (2024,03,01)  AND "
           "{Preventivi.DataPrev} <= Date (2024,03,31) AND {Preventivi.Accettazione} = True  "
        << "(((([A].[Id] = ?) AND ([Preventivi].[DataPrev] >= ?)) AND ([Preventivi].[DataPrev] < ?))"
           " AND ([Preventivi].[Accettazione] <> 0))"
        << "'020'|'2024-03-01'|'2024-04-01'";
    QTest::newRow("and, or in any case; and binds tighter")
        << "{A.x} = 1 Or {A.x} = 2 aNd {A.y} = 'z'"
        << "(([A].[x] = ?) OR (([A].[x] = ?) AND ([A].[y] = ?)))" << "1|2|'z'";
    QTest::newRow("parentheses and not")
        << "  ( {A.x} = 1 OR {A.x} = 2 )AND NOT({A.y} <> 'z')"
        << "((([A].[x] = ?) OR ([A].[x] = ?)) AND (NOT ([A].[y] <> ?)))" << "1|2|'z'";
    QTest::newRow("covers sheet")
        << "{SchedaCoperti.Anno} = 2024 and {SchedaCoperti.Mese} = 0 and {SchedaCoperti.Giorno} < 32"
        << "((([SchedaCoperti].[Anno] = ?) AND ([SchedaCoperti].[Mese] = ?)) AND ([SchedaCoperti].[Giorno] < ?))"
        << "2024|0|32";
    QTest::newRow("injection stays inside the value")
        << "{Fornitori.Descrizione} = 'x'' or ''1''=''1'"
        << "([Fornitori].[Descrizione] = ?)" << "'x' or '1'='1'";
    QTest::newRow("SQL in a value is just text")
        << "{Fornitori.Descrizione} = '''; DELETE FROM Fornitori; --'"
        << "([Fornitori].[Descrizione] = ?)" << "''; DELETE FROM Fornitori; --'";
    QTest::newRow("keyword inside a text is not a keyword")
        << "{A.y} = 'x and y or z'" << "([A].[y] = ?)" << "'x and y or z'";
}

void TestSelectionFormula::toSql()
{
    QFETCH(QString, formula);
    QFETCH(QString, sql);
    QFETCH(QString, params);
    auto tree = selection::parse(formula);
    QVERIFY(tree);
    const selection::Condition c = selection::toSql(*tree, resolve);
    QCOMPARE(c.sql, sql);
    QCOMPARE(paramsText(c.params), params);
}

void TestSelectionFormula::refused_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("error");

    const int syntax = code::FormulaSyntax;
    QTest::newRow("value missing") << "{Ricette.Id_Ricetta} = " << syntax;
    QTest::newRow("operator missing") << "{Ricette.Id_Ricetta} 12" << syntax;
    QTest::newRow("== is no operator") << "{A.x} == 1" << syntax;
    QTest::newRow("unclosed text") << "{A.y} = 'abc" << syntax;
    QTest::newRow("dangling and") << "{A.x} = 12 and" << syntax;
    QTest::newRow("double or") << "{A.x} = 1 or or {A.x} = 2" << syntax;
    QTest::newRow("unclosed brace") << "{A.x = 12" << syntax;
    QTest::newRow("field without table") << "{Ricette} = 12" << syntax;
    QTest::newRow("bracket in a field name") << "{A.x]; DROP TABLE A; --} = 1" << syntax;
    QTest::newRow("statement after the formula") << "{A.x} = 1; DELETE FROM A" << syntax;
    QTest::newRow("bare word value") << "{A.y} = abc" << syntax;
    QTest::newRow("number glued to letters") << "{A.x} = 12abc" << syntax;
    QTest::newRow("no field compared") << "1 = 1" << syntax;
    QTest::newRow("unbalanced parenthesis") << "({A.x} = 1" << syntax;
    QTest::newRow("date that does not exist") << "{A.d} = Date (2024,02,30)" << syntax;
    QTest::newRow("date with two parts") << "{A.d} = Date (2024,02)" << syntax;
    QTest::newRow("table the report does not read") << "{Prodotti.Id_Tipo} = '010'" << int(code::FormulaField);
}

void TestSelectionFormula::refused()
{
    QFETCH(QString, formula);
    QFETCH(int, error);
    try {
        auto tree = selection::parse(formula);
        QVERIFY(tree);
        selection::toSql(*tree, resolve);
        QFAIL("the formula was accepted");
    } catch (const ReportError& e) {
        QCOMPARE(e.number(), error);
    }
}

// Run against a real table: the rows a formula selects are exactly those it
// names, whatever its texts hold.
void TestSelectionFormula::selectsOnlyWhatItSays_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("codes");

    QTest::newRow("one supplier") << "{Fornitori.Descrizione} = 'Orto'" << "2";
    QTest::newRow("case does not matter") << "{Fornitori.Descrizione} = 'ORTO'" << "2";
    QTest::newRow("quote in the name") << "{Fornitori.Descrizione} = 'L''Orto'" << "3";
    QTest::newRow("injection selects nothing") << "{Fornitori.Descrizione} = 'x'' or ''1''=''1'" << "";
    QTest::newRow("injection after a real name selects nothing")
        << "{Fornitori.Descrizione} = 'Orto'' or Codice > ''0'" << "";
    QTest::newRow("expiry up to a day includes that day's times")
        << "{Fornitori.DataAgg} <= Date (2024,06,30)" << "1|2";
    QTest::newRow("from a day") << "{Fornitori.DataAgg} >= Date (2024,06,30)" << "2|3";
    QTest::newRow("active ones") << "{Fornitori.Attivo} = True" << "1|3";
    QTest::newRow("not active ones") << "{Fornitori.Attivo} = False" << "2";
    QTest::newRow("or with parentheses")
        << "({Fornitori.Codice} = 1 or {Fornitori.Codice} = 3) and {Fornitori.Attivo} = true" << "1|3";
}

void TestSelectionFormula::selectsOnlyWhatItSays()
{
    QFETCH(QString, formula);
    QFETCH(QString, codes);
    SqliteRunner db;
    db.exec(QStringLiteral(
        "CREATE TABLE Fornitori (Codice INTEGER, Descrizione TEXT COLLATE JETTEXT, DataAgg DATETIME, Attivo BIT);"
        "INSERT INTO Fornitori VALUES (1, 'Macelleria', '2024-06-01', -1);"
        "INSERT INTO Fornitori VALUES (2, 'Orto', '2024-06-30T18:45:00', 0);"
        "INSERT INTO Fornitori VALUES (3, 'L''Orto', '2024-07-02', -1);"));
    auto tree = selection::parse(formula);
    const auto c = selection::toSql(*tree, [](const QString& t) {
        return t.compare(QLatin1String("Fornitori"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Fornitori") : QString();
    });
    const DataSet ds = db.run({QStringLiteral("SELECT [Fornitori].[Codice] FROM [Fornitori] WHERE ")
                                   + c.sql + QStringLiteral(" ORDER BY [Fornitori].[Codice]"),
                               c.params, {QStringLiteral("Fornitori.Codice")}});
    QStringList got;
    for (const auto& row : ds.rows)
        got << row[0].toString();
    QCOMPARE(got.join(QLatin1Char('|')), codes);
    QCOMPARE(db.count(QStringLiteral("Fornitori")), 3);
}

QTEST_GUILESS_MAIN(TestSelectionFormula)
#include "tst_selectionformula.moc"
