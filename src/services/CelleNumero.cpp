#include "services/CelleNumero.h"

#include "platform/widgets/CellGrid.h"
#include "services/BoxDopoEvento.h"
#include "services/CasellaNumero.h"
#include "services/Input.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace {

constexpr const char* PropCelle = "mestolix_celleNumero";

// The in-place editor of the grid that has the focus, nullptr when none.
QLineEdit* EditoreAperto(const widgets::CellGrid* griglia)
{
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return e && griglia && griglia->isAncestorOf(e) ? e : nullptr;
}

} // namespace

CelleNumero::CelleNumero(widgets::CellGrid* griglia, Regola regola, Nome nome)
    : QObject(griglia), m_griglia(griglia), m_regola(std::move(regola)), m_nome(std::move(nome))
{
    connect(griglia, &widgets::CellGrid::EditorCreated, this, [this](QWidget* editor, int riga, int colonna) {
        // an editor opened on the cell begins an entry: the cell's text now
        // is what a refusal gives back
        if (m_griglia)
            m_ingresso = Ingresso{riga, colonna, m_griglia->TextMatrix(riga, colonna)};
        editore(editor, riga, colonna);
    });
    // (connected before the window's own handlers: the text is taken
    // before its key changes it)
    connect(griglia, &widgets::CellGrid::EnterCell, this, [this] {
        m_ingresso.reset();
        m_sostituisci = false;
    });
    connect(griglia, &widgets::CellGrid::KeyPress, this, [this](int*) { inizioIngresso(); });
}

void CelleNumero::inizioIngresso()
{
    if (!m_griglia)
        return;
    const int r = m_griglia->Row(), c = m_griglia->Col();
    if (!m_ingresso || m_ingresso->riga != r || m_ingresso->colonna != c)
        m_ingresso = Ingresso{r, c, m_griglia->TextMatrix(r, c)};
}

void CelleNumero::ripristina(const std::function<void(int, int, const QString&)>& scrivi)
{
    if (!m_griglia)
        return;
    const int r = m_griglia->Row(), c = m_griglia->Col();
    if (!m_ingresso || m_ingresso->riga != r || m_ingresso->colonna != c)
        return;
    const QString testo = m_ingresso->testo;
    if (QLineEdit* editore = EditoreAperto(m_griglia)) {
        editore->setText(testo);
        editore->selectAll();
        return;
    }
    if (scrivi)
        scrivi(r, c, testo);
    else
        m_griglia->setTextMatrix(r, c, testo);
    m_sostituisci = true;
}

bool CelleNumero::sostituisci()
{
    return std::exchange(m_sostituisci, false);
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
    // (after the number box: its keys are judged here first)
    le->installEventFilter(this);
}

bool CelleNumero::eventFilter(QObject* o, QEvent* e)
{
    auto* le = qobject_cast<QLineEdit*>(o);
    if (e->type() != QEvent::KeyPress || !le || le->isReadOnly() || !m_griglia || !m_griglia->isAncestorOf(le))
        return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if (t.size() != 1 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return QObject::eventFilter(o, e);
    const QChar c = t.at(0);
    const bool cifra = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool separatore = c == QLatin1Char(',') || c == QLatin1Char('.');
    const std::optional<RegolaNumero> r = regola(m_griglia->Row(), m_griglia->Col());
    if (!r || (!cifra && !separatore))
        return QObject::eventFilter(o, e);
    // The text the key would leave: a digit past the cell's length or its
    // decimals, or a separator that would make the figure another, is
    // refused in words naming the cell, and the cell is given back as it
    // was before the entry (ripristina), never kept with the keys typed
    // before the refusal for the next ones to join.
    QString testo = le->text();
    const int inizio = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    const int fine = le->hasSelectedText() ? inizio + int(le->selectedText().size()) : inizio;
    QString parole;
    if (separatore) {
        testo.remove(inizio, fine - inizio);
        const TastoSeparatore s = DigitaSeparatore(testo, inizio, c, r->decimali);
        if (!s.accettato && s.messaggio)
            parole = RifiutoSeparatore(s.messaggio, nome(m_griglia->Row(), m_griglia->Col()));
        else if (const std::optional<QString> rifiuto = s.accettato ? CasellaNumero::RifiutoScrittura(le, s.testo)
                                                                     : std::nullopt)
            parole = *rifiuto;
        else
            return QObject::eventFilter(o, e);
    } else {
        // (a digit inside a figure written with thousands points goes into
        // the figure without them, as the number box puts it)
        int da = inizio, a = fine;
        if (const std::optional<GruppiSciolti> g = SciogliGruppi(testo, inizio, fine, QString(c))) {
            testo = g->testo;
            da = g->inizio;
            a = g->fine;
        }
        testo.replace(da, a - da, QString(c));
        const std::optional<QString> rifiuto = CasellaNumero::RifiutoScrittura(le, testo);
        if (!rifiuto)
            return QObject::eventFilter(o, e);
        parole = *rifiuto;
    }
    ripristina();
    BoxDallaCasella(le, [parole] { MostraBox(parole, 48); });
    return true;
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
