#include "warehouse/Rettifiche.h"

#include "ui_Rettifiche.h"
#include "warehouse/Lotti.h"

#include "costing/FigureArchivio.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "printing/StampaReport.h"
#include "warehouse/AspettoRighe.h"
#include "warehouse/ComboProdotto.h"
#include "warehouse/TastiRiga.h"
#include "services/LimiteColonna.h"
#include "services/ChiaveRecord.h"
#include "services/CasellaNumero.h"
#include "services/Clessidra.h"
#include "services/CaricamentoDati.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "shell/Main.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTreeWidget>


using widgets::ListItem;

namespace {

// The id of a stored adjustment in the panel's list.
constexpr int RuoloIdRettifica = Qt::UserRole + 41;

const QList<int> kCampiRettifica = {0, 1, 8, 10, 12};

} // namespace

Rettifiche::Rettifiche(QWidget* parent)
    : FinestraRighe(QStringLiteral("Rettifiche"), QStringLiteral("RETTIFICHE"), parent)
    , ui(std::make_unique<Ui::Rettifiche>())
{
    ui->setupUi(this);
    ui->Label2->setVisible(false);
    collega();
    // The stock counted and the stock the archive holds are number boxes
    // named by their captions: the line takes both as their boxes read
    // them. The count is never below nothing (the difference it makes is
    // signed); the stock held is the archive's, whatever its sign.
    {
        auto nome = [this](const char* pannello) {
            return [this, pannello] {
                auto* l = findChild<QLabel*>(QLatin1String(pannello));
                return l ? l->text() : QString();
            };
        };
        CasellaNumero::installa(txt1(12), figure::RegolaColonna(u"RettificaMov", u"R_NuovaGiacenza"), nome("pnl1_7"))
            ->tastiDellaFinestra();
        CasellaNumero::installa(txt1(10), figure::RegolaColonna(u"RettificaMov", u"R_GiacenzaAttuale"), nome("pnl1_12"))
            ->tastiDellaFinestra();
    }
    Form_Load();
    avvia([this](qint64 id) { return ApriRettifiche(id); });
    procedura(QStringLiteral("IdRettifica"), [this] { return m_idRettifica; });
}

Rettifiche::~Rettifiche() = default;

void Rettifiche::Form_Load()
{
    // The headings first, so that the translator finds them.
    Intestazione();
    ClsMultilingua().CambiaLingua(this);
    adattaColonne();
    G().DatiCaricati = true;
    MenuStampa(false);
    DisabilitaForm();
    ui->pannelli->setCurrentWidget(ui->pnlPrincipale);
}

void Rettifiche::Intestazione()
{
    // The designed (Italian) headings; the translator gives them the
    // current language's texts (Rettifiche.ListView1.X, .1.X, ...).
    creaIntestazione({{"Prodotto", 3500, Qt::AlignLeft}, {"Codice Barre", 1300, Qt::AlignRight},
                      {"Giacenza", 1800, Qt::AlignRight}, {"U.M", 500, Qt::AlignRight},
                      {"Nuova Giacenza", 1800, Qt::AlignRight}, {"0", 0, Qt::AlignLeft},
                      {"0", 0, Qt::AlignLeft}, {"0", 0, Qt::AlignLeft}});
    adattaColonne({{cBarre, "0000000000000"}, {cGiacenza, "99.999,999"}, {cUnita, "conf."}, {cNuova, "99.999,999"}});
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
    connect(ui->cmdApplicaR, &QAbstractButton::clicked, this, [this] { cmdApplicaR_Click(); });
    connect(ui->cmdAnnullaR, &QAbstractButton::clicked, this, [this] { cmdAnnullaR_Click(); });
    connect(ui->List2, &QTreeWidget::itemClicked, this, [this] { ui->cmdApplicaR->setEnabled(ui->List2->topLevelItemCount() > 0); });
    connect(ui->List2, &QTreeWidget::currentItemChanged, this, [this] {
        ui->cmdApplicaR->setEnabled(ui->List2->currentItem() != nullptr);
    });

    collegaRighe(ui.get(), {0, 1}, {8, 10, 12}, {{ui->cboResponsabile, TabellaCodici::Responsabili, "123", true}});
    connect(ui->ListView1, &widgets::KeyedList::ItemClick, this, [this] { ListView1_ItemClick(); });
}

// ---------------------------------------------------------------- frame

void Rettifiche::segnaModifica()
{
    if (!G().DatiCaricati || m_modalita != QLatin1String("A"))
        return;
    documentoCambiato();
}

