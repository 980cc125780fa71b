#include "products/Prodotti.h"

#include "costing/UnitaRiga.h"
#include "costing/RegoleIngredienti.h"
#include "costing/FigureArchivio.h"
#include "services/Colonne.h"
#include "services/Divisore.h"
#include "ui_Prodotti.h"

#include <algorithm>
#include <QSignalBlocker>

#include "products/RegolePrezzo.h"
#include "services/BoxDopoEvento.h"
#include "services/CasellaNumero.h"
#include "services/ComboArchivio.h"
#include "services/CresciFinestra.h"
#include "services/ChiaveRecord.h"
#include "services/AlberoDettaglio.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Impostazioni.h"
#include "services/Input.h"
#include "services/LimiteColonna.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "shell/Comandi.h"
#include "shell/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <cmath>

using products::CasellePrezzo, products::ColonnaCasella, products::EliminaProdotto,
      products::EsitoEliminazione, products::EsitoSalvataggio, products::EsitoTasto,
      products::FiltraTasti, products::FiltraTastiRiferimento, products::ImpostaAcquisto,
      products::ImpostaVendita, products::LeggiScheda, products::PulisciUscita,
      products::RegolaUscita, products::RicalcolaGiacenza, products::RigaMovimento,
      products::SalvataggioProdotto, products::SchedaProdotto, products::ValoreCasella,
      products::kCostoLordo, products::kCostoTotale, products::kDataAcquisto,
      products::kDataScadenza, products::kDescrizione, products::kGiacenza, products::kIva,
      products::kNumeroCaselle, products::kPrezzo, products::kPrezzoV, products::kQtaContenuta,
      products::kQuantita, products::kRicarico, products::kSconto;
using widgets::CodedCombo;
using widgets::KeyedTree;
using widgets::ListItem;
using widgets::TreeNode;

namespace {

constexpr int kColonneLista = 12;

const QColor kGrigio(192, 192, 192);

// A type or subtype code as six digits of a node key. A code that is no
// number (a Null subtype of imported or older data) gives the key of the
// node of products without one: the row still has a place in the tree.
QString seiCifre(const QString& codice)
{
    const QString c = codice.trimmed();
    if (c.isEmpty() || !vb::IsNumeric(c))
        return QStringLiteral("------");
    return vb::Format(vb::CLng(c), QStringLiteral("000000"));
}

QString chiaveTipo(const QString& codice)
{
    return QStringLiteral("P") + seiCifre(codice);
}

QString chiaveSottoTipo(const QString& tipo, const QString& sotto)
{
    return chiaveTipo(tipo) + QStringLiteral("SP") + seiCifre(sotto);
}

// The caption of a type or subtype node: the lookup's description, or the
// words for "none" when the row has no code or the code no description.
QString testoGruppo(const QString& descrizione)
{
    return descrizione.isEmpty()
        ? TestoLingua(QStringLiteral("Prodotti.SenzaGruppo.C"), QStringLiteral("(non classificati)"))
        : descrizione;
}

// Characters 2 to 7 or 10 to 15 of a classification key, as a code of at
// least three digits ("" when the key has none).
QString codiceDaChiave(const QString& chiave, int da)
{
    const QString cifre = chiave.mid(da, 6);
    if (cifre.size() != 6 || !vb::IsNumeric(cifre))
        return QString();
    return vb::Format(vb::CLng(cifre), QStringLiteral("000"));
}

void riempiCombo(CodedCombo* c, const QString& sql, const QString& testo, const QString& codice)
{
    c->Clear();
    AggiungiRigheCombo(c, sql, codice, {}, testo);
}

} // namespace

// ================================================================ load

