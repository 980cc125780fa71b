#include "recipes/Ricette.h"
#include "services/LimiteColonna.h"
#include "ui_Ricette.h"

#include "platform/shell/Shell.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "recipes/AlberoRicette.h"
#include "services/ComboArchivio.h"
#include "services/Lingua.h"
#include "services/AlberoDettaglio.h"
#include "services/Colonne.h"
#include "services/SigleUnita.h"
#include "services/Divisore.h"
#include "services/SchedeRighe.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "shell/Main.h"
#include "shell/MenuPopUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QHeaderView>
#include <QCloseEvent>
#include <QShowEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>

namespace {

// The colon after a caption's currency, kept on the currency's line when
// the caption wraps.
QString DuePunti() { return QStringLiteral("\u00A0:"); }

template <class T>
T* Elemento(const QWidget* w, const char* nome, int i)
{
    return w->findChild<T*>(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(i));
}

} // namespace

Ricette::Ricette(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Ricette"), QStringLiteral("RICETTE"), parent)
    , m_ui(std::make_unique<Ui::Ricette>())
{
    m_ui->setupUi(this);

    // The ingredient list: five columns, shown through the row model.
    widgets::KeyedList* lista = ListView1();
    lista->AddColumn(QStringLiteral("Descrizione ingrediente"), 240, Qt::AlignLeft);
    lista->AddColumn(QStringLiteral("Quantità"), 67, Qt::AlignRight);
    lista->AddColumn(QStringLiteral("UM"), 27, Qt::AlignLeft);
    lista->AddColumn(QStringLiteral("Perc. %"), 87, Qt::AlignRight);
    lista->AddColumn(QStringLiteral("Costo"), 73, Qt::AlignRight);
    m_vista = new VistaIngredienti(&m_righe, lista, lstCodici(), this);
    ImpostaColonneIngredienti();

    albero_ricette::ImpostaImmagini(TreeView1());
    m_albero = new AlberoDettaglio(TreeView1(),
                                   {[this] { return ModifichePendenti(); }, [this] { return SaveRicetta(); }}, this);
    connect(m_albero, &AlberoDettaglio::nodoScelto, this, &Ricette::TreeView1_NodeClick);
    connect(m_albero, &AlberoDettaglio::nodoEspanso, this, &Ricette::TreeView1_Expand);

    m_tmrIns = new QTimer(this);
    m_tmrIns->setObjectName(QStringLiteral("TmrIns"));
    m_tmrIns->setSingleShot(true);
    m_tmrIns->setInterval(500);
    connect(m_tmrIns, &QTimer::timeout, this, &Ricette::TmrIns_Timer);

    connect(m_ui->cmdApplica, &QPushButton::clicked, this, [this] { Protetto(QString(), [this] { cmdApplica_Click(); }); });
    connect(m_ui->cmdAnnulla, &QPushButton::clicked, this, [this] { Protetto(QString(), [this] { cmdAnnulla_Click(); }); });
    connect(m_ui->Combo1, &widgets::CodedCombo::Click, this, &Ricette::Combo1_Click);
    connect(m_ui->imgSplit, &QSplitter::splitterMoved, this, [this] { imgSplit_Moved(); });
    for (int i = 0; i <= 1; ++i)
        connect(optValori(i), &QRadioButton::clicked, this, [this, i] { optValori_Click(i); });
    connect(this, &FinestraLavoro::attivata, this, &Ricette::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, &Ricette::Form_Deactivate);

    registraProcedure();
    collegaModifiche();
    collegaSchede();
    // Eight captions do not fit one row beside the tree: two rows of four.
    m_righeSchede = new SchedeSuRighe(m_ui->SSTab1, 4);
    m_righeSchede->impostaPrimoControllo([this](int scheda) { return ControlloFuocoScheda(scheda); });
    // The heading's and the results' captions go on two lines when the card
    // is narrow (English captions are longer), so that the card never
    // scrolls sideways; the figures keep their width.
    for (QFrame* f : {m_ui->frmTestata, m_ui->frmRisultati})
        for (QLabel* l : f->findChildren<QLabel*>())
            if (!l->objectName().startsWith(QLatin1String("lblPnl_")))
                l->setWordWrap(true);
    for (QLabel* l : m_ui->scrollDettaglio->widget()->findChildren<QLabel*>()) {
        if (!l->wordWrap())
            continue;
        l->installEventFilter(this);
        m_didascalieACapo << l;
    }
    misureDidascalie();
    collegaFoto();
    collegaCalcolo();
    installaMeccanicaInput();
    // Enter in the tree and in the filter: handled here, before the shared
    // input mechanics.
    TreeView1()->installEventFilter(this);
    m_ui->Combo1->installEventFilter(this);
    m_ui->Image2->installEventFilter(this);
    ListView1()->viewport()->installEventFilter(this);
    m_ui->grdIngPerc->installEventFilter(this);
    m_ui->scrollDettaglio->widget()->installEventFilter(this);
    m_ui->scrollDettaglio->installEventFilter(this);

    Form_Load();
}

Ricette::~Ricette()
{
    // The filters reach into the window: they end before its members do, for
    // the children's destructors still send events through them.
    for (const QPointer<QObject>& f : std::as_const(m_filtri))
        delete f.data();
    for (QObject* o : std::initializer_list<QObject*>{TreeView1(), m_ui->Combo1, m_ui->Image2,
                                                      ListView1()->viewport(), m_ui->scrollDettaglio->widget(),
                                                      m_ui->scrollDettaglio})
        o->removeEventFilter(this);
    for (QLabel* l : std::as_const(m_didascalieACapo))
        l->removeEventFilter(this);
}

// ---------------------------------------------------------------- controls

QLineEdit* Ricette::txt1(int i) const { return Elemento<QLineEdit>(this, "txt1", i); }
QLineEdit* Ricette::TxtPr(int i) const { return Elemento<QLineEdit>(this, "TxtPr", i); }
QLabel* Ricette::lblPnl(int i) const { return Elemento<QLabel>(this, "lblPnl", i); }
QLabel* Ricette::lbl100(int i) const { return Elemento<QLabel>(this, "lbl100", i); }
QLabel* Ricette::pnl1(int i) const { return Elemento<QLabel>(this, "pnl1", i); }
QCheckBox* Ricette::chk1(int i) const { return Elemento<QCheckBox>(this, "chk1", i); }
QRadioButton* Ricette::optBase(int i) const { return Elemento<QRadioButton>(this, "optBase", i); }
QRadioButton* Ricette::optDifficolta(int i) const { return Elemento<QRadioButton>(this, "optDifficolta", i); }
QRadioButton* Ricette::optValori(int i) const { return Elemento<QRadioButton>(this, "optValori", i); }
QPushButton* Ricette::SSCommand1(int i) const { return Elemento<QPushButton>(this, "SSCommand1", i); }
QPushButton* Ricette::SSCommand2(int i) const { return Elemento<QPushButton>(this, "SSCommand2", i); }
QPushButton* Ricette::SSSuGiu(int i) const { return Elemento<QPushButton>(this, "SSSuGiu", i); }
QFrame* Ricette::Frame1(int i) const { return Elemento<QFrame>(this, "Frame1", i); }
QLabel* Ricette::Label3(int i) const { return Elemento<QLabel>(this, "Label3", i); }
widgets::KeyedTree* Ricette::TreeView1() const { return m_ui->TreeView1; }
widgets::KeyedList* Ricette::ListView1() const { return m_ui->ListView1; }
QListWidget* Ricette::lstCodici() const { return m_ui->lstCodici; }

bool Ricette::ModifichePendenti() const
{
    return m_ui->cmdApplica->isEnabled();
}

void Ricette::SegnaModifica()
{
    // While a record is being loaded nothing counts as an edit, and with no
    // recipe in the window there is nothing to edit.
    if (!G().DatiCaricati || m_modalitaRicetta.isEmpty())
        return;
    abilitaPulsanti(true, true);
}

// ---------------------------------------------------------------- procedures

void Ricette::registraProcedure()
{
    procedura(proc::Nuovo, [this] { Nuovo(); });
    procedura(proc::Copia, [this] { Copia(); });
    procedura(proc::Elimina, [this] { Delete(); });
    procedura(proc::Apri, [this](const QVariantList& a) { ApriRicetta(a.value(0).toString()); });
    procedura(proc::ModificheInSospeso, [this] { return ModifichePendenti(); });
    procedura(proc::Applica, [this] { return cmdApplica_Click(); });
    procedura(proc::Aggiorna, [this] { Aggiorna(); });
    procedura(proc::Calcoli, [this] { Calcoli(); });
    procedura(proc::RicettaSelezionata, [this] { return RicettaSelezionata(); });
    // What the context menus read: the photo, and the product of the
    // selected ingredient row.
    procedura(proc::FotoRicetta, [this] { return m_ui->Image2->pixmap(); });
    procedura(proc::IngredienteSelezionato, [this] {
        const widgets::ListItem riga = ListView1()->SelectedItem();
        if (riga.isNull() || riga.Index() < 1 || riga.Index() > m_righe.conta())
            return QString();
        const RigaIngrediente& r = m_righe.riga(riga.Index());
        return r.prodotto() ? r.idProdotto() : QString();
    });
    procedura(QStringLiteral("CaricaDati"), [this] { CaricaDati(); });
    procedura(QStringLiteral("GestioneInput"), [this](const QVariantList& a) { GestioneInput(a.value(0).toString()); });
    procedura(QStringLiteral("SaveRicetta"), [this] { return SaveRicetta(); });
    // The node click by key (the recipe wizard clicks the root): as the
    // user's click, pending edits first.
    procedura(QStringLiteral("TreeView1_NodeClick"), [this](const QVariantList& a) {
        const QString chiave = a.isEmpty() ? albero_ricette::Radice : a.value(0).toString();
        const widgets::TreeNode n = TreeView1()->FindNode(chiave);
        if (!n)
            return;
        {
            auto zitto = m_albero->silenzio();
            TreeView1()->setSelectedItem(n);
        }
        emit TreeView1()->NodeClick(n);
    });
}

// Every input of the recipe counts as an edit once the recipe is loaded.
void Ricette::collegaModifiche()
{
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        connect(e, &QLineEdit::textChanged, this, &Ricette::SegnaModifica);
    }
    // The method and the notes take what another kitchen's package may
    // carry: what is typed or pasted beyond that is taken back at once,
    // each line end counted as the recipe stores it.
    limite::LegaMemo(m_ui->txtE, 947, [this] { return m_caricata.esecuzione.contains(QStringLiteral("\r\n")); });
    limite::LegaMemo(m_ui->txtN, 947, [this] { return m_caricata.note.contains(QStringLiteral("\r\n")); });
    // The texts of the recipe's own columns hold what their columns hold.
    limite::LegaColonne(this, QStringLiteral("Ricette"));
    for (QPlainTextEdit* e : {m_ui->txtE, m_ui->txtN})
        connect(e, &QPlainTextEdit::textChanged, this, &Ricette::SegnaModifica);
    for (widgets::CodedCombo* c : {m_ui->cboCategoria, m_ui->cboPortata, m_ui->cboStagione, m_ui->cboRegione})
        connect(c, &widgets::CodedCombo::Click, this, &Ricette::SegnaModifica);
    ElencoDigitabile(m_ui->cboVino);
    connect(m_ui->cboVino, &widgets::CodedCombo::Click, this, &Ricette::SegnaModifica);
    connect(m_ui->cboVino, &QComboBox::editTextChanged, this, &Ricette::SegnaModifica);
    for (int i = 1; i < ricetta::NumeroChk1; ++i)
        connect(chk1(i), &QCheckBox::clicked, this, &Ricette::SegnaModifica);
    for (int i = 1; i <= 3; ++i)
        connect(optDifficolta(i), &QRadioButton::clicked, this, &Ricette::SegnaModifica);
    for (int i = 1; i <= 2; ++i)
        connect(optBase(i), &QRadioButton::clicked, this, &Ricette::SegnaModifica);
}

