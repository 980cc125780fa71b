#include "lists/FinestraListaMenu.h"

#include "ui_ListaMenu.h"

#include "lists/ElencoMenu.h"
#include "platform/dao/dao.h"
#include "services/ChiaveRecord.h"
#include "services/ComboArchivio.h"
#include "services/Colonne.h"
#include "services/Divisore.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "shell/Main.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

#include <iterator>

namespace lists {

namespace {

const QString kRadice = QStringLiteral("Radice");
const QString kTipo = QStringLiteral("TipoSpesa");
const QString kTipoSel = QStringLiteral("TipoSpesaSel");
const QString kMenu = QStringLiteral("Spesa");
const QString kMenuSel = QStringLiteral("SpesaSel");

// A menu picture with a green tick when it is chosen.
QIcon IconaMenu(bool scelto)
{
    QPixmap p = QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16);
    if (scelto) {
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(0, 140, 0), 2.5));
        g.drawLine(QPointF(3, 9), QPointF(7, 13));
        g.drawLine(QPointF(7, 13), QPointF(14, 3));
    }
    return QIcon(p);
}

// Holds a counter up while code changes the tree or the options, so their
// events do not count as the user's.
class Costruzione {
public:
    explicit Costruzione(int& n) : m_n(n) { ++m_n; }
    ~Costruzione() { --m_n; }
private:
    int& m_n;
};

// The text of a translation key in the current language; fails when there
// is none (the caller skips the step).
QString TestoLingua(const QString& chiave)
{
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("Lingue"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("Chiave"));
    rs.Seek(QStringLiteral("="), chiave);
    if (rs.NoMatch())
        throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
    // held as every caption is: a row another tool made longer is shown as
    // its start, not laid out whole in the column's heading
    const QString testo = DidascaliaLingue(ValoreCampo(rs.Fields(G().Impostazioni.Lingua)));
    rs.Close();
    return testo;
}

// The type filter's first entry, every type: a caption row of each window.
const QString kChiaveTutti = QStringLiteral(".Tutti.C");
const QString kTutti = QStringLiteral("Tutti");

const QColor kBianco(255, 255, 255);
constexpr int kLarghezzaTipo = 2028 / TwipsPerPixel;       // the product type's column as designed
constexpr int kLarghezzaProdotto = 3087 / TwipsPerPixel;   // the product column as designed
// the figures' columns as designed (quantity, unit, cost, total), from column 2
constexpr int kLarghezzeFigure[] = {1411 / TwipsPerPixel, 40, 2117 / TwipsPerPixel, 1411 / TwipsPerPixel};
const QColor kGrigio(192, 192, 192);

} // namespace

FinestraListaMenu::FinestraListaMenu(Variante variante, const QString& nome, const QString& chiave,
                                     const QString& sezione, QWidget* parent)
    : FinestraLavoro(nome, chiave, parent)
    , ui(std::make_unique<Ui::ListaMenu>())
    , m_variante(variante)
    , m_sezione(sezione)
{
    ui->setupUi(this);
    setObjectName(nome);

    auto* stile = QApplication::style();
    ui->TreeView1->AddImage(kRadice, stile->standardIcon(QStyle::SP_DirHomeIcon));
    ui->TreeView1->AddImage(kTipo, stile->standardIcon(QStyle::SP_DirClosedIcon));
    ui->TreeView1->AddImage(kTipoSel, stile->standardIcon(QStyle::SP_DirOpenIcon));
    ui->TreeView1->AddImage(kMenu, IconaMenu(false));
    ui->TreeView1->AddImage(kMenuSel, IconaMenu(true));
    ui->TreeView1->setHeaderHidden(true);

    // Columns as designed (twips at 15 a pixel); the unit column wide enough
    // to read its symbol.
    widgets::KeyedList* l = ui->ListView1;
    l->AddColumn(QStringLiteral("Tipo prodotto"), kLarghezzaTipo);
    l->AddColumn(QStringLiteral("Prodotto"), kLarghezzaProdotto);
    l->AddColumn(QStringLiteral("Quantità"), kLarghezzeFigure[0], Qt::AlignRight);
    l->AddColumn(QStringLiteral("UM"), kLarghezzeFigure[1]);
    l->AddColumn(QStringLiteral("Costo in"), kLarghezzeFigure[2], Qt::AlignRight);
    l->AddColumn(QString(), kLarghezzeFigure[3], Qt::AlignRight);
    // The product's name takes what the figures leave: no column past the
    // list, and never under its designed width (the tree gives up its width
    // first).
    colonne::Riempi(l, 1, kLarghezzaProdotto);
    // (after Riempi's own: the type's width first, then the name's)
    l->viewport()->installEventFilter(this);

    connect(ui->Combo1, &widgets::CodedCombo::Click, this, [this] { Combo1_Click(); });
    connect(ui->TreeView1, &widgets::KeyedTree::NodeClick, this,
            [this](widgets::TreeNode n) { TreeView1_NodeClick(n); });
    connect(ui->TreeView1, &widgets::KeyedTree::Expand, this, [this](widgets::TreeNode n) {
        if (!m_costruzione)
            TreeView1_Expand(n);
    });
    connect(ui->TreeView1, &widgets::KeyedTree::Collapse, this, [this](widgets::TreeNode n) {
        if (!m_costruzione)
            TreeView1_Collapse(n);
    });
    for (int i = 0; i < 2; ++i) {
        connect(opzione1(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !m_costruzione)
                Option1_Click(i);
        });
        connect(opzione2(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !m_costruzione)
                Option2_Click(i);
        });
    }
    connect(this, &FinestraLavoro::attivata, this, [this] { Form_Activate(); });
    connect(this, &FinestraLavoro::disattivata, this, [this] { Form_Deactivate(); });
}

