/*
 * Moves contacts between the sixteen boxes of the panel and the columns of Rubrica. The box index
 * is the position in kTag, and loading, length limits and saving walk that one array, so the three
 * stay in step. Salva runs the checks before it opens the table, then finds or adds the row and
 * fills it in the callback of MemorizzaRiga. Loading, saving and deleting open the table through
 * ApriRubrica, on the index of the id they look for.
 */
#include "reference/ArchivioRubrica.h"

#include "platform/dao/dao.h"
#include "services/Finestre.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Lingua.h"
#include "services/RigaTabella.h"
#include "services/ValoriRiga.h"

#include <QDateTime>

namespace reference {

namespace {

// The order is a contract: entry i is the column of box i, and the literal indexes elsewhere rest
// on it (1 surname, 2 name, 13 and 14 the two codes). A moved entry would send a box to the wrong
// column.
const std::array<const char*, 16> kTag = {
    "RagioneSociale", "Cognome", "Nome",      "Indirizzo",       "Localita", "Cap",
    "Provincia",      "Stato",   "TelefonoCasa", "TelefonoUfficio", "Fax",   "Cellulare",
    "E-Mail",         "PartitaIva", "CodiceFiscale", "Note",
};

bool Numero(dao::DataType t)
{
    return t == dao::DataType::Integer || t == dao::DataType::Long || t == dao::DataType::Double
        || t == dao::DataType::Date;
}

// The table opened on its id index.
dao::Recordset ApriRubrica()
{
    return ApriSuIndice(QStringLiteral("Rubrica"), QStringLiteral("Id_Rubrica"));
}

} // namespace

const std::array<const char*, 16>& TagRubrica()
{
    return kTag;
}

QList<NodoContatto> ArchivioRubrica::CaricaNodi() const
{
    QList<NodoContatto> nodi;
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT * FROM Rubrica ORDER BY Cognome "),
                                             dao::dbOpenSnapshot);
    const dao::Field id = rs.Fields(QStringLiteral("Id_Rubrica"));
    const dao::Field cognome = rs.Fields(QStringLiteral("Cognome"));
    const dao::Field nome = rs.Fields(QStringLiteral("Nome"));
    while (!rs.Eof()) {
        const QString i = ValoreCampoTrim(id);
        nodi.append({ChiaveNodo(i), ValoreCampoTrim(cognome) + QLatin1Char(' ') + ValoreCampoTrim(nome), i});
        rs.MoveNext();
    }
    rs.Close();
    return nodi;
}

std::optional<SchedaContatto> ArchivioRubrica::Carica(const QString& id) const
{
    dao::Recordset rs = ApriRubrica();
    if (!PosizionaSuId(rs, id)) {
        rs.Close();
        return std::nullopt;
    }
    SchedaContatto s;
    for (int i = 0; i < 16; ++i)
        s[i] = ValoreCampo(rs.Fields(QString::fromLatin1(kTag[i])));
    rs.Close();
    return s;
}

QHash<int, int> ArchivioRubrica::LunghezzeCampi() const
{
    QHash<int, int> lunghezze;
    const dao::TableDef def = G().DB.TableDefs(QStringLiteral("Rubrica"));
    for (int i = 0; i < 16; ++i) {
        // A column the table lacks gives a null pointer and so keeps 0, as a memo does.
        const dao::FieldDef* f = def.field(QString::fromLatin1(kTag[i]));
        int n = 0;
        if (f && Numero(f->type))
            n = 10;
        else if (f && f->type == dao::DataType::Text)
            n = f->size;
        lunghezze.insert(i, n);
    }
    return lunghezze;
}

ArchivioRubrica::Verifica ArchivioRubrica::VerificaNominativo(const SchedaContatto& s)
{
    if (s[1].trimmed().isEmpty())
        return {QStringLiteral("002") + TestoLingua(QStringLiteral("Rubrica.Campo.Cognome.C"), QStringLiteral("Cognome")), 1};
    // A blank code passes. Box 13 is tested before box 14, so with both wrong the message is 39.
    if (!s[13].trimmed().isEmpty() && !ControllaCodiceFiscale(s[13]))
        return {QStringLiteral("39"), 13};
    if (!s[14].trimmed().isEmpty() && !ControllaCodiceFiscale(s[14]))
        return {QStringLiteral("40"), 14};
    return {};
}

ArchivioRubrica::Risultato ArchivioRubrica::Salva(const SchedaContatto& s, const QString& idModifica, bool copia)
{
    Risultato r;
    r.verifica = VerificaNominativo(s);
    if (!r.verifica.ok()) {
        r.esito = Esito::NonValido;
        return r;
    }
    // copia wins over idModifica: with both given, a new row is asked for and the contact with
    // that id is not the one changed.
    const bool nuovo = copia || idModifica.isEmpty();
    const QString cognome = copia ? NomeCopia(QStringLiteral("B"), s[1]) : s[1];

    dao::Recordset rs = ApriRubrica();
    const dao::TableDef def = G().DB.TableDefs(QStringLiteral("Rubrica"));
    const std::optional<QString> id = PreparaRiga(rs, nuovo, idModifica, QStringLiteral("Id_Rubrica"));
    if (!id) {
        r.esito = Esito::RecordAssente;
        return r;
    }
    r.id = *id;
    MemorizzaRiga(rs, [&] {
        // Taken before the first setValue: the comparison after the loop needs the row as it
        // stood, or a changed box would not move the date.
        const QVariantList letti = ValoriRiga(rs);
        for (int i = 0; i < 16; ++i) {
            const QString colonna = QString::fromLatin1(kTag[i]);
            const QString testo = i == 1 ? cognome : s[i];
            const dao::FieldDef* f = def.field(colonna);
            if (!f)
                continue;
            // An empty text box is stored as empty text, while a blank number or date becomes
            // Null, since blanks are no number. A column of another type is left untouched.
            if (f->type == dao::DataType::Text || f->type == dao::DataType::Memo)
                rs.Fields(colonna).setValue(testo);
            else if (Numero(f->type))
                rs.Fields(colonna).setValue(testo.trimmed().isEmpty() ? QVariant() : QVariant(testo));
        }
        // a contact the save leaves as it was keeps its date
        if (ValoriRiga(rs) != letti)
            rs.Fields(QStringLiteral("Data")).setValue(QDateTime::currentDateTime());
    });
    r.testoNodo = cognome + QLatin1Char(' ') + s[2];
    return r;
}

bool ArchivioRubrica::Elimina(const QString& id)
{
    dao::Recordset rs = ApriRubrica();
    // Kept in a flag because the recordset is closed before the answer goes back.
    const bool trovato = PosizionaSuId(rs, id);
    if (trovato)
        rs.Delete();
    rs.Close();
    return trovato;
}

} // namespace reference
