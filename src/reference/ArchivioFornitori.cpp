#include "reference/ArchivioFornitori.h"

#include <QHash>

#include "reference/Codici.h"

#include "platform/dao/dao.h"
#include "services/ChiaveRecord.h"
#include "services/Funzioni.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "services/Riprova.h"
#include "services/ValoriRiga.h"

#include <QDateTime>

namespace reference {

namespace {

constexpr int kRiprove = 10;

// The columns in the order the save writes them, with their boxes.
const QList<ColonnaFornitore> kColonne = {
    {1, "Descrizione"}, {2, "Indirizzo"}, {5, "Cap"},         {6, "Provincia"},
    {7, "Localita"},    {11, "Frazione"}, {8, "Telefono"},    {9, "Telefonos"},
    {10, "Fax"},        {12, "E_mail"},   {13, "PIvaCodFiscale"}, {14, "Libero1"},
    {3, "Persona"},     {4, "Libero2"},   {15, "Note"},
};

// Boxes whose stored text is shown as it stands (blanks kept).
bool SenzaTrim(int indice) { return indice == 15 || indice == 7 || indice == 11; }

// Text rule: Null when nothing but blanks, otherwise the text as typed.
QVariant ValoreTesto(const QString& testo)
{
    return testo.trimmed().isEmpty() ? QVariant() : QVariant(testo);
}

QVariant PrimoValore(const QString& sql, const QVariantList& parametri)
{
    dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
    rs.Close();
    return v;
}

} // namespace

const QList<ColonnaFornitore>& ColonneFornitore()
{
    return kColonne;
}

QString ArchivioFornitori::ChiaveNodo(qint64 codice)
{
    return QStringLiteral("K") + QString::number(codice);
}

QString ArchivioFornitori::CodiceDaChiave(const QString& chiave)
{
    if (!chiave.startsWith(QLatin1Char('K')))
        return QString();
    return chiave.mid(1);
}

QString ArchivioFornitori::TestoNodo(const QVariant& codice, const QVariant& descrizione)
{
    return ValoreCampo(codice) + QStringLiteral(" - ") + ValoreCampo(descrizione);
}

QList<NodoFornitore> ArchivioFornitori::CaricaNodi(const QString& sql, QStringList* esclusi) const
{
    QList<NodoFornitore> nodi;
    // Of the suppliers sharing a code, the one the card opens (the first
    // the file numbered) is listed.
    struct Elencato {
        qsizetype posizione;
        qint64 id;
    };
    QHash<QString, Elencato> elencati;
    dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
    const dao::Field codice = rs.Fields(QStringLiteral("Codice"));
    const dao::Field descrizione = rs.Fields(QStringLiteral("Descrizione"));
    const dao::Field numero = rs.Fields(QStringLiteral("IdFornitore"));
    while (!rs.Eof()) {
        const QVariant c = codice.Value();
        NodoFornitore n{QStringLiteral("K") + ValoreCampo(c), TestoNodo(c, descrizione.Value())};
        const qint64 id = numero.Value().toLongLong();
        const auto gia = elencati.find(n.chiave);
        if (gia == elencati.end()) {
            elencati.insert(n.chiave, {nodi.size(), id});
            nodi.append(n);
        } else {
            if (id < gia->id) {
                std::swap(nodi[gia->posizione], n);
                gia->id = id;
            }
            if (esclusi)
                esclusi->append(n.testo);
        }
        rs.MoveNext();
    }
    rs.Close();
    return nodi;
}

std::optional<SchedaFornitore> ArchivioFornitori::CaricaFornitore(qint64 codice) const
{
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral(" SELECT Fornitori.*, T_Stati.Descrizione, T_Regioni.Descrizione"
                       " FROM (Fornitori LEFT JOIN T_Regioni ON Fornitori.CodRegione = T_Regioni.Id_Regione)"
                       " LEFT JOIN T_Stati ON Fornitori.CodStato = T_Stati.Codice"
                       " WHERE Fornitori.Codice = ? ORDER BY Fornitori.IdFornitore"),
        {codice}, dao::dbOpenSnapshot);
    if (rs.Eof()) {
        rs.Close();
        return std::nullopt;
    }
    SchedaFornitore s;
    s.txt1[0] = ValoreCampoTrim(rs.Fields(QStringLiteral("Codice")));
    for (const ColonnaFornitore& c : kColonne) {
        const QString nome = c.indice == 1 ? QStringLiteral("Fornitori.Descrizione")
                                           : QString::fromLatin1(c.colonna);
        const QString v = ValoreCampo(rs.Fields(nome));
        s.txt1[c.indice] = SenzaTrim(c.indice) ? v : v.trimmed();
    }
    s.regione = ValoreCampoTrim(rs.Fields(QStringLiteral("T_Regioni.Descrizione")));
    s.stato = ValoreCampoTrim(rs.Fields(QStringLiteral("T_Stati.Descrizione")));
    rs.Close();
    return s;
}

