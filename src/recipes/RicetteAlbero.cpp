// The course tree of the recipe window: its build and filter, the node
// click, opening and closing nodes.
#include "recipes/Ricette.h"
#include "ui_Ricette.h"

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/ControlError.h"
#include "recipes/AlberoRicette.h"
#include "services/AlberoDettaglio.h"
#include "services/BoxDopoEvento.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "shell/Main.h"

#include <QTimer>

using widgets::TreeNode;

namespace {

bool Radice(const TreeNode& n)
{
    return n && n.Key() == albero_ricette::Radice;
}

// A course node hangs right under the root.
bool NodoPortata(const TreeNode& n)
{
    return n && n.Parent() && n.Parent().Key() == albero_ricette::Radice;
}

} // namespace

void Ricette::CaricaDati()
{
    // The code's own changes to the tree run no handler: the recipe in the
    // window stays as it is.
    auto zitto = m_albero->silenzio();
    m_nodoPortataCorrente = TreeNode();
    const int indice = m_ui->Combo1->ListIndex();
    const QString filtro = indice == 0 ? QStringLiteral("*") : indice < 0 ? QString() : m_ui->Combo1->Code(indice);
    albero_ricette::CostruisciAlbero(TreeView1(), filtro);
}

void Ricette::FiltroTutte()
{
    const QSignalBlocker fermo(m_ui->Combo1);
    m_ui->Combo1->setListIndex(0);
    m_indiceFiltro = 0;
}

void Ricette::CaricaComboFiltroPortate()
{
    const QSignalBlocker fermo(m_ui->Combo1);
    albero_ricette::CaricaFiltroPortate(m_ui->Combo1);
}

void Ricette::EspandiNodi()
{
    auto zitto = m_albero->silenzio();
    albero_ricette::ChiudiPortate(TreeView1());
}

void Ricette::Combo1_Click()
{
    // A new filter rebuilds the tree: pending edits are stored first, and a
    // save that fails keeps the filter as it was.
    if (!m_albero->lasciaRecord()) {
        const QSignalBlocker fermo(m_ui->Combo1);
        m_ui->Combo1->setListIndex(m_indiceFiltro);
        return;
    }
    m_indiceFiltro = m_ui->Combo1->ListIndex();
    CaricaDati();
    AbilitaMenu(false);
}

// Marks a course (or group) node as the one worked in, or unmarks it.
void Ricette::segnaPortata(const TreeNode& nodo, bool scelta)
{
    if (!nodo || Radice(nodo))
        return;
    TreeNode n = nodo;
    n.setImage(scelta ? QStringLiteral("PortataSel") : QStringLiteral("Portata"));
}

void Ricette::mostraNodo(const QString& chiave)
{
    m_albero->selezionaSenzaEventi(chiave);
    m_albero->impostaNodoCaricato(chiave);
}

void Ricette::TreeView1_NodeClick(const TreeNode& nodo)
{
    // The pending edits of the recipe shown have been stored (or the click
    // has been refused) by the tree's rule before this runs.
    MostraStato(QStringLiteral("181"), true);
    bool avviaTimer = false;
    bool nuova = false;
    bool wizard = false;
    try {
        abilitaPulsanti(false, false);
        TreeNode n = nodo;
        GestioneInput(n.Tag());
        mostraNodo(n.Key());
        if (Radice(n)) {
            if (m_nodoPortataCorrente && !Radice(m_nodoPortataCorrente))
                segnaPortata(m_nodoPortataCorrente, false);
            configuraTasti(1, 4, 8);
            m_nodoPortataCorrente = n;
            EspandiNodi();
            GestioneInput(QStringLiteral("~INS~"));
            wizard = G().Impostazioni.Wizard != 0;
            nuova = true;
        } else if (NodoPortata(n)) {
            if (m_nodoPortataCorrente && !Radice(m_nodoPortataCorrente))
                segnaPortata(m_nodoPortataCorrente, false);
            configuraTasti(1, 4, 8);
            m_nodoPortataCorrente = n;
            segnaPortata(n, true);
            auto zitto = m_albero->silenzio();
            n.setExpanded(true);
        } else {
            if (m_nodoPortataCorrente && !Radice(m_nodoPortataCorrente)) {
                const bool gruppo = n.Key().contains(QLatin1String("RB"));
                if (NodoPortata(m_nodoPortataCorrente))
                    segnaPortata(m_nodoPortataCorrente, gruppo);
                else
                    segnaPortata(m_nodoPortataCorrente.Parent(),
                                 m_nodoPortataCorrente.Key().contains(QLatin1String("RB")));
            }
            configuraTasti(2, 3, 7);
            m_nodoPortataCorrente = n.Parent();
            segnaPortata(m_nodoPortataCorrente, true);
            avviaTimer = true;
        }
    } catch (const widgets::ControlError& e) {
        // A node that left the tree meanwhile: nothing to report.
        if (e.number() != 35605) {
            MostraStato(QStringLiteral("0"), false);
            ErroreCritico(QStringLiteral("#047"), e);
            return;
        }
    } catch (const std::exception& e) {
        MostraStato(QStringLiteral("0"), false);
        ErroreCritico(QStringLiteral("#047"), e);
        return;
    }
    // The loading ends here: the wizard that may open over the window finds
    // no loading message and no hourglass left behind.
    MostraStato(QStringLiteral("0"), false);
    AbilitaMenu(true);
    // A new recipe's name box takes the keys typed right after the click
    // (after the wizard, when one comes: it starts once the click has
    // ended, the tree done with the item clicked); a recipe loaded gets the
    // cursor in its name a moment later.
    if (wizard)
        DialogoDopoEvento(
            this,
            [] {
                Protetto(QStringLiteral("#047"), [] {
                    if (Main* m = Main::Istanza())
                        m->ApriDialogo(QStringLiteral("frmWizard"));
                });
            },
            [this] { TmrIns_Timer(); });
    else if (nuova)
        TmrIns_Timer();
    else if (avviaTimer)
        m_tmrIns->start();
}

// A node opened or closed with its plus or minus box. With edits pending
// the recipe stays in the window; otherwise the node's tag is loaded, as a
// click would (an empty tag empties the window).
void Ricette::TreeView1_Expand(const TreeNode& nodo, bool espanso, bool ricaricabile)
{
    if (ricaricabile) {
        GestioneInput(nodo.Tag());
        m_albero->impostaNodoCaricato(nodo.Tag().isEmpty() ? QString() : nodo.Key());
    }
    if (!espanso)
        return;
    if (m_nodoPortataCorrente && !Radice(m_nodoPortataCorrente))
        segnaPortata(m_nodoPortataCorrente, false);
    if (!Radice(nodo)) {
        m_nodoPortataCorrente = nodo;
        segnaPortata(nodo, true);
    }
    // The recipes just shown keep their names whole while the divider is
    // the window's own.
    DivisoreIniziale();
}
