#pragma once
// Keyed archive files for the tests, made through the data layer: from the
// schema catalogue (data/schema.sql) or from a test's own statements. The
// statements run on the engine as they stand (the catalogue's DDL is not Jet
// SQL). Needs only the data layer, so the data layer's own tests use it too.

#include "platform/dao/dao.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QString>
#include <QTest>

namespace supporto {

// The password of the tests' own archive files.
inline const QString kPasswordProva = QStringLiteral("prova-42");

// The text of data/schema.sql; a run without it cannot go on.
inline QString SchemaCatalogo()
{
    QFile schema(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("data/schema.sql not readable");
    return QString::fromUtf8(schema.readAll());
}

// Runs the statements of sql (";"-separated) on the engine; the engine's
// message, or "" when every statement ran.
inline QString SqlGrezzo(const dao::Database& db, const QString& sql)
{
    char* errore = nullptr;
    const int rc = sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &errore);
    QString testo;
    if (rc != SQLITE_OK)
        testo = errore ? QString::fromUtf8(errore) : QStringLiteral("error %1").arg(rc);
    sqlite3_free(errore);
    return testo;
}

// The same inside a test: a failing statement fails the running test with
// the engine's message (the test goes on, as after a failed QVERIFY in a
// helper). False when a statement failed.
inline bool EseguiGrezzo(const dao::Database& db, const QString& sql)
{
    const QString errore = SqlGrezzo(db, sql);
    if (errore.isEmpty())
        return true;
    QTest::qFail(qPrintable(errore), __FILE__, __LINE__);
    return false;
}

// A new keyed file at percorso, made in ws with the statements of ddl (run
// in one transaction) and left open. A failing statement ends the run: no
// test can go on without its archive.
inline dao::Database CreaArchivio(dao::Workspace& ws, const QString& percorso, const QString& ddl,
                                  const QString& password = kPasswordProva)
{
    dao::Database db = ws.CreateDatabase(percorso, password);
    const QString errore = SqlGrezzo(db, QStringLiteral("BEGIN;\n") + ddl + QStringLiteral(";\nCOMMIT;"));
    if (!errore.isEmpty())
        qFatal("test archive %s: %s", qPrintable(percorso), qPrintable(errore));
    return db;
}

// The same file, closed again (for a test that opens it as the program does).
inline void CreaFileArchivio(const QString& percorso, const QString& ddl,
                             const QString& password = kPasswordProva)
{
    dao::Workspace ws(QStringLiteral("Creatore"));
    dao::Database db = CreaArchivio(ws, percorso, ddl, password);
    db.Close();
    ws.Close();
}

// Opens the file in a workspace of its own, runs one Jet SQL statement
// through the data layer (a failure raises dao::DaoError) and closes it.
inline void EseguiSuArchivio(const QString& percorso, const QString& password, const QString& sql)
{
    dao::Workspace ws(QStringLiteral("Prova"));
    dao::Database db = ws.OpenDatabase(percorso, password);
    db.Execute(sql, dao::dbFailOnError);
    db.Close();
    ws.Close();
}

// What another tool can leave in an archive: 200 products, and the index
// of their names switched to an expression that builds a text of 300
// million characters a row. Whatever evaluates the index (the engine's
// integrity check, a rebuild) runs for minutes. The file is written
// through the engine's own schema table, which evaluates nothing.
inline bool IndiceSuEspressione(const QString& percorso, const QString& password)
{
    dao::Workspace ws(QStringLiteral("Espressione"));
    dao::Database db = ws.OpenDatabase(percorso, password);
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 1; i <= 200; ++i)
        sql += QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo) VALUES ('Prodotto %1', '010');").arg(i);
    sql += QStringLiteral("COMMIT;"
                          "PRAGMA writable_schema = ON;"
                          "UPDATE sqlite_master SET sql = 'CREATE INDEX \"Prodotti.Descrizione\" ON \"Prodotti\""
                          "(length(printf(''%.*c'', 300000000, Descrizione)))' WHERE name = 'Prodotti.Descrizione';"
                          "PRAGMA writable_schema = OFF");
    const bool fatto = EseguiGrezzo(db, sql);
    db.Close();
    ws.Close();
    return fatto;
}

// The number of the data layer's error a call raises; 0 when it raises
// none.
template <class F>
int ErroreDi(F&& f)
{
    try {
        f();
    } catch (const dao::DaoError& e) {
        return e.number();
    }
    return 0;
}

} // namespace supporto