FinestraListaMenu::~FinestraListaMenu() = default;

void FinestraListaMenu::Form_Load()
{
    Passo([&] { ClsMultilingua().CambiaLingua(this); });
    svuotaLista(false);
    ui->pnlPrincipale->setEnabled(false);
    opzione2(0)->setEnabled(false);
    opzione2(1)->setEnabled(false);
    // The mode kept in the settings; choosing it builds the tree and the filter.
    const PosizioneFinestra* p = G().Impostazioni.posizione(m_sezione);
    const int selezione = p && p->Selection == 1 ? 1 : 0;
    opzione1(selezione)->setChecked(true);
    installaMeccanicaInput();
}

QRadioButton* FinestraListaMenu::opzione1(int i) const { return i ? ui->Option1_1 : ui->Option1_0; }
QRadioButton* FinestraListaMenu::opzione2(int i) const { return i ? ui->Option2_1 : ui->Option2_0; }

QLabel* FinestraListaMenu::valore(int i) const
{
    return i == 0 ? ui->lblPnl_0 : i == 1 ? ui->lblPnl_1 : ui->lblPnl_2;
}

bool FinestraListaMenu::UnSoloMenu() const
{
    return ui->Option1_0->isChecked();
}

widgets::TreeNode FinestraListaMenu::nodoScelto() const
{
    return ui->TreeView1->SelectedItem();
}

// ---------------------------------------------------------------- tree and filter

void FinestraListaMenu::CaricaAlbero()
{
    MostraStato(QStringLiteral("179"), true);
    Costruzione c(m_costruzione);
    Protetto(QStringLiteral("#039"), [&] {
        widgets::KeyedTree* t = ui->TreeView1;
        if (t->Count() > 0)
            ChiudiAlbero();
        m_nodoTipoSel = {};
        t->Clear();

        QString sql = QStringLiteral("SELECT Menu.Id_Menu, Menu.Descrizione, Menu.Id_TipoMenu, T_TipoMenu.Descrizione "
                                     "FROM Menu INNER JOIN T_TipoMenu ON Menu.Id_TipoMenu = T_TipoMenu.Id_TipoMenu ");
        QVariantList parametri;
        if (ui->Combo1->ListIndex() != 0) {
            sql += QStringLiteral("WHERE T_TipoMenu.Id_TipoMenu = ? ");
            parametri << CodiceElemento(ui->Combo1->Text());
        }
        sql += QStringLiteral("ORDER BY Menu.Id_TipoMenu, Menu.Descrizione ");
        dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);

        widgets::TreeNode radice = t->Add(QString(), widgets::KeyedTree::Last, kRadice, QStringLiteral("Menu"), kRadice);
        radice.setExpanded(true);
        const QString immagineScelta = UnSoloMenu() ? kMenuSel : kMenu;
        const dao::Field id = rs.Fields(0), descrizione = rs.Fields(1), tipo = rs.Fields(2),
                         descrizioneTipo = rs.Fields(3);
        QString tipoPrecedente, chiaveTipo;
        bool primo = true;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codice = ValoreCampo(tipo);
            if (primo || codice != tipoPrecedente) {
                chiaveTipo = QLatin1Char('M') + vb::Format(codice, QStringLiteral("000000"));
                t->Add(kRadice, widgets::KeyedTree::Child, chiaveTipo, ValoreCampo(descrizioneTipo), kTipo, kTipoSel);
                tipoPrecedente = codice;
                primo = false;
            }
            const QString idMenu = ValoreCampo(id).trimmed();
            widgets::TreeNode n = t->Add(chiaveTipo, widgets::KeyedTree::Child, QLatin1Char('M') + idMenu,
                                         ValoreCampo(descrizione), kMenu, immagineScelta);
            n.setTag(idMenu);
        }
        rs.Close();
    });
    MostraStato(QString(), false);
}

