#include "wizards/frmWizard.h"

#include "costing/FigureArchivio.h"
#include "costing/NumeroDelRecord.h"
#include "costing/RicetteNonPrezzabili.h"
#include "services/LimiteColonna.h"
#include "services/Colori.h"
#include "ui_frmWizard.h"

#include "platform/shell/Shell.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "recipes/OperazioniRicetta.h"
#include "recipes/Ricette.h"
#include "recipes/SceltaProdotto.h"
#include "services/NomiArchivio.h"
#include "services/CasellaNumero.h"
#include "services/Clessidra.h"
#include "services/Colonne.h"
#include "services/CresciFinestra.h"
#include "services/ComboArchivio.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Grafica.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "services/Riprova.h"
#include "services/SigleUnita.h"
#include "services/StatoMessaggio.h"
#include "shell/Main.h"
#include "shell/Titoli.h"
#include "wizards/RegoleCaselle.h"
#include "wizards/SalvaWizard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

std::function<QString(QWidget*, const QString&, const QString&, const QString&)> frmWizard::DialogoApriFile;

namespace {

// A row's quantity box: the column's rule in the unit shown. Grams take
// the comma typed, so that a fraction of a gram is refused in words at
// Aggiungi rather than its comma dropped as the keys come.
RegolaNumero RegolaQuantita(const costing::UnitaRiga& unita, int um)
{
    RegolaNumero r = operazioni::RegolaQuantita(unita, um);
    if (!unita.pezzi())
        r.decimali = true;
    return r;
}



// Message entries of the page captions (page 0 has its designed caption
// when the window opens).
constexpr int DidascaliePagine[5] = {441, 437, 440, 439, 438};

// Keys the photo's path box takes as typed: digits, the comma, the point
// and Backspace. Other characters are dropped; keys without text (arrows,
// Delete, Tab, Enter) pass. The figures are number boxes, with the rule of
// every number box instead.
bool TastoRifiutato(QKeyEvent* k, bool decimali)
{
    const QString t = k->text();
    if (t.isEmpty() || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab
        || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape)
        return false;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    for (const QChar c : t) {
        if (c.isDigit() || c == QChar(8))
            continue;
        if (decimali && (c == u',' || c == u'.'))
            continue;
        return true;
    }
    return false;
}

} // namespace

frmWizard::frmWizard(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::frmWizard>())
{
    m_ui->setupUi(this);
    // a disabled caption (the base-recipe kinds for another course) stays
    // readable on every ground of the pages
    TestoDisabilitatoLeggibile(this);
    setModal(true);
    setMinimumSize(6495 / TwipsPerPixel, 4860 / TwipsPerPixel);
    // Every page counts in the window's size, shown or hidden, and the
    // window never gets smaller than its texts in the language in use need:
    // a label is never cut, a box never squeezed.
    for (int i = 0; i <= 4; ++i) {
        QSizePolicy politica = frame(i)->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        frame(i)->setSizePolicy(politica);
    }
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    impostaColonne();
    // The portions, the two weights and a row's quantity are number boxes,
    // each named by the caption beside it: their keys, their pastes, their
    // reading and their range are every number box's.
    m_ui->txtNumPorz->setMaxLength(wizards::LunghezzaFigura);
    CasellaNumero::installa(m_ui->txtNumPorz, wizards::RegolaPorzioni(), [this] { return m_ui->pnlNumProz->text(); });
    txt1(5)->setMaxLength(wizards::LunghezzaPeso);
    txt1(9)->setMaxLength(wizards::LunghezzaPeso);
    CasellaNumero::installa(txt1(5), wizards::RegolaPeso(), [this] { return m_ui->pnl1_20->text(); });
    CasellaNumero::installa(txt1(9), wizards::RegolaPesoOttenuto(), [this] { return m_ui->pnl1_21->text(); });
    // a row's quantity: the column's rule in the unit shown, weighed until
    // the picker names a counted product
    CasellaNumero::installa(m_ui->txtI, RegolaQuantita(costing::UnitaRiga{QStringLiteral("010"), {}, {}}, G().Impostazioni.UM),
                            [this] { return m_ui->Label1_2->text(); });
    MeccanicaInput::installa(this);
    MeccanicaInput::escludiSelezione(m_ui->txtE);
    for (QPushButton* b : {m_ui->cmdAvanti, m_ui->cmdIndietro, m_ui->cmdAnnulla, m_ui->cmdFine})
        MeccanicaInput::impostaColoreNormale(b, palette().color(QPalette::Button));
    collega();
    Form_Load();
}

frmWizard::~frmWizard() = default;

QFrame* frmWizard::frame(int i) const
{
    return findChild<QFrame*>(QStringLiteral("frame_%1").arg(i));
}
QLineEdit* frmWizard::txt1(int i) const
{
    return findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i));
}
QRadioButton* frmWizard::optBase(int i) const
{
    return findChild<QRadioButton*>(QStringLiteral("optBase_%1").arg(i));
}
QLabel* frmWizard::lblPnl(int i) const
{
    return findChild<QLabel*>(QStringLiteral("lblPnl_%1").arg(i));
}
QPushButton* frmWizard::SSSuGiu(int i) const
{
    return findChild<QPushButton*>(QStringLiteral("SSSuGiu_%1").arg(i));
}
widgets::KeyedList* frmWizard::ListView1() const
{
    return m_ui->ListView1;
}

int frmWizard::PaginaVisibile() const
{
    for (int i = 0; i <= 4; ++i)
        if (!frame(i)->isHidden())
            return i;
    return -1;
}

