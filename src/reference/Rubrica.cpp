/*
 * Shows the contacts as a tree beside an editing panel and keeps the two in step with the archive.
 * A click, an expansion, a cancel or a delete ends in GestioneInput, which has riempi fill or lock
 * the boxes and set both the mode and the node recorded in m_albero. That node is the one source
 * of the id that saving and deleting use. An edit reaches modificato, which enables cmdApplica,
 * and that button's enabled state doubles as the flag for pending changes. Code that fills boxes
 * or moves the selection mutes the tree first, so its own changes do not count as edits.
 */
#include "reference/Rubrica.h"
#include "ui_Rubrica.h"

#include "reference/Campi.h"
#include "reference/LayoutAlbero.h"
#include "reference/Stampe.h"

#include "services/LimiteColonna.h"
#include "services/AlberoDettaglio.h"
#include "services/CaricamentoDati.h"
#include "services/ChiaveRecord.h"
#include "services/Globali.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "shell/Main.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace reference {

namespace {

// Both the key FindNode looks for and the image name given to the root; the code tells the root
// from a contact by comparing keys with it.
const QString kRadice = QStringLiteral("Radice");
// The root's text, the node that starts a new record, is a caption of the window.
const QString kChiaveRadice = QStringLiteral("Rubrica.Radice.C");
const QString kTestoRadice = QStringLiteral("Nuovo Nominativo");
// Used in two ways: as a key for GestioneInput it asks for an empty card, and as the value of
// m_modalita it makes SalvaDati insert instead of update.
const QString kIns = QStringLiteral("~INS~");
const QString kUpd = QStringLiteral("~UPD~");

} // namespace

