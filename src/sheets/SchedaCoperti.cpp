#include "sheets/SchedaCoperti.h"
#include "ui_SchedaCoperti.h"

#include "costing/FigureArchivio.h"
#include "sheets/ArchivioCoperti.h"
#include "sheets/Stampa.h"

#include "platform/widgets/CellGrid.h"
#include "platform/widgets/GuardedDialog.h"
#include "services/CaricamentoDati.h"
#include "services/CelleNumero.h"
#include "services/Input.h"
#include "services/Clessidra.h"
#include "services/Globali.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "shell/Main.h"

#include <QCloseEvent>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace sheets {

namespace {

const QColor kBianco(255, 255, 255);
const QColor kGiallo(255, 255, 0);
constexpr int kMargine = 4;
constexpr int kRigheProgettate = 28;   // day rows in every month

// The title panel over pair i of columns (1-2, 3-4, ... 15-16).
QString TitoloCoppia(int i)
{
    return QStringLiteral("pnl1_%1").arg(kPannelliCoppie[i]);
}

} // namespace

SchedaCoperti::SchedaCoperti(QWidget* parent)
    : FinestraLavoro(QStringLiteral("SchedaCoperti"), QStringLiteral("SCHEDACOP"), parent)
    , ui(std::make_unique<Ui::SchedaCoperti>())
    , m_archivio(G().DB)
{
    ui->setupUi(this);
    for (int i = 0; i < kColonneValori / 2; ++i) {
        auto* l = findChild<QLabel*>(TitoloCoppia(i));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
        l->setAlignment(Qt::AlignCenter);
    }

    widgets::CellGrid* g = ui->vaSpread1;
    g->setEventsEnabled(false);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setCols(kColonneValori + 1);
    g->setRows(31 + 2);
    for (int r = 1; r <= kRigheProgettate; ++r) {
        g->setTextMatrix(r, 0, QString::number(r));
        FormatoGiorno(r);
    }
    g->setEventsEnabled(true);
    // Return stores the figure and moves on to the next, as Tab does: the
    // takings typed after the covers go beside them, never over them.
    g->setEnterMovesNext(true);
    // The figures of a day are counted whole: each cell is a number box of
    // whole numbers as long as its column's figures, named by the service
    // and the figure when refused.
    CelleNumero::installa(
        g,
        [this](int riga, int colonna) -> std::optional<RegolaNumero> {
            if (!CellaGiorno(riga, colonna))
                return std::nullopt;
            return figure::RegolaColonna(u"SchedaCoperti", ColonneCoperti().at(colonna - 1));
        },
        [this](int, int colonna) { return NomeColonna(colonna); });

    connect(ui->cboMese, &QComboBox::activated, this, [this] { Protetto(QString(), [this] { cboMese_Click(); }); });
    connect(ui->txtAnno, &QLineEdit::textChanged, this, [this] { Protetto(QString(), [this] { txtAnno_Change(); }); });
    ui->txtAnno->installEventFilter(this);
    connect(ui->cmdUp, &QToolButton::clicked, this, [this] { Protetto(QString(), [this] { cmdUp_Click(); }); });
    connect(ui->cmdDown, &QToolButton::clicked, this, [this] { Protetto(QString(), [this] { cmdDown_Click(); }); });
    connect(ui->cmdApplica, &QPushButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, [this] { Protetto(QString(), [this] { cmdAnnulla_Click(); }); });
    connect(g, &widgets::CellGrid::LeaveCell, this, &SchedaCoperti::vaSpread1_LeaveCell);
    connect(g, &widgets::CellGrid::LostFocus, this, [this] { AggiornaTotali(); });
    connect(g, &widgets::CellGrid::KeyPress, this, &SchedaCoperti::vaSpread1_KeyPress);
    connect(g, &widgets::CellGrid::KeyDown, this, &SchedaCoperti::vaSpread1_KeyDown);
    // Whatever reached a cell's text by editing (a paste too) is an edit.
    // A cell's edit committed as the cook moves away from it (a click
    // elsewhere, Tab, Return) is formatted and counted once the commit is
    // over; one committed where it stands (the focus leaving the grid) is
    // counted at once, the cell formatted when it is left.
    connect(g, &widgets::CellGrid::Change, this, [this](int r, int c) {
        if (!G().DatiCaricati || !CellaGiorno(r, c))
            return;
        SegnaModificato();
        QMetaObject::invokeMethod(this, [this, r, c] {
            if (!CellaGiorno(r, c))
                return;
            if (ui->vaSpread1->Row() == r && ui->vaSpread1->Col() == c)
                AggiornaTotali();
            else
                vaSpread1_LeaveCell(r, c, r, c, nullptr);
        }, Qt::QueuedConnection);
    });
    connect(g->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { DisponiTitoli(); });
    connect(this, &FinestraLavoro::attivata, this, &SchedaCoperti::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });

    procedura(proc::ModificheInSospeso, [this] { return ModificheInSospeso(); });
    procedura(proc::Applica, [this] { return cmdApplica_Click(); });
    procedura(proc::Elimina, [this] { Delete(); });

    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    ImpostaMesi();
    ImpostaTesti();
    {
        CaricamentoDati caricamento;
        const QDate oggi = QDate::currentDate();
        ui->txtAnno->setText(QString::number(oggi.year()));
        m_anno = oggi.year();
        ui->cboMese->setCurrentIndex(oggi.month() - 1);
        Protetto(QString(), [this] { cboMese_Click(); });
    }
    // The keyboard starts where the selection shows: the first day's first
    // cell, so typed figures never land in the month or the year.
    ui->vaSpread1->setActiveCell(1, 1);
    fuocoIniziale(ui->vaSpread1);
    MenuStampa(true);
}

