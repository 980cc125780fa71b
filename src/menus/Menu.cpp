// The menu window: load, activation, closing, layout, the procedures other
// windows call and the print hookup.

#include "menus/Menu.h"
#include "costing/FigureArchivio.h"
#include "menus/RigheCarta.h"
#include "services/Lingua.h"
#include "ui_Menu.h"

#include "services/AlberoDettaglio.h"
#include "services/CasellaNumero.h"
#include "services/Divisore.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Impostazioni.h"
#include "services/Input.h"
#include "services/LarghezzaLingue.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "services/RicaricaSilenziosa.h"
#include "shell/Main.h"
#include "shell/MenuPopUp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QStackedWidget>
#include <QTabBar>
#include <QStyle>
#include <QTimer>

#include <limits>
#include <QTreeView>

using widgets::CodedCombo;
using widgets::TreeNode;

namespace {

// The pick list draws each entry's amount at its right edge and the
// description in what is left, cut with an ellipsis: however narrow the
// list, the amount is whole and no entry scrolls sideways.
class DelegatoScelte : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& opzioni, const QModelIndex& indice) const override
    {
        QStyleOptionViewItem o(opzioni);
        initStyleOption(&o, indice);
        const auto [nome, importo] = menus::PartiVoceScelta(indice.data(Qt::DisplayRole).toString(),
                                                            G().Impostazioni.Nascondi == 0);
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* stile = w ? w->style() : QApplication::style();
        stile->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        const QRect r = stile->subElementRect(QStyle::SE_ItemViewItemText, &o, w).adjusted(2, 0, -2, 0);
        p->save();
        p->setFont(o.font);
        const bool scelta = o.state & QStyle::State_Selected;
        const QPalette::ColorGroup gruppo = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        p->setPen(o.palette.color(gruppo, scelta ? QPalette::HighlightedText : QPalette::Text));
        const int spazioImporto = importo.isEmpty() ? 0 : o.fontMetrics.horizontalAdvance(QLatin1Char(' ') + importo);
        p->drawText(r, Qt::AlignRight | Qt::AlignVCenter, importo);
        const QRect resto = r.adjusted(0, 0, -spazioImporto, 0);
        p->drawText(resto, Qt::AlignLeft | Qt::AlignVCenter,
                    o.fontMetrics.elidedText(nome, Qt::ElideRight, resto.width()));
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& opzioni, const QModelIndex& indice) const override
    {
        // the rows take the list's width, whatever their text
        QSize s = QStyledItemDelegate::sizeHint(opzioni, indice);
        s.setWidth(1);
        return s;
    }
};

// What a box accepts from the keyboard: digits only, or digits and one
// decimal comma (a typed point becomes a comma). Enter, Backspace, Delete,
// the arrows and shortcuts always pass.
enum class Tasti { Tutti, Cifre, Decimali };

bool scartaTasto(QLineEdit* casella, QKeyEvent* k, Tasti tasti)
{
    if (tasti == Tasti::Tutti || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString t = k->text();
    if (t.isEmpty() || t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7f)
        return false;
    const QChar c = t.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return false;
    // a separator follows the rule of every number box: the decimal comma,
    // thousands points already there kept, one that would change the figure
    // refused with a word (a box of whole numbers takes none)
    if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !casella->isReadOnly() && casella->isEnabled())
        SeparatoreInCasella(casella, c, tasti == Tasti::Decimali);
    return true;
}

// A focus change that the user made inside the program (not a message box
// or a pop-up taking the focus for a moment).
bool uscitaVera(QEvent* e)
{
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

} // namespace

