/*
 * Lets the user pick one receipt or issue from a tree filled by a query. The kind chosen decides
 * which three orders go into Combo1, and each entry carries a complete SQL statement as its code.
 * CaricaAlbero runs the selected statement and turns its sorted rows into nested groups with the
 * documents as leaves. Only a leaf has a tag, the document id, and that tag is what enables the
 * confirm button and ends up in IdCaricoSel. Kind and order are saved once a load has produced
 * rows, and Form_Load restores them.
 */
#include "warehouse/SelCarico.h"

#include "ui_SelCarico.h"

#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"
#include "services/ChiaveRecord.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"

#include <QApplication>
#include <QStyle>

using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

// The pieces of one statement, joined by query() with nothing in between: select and descrizioni
// must each end with a comma and a space. LIVn is the code that identifies the group at level n
// and DESCn the text shown for it, so both must speak of the same column's entity at each level.
struct Ordine {
    const char* etichetta;
    const char* select;
    const char* descrizioni;
    const char* ordine;
};

// Receipts and issues, each in three orders. A supplier, responsible person
// or document type deleted later leaves its documents listed under an empty
// name.
const Ordine kCarichi[3] = {
    {"Anno, Fornitore, TipoDocumento",
     "SELECT Carico.Anno AS LIV1, Carico.CodFornitore AS LIV2, Carico.CodDocumento AS LIV3, ",
     "Carico.Anno AS DESC1, Fornitori.Descrizione AS DESC2, T_Documenti.Descrizione AS DESC3, ",
     "ORDER BY Carico.Anno DESC , Fornitori.Descrizione, Fornitori.Codice, T_Documenti.Descrizione"},
    {"Fornitore, TipoDocumento, Anno",
     "SELECT Carico.CodFornitore AS LIV1,Carico.CodDocumento AS LIV2, Carico.Anno AS LIV3, ",
     "Fornitori.Descrizione AS DESC1, T_Documenti.Descrizione AS DESC2, Carico.Anno AS DESC3, ",
     "ORDER BY Fornitori.Descrizione,Fornitori.Codice,T_Documenti.Descrizione,Carico.Anno DESC "},
    {"Fornitore, Anno, TipoDocumento",
     "SELECT Carico.CodFornitore AS LIV1,Carico.Anno AS LIV2, Carico.CodDocumento AS LIV3, ",
     "Fornitori.Descrizione AS DESC1, Carico.Anno AS DESC2, T_Documenti.Descrizione AS DESC3, ",
     "ORDER BY FORNITORI.DESCRIZIONE,Carico.Anno DESC, T_DOCUMENTI.DESCRIZIONE"},
};
// The position in these arrays is what the settings file stores and what the label's text key
// contains, so moving an entry changes the meaning of a saved choice. The sort must follow the
// three levels in sequence, because CaricaAlbero starts a new group where a value changes.
const Ordine kScarichi[3] = {
    {"Anno, Responsabile, TipoDocumento",
     "SELECT Carico.Anno AS LIV1, Carico.CodResponsabile AS LIV2, Carico.CodDocumento AS LIV3, ",
     "Carico.Anno AS DESC1, T_Responsabile.Descrizione AS DESC2, T_Documenti.Descrizione AS DESC3, ",
     "ORDER BY Carico.Anno DESC , T_Responsabile.Descrizione, T_Responsabile.Codice, T_Documenti.Descrizione"},
    {"Responsabile, TipoDocumento, Anno",
     "SELECT Carico.CodResponsabile AS LIV1,Carico.CodDocumento AS LIV2, Carico.Anno AS LIV3, ",
     "T_Responsabile.Descrizione AS DESC1, T_Documenti.Descrizione AS DESC2, Carico.Anno AS DESC3, ",
     "ORDER BY T_Responsabile.Descrizione,T_Responsabile.Codice,T_Documenti.Descrizione,Carico.Anno DESC "},
    {"Responsabile, Anno, TipoDocumento",
     "SELECT Carico.CodResponsabile AS LIV1,Carico.Anno AS LIV2, Carico.CodDocumento AS LIV3, ",
     "T_Responsabile.Descrizione AS DESC1, Carico.Anno AS DESC2, T_Documenti.Descrizione AS DESC3, ",
     "ORDER BY T_Responsabile.DESCRIZIONE,Carico.Anno DESC, T_DOCUMENTI.DESCRIZIONE"},
};

// The condition on Cs keeps the two kinds apart in the one Carico table. The trailing space is
// needed, as the ORDER BY is appended directly.
const char* const kDaCarichi =
    "FROM (Carico LEFT JOIN Fornitori ON Carico.CodFornitore = Fornitori.Codice) "
    "LEFT JOIN T_Documenti ON Carico.CodDocumento = T_Documenti.Codice WHERE Carico.Cs = 'C' ";
