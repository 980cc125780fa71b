// Workspaces and opening files: transactions and savepoints across two
// sessions on one file, the database password and the key derived from it,
// missing files.

#include "daofixture.h"
#include "platform/dao/keyderivation.h"
#include "support/GuardiaPipe.h"

#include <QFile>
#include <QTest>

#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>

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

    // A run opens one archive many times, and byte copies of it (backups)
    // share its salt: each is opened by its own password and no other,
    // however often and in whatever order.
    void openedAgainAndCopies()
    {
        const QString path = daotest::makeFixture(dir);
        const QString copy = dir.filePath(QStringLiteral("copia.mdb"));
        QFile::remove(copy);
        QVERIFY(QFile::copy(path, copy));
        Workspace ws;
        for (int round = 0; round < 3; ++round) {
            for (const QString& file : {path, copy}) {
                Database db = ws.OpenDatabase(file, daotest::kPassword);
                QVERIFY(db.TableNames().contains(QStringLiteral("Prodotti")));
                db.Close();
                QCOMPARE(errorOf([&] { ws.OpenDatabase(file, QStringLiteral("sbagliata-123")); }).number(),
                         err::NotValidPassword);
            }
        }
        // A new file keyed with another password, opened after the others.
        const QString other = dir.filePath(QStringLiteral("altro.mdb"));
        QFile::remove(other);
        ws.CreateDatabase(other, QStringLiteral("altra-456")).Close();
        QCOMPARE(errorOf([&] { ws.OpenDatabase(other, daotest::kPassword); }).number(), err::NotValidPassword);
        QVERIFY(ws.OpenDatabase(other, QStringLiteral("altra-456")).isOpen());
        QVERIFY(ws.OpenDatabase(path, daotest::kPassword, true).isOpen());
    }

    // The key derivation gives the standard function's bytes: the published
    // vectors, and the library's own derivation where none is published (a
    // password longer than a block, an empty one, several output blocks).
    void keyDerivation_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QByteArray>("expected");   // hex; empty: the library's result

        QTest::addRow("one round") << QByteArray("password") << QByteArray("salt") << 1 << 20
                                   << QByteArray("0c60c80f961f0e71f3a9b524af6012062fe037a6");
        QTest::addRow("two rounds") << QByteArray("password") << QByteArray("salt") << 2 << 20
                                    << QByteArray("ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
        QTest::addRow("4096 rounds") << QByteArray("password") << QByteArray("salt") << 4096 << 20
                                     << QByteArray("4b007901b765489abead49d926f721d065a429c1");
        QTest::addRow("two blocks, long salt")
            << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
            << 25 << QByteArray("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
        QTest::addRow("a zero byte in both") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096 << 16
                                              << QByteArray("56fa6aa75548099dcc37d7f03425e0c3");
        const QByteArray sale = QByteArray::fromHex("8e2c1a0b5f3d4e6a79081726354453ff");
        QTest::addRow("the archive's parameters") << QByteArray("kitchenvault42") << sale << 64000 << 32 << QByteArray();
        QTest::addRow("password of exactly one block") << QByteArray(64, 'k') << sale << 1000 << 32 << QByteArray();
        QTest::addRow("password longer than a block") << QByteArray(65, 'k') << sale << 1000 << 32 << QByteArray();
        QTest::addRow("password of accented text") << QStringLiteral("cucina-caff\u00e8-\u00e0").toUtf8() << sale
                                                   << 1000 << 32 << QByteArray();
        QTest::addRow("empty password") << QByteArray() << sale << 1000 << 32 << QByteArray();
        QTest::addRow("three output blocks") << QByteArray("kitchenvault42") << sale << 50 << 60 << QByteArray();
    }
    void keyDerivation()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, rounds);
        QFETCH(int, bytes);
        QFETCH(QByteArray, expected);

        QByteArray reference(bytes, '\0');
        QCOMPARE(PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                                        reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                        rounds, bytes, reinterpret_cast<unsigned char*>(reference.data())),
                 1);
        if (!expected.isEmpty())
            QCOMPARE(reference.toHex(), expected);
        QCOMPARE(DerivePbkdf2Sha1(password, salt, rounds, bytes).toHex(), reference.toHex());
    }

    // The derived key is the one the engine derives from the password for
    // this file: given as a raw key it opens the file by itself (a mismatch
    // would be hidden by the fall-back to the password, at twice the cost).
    void derivedKeyOpensTheFile()
    {
        const QString path = daotest::makeFixture(dir);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray salt = f.read(16);
        f.close();
        QCOMPARE(salt.size(), 16);
        const QByteArray key = DerivePbkdf2Sha1(daotest::kPassword.toUtf8(), salt, 64000, 32);
        const QByteArray raw = "x'" + key.toHex() + "'";

        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_key(db, raw.constData(), int(raw.size())), SQLITE_OK);
        const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        QCOMPARE(rc, SQLITE_OK);

        // A key derived with another count of rounds does not.
        const QByteArray other = "x'" + DerivePbkdf2Sha1(daotest::kPassword.toUtf8(), salt, 4000, 32).toHex() + "'";
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_key(db, other.constData(), int(other.size())), SQLITE_OK);
        const int rcOther = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        QCOMPARE(rcOther & 0xFF, SQLITE_NOTADB);
    }

    // A key prepared in the background serves the openings that follow,
    // whichever comes first; one prepared for a wrong password, a copy of
    // the file or a missing file changes nothing.
    void preparedKey()
    {
        const QString path = daotest::makeFixture(dir);
        const QString copy = dir.filePath(QStringLiteral("preparata.mdb"));
        QFile::remove(copy);
        QVERIFY(QFile::copy(path, copy));
        PrepareKey(dir.filePath(QStringLiteral("nessuna.mdb")), daotest::kPassword);
        PrepareKey(path, QStringLiteral("sbagliata-123"));
        PrepareKey(path, daotest::kPassword);
        Workspace ws;
        // Opened at once, while the derivation may still be running.
        Database db = ws.OpenDatabase(path, daotest::kPassword);
        QVERIFY(db.TableNames().contains(QStringLiteral("Prodotti")));
        db.Close();
        QCOMPARE(errorOf([&] { ws.OpenDatabase(path, QStringLiteral("sbagliata-123")); }).number(),
                 err::NotValidPassword);
        // Prepared twice, and for a byte copy (same salt, same key).
        PrepareKey(copy, daotest::kPassword);
        PrepareKey(copy, daotest::kPassword);
        QVERIFY(ws.OpenDatabase(copy, daotest::kPassword).TableNames().contains(QStringLiteral("Prodotti")));
        QVERIFY(ws.OpenDatabase(path, daotest::kPassword, true).isOpen());
    }

    // The archive's path comes from the settings: a pipe in its place (or a
    // link to one) is neither waited on by the early key nor opened; the
    // opening tells the archive is missing.
    void preparedKeyOfAPipe_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("pipe") << false;
        QTest::newRow("link to a pipe") << true;
    }
    void preparedKeyOfAPipe()
    {
        QFETCH(bool, link);
        QTemporaryDir cartella;
        const QString path = cartella.filePath(QStringLiteral("VorkanaFC.mdb"));
        const QString pipe = link ? cartella.filePath(QStringLiteral("tubo")) : path;
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (link)
            QVERIFY(QFile::link(pipe, path));
        supporto::GuardiaPipe guardia(pipe);
        PrepareKey(path, daotest::kPassword);
        Workspace ws;
        const DaoError e = errorOf([&] { ws.OpenDatabase(path, daotest::kPassword); });
        guardia.ferma();
        QVERIFY2(!guardia.scattata(), "the archive's pipe was waited on");
        QCOMPARE(e.number(), err::CannotOpen);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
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

    // Two sessions edit one row, as two running programs would: an edited
    // row must still hold what was read when its Update writes it.
    void editsFromTwoSessions_data()
    {
        QTest::addColumn<QString>("source");     // table-type, or a dynaset's SELECT
        QTest::addColumn<QString>("other");      // what the other session did after the read
        QTest::addColumn<int>("error");
        QTest::addColumn<QVariant>("stored");    // Prezzo of product 1 afterwards (Null: deleted)

        const QStringList sources = {QStringLiteral("Prodotti"),
                                     QStringLiteral("SELECT Id_Prodotto, Prezzo, Note FROM Prodotti WHERE Id_Prodotto = 1"),
                                     QStringLiteral("SELECT Prodotti.Prezzo, Prodotti_Ext.ext_Giacenza FROM Prodotti "
                                                    "INNER JOIN Prodotti_Ext ON Prodotti.Id_Prodotto = "
                                                    "Prodotti_Ext.ext_Id_Prodotto WHERE Prodotti.Id_Prodotto = 1")};
        const QStringList kinds = {QStringLiteral("table"), QStringLiteral("dynaset"), QStringLiteral("join")};
        for (int i = 0; i < sources.size(); ++i) {
            const QByteArray k = kinds[i].toUtf8();
            QTest::addRow("%s: nothing in between", k.constData()) << sources[i] << "" << 0 << QVariant(3.5);
            QTest::addRow("%s: the same value added by the other", k.constData())
                << sources[i] << "UPDATE Prodotti SET Prezzo = Prezzo + 1 WHERE Id_Prodotto = 1"
                << int(err::WriteConflict) << QVariant(3.5);
            QTest::addRow("%s: the row deleted by the other", k.constData())
                << sources[i] << "DELETE FROM Prodotti WHERE Id_Prodotto = 1" << int(err::RecordDeleted)
                << QVariant();
            QTest::addRow("%s: another row changed", k.constData())
                << sources[i] << "UPDATE Prodotti SET Prezzo = 99 WHERE Id_Prodotto = 2" << 0 << QVariant(3.5);
        }
        QTest::addRow("table: another column of the row changed")
            << sources[0] << "UPDATE Prodotti SET Note = 'altro' WHERE Id_Prodotto = 1" << int(err::WriteConflict)
            << QVariant(2.5);
        QTest::addRow("dynaset: a text changed in its case only")
            << sources[1] << "UPDATE Prodotti SET Note = 'NOTA' WHERE Id_Prodotto = 1" << int(err::WriteConflict)
            << QVariant(2.5);
    }
    void editsFromTwoSessions()
    {
        QFETCH(QString, source);
        QFETCH(QString, other);
        QFETCH(int, error);
        QFETCH(QVariant, stored);

        const QString path = daotest::makeFixture(dir);
        Workspace wsA(QStringLiteral("A")), wsB(QStringLiteral("B"));
        Database a = wsA.OpenDatabase(path, daotest::kPassword);
        Database b = wsB.OpenDatabase(path, daotest::kPassword);
        a.Execute("UPDATE Prodotti SET Note = 'nota' WHERE Id_Prodotto = 1");

        Recordset rs = a.OpenRecordset(source);
        if (rs.Type() == dbOpenTable) {
            rs.setIndex(QStringLiteral("Id_Prodotto"));
            rs.Seek("=", 1);
            QVERIFY(!rs.NoMatch());
        }
        // Read, then the other session works, then the edit of what was read.
        const double letto = rs.Fields("Prezzo").Value().toDouble();
        QCOMPARE(letto, 2.5);
        if (!other.isEmpty())
            b.Execute(other, dbFailOnError);
        rs.Edit();
        rs.Fields("Prezzo").setValue(letto + 1);
        QCOMPARE(errorOf([&] { rs.Update(); }).number(), error);
        if (error)
            rs.CancelUpdate();

        Recordset check = b.OpenRecordset("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 1", dbOpenSnapshot);
        QCOMPARE(check.Eof() ? QVariant() : check.Fields(0).Value(), stored);
        check.Close();

        if (!error) {
            // The row as written is the row read now: a second edit goes through.
            rs.Edit();
            rs.Fields("Prezzo").setValue(rs.Fields("Prezzo").Value().toDouble() + 1);
            rs.Update();
            Recordset again = b.OpenRecordset("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = 1", dbOpenSnapshot);
            QCOMPARE(again.Fields(0).Value().toDouble(), 4.5);
        }
        rs.Close();
        wsA.Close();
        wsB.Close();
    }

    // The engine's failures as Jet numbers them, whatever way they arise.
    void engineFailures()
    {
        const QString path = daotest::makeFixture(dir);
        Workspace ws;
        {
            // A full disk: the file may not grow by one page more.
            Database db = ws.OpenDatabase(path, daotest::kPassword);
            // (a maximum below the file's size stops at its size)
            supporto::EseguiGrezzo(db, QStringLiteral("PRAGMA max_page_count = 1"));
            const DaoError e = errorOf([&] {
                for (int i = 0; i < 200; ++i)
                    db.Execute("INSERT INTO Prodotti (Descrizione, Note) VALUES ('x', ?)",
                               {QString(4000, QLatin1Char('n'))}, dbFailOnError);
            });
            QCOMPARE(e.number(), err::DiskFull);
            db.Close();
        }
        {
            // A file opened read-only refuses every write.
            Database db = ws.OpenDatabase(path, daotest::kPassword, true);
            QCOMPARE(errorOf([&] { db.Execute("DELETE FROM Prodotti", dbFailOnError); }).number(), err::NotUpdatable);
            db.Close();
        }
        {
            // Another session holding the file: busy, after the wait.
            Workspace other(QStringLiteral("Altro"));
            Database tiene = other.OpenDatabase(path, daotest::kPassword);
            other.BeginTrans();
            tiene.Execute("UPDATE Prodotti SET Note = 'x' WHERE Id_Prodotto = 1");
            Database db = ws.OpenDatabase(path, daotest::kPassword);
            sqlite3_busy_timeout(db.handle(), 50);
            QCOMPARE(errorOf([&] { db.Execute("DELETE FROM Prodotti", dbFailOnError); }).number(), err::Locked);
            // The same from a statement run straight on the engine.
            const int rc = sqlite3_exec(db.handle(), "DELETE FROM Prodotti", nullptr, nullptr, nullptr);
            QCOMPARE(errorOf([&] { raiseEngineError(db.handle(), rc); }).number(), err::Locked);
            other.Rollback();
            db.Close();
            tiene.Close();
        }
    }

    // The engine ends the whole transaction by itself under the caller's
    // open levels: a trigger's RAISE(ROLLBACK), or a full disk met by a
    // statement that has no journal of its own. The caller's earlier writes
    // are gone; every later commit or write of those levels fails, nothing
    // is stored outside the transaction, and once the caller has rolled its
    // levels back the file works as before.
    void engineEndsTheTransaction_data()
    {
        QTest::addColumn<QString>("preparation");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("levels");
        const QString trigger = QStringLiteral(
            "CREATE TRIGGER nessuno BEFORE INSERT ON Ingredienti WHEN NEW.Id_Ricetta = 66 "
            "BEGIN SELECT RAISE(ROLLBACK, 'rifiutato'); END");
        const QString inserimento = QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto) VALUES (66, 1)");
        QTest::newRow("trigger, one level") << trigger << inserimento << 1;
        QTest::newRow("trigger, nested level") << trigger << inserimento << 2;
        QTest::newRow("trigger, three levels") << trigger << inserimento << 3;
        // The maximum is set once the caller's first write is in.
        QTest::newRow("disk full, nested level")
            << QString() << QStringLiteral("INSERT INTO Prodotti (Descrizione, Note) VALUES ('x', '%1')")
                                .arg(QString(200000, QLatin1Char('n')))
            << 2;
    }
    void engineEndsTheTransaction()
    {
        QFETCH(QString, preparation);
        QFETCH(QString, failing);
        QFETCH(int, levels);
        const QString path = daotest::makeFixture(dir);
        Workspace ws(QStringLiteral("WS")), other(QStringLiteral("Altro"));
        Database db = ws.OpenDatabase(path, daotest::kPassword);
        Database look = other.OpenDatabase(path, daotest::kPassword);
        if (!preparation.isEmpty())
            QVERIFY(supporto::EseguiGrezzo(db, preparation));

        ws.BeginTrans();
        db.Execute("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto) VALUES (90, 1)", dbFailOnError);
        for (int l = 2; l <= levels; ++l)
            ws.BeginTrans();
        if (preparation.isEmpty())
            QVERIFY(supporto::EseguiGrezzo(db, QStringLiteral("PRAGMA max_page_count = %1")
                                                   .arg(QFileInfo(path).size() / 1024 + 2)));
        QVERIFY(errorOf([&] { db.Execute(failing, dbFailOnError); }).number() != 0);
        QVERIFY(sqlite3_get_autocommit(db.handle()));   // the engine left the transaction
        if (preparation.isEmpty())
            QVERIFY(supporto::EseguiGrezzo(db, QStringLiteral("PRAGMA max_page_count = 1000000")));

        // A caller that goes on at its level: no write is taken, through any
        // route, and no level opens over it.
        QCOMPARE(errorOf([&] {
                     db.Execute("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto) VALUES (91, 1)", dbFailOnError);
                 }).number(),
                 err::TransactionLost);
        QCOMPARE(errorOf([&] { db.Execute("DELETE FROM Ingredienti"); }).number(), err::TransactionLost);
        {
            Recordset rs = db.OpenRecordset("Ingredienti");
            rs.AddNew();
            rs["Id_Ricetta"] = 92;
            QCOMPARE(errorOf([&] { rs.Update(); }).number(), err::TransactionLost);
            rs.CancelUpdate();
            rs.MoveFirst();
            QCOMPARE(errorOf([&] { rs.Delete(); }).number(), err::TransactionLost);
        }
        QCOMPARE(errorOf([&] { ws.BeginTrans(); }).number(), err::TransactionLost);
        QCOMPARE(ws.TransactionLevel(), levels);
        // Every level's commit fails; the caller's rollback ends it.
        for (int l = levels; l >= 1; --l) {
            QCOMPARE(errorOf([&] { ws.CommitTrans(); }).number(), err::TransactionLost);
            QCOMPARE(ws.TransactionLevel(), l);
            ws.Rollback();
        }
        QCOMPARE(ws.TransactionLevel(), 0);
        // Nothing of it stored, seen from another session.
        QCOMPARE(count(look, "Id_Ricetta IN (66, 90, 91, 92)"), 0);
        QCOMPARE(count(look, "1 = 1"), 4);
        // The rollback done, the file works again, in and out of a transaction.
        db.Execute("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto) VALUES (93, 1)", dbFailOnError);
        ws.BeginTrans();
        ws.BeginTrans();
        db.Execute("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto) VALUES (94, 1)", dbFailOnError);
        ws.CommitTrans();
        ws.CommitTrans();
        QCOMPARE(count(look, "Id_Ricetta IN (93, 94)"), 2);
        ws.Close();
        other.Close();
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