Rubrica::Rubrica(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Rubrica"), QStringLiteral("RUBRICA"), parent)
    , ui(std::make_unique<Ui::Rubrica>())
{
    ui->setupUi(this);
    // Given this window as parent, so Qt deletes it with the window; the same holds for the tree
    // helper and the timer below.
    m_layout = new LayoutAlbero({this, ui->TreeView1, ui->imgSplit, ui->SSPanel1_0, ui->SSPanel1_1,
                                 ui->pnlPrincipale, ui->pnlSecondario},
                                QStringLiteral("RUBRICA"), this);
    // The first callback tells the helper whether edits are pending, the second stores them;
    // SalvaDati returning false means that nothing was stored.
    m_albero = new AlberoDettaglio(ui->TreeView1,
                                   {[this] { return ui->cmdApplica->isEnabled(); }, [this] { return SalvaDati(); }},
                                   this);
    connect(m_albero, &AlberoDettaglio::nodoScelto, this, &Rubrica::TreeView1_NodeClick);
    connect(m_albero, &AlberoDettaglio::nodoEspanso, this, &Rubrica::TreeView1_Expand);

    m_tmrIns = new QTimer(this);
    m_tmrIns->setObjectName(QStringLiteral("TmrIns"));
    // Single shot, and started again by each node click: quick clicks through the tree move the
    // focus once, half a second after the last one.
    m_tmrIns->setSingleShot(true);
    m_tmrIns->setInterval(500);
    connect(m_tmrIns, &QTimer::timeout, this, [this] {
        // Tested when the timer fires, not when it starts, because the panel may have been locked
        // in the meantime.
        if (ui->txt1_0->isEnabled() && !ui->txt1_0->isReadOnly())
            ui->txt1_0->setFocus();
    });

    // The boxes are found by name, txt1_0 to txt1_15, and the same index addresses the matching
    // entry of SchedaContatto.
    for (int i = 0; i < 16; ++i)
        SeguiCampo(txt1(i), this, [this] { modificato(); });
    connect(ui->cmdApplica, &QPushButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(this, &FinestraLavoro::attivata, this, &Rubrica::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });

    procedura(proc::Apri, [this](const QVariantList& a) { return ApriRubrica(a.value(0)); });
    procedura(proc::Nuovo, [this] { Nuovo(); });
    procedura(proc::Copia, [this] { SalvaDati(); });
    procedura(proc::Elimina, [this] { Delete(); });
    procedura(proc::ModificheInSospeso, [this] { return ui->cmdApplica->isEnabled(); });
    procedura(proc::Applica, [this] { return cmdApplica_Click(); });

    // Comes last because it already uses the layout, the tree helper and the boxes prepared above.
    Form_Load();
}

Rubrica::~Rubrica() = default;

QSize Rubrica::sizeHint() const
{
    return m_layout->MisuraVoluta();
}

QWidget* Rubrica::txt1(int i) const
{
    return findChild<QWidget*>(QStringLiteral("txt1_%1").arg(i));
}
QPushButton* Rubrica::cmdApplica() const { return ui->cmdApplica; }
QPushButton* Rubrica::cmdAnnulla() const { return ui->cmdAnnulla; }
widgets::KeyedTree* Rubrica::TreeView1() const { return ui->TreeView1; }

QString Rubrica::idCaricato() const
{
    // A contact's node key is "I" plus its id, so "I57" gives "57". The root's key starts with "R"
    // and gives an empty string, as does no node at all: a new contact therefore has no id.
    const QString k = m_albero->nodoCaricato();
    return k.startsWith(QLatin1Char('I')) ? k.mid(1) : QString();
}

// ---------------------------------------------------------------- load, activation, close

void Rubrica::Form_Load()
{
    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    m_layout->PosizionaAlCaricamento();
    GestioneInput(QString());
    CaricaNodi();
    MenuStampa(true);
    // Kept in a member so that Form_Activate can apply them again whenever the window comes back
    // to the front. A node click replaces the first two; the third stays as set here.
    m_tasti[0] = 2;
    m_tasti[1] = 4;
    m_tasti[2] = 8;
}

void Rubrica::applicaTasti()
{
    for (int c : m_tasti)
        Passo([c] { shell::ConfiguraTasti_Menu(c); });
}

void Rubrica::Form_Activate()
{
    if (m_primaAttivazione) {
        Passo([this] { m_layout->PrimaAttivazione(); });
        m_primaAttivazione = false;
    }
    applicaTasti();
    Passo([this] { MenuStampa(true); });
}

void Rubrica::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    // Only the root carries a translated caption; the contact nodes show archive data and need no
    // change.
    if (e->type() == QEvent::LanguageChange)
        TestoNodoLingua(ui->TreeView1, kRadice, kChiaveRadice, kTestoRadice);
}

void Rubrica::closeEvent(QCloseEvent* e)
{
    if (!m_albero->puoChiudere()) {
        e->ignore();
        return;
    }
    Passo([] { shell::ConfiguraTasti_Menu(2); });
    Passo([] { shell::ConfiguraTasti_Menu(4); });
    Passo([this] { MenuStampa(false); });
    e->accept();
}

// ---------------------------------------------------------------- tree

void Rubrica::CaricaNodi()
{
    MostraStato(QStringLiteral("189"), true);
    auto zitto = m_albero->silenzio();
    widgets::KeyedTree* t = ui->TreeView1;
    Protetto(QStringLiteral("#012"), [&] {
        if (t->Count() > 0)
            ChiudiNodi();
        // Dropped before Clear, so that evidenziaCorrente does not later set an image on a node
        // that is gone.
        m_nodoCorrente = {};
        t->setUpdatesEnabled(false);
        t->Clear();
        const QList<NodoContatto> nodi = m_archivio.CaricaNodi();
        t->Add(QString(), widgets::KeyedTree::Last, kRadice, TestoLingua(kChiaveRadice, kTestoRadice), kRadice)
            .setExpanded(true);
        for (const NodoContatto& n : nodi)
            t->Add(kRadice, widgets::KeyedTree::Child, n.chiave, n.testo, QStringLiteral("Indirizzo"),
                   QStringLiteral("IndirizzoSel"))
                .setTag(n.tag);
    });
    // Outside the protected block, so that the tree paints again even when reading the archive
    // fails.
    t->setUpdatesEnabled(true);
    m_albero->impostaNodoCaricato(QString());
    MostraStato(QString(), false);
}