const char* const kDaScarichi =
    "FROM (Carico LEFT JOIN T_Responsabile ON Carico.CodResponsabile = T_Responsabile.Codice) "
    "LEFT JOIN T_Documenti ON Carico.CodDocumento = T_Documenti.Codice WHERE Carico.Cs = 'S' ";

// The label of order i (0..2) of the receipts or issues, in the current
// language; the order list's code is the query, so only the label changes.
QString EtichettaOrdine(bool carichi, int i)
{
    const Ordine& o = carichi ? kCarichi[i] : kScarichi[i];
    return TestoLingua(QStringLiteral("SelCarico.%1.%2.C")
                           .arg(carichi ? QLatin1String("OrdineCarichi") : QLatin1String("OrdineScarichi"))
                           .arg(i),
                       QString::fromLatin1(o.etichetta));
}

// The tree root: the kind of documents listed.
QString TestoRadice(bool carichi)
{
    return carichi ? TestoLingua(QStringLiteral("SelCarico.RadiceCarichi.C"), QStringLiteral("Carico"))
                   : TestoLingua(QStringLiteral("SelCarico.RadiceScarichi.C"), QStringLiteral("Scarico"));
}

// The document number and id follow the six level columns here because every order needs them: the
// leaf shows NrDocumento and is identified by Id_Carico.
QString query(const Ordine& o, const char* da)
{
    return QLatin1String(o.select) + QLatin1String(o.descrizioni)
        + QLatin1String("Carico.NrDocumento, Carico.Id_Carico ") + QLatin1String(da) + QLatin1String(o.ordine);
}

} // namespace

SelCarico::SelCarico(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::SelCarico>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QStyle* s = QApplication::style();
    KeyedTree* t = ui->TreeView1;
    t->setHeaderHidden(true);
    // CaricaAlbero names these images by key when it adds nodes, so a key changed here must change
    // there too.
    t->AddImage(QStringLiteral("Radice"), s->standardIcon(QStyle::SP_DriveHDIcon));
    t->AddImage(QStringLiteral("TipoCarico"), s->standardIcon(QStyle::SP_DirClosedIcon));
    t->AddImage(QStringLiteral("TipoCaricoSel"), s->standardIcon(QStyle::SP_DirOpenIcon));
    t->AddImage(QStringLiteral("Carico"), s->standardIcon(QStyle::SP_FileIcon));
    t->AddImage(QStringLiteral("CaricoSel"), s->standardIcon(QStyle::SP_FileDialogContentsView));

    // Connected to clicked, which setChecked does not emit: Form_Load can set the button without
    // running sceltaTipo, which would put the order back to the first one.
    connect(ui->Option1_0, &QAbstractButton::clicked, this, [this] { sceltaTipo(); });
    connect(ui->Option1_1, &QAbstractButton::clicked, this, [this] { sceltaTipo(); });
    connect(ui->Combo1, &widgets::CodedCombo::Click, this, [this] { CaricaAlbero(); });
    connect(ui->cmdConferma, &QAbstractButton::clicked, this, [this] { cmdConferma_Click(); });
    connect(ui->cmdAnnulla, &QAbstractButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(t, &KeyedTree::NodeClick, this, [this](const TreeNode& n) { TreeView1_NodeClick(n); });
    // A double click confirms only while the button is enabled, so on a group or the root it hands
    // nothing back.
    connect(t, &KeyedTree::DblClick, this, [this] {
        if (ui->cmdConferma->isEnabled())
            cmdConferma_Click();
    });
    // The restore comes last, since selecting an order relies on the images and on the connection
    // from Combo1 to CaricaAlbero.
    Form_Load();
}

SelCarico::~SelCarico() = default;

void SelCarico::Form_Load()
{
    ClsMultilingua().CambiaLingua(this);
    RecordImpostazioni& imp = G().Impostazioni;
    imp.SelCarico = LeggiIni(QStringLiteral("SELCARICO"), QStringLiteral("SelCarico"), QString(), FileIni()).trimmed();
    imp.TipoOper = LeggiIni(QStringLiteral("SELCARICO"), QStringLiteral("TipoOper"), QString(), FileIni()).trimmed();
    // First use: the user chooses the kind.
    if (imp.SelCarico.isEmpty() && imp.TipoOper.isEmpty())
        return;
    // Only "-1" means receipts; any other text, also an empty one beside a saved order, means
    // issues. CaricaAlbero writes "-1" or "0".
    const bool carichi = imp.TipoOper == QLatin1String("-1");
    if (carichi) {
        ui->Option1_0->setChecked(true);
        CaricaCombo1();
    } else {
        ui->Option1_1->setChecked(true);
        SCaricaCombo1();
    }
    bool ok = false;
    // The saved order is a position in the list. Text that is no number, or a position such as 3
    // or -1 outside the three entries, falls back to the first order.
    int indice = imp.SelCarico.toInt(&ok);
    if (!ok || indice < 0 || indice >= ui->Combo1->ListCount())
        indice = 0;
    ui->Combo1->setListIndex(indice);
}

void SelCarico::CaricaCombo1()
{
    // Silences the list while it is emptied and refilled, so that no tree is loaded from a
    // half-built list. The caller selects an order afterwards, when the blocker is gone.
    const QSignalBlocker b(ui->Combo1);
    ui->Combo1->Clear();
    for (int i = 0; i < 3; ++i)
        ui->Combo1->AddItem(EtichettaOrdine(true, i), query(kCarichi[i], kDaCarichi));
    m_ordiniCarichi = true;
    ui->Combo1->setCurrentIndex(-1);
}

void SelCarico::SCaricaCombo1()
{
    const QSignalBlocker b(ui->Combo1);
    ui->Combo1->Clear();
    for (int i = 0; i < 3; ++i)
        ui->Combo1->AddItem(EtichettaOrdine(false, i), query(kScarichi[i], kDaScarichi));
    m_ordiniCarichi = false;
    ui->Combo1->setCurrentIndex(-1);
}

void SelCarico::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    // No registry entry translates this dialog's designed captions again.
    ClsMultilingua().CambiaLingua(this);
    // Relabels by the kind the list was filled with. The index i must match the fill order of
    // CaricaCombo1 and SCaricaCombo1.
    for (int i = 0; i < ui->Combo1->ListCount() && i < 3; ++i)
        ui->Combo1->setItemDisplay(i, EtichettaOrdine(m_ordiniCarichi, i));
    // The root exists only once a tree has been built. Changing its text alone keeps the open
    // groups and the selected document.
    if (TreeNode radice = ui->TreeView1->FindNode(QStringLiteral("Radice")))
        radice.setText(TestoRadice(m_radiceCarichi));
}

