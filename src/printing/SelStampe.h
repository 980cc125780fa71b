#pragma once
// The list print dialog: the complete and the summary recipe lists, the menu
// list and the quote list, each narrowed by the filters of its frame. A
// non-modal MDI child with one instance; the opening commands set the family
// and the list (G().TipoStampa, G().SottoTipoStampa) and show it through
// Mostra(). Stampa prints the list from the archive folder with the formula
// of the filters set (none: the whole list); the dialog stays open.

#include "ui_SelStampe.h"

#include "printing/FormuleElenchi.h"
#include "printing/InputElenchi.h"
#include "services/Finestre.h"

class QLineEdit;

class SelStampe : public FinestraLavoro, public Ui::SelStampe {
    Q_OBJECT
public:
    explicit SelStampe(QWidget* parent = nullptr);
    ~SelStampe() override;

    // The opening contract once the window is shown: caption = message
    // entry `entrataTitolo`, frame `frame` (0 recipes, 1 menus, 2 quotes)
    // visible and the two others hidden, then the focus on `fuoco` when one
    // is given. The selections stay as they were.
    void Mostra(int entrataTitolo, int frame, QWidget* fuoco = nullptr);

    // The filters of the three frames as they stand.
    elenchi::FiltriSelStampe Filtri() const;

    void cmbStampa_Click();
    void cmbAnnulla_Click();
    void cmbImposta_Click();

    // The lookup loaders (each empties its combo; a failure shows the
    // standard error box and leaves that combo empty).
    void CaricaComboCategorie();
    void CaricaComboPortate();
    void CaricaComboStagioni();
    void CaricaComboRegioni();
    void CaricaComboTipoMenu();
    void CaricaComboTipoMenuPrev();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    DateElenco m_date;
};
