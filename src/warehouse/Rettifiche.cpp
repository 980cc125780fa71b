#include "warehouse/Rettifiche.h"

#include "ui_Rettifiche.h"
#include "warehouse/Lotti.h"

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "printing/StampaReport.h"
#include "warehouse/AspettoRighe.h"
#include "warehouse/ComboProdotto.h"
#include "warehouse/TastiRiga.h"
#include "services/Clessidra.h"
#include "services/CaricamentoDati.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "shell/Main.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include <limits>

using widgets::ListItem;

namespace {

// Columns of the line list, from 0: product, barcode, stock, unit, counted
// stock; hidden: the product of a stored line, the product of a typed line,
// nothing.
enum Colonna { cProdotto = 0, cBarre, cGiacenza, cUnita, cNuova, cIdCaricato, cIdDigitato, cVuota };

// The number behind a stock cell, kept with the cell so the line is never
// read back from its text.
constexpr int RuoloValore = Qt::UserRole + 40;
// The id of a stored adjustment in the panel's list.
constexpr int RuoloId = Qt::UserRole + 41;

const QColor kGrigio(192, 192, 192);


double valoreCella(const ListItem& item, int colonna)
{
    const QVariant v = item.item()->data(colonna, RuoloValore);
    if (v.isValid())
        return v.toDouble();
    return LeggiQuantita(item.SubItem(colonna)).value_or(0);
}

const int kCampi[] = {0, 1, 8, 10, 12};

} // namespace

Rettifiche::Rettifiche(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Rettifiche"), QStringLiteral("RETTIFICHE"), parent)
    , ui(std::make_unique<Ui::Rettifiche>())
{
    ui->setupUi(this);
    ui->ListView1->setRootIsDecorated(false);
    ui->ListView1->setAllColumnsShowFocus(true);
    ui->Label2->setVisible(false);
    collega();
    Form_Load();
    installaMeccanicaInput();

    procedura(proc::Nuovo, [this] { Nuovo(); });
    procedura(proc::Apri, [this](const QVariantList& a) {
        bool ok = false;
        const qlonglong id = a.value(0).toLongLong(&ok);
        return ok && id > 0 && id <= std::numeric_limits<qint32>::max() && ApriRettifiche(qint32(id));
    });
    procedura(proc::ModificheInSospeso, [this] { return InSospeso(); });
    procedura(proc::Applica, [this] { return Applica(); });
    procedura(QStringLiteral("IdRettifica"), [this] { return m_idRettifica; });
    connect(this, &FinestraLavoro::attivata, this, &Rettifiche::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });
}

Rettifiche::~Rettifiche() = default;

QLineEdit* Rettifiche::txt1(int i) const
{
    return findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i));
}

bool Rettifiche::InSospeso() const
{
    return ui->cmdApplica->isEnabled();
}

void Rettifiche::Form_Load()
{
    // The headings first, so that the translator finds them.
    Intestazione();
    ClsMultilingua().CambiaLingua(this);
    G().DatiCaricati = true;
    MenuStampa(false);
    DisabilitaForm();
    ui->pannelli->setCurrentWidget(ui->pnlPrincipale);
    G().TastoNuovo = 1;
    G().TastiCopiaElimina = 4;
    G().TastoElimina = 5;
}

void Rettifiche::Intestazione()
{
    // The designed (Italian) headings; the translator gives them the
    // current language's texts (Rettifiche.ListView1.X, .1.X, ...).
    struct C { const char* testo; int larghezza; Qt::Alignment allineamento; };
    const C colonne[] = {{"Prodotto", 3500, Qt::AlignLeft}, {"Codice Barre", 1300, Qt::AlignRight},
                         {"Giacenza", 1800, Qt::AlignRight}, {"U.M", 500, Qt::AlignRight},
                         {"Nuova Giacenza", 1800, Qt::AlignRight}, {"0", 0, Qt::AlignLeft},
                         {"0", 0, Qt::AlignLeft}, {"0", 0, Qt::AlignLeft}};
    ui->ListView1->ClearColumns();
    for (const C& c : colonne)
        ui->ListView1->AddColumn(QString::fromUtf8(c.testo), c.larghezza / TwipsPerPixel, c.allineamento);
}