void Rettifiche::MenuStampa(bool on)
{
    // The sheet can be printed only while a stored adjustment is shown.
    const bool stampabile = on && m_modalita == QLatin1String("M") && m_mostrata && m_idRettifica > 0;
    shell::AbilitaVoceMenu(QStringLiteral("Menu_03_19_02"), stampabile);
    if (stampabile)
        shell::ImpostaTagStampe(QStringLiteral("Menu_03_19_02"), QString());
    else
        shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
}

void Rettifiche::AbilitaForm()
{
    impostaCampi(kCampiRettifica, {ui->cboResponsabile, ui->cboProdotto}, StatoCampi::Aperti);
    // The stock shown is the archive's, never typed.
    impostaCampi({10}, {}, StatoCampi::Bloccati);
    ui->ListView1->setEnabled(true);
    sfondo(ui->ListView1, ColoreBianco);
    ui->pnl1_4->clear();
    fuoco(txt1(0));
}

void Rettifiche::DisabitaForm()
{
    impostaCampi(kCampiRettifica, {ui->cboResponsabile, ui->cboProdotto}, StatoCampi::Bloccati);
    ui->ListView1->setEnabled(false);
    sfondo(ui->ListView1, GrigioBloccato);
    ui->pnl1_4->clear();
}

void Rettifiche::DisabilitaForm()
{
    impostaCampi(kCampiRettifica, {ui->cboResponsabile, ui->cboProdotto}, StatoCampi::Chiusi);
    ui->ListView1->setEnabled(false);
    ui->pnl1_4->clear();
}

void Rettifiche::PulisciCampiForm()
{
    for (int i : kCampiRettifica)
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
    pulisciProdotto();
}

// ---------------------------------------------------------------- New, Cancel, open

void Rettifiche::Nuovo()
{
    if (!lasciaInSospeso())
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
    nuovoPronto();
}

void Rettifiche::cmdAnnulla_Click()
{
    annullaPronto();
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
    annullaFinito();
}

bool Rettifiche::ApriRettifiche(qint64 id)
{
    if (!lasciaInSospeso())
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
    if (!Protetto(QString(), [&] { elenco = m_rettifiche.Elenco(); }))
        return;
    for (const VoceRettifica& v : elenco) {
        auto* item = new QTreeWidgetItem(ui->List2, {v.numero, v.data.isValid() ? v.data.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                                     v.responsabile});
        item->setData(0, RuoloIdRettifica, v.id);
    }
    ui->List2->setCurrentItem(nullptr);
}