void Rubrica::ChiudiNodi()
{
    auto zitto = m_albero->silenzio();
    const widgets::TreeNode radice = ui->TreeView1->FindNode(kRadice);
    if (!radice)
        return;
    for (widgets::TreeNode n = radice.Child(); n; n = n.Next())
        n.setExpanded(false);
}

void Rubrica::evidenziaCorrente(const widgets::TreeNode& nodo)
{
    // Gives the contact left behind its plain image before the new one is marked, so at most one
    // node is marked through here; the root keeps its own image.
    if (m_nodoCorrente && m_nodoCorrente.Key() != kRadice)
        m_nodoCorrente.setImage(QStringLiteral("Indirizzo"));
    m_nodoCorrente = nodo;
    if (nodo.Key() != kRadice)
        m_nodoCorrente.setImage(QStringLiteral("IndirizzoSel"));
}

void Rubrica::TreeView1_NodeClick(const widgets::TreeNode& nodo)
{
    if (!nodo)
        return;
    MostraStato(QStringLiteral("190"), true);
    const bool riuscito = Protetto(QStringLiteral("#013"), [&] {
        auto zitto = m_albero->silenzio();
        // Switched off before the card loads, since riempi enables cmdAnnulla again for a new
        // contact and that must survive.
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
        ui->TreeView1->setSelectedItem(nodo);
        evidenziaCorrente(nodo);
        if (nodo.Key() != kRadice) {
            GestioneInput(nodo.Tag());
            m_tasti[0] = 2;
            m_tasti[1] = 3;
            widgets::TreeNode(nodo).setExpanded(true);
        } else {
            // The root clears the panel first, closes the contact nodes, and only then opens the
            // empty card, so the mode ends as "~INS~".
            GestioneInput(QString());
            m_tasti[0] = 1;
            m_tasti[1] = 4;
            ChiudiNodi();
            GestioneInput(kIns);
        }
        shell::ConfiguraTasti_Menu(m_tasti[0]);
        shell::ConfiguraTasti_Menu(m_tasti[1]);
        m_tmrIns->start();
    });
    if (riuscito)
        MostraStato(QString(), false);
}

void Rubrica::TreeView1_Expand(const widgets::TreeNode& nodo, bool espanso, bool ricaricabile)
{
    // With edits pending the panel stays as it is: opening or closing a node
    // never drops them.
    if (!ricaricabile)
        return;
    auto zitto = m_albero->silenzio();
    // A contact's tag is its bare id, without the "I" of the node key, which is the form
    // GestioneInput expects.
    GestioneInput(nodo.Tag());
    if (espanso && nodo.Key() != kRadice)
        evidenziaCorrente(nodo);
}

bool Rubrica::ApriRubrica(const QVariant& id)
{
    const widgets::TreeNode nodo = ui->TreeView1->FindNode(ArchivioRubrica::ChiaveNodo(id.toString().trimmed()));
    return m_albero->apri(nodo, [this](const widgets::TreeNode& scelto) { TreeView1_NodeClick(scelto); });
}

void Rubrica::Nuovo()
{
    // Stops here when the record shown cannot be left, so its edits stay in the panel.
    if (!m_albero->lasciaRecord())
        return;
    const widgets::TreeNode radice = ui->TreeView1->FindNode(kRadice);
    // With the root already loaded a click would add nothing, so only the card is emptied again.
    if (radice && m_albero->nodoCaricato() != kRadice)
        TreeView1_NodeClick(radice);
    else
        GestioneInput(kIns);
    // The click above started the timer; the focus is set at once, and a late timeout would pull
    // the user back from a box chosen since.
    m_tmrIns->stop();
    ui->txt1_0->setFocus();
}

// ---------------------------------------------------------------- panel

