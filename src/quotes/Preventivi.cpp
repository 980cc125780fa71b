#include "quotes/Preventivi.h"
#include "services/LimiteColonna.h"
#include "services/Lingua.h"
#include "ui_Preventivi.h"

#include "platform/widgets/GuardedDialog.h"
#include "quotes/SelMenu.h"

#include "services/AlberoDettaglio.h"
#include "services/CaricamentoDati.h"
#include "services/ChiaveRecord.h"
#include "services/CasellaNumero.h"
#include "services/Colonne.h"
#include "services/Digitazione.h"
#include "services/Divisore.h"
#include "services/FiguraCalcolata.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Impostazioni.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "services/StatoMessaggio.h"
#include "shell/Main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>

namespace quotes {

namespace {

const QString kRadice = QStringLiteral("Radice");
const QString kIns = QStringLiteral("~INS~");
const QString kUpd = QStringLiteral("~UPD~");
const QColor kGrigio(192, 192, 192);
const QColor kBianco(255, 255, 255);

// While code fills the card, its change events are no edits: the shared
// guard, and the window's own flag for the events that come before it.
class Caricamento {
public:
    explicit Caricamento(bool& flag) : m_flag(flag, true) {}
private:
    CaricamentoDati m_dati;
    QScopedValueRollback<bool> m_flag;
};

bool importiNascosti()
{
    return G().Impostazioni.Nascondi != 0;
}

} // namespace

// ================================================================ load

Preventivi::Preventivi(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Preventivi"), QStringLiteral("PREVENTIVI"), parent)
    , ui(std::make_unique<Ui::Preventivi>())
{
    ui->setupUi(this);
    for (int i = 0; i < kCampi; ++i) {
        QLineEdit* t = txt1(i);
        Q_ASSERT(t);
        t->setProperty("Tag", QString::fromLatin1(ColonnePreventivo()[i]));
        connect(t, &QLineEdit::textChanged, this, [this, i] { txt1_Change(i); });
        t->installEventFilter(this);
        // A figure's partner follows the keys that typed into it, never a Tab
        // or an arrow released in it.
        Digitazione::osserva(t, [this, i] { Protetto(QString(), [&] { txt1_KeyUp(i); }); });
    }
    // The figures are number boxes named by the caption beside them: the VAT
    // rate in whole percent, the shares up to 100, the amounts in the base
    // currency's decimals (as they are stored). The markup and the extra
    // costs have a share and an amount on one row: each box is named by the
    // row's caption and the unit after it ("Ricarico %", "Ricarico Eur").
    {
        static const int didascalie[] = {0, 1, 2, 3, 4, 4, 5, 5, 6};
        static const char* const unita[] = {nullptr, nullptr, nullptr, nullptr, "Label1_0",
                                            "Label1_2", "Label1_1", "Label1_3", nullptr};
        auto nome = [this](int i) {
            return [this, i] {
                auto* l = findChild<QLabel*>(QStringLiteral("pnl1_%1").arg(didascalie[i]));
                QString testo = l ? l->text().trimmed() : QString();
                if (auto* u = unita[i] ? findChild<QLabel*>(QLatin1String(unita[i])) : nullptr)
                    testo += QLatin1Char(' ') + u->text().trimmed();
                return testo;
            };
        };
        // one rule a box, which the cross-update holds its partners to too
        for (int i = 2; i <= 8; ++i)
            CasellaNumero::installa(txt1(i), *RegolaCampo(i), nome(i));
    }

    // The figures' boxes and the date keep room for their values, also when
    // the tree takes the width a long name asks.
    for (int i = 2; i < kCampi; ++i) {
        QLineEdit* t = txt1(i);
        const QFontMetrics fm = t->fontMetrics();
        t->setMinimumWidth(qMax(fm.horizontalAdvance(QStringLiteral("000.000,00")),
                                fm.horizontalAdvance(QStringLiteral("00/00/0000")))
                           + t->textMargins().left() + t->textMargins().right() + 4 * t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t) + 4);
    }

    widgets::KeyedList* l = ui->ListView1;
    // The menu's lines take the height the card leaves, never fewer than
    // six rows in sight.
    ui->grigliaDettaglio->setRowStretch(4, 1);
    // The panels nested in the card add no margins of their own: at the
    // frame's first size, under the toolbar, the card and its six rows fit.
    ui->colonnaPrincipale->setContentsMargins(0, 0, 0, 0);
    ui->colonnaSecondario->setContentsMargins(0, 0, 0, 0);
    ui->colonnaSecondario->setStretchFactor(ui->grigliaDettaglio, 1);
    ui->spazioSotto->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    ui->colonnaSecondario->invalidate();
    l->setMinimumHeight(l->header()->sizeHint().height() + 6 * (l->fontMetrics().height() + 4)
                        + 2 * l->frameWidth());
    l->AddColumn(QStringLiteral("Portate"), 260);
    l->AddColumn(QStringLiteral("Coperti"), 70, Qt::AlignRight);
    l->AddColumn(QStringLiteral("Gr."), 40, Qt::AlignCenter);
    l->AddColumn(QStringLiteral("Costo Unitario"), 100, Qt::AlignRight);
    l->AddColumn(QStringLiteral("Totale"), 100, Qt::AlignRight);
    // The course takes what the figures leave: every column in sight.
    colonne::Riempi(l, 0, l->fontMetrics().horizontalAdvance(QStringLiteral("Antipasti misti")));
    connect(l, &widgets::KeyedList::ItemClick, this, &Preventivi::ListView1_ItemClick);

    m_albero = new AlberoDettaglio(ui->TreeView1, {[this] { return ui->cmdApplica->isEnabled(); },
                                                   [this] { return SavePreventivi(); }}, this);
    connect(m_albero, &AlberoDettaglio::nodoScelto, this, &Preventivi::TreeView1_NodeClick);
    connect(m_albero, &AlberoDettaglio::nodoEspanso, this, &Preventivi::TreeView1_Expand);
    QStyle* st = style();
    ui->TreeView1->AddImage(kRadice, st->standardIcon(QStyle::SP_FileDialogNewFolder));
    ui->TreeView1->AddImage(QStringLiteral("TipoPrev"), st->standardIcon(QStyle::SP_FileIcon));
    ui->TreeView1->AddImage(QStringLiteral("TipoPrevSel"), st->standardIcon(QStyle::SP_DialogApplyButton));
    ui->TreeView1->AddImage(QStringLiteral("Prev"), st->standardIcon(QStyle::SP_FileIcon));
    ui->TreeView1->AddImage(QStringLiteral("PrevSel"), st->standardIcon(QStyle::SP_FileLinkIcon));

    m_tmrIns = new QTimer(this);
    m_tmrIns->setObjectName(QStringLiteral("TmrIns"));
    m_tmrIns->setSingleShot(true);
    m_tmrIns->setInterval(500);
    connect(m_tmrIns, &QTimer::timeout, this, &Preventivi::fuocoNome);
    m_tmrSplit = new QTimer(this);
    m_tmrSplit->setSingleShot(true);
    m_tmrSplit->setInterval(300);
    connect(m_tmrSplit, &QTimer::timeout, this, &Preventivi::salvaBarra);
    connect(ui->imgSplit, &QSplitter::splitterMoved, m_tmrSplit, qOverload<>(&QTimer::start));
    connect(ui->imgSplit, &QSplitter::splitterMoved, this, [this] { m_divisoreMosso = true; });
    // A long menu name goes on to a second line rather than out of sight.
    ui->pnlMenu->setWordWrap(true);

    connect(ui->chk1, &QCheckBox::toggled, this, &Preventivi::modificato);
    connect(ui->cmdMenu, &QPushButton::clicked, this, &Preventivi::cmdMenu_Click);
    connect(ui->cmdApplica, &QPushButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(this, &FinestraLavoro::attivata, this, &Preventivi::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });

    procedura(proc::Apri, [this](const QVariantList& a) { return ApriPreventivi(a.value(0).toString()); });
    procedura(proc::Nuovo, [this] { Nuovo(); });
    procedura(proc::Copia, [this] { SavePreventivi(); });
    procedura(proc::Elimina, [this] { Delete(); });
    procedura(proc::ModificheInSospeso, [this] { return ui->cmdApplica->isEnabled(); });
    procedura(proc::Applica, [this] { return cmdApplica_Click(); });
    procedura(proc::CaricaLista, [this](const QVariantList& a) { CaricaLista(a.value(0).toString()); });
    procedura(proc::Calcoli, [this] { Calcoli(); });
    procedura(proc::RicettaSelezionata, [this] { return m_ricettaSelezionata; });
    installaMeccanicaInput();
    MeccanicaInput::impostaColoreNormale(ui->chk1, QColor(0, 192, 192));

    Form_Load();
}

Preventivi::~Preventivi()
{
    Digitazione::ferma(this);
}

QLineEdit* Preventivi::txt1(int i) const { return findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i)); }
QLabel* Preventivi::lblPnl(int i) const { return findChild<QLabel*>(QStringLiteral("lblPnl_%1").arg(i)); }
QLabel* Preventivi::lblMenu() const { return ui->lblMenu; }
QLabel* Preventivi::lblTotCop() const { return ui->lblTotCop; }
QLabel* Preventivi::lblMenuTsave() const { return ui->lblMenuTsave; }
QLabel* Preventivi::lblMenuDsave() const { return ui->lblMenuDsave; }
QLabel* Preventivi::lblMenuTload() const { return ui->lblMenuTload; }
QLabel* Preventivi::pnlMenu() const { return ui->pnlMenu; }
QCheckBox* Preventivi::chk1() const { return ui->chk1; }
QPushButton* Preventivi::cmdMenu() const { return ui->cmdMenu; }
QPushButton* Preventivi::cmdApplica() const { return ui->cmdApplica; }
QPushButton* Preventivi::cmdAnnulla() const { return ui->cmdAnnulla; }
widgets::KeyedTree* Preventivi::TreeView1() const { return ui->TreeView1; }
widgets::KeyedList* Preventivi::ListView1() const { return ui->ListView1; }