SchedaCoperti::~SchedaCoperti()
{
    // The grid's signals and the year box's filter reach into the window:
    // they end before its members do, for closing it moves the focus while
    // its children go.
    ui->vaSpread1->disconnect(this);
    ui->txtAnno->removeEventFilter(this);
}

QComboBox* SchedaCoperti::cboMese() const { return ui->cboMese; }
QLineEdit* SchedaCoperti::txtAnno() const { return ui->txtAnno; }
QPushButton* SchedaCoperti::cmdApplica() const { return ui->cmdApplica; }
QPushButton* SchedaCoperti::cmdAnnulla() const { return ui->cmdAnnulla; }
QToolButton* SchedaCoperti::cmdUp() const { return ui->cmdUp; }
QToolButton* SchedaCoperti::cmdDown() const { return ui->cmdDown; }
widgets::CellGrid* SchedaCoperti::vaSpread1() const { return ui->vaSpread1; }
QLabel* SchedaCoperti::lblMedia(int indice) const
{
    return findChild<QLabel*>(QStringLiteral("lblMedia_%1").arg(indice));
}
bool SchedaCoperti::ModificheInSospeso() const { return ui->cmdApplica->isEnabled(); }

// ---------------------------------------------------------------- window

void SchedaCoperti::Form_Activate()
{
    for (int c : {2, 5, 8})
        Passo([c] { shell::ConfiguraTasti_Menu(c); });
    MenuStampa(true);
}

void SchedaCoperti::MenuStampa(bool attivo)
{
    Passo([&] {
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_12"), attivo);
        shell::AbilitaVoceToolbar(QStringLiteral("Stampe"), QStringLiteral("SchedaCop"), attivo);
        if (attivo)
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_12"), TestoMessaggio(336));
        else
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
    });
}

void SchedaCoperti::closeEvent(QCloseEvent* e)
{
    if (!G().UscitaInCorso) {
        if (ModificheInSospeso()) {
            const int r = Messaggio(QStringLiteral("14"), vbTrue);
            if (r == vbCancel || (r == vbYes && !cmdApplica_Click())) {
                // A refused or failed save keeps the window and its edits.
                e->ignore();
                return;
            }
        }
        MenuStampa(false);
    }
    e->accept();
}

