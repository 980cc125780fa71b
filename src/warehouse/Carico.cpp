#include "warehouse/Carico.h"

#include "ui_Carico.h"
#include "warehouse/Lotti.h"
#include "warehouse/SelCarico.h"

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "printing/StampaReport.h"
#include "warehouse/AspettoRighe.h"
#include "warehouse/ComboProdotto.h"
#include "warehouse/TastiRiga.h"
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

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <limits>

using widgets::ListItem;

namespace {

// Columns of the line list, from 0: the product, its barcode, quantity,
// unit, unit cost, line total, expiry, and hidden the product id, the
// movement id (empty for a line not stored yet) and what issues used of a
// receipt line.
enum Colonna { cProdotto = 0, cBarre, cQuantita, cUnita, cCostoUnitario, cCostoTotale, cScadenza,
               cIdProdotto, cIdMovimento, cUsata };

// The number behind a quantity or an amount cell, kept with the cell so the
// line is never read back from its text.
constexpr int RuoloValore = Qt::UserRole + 40;

const QColor kGrigio(192, 192, 192);

QString formatoImporto(double v) { return vb::Format(v, QStringLiteral("###,##0.00")); }

std::optional<double> valoreCella(const ListItem& item, int colonna)
{
    const QVariant v = item.item()->data(colonna, RuoloValore);
    if (v.isValid())
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    return colonna == cQuantita ? LeggiQuantita(item.SubItem(colonna)) : LeggiImporto(item.SubItem(colonna));
}

QDate leggiScadenza(const QString& testo)
{
    QString t = testo.trimmed();
    if (t.isEmpty() || !ControllaData(t))
        return {};
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

const int kTabelle = 4;
const TabellaCodici kTabella[kTabelle] = {TabellaCodici::Documenti, TabellaCodici::Fornitori,
                                          TabellaCodici::Responsabili, TabellaCodici::Pagamenti};
const char* const kMessaggioTabella[kTabelle] = {"119", "120", "123", "121"};

} // namespace

// ---------------------------------------------------------------- load

Carico::Carico(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Carico"), QStringLiteral("GESTIONEMAGAZZINO"), parent)
    , ui(std::make_unique<Ui::Carico>())
{
    ui->setupUi(this);
    ui->ListView1->setRootIsDecorated(false);
    ui->ListView1->setAllColumnsShowFocus(true);
    collegaControlli();
    Form_Load();
    installaMeccanicaInput();

    procedura(proc::Nuovo, [this] { Nuovo(); });
    procedura(proc::Elimina, [this] { Elimina(); });
    procedura(proc::Apri, [this](const QVariantList& a) {
        bool ok = false;
        const qlonglong id = a.value(0).toLongLong(&ok);
        return ok && id > 0 && id <= std::numeric_limits<qint32>::max() && ApriCaricoScarico(qint32(id));
    });
    procedura(proc::ModificheInSospeso, [this] { return InSospeso(); });
    procedura(proc::Applica, [this] { return Applica(); });
    procedura(QStringLiteral("IdCarico"), [this] { return m_idCarico; });
    procedura(proc::AggiungiRigheScarico, [this](const QVariantList& a) {
        return AggiungiRigheScarico(lists::DaVarianti(a.value(0).toList()));
    });
    connect(this, &FinestraLavoro::attivata, this, &Carico::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });
}

Carico::~Carico() = default;

QLineEdit* Carico::txt1(int i) const
{
    return findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i));
}

bool Carico::TipoCarico() const
{
    return ui->Option1_0->isChecked();
}

bool Carico::InSospeso() const
{
    return ui->cmdApplica->isEnabled();
}

