// How the reports show values (Italian separators whatever the machine) and
// what the template expressions compute.

#include "support/Tempi.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportError.h"
#include "platform/report/ValueFormat.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace report;

// Feeds tables of values and expressions through the report code and compares the text that comes
// out. Format rows go straight to formatValue; expression rows are parsed, evaluated against a
// small data set built in the test, and shown by that same formatValue, so expected results are in
// display form. Refused expressions must throw ReportError with a given number, and the nesting
// rows also bound the time a reading takes. The tests share no state: each builds its own data,
// scope and environment.
class TestReportExpression : public QObject {
    Q_OBJECT
private slots:
    // QTest pairs a slot with the one of the same name plus _data: the data slot fills the table,
    // then the test slot runs once per row. Renaming one without the other breaks the pair.
    void format_data();
    void format();
    void evaluate_data();
    void evaluate();
    void syntaxError_data();
    void syntaxError();
    void nesting_data();
    void nesting();
    void fieldsNamed();
};

void TestReportExpression::format_data()
{
    // QFETCH finds columns by name and type, so these must match the declarations in format(), and
    // each row must stream its values in this order.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // The QVariant is built explicitly so that the stored type is the one under test: a double
    // here, and elsewhere a qint64, a bool or a text, which are shown by different rules.
    QTest::newRow("grouping and two decimals") << QVariant(1234.5) << "#,##0.00" << "1.234,50";
    QTest::newRow("half rounds up as written") << QVariant(1234.505) << "#,##0.00" << "1.234,51";
    // Rounding comes before grouping: 999.995 becomes 1000.00, which has gained a digit and now
    // needs a separator.
    QTest::newRow("carry through the integer part") << QVariant(999.995) << "#,##0.00" << "1.000,00";
    // Computed amounts round on the digits a user reads, not on the binary
    // value just below the half (0.11499999999999999, 0.38499999999999995).
    QTest::newRow("computed half rounds up") << QVariant(0.023 * 5) << "#,##0.00" << "0,12";
    // 1.15 * 3 is held as 3.4499999999999997; read to 15 digits it is 3.45, and the half then goes
    // up to 3,5.
    QTest::newRow("computed half, one decimal") << QVariant(1.15 * 3) << "0.0" << "3,5";
    QTest::newRow("computed half, negative") << QVariant(-0.035 * 11) << "#,##0.00" << "-0,39";
    // To 15 significant digits the value is -92.3850000000000, a half, which rounds away from zero
    // to -92,39.
    QTest::newRow("computed half, two digits before") << QVariant(-92.384999999999991) << "#,##0.00" << "-92,39";
    // Rounding at 15 digits must not cut the digits of large amounts.
    QTest::newRow("beyond 1e15 exact") << QVariant(1234567890123456.0) << "#,##0" << "1.234.567.890.123.456";
    QTest::newRow("negative") << QVariant(-1234.5) << "#,##0.00" << "-1.234,50";
    // The sign is decided on the rounded digits: -0.001 leaves 0,00, which must not appear as
    // -0,00.
    QTest::newRow("no minus on a rounded zero") << QVariant(-0.001) << "#,##0.00" << "0,00";
    QTest::newRow("millions") << QVariant(1234567.0) << "#,##0" << "1.234.567";
    QTest::newRow("half away from zero") << QVariant(2.5) << "#,##0" << "3";
    // A 0 in the pattern is a decimal always shown, a # one shown only when it is needed: 0.125
    // rounds to 0,13 at two places, while 3 keeps just the compulsory one, 3,0.
    QTest::newRow("optional decimals") << QVariant(0.125) << "0.0#" << "0,13";
    QTest::newRow("optional decimals dropped") << QVariant(3.0) << "0.0#" << "3,0";
    QTest::newRow("no grouping asked") << QVariant(1234.0) << "0.00" << "1234,00";
    QTest::newRow("percent") << QVariant(0.256) << "0.0%" << "25,6%";
    QTest::newRow("literal suffix") << QVariant(12.5) << "#,##0.00 €" << "12,50 €";
    QTest::newRow("quoted literal") << QVariant(12.5) << "#,##0.0\" kg\"" << "12,5 kg";
    // The minus goes ahead of the whole pattern, literal prefix included, and not next to the
    // digits.
    QTest::newRow("minus before a literal prefix") << QVariant(-1.0) << "€ #,##0.00" << "-€ 1,00";
    QTest::newRow("no number: nothing") << QVariant(std::numeric_limits<double>::infinity()) << "#,##0.00" << "";
    QTest::newRow("no number, plain: nothing") << QVariant(std::nan("")) << "" << "";
    // Sections are split by semicolons: positive, negative, zero. The negative one brings its own
    // mark, here the brackets, so no minus is added to it.
    QTest::newRow("negative section") << QVariant(-5.0) << "#,##0.00;(#,##0.00)" << "(5,00)";
    QTest::newRow("zero section") << QVariant(0.0) << "#,##0.00;-#,##0.00;-" << "-";
    // Text is read with a point as the decimal mark, whatever the separators on output: "12.5" is
    // twelve and a half and comes out as 12,50.
    QTest::newRow("numeric text from the database") << QVariant(QStringLiteral("12.5")) << "#,##0.00" << "12,50";
    QTest::newRow("money takes the currency's decimals") << QVariant(1234.567) << "money" << "1.234,57";
    QTest::newRow("integer") << QVariant(1234.4) << "integer" << "1.234";
    QTest::newRow("plain whole number") << QVariant(qint64(1234)) << "" << "1234";
    // 0.1 + 0.2 is held as 0.30000000000000004; the tail must not reach the reader even when no
    // pattern limits the decimals.
    QTest::newRow("plain decimal") << QVariant(0.1 + 0.2) << "" << "0,3";
    QTest::newRow("plain negative decimal") << QVariant(-12.75) << "" << "-12,75";
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "" << "05/03/2024";
    QTest::newRow("ISO date text of a date column") << QVariant(QStringLiteral("2024-03-05")) << "" << "05/03/2024";
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 30))) << "" << "05/03/2024 09:30";
    QTest::newRow("Italian month name") << QVariant(QDate(2024, 3, 5)) << "d MMMM yyyy" << "5 marzo 2024";
    QTest::newRow("yes") << QVariant(true) << "" << "Sì";
    // Any such column may hold true as -1, so yesno has to test for non-zero and not for 1.
    QTest::newRow("Yes/No column as -1") << QVariant(-1) << "yesno" << "Sì";
    QTest::newRow("check") << QVariant(0) << "check" << "";
    QTest::newRow("null") << QVariant() << "#,##0.00" << "";
    QTest::newRow("text is left alone") << QVariant(QStringLiteral("Carne")) << "#,##0.00" << "Carne";
    // With no pattern a text stays as it is, even if it could be read as a number: turning "010"
    // into 10 would spoil a code.
    QTest::newRow("code with leading zeros is text") << QVariant(QStringLiteral("010")) << "" << "010";
    QTest::newRow("upper") << QVariant(QStringLiteral("Orto")) << "upper" << "ORTO";
    QTest::newRow("numeric text after blanks") << QVariant(QStringLiteral("  12.5")) << "#,##0.00" << "12,50";
    QTest::newRow("signed numeric text") << QVariant(QStringLiteral("-3")) << "#,##0.00" << "-3,00";
    QTest::newRow("name that begins like nan") << QVariant(QStringLiteral("Noce moscata")) << "#,##0.00"
                                               << "Noce moscata";
    // Blank text is not zero: a reading that skipped the blanks and took the rest as 0 would print
    // an amount here.
    QTest::newRow("blank text") << QVariant(QStringLiteral("   ")) << "money" << "   ";
    QTest::newRow("ISO date text after blanks") << QVariant(QStringLiteral(" 2024-03-05")) << "" << "05/03/2024";
}