// ---------------------------------------------------------------- life

void Ricette::Form_Load()
{
    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    m_ui->lblUM->clear();
    m_primaAttivazione = true;
    m_modalitaRicetta.clear();
    m_ui->SSTab1->setCurrentIndex(0);
    // The lists, then the tree with every course (the filter's first item).
    Passo([this] { CaricaComboFiltroPortate(); });
    Passo([this] { CaricaComboCategorie(); });
    Passo([this] { CaricaComboPortate(); });
    Passo([this] { CaricaComboStagioni(); });
    Passo([this] { CaricaComboRegioni(); });
    Passo([this] {
        const QSignalBlocker fermo(m_ui->Combo1);
        m_ui->Combo1->setListIndex(0);
        m_indiceFiltro = 0;
    });
    Passo([this] { CaricaDati(); });
    Passo([this] { m_ui->Image2->setToolTip(TestoMessaggio(333)); });
    Passo([this] { didascalieValuta(); });
    m_tastoNuovo = 2;
    m_tastiCopiaElimina = 4;
    m_tastoEsporta = 8;
    m_modalitaIngrediente = QStringLiteral("A");
    GestioneInput(QString());
    Passo([this] {
        const int valori = G().Impostazioni.ValoriNutri == 1 ? 1 : 0;
        optValori(valori)->setChecked(true);
        optValori_Click(valori);
    });
    // The window opens without pending edits, whatever the nutrition
    // option's handler found.
    abilitaPulsanti(false, false);
}

