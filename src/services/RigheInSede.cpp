/*
 * Matches new lines to stored ones by position, not by content. With three stored and two new, the
 * first two are overwritten and the third is deleted; with the counts swapped, the third is added.
 */
#include "services/RigheInSede.h"

void RiscriviRighe(dao::Database& db, const QString& tabella, const QString& chiave, const QString& padre,
                   const QVariant& idPadre, const QList<QVariantMap>& righe)
{
    // A column absent from the map keeps its stored value in an overwritten row, so a line must
    // name each column it means to clear.
    auto scrivi = [](dao::Recordset& rs, const QVariantMap& riga) {
        for (auto it = riga.cbegin(); it != riga.cend(); ++it)
            rs.Fields(it.key()) = it.value();
    };
    qsizetype i = 0;
    QVariantList avanzate;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ? ORDER BY [%3]").arg(tabella, padre, chiave), {idPadre},
        dao::dbOpenDynaset);
    for (; !rs.Eof(); rs.MoveNext()) {
        if (i < righe.size()) {
            rs.Edit();
            scrivi(rs, righe[i++]);
            rs.Update();
        } else {
            // Only the key is noted here; the deletes run once the recordset is closed.
            avanzate << rs.Fields(chiave).Value();
        }
    }
    rs.Close();
    for (const QVariant& id : avanzate)
        db.Execute(QStringLiteral("DELETE FROM [%1] WHERE [%2] = ?").arg(tabella, chiave), {id}, dao::dbFailOnError);
    if (i >= righe.size())
        return;
    dao::Recordset nuove = db.OpenRecordset(tabella, dao::dbOpenTable);
    for (; i < righe.size(); ++i) {
        nuove.AddNew();
        nuove.Fields(padre) = idPadre;
        scrivi(nuove, righe[i]);
        nuove.Update();
    }
    nuove.Close();
}