Prodotti::Prodotti(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Prodotti"), QStringLiteral("PRODOTTI"), parent)
    , ui(std::make_unique<Ui::Prodotti>())
{
    ui->setupUi(this);
    for (int i = 0; i < kNumeroCaselle; ++i) {
        m_txt1[i] = findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i));
        Q_ASSERT(m_txt1[i]);
        m_txt1[i]->setProperty("Tag", ColonnaCasella(i));
    }
    ui->txtRif->setProperty("Tag", QStringLiteral("PesoRiferimento"));
    // The pages hold their panel edge to edge, and the card its tabs: the
    // panels keep their own margins around what they hold (and the captions
    // beside the figures go onto two lines where the window is short of
    // width), so that the figures keep their room and the tree its.
    for (QLayout* l : {ui->lscheda0, ui->lscheda1, ui->lscheda2, ui->lscheda3, ui->lscheda4})
        l->setContentsMargins(QMargins());
    {
        const QMargins m = ui->colonnaScheda->contentsMargins();
        ui->colonnaScheda->setContentsMargins(0, m.top(), 0, m.bottom());
    }

    m_albero = new AlberoDettaglio(ui->TreeView1, {[this] { return ui->cmdApplica->isEnabled(); },
                                                   [this] { return SaveProdotto(); }}, this);
    connect(m_albero, &AlberoDettaglio::nodoScelto, this, &Prodotti::TreeView1_NodeClick);
    connect(m_albero, &AlberoDettaglio::nodoEspanso, this, &Prodotti::TreeView1_Expand);
    QStyle* st = style();
    ui->TreeView1->AddImage(QStringLiteral("Radice"), st->standardIcon(QStyle::SP_FileDialogNewFolder));
    ui->TreeView1->AddImage(QStringLiteral("Tipo"), st->standardIcon(QStyle::SP_DirClosedIcon));
    ui->TreeView1->AddImage(QStringLiteral("TipoSel"), st->standardIcon(QStyle::SP_DirOpenIcon));
    ui->TreeView1->AddImage(QStringLiteral("Prodotto"), st->standardIcon(QStyle::SP_FileIcon));
    ui->TreeView1->AddImage(QStringLiteral("ProdottoSel"), st->standardIcon(QStyle::SP_FileLinkIcon));

    m_tmrIns = new QTimer(this);
    m_tmrIns->setSingleShot(true);
    m_tmrIns->setInterval(500);
    connect(m_tmrIns, &QTimer::timeout, this, &Prodotti::TmrIns_Timer);
    m_tmrSplit = new QTimer(this);
    m_tmrSplit->setSingleShot(true);
    m_tmrSplit->setInterval(300);
    connect(m_tmrSplit, &QTimer::timeout, this, [this] {
        const QList<int> s = ui->imgSplit->sizes();
        if (s.isEmpty())
            return;
        G().Impostazioni.Prodotti.BarraDivisore = s.first() * TwipsPerPixel;
        ScriviIni(QStringLiteral("PRODOTTI"), QStringLiteral("BarraDivisore"),
                  QString::number(G().Impostazioni.Prodotti.BarraDivisore), FileIni());
    });
    connect(ui->imgSplit, &QSplitter::splitterMoved, m_tmrSplit, qOverload<>(&QTimer::start));
    connect(ui->imgSplit, &QSplitter::splitterMoved, this, [this] { m_divisoreMosso = true; });

    // Events of the card.
    for (int i = 0; i < kNumeroCaselle; ++i) {
        connect(m_txt1[i], &QLineEdit::textChanged, this, [this, i] { txt1_Change(i); });
        // a figure pasted is a figure typed: its partners follow it alike
        connect(m_txt1[i], &QLineEdit::textEdited, this, [this, i] {
            m_digitate.insert(i);
            m_venditaModificata |= ImpostaVendita(i);
            m_acquistoModificato |= ImpostaAcquisto(i);
        });
        m_txt1[i]->installEventFilter(this);
    }
    ui->txtRif->installEventFilter(this);
    // The card's figures are number boxes, each named by the caption beside
    // it; the window's own filter above keeps its decimals and its flags
    // (and places the separators).
    {
        auto nome = [this](int pannello) {
            return [this, pannello] {
                auto* l = findChild<QLabel*>(QStringLiteral("pnl1_%1").arg(pannello));
                return l ? l->text() : QString();
            };
        };
        for (int i = 0; i < kNumeroCaselle; ++i) {
            const std::optional<RegolaNumero> regola = products::RegolaCasella(i);
            if (!regola)
                continue;
            CasellaNumero* n = CasellaNumero::installa(m_txt1[i], *regola, nome(products::PannelloCasella(i)));
            // the amounts and shares whose own filter places the separators
            const bool filtroProprio = i == kPrezzo || i == kQtaContenuta || i == kGiacenza
                                       || i == products::kScortaMinima || i == kQuantita || i == kCostoTotale
                                       || (i >= products::kPerditaPeso && i <= kSconto);
            if (filtroProprio)
                n->tastiDellaFinestra();
            // more than the whole product wasted: the card's own words
            if (i == products::kScarto)
                n->rifiutoFuoriLimiti(956);
        }
        CasellaNumero::installa(ui->txtRif, *figure::FiguraColonna(u"Prodotti", u"PesoRiferimento")->regola, nome(9))
            ->tastiDellaFinestra();
        CifreIntere();
    }
    connect(ui->txtRif, &QLineEdit::textChanged, this, &Prodotti::segnaModifica);
    connect(ui->cboTipo, &CodedCombo::Click, this, [this] { segnaModifica(); CaricaSottoTipi(); });
    connect(ui->cboStipo, &CodedCombo::Click, this, &Prodotti::segnaModifica);
    connect(ui->cboUmAcq, &CodedCombo::Click, this, &Prodotti::cboUmAcq_Click);
    connect(ui->cboUM, &CodedCombo::Click, this, &Prodotti::cboUM_Click);
    connect(ui->cboFornitore, &CodedCombo::Click, this, &Prodotti::segnaModifica);
    connect(ui->cboFornitoreP, &CodedCombo::Click, this, &Prodotti::segnaModifica);
    connect(ui->chk1_0, &QCheckBox::toggled, this, &Prodotti::segnaModifica);
    connect(ui->chk1_1, &QCheckBox::toggled, this, &Prodotti::segnaModifica);
    connect(ui->Combo1, &CodedCombo::Click, this, [this] { CaricaAlbero(); });
    connect(ui->cmdApplica, &QPushButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(ui->cmdAggiungiT, &QPushButton::clicked, this, [this] { cmdAggiungiT_Click(); });
    connect(ui->cmdModificaT, &QPushButton::clicked, this, [this] { cmdModificaT_Click(); });
    connect(ui->cmdEliminaT, &QPushButton::clicked, this, [this] { cmdEliminaT_Click(); });
    connect(ui->cmdAnnullaT, &QPushButton::clicked, this, [this] { cmdAnnullaT_Click(); });
    connect(ui->Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(ui->ListView1, &widgets::KeyedList::ItemClick, this, &Prodotti::ListView1_ItemClick);
    // the movements shown ask the card for their suppliers' room
    for (auto segnale : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(ui->ListView1->model(), segnale, this, &Prodotti::DivisoreDifferito);
    connect(ui->ListView1->model(), &QAbstractItemModel::dataChanged, this, &Prodotti::DivisoreDifferito);
    connect(ui->ListView1, &widgets::KeyedList::ColumnClick, this, [this](int colonna) {
        auto* l = ui->ListView1;
        if (l->SortKey() == colonna - 1 && l->Sorted())
            l->setSortOrder(l->sortOrder() == widgets::KeyedList::Descending ? widgets::KeyedList::Ascending
                                                                             : widgets::KeyedList::Descending);
        l->setSortKey(colonna - 1);
        l->setSorted(true);
    });
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, [this](int scheda) {
        QWidget* frame[] = {ui->SSPanel2, ui->SSPanel4, ui->SSPanel6, ui->SSPanel3, ui->SSPanel7};
        if (scheda < 0 || scheda > 4)
            return;
        for (int i = 0; i < 5; ++i)
            frame[i]->setEnabled(i == scheda);
    });
    connect(this, &FinestraLavoro::attivata, this, [this] {
        configura(m_codiceNuovo, m_codiceCopiaElimina);
        shell::ConfiguraTasti_Menu(m_codiceEsporta);
        MenuStampa(true);
    });
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });

    procedura(proc::Aggiorna, [this](const QVariantList& a) { Aggiorna(a.value(0).toString()); });
    procedura(proc::Apri, [this](const QVariantList& a) { ApriProdotto(a.value(0).toString()); });
    procedura(proc::Nuovo, [this] { Nuovo(); });
    procedura(proc::Copia, [this] { SaveProdotto(); });
    procedura(proc::Elimina, [this] { Delete(); });
    procedura(proc::ModificheInSospeso, [this] { return ui->cmdApplica->isEnabled(); });
    procedura(proc::Applica, [this] { return cmdApplica_Click(); });
    installaMeccanicaInput();
    MeccanicaInput::escludiEvidenza(ui->cboUM);
    for (QCheckBox* c : {ui->chk1_0, ui->chk1_1})
        MeccanicaInput::impostaColoreNormale(c, QColor(0, 192, 192));
    for (CodedCombo* c : {ui->cboTipo, ui->cboStipo, ui->cboUmAcq, ui->cboUM, ui->cboFornitore, ui->cboFornitoreP})
        c->installEventFilter(this);

    // Form_Load
    ClsMultilingua().CambiaLingua(this);
    DidascalieValuta();
    MostraStato(QStringLiteral("177"), true);
    m_azzeraGiacenza = false;
    m_modoScheda.clear();
    Passo([&] {
        const dao::TableDef prodotti = G().DB.TableDefs(QStringLiteral("Prodotti"));
        const dao::TableDef ext = G().DB.TableDefs(QStringLiteral("Prodotti_Ext"));
        const dao::TableDef mov = G().DB.TableDefs(QStringLiteral("Movimenti"));
        for (int i = 0; i < kNumeroCaselle; ++i) {
            const QString c = ColonnaCasella(i);
            const dao::TableDef& t = c.startsWith(QLatin1String("ext")) ? ext : c.startsWith(QLatin1String("M_")) ? mov : prodotti;
            const dao::FieldDef* f = t.field(c);
            if (!f)
                continue;
            switch (f->type) {
            case dao::DataType::Double: case dao::DataType::Integer: case dao::DataType::Long:
                // every figure the card writes ("999.999.999,000") fits whole;
                // a key past it is refused in words
                m_lunghezze[i] = LunghezzaCifraCasella;
                break;
            case dao::DataType::Date:
                m_lunghezze[i] = 10;
                break;
            case dao::DataType::Text:
                m_lunghezze[i] = f->size;
                // a text holds what its column holds; a save names the box
                // of a longer one loaded from an older archive
                limite::LegaColonna(m_txt1[i], t.name, c);
                break;
            default:
                break;
            }
        }
    });
    Intestazione();
    Passo([&] { CaricaFiltroTipi(); });
    Passo([&] { CaricaTipi(); });
    Passo([&] { CaricaUnitaAcquisto(); });
    Passo([&] { CaricaUnitaRicetta(); });
    Passo([&] { CaricaComboFornitori(); });
    ui->Combo1->setListIndex(0);
    if (ui->TreeView1->Count() == 0)
        CaricaAlbero();
    m_codiceNuovo = 2;
    m_codiceCopiaElimina = 4;
    m_codiceEsporta = 8;
    MostraStato(QStringLiteral("0"), false);
    ui->SSTab1->setCurrentIndex(0);
    ui->SSPanel2->setEnabled(true);
    for (QWidget* w : {ui->SSPanel4, ui->SSPanel6, ui->SSPanel3, ui->SSPanel7})
        w->setEnabled(false);
    for (QPushButton* b : {ui->cmdAggiungiT, ui->cmdModificaT, ui->cmdEliminaT, ui->cmdAnnullaT})
        b->setEnabled(false);
    GestioneInput(QString());
    MisuraPagine();
}

Prodotti::~Prodotti() = default;

void Prodotti::showEvent(QShowEvent* e)
{
    FinestraLavoro::showEvent(e);
    if (!m_primaAttivazione)
        return;
    m_primaAttivazione = false;
    // the font the window is shown in measures the figures
    CifreIntere();
    MisuraPagine();
    DivisoreIniziale();
}

// The window opens and then takes its first size: the divider follows
// until the user moves it.
void Prodotti::resizeEvent(QResizeEvent* e)
{
    FinestraLavoro::resizeEvent(e);
    if (!m_primaAttivazione)
        DivisoreIniziale();
}

namespace {

// The width at which the line box `b` shows `testo` whole, without
// scrolling it: the text with the pixel of the cursor after it, the two
// pixels a side a line box leaves around its text, its text margins, its
// frame and its contents margins.
int LarghezzaPerTesto(const QLineEdit* b, const QString& testo)
{
    const QFontMetrics fm = b->fontMetrics();
    QStyleOptionFrame o;
    o.initFrom(b);
    o.rect = QRect(0, 0, 1000, b->sizeHint().height());
    o.lineWidth = b->hasFrame() ? b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b) : 0;
    const int cornice = o.rect.width() - b->style()->subElementRect(QStyle::SE_LineEditContents, &o, b).width();
    const QMargins testoAttorno = b->textMargins();
    const QMargins attorno = b->contentsMargins();
    return fm.horizontalAdvance(testo) + 1 + 2 * 2 + testoAttorno.left() + testoAttorno.right() + cornice
           + attorno.left() + attorno.right();
}

} // namespace

void Prodotti::CifreIntere()
{
    auto tieni = [](QLineEdit* b, const QStringList& cifre) {
        int largo = 0;
        for (const QString& c : cifre)
            largo = std::max(largo, LarghezzaPerTesto(b, c));
        b->setMinimumWidth(largo);
    };
    for (int i = 0; i < kNumeroCaselle; ++i)
        if (const QStringList cifre = products::CifreAiMargini(i); !cifre.isEmpty())
            tieni(m_txt1[i], cifre);
    // the reference weight: a weight the card writes with three decimals
    const RegolaNumero rif = *figure::FiguraColonna(u"Prodotti", u"PesoRiferimento")->regola;
    tieni(ui->txtRif, {FormatoCifra(rif.massimo, QStringLiteral("###,##0.000"))});
}

// A page of the card not in sight keeps the sizes its layout measured
// last: a caption or a column changed on it since (the window's translation,
// the movement list's columns) counts only once its layout measures again.
void Prodotti::MisuraPagine()
{
    for (QWidget* w : ui->SSTab1->findChildren<QWidget*>())
        w->updateGeometry();
    for (QLayout* l : ui->SSTab1->findChildren<QLayout*>())
        l->invalidate();
}

// The window asks for the room its tree's entries take besides the card's,
// and for a supplier's name whole among the movements.
QSize Prodotti::sizeHint() const
{
    return FinestraLavoro::sizeHint() + QSize(divisore::AllargamentoAlbero(ui->TreeView1) + AllargamentoFornitore(), 0);
}

