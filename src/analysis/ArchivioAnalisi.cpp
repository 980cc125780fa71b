#include "analysis/ArchivioAnalisi.h"

#include "services/ChiaveRecord.h"
#include "services/CifraCaricata.h"
#include "services/EsisteRiga.h"
#include "services/Funzioni.h"
#include "services/TestiRicerca.h"
#include "services/Riprova.h"

namespace analysis {

namespace {

constexpr int kRiprove = 10;

} // namespace

AnalisiSalvata ArchivioAnalisi::Leggi(qint64 progr)
{
    AnalisiSalvata a;
    a.progr = progr;
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT Progr, Riga, Colonna, Valore, Descrizione, Fatturato FROM AnalisiCosti "
                       "WHERE Progr = ?"),
        {progr}, dao::dbOpenSnapshot);
    QVariant fatturato;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!a.trovata)
            a.descrizione = ValoreCampo(rs.Fields(4));
        a.trovata = true;
        fatturato = rs.Fields(5).Value();
        // a row or column number read whole: one no sheet holds is no cell
        const std::optional<qint64> riga = NumeroChiave(rs.Fields(1).Value());
        const std::optional<qint64> colonna = NumeroChiave(rs.Fields(2).Value());
        if (riga && colonna && *riga >= -32768 && *riga <= 32767 && *colonna >= -32768 && *colonna <= 32767)
            a.celle.append({int(*riga), int(*colonna), ValoreCampo(rs.Fields(3))});
    }
    rs.Close();
    // as stored, its cents included
    a.fatturato = fatturato.isNull() ? QString() : TestoFatturato(fatturato.toDouble());
    return a;
}

QVector<VoceAnalisi> ArchivioAnalisi::Elenco(const QString& testo)
{
    // One entry an analysis, by number; its description is the same on all
    // its rows once stored.
    const QString modello = ModelloRicerca(testo);
    QVector<VoceAnalisi> v;
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT Progr, MIN(Descrizione) AS Descrizione FROM AnalisiCosti "
                       "WHERE Descrizione LIKE ? GROUP BY Progr ORDER BY Progr"),
        {modello}, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        v.append({NumeroChiave(rs.Fields(0).Value()).value_or(0), ValoreCampo(rs.Fields(0)).trimmed(), ValoreCampo(rs.Fields(1))});
    rs.Close();
    return v;
}

bool ArchivioAnalisi::DescrizioneEsistente(const QString& descrizione)
{
    return EsisteRiga(m_db, QStringLiteral("SELECT Progr FROM AnalisiCosti WHERE Descrizione = ?"),
                      {descrizione.trimmed()});
}

qint64 ArchivioAnalisi::NuovoProgr()
{
    // As the data layer numbers new rows: after the highest number the
    // archive's numbering holds, whatever another tool stored beyond it (a
    // larger number, a text) or between (a fraction: the numbers go on after
    // it); at its last number the save is refused.
    return ChiaveNuovaRiga(m_db, QStringLiteral("AnalisiCosti"), QStringLiteral("Progr"));
}

void ArchivioAnalisi::scriviCelle(qint64 progr, const FoglioAnalisi& foglio)
{
    dao::Recordset t = m_db.OpenRecordset(QStringLiteral("AnalisiCosti"), dao::dbOpenTable);
    t.setIndex(QStringLiteral("PrimaryKey"));
    for (const Cella& c : CelleDaSalvare()) {
        t.Seek(QStringLiteral("="), QVariantList{c.Colonna, c.Riga, progr});
        if (t.NoMatch()) {
            t.AddNew();
            t.Fields(QStringLiteral("Colonna")) = c.Colonna;
            t.Fields(QStringLiteral("Riga")) = c.Riga;
            t.Fields(QStringLiteral("Progr")) = progr;
        } else {
            t.Edit();
        }
        // amounts are kept in their typing form (digits, no grouping)
        const QString& testo = foglio.cella(c.Riga, c.Colonna);
        t.Fields(QStringLiteral("Valore")) = c.Colonna == 1 ? FormatoDigitazione(testo) : testo;
        t.Update();
    }
    t.Close();
}