void SchedaCoperti::resizeEvent(QResizeEvent* e)
{
    FinestraLavoro::resizeEvent(e);
    QRect b = ui->pnl1_0->geometry();
    b.setWidth(qMax(width() - 2 * kMargine, 640));
    ui->pnl1_0->setGeometry(b);
    ui->cmdApplica->move(b.width() - ui->cmdApplica->width() - 8, ui->cmdApplica->y());
    ui->cmdAnnulla->move(ui->cmdApplica->x() - ui->cmdAnnulla->width() - 4, ui->cmdAnnulla->y());
    widgets::CellGrid* g = ui->vaSpread1;
    const int w = width() - g->x() - kMargine;
    const int h = height() - g->y() - kMargine;
    g->resize(w > 0 ? w : g->width(), h > 0 ? h : g->height());
    DisponiTitoli();
}

void SchedaCoperti::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) {
        ImpostaMesi();
        ImpostaTesti();
    }
}

bool SchedaCoperti::eventFilter(QObject* o, QEvent* e)
{
    // The year box takes the digits only; Backspace and Enter are dropped
    // too (the arrows and Delete still edit it).
    if (o == ui->txtAnno && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).unicode() >= 32 && t.at(0) != QChar(127)) {
            if (!t.at(0).isDigit() || t.at(0).unicode() > '9')
                return true;
        } else if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            return true;
        }
    }
    return FinestraLavoro::eventFilter(o, e);
}

// The texts the window sets itself: the month names, the grid's headings and
// the averages caption, in the language of the moment.
void SchedaCoperti::ImpostaMesi()
{
    const QLocale locale = LocaleLingua(G().Impostazioni.Lingua);
    const QSignalBlocker fermo(ui->cboMese);
    const int indice = ui->cboMese->currentIndex();
    ui->cboMese->clear();
    for (int m = 1; m <= 12; ++m) {
        QString nome = locale.standaloneMonthName(m, QLocale::LongFormat);
        if (!nome.isEmpty())
            nome[0] = nome.at(0).toUpper();
        ui->cboMese->addItem(nome);
    }
    ui->cboMese->setCurrentIndex(indice);
}

void SchedaCoperti::ImpostaTesti()
{
    widgets::CellGrid* g = ui->vaSpread1;
    const QFontMetrics fm(g->font());
    const int carattere = fm.averageCharWidth();
    for (int c = 1; c <= kColonneValori; ++c) {
        const QString titolo = TestoMessaggio(c % 2 ? 391 : 392);
        g->setTextMatrix(0, c, titolo);
        const double caratteri = (c % 2 && c < 15) ? 4.5 : 6;
        g->setColWidth(c, qMax(int(caratteri * carattere) + 12, fm.horizontalAdvance(titolo) + 12));
    }
    g->setTextMatrix(g->Rows() - 1, 0, TestoMessaggio(388));
    lblMedia(0)->setText(TestoMessaggio(321));
    DisponiTitoli();
}

void SchedaCoperti::DisponiTitoli()
{
    widgets::CellGrid* g = ui->vaSpread1;
    const int y = ui->pnl1_0->geometry().bottom() + 4;
    for (int i = 0; i < 8; ++i) {
        auto* l = findChild<QLabel*>(TitoloCoppia(i));
        const int vc = 2 * i;   // view column of grid column 2i+1
        const int x = g->viewport()->mapTo(this, QPoint(g->columnViewportPosition(vc), 0)).x();
        const int w = g->columnWidth(vc) + g->columnWidth(vc + 1);
        l->setGeometry(x, y, w, g->y() - y - 2);
        l->setVisible(x + w > g->viewport()->mapTo(this, QPoint(0, 0)).x() && x < g->x() + g->width());
    }
}

// ---------------------------------------------------------------- grid layout

bool SchedaCoperti::CellaGiorno(int riga, int colonna) const
{
    return riga >= 1 && riga <= m_giorni && colonna >= 1 && colonna <= kColonneServizi;
}