// The tree takes the width of every entry it holds (closed types and
// subtypes too, so that opening a product or a change of language leaves it
// where it is), at least a quarter and at most half of the window, as far
// as the card keeps every control whole; a divider the user stored wins.
divisore::Regola Prodotti::RegolaDivisore() const
{
    // the tree's own preferred width, with what its panel adds around it
    const QMargins m = ui->colonnaSinistra->contentsMargins();
    const int attorno = m.left() + m.right() + 2 * ui->SSPanel1_0->frameWidth();
    divisore::Regola r;
    r.minimo = ui->TreeView1->sizeHint().width() + attorno;
    r.voci = divisore::LarghezzaAlberoIntero(ui->TreeView1) + attorno;
    r.barra = G().Impostazioni.Prodotti.BarraDivisore / TwipsPerPixel;
    r.quota = 0.25;
    r.quotaMassima = 0.5;
    r.scheda = ui->destra->minimumSizeHint().width();
    // The movements' suppliers whole (up to forty characters) where the
    // window has room: the card asks for what the longest name needs beyond
    // its column's least, as far as the tree keeps its share of the window.
    const widgets::KeyedList* l = ui->ListView1;
    const int fornitore = qMin(colonne::Larghezza(l, 0), LarghezzaFornitore());
    const QList<int> s = ui->imgSplit->sizes();
    const int totale = s.value(0) + s.value(1);
    if (fornitore > MinimoFornitore() && totale > 0) {
        const int albero = qMax(r.minimo, int(std::ceil(totale * r.quota)));
        r.scheda = qMax(r.scheda, qMin(r.scheda + fornitore - MinimoFornitore(), totale - albero));
    }
    return r;
}

// The room beyond the movement list's least width a supplier's name takes
// at its longest: the window asks for it from its opening, so that the card
// does not take it from the tree once a product's movements are shown.
int Prodotti::AllargamentoFornitore() const
{
    return qMax(0, LarghezzaFornitore() - MinimoFornitore());
}

// The room a supplier's name is given whole: its first forty characters.
int Prodotti::LarghezzaFornitore() const
{
    return 40 * ui->ListView1->fontMetrics().averageCharWidth();
}

int Prodotti::MinimoFornitore() const
{
    return ui->ListView1->fontMetrics().horizontalAdvance(QStringLiteral("Ortofrutta Rossi"));
}

void Prodotti::DivisoreDifferito()
{
    if (m_divisoreDifferito)
        return;
    m_divisoreDifferito = true;
    QTimer::singleShot(0, this, [this] {
        m_divisoreDifferito = false;
        if (!m_primaAttivazione)
            DivisoreIniziale();
    });
}

void Prodotti::DivisoreIniziale()
{
    if (!m_divisoreMosso)
        divisore::Iniziale(ui->imgSplit, RegolaDivisore());
}

// An entry wider than the tree (a product saved under a long name, a type
// or subtype it brought along): the tree widens to show it, first into the
// room the card does not need, then into the frame's room beside the
// window. A divider the user placed stays where it is.
void Prodotti::AdattaAlbero()
{
    if (m_divisoreMosso || m_primaAttivazione)
        return;
    const divisore::Regola r = RegolaDivisore();
    const QList<int> s = ui->imgSplit->sizes();
    if (r.barra > 0 || s.size() < 2 || s[0] >= r.voci)
        return;
    CresciFinestra(this, r.voci + r.scheda - (s[0] + s[1]), 0);
    DivisoreIniziale();
}

void Prodotti::closeEvent(QCloseEvent* e)
{
    if (!m_albero->puoChiudere()) {
        e->ignore();
        return;
    }
    if (!G().UscitaInCorso) {
        shell::ConfiguraTasti_Menu(2);
        shell::ConfiguraTasti_Menu(4);
        shell::ConfiguraTasti_Menu(7);
        MenuStampa(false);
    }
    e->accept();
}

void Prodotti::configura(int nuovo, int copiaElimina)
{
    m_codiceNuovo = nuovo;
    m_codiceCopiaElimina = copiaElimina;
    shell::ConfiguraTasti_Menu(nuovo);
    shell::ConfiguraTasti_Menu(copiaElimina);
}

void Prodotti::MenuStampa(bool attivo)
{
    // The toolbar's print button prints the product list once a command is
    // registered for it; until then it stays off.
    Passo([&] {
        const QString voce = QStringLiteral("Menu_03_01_01");
        if (attivo && shell::Registro::istanza().comando(voce))
            shell::ImpostaTagStampe(voce, QString());
        else
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
    });
}

void Prodotti::TmrIns_Timer()
{
    m_tmrIns->stop();
    if (m_txt1[kDescrizione]->isEnabled() && m_txt1[kDescrizione]->isVisible())
        m_txt1[kDescrizione]->setFocus();
}

// ================================================================ tree

void Prodotti::CaricaFiltroTipi()
{
    ui->Combo1->blockSignals(true);
    ui->Combo1->Clear();
    ui->Combo1->AddItem(TestoLingua(QStringLiteral("Prodotti.Tutti.C"), QStringLiteral("Tutti")), QStringLiteral("*"));
    AggiungiRigheCombo(ui->Combo1, QStringLiteral("SELECT * FROM T_TipoProdotto ORDER BY Id_Tipo"),
                       QStringLiteral("Id_Tipo"));
    ui->Combo1->setCurrentIndex(-1);
    ui->Combo1->blockSignals(false);
}

void Prodotti::ChiudiNodi()
{
    auto zitto = m_albero->silenzio();
    const TreeNode radice = ui->TreeView1->FindNode(QStringLiteral("Radice"));
    if (!radice)
        return;
    for (TreeNode n = radice.Child(); n; n = n.Next())
        n.setExpanded(false);
}

void Prodotti::CaricaAlbero()
{
    // A new tree loads the card afresh: pending edits are stored first (a
    // refused save keeps the tree as it is).
    if (!m_albero->lasciaRecord()) {
        // The user stays on the record with its edits, and the filter shows
        // the tree that is still there.
        const QSignalBlocker fermo(ui->Combo1);
        ui->Combo1->setListIndex(m_indiceFiltro);
        return;
    }
    m_indiceFiltro = ui->Combo1->ListIndex();
    MostraStato(QStringLiteral("177"), true);
    auto zitto = m_albero->silenzio();
    KeyedTree* t = ui->TreeView1;
    t->setUpdatesEnabled(false);
    if (t->Count() > 0)
        ChiudiNodi();
    m_nodoTipo.clear();
    t->Clear();
    Protetto(QStringLiteral("#016"), [&] {
        QString sql = QStringLiteral(
            "SELECT Prodotti.Id_Prodotto, Prodotti.Descrizione, Prodotti.Id_Tipo, Prodotti.Id_SottoTipo, "
            "T_TipoProdotto.Descrizione AS DescrizioneTipo, T_SottoTipoProdotto.Descrizione AS DescrizioneSottoTipo "
            "FROM (Prodotti LEFT JOIN T_TipoProdotto ON T_TipoProdotto.Id_Tipo = Prodotti.Id_Tipo) "
            "LEFT JOIN T_SottoTipoProdotto ON (T_SottoTipoProdotto.Id_Tipo = Prodotti.Id_Tipo) "
            "AND (T_SottoTipoProdotto.Id_SottoTipo = Prodotti.Id_SottoTipo) "
            "WHERE (Prodotti.Id_Tipo <> '300' OR Prodotti.Id_Tipo IS NULL) ");
        QVariantList parametri;
        if (ui->Combo1->ListIndex() > 0) {
            sql += QStringLiteral("AND (Prodotti.Id_Tipo = ?) ");
            parametri << ui->Combo1->SelectedCode();
        }
        sql += QStringLiteral("ORDER BY Prodotti.Id_Tipo, Prodotti.Id_SottoTipo, Prodotti.Descrizione");
        t->Add(QString(), KeyedTree::Last, QStringLiteral("Radice"), TestoLingua(QStringLiteral("Prodotti.Radice.C"), QStringLiteral("Nuovo Prodotto")),
               QStringLiteral("Radice"));
        t->Node(QStringLiteral("Radice")).setExpanded(true);
        dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
        QString chiaveT, chiaveS;
        while (!rs.Eof()) {
            const QString tipo = ValoreCampo(rs.Fields(2));
            if (chiaveTipo(tipo) != chiaveT) {
                chiaveT = chiaveTipo(tipo);
                if (!t->Exists(chiaveT))
                    t->Add(QStringLiteral("Radice"), KeyedTree::Child, chiaveT, testoGruppo(ValoreCampo(rs.Fields(4))),
                           QStringLiteral("Tipo"), QStringLiteral("TipoSel"));
                chiaveS.clear();
            }
            const QString chiaveSotto = chiaveSottoTipo(tipo, ValoreCampo(rs.Fields(3)));
            if (chiaveSotto != chiaveS) {
                chiaveS = chiaveSotto;
                if (!t->Exists(chiaveS))
                    t->Add(chiaveT, KeyedTree::Child, chiaveS, testoGruppo(ValoreCampo(rs.Fields(5))),
                           QStringLiteral("Tipo"), QStringLiteral("TipoSel"));
            }
            const QString id = ValoreCampo(rs.Fields(0)).trimmed();
            // A group the group tables hold twice lists its products once.
            if (t->Exists(QStringLiteral("P") + id)) {
                rs.MoveNext();
                continue;
            }
            TreeNode n = t->Add(chiaveS, KeyedTree::Child, QStringLiteral("P") + id, ValoreCampo(rs.Fields(1)),
                                QStringLiteral("Prodotto"), QStringLiteral("ProdottoSel"));
            n.setTag(id);
            rs.MoveNext();
        }
        rs.Close();
    });
    t->setUpdatesEnabled(true);
    MostraStato(QStringLiteral("0"), false);
    // The card shows nothing of the new tree until a node is chosen.
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    m_idCaricato.clear();
    GestioneInput(QString());
    m_albero->impostaNodoCaricato(QString());
}

