#include "reference/Fornitori.h"
#include "ui_Fornitori.h"

#include "reference/Campi.h"
#include "reference/Codici.h"
#include "reference/LayoutAlbero.h"

#include "services/LimiteColonna.h"
#include "services/AlberoDettaglio.h"
#include "services/BoxDopoEvento.h"
#include "services/CaricamentoDati.h"
#include "services/ChiaveRecord.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "services/StatoMessaggio.h"
#include "shell/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace reference {

namespace {

const QString kRadice = QStringLiteral("Radice");
// The root's text, the node that starts a new record, is a caption of the window.
const QString kChiaveRadice = QStringLiteral("Fornitori.Radice.C");
const QString kTestoRadice = QStringLiteral("Nuovo Fornitore");
// What the status line says of a key or a paste the code box refused, and
// Applica of a code past the archive's range: digits only, up to
// 2.147.483.647.
constexpr int kMessaggioSoloCifre = 1102;

} // namespace

Fornitori::Fornitori(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Fornitori"), QStringLiteral("FORNITORI"), parent)
    , ui(std::make_unique<Ui::Fornitori>())
{
    ui->setupUi(this);

    m_layout = new LayoutAlbero({this, ui->TreeView1, ui->imgSplit, ui->SSPanel1_0, ui->SSPanel1_1,
                                 ui->pnlPrincipale, ui->pnlSecondario},
                                QStringLiteral("FORNITORI"), this);
    m_albero = new AlberoDettaglio(ui->TreeView1,
                                   {[this] { return ui->cmdApplica->isEnabled(); },
                                    [this] { return salvaRecordCorrente(); }},
                                   this);
    connect(m_albero, &AlberoDettaglio::nodoScelto, this, &Fornitori::TreeView1_NodeClick);

    // The code takes digits only, at most 10, up to the largest code the
    // archive keeps: anything else, typed or pasted, is refused whole (the
    // box keeps what it held), never read as another number, nor left for
    // Applica to refuse. The box holds no length limit of its own, which would
    // cut a paste short. A refused key is swallowed and said at once in the
    // status line, where it takes none of the keys the cook types on, into
    // this box or the next.
    auto* codice = ui->txt1_0;
    codice->setValidator(new ValidatoreCodice(codice));
    connect(codice, &QLineEdit::inputRejected, this, [] { AvvisoNelloStato(kMessaggioSoloCifre); });

    for (int i = 0; i < 16; ++i)
        SeguiCampo(txt1(i), this, [this] { modificato(); });
    for (QComboBox* c : {ui->cboRegione, ui->cboStato}) {
        c->setCompleter(nullptr);
        SeguiCampo(c, this, [this] { modificato(); });
        c->installEventFilter(this);
    }
    ui->txt1_7->installEventFilter(this);
    connect(ui->cmdApplica, &QPushButton::clicked, this, [this] { Protetto(QString(), [this] { cmdApplica_Click(); }); });
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(this, &FinestraLavoro::attivata, this, &Fornitori::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });

    procedura(proc::Apri, [this](const QVariantList& a) { return ApriFornitore(a.value(0)); });
    procedura(proc::Nuovo, [this] { Nuovo(); });
    procedura(proc::Copia, [this] { SalvaDati(QStringLiteral("CC")); });
    procedura(proc::Elimina, [this] { Elimina(QStringLiteral("E")); });
    procedura(proc::ModificheInSospeso, [this] { return ui->cmdApplica->isEnabled(); });
    procedura(proc::Applica, [this] { return salvaRecordCorrente(); });

    Form_Load();
}

Fornitori::~Fornitori() = default;

QSize Fornitori::sizeHint() const
{
    return m_layout->MisuraVoluta();
}

QWidget* Fornitori::txt1(int i) const
{
    return findChild<QWidget*>(QStringLiteral("txt1_%1").arg(i));
}
QComboBox* Fornitori::cboRegione() const { return ui->cboRegione; }
QComboBox* Fornitori::cboStato() const { return ui->cboStato; }
QPushButton* Fornitori::cmdApplica() const { return ui->cmdApplica; }
QPushButton* Fornitori::cmdAnnulla() const { return ui->cmdAnnulla; }
widgets::KeyedTree* Fornitori::TreeView1() const { return ui->TreeView1; }

QString Fornitori::CodiceCaricato() const
{
    return ArchivioFornitori::CodiceDaChiave(m_albero->nodoCaricato());
}