void Ricette::Form_Activate()
{
    if (m_primaAttivazione) {
        Passo([this] { DimensionaControlli(); });
        Passo([this] { SpostaDivisore(); });
        Passo([this] { ImpostaColonneIngredienti(); });
        Passo([this] { ImpostaColonneGridIngredienti(); });
        m_primaAttivazione = false;
    }
    shell::ConfiguraTasti_Menu(m_tastoNuovo);
    shell::ConfiguraTasti_Menu(m_tastiCopiaElimina);
    shell::ConfiguraTasti_Menu(m_tastoEsporta);
    Passo([this] { didascalieControvalore(); });
    AbilitaMenu(true);
}

void Ricette::Form_Deactivate()
{
    AbilitaMenu(false);
    if (MenuPopUp::Caricata())
        MenuPopUp::Scarica();
}

void Ricette::closeEvent(QCloseEvent* e)
{
    // Pending edits: question 14; a save that fails keeps the window open.
    if (!m_albero->puoChiudere()) {
        e->ignore();
        return;
    }
    if (!G().UscitaInCorso) {
        shell::ConfiguraTasti_Menu(2);
        shell::ConfiguraTasti_Menu(4);
        shell::ConfiguraTasti_Menu(8);
        AbilitaMenu(false);
        if (MenuPopUp::Caricata())
            MenuPopUp::Scarica();
    }
    e->accept();
}

