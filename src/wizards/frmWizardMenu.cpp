#include "wizards/frmWizardMenu.h"
#include "ui_frmWizardMenu.h"

#include "menus/ArchivioMenu.h"
#include "services/LimiteColonna.h"
#include "services/CasellaNumero.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Grafica.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "wizards/RegoleCaselle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyledItemDelegate>
#include <QTimer>

using wizards::CaricaListaCorso, wizards::CopertiValidi,
      wizards::CorsiWizardMenu, wizards::CorsoWizardMenu, wizards::DatiWizardMenu,
      wizards::EsitoWizardMenu, wizards::FrecciaWizardMenu, wizards::GemelloScelto,
      wizards::LeggiCandidato, wizards::LunghezzaPorzioni,
      wizards::TestoPercentuale, wizards::kCaptionPagina, wizards::kCorsi, wizards::kPagine;

namespace {
QColor FacciaBottone()
{
    return QApplication::palette().color(QPalette::Button);
}

// A course list shows each item's description alone: the item keeps its
// blanks, kind and id for the save, and drawn whole it would be cut to
// "Bruschetta      ..." at the list's edge.
class DescrizioneCandidato : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& valore, const QLocale&) const override
    {
        return LeggiCandidato(valore.toString()).descrizione;
    }
};

// The width the dialog takes where the screen has it: the lists read recipe
// names in a fixed-pitch font, which the design's 433 px cut.
constexpr int kLarghezzaWizardMenu = 720;

// Widens the designed pages to `voluta`, as far as the screen allows: what
// spans a page's width (its frame, captions, boxes and lists) widens with
// it, the arrows between the two lists stay in the middle and the buttons
// at the bottom stay at the right.
void AllargaPagine(QDialog* d, int voluta)
{
    const QScreen* schermo = d->screen() ? d->screen() : QGuiApplication::primaryScreen();
    const int disponibile = schermo ? schermo->availableGeometry().width() - 40 : voluta;
    const int extra = qMin(voluta, disponibile) - d->width();
    if (extra <= 0)
        return;
    const int destra = d->width() - 16;   // a control ending past here spans its page
    for (QWidget* c : d->findChildren<QWidget*>()) {
        QWidget* padre = c->parentWidget();
        const bool pagina = padre == d || (padre && padre->parentWidget() == d && qobject_cast<QFrame*>(padre));
        if (!pagina || c->isWindow())
            continue;
        QRect g = c->geometry();
        if (qobject_cast<QPushButton*>(c))
            g.translate(padre == d ? extra : extra / 2, 0);
        else if (g.right() >= destra)
            g.setWidth(g.width() + extra);
        c->setGeometry(g);
    }
    d->resize(d->width() + extra, d->height());
}

} // namespace

