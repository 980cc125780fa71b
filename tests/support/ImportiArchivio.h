#pragma once
// Every amount a base-currency change converts, column by column, as
// stored: compared before and after a change to prove it left them alone.

#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "settings/ConversioneValuta.h"

#include <QStringList>

namespace supporto {

// `analisi` selects the cost-analysis cells to read beside the amounts'
// columns.
inline QStringList ImportiArchivio(const QString& analisi = QStringLiteral("SELECT Valore FROM AnalisiCosti"))
{
    QStringList r;
    auto colonna = [&r](const QString& sql) {
        dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
        QStringList valori;
        for (; !rs.Eof(); rs.MoveNext())
            valori << rs.Fields(0).Value().toString();
        rs.Close();
        r << sql + QStringLiteral(": ") + valori.join(QLatin1Char(' '));
    };
    for (const valuta::ColonnaImporto& c : valuta::ColonneImporti())
        colonna(QStringLiteral("SELECT [%1] FROM [%2]").arg(c.colonna, c.tabella));
    colonna(analisi);
    return r;
}

} // namespace supporto
