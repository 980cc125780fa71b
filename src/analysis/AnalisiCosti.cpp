#include "analysis/AnalisiCosti.h"
#include "ui_AnalisiCosti.h"

#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "services/LimiteColonna.h"
#include "services/ChiaveRecord.h"
#include "services/CasellaNumero.h"
#include "services/CelleNumero.h"
#include "services/CaricamentoDati.h"
#include "services/ComboArchivio.h"
#include "services/BoxDopoEvento.h"
#include "services/Clessidra.h"
#include "services/Colori.h"
#include "services/DoruVazePredefinito.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Grafica.h"
#include "services/Impostazioni.h"
#include "services/Input.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// Colours as the Windows values held them (&H00BBGGRR).
QColor rgb(quint32 v) { return ColoreDaRgb(v); }
const QColor kGrigio = rgb(0xC0C0C0);
const QColor kCalcolato = rgb(0xE0E0E0);
const QColor kBianco = rgb(0xFFFFFF);
const QColor kGiallo = rgb(0x00FFFF);

constexpr int kLarghezzaProgetto = 11610;   // the window's designed width, twips

// The turnover box holds the largest figure its rule takes as the window
// writes it ("999.999.999,00"): a longer text could only be a figure beyond
// the range, typed past the digits a figure keeps exactly.
int CaratteriFatturato()
{
    static const int n = int(TestoFatturato(RegolaFatturato().massimo - 0.01).size());
    return n;
}

// A turnover the window writes (loaded, emptied, formatted): whole, even
// one stored beyond what the box lets the cook type.
void ScriviFatturato(QLineEdit* box, const QString& testo)
{
    box->setMaxLength(std::max(CaratteriFatturato(), int(testo.size())));
    if (box->text() != testo)
        box->setText(testo);
}

// The properties by which a toolbar button keeps its caption row and Italian text.
constexpr const char* kRigaTesto = "rigaTesto";
constexpr const char* kTestoItaliano = "testoItaliano";

struct ColoriSezione {
    QColor testoBanda, sfondoBanda, totale, totaleColonna2;
};
// Each section's colours, dark enough for its totals to read on the grid's
// grey and for white letters on its heading bar.
ColoriSezione coloriSezione(int sezione)
{
    if (sezione >= 1 && sezione <= 3) {
        const QColor c = ColoriSezioneAnalisi[sezione - 1];
        return {kBianco, c, c, c};
    }
    const QColor verde = ColoriSezioneAnalisi[3];
    return {rgb(0x000000), ColoreBandaVerdeAnalisi, verde, verde};
}

// The cells the computation writes: they take the computed colour.
const QList<QPair<int, int>> kCelleCalcolate{{1, 1},  {7, 1},  {16, 2}, {19, 1}, {20, 1}, {32, 2},
                                             {35, 1}, {36, 1}, {64, 2}, {67, 1}, {68, 1}, {76, 2}};

QFont fontCella(const QFont& base, const QString& famiglia, double punti, bool grassetto, bool sottolineato)
{
    QFont f = base;
    if (!famiglia.isEmpty()) {
        f.setFamily(famiglia);
        f.setStyleHint(QFont::TypeWriter);
    }
    if (punti > 0)
        f.setPointSizeF(punti);
    f.setBold(grassetto);
    f.setUnderline(sottolineato);
    return f;
}

void sfondoEtichetta(QLabel* l, const QColor& sfondo, const QColor& testo)
{
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, sfondo);
    p.setColor(QPalette::WindowText, testo);
    l->setPalette(p);
}

void coloreTesto(QLabel* l, const QColor& testo)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, testo);
    l->setPalette(p);
}

} // namespace

// ================================================================ load