frmWizardMenu::frmWizardMenu(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmWizardMenu>())
{
    static const int risorse = [] { Q_INIT_RESOURCE(WizardMenu); return 0; }();
    Q_UNUSED(risorse);
    ui->setupUi(this);
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowContextHelpButtonHint));
    AllargaPagine(this, kLarghezzaWizardMenu);
    setFixedSize(size());
    m_registrazione = std::make_unique<RegistraFinestra>(this, QStringLiteral("frmWizardMenu"));

    m_imgUp = QIcon(QStringLiteral(":/wizardmenu/ImgUp.png"));
    m_imgDown = QIcon(QStringLiteral(":/wizardmenu/ImgDown.png"));
    m_imgUpGialla = QIcon(QStringLiteral(":/wizardmenu/ImgUpGialla.png"));
    m_imgDownGialla = QIcon(QStringLiteral(":/wizardmenu/ImgDownGialla.png"));

    for (int p = 0; p < kPagine; ++p)
        m_frame[p] = findChild<QFrame*>(QStringLiteral("frame_%1").arg(p));
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    for (int c = 0; c < kCorsi; ++c) {
        const CorsoWizardMenu& corso = CorsiWizardMenu()[c];
        for (int e = 0; e < 2; ++e) {
            QListWidget* l = findChild<QListWidget*>(QStringLiteral("%1_%2").arg(QLatin1String(corso.lista)).arg(e));
            l->setSelectionMode(QAbstractItemView::SingleSelection);
            l->setSortingEnabled(false);
            l->setFont(courier);
            l->setItemDelegate(new DescrizioneCandidato(l));
            // A description wider than the list scrolls into sight.
            l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            connect(l, &QListWidget::itemDoubleClicked, this, [this, c, e] { lst_DblClick(c, e); });
            m_liste[c][e] = l;
        }
        for (int indice : {corso.giu, corso.su}) {
            QPushButton* b = findChild<QPushButton*>(QStringLiteral("SSSuGiu_%1").arg(indice));
            b->setIcon(indice == corso.giu ? m_imgDown : m_imgUp);
            b->setIconSize(QSize(32, 20));
            b->installEventFilter(this);
            MeccanicaInput::escludiEvidenza(b);
            connect(b, &QPushButton::clicked, this, [this, indice] { SSSuGiu_Click(indice); });
            m_frecce[indice] = b;
        }
    }
    m_optGram[1] = ui->optGram_1;
    m_optGram[2] = ui->optGram_2;

    // The covers, the VAT rate and the food-cost percentage are number
    // boxes, each named by the caption beside it: their keys, their pastes,
    // their reading and their range are every number box's.
    ui->txtNumPorz->setMaxLength(LunghezzaPorzioni);
    ui->txtDoruVaze->setMaxLength(wizards::LunghezzaFigura);
    auto didascalia = [](QLabel* l) { return [l] { return l->text(); }; };
    CasellaNumero::installa(ui->txtNumPorz, wizards::RegolaCoperti(), didascalia(ui->pnlNumProz));
    CasellaNumero::installa(ui->txtIva, wizards::RegolaIva(), didascalia(ui->pnl2_6));
    CasellaNumero::installa(ui->txtDoruVaze, wizards::RegolaDoruVaze(), didascalia(ui->pnl2_18));
    for (QLineEdit* t : {ui->txtNumPorz, ui->txtIva, ui->txtDoruVaze})
        connect(t, &QLineEdit::textChanged, this, [this] { ControllaPasso(1); });
    connect(ui->txtDescr, &QLineEdit::textChanged, this, [this] { ControllaPasso(0); });
    connect(ui->cboMenu, &widgets::CodedCombo::Click, this, [this] { ControllaPasso(0); });
    for (int i : {1, 2})
        connect(m_optGram[i], &QRadioButton::clicked, this, [this] { ControllaPasso(0); });
    connect(ui->cmdAvanti, &QPushButton::clicked, this, [this] { cmdAvanti_Click(); });
    connect(ui->cmdIndietro, &QPushButton::clicked, this, [this] { cmdIndietro_Click(); });
    connect(ui->cmdFine, &QPushButton::clicked, this, [this] { cmdFine_Click(); });
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });

    MeccanicaInput::installa(this);
    MeccanicaInput::escludiSelezione(ui->txtIva);
    // The options have a white background of their own (a button would
    // fill with its button colour).
    for (int i : {1, 2}) {
        QRadioButton* o = m_optGram[i];
        o->setBackgroundRole(QPalette::Window);
        o->setAutoFillBackground(true);
        QPalette p = o->palette();
        p.setColor(QPalette::Window, ColoreBianco);
        o->setPalette(p);
        MeccanicaInput::impostaColoreNormale(o, ColoreBianco);
    }
    for (QPushButton* b : {ui->cmdAvanti, ui->cmdIndietro, ui->cmdFine, ui->cmdAnnulla})
        MeccanicaInput::impostaColoreNormale(b, FacciaBottone());

    Form_Load();
}

frmWizardMenu::~frmWizardMenu() = default;

void frmWizardMenu::Form_Load()
{
    MostraStato(QStringLiteral("174"), true);
    Passo([&] { ClsMultilingua().CambiaLingua(this); });
    mostraPagina(0);
    setWindowTitle(TestoMessaggio(kCaptionPagina));
    // A list that cannot be read leaves the wizard unopened: a menu made
    // from half its lists would offer less than the archive holds.
    try {
        CaricaComboTipoMenu();
        CaricaListaAperitivi();
        CaricaListaAntipasti();
        CaricaListaPrimiPiatti();
        CaricaListaPiattiMezzo();
        CaricaListaSecondidiPesce();
        CaricaListaSecondidiCarne();
        CaricaListaContorni();
        CaricaListaFormaggi();
        CaricaListaPane();
        CaricaListaFrutta();
        CaricaListaDessert();
        CaricaListaVini();
        CaricaListaBevande();
        CaricaListaCaffe();
        CaricaListaLiquori();
        CaricaListaGruppi();
        m_caricato = true;
        allargaPerNomi();
    } catch (const std::exception& e) {
        MostraStato(QString(), false);
        ErroreCritico(QStringLiteral("#001"), e);
        return;
    }
    MostraStato(QString(), false);
    clsGradientFill sfumatura;
    for (QFrame* f : m_frame)
        sfumatura.GradientFillTri(f, ColoreDaRgb(0xFFFFFF), ColoreDaRgb(0xFFFFFF), ColoreDaRgb(0xC0C000),
                                  ColoreDaRgb(0xC0C000));
}