void Prodotti::impostaNodoTipo(const QString& chiave)
{
    auto zitto = m_albero->silenzio();
    if (!m_nodoTipo.isEmpty() && m_nodoTipo != QLatin1String("Radice")) {
        if (TreeNode vecchio = ui->TreeView1->FindNode(m_nodoTipo))
            vecchio.setImage(QStringLiteral("Tipo"));
    }
    m_nodoTipo = chiave;
    if (!chiave.isEmpty() && chiave != QLatin1String("Radice")) {
        if (TreeNode n = ui->TreeView1->FindNode(chiave))
            n.setImage(QStringLiteral("TipoSel"));
    }
}

void Prodotti::TreeView1_NodeClick(const TreeNode& nodo)
{
    if (!nodo)
        return;
    G().DatiCaricati = false;
    MostraStato(QStringLiteral("180"), true);
    const bool ok = Protetto(QStringLiteral("#017"), [&] {
        // Pending edits were stored by the tree's controller before this
        // click; whatever is left is dropped with the card.
        m_azzeraGiacenza = false;
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
        ui->ListView1->Clear();
        ui->pnl1_6->clear();
        const QString chiave = nodo.Key();
        GestioneInput(nodo.Tag());
        auto zitto = m_albero->silenzio();
        ui->TreeView1->setSelectedItem(nodo);
        const TreeNode padre = nodo.Parent();
        if (chiave == QLatin1String("Radice")) {
            configura(1, 4);
            impostaNodoTipo(chiave);
            ChiudiNodi();
            GestioneInput(QStringLiteral("~INS~"));
            m_albero->impostaNodoCaricato(chiave);
            // The name box takes the keys at once: a cook types the new
            // product's name right after the click.
            TmrIns_Timer();
        } else if (!padre || padre.Key() == QLatin1String("Radice") || !padre.Key().contains(QLatin1String("SP"))) {
            configura(1, 4);
            impostaNodoTipo(chiave);
            nodo.item()->setExpanded(true);
            m_albero->impostaNodoCaricato(QString());
        } else {
            configura(2, 3);
            impostaNodoTipo(padre.Key());
            m_tmrIns->start();
            MenuStampa(true);
            m_albero->impostaNodoCaricato(chiave);
        }
    });
    MostraStato(QString(), false);
    G().DatiCaricati = true;
    Q_UNUSED(ok);
}

void Prodotti::TreeView1_Expand(const TreeNode& nodo, bool espanso, bool ricaricabile)
{
    // With edits pending the card stays as it is: a node opened or closed
    // is no choice of another record.
    if (!ricaricabile || !nodo)
        return;
    m_azzeraGiacenza = false;
    GestioneInput(nodo.Tag());
    m_albero->impostaNodoCaricato(nodo.Tag().isEmpty() ? QString() : nodo.Key());
    if (espanso && nodo.Key() != QLatin1String("Radice"))
        impostaNodoTipo(nodo.Key());
}

QString Prodotti::aggiungiGruppi(const SchedaProdotto& s)
{
    KeyedTree* t = ui->TreeView1;
    const QString kt = chiaveTipo(s.tipo);
    const QString ks = chiaveSottoTipo(s.tipo, s.sottoTipo);
    if (!t->Exists(QStringLiteral("Radice")))
        t->Add(QString(), KeyedTree::Last, QStringLiteral("Radice"), TestoLingua(QStringLiteral("Prodotti.Radice.C"), QStringLiteral("Nuovo Prodotto")), QStringLiteral("Radice"));
    if (!t->Exists(kt))
        t->Add(QStringLiteral("Radice"), KeyedTree::Child, kt, s.descrizioneTipo, QStringLiteral("Tipo"), QStringLiteral("TipoSel"));
    if (!t->Exists(ks))
        t->Add(kt, KeyedTree::Child, ks, s.descrizioneSottoTipo, QStringLiteral("Tipo"), QStringLiteral("TipoSel"));
    return ks;
}

void Prodotti::aggiornaAlbero(const EsitoSalvataggio& e, const SchedaProdotto& s, bool copia, bool inserimento)
{
    auto zitto = m_albero->silenzio();
    KeyedTree* t = ui->TreeView1;
    const QString chiave = QStringLiteral("P") + e.id;
    Passo([&] {
        if (e.nuovo || e.cambioGruppo) {
            if (e.cambioGruppo && t->Exists(chiave))
                t->Remove(chiave);
            const QString gruppo = aggiungiGruppi(s);
            if (!t->Exists(chiave)) {
                TreeNode n = t->Add(gruppo, KeyedTree::Child, chiave, e.descrizione, QStringLiteral("Prodotto"),
                                    QStringLiteral("ProdottoSel"));
                n.setTag(e.id);
            }
        } else if (TreeNode n = t->FindNode(chiave)) {
            n.setText(s.txt1[kDescrizione]);
        }
    });
    Q_UNUSED(copia);
    Q_UNUSED(inserimento);
}

// ================================================================ card: lists

void Prodotti::CaricaTipi()
{
    ui->cboTipo->Clear();
    AggiungiTipiProdotto(ui->cboTipo);
    // the usual type names whole; the card takes the room the tree leaves
    LarghezzaVociCombo(ui->cboTipo, ui->cboTipo->fontMetrics().averageCharWidth() * 33);
}

void Prodotti::CaricaUnitaAcquisto()
{
    riempiCombo(ui->cboUmAcq, QStringLiteral("SELECT * FROM T_UnitaMisura "), QStringLiteral("Descrizione"),
                QStringLiteral("Id_UnitaMisura"));
    // every unit's name whole in its column, however narrow the card
    LarghezzaVociCombo(ui->cboUmAcq, ui->cboUmAcq->fontMetrics().averageCharWidth() * 20);
    // the cost caption's column as wide as its form for the longest unit
    // from the start, not from the first unit chosen
    DidascaliaCosto();
}

void Prodotti::CaricaUnitaRicetta()
{
    riempiCombo(ui->cboUM, QStringLiteral("SELECT * FROM T_UnitaMisura ORDER BY Id_UnitaMisura"),
                QStringLiteral("Descrizione"), QStringLiteral("Id_UnitaMisura"));
    LarghezzaVociCombo(ui->cboUM, ui->cboUM->fontMetrics().averageCharWidth() * 20);
}

void Prodotti::CaricaSottoTipi()
{
    ui->cboStipo->Clear();
    if (ui->cboTipo->ListIndex() < 0)
        return;
    Passo([&] { AggiungiSottoTipiProdotto(ui->cboStipo, ui->cboTipo->SelectedCode()); });
}

void Prodotti::CaricaComboFornitori()
{
    riempiCombo(ui->cboFornitoreP, QStringLiteral("SELECT * FROM Fornitori ORDER BY IdFornitore"),
                QStringLiteral("Descrizione"), QStringLiteral("Codice"));
    riempiCombo(ui->cboFornitore, QStringLiteral("SELECT * FROM Fornitori ORDER BY IdFornitore"),
                QStringLiteral("Descrizione"), QStringLiteral("Codice"));
}

void Prodotti::cboUmAcq_Click()
{
    segnaModifica();
    const int i = ui->cboUmAcq->ListIndex();
    DidascaliaCosto();
    if (i >= 0)
        CaricaUnitamisura();
    spiegaPrezzo();
}

// The cost caption names the purchase unit and the currency; it is written
// here, in the current language, and again after a change of language.
void Prodotti::DidascaliaCosto()
{
    const int i = ui->cboUmAcq->ListIndex();
    const QString divisa = QLatin1Char(' ') + G().Impostazioni.DivisaAttuale;
    // The caption's column keeps the width of its longest form, so the
    // fields stay in place from one product to the next.
    {
        const QFontMetrics fm = ui->pnl1_1->fontMetrics();
        const QString al = QLatin1Char(' ') + TestoLingua(QStringLiteral("Prodotti.CostoAl.C"), QStringLiteral("Costo al"))
                           + QLatin1Char(' ');
        int largo = std::max(fm.horizontalAdvance(QLatin1Char(' ') + TestoLingua(QStringLiteral("Prodotti.Costo.C"),
                                                                                   QStringLiteral("Costo")) + divisa),
                             fm.horizontalAdvance(QLatin1Char(' ') + TestoLingua(QStringLiteral("Prodotti.CostoUnitario.C"),
                                                                                  QStringLiteral("Costo unitario")) + divisa));
        for (int u = 0; u < ui->cboUmAcq->ListCount(); ++u)
            largo = std::max(largo, fm.horizontalAdvance(al + widgets::itemDisplay(ui->cboUmAcq->List(u)).trimmed() + divisa));
        const QMargins m = ui->pnl1_1->contentsMargins();
        ui->pnl1_1->setMinimumWidth(largo + m.left() + m.right() + 2 * ui->pnl1_1->margin() + 2 * ui->pnl1_1->frameWidth());
    }
    if (i < 0)
        ui->pnl1_1->setText(QLatin1Char(' ') + TestoLingua(QStringLiteral("Prodotti.Costo.C"), QStringLiteral("Costo")) + divisa);
    else if (ui->cboUmAcq->SelectedCode() == QLatin1String("040"))
        ui->pnl1_1->setText(QLatin1Char(' ')
                            + TestoLingua(QStringLiteral("Prodotti.CostoUnitario.C"), QStringLiteral("Costo unitario"))
                            + divisa);
    else
        ui->pnl1_1->setText(QLatin1Char(' ') + TestoLingua(QStringLiteral("Prodotti.CostoAl.C"), QStringLiteral("Costo al"))
                            + QLatin1Char(' ') + widgets::itemDisplay(ui->cboUmAcq->List(i)).trimmed() + divisa);
}