// ---------------------------------------------------------------- load

void frmWizard::impostaColonne()
{
    widgets::KeyedList* l = ListView1();
    l->AddColumn(QStringLiteral("Descrizione ingrediente"), 2400 / TwipsPerPixel, Qt::AlignLeft);
    l->AddColumn(QStringLiteral("Quantità"), 500 / TwipsPerPixel + 20, Qt::AlignRight);
    l->AddColumn(QStringLiteral("UM"), 180 / TwipsPerPixel + 15, Qt::AlignLeft);
    l->AddColumn(QStringLiteral("Costo"), 580 / TwipsPerPixel + 20, Qt::AlignRight);
    l->AddColumn(QStringLiteral("CodUm"), 0, Qt::AlignLeft);
    // every unit's symbol whole (a pack's «Conf» is wider than the design)
    ColonnaSigle(l, 2);
    // the ingredient's name takes what the figures leave
    colonne::Riempi(l, 0, 2400 / TwipsPerPixel);
    // The product is picked by its name, the quantity is a short figure:
    // the name's box takes the width the quantity's does not need.
    const QFontMetrics fm = m_ui->txtI->fontMetrics();
    m_ui->txtI->setMaximumWidth(fm.horizontalAdvance(QString(m_ui->txtI->maxLength(), QLatin1Char('0')))
                                + fm.horizontalAdvance(QLatin1Char('x')) * 2);
    for (int c = 0; c < 3; ++c)
        m_ui->g2->setColumnStretch(c, 1);
}

// The ingredients' instruction is one sentence: one caption that wraps, not
// two lines broken where the design broke them.
void frmWizard::unisciIstruzione()
{
    const QString seguito = m_ui->lblStep5_1->text().trimmed();
    if (seguito.isEmpty())
        return;
    m_ui->lblStep5_0->setWordWrap(true);
    m_ui->lblStep5_0->setText(m_ui->lblStep5_0->text().trimmed() + QLatin1Char(' ') + seguito);
    m_ui->lblStep5_1->clear();
    m_ui->lblStep5_1->hide();
}

void frmWizard::Form_Load()
{
    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    unisciIstruzione();
    Passo([this] { CaricaComboCategorie(); });
    Passo([this] { CaricaComboPortate(); });
    Passo([this] { CaricaComboStagioni(); });
    m_ui->lblUM->clear();
    mostraPagina(0);
    m_didascalia = 0;
    m_posizioneInserimento = 0;
    for (int i = 0; i <= 4; ++i)
        clsGradientFill().GradientFillTri(frame(i), ColoreDaRgb(0x00FFFFFF), ColoreDaRgb(0x00FFFFFF),
                                          ColoreDaRgb(0x00C0C000), ColoreDaRgb(0x00C0C000));
    Passo([this] { cboPortata_Click(); });
    for (QPushButton* b : {m_ui->cmdIndietro, m_ui->cmdAvanti, m_ui->cmdFine})
        b->setEnabled(false);
    m_ui->cmdAnnulla->setEnabled(true);
    m_ui->lblPnl_5->setText(QStringLiteral("0"));
    m_ui->lblPnl_10->setText(QStringLiteral("0"));
    m_ui->lblAssociata->setVisible(true);
    m_ui->txtDescr->setFocus();
}

void frmWizard::CaricaComboCategorie()
{
    RicaricaCombo(m_ui->cboCategoria, QStringLiteral("SELECT * FROM T_Categorie ORDER BY Id_Categoria"), QStringLiteral("Id_Categoria"),
                  QStringLiteral("descrizione"));
}

void frmWizard::CaricaComboPortate()
{
    RicaricaCombo(m_ui->cboPortata, QStringLiteral("SELECT * FROM T_Portate ORDER BY Id_Portata"), QStringLiteral("Id_Portata"),
                  QStringLiteral("descrizione"));
}

void frmWizard::CaricaComboStagioni()
{
    RicaricaCombo(m_ui->cboStagione, QStringLiteral("SELECT * FROM T_Stagioni ORDER BY Id_Stagione"), QStringLiteral("Id_Stagione"),
                  QStringLiteral("descrizione"));
}