void Ricette::configuraTasti(int nuovo, int copiaElimina, int esporta)
{
    m_tastoNuovo = nuovo;
    shell::ConfiguraTasti_Menu(nuovo);
    m_tastiCopiaElimina = copiaElimina;
    shell::ConfiguraTasti_Menu(copiaElimina);
    m_tastoEsporta = esporta;
    shell::ConfiguraTasti_Menu(esporta);
}

// The money captions carry the current currency: the text up to its first
// ":" (all of it when it has none), the currency and " :".
void Ricette::didascalieValuta()
{
    const QString valuta = G().Impostazioni.DivisaAttuale;
    auto conValuta = [&](QLabel* l, const QString& separatore) {
        if (!l)
            return;
        QString testo = l->text();
        const int dueP = int(testo.indexOf(QLatin1Char(':')));
        if (dueP >= 0)
            testo = testo.left(dueP);
        l->setText(testo + separatore + valuta + DuePunti());
    };
    for (int i : {18, 26, 20, 27, 17, 29})
        conValuta(pnl1(i), QString());
    for (QLabel* l : {m_ui->SSPanel2, m_ui->SSPanel3, m_ui->SSPanel4})
        conValuta(l, QStringLiteral(" "));
    misureDidascalie();
}

// The least width at which a caption's text breaks into two lines at most.
static int LarghezzaDueRighe(const QLabel* l)
{
    const QString testo = l->text();
    QTextOption a_capo;
    a_capo.setWrapMode(QTextOption::WordWrap);
    auto righe = [&](int largo) {
        QTextLayout impagina(testo, l->font());
        impagina.setTextOption(a_capo);
        impagina.beginLayout();
        int n = 0;
        for (QTextLine riga = impagina.createLine(); riga.isValid(); riga = impagina.createLine()) {
            riga.setLineWidth(largo);
            ++n;
        }
        impagina.endLayout();
        return n;
    };
    // from the longest word (the least any width can be) up to the whole
    // text on one line
    const QFontMetrics fm = l->fontMetrics();
    int basso = 1;
    for (const QString& parola : testo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        basso = qMax(basso, fm.horizontalAdvance(parola));
    int alto = qMax(basso, fm.horizontalAdvance(testo) + 1);
    while (basso < alto) {
        const int medio = (basso + alto) / 2;
        if (righe(medio) <= 2)
            alto = medio;
        else
            basso = medio + 1;
    }
    return alto;
}

void Ricette::misureDidascalie()
{
    for (QFrame* f : {m_ui->frmTestata, m_ui->frmRisultati})
        for (QLabel* l : f->findChildren<QLabel*>()) {
            if (!l->wordWrap())
                continue;
            // A framed label draws its text half an "x" in but measures its
            // height as if a whole "x" in: at the width that shows two lines
            // it would ask for the height of three. Its own indent makes the
            // two agree, and the heading's rows as low as their lines.
            if (l->indent() < 0 && l->frameWidth() > 0)
                l->setIndent(qMax(0, l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - l->margin()));
            // around the text: the frame, the margins and the indent
            const QMargins m = l->contentsMargins();
            const int rientro = qMax(0, l->indent());
            const int attorno = 2 * l->frameWidth() + m.left() + m.right() + 2 * l->margin() + rientro;
            l->setMinimumWidth(l->text().trimmed().isEmpty() ? 0 : LarghezzaDueRighe(l) + attorno);
        }
    altezzeRighe();
}

// The height of a wrapped caption's lines at the width the label has, with
// the frame, margins and indent it draws them within (its own minimum
// height left out, which heightForWidth would count).
static int AltezzaRighe(const QLabel* l)
{
    if (l->text().trimmed().isEmpty())
        return 0;
    const QMargins m = l->contentsMargins();
    const int rientro = qMax(0, l->indent());
    const int largo = qMax(l->width(), l->minimumWidth()) - m.left() - m.right() - 2 * l->margin() - rientro;
    const QRect righe = l->fontMetrics().boundingRect(QRect(0, 0, qMax(1, largo), 100000), Qt::TextWordWrap, l->text());
    return righe.height() + m.top() + m.bottom() + 2 * l->margin();
}

void Ricette::altezzaRighe(QLabel* didascalia)
{
    // (a label asks a height for its width again whenever its text changes)
    if (didascalia->sizePolicy().hasHeightForWidth()) {
        QSizePolicy regola = didascalia->sizePolicy();
        regola.setHeightForWidth(false);
        didascalia->setSizePolicy(regola);
    }
    // exactly its lines: the room a taller window gives goes to the lists
    const int alto = AltezzaRighe(didascalia);
    if (didascalia->minimumHeight() != alto || didascalia->maximumHeight() != alto)
        didascalia->setFixedHeight(alto);
}

void Ricette::altezzeRighe()
{
    for (QLabel* l : std::as_const(m_didascalieACapo))
        altezzaRighe(l);
}

// Texts written by code follow a change of language; the money captions
// are made again once the window refresh has translated the designed ones.
void Ricette::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    TestoNodoLingua(TreeView1(), albero_ricette::Radice, QStringLiteral("Ricette.Radice.C"),
                    QStringLiteral("Nuova Ricetta"));
    TestoNodoLingua(TreeView1(), albero_ricette::SenzaPortata, QStringLiteral("Ricette.SenzaPortata.C"),
                    QStringLiteral("(non classificati)"));
    albero_ricette::TestiGruppi(TreeView1());
    TestoElementoLingua(m_ui->Combo1, QStringLiteral("*"), QStringLiteral("Ricette.Tutte.C"), QStringLiteral("Tutte"));
    Passo([this] { intestazioniPercentuali(); });
    QTimer::singleShot(0, this, [this] {
        Passo([this] { ImpostaColonneIngredienti(); });
        Passo([this] { didascalieValuta(); });
        Passo([this] { didascalieControvalore(); });
        Passo([this] { didascaliaQuantita(); });
        Passo([this] { altezzeRighe(); });
        Passo([this] { misuraPagine(true); });
    });
}

