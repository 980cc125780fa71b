/*
 * Stores inventory adjustments and reads them back through SQL on the archive. A save turns the
 * typed texts into a date and a person's code, checks the lines, then writes the header first
 * because its new id links the line and movement rows to it. The lines follow in order, since each
 * one starts from the stock the previous one left. Reading goes the other way: one query lists the
 * headers, and loading a single adjustment takes its header and then, if asked, its lines.
 */
#include "warehouse/ArchivioRettifiche.h"

#include "warehouse/Documenti.h"
#include "warehouse/Lotti.h"

#include "platform/dao/dao.h"
#include "services/ChiaveRecord.h"
#include "services/EsisteRiga.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"

#include <cmath>

namespace {

// A save retries up to 10 times in all.
constexpr int kRiproveRettifica = 10;

// Only fills in the outcome and shows nothing; a caller that wants the message on screen shows it
// before.
EsitoRettifica rifiutato(int messaggio, CampoRettifica campo, int riga = -1)
{
    EsitoRettifica e;
    e.tipo = EsitoRettifica::Rifiutato;
    e.messaggio = messaggio;
    e.campo = campo;
    e.riga = riga;
    return e;
}

// "002" with the name of the missing item on its second line.
EsitoRettifica manca(int voce, CampoRettifica campo, int riga = -1)
{
    Messaggio(QStringLiteral("002") + TestoMessaggio(voce));
    return rifiutato(2, campo, riga);
}

} // namespace

ArchivioRettifiche::ArchivioRettifiche()
    : ArchivioRettifiche(G().DB, G().WS)
{
}

// Both objects are held by reference and not owned, so they must outlive this store.
ArchivioRettifiche::ArchivioRettifiche(dao::Database& db, dao::Workspace& ws)
    : m_db(db)
    , m_ws(ws)
{
}

// True means the number is already taken, the reverse of what the name suggests, so a caller must
// stop on true.
bool ArchivioRettifiche::CampiUnivoci(const QString& numero)
{
    const bool doppio = EsisteRiga(m_db, QStringLiteral("SELECT Id_Rettifica FROM Rettifica WHERE NrRettifica = ?"), {numero});
    if (doppio)
        Messaggio(QStringLiteral("131"));
    return doppio;
}

