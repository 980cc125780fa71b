#include "services/LimiteColonna.h"

#include "services/FileShell.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/StatoMessaggio.h"
#include "services/TestoColonna.h"

#include "platform/dao/dao.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>
#include <QVariant>

#include <limits>

namespace limite {

namespace {

// The property a box keeps the length of a loaded text in, when the box
// shows only its start (TestoMostrato).
constexpr const char* kLunghezzaCaricata = "lunghezzaCaricata";

// Whether `colonna` of `tabella` is a memo (a text of no fixed size).
bool ColonnaMemo(const QString& tabella, const QString& colonna)
{
    try {
        if (!G().DB.isOpen())
            return false;
        const dao::TableDef def = G().DB.TableDefs(tabella);
        const dao::FieldDef* f = def.field(colonna);
        return f && f->type == dao::DataType::Memo;
    } catch (...) {
        return false;
    }
}

QTextDocument* Documento(const QWidget* casella)
{
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(casella))
        return pe->document();
    if (auto* te = qobject_cast<const QTextEdit*>(casella))
        return te->document();
    return nullptr;
}

// Watches one multi-line box: the text the user puts in (a key, a paste, a
// drop: the document records it for undo) is taken back as far as it goes
// beyond the limit; a text the program puts in (no undo record: a record
// loaded) stays whole, but for its part beyond kMassimoTestoMostrato.
class Guardia : public QObject {
public:
    Guardia(QWidget* casella, QTextDocument* documento)
        : QObject(casella)
        , m_casella(casella)
        , m_documento(documento)
    {
        setObjectName(QStringLiteral("limite::Guardia"));
        QObject::connect(documento, &QTextDocument::contentsChange, this, [this](int posizione, int, int aggiunti) {
            if (aggiunti > 0) {
                m_posizione = posizione;
                m_aggiunti = aggiunti;
            }
        });
        if (auto* pe = qobject_cast<QPlainTextEdit*>(casella))
            QObject::connect(pe, &QPlainTextEdit::textChanged, this, &Guardia::controlla);
        else if (auto* te = qobject_cast<QTextEdit*>(casella))
            QObject::connect(te, &QTextEdit::textChanged, this, &Guardia::controlla);
    }

    int messaggio = 0;
    std::function<bool()> acapoDoppi;

    // The text's length as it is stored.
    int lunghezza() const
    {
        const int caratteri = m_documento->characterCount() - 1;
        return acapoDoppi && acapoDoppi() ? caratteri + m_documento->blockCount() - 1 : caratteri;
    }