void Carico::Form_Load()
{
    Intestazione();
    ClsMultilingua().CambiaLingua(this);
    const QString divisa = QLatin1Char(' ') + G().Impostazioni.DivisaAttuale;
    ui->pnl1_7->setText(ui->pnl1_7->text() + divisa);
    ui->pnl1_6->setText(ui->pnl1_6->text() + divisa);
    ui->SSPanel3->setText(ui->SSPanel3->text() + divisa);
    G().DatiCaricati = true;
    ui->pnl1_13->setVisible(true);
    ui->pnl1_13->setText(TestoMessaggio(346));
    scegliTipo(true);
    DisabilitaForm();
    G().TastoNuovo = 1;
    G().TastiCopiaElimina = 4;
    G().TastoElimina = 5;
}

void Carico::Intestazione()
{
    struct Colonna { const char* testo; int larghezza; Qt::Alignment allineamento; };
    const Colonna colonne[] = {
        {"Prodotto", 2000, Qt::AlignLeft}, {"Codice Barre", 1300, Qt::AlignRight},
        // wide enough for their figures ("1.234,500", "31/12/2026")
        {"Quantit\u00e0", 1300, Qt::AlignRight}, {"U.M", 600, Qt::AlignRight},
        {"Costo Unitario", 1800, Qt::AlignRight}, {"Costo Totale", 1800, Qt::AlignRight},
        {"Data Scadenza", 1500, Qt::AlignHCenter}, {"", 0, Qt::AlignLeft}, {"", 0, Qt::AlignLeft}, {"", 0, Qt::AlignLeft}};
    ui->ListView1->ClearColumns();
    for (const Colonna& c : colonne)
        ui->ListView1->AddColumn(QString::fromUtf8(c.testo), c.larghezza / TwipsPerPixel, c.allineamento);
    ImpostaColonne();
}

