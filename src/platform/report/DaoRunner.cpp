#include "platform/report/ReportEngine.h"
#include "platform/dao/dao.h"

#include <sqlcipher/sqlite3.h>

namespace report {

QueryRunner daoRunner(const dao::Database& database)
{
    return [database](const Query& q) {
        dao::Database db = database;
        dao::Recordset rs = db.OpenRecordset(q.sql, q.params, dao::dbOpenSnapshot);
        DataSet ds;
        ds.columns = q.columns;
        const int n = rs.FieldCount();
        while (!rs.Eof()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << rs.Fields(i).Value();
            ds.rows << row;
            rs.MoveNext();
        }
        rs.Close();
        return ds;
    };
}

std::shared_ptr<ReportDocument> generateReport(const ReportRequest& request, const dao::Database& db)
{
    // Only reads run while it is open; it ends with the report, also when
    // the report fails.
    struct Lettura {
        sqlite3* h = nullptr;
        explicit Lettura(sqlite3* connessione)
        {
            if (connessione && sqlite3_get_autocommit(connessione)
                && sqlite3_exec(connessione, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
                h = connessione;
        }
        ~Lettura()
        {
            if (h && !sqlite3_get_autocommit(h))
                sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        }
    } lettura(db.isOpen() ? db.handle() : nullptr);
    return generateReport(request, daoRunner(db));
}

} // namespace report