QString Preventivi::IdCaricato() const
{
    const QString k = m_albero->nodoCaricato();
    return k.startsWith(QLatin1Char('M')) ? k.mid(1) : QString();
}

void Preventivi::Form_Load()
{
    {
        Caricamento c(m_caricamento);
        Passo([this] { ClsMultilingua().CambiaLingua(this); });
        CaricaNodi();
        GestioneInput(QString());
        MenuStampa(false);
        m_codiceNuovo = 2;
        m_codiceCopiaElimina = 4;
        m_codiceEsporta = 8;
    }
    G().DatiCaricati = true;
}

void Preventivi::applicaTasti()
{
    for (int c : {m_codiceNuovo, m_codiceCopiaElimina, m_codiceEsporta})
        Passo([c] { shell::ConfiguraTasti_Menu(c); });
}

// Texts written by code follow a change of language; the currency captions
// are made again once the window refresh has translated the designed ones.
void Preventivi::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    TestoNodoLingua(ui->TreeView1, kRadice, QStringLiteral("Preventivi.Radice.C"), QStringLiteral("Nuovo Preventivo"));
    QTimer::singleShot(0, this, [this] { Passo([this] { didascalieValute(); }); });
}

void Preventivi::didascalieValute()
{
    const Globali& g = G();
    const QString contro = QLatin1Char(' ') + g.Impostazioni.DivisaControvalore.toUpper();
    const QString baseMaiuscola = QLatin1Char(' ') + g.Impostazioni.DivisaBase.toUpper();
    const QString base = g.Impostazioni.DivisaBase;
    const QString baseNome = QLatin1Char(' ') + base.left(1).toUpper() + base.mid(1).toLower();
    for (QLabel* l : {ui->Label2_2, ui->Label2_1, ui->Label2_5})
        l->setText(contro);
    for (QLabel* l : {ui->Label1_2, ui->Label1_3})
        l->setText(baseNome);
    for (QLabel* l : {ui->Label2_3, ui->Label2_4, ui->Label2_0})
        l->setText(baseMaiuscola);
}

