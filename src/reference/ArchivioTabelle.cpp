/*
 * Lists, adds, changes and deletes rows of five lookup tables with shared statements, the table
 * name filled in by Tabella. CaricaRighe hands out the rowid of each row, and Salva and Elimina
 * take it back to find the row again. What the user can correct is returned as an outcome before
 * the transaction starts; the write then runs through InTransazioneSenzaBox, and its failures
 * leave as exceptions. Regions have a second, text code and a smaller range, which the regioni
 * flag selects.
 */
#include "reference/ArchivioTabelle.h"

#include "reference/Codici.h"

#include "platform/dao/dao.h"
#include "services/EsisteRiga.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Riprova.h"

#include <optional>

namespace reference {

namespace {

constexpr int kRiprove = 10;

const QList<TabellaGestione> kTabelle = {
    {QStringLiteral("DOCUMENTI"), QStringLiteral("T_DOCUMENTI"), false},
    {QStringLiteral("PAGAMENTI"), QStringLiteral("T_PAGAMENTI"), false},
    {QStringLiteral("REGIONI"), QStringLiteral("T_REGIONI"), true},
    {QStringLiteral("RESPONSABILE"), QStringLiteral("T_RESPONSABILE"), false},
    {QStringLiteral("STATI"), QStringLiteral("T_STATI"), false},
};

// The table name as a statement may hold it: one of the five only.
QString Tabella(const TabellaGestione& t)
{
    // A table name cannot be bound as a parameter, so it goes into the SQL text. Returning the
    // entry of kTabelle, not the caller's string, keeps other text out of the statements.
    for (const TabellaGestione& k : kTabelle)
        if (k.tabella == t.tabella)
            return k.tabella;
    throw dao::DaoError(dao::err::NoSuchTable, QStringLiteral("Unknown lookup table."));
}

// The number of a code, within the table's range.
std::optional<qint64> Codice(const TabellaGestione& t, const QString& testo)
{
    const std::optional<qint64> c = LeggiCodiceIntero(testo);
    // For a region 999 passes and 1000 gives nullopt, the same answer as text that is no number;
    // Salva tells the two apart afterwards.
    if (c && *c > CodiceMassimo(t))
        return std::nullopt;
    return c;
}

bool Esiste(const TabellaGestione& t, qint64 codice)
{
    return EsisteRiga(G().DB, QStringLiteral("SELECT Codice FROM %1 WHERE Codice = ?").arg(Tabella(t)), {codice});
}

// The code of the row with that identity; none when the row is gone.
std::optional<QVariant> CodiceDellaRiga(const TabellaGestione& t, qint64 riga)
{
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT Codice FROM %1 WHERE rowid = ?").arg(Tabella(t)),
                                             {riga}, dao::dbOpenSnapshot);
    // Two kinds of nothing: no value means the row is gone, while a Null QVariant inside means the
    // row is there without a code.
    std::optional<QVariant> codice;
    if (!rs.Eof())
        codice = rs.Fields(0).Value();
    rs.Close();
    return codice;
}

} // namespace

const QList<TabellaGestione>& TabelleGestione()
{
    return kTabelle;
}

qint64 CodiceMassimo(const TabellaGestione& t)
{
    return t.regioni ? 999 : kCodiceMassimo;
}

QList<RigaGestione> ArchivioTabelle::CaricaRighe(const TabellaGestione& t) const
{
    // Both queries put code, description and rowid in the same places, so the loop can read by
    // position.
    const QString sql = t.regioni
        ? QStringLiteral("SELECT Id_Regione, Descrizione, rowid FROM T_REGIONI ORDER BY Id_Regione")
        : QStringLiteral("SELECT Codice, Descrizione, rowid FROM %1 ORDER BY Codice").arg(Tabella(t));
    QList<RigaGestione> righe;
    dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
    const dao::Field codice = rs.Fields(0);
    const dao::Field descrizione = rs.Fields(1);
    const dao::Field riga = rs.Fields(2);
    while (!rs.Eof()) {
        righe.append({ValoreCampo(codice), ValoreCampo(descrizione), riga.Value().toLongLong()});
        rs.MoveNext();
    }
    rs.Close();
    return righe;
}

bool ArchivioTabelle::EsistenzaCodice(const TabellaGestione& t, const QString& modo, qint64 codice,
                                      const QString& codiceCorrente) const
{
    if (!Esiste(t, codice))
        return false;
    if (modo == QLatin1String("A"))
        return true;
    // A current code that cannot be read as one in range counts as different, so the clash is
    // reported. With 12 as the current code, 12 passes and an existing 15 is refused.
    const std::optional<qint64> corrente = Codice(t, codiceCorrente);
    return !corrente || *corrente != codice;
}