bool ArchivioFornitori::EsistenzaCodice(qint64 codice) const
{
    return !PrimoValore(QStringLiteral("SELECT Codice FROM Fornitori WHERE Codice = ?"), {codice}).isNull();
}

qint64 ArchivioFornitori::ProssimoCodice() const
{
    // As every new number: after the highest code the archive's numbering
    // holds, whatever another tool stored beyond it; at its last number the
    // copy is refused in words naming the table.
    return ChiaveNuovaRiga(G().DB, QStringLiteral("Fornitori"), QStringLiteral("Codice"));
}

std::optional<QString> ArchivioFornitori::LeggiCodice(const QString& tabella, const QString& descrizione) const
{
    if (descrizione.isEmpty())
        return QStringLiteral("0");
    // Only the two lookup tables of the panel are read.
    QString sql;
    if (tabella.compare(QLatin1String("T_STATI"), Qt::CaseInsensitive) == 0)
        sql = QStringLiteral("SELECT Codice FROM T_STATI WHERE descrizione = ?");
    else if (tabella.compare(QLatin1String("T_REGIONI"), Qt::CaseInsensitive) == 0)
        sql = QStringLiteral("SELECT Codice FROM T_REGIONI WHERE descrizione = ?");
    else
        return std::nullopt;
    dao::Recordset rs = G().DB.OpenRecordset(sql, {descrizione}, dao::dbOpenSnapshot);
    std::optional<QString> codice;
    if (!rs.Eof())
        codice = ValoreCampo(rs.Fields(0));
    rs.Close();
    return codice;
}

std::optional<QString> ArchivioFornitori::LeggiCodiceRegione(const QString& descrizione) const
{
    if (descrizione.isEmpty())
        return QStringLiteral("0");
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT Id_Regione FROM T_REGIONI WHERE descrizione = ?"),
                                             {descrizione}, dao::dbOpenSnapshot);
    std::optional<QString> codice;
    if (!rs.Eof())
        codice = ValoreCampo(rs.Fields(0));
    rs.Close();
    return codice;
}

QString ArchivioFornitori::Verifica(const QString& descrizione, const QString& tabella) const
{
    QString colonna;
    if (tabella.compare(QLatin1String("T_COMUNI"), Qt::CaseInsensitive) == 0)
        colonna = QStringLiteral("Provincia");
    else if (tabella.compare(QLatin1String("T_REGIONI"), Qt::CaseInsensitive) == 0
             || tabella.compare(QLatin1String("T_STATI"), Qt::CaseInsensitive) == 0)
        colonna = QStringLiteral("descrizione");
    else
        return QString();
    const QVariant v = PrimoValore(QStringLiteral("SELECT %1 FROM %2 WHERE descrizione = ?")
                                       .arg(colonna, tabella.toUpper()),
                                   {descrizione});
    return ValoreCampo(v);
}

QHash<int, int> ArchivioFornitori::LunghezzeCampi() const
{
    QHash<int, int> lunghezze;
    const dao::TableDef def = G().DB.TableDefs(QStringLiteral("Fornitori"));
    for (const ColonnaFornitore& c : kColonne) {
        const dao::FieldDef* f = def.field(QString::fromLatin1(c.colonna));
        if (f && f->type == dao::DataType::Text && f->size > 0)
            lunghezze.insert(c.indice, f->size);
    }
    return lunghezze;
}

