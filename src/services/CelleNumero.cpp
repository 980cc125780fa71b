#include "services/CelleNumero.h"

#include "platform/widgets/CellGrid.h"
#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"

#include <QLineEdit>

namespace {

constexpr const char* PropCelle = "mestolix_celleNumero";

} // namespace

CelleNumero::CelleNumero(widgets::CellGrid* griglia, Regola regola, Nome nome)
    : QObject(griglia), m_griglia(griglia), m_regola(std::move(regola)), m_nome(std::move(nome))
{
    connect(griglia, &widgets::CellGrid::EditorCreated, this,
            [this](QWidget* editor, int riga, int colonna) { editore(editor, riga, colonna); });
}

CelleNumero* CelleNumero::installa(widgets::CellGrid* griglia, Regola regola, Nome nome)
{
    if (!griglia)
        return nullptr;
    CelleNumero* c = di(griglia);
    if (!c) {
        c = new CelleNumero(griglia, std::move(regola), std::move(nome));
        griglia->setProperty(PropCelle, QVariant::fromValue<QObject*>(c));
        return c;
    }
    c->m_regola = std::move(regola);
    c->m_nome = std::move(nome);
    return c;
}

CelleNumero* CelleNumero::di(const widgets::CellGrid* griglia)
{
    if (!griglia)
        return nullptr;
    return qobject_cast<CelleNumero*>(griglia->property(PropCelle).value<QObject*>());
}

std::optional<RegolaNumero> CelleNumero::regola(int riga, int colonna) const
{
    if (!m_griglia || !m_regola || riga < 0 || colonna < 0 || riga >= m_griglia->Rows()
        || colonna >= m_griglia->Cols())
        return std::nullopt;
    return m_regola(riga, colonna);
}

QString CelleNumero::nome(int riga, int colonna) const
{
    return m_nome ? m_nome(riga, colonna) : QString();
}

// The editor of a number cell is a number box under the cell's rule, named
// as the cell.
void CelleNumero::editore(QWidget* editor, int riga, int colonna)
{
    auto* le = qobject_cast<QLineEdit*>(editor);
    const std::optional<RegolaNumero> r = regola(riga, colonna);
    if (!le || !r)
        return;
    QPointer<CelleNumero> io(this);
    CasellaNumero::installa(le, *r, [io, riga, colonna] { return io ? io->nome(riga, colonna) : QString(); });
}

StatoNumero CelleNumero::stato(int riga, int colonna) const
{
    const std::optional<RegolaNumero> r = regola(riga, colonna);
    if (!r)
        return StatoNumero::Vuota;
    return StatoTesto(m_griglia->TextMatrix(riga, colonna), *r);
}

std::optional<double> CelleNumero::valore(int riga, int colonna) const
{
    if (stato(riga, colonna) != StatoNumero::Valida)
        return std::nullopt;
    return NumeroDigitato(m_griglia->TextMatrix(riga, colonna));
}

QString CelleNumero::messaggioRifiuto(int riga, int colonna) const
{
    const std::optional<RegolaNumero> r = regola(riga, colonna);
    if (!r)
        return QString();
    return MessaggioRifiuto(nome(riga, colonna), m_griglia->TextMatrix(riga, colonna), *r);
}

bool CelleNumero::controlla()
{
    if (!m_griglia)
        return true;
    for (int r = 0; r < m_griglia->Rows(); ++r)
        for (int c = 0; c < m_griglia->Cols(); ++c) {
            const QString m = messaggioRifiuto(r, c);
            if (m.isEmpty())
                continue;
            MostraBox(m, 48);
            if (m_griglia) {
                MostraControllo(m_griglia);
                if (r >= m_griglia->FixedRows() && c >= m_griglia->FixedCols())
                    m_griglia->setActiveCell(r, c);
            }
            return false;
        }
    return true;
}