AnalisiCosti::AnalisiCosti(QWidget* parent)
    : FinestraLavoro(QStringLiteral("AnalisiCosti"), QStringLiteral("ANALISICOSTI"), parent)
    , ui(std::make_unique<Ui::AnalisiCosti>())
{
    ui->setupUi(this);

    // the toolbar, the list of analyses on it and the hidden list of numbers
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setGeometry(0, 0, width(), 390 / TwipsPerPixel);
    m_toolbar->setIconSize(QSize(20, 20));
    m_lista = new widgets::CodedCombo(m_toolbar);
    m_lista->setObjectName(QStringLiteral("CmbListaAnalisi"));
    ElencoDigitabile(m_lista);
    m_lista->setFixedWidth(6135 / TwipsPerPixel);
    m_filler = m_toolbar->addWidget(m_lista);
    QStyle* st = style();
    // A button's text (the bar's overflow menu shows it) is its tip's caption
    // row, the row of its place on the bar.
    auto tasto = [&](const QString& chiave, const QString& suggerimento, QStyle::StandardPixmap icona) {
        const QString riga = QStringLiteral("AnalisiCosti.Toolbar1.%1.T").arg(m_toolbar->actions().size() + 1);
        QAction* a = m_toolbar->addAction(st->standardIcon(icona), TestoLingua(riga, suggerimento).trimmed());
        a->setObjectName(chiave);
        a->setProperty(kRigaTesto, riga);
        a->setProperty(kTestoItaliano, suggerimento);
        a->setToolTip(suggerimento);
        connect(a, &QAction::triggered, this, [this, chiave] { Toolbar1_ButtonClick(chiave); });
        return a;
    };
    tasto(QStringLiteral("Nuovo"), QStringLiteral(" Nuovo "), QStyle::SP_FileIcon);
    tasto(QStringLiteral("Salva"), QStringLiteral(" Salva "), QStyle::SP_DialogSaveButton);
    tasto(QStringLiteral("Undo"), QStringLiteral(" Annulla "), QStyle::SP_BrowserReload);
    tasto(QStringLiteral("Elimina"), QStringLiteral(" Elimina "), QStyle::SP_TrashIcon);
    m_toolbar->addSeparator();
    tasto(QStringLiteral("DoruVaze"), QStringLiteral(" Imposta food cost predefinito "),
          QStyle::SP_DialogApplyButton);
    // Every command is reached by keys: Tab goes from the list through the
    // toolbar's buttons (Space or Enter presses the one with the focus) on
    // to the description; a button switched off is passed over.
    QWidget* precedente = m_lista;
    for (QAction* a : m_toolbar->actions()) {
        auto* pulsante = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(a));
        if (!pulsante)
            continue;
        pulsante->setObjectName(QStringLiteral("Toolbar1_") + a->objectName());
        pulsante->setFocusPolicy(Qt::TabFocus);
        pulsante->installEventFilter(this);
        setTabOrder(precedente, pulsante);
        precedente = pulsante;
    }
    setTabOrder(precedente, txt1(0));
    m_numeri = new widgets::CodedCombo(this);
    m_numeri->setObjectName(QStringLiteral("Combo1"));
    m_numeri->setEditable(true);
    m_numeri->setInsertPolicy(QComboBox::NoInsert);
    m_numeri->hide();

    connect(m_lista, &widgets::CodedCombo::Click, this, &AnalisiCosti::CmbListaAnalisi_Click);
    connect(m_lista, &QComboBox::editTextChanged, this, [this] { CmbListaAnalisi_Change(); });
    connect(m_lista, &widgets::CodedCombo::DropDown, this, &AnalisiCosti::CmbListaAnalisi_DropDown);
    m_lista->installEventFilter(this);
    if (m_lista->lineEdit())
        m_lista->lineEdit()->installEventFilter(this);

    for (int i = 0; i < 2; ++i) {
        connect(txt1(i), &QLineEdit::textChanged, this, [this, i] { txt1_Change(i); });
        txt1(i)->installEventFilter(this);
    }
    // the description fits its column; the turnover is typed as digits
    txt1(0)->setMaxLength(LunghezzaColonna(QStringLiteral("AnalisiCosti"), QStringLiteral("Descrizione"), 100));
    // the turnover is a number box: no letter, no chord, named when refused
    CasellaNumero::installa(txt1(1), RegolaFatturato(), [this] { return Label1(10)->text(); });
    ScriviFatturato(txt1(1), QString());

    widgets::CellGrid* g = Grid1();
    // The amounts are figures of their own kind: signed, whole, read one
    // way, named by their row's caption when refused.
    CelleNumero::installa(
        g,
        [](int riga, int colonna) -> std::optional<RegolaNumero> {
            if (colonna != 1 || !CellaModificabile(colonna, riga))
                return std::nullopt;
            return RegolaImporto();
        },
        [this](int riga, int) {
            const QString didascalia = m_foglio.cella(riga, 0).trimmed();
            return didascalia.isEmpty() ? TestoMessaggio(979).arg(riga + 1) : didascalia;
        });
    connect(g, &widgets::CellGrid::EnterCell, this, &AnalisiCosti::Grid1_EnterCell);
    connect(g, &widgets::CellGrid::LeaveCell, this,
            [this](int r, int c, int, int, bool*) { Grid1_LeaveCell(r, c); });
    connect(g, &widgets::CellGrid::KeyPress, this, &AnalisiCosti::Grid1_KeyPress);
    g->installEventFilter(this);
    connect(g, &widgets::CellGrid::KeyDown, this, [this](int k, Qt::KeyboardModifiers) { Grid1_KeyDown(k); });
    connect(g, &widgets::CellGrid::GotFocus, this, &AnalisiCosti::Grid1_GotFocus);
    connect(g, &widgets::CellGrid::LostFocus, this, &AnalisiCosti::Grid1_LostFocus);

    connect(cmdApplica(), &QPushButton::clicked, this, &AnalisiCosti::cmdApplica_Click);
    connect(cmdAnnulla(), &QPushButton::clicked, this, &AnalisiCosti::cmdAnnulla_Click);
    connect(cmdReset(), &QPushButton::clicked, this, &AnalisiCosti::cmdReset_Click);
    connect(this, &FinestraLavoro::attivata, this, &AnalisiCosti::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });

    // what other windows and the main window's print reach by name
    procedura(QStringLiteral("ControllaDati"), [this] { return ControllaDati(); });
    procedura(QStringLiteral("Toolbar1_ButtonClick"),
              [this](const QVariantList& a) { Toolbar1_ButtonClick(a.value(0).toString()); });
    procedura(QStringLiteral("SalvaDatiReport"), [this] { return SalvaDatiReport(); });
    procedura(QStringLiteral("Combo1"), [this] { return TestoCombo1(); });
    procedura(QStringLiteral("SalvaAttivo"), [this] { return SalvaAttivo(); });
    procedura(QStringLiteral("IncollaCella"), [this](const QVariantList& a) {
        return Grid1()->hasFocus() && IncollaCella(a.value(0).toString());
    });

    Form_Load();
}

AnalisiCosti::~AnalisiCosti()
{
    // The grid's and the list's signals and the boxes' filters reach into
    // the window: they end before its members do, for deleting the window
    // moves the focus out of its grid while its children go.
    Grid1()->disconnect(this);
    m_lista->disconnect(this);
    for (QObject* o : {static_cast<QObject*>(m_lista), static_cast<QObject*>(m_lista->lineEdit()),
                       static_cast<QObject*>(txt1(0)), static_cast<QObject*>(txt1(1))})
        if (o)
            o->removeEventFilter(this);
    for (QToolButton* b : m_toolbar->findChildren<QToolButton*>())
        b->removeEventFilter(this);
}

void AnalisiCosti::Form_Load()
{
    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    m_arryCelle.clear();
    CaricamentoDati caricamento;

    // the designed look: a small font, so the summary's captions fit their
    // places, and the colours of the window and its summary
    QFont piccolo = font();
    piccolo.setPointSizeF(8);
    setFont(piccolo);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColoreFondoAnalisi);
    setPalette(p);
    for (int i : {9, 10, 12})
        coloreTesto(Label1(i), kBianco);
    coloreTesto(Label1(11), ColoreCiano);
    coloreTesto(Label1(20), ColoreFuoco);
    sfondoEtichetta(Label2(5), kCalcolato, Qt::black);
    sfondoEtichetta(Label2(4), rgb(0xFFFF00), Qt::black);
    sfondoEtichetta(Label2(14), rgb(0xC0FFFF), Qt::black);
    const QColor* livelli = ColoriSezioneAnalisi;
    const QList<QList<int>> didascalie{{1, 0}, {2}, {3}, {4, 14, 13}};
    for (int i = 0; i < 4; ++i) {
        for (int n : didascalie[i])
            sfondoEtichetta(Label1(n), kBianco, livelli[i]);
        // the captions beside the figures: on white, as the section's name
        sfondoEtichetta(findChild<QLabel*>(QStringLiteral("Label3_%1").arg(i)), kBianco, livelli[i]);
        sfondoEtichetta(findChild<QLabel*>(QStringLiteral("Label3_%1").arg(4 + i)), kBianco, livelli[i]);
        const QColor sfondo = i == 3 ? ColoreBandaVerdeAnalisi : livelli[i];
        const QColor testo = i == 3 ? QColor(Qt::black) : QColor(Qt::white);
        for (int n : {i, 6 + i, 10 + i})
            sfondoEtichetta(Label2(n), sfondo, testo);
        auto* pannello = findChild<QFrame*>(QStringLiteral("SSPanel1_%1").arg(i));
        pannello->setAutoFillBackground(true);
        QPalette pp = pannello->palette();
        pp.setColor(QPalette::Window, kCalcolato);
        pannello->setPalette(pp);
        for (QLabel* l : pannello->findChildren<QLabel*>())
            coloreTesto(l, livelli[i]);
    }
    QPalette pl = ui->Line1->palette();
    pl.setColor(QPalette::WindowText, rgb(0xFFFF00));
    ui->Line1->setPalette(pl);
    ui->Line1->setLineWidth(2);
    DisponiRiepilogo();

    try {
        const QVector<VoceAnalisi> voci = archivio().Elenco();
        {
            QScopedValueRollback<bool> occupato(m_elaborazioneInCorso, true);
            ImpostaGriglia();
            m_numeri->setEditText(QStringLiteral("0"));
            CaricaListaAnalisi(voci);
            Abilita_Disab(false, kGrigio);
            ColoreSfondo(m_lista, kBianco);
            m_arryCelle = CostruisciArryCelle();
        }
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#001"), e);
        QScopedValueRollback<bool> occupato(m_elaborazioneInCorso, true);
        ImpostaGriglia();
        m_arryCelle = CostruisciArryCelle();
        Abilita_Disab(false, kGrigio);
    }
    for (int c : {1, 4, 6, 8, 10})
        ConfiguraTasti(c);
    cmdApplica()->setEnabled(false);
    cmdAnnulla()->setEnabled(false);
    AggiornaAnalisi();
    MenuStampa(true);
}