// The money captions carry the currency after their text.
void Prodotti::DidascalieValuta()
{
    const QString divisa = QLatin1Char(' ') + G().Impostazioni.DivisaAttuale;
    ui->pnl1_26->setText(TestoLingua(QStringLiteral("Prodotti.pnl1.26.C"), QStringLiteral(" Costo Totale")) + divisa);
    ui->pnl1_35->setText(TestoLingua(QStringLiteral("Prodotti.pnl1.35.C"), QStringLiteral(" Prezzo di vendita")) + divisa);
    DidascaliaCosto();
}

void Prodotti::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        CifreIntere();
    if (e->type() != QEvent::LanguageChange)
        return;
    TestoNodoLingua(ui->TreeView1, QStringLiteral("Radice"), QStringLiteral("Prodotti.Radice.C"),
                    QStringLiteral("Nuovo Prodotto"));
    TestoElementoLingua(ui->Combo1, QStringLiteral("*"), QStringLiteral("Prodotti.Tutti.C"), QStringLiteral("Tutti"));
    // The designed captions are translated again after this event (the
    // window refresh); the captions with the currency follow that, then the
    // widths the new captions and headings need.
    QTimer::singleShot(0, this, [this] {
        DidascalieValuta();
        LarghezzaMovimenti();
        MisuraPagine();
        AdattaAlbero();
    });
}

void Prodotti::CaricaUnitamisura()
{
    Passo([&] {
        const QString codice = vb::Format(vb::Val(ui->cboUmAcq->SelectedCode()), QStringLiteral("000"));
        dao::Recordset rs = G().DB.OpenRecordset(
            QStringLiteral("SELECT Sigla1 FROM T_UnitaMisura WHERE Id_UnitaMisura = ?"), QVariantList{codice},
            dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            const QString sigla = ValoreCampo(rs.Fields(0)).trimmed();
            ui->pnl1_6->setText(sigla);
            ui->SSPanel5->setText(sigla);
        }
        rs.Close();
    });
}

void Prodotti::CaricaUnitamisurainput()
{
    Passo([&] {
        const int i = ui->cboUmAcq->ListIndex();
        if (i < 0)
            return;
        dao::Recordset rs = G().DB.OpenRecordset(
            QStringLiteral("SELECT Sigla1 FROM T_UnitaMisura WHERE Descrizione = ?"),
            QVariantList{widgets::itemDisplay(ui->cboUmAcq->List(i)).trimmed()}, dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            const QString sigla = ValoreCampo(rs.Fields(0)).trimmed();
            ui->pnl1_6->setText(sigla);
            ui->SSPanel5->setText(sigla);
        }
        rs.Close();
    });
}

void Prodotti::cboUM_Click()
{
    segnaModifica();
    ImpostaRiferimento();
}

void Prodotti::ImpostaRiferimento()
{
    QLineEdit* rif = ui->txtRif;
    // A consumable needs no weight unless it is counted and its purchase
    // unit holds kilograms (a contained quantity above 0): then the box
    // stays open, as the save asks for the weight of one piece.
    const CasellaNumero* contenuto = CasellaNumero::di(m_txt1[kQtaContenuta]);
    const bool pezzoDaPesare = ui->cboUM->ListIndex() >= 0 && contenuto
                               && costing::PesoPezzoRichiesto(contenuto->cifra(),
                                                              costing::MisuraDi(ui->cboUM->SelectedCode()));
    if (ui->cboTipo->SelectedCode() == QLatin1String("140") && !pezzoDaPesare) {
        rif->clear();
        apri(rif, false);
    } else if (ui->cboUM->ListIndex() >= 0) {
        const bool kg = ui->cboUM->SelectedCode() == QLatin1String("010");
        apri(rif, !kg);
        if (kg)
            rif->clear();
    }
}

// ================================================================ card: state and input

void Prodotti::apri(QWidget* w, bool aperto)
{
    ColoreSfondo(w, aperto ? ColoreBianco : kGrigio);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(!aperto);
    else if (auto* c = qobject_cast<CodedCombo*>(w))
        c->setLocked(!aperto);
}

void Prodotti::segnaModifica()
{
    if (!G().DatiCaricati)
        return;
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Prodotti::spiegaPrezzo()
{
    // What the price box holds for the chosen purchase unit: a product
    // bought by the piece without a contained quantity costs, in recipes
    // and lists, exactly this price a piece.
    const bool pezzo = ui->cboUmAcq->ListIndex() >= 0
                       && ui->cboUmAcq->SelectedCode() == QLatin1String("040")
                       && m_txt1[kQtaContenuta]->text().trimmed().isEmpty();
    m_txt1[kPrezzo]->setToolTip(pezzo ? TestoMessaggio(892) : QString());
}

void Prodotti::txt1_Change(int indice)
{
    if (indice == kQtaContenuta)
        spiegaPrezzo();
    if (!G().DatiCaricati)
        return;
    // a consumable's piece weight is asked for only while its purchase
    // unit holds kilograms
    if (indice == kQtaContenuta && ui->cboTipo->SelectedCode() == QLatin1String("140"))
        ImpostaRiferimento();
    if (indice >= kDataAcquisto && indice <= kCostoTotale) {
        ui->cmdAggiungiT->setEnabled(true);
        ui->cmdAnnullaT->setEnabled(true);
    } else {
        segnaModifica();
    }
}

bool Prodotti::txt1_KeyPress(int indice, QKeyEvent* k)
{
    QLineEdit* box = m_txt1[indice];
    if (k->key() == Qt::Key_Delete) {
        m_venditaModificata |= ImpostaVendita(indice);
        m_acquistoModificato |= ImpostaAcquisto(indice);
        return false;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        return false;                      // the input mechanics move on
    const QString t = k->text();
    if (t.size() != 1)
        return false;
    const QChar c = t.at(0);
    if (c == QLatin1Char('\b') || c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.')) {
        m_venditaModificata |= ImpostaVendita(indice);
        m_acquistoModificato |= ImpostaAcquisto(indice);
    }
    if (c == QLatin1Char('\b') || c == QLatin1Char('/') || c.unicode() < 32)
        return false;
    if (box->isReadOnly())
        return false;
    const EsitoTasto e = FiltraTasti(indice, box->text(), !box->text().isEmpty() && box->selectedText() == box->text(), c);
    if (e.separatore) {
        SeparatoreInCasella(box, c, indice != products::kCodiceBarre);
        return true;
    }
    if (e.svuota)
        box->clear();
    if (e.accetta)
        box->insert(QString(e.carattere));
    return true;
}

bool Prodotti::eventFilter(QObject* o, QEvent* e)
{
    // Backspace in a list leaves it with no entry chosen.
    if (auto* c = qobject_cast<CodedCombo*>(o)) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace && !c->Locked()) {
            c->setListIndex(-1);
            return true;
        }
        return FinestraLavoro::eventFilter(o, e);
    }
    if (o == ui->txtRif) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            if (t.size() == 1 && t.at(0).unicode() >= 32 && !ui->txtRif->isReadOnly()) {
                const EsitoTasto r = FiltraTastiRiferimento(ui->txtRif->text(), t.at(0));
                if (r.separatore)
                    SeparatoreInCasella(ui->txtRif, t.at(0));
                else if (r.accetta)
                    ui->txtRif->insert(QString(r.carattere));
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            if (ui->txtRif->text().trimmed() == QLatin1String(","))
                ui->txtRif->clear();
        }
        return FinestraLavoro::eventFilter(o, e);
    }
    for (int i = 0; i < kNumeroCaselle; ++i) {
        if (o != m_txt1[i])
            continue;
        if (e->type() == QEvent::KeyPress)
            return txt1_KeyPress(i, static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::FocusOut) {
            auto* f = static_cast<QFocusEvent*>(e);
            if (f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason)
                txt1_LostFocus(i);
        }
        break;
    }
    return FinestraLavoro::eventFilter(o, e);
}

namespace {

// The boxes a price rule works a box out from: P = G × (1 − D / 100) on the
// purchase side, S = P × (1 + V / 100) × (1 + R / 100) on the selling side.
QList<int> OriginiPrezzo(int indice)
{
    switch (indice) {
    case kSconto: return {kPrezzo, kCostoLordo};
    case kCostoLordo: return {kPrezzo, kSconto};
    case kPrezzo: return {kCostoLordo, kSconto};
    case kPrezzoV: return {kPrezzo, kIva, kRicarico};
    case kRicarico: return {kPrezzoV, kPrezzo, kIva};
    default: return {};
    }
}

} // namespace

std::optional<QString> Prodotti::PartnerPrezzo(int indice, products::CasellePrezzo& c) const
{
    // each figure as its box reads it, whatever the separators typed
    c = CasellePrezzo{TestoLetto(m_txt1[kPrezzo]), TestoLetto(m_txt1[kCostoLordo]), TestoLetto(m_txt1[kSconto]),
                      TestoLetto(m_txt1[kRicarico]), TestoLetto(m_txt1[kIva]), TestoLetto(m_txt1[kPrezzoV]),
                      m_venditaModificata, m_acquistoModificato};
    CasellePrezzo letti = c;
    RegolaUscita(indice, c);
    // A partner worked out beyond what its box holds (a discount of
    // hundreds of thousands from a gross cost of a thousandth) is written
    // nowhere: refused naming that box, its range, the figure it would hold
    // and the boxes it comes from, the ones the cook corrects.
    for (int i : {int(kPrezzo), int(kCostoLordo), int(kSconto), int(kRicarico), int(kIva), int(kPrezzoV)}) {
        const CasellaNumero* partner = CasellaNumero::di(m_txt1[i]);
        if (!partner || c.testo(i) == letti.testo(i))
            continue;
        const StatoNumero stato = StatoTesto(c.testo(i), partner->regola());
        if (stato != StatoNumero::Malformata && stato != StatoNumero::FuoriLimiti)
            continue;
        QStringList origini;
        for (int j : OriginiPrezzo(i))
            origini << CasellaNumero::NomeCasella(m_txt1[j]);
        // A figure worked out beyond its box (a selling price below zero
        // from a markup below -100 %, which the box would not take typed)
        // names that box, its figure and the boxes it comes from.
        const std::optional<double> figura = NumeroDigitato(c.testo(i));
        if (stato == StatoNumero::FuoriLimiti || (figura && std::isfinite(*figura)))
            return RifiutoCalcolato(CasellaNumero::NomeCasella(m_txt1[i]), c.testo(i), partner->regola(), origini);
        // no figure at all (a division by nothing): the boxes it comes from
        return RifiutoTesto(origini.join(QStringLiteral(", ")), c.testo(i), partner->regola());
    }
    return std::nullopt;
}