// The old tree is cleared first because it lists the other kind. Clicking the button already
// checked comes here as well, and returns to the first order.
void SelCarico::sceltaTipo()
{
    ui->TreeView1->Clear();
    if (ui->Option1_1->isChecked())
        SCaricaCombo1();
    else
        CaricaCombo1();
    ui->Combo1->setListIndex(0);
}

// The level picks the prefix and must be 0 (document) to 3. A group's key holds the whole path of
// codes: level 2 with 2024 and 15 gives "B2024|15", so supplier 15 under another year is a
// different node, and document 15 is "D15".
QString SelCarico::ChiaveNodo(int livello, const QStringList& valori)
{
    static const char prefissi[] = {'D', 'A', 'B', 'G'};
    return QLatin1Char(prefissi[livello]) + valori.join(QLatin1Char('|'));
}

// Collapses the first-level groups only; the root stays open, and deeper groups keep their own
// state.
void SelCarico::ChiudiAlbero()
{
    const TreeNode radice = ui->TreeView1->FindNode(QStringLiteral("Radice"));
    if (!radice)
        return;
    for (TreeNode n = radice.Child(); n; n = n.Next())
        n.setExpanded(false);
}

void SelCarico::CaricaAlbero()
{
    // With no order selected there is no query, and the tree stays as it is.
    const int indice = ui->Combo1->ListIndex();
    const QString sql = indice >= 0 ? ui->Combo1->Code(indice) : QString();
    if (sql.isEmpty())
        return;
    KeyedTree* t = ui->TreeView1;
    MostraStato(QString(), true);
    if (t->Count() > 0)
        ChiudiAlbero();
    t->Clear();
    // A new tree has no document selected.
    ui->cmdConferma->setEnabled(false);
    const bool carichi = ui->Option1_0->isChecked();
    TreeNode radice = t->Add(QString(), KeyedTree::Last, QStringLiteral("Radice"), TestoRadice(carichi),
                             QStringLiteral("Radice"));
    m_radiceCarichi = carichi;
    radice.setExpanded(true);

    Protetto(QString(), [&] {
        dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
        bool righe = false;
        QString prec1, prec2, prec3;
        bool primo = true;
        TreeNode n1, n2, n3;
        // A group that comes back after another (two descriptions alike)
        // finds its node again.
        auto nodo = [&](const TreeNode& padre, int livello, const QStringList& valori, const QString& testo) {
            const QString chiave = ChiaveNodo(livello, valori);
            if (TreeNode gia = t->FindNode(chiave))
                return gia;
            return t->Add(padre, KeyedTree::Child, chiave, testo, QStringLiteral("TipoCarico"),
                          QStringLiteral("TipoCaricoSel"));
        };
        while (!rs.Eof()) {
            righe = true;
            const QString liv1 = ValoreCampo(rs.Fields(QStringLiteral("LIV1")));
            const QString liv2 = ValoreCampo(rs.Fields(QStringLiteral("LIV2")));
            const QString liv3 = ValoreCampo(rs.Fields(QStringLiteral("LIV3")));
            // Rows arrive sorted, so a group is opened only where its code differs from the row
            // before. The flag primo covers a first row whose code is empty: it would equal the
            // empty prec1 and leave n1 without a node.
            if (primo || liv1 != prec1) {
                prec1 = liv1;
                n1 = nodo(radice, 1, {liv1}, ValoreCampo(rs.Fields(QStringLiteral("DESC1"))));
                n2 = TreeNode();
            }
            // A change higher up empties the handles below it, which forces new groups even for
            // equal codes. After 2024/7/2, a row 2024/9/2 changes level 2, empties n3, and so gets
            // its own level 3 group although the code is still 2.
            if (!n2 || liv2 != prec2) {
                prec2 = liv2;
                n2 = nodo(n1, 2, {liv1, liv2}, ValoreCampo(rs.Fields(QStringLiteral("DESC2"))));
                n3 = TreeNode();
            }
            if (!n3 || liv3 != prec3) {
                prec3 = liv3;
                n3 = nodo(n2, 3, {liv1, liv2, liv3}, ValoreCampo(rs.Fields(QStringLiteral("DESC3"))));
            }
            primo = false;
            const QString id = ValoreCampo(rs.Fields(QStringLiteral("Id_Carico"))).trimmed();
            const QString chiave = ChiaveNodo(0, {id});
            // A document that the query returns twice, as a join can do, keeps its first place in
            // the tree.
            if (!t->Exists(chiave)) {
                TreeNode d = t->Add(n3, KeyedTree::Child, chiave, ValoreCampo(rs.Fields(QStringLiteral("NrDocumento"))),
                                    QStringLiteral("Carico"), QStringLiteral("CaricoSel"));
                // The tag holds the bare id without the key's prefix; group nodes get none, which
                // is how the click handlers tell them apart.
                d.setTag(id);
            }
            rs.MoveNext();
        }
        rs.Close();
        // Reached after the last row has been read. An empty result leaves the earlier saved
        // choice in place.
        if (righe) {
            G().Impostazioni.SelCarico = QString::number(indice);
            G().Impostazioni.TipoOper = carichi ? QStringLiteral("-1") : QStringLiteral("0");
            ScriviIni(QStringLiteral("SELCARICO"), QStringLiteral("SelCarico"), G().Impostazioni.SelCarico, FileIni());
            ScriviIni(QStringLiteral("SELCARICO"), QStringLiteral("TipoOper"), G().Impostazioni.TipoOper, FileIni());
        }
    });
    MostraStato(QString(), false);
}