void AnalisiCosti::Form_Activate()
{
    Passo([] { shell::ConfiguraTasti_Menu(2); });
    Passo([] { shell::ConfiguraTasti_Menu(4); });
    Passo([] { shell::ConfiguraTasti_Menu(8); });
    MenuStampa(true);
}

void AnalisiCosti::MenuStampa(bool attiva)
{
    Passo([&] {
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_05"), attiva);
        shell::AbilitaVoceToolbar(QStringLiteral("Stampe"), QStringLiteral("AnalisiVaze"), attiva);
        if (attiva)
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_05"), TestoMessaggio(338));
        else
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
    });
}

ArchivioAnalisi AnalisiCosti::archivio() const
{
    return ArchivioAnalisi(G().WS, G().DB);
}

// ================================================================ controls

widgets::CellGrid* AnalisiCosti::Grid1() const { return ui->Grid1; }
QLineEdit* AnalisiCosti::txt1(int i) const { return i == 0 ? ui->txt1_0 : ui->txt1_1; }
QLabel* AnalisiCosti::Label1(int i) const { return findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i)); }
QLabel* AnalisiCosti::Label2(int i) const { return findChild<QLabel*>(QStringLiteral("Label2_%1").arg(i)); }
QPushButton* AnalisiCosti::cmdApplica() const { return ui->cmdApplica; }
QPushButton* AnalisiCosti::cmdAnnulla() const { return ui->cmdAnnulla; }
QPushButton* AnalisiCosti::cmdReset() const { return ui->cmdReset; }
QAction* AnalisiCosti::Tasto(const QString& chiave) const { return m_toolbar->findChild<QAction*>(chiave); }
QString AnalisiCosti::TestoCombo1() const { return m_numeri->currentText(); }
bool AnalisiCosti::SalvaAttivo() const { return Tasto(QStringLiteral("Salva"))->isEnabled(); }
bool AnalisiCosti::ModificheInSospeso() const { return SalvaAttivo() || cmdApplica()->isEnabled(); }

void AnalisiCosti::Delete()
{
    CaricamentoDati caricamento;
    txt1(0)->clear();
    ScriviFatturato(txt1(1), QString());
}

void AnalisiCosti::Abilita_Disab(bool abilita, const QColor& colore)
{
    txt1(0)->setEnabled(abilita);
    ColoreSfondo(txt1(0), colore);
    sfondoEtichetta(Label2(5), colore == kGrigio ? kGrigio : kCalcolato, Qt::black);
    Grid1()->setEnabled(abilita);
}

void AnalisiCosti::ConfiguraTasti(int codice)
{
    static const char* const chiavi[] = {"Nuovo", "Elimina", "Salva", "Undo", "DoruVaze"};
    if (codice >= 1 && codice <= 10) {
        if (QAction* a = Tasto(QString::fromLatin1(chiavi[(codice - 1) / 2])))
            a->setEnabled(codice % 2 == 1);
    }
    m_toolbar->update();
}

bool AnalisiCosti::ControllaDati()
{
    if (!txt1(0)->text().trimmed().isEmpty())
        return true;
    Messaggio(QStringLiteral("002") + TestoMessaggio(785));
    if (txt1(0)->isEnabled())
        txt1(0)->setFocus();
    return false;
}

// ================================================================ sheet

