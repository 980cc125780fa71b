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

#include "warehouse/ArchivioRettifiche.h"
#include "warehouse/FinestraRighe.h"

#include <memory>

namespace Ui { class Rettifiche; }
namespace widgets { class ListItem; }
class QKeyEvent;
class QLineEdit;

class Rettifiche : public FinestraRighe {
    Q_OBJECT
public:
    explicit Rettifiche(QWidget* parent = nullptr);
    ~Rettifiche() override;

    QString Modalita() const { return m_modalita; }
    qint64 IdRettifica() const { return m_idRettifica; }
    bool RigheBloccate() const { return m_righeBloccate; }
    // A stored adjustment is shown (what the sheet prints).
    bool RettificaMostrata() const { return m_mostrata; }

    // ---- procedures of the main window and of the other windows
    void Nuovo() override;
    // Opens a stored adjustment (search results): pending edits first.
    // False when it was not opened.
    bool ApriRettifiche(qint64 id);
    // Stores pending edits; true when nothing is left pending.
    bool Applica() override;
    // The sheet of the adjustment shown.
    void StampaScheda();

    // ---- the window's own procedures
    bool SalvaDati();
    void CaricaRettifiche(qint64 id);
    void CaricaRettificheEsistenti();
    void MenuStampa(bool on) override;
    void AbilitaForm();
    void DisabitaForm();
    void DisabilitaForm();
    void PulisciCampiForm();
    void PulisciCampiDettaglio();
    bool CampiObbligatoriDettagli();

    // ---- handlers
    void Command2_Click() override;
    void cmdApplica_Click() override;
    void cmdAnnulla_Click() override;
    void cmdAggiungiT_Click() override;
    void cmdModificaT_Click() override;
    void cmdEliminaT_Click() override;
    void cmdAnnullaT_Click() override;
    void cmdApplicaR_Click();
    void cmdAnnullaR_Click();
    void ListView1_ItemClick();

    Ui::Rettifiche* controlli() const { return ui.get(); }

protected:
    bool salvaInSospeso() override { return SalvaDati(); }
    void completaProdotto(const ProdottoMagazzino& p, bool altroProdotto) override;
    void segnaModifica() override;
    bool FiltraTasto(QLineEdit* box, int indice, QKeyEvent* e) override;
    void txt1_LostFocus(int i) override;
    void chiusa() override;
    void Form_Activate() override;

private:
    // Columns of the line list, from 0: product, barcode, stock, unit,
    // counted stock; hidden: the product of a stored line, the product of a
    // typed line, nothing.
    enum Colonna { cProdotto = 0, cBarre, cGiacenza, cUnita, cNuova, cIdCaricato, cIdDigitato, cVuota };

    void Form_Load();
    void Intestazione();
    void collega();
    void mostraRifiuto(const EsitoRettifica& e);
    void scriviRiga(const widgets::ListItem& item, const RigaRettifica& r, bool digitata);
    // The line the detail boxes describe.
    RigaRettifica rigaDaCampi() const;
    // A line written, removed or given up: its boxes emptied, the focus on
    // the product, the line's buttons off.
    void rigaChiusa();
    void bloccaTutto();

    std::unique_ptr<Ui::Rettifiche> ui;
    ArchivioRettifiche m_rettifiche;
    QString m_modalita;
    qint64 m_idRettifica = 0;
    bool m_righeBloccate = false;
    bool m_mostrata = false;
};