// The strip's quantity caption: a product weighed by the kilo or the gram
// is measured at its gross weight.
void Ricette::didascaliaQuantita()
{
    Label1(1)->setText(m_quantitaLorda
                           ? TestoLingua(QStringLiteral("Ricette.QuantitaLorda.C"), QStringLiteral("Quantità (peso lordo)"))
                           : TestoLingua(QStringLiteral("Ricette.Label1.1.C"), QStringLiteral("Quantità")));
}

void Ricette::didascalieControvalore()
{
    const QString testo = QLatin1Char(' ') + G().Impostazioni.DivisaControvalore.toUpper() + DuePunti();
    for (QLabel* l : {m_ui->pnlEuroPorz, m_ui->pnlEuroVendita, m_ui->pnlEuroVenditaKG})
        l->setText(testo);
    misureDidascalie();
}

bool Ricette::AbilitaMenu(bool abilita)
{
    if (abilita) {
        const widgets::TreeNode n = TreeView1()->SelectedItem();
        if (!txt1(0)->isEnabled() || !n || n.Key() == albero_ricette::Radice
            || (n.Parent() && n.Parent().Key() == albero_ricette::Radice))
            abilita = false;
    }
    Passo([&] { shell::AbilitaVoceMenu(QStringLiteral("Menu_03_02_02"), abilita); });
    Passo([&] { shell::AbilitaVoceMenu(QStringLiteral("Menu_07_03"), abilita); });
    for (const auto& [pulsante, chiave] : {std::pair{"Stampe", "StampaSchedaCLI"},
                                           std::pair{"Ricette", "StampaSchedaCli"},
                                           std::pair{"Ricette", "EsportaRicette"}})
        Passo([&] { shell::AbilitaVoceToolbar(QLatin1String(pulsante), QLatin1String(chiave), abilita); });
    if (abilita)
        Passo([] { shell::AbilitaVoceMenu(QStringLiteral("Menu_01_18"), true); });
    Passo([&] {
        if (abilita)
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_02_02"), TestoMessaggio(334));
        else
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
    });
    return abilita;
}

