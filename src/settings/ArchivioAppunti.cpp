#include "settings/ArchivioAppunti.h"

#include "services/ChiaveRecord.h"
#include "services/EsisteRiga.h"
#include "services/Funzioni.h"

namespace settings {

namespace {
const QString kTabella = QStringLiteral("Appunti");
const QString kIndice = QStringLiteral("Id_Appunti");
const QString kCodice = QStringLiteral("CodAppunto");
const QString kTesto = QStringLiteral("Testo");
} // namespace

void ArchivioAppunti::Apri(dao::Database db)
{
    Chiudi();
    // The table and its index must be there: without them the pad stays
    // read-only.
    m_rs = db.OpenRecordset(kTabella, dao::dbOpenTable);
    m_aperto = true;
    m_rs.setIndex(kIndice);
    m_db = db;
}

void ArchivioAppunti::Chiudi()
{
    if (!m_aperto)
        return;
    m_aperto = false;
    try {
        if (m_rs.EditInProgress())
            m_rs.CancelUpdate();
        m_rs.Close();
    } catch (...) {
    }
    m_rs = dao::Recordset();
}

namespace {

// The first note `sql` reads (code and text), none when it reads no row.
std::optional<Appunto> PrimoLetto(dao::Database& db, const QString& sql, const QVariantList& parametri = {})
{
    dao::Recordset rs = db.OpenRecordset(sql, parametri, dao::dbOpenForwardOnly);
    std::optional<Appunto> a;
    if (!rs.Eof())
        a = Appunto{rs.Fields(0).Value().toLongLong(), ValoreCampo(rs.Fields(1))};
    rs.Close();
    return a;
}

} // namespace

// The notes are reached by their codes read whole, in the order of the
// index: a note another tool numbered beyond the archive's numbering is
// stepped onto, shown and stored like any other, where a seek on the index
// could not even name its code.

int ArchivioAppunti::Conta()
{
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Appunti"), dao::dbOpenSnapshot);
    const int n = rs.Fields(0).Value().toInt();
    rs.Close();
    return n;
}

std::optional<Appunto> ArchivioAppunti::Primo()
{
    return PrimoLetto(m_db, QStringLiteral("SELECT CodAppunto, Testo FROM Appunti ORDER BY CodAppunto"));
}

std::optional<Appunto> ArchivioAppunti::Cerca(const QString& confronto, qint64 codice)
{
    const QString op = confronto.trimmed();
    if (op != QLatin1String("<") && op != QLatin1String("<=") && op != QLatin1String("=") && op != QLatin1String(">=")
        && op != QLatin1String(">"))
        throw dao::DaoError(dao::err::InvalidArgument, QStringLiteral("Invalid argument."));
    // "<" and "<=" search backwards, from the nearest lower code.
    const bool indietro = op.startsWith(QLatin1Char('<'));
    return PrimoLetto(m_db,
                      QStringLiteral("SELECT CodAppunto, Testo FROM Appunti WHERE CodAppunto %1 ? ORDER BY CodAppunto%2")
                          .arg(op, indietro ? QStringLiteral(" DESC") : QString()),
                      {codice});
}

bool ArchivioAppunti::EsistePrima(qint64 codice)
{
    return EsisteRiga(m_db, QStringLiteral("SELECT CodAppunto FROM Appunti WHERE CodAppunto < ?"), {codice});
}

bool ArchivioAppunti::EsisteDopo(qint64 codice)
{
    return EsisteRiga(m_db, QStringLiteral("SELECT CodAppunto FROM Appunti WHERE CodAppunto > ?"), {codice});
}

qint64 ArchivioAppunti::Salva(std::optional<qint64> codice, const QString& testo)
{
    if (codice) {
        m_db.Execute(QStringLiteral("UPDATE Appunti SET Testo = ? WHERE CodAppunto = ?"), {testo, *codice},
                     dao::dbFailOnError);
        if (m_db.RecordsAffected() > 0)
            return *codice;
    }
    // A new note is numbered by the archive's one rule: at the end of the
    // numbering nothing is added and the refusal reaches the caller.
    return AggiungiRigaNumerata(m_db, kTabella, kCodice, {{kTesto, testo}});
}

void ArchivioAppunti::Elimina(qint64 codice)
{
    m_db.Execute(QStringLiteral("DELETE FROM Appunti WHERE CodAppunto = ?"), {codice}, dao::dbFailOnError);
}

} // namespace settings
