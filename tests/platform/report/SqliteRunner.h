/*
 * Runs SQL text on one private connection and turns each result into a report::DataSet. Tests fill
 * tables through exec, then hand the callback from runner to the engine, whose queries all end up
 * in run. Along the way run keeps a counter and the latest statement, which tests read afterwards
 * to check what was sent. SQL failures surface as std::runtime_error.
 */
#pragma once
// A small in-memory SQLite database for the engine's tests: the engine's
// queries run on it as they stand (bracketed names, '?' parameters), with the
// data layer's text collation, so the SQL the engine writes is really run.

#include "platform/dao/dao.h"
#include "platform/report/ReportEngine.h"

#include <sqlcipher/sqlite3.h>
#include <QString>
#include <stdexcept>

class SqliteRunner {
public:
    SqliteRunner()
    {
        sqlite3_open(":memory:", &m_db);
        // SQLite keeps functions and collations per connection, so this comes before any statement
        // that names them.
        dao::registerJetFunctions(m_db);
    }
    ~SqliteRunner() { sqlite3_close(m_db); }
    // The destructor closes the handle, so a copy would close it twice.
    SqliteRunner(const SqliteRunner&) = delete;
    SqliteRunner& operator=(const SqliteRunner&) = delete;

    void exec(const QString& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string msg = err ? err : "error";
            sqlite3_free(err);
            throw std::runtime_error(msg);
        }
    }

    // Goes through run, so it also raises queries and replaces lastSql.
    int count(const QString& table)
    {
        auto ds = run({QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table), {}, {QStringLiteral("n.n")}});
        return ds.rows.value(0).value(0).toInt();
    }

    report::DataSet run(const report::Query& q)
    {
        // Counted before preparing, so a statement that fails to compile counts too.
        ++queries;
        lastSql = q.sql;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, q.sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // SQLite numbers parameters from 1: params[0] binds to the first '?'.
        for (int i = 0; i < q.params.size(); ++i) {
            const QVariant& v = q.params[i];
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            default:
                if (v.isNull()) {
                    sqlite3_bind_null(st, i + 1);
                } else {
                    const QByteArray b = v.toString().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is gone before the
                    // first step.
                    sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
                }
            }
        }
        report::DataSet ds;
        ds.columns = q.columns;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(st, c))); break;
                case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: row << QVariant(); break;
                default:
                    row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                }
            }
            ds.rows << row;
        }
        const bool ok = rc == SQLITE_DONE;
        // Copied before finalize, which may change the connection's message; finalize still runs
        // before the throw, so the statement is released.
        const std::string err = sqlite3_errmsg(m_db);
        sqlite3_finalize(st);
        if (!ok)
            throw std::runtime_error(err);
        return ds;
    }

    // The callback holds this, so the object must outlive it.
    report::QueryRunner runner()
    {
        return [this](const report::Query& q) { return run(q); };
    }

    int queries = 0;
    QString lastSql;

private:
    sqlite3* m_db = nullptr;
};