void TestReportExpression::format()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    FormatOptions options;
    // Set here so that the money row does not hang on the default: 1234.567 gives 1.234,57 only
    // with two decimals.
    options.moneyDecimals = 2;
    QCOMPARE(formatValue(value, pattern, options), expected);
}

void TestReportExpression::evaluate_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");

    QTest::newRow("field") << "{T.Nome}" << 1 << "Burro";
    QTest::newRow("field without regard to case") << "{t.nome}" << 1 << "Burro";
    QTest::newRow("arithmetic") << "{T.Qta} * {T.Prezzo}" << 0 << "12,5";
    // The three products are 12.5, 10 and 1250, which add up to 1272.5. The row number does not
    // matter to an aggregate, which runs over the scope's whole range.
    QTest::newRow("sum over the rows") << "format(sum({T.Qta} * {T.Prezzo}), '#,##0.00')" << 0 << "1.272,50";
    QTest::newRow("count of rows") << "count()" << 0 << "3";
    QTest::newRow("count skips nulls") << "count({T.Note})" << 0 << "1";
    QTest::newRow("average") << "avg({T.Qta})" << 0 << "4";
    QTest::newRow("min and max") << "min({T.Nome}) & '-' & max({T.Nome})" << 0 << "Burro-Zucchero";
    QTest::newRow("null in arithmetic gives nothing") << "{T.Note} * 2" << 0 << "";
    QTest::newRow("null joins as empty text") << "'[' & {T.Note} & ']'" << 0 << "[]";
    QTest::newRow("nz") << "nz({T.Note}, 'nessuna')" << 0 << "nessuna";
    QTest::newRow("iif") << "iif({T.Qta} > 4, 'molto', 'poco')" << 2 << "molto";
    QTest::newRow("comparison of texts ignores case") << "iif({T.Nome} = 'burro', 1, 0)" << 1 << "1";
    // Checks precedence, with Qta 5: "not" takes in the whole comparison 5 > 5 and "and" binds
    // before "or", so it reads (true and true) or false.
    QTest::newRow("and / or") << "iif({T.Qta} > 1 and not {T.Qta} > 5 or false, 'si', 'no')" << 0 << "si";
    QTest::newRow("division by zero is empty") << "{T.Qta} / 0" << 0 << "";
    // The parameter is stored as "Ditta" and asked for as "ditta", so names are matched without
    // regard to case. Company has to give the same text.
    QTest::newRow("company and params") << "Company & '/' & param('ditta')" << 0 << "Trattoria/Trattoria";
    // a table the printing service computed, read by each row's key
    QTest::newRow("a table's value by key") << "param('Costi', {T.Nome})" << 1 << "3,5";
    // The result is a boolean, and formatValue with an empty pattern shows true as Sì; hence that
    // expected text in the isnull rows.
    QTest::newRow("a key the table has not") << "isnull(param('Costi', {T.Nome}))" << 2 << "Sì";
    QTest::newRow("a Null key") << "isnull(param('Costi', {T.Note}))" << 0 << "Sì";
    QTest::newRow("a key on a value that is no table") << "isnull(param('Ditta', {T.Nome}))" << 0 << "Sì";
    QTest::newRow("page numbers") << "'Pagina ' & PageNumber & ' di ' & TotalPages" << 0 << "Pagina 2 di 5";
    // Giorno is held as ISO text, so month() must read a date from it: 2024 + 6 = 2030.
    QTest::newRow("date parts") << "year(date(2024, 3, 5)) + month({T.Giorno})" << 0 << "2030";
    QTest::newRow("text functions") << "upper(left({T.Nome}, 3)) & len(trim('  ab '))" << 2 << "ZUC2";
    QTest::newRow("round") << "round(2.345, 2)" << 0 << "2,35";
    // 0.023 * 5 is 0.11499999... in binary: a reader sees the half 0,115.
    QTest::newRow("round of a computed half") << "round(0.023 * 5, 2)" << 0 << "0,12";
    // The minus binds to the field alone: -5 + 1 is -4, where negating the sum would give -6.
    QTest::newRow("unary minus") << "-{T.Qta} + 1" << 0 << "-4";
}

