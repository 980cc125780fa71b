#pragma once
// The product window: the tree of the products by type and subtype on the
// left, the product's card on the right (general data and prices, stock
// data, movements, notes, nutrition values), with Applica and Annulla.
//
// The tree-plus-detail rule is the shared AlberoDettaglio's: pending edits
// are saved into the product the card shows before another is loaded, a
// refused or failed save keeps the user on that product, and opening or
// closing a node never drops edits. The card's checks and its save, delete
// and stock recompute are the plain procedures of ArchivioProdotti.h.

#include "products/ArchivioProdotti.h"
#include "services/Finestre.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace Ui { class Prodotti; }
namespace widgets { class TreeNode; class ListItem; }
namespace divisore { struct Regola; }
class AlberoDettaglio;
class QLineEdit;
class QTimer;

class Prodotti : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Prodotti(QWidget* parent = nullptr);
    ~Prodotti() override;

    // The room the card asks for, and the tree's for every entry it holds.
    QSize sizeHint() const override;

    // ---- public procedures
    // "" empties and disables the card, "~INS~" prepares a new product,
    // anything else loads the product of that id.
    void GestioneInput(const QString& chiave);
    // Re-reads the price of the product shown when it is product `chiave`.
    void Aggiorna(const QString& chiave);
    // Selects and loads a product, after handling pending edits as a click.
    void ApriProdotto(const QString& id);
    // The main window's New: pending edits first, then a new product.
    void Nuovo();
    // Saves the card into the product it shows (a copy with the program's
    // copy mode on); true when stored.
    bool SaveProdotto();
    // Deletes the product the card shows (asks first).
    void Delete();
    bool cmdApplica_Click();
    void cmdAnnulla_Click();
    void MenuStampa(bool attivo);

    // Rebuilds the tree from the archive (the type filter's choice).
    void CaricaAlbero();

    // ---- state, for the windows that plug in and for tests
    QString ModoScheda() const { return m_modoScheda; }
    QString IdCaricato() const { return m_idCaricato; }
    bool AzzeraGiacenza() const { return m_azzeraGiacenza; }
    AlberoDettaglio* Albero() const { return m_albero; }
    // The card as its controls hold it.
    products::SchedaProdotto LeggiControlli() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // ---- tree
    void CaricaFiltroTipi();
    void ChiudiNodi();
    void TreeView1_NodeClick(const widgets::TreeNode& nodo);
    void TreeView1_Expand(const widgets::TreeNode& nodo, bool espanso, bool ricaricabile);
    void impostaNodoTipo(const QString& chiave);
    void aggiornaAlbero(const products::EsitoSalvataggio& e, const products::SchedaProdotto& s, bool copia,
                        bool inserimento);
    QString aggiungiGruppi(const products::SchedaProdotto& s);
    void configura(int nuovo, int copiaElimina);

    // ---- card
    void CaricaTipi();
    void CaricaUnitaAcquisto();
    void CaricaUnitaRicetta();
    void CaricaSottoTipi();
    void CaricaUnitamisura();
    void CaricaUnitamisurainput();
    void cboUmAcq_Click();
    void DidascaliaCosto();
    void DidascalieValuta();
    void spiegaPrezzo();
    void cboUM_Click();
    // The reference-weight box open or locked for the type, unit and
    // contained quantity shown.
    void ImpostaRiferimento();
    void segnaModifica();
    void txt1_Change(int indice);
    void txt1_LostFocus(int indice);
    // The price partners leaving box `indice` works out (into `c`); the
    // refusal of the first one beyond its box, nullopt when all fit.
    std::optional<QString> PartnerPrezzo(int indice, products::CasellePrezzo& c) const;
    // Whether box `indice` is a price box holding a figure its partners can
    // be worked out from.
    bool PrezzoLeggibile(int indice) const;
    bool txt1_KeyPress(int indice, QKeyEvent* k);
    void apri(QWidget* w, bool aperto);
    void mostraScheda(const products::SchedaProdotto& s);

    // ---- stock tab
    void Intestazione();
    void LarghezzaMovimenti();
    // The least width of the movements' supplier column.
    int MinimoFornitore() const;
    // The width a supplier's name is given whole (its first forty
    // characters), and what that takes beyond the column's least: the
    // window asks for it from its opening.
    int LarghezzaFornitore() const;
    int AllargamentoFornitore() const;
    // The divider placed again once the events now pending have run.
    void DivisoreDifferito();
    void CaricaComboFornitori();
    void CaricaMovimenti(const QList<products::RigaMovimento>& righe);
    void aggiungiRiga(const products::RigaMovimento& r);
    void ListView1_ItemClick(const widgets::ListItem& riga);
    void VisualizzaDatiMovimenti(const widgets::ListItem& riga);
    void PulisciCampiMovimenti();
    void bottoniMovimento(bool aggiungi, bool modifica);
    // A movement added, changed, removed or given up: its boxes emptied, the
    // focus on the supplier, its buttons off; a change leaves the product's
    // edits pending.
    void movimentoChiuso(bool cambiato);
    void cmdAggiungiT_Click();
    void cmdModificaT_Click();
    // The movement entry's quantity and cost: checked by their number boxes
    // (false, with the refusal shown), and each figure as the line shows it.
    bool cifreMovimento();
    QString cifraMovimento(int indice, const QString& formato) const;
    void cmdEliminaT_Click();
    void cmdAnnullaT_Click();
    void Command1_Click();
    void Command2_Click();

    void TmrIns_Timer();

    std::unique_ptr<Ui::Prodotti> ui;
    QLineEdit* m_txt1[products::kNumeroCaselle] = {};
    AlberoDettaglio* m_albero = nullptr;
    QTimer* m_tmrIns = nullptr;
    QTimer* m_tmrSplit = nullptr;
    QString m_modoScheda;
    QString m_idCaricato;            // the product the card shows, "" for none or new
    QString m_nodoTipo;              // key of the current classification node, "" none
    int m_indiceFiltro = -1;         // the type filter the tree was loaded with
    bool m_azzeraGiacenza = false;
    bool m_venditaModificata = false;
    bool m_acquistoModificato = false;
    QSet<int> m_digitate;          // boxes typed into since they were last left
    bool m_primaAttivazione = true;
    // The user moved the divider in this window: sizes are his from then on.
    bool m_divisoreMosso = false;
    bool m_divisoreDifferito = false;
    // The divider's first sizes: the stored one (or its entries' width) for
    // the tree, never under the width its rows can be used at.
    void DivisoreIniziale();
    divisore::Regola RegolaDivisore() const;
    void AdattaAlbero();
    void MisuraPagine();
    // Every number box wide enough to show whole the widest figure its
    // column's rule admits, whatever width the tree takes.
    void CifreIntere();
    int m_codiceNuovo = 2;
    int m_codiceCopiaElimina = 4;
    int m_codiceEsporta = 8;
    int m_lunghezze[products::kNumeroCaselle] = {};   // max lengths from the column types
};
