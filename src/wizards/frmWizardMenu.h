#pragma once
// The menu wizard: a modal dialog that makes a new menu over seventeen pages
// shown one at a time (page 0 the description, type and weights; page 1 the
// covers, VAT rate and food-cost percentage; pages 2 to 16 one course each,
// an available list above and a chosen list below with two arrows between
// them). Fine saves the menu (SalvaWizardMenu.h) and hands it to the menu
// editor; only Annulla and Fine end it. The lists come from
// ListeWizardMenu.h.

#include "wizards/ListeWizardMenu.h"
#include "wizards/SalvaWizardMenu.h"

#include <QDialog>
#include <QIcon>

#include <array>
#include <memory>

namespace Ui { class frmWizardMenu; }
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class RegistraFinestra;

class frmWizardMenu : public QDialog {
    Q_OBJECT
public:
    explicit frmWizardMenu(QWidget* parent = nullptr);
    ~frmWizardMenu() override;

    // A wizard whose lists could not be read (the box "#001" was shown)
    // does not open.
    bool Caricato() const { return m_caricato; }
    int exec() override;
    void open() override;
    // Esc and the close box end nothing: only Annulla and Fine close it.
    void reject() override;

    // ---- the load
    void allargaPerNomi();
    void CaricaComboTipoMenu();
    void CaricaListaAperitivi();
    void CaricaListaAntipasti();
    void CaricaListaPrimiPiatti();
    void CaricaListaPiattiMezzo();
    void CaricaListaSecondidiPesce();
    void CaricaListaSecondidiCarne();
    void CaricaListaContorni();
    void CaricaListaFormaggi();
    void CaricaListaPane();
    void CaricaListaFrutta();
    void CaricaListaDessert();
    void CaricaListaVini();
    void CaricaListaBevande();
    void CaricaListaCaffe();
    void CaricaListaLiquori();
    void CaricaListaGruppi();

    // ---- pages and buttons
    // The step check of the header pages: step 0 page 0, step 1 page 1;
    // any other step does nothing.
    void ControllaPasso(int passo);
    void cmdAvanti_Click();
    void cmdIndietro_Click();
    void cmdAnnulla_Click();
    void cmdFine_Click();
    // Moves the selected item of one list of a course into the other (the
    // arrows' numbers: up 0, 2, 5, 7 ... 29, down 1, 3, 4, 6 ... 28).
    void SSSuGiu_Click(int indice);
    // A double click on list `elemento` (0 available, 1 chosen) of course `corso`.
    void lst_DblClick(int corso, int elemento);

    // The page shown (the visible page container), -1 for none.
    int PaginaCorrente() const;
    QListWidget* Lista(int corso, int elemento) const { return m_liste[corso][elemento]; }
    QPushButton* Freccia(int indice) const { return m_frecce[indice]; }
    // What the pages hold, as the save takes it.
    wizards::DatiWizardMenu Dati() const;
    std::array<QStringList, wizards::kCorsi> Scelti() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Form_Load();
    void caricaCorso(int corso);
    void mostraPagina(int pagina);
    void impostaCaption(int pagina);
    void coloreFacciaBottone(QPushButton* b);
    bool caselleAccettate(int da, int a);
    void chiudi(int esito);
    void consegnaAlMenu(qint64 id);

    std::unique_ptr<Ui::frmWizardMenu> ui;
    std::unique_ptr<RegistraFinestra> m_registrazione;
    std::array<QFrame*, wizards::kPagine> m_frame{};
    std::array<std::array<QListWidget*, 2>, wizards::kCorsi> m_liste{};
    std::array<QPushButton*, 2 * wizards::kCorsi> m_frecce{};
    QRadioButton* m_optGram[3] = {};
    QIcon m_imgUp, m_imgDown, m_imgUpGialla, m_imgDownGialla;
    bool m_caricato = false;
    bool m_puoChiudere = false;
    bool m_primaAttivazione = true;
};
