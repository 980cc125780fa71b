#pragma once
// The statistics window: runs one of the statistics stored in the archive
// (an action statement that fills the report work table) over a period and
// prints it; the statistic of code 5 prints the recipes whose products have
// open lots expiring in the period. A statement that cannot be completed or
// fails says so, and nothing is printed.

#include "services/Finestre.h"

#include <QDate>

#include <memory>

namespace Ui { class Statistiche; }
class CampiPeriodo;

class Statistiche : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Statistiche(QWidget* parent = nullptr);
    ~Statistiche() override;

    void CaricaCombo();
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    // Today, for the default period (tests set their own).
    void ImpostaOggi(const QDate& oggi) { m_oggi = oggi; }

    Ui::Statistiche* controlli() const { return ui.get(); }

private:
    std::unique_ptr<Ui::Statistiche> ui;
    CampiPeriodo* m_periodo = nullptr;
    QDate m_oggi;
};