// The figures take the width their headings and longest values need, a
// barcode's thirteen digits whole; the product's name takes the rest of the
// list.
void Carico::ImpostaColonne()
{
    widgets::KeyedList* l = ui->ListView1;
    if (l->columnCount() <= cScadenza)
        return;
    const int margine = 2 * (l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1) + 8;
    const QFontMetrics fm = l->fontMetrics();
    const struct {
        int colonna;
        const char* campione;
    } figure[] = {{cBarre, "0000000000000"}, {cQuantita, "99.999,999"},     {cUnita, "Kg"},
                  {cCostoUnitario, "999.999,99"}, {cCostoTotale, "999.999,99"}, {cScadenza, "31/12/2026"}};
    const QFontMetrics fmTitolo = l->header()->fontMetrics();
    int cifre = 0;
    for (const auto& f : figure) {
        l->setColumnWidth(f.colonna, std::max(fmTitolo.horizontalAdvance(l->headerItem()->text(f.colonna)),
                                              fm.horizontalAdvance(QLatin1String(f.campione))) + margine);
        cifre += l->columnWidth(f.colonna);
    }
    // The window opens wide enough for a product name of some thirty letters
    // beside the figures, in either language.
    const int nome = fm.horizontalAdvance(QStringLiteral("Farina di grano tenero tipo 00")) + margine;
    l->setMinimumWidth(cifre + nome + 2 * l->frameWidth() + l->verticalScrollBar()->sizeHint().width());
    colonne::Riempi(l, 0, nome);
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
    connect(ui->Command1, &QAbstractButton::clicked, this, [this] { Command1_Click(); });
    connect(ui->Command2, &QAbstractButton::clicked, this, [this] { Command2_Click(); });
    connect(ui->cmdApplica, &QAbstractButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(ui->cmdAnnulla, &QAbstractButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(ui->cmdMenu, &QAbstractButton::clicked, this, [this] { cmdMenu_Click(); });
    connect(ui->cmdAggiungiT, &QAbstractButton::clicked, this, [this] { cmdAggiungiT_Click(); });
    connect(ui->cmdModificaT, &QAbstractButton::clicked, this, [this] { cmdModificaT_Click(); });
    connect(ui->cmdEliminaT, &QAbstractButton::clicked, this, [this] { cmdEliminaT_Click(); });
    connect(ui->cmdAnnullaT, &QAbstractButton::clicked, this, [this] { cmdAnnullaT_Click(); });

    // The kind switch by the user counts as an edit.
    for (QRadioButton* o : {ui->Option1_0, ui->Option1_1}) {
        connect(o, &QAbstractButton::clicked, this, [this] {
            scegliTipo(TipoCarico());
            segnaModifica();
        });
    }

    const int indici[] = {0, 1, 7, 8, 10, 12, 13, 14};
    for (int i : indici) {
        QLineEdit* b = txt1(i);
        b->installEventFilter(this);
        connect(b, &QLineEdit::textEdited, this, [this, i] {
            if (i == 0 || i == 1 || i == 7) {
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

    widgets::CodedCombo* combo[kTabelle] = {ui->cboDocumento, ui->cboFornitore, ui->cboResponsabile, ui->cboPagamento};
    for (int q = 0; q < kTabelle; ++q) {
        widgets::CodedCombo* c = combo[q];
        c->installEventFilter(this);
        connect(c, &widgets::CodedCombo::DropDown, this, [this, q] { comboCodici_DropDown(q); });
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { segnaModifica(); });
        if (q != 3 && c->lineEdit())
            connect(c->lineEdit(), &QLineEdit::textEdited, this, [this] { segnaModifica(); });
    }

    ui->cboProdotto->installEventFilter(this);
    connect(ui->cboProdotto, &widgets::CodedCombo::DropDown, this, [this] { cboProdotto_DropDown(); });
    connect(ui->cboProdotto, qOverload<int>(&QComboBox::activated), this, [this] { cboProdotto_Click(); });

    connect(ui->ListView1, &widgets::KeyedList::ItemClick, this, [this] { ListView1_ItemClick(); });
    connect(ui->ListView1, &widgets::KeyedList::ColumnClick, this, [this](int c) { ListView1_ColumnClick(c); });
}

// ---------------------------------------------------------------- frame

void Carico::segnaModifica()
{
    if (!G().DatiCaricati)
        return;
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Carico::segnaModificaRiga()
{
    if (!G().DatiCaricati)
        return;
    ui->cmdAggiungiT->setEnabled(true);
    ui->cmdAnnullaT->setEnabled(true);
}

// The supplier / person caption is a message text: it follows a change of
// language.
void Carico::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() == QEvent::LanguageChange)
        ui->pnl1_13->setText(TestoMessaggio(ui->Option1_1->isChecked() ? 347 : 346));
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
        sfondo(txt1(i), carico ? ColoreBianco : kGrigio);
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
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_17_02"), QStringLiteral(" Stampa scheda carico "));
        else
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_18_02"), QStringLiteral(" Stampa scheda scarico "));
    } else {
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_17_02"), false);
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_18_02"), false);
        shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
    }
}

void Carico::AbilitaForm()
{
    for (int i : {0, 1, 7, 8, 10, 12, 13, 14}) {
        txt1(i)->setReadOnly(false);
        txt1(i)->setEnabled(true);
        sfondo(txt1(i), ColoreBianco);
    }
    for (widgets::CodedCombo* c : {ui->cboFornitore, ui->cboDocumento, ui->cboPagamento, ui->cboResponsabile}) {
        c->setLocked(false);
        c->setEnabled(true);
        sfondo(c, ColoreBianco);
    }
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
    for (int i : {0, 1, 7, 8, 10, 12, 13, 14}) {
        txt1(i)->setEnabled(false);
        sfondo(txt1(i), kGrigio);
    }
    for (widgets::CodedCombo* c : {ui->cboFornitore, ui->cboDocumento, ui->cboPagamento, ui->cboResponsabile, ui->cboProdotto}) {
        c->setEnabled(false);
        sfondo(c, kGrigio);
    }
    ui->ListView1->setEnabled(false);
    ui->lblTotale->clear();
    ui->pnl1_4->clear();
    ui->Option1_0->setEnabled(false);
    ui->Option1_1->setEnabled(false);
}

void Carico::PulisciCampiCarico()
{
    for (int i : {0, 1, 7, 8, 10, 12, 13, 14})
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
    for (int i : {0, 1, 7, 8, 10, 12, 13, 14})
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

void Carico::fuoco(QWidget* w)
{
    if (w && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

void Carico::rifiuta(QWidget* box, const QString& messaggio)
{
    m_rifiutato = box;
    Messaggio(messaggio);
    QTimer::singleShot(0, box, [this, box] {
        fuoco(box);
        // A box that cannot take the focus back holds no other box up.
        if (box->hasFocus() || !box->isEnabled() || !box->isVisible())
            m_rifiutato = nullptr;
    });
}

// ---------------------------------------------------------------- New, Cancel, open

bool Carico::lasciaDocumento()
{
    if (!InSospeso())
        return true;
    const int risposta = Messaggio(QStringLiteral("125"), vbTrue);
    if (risposta == vbNo)
        return true;
    if (risposta != vbYes)
        return false;
    return SalvaDati(m_modalita == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("A"));
}

void Carico::Nuovo()
{
    if (!lasciaDocumento())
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
    fuoco(txt1(0));
    EvidenziaCampo(txt1(0), true);
    SelezionaTesto(txt1(0));
    MenuStampa(false);
}

void Carico::Command1_Click()
{
    Nuovo();
}

void Carico::cmdAnnulla_Click()
{
    shell::ImpostaTastiCopiaElimina(4);
    fuoco(ui->txtF);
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
}

void Carico::Command2_Click()
{
    qint32 scelto = -1;
    {
        SelCarico picker(this);
        picker.exec();
        scelto = picker.IdCaricoSel;
    }
    if (scelto == -1)
        return;
    if (!lasciaDocumento())
        return;
    apriDocumento(scelto);
}

bool Carico::ApriCaricoScarico(qint32 id)
{
    if (!lasciaDocumento())
        return false;
    apriDocumento(id);
    return m_mostrato && m_idCarico == id && m_idCaricoCorrente == id;
}

void Carico::apriDocumento(qint32 id)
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

void Carico::Carica(qint32 id)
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
        sfondo(parte, kGrigio);
    }
    ui->Option1_0->setEnabled(t->carico);
    ui->Option1_1->setEnabled(!t->carico);
    ui->cboDocumento->setLocked(true);
    sfondo(ui->cboDocumento, kGrigio);
    txt1(0)->setReadOnly(true);
    sfondo(txt1(0), kGrigio);
    // A name longer than its box shows from its start, not its end.
    for (widgets::CodedCombo* c : {ui->cboDocumento, ui->cboPagamento, parte})
        if (QLineEdit* e = c->lineEdit())
            e->setCursorPosition(0);
}

void Carico::CaricaMovimenti(qint32 id)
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
        r.quantita = valoreCella(item, cQuantita).value_or(0);
        r.unita = item.SubItem(cUnita);
        r.costoUnitario = valoreCella(item, cCostoUnitario);
        r.costoTotale = valoreCella(item, cCostoTotale);
        r.scadenza = leggiScadenza(item.SubItem(cScadenza));
        r.idProdotto = item.SubItem(cIdProdotto).toInt();
        r.idMovimento = item.SubItem(cIdMovimento).toInt();
        r.qtaUsata = LeggiQuantita(item.SubItem(cUsata)).value_or(0);
        d.righe << r;
    }
    // Each removed line: "quantity - movement id - product id".
    for (int i = 0; i < ui->List1->count(); ++i) {
        const QStringList parti = ui->List1->item(i)->text().split(QStringLiteral(" - "));
        const qint32 idMovimento = parti.value(1).trimmed().toInt();
        if (idMovimento != 0)
            d.rimosse << idMovimento;
    }
    return d;
}

bool Carico::SalvaDati(const QString& modo)
{
    DocumentoCarico d = documentoMostrato();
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
    sfondo(txt1(0), kGrigio);
    ui->cboDocumento->setLocked(true);
    sfondo(ui->cboDocumento, kGrigio);
    widgets::CodedCombo* parte = TipoCarico() ? ui->cboFornitore : ui->cboResponsabile;
    parte->setLocked(true);
    sfondo(parte, kGrigio);
    ui->Option1_0->setEnabled(TipoCarico());
    ui->Option1_1->setEnabled(!TipoCarico());
    fuoco(txt1(0));
    for (QWidget* b : {static_cast<QWidget*>(ui->cmdApplica), static_cast<QWidget*>(ui->cmdAnnulla)})
        b->setEnabled(false);
    DisabilitaPulsantiCarico();
    return true;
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
    case CampoCarico::Riga:
        if (e.riga >= 0 && e.riga < ui->ListView1->Count()) {
            ListItem item = ui->ListView1->Item(e.riga + 1);
            ui->ListView1->setSelectedItem(item);
            item.EnsureVisible();
            fuoco(ui->ListView1);
        }
        break;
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
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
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
        bool ok = false;
        const qint32 id = l.idProdotto.trimmed().toInt(&ok);
        if (ok && id != 0)
            Protetto(QString(), [&] { p = m_archivio.Prodotto(id); });
        if (!p) {
            prodottiMancanti << l.prodotto;
            continue;
        }
        RigaMovimento r;
        r.descrizione = l.prodotto.isEmpty() ? p->descrizione : l.prodotto;
        r.codiceBarre = l.codiceBarre;
        r.quantita = *q;
        r.unita = l.unita.isEmpty() ? p->unita : l.unita;
        r.idProdotto = p->id;
        aggiungiRiga(r);
        ++aggiunte;
    }
    if (aggiunte > 0) {
        // The kind stays as it is once the document has lines.
        ui->Option1_0->setEnabled(false);
        ui->Option1_1->setEnabled(false);
        if (TipoCarico())
            ricalcolaTotale();
        ui->cmdApplica->setEnabled(true);
        ui->cmdAnnulla->setEnabled(true);
    }
    if (!numeriErrati.isEmpty())
        Messaggio(TestoMessaggio(603) + QLatin1Char('\n') + numeriErrati.join(QLatin1Char('\n')));
    if (!prodottiMancanti.isEmpty())
        Messaggio(TestoMessaggio(365) + QLatin1Char('\n') + prodottiMancanti.join(QLatin1Char('\n')));
    return aggiunte;
}

void Carico::closeEvent(QCloseEvent* e)
{
    // The exit command has asked about every window's edits already.
    if (!G().UscitaInCorso && InSospeso()) {
        const int risposta = Messaggio(QStringLiteral("125"), vbTrue);
        if (risposta != vbYes && risposta != vbNo) {
            e->ignore();
            return;
        }
        if (risposta == vbYes
            && !SalvaDati(m_modalita == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("A"))) {
            e->ignore();
            return;
        }
    }
    G().TastoElimina = 6;
    shell::ConfiguraTasti_Menu(6);
    shell::ConfiguraTasti_Menu(2);
    shell::ConfiguraTasti_Menu(4);
    shell::ConfiguraTasti_Menu(7);
    MenuStampa(false);
    e->accept();
}

// ---------------------------------------------------------------- lines

void Carico::scriviRiga(const ListItem& item, const RigaMovimento& r)
{
    QTreeWidgetItem* w = item.item();
    item.item()->setText(0, r.descrizione);
    ListItem it = item;
    it.setSubItem(cBarre, r.codiceBarre);
    it.setSubItem(cQuantita, formatoQuantita(r.quantita));
    w->setData(cQuantita, RuoloValore, r.quantita);
    it.setSubItem(cUnita, r.unita);
    it.setSubItem(cCostoUnitario, r.costoUnitario ? formatoImporto(*r.costoUnitario) : QString());
    w->setData(cCostoUnitario, RuoloValore, r.costoUnitario ? QVariant(*r.costoUnitario) : QVariant());
    it.setSubItem(cCostoTotale, r.costoTotale ? formatoImporto(*r.costoTotale) : QString());
    w->setData(cCostoTotale, RuoloValore, r.costoTotale ? QVariant(*r.costoTotale) : QVariant());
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
    double somma = 0;
    for (const ListItem& item : ui->ListView1->Items())
        somma += valoreCella(item, cCostoTotale).value_or(0);
    ui->lblTotale->setText(formatoImporto(vb::Round(somma, 2)));
}

RigaMovimento Carico::rigaDaCampi() const
{
    RigaMovimento r;
    r.descrizione = ui->cboProdotto->currentText().trimmed();
    r.codiceBarre = txt1(8)->text();
    r.quantita = LeggiQuantita(txt1(10)->text()).value_or(0);
    r.unita = ui->pnl1_4->text();
    r.costoUnitario = LeggiImporto(txt1(12)->text());
    r.costoTotale = LeggiImporto(txt1(13)->text());
    r.scadenza = leggiScadenza(txt1(14)->text());
    r.idProdotto = ui->Label2->text().toInt();
    return r;
}

bool Carico::CampiObbligatoriDettagli()
{
    if (ui->cboProdotto->currentIndex() == -1 && ui->cboProdotto->currentText().isEmpty() && txt1(8)->text().isEmpty()) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(601));
        fuoco(ui->cboProdotto);
        return false;
    }
    const QString quantita = txt1(10)->text();
    if (quantita.isEmpty() || quantita == QLatin1String("0")) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(360));
        fuoco(txt1(10));
        return false;
    }
    if (!LeggiQuantita(quantita)) {
        Messaggio(TestoMessaggio(603));
        fuoco(txt1(10));
        return false;
    }
    if (TipoCarico() && txt1(13)->text().isEmpty()) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(361));
        fuoco(txt1(13));
        return false;
    }
    QString scadenza = txt1(14)->text().trimmed();
    if (!scadenza.isEmpty() && !ControllaData(scadenza)) {
        Messaggio(QStringLiteral("016"));
        fuoco(txt1(14));
        return false;
    }
    return true;
}

