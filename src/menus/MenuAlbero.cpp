// The menu tree: its building by type, the type filter, node clicks and
// expansion, opening a menu by id and deleting the menu shown.

#include "menus/Menu.h"
#include "services/Lingua.h"
#include "ui_Menu.h"

#include "services/AlberoDettaglio.h"
#include "services/BoxDopoEvento.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Passo.h"
#include "shell/Comandi.h"
#include "shell/Main.h"

#include <QDialog>
#include <QTimer>

using menus::ChiaveMenu, menus::ChiaveSenzaTipo, menus::ChiaveTipo, menus::ElementiFiltroTipi,
      menus::LeggiAlbero, menus::TestoSenzaTipo, menus::VoceAlbero;
using widgets::KeyedTree;
using widgets::TreeNode;

namespace {
const QString kRadice = QStringLiteral("Radice");
}

void Menu::CaricaComboTipi()
{
    ui->Combo1->Clear();
    for (const QString& e : ElementiFiltroTipi())
        ui->Combo1->AddItem(e);
}

void Menu::CaricaDati()
{
    MostraStato(QStringLiteral("179"), true);
    auto zitto = m_albero->silenzio();
    Protetto(QStringLiteral("#004"), [&] {
        KeyedTree* t = ui->TreeView1;
        if (t->Count() > 0)
            EspandiAlbero();
        m_tipoCorrente.clear();
        t->Clear();
        const int filtro = ui->Combo1->ListIndex();
        const QString tipo = filtro > 0 ? ui->Combo1->Code(filtro) : QString();
        const QList<VoceAlbero> voci = LeggiAlbero(tipo);
        t->setUpdatesEnabled(false);
        t->Add(QString(), KeyedTree::Last, kRadice, TestoLingua(QStringLiteral("Menu.Radice.C"), QStringLiteral("Nuovo Menu")),
               QStringLiteral("Radice"))
            .setExpanded(true);
        QString tipoRicordato;
        bool primo = true;
        QString chiaveTipo;
        for (const VoceAlbero& v : voci) {
            if (primo || v.tipo != tipoRicordato) {
                primo = false;
                tipoRicordato = v.tipo;
                chiaveTipo = ChiaveTipo(v.tipo);
                if (!t->Exists(chiaveTipo))
                    t->Add(kRadice, KeyedTree::Child, chiaveTipo,
                           chiaveTipo == ChiaveSenzaTipo ? TestoSenzaTipo() : v.descrizioneTipo,
                           QStringLiteral("TipoMenu"), QStringLiteral("TipoMenuSel"));
            }
            // A menu type the type table holds twice lists its menus once.
            if (t->Exists(ChiaveMenu(v.id)))
                continue;
            TreeNode n = t->Add(chiaveTipo, KeyedTree::Child, ChiaveMenu(v.id), v.descrizione,
                                QStringLiteral("Menu"), QStringLiteral("MenuSel"));
            n.setTag(v.id);
        }
        t->setUpdatesEnabled(true);
    });
    ui->TreeView1->setUpdatesEnabled(true);
    // The card keeps its menu: its node is selected again when the new tree
    // has it, so a later save still finds it.
    m_albero->selezionaSenzaEventi(m_albero->nodoCaricato());
    MostraStato(QString(), false);
}

void Menu::EspandiAlbero()
{
    auto zitto = m_albero->silenzio();
    const TreeNode radice = ui->TreeView1->FindNode(kRadice);
    if (!radice)
        return;
    for (TreeNode n = radice.Child(); n; n = n.Next())
        n.setExpanded(false);
}

void Menu::Combo1_Click()
{
    CaricaDati();
    aggiornaStampe();
}

bool Menu::nodoTipo(const TreeNode& nodo) const
{
    const TreeNode padre = nodo ? nodo.Parent() : TreeNode();
    return padre && padre.Key() == kRadice;
}

// The type node shown as current: "TipoMenuSel" as its normal image; the
// root or "" for none.
void Menu::impostaTipoCorrente(const QString& chiave)
{
    KeyedTree* t = ui->TreeView1;
    if (!m_tipoCorrente.isEmpty() && m_tipoCorrente != kRadice)
        if (TreeNode vecchio = t->FindNode(m_tipoCorrente))
            vecchio.setImage(QStringLiteral("TipoMenu"));
    m_tipoCorrente = chiave;
    if (!chiave.isEmpty() && chiave != kRadice)
        if (TreeNode nuovo = t->FindNode(chiave))
            nuovo.setImage(QStringLiteral("TipoMenuSel"));
}

void Menu::TreeView1_NodeClick(const TreeNode& nodo)
{
    // The pending edits are stored already (AlberoDettaglio): the clicked
    // node is loaded.
    MostraStato(QStringLiteral("182"), true);
    bool wizard = false;
    Protetto(QStringLiteral("#005"), [&] { wizard = caricaNodo(nodo); });
    MostraStato(QString(), false);
    // No event is run here, inside the tree's own handling of the click:
    // a click, a key or a box waiting its turn would run under it, and a
    // window closed from there would free the tree the click is still on.
    // The window repaints once the click has ended. The menu wizard, when
    // the settings ask for it and it is there: once the click has ended
    // (the tree is done with the item clicked), over the new empty menu;
    // then the name box takes the keys.
    if (wizard)
        DialogoDopoEvento(
            this,
            [] {
                Protetto(QStringLiteral("#005"), [] {
                    if (auto crea = shell::Registro::istanza().dialogo(QStringLiteral("frmWizardMenu"))) {
                        std::unique_ptr<QDialog> d(crea());
                        d->exec();
                    }
                });
            },
            [this] { TmrIns_Timer(); });
}

