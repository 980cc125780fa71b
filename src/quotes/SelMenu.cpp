/*
 * Modal picker that chooses the menu of a quote. The combo picks a menu type and the tree is
 * rebuilt from the Menu and T_TipoMenu tables in three levels: root, types, menus. A node's level
 * decides whether it can be confirmed. Confirming writes the choice into the labels of the quote
 * window, which reloads its own list when the menu number has changed.
 */
#include "quotes/SelMenu.h"
#include "services/Lingua.h"

#include <QEvent>
#include "ui_SelMenu.h"

#include "quotes/ArchivioPreventivi.h"
#include "quotes/Preventivi.h"

#include "platform/dao/dao.h"
#include "services/ChiaveRecord.h"
#include "services/Finestre.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"

#include <QLabel>
#include <QStyle>

namespace quotes {

namespace {
const QString kRadice = QStringLiteral("Radice");
// Both queries leave this menu type out, so its menus can't be picked here.
const QString kAllaCarta = QStringLiteral("010");
} // namespace

SelMenu::SelMenu(Preventivi* preventivi, QWidget* parent)
    : QDialog(parent ? parent : preventivi)
    , ui(std::make_unique<Ui::SelMenu>())
    , m_preventivi(preventivi)
{
    ui->setupUi(this);
    setModal(true);
    m_registrazione = std::make_unique<RegistraFinestra>(this, QStringLiteral("SelMenu"));
    QStyle* st = style();
    ui->TreeView1->AddImage(kRadice, st->standardIcon(QStyle::SP_DirHomeIcon));
    ui->TreeView1->AddImage(QStringLiteral("TipoMenu"), st->standardIcon(QStyle::SP_DirClosedIcon));
    ui->TreeView1->AddImage(QStringLiteral("TipoMenuSel"), st->standardIcon(QStyle::SP_DirOpenIcon));
    ui->TreeView1->AddImage(QStringLiteral("Menu"), st->standardIcon(QStyle::SP_FileIcon));
    ui->TreeView1->AddImage(QStringLiteral("MenuSel"), st->standardIcon(QStyle::SP_FileLinkIcon));
    connect(ui->TreeView1, &widgets::KeyedTree::NodeClick, this, &SelMenu::TreeView1_NodeClick);
    connect(ui->Combo1, &widgets::CodedCombo::Click, this, &SelMenu::CaricaMenu);
    connect(ui->cmdConferma, &QPushButton::clicked, this, &SelMenu::cmdConferma_Click);
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    Protetto(QStringLiteral("#051"), [this] { CaricaTipi(); });
    // Entry 0 stands for every type. Selecting it relies on the combo's Click, connected above, to
    // build the tree, so the connections must come before this step.
    if (ui->Combo1->ListCount() > 0)
        ui->Combo1->setListIndex(0);
    else
        CaricaMenu();
}

// Defined here because the unique_ptr needs the complete Ui::SelMenu to delete it.
SelMenu::~SelMenu() = default;

widgets::CodedCombo* SelMenu::Combo1() const { return ui->Combo1; }
widgets::KeyedTree* SelMenu::TreeView1() const { return ui->TreeView1; }
QPushButton* SelMenu::cmdConferma() const { return ui->cmdConferma; }
QPushButton* SelMenu::cmdAnnulla() const { return ui->cmdAnnulla; }

// Only the "*" entry is translated again: the other entries take their text from the type table.
void SelMenu::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::LanguageChange)
        TestoElementoLingua(ui->Combo1, QStringLiteral("*"), QStringLiteral("SelMenu.Tutti.C"), QStringLiteral("Tutti"));
}

void SelMenu::CaricaTipi()
{
    widgets::CodedCombo* c = ui->Combo1;
    c->Clear();
    // Added before the query, so this entry is at index 0, which CaricaMenu reads as no filter.
    c->AddItem(TestoLingua(QStringLiteral("SelMenu.Tutti.C"), QStringLiteral("Tutti")), QStringLiteral("*"));
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT Id_TipoMenu, Descrizione FROM T_TipoMenu WHERE Id_TipoMenu <> ? ORDER BY Id_TipoMenu"),
        QVariantList{kAllaCarta}, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        c->AddItem(ValoreCampo(rs.Fields(1)).left(100), ValoreCampo(rs.Fields(0)));
    rs.Close();
}

