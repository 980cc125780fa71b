#pragma once
// The menu editor: the tree of the stored menus by type on the left, the
// open menu on the right (its header, its composition of groups and lines,
// the banquet cost grid, the nutrition totals, notes and the table menu's
// heading and footer), with Applica and Annulla.
//
// The window's code is split by concern, one file each:
//   Menu.cpp              load, activation, closing, layout, the procedures
//                         other windows call, the print hookup;
//   MenuAlbero.cpp        the menu tree: building it, the type filter, node
//                         clicks and expansion, opening by id, deleting;
//   MenuScheda.cpp        the card: loading (GestioneInput), the combos, the
//                         required fields, the save and its tree update, the
//                         header fields' input;
//   MenuCosti.cpp         the banquet costing shown (Calcoli) and the cost
//                         and price boxes;
//   MenuComposizione.cpp  the composition tree and the line records.
//
// The tree-plus-detail rule is the shared AlberoDettaglio's: pending edits go
// into the menu the card shows, a refused or failed save keeps the user on
// it, opening or closing a node never drops edits. The store, the model and
// the costing are the plain classes of ArchivioMenu.h, ModelloMenu.h and
// CalcoliMenu.h.

#include "menus/ArchivioMenu.h"
#include "menus/CalcoliMenu.h"
#include "menus/ModelloMenu.h"
#include "services/Finestre.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui { class Menu; }
namespace widgets { class TreeNode; }
class AlberoDettaglio;
class LarghezzaLingue;
class QLineEdit;
class QRadioButton;
class QLabel;
class QTimer;

