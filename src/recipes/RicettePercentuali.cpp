// Quantities from shares of the gross weight: the percentage grid of the
// utilities tab (loaded from the rows, its total, "Ricalcola") and the
// percentage box of the strip, which fills the quantity box. The arithmetic
// is OperazioniRicetta's.
#include "recipes/Ricette.h"
#include "ui_Ricette.h"

#include "platform/shell/Shell.h"
#include "platform/widgets/CellGrid.h"
#include "recipes/CalcoloRicetta.h"
#include "recipes/OperazioniRicetta.h"
#include "services/CelleNumero.h"
#include "services/Digitazione.h"
#include "costing/FigureArchivio.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Passo.h"

#include <QHeaderView>
#include <cmath>
#include <QKeyEvent>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using ricetta::QtaImpiegata;

namespace {

const QColor kGrigioCella(224, 224, 224);
// The designed widths (twips) of the grid's four columns, until the grid
// is laid out and sized to its texts.
constexpr int LarghezzeColonne[] = {2900, 1000, 500, 1000};

class FiltroTasti : public QObject {
public:
    FiltroTasti(QObject* parent, std::function<bool(QEvent*)> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override { return m_f(e); }
private:
    std::function<bool(QEvent*)> m_f;
};

// The shares as the total and the quantities read them: each cell's figure
// as every number box reads it (NumeroDigitato), in the regional form; a
// text that is no figure counts as no share.
QStringList Celle(const widgets::CellGrid* g)
{
    QStringList celle{QString()};
    for (int r = 1; r < g->Rows(); ++r) {
        const std::optional<double> v = NumeroDigitato(g->TextMatrix(r, 4));
        celle << (v && std::isfinite(*v) ? vb::CStr(*v) : QString());
    }
    return celle;
}

// A share cell left or confirmed: a figure shows two decimals; a text that
// is no figure stays as typed, for "Ricalcola" to refuse it by name.
QString DueDecimali(const QString& testo)
{
    const std::optional<double> v = NumeroDigitato(testo);
    return v && std::isfinite(*v) ? vb::Format(*v, QStringLiteral("##0.00")) : testo;
}

} // namespace

// The grid's headings are those of the ingredient list's first four columns.
void Ricette::intestazioniPercentuali()
{
    static const char* const italiani[4] = {"Descrizione ingrediente", "Quantità", "UM", "Perc. %"};
    for (int c = 1; c <= 4; ++c) {
        const QString chiave = c == 1 ? QStringLiteral("Ricette.ListView1.X")
                                      : QStringLiteral("Ricette.ListView1.%1.X").arg(c - 1);
        m_ui->grdIngPerc->setTextMatrix(0, c, TestoLingua(chiave, QString::fromUtf8(italiani[c - 1])));
    }
}

void Ricette::collegaPercentuali()
{
    widgets::CellGrid* g = m_ui->grdIngPerc;
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setCols(5);
    g->setRows(1);
    intestazioniPercentuali();
    // A product's share is a percentage: typed in a number box under the
    // rule of every percentage, named by its column when refused.
    CelleNumero::installa(
        g,
        [g](int riga, int colonna) -> std::optional<RegolaNumero> {
            if (riga < 1 || colonna != 4 || !g->CellEditable(riga, colonna))
                return std::nullopt;
            return figure::RegolaColonna(u"Ingredienti", u"Percentuale");
        },
        [g](int, int colonna) { return g->TextMatrix(0, colonna); });
    for (int c = 1; c <= 4; ++c)
        g->setColWidth(c, LarghezzeColonne[c - 1] / TwipsPerPixel);
    g->setColWidth(0, 12);

    connect(g, &widgets::CellGrid::KeyPress, this, [this, g](int* k) {
        const int c = *k;
        if (c == 9 || c == 8)
            return;
        if (c == 13) {
            if (g->Row() == g->Rows() - 1) {
                g->setText(DueDecimali(g->Text()));
                CalcolaTotPerc();
                *k = 0;
                shell::spostaFuoco(g, true);
            }
            return;
        }
        if (c == 44 || c == 46) {
            *k = 44;
            return;
        }
        if (c < '0' || c > '9')
            *k = 0;
    });
    connect(g, &widgets::CellGrid::LeaveCell, this, [this, g](int row, int col, int, int, bool*) {
        if (row >= 1 && col == 4)
            g->setTextMatrix(row, col, DueDecimali(g->TextMatrix(row, col)));
        CalcolaTotPerc();
    });
    connect(g, &widgets::CellGrid::Change, this, [this](int, int) { CalcolaTotPerc(); });
    // The description follows the grid's width.
    auto* filtroMisura = new FiltroTasti(g, [this](QEvent* e) {
        if (e->type() == QEvent::Resize)
            ImpostaColonneGridIngredienti();
        return false;
    });
    g->viewport()->installEventFilter(filtroMisura);
    m_filtri << filtroMisura;
    connect(g, &widgets::CellGrid::LostFocus, this, [this] { CalcolaTotPerc(); });
    connect(m_ui->SSCommand6, &QPushButton::clicked, this,
            [this] { Protetto(QString(), [this] { RicalcolaQuantitaiIngredienti(); }); });

    // The percentage box: digits and one comma; every key that types into it
    // fills the quantity (one that types nothing leaves the quantity typed).
    QLineEdit* perc = m_ui->txtPerc;
    auto* filtroPerc = new FiltroTasti(perc, [this, perc](QEvent* e) {
        if (e->type() == QEvent::FocusIn) {
            for (QPushButton* b : {SSCommand2(1), SSCommand2(2), m_ui->SSCommand3})
                b->setEnabled(false);
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() != 1 || (!t.at(0).isPrint() && t.at(0) != QChar(8)))
            return false;
        const QChar c = t.at(0);
        if (c == QChar(8) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
        if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            SeparatoreInCasella(perc, c);
        return true;
    });
    perc->installEventFilter(filtroPerc);
    m_filtri << filtroPerc;
    m_filtri << Digitazione::osserva(perc, [this] { Passo([this] { txtPerc_KeyUp(); }); });
}

void Ricette::CaricaGridIngPerc()
{
    widgets::CellGrid* g = m_ui->grdIngPerc;
    g->setEventsEnabled(false);
    const int n = m_righe.conta();
    g->ClearCells(1, 1, g->Rows() - 1, 4);
    g->setRows(n + 1);
    // The headings are the ingredient list's, in the window's language.
    for (int c = 1; c <= 4; ++c)
        g->setTextMatrix(0, c, ListView1()->ColumnText(c));
    m_ui->lblTotPerc->clear();
    m_ui->SSCommand6->setEnabled(false);
    if (n == 0) {
        g->setEventsEnabled(true);
        ImpostaColonneGridIngredienti();
        return;
    }
    for (int r = 1; r <= n; ++r) {
        const RigaIngrediente& riga = m_righe.riga(r);
        g->setTextMatrix(r, 1, riga.testo);
        g->setTextMatrix(r, 2, riga.quantita);
        g->setTextMatrix(r, 3, riga.sigla);
        for (int c = 1; c <= 3; ++c) {
            g->setCellEditable(r, c, false);
            g->setCellBackColor(r, c, kGrigioCella);
        }
        const bool prodotto = riga.prodotto();
        g->setCellEditable(r, 4, prodotto);
        g->setCellMaxLength(r, 4, prodotto ? 6 : 0);
        g->setCellBackColor(r, 4, prodotto ? ColoreBianco : kGrigioCella);
        g->setCellAlignment(r, 4, Qt::AlignRight | Qt::AlignVCenter);
        g->setCellAlignment(r, 2, Qt::AlignRight | Qt::AlignVCenter);
        g->setTextMatrix(r, 4, riga.percentuale);
    }
    g->setEventsEnabled(true);
    ImpostaColonneGridIngredienti();
    CalcolaTotPerc();
}

void Ricette::CalcolaTotPerc()
{
    const QString totale = operazioni::TotalePercentuali(Celle(m_ui->grdIngPerc));
    m_ui->lblTotPerc->setText(totale);
    m_ui->SSCommand6->setEnabled(operazioni::TotaleCento(totale));
}

void Ricette::RicalcolaQuantitaiIngredienti()
{
    // a share that is no figure, or above 100, is refused by name; the
    // shares stay as typed and no row changes
    if (CelleNumero* celle = CelleNumero::di(m_ui->grdIngPerc); celle && !celle->controlla())
        return;
    QVector<qint64> ids;
    for (const RigaIngrediente& r : m_righe.righe())
        if (r.prodotto())
            ids << r.idProdotto().trimmed().toLongLong();
    const operazioni::EsitoPercentuali e = operazioni::QuantitaDaPercentuali(
        m_righe.righe(), Celle(m_ui->grdIngPerc), lblPnl(QtaImpiegata)->text(),
        calcolo::LeggiProdotti(G().DB, ids), G().Impostazioni.UM);
    if (e.messaggio == operazioni::MsgPercentualeZero) {
        // Nothing changes; the share stays as typed, for the cook to mend.
        MostraBox(TestoMessaggio(e.messaggio).arg(e.prodotto.trimmed(), e.percentuale), 48);
        return;
    }
    if (e.messaggio != 0) {
        // All or nothing: the product that cannot be counted is named.
        MostraBox(operazioni::TestoAvviso(e.messaggio, e.prodotto), 48);
        return;
    }
    for (auto it = e.valori.cbegin(); it != e.valori.cend(); ++it) {
        m_righe.impostaQuantita(it.key(), it.value(), G().Impostazioni.UM);
        m_righe.impostaPercentuale(it.key(), e.percentuali.value(it.key()));
    }
    Aggiorna();
    CaricaGridIngPerc();
    SegnaModifica();
    // Rows whose unit weighs nothing known kept their quantity: named.
    if (!e.senzaPeso.isEmpty())
        MostraBox(TestoMessaggio(operazioni::MsgPercentualiSenzaPeso).arg(e.senzaPeso.join(QStringLiteral(", "))),
                  48);
}

// The grid is read at a glance: each column as wide as its heading and its
// figures (the share column as a typed "100,00" too), the description taking
// whatever room is left, rows as tall as the font. Run after every load and
// whenever the grid changes size.
void Ricette::ImpostaColonneGridIngredienti()
{
    widgets::CellGrid* g = m_ui->grdIngPerc;
    if (g->Cols() < 5)
        return;
    int altre = 0;
    for (int c = 2; c <= 4; ++c) {
        int larghezza = g->ColContentWidth(c);
        if (c == 4)
            larghezza = qMax(larghezza, g->fontMetrics().horizontalAdvance(QStringLiteral("100,00"))
                                            + 2 * g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 8);
        g->setColWidth(c, larghezza);
        altre += larghezza;
    }
    // The name takes what the figures leave, so that every column lies
    // inside the grid; a name longer than that is cut, never the figures.
    altre += g->ColWidth(0);
    const int spazio = g->viewport()->width() - altre - 1;
    g->setColWidth(1, qMax(g->fontMetrics().horizontalAdvance(QStringLiteral("Farina")), spazio));
    const int riga = g->fontMetrics().height() + 6;
    // A heading wider than its column goes on as many lines as it needs,
    // broken between its words.
    QHeaderView* testata = g->horizontalHeader();
    testata->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    const int margine = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, testata) + 2;
    int alta = riga;
    for (int c = 1; c <= 4; ++c) {
        const QRect r = testata->fontMetrics().boundingRect(QRect(0, 0, qMax(1, g->ColWidth(c) - margine), 1000),
                                                            Qt::TextWordWrap, g->TextMatrix(0, c));
        alta = qMax(alta, r.height() + 6);
    }
    g->setRowHeight(0, qMax(alta, g->RowContentHeight(0)));
    for (int r = 1; r < g->Rows(); ++r)
        g->setRowHeight(r, qMax(riga, g->RowContentHeight(r)));
}

void Ricette::txtPerc_KeyUp()
{
    const std::optional<QString> q = operazioni::QuantitaDaPercentuale(
        m_ui->txtPerc->text(), lblPnl(QtaImpiegata)->text(), m_unitaStriscia, G().Impostazioni.UM);
    if (q)
        m_ui->txtI->setText(*q);
}