bool Menu::caricaNodo(const TreeNode& nodo)
{
    bool wizard = false;
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    const QString chiave = nodo.Key();
    if (chiave == kRadice) {
        configura(1, 4);
        {
            auto zitto = m_albero->silenzio();
            impostaTipoCorrente(kRadice);
            EspandiAlbero();
            ui->TreeView1->setSelectedItem(ui->TreeView1->Node(kRadice));
        }
        GestioneInput(QStringLiteral("~INS~"));
        m_albero->impostaNodoCaricato(kRadice);
        wizard = G().Impostazioni.WizardMenu != 0 && shell::Registro::istanza().dialogo(QStringLiteral("frmWizardMenu"));
        // the name box takes the keys typed right after the click (after
        // the wizard, when one comes)
        if (!wizard)
            TmrIns_Timer();
    } else if (nodoTipo(nodo)) {
        GestioneInput(QString());
        m_albero->impostaNodoCaricato(QString());
        configura(1, 4);
        auto zitto = m_albero->silenzio();
        ui->TreeView1->setSelectedItem(nodo);
        impostaTipoCorrente(chiave);
        TreeNode(nodo).setExpanded(true);
    } else {
        GestioneInput(nodo.Tag());
        m_albero->impostaNodoCaricato(m_idCaricato.isEmpty() ? QString() : chiave);
        configura(2, 3);
        auto zitto = m_albero->silenzio();
        ui->TreeView1->setSelectedItem(nodo);
        impostaTipoCorrente(nodo.Parent().Key());
        m_tmrIns->start();
    }
    aggiornaStampe();
    return wizard;
}

void Menu::TreeView1_Expand(const TreeNode& nodo, bool espanso, bool ricaricabile)
{
    Passo([&] {
        if (espanso && nodo.Key() != kRadice) {
            auto zitto = m_albero->silenzio();
            impostaTipoCorrente(nodo.Key());
        }
    });
    // Opening or closing a type empties the card, unless it holds edits:
    // those are never dropped.
    if (!ricaricabile)
        return;
    Passo([&] {
        GestioneInput(nodo.Tag());
        m_albero->impostaNodoCaricato(QString());
        configura(1, 4);
        aggiornaStampe();
    });
}

void Menu::ApriMenu(const QString& id)
{
    Passo([&] {
        TreeNode trovato = ui->TreeView1->FindTag(id);
        if (!trovato || !m_albero->lasciaRecord())
            return;
        {
            auto zitto = m_albero->silenzio();
            ui->TreeView1->setSelectedItem(trovato);
            trovato.EnsureVisible();
        }
        if (trovato.Key() != kRadice && !nodoTipo(trovato)) {
            caricaNodo(trovato);
            return;
        }
        // A node without an id (the root, a type): the card is emptied.
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
        GestioneInput(QString());
        m_albero->impostaNodoCaricato(QString());
        configura(1, 4);
        aggiornaStampe();
    });
}

void Menu::TmrIns_Timer()
{
    m_tmrIns->stop();
    if (m_txt1[0]->isEnabled() && !m_txt1[0]->isReadOnly())
        m_txt1[0]->setFocus();
}

void Menu::aggiungiNodoMenu(const QString& tipo, const QString& nomeTipo, const QString& id, const QString& testo)
{
    KeyedTree* t = ui->TreeView1;
    const QString chiaveTipo = ChiaveTipo(tipo);
    if (!t->Exists(chiaveTipo))
        t->Add(kRadice, KeyedTree::Child, chiaveTipo, nomeTipo, QStringLiteral("TipoMenu"), QStringLiteral("TipoMenuSel"));
    TreeNode n = t->Add(chiaveTipo, KeyedTree::Child, ChiaveMenu(id), testo, QStringLiteral("Menu"),
                        QStringLiteral("MenuSel"));
    n.setTag(id);
}

void Menu::Delete()
{
    // Only the stored menu the card shows can go.
    if (ModoEdit != QLatin1String("~UPD~") || m_idCaricato.isEmpty())
        return;
    if (Messaggio(QStringLiteral("15"), vbTrue) != vbYes)
        return;
    const QString id = m_idCaricato;
    if (!menus::Delete(id))
        return;      // rolled back: the tree and the card stay as they were

    // Committed: the tree and the card follow.
    Protetto(QStringLiteral("#002"), [&] {
        auto zitto = m_albero->silenzio();
        KeyedTree* t = ui->TreeView1;
        const TreeNode nodo = t->FindNode(ChiaveMenu(id));
        impostaTipoCorrente(QString());
        TreeNode vicino;
        if (nodo) {
            vicino = NodoVicino(nodo);
            t->Remove(nodo);
        }
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
        if (vicino && !nodoTipo(vicino) && vicino.Key() != kRadice) {
            t->setSelectedItem(vicino);
            GestioneInput(vicino.Tag());
            m_albero->impostaNodoCaricato(vicino.Key());
            impostaTipoCorrente(vicino.Parent().Key());
            configura(2, 3);
        } else {
            if (vicino)
                t->setSelectedItem(vicino);
            GestioneInput(QString());
            m_albero->impostaNodoCaricato(QString());
            configura(1, 4);
        }
    });
    aggiornaStampe();
}
