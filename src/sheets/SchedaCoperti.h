#pragma once
// The monthly covers sheet: for one month at a time, day by day, two
// whole-number figures for each of seven kinds of service, with the day
// totals, the month totals and two daily averages kept up to date; the month
// is stored in table SchedaCoperti (ArchivioCoperti) and printed by the main
// window with SchedaCoperti.rpt.
//
// The month shown belongs to the year it was loaded for: a save always
// stores it there, whatever the year box holds by then, and the year box's
// text reaches the store only as a checked year.

#include "sheets/ArchivioCoperti.h"
#include "services/Finestre.h"

#include <memory>
#include <optional>

namespace Ui { class SchedaCoperti; }
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace widgets { class CellGrid; }

namespace sheets {

class SchedaCoperti : public FinestraLavoro {
    Q_OBJECT
public:
    explicit SchedaCoperti(QWidget* parent = nullptr);
    ~SchedaCoperti() override;

    // Stores the month shown; true when stored (also when nothing was
    // pending). A failure shows "#049" and keeps the stored month and the
    // edits on screen.
    bool cmdApplica_Click();
    bool SalvaDati();
    // Empties the month after question 49 (stored only by a later save).
    void Delete();
    void ImpostaGriglia();
    void CaricaDati();
    void AggiornaTotali();
    void MenuStampa(bool attivo);
    void cmdAnnulla_Click();
    // The month list's pick; false when the month left could not be stored
    // (the list shows it again).
    bool cboMese_Click();
    void cmdUp_Click();
    void cmdDown_Click();

    // The year the month shown was loaded for (none while the year box
    // holds no year), and its month (1-12, 0 for none).
    std::optional<int> AnnoCaricato() const { return m_anno; }
    int MeseCaricato() const { return m_meseCorrente + 1; }
    int GiorniMostrati() const { return m_giorni; }
    bool ModificheInSospeso() const;

    QComboBox* cboMese() const;
    QLineEdit* txtAnno() const;
    QPushButton* cmdApplica() const;
    QPushButton* cmdAnnulla() const;
    QToolButton* cmdUp() const;
    QToolButton* cmdDown() const;
    widgets::CellGrid* vaSpread1() const;
    QLabel* lblMedia(int indice) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Activate();
    void txtAnno_Change();
    void vaSpread1_LeaveCell(int riga, int colonna, int nuovaRiga, int nuovaColonna, bool* annulla);
    void vaSpread1_KeyPress(int* tasto);
    void vaSpread1_KeyDown(int tasto, Qt::KeyboardModifiers modificatori);
    void SegnaModificato();
    void AbilitaPulsanti(bool abilita);
    void FormatoGiorno(int riga);
    void FormatoSolaLettura(int riga, int colonna);
    bool CellaGiorno(int riga, int colonna) const;
    // The name of a figure's column: its service and its heading.
    QString NomeColonna(int colonna) const;
    void ImpostaTesti();
    void ImpostaMesi();
    void DisponiTitoli();

    std::unique_ptr<Ui::SchedaCoperti> ui;
    ArchivioCoperti m_archivio;
    int m_meseCorrente = -1;
    std::optional<int> m_anno;
    int m_giorni = 31;
    bool m_elaborazione = false;
};

} // namespace sheets