void Preventivi::Form_Activate()
{
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        Passo([this] {
            const int barra = G().Impostazioni.Preventivi.BarraDivisore / TwipsPerPixel;
            if (barra > 0) {
                const int totale = ui->imgSplit->width();
                ui->imgSplit->setSizes({barra, std::max(1, totale - barra)});
            }
        });
    }
    applicaTasti();
    Passo([this] { didascalieValute(); });
    Passo([this] { MenuStampa(true); });
}

// The tree takes the width of every quote it holds, at least a quarter of
// the window, never more than the card leaves it (the window opens wider for
// it while the frame has room); a divider the user stored or moved wins.
void Preventivi::DivisoreIniziale()
{
    // the menu's lines keep every column inside their list
    ui->ListView1->setMinimumWidth(colonne::Minima(ui->ListView1));
    if (m_divisoreMosso || G().Impostazioni.Preventivi.BarraDivisore > 0)
        return;
    const QMargins m = ui->colonnaSinistra->contentsMargins();
    divisore::Regola r;
    r.minimo = ui->sinistra->minimumSizeHint().width();
    r.voci = divisore::LarghezzaAlberoIntero(ui->TreeView1) + m.left() + m.right();
    r.quota = 0.25;
    r.scheda = ui->destra->minimumSizeHint().width();
    divisore::Iniziale(ui->imgSplit, r);
}

QSize Preventivi::sizeHint() const
{
    return FinestraLavoro::sizeHint() + QSize(divisore::AllargamentoAlbero(ui->TreeView1), 0);
}

void Preventivi::resizeEvent(QResizeEvent* e)
{
    FinestraLavoro::resizeEvent(e);
    // once the layout has given the splitter its new width
    QTimer::singleShot(0, this, [this] { DivisoreIniziale(); });
}

void Preventivi::salvaBarra()
{
    Passo([this] {
        const QList<int> s = ui->imgSplit->sizes();
        if (s.isEmpty())
            return;
        G().Impostazioni.Preventivi.BarraDivisore = s.first() * TwipsPerPixel;
        ScriviIni(QStringLiteral("PREVENTIVI"), QStringLiteral("BarraDivisore"),
                  QString::number(G().Impostazioni.Preventivi.BarraDivisore), FileIni());
    });
}

void Preventivi::closeEvent(QCloseEvent* e)
{
    if (!m_albero->puoChiudere()) {
        e->ignore();
        return;
    }
    Passo([] { shell::ConfiguraTasti_Menu(2); });
    Passo([] { shell::ConfiguraTasti_Menu(4); });
    MenuStampa(false);
    e->accept();
}

// ================================================================ tree

