#pragma once
// The stores' existence checks: whether a query finds any row.

#include "platform/dao/dao.h"

#include <QString>
#include <QVariantList>

// True when `sql` with its bound `parametri` returns a row. A failing query
// reaches the caller.
inline bool EsisteRiga(dao::Database db, const QString& sql, const QVariantList& parametri = {})
{
    dao::Recordset rs = db.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    const bool trovata = !rs.Eof();
    rs.Close();
    return trovata;
}
