#pragma once
// The few reads and writes the tests' archive fixtures make on an open
// archive through the data layer: a row put in from column -> value pairs,
// the first value of a query (or a word for its missing row), and a query's
// rows as text.

#include "platform/dao/dao.h"

#include <sqlcipher/sqlite3.h>

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace supporto {

// A row of any table from column -> value pairs; the AutoNumber it got.
inline qint64 InserisciRiga(dao::Database& db, const QString& tabella, const QVariantMap& valori)
{
    QStringList colonne, segnaposto;
    QVariantList parametri;
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        colonne << QLatin1Char('[') + it.key() + QLatin1Char(']');
        segnaposto << QStringLiteral("?");
        parametri << it.value();
    }
    db.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(tabella, colonne.join(u','), segnaposto.join(u',')),
               parametri, dao::dbFailOnError);
    return sqlite3_last_insert_rowid(db.handle());
}

// The first value of a query's first row; null where it has none.
inline QVariant ValoreQuery(dao::Database& db, const QString& sql, const QVariantList& parametri = {})
{
    dao::Recordset rs = db.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
    rs.Close();
    return v;
}

// The first value of a query's first row, and the text "<no row>" where it
// has none: a check that the value is empty cannot pass on a missing row.
inline QVariant ValoreRiga(dao::Database& db, const QString& sql, const QVariantList& parametri = {})
{
    dao::Recordset rs = db.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    const QVariant v = rs.Eof() ? QVariant(QStringLiteral("<no row>")) : rs.Fields(0).Value();
    rs.Close();
    return v;
}

// Rows of a query, each as its values joined with "|".
inline QStringList RigheQuery(dao::Database& db, const QString& sql, const QVariantList& parametri = {})
{
    QStringList r;
    dao::Recordset rs = db.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList v;
        for (int i = 0; i < rs.FieldCount(); ++i)
            v << rs.Fields(i).Value().toString();
        r << v.join(u'|');
    }
    rs.Close();
    return r;
}

} // namespace supporto
