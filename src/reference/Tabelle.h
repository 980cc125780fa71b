#pragma once
// The management lookup tables window: pick one of the five tables, see its
// rows (code and description) in a list, add a row or change or delete the
// row picked in the list, one row a transaction. It keeps no active-window
// key: the main window's New, Copy and Delete stay with the window keyed
// before. Fixed size, no settings section, closes without a question.
//
// Modifica and Elimina act on the row picked in the list, by its own
// identity (two rows sharing a code are two rows), whatever the code box
// holds; a changed code passes the duplicate check first. Nothing picked (after choosing a table, Annulla or a delete): they
// say so and write nothing.

#include "reference/ArchivioTabelle.h"
#include "services/Finestre.h"

#include "platform/widgets/KeyedList.h"

#include <memory>

namespace Ui { class Tabelle; }
class QComboBox;
class QLineEdit;
class QPushButton;

namespace reference {

class ValidatoreCodice;

class Tabelle : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Tabelle(QWidget* parent = nullptr);
    ~Tabelle() override;

    void CaricaTabelle();
    void CaricaRighe(const TabellaGestione& t);
    void Sbianca();
    // Adds ("A") or changes ("M") one row; messages for what is refused.
    void Salva(const QString& modo);
    // "E": after question 104, deletes the picked row; the answer.
    int Elimina(const QString& modo);

    void Combo1_Click();
    void ListView1_ItemClick(const widgets::ListItem& riga);
    void ListView1_ColumnClick(int colonna);
    void cmdAggiungi_Click();
    void cmdModifica_Click();
    void cmdElimina_Click();
    void cmdAnnulla_Click();

    QComboBox* Combo1() const;
    QLineEdit* Text1(int indice) const;
    widgets::KeyedList* ListView1() const;
    QPushButton* cmdAggiungi() const;
    QPushButton* cmdModifica() const;
    QPushButton* cmdElimina() const;
    QPushButton* cmdAnnulla() const;
    QString CodiceCorrente() const { return m_codiceCorrente; }
    QString Tabella() const { return m_tabella.tabella; }

protected:
    // The table list's entries follow a change of language.
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    static QString TestoVoce(const TabellaGestione& t);
    void Text1_Change();
    void CaricaCampi();
    void LarghezzaCodice(int cifre);
    // The message a refused code says: the range of the chosen table and box.
    int MessaggioIntervallo() const;
    void Aggiorna(const QString& modo, qint64 riga);
    // The identity of the row picked in the list, 0 when none is.
    qint64 RigaScelta() const;

    std::unique_ptr<Ui::Tabelle> ui;
    ArchivioTabelle m_archivio;
    TabellaGestione m_tabella;
    QString m_codiceCorrente;
    widgets::ListItem m_rigaScelta;
    bool m_posizionata = false;
    int m_cifreCodice = 0;
    ValidatoreCodice* m_validatore = nullptr;
};

} // namespace reference