void Preventivi::CaricaNodi()
{
    MostraStato(QStringLiteral("191"), true);
    auto zitto = m_albero->silenzio();
    // The card keeps its quote: after the rebuild its node is found again.
    const QString caricato = m_albero->nodoCaricato();
    widgets::KeyedTree* t = ui->TreeView1;
    t->setUpdatesEnabled(false);
    Protetto(QStringLiteral("#006"), [&] {
        m_ultimoNodo = {};
        t->Clear();
        t->Add(QString(), widgets::KeyedTree::Last, kRadice,
               TestoLingua(QStringLiteral("Preventivi.Radice.C"), QStringLiteral("Nuovo Preventivo")), kRadice)
            .setExpanded(true);
        for (const NodoPreventivo& n : m_archivio.CaricaNodi())
            t->Add(kRadice, widgets::KeyedTree::Child, n.chiave, n.testo, QStringLiteral("Prev"),
                   QStringLiteral("PrevSel"))
                .setTag(n.tag);
    });
    t->setUpdatesEnabled(true);
    if (!caricato.isEmpty() && t->FindNode(caricato))
        m_albero->selezionaSenzaEventi(caricato);
    else
        m_albero->impostaNodoCaricato(QString());
    DivisoreIniziale();
    MostraStato(QString(), false);
}

void Preventivi::evidenziaCorrente(const widgets::TreeNode& nodo)
{
    if (m_ultimoNodo && m_ultimoNodo.Key() != kRadice)
        m_ultimoNodo.setImage(QStringLiteral("TipoPrev"));
    m_ultimoNodo = nodo;
    if (nodo && nodo.Key() != kRadice)
        m_ultimoNodo.setImage(QStringLiteral("TipoPrevSel"));
}

void Preventivi::TreeView1_NodeClick(const widgets::TreeNode& nodo)
{
    if (!nodo)
        return;
    MostraStato(QStringLiteral("192"), true);
    Protetto(QStringLiteral("#007"), [&] {
        auto zitto = m_albero->silenzio();
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
        ui->TreeView1->setSelectedItem(nodo);
        if (nodo.Key() != kRadice) {
            GestioneInput(nodo.Tag());
            m_codiceNuovo = 2;
            m_codiceCopiaElimina = 3;
        } else {
            m_codiceNuovo = 1;
            m_codiceCopiaElimina = 4;
            GestioneInput(kIns);
        }
        evidenziaCorrente(nodo);
        shell::ConfiguraTasti_Menu(m_codiceNuovo);
        shell::ConfiguraTasti_Menu(m_codiceCopiaElimina);
        // A new quote's name box takes the keys typed right after the click.
        if (nodo.Key() == kRadice)
            fuocoNome();
        else
            m_tmrIns->start();
        MenuStampa(true);
    });
    MostraStato(QString(), false);
}

void Preventivi::TreeView1_Expand(const widgets::TreeNode& nodo, bool, bool ricaricabile)
{
    // With edits pending the card stays as it is: opening or closing the
    // root never drops them.
    if (!ricaricabile)
        return;
    auto zitto = m_albero->silenzio();
    GestioneInput(nodo.Tag());
}

bool Preventivi::ApriPreventivi(const QString& id)
{
    const widgets::TreeNode nodo = ui->TreeView1->FindNode(ArchivioPreventivi::ChiaveNodo(id));
    if (id.trimmed().isEmpty())
        return false;
    return m_albero->apri(nodo, [this](const widgets::TreeNode& scelto) { TreeView1_NodeClick(scelto); });
}

void Preventivi::fuocoNome()
{
    m_tmrIns->stop();
    if (ui->txt1_0->isEnabled() && !ui->txt1_0->isReadOnly())
        ui->txt1_0->setFocus();
}

void Preventivi::Nuovo()
{
    if (!m_albero->lasciaRecord())
        return;
    const widgets::TreeNode radice = ui->TreeView1->FindNode(kRadice);
    if (radice)
        TreeView1_NodeClick(radice);
    else
        GestioneInput(kIns);
    m_tmrIns->stop();
    ui->cmdMenu->raise();
    ui->cmdMenu->setFocus();
}

// ================================================================ card

void Preventivi::apriCampi(bool aperti)
{
    for (int i = 0; i < kCampi; ++i) {
        QLineEdit* t = txt1(i);
        t->clear();
        t->setReadOnly(!aperti);
        ColoreSfondo(t, aperti ? kBianco : kGrigio);
    }
    svuotaRisultati();
    ui->ListView1->Clear();
    m_linee.clear();
    m_fermo.reset();
    ColoreSfondo(ui->ListView1, aperti ? kBianco : kGrigio);
    ui->ListView1->setEnabled(aperti);
    ui->chk1->setChecked(false);
    ui->chk1->setEnabled(aperti);
    ui->cmdMenu->setEnabled(aperti);
    for (QLabel* l : {ui->pnlMenu, ui->lblMenu, ui->lblMenuTload, ui->lblMenuTsave, ui->lblMenuDsave, ui->lblTotCop})
        l->clear();
}

void Preventivi::svuotaRisultati()
{
    for (int i = 0; i <= 16; ++i)
        if (QLabel* l = lblPnl(i))
            l->clear();
}