void AnalisiCosti::ImpostaGriglia()
{
    widgets::CellGrid* g = Grid1();
    g->setEventsEnabled(false);
    g->setRows(kRighe);
    g->setCols(kColonne);
    g->setFixedRows(0);
    g->setFixedCols(0);
    g->setColWidth(0, 5400 / TwipsPerPixel);
    g->setColWidth(1, 1750 / TwipsPerPixel);
    g->setColWidth(2, 2125 / TwipsPerPixel);
    // the current cell shows by its colour and focus frame, not as a selection
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->clearSelection();   // a cell selected before would show in the locked sheet's grey
    g->setStyleSheet(QStringLiteral("QTableView { gridline-color: #404040; }"));
    // the locked sheet (before Nuovo) keeps its captions readable on the grey
    TestoDisabilitatoLeggibile(g);
    const QFont base = g->font();
    const QFont courier = fontCella(base, QStringLiteral("Courier New"), 8, false, false);
    for (int r = 0; r < kRighe; ++r) {
        g->setRowHeight(r, r == 16 || r == 32 || r == 64 || r == 76 ? 24 : 18);
        for (int c = 0; c < kColonne; ++c) {
            g->setCellBackColor(r, c, kGrigio);
            g->setCellAlignment(r, c, c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        }
        const DescrizioneRiga d = Riga(r);
        const ColoriSezione col = coloriSezione(d.sezione);
        switch (d.tipo) {
        case TipoRiga::Intestazione:
            for (int c = 0; c < kColonne; ++c) {
                g->setCellForeColor(r, c, col.testoBanda);
                g->setCellBackColor(r, c, col.sfondoBanda);
                g->setCellFont(r, c, fontCella(base, QString(), 0, true, true));
            }
            g->setCellAlignment(r, 0, Qt::AlignCenter);
            break;
        case TipoRiga::Subtotale:
        case TipoRiga::Riporto:
            g->setCellFont(r, 0, fontCella(base, QString(), 0, true, false));
            g->setCellFont(r, 1, fontCella(base, QString(), 0, true, false));
            g->setCellFont(r, 2, courier);
            break;
        case TipoRiga::Voce:
        case TipoRiga::VocePersonale:
            if (d.grassetto) {
                g->setCellFont(r, 0, fontCella(base, QString(), 0, true, false));
                g->setCellFont(r, 1, fontCella(base, QString(), 0, true, false));
            }
            g->setCellFont(r, 2, courier);
            break;
        case TipoRiga::TotaleSezione:
            g->setCellForeColor(r, 0, col.totale);
            g->setCellFont(r, 0, fontCella(base, QString(), 12, true, false));
            g->setCellForeColor(r, 2, col.totaleColonna2);
            g->setCellFont(r, 2, fontCella(base, QString(), 12, true, false));
            break;
        case TipoRiga::Vuota:
            break;
        }
    }
    for (int r = 0; r < kRighe; ++r)
        for (int c = 0; c < kColonne; ++c)
            m_foglio.cella(r, c).clear();
    didascalieFisse();
    disegnaFoglio();
    g->setActiveCell(0, 0);
    g->setEventsEnabled(true);
}

// Captions of the fixed rows and the heading of the percentage column, in
// the current language.
void AnalisiCosti::didascalieFisse()
{
    for (int r = 0; r < kRighe; ++r) {
        const DescrizioneRiga d = Riga(r);
        if (d.voce > 0)
            scriviCella(r, 0, DidascaliaRiga(r));
        if (d.tipo == TipoRiga::Intestazione)
            scriviCella(r, 2, TestoMessaggio(287));
    }
}

void AnalisiCosti::scriviCella(int riga, int colonna, const QString& testo)
{
    m_foglio.cella(riga, colonna) = testo;
    if (Grid1()->TextMatrix(riga, colonna) != testo)
        Grid1()->setTextMatrix(riga, colonna, testo);
}

void AnalisiCosti::disegnaFoglio()
{
    widgets::CellGrid* g = Grid1();
    for (int r = 0; r < kRighe; ++r)
        for (int c = 0; c < kColonne; ++c)
            if (g->TextMatrix(r, c) != m_foglio.cella(r, c))
                g->setTextMatrix(r, c, m_foglio.cella(r, c));
    etichette();
}

void AnalisiCosti::etichette()
{
    for (int i = 0; i < kEtichette; ++i)
        Label2(i)->setText(m_foglio.etichetta(i));
}

void AnalisiCosti::coloraCelle(const QColor& input, const QColor& calcolate)
{
    widgets::CellGrid* g = Grid1();
    for (const Cella& c : m_arryCelle)
        g->setCellBackColor(c.Riga, c.Colonna, input);
    for (const auto& [r, c] : kCelleCalcolate)
        g->setCellBackColor(r, c, calcolate);
    g->setCellForeColor(76, 2, rgb(0x00C000));
}

void AnalisiCosti::AggiornaAnalisi()
{
    if (m_elaborazioneInCorso)
        return;
    QScopedValueRollback<bool> occupato(m_elaborazioneInCorso, true);
    m_foglio.AggiornaAnalisi(txt1(1)->text());
    disegnaFoglio();
    ConfiguraTasti(m_foglio.DoruVazeAttivo ? 9 : 10);
}

// modo 2: the stored analysis progr (the zero sheet when it has no rows);
// 1: the zero sheet of a new analysis; 3: the empty grey sheet. False when
// the stored analysis could not be read: the screen is left as it was.
bool AnalisiCosti::CaricaAnalisi(int modo, qint64 progr)
{
    if (modo == 2) {
        AnalisiSalvata a;
        try {
            a = archivio().Leggi(progr);
        } catch (const std::exception& e) {
            ErroreCritico(QStringLiteral("#002"), e);
            return false;
        }
        mostraAnalisi(a);
        return true;
    }
    QScopedValueRollback<bool> caricata(m_analisiCaricata, false);
    CaricamentoDati caricamento;
    Delete();
    m_foglio.Azzera(modo == 3 ? 3 : 1);
    if (modo == 3)
        coloraCelle(kGrigio, kGrigio);
    else
        coloraCelle(kBianco, kCalcolato);
    disegnaFoglio();
    Grid1()->setEventsEnabled(false);
    Grid1()->setActiveCell(1, 1);
    Grid1()->setEventsEnabled(true);
    return true;
}

void AnalisiCosti::mostraAnalisi(const AnalisiSalvata& a)
{
    {
        QScopedValueRollback<bool> caricata(m_analisiCaricata, false);
        QScopedValueRollback<bool> occupato(m_elaborazioneInCorso, true);
        CaricamentoDati caricamento;
        MettiNelFoglio(m_foglio, a);
        txt1(0)->setText(a.descrizione);
        ScriviFatturato(txt1(1), a.fatturato);
        if (a.trovata)
            m_progrCorrente = a.progr;
        coloraCelle(kBianco, kCalcolato);
        disegnaFoglio();
        Grid1()->setEventsEnabled(false);
        Grid1()->setActiveCell(1, 1);
        Grid1()->setEventsEnabled(true);
    }
    if (a.trovata)
        AggiornaAnalisi();
}

// Undo and Annulla: the analysis as stored, the zero sheet for a new one.
void AnalisiCosti::ricarica()
{
    if (m_analisiEsistente) {
        if (!CaricaAnalisi(2, m_progrCorrente))
            return;
    } else {
        QScopedValueRollback<bool> occupato(m_elaborazioneInCorso, true);
        CaricaAnalisi(1, 0);
    }
    AggiornaAnalisi();
    cmdApplica()->setEnabled(false);
    cmdAnnulla()->setEnabled(false);
    ConfiguraTasti(6);
    ConfiguraTasti(8);
    ConfiguraTasti(DoruVazeDaEtichetta(Label2(4)->text()) ? 9 : 10);
}

// ================================================================ lists

void AnalisiCosti::CaricaListaAnalisi(const QVector<VoceAnalisi>& voci)
{
    QScopedValueRollback<bool> zitto(m_listaInSilenzio, true);
    for (const VoceAnalisi& v : voci) {
        m_numeri->AddItem(v.chiave);
        m_lista->AddItem(v.descrizione);
    }
}

// After a save: a new analysis joins both lists and becomes their selected
// entry; the entry of the analysis shows its description as stored.
void AnalisiCosti::AggiornaCombo(qint64 progr, bool nuova)
{
    QScopedValueRollback<bool> zitto(m_listaInSilenzio, true);
    const QString testo = txt1(0)->text();
    if (nuova) {
        m_numeri->AddItem(QString::number(progr));
        m_lista->AddItem(testo);
        m_indiceLista = m_lista->ListCount() - 1;
    }
    if (m_indiceLista >= 0 && m_indiceLista < m_lista->ListCount()) {
        m_lista->RemoveItem(m_indiceLista);
        m_lista->InsertItem(m_indiceLista, testo);
        m_lista->setCurrentIndex(m_indiceLista);
        m_numeri->setCurrentIndex(m_indiceLista);
    }
    m_lista->setEditText(testo);
    m_numeri->setEditText(QString::number(progr));
}

// The list shows the analysis on screen again (after a pick that was
// cancelled or whose save was refused).
void AnalisiCosti::ripristinaLista()
{
    QScopedValueRollback<bool> zitto(m_listaInSilenzio, true);
    if (m_analisiEsistente && m_indiceLista >= 0 && m_indiceLista < m_lista->ListCount()) {
        m_lista->setCurrentIndex(m_indiceLista);
        m_lista->setEditText(txt1(0)->text());
    } else {
        m_lista->setCurrentIndex(-1);
        m_lista->setEditText(m_analisiEsistente ? txt1(0)->text() : QString());
    }
}

// Pending edits before the screen changes to another analysis: question
// 14. True when the screen may change (stored, or dropped with No).
bool AnalisiCosti::chiediSalvataggio()
{
    if (!ModificheInSospeso())
        return true;
    const int r = Messaggio(QStringLiteral("014"), vbTrue);
    if (r == vbCancel)
        return false;
    if (r == vbYes)
        return Salva();
    return true;
}

void AnalisiCosti::CmbListaAnalisi_Click()
{
    if (m_listaInSilenzio)
        return;
    const int i = m_lista->ListIndex();
    if (i < 0)
        return;
    if (!chiediSalvataggio()) {
        ripristinaLista();
        return;
    }
    // a save just made may have moved the selection to its own entry
    {
        QScopedValueRollback<bool> zitto(m_listaInSilenzio, true);
        m_lista->setCurrentIndex(i);
    }
    // a number another tool stored that the program cannot hold is named
    const std::optional<qint64> scelta = ChiaveDaAprire(m_numeri->List(i));
    if (!scelta) {
        ripristinaLista();
        return;
    }
    const qint64 progr = *scelta;
    AnalisiSalvata a;
    try {
        a = archivio().Leggi(progr);
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#003"), e);
        ripristinaLista();
        return;
    }
    MostraStato(QStringLiteral("200"), true);
    ConfiguraTasti(10);
    Abilita_Disab(true, kBianco);
    {
        QScopedValueRollback<bool> zitto(m_listaInSilenzio, true);
        m_numeri->setCurrentIndex(i);
        m_numeri->setEditText(QString::number(progr));
    }
    m_progrCorrente = progr;
    if (a.trovata) {
        mostraAnalisi(a);
    } else {
        // an analysis deleted elsewhere: the zero sheet, as a new one
        QScopedValueRollback<bool> occupato(m_elaborazioneInCorso, true);
        CaricaAnalisi(1, 0);
    }
    ConfiguraTasti(DoruVazeDaEtichetta(Label2(4)->text()) ? 9 : 10);
    for (int c : {3, 6, 8})
        ConfiguraTasti(c);
    cmdApplica()->setEnabled(false);
    cmdAnnulla()->setEnabled(false);
    m_analisiEsistente = true;
    m_indiceLista = i;
    MostraStato(QString(), false);
    if (txt1(0)->isEnabled() && isVisible())
        txt1(0)->setFocus();
}

void AnalisiCosti::CmbListaAnalisi_Change()
{
    if (m_listaInSilenzio)
        return;
    m_ricaricaLista = true;
    if (!m_lista->currentText().isEmpty())
        return;
    // the text emptied: no analysis on screen (pending edits first)
    if (!chiediSalvataggio()) {
        ripristinaLista();
        return;
    }
    {
        // a save just made put the analysis's entry back in the list
        QScopedValueRollback<bool> zitto(m_listaInSilenzio, true);
        m_lista->setCurrentIndex(-1);
        m_lista->setEditText(QString());
    }
    senzaAnalisi();
}

// The state without an analysis: the empty grey sheet, input off, only
// Nuovo on.
void AnalisiCosti::senzaAnalisi()
{
    {
        QScopedValueRollback<bool> occupato(m_elaborazioneInCorso, true);
        CaricaAnalisi(3, 0);
    }
    m_analisiEsistente = false;
    for (int c : {6, 4, 8, 10})
        ConfiguraTasti(c);
    cmdApplica()->setEnabled(false);
    cmdAnnulla()->setEnabled(false);
    Abilita_Disab(false, kGrigio);
}

void AnalisiCosti::CmbListaAnalisi_DropDown()
{
    if (!m_ricaricaLista)
        return;
    const QString t = m_lista->currentText().trimmed();
    Clessidra clessidra;
    QVector<VoceAnalisi> voci;
    try {
        voci = archivio().Elenco(t);
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#004"), e);
        return;
    }
    {
        QScopedValueRollback<bool> zitto(m_listaInSilenzio, true);
        m_numeri->Clear();
        m_lista->Clear();
        m_lista->setEditText(t);
        CaricaListaAnalisi(voci);
        m_lista->setCurrentIndex(-1);
        m_lista->setEditText(t);
        // the analysis on screen keeps its place in the refilled lists
        m_indiceLista = -1;
        for (int i = 0; i < voci.size(); ++i)
            if (m_analisiEsistente && voci[i].progr == m_progrCorrente)
                m_indiceLista = i;
        m_numeri->setEditText(m_progrCorrente > 0 ? QString::number(m_progrCorrente) : QStringLiteral("0"));
    }
    m_ricaricaLista = false;
}

// ================================================================ boxes

void AnalisiCosti::txt1_Change(int)
{
    if (!G().DatiCaricati)
        return;
    ConfiguraTasti(5);
    ConfiguraTasti(7);
}

void AnalisiCosti::lasciaFatturato()
{
    const EsitoFatturato e = m_foglio.LasciaFatturato(txt1(1)->text());
    // a figure beyond the range keeps the digits typed, for the save to
    // refuse it by the box's name
    if (txt1(1)->text() != e.testo && e.testo.size() <= txt1(1)->maxLength())
        txt1(1)->setText(e.testo);
    m_foglio.etichetta(4) = e.doruVaze;
    m_foglio.etichetta(5) = e.utile;
    m_foglio.etichetta(14) = e.beverage;
    etichette();
    // the command that makes this food cost the default follows the label
    // it reads, as after the computation: a turnover typed last offers it
    ConfiguraTasti(DoruVazeDaEtichetta(e.doruVaze) ? 9 : 10);
}

bool AnalisiCosti::eventFilter(QObject* o, QEvent* e)
{
    if (o == Grid1() && e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) {
        // Ctrl+V is the sheet's paste, before the menu's shortcut
        e->accept();
        return true;
    }
    if (o == Grid1() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Paste)) {
            if (const QString testo = QGuiApplication::clipboard()->text(); !testo.isEmpty())
                IncollaCella(testo);
            return true;
        }
        if (k->key() == Qt::Key_Backtab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            cellaPrecedente();
            return true;
        }
        return FinestraLavoro::eventFilter(o, e);
    }
    if (auto* pulsante = qobject_cast<QToolButton*>(o); pulsante && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && pulsante->defaultAction()) {
            pulsante->defaultAction()->trigger();
            return true;
        }
        return false;
    }
    const int indice = o == txt1(0) ? 0 : o == txt1(1) ? 1 : -1;
    if (indice >= 0) {
        auto* box = txt1(indice);
        if (e->type() == QEvent::FocusIn) {
            EvidenziaCampo(box, true);
        } else if (e->type() == QEvent::FocusOut) {
            EvidenziaCampo(box, false);
            if (indice == 1)
                lasciaFatturato();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            if (indice == 1 && !k->text().isEmpty()) {
                const int c = k->key() == Qt::Key_Backspace ? 8 : k->text().at(0).unicode();
                if (c < 32 && c != 8)
                    return false;   // editing keys (Ctrl+A, Delete) keep their meaning
                QString resto = box->text();
                if (box->hasSelectedText())
                    resto.remove(box->selectionStart(), box->selectedText().size());
                const int preso = TastoFatturato(resto, c);
                if (preso == 0)
                    return true;
                if (preso != c) {
                    box->insert(QString(QChar(preso)));
                    return true;
                }
            }
        }
    } else if (o == m_lista || (m_lista && o == m_lista->lineEdit())) {
        if (e->type() == QEvent::FocusIn)
            ColoreSfondo(m_lista, kGiallo);
        else if (e->type() == QEvent::FocusOut)
            ColoreSfondo(m_lista, kBianco);
    }
    return FinestraLavoro::eventFilter(o, e);
}

