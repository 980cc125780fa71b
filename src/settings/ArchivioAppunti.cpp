#include "settings/ArchivioAppunti.h"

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
    m_rs = db.OpenRecordset(kTabella, dao::dbOpenTable);
    m_aperto = true;
    m_rs.setIndex(kIndice);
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

Appunto ArchivioAppunti::Corrente() const
{
    return {m_rs.Fields(kCodice).Value().toLongLong(), ValoreCampo(m_rs.Fields(kTesto))};
}

int ArchivioAppunti::Conta()
{
    return m_rs.RecordCount();
}

std::optional<Appunto> ArchivioAppunti::Primo()
{
    if (m_rs.RecordCount() == 0)
        return std::nullopt;
    m_rs.MoveFirst();
    if (m_rs.Eof())
        return std::nullopt;
    return Corrente();
}

std::optional<Appunto> ArchivioAppunti::Cerca(const QString& confronto, qint64 codice)
{
    m_rs.Seek(confronto, codice);
    if (m_rs.NoMatch())
        return std::nullopt;
    return Corrente();
}

bool ArchivioAppunti::EsistePrima(qint64 codice)
{
    m_rs.Seek(QStringLiteral("<"), codice);
    const bool trovato = !m_rs.NoMatch();
    m_rs.Seek(QStringLiteral("="), codice);
    return trovato;
}

bool ArchivioAppunti::EsisteDopo(qint64 codice)
{
    m_rs.Seek(QStringLiteral(">"), codice);
    const bool trovato = !m_rs.NoMatch();
    m_rs.Seek(QStringLiteral("="), codice);
    return trovato;
}

qint64 ArchivioAppunti::Salva(std::optional<qint64> codice, const QString& testo)
{
    bool trovato = false;
    if (codice) {
        m_rs.Seek(QStringLiteral("="), *codice);
        trovato = !m_rs.NoMatch();
    }
    try {
        qint64 nuovo = 0;
        if (trovato) {
            m_rs.Edit();
            nuovo = *codice;
        } else {
            m_rs.AddNew();
            nuovo = m_rs.Fields(kCodice).Value().toLongLong();
        }
        m_rs.Fields(kTesto).setValue(testo);
        m_rs.Update();
        return nuovo;
    } catch (...) {
        try {
            if (m_rs.EditInProgress())
                m_rs.CancelUpdate();
        } catch (...) {
        }
        throw;
    }
}

void ArchivioAppunti::Elimina(qint64 codice)
{
    m_rs.Seek(QStringLiteral("="), codice);
    if (!m_rs.NoMatch())
        m_rs.Delete();
}

} // namespace settings