EsitoRettifica ArchivioRettifiche::SalvaDati(Rettifica& r)
{
    // Every check comes before the transaction: a refusal never waits
    // through the retries, and nothing is written.
    QDate data;
    qint64 responsabile = 0;
    // The checks query the archive too, so an exception from them is shown and becomes Fallito,
    // not a refusal tied to a field.
    try {
        if (r.numero.isEmpty())
            return manca(352, CampoRettifica::Numero);
        if (r.data.isEmpty())
            return manca(353, CampoRettifica::Data);
        if (r.responsabile.isEmpty())
            return manca(357, CampoRettifica::Responsabile);
        const std::optional<QDate> d = LeggiDataDocumento(r.data);
        if (!d) {
            Messaggio(QStringLiteral("016"));
            return rifiutato(16, CampoRettifica::Data);
        }
        data = *d;
        const std::optional<qint64> codice =
            ArchivioCarico(m_db, m_ws).LeggiDescrizione(TabellaCodici::Responsabili, r.responsabile.trimmed());
        // A name made only of spaces passes the isEmpty test above and is caught here, with the
        // same message as an unknown person.
        if (!codice || r.responsabile.trimmed().isEmpty()) {
            Messaggio(QStringLiteral("123"));
            return rifiutato(123, CampoRettifica::Responsabile);
        }
        if (ArchivioCarico::CodiceRifiutato(r.responsabile.trimmed(), *codice))
            return rifiutato(1101, CampoRettifica::Responsabile);
        responsabile = *codice;
        if (r.righe.isEmpty()) {
            Messaggio(QStringLiteral("130"));
            return rifiutato(130, CampoRettifica::Prodotto);
        }
        for (int i = 0; i < r.righe.size(); ++i) {
            const RigaRettifica& l = r.righe[i];
            // Zero is the default of idProdotto, so it marks a line with no product; the index i
            // goes into the outcome so that the caller can find the line.
            if (l.idProdotto == 0)
                return manca(601, CampoRettifica::Riga, i);
            if (!EsisteRiga(m_db, QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Id_Prodotto = ?"), {l.idProdotto})) {
                Messaggio(QStringLiteral("122"));
                return rifiutato(122, CampoRettifica::Riga, i);
            }
            // A NaN compares false with < 0, so it needs the isfinite test; a count of zero is
            // accepted.
            if (!std::isfinite(l.nuovaGiacenza) || l.nuovaGiacenza < 0)
                return manca(360, CampoRettifica::Riga, i);
        }
        if (CampiUnivoci(r.numero))
            return rifiutato(131, CampoRettifica::Numero);
    } catch (const std::exception& e) {
        ErroreCritico(QString(), e);
        EsitoRettifica f;
        f.tipo = EsitoRettifica::Fallito;
        return f;
    }

    // A number made only of spaces is stored as NULL; any other is stored as typed, outer spaces
    // included.
    const QVariant numero = r.numero.trimmed().isEmpty() ? QVariant() : QVariant(r.numero);
    qint64 id = 0;
    // The body works on locals and leaves r alone, so a failed save hands the caller's adjustment
    // back unchanged.
    const bool salvato = InTransazione(m_ws, kRiproveRettifica, [&](TransazioneRiprovata& t) {
        // Numbered by the data layer, read whole; at the end of the
        // numbering nothing is added and the save is refused in words.
        id = t.esegui([&] {
            return AggiungiRigaNumerata(m_db, QStringLiteral("Rettifica"), QStringLiteral("Id_Rettifica"),
                                        {{QStringLiteral("NrRettifica"), numero},
                                         {QStringLiteral("DataRettifica"), data},
                                         {QStringLiteral("CodResponsabile"), responsabile}});
        });
        // With a stock of 10 and two lines of one product counting 7 and then 9, the first books
        // an issue of 3 and the second reads 7 and books a receipt of 2. The stock ends at 9,
        // which is 10 - 3 + 2.
        for (const RigaRettifica& l : r.righe) {
            // The stock as stored now, after the lines before this one.
            const double attuale = t.esegui([&] {
                dao::Recordset rs = m_db.OpenRecordset(
                    QStringLiteral("SELECT ext_Giacenza FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?"), {l.idProdotto},
                    dao::dbOpenSnapshot);
                // A product with no stock row, or with a NULL stock, counts as zero, so its whole
                // count is booked as the difference.
                const double v = rs.Eof() || rs.Fields(0).isNull() ? 0.0 : rs.Fields(0).Value().toDouble();
                rs.Close();
                return ArrotondaQuantita(v);
            });
            const double nuova = ArrotondaQuantita(l.nuovaGiacenza);
            // Rounded again because subtracting two rounded doubles can leave a residue (1.1 - 1.0
            // gives 0.10000000000000009), which would otherwise reach the movement and the lots.
            const double differenza = ArrotondaQuantita(nuova - attuale);
            // Written even when the count confirms the stock, so the adjustment keeps every line;
            // the stock saved is the one just read, not l.giacenza.
            t.esegui([&] {
                m_db.Execute(QStringLiteral("INSERT INTO RettificaMov (R_Id_Rettifica, R_Id_Prodotto, R_GiacenzaAttuale,"
                                            " R_NuovaGiacenza) VALUES (?,?,?,?)"),
                             {id, l.idProdotto, attuale, nuova}, dao::dbFailOnError);
            });
            // A product without a stock row keeps none; a stock the line
            // leaves as the window showed it keeps every decimal it holds.
            if (differenza != 0)
                t.esegui([&] {
                    m_db.Execute(QStringLiteral("UPDATE Prodotti_Ext SET ext_Giacenza = ? WHERE ext_Id_Prodotto = ?"),
                                 {nuova, l.idProdotto}, dao::dbFailOnError);
                });
            // The quantity is stored without a sign and M_CarScar carries the direction: a
            // difference of -3 gives 3 with S, while +2 gives 2 with C. A zero difference still
            // adds a movement, of quantity 0 with C.
            t.esegui([&] {
                // numbered as every new row is, never by the engine past the range
                const qint64 movimento = ChiaveNuovaRiga(m_db, QStringLiteral("Movimenti"), QStringLiteral("M_Id_Movimento"));
                m_db.Execute(QStringLiteral("INSERT INTO Movimenti (M_Id_Movimento, M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica,"
                                            " M_CodFornitore, M_DataAcquisto, M_Quantita, M_DataScadenza, M_CostoTotale,"
                                            " M_CostoUnitario, M_Qta_Usata, M_CarScar) VALUES (?,?,0,?,0,?,?,NULL,0,0,0,?)"),
                             {movimento, l.idProdotto, id, data, std::abs(differenza),
                              differenza < 0 ? QStringLiteral("S") : QStringLiteral("C")},
                             dao::dbFailOnError);
            });
            // A decrease uses the product's lots; its failure fails the save.
            if (differenza < 0)
                AggiornaQtaUsata(m_db, m_ws, l.idProdotto, -differenza, QStringLiteral("+"));
        }
    });
    if (!salvato) {
        EsitoRettifica f;
        f.tipo = EsitoRettifica::Fallito;
        return f;
    }
    // Set only once the transaction has succeeded; until then the new id lives in the local
    // variable.
    r.id = id;
    return {};
}

// The left join keeps adjustments whose person is gone, and ordering by id makes the sequence the
// same at each call.
QList<VoceRettifica> ArchivioRettifiche::Elenco()
{
    QList<VoceRettifica> elenco;
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT Rettifica.Id_Rettifica, Rettifica.NrRettifica, Rettifica.DataRettifica,"
                       " T_RESPONSABILE.Descrizione FROM Rettifica LEFT JOIN T_RESPONSABILE"
                       " ON Rettifica.CodResponsabile = T_RESPONSABILE.Codice ORDER BY Rettifica.Id_Rettifica"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        VoceRettifica v;
        v.id = NumeroChiave(rs.Fields(0).Value()).value_or(0);
        v.numero = ValoreCampo(rs.Fields(1));
        v.data = DataDaCampo(rs.Fields(2).Value());
        v.responsabile = ValoreCampo(rs.Fields(3));
        elenco << v;
        rs.MoveNext();
    }
    rs.Close();
    return elenco;
}