// ================================================================ grid


void AnalisiCosti::Grid1_EnterCell()
{
    if (!m_analisiCaricata)
        return;
    widgets::CellGrid* g = Grid1();
    const int r = g->Row(), c = g->Col();
    if (!CellaModificabile(c, r))
        return;
    g->setCellBackColor(r, c, kGiallo);
    if (c == 1 && !m_foglio.cella(r, 1).trimmed().isEmpty())
        scriviCella(r, 1, FormatoDigitazione(m_foglio.cella(r, 1)));
}

void AnalisiCosti::Grid1_LeaveCell(int r, int c)
{
    if (m_analisiCaricata && CellaModificabile(c, r)) {
        Grid1()->setCellBackColor(r, c, kBianco);
        if (c == 1 && !m_foglio.cella(r, 1).trimmed().isEmpty())
            scriviCella(r, 1, FormatoRaggruppato(m_foglio.cella(r, 1)));
    }
    if (c == 1)
        AggiornaAnalisi();
}

void AnalisiCosti::Grid1_GotFocus()
{
    widgets::CellGrid* g = Grid1();
    if (CellaModificabile(g->Col(), g->Row()))
        g->setCellBackColor(g->Row(), g->Col(), kGiallo);
}

void AnalisiCosti::Grid1_LostFocus()
{
    widgets::CellGrid* g = Grid1();
    if (CellaModificabile(g->Col(), g->Row()))
        g->setCellBackColor(g->Row(), g->Col(), kBianco);
    AggiornaAnalisi();
}