Menu::Menu(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Menu"), QStringLiteral("MENU"), parent)
    , ui(std::make_unique<Ui::Menu>())
{
    ui->setupUi(this);
    for (int i = 0; i < menus::kCaselle; ++i) {
        m_txt1[i] = findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i));
        Q_ASSERT(m_txt1[i]);
        m_txt1[i]->setProperty("Tag", QLatin1String(menus::kColonneCaselle[i]));
    }
    for (int i = 0; i < 22; ++i)
        m_pnl2[i] = findChild<QLabel*>(QStringLiteral("pnl2_%1").arg(i));
    ui->cboMenu->setProperty("Tag", QStringLiteral("Id_TipoMenu"));
    ui->optGram_1->setProperty("Tag", QStringLiteral("GrammaturaUsata"));
    ui->optGram_2->setProperty("Tag", QStringLiteral("GrammaturaUsata"));

    m_albero = new AlberoDettaglio(ui->TreeView1, {[this] { return ui->cmdApplica->isEnabled(); },
                                                   [this] { return SaveMenu(); }}, this);
    QStyle* st = style();
    ui->TreeView1->AddImage(QStringLiteral("Radice"), st->standardIcon(QStyle::SP_FileDialogNewFolder));
    ui->TreeView1->AddImage(QStringLiteral("TipoMenu"), st->standardIcon(QStyle::SP_DirClosedIcon));
    ui->TreeView1->AddImage(QStringLiteral("TipoMenuSel"), st->standardIcon(QStyle::SP_DirOpenIcon));
    ui->TreeView1->AddImage(QStringLiteral("Menu"), st->standardIcon(QStyle::SP_FileIcon));
    ui->TreeView1->AddImage(QStringLiteral("MenuSel"), st->standardIcon(QStyle::SP_FileLinkIcon));
    ui->TreeView2->AddImage(QStringLiteral("Gruppo"), st->standardIcon(QStyle::SP_DirClosedIcon));
    ui->TreeView2->AddImage(QStringLiteral("GruppoSel"), st->standardIcon(QStyle::SP_DirOpenIcon));
    ui->TreeView2->setContextMenuPolicy(Qt::CustomContextMenu);

    m_tmrIns = new QTimer(this);
    m_tmrIns->setSingleShot(true);
    m_tmrIns->setInterval(500);
    connect(m_tmrIns, &QTimer::timeout, this, &Menu::TmrIns_Timer);
    m_tmrSplit = new QTimer(this);
    m_tmrSplit->setSingleShot(true);
    m_tmrSplit->setInterval(300);
    connect(m_tmrSplit, &QTimer::timeout, this, &Menu::salvaBarra);

    collegaEventi();
    registraProcedure();
    installaMeccanicaInput();
    MeccanicaInput::escludiInvio(m_txt1[4]);
    for (QRadioButton* o : {ui->optGram_1, ui->optGram_2})
        MeccanicaInput::impostaColoreNormale(o, QColor(0, 192, 192));

    // Form_Load
    ClsMultilingua().CambiaLingua(this);
    // The card needs one width in every language: the tree beside it keeps
    // its width when the language changes.
    m_larghezzaLingue = std::make_unique<LarghezzaLingue>(this, ui->destra, ui->SSTab1, G().DB);
    // (the food-cost caption reads "average" for an à la carte menu)
    m_larghezzaLingue->AncheTesti(m_pnl2[18], ui->lblMediaDoruVaze);
    m_larghezzaLingue->Applica();
    m_captionDoruVaze = m_pnl2[18]->text();
    ModoEdit.clear();
    Passo([&] { CaricaComboTipi(); });
    Passo([&] { CaricaTipiMenu(); });
    Passo([&] { CaricaPortate(); });
    // The filter's first entry builds the tree.
    Passo([&] { ui->Combo1->setListIndex(0); });
    if (ui->Combo1->ListIndex() != 0)
        CaricaDati();
    ui->Label1_1->setVisible(G().Impostazioni.Nascondi == 0);
    ui->LblDivisa->setText(G().Impostazioni.DivisaAttuale);
    for (QLabel* l : {ui->lblDiv_0, ui->lblDiv_1, ui->lblDiv_2})
        l->setText(G().Impostazioni.DivisaControvalore);
    GestioneInput(QString());
    m_codiceNuovo = 2;
    m_codiceCopiaElimina = 4;
    m_codiceEsporta = 8;
    // translated and sized before it was shown: measured again
    MisurePagine();
}

Menu::~Menu() = default;