class Menu : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Menu(QWidget* parent = nullptr);
    ~Menu() override;

    // ---- public procedures
    // "" empties and locks the card, "~INS~" prepares a new menu, anything
    // else loads the menu of that id and costs it.
    void GestioneInput(const QString& chiave);
    // Selects the menu of that id in the tree and loads it, after handling
    // pending edits as a click does; nothing when no node has that id.
    void ApriMenu(const QString& id);
    // Rebuilds the menu tree (of the filter's type).
    void CaricaDati();
    // The main window's New: pending edits first, then a new menu.
    void Nuovo();
    // Stores the card into the menu it shows (a copy while the program's copy
    // mode is on); true when stored.
    bool SaveMenu();
    // Deletes the menu the card shows, after the question.
    void Delete();
    bool cmdApplica_Click();
    void cmdAnnulla_Click();
    // Recomputes and shows the banquet figures.
    void Calcoli();
    // One field of a line of the open menu, by the line's key ("R" & id a
    // recipe, "P" & id a product): "PORZ", "GRAM", "TIPO", "C_P", "PERC",
    // "FINA"; "" for none.
    QString GetInfo(const QString& chiave, const QString& campo) const;
    // The required fields; the first missing one is named and focused.
    bool ControllaDati();
    bool ControlloInsRicette() const;
    // The covers box's text as it reads when its rule takes it (or it is
    // empty), else empty: what the costing, the line portions and the price
    // boxes work from, so that nothing follows covers the box refuses.
    QString copertiLetti() const;
    // The menu-print commands, on only while a stored menu is shown; abilita
    // goes false when printing is not possible.
    void AggiornaPulsanti(bool& abilita);
    // Selects the pick list's source that a group title names.
    void SelezionaPortata(const QString& titolo);
    // Fills the pick list from G().SqlRicerca and G().EntitaRicerca (the
    // source combo, a new menu, the search window, the refresh); accoda adds
    // to the entries already there. The status line tells what the list
    // holds (each source's count when two fill it), unless annuncia is false
    // (a refresh).
    void CaricaLista(bool accoda = false, bool annuncia = true);
    // À la carte menus: every recipe line's final price and the menu's food
    // cost as the average of its lines.
    void CalcoliRicetteCarta();

    // ---- state
    QString ModoEdit;                     // "~INS~", "~UPD~" or "" (no menu)
    QString RicettaSelezionata = QStringLiteral("-1");
    double CostoCopertoCorrente = 0;      // what Calcoli left, stored by the save
    double CostoMenuCorrente = 0;
    menus::ModelloMenu modello;           // line records, lstCodici, lstGruppi
    QString IdCaricato() const { return m_idCaricato; }
    // The menu shown and its type code: {id or "-1", type} (the card prints).
    QStringList MenuSelezionato() const;
    // The selected line of the composition tree: {kind, id}, {} for none.
    QStringList LineaSelezionata() const;
    QString TipoScelto() const;           // code of the chosen menu type, "" none
    AlberoDettaglio* Albero() const { return m_albero; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    // The layout's size, with room for the tree's entries.
    QSize sizeHint() const override;

private:
    // ---- Menu.cpp
    void Attivazione();
    void DisponiControlli();
    void DivisoreIniziale();
    void MisurePagine();
    void salvaBarra();
    void segnaModifica();
    // The print items follow the card, while this window is the active one.
    void aggiornaStampe();
    void configura(int nuovo, int copiaElimina);
    void collegaEventi();
    void registraProcedure();

    // ---- MenuAlbero.cpp
    void CaricaComboTipi();
    void Combo1_Click();
    void TreeView1_NodeClick(const widgets::TreeNode& nodo);
    void TreeView1_Expand(const widgets::TreeNode& nodo, bool espanso, bool ricaricabile);
    void EspandiAlbero();
    void impostaTipoCorrente(const QString& chiave);
    bool nodoTipo(const widgets::TreeNode& nodo) const;
    // Loads the node clicked; true when the menu wizard is to follow (the
    // root, with the wizard on): the caller starts it once the click ends.
    bool caricaNodo(const widgets::TreeNode& nodo);
    void aggiungiNodoMenu(const QString& tipo, const QString& nomeTipo, const QString& id,
                          const QString& testo);
    void TmrIns_Timer();

    // ---- MenuScheda.cpp
    void CaricaTipiMenu();
    void CaricaPortate();
    void svuotaScheda();
    void svuotaFigure();
    void preparaScheda();
    void caricaMenu(const QString& id);
    void cboMenu_Click();
    void optGram_Click();
    int grammaturaMenu() const;
    void impostaGrammatura(QRadioButton* uno, QRadioButton* due, int valore);
    void aggiornaListaScelte();
    menus::SchedaMenu leggiScheda() const;
    void aggiornaAlberoDopo(const menus::EsitoSalvataggio& e, const menus::SchedaMenu& s);
    void txt1_Change(int indice);
    void txt1_GotFocus(int indice);
    void txt1_LostFocus(int indice);
    void fuocoPrimoCampo();

    // ---- MenuCosti.cpp
    void mostraFigure(const menus::FigureMenu& f);
    void svuotaNutrienti();
    void txtDoruVaze_KeyUp();
    void txtIva_LostFocus();
    void txtPrezzoVCop_KeyUp();
    void txtPrezzoVMenu_KeyUp();
    void prezzo_LostFocus(QLineEdit* casella);
    // Before a save: every figure box's text under its rule (a box the cook
    // cannot reach now, a figure loaded from the archive, as well), then
    // every figure worked out from them within what its box holds; the
    // first refused is named and shown, false then.
    bool figureAccettate();
    bool figureCalcolateAccettate();
    // False, having named them, when a recipe line's cost would leave a
    // product out.
    bool ricettePrezzabili();

    // ---- MenuComposizione.cpp
    void CaricaGruppi();
    void aggiungiGruppo(const QString& chiave, const QString& titolo);
    void aggiungiRiga(const menus::RigaLetta& r);
    QVector<menus::NodoComposizione> nodiComposizione() const;
    void TreeView2_NodeClick(const widgets::TreeNode& nodo);
    void TreeView2_Expand(const widgets::TreeNode& nodo);
    void TreeView2_AfterLabelEdit(const widgets::TreeNode& nodo);
    void aggiornaGruppoCorrente(const widgets::TreeNode& gruppo);
    void mostraRicettaVisualizzatore();
    void preparaNodoRiga(widgets::TreeNode& n);
    void preparaNodoGruppo(widgets::TreeNode& n);

    // ---- MenuRighe.cpp
    void cboRicette_Click();
    void VisualizzaRicetta();
    void lstRicette_DblClick();
    void cmdAggiungiG_Click();
    void cmdElimina_Click();
    void cmdEliminaG_Click();
    // After a line or group is taken out: the buttons and the panel follow
    // the node now selected, the menu is recosted and marked as edited.
    void dopoRimozione(const QString& luogo);
    void optGramR_Click();
    void SelezionaNodo(const widgets::TreeNode& nodo);
    void mostraRigaPannello(const QString& chiave);     // MostraRiga mode 2, the panel's side
    void memorizzaRiga();                               // MostraRiga mode 3 of the selected line
    menus::PannelloRiga pannello() const;               // what the panel's boxes hold now
    // True when the line's worked-out price is beyond its box and held.
    bool CalcolaRigaCarta(bool completo = true);
    void txtPerc_KeyUp();
    void txtFinale_KeyUp();
    void rigaCarta_LostFocus(QLineEdit* casella);
    void txtP_LostFocus();
    void txtIva_Change();
    // Calcoli reached from a handler: a failure is reported with its place.
    void calcoliDa(const QString& luogo);
    // Whether the cook typed into the box since it was last left (typed,
    // deleted, pasted); the box counts as left from now on.
    bool lasciataDigitata(const QLineEdit* casella);

    std::unique_ptr<Ui::Menu> ui;
    // the card's captions and tabs, as wide as their longest language
    std::unique_ptr<LarghezzaLingue> m_larghezzaLingue;
    QLineEdit* m_txt1[menus::kCaselle] = {};
    QLabel* m_pnl2[22] = {};
    AlberoDettaglio* m_albero = nullptr;
    QTimer* m_tmrIns = nullptr;
    QTimer* m_tmrSplit = nullptr;
    QString m_idCaricato;                 // the stored menu the card shows, "" for none
    QString m_tipoCorrente;               // key of the current type node, "Radice", or ""
    QString m_gruppoCorrente;             // key of the current group of the composition
    // The key of the line the detail panel shows, "" while it shows none:
    // only its boxes' figures are the line's to store.
    QString m_rigaPannello;
    // What the panel's boxes showed when it was filled with its line: a box
    // still showing it was not edited, and its field of the line stays.
    menus::PannelloRiga m_pannelloMostrato;
    // The boxes the cook typed into since each was last left. Only their
    // leaving works figures out or puts a figure right: a box passed
    // through by a click or Tab changes nothing.
    QSet<const QLineEdit*> m_digitate;
    // The VAT rate when its box got the focus: retyped as it was, the lines
    // are not priced again and nothing says they were.
    double m_ivaEntrata = 0;
    bool m_listaFallita = false;     // the pick list of the last course chosen failed to load
    QString m_statoScelte;           // what the status line last said of the pick list
    QList<menus::RigaLetta> m_righeEscluse;   // stored lines the card cannot show
    // The lines as stored (read or last saved) and what the save wrote or
    // would have written of them then (SchedaMenu::righeLette, righeCaricate).
    QHash<QString, QVariantMap> m_righeLette;
    QHash<QString, QVariantMap> m_righeCaricate;
    QHash<QString, QVariant> m_posizioniGruppi;   // as stored, by group key
    QString m_captionDoruVaze;            // " % Food cost", translated
    qint32 m_copertiPrecedenti = 0;
    // The menu price the cook typed (or the stored menu was saved with),
    // which stands while the costs change; none: the food cost gives them.
    menus::PrezzoFisso m_prezzoFisso = menus::PrezzoFisso::Nessuno;
    bool m_primaAttivazione = true;
    bool m_divisoreMosso = false;   // by the user, this session
    bool m_divisoreComposizioneMosso = false;
    bool m_attiva = false;
    int m_codiceNuovo = 2;
    int m_codiceCopiaElimina = 4;
    int m_codiceEsporta = 8;
    bool m_aggiornaEtichette = false;
    bool m_avvisoIva = false;             // the VAT of an à la carte menu changed: tell on leaving
    bool m_ivaModificata = false;     // the code, not the user, is writing node texts
};