int frmWizardMenu::exec()
{
    if (!m_caricato)
        return QDialog::Rejected;
    return QDialog::exec();
}

void frmWizardMenu::open()
{
    if (m_caricato)
        QDialog::open();
}

// The dialog grows to its longest candidate, up to the screen, so that no
// list scrolls sideways while the screen has room.
void frmWizardMenu::allargaPerNomi()
{
    int voluta = width();
    for (const auto& corso : m_liste)
        for (const QListWidget* l : corso) {
            const int voci = static_cast<const QAbstractItemView*>(l)->sizeHintForColumn(0) + 2 * l->frameWidth()
                             + l->verticalScrollBar()->sizeHint().width();
            voluta = qMax(voluta, width() + voci - l->width());
        }
    if (voluta <= width())
        return;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    AllargaPagine(this, voluta);
    setFixedSize(size());
}

// ---------------------------------------------------------------- loaders

void frmWizardMenu::CaricaComboTipoMenu()
{
    ui->cboMenu->Clear();
    for (const QString& e : menus::ElementiTipiMenu())
        ui->cboMenu->InsertItem(ui->cboMenu->ListCount(), e);
    ui->cboMenu->setCurrentIndex(-1);
}

void frmWizardMenu::caricaCorso(int corso)
{
    m_liste[corso][0]->addItems(CaricaListaCorso(corso));
}

void frmWizardMenu::CaricaListaAperitivi() { caricaCorso(0); }
void frmWizardMenu::CaricaListaAntipasti() { caricaCorso(1); }
void frmWizardMenu::CaricaListaPrimiPiatti() { caricaCorso(2); }
void frmWizardMenu::CaricaListaPiattiMezzo() { caricaCorso(3); }
void frmWizardMenu::CaricaListaSecondidiPesce() { caricaCorso(4); }
void frmWizardMenu::CaricaListaSecondidiCarne() { caricaCorso(5); }
void frmWizardMenu::CaricaListaContorni() { caricaCorso(6); }
void frmWizardMenu::CaricaListaFormaggi() { caricaCorso(7); }
void frmWizardMenu::CaricaListaPane() { caricaCorso(8); }
void frmWizardMenu::CaricaListaFrutta() { caricaCorso(9); }
void frmWizardMenu::CaricaListaDessert() { caricaCorso(10); }
void frmWizardMenu::CaricaListaVini() { caricaCorso(11); }
void frmWizardMenu::CaricaListaBevande() { caricaCorso(12); }
void frmWizardMenu::CaricaListaCaffe() { caricaCorso(13); }
void frmWizardMenu::CaricaListaLiquori() { caricaCorso(14); }

void frmWizardMenu::CaricaListaGruppi()
{
    const QStringList gruppi = wizards::CaricaListaGruppi();
    ui->lstGruppi->clear();
    ui->lstGruppi->addItems(gruppi);
}

// ---------------------------------------------------------------- pages

int frmWizardMenu::PaginaCorrente() const
{
    for (int p = 0; p < kPagine; ++p)
        if (!m_frame[p]->isHidden())
            return p;
    return -1;
}

void frmWizardMenu::mostraPagina(int pagina)
{
    for (int p = 0; p < kPagine; ++p)
        m_frame[p]->setVisible(p == pagina);
}

void frmWizardMenu::impostaCaption(int pagina)
{
    // A missing entry keeps the caption the window has.
    const QString testo = TestoMessaggio(kCaptionPagina + pagina);
    if (!testo.isEmpty())
        setWindowTitle(testo);
}

void frmWizardMenu::coloreFacciaBottone(QPushButton* b)
{
    // Also on a button the move has just disabled, which keeps its colour
    // otherwise.
    QPalette p = b->palette();
    p.setColor(QPalette::Button, FacciaBottone());
    b->setPalette(p);
}

void frmWizardMenu::ControllaPasso(int passo)
{
    if (passo == 0) {
        const bool passa = !ui->txtDescr->text().trimmed().isEmpty() && ui->cboMenu->ListIndex() >= 0
            && (m_optGram[1]->isChecked() || m_optGram[2]->isChecked());
        ui->cmdAvanti->setEnabled(passa);
        if (!passa)
            ui->cmdFine->setEnabled(false);
    } else if (passo == 1) {
        const bool passa = CopertiValidi(ui->txtNumPorz->text());
        ui->cmdAvanti->setEnabled(passa);
        ui->cmdFine->setEnabled(passa);
    }
}

