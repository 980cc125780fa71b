#pragma once
// The recipe wizard: a modal dialog that leads the user through a new
// recipe in five pages (name and portions, classification, ingredients,
// method, photo), stores it in one transaction and hands it to the recipe
// editor, which computes it and stores it again as one of its own.
//
// The pages are the frames frame_0 .. frame_4 stacked at one place; the
// visible one is the current step. The window keeps the ingredient rows in
// the recipe store's own row model; ListView1 and lstCodici show it.

#include "recipes/RigheIngredienti.h"
#include "wizards/RigheWizard.h"

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <memory>
#include <optional>

namespace Ui { class frmWizard; }
namespace widgets { class KeyedList; }
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmWizard : public QDialog {
    Q_OBJECT
public:
    explicit frmWizard(QWidget* parent = nullptr);
    ~frmWizard() override;

    Ui::frmWizard& ui() const { return *m_ui; }
    QFrame* frame(int i) const;
    QLineEdit* txt1(int i) const;
    QRadioButton* optBase(int i) const;
    QLabel* lblPnl(int i) const;
    QPushButton* SSSuGiu(int i) const;
    widgets::KeyedList* ListView1() const;
    RigheIngredienti& Righe() { return m_righe; }

    // The visible page (the current step), -1 for none.
    int PaginaVisibile() const;

    // ---- pages
    void ControllaPasso(int passo);
    bool VerificaNomeRicetta(const QString& nome);
    void CaricaComboCategorie();
    void CaricaComboPortate();
    void CaricaComboStagioni();
    void cmdAvanti_Click();
    void cmdIndietro_Click();
    void cmdAnnulla_Click();
    void cboPortata_Click();
    void cmdSfoglia_Click();
    void cmdRimuovi_Click();

    // ---- ingredient list
    void cboIng_DropDown();
    void cboIng_LostFocus();
    void cmdAggiungi_Click();
    void cmdTitolo_Click();
    void cmdElimina_Click();
    void ListView1_ItemClick();
    void ListView1_ColumnClick(int colonna);
    void SSSuGiu_Click(int indice);
    void SpostaSuGiu(int nuovaPosizione);
    QString ProssimaChiave(const QString& idProdotto) const;
    void Calcoli();
    int PosizioneInserimento() const { return m_posizioneInserimento; }

    // ---- save
    void cmdFine_Click();

    // The open dialog of the photo (tests put their own): (parent, title,
    // folder, filter) -> the file chosen, "" when cancelled.
    static std::function<QString(QWidget*, const QString&, const QString&, const QString&)> DialogoApriFile;

public slots:
    // Esc does not end the wizard: only Annulla and Fine do.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void collega();
    void mostraPagina(int pagina);
    void vaiAPagina(int pagina);
    bool caselleAccettate(int da, int a);
    void didascaliaPagina();
    void impostaColonne();
    void unisciIstruzione();
    void scriviRiga(int indice);
    void ridisegna();
    void allargaPerNomi();
    void frecce(int posizione);
    void selezionaRiga(int indice);
    void mostraFoto(const QString& percorso);

    std::unique_ptr<Ui::frmWizard> m_ui;
    RigheIngredienti m_righe;
    std::optional<wizards::ProdottoTrovato> m_trovato;   // the product the picker found last
    bool m_ricaricaProdotti = false;
    int m_posizioneInserimento = 0;
    bool m_inserisciInTesta = false;
    int m_indiceSelezionato = 0;
    bool m_inRicerca = false;
    int m_didascalia = 0;            // the message entry of the caption, 0 for the designed one
};