// Rebuilds the whole tree for the type picked in the combo.
void SelMenu::CaricaMenu()
{
    MostraStato(QString(), true);
    widgets::KeyedTree* t = ui->TreeView1;
    // Whatever was selected is gone with the rebuild.
    ui->cmdConferma->setEnabled(false);
    t->Clear();
    Protetto(QStringLiteral("#051"), [&] {
        QString sql = QStringLiteral(
            "SELECT Menu.Id_Menu, Menu.Descrizione, Menu.Id_TipoMenu, T_TipoMenu.Descrizione "
            "FROM Menu INNER JOIN T_TipoMenu ON Menu.Id_TipoMenu = T_TipoMenu.Id_TipoMenu "
            "WHERE T_TipoMenu.Id_TipoMenu <> ? ");
        QVariantList parametri{kAllaCarta};
        // Index 0 is the "*" entry and a negative index means no selection; both list every type.
        if (ui->Combo1->ListIndex() > 0) {
            sql += QStringLiteral("AND T_TipoMenu.Id_TipoMenu = ? ");
            parametri << ui->Combo1->SelectedCode();
        }
        // Rows of one type must arrive together, since the loop looks for a type node only when
        // the code changes. Rows with types 001, 001, 002 give two type nodes.
        sql += QStringLiteral("ORDER BY Menu.Id_TipoMenu, Menu.Descrizione ");
        dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
        t->Add(QString(), widgets::KeyedTree::Last, kRadice, QStringLiteral("Menu"), kRadice).setExpanded(true);
        QString tipo, chiaveTipo;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codice = ValoreCampo(rs.Fields(2));
            // The empty key test covers a first row whose type code is empty, which would
            // otherwise equal the initial value of tipo and leave its menu without a parent.
            if (codice != tipo || chiaveTipo.isEmpty()) {
                tipo = codice;
                chiaveTipo = ArchivioPreventivi::ChiaveTipoMenu(codice);
                if (!t->Exists(chiaveTipo))
                    t->Add(kRadice, widgets::KeyedTree::Child, chiaveTipo, ValoreCampo(rs.Fields(3)),
                           QStringLiteral("TipoMenu"), QStringLiteral("TipoMenuSel"));
            }
            const QString id = ValoreCampo(rs.Fields(0)).trimmed();
            // A menu type the type table holds twice lists its menus once.
            if (t->Exists(QStringLiteral("M") + id))
                continue;
            // The key carries the prefix and the tag the bare id: menu 12 has key M12 and tag 12.
            // Confirming reads the tag.
            t->Add(chiaveTipo, widgets::KeyedTree::Child, QStringLiteral("M") + id, ValoreCampo(rs.Fields(1)),
                   QStringLiteral("Menu"), QStringLiteral("MenuSel"))
                .setTag(id);
        }
        rs.Close();
    });
    MostraStato(QString(), false);
}

void SelMenu::TreeView1_NodeClick(const widgets::TreeNode& nodo)
{
    if (!nodo)
        return;
    const widgets::TreeNode padre = nodo.Parent();
    if (!padre) {
        ui->cmdConferma->setEnabled(false);             // the root
    } else if (padre.Key() == kRadice) {
        // The parameter is const, so the type is expanded through a copy of the node.
        widgets::TreeNode(nodo).setExpanded(true);      // a type
        ui->cmdConferma->setEnabled(false);
    } else {
        ui->cmdConferma->setEnabled(true);              // a menu
    }
}

void SelMenu::cmdConferma_Click()
{
    const widgets::TreeNode nodo = ui->TreeView1->SelectedItem();
    // Only a menu node can be confirmed.
    if (!nodo || !nodo.Parent() || nodo.Parent().Key() == kRadice) {
        ui->cmdConferma->setEnabled(false);
        return;
    }
    // A menu numbered beyond the archive's numbering is named, not taken.
    if (!ChiaveApribile(nodo.Tag()))
        return;
    // With no quote window to fill, the dialog just closes as accepted.
    if (!m_preventivi) {
        accept();
        return;
    }
    // Copies the menu's covers to the quote before lblMenu_Change runs. When the id isn't found,
    // the covers shown stay as they were.
    Passo([&] {
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("Menu"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("Id_Menu"));
        rs.Seek(QStringLiteral("="), nodo.Tag().toLongLong());
        if (!rs.NoMatch())
            m_preventivi->lblTotCop()->setText(ValoreCampo(rs.Fields(QStringLiteral("Coperti"))));
        rs.Close();
    });
    // Compared before the label is overwritten. QLabel has no change signal, hence the explicit
    // call; picking the same menu again skips it, though the covers and the labels below are still
    // rewritten. During that call those labels still hold the previous menu's name and type.
    const bool cambiato = m_preventivi->lblMenu()->text() != nodo.Tag();
    m_preventivi->lblMenu()->setText(nodo.Tag());
    if (cambiato)
        m_preventivi->lblMenu_Change();
    m_preventivi->pnlMenu()->setText(QLatin1Char(' ') + nodo.Text());
    // This is the tree key built by ChiaveTipoMenu, not the code read from the table.
    m_preventivi->lblMenuTsave()->setText(nodo.Parent().Key());
    m_preventivi->lblMenuDsave()->setText(nodo.Parent().Text());
    accept();
}

} // namespace quotes