void frmWizard::collega()
{
    connect(m_ui->cmdAvanti, &QPushButton::clicked, this, [this] { cmdAvanti_Click(); });
    connect(m_ui->cmdIndietro, &QPushButton::clicked, this, [this] { cmdIndietro_Click(); });
    connect(m_ui->cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(m_ui->cmdFine, &QPushButton::clicked, this, [this] { cmdFine_Click(); });
    connect(m_ui->cmdSfoglia, &QPushButton::clicked, this, [this] { cmdSfoglia_Click(); });
    connect(m_ui->cmdRimuovi, &QPushButton::clicked, this, [this] { cmdRimuovi_Click(); });

    connect(m_ui->txtDescr, &QLineEdit::textChanged, this, [this] { ControllaPasso(0); });
    connect(m_ui->txtNumPorz, &QLineEdit::textChanged, this, [this] { ControllaPasso(0); });
    connect(m_ui->cboCategoria, &widgets::CodedCombo::Click, this, [this] { ControllaPasso(1); });
    connect(m_ui->cboPortata, &widgets::CodedCombo::Click, this, [this] { cboPortata_Click(); });
    connect(m_ui->cboStagione, &widgets::CodedCombo::Click, this, [this] { ControllaPasso(1); });
    for (int i = 1; i <= 2; ++i)
        connect(optBase(i), &QRadioButton::clicked, this, [this, i] {
            // The two options exclude each other.
            optBase(3 - i)->setChecked(false);
            optBase(i)->setChecked(true);
            ControllaPasso(1);
        });
    connect(txt1(5), &QLineEdit::textChanged, this, [this] { ControllaPasso(2); });
    connect(txt1(9), &QLineEdit::textChanged, this, [this] { ControllaPasso(2); });
    connect(txt1(4), &QLineEdit::textChanged, this, [this] { ControllaPasso(4); });

    // The ingredient page.
    widgets::CodedCombo* cbo = m_ui->cboIng;
    ElencoDigitabile(cbo);
    connect(cbo, &QComboBox::editTextChanged, this, [this] { m_ricaricaProdotti = true; });
    connect(cbo, &widgets::CodedCombo::DropDown, this, [this] { Passo([this] { cboIng_DropDown(); }); });
    connect(m_ui->txtI, &QLineEdit::textChanged, this, [this] {
        m_ui->cmdAggiungi->setEnabled(!m_ui->cboIng->currentText().trimmed().isEmpty()
                                      && !m_ui->txtI->text().trimmed().isEmpty());
    });
    connect(m_ui->cmdAggiungi, &QPushButton::clicked, this, [this] { cmdAggiungi_Click(); });
    connect(m_ui->cmdTitolo, &QPushButton::clicked, this, [this] { cmdTitolo_Click(); });
    connect(m_ui->cmdElimina, &QPushButton::clicked, this, [this] { cmdElimina_Click(); });
    for (int i = 0; i <= 1; ++i)
        connect(SSSuGiu(i), &QPushButton::clicked, this, [this, i] { SSSuGiu_Click(i); });
    connect(ListView1(), &widgets::KeyedList::ItemClick, this, [this] {
        if (m_righe.conta() > 0) {
            m_ui->cmdElimina->setEnabled(true);
            ListView1_ItemClick();
        }
    });
    connect(ListView1(), &widgets::KeyedList::ColumnClick, this, [this](int c) { ListView1_ColumnClick(c); });

    connect(&m_righe, &RigheIngredienti::azzerate, this, [this] { ridisegna(); });
    connect(&m_righe, &RigheIngredienti::inserita, this, [this](int i) {
        ListView1()->Add(i, m_righe.riga(i).chiave, m_righe.riga(i).testo);
        m_ui->lstCodici->insertItem(i - 1, m_righe.riga(i).codice);
        scriviRiga(i);
        allargaPerNomi();
    });
    connect(&m_righe, &RigheIngredienti::rimossa, this, [this](int i) {
        ListView1()->Remove(i);
        delete m_ui->lstCodici->takeItem(i - 1);
    });
    connect(&m_righe, &RigheIngredienti::modificata, this, [this](int i) {
        scriviRiga(i);
        allargaPerNomi();
    });

    // Keys, focus and Enter beyond the shared input mechanics.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_ui->txtNumPorz, txt1(4), txt1(5), txt1(9), m_ui->txtI, m_ui->cboCategoria, m_ui->cboPortata,
             m_ui->cboStagione, cbo, ListView1(), m_ui->txtDescr})
        w->installEventFilter(this);
    if (cbo->lineEdit())
        cbo->lineEdit()->installEventFilter(this);
}

// ---------------------------------------------------------------- pages

void frmWizard::mostraPagina(int pagina)
{
    for (int i = 0; i <= 4; ++i)
        frame(i)->setVisible(i == pagina);
}

void frmWizard::didascaliaPagina()
{
    if (m_didascalia > 0)
        setWindowTitle(TestoMessaggio(m_didascalia));
}

void frmWizard::ControllaPasso(int passo)
{
    switch (passo) {
    case 0:
        if (!m_ui->txtDescr->text().isEmpty() && !m_ui->txtNumPorz->text().isEmpty()) {
            // The totals follow the portions; a failure there is kept
            // inside them.
            Passo([this] { Calcoli(); });
            m_ui->cmdAvanti->setEnabled(true);
        } else {
            m_ui->cmdAvanti->setEnabled(false);
            m_ui->cmdFine->setEnabled(false);
        }
        break;
    case 1: {
        bool completa = m_ui->cboCategoria->ListIndex() >= 0 && m_ui->cboPortata->ListIndex() >= 0
                     && m_ui->cboStagione->ListIndex() >= 0;
        if (completa && m_ui->cboPortata->SelectedCode() == QLatin1String("200"))
            completa = optBase(1)->isChecked() || optBase(2)->isChecked();
        if (completa) {
            m_ui->cmdAvanti->setEnabled(true);
        } else {
            m_ui->cmdAvanti->setEnabled(false);
            m_ui->cmdFine->setEnabled(false);
        }
        break;
    }
    case 2: {
        const bool righe = m_righe.conta() > 0;
        m_ui->cmdAvanti->setEnabled(righe);
        m_ui->cmdFine->setEnabled(righe);
        break;
    }
    case 4:
        m_ui->cmdAvanti->setEnabled(false);
        break;
    default:
        break;
    }
}

bool frmWizard::VerificaNomeRicetta(const QString& nome)
{
    return wizards::VerificaNomeRicetta(nome);
}

void frmWizard::cboPortata_Click()
{
    const bool base = m_ui->cboPortata->ListIndex() >= 0 && m_ui->cboPortata->SelectedCode() == QLatin1String("200");
    m_ui->frmBase->setEnabled(base);
    const QColor colore = ColoreDaRgb(base ? 0x00C0C000 : 0x00C0C0C0);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->frmBase, optBase(1), optBase(2)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colore);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    if (!base)
        for (int i = 1; i <= 2; ++i)
            optBase(i)->setChecked(false);
    ControllaPasso(1);
}

