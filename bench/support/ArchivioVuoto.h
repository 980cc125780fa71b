#pragma once
// The benchmarks' archives: a file with the program's schema
// (data/schema.sql) under the benchmarks' key, and statements run straight
// on it to fill it quickly.

#include "platform/dao/dao.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

inline const QString kChiaveBench = QStringLiteral("kitchenvault42");

// Runs `sql` on the open file; a failure ends the benchmark.
inline void Esegui(sqlite3* h, const QByteArray& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK)
        qFatal("%s: %s", sql.left(200).constData(), err);
}
inline void Esegui(sqlite3* h, const char* sql) { Esegui(h, QByteArray(sql)); }
inline void Esegui(sqlite3* h, const QString& sql) { Esegui(h, sql.toUtf8()); }

// Creates the archive `percorso` through `ws` with the program's schema and
// closes it; open it with kChiaveBench.
inline void CreaArchivioVuoto(dao::Workspace& ws, const QString& percorso)
{
    QFile schema(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("schema.sql not readable");
    dao::Database nuovo = ws.CreateDatabase(percorso, kChiaveBench);
    Esegui(nuovo.handle(), schema.readAll());
    nuovo.Close();
}