void Rettifiche::cmdApplicaR_Click()
{
    QTreeWidgetItem* item = ui->List2->currentItem();
    if (!item)
        return;
    const qint64 id = NumeroChiave(item->data(0, RuoloIdRettifica)).value_or(0);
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

void Rettifiche::CaricaRettifiche(qint64 id)
{
    QList<RigaRettifica> righe;
    std::optional<VoceRettifica> t;
    if (!Protetto(QString(), [&] { t = m_rettifiche.Carica(id, &righe); }))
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
    allargaPerNomi();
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
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return false;
    // A count left holding no figure, or one beyond its range, is named
    // before anything is stored: its text stays for the cook to mend.
    if (!CasellaNumero::ControllaCaselle(this))
        return false;
    Rettifica r;
    r.numero = txt1(0)->text();
    r.data = txt1(1)->text();
    r.responsabile = ui->cboResponsabile->currentText();
    for (const ListItem& item : ui->ListView1->Items()) {
        RigaRettifica l;
        l.descrizione = item.Text();
        l.codiceBarre = item.SubItem(cBarre);
        l.giacenza = ValoreCella(item, cGiacenza, true).value_or(0);
        l.unita = item.SubItem(cUnita);
        l.nuovaGiacenza = ValoreCella(item, cNuova, true).value_or(0);
        l.idProdotto = NumeroChiave(item.SubItem(cIdDigitato)).value_or(0);
        r.righe << l;
    }
    EsitoRettifica e;
    {
        Clessidra clessidra;
        e = m_rettifiche.SalvaDati(r);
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
    case CampoRettifica::Riga: mostraRiga(e.riga); break;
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

void Rettifiche::chiusa()
{
    MenuStampa(false);
}

// ---------------------------------------------------------------- lines

void Rettifiche::scriviRiga(const ListItem& item, const RigaRettifica& r, bool digitata)
{
    // A stored line shows its figures as stored, a typed one formatted.
    QString (*formato)(double) = digitata ? &formatoQuantita : +[](double v) { return vb::CStr(v); };
    ListItem it = item;
    item.item()->setText(0, r.descrizione);
    it.setSubItem(cBarre, r.codiceBarre);
    ScriviCella(it, cGiacenza, r.giacenza, formato);
    it.setSubItem(cUnita, r.unita);
    ScriviCella(it, cNuova, r.nuovaGiacenza, formato);
    it.setSubItem(cIdCaricato, digitata ? QString() : QString::number(r.idProdotto));
    it.setSubItem(cIdDigitato, digitata ? QString::number(r.idProdotto) : QString());
}

bool Rettifiche::CampiObbligatoriDettagli()
{
    // A line needs a product the archive holds.
    if (!prodottoIndicato() || !risolviProdotto())
        return false;
    if (txt1(12)->text().trimmed().isEmpty()) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(360));
        fuoco(txt1(12));
        return false;
    }
    // A text that is no figure, or a figure beyond the box's range, is
    // refused by the box's caption, the line kept as typed.
    if (!casellaRigaAccettata(12))
        return false;
    const std::optional<double> q = cifraRiga(12);
    if (!q || *q < 0) {
        // (a box closed to the cook holding what a count cannot be)
        Messaggio(TestoMessaggio(603));
        fuoco(txt1(12));
        return false;
    }
    // The count must say something new.
    const std::optional<double> attuale = cifraRiga(10);
    if (formatoQuantita(*q) == txt1(10)->text() || (attuale && ArrotondaQuantita(*attuale) == ArrotondaQuantita(*q))) {
        Messaggio(TestoMessaggio(961));
        fuoco(txt1(12));
        return false;
    }
    return true;
}

RigaRettifica Rettifiche::rigaDaCampi() const
{
    // Called once the detail is checked: the count is a figure. Both
    // figures as their boxes read them, so that the line, the sheet and
    // the archive carry what the boxes show.
    RigaRettifica r;
    r.descrizione = ui->cboProdotto->currentText().trimmed();
    r.codiceBarre = txt1(8)->text();
    r.giacenza = ArrotondaQuantita(cifraRiga(10).value_or(0));
    r.unita = ui->pnl1_4->text();
    r.nuovaGiacenza = ArrotondaQuantita(cifraRiga(12).value_or(0));
    r.idProdotto = NumeroChiave(ui->Label2->text()).value_or(0);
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
    documentoCambiato();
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
    rigaChiusa();
    documentoCambiato();
}

void Rettifiche::cmdEliminaT_Click()
{
    const ListItem item = ui->ListView1->SelectedItem();
    if (!item || m_modalita != QLatin1String("A"))
        return;
    ui->ListView1->Remove(item);
    rigaChiusa();
    documentoCambiato();
}

void Rettifiche::cmdAnnullaT_Click()
{
    rigaChiusa();
}

void Rettifiche::rigaChiusa()
{
    {
        CaricamentoDati c;
        PulisciCampiDettaglio();
    }
    fuoco(ui->cboProdotto);
    ui->cmdModificaT->setEnabled(false);
    ui->cmdEliminaT->setEnabled(false);
    ui->cmdAggiungiT->setEnabled(false);
    ui->cmdAnnullaT->setEnabled(false);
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
        mostraProdotto(NumeroChiave(item.SubItem(cIdDigitato)).value_or(0), false);
        if (ui->cboProdotto->currentText().isEmpty()) {
            const QSignalBlocker b(ui->cboProdotto);
            ui->cboProdotto->setEditText(item.Text());
            ui->Label2->setText(item.SubItem(cIdDigitato));
        }
        // The values recorded on the line, not the archive's.
        ScriviTestoIntero(txt1(10), item.SubItem(cGiacenza));
        ui->pnl1_4->setText(item.SubItem(cUnita));
        ScriviTestoIntero(txt1(12), item.SubItem(cNuova));
    }
    ui->cmdAggiungiT->setEnabled(false);
    ui->cmdAnnullaT->setEnabled(true);
}

// ---------------------------------------------------------------- the product of the line

void Rettifiche::completaProdotto(const ProdottoMagazzino& p, bool)
{
    // The stock held is the archive's figure of the product picked, never
    // one the cook types: read again at every pick (a 0 is a stock of 0).
    // The count typed stays.
    ScriviTestoIntero(txt1(10), formatoQuantita(p.giacenza));
}

// ---------------------------------------------------------------- text boxes

void Rettifiche::txt1_LostFocus(int i)
{
    if (!casellaLasciata(txt1(i)))
        return;
    // The count is shown with its three decimals.
    mostraCifraRiga(txt1(12), formatoQuantita);
}

bool Rettifiche::FiltraTasto(QLineEdit* box, int indice, QKeyEvent* e)
{
    if (indice == 1)
        return FiltraTastoRiga(box, e, CasellaRiga::Data);
    if (indice == 12)
        return FiltraTastoRiga(box, e, CasellaRiga::Numero, 3);
    return FiltraTastoRiga(box, e, CasellaRiga::Testo);
}
