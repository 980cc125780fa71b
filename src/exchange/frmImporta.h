#pragma once
// The import dialog: the kind of package (generic recipes, or the original
// base recipes, which need a code and unpack with the package password) and
// whether recipes of the same name are overwritten. Modal; the caller reads
// Risposta, the code and the overwrite choice after it has closed. Closing
// it by its frame counts as "NO".

#include <QDialog>

#include <memory>

namespace Ui { class frmImporta; }

class frmImporta : public QDialog {
    Q_OBJECT
public:
    explicit frmImporta(QWidget* parent = nullptr);
    ~frmImporta() override;

    QString Risposta;              // "SI", "NO"; "" while open
    QString Codice() const;        // Text1 as typed
    bool Sovrascrivi() const;      // ChkSovrascriviRicette

    void cmdSi_Click();
    void cmdNo_Click();
    void SSOption1_Click(int indice);
    void Text1_Change();
    Ui::frmImporta* controlli() const { return ui.get(); }

protected:
    void reject() override;
    void changeEvent(QEvent* e) override;

private:
    void AdattaAlTesto();

    std::unique_ptr<Ui::frmImporta> ui;
    QString m_didascaliaCodice;    // Label1 as translated
};
