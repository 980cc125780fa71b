#pragma once
// The information tables window: pick one of the archive's "z " tables, edit
// its rows in a grid bound to the table (a row is stored when it is left,
// when another table is picked and when the window closes), with the column
// captions of the message texts and the column widths and row height kept in
// T_TabelleInfo. A figure typed into a number column is held to the range
// of a number box, or of the column where the archive's is narrower, and
// refused in words when its cell is left or its row stored, the text kept
// in the cell and nothing stored. The exchange rates ("Cambi") must name two
// known currencies; an edit of the configured currency pair reaches the
// reports' support row at once. Prints the report of the table chosen.

#include "reference/ArchivioTabelleInfo.h"
#include "services/Finestre.h"

#include <memory>

namespace Ui { class TabelleInfo; }
class QPushButton;
namespace widgets { class CodedCombo; class DataGrid; }

namespace reference {

class TabelleInfo : public FinestraLavoro {
    Q_OBJECT
public:
    explicit TabelleInfo(QWidget* parent = nullptr);
    ~TabelleInfo() override;

    void CaricaTabelleInfo();
    // Opens the table of the item picked (after storing the row and the
    // layout of the table shown). False when the row shown could not be
    // stored: the table shown stays.
    bool Combo1_Click();
    void ImpostaGriglia();
    void DidascalieGriglia(const QList<int>& larghezze);
    int AdattaCelle(widgets::DataGrid* g) const;
    void SalvaGriglia();
    void ImpostaReport();
    void MenuStampa(bool abilita);
    void cmdAddNew_Click();
    static QString TestoColonna(const QString& tabella, int colonna);

    // The name of the table shown, without "z " ("" while none is).
    QString TabellaCorrente() const { return m_tabellaCorrente; }
    // The report of the table chosen (the Tag of Combo1).
    QString ReportTabella() const;

    widgets::CodedCombo* Combo1() const;
    widgets::DataGrid* Grid1() const;
    QPushButton* cmdAddNew() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Room for the widest table's columns as stored, so no table needs a
    // sideways scroll at the window's first size.
    QSize sizeHint() const override;

private:
    void Form_Activate();
    void Grid1_BeforeUpdate(int riga, bool* annulla);
    void Grid1_AfterUpdate(int riga);
    void Grid1_BeforeDelete(int riga, bool* annulla);
    void Grid1_UpdateError(int riga, int colonna, int numero, const QString& descrizione);
    void Grid1_KeyPress(int* tasto);
    void Grid1_CheckCell(int riga, int colonna, const QString& testo, bool* rifiutata);
    void Grid1_GotFocus();

    std::unique_ptr<Ui::TabelleInfo> ui;
    ArchivioTabelleInfo m_archivio;
    QList<TabellaInfo> m_tabelle;
    int m_colonneLarghe = 0;      // pixels the widest table's columns take
    QString m_tabellaCorrente;
    int m_indiceCorrente = -1;
    bool m_haLayout = false;
    LayoutGriglia m_layoutLetto;
    bool m_primaAttivazione = true;
};

} // namespace reference