// ---------------------------------------------------------------- layout

void Ricette::DimensionaControlli()
{
    // Layouts size the panels; the splitter starts where the settings keep it.
    const int barra = G().Impostazioni.Ricette.BarraDivisore / TwipsPerPixel;
    if (barra <= 0) {
        DivisoreIniziale();
        return;
    }
    const int totale = m_ui->imgSplit->width();
    m_ui->imgSplit->setSizes({barra, qMax(1, totale - barra)});
}

QSize Ricette::sizeHint() const
{
    QSize s = FinestraLavoro::sizeHint();
    const QScrollArea* a = m_ui->scrollDettaglio;
    if (const QWidget* scheda = a->widget()) {
        const int cornice = 2 * a->frameWidth();
        const QSize intera = scheda->sizeHint()
                             + QSize(cornice + a->verticalScrollBar()->sizeHint().width(), cornice);
        s += (intera - a->sizeHint()).expandedTo(QSize(0, 0));
    }
    // and room for the tree's entries whole, when the frame has it
    return s + QSize(divisore::AllargamentoAlbero(TreeView1()), 0);
}

// The width the right-hand panel needs for the card not to scroll sideways.
static int LarghezzaScheda(const Ui::Ricette& ui)
{
    const QScrollArea* a = ui.scrollDettaglio;
    const QWidget* scheda = a->widget();
    if (!scheda)
        return 0;
    const int cornice = 2 * a->frameWidth();
    const int contenuto = scheda->minimumSizeHint().width() + cornice + a->verticalScrollBar()->sizeHint().width();
    // what the panel adds around the scroll area: its margins
    const int attorno = ui.pnlDestro->minimumSizeHint().width() - a->minimumSizeHint().width();
    return contenuto + qMax(0, attorno);
}