    void controlla()
    {
        if (m_occupata || !m_casella)
            return;
        const int posizione = std::exchange(m_posizione, -1);
        const int aggiunti = std::exchange(m_aggiunti, 0);
        if (!m_documento->isUndoRedoEnabled()) {
            // A text the program put in: its whole length is remembered.
            m_casella->setProperty(kLunghezzaCaricata, QVariant());
            const int caratteri = m_documento->characterCount() - 1;
            if (caratteri > kMassimoTestoMostrato) {
                QScopedValueRollback<bool> ferma(m_occupata, true);
                m_casella->setProperty(kLunghezzaCaricata, caratteri);
                QTextCursor taglio(m_documento);
                taglio.setPosition(kMassimoTestoMostrato);
                taglio.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                taglio.removeSelectedText();
            }
            return;
        }
        // Only what came in goes back: a deletion, also in a text still
        // beyond the limit (a loaded one being shortened), takes nothing else.
        if (posizione < 0 || aggiunti <= 0)
            return;
        const int massimo = m_casella->property(kProprieta).toInt();
        int eccesso = lunghezza() - massimo;
        if (eccesso <= 0 || massimo <= 0)
            return;
        const bool doppi = acapoDoppi && acapoDoppi();
        // The characters that came in last go back, from their end.
        const int fine = std::min(posizione + aggiunti, m_documento->characterCount() - 1);
        const int primo = posizione;
        int inizio = fine;
        while (eccesso > 0 && inizio > primo) {
            --inizio;
            const QChar c = m_documento->characterAt(inizio);
            eccesso -= doppi && (c == QChar::ParagraphSeparator || c == QLatin1Char('\n')) ? 2 : 1;
        }
        if (inizio > 0 && m_documento->characterAt(inizio).isLowSurrogate())
            --inizio;
        if (inizio >= fine)
            return;
        {
            QScopedValueRollback<bool> ferma(m_occupata, true);
            // one step with the edit it trims: Ctrl+Z takes back the
            // paste whole, not first the trimming
            QTextCursor c(m_documento);
            c.joinPreviousEditBlock();
            c.setPosition(inizio);
            c.setPosition(fine, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            c.endEditBlock();
            if (auto* pe = qobject_cast<QPlainTextEdit*>(m_casella.data()))
                pe->setTextCursor(c);
            else if (auto* te = qobject_cast<QTextEdit*>(m_casella.data()))
                te->setTextCursor(c);
        }
        if (!messaggio)
            return;
        if (fine - inizio > 1) {
            MostraBox(TestoMessaggio(messaggio), 48);
        } else {
            AvvisoNelloStato(messaggio);
        }
    }

private:
    QPointer<QWidget> m_casella;
    QTextDocument* m_documento;
    int m_posizione = -1;
    int m_aggiunti = 0;
    bool m_occupata = false;
};

Guardia* GuardiaDi(const QWidget* casella)
{
    return casella ? casella->findChild<Guardia*>(QStringLiteral("limite::Guardia"), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

// Binds a multi-line box to `massimo` characters, once.
Guardia* Lega(QWidget* casella, int massimo)
{
    QTextDocument* documento = Documento(casella);
    if (!documento)
        return nullptr;
    casella->setProperty(kProprieta, massimo);
    Guardia* g = GuardiaDi(casella);
    if (!g)
        g = new Guardia(casella, documento);
    return g;
}

} // namespace

void LegaColonna(QWidget* casella, const QString& tabella, const QString& colonna)
{
    if (!casella)
        return;
    int massimo = LunghezzaColonna(tabella, colonna, -1);
    if (massimo <= 0) {
        // a memo column holds what a long text holds anywhere; a number or
        // a date column is no text to bind
        if (!ColonnaMemo(tabella, colonna))
            return;
        massimo = kMassimoTestoMemo;
    }
    casella->setProperty(kProprieta, massimo);
    if (auto* le = qobject_cast<QLineEdit*>(casella)) {
        le->setMaxLength(std::max(massimo, int(le->text().size())));
        return;
    }
    if (Guardia* g = Lega(casella, massimo))
        g->controlla();
}

void LegaColonne(QWidget* finestra, const QString& tabella)
{
    if (!finestra)
        return;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w))
            continue;
        const QString colonna = w->property("Tag").toString();
        if (!colonna.isEmpty())
            LegaColonna(w, tabella, colonna);
    }
}

void LegaMemo(QWidget* casella, int messaggio, std::function<bool()> acapoDoppi)
{
    if (Guardia* g = Lega(casella, kMassimoTestoMemo)) {
        g->messaggio = messaggio;
        g->acapoDoppi = std::move(acapoDoppi);
    }
}

int Limite(const QWidget* casella)
{
    if (auto* le = qobject_cast<const QLineEdit*>(casella))
        return le->maxLength();
    const QVariant v = casella ? casella->property(kProprieta) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

int Eccesso(const QWidget* casella)
{
    const QVariant v = casella ? casella->property(kProprieta) : QVariant();
    if (!v.isValid() || v.toInt() <= 0)
        return 0;
    int lunghezza = 0;
    if (auto* le = qobject_cast<const QLineEdit*>(casella))
        lunghezza = int(le->text().size());
    else if (Guardia* g = GuardiaDi(casella))
        lunghezza = g->lunghezza();
    else
        return 0;
    return std::max(0, lunghezza - v.toInt());
}

QWidget* CasellaOltreLimite(QWidget* finestra)
{
    if (!finestra)
        return nullptr;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (Eccesso(w) > 0)
            return w;
    }
    return nullptr;
}