// ---------------------------------------------------------------- load, activation, close

void Fornitori::Form_Load()
{
    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    MostraStato(QStringLiteral("174"), true);   // a working text the user can read, in the current language
    m_layout->PosizionaAlCaricamento();
    G().TestoSql = QStringLiteral("SELECT * FROM FORNITORI ORDER BY Descrizione");
    CaricaNodi(G().TestoSql);
    m_salvato = false;
    // The lists of the two combos: every row, in the order the archive gives.
    Protetto(QString(), [this] {
        CaricamentoDati c;
        for (auto [combo, tabella] : {std::pair{ui->cboRegione, "T_REGIONI"}, std::pair{ui->cboStato, "T_STATI"}}) {
            dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT Descrizione FROM %1").arg(QLatin1String(tabella)),
                                                     dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                combo->addItem(ValoreCampo(rs.Fields(0)));
                rs.MoveNext();
            }
            rs.Close();
            combo->setCurrentIndex(-1);
            combo->setEditText(QString());
        }
    });
    ConfiguraTxt();
    DisabilitaForm();
    G().TastoNuovo = 2;
    G().TastiCopiaElimina = 4;
    MostraStato(QString(), false);
}

void Fornitori::applicaTasti(int nuovo, int copiaElimina)
{
    G().TastoNuovo = qint16(nuovo);
    G().TastiCopiaElimina = qint16(copiaElimina);
    shell::ConfiguraTasti_Menu(nuovo);
    shell::ConfiguraTasti_Menu(copiaElimina);
}

void Fornitori::Form_Activate()
{
    if (m_primaAttivazione) {
        Passo([this] { m_layout->PrimaAttivazione(); });
        m_primaAttivazione = false;
    }
    // New, Copy and Delete by what the panel holds: a new supplier, a
    // supplier shown, or nothing yet.
    const QString caricato = m_albero->nodoCaricato();
    Passo([&] {
        if (caricato == kRadice)
            applicaTasti(1, 4);
        else if (!caricato.isEmpty())
            applicaTasti(2, 3);
        else
            applicaTasti(2, 4);
    });
    Passo([] { shell::ConfiguraTasti_Menu(7); });
    G().DatiCaricati = true;
    Passo([this] { MenuStampa(true); });
}

void Fornitori::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() == QEvent::LanguageChange)
        TestoNodoLingua(ui->TreeView1, kRadice, kChiaveRadice, kTestoRadice);
}

void Fornitori::closeEvent(QCloseEvent* e)
{
    if (!m_albero->puoChiudere()) {
        e->ignore();
        return;
    }
    Passo([] { shell::ConfiguraTasti_Menu(2); });
    Passo([] { shell::ConfiguraTasti_Menu(4); });
    Passo([] { shell::ConfiguraTasti_Menu(7); });
    Passo([this] { MenuStampa(false); });
    e->accept();
}

// ---------------------------------------------------------------- tree

void Fornitori::CaricaNodi(const QString& sql)
{
    auto zitto = m_albero->silenzio();
    QStringList esclusi;
    Protetto(QString(), [&] {
        m_nodoCorrente = {};
        widgets::KeyedTree* t = ui->TreeView1;
        t->setUpdatesEnabled(false);
        t->Clear();
        const QList<NodoFornitore> nodi = m_archivio.CaricaNodi(sql, &esclusi);
        t->Add(QString(), widgets::KeyedTree::Last, kRadice, TestoLingua(kChiaveRadice, kTestoRadice), kRadice)
            .setExpanded(true);
        for (const NodoFornitore& n : nodi)
            t->Add(kRadice, widgets::KeyedTree::Child, n.chiave, n.testo, QStringLiteral("Indirizzo"),
                   QStringLiteral("Indirizzo"));
        t->setUpdatesEnabled(true);
    });
    // The list shows every other supplier; the ones it cannot show are named.
    if (!esclusi.isEmpty())
        MostraBox(TestoMessaggio(948) + QStringLiteral("\r\n") + esclusi.join(QStringLiteral("\r\n")), 48);
    ui->TreeView1->setUpdatesEnabled(true);
    m_albero->impostaNodoCaricato(QString());
}

void Fornitori::TreeView1_NodeClick(const widgets::TreeNode& nodo)
{
    Protetto(QString(), [&] { mostraNodo(nodo); });
}