// Pass a null righe to get the header alone. When the id is not found the list is left as it was,
// because it is cleared only after the header has been read.
std::optional<VoceRettifica> ArchivioRettifiche::Carica(qint64 id, QList<RigaRettifica>* righe)
{
    std::optional<VoceRettifica> testata;
    {
        // The inner block ends the header's recordset before the one for the lines is opened under
        // the same name.
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT Rettifica.Id_Rettifica, Rettifica.NrRettifica, Rettifica.DataRettifica,"
                           " T_RESPONSABILE.Descrizione FROM Rettifica LEFT JOIN T_RESPONSABILE"
                           " ON Rettifica.CodResponsabile = T_RESPONSABILE.Codice WHERE Rettifica.Id_Rettifica = ?"),
            {id}, dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            VoceRettifica v;
            v.id = NumeroChiave(rs.Fields(0).Value()).value_or(0);
            v.numero = ValoreCampo(rs.Fields(1));
            v.data = DataDaCampo(rs.Fields(2).Value());
            v.responsabile = ValoreCampo(rs.Fields(3));
            testata = v;
        }
        rs.Close();
    }
    if (!testata || !righe)
        return testata;
    righe->clear();
    // Product, stock row and unit are left-joined, so a line survives the loss of any of them; the
    // quantities come from RettificaMov itself and not from today's stock.
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT RettificaMov.R_Id_Prodotto, RettificaMov.R_GiacenzaAttuale, RettificaMov.R_NuovaGiacenza,"
                       " Prodotti.Descrizione, Prodotti_Ext.ext_CodiceBarre, T_UnitaMisura.Sigla1"
                       " FROM ((RettificaMov LEFT JOIN Prodotti ON RettificaMov.R_Id_Prodotto = Prodotti.Id_Prodotto)"
                       " LEFT JOIN Prodotti_Ext ON RettificaMov.R_Id_Prodotto = Prodotti_Ext.ext_Id_Prodotto)"
                       " LEFT JOIN T_UnitaMisura ON Prodotti.Id_UnitaMisuraAcq = T_UnitaMisura.Id_UnitaMisura"
                       " WHERE RettificaMov.R_Id_Rettifica = ?"),
        {id}, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        RigaRettifica l;
        l.idProdotto = NumeroChiave(rs.Fields(0).Value()).value_or(0);
        // Here giacenza is the stock found when the adjustment was saved, which can differ from
        // the figure shown while the line was typed.
        l.giacenza = rs.Fields(1).isNull() ? 0.0 : rs.Fields(1).Value().toDouble();
        l.nuovaGiacenza = rs.Fields(2).isNull() ? 0.0 : rs.Fields(2).Value().toDouble();
        l.descrizione = ValoreCampo(rs.Fields(3));
        l.codiceBarre = ValoreCampo(rs.Fields(4));
        l.unita = ValoreCampo(rs.Fields(5)).trimmed();
        righe->append(l);
        rs.MoveNext();
    }
    rs.Close();
    return testata;
}
