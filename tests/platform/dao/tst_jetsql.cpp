// Jet statements run as they stand: each case is a Jet statement and the
// rows it gives (or leaves behind) on a small fixture database.

#include "daofixture.h"

#include <QTest>

using namespace dao;

namespace {

// Turns one cell into the text used in the expected results. Null and an empty string both come
// out empty, so a case cannot tell them apart by this text alone.
QString text(const QVariant& v)
{
    // Tested before the type, since a Null may still carry one and would then print as a value
    // such as 0.
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODate);
    // Twelve significant digits hide binary noise in computed values yet keep 2147483647.5 whole,
    // while 1E20 prints as 1e+20.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 12);
    default: return v.toString();
    }
}

// Rows as "a|b;c|d".
QString rowsOf(Recordset rs)
{
    // Reads from the current row to the end, so an empty recordset gives an empty string. Every
    // cell is fetched, which lets errors() also catch an error that shows up only while rows are
    // being read.
    QStringList rows;
    while (!rs.Eof()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells.append(text(rs.Fields(i).Value()));
        rows.append(cells.join(u'|'));
        rs.MoveNext();
    }
    return rows.join(u';');
}

} // namespace

// Qt Test runs the slots in declaration order and calls init() before each data row, not just once
// per function. That gives every action() row an unmodified database, so its cases can change the
// same products without affecting one another.
class TestJetSql : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Members are destroyed in reverse order: the database goes before the workspace, and the
    // temporary directory goes last, when the file in it is no longer in use.
    Workspace ws;
    Database db;