void Menu::collegaEventi()
{
    connect(m_albero, &AlberoDettaglio::nodoScelto, this, &Menu::TreeView1_NodeClick);
    connect(m_albero, &AlberoDettaglio::nodoEspanso, this, &Menu::TreeView1_Expand);
    connect(ui->Combo1, &CodedCombo::Click, this, &Menu::Combo1_Click);
    connect(ui->cboMenu, &CodedCombo::Click, this, &Menu::cboMenu_Click);
    for (QRadioButton* o : {ui->optGram_1, ui->optGram_2})
        connect(o, &QRadioButton::clicked, this, &Menu::optGram_Click);
    connect(ui->cmdApplica, &QPushButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    for (int i = 0; i < menus::kCaselle; ++i) {
        connect(m_txt1[i], &QLineEdit::textChanged, this, [this, i] { txt1_Change(i); });
        m_txt1[i]->installEventFilter(this);
    }
    for (QLineEdit* e : {ui->txtDoruVaze, ui->txtPrezzoVCop, ui->txtPrezzoVMenu, ui->txtP, ui->txtCp, ui->txtPerc,
                         ui->txtFinale}) {
        connect(e, &QLineEdit::textChanged, this, &Menu::segnaModifica);
        e->installEventFilter(this);
    }
    connect(ui->txtIva, &QLineEdit::textChanged, this, &Menu::txtIva_Change);
    ui->txtIva->installEventFilter(this);
    // What the cook types (never what the window writes) marks the box for
    // its leaving.
    {
        QList<QLineEdit*> figure(std::begin(m_txt1), std::end(m_txt1));
        figure << ui->txtDoruVaze << ui->txtPrezzoVCop << ui->txtPrezzoVMenu << ui->txtP << ui->txtCp << ui->txtPerc
               << ui->txtFinale << ui->txtIva;
        for (QLineEdit* e : figure)
            connect(e, &QLineEdit::textEdited, this, [this, e] { m_digitate.insert(e); });
    }
    // The figures are number boxes named by their captions: covers and
    // portions are whole, the VAT rate at most 100, the food-cost shares
    // above 100 for a price below the cost, prices never negative.
    {
        auto etichetta = [this](const char* nome) {
            return [this, nome] {
                auto* l = findChild<QLabel*>(QLatin1String(nome));
                return l ? l->text() : QString();
            };
        };
        CasellaNumero::installa(m_txt1[1], menus::RegolaCoperti(), etichetta("pnl1_2"));
        // a line's portions, or the covers a shopping list reckons with, go
        // to the one column of the line
        const RegolaNumero porzioni = figure::RegolaColonna(u"Menu_Ricette", u"Porzioni_Coperti");
        CasellaNumero::installa(ui->txtP, porzioni, etichetta("pnl3_0"));
        CasellaNumero::installa(ui->txtCp, porzioni, etichetta("pnl4_5"));
        CasellaNumero::installa(ui->txtIva, figure::RegolaColonna(u"Menu", u"AliquotaIVA"), etichetta("pnl2_6"));
        CasellaNumero::installa(ui->txtDoruVaze, figure::RegolaColonna(u"Menu", u"DoruVaze"), etichetta("pnl2_18"));
        CasellaNumero::installa(ui->txtPerc, figure::RegolaColonna(u"Menu_Ricette", u"Perc"), etichetta("pnl4_1"));
        CasellaNumero::installa(ui->txtFinale, menus::RegolaFinale(), etichetta("pnl4_3"));
        // the price boxes by the captions beside them, not by the cost
        // grid's heading and rows
        CasellaNumero::installa(ui->txtPrezzoVCop, figure::RegolaColonna(u"Menu", u"PrezzoVCop"),
                                etichetta("pnl1_16"));
        CasellaNumero::installa(ui->txtPrezzoVMenu, figure::RegolaColonna(u"Menu", u"PrezzoVMenu"),
                                etichetta("pnl1_17"));
    }
    // The lines: the pick list and its source, the composition commands,
    // the line detail.
    // The entries are columns of blanks: a fixed-pitch font lines them up.
    ui->lstRicette->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui->lstRicette->setItemDelegate(new DelegatoScelte(ui->lstRicette));
    // The costs page's headings and captions (DidascaliaACapo) go on further
    // lines when the card is narrow, their rows as high as their lines, so
    // that the figures never push the tree aside; the food-cost caption
    // beside its box stays on its one line.
    ui->lstRicette->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->lstRicette->setResizeMode(QListView::Adjust);
    // The course list takes the width the card gives it, whatever its
    // entries: a long course name never pushes the tree aside.
    for (QComboBox* c : {static_cast<QComboBox*>(ui->cboRicette), static_cast<QComboBox*>(ui->Ricette2)}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
    }
    connect(ui->cboRicette, &CodedCombo::Click, this, &Menu::cboRicette_Click);
    connect(ui->lstRicette, &widgets::CodedListBox::Click, this, &Menu::VisualizzaRicetta);
    connect(ui->lstRicette, &widgets::CodedListBox::DblClick, this, &Menu::lstRicette_DblClick);
    ui->lstRicette->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->lstRicette, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        Passo([&] { MenuPopUp::MostraPerListaMenu(this, ui->lstRicette->viewport()->mapToGlobal(p)); });
    });
    connect(ui->cmdAggiungiG, &QPushButton::clicked, this, &Menu::cmdAggiungiG_Click);
    connect(ui->cmdElimina, &QPushButton::clicked, this, &Menu::cmdElimina_Click);
    connect(ui->cmdEliminaG, &QPushButton::clicked, this, &Menu::cmdEliminaG_Click);
    for (QRadioButton* o : {ui->optGramR_1, ui->optGramR_2})
        connect(o, &QRadioButton::clicked, this, &Menu::optGramR_Click);
    connect(ui->txtPerc, &QLineEdit::textEdited, this, &Menu::txtPerc_KeyUp);
    connect(ui->txtFinale, &QLineEdit::textEdited, this, &Menu::txtFinale_KeyUp);
    ui->TreeView2->installEventFilter(this);
    ui->lstRicette->installEventFilter(this);
    connect(ui->txtDoruVaze, &QLineEdit::textEdited, this, &Menu::txtDoruVaze_KeyUp);
    connect(ui->txtPrezzoVCop, &QLineEdit::textEdited, this, &Menu::txtPrezzoVCop_KeyUp);
    connect(ui->txtPrezzoVMenu, &QLineEdit::textEdited, this, &Menu::txtPrezzoVMenu_KeyUp);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->cboMenu, ui->optGram_1, ui->optGram_2, ui->TreeView1})
        w->installEventFilter(this);
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, [this](int scheda) {
        Passo([&] {
            for (int i = 0; i < ui->SSTab1->count(); ++i)
                if (QWidget* f = findChild<QWidget*>(QStringLiteral("Frame1_%1").arg(i)))
                    f->setEnabled(i == scheda);
            FuocoNellaPagina(ui->SSTab1);
        });
    });
    // The composition tree.
    connect(ui->TreeView2, &widgets::KeyedTree::NodeClick, this, &Menu::TreeView2_NodeClick);
    connect(ui->TreeView2, &widgets::KeyedTree::Expand, this, &Menu::TreeView2_Expand);
    connect(ui->TreeView2, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!m_aggiornaEtichette)
            TreeView2_AfterLabelEdit(ui->TreeView2->NodeOf(item));
    });
    connect(ui->TreeView2, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (LineaSelezionata().isEmpty())
            return;
        Passo([&] { MenuPopUp::MostraPerAlberoMenu(this, ui->TreeView2->viewport()->mapToGlobal(p)); });
    });
    // The splitters: the menu tree's position is kept; the composition's
    // goes back to its place on a double click.
    connect(ui->imgSplit, &QSplitter::splitterMoved, m_tmrSplit, qOverload<>(&QTimer::start));
    connect(ui->imgSplit, &QSplitter::splitterMoved, this, [this] { m_divisoreMosso = true; });
    connect(ui->imgSplit2, &QSplitter::splitterMoved, this, [this] { m_divisoreComposizioneMosso = true; });
    // Until the user moves the divider, the tree keeps its entries whole:
    // when the card lays itself out again (its lists filled or shown after
    // a save) and when a type opens its menus.
    ui->imgSplit->setStretchFactor(0, 0);
    ui->imgSplit->setStretchFactor(1, 1);
    ui->destra->installEventFilter(this);
    connect(ui->TreeView1, &QTreeView::expanded, this,
            [this] { QTimer::singleShot(0, this, [this] { DivisoreIniziale(); }); });
    ui->imgSplit2->setStretchFactor(0, 1);
    ui->imgSplit2->setStretchFactor(1, 0);
    // The composition is where the menu is made: it keeps room for a line
    // of sixty characters under its group, whatever the menu open, so the
    // card's need (and with it the tree's width) does not change as menus
    // are opened, and a line of a usual name is never cut.
    {
        const widgets::KeyedTree* righe = ui->TreeView2;
        const int icona = righe->iconSize().isValid() ? righe->iconSize().width()
                                                     : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, righe);
        ui->TreeView2->setMinimumWidth(2 * righe->indentation() + icona + 8 + 60 * righe->fontMetrics().averageCharWidth()
                                       + 2 * righe->frameWidth() + righe->verticalScrollBar()->sizeHint().width());
    }
    // The line's detail is as high as the page the menu's type shows, not
    // as the other one: the help line below it keeps the room for its lines.
    auto altezzaDettaglio = [this] {
        for (int i = 0; i < ui->pilaDettaglio->count(); ++i) {
            QWidget* pagina = ui->pilaDettaglio->widget(i);
            QSizePolicy p = pagina->sizePolicy();
            p.setVerticalPolicy(pagina == ui->pilaDettaglio->currentWidget() ? QSizePolicy::Preferred
                                                                              : QSizePolicy::Ignored);
            pagina->setSizePolicy(p);
        }
        ui->pilaDettaglio->updateGeometry();
    };
    connect(ui->pilaDettaglio, &QStackedWidget::currentChanged, this, altezzaDettaglio);
    altezzaDettaglio();
    // The composition and the pick list are hidden while no menu is open:
    // their room stays, so opening a menu moves nothing.
    for (QWidget* c : std::initializer_list<QWidget*>{ui->TreeView2, ui->lstRicette}) {
        QSizePolicy p = c->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        c->setSizePolicy(p);
    }
    // the help line under the recipe list takes the height its wrapped
    // lines need at whatever width the detail has
    ui->Label1_2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    // The line's figures, the pick list and the help line share the
    // detail's height: at a laptop's frame all of them keep their room, the
    // list giving up its rows first, down to three, so that nothing is
    // pressed over its neighbour.
    {
        const widgets::CodedListBox* l = ui->lstRicette;
        ui->lstRicette->setMinimumHeight(3 * l->fontMetrics().lineSpacing() + 2 * l->frameWidth() + 2);
    }
    if (QSplitterHandle* h = ui->imgSplit2->handle(1))
        h->installEventFilter(this);
    // Activation.
    connect(this, &FinestraLavoro::attivata, this, [this] {
        m_attiva = true;
        Attivazione();
    });
    connect(this, &FinestraLavoro::disattivata, this, [this] {
        m_attiva = false;
        bool no = false;
        AggiornaPulsanti(no);
    });
}

