#pragma once
// The table menu language dialog: Italian only ("I") or every language
// ("M"). Modal; never translated. After it closes the caller reads
// Annullato and, when that is false, Lingua().

#include "ui_FrmStampeMenu.h"

#include <QDialog>
#include <QString>

class FrmStampeMenu : public QDialog, public Ui::FrmStampeMenu {
    Q_OBJECT
public:
    explicit FrmStampeMenu(QWidget* parent = nullptr);

    // True after Annulla or closing the window, false after Conferma.
    bool Annullato = false;
    // "I" when OptSel(0) "Italiano" is chosen, "M" otherwise.
    QString Lingua() const;

public slots:
    void cmdConferma_Click();
    void cmdAnnulla_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};
