#pragma once
// The about box: the program's version, the user's name and company, and a
// button that starts the desktop's system-information program.

#include "ui_Informazioni.h"

#include <QDialog>
#include <QStringList>

class Informazioni : public QDialog, public Ui::Informazioni {
    Q_OBJECT
public:
    explicit Informazioni(QWidget* parent = nullptr);

    // Starts the system-information program; message 674 when there is none
    // (the button is then already off, with that text as its tooltip).
    // False when nothing was started.
    bool StartSysInfo();

    // The system-information programs looked for, in order.
    static QStringList ProgrammiInformazioni();

protected:
    void done(int r) override;
};