void TestReportExpression::evaluate()
{
    QFETCH(QString, expression);
    QFETCH(int, row);
    QFETCH(QString, expected);

    DataSet ds;
    ds.columns = {QStringLiteral("T.Nome"), QStringLiteral("T.Qta"), QStringLiteral("T.Prezzo"),
                  QStringLiteral("T.Note"), QStringLiteral("T.Giorno")};
    // Cells follow the order of ds.columns. The empty QVariants are the Nulls that the rows on
    // count, nz, joining and arithmetic rely on; changing a cell changes the expected results
    // above.
    ds.rows = {
        {QStringLiteral("Farina"), qint64(5), 2.5, QVariant(), QStringLiteral("2024-06-30")},
        {QStringLiteral("Burro"), qint64(1), 10.0, QStringLiteral("fresco"), QVariant()},
        {QStringLiteral("Zucchero"), qint64(6), 208.33333333333334, QVariant(), QVariant()},
    };
    EvalScope scope;
    // The scope keeps a pointer to ds, which therefore has to live until evaluate() has returned.
    scope.data = &ds;
    scope.row = row;
    // The range is half open: 0 to 3 covers rows 0, 1 and 2. Plain fields read scope.row,
    // aggregates go from begin up to, but not including, end.
    scope.begin = 0;
    scope.end = 3;
    EvalEnv env;
    env.pageNumber = 2;
    env.pageCount = 5;
    env.params.insert(QStringLiteral("Ditta"), QStringLiteral("Trattoria"));
    env.params.insert(QStringLiteral("Costi"),
                      QVariantHash{{QStringLiteral("Farina"), 1.25}, {QStringLiteral("Burro"), 3.5}});
    const Expression e = Expression::parse(expression);
    // The empty pattern shows the result by its type: 12.5 as 12,5, true as Sì, Null as empty
    // text.
    QCOMPARE(formatValue(e.evaluate(scope, env), QString(), env.format), expected);
}