namespace {

// The label a cook reads as the caption of `casella` where the window
// places its controls by their positions: among the labels of the same
// panel that show a text, the nearest on its left whose middle is in the
// box's height; without one, the nearest above it that spans part of its
// width.
const QLabel* EtichettaAccanto(const QWidget* casella)
{
    const QWidget* padre = casella->parentWidget();
    if (!padre)
        return nullptr;
    const QRect r = casella->geometry();
    const QLabel* sinistra = nullptr;
    const QLabel* sopra = nullptr;
    int distanzaSinistra = std::numeric_limits<int>::max();
    int distanzaSopra = std::numeric_limits<int>::max();
    for (const QLabel* l : padre->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (l->text().trimmed().isEmpty() || l->isHidden())
            continue;
        const QRect g = l->geometry();
        if (g.center().y() >= r.top() && g.center().y() <= r.bottom() && g.right() <= r.left() + 2) {
            if (const int d = r.left() - g.right(); d < distanzaSinistra) {
                distanzaSinistra = d;
                sinistra = l;
            }
        } else if (g.bottom() <= r.top() + 2 && g.left() < r.right() && g.right() > r.left()) {
            if (const int d = r.top() - g.bottom(); d < distanzaSopra) {
                distanzaSopra = d;
                sopra = l;
            }
        }
    }
    return sinistra ? sinistra : sopra;
}

} // namespace

QString NomeCasella(const QWidget* casella)
{
    if (!casella)
        return QString();
    auto pulito = [](QString t) { return t.remove(QLatin1Char('&')).trimmed(); };
    QWidget* finestra = casella->window();
    for (const QLabel* l : finestra->findChildren<QLabel*>())
        if (l->buddy() == casella && !l->text().trimmed().isEmpty())
            return pulito(l->text());
    // the label before the box in its row of a grid
    if (QWidget* padre = casella->parentWidget()) {
        if (auto* griglia = qobject_cast<QGridLayout*>(padre->layout())) {
            const int indice = griglia->indexOf(casella);
            if (indice >= 0) {
                int riga = 0, colonna = 0, righe = 0, colonne = 0;
                griglia->getItemPosition(indice, &riga, &colonna, &righe, &colonne);
                for (int c = colonna - 1; c >= 0; --c) {
                    QLayoutItem* voce = griglia->itemAtPosition(riga, c);
                    if (auto* l = voce ? qobject_cast<QLabel*>(voce->widget()) : nullptr)
                        if (!l->text().trimmed().isEmpty())
                            return pulito(l->text());
                }
            }
        }
    }
    // the tab page it lies on
    for (const QWidget* w = casella; w && w != finestra; w = w->parentWidget()) {
        const QWidget* pagina = w;
        const QWidget* pila = pagina->parentWidget();
        if (pila && qobject_cast<const QStackedWidget*>(pila))
            if (auto* schede = qobject_cast<const QTabWidget*>(pila->parentWidget())) {
                const int n = schede->indexOf(const_cast<QWidget*>(pagina));
                if (n >= 0)
                    return pulito(schede->tabText(n));
            }
    }
    if (!casella->accessibleName().trimmed().isEmpty())
        return pulito(casella->accessibleName());
    // the one box of its own dialog (a title asked for): the dialog's title
    if (qobject_cast<const QDialog*>(finestra) && !finestra->windowTitle().trimmed().isEmpty()
        && finestra->findChildren<QLineEdit*>().size() + finestra->findChildren<QPlainTextEdit*>().size()
                   + finestra->findChildren<QTextEdit*>().size()
               == 1)
        return pulito(finestra->windowTitle());
    // the label beside it as the window is drawn: in its row, the nearest
    // on its left; else the nearest right above it
    if (const QLabel* l = EtichettaAccanto(casella))
        return pulito(l->text());
    return casella->objectName();
}