void SelCarico::TreeView1_NodeClick(const TreeNode& nodo)
{
    if (!nodo || nodo.Key() == QLatin1String("Radice")) {
        ui->cmdConferma->setEnabled(false);
        return;
    }
    if (!nodo.Tag().isEmpty()) {
        ui->cmdConferma->setEnabled(true);
    } else {
        // The copy still refers to the tree's own node, so a single click opens the group.
        TreeNode gruppo = nodo;
        gruppo.setExpanded(true);
        ui->cmdConferma->setEnabled(false);
    }
}

void SelCarico::cmdConferma_Click()
{
    // Only a document node hands a document back.
    const TreeNode n = ui->TreeView1->SelectedItem();
    // Without a selection, or with a tag that is not a number, there is no id; the dialog then
    // stays open and IdCaricoSel is untouched.
    const std::optional<qint64> id = n ? NumeroChiave(n.Tag()) : std::nullopt;
    if (!id || ChiaveFuoriNumerazione(n.Tag())) {
        // a document numbered beyond the archive's numbering is named
        if (n)
            ChiaveApribile(n.Tag());
        ui->cmdConferma->setEnabled(false);
        return;
    }
    // Set before accept(), which ends the modal call after which the caller reads it.
    IdCaricoSel = *id;
    accept();
}

void SelCarico::cmdAnnulla_Click()
{
    reject();
}

void SelCarico::reject()
{
    // Cancel and closing the dialog hand back the same: nothing chosen.
    IdCaricoSel = -1;
    // The reset above matters when the same dialog is shown again after a confirmed choice, whose
    // id would otherwise still be there.
    QDialog::reject();
}