// A figure a number box of pages `da` to `a` refuses (no number, out of
// range) is named by the box, its page shown with the focus in it; true when
// none refuses.
bool frmWizardMenu::caselleAccettate(int da, int a)
{
    for (int p = qMax(da, 0); p <= a && p < kPagine; ++p) {
        if (CasellaNumero::CaselleAccettate(m_frame[p]))
            continue;
        if (PaginaCorrente() != p) {
            const bool fine = ui->cmdFine->isEnabled();
            mostraPagina(p);
            impostaCaption(p);
            ui->cmdIndietro->setEnabled(p > 0);
            ControllaPasso(p);
            ui->cmdFine->setEnabled(fine);
        }
        return CasellaNumero::ControllaCaselle(m_frame[p]);
    }
    return true;
}

void frmWizardMenu::cmdAvanti_Click()
{
    const int p = PaginaCorrente();
    if (!caselleAccettate(p, p))
        return;
    if (p >= 0 && p <= 15) {
        const int t = p + 1;
        mostraPagina(t);
        if (t == 1) {
            Passo([&] {
                if (ui->txtDoruVaze->text().isEmpty())
                    ui->txtDoruVaze->setText(TestoPercentuale(G().Impostazioni.DoruVaze));
            });
            ControllaPasso(1);
            ui->txtNumPorz->setFocus();
            ui->cmdIndietro->setEnabled(true);
        } else if (t == 16) {
            ui->cmdAvanti->setEnabled(false);
            ui->cmdIndietro->setEnabled(true);
        }
        impostaCaption(t);
    }
    coloreFacciaBottone(ui->cmdAvanti);
}

void frmWizardMenu::cmdIndietro_Click()
{
    const int k = PaginaCorrente();
    if (k >= 1 && k <= 16) {
        const int t = k - 1;
        mostraPagina(t);
        if (t == 0) {
            ui->cmdAvanti->setEnabled(true);
            ui->cmdIndietro->setEnabled(false);
            ui->txtDescr->setFocus();
        } else if (t <= 4) {
            ui->cmdAvanti->setEnabled(true);
            ui->cmdIndietro->setEnabled(true);
        } else if (t == 15) {
            ui->cmdAvanti->setEnabled(true);
        }
        impostaCaption(t);
    }
    coloreFacciaBottone(ui->cmdIndietro);
}

void frmWizardMenu::cmdAnnulla_Click()
{
    if (PaginaCorrente() == 0 && ui->txtDescr->text().trimmed().isEmpty()
        && ui->txtNumPorz->text().trimmed().isEmpty()) {
        chiudi(QDialog::Rejected);
        return;
    }
    if (Messaggio(QStringLiteral("135"), vbTrue) == vbYes)
        chiudi(QDialog::Rejected);
}

void frmWizardMenu::chiudi(int esito)
{
    m_puoChiudere = true;
    done(esito);
}

// ---------------------------------------------------------------- course lists

std::array<QStringList, kCorsi> frmWizardMenu::Scelti() const
{
    std::array<QStringList, kCorsi> scelti;
    for (int c = 0; c < kCorsi; ++c) {
        QListWidget* l = m_liste[c][1];
        scelti[c].reserve(l->count());
        for (int i = 0; i < l->count(); ++i)
            scelti[c].append(l->item(i)->text());
    }
    return scelti;
}

void frmWizardMenu::SSSuGiu_Click(int indice)
{
    const std::optional<wizards::Freccia> f = FrecciaWizardMenu(indice);
    if (!f)
        return;
    QListWidget* sorgente = m_liste[f->corso][f->giu ? 0 : 1];
    QListWidget* destinazione = m_liste[f->corso][f->giu ? 1 : 0];
    for (int i = sorgente->count() - 1; i >= 0; --i) {
        if (!sorgente->item(i)->isSelected())
            continue;
        const QString testo = sorgente->item(i)->text();
        if (f->giu) {
            // A menu holds each recipe and each product once.
            if (const std::optional<QString> gemello = GemelloScelto(Scelti(), testo)) {
                Messaggio(QStringLiteral("811") + LeggiCandidato(*gemello).descrizione);
                continue;
            }
        }
        destinazione->addItem(testo);
        delete sorgente->takeItem(i);
        // The list would select the entry that took its place.
        sorgente->clearSelection();
    }
    m_liste[f->corso][0]->clearSelection();
}