void frmWizard::cmdAvanti_Click()
{
    const int pagina = PaginaVisibile();
    switch (pagina) {
    case 3:
        mostraPagina(4);
        Passo([this] { txt1(4)->setFocus(); });
        m_ui->cmdAvanti->setEnabled(false);
        m_ui->cmdIndietro->setEnabled(true);
        m_didascalia = 438;
        break;
    case 2:
        if (!caselleAccettate(2, 2))
            return;
        mostraPagina(3);
        Passo([this] { m_ui->txtE->setFocus(); });
        m_ui->cmdAvanti->setEnabled(true);
        m_ui->cmdIndietro->setEnabled(true);
        m_didascalia = 439;
        break;
    case 1:
        mostraPagina(2);
        Passo([this] { m_ui->cboIng->setFocus(); });
        ControllaPasso(2);
        m_didascalia = 440;
        break;
    case 0: {
        if (!caselleAccettate(0, 0))
            return;
        bool libero = false;
        if (!Protetto(QStringLiteral("#054"), [&] { libero = VerificaNomeRicetta(m_ui->txtDescr->text()); }))
            return;
        if (!libero) {
            Messaggio(QStringLiteral("10"), false);
            m_ui->txtDescr->setFocus();
            m_ui->txtDescr->selectAll();
            return;
        }
        mostraPagina(1);
        Passo([this] { m_ui->cboCategoria->setFocus(); });
        ControllaPasso(1);
        m_ui->cmdIndietro->setEnabled(true);
        m_didascalia = 437;
        break;
    }
    default:
        return;
    }
    didascaliaPagina();
    EvidenziaCampo(m_ui->cmdAvanti, false, palette().color(QPalette::Button));
}

void frmWizard::cmdIndietro_Click()
{
    switch (PaginaVisibile()) {
    case 1:
        mostraPagina(0);
        m_ui->cmdAvanti->setEnabled(true);
        m_ui->cmdIndietro->setEnabled(false);
        Passo([this] { m_ui->txtDescr->setFocus(); });
        m_didascalia = 441;
        break;
    case 2:
        mostraPagina(1);
        m_ui->cmdAvanti->setEnabled(true);
        m_ui->cmdIndietro->setEnabled(true);
        m_didascalia = 437;
        break;
    case 3:
        mostraPagina(2);
        m_ui->cmdAvanti->setEnabled(true);
        m_ui->cmdIndietro->setEnabled(true);
        m_didascalia = 440;
        break;
    case 4:
        mostraPagina(3);
        m_ui->cmdAvanti->setEnabled(true);
        m_ui->cmdIndietro->setEnabled(true);
        m_didascalia = 439;
        break;
    default:
        return;
    }
    didascaliaPagina();
    EvidenziaCampo(m_ui->cmdIndietro, false, palette().color(QPalette::Button));
}

void frmWizard::cmdAnnulla_Click()
{
    if (PaginaVisibile() == 0 && m_ui->txtNumPorz->text().trimmed().isEmpty()
        && m_ui->txtDescr->text().trimmed().isEmpty()) {
        done(QDialog::Rejected);
        return;
    }
    if (Messaggio(QStringLiteral("134"), true) == vbYes)
        done(QDialog::Rejected);
}

void frmWizard::reject()
{
}

void frmWizard::closeEvent(QCloseEvent* e)
{
    // The user's own close request is refused; the program's goes ahead.
    if (e->spontaneous())
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void frmWizard::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        Passo([this] { ClsMultilingua().CambiaLingua(this); });
        unisciIstruzione();
        didascaliaPagina();
    }
    QDialog::changeEvent(e);
}

// ---------------------------------------------------------------- photo

void frmWizard::mostraFoto(const QString& percorso)
{
    if (percorso.isEmpty()) {
        m_ui->Image1->clear();
        m_ui->lblAssociata->setVisible(true);
        return;
    }
    // A file that is no picture (or no plain file) keeps the preview as it was.
    const QImage foto = LeggiFoto(percorso, QSize());
    if (!foto.isNull()) {
        m_ui->Image1->setPixmap(QPixmap::fromImage(foto));
        m_ui->lblAssociata->setVisible(false);
    }
}

void frmWizard::cmdSfoglia_Click()
{
    const QString titolo = TestoMessaggio(443);
    const QString cartella = G().Impostazioni.PercorsoImmagini;
    // The extensions in any letter case.
    const QString filtro = TestoMessaggio(801).arg(QStringLiteral("*.[bB][mM][pP] *.[jJ][pP][gG]"));
    QString file;
    if (DialogoApriFile)
        file = DialogoApriFile(this, titolo, cartella, filtro);
    else
        file = QFileDialog::getOpenFileName(this, titolo, cartella, filtro);
    if (file.isEmpty()) {
        // A cancel changes nothing.
        Passo([this] { txt1(4)->setFocus(); });
        return;
    }
    m_ui->lblPath->clear();
    m_ui->lblFile->clear();
    txt1(4)->setText(file);
    const QString t = file.trimmed();
    if (!t.isEmpty()) {
        const int separatore = qMax(t.lastIndexOf(u'/'), t.lastIndexOf(u'\\'));
        m_ui->lblPath->setText(t.left(separatore + 1));
        m_ui->lblFile->setText(t.mid(separatore + 1));
        mostraFoto(m_ui->lblPath->text() + m_ui->lblFile->text());
    } else {
        mostraFoto(QString());
    }
    Passo([this] { txt1(4)->setFocus(); });
}