void Rubrica::riempi(const QString& chiave)
{
    // Stays empty if the read fails, and value(i) then gives 0 for each box.
    QHash<int, int> lunghezze;
    Protetto(QStringLiteral("#011"), [&] { lunghezze = m_archivio.LunghezzeCampi(); });
    if (chiave.isEmpty()) {
        ui->pnlPrincipale->setEnabled(false);
        for (int i = 0; i < 16; ++i) {
            ImpostaTestoCampo(txt1(i), QString());
            ApriCampo(txt1(i), false);
        }
        // With no mode, modificato ignores changes and SalvaDati refuses to store.
        m_modalita.clear();
        m_albero->impostaNodoCaricato(QString());
        return;
    }
    ui->pnlPrincipale->setEnabled(true);
    if (chiave == kIns) {
        for (int i = 0; i < 16; ++i) {
            ImpostaTestoCampo(txt1(i), QString());
            ApriCampo(txt1(i), true);
            LunghezzaCampo(txt1(i), lunghezze.value(i));
        }
        m_modalita = kIns;
        // The root stands for the unsaved contact, which makes idCaricato return an empty id.
        m_albero->impostaNodoCaricato(kRadice);
        if (ui->txt1_0->isEnabled())
            ui->txt1_0->setFocus();
        ui->cmdAnnulla->setEnabled(true);
        return;
    }
    std::optional<SchedaContatto> s;
    Protetto(QStringLiteral("#011"), [&] { s = m_archivio.Carica(chiave); });
    // Empty when the archive has no such contact, and also when the load failed. The nested call
    // returns at its empty-key branch, so it goes one level deep.
    if (!s) {
        // Deleted meanwhile: nothing to show or edit.
        riempi(QString());
        Messaggio(QStringLiteral("641"));
        return;
    }
    for (int i = 0; i < 16; ++i) {
        ImpostaTestoCampo(txt1(i), s->at(i));
        ApriCampo(txt1(i), true);
        LunghezzaCampo(txt1(i), lunghezze.value(i));
    }
    m_modalita = kUpd;
    m_albero->impostaNodoCaricato(ArchivioRubrica::ChiaveNodo(chiave.trimmed()));
}

void Rubrica::GestioneInput(const QString& chiave)
{
    // A number beyond the archive's numbering opens nothing: named, no card.
    const bool apribile = chiave.isEmpty() || chiave == kIns || ChiaveApribile(chiave);
    {
        CaricamentoDati c;
        riempi(apribile ? chiave : QString());
        MenuStampa(true);
    }
    // Set after the block has closed, so the flag ends up true whatever the end of CaricamentoDati
    // does to it; modificato takes no edit while it is false.
    G().DatiCaricati = true;
}

