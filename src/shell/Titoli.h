#pragma once
// The one-line input box for the title of an ingredient group. The title is
// typed in capitals; Enter closes it with Annullato false, Esc with
// Annullato true. Callers take the title only when Annullato is false and
// the trimmed text is not empty.

#include "ui_Titoli.h"

#include <QDialog>

class Titoli : public QDialog, public Ui::Titoli {
    Q_OBJECT
public:
    explicit Titoli(QWidget* parent = nullptr);

    bool Annullato = true;

    // The title when it was confirmed and is not blank, else "".
    QString TitoloScelto() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;
};