bool Carico::risolviProdotto()
{
    // A line needs a product of the archive: the one picked or found by its
    // barcode, or the one whose description is typed.
    const QString testo = ui->cboProdotto->currentText().trimmed();
    std::optional<ProdottoMagazzino> p;
    Protetto(QString(), [&] { p = ProdottoDellaRiga(m_archivio, testo, ui->Label2->text().toInt()).prodotto; });
    if (!p) {
        Messaggio(QStringLiteral("122"));
        fuoco(ui->cboProdotto);
        return false;
    }
    ui->Label2->setText(QString::number(p->id));
    if (testo.isEmpty()) {
        const QSignalBlocker b(ui->cboProdotto);
        ui->cboProdotto->setEditText(p->descrizione);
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
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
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
    r.idMovimento = item.SubItem(cIdMovimento).toInt();
    r.qtaUsata = LeggiQuantita(item.SubItem(cUsata)).value_or(0);
    scriviRiga(item, r);
    if (TipoCarico())
        ricalcolaTotale();
    PulisciCampiDettaglio();
    fuoco(ui->cboProdotto);
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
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
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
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
    const qint32 id = item.SubItem(cIdProdotto).toInt();
    mostraProdotto(id);
    if (ui->cboProdotto->currentText().isEmpty()) {
        // A product no longer in the archive: the line keeps its text.
        const QSignalBlocker b(ui->cboProdotto);
        ui->cboProdotto->setEditText(item.Text());
        ui->Label2->setText(item.SubItem(cIdProdotto));
    }
    txt1(10)->setText(item.SubItem(cQuantita));
    ui->pnl1_4->setText(item.SubItem(cUnita));
    txt1(12)->setText(item.SubItem(cCostoUnitario));
    Protetto(QString(), [&] { ui->Label3->setText(formatoQuantita(m_archivio.VisualizzaGiacenza(id))); });
    txt1(13)->setText(item.SubItem(cCostoTotale));
    txt1(14)->setText(item.SubItem(cScadenza));
}

// ---------------------------------------------------------------- the product of the line

void Carico::riempiDaProdotto(const ProdottoMagazzino& p)
{
    CaricamentoDati c;
    ui->Label2->setText(QString::number(p.id));
    {
        const QSignalBlocker b(ui->cboProdotto);
        ui->cboProdotto->setEditText(p.descrizione);
    }
    txt1(8)->setText(p.codiceBarre);
    ui->pnl1_4->setText(p.unita);
    ui->Label3->setText(formatoQuantita(p.giacenza));
    if (TipoCarico())
        txt1(12)->setText(p.prezzo ? formatoImporto(*p.prezzo) : QString());
}

void Carico::mostraProdotto(qint32 id)
{
    std::optional<ProdottoMagazzino> p;
    Protetto(QString(), [&] { p = m_archivio.Prodotto(id); });
    MostraProdottoNelBox(ui->cboProdotto, p);
    ui->Label2->clear();
    if (!p) {
        Messaggio(QStringLiteral("122"));
        return;
    }
    riempiDaProdotto(*p);
    segnaModificaRiga();
}

void Carico::cboProdotto_DropDown()
{
    ElencaProdotti(ui->cboProdotto, m_archivio);
}

void Carico::cboProdotto_Click()
{
    if (ui->cboProdotto->currentText().trimmed().isEmpty())
        return;
    const std::optional<ProdottoMagazzino> p = ProdottoScelto(ui->cboProdotto, m_archivio);
    if (!p) {
        Messaggio(QStringLiteral("122"));
        return;
    }
    riempiDaProdotto(*p);
    segnaModificaRiga();
}

void Carico::cboProdotto_LostFocus()
{
    const QString testo = ui->cboProdotto->currentText().trimmed();
    if (testo.isEmpty() || rifiutoAltrove(ui->cboProdotto))
        return;
    // Already the product of the line: what was typed beside it stays.
    const qint32 id = ui->Label2->text().toInt();
    std::optional<ProdottoMagazzino> p;
    Protetto(QString(), [&] {
        const ProdottoRiga r = ProdottoDellaRiga(m_archivio, testo, id);
        p = r.prodotto;
        if (p && !r.mostrato)
            riempiDaProdotto(*p);
    });
    if (!p && (id == 0 || ui->Label2->text().toInt() == 0))
        rifiuta(ui->cboProdotto, QStringLiteral("122"));
}

// ---------------------------------------------------------------- header look-ups

void Carico::comboCodici_DropDown(int quale)
{
    widgets::CodedCombo* c[kTabelle] = {ui->cboDocumento, ui->cboFornitore, ui->cboResponsabile, ui->cboPagamento};
    widgets::CodedCombo* box = c[quale];
    const QString testo = box->currentText().trimmed();
    Clessidra clessidra;
    const QSignalBlocker b(box);
    box->clear();
    Protetto(QString(), [&] {
        for (const QString& d : m_archivio.ElencoCodici(kTabella[quale], testo))
            box->addItem(d);
    });
    box->setCurrentIndex(-1);
    box->setEditText(testo);
}

void Carico::comboCodici_LostFocus(int quale)
{
    widgets::CodedCombo* c[kTabelle] = {ui->cboDocumento, ui->cboFornitore, ui->cboResponsabile, ui->cboPagamento};
    widgets::CodedCombo* box = c[quale];
    const QString testo = box->currentText();
    if (testo.trimmed().isEmpty() || rifiutoAltrove(box))
        return;
    QString trovato;
    if (!Protetto(QString(), [&] { trovato = m_archivio.Verificacombo(kTabella[quale], testo.trimmed()); }))
        return;
    if (!trovato.isEmpty()) {
        if (trovato != testo) {
            const QSignalBlocker b(box);
            box->setEditText(trovato);
        }
        return;
    }
    rifiuta(box, QLatin1String(kMessaggioTabella[quale]));
}

// ---------------------------------------------------------------- text boxes

void Carico::CalcolaQta()
{
    const std::optional<double> q = LeggiQuantita(txt1(10)->text());
    const std::optional<double> c = LeggiImporto(txt1(12)->text());
    if (!q || !c)
        return;
    const double totale = vb::Round(*q * *c, 2);
    txt1(13)->setText(totale == 0 ? QStringLiteral("0") : formatoImporto(totale));
}

void Carico::txt1_LostFocus(int i)
{
    QLineEdit* box = txt1(i);
    const QString tag = box->property("Tag").toString();
    if (!box->text().isEmpty()) {
        if (tag == QLatin1String("Data")) {
            if (rifiutoAltrove(box))
                return;
            QString t = box->text();
            if (!ControllaData(t)) {
                rifiuta(box, QStringLiteral("016"));
                return;
            }
            box->setText(t);
        } else if (tag == QLatin1String("CodiceBarre")) {
            const QString codice = box->text().trimmed();
            if (!codice.isEmpty()) {
                QString id;
                if (!Protetto(QString(), [&] { id = CercaCodiceBarre(box->text()); }))
                    return;
                if (id.isEmpty())
                    Messaggio(QStringLiteral("118"));
                else if (id.toInt() != ui->Label2->text().toInt())
                    mostraProdotto(id.toInt());
            }
        } else if (tag == QLatin1String("Importo") || tag == QLatin1String("CostoUnitario")
                   || tag == QLatin1String("CostoTotale")) {
            if (const std::optional<double> v = LeggiImporto(box->text()))
                box->setText(formatoImporto(*v));
        }
    }
    const bool totaleVuoto = txt1(13)->text().trimmed().isEmpty();
    if ((i == 10 || i == 12 || (i == 13 && totaleVuoto)) && !txt1(10)->text().isEmpty() && !txt1(12)->text().isEmpty())
        CalcolaQta();
}

bool Carico::FiltraTasto(QLineEdit* box, int indice, QKeyEvent* e)
{
    if (indice == 1)
        return FiltraTastoRiga(box, e, CasellaRiga::Data);
    // Quantities take three decimals, prices two.
    if (indice == 10 || indice == 12 || indice == 13)
        return FiltraTastoRiga(box, e, CasellaRiga::Numero, indice == 10 ? 3 : 2);
    return FiltraTastoRiga(box, e, CasellaRiga::Testo);
}

bool Carico::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        for (int i : {1, 10, 12, 13, 14, 0, 7, 8}) {
            if (o == txt1(i))
                return FiltraTasto(txt1(i), i, static_cast<QKeyEvent*>(e)) || QWidget::eventFilter(o, e);
        }
    } else if (e->type() == QEvent::FocusIn) {
        // The box refused has the focus back: the other boxes check again.
        if (o == m_rifiutato.data())
            m_rifiutato = nullptr;
    } else if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
        // A list that opens, a box or another window taking the focus for a
        // moment is no leaving.
        if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
            return QWidget::eventFilter(o, e);
        for (int i : {0, 1, 7, 8, 10, 12, 13, 14}) {
            if (o == txt1(i) && txt1(i)->isEnabled()) {
                txt1_LostFocus(i);
                return QWidget::eventFilter(o, e);
            }
        }
        // The boxes are checked when left, not when their own list opens.
        if (o == ui->cboProdotto) {
            if (ui->cboProdotto->isEnabled() && FuocoLasciato(ui->cboProdotto, e))
                cboProdotto_LostFocus();
            return QWidget::eventFilter(o, e);
        }
        widgets::CodedCombo* c[kTabelle] = {ui->cboDocumento, ui->cboFornitore, ui->cboResponsabile, ui->cboPagamento};
        for (int q = 0; q < kTabelle; ++q) {
            if (o == c[q]) {
                if (c[q]->isEnabled() && c[q]->isVisible() && FuocoLasciato(c[q], e))
                    comboCodici_LostFocus(q);
                break;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}