// Each of these must be refused by parse() itself, before there is data to evaluate on, so the
// rows need no expected value.
void TestReportExpression::syntaxError_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("unclosed call") << "sum({T.a}";
    QTest::newRow("unclosed field") << "{T.a";
    QTest::newRow("field without table") << "{a}";
    QTest::newRow("unknown function") << "total({T.a})";
    QTest::newRow("wrong argument count") << "iif({T.a}, 1)";
    QTest::newRow("unknown name") << "Pagina";
    QTest::newRow("dangling operator") << "1 +";
    QTest::newRow("unclosed text") << "'abc";
    QTest::newRow("stray character") << "{T.a} ; 1";
}

void TestReportExpression::syntaxError()
{
    QFETCH(QString, expression);
    try {
        Expression::parse(expression);
        // Reached only if parse() did not throw. QFAIL marks the failure and leaves the test.
        QFAIL("accepted");
    } catch (const ReportError& e) {
        QCOMPARE(e.number(), int(code::ExpressionSyntax));
    }
}

// A damaged template may nest an expression without end: it is refused as
// a syntax error at once, never read (nor evaluated, nor freed) by a
// recursion as deep as its text; what a template of ours nests is read.
void TestReportExpression::nesting_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("value");         // of an accepted one
    QTest::addColumn<int>("refusal");           // the limit a refused one passed
    // The rows near the limit are built from the constant, so they follow it if it changes.
    const int n = MaxExpressionDepth;
    QTest::newRow("200,000 brackets") << QString(200000, u'(') + "1" + QString(200000, u')') << false << "" << int(code::TooLongExpression);
    QTest::newRow("400,000 minus signs") << QString(400000, u'-') + "1" << false << "" << int(code::TooLongExpression);
    QTest::newRow("100,000 nots") << QString("not ").repeated(100000) + "1" << false << "" << int(code::TooLongExpression);
    QTest::newRow("a chain of 100,000 additions") << QString("1+").repeated(100000) + "1" << false << "" << int(code::TooLongExpression);
    QTest::newRow("calls inside calls") << QString("abs(").repeated(100000) + "1" + QString(100000, u')') << false << "" << int(code::TooLongExpression);
    // Within the length an expression may have, refused by its depth.
    QTest::newRow("4,000 brackets") << QString(4000, u'(') + "1" + QString(4000, u')') << false << "" << int(code::TooDeepExpression);
    // At 9,001 characters this is the longest text refused for its depth; a length limit lowered
    // below that would answer with the other code and fail the row.
    QTest::newRow("9,000 minus signs") << QString(9000, u'-') + "1" << false << "" << int(code::TooDeepExpression);
    QTest::newRow("a chain of 4,000 additions") << QString("1+").repeated(4000) + "1" << false << "" << int(code::TooDeepExpression);
    QTest::newRow("brackets one past the limit") << QString(n, u'(') + "1" + QString(n, u')') << false << "" << int(code::TooDeepExpression);
    // The innermost value takes a level too: n - 1 brackets around the 7 just fit, n do not.
    QTest::newRow("brackets within the limit") << QString(n - 1, u'(') + "7" + QString(n - 1, u')') << true << "7" << 0;
    // n - 2 additions join n - 1 ones, so the value is n - 1.
    QTest::newRow("a chain within the limit") << QString("1+").repeated(n - 2) + "1" << true << QString::number(n - 1) << 0;
    // The signs cancel in pairs, so the result is 5 only while n - 2 is even; an odd limit would
    // make it -5.
    QTest::newRow("signs within the limit") << QString(n - 2, u'-') + "5" << true << "5" << 0;
}

