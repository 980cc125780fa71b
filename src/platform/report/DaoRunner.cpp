#include "platform/report/ReportEngine.h"
#include "platform/dao/dao.h"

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

} // namespace report