void SchedaCoperti::FormatoGiorno(int riga)
{
    widgets::CellGrid* g = ui->vaSpread1;
    for (int c = 1; c <= kColonneServizi; ++c) {
        g->setCellEditable(riga, c, true);
        g->setCellNumericOnly(riga, c, true);
        g->setCellMaxLength(riga, c, c % 2 ? kCifrePrimo : kCifreSecondo);
        g->setCellAlignment(riga, c, Qt::AlignRight | Qt::AlignVCenter);
        g->setCellBackColor(riga, c, kBianco);
    }
    for (int c = 15; c <= kColonneValori; ++c)
        FormatoSolaLettura(riga, c);
}

void SchedaCoperti::FormatoSolaLettura(int riga, int colonna)
{
    widgets::CellGrid* g = ui->vaSpread1;
    g->setCellEditable(riga, colonna, false);
    g->setCellNumericOnly(riga, colonna, false);
    g->setCellMaxLength(riga, colonna, 0);
    g->setCellAlignment(riga, colonna, Qt::AlignRight | Qt::AlignVCenter);
    g->setCellBackColor(riga, colonna, kGiallo);
}

void SchedaCoperti::ImpostaGriglia()
{
    if (ui->cboMese->currentIndex() < 0)
        return;
    // No year in the box: an empty month of the shortest February.
    const int anno = AnnoDaTesto(ui->txtAnno->text()).value_or(1);
    m_giorni = GiorniDelMese(anno, ui->cboMese->currentIndex() + 1);
    widgets::CellGrid* g = ui->vaSpread1;
    g->setEventsEnabled(false);
    if (g->Row() > m_giorni + 1)
        g->setActiveCell(1, 1);
    g->setRows(m_giorni + 2);
    for (int c = 1; c <= kColonneValori; ++c)
        g->setTextMatrix(0, c, TestoMessaggio(c % 2 ? 391 : 392));
    const int ultima = m_giorni + 1;
    for (int r = kRigheProgettate + 1; r <= ultima; ++r) {
        if (r == ultima) {
            g->setTextMatrix(r, 0, TestoMessaggio(388));
            for (int c = 1; c <= kColonneValori; ++c)
                FormatoSolaLettura(r, c);
        } else {
            g->setTextMatrix(r, 0, QString::number(r));
            FormatoGiorno(r);
        }
    }
    g->setEventsEnabled(true);
}

// ---------------------------------------------------------------- load and figures

void SchedaCoperti::CaricaDati()
{
    widgets::CellGrid* g = ui->vaSpread1;
    const int ultima = m_giorni + 1;
    g->ClearCells(1, 1, ultima, kColonneValori);
    // The month loaded belongs to the year in the box, when it holds one;
    // without one nothing is read and the month shows empty.
    m_anno = AnnoDaTesto(ui->txtAnno->text());
    if (m_anno && m_meseCorrente >= 0) {
        const MeseCoperti m = m_archivio.CaricaMese(*m_anno, m_meseCorrente + 1, m_giorni);
        for (int d = 1; d <= m_giorni; ++d)
            for (int c = 1; c <= kColonneValori; ++c)
                if (!m.giorni[d - 1][c - 1].isEmpty())
                    g->setTextMatrix(d, c, m.giorni[d - 1][c - 1]);
        if (m.haMedie) {
            lblMedia(0)->setText(TestoMessaggio(321));
            lblMedia(2)->setText(m.giorniContati);
            lblMedia(1)->setText(m.media1);
            lblMedia(3)->setText(m.media2);
        }
    }
    if (!m_elaborazione)
        AggiornaTotali();
}

