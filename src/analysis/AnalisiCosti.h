#pragma once
// The cost-analysis window: named cost statements of a restaurant's
// management. The toolbar holds the list of analyses (type-ahead search on
// its text), Nuovo, Salva, Undo, Elimina and DoruVaze; under it the
// description and turnover boxes, the profit, food-cost and beverage-cost
// figures, the four cost levels with their shares, and the cost sheet
// (Grid1), typed into cell by cell. Applica, Annulla and Azzera act on the
// sheet.
//
// The sheet is a FoglioAnalisi the window draws on the grid; the stored
// analyses are an ArchivioAnalisi. Every way of storing (Salva, the Yes of a
// pick, of Nuovo, of closing and of the print, Applica) is the one Salva():
// the same checks, one transaction for the cells, description, turnover and
// report rows, and the number that save gave. A refused or failed save keeps
// the analysis on screen with its edits; the list shows it again and the
// window stays open.

#include "analysis/ArchivioAnalisi.h"
#include "analysis/FoglioAnalisi.h"

#include "services/Finestre.h"

#include <QColor>
#include <QVector>
#include <memory>

namespace Ui { class AnalisiCosti; }
namespace widgets { class CellGrid; class CodedCombo; }
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace analysis {

class AnalisiCosti : public FinestraLavoro {
    Q_OBJECT
public:
    explicit AnalisiCosti(QWidget* parent = nullptr);
    ~AnalisiCosti() override;

    // ---- public procedures
    // Empties the description and turnover boxes.
    void Delete();
    // False, after message 2, when the description is blank.
    bool ControllaDati();
    // Input of an analysis on or off (the turnover box stays on).
    void Abilita_Disab(bool abilita, const QColor& colore);
    // Odd codes enable, even codes disable a toolbar button: 1/2 Nuovo,
    // 3/4 Elimina, 5/6 Salva, 7/8 Undo, 9/10 DoruVaze.
    void ConfiguraTasti(int codice);
    // The command of a toolbar button ("Nuovo", "Salva", "Undo", "Elimina",
    // "DoruVaze"); any other key does nothing.
    void Toolbar1_ButtonClick(const QString& chiave);
    // Stores the analysis on screen; true when stored.
    bool Salva();
    // Rewrites the report rows of the analysis on screen when it is stored
    // and holds no unsaved change (otherwise the rows of its last save stay).
    // False when there is nothing stored to print.
    bool SalvaDatiReport();
    void cmdApplica_Click();
    void cmdAnnulla_Click();
    void cmdReset_Click();

    // ---- what the print command and the tests read
    bool AnalisiEsistente() const { return m_analisiEsistente; }
    qint64 ProgrCorrente() const { return m_progrCorrente; }
    // The text of the hidden list of numbers: the analysis last picked or
    // stored ("0" before any).
    QString TestoCombo1() const;
    bool SalvaAttivo() const;
    bool ModificheInSospeso() const;
    const FoglioAnalisi& Foglio() const { return m_foglio; }

    widgets::CodedCombo* CmbListaAnalisi() const { return m_lista; }
    widgets::CodedCombo* Combo1() const { return m_numeri; }
    widgets::CellGrid* Grid1() const;
    QLineEdit* txt1(int i) const;
    QLabel* Label1(int i) const;
    QLabel* Label2(int i) const;
    QPushButton* cmdApplica() const;
    QPushButton* cmdAnnulla() const;
    QPushButton* cmdReset() const;
    QAction* Tasto(const QString& chiave) const;
    QToolBar* Toolbar1() const { return m_toolbar; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // life cycle
    void Form_Load();
    void DisponiRiepilogo();
    void Form_Activate();
    void MenuStampa(bool attiva);
    void salvaPosizione();
    // the sheet
    void ImpostaGriglia();
    void didascalieFisse();
    void disegnaFoglio();
    void coloraCelle(const QColor& input, const QColor& calcolate);
    void scriviCella(int riga, int colonna, const QString& testo);
    void etichette();
    void AggiornaAnalisi();
    bool CaricaAnalisi(int modo, qint64 progr);
    void mostraAnalisi(const AnalisiSalvata& a);
    void ricarica();
    // the lists
    void CaricaListaAnalisi(const QVector<VoceAnalisi>& voci);
    void AggiornaCombo(qint64 progr, bool nuova);
    void ripristinaLista();
    void senzaAnalisi();
    void CmbListaAnalisi_Click();
    void CmbListaAnalisi_Change();
    void CmbListaAnalisi_DropDown();
    // the boxes
    void txt1_Change(int indice);
    void lasciaFatturato();
    // the grid
    void Grid1_EnterCell();
    void Grid1_LeaveCell(int riga, int colonna);
    void Grid1_KeyPress(int* k);
    // A text pasted into the current cell (Ctrl+V, Modifica > Incolla):
    // a caption as its keys typed; an amount whole, read as written ("1.500"
    // fifteen hundred) or refused in words naming the cell, the cell then
    // left as it was. False when the current cell takes nothing.
    bool IncollaCella(const QString& testo);
    void Grid1_KeyDown(int codice);
    void Grid1_GotFocus();
    void Grid1_LostFocus();
    void cellaSuccessiva();
    void cellaPrecedente();
    void cellaInVista();
    // commands
    void Nuovo();
    void Elimina();
    void Undo();
    void ImpostaDoruVaze();
    bool chiediSalvataggio();
    TestiReport testiReport() const;
    ArchivioAnalisi archivio() const;

    std::unique_ptr<Ui::AnalisiCosti> ui;
    QToolBar* m_toolbar = nullptr;
    widgets::CodedCombo* m_lista = nullptr;
    widgets::CodedCombo* m_numeri = nullptr;
    QAction* m_filler = nullptr;

    FoglioAnalisi m_foglio;
    QVector<Cella> m_arryCelle;
    bool m_analisiEsistente = false;
    bool m_elaborazioneInCorso = false;
    bool m_analisiCaricata = true;
    bool m_ricaricaLista = false;
    bool m_listaInSilenzio = false;
    bool m_posizionata = false;
    int m_indiceLista = -1;
    int m_indiceCella = -1;
    qint64 m_progrCorrente = 0;
};

} // namespace analysis
