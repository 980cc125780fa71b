#pragma once
// The product list print dialog: the products in the archive ("A"), in stock
// ("G") and moved in the warehouse ("M"), narrowed by type and subtype and,
// for the moved products, an expiry limit and the under-minimum check. A
// non-modal MDI child with one instance; the opening commands set its mode
// (setTestMenu). While it is open only the product-list command of its mode
// is enabled; closing it enables all three.

#include "ui_StampeProd.h"

#include "printing/FormuleElenchi.h"
#include "printing/InputElenchi.h"
#include "services/Finestre.h"

class StampeProd : public FinestraLavoro, public Ui::StampeProd {
    Q_OBJECT
public:
    explicit StampeProd(QWidget* parent = nullptr);
    ~StampeProd() override;

    // Stores the mode and applies it: the date box, its label and the
    // Sottoscorta check shown only in "M", the caption (entries 404 to 406),
    // the three product-list commands. Another value is stored and changes
    // nothing else; Stampa then prints nothing. Reading gives nothing.
    void setTestMenu(const QString& modo);
    QString TestMenu() const { return QString(); }

    elenchi::FiltriProdotti Filtri() const;

    void cmbStampa_Click();
    void cmbAnnulla_Click();
    void cmbImposta_Click();

    // The type list (type 300 never offered) and the subtype list of the
    // selected type (empty with no type). A failure shows the standard
    // error box and leaves the combo empty.
    void CaricaComboTipo();
    void CaricaComboSottoTipo();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_modo;
    DateElenco m_date;
};
