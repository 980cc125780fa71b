// The JETTEXT collation and Jet's LIKE on a raw connection: text compares
// and sorts without regard to case and accents.

#include "support/Tempi.h"
#include "platform/dao/dao.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the JETTEXT collation, Jet's LIKE and the VB functions by running SQL text on a bare
// SQLite connection, without the recordset layer. Qt Test calls init() before and cleanup() after
// each test and each data row, so every row starts on an empty in-memory database. Most tests
// build one SELECT, pass it to scalar() and compare the value, or the error text, that comes back.
// The declared type test needs no connection, and the index test swaps the connection for one on a
// file halfway through.
class TestJetText : public QObject {
    Q_OBJECT
private:
    sqlite3* db = nullptr;

    // Gives the first column of the first row. A Null and a statement without rows both come back
    // as an invalid QVariant, which is why the tests check CREATE and INSERT with isNull(). Errors
    // come back as text that starts with "prepare error: " or "step error: ". SQLite compiles just
    // the first statement of the text, so several statements at once go through sqlite3_exec
    // instead.
    QVariant scalar(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        // Kept in a variable because constData() points into it while SQLite reads up to the
        // terminating zero.
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v2(db, u.constData(), -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("prepare error: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        QVariant v;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            // The type is asked before any value is read, since sqlite3_column_text() may convert
            // the column in place.
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: v = qint64(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
            case SQLITE_NULL: break;
            // The bytes belong to the statement, so they are copied into a QString before
            // sqlite3_finalize() frees them.
            default: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
        } else if (rc != SQLITE_DONE) {
            v = QStringLiteral("step error: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        // A statement left open would make sqlite3_close() in cleanup() refuse with SQLITE_BUSY.
        // The early return above needs no such call: a failed prepare leaves st null.
        sqlite3_finalize(st);
        return v;
    }

private slots:
    void init()
    {
        // Each open of ":memory:" makes a database of its own, so a table created by one test is
        // unknown to the next.
        QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
        dao::registerJetFunctions(db);
    }
    // Closes whatever db points to at that moment, which after expressionIndexFailsCleanly() is
    // the file's connection.
    void cleanup() { sqlite3_close(db); db = nullptr; }

    // The sign is that of a against b: -1 sorts before, 0 is equal, 1 sorts after.
    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("accent and case") << "perù" << "PERU" << 0;
        // The bytes CC 80 are the combining grave accent U+0300, so "u" plus accent must equal the
        // single letter "ù".
        QTest::newRow("decomposed accent") << QString::fromUtf8("peru\xcc\x80") << "Perù" << 0;
        QTest::newRow("ascii case") << "Pasta" << "pASTA" << 0;
        // By bytes "À" (C3 80) would come after "b" (62); folded to "a" it comes before.
        QTest::newRow("accented first letter sorts with its base") << "Àbaco" << "b" << -1;
        // By bytes the capital "B" (42) would come before "a" (61).
        QTest::newRow("a before b, case ignored") << "abaco" << "Bietola" << -1;
        QTest::newRow("prefix shorter first") << "Pan" << "pane" << -1;
        // The fifth letters decide: "è" folds to "e", which is greater than "a".
        QTest::newRow("different letters") << "caffè" << "caffa" << 1;
        QTest::newRow("cedilla") << "Façade" << "FACADE" << 0;
        QTest::newRow("empty") << "" << "a" << -1;
    }
    // Both texts are pasted in as SQL literals, and replace() changes both occurrences of each
    // mark. The collation is named on the left operand alone, which is enough for SQLite to use it
    // in the comparison. As "?2" is replaced after "?1", the text of a row must not contain "?2"
    // itself.
    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const QVariant v = scalar(QStringLiteral("SELECT CASE WHEN ?1 < ?2 THEN -1 WHEN ?1 > ?2 THEN 1 ELSE 0 END")
                                      .replace("?1", dao::sqlTextLiteral(a) + " COLLATE JETTEXT")
                                      .replace("?2", dao::sqlTextLiteral(b)));
        QCOMPARE(v.toInt(), sign);
    }

    // The collation belongs to the column here, so ORDER BY, "=" and the index take it up without
    // naming it.
    void orderByAndUniqueIndex()
    {
        QVERIFY(scalar("CREATE TABLE T (d TEXT(50) COLLATE JETTEXT)").isNull());
        QVERIFY(scalar("INSERT INTO T VALUES ('b'),('Àbaco'),('abete'),('Zucca'),('acqua')").isNull());
        // The second letters part "Àbaco" and "abete" from "acqua", and the third or later ones
        // part the first two.
        QCOMPARE(scalar("SELECT group_concat(d, ',') FROM (SELECT d FROM T ORDER BY d)").toString(),
                 QStringLiteral("Àbaco,abete,acqua,b,Zucca"));
        QCOMPARE(scalar("SELECT count(*) FROM T WHERE d = 'ABACO'").toInt(), 1);
        // The build succeeds because no two of the five rows are equal once folded. The name holds
        // a point and therefore needs quotes.
        QVERIFY(scalar("CREATE UNIQUE INDEX \"T.PrimaryKey\" ON T(d)").isNull());
        // "ZUCCA" equals the stored "Zucca" under the collation, so SQLite's own constraint
        // message comes back.
        QVERIFY(scalar("INSERT INTO T VALUES ('ZUCCA')").toString().contains("UNIQUE"));
    }

    // The result column is a QVariant so that it can hold 1 or 0 for an answer, or a text where
    // the pattern must raise an error.
    void like_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("star prefix") << "Pomodoro" << "pom*" << QVariant(1);
        QTest::newRow("star inside, accents") << "Caffè d'orzo" << "*CAFFE*" << QVariant(1);
        QTest::newRow("no match") << "Pomodoro" << "*zucca*" << QVariant(0);
        QTest::newRow("question mark") << "riso" << "r?so" << QVariant(1);
        // "?" takes the "s", then the pattern's "s" meets "o" and fails.
        QTest::newRow("question mark needs a char") << "rso" << "r?so" << QVariant(0);
        QTest::newRow("digit") << "Lotto 7" << "Lotto #" << QVariant(1);
        QTest::newRow("digit rejects letter") << "Lotto x" << "Lotto #" << QVariant(0);
        QTest::newRow("class") << "bar" << "[abc]ar" << QVariant(1);
        QTest::newRow("negated class") << "bar" << "[!abc]ar" << QVariant(0);
        QTest::newRow("range") << "Mela" << "[l-n]*" << QVariant(1);
        // Inside brackets the star stands for itself.
        QTest::newRow("bracket escapes star") << "a*b" << "a[*]b" << QVariant(1);
        // With SQLite's built-in LIKE "a%" would match "abc"; the 0 shows that the Jet version
        // answers.
        QTest::newRow("percent is literal") << "abc" << "a%" << QVariant(0);
        QTest::newRow("underscore is literal") << "a_c" << "a_c" << QVariant(1);
        // The second star first tries to take nothing, finds "aa" where "ab" is wanted, then takes
        // one "a" and matches the rest.
        QTest::newRow("backtracking") << "aaab" << "*a*ab" << QVariant(1);
        QTest::newRow("unclosed class is an error") << "abc" << "[abc" << QVariant(QStringLiteral("error"));
        // "[]" is no character, as VB reads it; a class ends at its first "]".
        QTest::newRow("empty brackets match nothing") << "ab" << "a[]b" << QVariant(1);
        QTest::newRow("empty brackets alone") << "" << "[]" << QVariant(1);
        QTest::newRow("empty brackets in a search") << "Torta" << "*[]*" << QVariant(1);
        QTest::newRow("bracket after empty brackets") << "a]" << "a[]]" << QVariant(1);
    }
    void like()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QVariant, result);
        const QVariant v = scalar(QStringLiteral("SELECT %1 LIKE %2").arg(dao::sqlTextLiteral(text), dao::sqlTextLiteral(pattern)));
        // The type of the expected value chooses the check: a text means the message must speak of
        // the pattern.
        if (result.typeId() == QMetaType::QString)
            QVERIFY2(v.toString().contains("pattern"), qPrintable(v.toString()));
        else
            QCOMPARE(v.toInt(), result.toInt());
    }

    void declaredTypes_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("bit") << "BIT" << int(dao::DataType::Boolean) << 0;
        QTest::newRow("byte") << "BYTE" << int(dao::DataType::Byte) << 0;
        // Jet's Integer has 16 bits and its Long 32, so SQLITE-style INTEGER maps to Long and
        // SMALLINT to Integer.
        QTest::newRow("smallint") << "SMALLINT" << int(dao::DataType::Integer) << 0;
        QTest::newRow("integer") << "INTEGER" << int(dao::DataType::Long) << 0;
        QTest::newRow("currency") << "CURRENCY" << int(dao::DataType::Currency) << 0;
        QTest::newRow("single") << "SINGLE" << int(dao::DataType::Single) << 0;
        QTest::newRow("double") << "DOUBLE" << int(dao::DataType::Double) << 0;
        QTest::newRow("datetime") << "DATETIME" << int(dao::DataType::Date) << 0;
        QTest::newRow("text with size") << "TEXT(50)" << int(dao::DataType::Text) << 50;
        QTest::newRow("text, blanks, lower case") << "text ( 8 )" << int(dao::DataType::Text) << 8;
        QTest::newRow("longtext") << "LONGTEXT" << int(dao::DataType::Memo) << 0;
    }
    void declaredTypes()
    {
        QFETCH(QString, declared);
        QFETCH(int, type);
        QFETCH(int, size);
        // Starts at -1 so that a type without a size passes only if the function really writes 0.
        int s = -1;
        QCOMPARE(int(dao::dataTypeFromDeclared(declared, &s)), type);
        QCOMPARE(s, size);
    }

    // Arguments no statement of the program writes, as a hostile file's
    // index may: every call ends in a value or an error of its own, at
    // once, without unbounded text or an exception through the engine.
    void functionsOnHostileArguments_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("result");   // "[n]": the call fails with VB error n
        QTest::newRow("Space of 1e15") << "Space(1e15)" << "[14]";
        QTest::newRow("Space of 4e8") << "Space(400000000)" << "[14]";
        // 9e999 is beyond the range of a double, so SQLite reads it as infinity.
        QTest::newRow("Space of infinity") << "Space(9e999)" << "[14]";
        QTest::newRow("Space within the limit") << "Len(Space(100000))" << "100000";
        QTest::newRow("String of 1e12") << "String(1e12, 'x')" << "[14]";
        // "è" takes two bytes in UTF-8: this row asks for 5,000,000 bytes, the next for 4,000,000,
        // and the limit falls between the two.
        QTest::newRow("String of wide characters") << "String(2500000, 'è')" << "[14]";
        QTest::newRow("String of wide characters within the limit") << "Len(String(2000000, 'è'))" << "2000000";
        QTest::newRow("concatenation past the limit") << "Len(JetConcat(Space(3000000), Space(3000000)))" << "[14]";
        // 1000 blanks, two letters and the number 7 as one digit make 1003.
        QTest::newRow("concatenation within the limit") << "Len(JetConcat(Space(1000), 'ab', 7))" << "1003";
        QTest::newRow("Mid from far away") << "Mid('abc', 1e300)" << "";
        QTest::newRow("Mid of infinite length") << "Mid('abc', 2, 9e999)" << "bc";
        QTest::newRow("Left of infinity") << "JetLeft('abc', 9e999)" << "abc";
        QTest::newRow("Right of 1e300") << "JetRight('abc', 1e300)" << "abc";
        QTest::newRow("InStr from far away") << "JetInStr(1e300, 'abc', 'b')" << "0";
        QTest::newRow("InStr of nothing from far away") << "JetInStr(1e300, 'abc', '')" << "0";
        QTest::newRow("Chr of infinity") << "Chr(9e999)" << "[5]";
        QTest::newRow("CLng of infinity") << "CLng(9e999)" << "[6]";
        QTest::newRow("CInt of minus infinity") << "CInt(-9e999)" << "[6]";
        QTest::newRow("Round to 1e10 decimals") << "JetRound(1.5, 1e10)" << "[5]";
        QTest::newRow("Year of a far serial") << "Year(1e300)" << "[13]";
        QTest::newRow("DateAdd of 1e300 days") << "DateAdd('d', 1e300, '2024-01-01')" << "[6]";
        QTest::newRow("DateSerial of year 1e300") << "DateSerial(1e300, 1, 1)" << "[5]";
    }
    void functionsOnHostileArguments()
    {
        QFETCH(QString, expression);
        QFETCH(QString, result);
        const QVariant v = scalar(QStringLiteral("SELECT ") + expression);
        if (result.startsWith(u'[')) {
            // The prefix proves that the statement compiled and the call itself failed, with the
            // expected number at the start of its message.
            QVERIFY2(v.toString().startsWith(QLatin1String("step error: ") + result), qPrintable(v.toString()));
        } else {
            QVERIFY2(!v.toString().startsWith(QLatin1String("step error")), qPrintable(v.toString()));
            QCOMPARE(v.toString(), result);
        }
        // No loop runs to the huge number, nothing is built past the limit:
        // the call costs at most about what a text at the limit costs to
        // build, not thousands of times it.
        const double volte = supporto::VolteIlRiferimento(
            [&] { scalar(QStringLiteral("SELECT Len(String(2000000, 'è'))")); },
            [&] { scalar(QStringLiteral("SELECT ") + expression); });
        // The measure is a ratio to a reference call, not a time, so the bound does not depend on
        // how fast the machine is.
        QVERIFY2(volte < 20, qPrintable(QString::number(volte)));
    }

    // An index over such an expression is refused when it is built, and
    // the integrity check of an index already there reports the failure
    // instead of ending the program.
    void expressionIndexFailsCleanly()
    {
        // The rows must exist before the index: SQLite evaluates the expression once per row, and
        // an empty table would give Space() nothing to fail on.
        QCOMPARE(sqlite3_exec(db, "CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1), (2), (3);",
                              nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(sqlite3_exec(db, "CREATE INDEX e ON t (Space(n * 1e15))", nullptr, nullptr, nullptr) != SQLITE_OK);
        // The message shows that the call failed, and not that SQLite refused the function as
        // unfit for an index.
        QVERIFY(QString::fromUtf8(sqlite3_errmsg(db)).startsWith(QLatin1String("[14]")));
        // The failed CREATE INDEX must leave no entry in the schema.
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index'").toInt(), 0);

        // A file whose index was built by another Space: the check
        // evaluates ours, which fails, and says so.
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("expr.db")));
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(path.constData(), &other), SQLITE_OK);
        sqlite3_create_function_v2(other, "Space", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_text(c, "", 0, SQLITE_STATIC); },
                                   nullptr, nullptr, nullptr);
        QCOMPARE(sqlite3_exec(other, "CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1), (2), (3);"
                                     "CREATE INDEX e ON t (Space(n * 1e15));", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // The in-memory connection is closed before db is reused, or its handle would be lost.
        sqlite3_close(db);
        QCOMPARE(sqlite3_open(path.constData(), &db), SQLITE_OK);
        // Functions belong to a connection and not to the file, so the new one needs them
        // registered again.
        dao::registerJetFunctions(db);
        // The check recomputes the expression for the rows to find their index entries. scalar()
        // returns either a reported row or a step error, and the test accepts the number in both.
        const QString check = scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        QVERIFY2(check.contains(QLatin1String("[14]")), qPrintable(check));
    }
};

QTEST_GUILESS_MAIN(TestJetText)
#include "tst_jettext.moc"