void FinestraListaMenu::CaricaComboTipi()
{
    widgets::CodedCombo* c = ui->Combo1;
    const QSignalBlocker blocco(c);
    c->Clear();
    c->AddItem(TestoLingua(objectName() + kChiaveTutti, kTutti), QStringLiteral("*"));
    AggiungiRigheCombo(c, QStringLiteral("SELECT * FROM T_TipoMenu ORDER BY Id_TipoMenu"),
                       QStringLiteral("Id_TipoMenu"), {}, QStringLiteral("descrizione"));
    // As a list filled anew: nothing chosen until the caller chooses.
    c->setCurrentIndex(-1);
}

void FinestraListaMenu::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    TestoElementoLingua(ui->Combo1, QStringLiteral("*"), objectName() + kChiaveTutti, kTutti);
    // The designed headings are translated again after this event: the
    // currencies go back beside them once that is done.
    QTimer::singleShot(0, this, [this] { didascalieValuta(); });
}

int FinestraListaMenu::LarghezzaColonne() const
{
    // the figures as wide as they are, the product's name as designed
    const widgets::KeyedList* l = ui->ListView1;
    int colonne = 0;
    for (int c = 0; c < l->columnCount(); ++c)
        if (!l->isColumnHidden(c))
            colonne += c == 1 ? kLarghezzaProdotto : qMax(l->columnWidth(c), l->header()->sectionSizeHint(c));
    return colonne;
}

int FinestraListaMenu::MinimaLista() const
{
    const widgets::KeyedList* l = ui->ListView1;
    // The figures count at least as wide as a list's usual figures: the
    // rows a click brings, with figures wider than their headings, then
    // leave the divider where it was, the product names keeping their width.
    const QString usuali[] = {QStringLiteral("0.000,000"), QStringLiteral("Conf"), QStringLiteral("0.000,00"),
                              QStringLiteral("0.000,00")};
    int riserva = 0;
    for (int c = 2; c < l->columnCount() && c - 2 < int(std::size(usuali)); ++c)
        if (!l->isColumnHidden(c) && l->columnWidth(c) > 0)
            riserva += qMax(0, l->fontMetrics().horizontalAdvance(usuali[c - 2]) + 8 - l->columnWidth(c));
    return colonne::Minima(l) - qMax(0, l->columnWidth(0) - kLarghezzaTipo) + riserva;
}

int FinestraListaMenu::VolutaLista() const
{
    const widgets::KeyedList* l = ui->ListView1;
    const QHeaderView* h = l->header();
    int largo = 2 * l->frameWidth() + l->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c) || (c > 1 && h->sectionSize(c) == 0))
            continue;
        const int serve = colonne::Larghezza(l, c);
        largo += c == 0 ? qMax(kLarghezzaTipo, serve) : c == 1 ? qMax(kLarghezzaProdotto, serve) : serve;
    }
    return largo;
}