void SchedaCoperti::AggiornaTotali()
{
    if (m_elaborazione)
        return;
    m_elaborazione = true;
    widgets::CellGrid* g = ui->vaSpread1;
    QVector<QStringList> righe;
    righe.reserve(m_giorni);
    for (int r = 1; r <= m_giorni; ++r) {
        QStringList riga;
        riga.reserve(kColonneServizi);
        for (int c = 1; c <= kColonneServizi; ++c)
            riga << g->TextMatrix(r, c);
        righe << riga;
    }
    const TotaliCoperti t = CalcolaTotali(righe);
    for (int r = 1; r <= m_giorni; ++r) {
        g->setTextMatrix(r, 15, FormatoCella(t.totaliGiorno[r - 1][0]));
        g->setTextMatrix(r, 16, FormatoCella(t.totaliGiorno[r - 1][1]));
    }
    for (int c = 1; c <= kColonneValori; ++c)
        g->setTextMatrix(m_giorni + 1, c, FormatoCella(t.totaliMese[c - 1]));
    lblMedia(0)->setText(TestoMessaggio(321));
    lblMedia(2)->setText(t.etichettaGiorni);
    lblMedia(1)->setText(t.etichettaMedia1);
    lblMedia(3)->setText(t.etichettaMedia2);
    m_elaborazione = false;
}

// ---------------------------------------------------------------- save

bool SchedaCoperti::cmdApplica_Click()
{
    return SalvaDati();
}

QString SchedaCoperti::NomeColonna(int colonna) const
{
    const int coppia = (colonna - 1) / 2;
    const auto* servizio = coppia >= 0 && coppia < 8 ? findChild<QLabel*>(TitoloCoppia(coppia)) : nullptr;
    const QString figura = ui->vaSpread1->TextMatrix(0, colonna).trimmed();
    return servizio ? servizio->text().trimmed() + QStringLiteral(" - ") + figura : figura;
}

bool SchedaCoperti::SalvaDati()
{
    if (!m_anno || m_meseCorrente < 0) {
        // Without a year the month has no place in the store: nothing is
        // written and the edits stay.
        if (widgets::outlives(this, [] { MostraBox(TestoMessaggio(791), 48); }))
            ui->txtAnno->setFocus();
        return false;
    }
    widgets::CellGrid* g = ui->vaSpread1;
    // a figure that is no whole count, or one no column holds, is refused
    // naming its column before anything is stored; the edits stay
    if (CelleNumero* celle = CelleNumero::di(g); celle && !celle->controlla())
        return false;
    DatiMeseCoperti dati;
    for (int r = 1; r <= m_giorni; ++r) {
        QStringList riga;
        for (int c = 1; c <= kColonneValori; ++c)
            riga << g->TextMatrix(r, c);
        dati.giorni << riga;
    }
    for (int c = 1; c <= kColonneValori; ++c)
        dati.totali << g->TextMatrix(m_giorni + 1, c);
    dati.giorniContati = lblMedia(2)->text();
    dati.media1 = lblMedia(1)->text();
    dati.media2 = lblMedia(3)->text();

    m_elaborazione = true;
    const bool salvato = Protetto(QStringLiteral("#049"), [&] {
        Clessidra clessidra;
        m_archivio.SalvaMese(*m_anno, m_meseCorrente + 1, dati);
    });
    m_elaborazione = false;
    if (salvato)
        AbilitaPulsanti(false);
    return salvato;
}

void SchedaCoperti::Delete()
{
    // the sheet closed while the question was open is left as it went
    int risposta = vbNo;
    if (!widgets::outlives(this, [&] { risposta = Messaggio(QStringLiteral("49"), vbTrue); }) || risposta != vbYes)
        return;
    ui->vaSpread1->ClearCells(1, 1, m_giorni + 1, kColonneValori);
    AggiornaTotali();
    SegnaModificato();
}

void SchedaCoperti::cmdAnnulla_Click()
{
    m_elaborazione = true;
    struct Fine {
        bool& f;
        ~Fine() { f = false; }
    } fine{m_elaborazione};
    CaricaDati();
    AbilitaPulsanti(false);
}

void SchedaCoperti::SegnaModificato() { AbilitaPulsanti(true); }

void SchedaCoperti::AbilitaPulsanti(bool abilita)
{
    ui->cmdApplica->setEnabled(abilita);
    ui->cmdAnnulla->setEnabled(abilita);
}

// ---------------------------------------------------------------- month and year

