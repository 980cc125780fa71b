#pragma once
// What the shopping-list window (SpesaMenu) and the issue-list window
// (ScaricoMenu) share: the tree of the stored menus by menu type with its
// type filter, the choice of one menu or of several (SelezioneMenu), the
// purpose (purchase or consumption), the list of products with its totals
// strip, and the list computation behind them (CalcoloLista.h).
//
// One menu: a click on a menu computes that menu alone; a click on a type
// or the root empties and disables the list. Several menus: a click on a
// menu puts it into the selection or takes it out ("SpesaSel" marks the
// chosen ones) and computes the whole selection; opening a type empties the
// list and keeps the selection. Each menu counts for the covers stored with
// it.

#include "lists/CalcoloLista.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"

#include <QString>

#include <memory>

namespace Ui { class ListaMenu; }
class QCloseEvent;
class QRadioButton;
class QLabel;
class QTimer;

namespace lists {

class FinestraListaMenu : public FinestraLavoro {
    Q_OBJECT
public:
    ~FinestraListaMenu() override;

    // ---- public procedures
    // Recomputes the list (key: a menu id) or empties and disables it ("").
    void GestioneInput(const QString& chiave);
    // Computes and shows the list: in one-menu mode of the menu `chiave`,
    // in several-menus mode of the chosen menus.
    void CaricaLista(const QString& chiave);

    // ---- tree and filter
    void CaricaAlbero();
    void CaricaComboTipi();
    void ChiudiAlbero();

    // ---- event handlers (public for the tests, as the clicks run them)
    void Option1_Click(int indice);
    void Option2_Click(int indice);
    void Combo1_Click();
    void TreeView1_NodeClick(const widgets::TreeNode& nodo);
    void TreeView1_Expand(const widgets::TreeNode& nodo);
    void TreeView1_Collapse(const widgets::TreeNode& nodo);
    void Form_Activate();
    void Form_Deactivate();

    QString SelezioneMenu() const { return m_selezioneMenu; }
    // The key of the list shown, "" for none.
    QString ChiaveMostrata() const { return m_ultimaChiave; }
    bool UnSoloMenu() const;
    // The last list computed (its rows, totals and stop), as shown.
    const EsitoLista& UltimoEsito() const { return m_esito; }
    // A list is shown and was computed whole: no stop (an empty list
    // included) and no failure. Only such a list is printed or handed to a
    // stock document: after a stop the work table holds nothing of it.
    bool ListaIntera() const;

protected:
    // nome, chiave: the window's name and active-window key; sezione: its
    // settings section.
    FinestraListaMenu(Variante variante, const QString& nome, const QString& chiave,
                      const QString& sezione, QWidget* parent);

    // The window's load, run last by each window's constructor: captions
    // translated, the list empty and disabled, the mode kept in the settings
    // chosen (which builds the tree and the type filter).
    void Form_Load();

    // The print binding of the shopping list; nothing on the issue list.
    virtual void AggiornaPulsanti(bool acceso) { Q_UNUSED(acceso); }
    // The first activation's layout: the divider where its rule puts it.
    virtual void PrimaAttivazione()
    {
        if (m_divisore)
            DivisoreIniziale();
    }
    // The list shown changed: computed (whole or stopped) or emptied.
    virtual void ListaCambiata() {}

    void closeEvent(QCloseEvent* e) override;
    // The type filter's "every type" entry and the currencies of the
    // captions and headings follow a change of language.
    void changeEvent(QEvent* e) override;
    // Room for the list's columns whole and twenty rows, with the tree,
    // the options and the totals around them.
    QSize sizeHint() const override;
    // The width the list's columns want: the figures whole, the product's
    // name as designed.
    int LarghezzaColonne() const;
    // The least width the list needs with every column inside it: the
    // figures whole, the product's type as designed, the product's name at
    // its least width.
    int MinimaLista() const;
    // The width the list needs to show the rows it holds whole: the
    // figures, the product's type and the product's name as wide as their
    // widest entry (never under their designed widths), the frame and the
    // scroll bar's room.
    int VolutaLista() const;
    // The list's viewport changing width; the list's side settling.
    bool eventFilter(QObject* o, QEvent* e) override;

    // The divider between the tree and the list follows its rule
    // (DivisoreIniziale) from now on: at the first activation, whenever the
    // list's side settles at another width, the tree is built anew or the
    // list gets other rows; until the user moves it.
    void SeguiDivisore();
    // The tree takes the width of every menu it holds (closed types too, so
    // that opening a type or a menu leaves it where it is), at least a
    // quarter of the window, never more than the list leaves it with its
    // rows whole; a bar the user stored wins.
    void DivisoreIniziale();
    // The divider the user stored, in pixels; 0 for none.
    virtual int BarraMemorizzata() const { return 0; }
    bool m_divisoreMosso = false;

    widgets::TreeNode nodoScelto() const;
    std::unique_ptr<Ui::ListaMenu> ui;

private:
    void svuotaLista(bool abilitata);
    // What follows the list shown: the window's own commands, and the
    // print binding while the window is the active one.
    void esitoCambiato();
    void mostraEsito(const EsitoLista& esito);
    void didascalieValuta();
    void marcaTipo(const widgets::TreeNode& nodo);
    void larghezzaTipo();
    QRadioButton* opzione1(int i) const;
    QRadioButton* opzione2(int i) const;
    QLabel* valore(int i) const;

    Variante m_variante;
    QString m_sezione;
    QString m_selezioneMenu;           // the several-menus selection (ElencoMenu.h)
    widgets::TreeNode m_nodoTipoSel;   // the type node shown as "TipoSpesaSel"
    QString m_ultimaChiave;            // the key of the list shown, "" for none
    EsitoLista m_esito;
    bool m_primaAttivazione = true;
    bool m_attiva = false;             // between its activation and its deactivation
    QTimer* m_divisore = nullptr;      // the divider's rule again once the layout settles
    int m_costruzione = 0;             // > 0 while code rebuilds the tree or the options
};

} // namespace lists
