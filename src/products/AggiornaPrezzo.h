#pragma once
// The bulk price update dialog: the products chosen by type, subtype and
// current-price range get their price raised or lowered by a percentage or
// an amount (AggiornamentoPrezzi.h does the work). Modal; it stays open
// after an update with its choices; Annulla resets them.

#include "products/AggiornamentoPrezzi.h"

#include <QDialog>

#include <memory>

namespace Ui { class AggiornaPrezzo; }
class QLineEdit;
class RegistraFinestra;

class AggiornaPrezzo : public QDialog {
    Q_OBJECT
public:
    explicit AggiornaPrezzo(QWidget* parent = nullptr);
    ~AggiornaPrezzo() override;

    void CaricaTipi();
    void CaricaSottoTipi();
    // The choices as the controls hold them.
    products::SceltaAggiornamento Scelta() const;
    // The selection query of the current choices.
    products::SqlAggiornamento CreaSql() const;
    void cmdApplica_Click();
    void cmdAnnulla_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // The "every type"/"every subtype" entries follow a change of language.
    void changeEvent(QEvent* e) override;

private:
    void txt1_Change(int indice);
    void abilitaApplica();

    std::unique_ptr<Ui::AggiornaPrezzo> ui;
    std::unique_ptr<RegistraFinestra> m_registrazione;
    QLineEdit* m_txt1[4] = {};
    bool m_caricato = false;
};
