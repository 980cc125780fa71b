// The composition tree of the open menu: its groups and lines, kept in step
// with the line records and the two lists of the model.

#include "menus/Menu.h"
#include "ui_Menu.h"

#include "services/CasellaNumero.h"
#include "services/Finestre.h"
#include "services/Messaggi.h"
#include "services/Passo.h"

#include <QTimer>

using menus::Gruppo, menus::LeggiGruppiPredefiniti, menus::NodoComposizione, menus::NuovaRiga,
      menus::RigaLetta;
using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

// The text a node had before the user edited it in place.
constexpr int RuoloTesto = Qt::UserRole + 40;

void preparaNodo(TreeNode& n, const QString& tag)
{
    n.setTag(tag);
    QTreeWidgetItem* i = n.item();
    i->setFlags(i->flags() | Qt::ItemIsEditable);
    i->setData(0, RuoloTesto, n.Text());
    i->setToolTip(0, QLatin1Char(' ') + n.Text() + QLatin1Char(' '));
}

} // namespace

void Menu::CaricaGruppi()
{
    const bool vecchio = m_aggiornaEtichette;
    m_aggiornaEtichette = true;
    ui->TreeView2->Clear();
    m_gruppoCorrente.clear();
    m_rigaPannello.clear();
    m_aggiornaEtichette = vecchio;
    for (const Gruppo& g : LeggiGruppiPredefiniti())
        aggiungiGruppo(g.chiave, g.titolo);
}

void Menu::aggiungiGruppo(const QString& chiave, const QString& titolo)
{
    const bool vecchio = m_aggiornaEtichette;
    m_aggiornaEtichette = true;
    TreeNode n = ui->TreeView2->Add(QString(), KeyedTree::Last, chiave, titolo, QStringLiteral("Gruppo"),
                                    QStringLiteral("GruppoSel"));
    preparaNodo(n, QStringLiteral("G"));
    m_aggiornaEtichette = vecchio;
    int posizione = 0;
    modello.AggiornaListaGruppi(chiave, 1, posizione);
}

void Menu::aggiungiRiga(const RigaLetta& r)
{
    const bool vecchio = m_aggiornaEtichette;
    m_aggiornaEtichette = true;
    TreeNode n = ui->TreeView2->Add(r.idGruppo, KeyedTree::Child, r.chiave(), r.descrizione);
    preparaNodo(n, QStringLiteral("R"));
    ui->TreeView2->setSelectedItem(n);
    m_aggiornaEtichette = vecchio;
    modello.lstCodici << r.chiave();
    NuovaRiga v;
    v.descrizione = r.descrizione;
    v.tipo = r.tipo;
    v.porzioni = r.porzioniCoperti;
    v.copertiSpesa = r.porzioniCoperti;
    v.grammatura = r.grammatura;
    v.perc = r.perc;
    v.finale = r.importo;
    modello.righe.Aggiungi(r.id, v, {copertiLetti(), grammaturaMenu()});
}

void Menu::preparaNodoRiga(TreeNode& n)
{
    preparaNodo(n, QStringLiteral("R"));
}

void Menu::preparaNodoGruppo(TreeNode& n)
{
    preparaNodo(n, QStringLiteral("G"));
}

QVector<NodoComposizione> Menu::nodiComposizione() const
{
    QVector<NodoComposizione> nodi;
    for (const TreeNode& n : ui->TreeView2->Nodes()) {
        const TreeNode padre = n.Parent();
        nodi.append({n.Key(), n.Text(), n.Tag(), padre ? padre.Key() : QString(), n.Index()});
    }
    return nodi;
}

QString Menu::GetInfo(const QString& chiave, const QString& campo) const
{
    return modello.righe.GetInfo(chiave, campo);
}

QStringList Menu::LineaSelezionata() const
{
    const TreeNode n = ui->TreeView2->isEnabled() ? ui->TreeView2->SelectedItem() : TreeNode();
    if (!n || n.Tag() != QLatin1String("R"))
        return {};
    const QString tipo = GetInfo(n.Key(), QStringLiteral("TIPO"));
    if (tipo.isEmpty())
        return {};
    return {tipo, menus::IdChiaveRiga(n.Key())};
}

void Menu::aggiornaGruppoCorrente(const TreeNode& gruppo)
{
    KeyedTree* t = ui->TreeView2;
    if (!m_gruppoCorrente.isEmpty())
        if (TreeNode vecchio = t->FindNode(m_gruppoCorrente))
            vecchio.setImage(QStringLiteral("Gruppo"));
    m_gruppoCorrente = gruppo ? gruppo.Key() : QString();
    if (gruppo)
        t->Node(m_gruppoCorrente).setImage(QStringLiteral("GruppoSel"));
}

void Menu::TreeView2_NodeClick(const TreeNode& nodo)
{
    if (!nodo)
        return;
    const bool gruppo = nodo.Tag() == QLatin1String("G");
    Passo([&] { aggiornaGruppoCorrente(gruppo ? nodo : nodo.Parent()); });
    ui->cmdElimina->setEnabled(nodo.Tag() == QLatin1String("R"));
    ui->cmdEliminaG->setEnabled(gruppo);
    m_listaFallita = false;
    Passo([&] {
        if (!m_gruppoCorrente.isEmpty())
            SelezionaPortata(ui->TreeView2->Node(m_gruppoCorrente).Text());
    });
    // A click whose pick list already failed (its box shown) goes no
    // further: one failing click, one box.
    if (m_listaFallita)
        return;
    // The detail panel shows the line (the recipe viewer follows a recipe
    // line) or empties for a group.
    SelezionaNodo(nodo);
}

void Menu::TreeView2_Expand(const TreeNode& nodo)
{
    Passo([&] {
        const bool gruppo = nodo.Tag() == QLatin1String("G");
        aggiornaGruppoCorrente(gruppo ? nodo : nodo.Parent());
        ui->cmdElimina->setEnabled(nodo.Tag() == QLatin1String("R"));
        ui->cmdEliminaG->setEnabled(gruppo);
    });
}

void Menu::TreeView2_AfterLabelEdit(const TreeNode& nodo)
{
    if (!nodo)
        return;
    QTreeWidgetItem* i = nodo.item();
    const QString prima = i->data(0, RuoloTesto).toString();
    const QString testo = nodo.Text();
    if (testo == prima)
        return;      // only an image changed
    m_aggiornaEtichette = true;
    if (testo.trimmed().isEmpty()) {
        i->setText(0, prima);
        m_aggiornaEtichette = false;
        // The entry a coded box 22 would show is another window's field name.
        // The box waits until the tree has closed the name's editor: shown
        // while the editor hands its text over, its own event loop would
        // delete the editor under the code still handling it.
        QTimer::singleShot(0, this, [] { MostraBox(TestoMessaggio(705), 48); });
        return;
    }
    i->setData(0, RuoloTesto, testo);
    i->setToolTip(0, QLatin1Char(' ') + testo + QLatin1Char(' '));
    m_aggiornaEtichette = false;
    if (nodo.Tag() == QLatin1String("R"))
        modello.righe.Rinomina(nodo.Key(), testo);
    segnaModifica();
}

void Menu::mostraRicettaVisualizzatore()
{
    Passo([&] {
        if (FormAperta(QStringLiteral("VisualRicetta")))
            Finestre().chiama(QStringLiteral("VisualRicetta"), QStringLiteral("IdRicetta"), {RicettaSelezionata});
    });
}
