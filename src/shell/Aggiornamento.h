#pragma once
// A progress notice with a display line, a percentage and two lights.

#include "ui_Aggiornamento.h"

#include <QDialog>

class Aggiornamento : public QDialog, public Ui::Aggiornamento {
    Q_OBJECT
public:
    explicit Aggiornamento(QWidget* parent = nullptr);
};