void frmWizard::cmdRimuovi_Click()
{
    m_ui->cmdSfoglia->setFocus();
    mostraFoto(QString());
    txt1(4)->clear();
    m_ui->lblPath->clear();
    m_ui->lblFile->clear();
}

// ---------------------------------------------------------------- ingredient list

void frmWizard::scriviRiga(int indice)
{
    const RigaIngrediente& r = m_righe.riga(indice);
    widgets::ListItem item = ListView1()->Item(indice);
    item.setText(r.testo);
    item.setSubItem(1, r.quantita);
    item.setSubItem(2, r.sigla);
    item.setSubItem(3, r.costo);
    item.setTag(r.tag);
    if (QListWidgetItem* c = m_ui->lstCodici->item(indice - 1))
        c->setText(r.codice);
}

// The window grows to show its longest ingredient name whole, as far as the
// screen allows; the name's column takes the width it gains.
void frmWizard::allargaPerNomi()
{
    widgets::KeyedList* l = ListView1();
    // (the list takes a share of what the window gains: again until the
    // name is whole or the window can grow no more)
    for (int volta = 0; volta < 4; ++volta) {
        const int manca = static_cast<const QAbstractItemView*>(l)->sizeHintForColumn(0) - l->columnWidth(0);
        const int prima = width();
        if (manca <= 0)
            return;
        CresciDialogo(this, manca);
        if (width() == prima)
            return;
        if (layout())
            layout()->activate();
    }
}

void frmWizard::ridisegna()
{
    ListView1()->Clear();
    m_ui->lstCodici->clear();
    for (int i = 1; i <= m_righe.conta(); ++i) {
        ListView1()->Add(0, m_righe.riga(i).chiave, m_righe.riga(i).testo);
        m_ui->lstCodici->addItem(m_righe.riga(i).codice);
        scriviRiga(i);
    }
    allargaPerNomi();
}

void frmWizard::cboIng_DropDown()
{
    RiempiSceltaProdotto(m_ui->cboIng, m_ricaricaProdotti);
    // The list opens as wide as its longest product name (within the
    // screen), and a name that must still be cut keeps its beginning.
    QAbstractItemView* v = m_ui->cboIng->view();
    v->setTextElideMode(Qt::ElideRight);
    const int voci = v->sizeHintForColumn(0) + 2 * v->frameWidth() + v->verticalScrollBar()->sizeHint().width();
    const QScreen* schermo = m_ui->cboIng->screen();
    const int massimo = schermo ? schermo->availableGeometry().width() : voci;
    v->setMinimumWidth(std::min(voci, massimo));
}

void frmWizard::cboIng_LostFocus()
{
    m_ricaricaProdotti = true;
    // Another window became the active one: nothing is looked up.
    if (QWidget* a = QApplication::activeWindow(); a && a != this)
        return;
    if (m_inRicerca)
        return;
    m_inRicerca = true;
    widgets::CodedCombo* cbo = m_ui->cboIng;
    const QString t = cbo->currentText().trimmed();
    if (!t.isEmpty()) {
        std::optional<wizards::ProdottoTrovato> p;
        try {
            // the product found last while the text is still its name, or
            // an entry of the list
            const qint64 id = m_trovato && m_trovato->descrizione.trimmed() == t ? m_trovato->id.toLongLong()
                                                                                 : ProdottoNominato(cbo);
            p = wizards::CercaProdotto(t, G().Impostazioni.UM, id);
        } catch (const costing::NumeroNonLeggibile& e) {
            // named by its column, not "not found"
            MostraBox(e.testoBox(), e.stileBox());
            cbo->setFocus();
            m_inRicerca = false;
            return;
        } catch (const NomeAmbiguo& e) {
            // several products of the name, named apart
            MostraBox(e.testoBox(), e.stileBox());
            cbo->setFocus();
            m_inRicerca = false;
            return;
        } catch (const std::exception&) {
            p.reset();
        }
        if (!p) {
            Messaggio(QStringLiteral("6"), false);
            cbo->setFocus();
            m_inRicerca = false;
            return;
        }
        m_trovato = p;
        m_ui->lblIng->setText(p->id);
        m_ui->lblCosto->setText(QString::number(p->prezzoUnitario, 'g', 15));
        m_ui->lblUM->setText(p->sigla);
        CasellaNumero::di(m_ui->txtI)->impostaRegola(RegolaQuantita(p->unitaRiga(), G().Impostazioni.UM));
        const QSignalBlocker fermo(cbo);
        cbo->Clear();
        cbo->AddItem(p->descrizione);
        cbo->setListIndex(0);
        cbo->setEditText(p->descrizione);
    }
    const QString testo = cbo->currentText();
    {
        const QSignalBlocker fermo(cbo);
        cbo->Clear();
        cbo->setEditText(testo);
    }
    m_inRicerca = false;
}

QString frmWizard::ProssimaChiave(const QString& idProdotto) const
{
    return m_righe.ProssimaChiave(idProdotto);
}