void Preventivi::riempi(const QString& chiave)
{
    m_ricettaSelezionata = QStringLiteral("-1");
    m_prezzoScelto.clear();
    m_partnerOltre.reset();
    if (chiave.isEmpty()) {
        ui->pnlPrincipale->setEnabled(false);
        apriCampi(false);
        m_modalita.clear();
        m_albero->impostaNodoCaricato(QString());
        return;
    }
    ui->pnlPrincipale->setEnabled(true);
    apriCampi(true);
    std::array<int, kCampi> lunghezze{};
    Protetto(QStringLiteral("#008"), [&] { lunghezze = m_archivio.LunghezzeCampi(); });
    for (int i = 0; i < kCampi; ++i)
        txt1(i)->setMaxLength(lunghezze[i] > 0 ? lunghezze[i] : 32767);
    m_modalita = kIns;
    ScriviTestoIntero(txt1(3), vb::CStr(G().Impostazioni.DoruVaze));
    if (chiave == kIns) {
        m_albero->impostaNodoCaricato(kRadice);
        return;
    }

    std::optional<PreventivoCaricato> p;
    if (!Protetto(QStringLiteral("#008"), [&] { p = m_archivio.Carica(chiave); }))
        return;
    if (!p) {
        // Deleted meanwhile (by another program or session): nothing to
        // show or edit; the quote named as the tree lists it.
        const widgets::TreeNode nodo = ui->TreeView1->FindNode(ArchivioPreventivi::ChiaveNodo(chiave));
        const QString nome = nodo ? nodo.Text() : chiave.trimmed();
        riempi(QString());
        MostraBox(TestoMessaggio(1065).arg(ValoreMostrato(nome)), 48);
        return;
    }
    for (int i = 0; i < kCampi; ++i)
        ScriviTestoIntero(txt1(i), p->scheda.campi[i]);
    ui->chk1->setChecked(p->scheda.accettato);
    ui->lblMenu->setText(p->scheda.idMenu);
    ui->pnlMenu->setText(p->scheda.pannelloMenu);
    if (p->menuTrovato) {
        ui->lblMenuTsave->setText(p->chiaveTipoMenu);
        ui->lblMenuTload->setText(p->chiaveTipoMenu);
        ui->lblTotCop->setText(p->coperti);
    }
    Protetto(QStringLiteral("#008"), [&] { CaricaLista(ui->lblMenu->text()); });
    Protetto(QStringLiteral("#008"), [&] { Calcoli(); });
    m_modalita = kUpd;
    m_albero->impostaNodoCaricato(ArchivioPreventivi::ChiaveNodo(chiave));
}

void Preventivi::GestioneInput(const QString& chiave)
{
    // A number beyond the archive's numbering opens nothing: named, no quote.
    const bool apribile = chiave.isEmpty() || chiave == kIns || ChiaveApribile(chiave);
    {
        Caricamento c(m_caricamento);
        riempi(apribile ? chiave : QString());
    }
    G().DatiCaricati = true;
    MenuStampa(true);
}