bool SchedaCoperti::cboMese_Click()
{
    const int nuovo = ui->cboMese->currentIndex();
    bool salvati = true;
    const bool aperta = widgets::outlives(this, [&] { salvati = !ModificheInSospeso() || SalvaDati(); });
    if (!salvati) {
        // closed while the refusal was open: nothing of it is touched
        if (!aperta)
            return false;
        // The month left keeps its edits on screen.
        const QSignalBlocker fermo(ui->cboMese);
        ui->cboMese->setCurrentIndex(m_meseCorrente);
        return false;
    }
    m_meseCorrente = nuovo;
    Clessidra clessidra;
    ImpostaGriglia();
    CaricaDati();
    return true;
}

void SchedaCoperti::txtAnno_Change()
{
    if (!G().DatiCaricati)
        return;
    bool salvati = true;
    const bool aperta = widgets::outlives(this, [&] { salvati = !ModificheInSospeso() || SalvaDati(); });
    if (!salvati) {
        if (!aperta)
            return;
        // Not stored under the year it was loaded for: the box shows that
        // year again and the edits stay.
        CaricamentoDati caricamento;
        const QSignalBlocker fermo(ui->txtAnno);
        ui->txtAnno->setText(m_anno ? QString::number(*m_anno) : QString());
        return;
    }
    Clessidra clessidra;
    ImpostaGriglia();
    CaricaDati();
}

void SchedaCoperti::cmdUp_Click()
{
    if (ModificheInSospeso() && !SalvaDati())
        return;
    const std::optional<int> anno = AnnoDaTesto(ui->txtAnno->text());
    if (anno && *anno < 9999)
        ui->txtAnno->setText(QString::number(*anno + 1));
}

void SchedaCoperti::cmdDown_Click()
{
    if (ModificheInSospeso() && !SalvaDati())
        return;
    const std::optional<int> anno = AnnoDaTesto(ui->txtAnno->text());
    if (anno && *anno > 0)
        ui->txtAnno->setText(QString::number(*anno - 1));
}

// ---------------------------------------------------------------- editing

void SchedaCoperti::vaSpread1_LeaveCell(int riga, int colonna, int, int, bool*)
{
    if (CellaGiorno(riga, colonna)) {
        widgets::CellGrid* g = ui->vaSpread1;
        // a figure shows grouped; a text that is no count of the column is
        // kept as typed, for the save to refuse it by name
        const CelleNumero* celle = CelleNumero::di(g);
        const StatoNumero stato = celle ? celle->stato(riga, colonna) : StatoNumero::Valida;
        if (stato == StatoNumero::Valida || stato == StatoNumero::Vuota)
            g->setTextMatrix(riga, colonna, FormatoCella(ValoreCella(g->TextMatrix(riga, colonna))));
    }
    AggiornaTotali();
}

void SchedaCoperti::vaSpread1_KeyPress(int* tasto)
{
    widgets::CellGrid* g = ui->vaSpread1;
    const bool cella = CellaGiorno(g->Row(), g->Col());
    switch (*tasto) {
    case 9:
    case 13:
        return;
    case 8:
        if (cella && !g->Text().isEmpty())
            SegnaModificato();
        return;
    default:
        if (*tasto >= '0' && *tasto <= '9') {
            if (cella)
                SegnaModificato();
            return;
        }
        // covers and takings are counted whole: a separator would make the
        // figure another one ("12,5" going in as 125), so it is refused
        // with the word every box of whole numbers gives
        // (the cell as it was before the entry refused: the next keys
        // replace it, never add to the digits typed before the separator)
        if (cella && (*tasto == ',' || *tasto == '.')) {
            CelleNumero* celle = CelleNumero::di(g);
            if (celle)
                celle->ripristina();
            MostraRifiutoSeparatore(g, 960, celle ? celle->nome(g->Row(), g->Col()) : QString());
        }
        *tasto = 0;
    }
}

void SchedaCoperti::vaSpread1_KeyDown(int tasto, Qt::KeyboardModifiers)
{
    widgets::CellGrid* g = ui->vaSpread1;
    if (tasto != Qt::Key_Delete || !CellaGiorno(g->Row(), g->Col()))
        return;
    g->setText(QString());
    SegnaModificato();
}

} // namespace sheets