ArchivioFornitori::Risultato ArchivioFornitori::Salva(const QString& modo, const SchedaFornitore& scheda,
                                                      qint64 codiceCaricato)
{
    Risultato r;
    SchedaFornitore s = scheda;
    const bool nuovo = modo == QLatin1String("A");
    const bool copia = modo == QLatin1String("CC");

    // The code: typed for a new supplier, the highest plus one for a copy,
    // the loaded supplier's for a change.
    if (nuovo) {
        const std::optional<qint64> c = LeggiCodiceIntero(s.txt1[0]);
        if (!c) {
            r.esito = Esito::CodiceNonValido;
            return r;
        }
        r.codice = *c;
        if (EsistenzaCodice(r.codice)) {
            r.esito = Esito::CodiceEsistente;
            return r;
        }
    } else if (copia) {
        r.codice = ProssimoCodice();
    } else {
        r.codice = codiceCaricato;
        if (!EsistenzaCodice(r.codice)) {
            r.esito = Esito::RecordAssente;
            return r;
        }
    }

    // The name: under the names' rule, a copy's a name of its own; one that
    // another supplier bears would make the two one wherever the name picks
    // a supplier (a receipt's header): refused, the others named.
    s.txt1[1] = copia ? NomeCopia(QStringLiteral("F"), NomeArchivio(scheda.txt1[1])) : NomeArchivio(scheda.txt1[1]);
    const std::optional<SchedaFornitore> stored = nuovo || copia ? std::nullopt : CaricaFornitore(r.codice);
    if (!s.txt1[1].isEmpty() && (!stored || stored->txt1[1] != s.txt1[1])) {
        const QList<NomeTrovato> altri = AltriDiNome(G().DB, QStringLiteral("Fornitori"), QStringLiteral("Codice"),
                                                     QStringLiteral("Descrizione"), s.txt1[1],
                                                     nuovo || copia ? 0 : r.codice);
        if (!altri.isEmpty()) {
            r.esito = Esito::NomeEsistente;
            r.rifiuto = TestoMessaggio(MsgNomeFornitorePortato).arg(ValoreMostrato(s.txt1[1]), VociDistinte(altri));
            return r;
        }
    }

    // The region and the state, before anything is written.
    const std::optional<QString> regione = LeggiCodiceRegione(s.regione);
    if (!regione) {
        r.esito = Esito::RegioneSconosciuta;
        return r;
    }
    const std::optional<QString> stato = LeggiCodice(QStringLiteral("T_STATI"), s.stato);
    if (!stato) {
        r.esito = Esito::StatoSconosciuto;
        return r;
    }

    // Only a busy archive is waited out; anything else fails at once.
    InTransazioneSenzaBox(G().WS, kRiprove, [&](TransazioneRiprovata& tr) {
        tr.esegui([&] {
            dao::Recordset rs;
            if (nuovo || copia) {
                rs = G().DB.OpenRecordset(QStringLiteral("SELECT * FROM Fornitori WHERE Codice = ? ORDER BY IdFornitore"), {r.codice},
                                          dao::dbOpenDynaset);
                rs.AddNew();
                rs.Fields(QStringLiteral("Codice")).setValue(r.codice);
            } else {
                rs = G().DB.OpenRecordset(QStringLiteral("SELECT * FROM Fornitori WHERE Codice = ? ORDER BY IdFornitore"), {r.codice},
                                          dao::dbOpenDynaset);
                if (rs.Eof())
                    throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
                rs.Edit();
            }
            const QVariantList letti = ValoriRiga(rs);
            // A box still showing what the stored supplier shows in it
            // leaves its column as stored: blanks the card trims, an empty
            // text, a region or state code that shows no name (a 0, a code
            // whose row is gone) stay as they were.
            const std::optional<SchedaFornitore> letta =
                nuovo || copia ? std::nullopt : CaricaFornitore(r.codice);
            for (const ColonnaFornitore& c : kColonne)
                if (!letta || letta->txt1[c.indice] != s.txt1[c.indice])
                    rs.Fields(QString::fromLatin1(c.colonna)).setValue(ValoreTesto(s.txt1[c.indice]));
            if (!letta || letta->regione != s.regione.trimmed())
                rs.Fields(QStringLiteral("CodRegione"))
                    .setValue(*regione == QLatin1String("0") ? QVariant() : QVariant(*regione));
            if (!letta || letta->stato != s.stato.trimmed())
                rs.Fields(QStringLiteral("CodStato"))
                    .setValue(*stato == QLatin1String("0") ? QVariant() : QVariant(*stato));
            // a supplier the save leaves as it was keeps its date
            if (ValoriRiga(rs) != letti)
                rs.Fields(QStringLiteral("DataAgg")).setValue(QDateTime::currentDateTime());
            rs.Update();
            rs.Close();
        });
    });

    const QVariant descrizione =
        PrimoValore(QStringLiteral("SELECT Descrizione FROM Fornitori WHERE Codice = ?"), {r.codice});
    r.testoNodo = TestoNodo(r.codice, descrizione);
    r.esito = Esito::Salvato;
    return r;
}

ArchivioFornitori::Esito ArchivioFornitori::Elimina(qint64 codice)
{
    if (!EsistenzaCodice(codice))
        return Esito::RecordAssente;
    // Only a busy archive is waited out; anything else fails at once.
    InTransazioneSenzaBox(G().WS, kRiprove, [&](TransazioneRiprovata& tr) {
        tr.esegui([&] {
            // Only the supplier the card showed, should another share its code.
            G().DB.Execute(QStringLiteral("DELETE FROM Fornitori WHERE IdFornitore = "
                                          "(SELECT Min(IdFornitore) FROM Fornitori WHERE Codice = ?)"),
                           {codice}, dao::dbFailOnError);
        });
    });
    return Esito::Salvato;
}

} // namespace reference