bool Prodotti::PrezzoLeggibile(int indice) const
{
    // A box holding no number, or a figure out of its range (a discount
    // above 100 %), gives its partners nothing: the save names it.
    const CasellaNumero* numero = CasellaNumero::di(m_txt1[indice]);
    return (!numero || numero->stato() == StatoNumero::Valida
            || numero->stato() == StatoNumero::Vuota)
           && (ImpostaVendita(indice) || ImpostaAcquisto(indice));
}

void Prodotti::txt1_LostFocus(int indice)
{
    // The price rules follow a figure the cook typed: a box only passed
    // through with Tab rewrites none of its partners (a selling price typed
    // by hand is no markup's to redo).
    const bool digitata = m_digitate.remove(indice);
    const CasellaNumero* numero = CasellaNumero::di(m_txt1[indice]);
    if (digitata && PrezzoLeggibile(indice)) {
        CasellePrezzo c;
        const CasellePrezzo letti{TestoLetto(m_txt1[kPrezzo]), TestoLetto(m_txt1[kCostoLordo]),
                                  TestoLetto(m_txt1[kSconto]), TestoLetto(m_txt1[kRicarico]),
                                  TestoLetto(m_txt1[kIva]), TestoLetto(m_txt1[kPrezzoV])};
        if (PartnerPrezzo(indice, c)) {
            // left again, the figure mended is worked out again; until then
            // the save refuses it too
            m_digitate.insert(indice);
            // Said once the cook has moved on, composed then: not when the
            // box was left for Applica (the save says it) nor for Annulla
            // (the card is read again, nothing is left to refuse).
            VerificaUscita(m_txt1[indice], [this, indice] {
                CasellePrezzo ora;
                const std::optional<QString> rifiuto =
                    m_digitate.contains(indice) && PrezzoLeggibile(indice) ? PartnerPrezzo(indice, ora) : std::nullopt;
                if (rifiuto)
                    MostraBox(*rifiuto, 48);
                return !rifiuto;
            });
            return;
        }
        // a partner the rules left alone keeps its text as written
        CasellePrezzo prima = letti;
        for (int i : {int(kPrezzo), int(kCostoLordo), int(kSconto), int(kRicarico), int(kIva), int(kPrezzoV)})
            if (c.testo(i) != prima.testo(i))
                ScriviTestoIntero(m_txt1[i], c.testo(i));
        m_venditaModificata = c.venditaModificata;
        m_acquistoModificato = c.acquistoModificato;
    }
    if (indice == kDataAcquisto || indice == kDataScadenza) {
        QString data = m_txt1[indice]->text();
        if (!data.isEmpty()) {
            if (ControllaData(data)) {
                m_txt1[indice]->setText(data);
            } else {
                BoxDopoEvento(m_txt1[indice], [] { Messaggio(QStringLiteral("016")); });
            }
        }
    }
    // formatted from the figure the box reads, never from a text that is none
    const std::optional<double> cifra = numero ? numero->cifra() : std::nullopt;
    ScriviTestoIntero(m_txt1[indice], PulisciUscita(indice, m_txt1[indice]->text(), cifra));
}

// ================================================================ loading

void Prodotti::mostraScheda(const SchedaProdotto& s)
{
    for (int i = 0; i < kNumeroCaselle; ++i) {
        Passo([&] {
            ScriviTestoIntero(m_txt1[i], s.txt1[size_t(i)]);
            apri(m_txt1[i], true);
            if (m_lunghezze[i] > 0)
                LimiteDigitazione(m_txt1[i], m_lunghezze[i]);
        });
    }
    ui->txtjoule->setText(s.joule);
    ui->txtRif->setText(s.pesoRiferimento);
    if (!s.pesoRiferimento.isEmpty())
        apri(ui->txtRif, true);
    CaricaMovimenti(s.movimenti);
    G().DatiCaricati = false;
    apri(ui->cboTipo, true);
    ui->cboTipo->setListIndex(CercaCodiceLista(ui->cboTipo, s.tipo));
    if (ui->cboTipo->ListIndex() < 0)
        ui->cboStipo->Clear();
    apri(ui->cboStipo, true);
    ui->cboStipo->setListIndex(CercaCodiceLista(ui->cboStipo, s.sottoTipo));
    apri(ui->cboFornitoreP, true);
    ui->cboFornitoreP->setListIndex(CercaCodiceLista(ui->cboFornitoreP, s.fornitorePreferito));
    apri(ui->cboFornitore, true);
    ui->chk1_0->setEnabled(true);
    ui->chk1_0->setChecked(s.congelato);
    ui->chk1_1->setEnabled(true);
    ui->chk1_1->setChecked(s.deperibile);
    ui->cboUM->setListIndex(CercaCodiceLista(ui->cboUM, s.unitaRicetta));
    apri(ui->cboUM, true);
    apri(ui->cboUmAcq, true);
    ui->cboUmAcq->setListIndex(CercaCodiceLista(ui->cboUmAcq, s.unitaAcquisto));
    CaricaUnitamisurainput();
    spiegaPrezzo();
    ui->List1->clear();
}

void Prodotti::GestioneInput(const QString& chiave)
{
    // A number beyond the archive's numbering opens nothing: named, no card.
    if (!chiave.isEmpty() && chiave != QLatin1String("~INS~") && !ChiaveApribile(chiave)) {
        GestioneInput(QString());
        return;
    }
    G().DatiCaricati = false;
    // a card loaded or emptied holds nothing typed: no partner of a figure
    // typed on the card before is checked again
    m_digitate.clear();
    auto errore = [](const std::exception& e) { ErroreCritico(QString(), e); };
    if (chiave.isEmpty()) {
        ui->pnlPrincipale->setEnabled(false);
        for (QLineEdit* t : m_txt1) {
            t->clear();
            apri(t, false);
        }
        ui->txtjoule->clear();
        ui->txtRif->clear();
        apri(ui->txtRif, false);
        ui->pnl1_6->clear();
        ui->SSPanel5->clear();
        for (CodedCombo* c : {ui->cboTipo, ui->cboStipo, ui->cboFornitoreP, ui->cboFornitore, ui->cboUM, ui->cboUmAcq}) {
            c->setListIndex(-1);
            apri(c, false);
        }
        ui->ListView1->Clear();
        apri(ui->ListView1, false);
        for (QCheckBox* c : {ui->chk1_0, ui->chk1_1}) {
            c->setChecked(false);
            c->setEnabled(false);
        }
        m_modoScheda.clear();
        m_idCaricato.clear();
    } else if (chiave == QLatin1String("~INS~")) {
        ui->pnlPrincipale->setEnabled(true);
        for (int i = 0; i < kNumeroCaselle; ++i) {
            m_txt1[i]->clear();
            apri(m_txt1[i], true);
            if (m_lunghezze[i] > 0)
                m_txt1[i]->setMaxLength(m_lunghezze[i]);
        }
        ui->txtRif->clear();
        // The type and subtype of the current classification node; with none
        // (a tree just built) they keep their positions.
        if (!m_nodoTipo.isEmpty()) {
            apri(ui->cboTipo, true);
            ui->cboTipo->setListIndex(CercaCodiceLista(ui->cboTipo, codiceDaChiave(m_nodoTipo, 1)));
            apri(ui->cboStipo, true);
            ui->cboStipo->setListIndex(CercaCodiceLista(ui->cboStipo, codiceDaChiave(m_nodoTipo, 9)));
        }
        apri(ui->cboTipo, true);
        apri(ui->cboStipo, true);
        for (CodedCombo* c : {ui->cboFornitoreP, ui->cboFornitore, ui->cboUM, ui->cboUmAcq}) {
            c->setListIndex(-1);
            apri(c, true);
        }
        for (QCheckBox* c : {ui->chk1_0, ui->chk1_1}) {
            c->setChecked(false);
            c->setEnabled(true);
        }
        apri(ui->ListView1, true);
        m_modoScheda = QStringLiteral("~INS~");
        m_idCaricato.clear();
        if (m_txt1[kDescrizione]->isEnabled() && m_txt1[kDescrizione]->isVisible())
            m_txt1[kDescrizione]->setFocus();
        ui->cmdAnnulla->setEnabled(true);
    } else {
        ui->pnlPrincipale->setEnabled(true);
        try {
            SchedaProdotto s;
            if (LeggiScheda(G().DB, chiave, s)) {
                mostraScheda(s);
                apri(ui->ListView1, true);
                m_idCaricato = chiave.trimmed();
            } else {
                // Deleted meanwhile by another program or session: named
                // as the tree lists it, and nothing of it is shown.
                const TreeNode nodo = ui->TreeView1->FindTag(chiave.trimmed());
                MostraBox(TestoMessaggio(1064).arg(ValoreMostrato(nodo ? nodo.Text() : chiave.trimmed())), 48);
            }
        } catch (const std::exception& e) {
            errore(e);
        }
        m_modoScheda = QStringLiteral("~UPD~");
    }
    ui->Command2->setEnabled(m_modoScheda == QLatin1String("~UPD~") && !m_idCaricato.isEmpty());
    for (QPushButton* b : {ui->cmdAggiungiT, ui->cmdModificaT, ui->cmdEliminaT, ui->cmdAnnullaT})
        b->setEnabled(false);
    G().DatiCaricati = true;
}

