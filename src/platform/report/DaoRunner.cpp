#include "platform/report/ReportEngine.h"
#include "platform/dao/dao.h"

#include <sqlcipher/sqlite3.h>

namespace report {

namespace {

// The bytes of the first `characters` characters of a UTF-8 text, or all of
// it when it has no more; found without walking past them.
qsizetype Utf8Prefix(QByteArrayView utf8, qsizetype characters)
{
    if (utf8.size() <= characters)
        return utf8.size();
    qsizetype seen = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // a byte that does not continue a character begins one
        if ((uchar(utf8[i]) & 0xC0) != 0x80 && seen++ == characters)
            return i;
    }
    return utf8.size();
}

} // namespace

QueryRunner daoRunner(const dao::Database& database)
{
    return [database](const Query& q) {
        dao::Database db = database;
        // Read as walked: each row is taken once into the data set.
        dao::Recordset rs = db.OpenRecordset(q.sql, q.params, dao::dbOpenForwardOnly);
        DataSet ds;
        ds.columns = q.columns;
        const int n = rs.FieldCount();
        while (!rs.Eof()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) {
                // A text beyond what the program keeps of one is read as
                // its beginning only: no megabyte is converted for a line.
                QByteArrayView utf8;
                if (rs.TextAt(i, &utf8) == dao::Recordset::NumberRead::Plain && utf8.size() > LongestTextRead) {
                    row << QString::fromUtf8(utf8.first(Utf8Prefix(utf8, LongestTextRead)));
                    continue;
                }
                row << rs.Fields(i).Value();
            }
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
