// The selection formula the callers pass: its grammar, the SQL condition it
// becomes, and that no value can change the shape of the query.

#include "SqliteRunner.h"
#include "platform/report/ReportError.h"
#include "platform/report/SelectionFormula.h"

#include <QTest>

using namespace report;

namespace {

// The tables a report reads, as its template spells them.
QString resolve(const QString& table)
{
    // Holds the spelling that ends up in the SQL: a formula may write a table in any case, but the
    // text between the square brackets comes from this list. A new data row that names another
    // table needs it added here, or toSql() refuses the formula with code::FormulaField.
    static const QStringList tables = {
        QStringLiteral("Ricette"), QStringLiteral("Carico"), QStringLiteral("Fornitori"),
        QStringLiteral("Preventivi"), QStringLiteral("Prodotti_Ext"), QStringLiteral("SchedaCoperti"),
        QStringLiteral("x rptAnalisiCosti"), QStringLiteral("A")};
    // The whole name has to match, so "Prodotti" is not found through "Prodotti_Ext"; a row of
    // refused_data() relies on that.
    for (const QString& t : tables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    // A null string tells toSql() that the report does not read this table.
    return QString();
}

// Flattens the bound values into one string, so that a data row can state them in a single column:
// 1, 2 and the text z give 1|2|'z'. The order is that of the question marks in the SQL.
QString paramsText(const QVariantList& params)
{
    QStringList out;
    for (const QVariant& v : params) {
        // The quotes mark a value bound as text, which tells the number 5 from the text '5'.
        // Quotes inside the value are not doubled, so L'Orto shows as 'L'Orto'. Dates are bound as
        // text too, and appear quoted.
        if (v.typeId() == QMetaType::QString)
            out << QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
        else
            out << v.toString();
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

// Qt Test runs the slots in the order they are declared. Where a slot has a partner ending in
// _data, that one runs first and the slot is then called once for each row it added, fetching the
// row's columns by name. Some cases compare the generated SQL as text, others run it on a database
// and compare the rows it selects.
class TestSelectionFormula : public QObject {
    Q_OBJECT
private slots:
    void toSql_data();
    void toSql();
    void refused_data();
    void refused();
    void selectsOnlyWhatItSays_data();
    void selectsOnlyWhatItSays();
    void longChainsRun_data();
    void longChainsRun();
    void deepestFormulaRuns();
    void manyValues();
};

void TestSelectionFormula::toSql_data()
{
    // The SQL is compared character by character, brackets and blanks included, so a change in how
    // toSql() writes a condition shows up here even when the query would select the same rows.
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
    // The field is written first in the SQL, so the operator has to be mirrored: 5 < x becomes x >
    // 5. Keeping the sign while swapping the sides would select the opposite rows.
    QTest::newRow("value on the left turns the comparison")
        << "5 < {A.x}" << "([A].[x] > ?)" << "5";
    QTest::newRow("field against field")
        << "{Prodotti_Ext.ext_Giacenza} < {Prodotti_Ext.ext_QuantitaScM}"
        << "([Prodotti_Ext].[ext_Giacenza] < [Prodotti_Ext].[ext_QuantitaScM])" << "";
    // A true value may be stored as -1, as in the table of selectsOnlyWhatItSays(), so a
    // comparison with 1 would miss it. No value is bound for True or False, hence the empty
    // params.
    QTest::newRow("True is any non-zero value") << "{Preventivi.Accettazione} = True"
                                                << "([Preventivi].[Accettazione] <> 0)" << "";
    QTest::newRow("<> True") << "{Preventivi.Accettazione} <> TRUE"
                             << "([Preventivi].[Accettazione] = 0)" << "";
    QTest::newRow("= False") << "{Preventivi.Accettazione} = false"
                             << "([Preventivi].[Accettazione] = 0)" << "";
    // A stored date may carry a time, and '2024-06-30T18:45:00' sorts after '2024-06-30' as text.
    // Comparing with the start of the next day keeps the hours of the last day in: 30 June becomes
    // "before 2024-07-01".
    QTest::newRow("date: up to the whole day")
        << "{Preventivi.DataPrev} <= Date (2024,06,30)"
        << "([Preventivi].[DataPrev] < ?)" << "'2024-07-01'";
    QTest::newRow("date: from the day")
        << "{Preventivi.DataPrev}>= Date(2024,3,1)"
        << "([Preventivi].[DataPrev] >= ?)" << "'2024-03-01'";
    // One date gives two bound values here, the day and the one after it, so the number of
    // parameters can be larger than the number of values in the formula.
    QTest::newRow("date: the day itself, times included")
        << "{Preventivi.DataPrev} = Date (2024,12,31)"
        << "([Preventivi].[DataPrev] >= ? AND [Preventivi].[DataPrev] < ?)" << "'2024-12-31'|'2025-01-01'";
    // The next day is worked out by the calendar: 2024 is a leap year, so after 28 February comes
    // the 29th, not 1 March.
    QTest::newRow("date: after the day")
        << "{Preventivi.DataPrev} > Date (2024,2,28)"
        << "([Preventivi].[DataPrev] >= ?)" << "'2024-02-29'";
    // Terms joined by the same word share one outer pair of brackets, each in its own pair,
    // instead of nesting two by two. longChainsRun() depends on this flat form in the tree.
    QTest::newRow("list dialog formula with its trailing blanks")
        << "{A.Id} = '020' AND {Preventivi.DataPrev}>= Date (2024,03,01)  AND "
           "{Preventivi.DataPrev} <= Date (2024,03,31) AND {Preventivi.Accettazione} = True  "
        << "(([A].[Id] = ?) AND ([Preventivi].[DataPrev] >= ?) AND ([Preventivi].[DataPrev] < ?)"
           " AND ([Preventivi].[Accettazione] <> 0))"
        << "'020'|'2024-03-01'|'2024-04-01'";
    // The inner brackets show the grouping: x = 1 or (x = 2 and y = 'z'). Read from left to right
    // without precedence, the formula would also demand y = 'z' of the rows with x = 1.
    QTest::newRow("and, or in any case; and binds tighter")
        << "{A.x} = 1 Or {A.x} = 2 aNd {A.y} = 'z'"
        << "(([A].[x] = ?) OR (([A].[x] = ?) AND ([A].[y] = ?)))" << "1|2|'z'";
    QTest::newRow("parentheses and not")
        << "  ( {A.x} = 1 OR {A.x} = 2 )AND NOT({A.y} <> 'z')"
        << "((([A].[x] = ?) OR ([A].[x] = ?)) AND (NOT ([A].[y] <> ?)))" << "1|2|'z'";
    QTest::newRow("covers sheet")
        << "{SchedaCoperti.Anno} = 2024 and {SchedaCoperti.Mese} = 0 and {SchedaCoperti.Giorno} < 32"
        << "(([SchedaCoperti].[Anno] = ?) AND ([SchedaCoperti].[Mese] = ?) AND ([SchedaCoperti].[Giorno] < ?))"
        << "2024|0|32";
    // Each doubled quote stands for one quote inside the text, so the literal runs to the last
    // quote of the formula and the value is x' or '1'='1. The SQL keeps a single question mark
    // whatever the text holds.
    QTest::newRow("injection stays inside the value")
        << "{Fornitori.Descrizione} = 'x'' or ''1''=''1'"
        << "([Fornitori].[Descrizione] = ?)" << "'x' or '1'='1'";
    QTest::newRow("SQL in a value is just text")
        << "{Fornitori.Descrizione} = '''; DELETE FROM Fornitori; --'"
        << "([Fornitori].[Descrizione] = ?)" << "''; DELETE FROM Fornitori; --'";
    QTest::newRow("keyword inside a text is not a keyword")
        << "{A.y} = 'x and y or z'" << "([A].[y] = ?)" << "'x and y or z'";
    // The day after this one would be in the year 10000, and '10000-01-01' sorts before
    // '9999-12-31' as text. The bound is the day followed by a tilde instead, which sorts after
    // the T that begins a time, so '9999-12-31T23:59:59' still falls below it.
    QTest::newRow("date: up to the last day a date can have")
        << "{Preventivi.DataPrev} <= Date (9999,12,31)"
        << "([Preventivi].[DataPrev] < ?)" << "'9999-12-31~'";
    QTest::newRow("date: the last day itself")
        << "{Preventivi.DataPrev} = Date (9999,12,31)"
        << "([Preventivi].[DataPrev] >= ? AND [Preventivi].[DataPrev] < ?)" << "'9999-12-31'|'9999-12-31~'";
    QTest::newRow("like, pattern bound")
        << "{A.y} LIKE '*olio*'" << "([A].[y] LIKE ?)" << "'*olio*'";
    // The two calls are treated differently: around a field LowerCase becomes LCase in the SQL,
    // while around a text it is worked out beforehand and the lowered text is bound, here
    // '*l'uovo*'.
    QTest::newRow("search print description term")
        << "{Ricette.Id_Ricetta} > 0 AND LowerCase({Ricette.Descrizione}) LIKE LowerCase('*L''Uovo*') "
        << "(([Ricette].[Id_Ricetta] > ?) AND (LCase([Ricette].[Descrizione]) LIKE ?))" << "0|'*l'uovo*'";
    QTest::newRow("upper case, short names, like in any case")
        << "UCase({A.y}) like UpperCase('a?c') and LCase({A.z}) = lcase('X')"
        << "((UCase([A].[y]) LIKE ?) AND (LCase([A].[z]) = ?))" << "'A?C'|'x'";
    // A number ends at its last digit, and letters glued to it are accepted when they are exactly
    // a keyword. The rows "5ANDx", "5order" and "12abc" of refused_data() hold the other side of
    // this rule.
    QTest::newRow("number glued to and")
        << "{Prodotti_Ext.ext_QuantitaScM} =5AND {Prodotti_Ext.ext_Giacenza} =3"
        << "(([Prodotti_Ext].[ext_QuantitaScM] = ?) AND ([Prodotti_Ext].[ext_Giacenza] = ?))" << "5|3";
    QTest::newRow("decimal glued to or")
        << "{A.x} = 1.5Or{A.x} = 2" << "(([A].[x] = ?) OR ([A].[x] = ?))" << "1.5|2";
    // The brackets of the formula have to survive in the SQL: without them the "or" would let in
    // rows that fail the Id_Ricetta test.
    QTest::newRow("ingredient items: and around a bracket of or")
        << "{Ricette.Id_Ricetta} > 0 AND (LowerCase({A.y}) LIKE LowerCase('*pasta*') "
           "OR LowerCase({A.y}) LIKE LowerCase('* pomodoro*') )"
        << "(([Ricette].[Id_Ricetta] > ?) AND ((LCase([A].[y]) LIKE ?) OR (LCase([A].[y]) LIKE ?)))"
        << "0|'*pasta*'|'* pomodoro*'";
    QTest::newRow("pattern sets and digits") << "{A.y} like '[!a-c]#*'" << "([A].[y] LIKE ?)" << "'[!a-c]#*'";
}

void TestSelectionFormula::toSql()
{
    QFETCH(QString, formula);
    QFETCH(QString, sql);
    QFETCH(QString, params);
    // Parsing knows nothing of the report's tables; names are checked in toSql(), which is the
    // step that receives resolve().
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

    // The column is declared as int, and Qt Test checks the type of each value streamed into a
    // row, so the code is held in an int here and cast where it is used directly.
    const int syntax = code::FormulaSyntax;
    QTest::newRow("value missing") << "{Ricette.Id_Ricetta} = " << syntax;
    QTest::newRow("operator missing") << "{Ricette.Id_Ricetta} 12" << syntax;
    QTest::newRow("== is no operator") << "{A.x} == 1" << syntax;
    QTest::newRow("unclosed text") << "{A.y} = 'abc" << syntax;
    QTest::newRow("dangling and") << "{A.x} = 12 and" << syntax;
    QTest::newRow("double or") << "{A.x} = 1 or or {A.x} = 2" << syntax;
    QTest::newRow("unclosed brace") << "{A.x = 12" << syntax;
    QTest::newRow("field without table") << "{Ricette} = 12" << syntax;
    // Names cannot be bound as parameters: they are written into the SQL between square brackets,
    // where a closing bracket would end the name and let the rest be read as SQL.
    QTest::newRow("bracket in a field name") << "{A.x]; DROP TABLE A; --} = 1" << syntax;
    QTest::newRow("statement after the formula") << "{A.x} = 1; DELETE FROM A" << syntax;
    QTest::newRow("bare word value") << "{A.y} = abc" << syntax;
    QTest::newRow("number glued to letters") << "{A.x} = 12abc" << syntax;
    QTest::newRow("no field compared") << "1 = 1" << syntax;
    QTest::newRow("unbalanced parenthesis") << "({A.x} = 1" << syntax;
    // February 2024 has 29 days, so the parts are checked as a real date and not just each within
    // its range.
    QTest::newRow("date that does not exist") << "{A.d} = Date (2024,02,30)" << syntax;
    QTest::newRow("date with two parts") << "{A.d} = Date (2024,02)" << syntax;
    // This formula is well formed, and the refusal comes from resolve() finding no such table,
    // hence a different code from the syntax errors.
    QTest::newRow("table the report does not read") << "{Prodotti.Id_Tipo} = '010'" << int(code::FormulaField);
    QTest::newRow("glued letters that are no keyword") << "{A.x} = 5ANDx {A.x} = 2" << syntax;
    QTest::newRow("glued letters starting like a keyword") << "{A.x} = 5order" << syntax;
    QTest::newRow("like against a number") << "{A.x} LIKE 5" << syntax;
    QTest::newRow("like against a field") << "{A.x} LIKE {A.y}" << syntax;
    QTest::newRow("like without a field") << "'a' LIKE 'a'" << syntax;
    QTest::newRow("pattern with an unclosed set") << "{A.y} LIKE '*[abc*'" << syntax;
    QTest::newRow("lower case of a number") << "LowerCase(5) = {A.x}" << syntax;
    QTest::newRow("lower case without brackets") << "LowerCase {A.x} = 'a'" << syntax;
    QTest::newRow("lower case unclosed") << "LowerCase({A.x} = 'a'" << syntax;
    // One level past the limit; deepestFormulaRuns() checks that exactly kMaxDepth levels are
    // accepted. Moving the limit moves both tests with it.
    QTest::newRow("brackets one level too deep")
        << QString(selection::kMaxDepth + 1, '(') + "{A.x} = 1" + QString(selection::kMaxDepth + 1, ')') << syntax;
    // This row and those below repeat each construct that can nest: brackets closed and unclosed,
    // "not" and the case functions. Each has to count towards the depth limit, since a parser
    // recursing once per level without one could run out of stack instead of throwing a
    // ReportError.
    QTest::newRow("ten thousand brackets")
        << QString(10000, '(') + "{A.x} = 1" + QString(10000, ')') << syntax;
    QTest::newRow("ten thousand unclosed brackets") << QString(10000, '(') << syntax;
    QTest::newRow("ten thousand not") << QString("not ").repeated(10000) + "{A.x} = 1" << syntax;
    QTest::newRow("ten thousand case functions")
        << QString("LowerCase(").repeated(10000) + "{A.x}" + QString(10000, ')') + " = 'a'" << syntax;
}

void TestSelectionFormula::refused()
{
    QFETCH(QString, formula);
    QFETCH(int, error);
    // Both steps are inside the try because either may refuse: a syntax error can come from
    // parse(), an unknown table from toSql(). An exception of another type is not caught here, so
    // it does not pass for a refusal.
    try {
        auto tree = selection::parse(formula);
        QVERIFY(tree);
        selection::toSql(*tree, resolve);
        // Reached when neither step threw; without it a formula wrongly accepted would pass the
        // test unnoticed.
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
    // The Codice values of the selected rows in ascending order, joined by a bar; an empty string
    // means that no row is selected.
    QTest::addColumn<QString>("codes");

    QTest::newRow("one supplier") << "{Fornitori.Descrizione} = 'Orto'" << "2";
    QTest::newRow("case does not matter") << "{Fornitori.Descrizione} = 'ORTO'" << "2";
    QTest::newRow("quote in the name") << "{Fornitori.Descrizione} = 'L''Orto'" << "3";
    QTest::newRow("injection selects nothing") << "{Fornitori.Descrizione} = 'x'' or ''1''=''1'" << "";
    // The value is the whole text Orto' or Codice > '0, which is no supplier's name. Were it
    // spliced into the SQL, the part after the quote would select rows.
    QTest::newRow("injection after a real name selects nothing")
        << "{Fornitori.Descrizione} = 'Orto'' or Codice > ''0'" << "";
    QTest::newRow("expiry up to a day includes that day's times")
        << "{Fornitori.DataAgg} <= Date (2024,06,30)" << "1|2";
    QTest::newRow("from a day") << "{Fornitori.DataAgg} >= Date (2024,06,30)" << "2|3|4";
    QTest::newRow("active ones") << "{Fornitori.Attivo} = True" << "1|3";
    QTest::newRow("not active ones") << "{Fornitori.Attivo} = False" << "2|4";
    QTest::newRow("or with parentheses")
        << "({Fornitori.Codice} = 1 or {Fornitori.Codice} = 3) and {Fornitori.Attivo} = true" << "1|3";
    QTest::newRow("up to the last day a date can have") << "{Fornitori.DataAgg} <= Date (9999,12,31)" << "1|2|3|4";
    QTest::newRow("on the last day a date can have") << "{Fornitori.DataAgg} = Date (9999,12,31)" << "4";
    // The row of supplier 4 is dated one second before midnight of that day, so it belongs to the
    // day and not after it.
    QTest::newRow("after the last day a date can have") << "{Fornitori.DataAgg} > Date (9999,12,31)" << "";
    QTest::newRow("like anywhere, without regard to case")
        << "LowerCase({Fornitori.Descrizione}) LIKE LowerCase('*ORTO*')" << "2|3";
    // The description is 'Caffè 2000', so the match has to disregard both the accent and the case.
    QTest::newRow("like with accents and case") << "{Fornitori.Descrizione} LIKE 'CAFFE*'" << "4";
    QTest::newRow("like: a quote in the pattern") << "{Fornitori.Descrizione} LIKE 'l''*'" << "3";
    QTest::newRow("like: one character") << "{Fornitori.Descrizione} LIKE '?rto'" << "2";
    QTest::newRow("like: a set") << "{Fornitori.Descrizione} LIKE '[lm]*'" << "1|3";
    QTest::newRow("like: not in a set") << "{Fornitori.Descrizione} LIKE '[!lm]*'" << "2|4";
    QTest::newRow("like: a digit") << "{Fornitori.Descrizione} LIKE '*#*'" << "4";
    // The pattern asks for a description ending in the text ' OR 1=1 --, and none does; as SQL it
    // would have selected the whole table.
    QTest::newRow("like: a pattern is no injection")
        << "{Fornitori.Descrizione} LIKE '*'' OR 1=1 --'" << "";
    QTest::newRow("upper case of a field") << "UpperCase({Fornitori.Descrizione}) = UpperCase('orto')" << "2";
    QTest::newRow("glued numbers")
        << "{Fornitori.Codice} >=2AND {Fornitori.Codice} <=3OR {Fornitori.Codice} =4" << "2|3|4";
}

void TestSelectionFormula::selectsOnlyWhatItSays()
{
    QFETCH(QString, formula);
    QFETCH(QString, codes);
    SqliteRunner db;
    // The rows are chosen for the edges: supplier 2 has a time on 30 June, supplier 3 a quote in
    // the name, supplier 4 an accent, digits and the last moment a date can have. Attivo is -1 or
    // 0. Changing a value here changes the expected codes of many formulas above.
    db.exec(QStringLiteral(
        "CREATE TABLE Fornitori (Codice INTEGER, Descrizione TEXT COLLATE JETTEXT, DataAgg DATETIME, Attivo BIT);"
        "INSERT INTO Fornitori VALUES (1, 'Macelleria', '2024-06-01', -1);"
        "INSERT INTO Fornitori VALUES (2, 'Orto', '2024-06-30T18:45:00', 0);"
        "INSERT INTO Fornitori VALUES (3, 'L''Orto', '2024-07-02', -1);"
        "INSERT INTO Fornitori VALUES (4, 'Caffè 2000', '9999-12-31T23:59:59', 0);"));
    auto tree = selection::parse(formula);
    const auto c = selection::toSql(*tree, [](const QString& t) {
        return t.compare(QLatin1String("Fornitori"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Fornitori") : QString();
    });
    // The condition is placed in the statement as text, while its values travel apart in c.params
    // and are bound. The ORDER BY is needed because the codes are compared as a sequence.
    const DataSet ds = db.run({QStringLiteral("SELECT [Fornitori].[Codice] FROM [Fornitori] WHERE ")
                                   + c.sql + QStringLiteral(" ORDER BY [Fornitori].[Codice]"),
                               c.params, {QStringLiteral("Fornitori.Codice")}});
    QStringList got;
    for (const auto& row : ds.rows)
        got << row[0].toString();
    QCOMPARE(got.join(QLatin1Char('|')), codes);
    // The four rows must still be there afterwards: a formula that managed to add or delete rows
    // would be caught here even if the codes matched.
    QCOMPARE(db.count(QStringLiteral("Fornitori")), 4);
}

namespace {

// The codes of the rows of a table of `righe` numbered rows that a formula selects.
QStringList seleziona(const QString& formula, int righe)
{
    SqliteRunner db;
    // The recursive query counts from 1 to `righe`, giving x = 1, 2, 3 and so on with y = 'r1',
    // 'r2', 'r3'. The first row does not pass through the WHERE, so the table holds at least one
    // row.
    db.exec(QStringLiteral("CREATE TABLE A (x INTEGER, y TEXT COLLATE JETTEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                           " INSERT INTO A SELECT i, 'r' || i FROM n;").arg(righe));
    auto tree = selection::parse(formula);
    const auto c = selection::toSql(*tree, resolve);
    const DataSet ds = db.run({QStringLiteral("SELECT [A].[x] FROM [A] WHERE ") + c.sql
                                   + QStringLiteral(" ORDER BY [A].[x]"),
                               c.params, {QStringLiteral("A.x")}});
    QStringList got;
    for (const auto& row : ds.rows)
        got << row[0].toString();
    return got;
}

} // namespace

// Long chains of and / or are one flat node: they neither exhaust the
// parser nor the database's, and select what they say.
void TestSelectionFormula::longChainsRun_data()
{
    // SQLite's default limit on the depth of an expression is 1000, and a plain chain of that many
    // terms reaches about that depth, so the larger rows go well past what a simple chain could
    // ask of it.
    QTest::addColumn<int>("termini");
    QTest::addColumn<QString>("legame");
    QTest::newRow("90 or terms") << 90 << "or";
    QTest::newRow("1000 or terms") << 1000 << "OR";
    QTest::newRow("30000 or terms") << 30000 << "or";
    QTest::newRow("30000 and terms") << 30000 << "and";
}

void TestSelectionFormula::longChainsRun()
{
    QFETCH(int, termini);
    QFETCH(QString, legame);
    QStringList termine;
    QStringList attesi;
    // With "or" the terms name 3, 6, 9 and so on, and of the 100 rows in the table 33 match, from
    // 3 to 99. Terms past row 100 select nothing, so the expected list is the same for any count
    // of 33 terms or more.
    if (legame.compare("or", Qt::CaseInsensitive) == 0) {
        // every third row
        for (int i = 1; i <= termini; ++i)
            termine << QStringLiteral("{A.x} = %1").arg(i * 3);
        for (int i = 3; i <= 100; i += 3)
            attesi << QString::number(i);
    } else {
        // every row but the first ones
        for (int i = 1; i <= termini; ++i)
            termine << QStringLiteral("{A.x} <> %1").arg(i % 10);
        // i % 10 runs over 0 to 9, so the chain excludes rows 1 to 9 again and again, and rows 10
        // to 100 remain however many terms are added.
        for (int i = 10; i <= 100; ++i)
            attesi << QString::number(i);
    }
    const QString formula = termine.join(' ' + legame + ' ');
    auto tree = selection::parse(formula);
    QVERIFY(tree);
    // The root holds each comparison as a direct child; a tree of nested pairs would have two
    // terms here and a depth that grows with the chain.
    QCOMPARE(int(tree->terms.size()), termini);
    QCOMPARE(seleziona(formula, 100), attesi);
    // 30,000 numbers may not all be bound if that passes kMaxParameters; manyValues() looks at how
    // they are written instead.
    QVERIFY(selection::toSql(*tree, resolve).params.size() <= selection::kMaxParameters);
}

// The deepest formula the parser accepts still runs on the database.
void TestSelectionFormula::deepestFormulaRuns()
{
    // rows 1 to livelli + 1, each or-term one bracket deeper
    auto annidata = [](int livelli) {
        // For two levels this gives (({A.x} = 1 or {A.x} = 2) or {A.x} = 3): two brackets,
        // selecting rows 1 to 3. With zero levels the bare comparison is left.
        QString formula = QStringLiteral("{A.x} = 1");
        for (int k = 2; k <= livelli + 1; ++k)
            formula = QStringLiteral("(%1 or {A.x} = %2)").arg(formula).arg(k);
        return formula;
    };
    const int n = selection::kMaxDepth;
    QStringList attesi;
    for (int k = 1; k <= n + 1; ++k)
        attesi << QString::number(k);
    // The table has 19 rows more than the formula names, so a condition that selected too much
    // would show. In the next check, n - 1 brackets cover rows 1 to n, and the "not" in front
    // leaves just row n + 1.
    QCOMPARE(seleziona(annidata(n), n + 20), attesi);
    // not counts as a level too
    QCOMPARE(seleziona(QStringLiteral("not ") + annidata(n - 1), n + 1), QStringList{QString::number(n + 1)});
    QString nots = QStringLiteral("{A.x} = 1");
    for (int k = 0; k < n; ++k)
        nots = QStringLiteral("not ") + nots;
    // Row 1 is expected because an even number of "not" cancels out. Were kMaxDepth odd, the
    // selected rows would be 2 and 3.
    QCOMPARE(seleziona(nots, 3), (QStringList{"1"}));

    // not and brackets taking turns, as deep as allowed: the rows a reader
    // would work out
    const int righe = 30;
    QString formula = QStringLiteral("{A.x} = 1");
    QSet<int> scelte = {1};
    // Each turn adds a "not" and a bracket, which is two levels, so the loop stops at n / 2 turns
    // to stay within the limit.
    for (int k = 1; 2 * k <= n; ++k) {
        formula = QStringLiteral("not (%1 or {A.x} = %2)").arg(formula).arg(k + 1);
        // `scelte` follows the formula step by step: add row k + 1, then take the complement. From
        // {1}, the first turn gives {1, 2} and then 3 to 30; the second adds 3, already there, and
        // gives back {1, 2}. A k + 1 beyond `righe` does no harm, since the complement looks at
        // rows of the table alone.
        scelte.insert(k + 1);
        QSet<int> altre;
        for (int x = 1; x <= righe; ++x)
            if (!scelte.contains(x))
                altre.insert(x);
        scelte = altre;
    }
    QStringList righeAttese;
    // A QSet has no order, so the rows are read out in ascending order to match the ORDER BY in
    // seleziona().
    for (int x = 1; x <= righe; ++x)
        if (scelte.contains(x))
            righeAttese << QString::number(x);
    QCOMPARE(seleziona(formula, righe), righeAttese);
}

// A formula with more values than the database binds writes its numbers and
// dates out; texts stay bound, and too many of them are refused.
void TestSelectionFormula::manyValues()
{
    // Each turn carries a number and a date compared for equality, which takes two bounds: three
    // values a turn, 6,000 in all. i % 28 + 1 keeps the day between 1 and 28, so each date exists.
    QStringList termini;
    for (int i = 0; i < 2000; ++i)
        termini << QStringLiteral("{A.x} = %1 or {Preventivi.DataPrev} = Date (2024,1,%2)").arg(i).arg(i % 28 + 1);
    const auto c = selection::toSql(*selection::parse(termini.join(" or ")), resolve);
    // Numbers and dates are written out together once the count is too high, not just those beyond
    // the limit, and this formula has no texts that would remain bound.
    QVERIFY(c.params.isEmpty());
    QVERIFY(c.sql.contains("([A].[x] = 1999)"));
    QVERIFY(c.sql.contains("([Preventivi].[DataPrev] >= '2024-01-28' AND [Preventivi].[DataPrev] < '2024-01-29')"));

    // a few values are bound as ever
    const auto poche = selection::toSql(*selection::parse("{A.x} = 1 or {A.x} = 2.5"), resolve);
    QCOMPARE(poche.sql, QStringLiteral("(([A].[x] = ?) OR ([A].[x] = ?))"));

    // The loop includes kMaxParameters itself, which makes one text more than can be bound. Texts
    // are not written into the SQL to get round the limit, so the formula has to be refused.
    QStringList testi;
    for (int i = 0; i <= selection::kMaxParameters; ++i)
        testi << QStringLiteral("{A.y} = 'v%1'").arg(i);
    try {
        selection::toSql(*selection::parse(testi.join(" or ")), resolve);
        QFAIL("the formula was accepted");
    } catch (const ReportError& e) {
        QCOMPARE(e.number(), int(code::FormulaSyntax));
    }
}

// Nothing here opens a window, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestSelectionFormula)
#include "tst_selectionformula.moc"