void frmWizard::cmdAggiungi_Click()
{
    widgets::CodedCombo* cbo = m_ui->cboIng;
    if (cbo->currentText().isEmpty() || m_ui->txtI->text().isEmpty())
        return;
    const int um = G().Impostazioni.UM;
    // Only the product the picker names now: the one found last when the
    // text is still its description, else the text is looked up afresh.
    const QString testo = cbo->currentText().trimmed();
    std::optional<wizards::ProdottoTrovato> p;
    if (m_trovato && m_trovato->descrizione.trimmed().compare(testo, Qt::CaseInsensitive) == 0) {
        p = m_trovato;
    } else {
        try {
            p = wizards::CercaProdotto(testo, um, ProdottoNominato(cbo));
        } catch (const costing::NumeroNonLeggibile& e) {
            // named by its column, not "not found"
            MostraBox(e.testoBox(), e.stileBox());
            cbo->setFocus();
            return;
        } catch (const NomeAmbiguo& e) {
            MostraBox(e.testoBox(), e.stileBox());
            cbo->setFocus();
            return;
        } catch (const std::exception&) {
            p.reset();
        }
        if (!p) {
            Messaggio(QStringLiteral("6"), false);
            cbo->setFocus();
            return;
        }
        m_trovato = p;
        m_ui->lblIng->setText(p->id);
        m_ui->lblCosto->setText(QString::number(p->prezzoUnitario, 'g', 15));
        m_ui->lblUM->setText(p->sigla);
    }
    // The row is held to the recipe window's rule, the column's: a text
    // that is no figure, one beyond what the row's quantity holds, a
    // fraction of a gram or of a piece, or a row whose cost no figure holds
    // is refused naming the box, its text kept; a figure that shows as
    // nothing in the row's unit is asked for again.
    const costing::UnitaRiga unita = p->unitaRiga();
    CasellaNumero* quantita = CasellaNumero::di(m_ui->txtI);
    quantita->impostaRegola(RegolaQuantita(unita, um));
    const operazioni::TestiRiga testi = operazioni::TestiQuantita(CasellaNumero::NomeCasella(m_ui->txtI),
                                                                  TestoLetto(m_ui->txtI), unita, um, p->prezzoUnitario);
    if (!testi.rifiuto.isEmpty()) {
        MostraBox(testi.rifiuto, 48);
        MostraControllo(m_ui->txtI);
        return;
    }
    const std::optional<double> q = wizards::QuantitaRiga(quantita->valore(), unita, um);
    if (!q) {
        Messaggio(QStringLiteral("002") + m_ui->Label1_2->text().trimmed(), false);
        m_ui->txtI->setFocus();
        return;
    }
    const RigaIngrediente riga = wizards::RigaProdotto(m_righe, *p, *q, um);
    int indice;
    if (m_posizioneInserimento < 1)
        indice = m_righe.conta() + 1;
    else if (m_inserisciInTesta)
        indice = 1;
    else
        indice = qMin(m_posizioneInserimento, m_righe.conta() + 1);
    m_righe.inserisci(indice, riga);
    // A row whose cost would leave a product out is named as the recipe
    // window names it, in the language spoken while it shows.
    if (!p->escluso.isEmpty())
        ScriviStatoComposto([e = costing::ProdottoEscluso{m_ui->txtDescr->text().trimmed(), p->escluso, p->esclusoPezzo}] {
            return costing::TestoCostoNonMostrato(e);
        }, true);
    m_posizioneInserimento = m_righe.conta() + 1;
    ListView1()->setSelectedItem(ListView1()->Item(indice));
    m_inserisciInTesta = false;
    cbo->setEditText(QString());
    m_ui->txtI->clear();
    m_ui->lblUM->clear();
    cbo->setFocus();
    Passo([this] { Calcoli(); });
    if (m_righe.conta() == 0) {
        m_ui->cmdAggiungi->setEnabled(false);
        m_ui->cmdElimina->setEnabled(false);
    }
    selezionaRiga(indice);
    ControllaPasso(2);
}

void frmWizard::cmdTitolo_Click()
{
    const widgets::ListItem scelta = ListView1()->SelectedItem();
    const bool modifica = m_righe.conta() > 0 && !scelta.isNull() && m_righe.riga(scelta.Index()).tag != QLatin1String("P");
    Titoli t(this);
    Passo([&] {
        const QPoint origine = mapToGlobal(QPoint(0, 0));
        const QPoint lista = ListView1()->mapTo(this, QPoint(0, 0));
        t.move(origine + lista + QPoint(2000 / TwipsPerPixel, 2000 / TwipsPerPixel));
    });
    if (modifica)
        t.Text1->setText(m_righe.riga(scelta.Index()).testo);
    t.exec();
    const QString titolo = t.TitoloScelto();
    if (!titolo.isEmpty()) {
        if (modifica) {
            RigaIngrediente r = m_righe.riga(scelta.Index());
            r.testo = t.Text1->text();
            m_righe.sostituisci(scelta.Index(), r);
        } else {
            const RigaIngrediente r = wizards::RigaTitolo(m_righe, m_posizioneInserimento, t.Text1->text());
            int indice = m_righe.conta() + 1;
            if (m_posizioneInserimento >= 1 && m_posizioneInserimento <= m_righe.conta())
                indice = m_posizioneInserimento;
            m_righe.inserisci(indice, r);
            ListView1()->setSelectedItem(ListView1()->Item(indice));
        }
    }
    m_posizioneInserimento = m_righe.conta() + 1;
    const widgets::ListItem ora = ListView1()->SelectedItem();
    if (!ora.isNull())
        selezionaRiga(ora.Index());
}

