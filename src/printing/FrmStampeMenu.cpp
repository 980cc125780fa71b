/*
 * Turns the dialog's ways out into one flag: confirming clears it, while the cancel button, Esc
 * and closing the window set it before QDialog finishes.
 */
#include "printing/FrmStampeMenu.h"

#include <QCloseEvent>

FrmStampeMenu::FrmStampeMenu(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setModal(true);
    // Its captions are fixed in Italian, whatever the program's language.
    connect(cmdConferma, &QPushButton::clicked, this, &FrmStampeMenu::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &FrmStampeMenu::cmdAnnulla_Click);
}

QString FrmStampeMenu::Lingua() const
{
    return OptSel_0->isChecked() ? QStringLiteral("I") : QStringLiteral("M");
}

void FrmStampeMenu::showEvent(QShowEvent* e)
{
    // A dialog shown again forgets an earlier cancel.
    Annullato = false;
    QDialog::showEvent(e);
}

void FrmStampeMenu::cmdConferma_Click()
{
    Annullato = false;
    accept();
}

void FrmStampeMenu::cmdAnnulla_Click()
{
    Annullato = true;
    // Qualified because a plain reject() would reach the override below, which calls this slot
    // again without end.
    QDialog::reject();
}

void FrmStampeMenu::reject()
{
    cmdAnnulla_Click();
}

void FrmStampeMenu::closeEvent(QCloseEvent* e)
{
    Annullato = true;
    QDialog::closeEvent(e);
}
