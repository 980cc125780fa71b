#include "sheets/ArchivioCoperti.h"

#include "services/ChiaveRecord.h"
#include "services/CifraCaricata.h"
#include "services/Funzioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"

#include <QHash>

namespace sheets {

const QStringList& ColonneCoperti()
{
    static const QStringList colonne = {
        QStringLiteral("Lunch"),     QStringLiteral("Lunch_I"),     QStringLiteral("BLunch"),
        QStringLiteral("BLunch_I"),  QStringLiteral("Dinner"),      QStringLiteral("Dinner_I"),
        QStringLiteral("BDinner"),   QStringLiteral("BDinner_I"),   QStringLiteral("Direzione"),
        QStringLiteral("Direzione_I"), QStringLiteral("Ospiti"),    QStringLiteral("Ospiti_I"),
        QStringLiteral("Personale"), QStringLiteral("Personale_I"), QStringLiteral("TotaleG"),
        QStringLiteral("TotaleI")};
    return colonne;
}

QString NomeColonnaCoperti(int colonna)
{
    if (colonna < 0 || colonna >= kColonneValori)
        return QString();
    // the headings of the grid: covers over the first figure of a pair,
    // takings over the second
    const QString figura = TestoMessaggio(colonna % 2 ? 392 : 391).trimmed();
    // the captions as the window is designed, in Italian
    static const char* const kServizi[kColonneValori / 2] = {"Lunch",     "Business lunch", "Dinner",    "Business dinner",
                                                             "Direzione", "Ospiti",         "Personale", "Totali"};
    const int pannello = kPannelliCoppie[colonna / 2];
    const QString servizio = TestoLingua(QStringLiteral("SchedaCoperti.pnl1.%1.C").arg(pannello),
                                         QString::fromLatin1(kServizi[colonna / 2]))
                                 .trimmed();
    return servizio + QStringLiteral(" - ") + figura;
}

namespace {

// A figure as the grid shows it, read from a stored value.
QString TestoValore(const QVariant& v)
{
    if (v.isNull())
        return QString();
    return FormatoCella(v.toDouble());
}

// A cell's text as the value to store: Null for an empty cell.
QVariant ValoreDaTesto(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return QVariant();
    // the figure the sheet shows and totals, read one way
    if (const std::optional<double> v = NumeroDigitato(testo))
        return *v;
    return testo;   // converted by the field under the regional settings
}

} // namespace

MeseCoperti ArchivioCoperti::CaricaMese(int anno, int mese, int giorniMese)
{
    MeseCoperti m;
    m.giorni = QVector<QStringList>(giorniMese, QStringList(kColonneValori, QString()));
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT * FROM SchedaCoperti WHERE Anno = ? AND Mese = ? ORDER BY Giorno"),
        {anno, mese}, dao::dbOpenSnapshot);
    const QStringList& colonne = ColonneCoperti();
    QList<int> posizioni;
    for (const QString& c : colonne) {
        int p = -1;
        for (int i = 0; i < rs.FieldCount(); ++i)
            if (rs.Fields(i).Name().compare(c, Qt::CaseInsensitive) == 0)
                p = i;
        posizioni << p;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        m.trovato = true;
        // read whole: a day another tool numbered past 32 bits is no day
        const qint64 giorno = NumeroChiave(rs.Fields(QStringLiteral("Giorno")).Value()).value_or(0);
        if (giorno >= 1 && giorno <= 31) {
            if (giorno > giorniMese)
                continue;
            QStringList& riga = m.giorni[giorno - 1];
            for (int c = 0; c < kColonneValori; ++c)
                riga[c] = TestoValore(rs.Fields(posizioni[c]).Value());
        } else if (giorno == kGiornoMedie) {
            m.haMedie = true;
            m.giorniContati = ValoreCampo(rs.Fields(QStringLiteral("Lunch")));
            m.media1 = FormatoMedia1(rs.Fields(QStringLiteral("BLunch")).Value().toDouble());
            m.media2 = FormatoMedia2(rs.Fields(QStringLiteral("BLunch_I")).Value().toDouble());
        }
    }
    rs.Close();
    return m;
}

void ArchivioCoperti::SalvaMese(int anno, int mese, const DatiMeseCoperti& dati)
{
    const QStringList& colonne = ColonneCoperti();
    TransazioneRiprovata t(m_ws, 10);
    t.inizia();
    // The month as stored, by day: a cell still showing its stored figure
    // writes that figure back (the decimals the grid does not show, a figure
    // another tool stored), not the number its text reads.
    QHash<int, QVariantList> letti;
    t.esegui([&] {
        letti.clear();
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT * FROM SchedaCoperti WHERE Anno = ? AND Mese = ?"), {anno, mese}, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint64 giorno = NumeroChiave(rs.Fields(QStringLiteral("Giorno")).Value()).value_or(0);
            if (giorno < 1 || giorno > kGiornoTotali || letti.contains(int(giorno)))
                continue;
            QVariantList valori;
            for (const QString& c : colonne)
                valori << rs.Fields(c).Value();
            letti.insert(int(giorno), valori);
        }
        rs.Close();
    });
    t.esegui([&] {
        m_db.Execute(QStringLiteral("DELETE FROM SchedaCoperti WHERE Anno = ? AND Mese = ?"), {anno, mese},
                     dao::dbFailOnError);
    });
    // The delete took the write lock: the rows that follow find no busy
    // archive, so they are not retried (a retry would append them twice).
    {
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SchedaCoperti"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("IdCoperti"));
        // Each row numbered by the data layer and read whole: at the end of
        // the numbering the save stops in words and the month is rolled back.
        const auto aggiungi = [&] {
            rs.AddNew();
            ChiaveAggiunta(rs, QStringLiteral("IdCoperti"), QStringLiteral("SchedaCoperti"), m_db);
        };
        auto riga = [&](int giorno, const QStringList& valori) {
            aggiungi();
            rs.Fields(QStringLiteral("Anno")) = double(anno);
            rs.Fields(QStringLiteral("Mese")) = mese;
            rs.Fields(QStringLiteral("Giorno")) = giorno;
            const QVariantList prima = letti.value(giorno);
            for (int c = 0; c < kColonneValori; ++c) {
                const QVariant letto = prima.value(c);
                const bool comeLetto = c < prima.size() && !letto.isNull()
                    && CifraComeCaricata(valori.value(c), TestoValore(letto));
                rs.Fields(colonne[c]) = comeLetto ? letto : ValoreDaTesto(valori.value(c));
            }
            rs.Update();
        };
        for (int d = 0; d < dati.giorni.size(); ++d)
            riga(d + 1, dati.giorni[d]);
        riga(kGiornoTotali, dati.totali);
        aggiungi();
        rs.Fields(QStringLiteral("Anno")) = double(anno);
        rs.Fields(QStringLiteral("Mese")) = mese;
        rs.Fields(QStringLiteral("Giorno")) = kGiornoMedie;
        rs.Fields(QStringLiteral("Lunch")) = NumeroMostrato(dati.giorniContati);
        rs.Fields(QStringLiteral("BLunch")) = NumeroMostrato(dati.media1);
        rs.Fields(QStringLiteral("BLunch_I")) = NumeroMostrato(dati.media2);
        rs.Update();
        rs.Close();
    }
    t.conferma();
}

int ArchivioCoperti::RigheMese(int anno, int mese)
{
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM SchedaCoperti WHERE Anno = ? AND Mese = ?"), {anno, mese},
        dao::dbOpenSnapshot);
    const int n = rs.Fields(0).Value().toInt();
    rs.Close();
    return n;
}

} // namespace sheets
