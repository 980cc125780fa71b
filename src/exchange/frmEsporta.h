#pragma once
// The export dialog: confirmation and the two options (the photos, adding
// to the previous export). Modal; the caller reads Risposta and the check
// boxes after it has closed. Closing it by its frame counts as "NO".

#include <QDialog>

#include <memory>

namespace Ui { class frmEsporta; }

// Fixes a laid-out dialog at the size its texts need now (after each
// translation): the exchange dialogs use it.
void DimensionaAlTesto(QDialog* dialogo);

class frmEsporta : public QDialog {
    Q_OBJECT
public:
    explicit frmEsporta(QWidget* parent = nullptr);
    ~frmEsporta() override;

    QString Risposta;              // "SI", "NO"; "" while open
    bool Foto() const;             // Check1
    bool Aggiungi() const;         // Check2

    void cmdSi_Click();
    void cmdNo_Click();
    Ui::frmEsporta* controlli() const { return ui.get(); }

protected:
    void reject() override;        // the frame's close box, Esc
    void changeEvent(QEvent* e) override;

private:
    void AdattaAlTesto();

    std::unique_ptr<Ui::frmEsporta> ui;
};