void frmWizard::cmdElimina_Click()
{
    const widgets::ListItem scelta = ListView1()->SelectedItem();
    if (scelta.isNull())
        return;
    Passo([&] { m_righe.rimuovi(scelta.Index()); });
    if (m_righe.conta() > 0) {
        const widgets::ListItem ora = ListView1()->SelectedItem();
        m_posizioneInserimento = (ora.isNull() ? m_righe.conta() : ora.Index()) + 1;
        if (!ora.isNull())
            selezionaRiga(ora.Index());
    } else {
        m_posizioneInserimento = 1;
        m_ui->cmdElimina->setEnabled(false);
        frecce(0);
    }
    Passo([this] { Calcoli(); });
    ControllaPasso(2);
}

// The arrows for the row at `posizione` (0: none).
void frmWizard::frecce(int posizione)
{
    const int n = m_righe.conta();
    SSSuGiu(0)->setEnabled(posizione > 1);
    SSSuGiu(1)->setEnabled(posizione >= 1 && posizione < n);
}

void frmWizard::selezionaRiga(int indice)
{
    m_indiceSelezionato = 0;
    if (indice < 1 || indice > m_righe.conta())
        return;
    frecce(indice);
    m_posizioneInserimento = indice + 1;
    m_indiceSelezionato = indice;
}

void frmWizard::ListView1_ItemClick()
{
    const widgets::ListItem scelta = ListView1()->SelectedItem();
    if (!scelta.isNull())
        selezionaRiga(scelta.Index());
}

void frmWizard::ListView1_ColumnClick(int colonna)
{
    m_inserisciInTesta = colonna == 1;
}

void frmWizard::SSSuGiu_Click(int indice)
{
    const int da = m_indiceSelezionato;
    const int a = indice == 0 ? da - 1 : da + 1;
    if (da < 1 || a < 1 || a > m_righe.conta())
        return;
    SpostaSuGiu(a);
}

void frmWizard::SpostaSuGiu(int nuovaPosizione)
{
    const int da = m_indiceSelezionato;
    if (da < 1 || da > m_righe.conta() || nuovaPosizione < 1 || nuovaPosizione > m_righe.conta())
        return;
    Passo([&] { m_righe.sposta(da, nuovaPosizione); });
    ListView1()->setSelectedItem(ListView1()->Item(nuovaPosizione));
    m_posizioneInserimento = nuovaPosizione + 1;
    m_indiceSelezionato = nuovaPosizione;
    frecce(nuovaPosizione);
}

void frmWizard::Calcoli()
{
    const wizards::Totali t = wizards::Calcoli(m_righe, CasellaNumero::di(txt1(9))->valore(),
                                               CasellaNumero::di(m_ui->txtNumPorz)->valore());
    if (!t.aggiorna)
        return;
    lblPnl(5)->setText(t.porzione);
    lblPnl(10)->setText(t.totale);
}

// ---------------------------------------------------------------- keys

