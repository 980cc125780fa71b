#pragma once
// A small keyed database file for the services' tests, built from DDL in the
// declared-type dialect of the schema catalogue (data/schema.sql).

#include "platform/dao/dao.h"

#include <sqlcipher/sqlite3.h>

#include <QString>
#include <QtTest>

inline const QString kPasswordProva = QStringLiteral("prova-42");

// Creates the file at path with the statements of ddl (";"-separated) and
// opens it in ws.
inline dao::Database CreaArchivioProva(dao::Workspace& ws, const QString& path, const QString& ddl)
{
    {
        dao::Workspace creatore(QStringLiteral("Creatore"));
        dao::Database nuovo = creatore.CreateDatabase(path, kPasswordProva);
        char* errore = nullptr;
        const int rc = sqlite3_exec(nuovo.handle(), ddl.toUtf8().constData(), nullptr, nullptr, &errore);
        const QString testo = errore ? QString::fromUtf8(errore) : QString();
        sqlite3_free(errore);
        nuovo.Close();
        if (rc != SQLITE_OK)
            qFatal("fixture DDL failed: %s", qPrintable(testo));
    }
    return ws.OpenDatabase(path, kPasswordProva);
}