void Prodotti::Aggiorna(const QString& chiave)
{
    if (chiave.isEmpty() || chiave.trimmed() != m_idCaricato || m_modoScheda != QLatin1String("~UPD~"))
        return;
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("Prodotti"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("Id_Prodotto"));
    rs.Seek(QStringLiteral("="), chiave.trimmed().toLongLong());
    G().DatiCaricati = false;
    if (!rs.NoMatch())
        ScriviTestoIntero(m_txt1[kPrezzo],
                          FormattaNumero(ValoreCampo(rs.Fields(QStringLiteral("Prezzo"))), G().MascheraBase));
    G().DatiCaricati = true;
    rs.Close();
}

void Prodotti::ApriProdotto(const QString& id)
{
    Passo([&] {
        if (!m_albero->lasciaRecord())
            return;
        if (const TreeNode n = ui->TreeView1->FindTag(id)) {
            m_albero->selezionaSenzaEventi(n.Key());
            TreeView1_NodeClick(n);
        }
    });
}

void Prodotti::Nuovo()
{
    if (!m_albero->lasciaRecord())
        return;
    m_albero->selezionaSenzaEventi(QStringLiteral("Radice"));
    ui->cmdApplica->setEnabled(false);
    m_azzeraGiacenza = false;
    ui->ListView1->Clear();
    ui->List1->clear();
    GestioneInput(QStringLiteral("~INS~"));
    m_albero->impostaNodoCaricato(QStringLiteral("Radice"));
    configura(1, 4);
    m_txt1[kDescrizione]->setFocus();
}

// ================================================================ save, cancel, delete

SchedaProdotto Prodotti::LeggiControlli() const
{
    SchedaProdotto s;
    // each number box's figure as the box reads it, written plainly, so
    // that what is stored is what the box shows whatever separators were
    // typed (the save has refused a box that holds no figure)
    for (int i = 0; i < kNumeroCaselle; ++i)
        s.txt1[size_t(i)] = TestoLetto(m_txt1[i]);
    s.joule = ui->txtjoule->text();
    s.pesoRiferimento = TestoLetto(ui->txtRif);
    s.tipo = ui->cboTipo->SelectedCode();
    if (ui->cboTipo->ListIndex() >= 0)
        s.descrizioneTipo = widgets::itemDisplay(ui->cboTipo->List(ui->cboTipo->ListIndex())).trimmed();
    s.sottoTipo = ui->cboStipo->SelectedCode();
    if (ui->cboStipo->ListIndex() >= 0)
        s.descrizioneSottoTipo = widgets::itemDisplay(ui->cboStipo->List(ui->cboStipo->ListIndex())).trimmed();
    s.unitaAcquisto = ui->cboUmAcq->SelectedCode();
    s.unitaRicetta = ui->cboUM->SelectedCode();
    s.fornitorePreferito = ui->cboFornitoreP->SelectedCode();
    s.congelato = ui->chk1_0->isChecked();
    s.deperibile = ui->chk1_1->isChecked();
    for (const ListItem& r : ui->ListView1->Items()) {
        RigaMovimento m;
        m.fornitore = r.Text();
        m.quantita = r.SubItem(1);
        m.costo = r.SubItem(2);
        m.dataAcquisto = r.SubItem(3);
        m.dataScadenza = r.SubItem(4);
        m.codFornitore = r.SubItem(5);
        m.idMovimento = r.SubItem(6);
        m.idCarico = r.SubItem(8);
        m.idRettifica = r.SubItem(9);
        m.origine = r.SubItem(11);
        s.movimenti.append(m);
    }
    for (int i = 0; i < ui->List1->count(); ++i)
        s.eliminazioni << ui->List1->item(i)->text();
    s.azzeraGiacenza = m_azzeraGiacenza;
    return s;
}