// The node click once pending edits are stored: the root prepares a new
// supplier, a supplier node shows that supplier.
void Fornitori::mostraNodo(const widgets::TreeNode& nodo)
{
    if (!nodo)
        return;
    auto zitto = m_albero->silenzio();
    const bool radice = nodo.Key() == kRadice;
    if (!radice)
        MostraStato(QStringLiteral("387"), true);
    m_salvato = false;
    if (m_nodoCorrente && m_nodoCorrente.Key() != kRadice) {
        m_nodoCorrente.setImage(QStringLiteral("Indirizzo"));
        m_nodoCorrente.setSelectedImage(QStringLiteral("Indirizzo"));
    }
    ui->TreeView1->setSelectedItem(nodo);
    m_nodoCorrente = nodo;
    if (radice) {
        m_nodoCorrente.setImage(kRadice);
        m_nodoCorrente.setSelectedImage(kRadice);
        AbilitaForm(true);
        Sbianca();
        m_albero->impostaNodoCaricato(kRadice);
        ui->txt1_0->setFocus();
        applicaTasti(1, 4);
        MenuStampa(false);
    } else {
        m_nodoCorrente.setImage(QStringLiteral("IndirizzoSel"));
        m_nodoCorrente.setSelectedImage(QStringLiteral("IndirizzoSel"));
        AbilitaForm(false);
        bool bene = false;
        // A code beyond the archive's numbering opens nothing: named once.
        const QString testoCodice = ArchivioFornitori::CodiceDaChiave(nodo.Key());
        const bool apribile = ChiaveApribile(testoCodice);
        const std::optional<qint64> codice = apribile ? LeggiCodiceIntero(testoCodice) : std::nullopt;
        if (codice) {
            if (const std::optional<SchedaFornitore> s = m_archivio.CaricaFornitore(*codice)) {
                CaricamentoDati c;
                for (int i = 0; i < 16; ++i)
                    ImpostaTestoCampo(txt1(i), s->txt1[i]);
                ui->cboRegione->setEditText(s->regione);
                ui->cboStato->setEditText(s->stato);
                bene = true;
            }
        }
        if (bene) {
            m_albero->impostaNodoCaricato(nodo.Key());
        } else {
            // Deleted meanwhile: nothing to show or edit.
            {
                CaricamentoDati c;
                Sbianca();
            }
            DisabilitaForm();
            m_albero->impostaNodoCaricato(QString());
            MostraStato(QString(), false);
            if (apribile)
                Messaggio(QStringLiteral("641"));
        }
        applicaTasti(2, bene ? 3 : 4);
        MenuStampa(bene);
    }
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    MostraStato(QString(), false);
}

bool Fornitori::ApriFornitore(const QVariant& codice)
{
    const std::optional<qint64> n = LeggiCodiceIntero(codice.toString());
    if (!n)
        return false;
    const widgets::TreeNode nodo = ui->TreeView1->FindNode(ArchivioFornitori::ChiaveNodo(*n));
    return m_albero->apri(nodo, [this](const widgets::TreeNode& scelto) { TreeView1_NodeClick(scelto); });
}

void Fornitori::Nuovo()
{
    // New is offered on the root; from a supplier it first leaves it as a
    // click on the root would.
    if (m_albero->nodoCaricato() != kRadice) {
        if (!m_albero->lasciaRecord())
            return;
        const widgets::TreeNode radice = ui->TreeView1->FindNode(kRadice);
        if (radice)
            TreeView1_NodeClick(radice);
    }
    ui->txt1_0->setFocus();
}

// ---------------------------------------------------------------- panel

void Fornitori::AbilitaForm(bool radice)
{
    for (int i = 0; i < 16; ++i) {
        txt1(i)->setEnabled(true);
        ApriCampo(txt1(i), true);
    }
    if (!radice) {
        ui->txt1_0->setEnabled(false);
        ApriCampo(ui->txt1_0, false);
    }
    for (QComboBox* c : {ui->cboRegione, ui->cboStato}) {
        c->setEnabled(true);
        ColoraCampo(c, kBiancoCampo);
    }
}

void Fornitori::DisabilitaForm()
{
    for (int i = 0; i < 16; ++i) {
        txt1(i)->setEnabled(false);
        ApriCampo(txt1(i), false);
    }
    for (QComboBox* c : {ui->cboRegione, ui->cboStato}) {
        c->setEnabled(false);
        ColoraCampo(c, kGrigioCampo);
    }
}