void AnalisiCosti::Grid1_KeyDown(int codice)
{
    widgets::CellGrid* g = Grid1();
    if (codice != Qt::Key_Delete || !CellaModificabile(g->Col(), g->Row()))
        return;
    scriviCella(g->Row(), g->Col(), QString());
    ConfiguraTasti(7);
    ConfiguraTasti(5);
}

void AnalisiCosti::Grid1_KeyPress(int* k)
{
    widgets::CellGrid* g = Grid1();
    const int r = g->Row(), c = g->Col();
    const int tasto = *k;
    *k = 0;
    // Tab on a cell that takes nothing (the sheet entered on a heading): on
    // to the next amount, or out of the sheet past the last one.
    if (tasto == 9 && !CellaModificabile(c, r)) {
        for (const Cella& x : std::as_const(m_arryCelle))
            if (x.Riga > r || (x.Riga == r && x.Colonna > c)) {
                g->setActiveCell(x.Riga, x.Colonna);
                cellaInVista();
                return;
            }
        g->leaveGrid(true);
        return;
    }
    CelleNumero* celle = CelleNumero::di(g);
    // the first key after a refusal replaces the figure given back
    const bool sostituisci = celle && celle->sostituisci() && tasto != 13 && tasto != 9;
    const QString prima = m_foglio.cella(r, c);
    const EsitoTasto e = TastoCella(c, r, sostituisci ? QString() : prima, tasto);
    if (e.messaggio) {
        // the cell as it was before the entry refused, not the digits typed
        // before the refusal for the next keys to add to
        if (celle) {
            celle->ripristina([this](int riga, int colonna, const QString& testo) {
                if (testo != m_foglio.cella(riga, colonna))
                    scriviCella(riga, colonna, testo);
            });
        }
        MostraRifiutoSeparatore(g, e.messaggio, celle ? celle->nome(r, c) : QString());
        return;
    }
    if (e.oltreLunghezza > 0) {
        // a key past what the cell holds is said, never dropped without a
        // word; an amount is given back as it was before the entry, a
        // caption keeps what was typed
        const QString nome = celle ? celle->nome(r, 1) : QString();
        const QString parole =
            c == 1 ? TestoMessaggio(MsgOltreCasella).arg(nome, QString::number(e.oltreLunghezza), e.oltre)
                   : TestoMessaggio(MsgDidascaliaPiena).arg(r + 1).arg(e.oltreLunghezza);
        if (c == 1 && celle) {
            celle->ripristina([this](int riga, int colonna, const QString& testo) {
                if (testo != m_foglio.cella(riga, colonna))
                    scriviCella(riga, colonna, testo);
            });
        }
        BoxDallaCasella(g, [parole] { MostraBox(parole, 48); });
        return;
    }
    if (e.avanza) {
        // Tab from the last amount leaves the sheet for the next control
        // (Enter goes round to the first amount)
        if (tasto == 9 && !m_arryCelle.isEmpty() && TrovaCellaInArry(m_arryCelle, c, r) == m_arryCelle.size() - 1) {
            g->leaveGrid(true);
            return;
        }
        cellaSuccessiva();
        return;
    }
    if (e.testo == prima)
        return;
    scriviCella(r, c, e.testo);
    ConfiguraTasti(5);
    ConfiguraTasti(7);
}

bool AnalisiCosti::IncollaCella(const QString& testo)
{
    widgets::CellGrid* g = Grid1();
    const int r = g->Row(), c = g->Col();
    if (!CellaModificabile(c, r))
        return false;
    const QString prima = m_foglio.cella(r, c);
    QString nuovo;
    if (c == 0) {
        // a caption takes what its keys take, up to the first line's end
        for (QChar ch : testo) {
            if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
                break;
            const EsitoTasto e = TastoCella(c, r, nuovo, ch.unicode());
            if (!e.messaggio)
                nuovo = e.testo;
        }
    } else {
        CelleNumero* celle = CelleNumero::di(g);
        const QString nome = celle ? celle->nome(r, c) : QString();
        const QString t = testo.trimmed();
        const RegolaNumero regola = RegolaImporto();
        const StatoNumero stato = StatoTesto(t, regola);
        if (stato != StatoNumero::Valida) {
            // a fraction in an amount of whole units is named as such
            RegolaNumero conDecimali = regola;
            conDecimali.decimali = true;
            const QString parole = stato == StatoNumero::Malformata && StatoTesto(t, conDecimali) != StatoNumero::Malformata
                                       ? RifiutoSeparatore(960, nome)
                                       : MessaggioRifiuto(nome, t.isEmpty() ? testo : t, regola);
            BoxDallaCasella(g, [parole] { MostraBox(parole, 48); });
            return true;
        }
        nuovo = QString::number(static_cast<qlonglong>(*NumeroDigitato(t)));
    }
    if (nuovo != prima) {
        scriviCella(r, c, nuovo);
        ConfiguraTasti(5);
        ConfiguraTasti(7);
    }
    return true;
}

void AnalisiCosti::cellaSuccessiva()
{
    widgets::CellGrid* g = Grid1();
    if (m_arryCelle.isEmpty())
        return;
    m_indiceCella = TrovaCellaInArry(m_arryCelle, g->Col(), g->Row());
    if (m_indiceCella == m_arryCelle.size() - 1)
        m_indiceCella = -1;
    const Cella prossima = m_arryCelle[m_indiceCella + 1];
    g->setActiveCell(prossima.Riga, prossima.Colonna);
    cellaInVista();
}

// Shift+Tab: the amount before, and from the first one the control before
// the sheet.
void AnalisiCosti::cellaPrecedente()
{
    widgets::CellGrid* g = Grid1();
    const int r = g->Row(), c = g->Col();
    int i = TrovaCellaInArry(m_arryCelle, c, r);
    if (i < 0) {
        // a cell that takes nothing: the amounts before it
        i = 0;
        while (i < m_arryCelle.size()
               && (m_arryCelle[i].Riga < r || (m_arryCelle[i].Riga == r && m_arryCelle[i].Colonna < c)))
            ++i;
    }
    if (i <= 0) {
        g->leaveGrid(false);
        return;
    }
    const Cella prima = m_arryCelle[i - 1];
    g->setActiveCell(prima.Riga, prima.Colonna);
    cellaInVista();
}

