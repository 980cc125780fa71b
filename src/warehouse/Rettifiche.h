#pragma once
// The inventory adjustment window "Rettifiche Inventario": a header
// (number, date, responsible person) and the lines of a stock count, each a
// product with the stock the archive holds and the stock counted. Applica
// stores the count as a new adjustment (ArchivioRettifiche.h); a stored
// adjustment is shown read-only and printed, never changed. The panel of the
// stored adjustments opens one.
//
// States: closed (nothing to type until New), a new adjustment (Modalita
// "A"), a stored one shown (Modalita "M", only after a save that went
// through or when one is opened). A refused or failed save keeps the lines
// editable; opening another adjustment or closing with pending edits asks
// first, and "Yes" with a failing save stays.

#include "services/Finestre.h"
#include "warehouse/ArchivioRettifiche.h"
#include "warehouse/Documenti.h"

#include <memory>

namespace Ui { class Rettifiche; }
namespace widgets { class ListItem; }
class QCloseEvent;
class QKeyEvent;
class QLineEdit;

class Rettifiche : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Rettifiche(QWidget* parent = nullptr);
    ~Rettifiche() override;

    QString Modalita() const { return m_modalita; }
    qint32 IdRettifica() const { return m_idRettifica; }
    bool RigheBloccate() const { return m_righeBloccate; }
    bool InSospeso() const;
    // A stored adjustment is shown (what the sheet prints).
    bool RettificaMostrata() const { return m_mostrata; }

    // ---- procedures of the main window and of the other windows
    void Nuovo();
    // Opens a stored adjustment (search results): pending edits first.
    // False when it was not opened.
    bool ApriRettifiche(qint32 id);
    // Stores pending edits; true when nothing is left pending.
    bool Applica();
    // The sheet of the adjustment shown.
    void StampaScheda();

    // ---- the window's own procedures
    bool SalvaDati();
    void CaricaRettifiche(qint32 id);
    void CaricaRettificheEsistenti();
    void MenuStampa(bool on);
    void AbilitaForm();
    void DisabitaForm();
    void DisabilitaForm();
    void PulisciCampiForm();
    void PulisciCampiDettaglio();
    bool CampiObbligatoriDettagli();

    // ---- handlers
    void Command1_Click();
    void Command2_Click();
    void cmdApplica_Click();
    void cmdAnnulla_Click();
    void cmdAggiungiT_Click();
    void cmdModificaT_Click();
    void cmdEliminaT_Click();
    void cmdAnnullaT_Click();
    void cmdApplicaR_Click();
    void cmdAnnullaR_Click();
    void ListView1_ItemClick();

    Ui::Rettifiche* controlli() const { return ui.get(); }
    QLineEdit* txt1(int i) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void Intestazione();
    void collega();
    void segnaModifica();
    void segnaModificaRiga();
    bool lasciaRettifica();
    void mostraRifiuto(const EsitoRettifica& e);
    void scriviRiga(const widgets::ListItem& item, const RigaRettifica& r, bool digitata);
    // The line the detail boxes describe.
    RigaRettifica rigaDaCampi() const;
    bool risolviProdotto();
    void riempiDaProdotto(const ProdottoMagazzino& p);
    void mostraProdotto(qint32 id);
    void cboProdotto_DropDown();
    void cboProdotto_Click();
    void cboProdotto_LostFocus();
    void cboResponsabile_DropDown();
    void cboResponsabile_LostFocus();
    void txt1_LostFocus(int i);
    bool FiltraTasto(QLineEdit* box, int indice, QKeyEvent* e);
    void fuoco(QWidget* w);
    void bloccaTutto();

    std::unique_ptr<Ui::Rettifiche> ui;
    ArchivioRettifiche m_archivio;
    ArchivioCarico m_prodotti;
    QString m_modalita;
    qint32 m_idRettifica = 0;
    bool m_righeBloccate = false;
    bool m_mostrata = false;
};
