// Catalogue statements read from their text as the engine reads them: the
// indexed items that are a column alone, the conditions and expressions
// that are not, the columns and the code of a table; a statement of any
// other shape is never read as a plain one.
#include "services/IstruzioniCatalogo.h"

#include <QTest>

// Each test runs a reader over the rows of its `_data` table and compares the result field by
// field: `LeggiIndice` for indexes, `LeggiTabella` for tables, `TipoIstruzione` for the kind of
// statement. A row holds the SQL text followed by the expected fields, in the order the columns
// were added. The text is only read, with no database opened. Statements that cannot be read still
// have a row, with `letta` false, so the limits of the readers are tested as well as what they
// accept.
class TestIstruzioniCatalogo : public QObject {
    Q_OBJECT

private slots:
    // `colonne` and `collazioni` run in parallel here, with one entry for each indexed item and an
    // empty string where the item has no plain column or no collation. The positions must stay
    // aligned even when an item is an expression.
    void indice_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("letta");
        QTest::addColumn<bool>("unico");
        QTest::addColumn<bool>("espressione");
        QTest::addColumn<bool>("parziale");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QStringList>("colonne");      // "" for an item that is no column
        QTest::addColumn<QStringList>("collazioni");
        QTest::newRow("plain") << "CREATE INDEX i ON t (a)" << true << false << false << false << "t"
                               << QStringList{"a"} << QStringList{""};
        QTest::newRow("unique, if not exists, lower case")
            << "create unique index if not exists i on T(a, b)" << true << true << false << false << "T"
            << QStringList{"a", "b"} << QStringList{"", ""};
        // All quoting styles lose their marks, and the doubled quote inside `"a""b"` becomes one,
        // giving the name a"b. A blank inside brackets belongs to the name.
        QTest::newRow("every quoting, a doubled quote")
            << "CREATE INDEX \"i\" ON [la tabella] (\"a\"\"b\", [c d], `e`)" << true << false << false << false
            << "la tabella" << QStringList{"a\"b", "c d", "e"} << QStringList{"", "", ""};
        // The collation's own quotes are removed, while ASC and DESC are accepted and leave no
        // trace in the result. Item b keeps an empty entry, so x stays in third place.
        QTest::newRow("collation and order") << "CREATE INDEX i ON t (a COLLATE \"NOCASE\" DESC, b ASC, c COLLATE x)"
                                             << true << false << false << false << "t" << QStringList{"a", "b", "c"}
                                             << QStringList{"NOCASE", "", "x"};
        // The comments hold brackets, an operator and WHERE, yet neither `espressione` nor
        // `parziale` is set. The line comment ends at the newline, so b is still read as the
        // second item.
        QTest::newRow("comments between the tokens")
            << "CREATE INDEX i ON t (a /* (x + 1) */, -- WHERE\n b)" << true << false << false << false << "t"
            << QStringList{"a", "b"} << QStringList{"", ""};
        QTest::newRow("a non-ASCII name") << QString::fromUtf8("CREATE INDEX i ON t (Qualità)") << true << false
                                          << false << false << "t" << QStringList{QString::fromUtf8("Qualità")}
                                          << QStringList{""};
        // An expression does not make the reading fail: `letta` stays true, `espressione` is set,
        // and the item leaves an empty name in its place.
        QTest::newRow("an operator") << "CREATE INDEX i ON t (a+0)" << true << false << true << false << "t"
                                     << QStringList{""} << QStringList{""};
        // The bracket inside the item must not close the list. The expression leaves "" in first
        // place and b is still read as a column after it.
        QTest::newRow("a function") << "CREATE INDEX i ON t (lower(a), b)" << true << false << true << false << "t"
                                    << QStringList{"", "b"} << QStringList{"", ""};
        // In an index list a single-quoted text is an expression, whereas `tabella_data` expects
        // the same quoting to be taken as a column name.
        QTest::newRow("a literal") << "CREATE INDEX i ON t ('a')" << true << false << true << false << "t"
                                   << QStringList{""} << QStringList{""};
        QTest::newRow("a number") << "CREATE INDEX i ON t (1)" << true << false << true << false << "t"
                                  << QStringList{""} << QStringList{""};
        // A name followed by another word is not a column alone, so no name is reported, not even
        // the first one.
        QTest::newRow("two names in one item") << "CREATE INDEX i ON t (a b)" << true << false << true << false
                                               << "t" << QStringList{""} << QStringList{""};
        QTest::newRow("a collation without its name") << "CREATE INDEX i ON t (a COLLATE)" << true << false << true
                                                      << false << "t" << QStringList{""} << QStringList{""};
        // The condition sets `parziale` only. Its `a > 0` must not set `espressione`, which
        // concerns the items of the list.
        QTest::newRow("a condition") << "CREATE INDEX i ON t (a) WHERE a > 0" << true << false << false << true << "t"
                                     << QStringList{"a"} << QStringList{""};
        // Brackets separate words as well as blanks do, so WHERE is recognised between two of
        // them.
        QTest::newRow("a condition without blanks") << "CREATE INDEX i ON t(a)WHERE(a)" << true << false << false
                                                    << true << "t" << QStringList{"a"} << QStringList{""};
        // Only a condition is expected after the list here. With any other word `letta` is false,
        // but the table and column already read stay in the result, and this row checks them.
        QTest::newRow("something after the list") << "CREATE INDEX i ON t (a) x" << false << false << false << false
                                                  << "t" << QStringList{"a"} << QStringList{""};
        // A name qualified by its schema is among the shapes refused: the point after main is not
        // accepted where ON is expected.
        QTest::newRow("a schema before the name") << "CREATE INDEX main.i ON t (a)" << false << false << false
                                                  << false << "" << QStringList() << QStringList();
        QTest::newRow("an unclosed list") << "CREATE INDEX i ON t (a" << false << false << false << false << "t"
                                          << QStringList() << QStringList();
        QTest::newRow("an unclosed quote") << "CREATE INDEX i ON t (\"a)" << false << false << false << false << ""
                                           << QStringList() << QStringList();
        QTest::newRow("an empty list") << "CREATE INDEX i ON t ()" << false << false << false << false << "t"
                                       << QStringList() << QStringList();
        QTest::newRow("a table, not an index") << "CREATE TABLE i (a)" << false << false << false << false << ""
                                               << QStringList() << QStringList();
    }
    void indice()
    {
        QFETCH(QString, sql);
        QFETCH(bool, letta);
        QFETCH(bool, unico);
        QFETCH(bool, espressione);
        QFETCH(bool, parziale);
        QFETCH(QString, tabella);
        QFETCH(QStringList, colonne);
        QFETCH(QStringList, collazioni);
        const LetturaIndice i = LeggiIndice(sql);
        QCOMPARE(i.letta, letta);
        // A failed reading with no expected columns is judged by `letta` alone, and its other
        // expected values are not compared. The row with something after the list expects a
        // column, so it goes on to the full comparison despite its false `letta`.
        if (!letta && colonne.isEmpty())
            return;
        QCOMPARE(i.unico, unico);
        QCOMPARE(i.espressione, espressione);
        QCOMPARE(i.parziale, parziale);
        QCOMPARE(i.tabella, tabella);
        QCOMPARE(i.colonne, colonne);
        QCOMPARE(i.collazioni, collazioni);
    }

    // Here `collazioni` lists just the collations found, without a place for each column: the
    // first row expects three columns and the single entry JETTEXT.
    void tabella_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("letta");
        QTest::addColumn<bool>("virtuale");
        QTest::addColumn<bool>("calcola");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("colonne");
        QTest::addColumn<QStringList>("collazioni");
        // Commas split the list only outside nested brackets, and the entries opening with
        // CONSTRAINT, PRIMARY KEY or FOREIGN KEY add no column. The computed default `(1 + 1)`
        // leaves `calcola` false, unlike a check or a generated column.
        QTest::newRow("columns and table constraints")
            << "CREATE TABLE \"T\" (a INTEGER PRIMARY KEY, \"b c\" TEXT(50) COLLATE JETTEXT DEFAULT 'x', "
               "d DOUBLE DEFAULT (1 + 1) REFERENCES u (id), CONSTRAINT k UNIQUE (d), PRIMARY KEY (a), "
               "FOREIGN KEY (d) REFERENCES u)"
            << true << false << false << "T" << QStringList{"a", "b c", "d"} << QStringList{"JETTEXT"};
        // Words after the closing bracket are accepted for this table option, while an unknown
        // word after an index list makes that reading fail.
        QTest::newRow("without rowid") << "CREATE TABLE t (a PRIMARY KEY) WITHOUT ROWID" << true << false << false
                                       << "t" << QStringList{"a"} << QStringList();
        // Single quotes around the table or a column are read as quoting a name, and a column may
        // have no type at all.
        QTest::newRow("a literal for a name") << "CREATE TABLE 'f_content' (docid INTEGER PRIMARY KEY, 'c0x')" << true
                                              << false << false << "f_content" << QStringList{"docid", "c0x"}
                                              << QStringList();
        QTest::newRow("a column check") << "CREATE TABLE t (a CHECK (a > 0))" << true << false << true << "t"
                                        << QStringList{"a"} << QStringList();
        // The constraint is named c, but that is no column: only a is listed, while its CHECK
        // still sets `calcola`.
        QTest::newRow("a table check") << "CREATE TABLE t (a, CONSTRAINT c CHECK (a))" << true << false << true << "t"
                                       << QStringList{"a"} << QStringList();
        // The generated column is listed beside the ordinary one, and `calcola` tells that the
        // table holds an expression.
        QTest::newRow("a computed column") << "CREATE TABLE t (a, b GENERATED ALWAYS AS (a * 2))" << true << false
                                           << true << "t" << QStringList{"a", "b"} << QStringList();
        // Quoting turns a keyword into an ordinary name. Matching the bare text without regard to
        // the quotes would set `calcola` for both columns.
        QTest::newRow("a column named check, quoted") << "CREATE TABLE t (\"check\", [as])" << true << false << false
                                                      << "t" << QStringList{"check", "as"} << QStringList();
        // The arguments after USING belong to the module, so x is not reported as a column
        // although the statement counts as read.
        QTest::newRow("a virtual table") << "CREATE VIRTUAL TABLE v USING fts4 (x)" << true << true << false << "v"
                                         << QStringList() << QStringList();
        // The name comes before the point where the reading fails, so it is still expected as t.
        QTest::newRow("made from a query") << "CREATE TABLE t AS SELECT 1" << false << false << false << "t"
                                           << QStringList() << QStringList();
        QTest::newRow("an unclosed list") << "CREATE TABLE t (a" << false << false << false << "t" << QStringList()
                                          << QStringList();
        QTest::newRow("a view") << "CREATE VIEW t AS SELECT 1" << false << false << false << "" << QStringList()
                                << QStringList();
    }
    void tabella()
    {
        QFETCH(QString, sql);
        QFETCH(bool, letta);
        QFETCH(bool, virtuale);
        QFETCH(bool, calcola);
        QFETCH(QString, nome);
        QFETCH(QStringList, colonne);
        QFETCH(QStringList, collazioni);
        const LetturaTabella t = LeggiTabella(sql);
        QCOMPARE(t.letta, letta);
        // The name is compared before the early return because failed readings have an expected
        // name too: t for a table made from a query, empty for a view.
        QCOMPARE(t.nome, nome);
        if (!letta)
            return;
        QCOMPARE(t.virtuale, virtuale);
        QCOMPARE(t.calcola, calcola);
        QCOMPARE(t.colonne, colonne);
        QCOMPARE(t.collazioni, collazioni);
    }

    // The expected kind is a lower-case word, or an empty string when the text is no recognised
    // CREATE statement.
    void tipo_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("table") << "CREATE TABLE t (a)" << "table";
        QTest::newRow("temporary view") << "create temp view v as select 1" << "view";
        // The kind comes from the opening words; the INSERT and SELECT further on, and the
        // semicolon inside the body, do not change it.
        QTest::newRow("trigger") << "CREATE TRIGGER x AFTER INSERT ON t BEGIN SELECT 1; END" << "trigger";
        QTest::newRow("unique index") << "CREATE UNIQUE INDEX i ON t (a)" << "index";
        // A virtual table has its own kind, distinct from table, whereas TEMP and UNIQUE are
        // passed over to reach the word that follows.
        QTest::newRow("virtual table") << "CREATE VIRTUAL TABLE v USING rtree (id, a, b)" << "virtual";
        QTest::newRow("after a comment") << "/* x */ CREATE VIEW v AS SELECT 1" << "view";
        // The keyword must match as a whole word: VIEWS begins with VIEW but gives no kind.
        QTest::newRow("a word glued to the kind") << "CREATE VIEWS v" << "";
        QTest::newRow("no statement") << "SELECT 1" << "";
    }
    void tipo()
    {
        QFETCH(QString, sql);
        QFETCH(QString, tipo);
        QCOMPARE(TipoIstruzione(sql), tipo);
    }
};

QTEST_MAIN(TestIstruzioniCatalogo)
#include "tst_istruzionicatalogo.moc"