void AnalisiCosti::cellaInVista()
{
    widgets::CellGrid* g = Grid1();
    // keep the new row in view; at least one row always fits
    const int altezza = g->height() * TwipsPerPixel;
    const int visibili = std::max(1, int((altezza - 95) / 240) - 1);
    const int riga = g->Row();
    if (riga - g->TopRow() + 1 >= visibili)
        g->setTopRow(std::max(0, riga - visibili + 1));
    else if (riga < g->TopRow())
        g->setTopRow(riga);
}

// ================================================================ commands

void AnalisiCosti::Toolbar1_ButtonClick(const QString& chiave)
{
    if (chiave == QLatin1String("Nuovo"))
        Nuovo();
    else if (chiave == QLatin1String("Salva"))
        Salva();
    else if (chiave == QLatin1String("Elimina"))
        Elimina();
    else if (chiave == QLatin1String("Undo"))
        Undo();
    else if (chiave == QLatin1String("DoruVaze"))
        ImpostaDoruVaze();
}

TestiReport AnalisiCosti::testiReport() const
{
    TestiReport t;
    t.descrizione = txt1(0)->text();
    // the turnover as it is stored and shown again once loaded ("0,01" for
    // a ",01" still being typed); a text the save refuses stays as typed
    const QString fatturato = txt1(1)->text();
    const double cifra = FatturatoDaSalvare(fatturato);
    t.fatturato = StatoTesto(fatturato, RegolaFatturato()) == StatoNumero::Valida && cifra != 0
                      ? TestoFatturato(cifra)
                      : fatturato;
    t.titoloFatturato = Label1(10)->text();
    t.titoloUtile = Label1(12)->text();
    t.titoloDoruVaze = Label1(11)->text();
    t.titoloBeverage = Label1(20)->text();
    t.costoPrimo = TestoMessaggio(781);
    t.costoProduzione = TestoMessaggio(782);
    t.costoComplessivo = TestoMessaggio(783);
    t.costoEconomico = TestoMessaggio(784);
    for (int i = 0; i < 4; ++i)
        t.spiegazioni[i] = Label1(5 + i)->text();
    return t;
}

bool AnalisiCosti::Salva()
{
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return false;
    if (!ControllaDati())
        return false;
    // a turnover or an amount that is no figure, or none a sheet holds, is
    // refused by name before anything is stored; the edits stay
    if (!CasellaNumero::ControllaCaselle(this) || !CelleNumero::di(Grid1())->controlla())
        return false;
    const QString descrizione = txt1(0)->text();
    qint64 n = 0;
    bool doppia = false;
    const bool salvato = Protetto(QStringLiteral("#005"), [&] {
        // a new analysis may not take the description of a stored one
        if (!m_analisiEsistente && archivio().DescrizioneEsistente(descrizione)) {
            doppia = true;
            return;
        }
        // the totals as the user sees them once the cell being typed is left
        AggiornaAnalisi();
        Clessidra clessidra;
        n = archivio().Salva(m_analisiEsistente ? m_progrCorrente : 0, m_foglio, descrizione, txt1(1)->text(),
                             RigheReport(m_foglio, testiReport()));
    });
    if (doppia) {
        MostraBox(TestoMessaggio(99) + QLatin1Char('\n') + TestoMessaggio(788), 48);
        return false;
    }
    if (!salvato || n <= 0)
        return false;
    // Salva goes off before the lists change, so no question comes twice
    ConfiguraTasti(6);
    const bool nuova = !m_analisiEsistente;
    m_progrCorrente = n;
    m_analisiEsistente = true;
    AggiornaCombo(n, nuova);
    m_ricaricaLista = false;
    for (int c : {3, 6, 8})
        ConfiguraTasti(c);
    cmdApplica()->setEnabled(false);
    cmdAnnulla()->setEnabled(false);
    return true;
}

bool AnalisiCosti::SalvaDatiReport()
{
    if (!m_analisiEsistente || m_progrCorrente <= 0)
        return false;
    // unsaved changes on screen: the rows of the last save are the stored
    // analysis, and they stay as they are
    if (ModificheInSospeso())
        return true;
    return Protetto(QStringLiteral("#006"), [&] {
        QScopedValueRollback<bool> occupato(m_elaborazioneInCorso, true);
        archivio().SalvaReport(m_progrCorrente, RigheReport(m_foglio, testiReport()));
    });
}

void AnalisiCosti::Nuovo()
{
    if (!chiediSalvataggio()) {
        ripristinaLista();
        return;
    }
    MostraStato(QStringLiteral("201"), true);
    Abilita_Disab(true, kBianco);
    {
        QScopedValueRollback<bool> occupato(m_elaborazioneInCorso, true);
        CaricaAnalisi(1, 0);
    }
    Delete();
    ConfiguraTasti(6);
    ConfiguraTasti(4);
    cmdApplica()->setEnabled(false);
    cmdAnnulla()->setEnabled(false);
    {
        QScopedValueRollback<bool> zitto(m_listaInSilenzio, true);
        m_lista->setCurrentIndex(-1);
        m_lista->setEditText(QString());
    }
    m_analisiEsistente = false;
    if (txt1(0)->hasFocus())
        EvidenziaCampo(txt1(0), true);
    if (isVisible())
        txt1(0)->setFocus();
    MostraStato(QString(), false);
}

void AnalisiCosti::Elimina()
{
    if (!m_analisiEsistente || m_progrCorrente <= 0)
        return;
    if (Messaggio(QStringLiteral("098"), vbTrue) != vbYes)
        return;
    if (!Protetto(QStringLiteral("#007"), [&] { archivio().Elimina(m_progrCorrente); }))
        return;
    Delete();
    {
        QScopedValueRollback<bool> zitto(m_listaInSilenzio, true);
        if (m_indiceLista >= 0 && m_indiceLista < m_lista->ListCount()) {
            m_lista->RemoveItem(m_indiceLista);
            m_numeri->RemoveItem(m_indiceLista);
        }
        m_lista->setCurrentIndex(-1);
        m_lista->setEditText(QString());
        m_numeri->setCurrentIndex(-1);
        m_numeri->setEditText(QStringLiteral("0"));
    }
    m_indiceLista = -1;
    m_progrCorrente = 0;
    m_ricaricaLista = true;
    senzaAnalisi();
}

void AnalisiCosti::Undo()
{
    ricarica();
}