namespace {

// The tab pages `casella` lies on come forward.
void PagineAvanti(QWidget* casella)
{
    for (QWidget* w = casella; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* pila = w->parentWidget();
        if (pila && qobject_cast<QStackedWidget*>(pila))
            if (auto* schede = qobject_cast<QTabWidget*>(pila->parentWidget()))
                if (const int n = schede->indexOf(w); n >= 0)
                    schede->setCurrentIndex(n);
    }
}

// The whole text of a bound box.
QString TestoCasella(const QWidget* casella)
{
    if (auto* le = qobject_cast<const QLineEdit*>(casella))
        return le->text();
    const QTextDocument* d = Documento(casella);
    return d ? d->toPlainText() : QString();
}

} // namespace

bool CaselleDaSalvare(QWidget* finestra)
{
    if (!finestra)
        return true;
    if (QWidget* lunga = CasellaOltreLimite(finestra)) {
        SegnalaOltreLimite(lunga);
        return false;
    }
    return TestiAmmessi(finestra);
}

namespace {

// The heading of column `colonna` of `vista`, as the cook reads it; empty
// when the view shows none.
QString IntestazioneColonna(const QAbstractItemView* vista, int colonna)
{
    const QAbstractItemModel* modello = vista ? vista->model() : nullptr;
    if (!modello || colonna < 0)
        return QString();
    if (auto* tabella = qobject_cast<const QTableView*>(vista); tabella && tabella->horizontalHeader()->isHidden())
        return QString();
    if (auto* albero = qobject_cast<const QTreeView*>(vista); albero && albero->header()->isHidden())
        return QString();
    return modello->headerData(colonna, Qt::Horizontal, Qt::DisplayRole).toString().remove(QLatin1Char('&')).trimmed();
}

// The name of a cell of `vista` in column `colonna`: its column's heading,
// else the view's own name.
QString NomeCella(const QAbstractItemView* vista, int colonna)
{
    const QString intestazione = IntestazioneColonna(vista, colonna);
    return intestazione.isEmpty() ? NomeCasella(vista) : intestazione;
}

// The view a cell's editor (a box opened over a cell) belongs to.
QAbstractItemView* VistaDellEditor(const QWidget* casella)
{
    for (QWidget* w = casella ? casella->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget())
        if (auto* v = qobject_cast<QAbstractItemView*>(w))
            return v;
    return nullptr;
}

// Whether the cook can type into `casella`: a box (one-line or multi-line)
// not read-only.
bool CasellaScrivibile(const QWidget* casella)
{
    if (auto* le = qobject_cast<const QLineEdit*>(casella))
        return !le->isReadOnly();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(casella))
        return !pe->isReadOnly();
    if (auto* te = qobject_cast<const QTextEdit*>(casella))
        return !te->isReadOnly();
    return false;
}

// The first editable cell of `modello` under `padre` whose text no text
// column takes; an invalid index when every one is taken.
QModelIndex CellaNonAmmessa(const QAbstractItemModel* modello, const QModelIndex& padre)
{
    const int righe = modello->rowCount(padre);
    const int colonne = modello->columnCount(padre);
    for (int r = 0; r < righe; ++r) {
        for (int c = 0; c < colonne; ++c) {
            const QModelIndex i = modello->index(r, c, padre);
            if (!(modello->flags(i) & Qt::ItemIsEditable))
                continue;
            for (const int ruolo : {int(Qt::EditRole), int(Qt::DisplayRole)}) {
                const QVariant v = modello->data(i, ruolo);
                if (v.typeId() == QMetaType::QString && !TestoAmmesso(v.toString()))
                    return i;
            }
        }
        const QModelIndex figlio = modello->index(r, 0, padre);
        if (modello->hasChildren(figlio))
            if (const QModelIndex i = CellaNonAmmessa(modello, figlio); i.isValid())
                return i;
    }
    return QModelIndex();
}

} // namespace