// The figures as wide as they are; the product's type as wide as its
// longest entry, out of the room the product's names leave unused (they
// keep their own width, at least the designed one), never under its
// designed width. The name's column then takes the rest.
void FinestraListaMenu::larghezzaTipo()
{
    widgets::KeyedList* l = ui->ListView1;
    const QHeaderView* h = l->header();
    // (public on the view's base class; a tree view keeps it protected)
    const auto* vista = static_cast<const QAbstractItemView*>(l);
    // The figures as wide as their heading and their widest figure, no
    // wider: the blank a designed width leaves beside them goes to the
    // names.
    int figure = 0;
    for (int c = 2; c < h->count(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        const int serve = colonne::Larghezza(l, c);
        if (h->sectionSize(c) != serve && h->sectionSize(c) > 0)
            l->setColumnWidth(c, serve);
        figure += h->sectionSize(c);
    }
    const int nomi = qMax(kLarghezzaProdotto, vista->sizeHintForColumn(1));
    const int tipo = qMax(kLarghezzaTipo, qMin(colonne::Larghezza(l, 0), l->viewport()->width() - figure - nomi));
    if (l->columnWidth(0) != tipo)
        l->setColumnWidth(0, tipo);
    colonne::Riempi(l, 1, kLarghezzaProdotto);
}

bool FinestraListaMenu::eventFilter(QObject* o, QEvent* e)
{
    if (o == ui->ListView1->viewport() && e->type() == QEvent::Resize)
        larghezzaTipo();
    if (m_divisore && o == ui->pnlPrincipale && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize))
        m_divisore->start();
    return FinestraLavoro::eventFilter(o, e);
}