void Fornitori::Sbianca()
{
    CaricamentoDati c;
    for (int i = 0; i < 16; ++i)
        ImpostaTestoCampo(txt1(i), QString());
    ui->cboRegione->setEditText(QString());
    ui->cboStato->setEditText(QString());
}

void Fornitori::ConfiguraTxt()
{
    Protetto(QString(), [this] {
        const QHash<int, int> l = m_archivio.LunghezzeCampi();
        for (auto it = l.cbegin(); it != l.cend(); ++it)
            LunghezzaCampo(txt1(it.key()), it.value());
    });
}

void Fornitori::modificato()
{
    if (!G().DatiCaricati || m_albero->silenzioso())
        return;
    if (m_albero->nodoCaricato().isEmpty())
        return;   // nothing shown: nothing to edit
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Fornitori::cmdAnnulla_Click()
{
    Protetto(QString(), [this] {
        const widgets::TreeNode n = ui->TreeView1->FindNode(m_albero->nodoCaricato());
        if (n)
            mostraNodo(n);
    });
}

bool Fornitori::VerificaCombo(QComboBox* combo)
{
    const QString testo = combo->currentText().trimmed();
    if (testo.isEmpty())
        return true;
    const bool regione = combo == ui->cboRegione;
    QString trovato;
    Protetto(QString(), [&] {
        trovato = m_archivio.Verifica(testo, regione ? QStringLiteral("T_REGIONI") : QStringLiteral("T_STATI"));
    });
    if (!trovato.isEmpty())
        return true;
    Messaggio(regione ? QStringLiteral("646") : QStringLiteral("640"));
    return false;
}

void Fornitori::RegolaLocalita()
{
    const QString localita = TestoCampo(ui->txt1_7);
    if (localita.isEmpty() || !ui->txt1_6->text().trimmed().isEmpty())
        return;
    Protetto(QString(), [&] { ui->txt1_6->setText(m_archivio.Verifica(localita, QStringLiteral("T_COMUNI"))); });
}

bool Fornitori::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (o == ui->txt1_7) {
            RegolaLocalita();
        } else if (o == ui->cboRegione || o == ui->cboStato) {
            // Checked when the user moves on inside the panel, once the move
            // is over; Annulla, the tree and the other windows take the
            // focus freely (a save checks the combos itself).
            auto* combo = static_cast<QComboBox*>(o);
            VerificaUscita(combo, [this, combo] {
                QWidget* verso = QApplication::focusWidget();
                if (!verso || verso == ui->cmdAnnulla || !ui->pnlSecondario->isAncestorOf(verso) || !combo->isEnabled())
                    return true;
                return VerificaCombo(combo);
            });
        }
    }
    return FinestraLavoro::eventFilter(o, e);
}

SchedaFornitore Fornitori::leggiPannello() const
{
    SchedaFornitore s;
    for (int i = 0; i < 16; ++i)
        s.txt1[i] = TestoCampo(txt1(i));
    s.regione = ui->cboRegione->currentText().trimmed();
    s.stato = ui->cboStato->currentText().trimmed();
    return s;
}

// ---------------------------------------------------------------- save, delete

bool Fornitori::salvaRecordCorrente()
{
    const QString caricato = m_albero->nodoCaricato();
    if (caricato == kRadice)
        return cmdApplica_Click();
    if (caricato.isEmpty())
        return false;
    return SalvaDati(QStringLiteral("M"));
}

bool Fornitori::cmdApplica_Click()
{
    if (m_albero->nodoCaricato() == kRadice) {
        if (ui->txt1_0->text().isEmpty()) {
            Messaggio(QStringLiteral("002") + TestoMessaggio(394));
            ui->txt1_0->setFocus();
            return false;
        }
        if (ui->txt1_1->text().isEmpty()) {
            Messaggio(QStringLiteral("002") + TestoMessaggio(26));
            ui->txt1_1->setFocus();
            return false;
        }
        return SalvaDati(QStringLiteral("A"));
    }
    return SalvaDati(QStringLiteral("M"));
}