void ArchivioAnalisi::scriviReport(qint64 progr, const QVector<RigaReport>& righe)
{
    dao::Recordset t = m_db.OpenRecordset(QStringLiteral("x rptAnalisiCosti"), dao::dbOpenTable);
    t.setIndex(QStringLiteral("Id_Riga"));
    for (const RigaReport& r : righe) {
        t.Seek(QStringLiteral("="), QVariantList{r.riga, progr});
        const bool manca = t.NoMatch();
        if (!manca && !r.ogniVolta)
            continue;
        if (manca) {
            t.AddNew();
            t.Fields(QStringLiteral("Riga")) = r.riga;
            t.Fields(QStringLiteral("Progr")) = progr;
        } else {
            t.Edit();
        }
        if (r.c1)
            t.Fields(QStringLiteral("C1")) = *r.c1;
        if (r.c2)
            t.Fields(QStringLiteral("C2")) = *r.c2;
        if (r.c3)
            t.Fields(QStringLiteral("C3")) = *r.c3;
        t.Update();
    }
    t.Close();
}

qint64 ArchivioAnalisi::Salva(qint64 progr, const FoglioAnalisi& foglio, const QString& descrizione,
                              const QString& fatturato, const QVector<RigaReport>& righeReport)
{
    qint64 n = progr;
    InTransazioneSenzaBox(m_ws, kRiprove, [&](TransazioneRiprovata& tr) {
        // each step is retried on its own: a step run again finds the rows
        // it wrote before and rewrites them
        if (n <= 0)
            n = tr.esegui([&] { return NuovoProgr(); });
        tr.esegui([&] { scriviCelle(n, foglio); });
        tr.esegui([&] {
            // a turnover still shown as stored (its tenths of a cent, or a
            // Null another tool left) is written back as stored
            QVariant cifra = FatturatoDaSalvare(fatturato);
            if (progr > 0) {
                dao::Recordset rs = m_db.OpenRecordset(
                    QStringLiteral("SELECT Fatturato FROM AnalisiCosti WHERE Progr = ?"), {n}, dao::dbOpenSnapshot);
                if (!rs.Eof()) {
                    const QVariant letto = rs.Fields(0).Value();
                    if (CifraComeCaricata(fatturato, letto.isNull() ? QString() : TestoFatturato(letto.toDouble())))
                        cifra = letto;
                }
                rs.Close();
            }
            m_db.Execute(QStringLiteral("UPDATE AnalisiCosti SET Descrizione = ?, Fatturato = ? WHERE Progr = ?"),
                         {descrizione, cifra, n});
        });
        tr.esegui([&] { scriviReport(n, righeReport); });
    });
    return n;
}

void ArchivioAnalisi::SalvaReport(qint64 progr, const QVector<RigaReport>& righeReport)
{
    InTransazioneSenzaBox(m_ws, kRiprove, [&](TransazioneRiprovata& tr) {
        tr.esegui([&] { scriviReport(progr, righeReport); });
    });
}

void ArchivioAnalisi::Elimina(qint64 progr)
{
    InTransazioneSenzaBox(m_ws, kRiprove, [&](TransazioneRiprovata& tr) {
        tr.esegui([&] {
            m_db.Execute(QStringLiteral("DELETE FROM AnalisiCosti WHERE Progr = ?"), QVariantList{progr});
            m_db.Execute(QStringLiteral("DELETE FROM [x rptAnalisiCosti] WHERE Progr = ?"), QVariantList{progr});
        });
    });
}

void MettiNelFoglio(FoglioAnalisi& foglio, const AnalisiSalvata& analisi)
{
    foglio.Azzera(1);
    for (const CellaSalvata& c : analisi.celle) {
        if (!CellaModificabile(c.colonna, c.riga))
            continue;
        foglio.cella(c.riga, c.colonna) = FormatoRaggruppato(c.valore);
    }
}

} // namespace analysis
