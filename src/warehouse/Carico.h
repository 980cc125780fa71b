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

#include "services/Finestre.h"
#include "lists/CreaLista.h"
#include "warehouse/Documenti.h"

#include <QPointer>
#include <QVariantList>

#include <memory>

namespace Ui { class Carico; }
namespace widgets { class ListItem; }
class QCloseEvent;
class QKeyEvent;
class QLineEdit;
class QLabel;
class QRadioButton;

class Carico : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Carico(QWidget* parent = nullptr);
    ~Carico() override;

    // ---- state read by others
    qint32 IdCarico() const { return m_idCarico; }
    QString Modalita() const { return m_modalita; }
    qint32 IdCaricoCorrente() const { return m_idCaricoCorrente; }
    // A stored document is shown (what Delete and the card prints act on).
    bool DocumentoMostrato() const { return m_mostrato; }
    bool InSospeso() const;
    bool TipoCarico() const;       // the receipt option is chosen

    // ---- procedures of the main window's commands
    void Nuovo();                  // File > Nuovo, and the window's own New button
    void Elimina();                // Modifica > Elimina
    // Opens a stored document (search results, context menu): pending edits
    // first, then as the picker opens one. False when it was not opened.
    bool ApriCaricoScarico(qint32 id);
    // Saves pending edits; true when nothing is left pending.
    bool Applica();
    // The card print of the document shown (receipt or issue card); pending
    // edits are saved first, nothing is printed when that fails.
    void StampaScheda();

    // Lines handed over by the issue list's "Crea lista" (also through the
    // procedure proc::AggiungiRigheScarico, lists/CreaLista.h). Each gets the checks of
    // a typed line: a quantity that is no number, or a product no longer in
    // the archive, leaves its line out and is named in one message; quantity
    // 0 gives no line. The number of lines added.
    int AggiungiRigheScarico(const QVector<lists::RigaDocumento>& righe);

    // ---- the window's own procedures
    bool SalvaDati(const QString& modo);
    void Carica(qint32 id);
    void CaricaMovimenti(qint32 id);
    void MenuStampa(bool on);
    void AbilitaForm();
    void DisabilitaForm();
    void PulisciCampiForm();
    void PulisciCampiCarico();
    void PulisciCampiDettaglio();
    void DisabilitaPulsantiCarico();
    bool CampiObbligatoriDettagli();
    void CalcolaQta();
    void VisualizzaDatiMovimenti();

    // ---- handlers (public for the tests that press the buttons' logic)
    void Command1_Click();
    void Command2_Click();
    void cmdApplica_Click();
    void cmdAnnulla_Click();
    void cmdMenu_Click();
    void cmdAggiungiT_Click();
    void cmdModificaT_Click();
    void cmdEliminaT_Click();
    void cmdAnnullaT_Click();

    Ui::Carico* controlli() const { return ui.get(); }
    QLineEdit* txt1(int i) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void Intestazione();
    void ImpostaColonne();
    void collegaControlli();
    void scegliTipo(bool carico);
    void segnaModifica();
    void segnaModificaRiga();
    // Pending edits before the window shows another document: question 125;
    // Yes saves (false when the save fails: stay), No drops, Cancel stays.
    bool lasciaDocumento();
    void apriDocumento(qint32 id);
    DocumentoCarico documentoMostrato() const;
    void mostraRifiuto(const EsitoCarico& e);
    void aggiungiRiga(const RigaMovimento& r);
    void scriviRiga(const widgets::ListItem& item, const RigaMovimento& r);
    RigaMovimento rigaDaCampi() const;
    void ricalcolaTotale();
    // The product of the line being entered.
    void mostraProdotto(qint32 id);
    void riempiDaProdotto(const ProdottoMagazzino& p);
    bool risolviProdotto();
    void cboProdotto_Click();
    void cboProdotto_DropDown();
    void cboProdotto_LostFocus();
    void comboCodici_LostFocus(int quale);
    void comboCodici_DropDown(int quale);
    void txt1_LostFocus(int i);
    bool FiltraTasto(QLineEdit* box, int indice, QKeyEvent* e);
    void ListView1_ItemClick();
    void ListView1_ColumnClick(int colonna);
    void fuoco(QWidget* w);
    // One refusal at a time: a box refused when left shows its message and
    // gets the focus back; leaving another box on the way there refuses
    // nothing (two boxes refusing in turn would bounce the focus for ever).
    void rifiuta(QWidget* box, const QString& messaggio);
    bool rifiutoAltrove(const QObject* box) const { return m_rifiutato && m_rifiutato.data() != box; }

    std::unique_ptr<Ui::Carico> ui;
    ArchivioCarico m_archivio;
    qint32 m_idCarico = 0;
    qint32 m_idCaricoCorrente = 0;
    QString m_modalita;
    bool m_mostrato = false;
    bool m_inChiusura = false;
    QPointer<QWidget> m_rifiutato;
};
