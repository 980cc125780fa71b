// Workspaces and opening files: transactions and savepoints across two
// sessions on one file, the database password, missing files.

#include "daofixture.h"

#include <QtTest>

using namespace dao;

namespace {

template <typename F>
DaoError errorOf(F&& f)
{
    try {
        f();
    } catch (const DaoError& e) {
        return e;
    }
    return DaoError(0, QString());
}

int count(Database& db, const QString& where)
{
    Recordset rs = db.OpenRecordset("SELECT count(*) FROM Ingredienti WHERE " + where, dbOpenSnapshot);
    return rs.Fields(0).Value().toInt();
}

} // namespace

class TestWorkspace : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void nestedTransactionsAcrossTwoWorkspaces()
    {
        const QString path = daotest::makeFixture(dir);
        Workspace wsA(QStringLiteral("WS")), wsB(QStringLiteral("WSImport"));
        Database a = wsA.OpenDatabase(path, daotest::kPassword);
        Database b = wsB.OpenDatabase(path, daotest::kPassword);

        wsA.Rollback();     // nothing open: nothing happens
        QCOMPARE(wsA.TransactionLevel(), 0);

        wsA.BeginTrans();
        a.Execute("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto) VALUES (90, 1)", dbFailOnError);
        QCOMPARE(count(a, "Id_Ricetta = 90"), 1);      // its own write is visible
        QCOMPARE(count(b, "Id_Ricetta = 90"), 0);      // the other session's is not
        wsA.BeginTrans();
        QCOMPARE(wsA.TransactionLevel(), 2);
        Recordset rs = a.OpenRecordset("Ingredienti");
        rs.AddNew();
        rs["Id_Ricetta"] = 91;
        rs.Update();
        QCOMPARE(count(a, "Id_Ricetta = 91"), 1);
        wsA.Rollback();     // the inner level only
        QCOMPARE(count(a, "Id_Ricetta = 91"), 0);
        QCOMPARE(count(a, "Id_Ricetta = 90"), 1);
        wsA.CommitTrans();
        QCOMPARE(wsA.TransactionLevel(), 0);
        QCOMPARE(count(b, "Id_Ricetta = 90"), 1);

        // A whole transaction rolled back leaves nothing, in both sessions.
        wsB.BeginTrans();
        b.Execute("DELETE * FROM Ingredienti", dbFailOnError);
        QCOMPARE(count(b, "1 = 1"), 0);
        wsB.Rollback();
        QCOMPARE(count(b, "1 = 1"), 5);
        QCOMPARE(count(a, "1 = 1"), 5);

        // A failed statement inside a transaction can be rolled back cleanly.
        wsA.BeginTrans();
        a.Execute("UPDATE Prodotti SET Prezzo = 99 WHERE Id_Prodotto = 1", dbFailOnError);
        QCOMPARE(errorOf([&] { a.Execute("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (3)", dbFailOnError); }).number(),
                 err::DuplicateKey);
        wsA.Rollback();
        Recordset p = b.OpenRecordset("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 1", dbOpenSnapshot);
        QCOMPARE(p.Fields(0).Value().toDouble(), 2.5);
        wsA.Close();
        wsB.Close();
    }

    void wrongPassword()
    {
        const QString path = daotest::makeFixture(dir);
        Workspace ws;
        const DaoError e = errorOf([&] { ws.OpenDatabase(path, QStringLiteral("sbagliata-123")); });
        QCOMPARE(e.number(), err::NotValidPassword);
        QVERIFY(!e.description().contains(QStringLiteral("sbagliata")));
        QVERIFY(!QString::fromUtf8(e.what()).contains(QStringLiteral("sbagliata")));
        QCOMPARE(errorOf([&] { ws.OpenDatabase(path, QString()); }).number(), err::NotValidPassword);
        // The right password still opens it: the failed tries changed nothing.
        Database db = ws.OpenDatabase(path, daotest::kPassword);
        QVERIFY(db.isOpen());
        QVERIFY(db.TableNames().contains(QStringLiteral("Prodotti")));
    }

    void missingFile()
    {
        Workspace ws;
        const QString path = dir.filePath(QStringLiteral("nessuno.mdb"));
        const DaoError e = errorOf([&] { ws.OpenDatabase(path, daotest::kPassword); });
        QCOMPARE(e.number(), err::CannotOpen);
        QVERIFY(e.description().contains(QStringLiteral("nessuno.mdb")));
        QVERIFY(!QFile::exists(path));
    }

    void createDatabase()
    {
        Workspace ws;
        const QString path = dir.filePath(QStringLiteral("nuovo.mdb"));
        Database db = ws.CreateDatabase(path, daotest::kPassword);
        QVERIFY(db.TableNames().isEmpty());
        db.Close();
        QCOMPARE(errorOf([&] { ws.CreateDatabase(path, daotest::kPassword); }).number(), err::DatabaseExists);
        // Keyed: without the password it does not open.
        QCOMPARE(errorOf([&] { ws.OpenDatabase(path, QStringLiteral("altra")); }).number(), err::NotValidPassword);
        QVERIFY(ws.OpenDatabase(path, daotest::kPassword).isOpen());
    }

    void closedObjects()
    {
        const QString path = daotest::makeFixture(dir);
        Workspace ws;
        Database db = ws.OpenDatabase(path, daotest::kPassword);
        Recordset rs = db.OpenRecordset("SELECT * FROM Prodotti");
        db.Close();
        QVERIFY(!db.isOpen());
        QCOMPARE(errorOf([&] { db.Execute("DELETE * FROM Prodotti"); }).number(), err::NotOpen);
        QCOMPARE(errorOf([&] { rs.MoveNext(); }).number(), err::NotOpen);
        Database none;
        QCOMPARE(errorOf([&] { none.OpenRecordset("Prodotti"); }).number(), err::NotOpen);
    }
};

QTEST_GUILESS_MAIN(TestWorkspace)
#include "tst_workspace.moc"