private slots:
    // Read-only cases share one open file; the others get a fresh copy.
    void init()
    {
        // Held as a QByteArray so that == compares the characters of the name and not two
        // pointers.
        const QByteArray fn = QTest::currentTestFunction();
        // The names must match the slots below. A listed function takes over whatever file the
        // previous case left open: errors() starts on the copy changed by the last action() row.
        // Its cases may therefore rely only on rows that earlier functions leave in place, and
        // must not change data themselves.
        if (db.isOpen() && (fn == "select" || fn == "formats" || fn == "errors"))
            return;
        // Closed first because makeFixture deletes and replaces the file at this same path.
        db.Close();
        db = ws.OpenDatabase(daotest::makeFixture(dir), daotest::kPassword);
    }
    // The last case leaves its database open; it is closed here, before the temporary directory is
    // removed.
    void cleanupTestCase() { db.Close(); }

    // Each row pairs a Jet statement with its result in the form built by rowsOf. Where a
    // statement has no ORDER BY, the expected rows stand in primary key order, which is itself
    // part of what is checked.
    void select_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("rows");
        QTest::newRow("brackets and True")
            << "SELECT [Descrizione] FROM [Prodotti] WHERE [Congelato] = True" << "Àbaco;Acciughe";
        QTest::newRow("False and Yes/No read back as bool")
            << "SELECT Congelato FROM Prodotti WHERE Congelato = FALSE AND Id_Prodotto < 4" << "false;false";
        // Literals between # signs are month first. #3/5/2024# is 5 March, which keeps product 1
        // (5 March) and product 5 (6 March); read as 3 May it would match nothing.
        QTest::newRow("date literal")
            << "SELECT Id_Prodotto FROM Prodotti WHERE Data >= #3/5/2024#" << "1;5";
        // Both ends count: product 2 falls on 10 January and product 1 on 5 March, while product 5
        // is one day too late.
        QTest::newRow("date range, month first")
            << "SELECT Id_Prodotto FROM Prodotti WHERE Data BETWEEN #1/10/2024# AND #03/05/2024#" << "1;2";
        QTest::newRow("date column reads as a date")
            << "SELECT Data FROM Prodotti WHERE Id_Prodotto = 1" << "2024-03-05";
        // Products 1, 2 and 3 cost less than 10. The value 100 appears twice because DISTINCTROW
        // works on whole source rows, where DISTINCT would fold the two into one.
        QTest::newRow("DISTINCTROW")
            << "SELECT DISTINCTROW Id_Tipo FROM Prodotti WHERE Prezzo < 10" << "100;100;110";
        QTest::newRow("& treats Null as empty")
            << "SELECT Descrizione & ' (' & Id_UnitaMisura & ')' FROM Prodotti WHERE Id_Prodotto = 4" << "Perù caffè ()";
        QTest::newRow("& writes numbers with the decimal comma")
            << "SELECT 'P' & Prezzo FROM Prodotti WHERE Id_Prodotto = 2" << "P1,25";
        // The sum comes first: 1 + 2 is 3, then joining 3 gives 33. The other grouping would be 1
        // + 23, or 24.
        QTest::newRow("& binds looser than +")
            << "SELECT 1 + 2 & 3 FROM Prodotti WHERE Id_Prodotto = 1" << "33";
        QTest::newRow("& inside a call and a comparison")
            << "SELECT Id_Prodotto FROM Prodotti WHERE UCase(Id_Tipo & 'x') = '130X'" << "4";
        QTest::newRow("LIKE star, accents and case")
            << "SELECT Id_Prodotto FROM Prodotti WHERE Descrizione LIKE '*CAFFE*'" << "4";
        // Finds both Àbaco and Acciughe, so the accent is ignored at the start of a pattern too.
        QTest::newRow("LIKE prefix") << "SELECT Id_Prodotto FROM Prodotti WHERE Descrizione LIKE 'a*'" << "2;5";
        QTest::newRow("LIKE class") << "SELECT Id_Prodotto FROM Prodotti WHERE Descrizione LIKE '[ab]*'" << "2;3;5";
        QTest::newRow("LIKE one character") << "SELECT Id_Prodotto FROM Prodotti WHERE Descrizione LIKE '?urro'" << "3";
        QTest::newRow("number glued to a keyword")
            << "SELECT Id_Prodotto FROM Prodotti WHERE Id_Prodotto = 5AND Prezzo > 1" << "5";
        // Recipe 7 holds ingredients 1, 2 and 4. The last one is product 4, which has no unit, so
        // the outer join keeps it with an empty third cell.
        QTest::newRow("RIGHT JOIN onto a bracketed join")
            << "SELECT Ingredienti.Id_Ingrediente, Prodotti.Descrizione, T_UnitaMisura.Sigla1 "
               "FROM T_UnitaMisura RIGHT JOIN (Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto) "
               "ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura WHERE Id_Ricetta = 7 ORDER BY Ingredienti.Posizione"
            << "1|Zucchine|Kg;2|burro|Kg;4|Perù caffè|";
        QTest::newRow("RIGHT JOIN keeps the unmatched row")
            << "SELECT Prodotti.Descrizione, T_UnitaMisura.Sigla1 FROM T_UnitaMisura RIGHT JOIN Prodotti "
               "ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura WHERE Prodotti.Descrizione = 'PERÙ CAFFE'"
            << "Perù caffè|";
        // Products 2 and 4 have no Prodotti_Ext row and end in an empty cell. Product 5 has a
        // stored quantity of 0, which must print as 0 and not look like a missing row.
        QTest::newRow("nested RIGHT JOINs")
            << "SELECT Prodotti.Id_Prodotto, T_UnitaMisura.Sigla1, Prodotti_Ext.ext_Giacenza "
               "FROM (T_UnitaMisura RIGHT JOIN Prodotti ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura) "
               "LEFT JOIN Prodotti_Ext ON Prodotti.Id_Prodotto = Prodotti_Ext.ext_Id_Prodotto ORDER BY Prodotti.Id_Prodotto"
            << "1|Kg|10;2|NR|;3|Kg|4;4||;5|Lt|0";
        // Text inside quotes must come through untouched, though it holds an operator, brackets, a
        // date literal, True and wildcards. Double quotes also delimit text here, so the
        // apostrophe in the second literal does not end it.
        QTest::newRow("literals are never rewritten")
            << "SELECT 'a & b [x] #1/2/2024# True * ?', \"it's\" FROM Prodotti WHERE Id_Prodotto = 1"
            << "a & b [x] #1/2/2024# True * ?|it's";
        QTest::newRow("IIf on a Yes/No column")
            << "SELECT IIf(Congelato, 'si', 'no') FROM Prodotti WHERE Id_Prodotto IN (1, 2)" << "no;si";
        QTest::newRow("Nz") << "SELECT Nz(Id_UnitaMisura, 'nessuna') FROM Prodotti WHERE Id_Prodotto = 4" << "nessuna";
        QTest::newRow("Format number and date")
            << "SELECT Format(Prezzo, '###,##0.000'), Format(Data, 'dd/mm/yyyy') FROM Prodotti WHERE Id_Prodotto = 2"
            << "1,250|10/01/2024";
        // Mid counts from 1: three characters from position 2 of Zucchine are "ucc".
        QTest::newRow("text functions")
            << "SELECT Mid(Descrizione, 2, 3), Left(Descrizione, 2), Right(Descrizione, 3), UCase(Descrizione), Len(Descrizione) "
               "FROM Prodotti WHERE Id_Prodotto = 1"
            << "ucc|Zu|ine|ZUCCHINE|8";
        // Val stops at the comma and gives 12, while Abs converts its text by regional rules and
        // gives 3.5. Int goes down to -3 where Fix cuts to -2. Round takes halves to the even
        // digit: 2.5 becomes 2 and 1.235 becomes 1.24.
        QTest::newRow("number functions")
            << "SELECT Val('12,5'), Int(-2.5), Fix(-2.5), Round(2.5), Round(1.235, 2), Abs('-3,5') FROM Prodotti WHERE Id_Prodotto = 1"
            << "12|-3|-2|2|1.24|3.5";
        // 2.5000000001 is really above the half, so it goes up to 3 and not to the even 2. The
        // other two values lie beyond the 64-bit and 32-bit integer ranges and must come back
        // unchanged.
        QTest::newRow("Round on the decimal digits, not near them")
            << "SELECT Round(2.5000000001), Round(1E20, 3), Round(2147483647.5, 1) FROM Prodotti WHERE Id_Prodotto = 1"
            << "3|1e+20|2147483647.5";
        // Computed values just off a half in binary are the half a user
        // reads at 15 digits: 0.11499999999999999, 0.6172500000000001,
        // 0.024149999999999998 and 2.5000000000000004 round to even as
        // 0.115, 0.61725, 0.02415 and 2.5 do.
        QTest::newRow("Round, CCur and CInt of halves at 15 digits")
            << "SELECT Round(0.023 * 5, 2), Round(0.12345 * 5, 4), CCur(0.00345 * 7), "
               "CInt(2.5000000000000004) FROM Prodotti WHERE Id_Prodotto = 1"
            << "0.12|0.6172|0.0242|2";
        QTest::newRow("date parts") << "SELECT Year(Data), Month(Data), Day(Data) FROM Prodotti WHERE Id_Prodotto = 1"
                                    << "2024|3|5";
        QTest::newRow("InStr ignores case") << "SELECT InStr('Pomodoro', 'MOD') FROM Prodotti WHERE Id_Prodotto = 1" << "3";
        // The index on Descrizione would give burro, Perù caffè, Zucchine, that is 3;4;1. The
        // expected order is by key.
        QTest::newRow("key order without ORDER BY, even through another index")
            << "SELECT Id_Prodotto FROM Prodotti WHERE Descrizione >= 'b'" << "1;3;4";
        // The key's columns are Colonna, Riga, Progr, in that order and unlike the order selected.
        // Colonna 1 therefore comes first, sorted by Riga and then Progr, and the only row with
        // Colonna 2 comes last.
        QTest::newRow("key order of a composite primary key")
            << "SELECT Progr, Riga, Colonna FROM AnalisiCosti" << "1|1|1;2|1|1;1|2|1;1|1|2";
        // Àbaco precedes Acciughe because the first letters count as equal and b sorts before c.
        QTest::newRow("ORDER BY ignores case and accents")
            << "SELECT Descrizione FROM Prodotti ORDER BY Descrizione" << "Àbaco;Acciughe;burro;Perù caffè;Zucchine";
        QTest::newRow("= ignores case and accents")
            << "SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'PERU CAFFÈ'" << "4";
        // The result of UCase is not a column with a declared collation, yet the comparison must
        // still ignore case and accents.
        QTest::newRow("a computed text compares with a literal ignoring case")
            << "SELECT Id_Prodotto FROM Prodotti WHERE UCase(Descrizione) = 'perù caffe'" << "4";
        // The stored quantity is 4. With the comma as decimal sign and the point as grouping, 4 +
        // 12.5 is 16.5 and 4 * 1000.5 is 4002.
        QTest::newRow("quoted regional number in arithmetic")
            << "SELECT ext_Giacenza + '12,5', ext_Giacenza * '1.000,5' FROM Prodotti_Ext WHERE ext_Id_Prodotto = 3"
            << "16.5|4002";
        QTest::newRow("TOP") << "SELECT TOP 2 Descrizione FROM Prodotti ORDER BY Prezzo DESC" << "Acciughe;Perù caffè";
        // Recipe 7 has positions 1, 2 and 3, so the sum is 1 - 2 - 3 = -4. HAVING names the
        // grouped column with its table, GROUP BY without it.
        QTest::newRow("GROUP BY with SUM(IIF()) and HAVING")
            << "SELECT Id_Ricetta, SUM(IIF(Posizione = 1, Posizione, Posizione * -1) ) AS Q FROM Ingredienti "
               "GROUP BY Id_Ricetta HAVING Ingredienti.Id_Ricetta = 7 "
            << "7|-4";
        QTest::newRow("table name with a blank") << "SELECT count(*) FROM [x rptSpesamenu]" << "1";
        QTest::newRow("Mod") << "SELECT 7 Mod 3 FROM Prodotti WHERE Id_Prodotto = 1" << "1";
    }
    void select()
    {
        QFETCH(QString, jet);
        QFETCH(QString, rows);
        QCOMPARE(rowsOf(db.OpenRecordset(jet, dbOpenSnapshot)), rows);
    }

    // Each row holds a statement, the number of records it must report, and a query with the rows
    // that must be found afterwards. The values come from the unchanged fixture, since init()
    // replaces the file before every row.
    void action_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<int>("affected");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("rows");
        QTest::newRow("DELETE *")
            << "DELETE * FROM Ingredienti WHERE Id_Ricetta = 8" << 1
            << "SELECT Id_Ingrediente FROM Ingredienti" << "1;2;4";
        QTest::newRow("regional number text into a number column")
            << "UPDATE Prodotti SET Prezzo = '3,5', Porzioni = '4' WHERE Id_Prodotto = 1" << 1
            << "SELECT Prezzo, Porzioni FROM Prodotti WHERE Id_Prodotto = 1" << "3.5|4";
        // Text stored into a date column is read day first, the opposite of a # literal: this is 5
        // March, not 3 May.
        QTest::newRow("day/month/year text into a date column")
            << "UPDATE Prodotti SET Data = '05/03/2024' WHERE Id_Prodotto = 3" << 1
            << "SELECT Data FROM Prodotti WHERE Id_Prodotto = 3" << "2024-03-05";
        // Conversion depends on the column: made into a number on the way, '010' would lose its
        // leading zero.
        QTest::newRow("a text column keeps its text")
            << "UPDATE Prodotti SET Id_Tipo = '010' WHERE Id_Prodotto = 3" << 1
            << "SELECT Id_Tipo FROM Prodotti WHERE Id_Prodotto = 3" << "010";
        QTest::newRow("stock lowered by a quoted amount")
            << "UPDATE Prodotti_Ext SET ext_Giacenza = ext_Giacenza -  '1,5' WHERE ext_Id_Prodotto = 3" << 1
            << "SELECT ext_Giacenza FROM Prodotti_Ext WHERE ext_Id_Prodotto = 3" << "2.5";
        QTest::newRow("INSERT converts by column")
            << "INSERT INTO Prodotti (Descrizione, Prezzo, Congelato, Data) VALUES ('Nuovo', '1.234,5', True, '5/3/2024')" << 1
            << "SELECT Prezzo, Congelato, Data FROM Prodotti WHERE Descrizione = 'nuovo'" << "1234.5|true|2024-03-05";
        // Products 1, 2 and 5 are of type 100, but product 2 has no Prodotti_Ext row, so two
        // records are affected. Row 5 already holds 0 and is counted all the same.
        QTest::newRow("UPDATE over a join with a constant")
            << "UPDATE Prodotti INNER JOIN Prodotti_Ext ON Prodotti.Id_Prodotto = Prodotti_Ext.ext_Id_Prodotto "
               "SET Prodotti_Ext.ext_Giacenza = 0 WHERE Prodotti.Id_Tipo = '100'" << 2
            << "SELECT ext_Id_Prodotto, ext_Giacenza FROM Prodotti_Ext ORDER BY ext_Id_Prodotto" << "1|0;3|4;5|0";
        // Products 3, 4 and 5 cost more than 5. Product 4 has no match in the join, so only rows 3
        // and 5 take the description and row 1 keeps its old code.
        QTest::newRow("UPDATE over a join from the other table")
            << "UPDATE Prodotti_Ext INNER JOIN Prodotti ON Prodotti.Id_Prodotto = Prodotti_Ext.ext_Id_Prodotto "
               "SET Prodotti_Ext.ext_CodiceBarre = Prodotti.Descrizione WHERE Prodotti.Prezzo > 5" << 2
            << "SELECT ext_Id_Prodotto, ext_CodiceBarre FROM Prodotti_Ext ORDER BY ext_Id_Prodotto" << "1|100;3|burro;5|Acciughe";
        // Ingredients 1 and 3 use products 1 and 2, both of type 100, and are deleted.
        QTest::newRow("DELETE over a join")
            << "DELETE Ingredienti.* FROM Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
               "WHERE Prodotti.Id_Tipo = '100'" << 2
            << "SELECT Id_Ingrediente FROM Ingredienti" << "2;4";
        // 1234.5 * 1.5 is 1851.75, which Format writes as 1.851,75. Storing it must read that
        // regional text back into the same number.
        QTest::newRow("formatted text stored back into a number column")
            << "UPDATE [x rptspesamenu] SET Costo = Format(Costo * '1,5', '#,##0.00')" << 1
            << "SELECT Costo FROM [x rptSpesamenu]" << "1851.75";
        // Keys 1, 3 and 5 exist already, so only 2 and 4 go in and the existing quantities stay.
        // This needs Execute without dbFailOnError; errors() covers a duplicate with the flag set.
        QTest::newRow("duplicate rows skipped without fail-on-error")
            << "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza) SELECT Id_Prodotto, 1 FROM Prodotti" << 2
            << "SELECT ext_Id_Prodotto, ext_Giacenza FROM Prodotti_Ext ORDER BY ext_Id_Prodotto" << "1|10;2|1;3|4;4|1;5|0";
    }
    void action()
    {
        QFETCH(QString, jet);
        QFETCH(int, affected);
        QFETCH(QString, check);
        QFETCH(QString, rows);
        db.Execute(jet);
        // Read before the check query, so that the count belongs to the statement under test.
        QCOMPARE(db.RecordsAffected(), affected);
        QCOMPARE(rowsOf(db.OpenRecordset(check, dbOpenSnapshot)), rows);
    }

    // Pairs a failing statement with its error number. A bad value gives TypeMismatch inside a
    // function but ConversionError when it is being stored in a column.
    void errors_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<int>("number");
        QTest::newRow("unknown table") << "SELECT * FROM Nessuna" << err::NoSuchTable;
        // An unknown name is taken for a parameter that was given no value, hence this number and
        // not one about a missing column.
        QTest::newRow("unknown column") << "SELECT Nessuna FROM Prodotti" << err::TooFewParameters;
        QTest::newRow("unterminated text") << "SELECT * FROM Prodotti WHERE Descrizione = 'abc" << err::SyntaxError;
        QTest::newRow("bad date literal") << "SELECT * FROM Prodotti WHERE Data = #13/45/2024#" << err::SyntaxError;
        QTest::newRow("unclosed LIKE class") << "SELECT * FROM Prodotti WHERE Descrizione LIKE '[abc'" << err::SyntaxError;
        QTest::newRow("type mismatch in a function") << "SELECT CDbl('abc') FROM Prodotti" << err::TypeMismatch;
        QTest::newRow("text that is no number into a number column")
            << "UPDATE Prodotti SET Prezzo = 'abc' WHERE Id_Prodotto = 1" << err::ConversionError;
        // Day first, this is 31 February, a date that does not exist.
        QTest::newRow("text that is no date into a date column")
            << "UPDATE Prodotti SET Data = '31/02/2024' WHERE Id_Prodotto = 1" << err::ConversionError;
        // The text exists only once the expression has been evaluated, so the check cannot rest on
        // looking at a literal.
        QTest::newRow("computed text that is no number")
            << "UPDATE Prodotti SET Prezzo = 'abc' & '' WHERE Id_Prodotto = 1" << err::ConversionError;
        QTest::newRow("a second statement")
            << "UPDATE Prodotti SET Note = 'x'; DELETE FROM Prodotti" << err::CharactersAfterEnd;
        QTest::newRow("duplicate key with fail-on-error")
            << "INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (3)" << err::DuplicateKey;
    }
    void errors()
    {
        QFETCH(QString, jet);
        QFETCH(int, number);
        try {
            // The test is case sensitive, so a query has to begin with SELECT in capitals to be
            // opened and read. Anything else is executed with dbFailOnError, which the duplicate
            // key case needs in order to raise.
            if (jet.startsWith(QLatin1String("SELECT")))
                rowsOf(db.OpenRecordset(jet, dbOpenSnapshot));
            else
                db.Execute(jet, dbFailOnError);
            QFAIL("no error raised");
        } catch (const DaoError& e) {
            QCOMPARE(e.number(), number);
            QVERIFY(!e.description().isEmpty());
        }
    }

    // Parameters are bound, never spliced: a quote in a value is just text.
    void parameters()
    {
        // Values are matched to the question marks from left to right. Conversion by column holds
        // for them too: the bound text 3,5 reads back from Prezzo as 3.5.
        db.Execute("UPDATE Prodotti SET Note = ?, Prezzo = ? WHERE Id_Prodotto = ?", {QStringLiteral("l'olio'; DROP"), QStringLiteral("3,5"), 2});
        QCOMPARE(db.RecordsAffected(), 1);
        QCOMPARE(rowsOf(db.OpenRecordset("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 2", dbOpenSnapshot)), QStringLiteral("3.5"));
        QCOMPARE(rowsOf(db.OpenRecordset("SELECT Note FROM Prodotti WHERE Descrizione LIKE ? ", {QStringLiteral("*BACO")},
                                         dbOpenSnapshot)),
                 QStringLiteral("l'olio'; DROP"));
        // Two placeholders and one value: the call must fail and not treat the second as Null.
        try {
            db.Execute("UPDATE Prodotti SET Note = ? WHERE Id_Prodotto = ?", {QStringLiteral("x")});
            QFAIL("missing parameter accepted");
        } catch (const DaoError& e) {
            QCOMPARE(e.number(), err::TooFewParameters);
        }
    }

    // Whatever a statement's text holds, one call runs one statement: a name
    // between grave accents is one name, and text after the statement is
    // refused before anything runs.
    void oneStatementPerCall_data()
    {
        // A number of 0 means that the statement must succeed.
        QTest::addColumn<QString>("jet");
        QTest::addColumn<int>("number");
        // The quote inside the name once opened a text that hid the ';' from
        // the layer while the engine ran what followed it; read as part of
        // the name, it leaves the last quote unclosed.
        QTest::newRow("make-table hiding a DELETE behind a grave-accent name")
            << "SELECT Descrizione INTO Copia FROM Prodotti AS `p'` WHERE 1 = 1; DELETE FROM Prodotti; --'"
            << err::SyntaxError;
        // Without a stray quote the semicolon is seen as the end of the statement, so the error is
        // about the text after it.
        QTest::newRow("make-table followed by a DELETE")
            << "SELECT Descrizione INTO Copia FROM Prodotti AS `p` WHERE 1 = 1; DELETE FROM Prodotti"
            << err::CharactersAfterEnd;
        // Here the semicolon and the DELETE are part of the new table's name, so the statement is
        // valid and must create that table.
        QTest::newRow("make-table into a grave-accent name holding a ';'")
            << "SELECT * INTO `a;DELETE FROM Prodotti` FROM Prodotti WHERE Id_Prodotto = 2" << 0;
        QTest::newRow("update hiding a DELETE the same way")
            << "UPDATE Prodotti SET Note = 'x' WHERE `y'` = 1; DELETE FROM Prodotti; --'" << err::SyntaxError;
        QTest::newRow("a grave-accent column name")
            << "UPDATE Prodotti SET `Note` = 'g' WHERE `Id_Prodotto` = 4" << 0;
    }
    void oneStatementPerCall()
    {
        QFETCH(QString, jet);
        QFETCH(int, number);
        int raised = 0;
        try {
            db.Execute(jet, dbFailOnError);
        } catch (const DaoError& e) {
            raised = e.number();
        }
        QCOMPARE(raised, number);
        // Checked after each case, whether it failed or not: five products left means that no
        // DELETE hidden in the text was carried out.
        QCOMPARE(rowsOf(db.OpenRecordset("SELECT count(*) FROM Prodotti", dbOpenSnapshot)), QStringLiteral("5"));
        // Brackets and grave accents must name the same table. It holds only product 2, the one
        // row selected.
        if (jet.contains(QLatin1String("INTO `a;")))
            QCOMPARE(rowsOf(db.OpenRecordset("SELECT Descrizione FROM [a;DELETE FROM Prodotti]", dbOpenSnapshot)),
                     QStringLiteral("Àbaco"));
        if (jet.contains(QLatin1String("`Note`")))
            QCOMPARE(rowsOf(db.OpenRecordset("SELECT Note FROM Prodotti WHERE Id_Prodotto = 4", dbOpenSnapshot)),
                     QStringLiteral("g"));
    }

    // A NUL character inside a value (a pasted text) is part of the value:
    // the statement built around it still reads to its end.
    void nulInsideAValue()
    {
        const QString valore = QStringLiteral("Copia di a") + QChar(0) + QStringLiteral("b");
        // The WHERE clause comes after the NUL, so a reader that stopped there would lose it. The
        // count of 1 shows that the condition was still applied.
        db.Execute("UPDATE Prodotti SET Descrizione = " + sqlTextLiteral(valore) + " WHERE Id_Prodotto = 5",
                   dbFailOnError);
        QCOMPARE(db.RecordsAffected(), 1);
        Recordset rs = db.OpenRecordset("SELECT Id_Prodotto, Descrizione FROM Prodotti WHERE Descrizione LIKE "
                                            + sqlTextLiteral(valore + QStringLiteral("*")),
                                        dbOpenSnapshot);
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Fields(0).Value().toInt(), 5);
        // QString compares its full length, so the b after the NUL must have been stored and read
        // back as well.
        QCOMPARE(rs.Fields(1).Value().toString(), valore);
        rs.Close();
        // The upper-case copy must still equal the stored text, so case is ignored in a value that
        // holds a NUL.
        Recordset uguale = db.OpenRecordset("SELECT count(*) FROM Prodotti WHERE Descrizione = "
                                                + sqlTextLiteral(valore.toUpper()),
                                            dbOpenSnapshot);
        QCOMPARE(uguale.Fields(0).Value().toInt(), 1);
    }

    void safeLiterals()
    {
        const QString name = QStringLiteral("l'orto");
        // The quote in the name must not end the literal, and a negative number right after a
        // minus sign must still be read as arithmetic: 0 - (-2.75) is 2.75.
        db.Execute("UPDATE Prodotti SET Descrizione = " + sqlTextLiteral(name) + ", Prezzo = 0 - "
                   + sqlNumberLiteral(-2.75) + " WHERE Id_Prodotto = 1");
        QCOMPARE(rowsOf(db.OpenRecordset("SELECT Descrizione, Prezzo FROM Prodotti WHERE Id_Prodotto = 1", dbOpenSnapshot)),
                 QStringLiteral("l'orto|2.75"));
        // Number literals for SQL use a point and no grouping, unlike the regional text that & and
        // Format produce.
        QCOMPARE(sqlNumberLiteral(1234.5), QStringLiteral("1234.5"));
        QCOMPARE(sqlNumberLiteral(0.1), QStringLiteral("0.1"));
    }

    // A statement may address another keyed file: IN 'path' after the
    // table, or the bracketed path in front of it.
    void otherFile()
    {
        const QString other = dir.filePath("scambio.mdb");
        // The directory lives as long as the test object, so a file left under this name is
        // cleared before the database is created.
        QFile::remove(other);
        Workspace wsx(QStringLiteral("WSExport"));
        Database x = wsx.CreateDatabase(other, daotest::kPassword);
        // No product has the key -1, so this copies the structure into the other file without
        // rows.
        db.Execute("SELECT Prodotti.* INTO Prodotti IN '" + other + "' FROM Prodotti WHERE Id_Prodotto = -1");
        x.Execute("CREATE UNIQUE INDEX Id_Prodotto ON Prodotti (Id_Prodotto) WITH PRIMARY");
        const TableDef def = x.TableDefs("Prodotti");
        // The nine columns of Prodotti arrive with their declared sizes, but the key is a plain
        // number in the new table. The index found below comes from the separate CREATE INDEX.
        QCOMPARE(def.fields.size(), 9);
        QCOMPARE(def.field("Descrizione")->size, 30);
        QVERIFY(!def.field("Id_Prodotto")->autoNumber);
        QVERIFY(def.index("Id_Prodotto") && def.index("Id_Prodotto")->unique);
        // Products 1, 2 and 5 are of type 100. The query after it leaves out product 2, which
        // costs 1.25.
        db.Execute("INSERT INTO Prodotti IN '" + other + "' SELECT * FROM Prodotti WHERE Id_Tipo = '100'");
        QCOMPARE(db.RecordsAffected(), 3);
        QCOMPARE(rowsOf(db.OpenRecordset("SELECT Descrizione FROM [" + other + "].Prodotti WHERE Prezzo > 2", dbOpenSnapshot)),
                 QStringLiteral("Zucchine;Acciughe"));
        // The other file is not held open between statements.
        x.Close();
        QVERIFY(QFile::remove(other));
        try {
            db.OpenRecordset("SELECT * FROM [" + other + "].Prodotti", dbOpenSnapshot);
            QFAIL("missing file accepted");
        } catch (const DaoError& e) {
            QCOMPARE(e.number(), err::CannotOpen);
        }
        // SQLite by default creates a missing file when opening it, so this checks that the failed
        // query left no empty database behind.
        QVERIFY(!QFile::exists(other));
    }

    // Patterns use the point for decimals and the comma for grouping, while results come out in
    // Italian form with the two exchanged.
    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("result");
        QTest::newRow("0.00") << QVariant(1234.567) << "0.00" << "1234,57";
        QTest::newRow("grouping, three decimals") << QVariant(1234567.5) << "###,##0.000" << "1.234.567,500";
        QTest::newRow("grouping, small") << QVariant(0.5) << "###,##0.00" << "0,50";
        QTest::newRow("leading zeros") << QVariant(42) << "000000" << "000042";
        QTest::newRow("negative") << QVariant(-1234.5) << "#,##0.00" << "-1.234,50";
        // The nearest double to 2.675 lies slightly below it, so rounding the binary value would
        // give 2,67. Format rounds the decimal form and takes halves away from zero, whereas Round
        // takes them to the even digit.
        QTest::newRow("rounds half away on the decimal form") << QVariant(2.675) << "0.00" << "2,68";
        // At 15 digits this reads as -92.385, a half, and so rounds away from zero to -92,39.
        QTest::newRow("computed half rounds as read") << QVariant(-92.384999999999991) << "0.00" << "-92,39";
        QTest::newRow("optional decimals") << QVariant(2.5) << "0.##" << "2,5";
        QTest::newRow("trailing literal") << QVariant(1234) << "###,##0   " << "1.234   ";
        QTest::newRow("text number") << QVariant(QStringLiteral("1234,5")) << "#,##0.00" << "1.234,50";
        // The section after the semicolon serves negative numbers and replaces the minus sign with
        // its own parentheses.
        QTest::newRow("sections") << QVariant(-5) << "0;(0)" << "(5)";
        QTest::newRow("percent") << QVariant(0.256) << "0.0%" << "25,6%";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "dd/mm/yyyy" << "05/03/2024";
        // Minutes are written nn, as mm stands for the month.
        QTest::newRow("stored date text") << QVariant(QStringLiteral("2024-03-05T14:07:00")) << "dd/mm/yyyy hh:nn" << "05/03/2024 14:07";
        QTest::newRow("month name") << QVariant(QDate(2024, 3, 5)) << "d mmmm yyyy" << "5 marzo 2024";
        QTest::newRow("no pattern") << QVariant(1234.5) << "" << "1234,5";
        QTest::newRow("text that is no number comes back") << QVariant(QStringLiteral("n.d.")) << "0.00" << "n.d.";
        // A single point with no comma is the decimal sign here, so the value is 12.5 and not 125.
        QTest::newRow("lone point in a text is the decimal point") << QVariant(QStringLiteral("12.5")) << "0.00" << "12,50";
        // A date under a number pattern becomes its day count from 30 December 1899: 5 March 2024
        // is day 45356.
        QTest::newRow("date text under a number pattern") << QVariant(QStringLiteral("05/03/2024")) << "0" << "45356";
        QTest::newRow("date under a named number format") << QVariant(QDate(2024, 3, 5)) << "Fixed" << "45356,00";
    }
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, result);
        // Value and pattern are bound, so Format receives the variant's own type and no quoting
        // can alter the text. The key condition keeps the result to one row.
        Recordset rs = db.OpenRecordset("SELECT Format(?, ?) FROM Prodotti WHERE Id_Prodotto = 1", {value, pattern},
                                        dbOpenSnapshot);
        QCOMPARE(rs.Fields(0).Value().toString(), result);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestJetSql)
#include "tst_jetsql.moc"