void Menu::registraProcedure()
{
    procedura(proc::Apri, [this](const QVariantList& a) { ApriMenu(a.value(0).toString()); });
    procedura(proc::Nuovo, [this] { Nuovo(); });
    procedura(proc::Copia, [this] { return SaveMenu(); });
    procedura(proc::Elimina, [this] { Delete(); });
    procedura(proc::ModificheInSospeso, [this] { return ui->cmdApplica->isEnabled(); });
    procedura(proc::Applica, [this] { return cmdApplica_Click(); });
    procedura(proc::Calcoli, [this] { Calcoli(); });
    // The search window and the refresh fill the pick list through this; a
    // statement the archive refuses is reported, the list keeps what it read.
    procedura(proc::CaricaLista, [this](const QVariantList& a) {
        Protetto(QStringLiteral("#713"), [&] { CaricaLista(false, !a.contains(QVariant(proc::Silenziosa))); });
    });
    procedura(QStringLiteral("CalcoliRicetteCarta"), [this] { CalcoliRicetteCarta(); });
    procedura(proc::RicettaSelezionata, [this] { return RicettaSelezionata; });
    procedura(proc::MenuSelezionato, [this] { return MenuSelezionato(); });
    procedura(proc::LineaSelezionata, [this] { return LineaSelezionata(); });
    procedura(QStringLiteral("GetInfo"),
              [this](const QVariantList& a) { return GetInfo(a.value(0).toString(), a.value(1).toString()); });
    // The menu wizard's: the tree rebuilt, the card emptied or loaded.
    procedura(QStringLiteral("CaricaDati"), [this] { CaricaDati(); });
    procedura(QStringLiteral("GestioneInput"), [this](const QVariantList& a) {
        if (m_albero->lasciaRecord())
            GestioneInput(a.value(0).toString());
    });
}