bool Prodotti::SaveProdotto()
{
    const bool copia = G().ModalitaCopia;
    const bool inserimento = m_modoScheda == QLatin1String("~INS~");
    if (m_modoScheda.isEmpty() && !copia)
        return !ui->cmdApplica->isEnabled();
    // A text longer than its column (an older archive's, another tool's) is
    // not written in part, nor one holding a character the archive's texts
    // take nowhere (a pasted NUL, which the product's package would be
    // refused for): the box is named, to be mended.
    if (!limite::CaselleDaSalvare(this))
        return false;
    // A box holding no number, or a figure no product has (a negative price,
    // a discount above 100 %), is refused by its caption before anything is
    // written, the card kept as typed.
    for (int i = 0; i < kNumeroCaselle; ++i)
        if (CasellaNumero* c = CasellaNumero::di(m_txt1[i]); c && !c->controlla())
            return false;
    if (CasellaNumero* c = CasellaNumero::di(ui->txtRif); c && !c->controlla())
        return false;
    // A price whose partner would be beyond its box, refused when the box
    // was left, is refused here too: never stored while the refusal stands.
    for (int i : {int(kPrezzo), int(kCostoLordo), int(kSconto), int(kRicarico), int(kIva), int(kPrezzoV)}) {
        if (!m_digitate.contains(i) || !PrezzoLeggibile(i))
            continue;
        CasellePrezzo c;
        if (const std::optional<QString> rifiuto = PartnerPrezzo(i, c)) {
            MostraBox(*rifiuto, 48);
            MostraControllo(m_txt1[i]);
            return false;
        }
    }
    SchedaProdotto s = LeggiControlli();
    SalvataggioProdotto salvataggio;
    salvataggio.nomeCasella = [this](int i) { return CasellaNumero::NomeCasella(m_txt1[i]); };
    const EsitoSalvataggio e = salvataggio.Salva(s, m_modoScheda, copia, m_idCaricato);
    if (!e.salvato) {
        if (!e.campo.isEmpty()) {
            if (QWidget* w = findChild<QWidget*>(e.campo)) {
                const int pagina = ui->SSTab1->indexOf(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
                if (pagina >= 0)
                    ui->SSTab1->setCurrentIndex(pagina);
                w->setFocus();
            }
        }
        return false;
    }
    // Stored: the tree and the card follow the commit.
    m_azzeraGiacenza = false;
    ui->List1->clear();
    aggiornaAlbero(e, s, copia, inserimento);
    AdattaAlbero();
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    AggiornaFinestre(QString(), false);
    // The card shows the product it showed, or the new one; a copy of a
    // loaded product leaves the original on the card.
    const QString mostrato = (inserimento || !copia) ? e.id : m_idCaricato;
    const QString chiave = QStringLiteral("P") + mostrato;
    if (TreeNode n = ui->TreeView1->FindNode(chiave)) {
        m_albero->selezionaSenzaEventi(chiave);
        TreeView1_NodeClick(n);
    } else {
        GestioneInput(mostrato);
        m_albero->impostaNodoCaricato(QString());
    }
    return true;
}

bool Prodotti::cmdApplica_Click()
{
    bool salvato = false;
    Passo([&] { salvato = SaveProdotto(); });
    return salvato;
}

void Prodotti::cmdAnnulla_Click()
{
    Passo([&] {
        m_azzeraGiacenza = false;
        m_modoScheda.clear();
        const QString caricato = m_albero->nodoCaricato();
        m_albero->selezionaSenzaEventi(caricato);
        const TreeNode n = caricato.isEmpty() ? TreeNode() : ui->TreeView1->FindNode(caricato);
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
        GestioneInput(n ? n.Tag() : QString());
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
    });
}

void Prodotti::Delete()
{
    if (m_modoScheda != QLatin1String("~UPD~") || m_idCaricato.isEmpty())
        return;
    const QString id = m_idCaricato;
    if (EliminaProdotto(G().DB, id) != EsitoEliminazione::Eliminato)
        return;
    KeyedTree* t = ui->TreeView1;
    const QString chiave = QStringLiteral("P") + id;
    TreeNode prossimo;
    {
        auto zitto = m_albero->silenzio();
        if (TreeNode n = t->FindNode(chiave)) {
            if (n.Key() != n.FirstSibling().Key())
                prossimo = n.Previous();
            t->Remove(chiave);
        }
        if (prossimo)
            t->setSelectedItem(prossimo);
        else
            prossimo = t->SelectedItem();
    }
    // The product is gone with whatever was pending on its card.
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    m_idCaricato.clear();
    if (prossimo) {
        TreeView1_NodeClick(prossimo);
    } else {
        GestioneInput(QString());
        m_albero->impostaNodoCaricato(QString());
    }
}

// ================================================================ stock tab

void Prodotti::Intestazione()
{
    auto* l = ui->ListView1;
    l->ClearColumns();
    const struct { const char* testo; int twips; Qt::Alignment a; } colonne[kColonneLista] = {
        {"Fornitore", 3000, Qt::AlignLeft}, {"Quantità", 1000, Qt::AlignRight}, {"Costo Totale", 1000, Qt::AlignRight},
        {"Data Acquisto", 1600, Qt::AlignHCenter}, {"Data Scadenza", 1600, Qt::AlignHCenter}, {"", 0, Qt::AlignLeft},
        {"", 0, Qt::AlignLeft}, {"", 0, Qt::AlignLeft}, {"", 0, Qt::AlignLeft}, {"", 0, Qt::AlignLeft},
        {"", 300, Qt::AlignHCenter}, {"", 800, Qt::AlignHCenter}};
    // The headings in the current language (the window's translation has
    // run before the columns are made).
    int k = 0;
    for (const auto& c : colonne) {
        const QString italiano = QString::fromUtf8(c.testo);
        const QString chiave = k == 0 ? QStringLiteral("Prodotti.ListView1.X")
                                      : QStringLiteral("Prodotti.ListView1.%1.X").arg(k);
        l->AddColumn(italiano.isEmpty() ? italiano : TestoLingua(chiave, italiano), c.twips / TwipsPerPixel, c.a);
        ++k;
    }
    // The supplier takes what the figures leave: every column in sight, the
    // figures and dates as wide as they read, the blank beside them the
    // supplier's.
    colonne::Adatta(l, 0, MinimoFornitore());
    LarghezzaMovimenti();
}

// The movement list is never narrower than its columns: the card counts
// it in the width it needs, in the language its headings are in now.
void Prodotti::LarghezzaMovimenti()
{
    ui->ListView1->setMinimumWidth(colonne::Minima(ui->ListView1));
}

void Prodotti::aggiungiRiga(const RigaMovimento& r)
{
    ListItem riga = ui->ListView1->Add(QString(), r.fornitore);
    const QString valori[] = {r.quantita, r.costo, r.dataAcquisto, r.dataScadenza, r.codFornitore, r.idMovimento,
                              QString(), r.idCarico, r.idRettifica, r.segno(), r.origine};
    for (int i = 0; i < 11; ++i)
        riga.setSubItem(i + 1, valori[i]);
}

void Prodotti::CaricaMovimenti(const QList<RigaMovimento>& righe)
{
    G().DatiCaricati = false;
    ui->ListView1->setUpdatesEnabled(false);
    ui->ListView1->Clear();
    for (const RigaMovimento& r : righe)
        aggiungiRiga(r);
    ui->ListView1->setUpdatesEnabled(true);
    G().DatiCaricati = true;
}

void Prodotti::bottoniMovimento(bool aggiungi, bool modifica)
{
    ui->cmdAggiungiT->setEnabled(aggiungi);
    ui->cmdAnnullaT->setEnabled(aggiungi);
    ui->cmdModificaT->setEnabled(modifica);
    ui->cmdEliminaT->setEnabled(modifica);
}

void Prodotti::PulisciCampiMovimenti()
{
    const bool prima = G().DatiCaricati;
    G().DatiCaricati = false;
    for (int i : {int(kDataAcquisto), int(kQuantita), int(kDataScadenza), int(kCostoTotale)})
        m_txt1[i]->clear();
    ui->cboFornitore->setListIndex(-1);
    Q_UNUSED(prima);
    G().DatiCaricati = true;
}

void Prodotti::ListView1_ItemClick(const ListItem& riga)
{
    if (!riga)
        return;
    // Looking at a movement is no edit of the card: Applica and Annulla
    // stay as they were.
    const bool applica = ui->cmdApplica->isEnabled();
    const bool annulla = ui->cmdAnnulla->isEnabled();
    const bool scheda = ValoreCasella(riga.SubItem(8)).value_or(1) == 0
                        && ValoreCasella(riga.SubItem(9)).value_or(1) == 0;
    if (!scheda) {
        PulisciCampiMovimenti();
        bottoniMovimento(false, false);
    } else {
        VisualizzaDatiMovimenti(riga);
        ui->cmdModificaT->setEnabled(true);
        ui->cmdEliminaT->setEnabled(true);
    }
    ui->cmdApplica->setEnabled(applica);
    ui->cmdAnnulla->setEnabled(annulla);
}

void Prodotti::VisualizzaDatiMovimenti(const ListItem& riga)
{
    for (int i = 0; i < ui->cboFornitore->ListCount(); ++i) {
        if (ui->cboFornitore->List(i).mid(widgets::CodedTextWidth) == riga.SubItem(5)) {
            ui->cboFornitore->setListIndex(i);
            break;
        }
    }
    m_txt1[kDataAcquisto]->setText(riga.SubItem(3));
    m_txt1[kQuantita]->setText(riga.SubItem(1));
    m_txt1[kDataScadenza]->setText(riga.SubItem(4));
    m_txt1[kCostoTotale]->setText(riga.SubItem(2));
}

void Prodotti::cmdAggiungiT_Click()
{
    if (m_txt1[kDataAcquisto]->text().trimmed().isEmpty() || m_txt1[kQuantita]->text().trimmed().isEmpty()
        || m_txt1[kCostoTotale]->text().trimmed().isEmpty()) {
        Messaggio(QStringLiteral("113"));
        return;
    }
    if (!cifreMovimento())
        return;
    CodedCombo* fornitore = ui->cboFornitore->ListIndex() >= 0 ? ui->cboFornitore : ui->cboFornitoreP;
    if (fornitore->ListIndex() < 0) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(622));
        return;
    }
    RigaMovimento r;
    r.fornitore = widgets::itemDisplay(fornitore->List(fornitore->ListIndex())).trimmed();
    r.codFornitore = fornitore->SelectedCode();
    r.quantita = cifraMovimento(kQuantita, QStringLiteral("###,##0.000"));
    r.costo = cifraMovimento(kCostoTotale, QStringLiteral("###,##0.00"));
    r.dataAcquisto = m_txt1[kDataAcquisto]->text();
    r.dataScadenza = m_txt1[kDataScadenza]->text();
    r.idCarico = QStringLiteral("0");
    r.idRettifica = QStringLiteral("0");
    r.origine = QStringLiteral(" ");
    aggiungiRiga(r);
    ui->ListView1->setSelectedItem(ui->ListView1->Item(ui->ListView1->Count()));
    movimentoChiuso(true);
}

void Prodotti::cmdModificaT_Click()
{
    ListItem riga = ui->ListView1->SelectedItem();
    if (!riga || !cifreMovimento())
        return;
    CodedCombo* fornitore = ui->cboFornitore->ListIndex() >= 0 ? ui->cboFornitore : ui->cboFornitoreP;
    const bool scelto = fornitore->ListIndex() >= 0;
    riga.setText(scelto ? widgets::itemDisplay(fornitore->List(fornitore->ListIndex())).trimmed() : QString());
    riga.setSubItem(5, scelto ? fornitore->SelectedCode() : QString());
    riga.setSubItem(1, cifraMovimento(kQuantita, QStringLiteral("###,##0.000")));
    riga.setSubItem(2, cifraMovimento(kCostoTotale, QStringLiteral("###,##0.00")));
    riga.setSubItem(3, m_txt1[kDataAcquisto]->text());
    riga.setSubItem(4, m_txt1[kDataScadenza]->text());
    movimentoChiuso(true);
}

bool Prodotti::cifreMovimento()
{
    // The movement's quantity and cost go into its line as their boxes read
    // them, or are refused by their captions, the entry kept as typed.
    for (int i : {int(kQuantita), int(kCostoTotale)})
        if (CasellaNumero* c = CasellaNumero::di(m_txt1[i]); c && !c->controlla())
            return false;
    return true;
}

QString Prodotti::cifraMovimento(int indice, const QString& formato) const
{
    const CasellaNumero* c = CasellaNumero::di(m_txt1[indice]);
    const std::optional<double> v = c ? c->valore() : std::nullopt;
    return v ? vb::Format(*v, formato) : QString();
}

void Prodotti::cmdEliminaT_Click()
{
    ListItem riga = ui->ListView1->SelectedItem();
    if (!riga)
        return;
    if (!riga.SubItem(6).isEmpty())
        ui->List1->addItem(riga.SubItem(1) + QStringLiteral(" - ") + riga.SubItem(6));
    ui->ListView1->Remove(riga);
    movimentoChiuso(true);
}

void Prodotti::cmdAnnullaT_Click()
{
    movimentoChiuso(false);
}

void Prodotti::movimentoChiuso(bool cambiato)
{
    PulisciCampiMovimenti();
    ui->cboFornitore->setFocus();
    bottoniMovimento(false, false);
    if (cambiato) {
        ui->cmdApplica->setEnabled(true);
        ui->cmdAnnulla->setEnabled(true);
    }
}

void Prodotti::Command1_Click()
{
    if (Messaggio(QStringLiteral("477"), vbTrue) != vbYes)
        return;
    for (const ListItem& r : ui->ListView1->Items())
        if (!r.SubItem(6).isEmpty())
            ui->List1->addItem(r.SubItem(1) + QStringLiteral(" - ") + r.SubItem(6));
    ui->ListView1->Clear();
    m_txt1[kGiacenza]->setText(QStringLiteral("0"));
    m_azzeraGiacenza = true;
    // A pending reset is an edit of the card, whatever the stock showed.
    segnaModifica();
}

void Prodotti::Command2_Click()
{
    if (m_modoScheda != QLatin1String("~UPD~") || m_idCaricato.isEmpty())
        return;
    Protetto(QString(), [&] {
        bool scritta = false;
        const double g = RicalcolaGiacenza(G().DB, m_idCaricato, &scritta);
        // a stock beyond what its box holds is shown nowhere, and said
        if (!scritta) {
            MostraBox(MessaggioRifiuto(CasellaNumero::NomeCasella(m_txt1[kGiacenza]), TestoCifra(g),
                                       CasellaNumero::di(m_txt1[kGiacenza])->regola()),
                      48);
            return;
        }
        ScriviTestoIntero(m_txt1[kGiacenza], vb::Format(g, QStringLiteral("#####0.##0")));
    });
}
