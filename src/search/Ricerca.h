#pragma once
// The advanced search window (key and settings section RICERCA): one tab of
// filters an archive (products, recipes, menus, quotes, suppliers, stock
// receipts and issues, inventory adjustments, address book) and the result
// list, sharing one place: Apply shows the list, New search the filters
// again. Closing only hides the window; filters, results and view last until
// the program ends.
//
// Apply builds the current tab's statement (QueryRicerca.h) and lists it, or,
// for products and recipes while the menu editor is open, not minimised and
// its pick list takes entries, hands it to the menu editor's pick list. The
// window keeps its own copy of the statement it listed, so a refresh lists
// its own search whatever the menu editor wrote since.

#include "costing/RicetteNonPrezzabili.h"
#include "search/FiltriRicerca.h"
#include "services/Finestre.h"

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"

#include <QVariantList>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace dao { class Recordset; }

namespace search {

class ErroreFiltro;

class Ricerca : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Ricerca(QWidget* parent = nullptr);
    ~Ricerca() override;

    // ---- public procedures
    // Lists the window's search (none yet: nothing changes); the status line
    // tells the count unless annuncia is false (a refresh).
    void CaricaLista(bool annuncia = true);
    void RimuoviColonne();
    void CreaColonneProdotti();
    void CreaColonneRicette();
    void CreaColonneMenu();
    void CreaColonnePreventivi();
    void CreaColonneFornitori();
    void CreaColonneCarico();
    void CreaColonneScarico();
    void CreaColonneRettifiche();
    void CreaColonneRubrica();
    // Empties the coded list and fills it from the table: the "all" row
    // (code "*") and one entry a row; nothing chosen afterwards.
    void CaricaCombo(const QString& tabella, widgets::CodedCombo* lista);

    // ---- commands
    void cmdApplica_Click();
    void CmdNuovaRic_Click();
    void cmdStampa_Click();
    void SSTab1_Click(int scheda);
    void Option1_Click();
    // A click or double click on a row: on the recipe tab the open recipe
    // viewer shows that recipe.
    void lstRicette_Click();

    // ---- the filters as the builders read them
    FiltriProdotti filtriProdotti() const;
    FiltriRicette filtriRicette() const;
    FiltriMenu filtriMenu() const;
    FiltriPreventivi filtriPreventivi() const;
    FiltriFornitori filtriFornitori() const;
    FiltriMovimenti filtriMovimenti() const;
    FiltriRettifiche filtriRettifiche() const;
    FiltriRubrica filtriRubrica() const;

    // The search the list shows (after the last Apply that listed).
    QString sqlLista() const { return m_sql; }
    QString entitaLista() const { return m_entita; }
    // The selected result's recipe id ("-1" unless a recipe row of the
    // recipe list is selected).
    QString RicettaSelezionata() const;

    // The controls, for the window's tests and the main window's readers.
    QTabWidget* SSTab1 = nullptr;
    QFrame* pnlLista = nullptr;
    widgets::KeyedList* lstRicette = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdApplica = nullptr;
    QPushButton* CmdNuovaRic = nullptr;
    QRadioButton* Option1[2] = {};
    QFrame* Frame1[8] = {};
    // A filter control by its object name ("txtKcalR", "Text1_2").
    template <class T>
    T* campo(const QString& nome) const { return findChild<T*>(nome); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Room for the tallest page of filters, so none scrolls at the first size.
    QSize sizeHint() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void costruisci();
    void Form_Activate();
    void Form_Deactivate();
    void DidascaliaImporti();
    void regolaStampaEsporta();
    void fuocoPrimoCampo(int scheda);
    void apriListaProdotti(widgets::CodedCombo* lista);
    bool consegnaAlMenu() const;
    void mostraRifiuto(const ErroreFiltro& e);
    void riempiRiga(dao::Recordset& rs);

    QStackedWidget* m_vista = nullptr;
    QString m_sql;                 // the window's own search
    QVariantList m_parametri;
    QString m_entita;
    QStringList m_titoliColonne;          // the result list's headings, as designed (Italian)
    bool m_inCarica = false;
    // The first recipe listed whose cost would leave a product out, for the
    // status line once the list is filled.
    std::optional<costing::ProdottoEscluso> m_escluso;
};

} // namespace search