// ---------------------------------------------------------------- activation

void Menu::Attivazione()
{
    Passo([&] {
        if (m_primaAttivazione) {
            DisponiControlli();
            m_primaAttivazione = false;
        }
    });
    Passo([&] {
        configura(m_codiceNuovo, m_codiceCopiaElimina);
        shell::ConfiguraTasti_Menu(m_codiceEsporta);
    });
    Passo([&] {
        const QString d = G().Impostazioni.DivisaControvalore;
        ui->pnl1_15->setText(QLatin1Char(' ') + d.left(1).toUpper() + d.mid(1).toLower() + QStringLiteral(" :"));
    });
    bool si = true;
    AggiornaPulsanti(si);
}

// Texts written by code follow a change of language.
void Menu::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if ((e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) && m_larghezzaLingue)
        m_larghezzaLingue->Applica();
    if (e->type() != QEvent::LanguageChange)
        return;
    TestoNodoLingua(ui->TreeView1, QStringLiteral("Radice"), QStringLiteral("Menu.Radice.C"), QStringLiteral("Nuovo Menu"));
    TestoNodoLingua(ui->TreeView1, menus::ChiaveSenzaTipo, QStringLiteral("Menu.SenzaTipo.C"), QStringLiteral("(non classificati)"));
    TestoElementoLingua(ui->Combo1, QStringLiteral("*"), QStringLiteral("Menu.Tutti.C"), QStringLiteral("Tutti"));
    // The designed captions are translated once every window had this
    // event: then the pages not shown measure themselves again, so that the
    // divider is placed by the card's needs in this language, not the last.
    QTimer::singleShot(0, this, [this] {
        if (m_larghezzaLingue)
            m_larghezzaLingue->Applica();   // texts the window writes itself
        MisurePagine();
    });
}