void AnalisiCosti::ImpostaDoruVaze()
{
    // The food cost on screen, as its label reads. Only a figure the
    // configuration's box would take becomes the default: one beyond it (a
    // turnover of cents against costs of thousands) is refused in words
    // before the question, and nothing is written.
    double valore = 0;
    if (!Protetto(QStringLiteral("#008"), [&] { valore = vb::CDbl(Label2(4)->text()); }))
        return;
    if (const std::optional<QString> rifiuto = RifiutoDoruVazePredefinito(valore)) {
        MostraBox(*rifiuto, 48);
        return;
    }
    const QPointer<AnalisiCosti> finestra(this);
    if (Messaggio(QStringLiteral("026"), vbTrue) != vbYes || !finestra)
        return;
    Protetto(QStringLiteral("#008"), [&] {
        // the one writer of the default holds its rule too
        if (const std::optional<QString> rifiuto = ImpostaDoruVazePredefinito(valore); rifiuto && !rifiuto->isEmpty())
            MostraBox(*rifiuto, 48);
    });
}

void AnalisiCosti::cmdApplica_Click()
{
    Salva();
}

void AnalisiCosti::cmdAnnulla_Click()
{
    ricarica();
}

void AnalisiCosti::cmdReset_Click()
{
    if (Messaggio(QStringLiteral("036"), vbTrue) == vbNo)
        return;
    {
        QScopedValueRollback<bool> occupato(m_elaborazioneInCorso, true);
        CaricaAnalisi(1, 0);
    }
    cmdApplica()->setEnabled(true);
    cmdAnnulla()->setEnabled(true);
}

// ================================================================ life cycle

void AnalisiCosti::showEvent(QShowEvent* e)
{
    FinestraLavoro::showEvent(e);
    if (m_posizionata)
        return;
    m_posizionata = true;
    // position and size only: the window state is not kept
    const PosizioneFinestra& p = G().Impostazioni.Analisi;
    QWidget* cornice = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    // A placement off the screen, or of a size no screen has, is not used.
    const QRect memorizzata = GeometriaMemorizzata(p, AreaLavoro(cornice));
    if (!memorizzata.isEmpty())
        cornice->setGeometry(memorizzata);
}

void AnalisiCosti::salvaPosizione()
{
    Passo([this] {
        QWidget* cornice = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        PosizioneFinestra p = G().Impostazioni.Analisi;
        p.Top = cornice->y() * TwipsPerPixel;
        p.Left = cornice->x() * TwipsPerPixel;
        p.Height = cornice->height() * TwipsPerPixel;
        p.Width = cornice->width() * TwipsPerPixel;
        ScriviPosizioneFinestra(QStringLiteral("ANALISI"), p);
    });
}

void AnalisiCosti::closeEvent(QCloseEvent* e)
{
    // The question comes also while the program exits: Cancel, or a save
    // refused or failed, keeps the window open and the program running.
    if (SalvaAttivo()) {
        const int r = Messaggio(QStringLiteral("014"), vbTrue);
        if (r == vbCancel || (r == vbYes && !Salva())) {
            e->ignore();
            return;
        }
    }
    salvaPosizione();
    if (cmdApplica()->isEnabled()) {
        const int r = Messaggio(QStringLiteral("014"), vbTrue);
        if (r == vbCancel || (r == vbYes && !Salva())) {
            e->ignore();
            return;
        }
    }
    MenuStampa(false);
    e->accept();
}

void AnalisiCosti::resizeEvent(QResizeEvent* e)
{
    FinestraLavoro::resizeEvent(e);
    const int larghezza = width() * TwipsPerPixel + (kLarghezzaProgetto - 11490);
    const int extra = larghezza - kLarghezzaProgetto;
    m_toolbar->setGeometry(0, 0, width(), m_toolbar->sizeHint().height());
    // the list widens with the window; narrower than designed it keeps a
    // usable width
    m_lista->setFixedWidth(std::max(120, (extra + 6350) / TwipsPerPixel - 15));
    auto twips = [](double v) { return std::max(20, int(std::nearbyint(v)) / TwipsPerPixel); };
    Grid1()->setColWidth(0, twips(extra / 3.0 + 5400));
    Grid1()->setColWidth(1, twips(extra / 3.0 + 1750));
    Grid1()->setColWidth(2, twips(extra / 3.0 + 2125));
    // the sheet and the buttons follow the window's edges
    const int dx = width() - 11490 / TwipsPerPixel;
    const int dy = height() - 7245 / TwipsPerPixel;
    Grid1()->resize(std::max(200, 9615 / TwipsPerPixel + dx), std::max(60, 3015 / TwipsPerPixel + dy));
    const int xb = Grid1()->geometry().right() + 3;
    cmdApplica()->move(xb, cmdApplica()->y());
    cmdAnnulla()->move(xb, cmdAnnulla()->y());
    cmdReset()->move(xb, cmdReset()->y());
}

// The summary's columns take the width their captions need in the language
// in use: the explanations, the captions beside the figures, then the
// figures; the window widens when they need it.
void AnalisiCosti::DisponiRiepilogo()
{
    const QFontMetrics fm(font());
    const auto didascalia = [this](int n) { return findChild<QLabel*>(QStringLiteral("Label3_%1").arg(n)); };
    const auto pannello = [this](int i) { return findChild<QFrame*>(QStringLiteral("SSPanel1_%1").arg(i)); };
    int largoPannello = 332, largoDidascalia = 76;
    for (int i = 0; i < 4; ++i) {
        for (QLabel* l : pannello(i)->findChildren<QLabel*>())
            largoPannello = std::max(largoPannello, fm.horizontalAdvance(l->text()) + 8);
        for (int n : {i, 4 + i})
            largoDidascalia = std::max(largoDidascalia, fm.horizontalAdvance(didascalia(n)->text()) + 6);
    }
    const int xPannello = 144;
    const int xDidascalia = xPannello + largoPannello + 4;
    const int xCifra = xDidascalia + largoDidascalia;
    const int xTotale = xCifra + 76;
    for (int i = 0; i < 4; ++i) {
        QFrame* p = pannello(i);
        p->setGeometry(xPannello, p->y(), largoPannello, p->height());
        for (QLabel* l : p->findChildren<QLabel*>())
            l->setGeometry(2, l->y(), largoPannello - 4, l->height());
        for (int n : {i, 4 + i})
            didascalia(n)->setGeometry(xDidascalia, didascalia(n)->y(), largoDidascalia, didascalia(n)->height());
        Label2(10 + i)->move(xCifra, Label2(10 + i)->y());
        Label2(6 + i)->move(xCifra, Label2(6 + i)->y());
        Label2(i)->move(xTotale, Label2(i)->y());
    }
    const int destra = xTotale + Label2(0)->width();
    ui->Line1->resize(std::max(756, destra - 4), ui->Line1->height());
    setMinimumWidth(destra + 5);
    if (width() < destra + 5)
        resize(destra + 5, height());
}

void AnalisiCosti::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) {
        // after the captions are written in the new language
        QTimer::singleShot(0, this, [this] { DisponiRiepilogo(); });
        // captions written by code follow the language
        QScopedValueRollback<bool> caricata(m_analisiCaricata, false);
        didascalieFisse();
        for (QAction* a : m_toolbar->actions())
            if (const QVariant riga = a->property(kRigaTesto); riga.isValid())
                a->setText(TestoLingua(riga.toString(), a->property(kTestoItaliano).toString()).trimmed());
        if (isActiveWindow())
            MenuStampa(true);
    }
}

} // namespace analysis
