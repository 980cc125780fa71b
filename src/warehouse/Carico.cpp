#include "warehouse/Carico.h"

#include "ui_Carico.h"
#include "warehouse/Lotti.h"
#include "warehouse/SelCarico.h"

#include "costing/FigureArchivio.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/GuardedDialog.h"
#include "platform/widgets/KeyedList.h"
#include "printing/StampaReport.h"
#include "warehouse/AspettoRighe.h"
#include "warehouse/ComboProdotto.h"
#include "warehouse/TastiRiga.h"
#include "warehouse/UnitaGiacenza.h"
#include "services/LimiteColonna.h"
#include "services/StatoMessaggio.h"
#include "services/ChiaveRecord.h"
#include "services/CasellaNumero.h"
#include "services/CaricamentoDati.h"
#include "services/Clessidra.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "shell/Main.h"
#include "services/Colonne.h"
#include "services/CresciFinestra.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

using widgets::ListItem;

namespace {

// The header's boxes a document is typed in.
const QList<int> kCampiCarico = {0, 1, 7, 8, 10, 12, 13, 14};

// The message entry naming the lines handed over in a unit their product's
// stock cannot be counted in.
constexpr int MessaggioNonConvertibili = 978;

// What the status line says when a product without a price takes a line
// that held another product: the cost and total typed for that one emptied.
constexpr int kMessaggioCostoDiAltroProdotto = 1118;

// A sum of the lines that leaves out a line without a total says so beside
// its figure, in the words the shopping lists use.
constexpr int MessaggioTotaleSenzaCosti = 1191;

QDate scadenzaDelTesto(const QString& testo)
{
    QString t = testo.trimmed();
    if (t.isEmpty() || !ControllaData(t))
        return {};
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// ---------------------------------------------------------------- load

Carico::Carico(QWidget* parent)
    : FinestraRighe(QStringLiteral("Carico"), QStringLiteral("GESTIONEMAGAZZINO"), parent)
    , ui(std::make_unique<Ui::Carico>())
{
    ui->setupUi(this);
    // The product box reads a common product's name whole in either
    // language: the window, not the box, gives way.
    ui->cboProdotto->setMinimumContentsLength(30);
    ui->cboProdotto->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The supplier (the person in charge, for an issue) is a firm's name as
    // kitchens write it, "s.r.l." and all: its box takes the room the header
    // has to spare; the kinds of document and payment beside it ask no more
    // than a short word (their lists open as wide as their entries).
    for (QComboBox* c : {ui->cboDocumento, ui->cboPagamento}) {
        c->setMinimumContentsLength(12);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    ui->griglia_testata->setColumnStretch(1, 1);
    // (the kind's options keep their own width as the column widens: a
    // click on a caption lands on its option)
    ui->opzioni->addStretch(1);
    collegaControlli();
    // The line's quantity and costs and the header's amount are number
    // boxes named by their captions; the window's own filter keeps their
    // decimals.
    {
        auto nome = [this](const char* pannello) {
            return [this, pannello] {
                auto* l = findChild<QLabel*>(QLatin1String(pannello));
                return l ? l->text() : QString();
            };
        };
        CasellaNumero::installa(txt1(10), figure::RegolaColonna(u"Movimenti", u"M_Quantita"), nome("pnl1_5"))
            ->tastiDellaFinestra();
        CasellaNumero::installa(txt1(12), figure::RegolaColonna(u"Movimenti", u"M_CostoUnitario"), nome("pnl1_7"))
            ->tastiDellaFinestra();
        CasellaNumero::installa(txt1(13), figure::RegolaColonna(u"Movimenti", u"M_CostoTotale"), nome("pnl1_6"))
            ->tastiDellaFinestra();
        // the header's amount too: every figure of the window is read by its box
        CasellaNumero::installa(txt1(7), figure::RegolaColonna(u"Carico", u"Importo"), nome("pnl1_14"))
            ->tastiDellaFinestra();
    }
    Form_Load();
    avvia([this](qint64 id) { return ApriCaricoScarico(id); });
    procedura(proc::Elimina, [this] { Elimina(); });
    procedura(QStringLiteral("IdCarico"), [this] { return m_idCarico; });
    procedura(proc::AggiungiRigheScarico, [this](const QVariantList& a) {
        return AggiungiRigheScarico(lists::DaVarianti(a.value(0).toList()));
    });
}

Carico::~Carico() = default;

bool Carico::TipoCarico() const
{
    return ui->Option1_0->isChecked();
}

void Carico::Form_Load()
{
    Intestazione();
    ClsMultilingua().CambiaLingua(this);
    adattaColonne();
    G().DatiCaricati = true;
    ui->pnl1_13->setVisible(true);
    scegliTipo(true);
    didascalie();
    DisabilitaForm();
}

void Carico::Intestazione()
{
    creaIntestazione({{"Prodotto", 2000, Qt::AlignLeft}, {"Codice Barre", 1300, Qt::AlignRight},
                      {"Quantit\u00e0", 1300, Qt::AlignRight}, {"U.M", 600, Qt::AlignRight},
                      {"Costo Unitario", 1800, Qt::AlignRight}, {"Costo Totale", 1800, Qt::AlignRight},
                      {"Data Scadenza", 1500, Qt::AlignHCenter}, {"", 0, Qt::AlignLeft}, {"", 0, Qt::AlignLeft},
                      {"", 0, Qt::AlignLeft}});
    adattaColonne({{cBarre, "0000000000000"}, {cQuantita, "99.999,999"}, {cUnita, "conf."},
                   {cCostoUnitario, "999.999,99"}, {cCostoTotale, "999.999,99"}, {cScadenza, "31/12/2026"}});
}

void Carico::Form_Activate()
{
    // The codes the supplier, adjustment and stock windows share, then the
    // card print of the document shown (released on leaving the window).
    shell::ApplicaTastiCondivisi();
    MenuStampa(true);
}

void Carico::collegaControlli()
{
    connect(ui->cmdMenu, &QAbstractButton::clicked, this, [this] { cmdMenu_Click(); });

    // The kind switch by the user counts as an edit.
    for (QRadioButton* o : {ui->Option1_0, ui->Option1_1}) {
        connect(o, &QAbstractButton::clicked, this, [this] {
            scegliTipo(TipoCarico());
            segnaModifica();
        });
    }

    collegaRighe(ui.get(), {0, 1, 7}, {8, 10, 12, 13, 14},
                 {{ui->cboDocumento, TabellaCodici::Documenti, "119", true},
                  {ui->cboFornitore, TabellaCodici::Fornitori, "120", true},
                  {ui->cboResponsabile, TabellaCodici::Responsabili, "123", true},
                  {ui->cboPagamento, TabellaCodici::Pagamenti, "121", false}});

    connect(ui->ListView1, &widgets::KeyedList::ItemClick, this, [this] { ListView1_ItemClick(); });
    connect(ui->ListView1, &widgets::KeyedList::ColumnClick, this, [this](int c) { ListView1_ColumnClick(c); });
}

// ---------------------------------------------------------------- frame

void Carico::segnaModifica()
{
    if (!G().DatiCaricati)
        return;
    documentoCambiato();
}

void Carico::dopoTraduzione()
{
    didascalie();
    // the sum of a receipt's lines in the words of the language now in use
    if (TipoCarico() && !ui->ListView1->Items().isEmpty())
        ricalcolaTotale();
    adattaColonne();
    // longer captions in the other language: the window grows as far as
    // the frame has room rather than cut its boxes
    CresciFinestra(this, minimumSizeHint().width() - width(), 0);
}

void Carico::didascalie()
{
    ui->pnl1_13->setText(TestoMessaggio(ui->Option1_1->isChecked() ? 347 : 346));
    // A caption keeps one currency, the one in use: the one added before
    // goes when the caption still holds it.
    const QString divisa = QLatin1Char(' ') + G().Impostazioni.DivisaAttuale.trimmed();
    for (QLabel* l : {ui->pnl1_7, ui->pnl1_6, ui->SSPanel3}) {
        QString t = l->text();
        if (!m_divisa.trimmed().isEmpty() && t.endsWith(m_divisa))
            t.chop(m_divisa.size());
        l->setText(divisa.trimmed().isEmpty() ? t : t + divisa);
    }
    m_divisa = divisa;
}

void Carico::scegliTipo(bool carico)
{
    {
        const QSignalBlocker b0(ui->Option1_0);
        const QSignalBlocker b1(ui->Option1_1);
        ui->Option1_0->setChecked(carico);
        ui->Option1_1->setChecked(!carico);
    }
    ui->pnl1_13->setText(TestoMessaggio(carico ? 346 : 347));
    ui->pnl1_13->setVisible(true);
    widgets::CodedCombo* attiva = carico ? ui->cboFornitore : ui->cboResponsabile;
    widgets::CodedCombo* altra = carico ? ui->cboResponsabile : ui->cboFornitore;
    attiva->setVisible(true);
    attiva->setLocked(false);
    attiva->setEnabled(true);
    altra->setVisible(false);
    // An issue takes its costs and expiry from the receipts it uses.
    for (int i : {12, 13, 14}) {
        txt1(i)->setReadOnly(!carico);
        txt1(i)->setEnabled(carico);
        sfondo(txt1(i), carico ? ColoreBianco : GrigioBloccato);
    }
}

void Carico::MenuStampa(bool on)
{
    // The card of the document's kind is bound to the print button; it can
    // print only while a stored document is shown.
    const bool carico = TipoCarico();
    if (on) {
        const bool stampabile = m_modalita == QLatin1String("M") && m_mostrato;
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_17_02"), carico && stampabile);
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_18_02"), !carico && stampabile);
        if (carico)
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_17_02"), QString());
        else
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_18_02"), QString());
    } else {
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_17_02"), false);
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_18_02"), false);
        shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
    }
}

void Carico::AbilitaForm()
{
    impostaCampi(kCampiCarico, {ui->cboFornitore, ui->cboDocumento, ui->cboPagamento, ui->cboResponsabile},
                 StatoCampi::Aperti);
    ui->cboProdotto->setEnabled(true);
    sfondo(ui->cboProdotto, ColoreBianco);
    ui->ListView1->setEnabled(true);
    ui->lblTotale->clear();
    ui->pnl1_4->clear();
    ui->Option1_0->setEnabled(true);
    ui->Option1_1->setEnabled(true);
    fuoco(txt1(0));
}

void Carico::DisabilitaForm()
{
    impostaCampi(kCampiCarico,
                 {ui->cboFornitore, ui->cboDocumento, ui->cboPagamento, ui->cboResponsabile, ui->cboProdotto},
                 StatoCampi::Chiusi);
    ui->ListView1->setEnabled(false);
    ui->lblTotale->clear();
    ui->pnl1_4->clear();
    ui->Option1_0->setEnabled(false);
    ui->Option1_1->setEnabled(false);
}

void Carico::PulisciCampiCarico()
{
    for (int i : kCampiCarico)
        txt1(i)->clear();
    for (widgets::CodedCombo* c : {ui->cboFornitore, ui->cboDocumento, ui->cboPagamento, ui->cboResponsabile}) {
        const QSignalBlocker b(c);
        c->clear();
        c->setEditText(QString());
    }
    ui->ListView1->Clear();
    ui->lblTotale->clear();
}

void Carico::PulisciCampiDettaglio()
{
    for (int i : {8, 10, 12, 13, 14})
        txt1(i)->clear();
    {
        const QSignalBlocker b(ui->cboProdotto);
        ui->cboProdotto->clear();
        ui->cboProdotto->setEditText(QString());
    }
    ui->Label2->clear();
    ui->Label3->clear();
    ui->pnl1_4->clear();
}

void Carico::PulisciCampiForm()
{
    for (int i : kCampiCarico)
        txt1(i)->clear();
    for (widgets::CodedCombo* c : {ui->cboProdotto, ui->cboDocumento, ui->cboFornitore, ui->cboPagamento, ui->cboResponsabile}) {
        const QSignalBlocker b(c);
        c->clear();
        c->setEditText(QString());
    }
    ui->Label2->clear();
    ui->Label3->clear();
    scegliTipo(true);
    ui->ListView1->Clear();
    // Removed lines belong to the document that was shown.
    ui->List1->clear();
}

void Carico::DisabilitaPulsantiCarico()
{
    ui->cmdAggiungiT->setEnabled(false);
    ui->cmdAnnullaT->setEnabled(false);
    ui->cmdEliminaT->setEnabled(false);
    ui->cmdModificaT->setEnabled(false);
}

// ---------------------------------------------------------------- New, Cancel, open

void Carico::Nuovo()
{
    if (!lasciaInSospeso())
        return;
    m_modalita = QStringLiteral("A");
    m_mostrato = false;
    DisabilitaPulsantiCarico();
    {
        CaricamentoDati c;
        AbilitaForm();
        PulisciCampiForm();
        ui->lblTotale->clear();
    }
    ui->cmdMenu->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
    ui->cmdApplica->setEnabled(false);
    ui->cboFornitore->setEnabled(true);
    ui->cboFornitore->setLocked(false);
    ui->cboResponsabile->setEnabled(false);
    ui->cboResponsabile->setLocked(true);
    nuovoPronto();
}

void Carico::cmdAnnulla_Click()
{
    annullaPronto();
    {
        CaricamentoDati c;
        PulisciCampiForm();
        DisabilitaForm();
        scegliTipo(true);
        ui->Option1_0->setEnabled(false);
        ui->Option1_1->setEnabled(false);
        DisabilitaForm();
    }
    for (QWidget* b : {static_cast<QWidget*>(ui->cmdMenu), static_cast<QWidget*>(ui->cmdAnnulla),
                       static_cast<QWidget*>(ui->cmdApplica)})
        b->setEnabled(false);
    DisabilitaPulsantiCarico();
    ui->pnl1_13->setText(TestoMessaggio(346));
    m_mostrato = false;
    MenuStampa(false);
    annullaFinito();
}

void Carico::Command2_Click()
{
    qint64 scelto = -1;
    // Made on the heap: the window may be closed while the picker is open,
    // and takes it along; then nothing of the window is touched again.
    const bool aperta = widgets::outlives(this, [&] {
        widgets::runGuarded(new SelCarico(this), [&](int, SelCarico& picker) { scelto = picker.IdCaricoSel; });
    });
    if (!aperta || scelto == -1)
        return;
    if (!lasciaInSospeso())
        return;
    apriDocumento(scelto);
}

bool Carico::ApriCaricoScarico(qint64 id)
{
    if (!lasciaInSospeso())
        return false;
    apriDocumento(id);
    return m_mostrato && m_idCarico == id && m_idCaricoCorrente == id;
}

void Carico::apriDocumento(qint64 id)
{
    std::optional<TestataLetta> t;
    if (!Protetto(QString(), [&] { t = m_archivio.Carica(id); }))
        return;
    if (!t) {
        Messaggio(TestoMessaggio(604));
        return;
    }
    m_idCarico = id;
    PulisciCampiDettaglio();
    DisabilitaPulsantiCarico();
    m_modalita = QStringLiteral("M");
    {
        CaricamentoDati c;
        AbilitaForm();
        ui->List1->clear();
        Protetto(QString(), [&] { Carica(id); });
        CaricaMovimenti(id);
    }
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    ui->cmdMenu->setEnabled(true);
    m_mostrato = true;
    shell::DocumentoMagazzinoAperto();
    MenuStampa(true);
}

void Carico::Carica(qint64 id)
{
    const std::optional<TestataLetta> t = m_archivio.Carica(id);
    if (!t)
        return;
    txt1(0)->setText(t->numero);
    txt1(1)->setText(t->data.isValid() ? t->data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    ui->lblTotale->setText(t->importo ? formatoImporto(*t->importo) : QString());
    ui->cboDocumento->setEditText(t->documento);
    ui->cboPagamento->setEditText(t->pagamento);
    scegliTipo(t->carico);
    widgets::CodedCombo* parte = t->carico ? ui->cboFornitore : ui->cboResponsabile;
    parte->setEditText(t->carico ? t->fornitore : t->responsabile);
    // The party of a stored document stays; one whose row was deleted can
    // be chosen again.
    if (!parte->currentText().isEmpty()) {
        parte->setLocked(true);
        sfondo(parte, GrigioBloccato);
    }
    ui->Option1_0->setEnabled(t->carico);
    ui->Option1_1->setEnabled(!t->carico);
    ui->cboDocumento->setLocked(true);
    sfondo(ui->cboDocumento, GrigioBloccato);
    txt1(0)->setReadOnly(true);
    sfondo(txt1(0), GrigioBloccato);
    // A name longer than its box shows from its start, not its end.
    for (widgets::CodedCombo* c : {ui->cboDocumento, ui->cboPagamento, parte})
        if (QLineEdit* e = c->lineEdit())
            e->setCursorPosition(0);
}

void Carico::CaricaMovimenti(qint64 id)
{
    m_idCaricoCorrente = id;
    CaricamentoDati c;
    ui->ListView1->Clear();
    ui->List1->clear();
    {
        Clessidra clessidra;
        Protetto(QString(), [&] {
            const QList<RigaMovimento> righe = m_archivio.CaricaMovimenti(id);
            int n = 0;
            for (const RigaMovimento& r : righe) {
                aggiungiRiga(r);
                if (++n == 19)
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
    }
    if (TipoCarico())
        ricalcolaTotale();
    // long product names: the window takes the frame's room for them
    allargaPerNomi();
}

// ---------------------------------------------------------------- save, delete

DocumentoCarico Carico::documentoMostrato() const
{
    DocumentoCarico d;
    TestataCarico& t = d.testata;
    t.numero = txt1(0)->text();
    t.data = txt1(1)->text();
    t.carico = TipoCarico();
    t.documento = ui->cboDocumento->currentText().trimmed();
    t.fornitore = ui->cboFornitore->currentText().trimmed();
    t.responsabile = ui->cboResponsabile->currentText().trimmed();
    t.pagamento = ui->cboPagamento->currentText().trimmed();
    t.importo = LeggiImporto(ui->lblTotale->text());
    for (const ListItem& item : ui->ListView1->Items()) {
        RigaMovimento r;
        r.descrizione = item.Text();
        r.codiceBarre = item.SubItem(cBarre);
        r.quantita = ValoreCella(item, cQuantita, true).value_or(0);
        r.unita = item.SubItem(cUnita);
        r.costoUnitario = ValoreCella(item, cCostoUnitario, false);
        r.costoTotale = ValoreCella(item, cCostoTotale, false);
        r.scadenza = scadenzaDelTesto(item.SubItem(cScadenza));
        r.idProdotto = NumeroChiave(item.SubItem(cIdProdotto)).value_or(0);
        r.idMovimento = NumeroChiave(item.SubItem(cIdMovimento)).value_or(0);
        r.qtaUsata = LeggiQuantita(item.SubItem(cUsata)).value_or(0);
        d.righe << r;
    }
    // Each removed line: "quantity - movement id - product id".
    for (int i = 0; i < ui->List1->count(); ++i) {
        const QStringList parti = ui->List1->item(i)->text().split(QStringLiteral(" - "));
        const qint64 idMovimento = NumeroChiave(parti.value(1)).value_or(0);
        if (idMovimento != 0)
            d.rimosse << idMovimento;
    }
    return d;
}

bool Carico::SalvaDati(const QString& modo)
{
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return false;
    // A figure box holding no figure, or one beyond its range, is named
    // before anything is stored (the header's amount, a line's box left
    // without taking the line): its text stays for the cook to mend.
    if (!CasellaNumero::ControllaCaselle(this))
        return false;
    DocumentoCarico d = documentoMostrato();
    if (!righeConTotale(d))
        return false;
    const bool nuovo = modo == QLatin1String("A");
    d.id = nuovo ? 0 : m_idCarico;
    EsitoCarico e;
    {
        Clessidra clessidra;
        e = m_archivio.SalvaDati(d, nuovo ? QStringLiteral("A") : QStringLiteral("M"));
    }
    if (!e) {
        mostraRifiuto(e);
        return false;
    }
    m_idCarico = d.id;
    CaricaMovimenti(d.id);
    m_modalita = QStringLiteral("M");
    m_mostrato = true;
    // A stored document keeps its number, type and party.
    txt1(0)->setReadOnly(true);
    sfondo(txt1(0), GrigioBloccato);
    ui->cboDocumento->setLocked(true);
    sfondo(ui->cboDocumento, GrigioBloccato);
    widgets::CodedCombo* parte = TipoCarico() ? ui->cboFornitore : ui->cboResponsabile;
    parte->setLocked(true);
    sfondo(parte, GrigioBloccato);
    ui->Option1_0->setEnabled(TipoCarico());
    ui->Option1_1->setEnabled(!TipoCarico());
    fuoco(txt1(0));
    for (QWidget* b : {static_cast<QWidget*>(ui->cmdApplica), static_cast<QWidget*>(ui->cmdAnnulla)})
        b->setEnabled(false);
    DisabilitaPulsantiCarico();
    return true;
}

bool Carico::righeConTotale(const DocumentoCarico& d)
{
    const int riga = RigaSenzaTotale(d);
    if (riga < 0)
        return true;
    // The header's own words come first, as the save gives them.
    if (const EsitoCarico e = m_archivio.CampiObbligatoriTestata(d.testata); !e) {
        mostraRifiuto(e);
        return false;
    }
    // A receipt's line without its total (handed over by the issue list
    // for a product without a price) is refused in the words of a typed
    // one. The line is shown in the line's boxes, the focus on its total,
    // unless the boxes hold a line being typed, which stays as it is.
    Messaggio(QStringLiteral("002") + TestoMessaggio(361));
    bool vuote = ui->cboProdotto->currentText().trimmed().isEmpty();
    for (int i : {8, 10, 12, 13, 14})
        vuote = vuote && txt1(i)->text().trimmed().isEmpty();
    mostraRiga(riga);
    if (vuote) {
        ListView1_ItemClick();
        fuoco(txt1(13));
    }
    return false;
}

void Carico::mostraRifiuto(const EsitoCarico& e)
{
    switch (e.campo) {
    case CampoCarico::Numero: fuoco(txt1(0)); break;
    case CampoCarico::Data: fuoco(txt1(1)); break;
    case CampoCarico::Documento: fuoco(ui->cboDocumento); break;
    case CampoCarico::Fornitore: fuoco(ui->cboFornitore); break;
    case CampoCarico::Responsabile: fuoco(ui->cboResponsabile); break;
    case CampoCarico::Pagamento: fuoco(ui->cboPagamento); break;
    case CampoCarico::Prodotto: fuoco(ui->cboProdotto); break;
    case CampoCarico::Quantita: fuoco(txt1(10)); break;
    case CampoCarico::Riga: mostraRiga(e.riga); break;
    case CampoCarico::Nessuno:
        break;
    }
}

void Carico::cmdApplica_Click()
{
    SalvaDati(m_modalita == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("M"));
    shell::ImpostaTastiCopiaElimina(3);
    MenuStampa(true);
}

bool Carico::Applica()
{
    if (!InSospeso())
        return true;
    const bool salvato = SalvaDati(m_modalita == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("M"));
    shell::ImpostaTastiCopiaElimina(3);
    MenuStampa(true);
    return salvato && !InSospeso();
}

void Carico::Elimina()
{
    // Only a stored document that is shown can be deleted; its stored rows
    // say what goes back to stock.
    if (!m_mostrato || m_modalita != QLatin1String("M") || m_idCaricoCorrente == 0)
        return;
    if (Messaggio(QStringLiteral("127"), vbTrue) != vbYes)
        return;
    EsitoCarico e;
    {
        Clessidra clessidra;
        e = m_archivio.Elimina(m_idCaricoCorrente);
    }
    if (!e)
        return;
    {
        CaricamentoDati c;
        PulisciCampiCarico();
        PulisciCampiDettaglio();
        PulisciCampiForm();
        ui->lblTotale->clear();
    }
    shell::ImpostaTastiCopiaElimina(4);
    fuoco(ui->Text1);
    DisabilitaForm();
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    ui->cmdMenu->setEnabled(false);
    DisabilitaPulsantiCarico();
    scegliTipo(true);
    ui->Option1_0->setEnabled(false);
    ui->Option1_1->setEnabled(false);
    DisabilitaForm();
    m_mostrato = false;
    MenuStampa(false);
}

void Carico::StampaScheda()
{
    if (!m_mostrato || m_modalita != QLatin1String("M"))
        return;
    if (InSospeso() && !Applica())
        return;
    const bool carico = TipoCarico();
    const QString modello = G().Impostazioni.PercorsoArchivi
        + (carico ? QStringLiteral("SchedaCarico.rpt") : QStringLiteral("SchedaScarico.rpt"));
    StampaReport(modello, carico ? QStringLiteral("Scheda Carico") : QStringLiteral("Scheda Scarico"),
                 (carico ? QStringLiteral("{Carico.Id_Carico} = ") : QStringLiteral("{Carico.Id_Carico} ="))
                     + QString::number(m_idCarico));
}

void Carico::cmdMenu_Click()
{
    // The issue list makes the lines from menus and hands them over
    // (AggiungiRigheScarico).
    Main* principale = Main::Istanza();
    QWidget* lista = principale ? principale->ApriFinestra(QStringLiteral("ScaricoMenu")) : nullptr;
    if (!lista)
        return;
    documentoCambiato();
}

int Carico::AggiungiRigheScarico(const QVector<lists::RigaDocumento>& righe)
{
    if (!ui->ListView1->isEnabled()) {
        // No document is being entered: nothing to add the lines to.
        if (!righe.isEmpty())
            Messaggio(TestoMessaggio(651));
        return 0;
    }
    QStringList numeriErrati;
    QStringList prodottiMancanti;
    QStringList nonConvertibili;
    QStringList senzaTotale;
    int aggiunte = 0;
    for (const lists::RigaDocumento& l : righe) {
        const std::optional<double> q = LeggiQuantita(l.quantita);
        if (!q || *q < 0) {
            numeriErrati << l.prodotto;
            continue;
        }
        if (*q == 0)
            continue;
        std::optional<ProdottoMagazzino> p;
        const qint64 id = NumeroChiave(l.idProdotto).value_or(0);
        if (id != 0)
            Protetto(QString(), [&] { p = m_archivio.Prodotto(id); });
        if (!p) {
            prodottiMancanti << l.prodotto;
            continue;
        }
        // The line moves the stock in the unit the stock is kept in: a list
        // in kilograms of a product stocked in tins goes through the tin's
        // contents; what cannot be converted is named, never moved as it is.
        std::optional<UnitaProdotto> unitaProdotto;
        if (!l.unita.trimmed().isEmpty())
            Protetto(QString(), [&] { unitaProdotto = LeggiUnitaProdotto(G().DB, id); });
        const std::optional<double> giacenza = unitaProdotto ? QuantitaInGiacenza(*q, l.unita, *unitaProdotto) : q;
        const QString nome = l.prodotto.isEmpty() ? p->descrizione : l.prodotto;
        if (!giacenza) {
            nonConvertibili << QStringLiteral("%1 (%2 \u2192 %3)").arg(nome, l.unita.trimmed(), p->unita);
            continue;
        }
        if (*giacenza == 0)
            continue;
        RigaMovimento r;
        r.descrizione = nome;
        r.codiceBarre = l.codiceBarre;
        r.quantita = *giacenza;
        r.unita = unitaProdotto && !p->unita.isEmpty() ? p->unita : (l.unita.isEmpty() ? p->unita : l.unita);
        r.idProdotto = p->id;
        // A receipt's line gets its costs as a typed one does, from the
        // product's price, when its quantity is in the unit that price is
        // of. A line whose total stays unknown is added all the same (the
        // cook loses none of the list), named below in the words a typed
        // line without its total hears, and taken by the save only once
        // its total is written.
        if (TipoCarico()) {
            if (r.unita.compare(p->unita, Qt::CaseInsensitive) == 0)
                CostiDaPrezzo(r, p->prezzo);
            if (!r.costoTotale)
                senzaTotale << nome;
        }
        aggiungiRiga(r);
        ++aggiunte;
    }
    if (aggiunte > 0) {
        // The kind stays as it is once the document has lines.
        ui->Option1_0->setEnabled(false);
        ui->Option1_1->setEnabled(false);
        if (TipoCarico())
            ricalcolaTotale();
        documentoCambiato();
    }
    if (!numeriErrati.isEmpty())
        Messaggio(TestoMessaggio(603) + QLatin1Char('\n') + numeriErrati.join(QLatin1Char('\n')));
    if (!prodottiMancanti.isEmpty())
        Messaggio(TestoMessaggio(365) + QLatin1Char('\n') + prodottiMancanti.join(QLatin1Char('\n')));
    if (!nonConvertibili.isEmpty())
        Messaggio(TestoMessaggio(MessaggioNonConvertibili) + QLatin1Char('\n') + nonConvertibili.join(QLatin1Char('\n')));
    if (!senzaTotale.isEmpty())
        Messaggio(QStringLiteral("002") + TestoMessaggio(361) + QLatin1Char('\n') + senzaTotale.join(QLatin1Char('\n')));
    return aggiunte;
}

bool Carico::salvaInSospeso()
{
    return SalvaDati(m_modalita == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("A"));
}

void Carico::chiusa()
{
    shell::ConfiguraTasti_Menu(4);
    shell::ConfiguraTasti_Menu(7);
    MenuStampa(false);
}

// ---------------------------------------------------------------- lines

void Carico::scriviRiga(const ListItem& item, const RigaMovimento& r)
{
    item.item()->setText(0, r.descrizione);
    ListItem it = item;
    it.setSubItem(cBarre, r.codiceBarre);
    ScriviCella(it, cQuantita, r.quantita, formatoQuantita);
    it.setSubItem(cUnita, r.unita);
    ScriviCella(it, cCostoUnitario, r.costoUnitario, formatoImporto);
    ScriviCella(it, cCostoTotale, r.costoTotale, formatoImporto);
    it.setSubItem(cScadenza, r.scadenza.isValid() ? r.scadenza.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    it.setSubItem(cIdProdotto, r.idProdotto ? QString::number(r.idProdotto) : QString());
    it.setSubItem(cIdMovimento, r.idMovimento ? QString::number(r.idMovimento) : QString());
    it.setSubItem(cUsata, vb::CStr(r.qtaUsata));
}

void Carico::aggiungiRiga(const RigaMovimento& r)
{
    const ListItem item = ui->ListView1->Add(QString(), r.descrizione);
    scriviRiga(item, r);
}

void Carico::ricalcolaTotale()
{
    // A line whose total nobody knows is left out of the sum, and the sum
    // says so: it is no total of the document.
    double somma = 0;
    bool parziale = false;
    for (const ListItem& item : ui->ListView1->Items()) {
        const std::optional<double> totale = ValoreCella(item, cCostoTotale, false);
        somma += totale.value_or(0);
        parziale = parziale || !totale;
    }
    const QString cifra = formatoImporto(vb::Round(somma, 2));
    ui->lblTotale->setText(parziale ? TestoMessaggio(MessaggioTotaleSenzaCosti).arg(cifra) : cifra);
}

RigaMovimento Carico::rigaDaCampi() const
{
    // The figures as their boxes read them, checked before the line is
    // taken (CampiObbligatoriDettagli): the line, the document total and
    // the archive carry what the boxes show.
    RigaMovimento r;
    r.descrizione = ui->cboProdotto->currentText().trimmed();
    r.codiceBarre = txt1(8)->text();
    const std::optional<double> quantita = cifraRiga(10);
    r.quantita = quantita ? ArrotondaQuantita(*quantita) : 0.0;
    r.unita = ui->pnl1_4->text();
    const std::optional<double> unitario = cifraRiga(12);
    const std::optional<double> totale = cifraRiga(13);
    r.costoUnitario = unitario ? std::optional<double>(vb::Round(*unitario, 2)) : std::nullopt;
    r.costoTotale = totale ? std::optional<double>(vb::Round(*totale, 2)) : std::nullopt;
    r.scadenza = scadenzaDelTesto(txt1(14)->text());
    r.idProdotto = NumeroChiave(ui->Label2->text()).value_or(0);
    return r;
}

bool Carico::CampiObbligatoriDettagli()
{
    // No figure is taken while the header's amount holds a text that is no
    // figure: the cook hears of it before the line goes in, not at the save.
    if (!casellaRigaAccettata(7))
        return false;
    if (!prodottoIndicato())
        return false;
    // A quantity whose figure is 0 ("0", "0,0", "00", or less than the
    // thousandth a line keeps) moves nothing: refused as an empty one.
    const std::optional<double> quantita = cifraRiga(10);
    if (txt1(10)->text().trimmed().isEmpty() || (quantita && ArrotondaQuantita(*quantita) == 0)) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(360));
        fuoco(txt1(10));
        return false;
    }
    // A text that is no figure, or a figure beyond the box's range, is
    // refused by the box's caption, the line kept as typed.
    if (!casellaRigaAccettata(10))
        return false;
    // quantity and unit cost whose total no box holds are not taken, before
    // the total they left unwritten is asked for
    if (!totaleAccettato(txt1(12)))
        return false;
    if (TipoCarico() && txt1(13)->text().trimmed().isEmpty()) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(361));
        fuoco(txt1(13));
        return false;
    }
    if (!casellaRigaAccettata(12) || !casellaRigaAccettata(13))
        return false;
    QString scadenza = txt1(14)->text().trimmed();
    if (!scadenza.isEmpty() && !ControllaData(scadenza)) {
        Messaggio(QStringLiteral("016"));
        fuoco(txt1(14));
        return false;
    }
    return true;
}

void Carico::cmdAggiungiT_Click()
{
    if (!CampiObbligatoriDettagli() || !risolviProdotto())
        return;
    const RigaMovimento r = rigaDaCampi();
    aggiungiRiga(r);
    ui->ListView1->setSelectedItem(ui->ListView1->Item(ui->ListView1->Count()));
    if (TipoCarico())
        ricalcolaTotale();
    PulisciCampiDettaglio();
    fuoco(ui->cboProdotto);
    DisabilitaPulsantiCarico();
    ui->Option1_0->setEnabled(false);
    ui->Option1_1->setEnabled(false);
    documentoCambiato();
}

void Carico::cmdModificaT_Click()
{
    const ListItem item = ui->ListView1->SelectedItem();
    if (!item)
        return;
    if (!CampiObbligatoriDettagli() || !risolviProdotto())
        return;
    RigaMovimento r = rigaDaCampi();
    if (TipoCarico()) {
        const double usata = LeggiQuantita(item.SubItem(cUsata)).value_or(0);
        if (ArrotondaQuantita(r.quantita - usata) < 0) {
            Messaggio(QStringLiteral("124"));
            return;
        }
    }
    r.idMovimento = NumeroChiave(item.SubItem(cIdMovimento)).value_or(0);
    r.qtaUsata = LeggiQuantita(item.SubItem(cUsata)).value_or(0);
    scriviRiga(item, r);
    if (TipoCarico())
        ricalcolaTotale();
    PulisciCampiDettaglio();
    fuoco(ui->cboProdotto);
    documentoCambiato();
}

void Carico::cmdEliminaT_Click()
{
    const ListItem item = ui->ListView1->SelectedItem();
    if (!item)
        return;
    ui->List1->addItem(item.SubItem(cQuantita) + QStringLiteral(" - ") + item.SubItem(cIdMovimento)
                       + QStringLiteral(" - ") + item.SubItem(cIdProdotto));
    ui->ListView1->Remove(item);
    if (TipoCarico())
        ricalcolaTotale();
    PulisciCampiDettaglio();
    if (m_modalita == QLatin1String("A") && ui->ListView1->Count() == 0) {
        ui->Option1_0->setEnabled(true);
        ui->Option1_1->setEnabled(true);
    }
    fuoco(ui->cboProdotto);
    DisabilitaPulsantiCarico();
    documentoCambiato();
}

void Carico::cmdAnnullaT_Click()
{
    PulisciCampiDettaglio();
    fuoco(ui->cboProdotto);
    DisabilitaPulsantiCarico();
}

void Carico::ListView1_ItemClick()
{
    ui->cmdModificaT->setEnabled(true);
    ui->cmdEliminaT->setEnabled(true);
    VisualizzaDatiMovimenti();
    ui->cmdAggiungiT->setEnabled(true);
    ui->cmdAnnullaT->setEnabled(true);
}

void Carico::ListView1_ColumnClick(int colonna)
{
    widgets::KeyedList* l = ui->ListView1;
    const int chiave = colonna - 1;
    if (l->Sorted() && l->SortKey() == chiave)
        l->setSortOrder(l->sortOrder() == widgets::KeyedList::Ascending ? widgets::KeyedList::Descending
                                                                        : widgets::KeyedList::Ascending);
    l->setSortKey(chiave);
    l->setSorted(true);
}

void Carico::VisualizzaDatiMovimenti()
{
    const ListItem item = ui->ListView1->SelectedItem();
    if (!item)
        return;
    CaricamentoDati c;
    const qint64 id = NumeroChiave(item.SubItem(cIdProdotto)).value_or(0);
    mostraProdotto(id, true);
    if (ui->cboProdotto->currentText().isEmpty()) {
        // A product no longer in the archive: the line keeps its text.
        const QSignalBlocker b(ui->cboProdotto);
        ui->cboProdotto->setEditText(item.Text());
        ui->Label2->setText(item.SubItem(cIdProdotto));
    }
    ScriviTestoIntero(txt1(10), item.SubItem(cQuantita));
    ui->pnl1_4->setText(item.SubItem(cUnita));
    ScriviTestoIntero(txt1(12), item.SubItem(cCostoUnitario));
    Protetto(QString(), [&] { ui->Label3->setText(formatoQuantita(m_archivio.VisualizzaGiacenza(id))); });
    ScriviTestoIntero(txt1(13), item.SubItem(cCostoTotale));
    txt1(14)->setText(item.SubItem(cScadenza));
    // the product's name read from its start, as when a document opens
    if (QLineEdit* e = ui->cboProdotto->lineEdit())
        e->setCursorPosition(0);
}

// ---------------------------------------------------------------- the product of the line

void Carico::completaProdotto(const ProdottoMagazzino& p, bool altroProdotto)
{
    ui->Label3->setText(formatoQuantita(p.giacenza));
    if (!TipoCarico())
        return;
    // A receipt's unit cost comes from the product's price where it has one
    // above 0. No price, or 0, leaves the cost the cook typed for this
    // product, and the total with it (the same product picked again, or a
    // product picked for a cost typed before it); only an empty box takes
    // it, as the figure it is (0,00 for a price of 0, nothing for none).
    if (p.prezzo && *p.prezzo > 0) {
        ScriviTestoIntero(txt1(12), formatoImporto(*p.prezzo));
        return;
    }
    // Another product than the line held: its cost and total were the other
    // product's, and must not stay as if they were this one's. They go, and
    // the status line says so, so that the cook gives this product's cost.
    const bool cifre = altroProdotto
                       && (!txt1(12)->text().trimmed().isEmpty() || !txt1(13)->text().trimmed().isEmpty());
    if (altroProdotto) {
        ScriviTestoIntero(txt1(12), QString());
        ScriviTestoIntero(txt1(13), QString());
    }
    if (p.prezzo && txt1(12)->text().trimmed().isEmpty())
        ScriviTestoIntero(txt1(12), formatoImporto(*p.prezzo));
    if (cifre)
        AvvisoNelloStato(kMessaggioCostoDiAltroProdotto);
}

// ---------------------------------------------------------------- text boxes

std::optional<double> Carico::cifraPresente(int indice) const
{
    const std::optional<double> v = cifraRiga(indice);
    if (!v || !(*v > 0))
        return std::nullopt;
    return v;
}

std::optional<QString> Carico::rifiutoTotale() const
{
    const std::optional<double> q = cifraPresente(10);
    const std::optional<double> c = cifraPresente(12);
    const CasellaNumero* totale = CasellaNumero::di(txt1(13));
    if (!q || !c || !totale)
        return std::nullopt;
    // the total as the box would show it, judged by the total box's rule and
    // named by the two boxes it comes from
    const QString nome = CasellaNumero::NomeCasella(txt1(10)) + QStringLiteral(" \u00d7 ")
                         + CasellaNumero::NomeCasella(txt1(12));
    return RifiutoTesto(nome, formatoImporto(vb::Round(*q * *c, 2)), totale->regola());
}

bool Carico::totaleAccettato(QLineEdit* lasciata)
{
    const std::optional<QString> rifiuto = rifiutoTotale();
    if (!rifiuto)
        return true;
    MostraBox(*rifiuto, 48);
    fuoco(lasciata);
    return false;
}

void Carico::CalcolaQta()
{
    // The total is worked out only from a quantity and a unit cost that are
    // there and above 0: an empty box, a 0 (a product priced 0, a cost not
    // known yet) or a text that is no figure leaves the total as it stands,
    // so the total of the supplier's note the cook typed is never turned
    // into 0, whichever of the two is left or typed again.
    const std::optional<double> q = cifraPresente(10);
    const std::optional<double> c = cifraPresente(12);
    if (!q || !c)
        return;
    // a total beyond what the total box and the archive hold is never
    // written: the box keeps what it held
    if (rifiutoTotale())
        return;
    const double totale = vb::Round(*q * *c, 2);
    ScriviTestoIntero(txt1(13), totale == 0 ? QStringLiteral("0") : formatoImporto(totale));
}

void Carico::txt1_LostFocus(int i)
{
    QLineEdit* box = txt1(i);
    const bool digitata = digitataDaUltimaUscita(box);
    if (!casellaLasciata(box))
        return;
    const QString tag = box->property("Tag").toString();
    if (tag == QLatin1String("Importo") || tag == QLatin1String("CostoUnitario") || tag == QLatin1String("CostoTotale")) {
        // an amount box shows its figure with its cents, or with every
        // decimal typed where its rule takes more: never rounded on leaving
        mostraCifraRiga(box, +[](double v) { return FormatoSenzaArrotondare(v, QStringLiteral("###,##0.00")); });
    }
    // The total follows a quantity or price typed, not one a Tab passed
    // through: a line opened again keeps the total agreed for it.
    const bool totaleVuoto = txt1(13)->text().trimmed().isEmpty();
    if (digitata && (i == 10 || i == 12 || (i == 13 && totaleVuoto)) && !txt1(10)->text().isEmpty()
        && !txt1(12)->text().isEmpty()) {
        // a quantity and cost whose total no box holds: said at once, the
        // cook put back in the box left, its figure kept to mend
        if (!totaleAccettato(box))
            return;
        CalcolaQta();
    }
}

bool Carico::FiltraTasto(QLineEdit* box, int indice, QKeyEvent* e)
{
    if (indice == 1)
        return FiltraTastoRiga(box, e, CasellaRiga::Data);
    // Quantities take three decimals, amounts two.
    if (indice == 7 || indice == 10 || indice == 12 || indice == 13)
        return FiltraTastoRiga(box, e, CasellaRiga::Numero, indice == 10 ? 3 : 2);
    return FiltraTastoRiga(box, e, CasellaRiga::Testo);
}