void Rettifiche::Form_Activate()
{
    shell::ApplicaTastiCondivisi();
    MenuStampa(true);
    m_righeBloccate = false;
    ui->pannelli->setCurrentWidget(ui->pnlPrincipale);
}

void Rettifiche::collega()
{
    connect(ui->Command1, &QAbstractButton::clicked, this, [this] { Command1_Click(); });
    connect(ui->Command2, &QAbstractButton::clicked, this, [this] { Command2_Click(); });
    connect(ui->cmdApplica, &QAbstractButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(ui->cmdAnnulla, &QAbstractButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(ui->cmdAggiungiT, &QAbstractButton::clicked, this, [this] { cmdAggiungiT_Click(); });
    connect(ui->cmdModificaT, &QAbstractButton::clicked, this, [this] { cmdModificaT_Click(); });
    connect(ui->cmdEliminaT, &QAbstractButton::clicked, this, [this] { cmdEliminaT_Click(); });
    connect(ui->cmdAnnullaT, &QAbstractButton::clicked, this, [this] { cmdAnnullaT_Click(); });
    connect(ui->cmdApplicaR, &QAbstractButton::clicked, this, [this] { cmdApplicaR_Click(); });
    connect(ui->cmdAnnullaR, &QAbstractButton::clicked, this, [this] { cmdAnnullaR_Click(); });
    connect(ui->List2, &QTreeWidget::itemClicked, this, [this] { ui->cmdApplicaR->setEnabled(ui->List2->topLevelItemCount() > 0); });
    connect(ui->List2, &QTreeWidget::currentItemChanged, this, [this] {
        ui->cmdApplicaR->setEnabled(ui->List2->currentItem() != nullptr);
    });

    for (int i : kCampi) {
        QLineEdit* b = txt1(i);
        b->installEventFilter(this);
        connect(b, &QLineEdit::textEdited, this, [this, i] {
            if (i == 0 || i == 1) {
                segnaModifica();
                return;
            }
            segnaModificaRiga();
            if (i == 8 && G().DatiCaricati) {
                // An edited barcode no longer stands beside the old product.
                const QSignalBlocker b(ui->cboProdotto);
                ui->cboProdotto->clear();
                ui->cboProdotto->setEditText(QString());
                ui->Label2->clear();
            }
        });
    }
    ui->cboResponsabile->installEventFilter(this);
    connect(ui->cboResponsabile, &widgets::CodedCombo::DropDown, this, [this] { cboResponsabile_DropDown(); });
    connect(ui->cboResponsabile, qOverload<int>(&QComboBox::activated), this, [this] { segnaModifica(); });
    if (ui->cboResponsabile->lineEdit())
        connect(ui->cboResponsabile->lineEdit(), &QLineEdit::textEdited, this, [this] { segnaModifica(); });

    ui->cboProdotto->installEventFilter(this);
    connect(ui->cboProdotto, &widgets::CodedCombo::DropDown, this, [this] { cboProdotto_DropDown(); });
    connect(ui->cboProdotto, qOverload<int>(&QComboBox::activated), this, [this] { cboProdotto_Click(); });
    connect(ui->ListView1, &widgets::KeyedList::ItemClick, this, [this] { ListView1_ItemClick(); });
}

// ---------------------------------------------------------------- frame

void Rettifiche::segnaModifica()
{
    if (!G().DatiCaricati || m_modalita != QLatin1String("A"))
        return;
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Rettifiche::segnaModificaRiga()
{
    if (!G().DatiCaricati)
        return;
    ui->cmdAggiungiT->setEnabled(true);
    ui->cmdAnnullaT->setEnabled(true);
}

void Rettifiche::fuoco(QWidget* w)
{
    if (w && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

void Rettifiche::MenuStampa(bool on)
{
    // The sheet can be printed only while a stored adjustment is shown.
    const bool stampabile = on && m_modalita == QLatin1String("M") && m_mostrata && m_idRettifica > 0;
    shell::AbilitaVoceMenu(QStringLiteral("Menu_03_19_02"), stampabile);
    if (stampabile)
        shell::ImpostaTagStampe(QStringLiteral("Menu_03_19_02"), QStringLiteral(" Stampa scheda rettifica "));
    else
        shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
}

void Rettifiche::AbilitaForm()
{
    for (int i : kCampi) {
        txt1(i)->setReadOnly(false);
        txt1(i)->setEnabled(true);
        sfondo(txt1(i), ColoreBianco);
    }
    // The stock shown is the archive's, never typed.
    txt1(10)->setReadOnly(true);
    txt1(10)->setEnabled(false);
    sfondo(txt1(10), kGrigio);
    for (widgets::CodedCombo* c : {ui->cboResponsabile, ui->cboProdotto}) {
        c->setLocked(false);
        c->setEnabled(true);
        sfondo(c, ColoreBianco);
    }
    ui->ListView1->setEnabled(true);
    sfondo(ui->ListView1, ColoreBianco);
    ui->pnl1_4->clear();
    fuoco(txt1(0));
}

void Rettifiche::DisabitaForm()
{
    for (int i : kCampi) {
        txt1(i)->setReadOnly(true);
        txt1(i)->setEnabled(false);
        sfondo(txt1(i), kGrigio);
    }
    for (widgets::CodedCombo* c : {ui->cboResponsabile, ui->cboProdotto}) {
        c->setLocked(true);
        c->setEnabled(false);
        sfondo(c, kGrigio);
    }
    ui->ListView1->setEnabled(false);
    sfondo(ui->ListView1, kGrigio);
    ui->pnl1_4->clear();
}

void Rettifiche::DisabilitaForm()
{
    for (int i : kCampi) {
        txt1(i)->setEnabled(false);
        sfondo(txt1(i), kGrigio);
    }
    for (widgets::CodedCombo* c : {ui->cboResponsabile, ui->cboProdotto}) {
        c->setEnabled(false);
        sfondo(c, kGrigio);
    }
    ui->ListView1->setEnabled(false);
    ui->pnl1_4->clear();
}

void Rettifiche::PulisciCampiForm()
{
    for (int i : kCampi)
        txt1(i)->clear();
    for (widgets::CodedCombo* c : {ui->cboProdotto, ui->cboResponsabile}) {
        const QSignalBlocker b(c);
        c->clear();
        c->setEditText(QString());
    }
    ui->Label2->clear();
    ui->ListView1->Clear();
}

void Rettifiche::PulisciCampiDettaglio()
{
    for (int i : {8, 10, 12})
        txt1(i)->clear();
    {
        const QSignalBlocker b(ui->cboProdotto);
        ui->cboProdotto->clear();
        ui->cboProdotto->setEditText(QString());
    }
    ui->Label2->clear();
    ui->pnl1_4->clear();
}

// ---------------------------------------------------------------- New, Cancel, open

bool Rettifiche::lasciaRettifica()
{
    if (!InSospeso())
        return true;
    const int risposta = Messaggio(QStringLiteral("125"), vbTrue);
    if (risposta == vbNo)
        return true;
    if (risposta != vbYes)
        return false;
    return SalvaDati();
}

void Rettifiche::Nuovo()
{
    if (!lasciaRettifica())
        return;
    m_modalita = QStringLiteral("A");
    m_mostrata = false;
    m_idRettifica = 0;
    ui->pannelli->setCurrentWidget(ui->pnlPrincipale);
    {
        CaricamentoDati c;
        AbilitaForm();
        PulisciCampiForm();
    }
    for (QWidget* b : {static_cast<QWidget*>(ui->cmdAggiungiT), static_cast<QWidget*>(ui->cmdModificaT),
                       static_cast<QWidget*>(ui->cmdEliminaT), static_cast<QWidget*>(ui->cmdAnnullaT),
                       static_cast<QWidget*>(ui->cmdApplica)})
        b->setEnabled(false);
    ui->cmdAnnulla->setEnabled(true);
    fuoco(txt1(0));
    EvidenziaCampo(txt1(0), true);
    SelezionaTesto(txt1(0));
    MenuStampa(false);
}

void Rettifiche::Command1_Click()
{
    Nuovo();
}

void Rettifiche::cmdAnnulla_Click()
{
    shell::ImpostaTastiCopiaElimina(4);
    fuoco(ui->txtF);
    {
        CaricamentoDati c;
        PulisciCampiForm();
        DisabilitaForm();
    }
    for (QWidget* b : {static_cast<QWidget*>(ui->cmdAnnulla), static_cast<QWidget*>(ui->cmdApplica),
                       static_cast<QWidget*>(ui->cmdAggiungiT), static_cast<QWidget*>(ui->cmdAnnullaT),
                       static_cast<QWidget*>(ui->cmdEliminaT), static_cast<QWidget*>(ui->cmdModificaT)})
        b->setEnabled(false);
    m_mostrata = false;
    MenuStampa(false);
}

bool Rettifiche::ApriRettifiche(qint32 id)
{
    if (!lasciaRettifica())
        return false;
    CaricaRettifiche(id);
    return m_mostrata && m_idRettifica == id;
}

void Rettifiche::Command2_Click()
{
    // The line fields are emptied; the adjustment being written stays.
    {
        CaricamentoDati c;
        PulisciCampiDettaglio();
    }
    ui->pannelli->setCurrentWidget(ui->SSPanel1);
    shell::ConfiguraTasti_Menu(2);
    MostraStato(QStringLiteral("174"), true);
    CaricaRettificheEsistenti();
    MostraStato(QString(), false);
    ui->cmdApplicaR->setEnabled(false);
    m_righeBloccate = true;
    MenuStampa(false);
}

void Rettifiche::CaricaRettificheEsistenti()
{
    ui->List2->clear();
    QList<VoceRettifica> elenco;
    if (!Protetto(QString(), [&] { elenco = m_archivio.Elenco(); }))
        return;
    for (const VoceRettifica& v : elenco) {
        auto* item = new QTreeWidgetItem(ui->List2, {v.numero, v.data.isValid() ? v.data.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                                     v.responsabile});
        item->setData(0, RuoloId, v.id);
    }
    ui->List2->setCurrentItem(nullptr);
}

void Rettifiche::cmdApplicaR_Click()
{
    QTreeWidgetItem* item = ui->List2->currentItem();
    if (!item)
        return;
    const qint32 id = item->data(0, RuoloId).toInt();
    if (InSospeso()) {
        const int risposta = Messaggio(QStringLiteral("125"), vbTrue);
        if (risposta != vbYes && risposta != vbNo) {
            ui->pannelli->setCurrentWidget(ui->pnlPrincipale);
            return;
        }
        // Yes: the adjustment in the window is stored first; a refused or
        // failed save stays on it with its lines.
        if (risposta == vbYes && !SalvaDati()) {
            ui->pannelli->setCurrentWidget(ui->pnlPrincipale);
            return;
        }
    }
    MostraStato(QStringLiteral("174"), true);
    CaricaRettifiche(id);
    shell::ConfiguraTasti_Menu(1);
    MostraStato(QString(), false);
}

void Rettifiche::cmdAnnullaR_Click()
{
    ui->pannelli->setCurrentWidget(ui->pnlPrincipale);
    shell::ConfiguraTasti_Menu(1);
}

void Rettifiche::CaricaRettifiche(qint32 id)
{
    QList<RigaRettifica> righe;
    std::optional<VoceRettifica> t;
    if (!Protetto(QString(), [&] { t = m_archivio.Carica(id, &righe); }))
        return;
    ui->pannelli->setCurrentWidget(ui->pnlPrincipale);
    if (!t) {
        Messaggio(TestoMessaggio(604));
        return;
    }
    m_idRettifica = id;
    m_modalita = QStringLiteral("M");
    m_mostrata = true;
    {
        CaricamentoDati c;
        PulisciCampiForm();
        txt1(0)->setText(t->numero);
        txt1(1)->setText(t->data.isValid() ? t->data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        ui->cboResponsabile->setEditText(t->responsabile);
        Clessidra clessidra;
        for (const RigaRettifica& r : righe)
            scriviRiga(ui->ListView1->Add(QString(), r.descrizione), r, false);
    }
    bloccaTutto();
    MenuStampa(true);
}

void Rettifiche::bloccaTutto()
{
    DisabitaForm();
    // The list stays readable: it can be scrolled, not changed.
    ui->ListView1->setEnabled(true);
    for (QWidget* b : {static_cast<QWidget*>(ui->cmdApplica), static_cast<QWidget*>(ui->cmdAnnulla),
                       static_cast<QWidget*>(ui->cmdAggiungiT), static_cast<QWidget*>(ui->cmdModificaT),
                       static_cast<QWidget*>(ui->cmdEliminaT), static_cast<QWidget*>(ui->cmdAnnullaT)})
        b->setEnabled(false);
}

// ---------------------------------------------------------------- save

bool Rettifiche::SalvaDati()
{
    Rettifica r;
    r.numero = txt1(0)->text();
    r.data = txt1(1)->text();
    r.responsabile = ui->cboResponsabile->currentText();
    for (const ListItem& item : ui->ListView1->Items()) {
        RigaRettifica l;
        l.descrizione = item.Text();
        l.codiceBarre = item.SubItem(cBarre);
        l.giacenza = valoreCella(item, cGiacenza);
        l.unita = item.SubItem(cUnita);
        l.nuovaGiacenza = valoreCella(item, cNuova);
        l.idProdotto = item.SubItem(cIdDigitato).toInt();
        r.righe << l;
    }
    EsitoRettifica e;
    {
        Clessidra clessidra;
        e = m_archivio.SalvaDati(r);
    }
    if (!e) {
        mostraRifiuto(e);
        return false;
    }
    // Shown as stored: the stock each line found when it was saved.
    CaricaRettifiche(r.id);
    shell::ConfiguraTasti_Menu(1);
    return true;
}

void Rettifiche::mostraRifiuto(const EsitoRettifica& e)
{
    switch (e.campo) {
    case CampoRettifica::Numero: fuoco(txt1(0)); break;
    case CampoRettifica::Data: fuoco(txt1(1)); break;
    case CampoRettifica::Responsabile: fuoco(ui->cboResponsabile); break;
    case CampoRettifica::Prodotto: fuoco(ui->cboProdotto); break;
    case CampoRettifica::Riga:
        if (e.riga >= 0 && e.riga < ui->ListView1->Count()) {
            ListItem item = ui->ListView1->Item(e.riga + 1);
            ui->ListView1->setSelectedItem(item);
            item.EnsureVisible();
            fuoco(ui->ListView1);
        }
        break;
    case CampoRettifica::Nessuno:
        break;
    }
}

void Rettifiche::cmdApplica_Click()
{
    if (m_modalita == QLatin1String("A"))
        SalvaDati();
}

bool Rettifiche::Applica()
{
    if (!InSospeso())
        return true;
    SalvaDati();
    return !InSospeso();
}

void Rettifiche::StampaScheda()
{
    if (!m_mostrata || m_modalita != QLatin1String("M") || m_idRettifica <= 0)
        return;
    StampaReport(G().Impostazioni.PercorsoArchivi + QStringLiteral("SchedaRettifica.rpt"), QStringLiteral("Scheda Rettifica"),
                 QStringLiteral("{Rettifica.Id_Rettifica} = ") + QString::number(m_idRettifica));
}

void Rettifiche::closeEvent(QCloseEvent* e)
{
    // The exit command has asked about every window's edits already.
    if (!G().UscitaInCorso && InSospeso()) {
        const int risposta = Messaggio(QStringLiteral("125"), vbTrue);
        if (risposta != vbYes && risposta != vbNo) {
            e->ignore();
            return;
        }
        if (risposta == vbYes && !SalvaDati()) {
            e->ignore();
            return;
        }
    }
    G().TastoElimina = 6;
    shell::ConfiguraTasti_Menu(6);
    shell::ConfiguraTasti_Menu(2);
    MenuStampa(false);
    e->accept();
}

// ---------------------------------------------------------------- lines

void Rettifiche::scriviRiga(const ListItem& item, const RigaRettifica& r, bool digitata)
{
    ListItem it = item;
    QTreeWidgetItem* w = item.item();
    w->setText(0, r.descrizione);
    it.setSubItem(cBarre, r.codiceBarre);
    it.setSubItem(cGiacenza, digitata ? formatoQuantita(r.giacenza) : vb::CStr(r.giacenza));
    w->setData(cGiacenza, RuoloValore, r.giacenza);
    it.setSubItem(cUnita, r.unita);
    it.setSubItem(cNuova, digitata ? formatoQuantita(r.nuovaGiacenza) : vb::CStr(r.nuovaGiacenza));
    w->setData(cNuova, RuoloValore, r.nuovaGiacenza);
    it.setSubItem(cIdCaricato, digitata ? QString() : QString::number(r.idProdotto));
    it.setSubItem(cIdDigitato, digitata ? QString::number(r.idProdotto) : QString());
}

bool Rettifiche::CampiObbligatoriDettagli()
{
    if (ui->cboProdotto->currentIndex() == -1 && ui->cboProdotto->currentText().isEmpty() && txt1(8)->text().isEmpty()) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(601));
        fuoco(ui->cboProdotto);
        return false;
    }
    // A line needs a product the archive holds.
    if (!risolviProdotto())
        return false;
    const QString nuova = txt1(12)->text();
    if (nuova.trimmed().isEmpty()) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(360));
        fuoco(txt1(12));
        return false;
    }
    const std::optional<double> q = LeggiQuantita(nuova);
    if (!q || *q < 0) {
        Messaggio(TestoMessaggio(603));
        fuoco(txt1(12));
        return false;
    }
    // The count must say something new.
    const std::optional<double> attuale = LeggiQuantita(txt1(10)->text());
    if (formatoQuantita(*q) == txt1(10)->text() || (attuale && *attuale == *q)) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(372));
        fuoco(txt1(12));
        return false;
    }
    return true;
}

