// Recordsets: seeks on named indexes, traversal order, AutoNumber before
// Update, edits written back through joins, value conversion and the Jet
// error numbers.

#include "daofixture.h"

#include <QTest>

#include <sqlcipher/sqlite3.h>

using namespace dao;

// Exercises recordsets on a small database that is made anew for each test, so the ids, names and
// counts expected here are those of its rows. Table recordsets are placed by index and Seek,
// dynasets write through Edit or AddNew followed by Update, and snapshots and forward-only ones
// just read. After a write the tests usually ask the database again through a separate snapshot,
// to see what was stored and not what the recordset remembers. The typed readers are held against
// Value(), and failures are compared by the Jet error number that ErroreDi gives for a closure.
Q_DECLARE_METATYPE(QVariantList)

namespace {

// Turns a value into the text the data tables expect. A date without a time prints as 2024-03-05
// and one with a time as 2024-03-05T10:30:00, so the type of the value is checked along with its
// content.
QString text(const QVariant& v)
{
    // Comes first, because a Null would otherwise print as an empty text and look like a stored
    // empty one.
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODate);
    // Twelve digits hide binary noise, and a whole number prints without decimals: 8.0 becomes
    // "8".
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 12);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return v.toString();
    }
}

using supporto::ErroreDi;

} // namespace

// Keeps one database for the whole class, replaced by init() before every test and data row. A
// test may therefore change or delete rows without putting them back, and must not count on
// anything an earlier one left.
class TestRecordset : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Members are destroyed in reverse order: first the database, then the workspace that opened
    // it, last the directory holding the file.
    Workspace ws;
    Database db;

    // Opens a snapshot of its own, so it sees what is stored and not the edit buffer of a
    // recordset under test. The "<no row>" text keeps a missing row apart from a Null.
    QVariant scalar(const QString& sql)
    {
        Recordset rs = db.OpenRecordset(sql, dbOpenSnapshot);
        return rs.Eof() ? QVariant(QStringLiteral("<no row>")) : rs.Fields(0).Value();
    }

