#pragma once
// The stock document window "Gestione Magazzino": one window for receipts
// (goods taken in from a supplier) and issues (goods handed to a responsible
// person). A header, a line entry, the list of the lines and the buttons to
// save, cancel, open a stored document through the picker and fill the lines
// from menus. Saving, deleting and reading go through the store
// (Documenti.h); the window reads its controls, calls it and shows the
// outcome.
//
// States: idle (nothing shown, input off), a new document (Modalita "A"), a
// stored document (Modalita "M"); pending edits enable Applica and Annulla.
// A save goes to the document shown; a refused or failed save keeps the user
// on it with the edits; opening another document (picker, New, by id) first
// asks about pending edits, and "Yes" with a failing save stays; closing with
// "Yes" and a failing save keeps the window open.

#include "lists/CreaLista.h"
#include "warehouse/FinestraRighe.h"

#include <QVariantList>

#include <memory>

namespace Ui { class Carico; }
namespace widgets { class ListItem; }
class QKeyEvent;
class QLineEdit;
class QRadioButton;

class Carico : public FinestraRighe {
    Q_OBJECT
public:
    explicit Carico(QWidget* parent = nullptr);
    ~Carico() override;

    // ---- state read by others
    qint64 IdCarico() const { return m_idCarico; }
    QString Modalita() const { return m_modalita; }
    qint64 IdCaricoCorrente() const { return m_idCaricoCorrente; }
    // A stored document is shown (what Delete and the card prints act on).
    bool DocumentoMostrato() const { return m_mostrato; }
    bool TipoCarico() const;       // the receipt option is chosen

    // ---- procedures of the main window's commands
    void Nuovo() override;                  // File > Nuovo, and the window's own New button
    void Elimina();                // Modifica > Elimina
    // Opens a stored document (search results, context menu): pending edits
    // first, then as the picker opens one. False when it was not opened.
    bool ApriCaricoScarico(qint64 id);
    // Saves pending edits; true when nothing is left pending.
    bool Applica() override;
    // The card print of the document shown (receipt or issue card); pending
    // edits are saved first, nothing is printed when that fails.
    void StampaScheda();

    // Lines handed over by the issue list's "Crea lista" (also through the
    // procedure proc::AggiungiRigheScarico, lists/CreaLista.h). Each gets the checks of
    // a typed line: a quantity that is no number, or a product no longer in
    // the archive, leaves its line out and is named in one message; quantity
    // 0 gives no line. A receipt's line takes its costs from its product's
    // price as a typed line does; one whose total no price gives is added,
    // named in the words of a typed line without its total, and the save
    // takes it only once its total is written. The number of lines added.
    int AggiungiRigheScarico(const QVector<lists::RigaDocumento>& righe);

    // ---- the window's own procedures
    bool SalvaDati(const QString& modo);
    void Carica(qint64 id);
    void CaricaMovimenti(qint64 id);
    void MenuStampa(bool on) override;
    void AbilitaForm();
    void DisabilitaForm();
    void PulisciCampiForm();
    void PulisciCampiCarico();
    void PulisciCampiDettaglio();
    void DisabilitaPulsantiCarico();
    bool CampiObbligatoriDettagli();
    void CalcolaQta();
    // The figure line box `indice` reads when it is there and above 0;
    // nothing for an empty box, a 0 or a text that is no figure.
    std::optional<double> cifraPresente(int indice) const;
    // The refusal of the line's total, quantity times unit cost, when the
    // total box cannot hold it; nothing when it can or there is none.
    std::optional<QString> rifiutoTotale() const;
    // That refusal shown, the focus put in `lasciata`; true when none.
    bool totaleAccettato(QLineEdit* lasciata);
    void VisualizzaDatiMovimenti();

    // ---- handlers (public for the tests that press the buttons' logic)
    void Command2_Click() override;
    void cmdApplica_Click() override;
    void cmdAnnulla_Click() override;
    void cmdMenu_Click();
    void cmdAggiungiT_Click() override;
    void cmdModificaT_Click() override;
    void cmdEliminaT_Click() override;
    void cmdAnnullaT_Click() override;

    Ui::Carico* controlli() const { return ui.get(); }

protected:
    void dopoTraduzione() override;
    bool salvaInSospeso() override;
    void completaProdotto(const ProdottoMagazzino& p, bool altroProdotto) override;
    void segnaModifica() override;
    bool FiltraTasto(QLineEdit* box, int indice, QKeyEvent* e) override;
    void txt1_LostFocus(int i) override;
    void chiusa() override;
    void Form_Activate() override;

private:
    // Columns of the line list, from 0: the product, its barcode, quantity,
    // unit, unit cost, line total, expiry, and hidden the product id, the
    // movement id (empty for a line not stored yet) and what issues used of a
    // receipt line.
    enum Colonna { cProdotto = 0, cBarre, cQuantita, cUnita, cCostoUnitario, cCostoTotale, cScadenza,
                   cIdProdotto, cIdMovimento, cUsata };

    void Form_Load();
    void Intestazione();
    // The captions the window writes itself (the currency beside the costs,
    // the supplier or responsible person): again after a change of language.
    void didascalie();
    void collegaControlli();
    void scegliTipo(bool carico);
    void apriDocumento(qint64 id);
    DocumentoCarico documentoMostrato() const;
    void mostraRifiuto(const EsitoCarico& e);
    // Every line of a receipt not stored yet holds its total; otherwise the
    // first one without it is named and shown, and false.
    bool righeConTotale(const DocumentoCarico& d);
    void aggiungiRiga(const RigaMovimento& r);
    void scriviRiga(const widgets::ListItem& item, const RigaMovimento& r);
    RigaMovimento rigaDaCampi() const;
    void ricalcolaTotale();
    void ListView1_ItemClick();
    void ListView1_ColumnClick(int colonna);

    std::unique_ptr<Ui::Carico> ui;
    qint64 m_idCarico = 0;
    qint64 m_idCaricoCorrente = 0;
    QString m_modalita;
    bool m_mostrato = false;
    QString m_divisa;               // the currency the cost captions carry
};
