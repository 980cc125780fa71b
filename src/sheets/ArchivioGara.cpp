/*
 * Stores, finds and lists the competition cards of table SchedaGara. Lists come from SQL snapshots
 * drained by Leggi, while reading, rewriting or deleting one card opens the table, selects index
 * Chiave and seeks the code. A card travels as texts keyed by column name, and the one list of
 * columns drives both its loading and its writing through Memorizza. The object keeps only the
 * database handle, so nothing is remembered between calls.
 */
#include "sheets/ArchivioGara.h"

#include "services/ChiaveRecord.h"
#include "services/EsisteRiga.h"
#include "services/Funzioni.h"
#include "services/TestiRicerca.h"

namespace sheets {

const QStringList& ColonneGara()
{
    // Built once and handed out by reference. The entries serve as field names both when loading
    // and when storing, so each must match a column of the table.
    static const QStringList colonne = {
        QStringLiteral("Titolo"),        QStringLiteral("Portata"),       QStringLiteral("TempoPreparazione"),
        QStringLiteral("TempoCottura"),  QStringLiteral("Ingredienti"),   QStringLiteral("Quantita"),
        QStringLiteral("CostoUnitario"), QStringLiteral("CostoTotale"),   QStringLiteral("Fase_1"),
        QStringLiteral("Fase_2"),        QStringLiteral("Fase_3"),        QStringLiteral("Fase_4"),
        QStringLiteral("Fase_5"),        QStringLiteral("Utensili_1"),    QStringLiteral("Utensili_2"),
        QStringLiteral("Utensili_3"),    QStringLiteral("Utensili_4"),    QStringLiteral("Utensili_5"),
        QStringLiteral("Cottura_1"),     QStringLiteral("Cottura_2"),     QStringLiteral("Cottura_3"),
        QStringLiteral("Cottura_4"),     QStringLiteral("Cottura_5"),     QStringLiteral("Kilocalorie"),
        QStringLiteral("Categoria"),     QStringLiteral("Vino"),          QStringLiteral("AlimentoBase"),
        QStringLiteral("Dosi"),          QStringLiteral("Stagionalita"),  QStringLiteral("Difficolta"),
        QStringLiteral("TempServizio"),  QStringLiteral("TempConserv")};
    return colonne;
}

namespace {

// Reads the fields by position: the query must select the code first and the title second. It also
// closes the recordset handed in, so callers only open it.
QList<VoceGara> Leggi(dao::Recordset rs, bool soloConTitolo)
{
    QList<VoceGara> voci;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString titolo = ValoreCampo(rs.Fields(1));
        if (soloConTitolo && titolo.isEmpty())
            continue;
        // A code that is no whole number still yields an entry: its codice is 0 and chiave keeps
        // the stored text.
        voci.append({NumeroChiave(rs.Fields(0).Value()).value_or(0), titolo, ValoreCampo(rs.Fields(0)).trimmed()});
    }
    rs.Close();
    return voci;
}

// The texts written into the row being added or edited, and stored; a
// failure gives the row up and closes it before it goes on.
void Memorizza(dao::Recordset& rs, const TestiGara& testi)
{
    // The caller must already have called AddNew or Edit on the row. On failure the recordset is
    // closed here, so callers close it only after a normal return.
    try {
        for (const QString& c : ColonneGara()) {
            const QString t = testi.value(c);
            // An empty text is stored as Null. A column absent from testi reads as empty too, so a
            // partial set of texts clears the columns it leaves out.
            rs.Fields(c) = t.isEmpty() ? QVariant() : QVariant(t);
        }
        rs.Update();
    } catch (...) {
        rs.CancelUpdate();
        rs.Close();
        throw;
    }
}

} // namespace

QList<VoceGara> ArchivioGara::ElencoSchede()
{
    return Leggi(m_db.OpenRecordset(QStringLiteral("SELECT CodScheda, Titolo FROM SchedaGara ORDER BY CodScheda"),
                                    dao::dbOpenSnapshot),
                 false);
}

QList<VoceGara> ArchivioGara::CercaSchede(const QString& testo)
{
    const QString modello = ModelloRicerca(testo);
    return Leggi(m_db.OpenRecordset(QStringLiteral("SELECT CodScheda, Titolo FROM SchedaGara WHERE Titolo LIKE ? "
                                                   "ORDER BY CodScheda"),
                                    {modello}, dao::dbOpenSnapshot),
                 true);
}

TestiGara ArchivioGara::CaricaScheda(qint64 codice)
{
    // Every column gets an empty entry first, so a code that is not found still returns the full
    // set of keys.
    TestiGara testi;
    for (const QString& c : ColonneGara())
        testi.insert(c, QString());
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SchedaGara"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("Chiave"));
    rs.Seek(QStringLiteral("="), codice);
    if (!rs.NoMatch())
        for (const QString& c : ColonneGara())
            testi[c] = ValoreCampo(rs.Fields(c));
    rs.Close();
    return testi;
}

bool ArchivioGara::TitoloEsistente(const QString& titolo, qint64 tranne)
{
    // The typed title is trimmed here and the stored one by the query, so both sides compare
    // alike. Excluding tranne lets a card keep its own title when it is saved again.
    return EsisteRiga(m_db, QStringLiteral("SELECT CodScheda FROM SchedaGara WHERE Trim(Titolo) = ? COLLATE JETTEXT AND CodScheda <> ?"),
                      {titolo.trimmed(), tranne});
}

qint64 ArchivioGara::Inserisci(const TestiGara& testi)
{
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SchedaGara"), dao::dbOpenTable);
    rs.AddNew();
    // read whole; at the end of the numbering nothing is added, in words
    qint64 codice = 0;
    try {
        // The code is taken while the new row is still pending, before Memorizza fills and stores
        // it, and kept for the return value.
        codice = ChiaveAggiunta(rs, QStringLiteral("CodScheda"), QStringLiteral("SchedaGara"), m_db);
    } catch (...) {
        rs.Close();
        throw;
    }
    Memorizza(rs, testi);
    rs.Close();
    return codice;
}

bool ArchivioGara::Aggiorna(qint64 codice, const TestiGara& testi)
{
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SchedaGara"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("Chiave"));
    rs.Seek(QStringLiteral("="), codice);
    // Edit needs a current row, so a failed seek leaves before anything is touched.
    if (rs.NoMatch()) {
        rs.Close();
        return false;
    }
    rs.Edit();
    Memorizza(rs, testi);
    rs.Close();
    return true;
}

bool ArchivioGara::Elimina(qint64 codice)
{
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SchedaGara"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("Chiave"));
    rs.Seek(QStringLiteral("="), codice);
    // The seek's outcome is kept before the delete, since it is also the answer returned.
    const bool trovata = !rs.NoMatch();
    if (trovata)
        rs.Delete();
    rs.Close();
    return trovata;
}

} // namespace sheets