void Rubrica::modificato()
{
    // A box can change because a card is loading, because the tree is being handled or because the
    // panel is locked; none of these is an edit by the user.
    if (!G().DatiCaricati || m_albero->silenzioso() || m_modalita.isEmpty())
        return;
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Rubrica::cmdAnnulla_Click()
{
    Passo([this] {
        // Read before GestioneInput replaces the loaded node. A contact is loaded again from the
        // archive, while a new one has no id, so its panel ends empty and locked.
        const QString id = idCaricato();
        m_modalita.clear();
        GestioneInput(id);
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
    });
}

SchedaContatto Rubrica::leggiPannello() const
{
    SchedaContatto s;
    for (int i = 0; i < 16; ++i)
        s[i] = TestoCampo(txt1(i));
    return s;
}

// ---------------------------------------------------------------- save, delete

bool Rubrica::cmdApplica_Click()
{
    return SalvaDati();
}

bool Rubrica::SalvaDati()
{
    const bool copia = G().ModalitaCopia;
    const QString id = idCaricato();
    // Copy wins over the mode: with "I57" shown and a copy running, the id "57" is passed together
    // with the copy flag, and the result is handled as a new node.
    const bool nuovo = !copia && m_modalita == kIns;
    if (!copia && !nuovo && id.isEmpty())
        return false;   // nothing shown to save
    if (copia && m_modalita.isEmpty())
        return false;
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return false;

    ArchivioRubrica::Risultato r;
    if (!Protetto(QStringLiteral("#014"), [&] { r = m_archivio.Salva(leggiPannello(), nuovo ? QString() : id, copia); }))
        return false;
    // Nothing was stored; the focus goes to the box the check names, if there is one.
    if (r.esito == ArchivioRubrica::Esito::NonValido) {
        Messaggio(r.verifica.messaggio);
        if (QWidget* c = txt1(r.verifica.campo))
            c->setFocus();
        return false;
    }
    if (r.esito == ArchivioRubrica::Esito::RecordAssente) {
        Messaggio(QStringLiteral("641"));
        return false;
    }

    // The tree changes only once the archive has stored the record. A failure in here does not
    // alter the result, since the contact is already saved. A copy gets its node but the original
    // stays selected and shown.
    Protetto(QStringLiteral("#014"), [&] {
        auto zitto = m_albero->silenzio();
        if (copia || nuovo) {
            const QString chiave = ArchivioRubrica::ChiaveNodo(r.id);
            widgets::TreeNode n = ui->TreeView1->Add(kRadice, widgets::KeyedTree::Child, chiave, r.testoNodo,
                                                     QStringLiteral("Indirizzo"), QStringLiteral("IndirizzoSel"));
            n.setTag(r.id);
            if (nuovo) {
                // The new contact's node selected and the panel ready for
                // another one.
                ui->TreeView1->setSelectedItem(n);
                n.EnsureVisible();
                GestioneInput(kIns);
            }
        } else if (widgets::TreeNode n = ui->TreeView1->FindNode(ArchivioRubrica::ChiaveNodo(r.id))) {
            n.setText(r.testoNodo);
        }
    });
    // Also switches off the cmdAnnulla that GestioneInput(kIns) has just enabled for the next new
    // contact.
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    return true;
}

void Rubrica::Delete()
{
    const QString id = idCaricato();
    if (id.isEmpty())
        return;
    if (Messaggio(QStringLiteral("41"), vbTrue) != vbYes)
        return;
    bool trovato = false;
    if (!Protetto(QString(), [&] { trovato = m_archivio.Elimina(id); }))
        return;   // the contact and its node stay
    if (!trovato) {
        Messaggio(QStringLiteral("641"));
        return;
    }
    auto zitto = m_albero->silenzio();
    const widgets::TreeNode nodo = ui->TreeView1->FindNode(ArchivioRubrica::ChiaveNodo(id));
    widgets::TreeNode prossimo;
    if (nodo) {
        // The neighbour must be taken while the node is still in the tree, and m_nodoCorrente let
        // go before the node it may refer to is removed.
        prossimo = NodoVicino(nodo);
        m_nodoCorrente = {};
        ui->TreeView1->Remove(nodo);
    }
    if (prossimo) {
        ui->TreeView1->setSelectedItem(prossimo);
        if (prossimo.Key() != kRadice)
            m_nodoCorrente = prossimo;
    }
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    // Loads the neighbour's card or, with no neighbour left, clears and locks the panel, so the
    // deleted id does not remain loaded.
    GestioneInput(prossimo ? prossimo.Tag() : QString());
}

// ---------------------------------------------------------------- printing

void Rubrica::MenuStampa(bool abilita)
{
    Passo([&] {
        if (abilita) {
            const widgets::TreeNode s = ui->TreeView1->SelectedItem();
            // A request to enable is granted only with a contact selected and its boxes open; on
            // the root it turns into a disable, though the print tag is still set.
            if (!ui->txt1_0->isEnabled() || !ui->pnlPrincipale->isEnabled() || !s || s.Key() == kRadice)
                abilita = false;
            AbilitaStampa(QStringLiteral("Menu_03_14"), QStringLiteral("Rubrica"), abilita);
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_14"), TestoMessaggio(342));
        } else {
            AbilitaStampa(QStringLiteral("Menu_03_14"), QStringLiteral("Rubrica"), false);
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
        }
    });
}

} // namespace reference