bool Fornitori::SalvaDati(const QString& modo)
{
    const QString caricato = m_albero->nodoCaricato();
    const bool nuovo = modo == QLatin1String("A");
    // A change and a copy need the supplier shown; a new one the root.
    if (nuovo ? caricato != kRadice : !caricato.startsWith(QLatin1Char('K')))
        return false;
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return false;
    const qint64 codiceCaricato = nuovo ? 0 : LeggiCodiceIntero(CodiceCaricato()).value_or(-1);

    ArchivioFornitori::Risultato r;
    const bool riuscito = Protetto(QString(), [&] { r = m_archivio.Salva(modo, leggiPannello(), codiceCaricato); });
    if (!riuscito)
        return false;
    switch (r.esito) {
    case ArchivioFornitori::Esito::Salvato:
        break;
    case ArchivioFornitori::Esito::CodiceNonValido:
        // A whole number past what the archive keeps is said with the
        // range (the box refuses one typed or pasted; another route may
        // still bring one), anything else as no whole number.
        if (CodiceOltreIlMassimo(ui->txt1_0->text()))
            MostraBox(TestoMessaggio(kMessaggioSoloCifre), 48);
        else
            Messaggio(QStringLiteral("642"));
        ui->txt1_0->setFocus();
        return false;
    case ArchivioFornitori::Esito::CodiceEsistente:
        Messaggio(QStringLiteral("133"));
        ui->txt1_0->setFocus();
        m_salvato = false;
        return false;
    case ArchivioFornitori::Esito::RegioneSconosciuta:
        Messaggio(QStringLiteral("646"));
        ui->cboRegione->setFocus();
        return false;
    case ArchivioFornitori::Esito::StatoSconosciuto:
        Messaggio(QStringLiteral("640"));
        ui->cboStato->setFocus();
        return false;
    case ArchivioFornitori::Esito::RecordAssente:
        Messaggio(QStringLiteral("641"));
        return false;
    case ArchivioFornitori::Esito::NomeEsistente:
        MostraBox(r.rifiuto, 48);
        ui->txt1_1->setFocus();
        return false;
    }

    m_salvato = true;
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    Protetto(QString(), [&] {
        if (modo == QLatin1String("M")) {
            widgets::TreeNode n = ui->TreeView1->FindNode(caricato);
            if (n)
                n.setText(r.testoNodo);
        } else {
            aggiungiNodo(r);
        }
    });
    return true;
}

// A new supplier or a copy: its node after the last one, selected, and the
// supplier shown from the archive.
void Fornitori::aggiungiNodo(const ArchivioFornitori::Risultato& r)
{
    auto zitto = m_albero->silenzio();
    const QString chiave = ArchivioFornitori::ChiaveNodo(r.codice);
    widgets::TreeNode n = ui->TreeView1->FindNode(chiave);
    if (!n)
        n = ui->TreeView1->Add(kRadice, widgets::KeyedTree::Child, chiave, r.testoNodo, QStringLiteral("Indirizzo"),
                               QStringLiteral("IndirizzoSel"));
    n.EnsureVisible();
    const bool salvato = m_salvato;
    mostraNodo(n);
    m_salvato = salvato;
}

void Fornitori::Elimina(const QString& modo)
{
    if (modo != QLatin1String("E"))
        return;
    const QString caricato = m_albero->nodoCaricato();
    const std::optional<qint64> codice = LeggiCodiceIntero(CodiceCaricato());
    if (!caricato.startsWith(QLatin1Char('K')) || !codice)
        return;
    if (Messaggio(QStringLiteral("104"), vbTrue) != vbYes)
        return;
    ArchivioFornitori::Esito esito = ArchivioFornitori::Esito::Salvato;
    if (!Protetto(QString(), [&] { esito = m_archivio.Elimina(*codice); }))
        return;
    if (esito == ArchivioFornitori::Esito::RecordAssente) {
        Messaggio(QStringLiteral("641"));
        return;
    }
    Protetto(QString(), [&] {
        auto zitto = m_albero->silenzio();
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
        m_nodoCorrente = {};
        ui->TreeView1->Remove(caricato);
        m_albero->impostaNodoCaricato(QString());
        const widgets::TreeNode radice = ui->TreeView1->FindNode(kRadice);
        if (radice)
            mostraNodo(radice);
    });
}

// ---------------------------------------------------------------- printing

void Fornitori::MenuStampa(bool abilita)
{
    Passo([&] {
        if (abilita) {
            if (!ui->txt1_1->isEnabled() || !m_albero->nodoCaricato().startsWith(QLatin1Char('K')))
                abilita = false;
            shell::AbilitaVoceMenu(QStringLiteral("Menu_03_16_03"), abilita);
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_16_03"), QString());
        } else {
            shell::AbilitaVoceMenu(QStringLiteral("Menu_03_16_03"), false);
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
        }
    });
}

} // namespace reference