void Preventivi::modificato()
{
    if (!G().DatiCaricati || m_caricamento || m_modalita.isEmpty())
        return;
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Preventivi::txt1_Change(int)
{
    modificato();
}

void Preventivi::lblMenu_Change()
{
    if (!G().DatiCaricati || m_caricamento)
        return;
    modificato();
    Protetto(QString(), [this] { CaricaLista(ui->lblMenu->text()); });
}

void Preventivi::cmdAnnulla_Click()
{
    Passo([this] {
        const QString chiave = m_albero->nodoCaricato();
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
        m_albero->selezionaSenzaEventi(chiave);
        if (chiave == kRadice)
            GestioneInput(kIns);
        else
            GestioneInput(IdCaricato());
    });
}

CampiPreventivo Preventivi::campi() const
{
    return {txt1(2)->text(), txt1(3)->text(), txt1(4)->text(), txt1(5)->text(),
            txt1(6)->text(), txt1(7)->text(), txt1(8)->text()};
}

SchedaPreventivo Preventivi::leggiScheda() const
{
    SchedaPreventivo s;
    for (int i = 0; i < kCampi; ++i)
        s.campi[i] = txt1(i)->text();
    s.accettato = ui->chk1->isChecked();
    s.idMenu = ui->lblMenu->text();
    s.pannelloMenu = ui->pnlMenu->text();
    return s;
}

// ================================================================ menu list and costs

void Preventivi::CaricaLista(const QString& idMenu)
{
    widgets::KeyedList* l = ui->ListView1;
    l->Clear();
    m_linee.clear();
    m_fermo.reset();
    m_linee = LeggiLineeMenu(idMenu);
    // (a recipe whose cost leaves a product out is named first, in its own
    // words)
    if (!LineaNonPrezzabile(m_linee))
        m_fermo = MenuNonCostabile(idMenu, m_linee);
    const bool nascosti = importiNascosti();
    QStringList senzaPrezzo;
    for (const LineaMenu& linea : m_linee) {
        widgets::ListItem item = l->Add(linea.chiave, linea.testo);
        item.setTag(linea.tag);
        const ColonneLinea c = Colonne(linea, nascosti);
        item.setSubItem(1, c.coperti);
        item.setSubItem(2, c.grammatura);
        item.setSubItem(3, c.costoUnitario);
        item.setSubItem(4, c.totale);
        if (!linea.avviso.isEmpty())
            senzaPrezzo << linea.avviso.trimmed();
    }
    // A product that counts nothing for want of a price of a portion: the
    // cook is told which one.
    // Each is the lines' word for as long as it holds: once the menu's
    // lines no longer give it, the panel no longer names it.
    const void* fonte = &m_linee;
    if (!senzaPrezzo.isEmpty() && !m_fermo)
        ScriviStatoDi(fonte, [testo = TestoMessaggio(721) + QLatin1Char(' ') + senzaPrezzo.join(QStringLiteral(", "))] {
            return testo;
        });
    // A dish whose cost would leave a product out gives the quote no cost:
    // it is named, in the language spoken while the line shows it.
    if (const std::optional<costing::ProdottoEscluso> escluso = LineaNonPrezzabile(m_linee))
        ScriviStatoDi(fonte, [e = *escluso] { return costing::TestoCostoNonMostrato(e); });
    // So does a line every recalculation stops on (a priced product whose
    // purchase unit holds nothing, a recipe row without a quantity), in the
    // recalculation's words, asked again in the language switched to.
    else if (m_fermo)
        ScriviStatoDi(fonte, [idMenu, linee = m_linee] {
            try {
                const std::optional<costing::RicalcoloFermato> fermo = MenuNonCostabile(idMenu, linee);
                return fermo ? fermo->motivo() : QString();
            } catch (...) {
                return QString();      // the archive is not there to ask: the words stay
            }
        });
    else if (senzaPrezzo.isEmpty())
        RitiraStato(fonte);
}

void Preventivi::Calcoli()
{
    if (m_linee.isEmpty())
        return;
    // No figure worked out from a cost that leaves a product or a row out:
    // the captions show none, and no final price is taken from them.
    if (LineaNonPrezzabile(m_linee) || m_fermo) {
        for (int i = 0; i <= 16; ++i)
            lblPnl(i)->clear();
        return;
    }
    const Figure f = CalcolaFigure(m_linee, CopertiDaTesto(ui->lblTotCop->text()), campi());
    const Didascalie d = DidascalieRisultati(f, importiNascosti());
    for (int i = 0; i <= 16; ++i)
        if (d.lblPnl[i])
            lblPnl(i)->setText(*d.lblPnl[i]);
}

void Preventivi::segnaPartnerOltre(const std::optional<Riscrittura>& r, const QList<int>& origini)
{
    if (!r || !r->oltre) {
        if (m_partnerOltre)
            ScriviStato(QString());
        m_partnerOltre.reset();
        return;
    }
    m_partnerOltre = PartnerOltre{r->indice, r->testo, origini.isEmpty() ? QList<int>{3} : origini};
    // the status line reads in the language switched to, while it shows it
    ScriviStatoComposto(
        [finestra = QPointer<Preventivi>(this)] {
            return finestra && finestra->m_partnerOltre ? finestra->testoPartnerOltre() : QString();
        },
        true);
}

QString Preventivi::testoPartnerOltre() const
{
    if (!m_partnerOltre)
        return QString();
    const PartnerOltre& p = *m_partnerOltre;
    // the boxes named by their captions as they read now
    auto nome = [this](int i) { return CasellaNumero::NomeCasella(txt1(i)); };
    const QString origine = p.origini.size() > 1 ? TestoMessaggio(1016).arg(nome(p.origini[0]), nome(p.origini[1]))
                                                 : TestoMessaggio(1017).arg(nome(p.origini.value(0)));
    const std::optional<RegolaNumero> regola = RegolaCampo(p.indice);
    return TestoMessaggio(1015).arg(TestoMessaggio(1017).arg(nome(p.indice)), origine, p.testo,
                                    vb::Format(regola ? regola->massimo : MassimoCifra, QStringLiteral("###,###,##0")));
}

void Preventivi::txt1_KeyUp(int indice)
{
    const auto r = AggiornamentoIncrociato(indice, lblPnl(1)->text(), campi(), importiNascosti());
    // A partner beyond what its box takes is written nowhere: the status
    // line says so while the cook types, and the save refuses it.
    if (indice == 2 || indice == 3 || indice == 8)
        segnaPartnerOltre(r, indice == 2 ? QList<int>{2, 3} : QList<int>{3});
    if (r && !r->oltre) {
        ScriviTestoIntero(txt1(r->indice), r->testo);
        if (r->indice == 8)
            m_prezzoScelto = r->testo;
    }
    if (!m_linee.isEmpty())
        Calcoli();
}

bool Preventivi::FiltraTasti(int indice, QKeyEvent* e)
{
    const QString testo = e->text();
    if (testo.size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;           // no character: movement, deletion, shortcuts
    const QChar c = testo.at(0);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\b') || !c.isPrint())
        return false;           // Enter moves on, Backspace is always taken
    QLineEdit* campo = txt1(indice);
    if (indice == 2)
        return !c.isDigit();
    if (indice >= 3 && indice <= 8) {
        if (c.isDigit())
            return false;
        // one decimal comma, however it is typed; thousands points already
        // there kept; a separator that would change the figure refused with a word
        if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            SeparatoreInCasella(campo, c);
        return true;
    }
    if (indice == 9)
        return !(c.isDigit() || c == QLatin1Char('/'));
    return false;
}

bool Preventivi::eventFilter(QObject* o, QEvent* e)
{
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (campo && (e->type() == QEvent::KeyPress || e->type() == QEvent::FocusOut)) {
        for (int i = 0; i < kCampi; ++i) {
            if (txt1(i) != campo)
                continue;
            if (e->type() == QEvent::KeyPress)
                return FiltraTasti(i, static_cast<QKeyEvent*>(e));
            Protetto(QString(), [&] { Calcoli(); });
            break;
        }
    }
    return FinestraLavoro::eventFilter(o, e);
}

void Preventivi::ListView1_ItemClick(const widgets::ListItem& item)
{
    if (ui->ListView1->Count() < 1 || !item)
        return;
    // Only a recipe line hands a recipe to the recipe sheet: a group or a
    // product's number is no recipe id.
    m_ricettaSelezionata = item.Tag() == QLatin1String("R") ? IdDaChiave(item.Key()) : QStringLiteral("-1");
    if (FormAperta(QStringLiteral("VisualRicetta")))
        Passo([this] {
            Finestre().chiama(QStringLiteral("VisualRicetta"), QStringLiteral("IdRicetta"), {m_ricettaSelezionata});
        });
}

// ================================================================ menu picker

void Preventivi::cmdMenu_Click()
{
    // The picker is the window's child, made on the heap: when the window
    // is closed while it is open, the picker goes with it (it writes into
    // this window) and nothing of the window is touched again.
    if (!widgets::outlives(this, [this] { Passo([this] { widgets::runGuarded(new SelMenu(this)); }); }))
        return;
    Passo([this] { Calcoli(); });
    // A menu that sells at nothing here (no covers, no cost, amounts
    // hidden) gives no final price: the one the box holds stands.
    // nor one beyond what the final price's box takes
    if ((m_modalita == kIns || G().ModalitaCopia) && NumeroCampo(lblPnl(3)->text()) > 0
        && FiguraAmmessa(NumeroCampo(lblPnl(3)->text()), *RegolaCampo(8))) {
        ScriviTestoIntero(txt1(8), lblPnl(3)->text());
        m_prezzoScelto = txt1(8)->text();
        // The final price's counter-value shows at once, not only after
        // the next box is left.
        Passo([this] { Calcoli(); });
    }
}

// ================================================================ save, delete

bool Preventivi::cmdApplica_Click()
{
    const bool salvato = SavePreventivi();
    MenuStampa(true);
    return salvato;
}

bool Preventivi::ricettePrezzabili()
{
    // Read afresh, once for the one stop: a product mended or spoilt since
    // the menu was loaded counts as it stands now.
    FermoPreventivo fermo;
    if (!Protetto(QString(), [&] { fermo = MenuFermato(ui->lblMenu->text(), m_linee); }))
        return false;
    if (fermo.escluso) {
        // the quote's price would stand on a cost that leaves the product
        // out: nothing is written, the card stays as typed
        widgets::outlives(this, [&] { MostraBox(costing::TestoNonSalvato(*fermo.escluso), 48); });
        return false;
    }
    // nor on one every recalculation refuses
    if (fermo.fermo) {
        widgets::outlives(this, [&] { MostraBox(fermo.fermo->testoBox(), fermo.fermo->stileBox()); });
        return false;
    }
    return true;
}

bool Preventivi::SavePreventivi()
{
    if (m_modalita.isEmpty())
        return false;           // no quote shown
    const bool nuovo = m_modalita == kIns;
    const bool copia = G().ModalitaCopia && !nuovo;
    const QString id = IdCaricato();
    if (!nuovo && id.isEmpty())
        return false;
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return false;

    // a partner the cross-update worked out beyond its box: the figure it
    // comes from is what the cook corrects
    if (m_partnerOltre) {
        const int origine = m_partnerOltre->origini.last();
        if (!widgets::outlives(this, [&] { MostraBox(testoPartnerOltre(), 48); }))
            return false;
        MostraControllo(txt1(origine));
        return false;
    }
    if (!ricettePrezzabili())
        return false;
    SchedaPreventivo s = leggiScheda();
    const ArchivioPreventivi::Verifica v = ArchivioPreventivi::ControllaDati(s);
    if (!v.ok()) {
        if (!widgets::outlives(this, [&] { Messaggio(v.messaggio); }))
            return false;
        if (v.campo < 0)
            ui->cmdMenu->setFocus();
        else
            txt1(v.campo)->setFocus();
        return false;
    }
    // A figure box holding no number is refused by the caption beside it,
    // before anything is written: the archive's conversion would fail the
    // save with its bare error number.
    // A figure no quote has (a share above 100, a negative amount, one too
    // large to show) is refused by its box the same way.
    for (int i = 2; i <= 8; ++i)
        if (CasellaNumero* c = CasellaNumero::di(txt1(i)); c && !c->controlla())
            return false;
    // The food cost is stored as it stands, above 100 for a price below the
    // cost, whoever wrote it; one the final price gives beyond the box's
    // largest figure is named with that price, which the cook corrects.
    {
        const bool daPrezzo = !CasellaNumero::di(txt1(3))->digitata() && !txt1(8)->text().trimmed().isEmpty();
        if (const std::optional<QString> r = RifiutoDoruVaze(
                CasellaNumero::NomeCasella(txt1(3)), txt1(3)->text(),
                daPrezzo ? CasellaNumero::NomeCasella(txt1(8)) : QString())) {
            MostraBox(*r, 48);
            MostraControllo(daPrezzo ? txt1(8) : txt1(3));
            return false;
        }
    }
    if (const int i = ArchivioPreventivi::CampoNonNumerico(s); i >= 0) {
        static const int didascalie[] = {0, 1, 2, 3, 4, 4, 5, 5, 6};
        QString nome;
        if (auto* l = findChild<QLabel*>(QStringLiteral("pnl1_%1").arg(didascalie[i])))
            nome = l->text();
        nome.remove(QLatin1Char('&'));
        MostraBox(TestoMessaggio(957).arg(nome.trimmed()), 48);
        txt1(i)->setFocus();
        return false;
    }
    if (txt1(9)->text() != s.campi[9]) {
        // The date as it will be stored; no edit of its own.
        Caricamento c(m_caricamento);
        ScriviTestoIntero(txt1(9), s.campi[9]);
    }
    // A final price the window wrote itself (from the food cost, or the
    // computed price taken by a new quote) is never questioned.
    const bool sceltoDallaFinestra = !m_prezzoScelto.isEmpty() && txt1(8)->text() == m_prezzoScelto;
    if (!sceltoDallaFinestra && PrezzoFinaleSotto(lblPnl(3)->text(), lblPnl(1)->text(), campi())
        && Messaggio(QStringLiteral("132"), vbTrue) != vbYes)
        return false;

    ArchivioPreventivi::Risultato r;
    if (!Protetto(QStringLiteral("#009"), [&] { r = m_archivio.Salva(s, nuovo || copia ? QString() : id, copia); }))
        return false;
    if (r.esito == ArchivioPreventivi::Esito::RecordAssente) {
        Messaggio(QStringLiteral("720"));
        return false;
    }

    Protetto(QStringLiteral("#009"), [&] {
        auto zitto = m_albero->silenzio();
        if (nuovo || copia) {
            widgets::TreeNode n = ui->TreeView1->Add(kRadice, widgets::KeyedTree::Child,
                                                     ArchivioPreventivi::ChiaveNodo(r.id), r.descrizione,
                                                     QStringLiteral("Prev"), QStringLiteral("PrevSel"));
            n.setTag(r.id);
            if (nuovo) {
                // The new quote is shown as a stored one.
                ui->TreeView1->setSelectedItem(n);
                n.EnsureVisible();
                GestioneInput(r.id);
                evidenziaCorrente(n);
                m_codiceNuovo = 2;
                m_codiceCopiaElimina = 3;
                shell::ConfiguraTasti_Menu(m_codiceNuovo);
                shell::ConfiguraTasti_Menu(m_codiceCopiaElimina);
            }
        } else if (widgets::TreeNode n = ui->TreeView1->FindNode(ArchivioPreventivi::ChiaveNodo(r.id))) {
            n.setText(txt1(0)->text());
        }
    });
    ui->lblMenuTload->setText(ui->lblMenuTsave->text());
    // A copy stores the card as a new quote: the quote shown keeps its own
    // edits pending, they were not stored into it.
    if (!copia) {
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
    }
    return true;
}

void Preventivi::Delete()
{
    // Only a quote shown can be deleted: the root or no quote does nothing.
    const QString id = IdCaricato();
    if (id.isEmpty())
        return;
    if (Messaggio(QStringLiteral("70"), vbTrue) != vbYes)
        return;
    bool trovato = false;
    // A failure is rolled back inside: later saves find no open transaction.
    if (!Protetto(QStringLiteral("#052"), [&] { trovato = m_archivio.Elimina(id); }))
        return;
    if (!trovato)
        Messaggio(QStringLiteral("720"));

    auto zitto = m_albero->silenzio();
    const widgets::TreeNode nodo = ui->TreeView1->FindNode(ArchivioPreventivi::ChiaveNodo(id));
    widgets::TreeNode prossimo;
    if (nodo) {
        prossimo = NodoVicino(nodo);
        if (m_ultimoNodo == nodo)
            m_ultimoNodo = {};
        ui->TreeView1->Remove(nodo);
    }
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    if (prossimo) {
        ui->TreeView1->setSelectedItem(prossimo);
        evidenziaCorrente(prossimo);
    }
    const bool quota = prossimo && prossimo.Key() != kRadice;
    m_codiceNuovo = quota ? 2 : 1;
    m_codiceCopiaElimina = quota ? 3 : 4;
    Passo([this] {
        shell::ConfiguraTasti_Menu(m_codiceNuovo);
        shell::ConfiguraTasti_Menu(m_codiceCopiaElimina);
    });
    GestioneInput(quota ? prossimo.Tag() : QString());
}

// ================================================================ printing

void Preventivi::MenuStampa(bool attiva)
{
    Passo([&] {
        if (attiva && (IdCaricato().isEmpty() || !ui->txt1_0->isEnabled() || ui->txt1_0->isReadOnly()))
            attiva = false;
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_07_02"), attiva);
        shell::AbilitaVoceToolbar(QStringLiteral("Stampe"), QStringLiteral("ClientePrev"), attiva);
        if (attiva)
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_07_02"), TestoMessaggio(340));
        else
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
    });
}

} // namespace quotes