bool TestiAmmessi(QWidget* finestra)
{
    if (!finestra)
        return true;
    // A box the cook types or pastes into, bound to a column or not: what
    // it holds ends up stored.
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!CasellaScrivibile(w) || TestoAmmesso(TestoCasella(w)))
            continue;
        QAbstractItemView* vista = VistaDellEditor(w);
        const QString nome = vista ? NomeCella(vista, vista->currentIndex().column()) : NomeCasella(w);
        PagineAvanti(w);
        MostraBox(TestoMessaggio(MsgTestoNonAmmesso).arg(nome), 48);
        w->setFocus();
        return false;
    }
    // A cell typed into in place (a grid's, a tree's name edited where it
    // stands).
    for (QAbstractItemView* vista : finestra->findChildren<QAbstractItemView*>()) {
        if (vista->editTriggers() == QAbstractItemView::NoEditTriggers || !vista->model())
            continue;
        const QModelIndex cella = CellaNonAmmessa(vista->model(), vista->rootIndex());
        if (!cella.isValid())
            continue;
        PagineAvanti(vista);
        vista->scrollTo(cella);
        vista->setCurrentIndex(cella);
        MostraBox(TestoMessaggio(MsgTestoNonAmmesso).arg(NomeCella(vista, cella.column())), 48);
        vista->setFocus();
        return false;
    }
    return true;
}

void SegnalaOltreLimite(QWidget* casella)
{
    if (!casella)
        return;
    PagineAvanti(casella);
    const int massimo = casella->property(kProprieta).toInt();
    const QVariant caricata = casella->property(kLunghezzaCaricata);
    const int lunghezza = caricata.isValid() ? caricata.toInt() : massimo + Eccesso(casella);
    // the figures grouped as the boxes group them, in either language
    QString testo = TestoMessaggio(1004);
    testo.replace(QStringLiteral("%1"), NomeCasella(casella))
        .replace(QStringLiteral("%2"), FormattaNumero(massimo, QString()))
        .replace(QStringLiteral("%3"), FormattaNumero(lunghezza, QString()));
    MostraBox(testo, 48);
    casella->setFocus();
}

QString TestoMostrato(const QString& testo)
{
    return testo.size() > kMassimoTestoMostrato ? testo.left(kMassimoTestoMostrato) : testo;
}

void MostraTesto(QWidget* casella, const QString& testo)
{
    if (!casella)
        return;
    // The shown start of a longer loaded text written back as it stands
    // (a box tidied when the cook leaves it) is still that text: the
    // length stored stays the one the box remembers.
    if (casella->property(kLunghezzaCaricata).isValid()) {
        const QLineEdit* le = qobject_cast<QLineEdit*>(casella);
        const QTextDocument* d = Documento(casella);
        if ((le && le->text() == testo) || (d && d->toPlainText() == testo))
            return;
    }
    const QString mostrato = TestoMostrato(testo);
    if (auto* le = qobject_cast<QLineEdit*>(casella)) {
        if (mostrato.size() > le->maxLength())
            le->setMaxLength(int(mostrato.size()));
        if (le->text() != mostrato)
            le->setText(mostrato);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(casella)) {
        pe->setPlainText(mostrato);
    } else if (auto* te = qobject_cast<QTextEdit*>(casella)) {
        te->setPlainText(mostrato);
    }
    // after the text: a program's text written clears what was kept
    casella->setProperty(kLunghezzaCaricata, mostrato.size() < testo.size() ? QVariant(int(testo.size())) : QVariant());
}

} // namespace limite