bool frmWizard::eventFilter(QObject* o, QEvent* e)
{
    QWidget* w = qobject_cast<QWidget*>(o);
    if (w && m_ui->cboIng->lineEdit() == w)
        w = m_ui->cboIng;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (w == txt1(4)) {
            if (invio) {
                Passo([this] { m_ui->cmdFine->setFocus(); });
                return true;
            }
            return TastoRifiutato(k, true);
        }
        if (w == m_ui->txtI) {
            if (invio) {
                if (!m_ui->cboIng->currentText().trimmed().isEmpty() && !m_ui->txtI->text().trimmed().isEmpty())
                    shell::spostaFuoco(m_ui->txtI, true);
                else
                    txt1(5)->setFocus();
                return true;
            }
            return false;
        }
        if (invio && w == ListView1()) {
            shell::spostaFuoco(ListView1(), true);
            return true;
        }
        if (k->key() == Qt::Key_Backspace
            && (w == m_ui->cboCategoria || w == m_ui->cboPortata || w == m_ui->cboStagione)) {
            // Clearing a classification runs its click handling too, so
            // the page check sees the list empty.
            auto* c = static_cast<widgets::CodedCombo*>(w);
            m_ui->cmdAvanti->setEnabled(false);
            if (c->ListIndex() >= 0)
                c->setListIndex(-1);
            else if (c == m_ui->cboPortata)
                cboPortata_Click();
            else
                ControllaPasso(1);
            return true;
        }
    } else if (e->type() == QEvent::FocusIn) {
        if (w == m_ui->cboIng) {
            m_ui->cmdElimina->setEnabled(false);
        } else if (w == m_ui->txtI) {
            m_ui->cmdElimina->setEnabled(false);
            m_ui->cmdTitolo->setEnabled(false);
        } else if (w == ListView1()) {
            const widgets::ListItem scelta = ListView1()->SelectedItem();
            if (m_righe.conta() > 0) {
                m_posizioneInserimento = (scelta.isNull() ? m_righe.conta() : scelta.Index()) + 1;
                m_ui->cmdElimina->setEnabled(true);
            } else {
                m_posizioneInserimento = 0;
                m_ui->cmdElimina->setEnabled(false);
            }
            m_ui->cmdTitolo->setEnabled(true);
        }
    } else if (e->type() == QEvent::FocusOut && o == m_ui->cboIng) {
        // Looked up when left, not when its own list opens on the text typed.
        if (FuocoLasciato(m_ui->cboIng, e))
            Passo([this] { cboIng_LostFocus(); });
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- save

// Shows page `pagina` as the user left it, Fine as it was.
void frmWizard::vaiAPagina(int pagina)
{
    if (pagina < 0 || pagina > 4 || pagina == PaginaVisibile())
        return;
    const bool fine = m_ui->cmdFine->isEnabled();
    mostraPagina(pagina);
    m_didascalia = DidascaliePagine[pagina];
    didascaliaPagina();
    m_ui->cmdIndietro->setEnabled(pagina > 0);
    m_ui->cmdAvanti->setEnabled(pagina < 4);
    m_ui->cmdFine->setEnabled(fine);
}

// A figure a number box of pages `da` to `a` refuses (no number, out of
// range) is named by the box, its page shown and the focus in it; true when
// none refuses.
bool frmWizard::caselleAccettate(int da, int a)
{
    for (int p = da; p <= a; ++p) {
        if (CasellaNumero::CaselleAccettate(frame(p)))
            continue;
        vaiAPagina(p);
        return CasellaNumero::ControllaCaselle(frame(p));
    }
    return true;
}

void frmWizard::cmdFine_Click()
{
    if (!caselleAccettate(0, 4))
        return;
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return;
    wizards::DatiWizard d;
    d.descrizione = m_ui->txtDescr->text();
    // the figures as the boxes read them
    d.porzioni = TestoLetto(m_ui->txtNumPorz);
    d.pesoBanchetto = TestoLetto(txt1(5));
    d.pesoOttenuto = TestoLetto(txt1(9));
    d.qtaImpiegata = lblPnl(10)->text();
    d.categoria = m_ui->cboCategoria->ListIndex() >= 0 ? m_ui->cboCategoria->SelectedCode() : QString();
    d.portata = m_ui->cboPortata->ListIndex() >= 0 ? m_ui->cboPortata->SelectedCode() : QString();
    d.stagione = m_ui->cboStagione->ListIndex() >= 0 ? m_ui->cboStagione->SelectedCode() : QString();
    d.base = optBase(1)->isChecked() ? 1 : optBase(2)->isChecked() ? 2 : 0;
    d.esecuzione = m_ui->txtE->toPlainText();
    d.percorsoFoto = m_ui->lblPath->text();
    d.fileFoto = m_ui->lblFile->text();
    d.chef = G().Impostazioni.CognomeNome;

    wizards::EtichetteWizard etichette;
    etichette.descrizione = m_ui->pnlDescr->text();
    etichette.porzioni = m_ui->pnlNumProz->text();
    etichette.categoria = m_ui->pnlCat->text();
    etichette.portata = m_ui->pnlPortata->text();
    etichette.stagione = m_ui->pnlStagione->text();
    etichette.base = m_ui->pnl1_19->text();
    etichette.banchetto = m_ui->pnl1_20->text().remove(u':');
    etichette.ottenuto = m_ui->pnl1_21->text().remove(u':');

    wizards::RifiutoWizard rifiuto;
    if (!Protetto(QStringLiteral("#054"), [&] { rifiuto = wizards::ControllaWizard(d, m_righe, etichette); }))
        return;
    if (!rifiuto.ok) {
        // The user goes to the page at fault with everything kept; Fine
        // stays available.
        if (!rifiuto.testo.isEmpty())
            MostraBox(rifiuto.testo, 48);
        else
            Messaggio(rifiuto.messaggio, false);
        vaiAPagina(rifiuto.pagina);
        Passo([&] {
            if (QWidget* w = findChild<QWidget*>(rifiuto.controllo))
                w->setFocus();
        });
        return;
    }

    // The wizard's rows and the editor's save of them, which computes and
    // stores the costs, stand whole or not at all: one transaction holds
    // both, and a save the editor refuses (its box says nothing was saved)
    // undoes the wizard's rows too, the wizard staying with everything typed.
    TransazioneRiprovata tutta(G().WS, 0);
    if (!Protetto(QStringLiteral("#054"), [&] { tutta.inizia(); }))
        return;
    wizards::EsitoWizard esito;
    {
        Clessidra clessidra;
        esito = wizards::SalvaWizard(d, m_righe);
    }
    // A failed save has shown its box: the wizard stays as it is.
    if (!esito.salvata)
        return;

    // The editor takes the recipe over: it rebuilds its tree, opens the
    // recipe (computed) and stores it as one of its own.
    Clessidra clessidra;
    Main* m = Main::Istanza();
    auto* r = qobject_cast<Ricette*>(Finestre().finestra(QStringLiteral("Ricette")));
    if (!r && m)
        r = qobject_cast<Ricette*>(m->ApriFinestra(QStringLiteral("Ricette")));
    // (the editor's boxes run loops of their own: each window is checked
    // to live after them)
    const QPointer<Ricette> editor(r);
    const QPointer<frmWizard> wizard(this);
    bool salvata = false;
    if (editor)
        Protetto(QStringLiteral("#054"), [&] {
            editor->FiltroTutte();
            editor->CaricaDati();
            editor->ApriRicetta(QString::number(esito.id));
            salvata = editor && editor->SaveRicetta();
        });
    if (salvata && editor)
        salvata = Protetto(QStringLiteral("#054"), [&] { tutta.conferma(); });
    if (!salvata || !editor) {
        tutta.annulla();
        if (!esito.fotoCopiata.isEmpty())
            QFile::remove(esito.fotoCopiata);
        if (editor)
            Protetto(QStringLiteral("#054"), [&] { editor->RicettaRitirata(); });
        return;
    }
    if (!wizard)
        return;
    done(QDialog::Accepted);

    if (m)
        Passo([m] { m->ApriFinestra(QStringLiteral("Ricette")); });
    else
        Passo([editor] { editor->raise(); });
}