// A panel that is not shown (a page of the tabs behind another, the whole
// card before the window is first shown) keeps the measures it had when it
// was last laid out: a caption translated or a least width set meanwhile
// leaves the card's least width as it was. Every panel of the card
// measures itself again, so that the divider follows what the card needs
// now. (Not on every layout pass: measuring posts a layout pass.)
void Menu::MisurePagine()
{
    for (QWidget* c : ui->destra->findChildren<QWidget*>())
        c->updateGeometry();
    for (QLayout* l : ui->destra->findChildren<QLayout*>())
        l->invalidate();
    ui->destra->updateGeometry();
}

void Menu::DisponiControlli()
{
    if (isMaximized() || (parentWidget() && parentWidget()->isMaximized()))
        return;
    const int barra = G().Impostazioni.Menu.BarraDivisore / TwipsPerPixel;
    const QList<int> s = ui->imgSplit->sizes();
    if (barra > 0 && s.size() == 2) {
        const int totale = s[0] + s[1];
        ui->imgSplit->setSizes({barra, qMax(0, totale - barra)});
    }
}

QSize Menu::sizeHint() const
{
    return FinestraLavoro::sizeHint() + QSize(divisore::AllargamentoAlbero(ui->TreeView1), 0);
}

// The tree takes the width of every entry it holds (closed types too, so
// that opening a menu, a save or a change of language leaves it where it
// is), at least a quarter of the window, as far as the card leaves room.
// The card keeps what it needs: a composition line of sixty characters,
// its tabs in one row without arrows, the cost page's captions on as many
// lines as their column asks, each row as high as its lines. In the card
// the composition takes every line's width, the detail beside it what it
// needs.
void Menu::DivisoreIniziale()
{
    if (!m_divisoreMosso && G().Impostazioni.Menu.BarraDivisore <= 0) {
        const QMargins m = ui->colonnaSinistra->contentsMargins();
        const int attorno = m.left() + m.right() + 2 * ui->SSPanel1_0->frameWidth();
        divisore::Regola r;
        r.minimo = ui->SSPanel1_0->minimumSizeHint().width();
        r.voci = divisore::LarghezzaAlberoIntero(ui->TreeView1) + attorno;
        r.quota = 0.25;
        // The card: its own least width, its row of tabs whole in the
        // language whose tabs ask most, and each page by what it holds (a
        // page not shown yet keeps an old measure in the tab widget until it
        // is shown, the panels on it do not).
        const QTabBar* schede = ui->SSTab1->tabBar();
        const int attornoPagine = ui->destra->width() - ui->SSTab1->currentWidget()->width();
        const int rigaSchede = m_larghezzaLingue ? m_larghezzaLingue->LarghezzaSchede() : schede->sizeHint().width();
        r.scheda = qMax(ui->destra->minimumSizeHint().width(),
                        ui->destra->width() - ui->SSTab1->width() + 2 * schede->x() + rigaSchede);
        for (int i = 0; i < ui->SSTab1->count(); ++i) {
            const QLayout* l = ui->SSTab1->widget(i)->layout();
            for (int k = 0; l && k < l->count(); ++k)
                if (const QWidget* c = l->itemAt(k)->widget(); c && !c->isHidden())
                    r.scheda = qMax(r.scheda, attornoPagine + l->contentsMargins().left() + l->contentsMargins().right()
                                                  + qMax(c->minimumSizeHint().width(), c->minimumWidth()));
        }
        divisore::Iniziale(ui->imgSplit, r);
    }
    if (!m_divisoreComposizioneMosso) {
        divisore::Regola r;
        r.minimo = ui->composizione->minimumSizeHint().width();
        r.voci = divisore::LarghezzaAlberoIntero(ui->TreeView2);
        r.quota = 0.5;
        r.scheda = ui->SSPanel1_2->minimumSizeHint().width();
        divisore::Iniziale(ui->imgSplit2, r);
    }
}