// The tree shows the courses and recipes it shows whole as far as the card
// leaves it room; past that its long names are cut, never the card.
void Ricette::DivisoreIniziale()
{
    if (G().Impostazioni.Ricette.BarraDivisore > 0)
        return;
    const QMargins m = m_ui->layoutSinistro->contentsMargins();
    divisore::Regola r;
    r.minimo = m_ui->pnlSinistro->minimumSizeHint().width();
    r.voci = qMax(m_ui->pnlSinistro->sizeHint().width(),
                  divisore::LarghezzaAlbero(TreeView1()) + m.left() + m.right());
    r.scheda = LarghezzaScheda(*m_ui);
    divisore::Iniziale(m_ui->imgSplit, r);
}

void Ricette::showEvent(QShowEvent* e)
{
    FinestraLavoro::showEvent(e);
    if (m_pagineMisurate)
        return;
    m_pagineMisurate = true;
    // The controls of a page never shown yet count for nothing in the card's
    // least width, so the card measured on its first page would scroll
    // sideways on the wider ones: each page is shown once, unseen, as the
    // window first appears, and the card's width holds every page.
    for (int i = 0; i < m_ui->SSTab1->count(); ++i) {
        QWidget* pagina = m_ui->SSTab1->widget(i);
        if (pagina && i != m_ui->SSTab1->currentIndex() && pagina->isHidden()) {
            pagina->show();
            pagina->hide();
        }
    }
    misuraPagine(true);
    DivisoreIniziale();
}

// A layout and every layout inside it forget what they measured.
static void Dimentica(QLayoutItem* voce)
{
    voce->invalidate();
    if (QLayout* l = voce->layout())
        for (int i = 0; i < l->count(); ++i)
            Dimentica(l->itemAt(i));
}

void Ricette::misuraPagine(bool tutte)
{
    // A caption changed on a hidden page tells no one above it: its
    // layouts, and the card's measure of the page, keep the old width until
    // the page is shown. Each page is measured from its controls as they
    // are now, and every page asks the widest page's width, so showing one
    // changes nothing.
    QTabWidget* schede = m_ui->SSTab1;
    int largo = 0;
    for (int i = 0; i < schede->count(); ++i) {
        QWidget* pagina = schede->widget(i);
        if (!pagina || !pagina->layout())
            continue;
        if (tutte || pagina->isHidden()) {
            QList<QWidget*> pannelli = pagina->findChildren<QWidget*>();
            pannelli.prepend(pagina);
            for (QWidget* w : std::as_const(pannelli))
                if (w->layout())
                    Dimentica(w->layout());
        }
        largo = qMax(largo, pagina->layout()->totalMinimumSize().width());
    }
    for (int i = 0; i < schede->count(); ++i)
        if (QWidget* pagina = schede->widget(i); pagina && pagina->minimumWidth() != largo)
            pagina->setMinimumWidth(largo);
}

void Ricette::resizeEvent(QResizeEvent* e)
{
    FinestraLavoro::resizeEvent(e);
    DivisoreIniziale();
}

void Ricette::SpostaDivisore()
{
    // The right-hand panels follow the splitter through the layout; the
    // zoomed photo has the size of the detail panel.
    m_ui->Image2->setMinimumSize(0, 0);
}

void Ricette::imgSplit_Moved()
{
    const QList<int> misure = m_ui->imgSplit->sizes();
    if (misure.isEmpty())
        return;
    const int barra = misure.first() * TwipsPerPixel;
    G().Impostazioni.Ricette.BarraDivisore = barra;
    Passo([barra] { ScriviIni(QStringLiteral("RICETTE"), QStringLiteral("BarraDivisore"), QString::number(barra), FileIni()); });
    Passo([this] { ImpostaColonneIngredienti(); });
}