ArchivioTabelle::Esito ArchivioTabelle::Salva(const TabellaGestione& t, const QString& modo, const QString& testo,
                                              const QString& descrizione, qint64& riga)
{
    const bool nuovo = modo == QLatin1String("A");
    QString codiceCorrente;
    if (!nuovo) {
        if (riga == 0)
            return Esito::NessunaRiga;
        const std::optional<QVariant> corrente = CodiceDellaRiga(t, riga);
        if (!corrente)
            return Esito::RecordAssente;
        // Read from the archive, not from the list, which may be older than the row.
        codiceCorrente = ValoreCampo(*corrente);
    }
    // A code the cook left as the row has it is written back as it was read,
    // whatever another tool stored there (a number beyond the ones the cook
    // can type among them); only a code typed anew is checked.
    const bool stessoCodice = !nuovo && !t.regioni && testo.trimmed() == codiceCorrente.trimmed();
    // The 0 is a placeholder to get past the next test: with stessoCodice the duplicate check is
    // skipped and Codice is not set. Regions do not take this path, so their two codes are written
    // together even when the number stays.
    const std::optional<qint64> codice = stessoCodice ? std::optional<qint64>(0) : Codice(t, testo);
    if (!codice)
        return CodiceOltreIlMassimo(testo, CodiceMassimo(t)) ? Esito::CodiceOltreIlMassimo : Esito::CodiceNonValido;
    if (!stessoCodice && EsistenzaCodice(t, modo, *codice, codiceCorrente))
        return Esito::CodiceEsistente;

    const QString tabella = Tabella(t);
    const QVariant valoreDescrizione = descrizione.isEmpty() ? QVariant() : QVariant(descrizione);
    // The identity goes to the caller only after the transaction has ended, so a save that throws
    // leaves riga as it was.
    qint64 scritta = riga;
    // Only a busy archive is waited out; anything else fails at once.
    InTransazioneSenzaBox(G().WS, kRiprove, [&](TransazioneRiprovata& tr) {
        tr.esegui([&] {
            dao::Recordset rs = nuovo
                ? G().DB.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Codice = ?").arg(tabella), {*codice},
                                       dao::dbOpenDynaset)
                : G().DB.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(tabella), {riga},
                                       dao::dbOpenDynaset);
            if (nuovo) {
                rs.AddNew();
            } else {
                // The row was there at the first look but may have gone since; this case leaves as
                // a DaoError, not as RecordAssente.
                if (rs.Eof())
                    throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
                rs.Edit();
            }
            if (!stessoCodice)
                rs.Fields(QStringLiteral("Codice")).setValue(*codice);
            // 7 is stored as "007"; the limit of 999 keeps the text at three digits.
            if (t.regioni)
                rs.Fields(QStringLiteral("Id_Regione")).setValue(QStringLiteral("%1").arg(*codice, 3, 10, QLatin1Char('0')));
            rs.Fields(QStringLiteral("Descrizione")).setValue(valoreDescrizione);
            rs.Update();
            rs.Close();
            if (nuovo) {
                // The new row: the last of its code (no other row had it).
                dao::Recordset r = G().DB.OpenRecordset(
                    QStringLiteral("SELECT Max(rowid) FROM %1 WHERE Codice = ?").arg(tabella), {*codice},
                    dao::dbOpenSnapshot);
                scritta = r.Eof() ? 0 : r.Fields(0).Value().toLongLong();
                r.Close();
            }
        });
    });
    riga = scritta;
    return Esito::Fatto;
}

ArchivioTabelle::Esito ArchivioTabelle::Elimina(const TabellaGestione& t, qint64 riga)
{
    if (riga == 0)
        return Esito::NessunaRiga;
    if (!CodiceDellaRiga(t, riga))
        return Esito::RecordAssente;
    const QString tabella = Tabella(t);
    // Only a busy archive is waited out; anything else fails at once.
    InTransazioneSenzaBox(G().WS, kRiprove, [&](TransazioneRiprovata& tr) {
        tr.esegui([&] {
            // If the row vanished after the check above, the statement deletes nothing and the
            // outcome is still Fatto.
            G().DB.Execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tabella), {riga}, dao::dbFailOnError);
        });
    });
    return Esito::Fatto;
}

} // namespace reference
