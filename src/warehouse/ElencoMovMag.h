#pragma once
// The movement list window: prints the stock movements bought in a period,
// of every product or of the one product the typed text names.

#include "services/Finestre.h"

#include <memory>

namespace Ui { class ElencoMovMag; }
class CampiPeriodo;

class ElencoMovMag : public FinestraLavoro {
    Q_OBJECT
public:
    explicit ElencoMovMag(QWidget* parent = nullptr);
    ~ElencoMovMag() override;

    void cboProdotti_DropDown();
    // Resolves the typed text to one product (its id in lblIdProdotto);
    // none or several: message 006 and the focus back.
    bool cboProdotti_LostFocus();
    void cmdConferma_Click();
    void cmdAnnulla_Click();

    Ui::ElencoMovMag* controlli() const { return ui.get(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::ElencoMovMag> ui;
    CampiPeriodo* m_periodo = nullptr;
};