// The figures keep their designed widths (never under their headings, in
// the language shown); the ingredient's name takes all the room the list
// has, so names are cut only when the list is really too narrow for them.
void Ricette::ImpostaColonneIngredienti()
{
    widgets::KeyedList* l = ListView1();
    QHeaderView* testata = l->header();
    testata->setStretchLastSection(false);
    testata->setSectionResizeMode(0, QHeaderView::Interactive);
    const int designate[] = {1000 / TwipsPerPixel, 400 / TwipsPerPixel, 1300 / TwipsPerPixel, 1100 / TwipsPerPixel};
    for (int c = 2; c <= 5; ++c)
        l->SetColumnWidth(c, designate[c - 2]);
    // every unit's symbol whole (a pack's «Conf» is wider than the design)
    ColonnaSigle(l, 2);
    // a common product's name whole beside the figures: the card is never
    // narrower than that (the tree beside it gives way)
    const QFontMetrics fm = l->fontMetrics();
    colonne::Riempi(l, 0, fm.horizontalAdvance(QStringLiteral("Farina di grano tenero")) + 2 * fm.horizontalAdvance(QLatin1Char('x')));
    l->setMinimumWidth(colonne::Minima(l));
}

// ---------------------------------------------------------------- events

bool Ricette::eventFilter(QObject* o, QEvent* e)
{
    // The card asks for another size (a caption in another language, a
    // page's controls): its layout takes it now and the divider follows,
    // before anything is drawn at the old one.
    if (o == m_ui->scrollDettaglio->widget() && e->type() == QEvent::LayoutRequest) {
        altezzeRighe();
        misuraPagine(false);
        if (QLayout* l = m_ui->scrollDettaglio->widget()->layout())
            l->activate();
        DivisoreIniziale();
    }
    if (e->type() == QEvent::Resize)
        if (auto* l = qobject_cast<QLabel*>(o); l && m_didascalieACapo.contains(l))
            altezzaRighe(l);
    if (o == m_ui->grdIngPerc && e->type() == QEvent::Resize)
        Passo([this] { ImpostaColonneGridIngredienti(); });
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Page Up and Page Down that a box leaves unused do not scroll the
        // card (on a screen too low for it): the card follows the focus
        // only, so the box with the focus never goes out of sight.
        if (o == m_ui->scrollDettaglio && (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown))
            return true;
        const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (invio && o == TreeView1()) {
            shell::spostaFuoco(TreeView1(), true);
            return true;
        }
        if (invio && o == m_ui->Combo1 && !m_ui->Combo1->view()->isVisible()) {
            shell::spostaFuoco(m_ui->Combo1, true);
            if (QWidget* f = focusWidget())
                shell::spostaFuoco(f, true);
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (o == m_ui->Image2) {
            Image2_MouseUp(m->button(), m->globalPosition().toPoint());
            return true;
        }
        if (o == ListView1()->viewport() && m->button() == Qt::RightButton) {
            MenuPopUp::MostraPerIngredienti(this, m->globalPosition().toPoint());
            return true;
        }
    }
    return FinestraLavoro::eventFilter(o, e);
}

// The zoomed photo: a left click goes back to the recipe, a right click
// opens the photo menu when there is a picture.
void Ricette::Image2_MouseUp(Qt::MouseButton pulsante, const QPoint& pos)
{
    if (pulsante == Qt::LeftButton) {
        m_ui->pnlSecondario->setVisible(true);
        m_ui->Image2->setVisible(false);
    } else if (pulsante == Qt::RightButton && !m_ui->Image2->pixmap().isNull()) {
        MenuPopUp::MostraPerFoto(this, pos);
    }
}

void Ricette::TmrIns_Timer()
{
    m_tmrIns->stop();
    if (txt1(0)->isEnabled() && txt1(0)->isVisible())
        txt1(0)->setFocus();
}