private slots:
    void init()
    {
        // The earlier connection is closed before the next fixture is made in the same directory.
        // On the first call nothing has been opened yet, so Close() has to accept that.
        db.Close();
        db = ws.OpenDatabase(daotest::makeFixture(dir), daotest::kPassword);
    }
    void cleanupTestCase() { db.Close(); }

    // Prodotti_Ext holds the keys 1, 3 and 5; the gaps at 2 and 4 make the inexact operators show
    // which way they search.
    void seek_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QVariantList>("keys");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("found");   // empty: NoMatch
        // Prodotti and Prodotti_Ext both have an index called Id_Prodotto.
        QTest::newRow("= on Prodotti") << "Prodotti" << "Id_Prodotto" << "=" << QVariantList{3} << "Descrizione" << "burro";
        // The same index name must lead to the index of the opened table.
        QTest::newRow("= on Prodotti_Ext") << "Prodotti_Ext" << "Id_Prodotto" << "=" << QVariantList{3} << "ext_Giacenza" << "4";
        QTest::newRow("= no match") << "Prodotti_Ext" << "Id_Prodotto" << "=" << QVariantList{2} << "ext_Id_Prodotto" << "";
        QTest::newRow(">=") << "Prodotti_Ext" << "Id_Prodotto" << ">=" << QVariantList{2} << "ext_Id_Prodotto" << "3";
        QTest::newRow(">= equal") << "Prodotti_Ext" << "Id_Prodotto" << ">=" << QVariantList{3} << "ext_Id_Prodotto" << "3";
        QTest::newRow(">") << "Prodotti_Ext" << "Id_Prodotto" << ">" << QVariantList{3} << "ext_Id_Prodotto" << "5";
        QTest::newRow("> past the end") << "Prodotti_Ext" << "Id_Prodotto" << ">" << QVariantList{5} << "ext_Id_Prodotto" << "";
        // There is no 4, so the search goes backwards to 3.
        QTest::newRow("<=") << "Prodotti_Ext" << "Id_Prodotto" << "<=" << QVariantList{4} << "ext_Id_Prodotto" << "3";
        QTest::newRow("<") << "Prodotti_Ext" << "Id_Prodotto" << "<" << QVariantList{3} << "ext_Id_Prodotto" << "1";
        QTest::newRow("< before the start") << "Prodotti_Ext" << "Id_Prodotto" << "<" << QVariantList{1} << "ext_Id_Prodotto" << "";
        // The key is converted to the type of the index field before the search; as text "4" would
        // equal no number.
        QTest::newRow("text key converts") << "Prodotti" << "Id_Prodotto" << "=" << QVariantList{QStringLiteral("4")} << "Id_Prodotto" << "4";
        QTest::newRow("text index ignores case and accents")
            << "Prodotti" << "Descrizione" << "=" << QVariantList{QStringLiteral("PERU CAFFÈ")} << "Id_Prodotto" << "4";
        // The index runs over Colonna, Riga, Progr. One key is a prefix, and "=" stops at the
        // first entry that begins with it.
        QTest::newRow("composite, prefix") << "AnalisiCosti" << "PrimaryKey" << "=" << QVariantList{1} << "Valore" << "40";
        QTest::newRow("composite, all keys") << "AnalisiCosti" << "PrimaryKey" << "=" << QVariantList{1, 1, 2} << "Valore" << "30";
        // The entries in key order have the values 40, 30, 20, 10. The first one not below the
        // prefix 1, 2 is the third.
        QTest::newRow("composite >= prefix") << "AnalisiCosti" << "PrimaryKey" << ">=" << QVariantList{1, 2} << "Valore" << "20";
        // "<" takes the last entry before every one that begins with 2, hence 20.
        QTest::newRow("composite < searches backwards") << "AnalisiCosti" << "PrimaryKey" << "<" << QVariantList{2} << "Valore" << "20";
    }
    void seek()
    {
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(QString, op);
        QFETCH(QVariantList, keys);
        QFETCH(QString, field);
        QFETCH(QString, found);
        Recordset rs = db.OpenRecordset(table);
        // A bare table name opens a table recordset by default, the type that setIndex() and
        // Seek() need.
        QCOMPARE(rs.Type(), dbOpenTable);
        rs.setIndex(index);
        rs.Seek(op, keys);
        QCOMPARE(rs.NoMatch(), found.isEmpty());
        // After a failed Seek there is no current row, so reading a field must raise and not
        // return the row that was current before.
        if (found.isEmpty())
            QCOMPARE(ErroreDi([&] { rs.Fields(field).Value(); }), err::NoCurrentRecord);
        else
            QCOMPARE(text(rs.Fields(field).Value()), found);
    }

    // Rows without an index name expect the order of the primary key.
    void traversal_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("order");
        QTest::newRow("no index: key order") << "Prodotti" << "" << "Id_Prodotto" << "1 2 3 4 5";
        // Row 2 is "Àbaco" and comes first: the accent must not push it behind "Zucchine", row 1.
        QTest::newRow("text index") << "Prodotti" << "Descrizione" << "Id_Prodotto" << "2 5 3 4 1";
        // The rows whose date is Null must stay in the walk, so all five ids are expected.
        QTest::newRow("index with a Null key") << "Prodotti" << "Data" << "Id_Prodotto" << "3 4 2 1 5";
        QTest::newRow("no index: composite primary key") << "AnalisiCosti" << "" << "Valore" << "40 30 20 10";
        QTest::newRow("index of the same name on another table") << "Prodotti_Ext" << "Id_Prodotto" << "ext_Id_Prodotto" << "1 3 5";
    }
    void traversal()
    {
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(QString, field);
        QFETCH(QString, order);
        Recordset rs = db.OpenRecordset(table);
        if (!index.isEmpty())
            rs.setIndex(index);
        // Goes to the first row in the order of the chosen index, wherever setIndex() left the
        // position.
        rs.MoveFirst();
        QStringList forward, backward;
        while (!rs.Eof()) {
            forward.append(text(rs[field].Value()));
            rs.MoveNext();
        }
        QCOMPARE(forward.join(u' '), order);
        // The walk has just run past the end, and MoveLast() must bring it back to a row.
        rs.MoveLast();
        while (!rs.Bof()) {
            // Prepending turns the backward walk round, so both lists are compared with the same
            // text.
            backward.prepend(text(rs[field].Value()));
            rs.MovePrevious();
        }
        QCOMPARE(backward.join(u' '), order);
        QCOMPARE(rs.RecordCount(), forward.size());
    }

    void seekThenWalk()
    {
        Recordset rs = db.OpenRecordset("Prodotti", dbOpenTable);
        rs.setIndex("Descrizione");
        // No description equals "b", so ">=" stops at the first one after it. The key is passed
        // bare here, not in a list.
        rs.Seek(">=", QStringLiteral("b"));
        QCOMPARE(rs["Descrizione"].Value().toString(), QStringLiteral("burro"));
        rs.MoveNext();
        QCOMPARE(rs["Descrizione"].Value().toString(), QStringLiteral("Perù caffè"));
        rs.MoveNext();
        rs.MoveNext();
        // After "Perù caffè" come "Zucchine" and then the end. Reaching Eof is no error, but one
        // more MoveNext() is.
        QVERIFY(rs.Eof());
        QCOMPARE(ErroreDi([&] { rs.MoveNext(); }), err::NoCurrentRecord);
        // Stepping back from Eof gives the last row and does not skip it.
        rs.MovePrevious();
        QCOMPARE(rs["Descrizione"].Value().toString(), QStringLiteral("Zucchine"));
        // An unknown operator is a wrong argument and raises; it does not merely set NoMatch.
        QCOMPARE(ErroreDi([&] { rs.Seek("=", QVariantList{1}); rs.Seek("~", QVariantList{1}); }), err::InvalidArgument);
    }

    // Two recordsets add to the same table at once. Each must get its number at AddNew(), before
    // anything is written, and the two numbers must differ.
    void autoNumberBeforeUpdate()
    {
        Recordset a = db.OpenRecordset("Prodotti");
        // No key is below 0, so the dynaset starts empty and later holds just the row added
        // through it.
        Recordset b = db.OpenRecordset("SELECT * FROM Prodotti WHERE Id_Prodotto < 0", dbOpenDynaset);
        a.AddNew();
        const QVariant idA = a["Id_Prodotto"].Value();
        b.AddNew();
        const QVariant idB = b["Id_Prodotto"].Value();
        // The fixture has five products, so a gets 6 and b gets 7 while 6 is still unwritten.
        QCOMPARE(idA.toInt(), 6);
        QCOMPARE(idB.toInt(), 7);
        a["Descrizione"] = QStringLiteral("Nuovo A");
        b["Descrizione"] = QStringLiteral("Nuovo B");
        // b is written first although its number is the later one; each row must keep the number
        // it was shown.
        b.Update();
        a.Update();
        QCOMPARE(scalar("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = 6").toString(), QStringLiteral("Nuovo A"));
        QCOMPARE(scalar("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = 7").toString(), QStringLiteral("Nuovo B"));
        // The dynaset shows its new row at its end.
        QCOMPARE(b.RecordCount(), 1);
        // LastModified() is the bookmark of the row just written, and moving there makes it the
        // current one.
        b.setBookmark(b.LastModified());
        QCOMPARE(b["Id_Prodotto"].Value().toInt(), 7);
        // A new row in a table without rows of its own still numbers after the rest.
        Recordset ing = db.OpenRecordset("Ingredienti");
        // Ingredienti holds four rows, so the next number is 5.
        ing.AddNew();
        QCOMPARE(ing["Id_Ingrediente"].Value().toInt(), 5);
        // Ends the pending row without writing it.
        ing.CancelUpdate();
        QVERIFY(!ing.EditInProgress());
    }

    // One Update() on a joined row has to write two tables. Each changed column goes to the row it
    // came from: Quantita to ingredient 2, Prezzo to product 3.
    void joinDynasetWritesEachColumnToItsRow()
    {
        Recordset rs = db.OpenRecordset(
            "SELECT Ingredienti.Id_Ingrediente, Ingredienti.Quantita, Prodotti.Descrizione, Prodotti.Prezzo "
            "FROM Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
            "WHERE Ingredienti.Id_Ricetta = 7 ORDER BY Ingredienti.Posizione");
        QCOMPARE(rs.Type(), dbOpenDynaset);
        QVERIFY(rs.Updatable());
        // ORDER BY Posizione puts ingredient 2, the butter, in second place.
        rs.MoveNext();
        QCOMPARE(rs["Descrizione"].Value().toString(), QStringLiteral("burro"));
        rs.Edit();
        // The text is read with the regional decimal comma and stored as the number 0.25.
        rs["Quantita"] = QStringLiteral("0,25");
        // The table name before the point says which side of the join is meant.
        rs["Prodotti.Prezzo"] = 9;
        rs.Update();
        // The recordset still stands on the row and must show the new value without being opened
        // again.
        QCOMPARE(rs["Quantita"].Value().toDouble(), 0.25);
        QCOMPARE(scalar("SELECT Quantita FROM Ingredienti WHERE Id_Ingrediente = 2").toDouble(), 0.25);
        QCOMPARE(scalar("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 3").toDouble(), 9.0);
        // Nothing else moved.
        QCOMPARE(scalar("SELECT Quantita FROM Ingredienti WHERE Id_Ingrediente = 1").toDouble(), 0.5);
        // Exactly one product may have the new price: a write without the row's key would have
        // changed others too.
        QCOMPARE(scalar("SELECT count(*) FROM Prodotti WHERE Prezzo = 9").toInt(), 1);
    }

    // A value written as the row holds it changes nothing: a text in the
    // Western code page keeps its bytes, a figure its every decimal, while
    // the column really changed is written (and a changed text as UTF-8).
    void writtenAsReadKeepsTheRow()
    {
        // Written through the raw handle, because the layer itself would store UTF-8. CAST to TEXT
        // keeps the bytes as they are, so F9 and 80 remain single code page bytes.
        QCOMPARE(sqlite3_exec(db.handle(),
                              "UPDATE Prodotti SET Descrizione = CAST(X'6772616E6F20F9' AS TEXT), "
                              "Note = CAST(X'6361666680' AS TEXT), Prezzo = 1.23456789 WHERE Id_Prodotto = 3",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Asks for the stored bytes in hex. Read through Value(), a text looks the same in either
        // encoding, so only this shows whether it was rewritten.
        auto bytes = [this](const char* colonna) {
            return scalar(QStringLiteral("SELECT hex(%1) FROM Prodotti WHERE Id_Prodotto = 3").arg(QLatin1String(colonna)))
                .toString();
        };
        // Runs the same edits through a table recordset and a dynaset. The second pass relies on
        // the first having left the bytes of the row alone.
        for (RecordsetType type : {dbOpenTable, dbOpenDynaset}) {
            Recordset rs = type == dbOpenTable ? db.OpenRecordset("Prodotti", dbOpenTable)
                                               : db.OpenRecordset("SELECT * FROM Prodotti WHERE Id_Prodotto = 3");
            if (type == dbOpenTable) {
                rs.setIndex("Id_Prodotto");
                rs.Seek("=", 3);
            }
            QCOMPARE(rs["Descrizione"].Value().toString(), QStringLiteral("grano \u00F9"));
            QCOMPARE(rs["Note"].Value().toString(), QStringLiteral("caff\u20AC"));
            QByteArrayView utf8;
            // TextAt() hands out UTF-8, which these bytes are not, so it answers Other and leaves
            // the decoding to Value().
            QCOMPARE(int(rs.TextAt(1, &utf8)), int(Recordset::NumberRead::Other));
            rs.Edit();
            // Writing back the decoded text must count as no change; stored again, "ù" would
            // become the two bytes C3 B9.
            rs["Descrizione"] = rs["Descrizione"].Value().toString();
            rs["Note"] = QStringLiteral("altro");   // set, then put back as it was read
            // What counts is the value at Update() against the row as it was read, not whether the
            // field was set in between.
            rs["Note"] = QStringLiteral("caff\u20AC");
            rs["Prezzo"] = 1.23456789;
            // The one real change. It must be written while the three fields around it keep their
            // stored form.
            rs["Porzioni"] = 4;
            rs.Update();
            QCOMPARE(bytes("Descrizione"), QStringLiteral("6772616E6F20F9"));
            QCOMPARE(bytes("Note"), QStringLiteral("6361666680"));
            QCOMPARE(scalar("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 3").toDouble(), 1.23456789);
            QCOMPARE(scalar("SELECT Porzioni FROM Prodotti WHERE Id_Prodotto = 3").toInt(), 4);
        }
        // a figure shown with fewer decimals, written, is the figure written
        Recordset rs = db.OpenRecordset("SELECT * FROM Prodotti WHERE Id_Prodotto = 3");
        rs.Edit();
        // 1,235 is what 1.23456789 looks like at three decimals, but the two figures differ, so
        // the shorter one is stored.
        rs["Prezzo"] = QStringLiteral("1,235");
        rs["Descrizione"] = QStringLiteral("grano \u00F9 tenero");
        rs.Update();
        QCOMPARE(scalar("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 3").toDouble(), 1.235);
        // A text that did change is stored as UTF-8, whatever encoding the old one had.
        QCOMPARE(bytes("Descrizione"), QString::fromLatin1(QStringLiteral("grano \u00F9 tenero").toUtf8().toHex().toUpper()));
        QCOMPARE(bytes("Note"), QStringLiteral("6361666680"));
        // an empty box over a Null is the Null it showed; a text in it is written
        Recordset quattro = db.OpenRecordset("SELECT * FROM Prodotti WHERE Id_Prodotto = 4");
        quattro.Edit();
        // A null QString and, on the next line, an empty one: over a stored Null both must count
        // as unchanged.
        quattro["Id_UnitaMisura"] = QString();
        quattro["Note"] = QStringLiteral("");
        quattro.Update();
        QVERIFY(scalar("SELECT Id_UnitaMisura FROM Prodotti WHERE Id_Prodotto = 4").isNull());
        QVERIFY(scalar("SELECT Note FROM Prodotti WHERE Id_Prodotto = 4").isNull());
        quattro.Edit();
        // The same field, now with a real text, shows that the rule does not block later writes.
        quattro["Note"] = QStringLiteral("x");
        quattro.Update();
        QCOMPARE(scalar("SELECT Note FROM Prodotti WHERE Id_Prodotto = 4").toString(), QStringLiteral("x"));
    }

    // A tick box shows a Null and No alike: No written over a Null, however
    // handed over, keeps the Null; Yes is written, and so is No over a stored
    // Yes.
    void noOverNullKeepsTheNull_data()
    {
        QTest::addColumn<QVariant>("scritto");
        QTest::addColumn<QString>("letto");   // typeof and value read back
        QTest::newRow("false") << QVariant(false) << "null ";
        QTest::newRow("0") << QVariant(0) << "null ";
        QTest::newRow("\"No\"") << QVariant(QStringLiteral("No")) << "null ";
        // Yes is stored as -1, the value VB gives to True.
        QTest::newRow("true") << QVariant(true) << "integer -1";
        QTest::newRow("Null") << QVariant() << "null ";
    }

    // Works on one dynaset throughout: first the value is written over a Null, then Yes is stored
    // and taken back.
    void noOverNullKeepsTheNull()
    {
        QFETCH(QVariant, scritto);
        QFETCH(QString, letto);
        QCOMPARE(sqlite3_exec(db.handle(), "UPDATE Prodotti SET Congelato = NULL WHERE Id_Prodotto = 4", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        const auto congelato = [this] {
            // ifnull() is needed because joining a Null to a text gives Null in SQL; typeof()
            // tells a stored 0 from a Null.
            return scalar("SELECT typeof(Congelato) || ' ' || ifnull(Congelato, '') FROM Prodotti WHERE Id_Prodotto = 4")
                .toString();
        };
        Recordset rs = db.OpenRecordset("SELECT * FROM Prodotti WHERE Id_Prodotto = 4");
        rs.Edit();
        rs["Congelato"] = scritto;
        rs.Update();
        QCOMPARE(congelato(), letto);
        // a stored Yes ticked off is No
        rs.Edit();
        rs["Congelato"] = true;
        rs.Update();
        rs.Edit();
        // The row now holds Yes, so No is a real change and is written as 0. In the "Null" data
        // row a Null is written instead and must replace the Yes.
        rs["Congelato"] = scritto.isNull() ? QVariant() : QVariant(false);
        rs.Update();
        QCOMPARE(congelato(), scritto.isNull() ? QStringLiteral("null ") : QStringLiteral("integer 0"));
    }

    void sameColumnNameFromTwoTables()
    {
        Recordset rs = db.OpenRecordset(
            "SELECT Prodotti.Id_UnitaMisura, T_UnitaMisura.Id_UnitaMisura, T_UnitaMisura.Sigla1, Prodotti.Descrizione "
            "FROM Prodotti INNER JOIN T_UnitaMisura ON Prodotti.Id_UnitaMisura = T_UnitaMisura.Id_UnitaMisura "
            "WHERE Prodotti.Id_Prodotto = 2");
        // Without a table name the first column of that name is taken, and case does not matter.
        QCOMPARE(rs["id_unitamisura"].SourceTable(), QStringLiteral("Prodotti"));
        // With the table name the second of the two columns is reached.
        QCOMPARE(rs["T_UnitaMisura.Id_UnitaMisura"].SourceTable(), QStringLiteral("T_UnitaMisura"));
        QCOMPARE(rs[2].Name(), QStringLiteral("Sigla1"));
        Recordset aliased = db.OpenRecordset("SELECT P.Descrizione, U.Sigla1 FROM Prodotti AS P INNER JOIN T_UnitaMisura U "
                                             "ON P.Id_UnitaMisura = U.Id_UnitaMisura WHERE P.Id_Prodotto = 2");
        // A table given an alias in the query is addressed by that alias, with or without
        // brackets.
        QCOMPARE(aliased["U.Sigla1"].Value().toString(), QStringLiteral("NR"));
        QCOMPARE(aliased["[P].[Descrizione]"].Value().toString(), QStringLiteral("Àbaco"));
        rs.Edit();
        // Just one of the two tables has Sigla1, so the edit must reach the unit that product 2
        // uses, the row '040'.
        rs["Sigla1"] = QStringLiteral("pz");
        rs.Update();
        QCOMPARE(scalar("SELECT Sigla1 FROM T_UnitaMisura WHERE Id_UnitaMisura = '040'").toString(), QStringLiteral("pz"));
        QCOMPARE(scalar("SELECT count(*) FROM T_UnitaMisura WHERE Sigla1 = 'pz'").toInt(), 1);
    }

    void snapshotAndAggregatesAreReadOnly()
    {
        Recordset snap = db.OpenRecordset("SELECT * FROM Prodotti", dbOpenSnapshot);
        QVERIFY(!snap.Updatable());
        QCOMPARE(ErroreDi([&] { snap.Edit(); }), err::NotUpdatable);
        QCOMPARE(ErroreDi([&] { snap.AddNew(); }), err::NotUpdatable);
        // A grouped row stands for several stored rows, so there is none to write back to,
        // although no snapshot was asked for.
        Recordset grouped = db.OpenRecordset("SELECT Id_Tipo, Count(*) AS N FROM Prodotti GROUP BY Id_Tipo");
        QVERIFY(!grouped.Updatable());
        QCOMPARE(grouped["N"].Value().toInt(), 3);
    }

    // An error of 0 means that the assignment must succeed; otherwise the stored column is left
    // empty and not looked at.
    void conversions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("stored");    // as read back
        QTest::addColumn<int>("error");
        QTest::newRow("grouped regional number") << "Prezzo" << QVariant("1.234,5") << "1234.5" << 0;
        QTest::newRow("decimal comma") << "Prezzo" << QVariant("12,5") << "12.5" << 0;
        // Blanks at both ends are ignored, and a single point with one digit after it is the
        // decimal one.
        QTest::newRow("decimal point") << "Prezzo" << QVariant(" 12.5 ") << "12.5" << 0;
        QTest::newRow("number") << "Prezzo" << QVariant(7.25) << "7.25" << 0;
        QTest::newRow("no number") << "Prezzo" << QVariant("12,5 kg") << "" << err::ConversionError;
        // Empty text is no number and raises, while a Null, in the next row, is accepted and
        // stored.
        QTest::newRow("empty text into a number") << "Prezzo" << QVariant("") << "" << err::ConversionError;
        QTest::newRow("Null into a number") << "Prezzo" << QVariant() << "<null>" << 0;
        // 2,5 lies halfway between 2 and 3, and the even one wins.
        QTest::newRow("integer rounds half to even") << "Porzioni" << QVariant("2,5") << "2" << 0;
        // Porzioni is a 16-bit Integer, which ends at 32767.
        QTest::newRow("integer overflow") << "Porzioni" << QVariant(40000) << "" << err::ConversionError;
        QTest::newRow("day/month/year") << "Data" << QVariant("05/03/2024") << "2024-03-05" << 0;
        QTest::newRow("date and time") << "Data" << QVariant("5/3/24 10:30") << "2024-03-05T10:30:00" << 0;
        QTest::newRow("QDate") << "Data" << QVariant(QDate(2023, 1, 2)) << "2023-01-02" << 0;
        QTest::newRow("no such day") << "Data" << QVariant("31/02/2024") << "" << err::ConversionError;
        QTest::newRow("no date") << "Data" << QVariant("domani") << "" << err::ConversionError;
        QTest::newRow("Yes/No from bool") << "Congelato" << QVariant(true) << "true" << 0;
        QTest::newRow("Yes/No from text") << "Congelato" << QVariant("Vero") << "true" << 0;
        QTest::newRow("Yes/No from zero") << "Congelato" << QVariant(0) << "false" << 0;
        // The field holds 30 characters: 31 raise an error and are not cut, and the next row shows
        // that 30 still fit.
        QTest::newRow("text too long") << "Descrizione" << QVariant(QString(31, u'x')) << "" << err::FieldTooSmall;
        QTest::newRow("text at its size") << "Descrizione" << QVariant(QString(30, u'x')) << QString(30, u'x') << 0;
        // A number becomes text with the regional comma.
        QTest::newRow("number into text") << "Descrizione" << QVariant(12.5) << "12,5" << 0;
        QTest::newRow("memo takes long text") << "Note" << QVariant(QString(300, u'y')) << QString(300, u'y') << 0;
    }
    void conversions()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, input);
        QFETCH(QString, stored);
        QFETCH(int, error);
        Recordset rs = db.OpenRecordset("Prodotti");
        rs.setIndex("Id_Prodotto");
        rs.Seek("=", 1);
        rs.Edit();
        // The conversion takes place at the assignment, so an error comes up here and not later in
        // Update().
        QCOMPARE(ErroreDi([&] { rs[field] = input; }), error);
        if (error)
            return;
        rs.Update();
        // The recordset's own view is compared first, then a fresh read, so that a converted value
        // which was never stored would show.
        QCOMPARE(text(rs[field].Value()), stored);
        QCOMPARE(text(scalar("SELECT " + field + " FROM Prodotti WHERE Id_Prodotto = 1")), stored);
    }

    // NumberAt gives what Value() converted to a number gives, and sends
    // every value that is no stored number back to Value().
    void numberAt_data()
    {
        // Raw statements go through the SQLite handle, to store values that the layer's own
        // conversions would refuse or change.
        QTest::addColumn<QString>("raw");       // written past the layer first, or empty
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("number");
        const int plain = int(Recordset::NumberRead::Plain);
        const int null = int(Recordset::NumberRead::Null);
        const int other = int(Recordset::NumberRead::Other);
        QTest::newRow("Double") << "" << "SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 2" << plain << 1.25;
        QTest::newRow("whole number in a Double")
            << "" << "SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 3" << plain << 8.0;
        QTest::newRow("Integer") << "UPDATE Prodotti SET Porzioni = 12 WHERE Id_Prodotto = 1"
                                 << "SELECT Porzioni FROM Prodotti WHERE Id_Prodotto = 1" << plain << 12.0;
        // SQLite stores 64-bit integers whatever size the column declares, and the reader must
        // give the stored figure, not one cut to the declared type.
        QTest::newRow("Integer beyond a Long")
            << "UPDATE Prodotti SET Porzioni = 5000000000 WHERE Id_Prodotto = 1"
            << "SELECT Porzioni FROM Prodotti WHERE Id_Prodotto = 1" << plain << 5e9;
        QTest::newRow("Null") << "" << "SELECT Porzioni FROM Prodotti WHERE Id_Prodotto = 1" << null << 0.0;
        // An expression has no column and so no declared type; here the stored kind of the result
        // decides. 15.5 times 2 gives 31.
        QTest::newRow("expression") << "" << "SELECT Prezzo * 2 FROM Prodotti WHERE Id_Prodotto = 5" << plain << 31.0;
        QTest::newRow("whole expression") << "" << "SELECT Id_Prodotto + 1 FROM Prodotti WHERE Id_Prodotto = 5"
                                          << plain << 6.0;
        // Stored as a number, but Value() gives a bool, so the fast reader must step aside.
        QTest::newRow("Yes/No") << "" << "SELECT Congelato FROM Prodotti WHERE Id_Prodotto = 2" << other << 0.0;
        QTest::newRow("text") << "" << "SELECT Id_UnitaMisura FROM Prodotti WHERE Id_Prodotto = 2" << other << 0.0;
        QTest::newRow("date") << "" << "SELECT Data FROM Prodotti WHERE Id_Prodotto = 2" << other << 0.0;
        // SQLite keeps a text it cannot convert even in a numeric column, so the declared type
        // alone does not tell what a row holds.
        QTest::newRow("text in a Double") << "UPDATE Prodotti SET Prezzo = '12,5' WHERE Id_Prodotto = 1"
                                          << "SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 1" << other << 0.0;
    }
    // Reads the same field through NumberAt() and Value(). Where the kind is Plain both must give
    // the number, and the kind must be Null exactly where Value() is null.
    void numberAt()
    {
        QFETCH(QString, raw);
        QFETCH(QString, sql);
        QFETCH(int, kind);
        QFETCH(double, number);
        if (!raw.isEmpty())
            QCOMPARE(sqlite3_exec(db.handle(), raw.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        Recordset rs = db.OpenRecordset(sql, dbOpenSnapshot);
        // Starts at -1, which no data row expects, so a reader that reports Plain without writing
        // the number is noticed.
        double v = -1;
        QCOMPARE(int(rs.NumberAt(0, &v)), kind);
        const QVariant value = rs.Fields(0).Value();
        if (kind == int(Recordset::NumberRead::Plain)) {
            QCOMPARE(v, number);
            QCOMPARE(value.toDouble(), number);
        }
        QCOMPARE(value.isNull(), kind == int(Recordset::NumberRead::Null));
    }
    void numberAtRaisesAsValue()
    {
        Recordset rs = db.OpenRecordset("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 1");
        double v = 0;
        // The query has one column, so index 1 does not exist. The typed reader must raise the
        // same errors as the ordinary way.
        QCOMPARE(ErroreDi([&] { rs.NumberAt(1, &v); }), err::ItemNotFound);
        // A row being edited is read through Value(), which sees the edit.
        rs.Edit();
        rs["Prezzo"] = 9.5;
        QCOMPARE(int(rs.NumberAt(0, &v)), int(Recordset::NumberRead::Other));
        rs.CancelUpdate();
        // The query has one row, so this reaches the end.
        rs.MoveNext();
        QCOMPARE(ErroreDi([&] { rs.NumberAt(0, &v); }), err::NoCurrentRecord);
        rs.Close();
        QCOMPARE(ErroreDi([&] { rs.NumberAt(0, &v); }), err::NotOpen);
    }

    // IntegerAt gives what Value().toLongLong() gives for an integer of a
    // whole-number column or expression, and sends the rest back to Value().
    void integerAt_data()
    {
        // The columns have the same meaning as in numberAt_data(), but with a 64-bit number, as a
        // double cannot hold every such integer.
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("number");
        const int plain = int(Recordset::NumberRead::Plain);
        const int null = int(Recordset::NumberRead::Null);
        const int other = int(Recordset::NumberRead::Other);
        QTest::newRow("key") << "" << "SELECT Id_Prodotto FROM Prodotti WHERE Id_Prodotto = 4" << plain << qint64(4);
        QTest::newRow("Integer beyond a Long")
            << "UPDATE Prodotti SET Porzioni = 5000000000 WHERE Id_Prodotto = 1"
            << "SELECT Porzioni FROM Prodotti WHERE Id_Prodotto = 1" << plain << qint64(5000000000);
        QTest::newRow("Null") << "" << "SELECT Porzioni FROM Prodotti WHERE Id_Prodotto = 1" << null << qint64(0);
        QTest::newRow("whole expression") << "" << "SELECT Id_Prodotto + 1 FROM Prodotti WHERE Id_Prodotto = 5"
                                          << plain << qint64(6);
        // The same 8.0 is Plain for NumberAt() but Other here: the column is a Double, so Value()
        // gives no integer.
        QTest::newRow("whole number in a Double")
            << "" << "SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 3" << other << qint64(0);
        QTest::newRow("Yes/No") << "" << "SELECT Congelato FROM Prodotti WHERE Id_Prodotto = 2" << other << qint64(0);
        QTest::newRow("text") << "" << "SELECT Id_Tipo FROM Prodotti WHERE Id_Prodotto = 2" << other << qint64(0);
        // "tre" cannot be converted, so the Integer column holds a text and the reader must pass
        // it on.
        QTest::newRow("text in an Integer") << "UPDATE Prodotti SET Porzioni = 'tre' WHERE Id_Prodotto = 1"
                                            << "SELECT Porzioni FROM Prodotti WHERE Id_Prodotto = 1" << other << qint64(0);
    }
    void integerAt()
    {
        QFETCH(QString, raw);
        QFETCH(QString, sql);
        QFETCH(int, kind);
        QFETCH(qint64, number);
        if (!raw.isEmpty())
            QCOMPARE(sqlite3_exec(db.handle(), raw.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Both types are tried, because a snapshot reads rows it holds and a forward-only
        // recordset reads the running statement.
        for (RecordsetType type : {dbOpenSnapshot, dbOpenForwardOnly}) {
            // The empty parameter list selects the form of OpenRecordset() that takes the type as
            // its third argument.
            Recordset rs = db.OpenRecordset(sql, QVariantList{}, type);
            qint64 v = -1;
            QCOMPARE(int(rs.IntegerAt(0, &v)), kind);
            const QVariant value = rs.Fields(0).Value();
            if (kind == int(Recordset::NumberRead::Plain)) {
                QCOMPARE(v, number);
                QCOMPARE(value.toLongLong(), number);
            }
            QCOMPARE(value.isNull(), kind == int(Recordset::NumberRead::Null));
        }
        Recordset rs = db.OpenRecordset(sql, dbOpenSnapshot);
        qint64 v = 0;
        // A wrong column index raises even where the row is fine; past the last row the missing
        // record is what raises.
        QCOMPARE(ErroreDi([&] { rs.IntegerAt(1, &v); }), err::ItemNotFound);
        rs.MoveNext();
        QCOMPARE(ErroreDi([&] { rs.IntegerAt(0, &v); }), err::NoCurrentRecord);
    }

    // TextAt gives the UTF-8 bytes of what Value().toString() gives for a
    // stored text, and sends every other value back to Value().
    void textAt_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("kind");
        const int plain = int(Recordset::NumberRead::Plain);
        const int null = int(Recordset::NumberRead::Null);
        const int other = int(Recordset::NumberRead::Other);
        QTest::newRow("text") << "SELECT Id_UnitaMisura FROM Prodotti WHERE Id_Prodotto = 2" << plain;
        QTest::newRow("accented text") << "SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = 4" << plain;
        QTest::newRow("expression") << "SELECT UCase(Descrizione) FROM Prodotti WHERE Id_Prodotto = 2" << plain;
        // An empty text is a text and must come out as Plain, apart from the Null in the next row.
        QTest::newRow("empty text") << "SELECT '' FROM Prodotti WHERE Id_Prodotto = 2" << plain;
        QTest::newRow("Null") << "SELECT Id_UnitaMisura FROM Prodotti WHERE Id_Prodotto = 4" << null;
        QTest::newRow("number") << "SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 2" << other;
        QTest::newRow("date") << "SELECT Data FROM Prodotti WHERE Id_Prodotto = 2" << other;
        QTest::newRow("Yes/No") << "SELECT Congelato FROM Prodotti WHERE Id_Prodotto = 2" << other;
    }
    void textAt()
    {
        QFETCH(QString, sql);
        QFETCH(int, kind);
        for (RecordsetType type : {dbOpenSnapshot, dbOpenForwardOnly}) {
            Recordset rs = db.OpenRecordset(sql, QVariantList{}, type);
            // Filled beforehand, so that a view left untouched differs from every expected text,
            // the empty one included.
            QByteArrayView utf8("unset");
            QCOMPARE(int(rs.TextAt(0, &utf8)), kind);
            // The view is compared after Value() has read the same row, so it has to stay valid
            // through that read.
            const QVariant value = rs.Fields(0).Value();
            if (kind == int(Recordset::NumberRead::Plain))
                QCOMPARE(utf8.toByteArray(), value.toString().toUtf8());
            QCOMPARE(value.isNull(), kind == int(Recordset::NumberRead::Null));
        }
        // A row being edited is read through Value(), which sees the edit.
        Recordset rs = db.OpenRecordset("SELECT Id_UnitaMisura FROM Prodotti WHERE Id_Prodotto = 2");
        rs.Edit();
        // The edit sits in the buffer and not in the stored row, so a view of the stored bytes
        // would show the old unit.
        rs[0] = QStringLiteral("010");
        QByteArrayView utf8;
        QCOMPARE(int(rs.TextAt(0, &utf8)), int(Recordset::NumberRead::Other));
        rs.CancelUpdate();
        // Comes after CancelUpdate(), so the error is about the missing column and not about an
        // edit.
        QCOMPARE(ErroreDi([&] { rs.TextAt(3, &utf8); }), err::ItemNotFound);
    }

    // A forward-only recordset gives the rows and values a snapshot gives,
    // one at a time.
    void forwardOnlyReadsAsSnapshot_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::newRow("table in key order") << "SELECT * FROM Prodotti ORDER BY Id_Prodotto" << QVariantList{};
        QTest::newRow("join with parameters")
            << "SELECT Ingredienti.Id_Ricetta, Prodotti.Descrizione, Prodotti.Data, Ingredienti.Quantita "
               "FROM Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
               "WHERE Ingredienti.Id_Ricetta = ? ORDER BY Ingredienti.Posizione"
            << QVariantList{7};
        // The case without rows: Eof and Bof hold from the start, and no field may be read.
        QTest::newRow("no rows") << "SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = ?" << QVariantList{99};
        QTest::newRow("expressions and Jet functions")
            << "SELECT Nz(Porzioni, 0), UCase(Descrizione), Prezzo * 2 FROM Prodotti WHERE Prezzo > ? ORDER BY Descrizione"
            << QVariantList{2};
    }
    void forwardOnlyReadsAsSnapshot()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        // Collects all rows for one type and notes RecordCount() at each, so the last note is the
        // count at the final row. Without rows the counter keeps its initial 0.
        const auto righe = [&](RecordsetType type, int* contate) {
            QList<QVariantList> r;
            Recordset rs = db.OpenRecordset(sql, params, type);
            // QVERIFY contains a plain return, which does not compile in a lambda that returns a
            // list; the inner lambda gives it a void function to return from.
            if (rs.Eof())
                [&] { QVERIFY(rs.Bof()); }();
            for (; !rs.Eof(); rs.MoveNext()) {
                QVariantList riga;
                for (int c = 0; c < rs.FieldCount(); ++c)
                    riga << rs.Fields(c).Value();
                r << riga;
                *contate = rs.RecordCount();
            }
            return r;
        };
        int snapshot = 0, avanti = 0;
        const QList<QVariantList> attese = righe(dbOpenSnapshot, &snapshot);
        // Compared as QVariants, so a value of another type is a difference too, unless QVariant
        // holds the two equal.
        QCOMPARE(righe(dbOpenForwardOnly, &avanti), attese);
        // RecordCount: the rows walked so far.
        QCOMPARE(avanti, attese.size());
        QCOMPARE(snapshot, attese.size());
    }

    // The typed readers of a forward-only recordset read each value from the
    // row the statement holds, or from the copy a reader of the whole row
    // made: either way what a snapshot gives, row after row (texts of one
    // row do not outlive it, numbers are not turned into texts).
    void forwardOnlyTypedReadsAsSnapshot()
    {
        // Puts a text into an Integer column, so that one column holds different kinds from row to
        // row.
        QCOMPARE(sqlite3_exec(db.handle(), "UPDATE Prodotti SET Porzioni = 'tre' WHERE Id_Prodotto = 3",
                              nullptr, nullptr, nullptr), SQLITE_OK);
        const QString sql = QStringLiteral(
            "SELECT Id_Prodotto, Descrizione, Prezzo, Porzioni, Id_UnitaMisura, Congelato, Data, "
            "Prezzo * 2, UCase(Descrizione) FROM Prodotti ORDER BY Id_Prodotto");
        // Every value of every row through the three readers; with `intero`
        // the row is read whole first on every other row.
        const auto letti = [&](RecordsetType type, bool intero) {
            // Writes down, for each field, the answer and the value of each of the three readers.
            // The outputs start at 0 or empty for each field, so a reader that declines leaves the
            // same trace for both recordset types.
            QStringList r;
            Recordset rs = db.OpenRecordset(sql, QVariantList{}, type);
            for (int riga = 0; !rs.Eof(); rs.MoveNext(), ++riga) {
                // On odd rows a whole value is read first, which makes the readers below work from
                // the copied row; on even rows they work from the statement.
                if (intero && riga % 2)
                    r << rs.Fields(1).Value().toString();
                for (int c = 0; c < rs.FieldCount(); ++c) {
                    double n = 0;
                    qint64 i = 0;
                    QByteArrayView t;
                    const int kn = int(rs.NumberAt(c, &n));
                    const int ki = int(rs.IntegerAt(c, &i));
                    // Comes after the two number readers on the same field: had one of them
                    // converted the value in place, the text would differ here.
                    const int kt = int(rs.TextAt(c, &t));
                    r << QStringLiteral("%1:%2 %3:%4 %5:%6").arg(kn).arg(n).arg(ki).arg(i).arg(kt)
                             .arg(QString::fromUtf8(t));
                }
                // Read twice, the same (a read converts nothing in place).
                QByteArrayView t;
                rs.TextAt(1, &t);
                r << QString::fromUtf8(t) << rs.Fields(2).Value().toString();
            }
            return r;
        };
        const QStringList attesi = letti(dbOpenSnapshot, false);
        // Guards against two empty lists comparing equal. Five rows with nine fields and two
        // repeated reads make 55 entries.
        QVERIFY(attesi.size() > 20);
        QCOMPARE(letti(dbOpenForwardOnly, false), attesi);
        // Reading the row first adds entries to the list, so this run is compared with a snapshot
        // read in the same way.
        QCOMPARE(letti(dbOpenForwardOnly, true), letti(dbOpenSnapshot, true));
    }

    // RealAt takes as a double exactly the values Value() gives as a double,
    // read from the statement and from a row already copied alike.
    void realAtAsValueGivesDouble()
    {
        // Prepares a text in an Integer column, a text in a Double column and a Null in a Double
        // column, so that the declared type and the stored kind disagree in several ways.
        QCOMPARE(sqlite3_exec(db.handle(), "UPDATE Prodotti SET Porzioni = 'tre' WHERE Id_Prodotto = 3; "
                              "UPDATE Prodotti SET Prezzo = 'caro' WHERE Id_Prodotto = 4; "
                              "UPDATE Prodotti SET Prezzo = NULL WHERE Id_Prodotto = 5",
                              nullptr, nullptr, nullptr), SQLITE_OK);
        const QString sql = QStringLiteral(
            "SELECT Id_Prodotto, Descrizione, Prezzo, Porzioni, Congelato, Data, Prezzo * 2, Id_Prodotto * 2 "
            "FROM Prodotti ORDER BY Id_Prodotto");
        for (const RecordsetType type : {dbOpenForwardOnly, dbOpenSnapshot}) {
            Recordset rs = db.OpenRecordset(sql, QVariantList{}, type);
            // Count how often each of the three outcomes occurred.
            int reali = 0, nulli = 0, altri = 0;
            for (; !rs.Eof(); rs.MoveNext()) {
                // Every reader first (from the statement), then every value.
                std::vector<std::pair<Recordset::NumberRead, double>> letti;
                // Goes through the whole row before Value() is called for any field, since that
                // call may copy the row and change where the readers look.
                for (int c = 0; c < rs.FieldCount(); ++c) {
                    double n = -1;
                    const Recordset::NumberRead esito = rs.RealAt(c, &n);
                    letti.emplace_back(esito, n);
                }
                for (int c = 0; c < rs.FieldCount(); ++c) {
                    const QVariant v = rs.Fields(c).Value();
                    double n = -1;
                    // The second reading comes after Value() and must report the same kind as the
                    // first.
                    QCOMPARE(rs.RealAt(c, &n), letti[size_t(c)].first);
                    // The type of Value() is the yardstick. A whole number, such as Id_Prodotto *
                    // 2, is not a double and must be Other, although NumberAt() would accept it.
                    if (v.typeId() == QMetaType::Double) {
                        QCOMPARE(letti[size_t(c)].first, Recordset::NumberRead::Plain);
                        QCOMPARE(letti[size_t(c)].second, v.toDouble());
                        QCOMPARE(n, v.toDouble());
                        ++reali;
                    } else if (v.isNull()) {
                        QCOMPARE(letti[size_t(c)].first, Recordset::NumberRead::Null);
                        ++nulli;
                    } else {
                        QCOMPARE(letti[size_t(c)].first, Recordset::NumberRead::Other);
                        ++altri;
                    }
                }
            }
            // Without this the comparisons could pass although one of the branches was never
            // entered.
            QVERIFY(reali > 0 && nulli > 0 && altri > 0);
        }
    }

    // Checks which moves such a recordset allows, and that each refusal has its own error:
    // InvalidOperation for moves and bookmarks, NotUpdatable for edits.
    void forwardOnlyMovesForwardOnly()
    {
        Recordset rs = db.OpenRecordset("SELECT Id_Prodotto FROM Prodotti ORDER BY Id_Prodotto", QVariantList{},
                                        dbOpenForwardOnly);
        QCOMPARE(rs.Type(), dbOpenForwardOnly);
        QVERIFY(!rs.Updatable());
        // Opening already fetches the first row, so the count begins at 1 and grows with the rows
        // passed.
        QCOMPARE(rs.RecordCount(), 1);
        // From row 1 two steps forward lead to row 3, and the row skipped is counted as well.
        rs.Move(2);
        QCOMPARE(rs.Fields(0).Value().toInt(), 3);
        QCOMPARE(rs.RecordCount(), 3);
        QCOMPARE(ErroreDi([&] { rs.MovePrevious(); }), err::InvalidOperation);
        QCOMPARE(ErroreDi([&] { rs.MoveFirst(); }), err::InvalidOperation);
        QCOMPARE(ErroreDi([&] { rs.MoveLast(); }), err::InvalidOperation);
        QCOMPARE(ErroreDi([&] { rs.Move(-1); }), err::InvalidOperation);
        QCOMPARE(ErroreDi([&] { rs.Bookmark(); }), err::InvalidOperation);
        QCOMPARE(ErroreDi([&] { rs.setBookmark(0); }), err::InvalidOperation);
        QCOMPARE(ErroreDi([&] { rs.Edit(); }), err::NotUpdatable);
        QCOMPARE(ErroreDi([&] { rs.AddNew(); }), err::NotUpdatable);
        // A refused move leaves the current row where it was.
        QCOMPARE(rs.Fields(0).Value().toInt(), 3);
        rs.MoveNext();
        rs.MoveNext();
        QCOMPARE(rs.Fields(0).Value().toInt(), 5);
        // The fifth row was the last. This step reaches Eof without an error, and the next one
        // raises.
        rs.MoveNext();
        QVERIFY(rs.Eof());
        QCOMPARE(ErroreDi([&] { rs.Fields(0).Value(); }), err::NoCurrentRecord);
        QCOMPARE(ErroreDi([&] { rs.MoveNext(); }), err::NoCurrentRecord);
        rs.Close();
        // Once closed the error changes from NoCurrentRecord to NotOpen.
        QCOMPARE(ErroreDi([&] { rs.MoveNext(); }), err::NotOpen);
    }

    // The statement of an open forward-only recordset is its own: the same
    // text opened again meanwhile (forward-only or not) runs apart, and the
    // statement is used again once given back.
    void forwardOnlyStatementIsItsOwn()
    {
        const QString sql = QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Id_Prodotto >= ? ORDER BY Id_Prodotto");
        Recordset a = db.OpenRecordset(sql, QVariantList{1}, dbOpenForwardOnly);
        Recordset b = db.OpenRecordset(sql, QVariantList{4}, dbOpenForwardOnly);
        // Opened with the same text while a and b are still walking; it must see the rows 2 to 5
        // and disturb neither.
        QCOMPARE(db.OpenRecordset(sql, QVariantList{2}, dbOpenSnapshot).RecordCount(), 4);
        QList<int> da, db_;
        // Steps the two in turn. If they shared a statement, a step of one would move the other or
        // reset its parameter, and the lists below would come out wrong.
        while (!a.Eof() || !b.Eof()) {
            if (!a.Eof()) {
                da << a.Fields(0).Value().toInt();
                a.MoveNext();
            }
            if (!b.Eof()) {
                db_ << b.Fields(0).Value().toInt();
                b.MoveNext();
            }
        }
        QCOMPARE(da, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(db_, (QList<int>{4, 5}));
        // Given back at their end: a later open reads afresh, with its own
        // parameter, and sees a row written meanwhile.
        db.Execute("INSERT INTO Prodotti (Id_Prodotto, Descrizione) VALUES (6, 'Sale')");
        // Two rounds, because the second may take up the statement that the first gave back at its
        // end.
        for (int volta = 0; volta < 2; ++volta) {
            Recordset c = db.OpenRecordset(sql, QVariantList{5}, dbOpenForwardOnly);
            QList<int> dc;
            for (; !c.Eof(); c.MoveNext())
                dc << c.Fields(0).Value().toInt();
            QCOMPARE(dc, (QList<int>{5, 6}));
        }
        // One left before its end goes back when its last handle goes.
        {
            // Read once and then left; the closing brace destroys the last handle, which has to
            // give the statement back in mid-walk.
            Recordset d = db.OpenRecordset(sql, QVariantList{1}, dbOpenForwardOnly);
            QCOMPARE(d.Fields(0).Value().toInt(), 1);
        }
        Recordset e = db.OpenRecordset(sql, QVariantList{6}, dbOpenForwardOnly);
        // Parameter 6 gives row 6 at once: nothing of the walk that was broken off, or of its
        // parameter 1, may remain.
        QCOMPARE(e.Fields(0).Value().toInt(), 6);
    }

    // A failure in the middle of the walk reaches the caller; the statement
    // goes back clean, and the next open of its text starts afresh.
    void forwardOnlyFailureMidway()
    {
        const QString sql = QStringLiteral(
            "SELECT Id_Prodotto, CByte(Prezzo * 100) FROM Prodotti ORDER BY Id_Prodotto");   // 800 overflows
        // The second round shows that the failed statement starts again at its first row and does
        // not repeat the error straight away.
        for (int volta = 0; volta < 2; ++volta) {
            Recordset rs = db.OpenRecordset(sql, QVariantList{}, dbOpenForwardOnly);
            QCOMPARE(rs.Fields(0).Value().toInt(), 1);
            rs.MoveNext();
            QCOMPARE(rs.Fields(0).Value().toInt(), 2);
            // Row 3 costs 8, and 800 is more than a Byte holds. Any error number will do, as long
            // as the failure is raised and does not look like the end of the rows.
            QVERIFY(ErroreDi([&] { rs.MoveNext(); }) != 0);
        }
        // The connection is free for a write: no read is left running.
        db.Execute("UPDATE Prodotti SET Prezzo = 3 WHERE Id_Prodotto = 1", dbFailOnError);
        // The new price is read back, which shows that the write took effect after the two broken
        // walks.
        QCOMPARE(scalar("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 1").toDouble(), 3.0);
    }

    // Closing the database under an open forward-only recordset: it raises
    // "not open" instead of reading a finalized statement, and goes quietly.
    void forwardOnlyAfterClose()
    {
        Recordset rs = db.OpenRecordset("SELECT Id_Prodotto FROM Prodotti", QVariantList{}, dbOpenForwardOnly);
        QVERIFY(!rs.Eof());
        // The recordset still stands on a row at this moment and has a statement under way.
        db.Close();
        QCOMPARE(ErroreDi([&] { rs.MoveNext(); }), err::NotOpen);
        QCOMPARE(ErroreDi([&] { rs.Fields(0).Value(); }), err::NotOpen);
        // Drops the last handle after its database is gone; the destructor must not touch the
        // statement any more.
        rs = Recordset();
        // Opens a fresh fixture on the same workspace, to show that the orderly use goes on
        // afterwards.
        db = ws.OpenDatabase(daotest::makeFixture(dir), daotest::kPassword);
        QCOMPARE(scalar("SELECT count(*) FROM Prodotti").toInt(), 5);
    }

    // A table changed after a statement read it: the next read of the same
    // text sees the new column, its name and its values (a kept statement
    // would still name the columns it was built with).
    void readAfterSchemaChange_data()
    {
        // The type travels as an int in the data table and is cast back where it is used.
        QTest::addColumn<int>("type");
        QTest::newRow("snapshot") << int(dbOpenSnapshot);
        QTest::newRow("dynaset") << int(dbOpenDynaset);
        QTest::newRow("forward-only") << int(dbOpenForwardOnly);
    }
    void readAfterSchemaChange()
    {
        QFETCH(int, type);
        const QString sql = QStringLiteral("SELECT * FROM Ingredienti");
        int prima = 0;
        {
            Recordset rs = db.OpenRecordset(sql, QVariantList{}, RecordsetType(type));
            prima = rs.FieldCount();
            // Walks to the end and leaves the scope, so that no read is pending when the table is
            // altered.
            for (; !rs.Eof(); rs.MoveNext()) {
            }
        }
        db.Execute("ALTER TABLE Ingredienti ADD COLUMN Nota TEXT(10)");
        db.Execute("UPDATE Ingredienti SET Nota = 'x'");
        Recordset rs = db.OpenRecordset(sql, QVariantList{}, RecordsetType(type));
        // ADD COLUMN puts the new column last, so exactly one more field is expected.
        QCOMPARE(rs.FieldCount(), prima + 1);
        QCOMPARE(rs.Fields(QStringLiteral("Nota")).Value().toString(), QStringLiteral("x"));
        // The index prima - 1 is the column that was last before the change; its values must not
        // have shifted.
        QCOMPARE(rs.Fields(prima - 1).Value(), QVariant(0.5));     // Quantita of the first row
    }

    void duplicateKey()
    {
        Recordset rs = db.OpenRecordset("Prodotti_Ext");
        rs.AddNew();
        // Prodotti_Ext already has 1, 3 and 5, so 3 collides and 4, tried afterwards, is free.
        rs["ext_Id_Prodotto"] = 3;
        QCOMPARE(ErroreDi([&] { rs.Update(); }), err::DuplicateKey);
        // The new row is still being edited and can be mended.
        QVERIFY(rs.EditInProgress());
        rs["ext_Id_Prodotto"] = 4;
        rs.Update();
        // Three rows and one added: the refused attempt left nothing behind.
        QCOMPARE(scalar("SELECT count(*) FROM Prodotti_Ext").toInt(), 4);
        // An SQL statement run with dbFailOnError must report the clash under the same number as
        // Update() does.
        QCOMPARE(ErroreDi([&] { db.Execute("UPDATE Prodotti_Ext SET ext_Id_Prodotto = 1 WHERE ext_Id_Prodotto = 3", dbFailOnError); }),
                 err::DuplicateKey);
    }

    // Only Sigla1 is filled in. A missing required value is noticed at Update(), since before that
    // the field could still be set.
    void requiredField()
    {
        Recordset rs = db.OpenRecordset("T_UnitaMisura");
        rs.AddNew();
        rs["Sigla1"] = QStringLiteral("g");
        QCOMPARE(ErroreDi([&] { rs.Update(); }), err::RequiredValue);
    }

    void errors()
    {
        Recordset rs = db.OpenRecordset("SELECT * FROM Prodotti WHERE Id_Prodotto = 1");
        QCOMPARE(ErroreDi([&] { rs.Update(); }), err::UpdateWithoutEdit);
        QCOMPARE(ErroreDi([&] { rs.CancelUpdate(); }), err::UpdateWithoutEdit);
        // Assigning a field needs Edit() or AddNew() first, just as Update() and CancelUpdate()
        // do.
        QCOMPARE(ErroreDi([&] { rs["Prezzo"] = 1; }), err::UpdateWithoutEdit);
        // An unknown name raises when the field is looked up; no value needs to be read.
        QCOMPARE(ErroreDi([&] { rs.Fields("Nessuno"); }), err::ItemNotFound);
        // The query gives one row, so this step reaches the end, where a known field and Edit()
        // both lack a record.
        rs.MoveNext();
        QVERIFY(rs.Eof());
        QCOMPARE(ErroreDi([&] { rs["Prezzo"].Value(); }), err::NoCurrentRecord);
        QCOMPARE(ErroreDi([&] { rs.Edit(); }), err::NoCurrentRecord);

        Recordset empty = db.OpenRecordset("SELECT * FROM Prodotti WHERE Id_Prodotto < 0");
        // An empty recordset is at both ends at once, and even MoveFirst() raises there.
        QVERIFY(empty.Eof() && empty.Bof());
        QCOMPARE(empty.RecordCount(), 0);
        QCOMPARE(ErroreDi([&] { empty.MoveFirst(); }), err::NoCurrentRecord);

        Recordset table = db.OpenRecordset("Prodotti");
        // Seek() has no default index, not even the primary key that orders the walk.
        QCOMPARE(ErroreDi([&] { table.Seek("=", 1); }), err::NoIndexSet);
        QCOMPARE(ErroreDi([&] { table.setIndex("Nessuno"); }), err::NotAnIndex);
        QCOMPARE(ErroreDi([&] { db.OpenRecordset("Nessuna"); }), err::NoSuchTable);
        // A table recordset can be opened on a table name, not on a query, even one that reads a
        // whole table.
        QCOMPARE(ErroreDi([&] { db.OpenRecordset("SELECT * FROM Prodotti", dbOpenTable); }), err::InvalidOperation);
        // Execute() is for statements that change something; a SELECT is refused and its rows are
        // not dropped silently.
        QCOMPARE(ErroreDi([&] { db.Execute("SELECT * FROM Prodotti"); }), err::CannotExecuteSelect);
        rs.Close();
        QCOMPARE(ErroreDi([&] { rs.MoveFirst(); }), err::NotOpen);
    }

    void deleteRows()
    {
        Recordset rs = db.OpenRecordset("SELECT * FROM Ingredienti WHERE Id_Ricetta = 7");
        // Recipe 7 has the ingredients 1, 2 and 4; the fourth row of the table belongs elsewhere.
        QCOMPARE(rs.RecordCount(), 3);
        rs.MoveNext();
        // The position stays on the gap that the row leaves. Reading there raises RecordDeleted,
        // MoveNext() goes on to 4, and MovePrevious() from there passes over the gap to 1.
        rs.Delete();
        QCOMPARE(ErroreDi([&] { rs["Quantita"].Value(); }), err::RecordDeleted);
        QCOMPARE(rs.RecordCount(), 2);
        rs.MoveNext();
        QCOMPARE(rs["Id_Ingrediente"].Value().toInt(), 4);
        rs.MovePrevious();
        QCOMPARE(rs["Id_Ingrediente"].Value().toInt(), 1);
        // Four rows before, three now: the row is gone from the table as well, not just from the
        // recordset.
        QCOMPARE(scalar("SELECT count(*) FROM Ingredienti").toInt(), 3);

        Recordset table = db.OpenRecordset("Prodotti_Ext");
        table.setIndex("Id_Prodotto");
        table.Seek("=", 3);
        // The same on a table recordset, which walks an index: after the deleted 3 it must still
        // find 5.
        table.Delete();
        QCOMPARE(ErroreDi([&] { table["ext_Giacenza"].Value(); }), err::RecordDeleted);
        table.MoveNext();
        QCOMPARE(table["ext_Id_Prodotto"].Value().toInt(), 5);
        QCOMPARE(table.RecordCount(), 2);
    }

    void bookmarks()
    {
        Recordset rs = db.OpenRecordset("SELECT * FROM Prodotti ORDER BY Descrizione");
        rs.MoveNext();
        rs.MoveNext();
        // Taken on the third row of five, so coming back to it differs from landing at either end.
        const QVariant mark = rs.Bookmark();
        const QString name = rs["Descrizione"].Value().toString();
        rs.MoveLast();
        rs.setBookmark(mark);
        QCOMPARE(rs["Descrizione"].Value().toString(), name);

        Recordset table = db.OpenRecordset("Prodotti");
        table.setIndex("Descrizione");
        table.Seek("=", QStringLiteral("burro"));
        // In a table recordset the mark has to lead back to the row while the index stays chosen;
        // the step after it shows that.
        const QVariant tmark = table.Bookmark();
        table.MoveFirst();
        table.setBookmark(tmark);
        QCOMPARE(table["Id_Prodotto"].Value().toInt(), 3);
        table.MoveNext();   // still walks the index from there
        QCOMPARE(table["Id_Prodotto"].Value().toInt(), 4);
    }

    void catalogue()
    {
        // The lookup ignores case, and the name comes back as the table declares it.
        const TableDef t = db.TableDefs("prodotti");
        QCOMPARE(t.name, QStringLiteral("Prodotti"));
        const QList<std::pair<QString, DataType>> expected = {
            {"Id_Prodotto", DataType::Long}, {"Descrizione", DataType::Text}, {"Prezzo", DataType::Double},
            {"Congelato", DataType::Boolean}, {"Data", DataType::Date}, {"Porzioni", DataType::Integer},
            {"Note", DataType::Memo}};
        for (const auto& [name, type] : expected) {
            // field() gives a pointer that may be null, so it is checked before the type is read
            // through it.
            QVERIFY2(t.field(name), qPrintable(name));
            QCOMPARE(t.field(name)->type, type);
        }
        QVERIFY(t.field("Id_Prodotto")->autoNumber);
        QCOMPARE(t.field("Descrizione")->size, 30);
        QVERIFY(t.index("Id_Prodotto")->unique);
        QVERIFY(!t.index("Descrizione")->unique);
        // The fields come in the order of the index, which is the order in which Seek() takes its
        // keys.
        QCOMPARE(db.TableDefs("AnalisiCosti").index("PrimaryKey")->fields,
                 QStringList({"Colonna", "Riga", "Progr"}));
        // Names with a blank in them must be listed too.
        QVERIFY(db.TableNames().contains("x rptSpesamenu"));
        QCOMPARE(ErroreDi([&] { db.TableDefs("Nessuna"); }), err::NoSuchTable);
        // A plain column keeps its type and size from the table. The computed one has no source
        // table, and its type is Double because the product of a Double price is one.
        Recordset rs = db.OpenRecordset("SELECT Descrizione, Prezzo * 2 AS Doppio FROM Prodotti");
        QCOMPARE(rs["Descrizione"].Type(), DataType::Text);
        QCOMPARE(rs["Descrizione"].Size(), 30);
        QCOMPARE(rs["Doppio"].Type(), DataType::Double);
        QCOMPARE(rs["Doppio"].SourceTable(), QString());
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