void Menu::salvaBarra()
{
    const QList<int> s = ui->imgSplit->sizes();
    if (s.isEmpty())
        return;
    G().Impostazioni.Menu.BarraDivisore = s.first() * TwipsPerPixel;
    ScriviIni(QStringLiteral("MENU"), QStringLiteral("BarraDivisore"),
              QString::number(G().Impostazioni.Menu.BarraDivisore), FileIni());
}

void Menu::configura(int nuovo, int copiaElimina)
{
    m_codiceNuovo = nuovo;
    m_codiceCopiaElimina = copiaElimina;
    shell::ConfiguraTasti_Menu(nuovo);
    shell::ConfiguraTasti_Menu(copiaElimina);
}

void Menu::aggiornaStampe()
{
    if (!m_attiva)
        return;
    bool si = true;
    AggiornaPulsanti(si);
}

bool Menu::lasciataDigitata(const QLineEdit* casella)
{
    return m_digitate.remove(casella);
}

void Menu::segnaModifica()
{
    if (!G().DatiCaricati)
        return;
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Menu::closeEvent(QCloseEvent* e)
{
    if (!m_albero->puoChiudere()) {
        e->ignore();
        return;
    }
    Passo([&] {
        shell::ConfiguraTasti_Menu(2);
        shell::ConfiguraTasti_Menu(4);
    });
    bool no = false;
    AggiornaPulsanti(no);
    e->accept();
}

// ---------------------------------------------------------------- procedures others read

void Menu::AggiornaPulsanti(bool& abilita)
{
    const bool richiesto = abilita;
    if (abilita && (!ui->TreeView2->isEnabled() || ModoEdit != QLatin1String("~UPD~") || m_idCaricato.isEmpty()))
        abilita = false;
    Passo([&] { shell::AbilitaVoceMenu(QStringLiteral("Menu_03_03_02"), abilita); });
    Passo([&] { shell::AbilitaVoceMenu(QStringLiteral("Menu_03_03_03"), abilita); });
    Passo([&] {
        shell::ImpostaTagStampe(richiesto ? QStringLiteral("Menu_03_03_02") : QString(),
                                TestoMessaggio(richiesto ? 339 : 232));
    });
    Passo([&] { shell::AbilitaVoceToolbar(QStringLiteral("Stampe"), QStringLiteral("MenuTav"), abilita); });
    Passo([&] { shell::AbilitaVoceToolbar(QStringLiteral("Stampe"), QStringLiteral("SchedaRicM"), abilita); });
}

QStringList Menu::MenuSelezionato() const
{
    const bool caricato = ModoEdit == QLatin1String("~UPD~") && !m_idCaricato.isEmpty();
    return {caricato ? m_idCaricato : QStringLiteral("-1"), TipoScelto()};
}

QString Menu::TipoScelto() const
{
    return ui->cboMenu->ListIndex() < 0 ? QString() : ui->cboMenu->SelectedCode();
}

// ---------------------------------------------------------------- input events

bool Menu::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (o == ui->destra && (t == QEvent::LayoutRequest || t == QEvent::Resize)) {
        QTimer::singleShot(0, this, [this] { DivisoreIniziale(); });
        return false;
    }
    if (o == ui->imgSplit2->handle(1) && t == QEvent::MouseButtonDblClick) {
        const QList<int> s = ui->imgSplit2->sizes();
        if (s.size() == 2) {
            const int sinistra = 3240 / TwipsPerPixel;
            ui->imgSplit2->setSizes({sinistra, qMax(0, s[0] + s[1] - sinistra)});
        }
        return true;
    }
    if (t == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Space on the pick list adds the entry, as a double click does (Enter
        // moves on, as in every list).
        if (o == ui->lstRicette && k->key() == Qt::Key_Space && !(k->modifiers() & ~Qt::KeypadModifier)) {
            lstRicette_DblClick();
            return true;
        }
        for (int i = 0; i < menus::kCaselle; ++i)
            if (o == m_txt1[i])
                return scartaTasto(m_txt1[i], k, i == 1 ? Tasti::Cifre : Tasti::Tutti);
        for (QLineEdit* c : {ui->txtIva, ui->txtP, ui->txtCp})
            if (o == c)
                return scartaTasto(c, k, Tasti::Cifre);
        for (QLineEdit* c : {ui->txtDoruVaze, ui->txtPrezzoVCop, ui->txtPrezzoVMenu, ui->txtPerc, ui->txtFinale})
            if (o == c)
                return scartaTasto(c, k, Tasti::Decimali);
        if (k->key() == Qt::Key_Backspace) {
            if (o == ui->cboMenu && !ui->cboMenu->Locked()) {
                ui->cboMenu->setListIndex(-1);
                return true;
            }
            if (o == ui->optGram_1 || o == ui->optGram_2) {
                auto* opt = static_cast<QRadioButton*>(o);
                opt->setAutoExclusive(false);
                opt->setChecked(false);
                opt->setAutoExclusive(true);
                return true;
            }
        }
        return false;
    }
    if (t == QEvent::FocusIn) {
        for (int i = 0; i < menus::kCaselle; ++i)
            if (o == m_txt1[i])
                txt1_GotFocus(i);
        // (back from another window with a rate typed and not yet left, the
        // rate before the typing still stands)
        if (o == ui->txtIva && !m_digitate.contains(ui->txtIva))
            m_ivaEntrata = menus::LeggiAliquota(TestoLetto(ui->txtIva));
        if (o == ui->TreeView2 && ui->TreeView2->isEnabled())
            SelezionaNodo(ui->TreeView2->SelectedItem());
        else if (o == ui->lstRicette)
            VisualizzaRicetta();
        if (o == ui->TreeView1) {
            // The command groups follow the selected node without being kept.
            Passo([&] {
                const TreeNode n = ui->TreeView1->SelectedItem();
                const bool menu = n && n.Key() != QLatin1String("Radice") && !nodoTipo(n);
                shell::ConfiguraTasti_Menu(menu ? 2 : 1);
                shell::ConfiguraTasti_Menu(menu ? 3 : 4);
            });
        }
        return false;
    }
    if (t == QEvent::FocusOut && uscitaVera(e)) {
        for (int i = 0; i < menus::kCaselle; ++i)
            if (o == m_txt1[i])
                Protetto(QString(), [&] { txt1_LostFocus(i); });
        if (o == ui->txtDoruVaze) {
            if (lasciataDigitata(ui->txtDoruVaze))
                Calcoli();
        } else if (o == ui->txtIva)
            txtIva_LostFocus();
        else if (o == ui->txtP)
            txtP_LostFocus();
        else if (o == ui->txtCp || o == ui->txtPerc || o == ui->txtFinale)
            rigaCarta_LostFocus(static_cast<QLineEdit*>(o));
        else if (o == ui->txtPrezzoVCop || o == ui->txtPrezzoVMenu)
            prezzo_LostFocus(static_cast<QLineEdit*>(o));
        else if (o == ui->cboMenu || o == ui->optGram_1 || o == ui->optGram_2)
            aggiornaListaScelte();
        return false;
    }
    return FinestraLavoro::eventFilter(o, e);
}