void TestReportExpression::nesting()
{
    QFETCH(QString, expression);
    QFETCH(bool, accepted);
    QFETCH(QString, value);
    QFETCH(int, refusal);
    try {
        const Expression e = Expression::parse(expression);
        QVERIFY2(accepted, "accepted");
        // Empty scope and environment are enough, since the accepted rows hold only constants. The
        // value is compared as plain text, without formatValue.
        QCOMPARE(e.evaluate(EvalScope(), EvalEnv()).toString(), value);
    } catch (const ReportError& e) {
        // On a row that should have been accepted, the error's own text becomes the failure
        // message, cut to 200 characters.
        QVERIFY2(!accepted, qPrintable(e.description().left(200)));
        QCOMPARE(e.number(), refusal);
    }
    // Read once, in one pass: whatever its length, the expression costs
    // about what an ordinary one of the deepest nesting accepted costs (a
    // reading that goes back over the text, or a refusal that comes only
    // after evaluating, is thousands of times it).
    const QString ordinaria = QString("1+").repeated(MaxExpressionDepth - 2) + "1";
    // Swallows the refusal, so that accepted and refused expressions can be timed in the same way.
    const auto leggi = [](const QString& testo) {
        try {
            Expression::parse(testo).evaluate(EvalScope(), EvalEnv());
        } catch (const ReportError&) {
        }
    };
    // The result is how many times the reference's cost the row's expression takes. A ratio,
    // unlike a limit in milliseconds, does not depend on the speed of the machine.
    const double volte = supporto::VolteIlRiferimento([&] { leggi(ordinaria); }, [&] { leggi(expression); });
    QVERIFY2(volte < 1000, qPrintable(QString::number(volte)));
}

void TestReportExpression::fieldsNamed()
{
    const Expression e = Expression::parse(
        QStringLiteral("iif({A.x} > 0, {x rptSpesamenu.Costo}, sum({A.x})) & {a.X}"));
    // Fields are listed in order of first appearance, from both branches of iif and from inside
    // sum, without evaluating. {a.X} is the same field as {A.x}: it is listed once, in the first
    // spelling. A table name may contain a blank, since the braces mark where the field ends.
    QCOMPARE(e.fields(), (QStringList{QStringLiteral("A.x"), QStringLiteral("x rptSpesamenu.Costo")}));
    QVERIFY(!e.usesPage());
    QVERIFY(Expression::parse(QStringLiteral("'p. ' & PageNumber")).usesPage());
}

// The guiless main creates no GUI application, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestReportExpression)
#include "tst_reportexpression.moc"
