#pragma once
// What a row being edited holds, column by column, as the recordset shows
// it (a column written as it was read shows what was read). A save takes
// it after Edit and again before it stamps the row's date: a row the save
// left as it was keeps its date too, so a record only visited stays as it
// was stored.

#include "platform/dao/dao.h"

#include <QVariantList>

inline QVariantList ValoriRiga(const dao::Recordset& rs)
{
    QVariantList v;
    for (int i = 0; i < rs.FieldCount(); ++i)
        v << rs.Fields(i).Value();
    return v;
}