void frmWizardMenu::lst_DblClick(int corso, int elemento)
{
    if (corso < 0 || corso >= kCorsi || (elemento != 0 && elemento != 1))
        return;
    const CorsoWizardMenu& c = CorsiWizardMenu()[corso];
    SSSuGiu_Click(elemento == 0 ? c.giu : c.su);
}

// ---------------------------------------------------------------- the save

wizards::DatiWizardMenu frmWizardMenu::Dati() const
{
    DatiWizardMenu d;
    d.descrizione = ui->txtDescr->text();
    d.tipoScelto = ui->cboMenu->ListIndex() >= 0;
    if (d.tipoScelto)
        d.tipo = ui->cboMenu->List(ui->cboMenu->ListIndex()).mid(100);
    for (int i : {1, 2})
        if (m_optGram[i]->isChecked())
            d.grammatura = QString::number(i);
    // the figures as their boxes read them
    d.coperti = TestoLetto(ui->txtNumPorz);
    d.iva = TestoLetto(ui->txtIva);
    d.doruVaze = TestoLetto(ui->txtDoruVaze);
    d.etichettaCoperti = ui->pnlNumProz->text();
    d.etichettaIva = ui->pnl2_6->text();
    d.etichettaDoruVaze = ui->pnl2_18->text();
    for (int i = 0; i < ui->lstGruppi->count(); ++i)
        d.gruppi.append(ui->lstGruppi->item(i)->text());
    d.scelti = Scelti();
    return d;
}

void frmWizardMenu::cmdFine_Click()
{
    if (!caselleAccettate(0, kPagine - 1))
        return;
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return;
    const EsitoWizardMenu esito = SalvaWizardMenu(Dati());
    // A save that did not go through keeps the wizard open on its page with
    // every entry: nothing was written, and the editor keeps its new menu.
    if (!esito.salvato)
        return;
    consegnaAlMenu(esito.id);
    chiudi(QDialog::Accepted);
}

void frmWizardMenu::consegnaAlMenu(qint64 id)
{
    const QString chiave = QString::number(id);
    RegistroFinestre& f = Finestre();
    Passo([&] { f.chiama(QStringLiteral("Menu"), QStringLiteral("CaricaDati")); });
    Passo([&] { f.chiama(QStringLiteral("Menu"), QStringLiteral("GestioneInput"), {chiave}); });
    Passo([&] { f.chiama(QStringLiteral("Menu"), proc::Apri, {chiave}); });
    Passo([&] {
        QWidget* editor = f.finestra(QStringLiteral("Menu"));
        if (!editor)
            return;
        for (QWidget* w = editor->parentWidget(); w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                if (QMdiArea* area = sub->mdiArea())
                    area->setActiveSubWindow(sub);
                sub->raise();
                return;
            }
        editor->raise();
    });
}

// ---------------------------------------------------------------- events

bool frmWizardMenu::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        for (int c = 0; c < kCorsi; ++c) {
            const CorsoWizardMenu& corso = CorsiWizardMenu()[c];
            const bool dentro = e->type() == QEvent::FocusIn;
            if (o == m_frecce[corso.giu])
                m_frecce[corso.giu]->setIcon(dentro ? m_imgDownGialla : m_imgDown);
            else if (o == m_frecce[corso.su])
                m_frecce[corso.su]->setIcon(dentro ? m_imgUpGialla : m_imgUp);
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmWizardMenu::keyPressEvent(QKeyEvent* e)
{
    // Every Enter moves on as a Tab does, but on a button it presses it
    // (Avanti, Fine...); Esc ends nothing.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (auto* pulsante = qobject_cast<QPushButton*>(focusWidget()); pulsante && pulsante->isEnabled()) {
            pulsante->click();
            return;
        }
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void frmWizardMenu::reject()
{
    if (m_puoChiudere)
        QDialog::reject();
}

void frmWizardMenu::closeEvent(QCloseEvent* e)
{
    // The close box and Alt+F4 leave the wizard open: only Annulla and Fine
    // end it.
    if (!m_puoChiudere) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmWizardMenu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        QTimer::singleShot(0, this, [this] {
            if (PaginaCorrente() == 0)
                ui->txtDescr->setFocus();
        });
    }
}

void frmWizardMenu::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::LanguageChange && m_caricato)
        impostaCaption(PaginaCorrente());
}
