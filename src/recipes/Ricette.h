#pragma once
// The recipe window: the course tree on the left, the recipe on the right in
// a header, a panel of results and eight tabs (classification, ingredients,
// method, photo, notes, utilities, complementary data, nutrition values).
//
// The form (Ricette.ui) holds every control of the window by its design
// name; a control array element is "<name>_<index>" (txt1_4 is txt1(4)) and
// the column a control shows is its "Tag" property. The class is split by
// concern over several files:
//   Ricette.cpp            window life: load, activation, splitter, closing,
//                          the main window's recipe commands, the photo zoom's
//                          return, the procedures other windows call
//   RicetteAlbero.cpp      the course tree and its filter
//   RicetteArchivio.cpp    loading a recipe into the controls, the save, the
//                          required-field check, the delete, opening by id,
//                          Applica and Annulla, the classification lists
//   RicetteCalcolo.cpp     the recipe calculation and what depends on it
//                          (Calcoli, Aggiorna, the percentage grid, the
//                          nutrition options)
//   RicetteSchede.cpp      the tab switch, the course and base kind, the
//                          keys of the lists, options and number boxes, the
//                          suggested wine, the flags of the translations
//   RicetteFoto.cpp        the photo browser and the method-text import
// The ingredient editing adds files of its own beside these.
//
// Pending edits and the tree follow the shared rule of the tree-plus-detail
// windows (services/AlberoDettaglio.h): a save goes to the recipe loaded.

#include "platform/widgets/KeyedTree.h"
#include "recipes/ArchivioRicette.h"
#include "recipes/RigheIngredienti.h"
#include "recipes/SchedaRicetta.h"
#include "services/Finestre.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

#include <memory>

namespace operazioni {
struct TestiRiga;
}

namespace Ui { class Ricette; }
namespace calcolo { struct Testata; }
namespace widgets { class CodedCombo; class KeyedList; class ListItem; }
class AlberoDettaglio;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class QFileSystemModel;
class QStringListModel;
class FiltroSchede;

// A photo decoded no larger than `massimo` (its proportions kept, turned as
// its camera says); a null image when the file is no picture, or no plain
// file (a pipe in its place is never waited on).
QImage LeggiFoto(const QString& percorso, const QSize& massimo);