bool Rettifiche::risolviProdotto()
{
    // A line needs a product of the archive: the one picked or found by its
    // barcode, or the one whose description is typed.
    const QString testo = ui->cboProdotto->currentText().trimmed();
    std::optional<ProdottoMagazzino> p;
    Protetto(QString(), [&] { p = ProdottoDellaRiga(m_prodotti, testo, ui->Label2->text().toInt()).prodotto; });
    if (!p) {
        Messaggio(QStringLiteral("122"));
        fuoco(ui->cboProdotto);
        return false;
    }
    if (p->id != ui->Label2->text().toInt())
        riempiDaProdotto(*p);
    return true;
}

RigaRettifica Rettifiche::rigaDaCampi() const
{
    // Called once the detail is checked: the count is a number.
    RigaRettifica r;
    r.descrizione = ui->cboProdotto->currentText().trimmed();
    r.codiceBarre = txt1(8)->text();
    r.giacenza = LeggiQuantita(txt1(10)->text()).value_or(0);
    r.unita = ui->pnl1_4->text();
    r.nuovaGiacenza = *LeggiQuantita(txt1(12)->text());
    r.idProdotto = ui->Label2->text().toInt();
    return r;
}

void Rettifiche::cmdAggiungiT_Click()
{
    if (!CampiObbligatoriDettagli())
        return;
    const RigaRettifica r = rigaDaCampi();
    const ListItem item = ui->ListView1->Add(QString(), r.descrizione);
    scriviRiga(item, r, true);
    ui->ListView1->setSelectedItem(item);
    {
        CaricamentoDati c;
        PulisciCampiDettaglio();
    }
    m_righeBloccate = false;
    fuoco(ui->cboProdotto);
    ui->cmdAggiungiT->setEnabled(false);
    ui->cmdAnnullaT->setEnabled(false);
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Rettifiche::cmdModificaT_Click()
{
    const ListItem item = ui->ListView1->SelectedItem();
    if (!item)
        return;
    // A changed line is checked as an added one.
    if (!CampiObbligatoriDettagli())
        return;
    const RigaRettifica r = rigaDaCampi();
    scriviRiga(item, r, true);
    {
        CaricamentoDati c;
        PulisciCampiDettaglio();
    }
    fuoco(ui->cboProdotto);
    ui->cmdModificaT->setEnabled(false);
    ui->cmdEliminaT->setEnabled(false);
    ui->cmdAggiungiT->setEnabled(false);
    ui->cmdAnnullaT->setEnabled(false);
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Rettifiche::cmdEliminaT_Click()
{
    const ListItem item = ui->ListView1->SelectedItem();
    if (!item || m_modalita != QLatin1String("A"))
        return;
    ui->ListView1->Remove(item);
    {
        CaricamentoDati c;
        PulisciCampiDettaglio();
    }
    fuoco(ui->cboProdotto);
    for (QWidget* b : {static_cast<QWidget*>(ui->cmdModificaT), static_cast<QWidget*>(ui->cmdEliminaT),
                       static_cast<QWidget*>(ui->cmdAggiungiT), static_cast<QWidget*>(ui->cmdAnnullaT)})
        b->setEnabled(false);
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Rettifiche::cmdAnnullaT_Click()
{
    {
        CaricamentoDati c;
        PulisciCampiDettaglio();
    }
    fuoco(ui->cboProdotto);
    for (QWidget* b : {static_cast<QWidget*>(ui->cmdModificaT), static_cast<QWidget*>(ui->cmdEliminaT),
                       static_cast<QWidget*>(ui->cmdAggiungiT), static_cast<QWidget*>(ui->cmdAnnullaT)})
        b->setEnabled(false);
}

void Rettifiche::ListView1_ItemClick()
{
    if (m_righeBloccate || m_modalita != QLatin1String("A"))
        return;
    const ListItem item = ui->ListView1->SelectedItem();
    if (!item)
        return;
    ui->cmdModificaT->setEnabled(true);
    ui->cmdEliminaT->setEnabled(true);
    {
        CaricamentoDati c;
        mostraProdotto(item.SubItem(cIdDigitato).toInt());
        if (ui->cboProdotto->currentText().isEmpty()) {
            const QSignalBlocker b(ui->cboProdotto);
            ui->cboProdotto->setEditText(item.Text());
            ui->Label2->setText(item.SubItem(cIdDigitato));
        }
        // The values recorded on the line, not the archive's.
        txt1(10)->setText(item.SubItem(cGiacenza));
        ui->pnl1_4->setText(item.SubItem(cUnita));
        txt1(12)->setText(item.SubItem(cNuova));
    }
    ui->cmdAggiungiT->setEnabled(false);
    ui->cmdAnnullaT->setEnabled(true);
}

// ---------------------------------------------------------------- the product of the line

void Rettifiche::riempiDaProdotto(const ProdottoMagazzino& p)
{
    CaricamentoDati c;
    ui->Label2->setText(QString::number(p.id));
    {
        const QSignalBlocker b(ui->cboProdotto);
        ui->cboProdotto->setEditText(p.descrizione);
    }
    txt1(8)->setText(p.codiceBarre);
    ui->pnl1_4->setText(p.unita);
    txt1(10)->setText(formatoQuantita(p.giacenza));
}

void Rettifiche::mostraProdotto(qint32 id)
{
    std::optional<ProdottoMagazzino> p;
    Protetto(QString(), [&] { p = m_prodotti.Prodotto(id); });
    MostraProdottoNelBox(ui->cboProdotto, p);
    ui->Label2->clear();
    if (!p)
        return;
    riempiDaProdotto(*p);
    segnaModificaRiga();
}

void Rettifiche::cboProdotto_DropDown()
{
    ElencaProdotti(ui->cboProdotto, m_prodotti);
}

void Rettifiche::cboProdotto_Click()
{
    if (ui->cboProdotto->currentText().trimmed().isEmpty())
        return;
    const std::optional<ProdottoMagazzino> p = ProdottoScelto(ui->cboProdotto, m_prodotti);
    if (!p) {
        Messaggio(QStringLiteral("122"));
        return;
    }
    riempiDaProdotto(*p);
    segnaModificaRiga();
}

void Rettifiche::cboProdotto_LostFocus()
{
    const QString testo = ui->cboProdotto->currentText().trimmed();
    if (testo.isEmpty())
        return;
    std::optional<ProdottoMagazzino> p;
    Protetto(QString(), [&] {
        const ProdottoRiga r = ProdottoDellaRiga(m_prodotti, testo, ui->Label2->text().toInt());
        p = r.prodotto;
        if (p && !r.mostrato)
            riempiDaProdotto(*p);
    });
    if (!p) {
        Messaggio(QStringLiteral("122"));
        QTimer::singleShot(0, ui->cboProdotto, [this] { fuoco(ui->cboProdotto); });
    }
}

void Rettifiche::cboResponsabile_DropDown()
{
    const QString testo = ui->cboResponsabile->currentText().trimmed();
    Clessidra clessidra;
    const QSignalBlocker b(ui->cboResponsabile);
    ui->cboResponsabile->clear();
    Protetto(QString(), [&] {
        for (const QString& d : m_prodotti.ElencoCodici(TabellaCodici::Responsabili))
            ui->cboResponsabile->addItem(d);
    });
    ui->cboResponsabile->setCurrentIndex(-1);
    ui->cboResponsabile->setEditText(testo);
}

void Rettifiche::cboResponsabile_LostFocus()
{
    const QString testo = ui->cboResponsabile->currentText();
    if (testo.trimmed().isEmpty())
        return;
    QString trovato;
    if (!Protetto(QString(), [&] { trovato = m_prodotti.Verificacombo(TabellaCodici::Responsabili, testo.trimmed()); }))
        return;
    if (!trovato.isEmpty()) {
        if (trovato != testo) {
            const QSignalBlocker b(ui->cboResponsabile);
            ui->cboResponsabile->setEditText(trovato);
        }
        return;
    }
    Messaggio(QStringLiteral("123"));
    QTimer::singleShot(0, ui->cboResponsabile, [this] { fuoco(ui->cboResponsabile); });
}

// ---------------------------------------------------------------- text boxes

void Rettifiche::txt1_LostFocus(int i)
{
    QLineEdit* box = txt1(i);
    const QString tag = box->property("Tag").toString();
    if (!box->text().isEmpty()) {
        if (tag == QLatin1String("Data")) {
            QString t = box->text();
            if (!ControllaData(t)) {
                Messaggio(QStringLiteral("016"));
                QTimer::singleShot(0, box, [this, box] { fuoco(box); });
                return;
            }
            box->setText(t);
        } else if (tag == QLatin1String("CodiceBarre") && !box->text().trimmed().isEmpty()) {
            QString id;
            if (!Protetto(QString(), [&] { id = CercaCodiceBarre(box->text()); }))
                return;
            if (id.isEmpty()) {
                Messaggio(QStringLiteral("118"));
                return;
            }
            if (id.toInt() != ui->Label2->text().toInt())
                mostraProdotto(id.toInt());
        }
    }
    // The count is shown with its three decimals.
    if (const std::optional<double> q = LeggiQuantita(txt1(12)->text()))
        txt1(12)->setText(formatoQuantita(*q));
}

bool Rettifiche::FiltraTasto(QLineEdit* box, int indice, QKeyEvent* e)
{
    if (indice == 1)
        return FiltraTastoRiga(box, e, CasellaRiga::Data);
    if (indice == 12)
        return FiltraTastoRiga(box, e, CasellaRiga::Numero, 3);
    return FiltraTastoRiga(box, e, CasellaRiga::Testo);
}

bool Rettifiche::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        for (int i : kCampi) {
            if (o == txt1(i))
                return FiltraTasto(txt1(i), i, static_cast<QKeyEvent*>(e)) || QWidget::eventFilter(o, e);
        }
    } else if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
        if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
            return QWidget::eventFilter(o, e);
        for (int i : kCampi) {
            if (o == txt1(i) && txt1(i)->isEnabled() && !txt1(i)->isReadOnly()) {
                txt1_LostFocus(i);
                return QWidget::eventFilter(o, e);
            }
        }
        // The boxes are checked when left, not when their own list opens.
        for (QComboBox* c : {static_cast<QComboBox*>(ui->cboProdotto), static_cast<QComboBox*>(ui->cboResponsabile)}) {
            if (o != c)
                continue;
            if (c->isEnabled() && FuocoLasciato(c, e)) {
                if (c == ui->cboProdotto)
                    cboProdotto_LostFocus();
                else
                    cboResponsabile_LostFocus();
            }
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}