void FinestraListaMenu::SeguiDivisore()
{
    // The splitter keeps 100 twips on either side of it.
    ui->pnlAlbero->setMinimumWidth(100 / TwipsPerPixel + 1);
    ui->pnlPrincipale->setMinimumWidth(100 / TwipsPerPixel + 1);
    // A wider or narrower window changes the list's side; the divider
    // follows the rule again once the layout has settled, as it does when
    // the list's side needs another width (headings in another language).
    ui->imgSplit->setStretchFactor(0, 0);
    ui->imgSplit->setStretchFactor(1, 1);
    m_divisore = new QTimer(this);
    m_divisore->setSingleShot(true);
    m_divisore->setInterval(0);
    connect(m_divisore, &QTimer::timeout, this, [this] { DivisoreIniziale(); });
    ui->pnlPrincipale->installEventFilter(this);
    // the menus of a tree built anew (another filter or mode)
    connect(ui->TreeView1->model(), &QAbstractItemModel::rowsInserted, m_divisore, qOverload<>(&QTimer::start));
    // the rows of a list computed anew, whose names want their room
    for (auto segnale : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(ui->ListView1->model(), segnale, m_divisore, qOverload<>(&QTimer::start));
    connect(ui->ListView1->model(), &QAbstractItemModel::modelReset, m_divisore, qOverload<>(&QTimer::start));
    connect(ui->ListView1->header(), &QHeaderView::sectionResized, this,
            [this] { ui->ListView1->setMinimumWidth(MinimaLista()); });
    ui->ListView1->setMinimumWidth(MinimaLista());
}

void FinestraListaMenu::DivisoreIniziale()
{
    if (m_divisoreMosso)
        return;
    divisore::Regola r;
    r.barra = BarraMemorizzata();
    // a bar stored as narrow as the user could drag it stays there
    r.minimo = r.barra > 0 ? ui->pnlAlbero->minimumWidth() : ui->pnlAlbero->minimumSizeHint().width();
    r.voci = divisore::LarghezzaAlberoIntero(ui->TreeView1);
    r.quota = 0.25;
    // The list's side needs room for the rows it shows whole (the products'
    // names and types), before the tree's entries take the rest: a long
    // menu name in the tree never cuts the names of its products.
    r.scheda = ui->pnlPrincipale->minimumSizeHint().width()
               + qMax(0, VolutaLista() - ui->ListView1->minimumWidth());
    divisore::Iniziale(ui->imgSplit, r);
}

QSize FinestraListaMenu::sizeHint() const
{
    const widgets::KeyedList* l = ui->ListView1;
    const int colonne = LarghezzaColonne();
    const int riga = l->fontMetrics().height() + 4;
    const QSize voluta(colonne + 2 * l->frameWidth() + l->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                       l->header()->sizeHint().height() + 20 * riga + 2 * l->frameWidth());
    const QSize ora = l->sizeHint();
    // and room for the menus' names in the tree
    return FinestraLavoro::sizeHint()
           + QSize(qMax(0, voluta.width() - ora.width()) + divisore::AllargamentoAlbero(ui->TreeView1),
                   qMax(0, voluta.height() - ora.height()));
}

void FinestraListaMenu::ChiudiAlbero()
{
    widgets::KeyedTree* t = ui->TreeView1;
    widgets::TreeNode radice = t->FindNode(kRadice);
    if (!radice || radice.Children() == 0)
        return;
    for (widgets::TreeNode n = radice.Child(); n; n = n.Next())
        n.setExpanded(false);
}

// ---------------------------------------------------------------- events

void FinestraListaMenu::Option1_Click(int)
{
    CaricaAlbero();
    Passo([&] { CaricaComboTipi(); });
    ui->Combo1->setListIndex(0);
    m_selezioneMenu.clear();
}

void FinestraListaMenu::Option2_Click(int)
{
    // No node chosen (the tree was rebuilt): the list shown is computed
    // again over its own menus.
    const widgets::TreeNode n = nodoScelto();
    GestioneInput(n ? n.Tag() : m_ultimaChiave);
}

void FinestraListaMenu::Combo1_Click()
{
    CaricaAlbero();
    AggiornaPulsanti(false);
}

void FinestraListaMenu::marcaTipo(const widgets::TreeNode& nodo)
{
    if (m_nodoTipoSel)
        m_nodoTipoSel.setImage(kTipo);
    m_nodoTipoSel = nodo;
    if (m_nodoTipoSel)
        m_nodoTipoSel.setImage(kTipoSel);
}

void FinestraListaMenu::TreeView1_NodeClick(const widgets::TreeNode& nodo)
{
    MostraStato(QStringLiteral("182"), true);
    Protetto(QStringLiteral("#040"), [&] {
        widgets::TreeNode n = nodo;
        // A menu numbered beyond the archive's numbering opens nothing: it
        // is named, and kept out of the menus a list adds up.
        if (!n.Tag().isEmpty() && !ChiaveApribile(n.Tag())) {
            if (UnSoloMenu())
                GestioneInput(QString());
            MostraStato(QString(), false);
            return;
        }
        if (UnSoloMenu()) {
            GestioneInput(n.Tag());
            {
                // Selecting opens the node's parents: no user's opening.
                Costruzione c(m_costruzione);
                ui->TreeView1->setSelectedItem(n);
            }
            if (n.Key() == kRadice) {
                marcaTipo({});
                ChiudiAlbero();
            } else if (n.Tag().isEmpty()) {
                marcaTipo(n);
                n.setExpanded(true);
            } else {
                marcaTipo(n.Parent());
            }
        } else if (!n.Tag().isEmpty()) {
            if (n.Image() == kMenuSel) {
                n.setImage(kMenu);
                n.setSelectedImage(kMenu);
                m_selezioneMenu = TogliMenu(m_selezioneMenu, n.Tag());
            } else {
                n.setImage(kMenuSel);
                n.setSelectedImage(kMenuSel);
                m_selezioneMenu = AggiungiMenu(m_selezioneMenu, n.Tag());
            }
            GestioneInput(n.Tag());
        } else if (n.Children() > 0) {
            n.setExpanded(true);
        }
        AggiornaPulsanti(true);
        MostraStato(QString(), false);
    });
}

void FinestraListaMenu::TreeView1_Expand(const widgets::TreeNode& nodo)
{
    GestioneInput(nodo.Tag());
    if (m_nodoTipoSel)
        m_nodoTipoSel.setImage(kTipo);
    if (nodo.Key() != kRadice) {
        m_nodoTipoSel = nodo;
        widgets::TreeNode(nodo).setImage(kTipoSel);
    }
}

void FinestraListaMenu::TreeView1_Collapse(const widgets::TreeNode& nodo)
{
    GestioneInput(nodo.Tag());
}

void FinestraListaMenu::GestioneInput(const QString& chiave)
{
    G().DatiCaricati = false;
    Protetto(QStringLiteral("#041"), [&] {
        const bool lista = !chiave.isEmpty();
        ui->pnlPrincipale->setEnabled(lista);
        if (!lista) {
            for (int i = 0; i < 3; ++i)
                valore(i)->clear();
            m_ultimaChiave.clear();
            m_esito = EsitoLista();
        }
        svuotaLista(lista);
        opzione2(0)->setEnabled(lista);
        opzione2(1)->setEnabled(lista);
        if (lista)
            CaricaLista(chiave);
        else
            esitoCambiato();
    });
    G().DatiCaricati = true;
}

void FinestraListaMenu::svuotaLista(bool abilitata)
{
    widgets::KeyedList* l = ui->ListView1;
    l->Clear();
    ColoreSfondo(l, abilitata ? kBianco : kGrigio);
    l->setEnabled(abilitata);
}

// ---------------------------------------------------------------- the list

void FinestraListaMenu::CaricaLista(const QString& chiave)
{
    ui->ListView1->Clear();
    for (int i = 0; i < 3; ++i)
        valore(i)->clear();

    ParametriLista p;
    p.variante = m_variante;
    p.unMenu = UnSoloMenu();
    p.idMenu = chiave;
    p.selezione = m_selezioneMenu;
    p.scopo = ui->Option2_1->isChecked() ? Scopo::Consumo : Scopo::Acquisto;
    p.mascheraBase = G().MascheraBase;
    p.mascheraControvalore = G().MascheraControvalore;
    p.fattoreCambio = G().FattoreCambio;
    p.nascondiImporti = G().Impostazioni.Nascondi != 0;
    m_esito = CalcolaLista(p);
    m_ultimaChiave = chiave;
    mostraEsito(m_esito);
    esitoCambiato();
}

bool FinestraListaMenu::ListaIntera() const
{
    return !m_ultimaChiave.isEmpty() && !m_esito.errore && m_esito.sospensione.codice == 0;
}

void FinestraListaMenu::esitoCambiato()
{
    ListaCambiata();
    if (m_attiva)
        AggiornaPulsanti(true);
}

void FinestraListaMenu::mostraEsito(const EsitoLista& esito)
{
    widgets::KeyedList* l = ui->ListView1;
    l->setUpdatesEnabled(false);
    for (const RigaElenco& r : esito.righe) {
        widgets::ListItem item = l->Add(r.chiave, r.colonne.value(0));
        for (int k = 1; k < r.colonne.size(); ++k)
            item.setSubItem(k, r.colonne[k]);
    }
    larghezzaTipo();
    l->setUpdatesEnabled(true);
    valore(0)->setText(esito.totale);
    valore(1)->setText(esito.totaleControvalore);
    valore(2)->setText(esito.coperti);
}

// ---------------------------------------------------------------- activation

void FinestraListaMenu::Form_Activate()
{
    m_attiva = true;
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        Passo([&] { PrimaAttivazione(); });
    }
    shell::ConfiguraTasti_Menu(2);
    shell::ConfiguraTasti_Menu(4);
    shell::ConfiguraTasti_Menu(8);
    didascalieValuta();
    AggiornaPulsanti(true);
}

void FinestraListaMenu::Form_Deactivate()
{
    m_attiva = false;
    AggiornaPulsanti(false);
}

void FinestraListaMenu::didascalieValuta()
{
    const RecordImpostazioni& s = G().Impostazioni;
    Passo([&] { ui->Label2_3->setText(QLatin1Char(' ') + s.DivisaBase.toUpper() + QStringLiteral(" :")); });
    Passo([&] { ui->Label2_2->setText(QLatin1Char(' ') + s.DivisaControvalore.toUpper() + QStringLiteral(" :")); });
    Passo([&] {
        ui->ListView1->setColumnText(5, TestoLingua(objectName() + QStringLiteral(".ListView1.4.X")).trimmed()
                                            + QLatin1Char(' ') + s.DivisaBase);
    });
    Passo([&] { ui->ListView1->setColumnText(6, s.DivisaControvalore); });
}

void FinestraListaMenu::closeEvent(QCloseEvent* e)
{
    if (PosizioneFinestra* p = G().Impostazioni.posizione(m_sezione))
        p->Selection = UnSoloMenu() ? 0 : 1;
    m_attiva = false;
    AggiornaPulsanti(false);
    FinestraLavoro::closeEvent(e);
}

} // namespace lists