class Ricette : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Ricette(QWidget* parent = nullptr);
    ~Ricette() override;

    // The generated form: every control by its design name.
    Ui::Ricette& ui() const { return *m_ui; }

    // ---- controls of the arrays, by index (nullptr for an index the form
    // does not have)
    QLineEdit* txt1(int i) const;
    QLineEdit* TxtPr(int i) const;
    QLabel* lblPnl(int i) const;
    QLabel* lbl100(int i) const;
    QLabel* pnl1(int i) const;
    QCheckBox* chk1(int i) const;
    QRadioButton* optBase(int i) const;
    QRadioButton* optDifficolta(int i) const;
    QRadioButton* optValori(int i) const;
    QPushButton* SSCommand1(int i) const;
    QPushButton* SSCommand2(int i) const;
    QPushButton* SSSuGiu(int i) const;
    QFrame* Frame1(int i) const;
    QLabel* Label3(int i) const;
    widgets::KeyedTree* TreeView1() const;
    widgets::KeyedList* ListView1() const;
    QListWidget* lstCodici() const;

    // The ingredient rows ListView1 and lstCodici show.
    RigheIngredienti& Righe() { return m_righe; }
    AlberoDettaglio& Albero() const { return *m_albero; }

    // ---- window state
    // "-1", or the id of the recipe loaded.
    QString RicettaSelezionata() const { return m_ricettaSelezionata; }
    // "" no recipe, "~INS~" a new recipe, "~UPD~" a recipe loaded.
    QString ModalitaRicetta() const { return m_modalitaRicetta; }
    QString ModalitaIngrediente() const { return m_modalitaIngrediente; }
    // The course node marked as the one worked in (null for none).
    widgets::TreeNode NodoPortataCorrente() const { return m_nodoPortataCorrente; }
    // Edits not yet stored (the enabled state of Applica).
    bool ModifichePendenti() const;
    // The last codes given to the main window's command groups.
    int TastoNuovoRic() const { return m_tastoNuovo; }
    int TastiCopiaEliminaRic() const { return m_tastiCopiaElimina; }
    int TastoEsportaRic() const { return m_tastoEsporta; }
    QTimer* TmrIns() const { return m_tmrIns; }

    // ---- the record store (RicetteArchivio.cpp)
    // Puts a record into the window: "" none, "~INS~" a new recipe, else a
    // recipe id. Saves nothing and asks nothing; Applica and Annulla end
    // disabled (Annulla enabled for a new recipe).
    void GestioneInput(const QString& chiave);
    // Validates and saves the recipe loaded (a new one for "~INS~", a copy
    // while G().ModalitaCopia is set); the tree follows and the recipe is
    // loaded again. True when stored.
    bool SaveRicetta();
    // The Applica button: the save; true when the edits are stored.
    bool cmdApplica_Click();
    // The Annulla button: drops the edits by loading the recipe again.
    void cmdAnnulla_Click();
    // Deletes the recipe loaded, after its checks and confirmation.
    void Delete();
    // Opens a recipe by id: pending edits first, as a node click does; an id
    // without a node changes nothing.
    void ApriRicetta(const QString& id);
    // The main window's New: pending edits first, then a new recipe with the
    // focus on its name.
    void Nuovo();
    // The main window's Copy (G().ModalitaCopia set around the call).
    void Copia();
    // A recipe handed over by the wizard whose save was then undone whole:
    // the tree read again without it, the window ready for a new recipe as
    // the wizard found it, nothing pending and nothing asked.
    void RicettaRitirata();
    // The classification lists.
    void CaricaComboCategorie();
    void CaricaComboPortate();
    void CaricaComboStagioni();
    void CaricaComboRegioni();

    // ---- the course tree (RicetteAlbero.cpp)
    void CaricaDati();
    // Puts the course filter on "Tutte" without rebuilding the tree (a
    // recipe handed over from outside must find its node whatever its
    // course).
    void FiltroTutte();
    void CaricaComboFiltroPortate();
    void EspandiNodi();
    void TreeView1_NodeClick(const widgets::TreeNode& nodo);

    // ---- the calculation (RicetteCalcolo.cpp)
    // Computes the recipe from its rows and boxes and shows the results;
    // `marca` "NO-PV" / "NO-PVKG" keeps a typed selling price.
    void Calcoli(const QString& marca = QString());
    // Fills the percentage grid from the ingredient rows.
    void CaricaGridIngPerc();
    // Re-prices the rows from current product prices, then Calcoli.
    void Aggiorna();
    // Shows the nutrition values per portion (0) or per 100 g (1).
    void optValori_Click(int indice);
    // Turns the shown quantities into kilograms ("D") or grams (other).
    void AggiornaRicettaVideo(const QString& modo);
    // Rounds the final weight to whole grams per portion.
    void CalcolaPesoPorzione();

    // ---- the ingredient list and its strip (RicetteIngredienti.cpp)
    void SpostaSuGiu(int nuovoIndice);
    void SSSuGiu_Click(int indice);
    void ListView1_ItemClick(const widgets::ListItem& item);
    void ListView1_GotFocus();
    void ListView1_Click();
    void ListView1_DblClick();
    void ListView1_ColumnClick(int colonna);
    void cboIng_DropDown();
    void cboIng_LostFocus();
    bool ProdottoStrisciaRisolto();
    // Whether adding a row of the product closes a circle of base recipes
    // with the loaded recipe: then the box naming the circle is shown.
    bool ChiudeCircolo(const QString& idProdotto);
    // The strip's quantity for a row of a product of that unit cost; a
    // refusal is shown, naming the box, and leaves the focus in it.
    operazioni::TestiRiga quantitaStriscia(const costing::UnitaRiga& unita, int um, double costoUnitario);
    // The row buttons: 0 Aggiungi, 1 Modifica, 2 Elimina, 3 Salva.
    void SSCommand2_Click(int indice);
    void SSCommand3_Click();
    // The header boxes' cross-recalculation on a key release.
    void txt1_KeyUp(int indice);
    // The rescale (Ricalcola of the utilities tab).
    void SSCommand5_Click();
    int PosizioneInserimento() const { return m_posizioneInserimento; }
    int RigaSelezionata() const { return m_rigaSelezionata; }

    // ---- the percentage grid (RicettePercentuali.cpp)
    void CalcolaTotPerc();
    void RicalcolaQuantitaiIngredienti();
    void ImpostaColonneGridIngredienti();

    // ---- window (Ricette.cpp)
    // Switches the main window's recipe items; switching on, they stay off
    // unless a recipe (or base-recipe group) node is selected. Returns
    // whether they came on.
    bool AbilitaMenu(bool abilita);
    void DimensionaControlli();
    // With no stored divider: the card gets the width it needs not to
    // scroll sideways, the tree keeps the rest (never under its minimum).
    void DivisoreIniziale();
    void SpostaDivisore();
    void ImpostaColonneIngredienti();

    // Marks an edit (enables Applica and Annulla) unless a record is being
    // loaded. The input handlers of every tab call it.
    void SegnaModifica();

    // ---- tabs, classification, suggested wine (RicetteSchede.cpp)
    // The tab switch; `lasciata` is the tab left.
    void SSTab1_Click(int lasciata);
    // The control that takes the focus on arriving at a tab (null for none).
    QWidget* ControlloFuocoScheda(int scheda) const;
    // The course chosen: the base-kind options live only for a base recipe.
    void cboPortata_Click();
    // The wine list, rebuilt at a drop-down after the text changed.
    void cboVino_DropDown();
    // Leaving the wine box: its text must be one product's exact
    // description (message 6 otherwise); altraFinestra: the focus went to
    // another window, nothing is checked.
    void cboVino_LostFocus(bool altraFinestra);
    bool RicaricaVini() const { return m_ricaricaVini; }

    // ---- photo and method import (RicetteFoto.cpp)
    // The entry of the file list with that name (letter case aside), -1.
    int SelezionaFile(const QString& nome) const;
    // The folder the file list shows (no trailing "/").
    QString CartellaFile() const { return m_cartellaFoto; }
    void Dir1_Change(const QString& cartella);
    void File1_Click();
    // 0 Associa, 1 Rimuovi, 2 Zoom.
    void SSCommand1_Click(int indice);
    // Appends a chosen text file to the method.
    void SSCommand4_Click();
    // The open dialog of the import (tests put their own): (parent, title,
    // folder, filter) -> the file chosen, "" when cancelled.
    static std::function<QString(QWidget*, const QString&, const QString&, const QString&)> DialogoApriFile;

    // The room that shows the recipe card whole (the detail panel's own hint
    // is only a part of what it scrolls through) and the tree's entries
    // whole.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    QSize misuraFoto() const;
    QString MessaggioConEtichetta(const QString& messaggio, const QString& controllo) const;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    class SchedeSuRighe* m_righeSchede = nullptr;
    bool m_pagineMisurate = false;
    QList<QLabel*> m_didascalieACapo;
    // Ricette.cpp
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void registraProcedure();
    void collegaModifiche();
    void didascalieValuta();
    void didascalieControvalore();
    // The heading's and results' captions that wrap ask for the width that
    // shows each on two lines at most, in the language and currency shown:
    // the card's least width counts them, so the tree beside it never
    // takes the room they read in.
    void misureDidascalie();
    // The captions of the card that wrap ask no height for their width:
    // each asks, as its least height, that of its lines at the width it
    // has now. The card's least height is then the room its controls
    // really need, and the scroll area gives it all the room it has
    // (scrolling only when that is less) instead of the preferred heights
    // of its lists and texts.
    void altezzaRighe(QLabel* didascalia);
    void altezzeRighe();
    // Every page of the tabs asks the widest page's width, measured afresh
    // (a hidden page's layouts keep old measures), so the card is as wide
    // on every page whatever order they are shown in. `tutte`: the page in
    // sight is measured afresh too (not while its layout is being settled).
    void misuraPagine(bool tutte);
    // The strip's quantity caption and the percentage grid's headings in the
    // current language.
    void didascaliaQuantita();
    void intestazioniPercentuali();
    void imgSplit_Moved();
    void Image2_MouseUp(Qt::MouseButton pulsante, const QPoint& pos);
    void TmrIns_Timer();
    void configuraTasti(int nuovo, int copiaElimina, int esporta);
    // The ingredient list, its editing, the calculation, the header's
    // cross-recalculation, the rescale and the percentages: their
    // connections and procedures (RicetteCalcolo.cpp).
    void collegaCalcolo();
    calcolo::Testata leggiTestata() const;
    void collegaIngredienti();
    void collegaPercentuali();
    void abilitaStriscia();
    void frecce(bool su, bool giu);
    void svuotaStriscia();
    void txtPerc_KeyUp();
    void riprezzaRighe(const QList<int>& righe);
    QLabel* Label1(int i) const;

    // RicetteAlbero.cpp
    void Combo1_Click();
    void TreeView1_Expand(const widgets::TreeNode& nodo, bool espanso, bool ricaricabile);
    void segnaPortata(const widgets::TreeNode& nodo, bool scelta);
    void mostraNodo(const QString& chiave);

    // RicetteArchivio.cpp
    void azzeraDisabilitato();
    void azzeraAbilitato();
    void mostraScheda(const SchedaRicetta& s);
    void mostraFoto(const FotoCaricata& foto);
    SchedaRicetta leggiScheda() const;
    bool ControllaCampiObbligatori();
    bool ControllaCaselleNumeriche(const SchedaRicetta& s);
    // The save refused while a row's cost or weight is beyond what a number
    // holds: nothing the calculation could not compute is stored.
    bool ControllaCalcolabile();
    QString DidascaliaTxt1(int indice) const;
    void mostraCasellaRifiutata(int scheda, const QString& controllo);
    void aggiornaAlberoDopoSalvataggio(const EsitoSalvataggio& esito, bool nuova, bool copia,
                                       const SchedaRicetta& s);
    void impostaEtichetteRiparametra();
    void abilitaPulsanti(bool applica, bool annulla);

    // RicetteSchede.cpp, RicetteFoto.cpp
    friend class FiltroSchede;
    void collegaSchede();
    void collegaFoto();
    void mostraCartellaFoto(bool presente);
    void selezionaFile(int indice);
    QString FileSelezionato() const;

    std::unique_ptr<Ui::Ricette> m_ui;
    // The event filters that reach into the window, ended first when it goes.
    QList<QPointer<QObject>> m_filtri;
    RigheIngredienti m_righe;
    VistaIngredienti* m_vista = nullptr;
    AlberoDettaglio* m_albero = nullptr;
    QTimer* m_tmrIns = nullptr;

    QString m_ricettaSelezionata = QStringLiteral("-1");
    QString m_modalitaRicetta;
    QString m_modalitaIngrediente = QStringLiteral("A");
    qint64 m_idCaricato = 0;                 // the recipe loaded (0 none)
    // The portion weight the final weight's rule wrote while the cook typed
    // the final weight (the final weight kept), empty when none: it is that
    // rule's own figure, not one the cook gave, so the next key of the same
    // final weight works it out again instead of turning it into portions.
    QString m_pesoPorzioneDalFinale;
    // The cook has typed or pasted into the à la carte price since the
    // recipe was shown: with the figure still the one typed, the price is
    // the cook's and stands beside a portion that costs nothing.
    bool m_prezzoPorzioneDigitato = false;
    SchedaRicetta m_caricata;                // what the loading read, for the save
    widgets::TreeNode m_nodoPortataCorrente;
    int m_tastoNuovo = 2;
    int m_tastiCopiaElimina = 4;
    int m_tastoEsporta = 8;
    bool m_primaAttivazione = true;
    int m_indiceFiltro = 0;                  // the course filter's item in force
    int m_posizioneInserimento = 0;          // where the ingredient editing adds a row
    bool m_inserisciInTesta = false;
    int m_rigaSelezionata = 0;               // the row captured by the last item click
    RigaIngrediente m_rigaCorrente;          // its copy, from which a moved row is rebuilt
    bool m_ricaricaIngredienti = false;      // the picker's list is stale
    QString m_testoRisolto;                  // the picker's text the product in lblIng was found for
    // unit of the product in the strip; before one is resolved, the
    // kilogram's (grams typed whole)
    costing::UnitaRiga m_unitaStriscia{QStringLiteral("010"), {}, {}};
    bool m_quantitaLorda = false;            // the strip's quantity is a gross weight
    int m_schedaCorrente = 0;                // the tab shown, for the switch
    bool m_ricaricaVini = false;             // the wine list is rebuilt at the next drop-down
    QFileSystemModel* m_modelloCartelle = nullptr;
    QStringListModel* m_modelloFile = nullptr;
    QString m_cartellaFoto;                  // the file list's folder
    QPixmap m_anteprima;                     // the photo previewed or associated, full size
    bool m_selezioneDaCodice = false;
    // The rows the last calculation could not cost (positions from 1).
    QList<int> m_righeFuoriScala;
    // The words of the products among them whose cost holds no number.
    QStringList m_nonLeggibili;
};
