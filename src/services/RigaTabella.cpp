/*
 * Opens a table on an index, places it on a row and saves that row. The calls go in order:
 * ApriSuIndice, PreparaRiga, then MemorizzaRiga on the same recordset. PreparaRiga leaves an edit
 * pending, which MemorizzaRiga either stores or cancels.
 */
#include "services/RigaTabella.h"

#include "services/ChiaveRecord.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "services/Globali.h"

dao::Recordset ApriSuIndice(const QString& tabella, const QString& indice)
{
    dao::Recordset rs = G().DB.OpenRecordset(tabella, dao::dbOpenTable);
    rs.setIndex(indice);
    return rs;
}

bool PosizionaSuId(dao::Recordset& rs, const QString& id)
{
    // A number beyond the archive's numbering cannot be sought on a Long
    // key: named in words, never the engine's type error.
    if (ChiaveFuoriNumerazione(id))
        throw ChiaveRifiutata(TestoMessaggio(987), id);
    const std::optional<qint64> n = NumeroChiave(id);
    if (!n)
        return false;
    rs.Seek(QStringLiteral("="), *n);
    return !rs.NoMatch();
}

std::optional<QString> PreparaRiga(dao::Recordset& rs, bool nuova, const QString& id, const QString& colonnaId)
{
    if (nuova) {
        rs.AddNew();
        return ValoreCampo(rs.Fields(colonnaId));
    }
    // After nullopt the recordset is already closed, so the caller must not go on to
    // MemorizzaRiga.
    if (!PosizionaSuId(rs, id)) {
        rs.Close();
        return std::nullopt;
    }
    rs.Edit();
    return id.trimmed();
}

void MemorizzaRiga(dao::Recordset& rs, const std::function<void()>& scrivi)
{
    try {
        scrivi();
        rs.Update();
    } catch (...) {
        // The failure may come before or after the edit ends, so it is cancelled only while still
        // pending.
        if (rs.EditInProgress())
            rs.CancelUpdate();
        rs.Close();
        throw;
    }
    rs.Close();
}
