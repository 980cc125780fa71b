#pragma once
// The recipe sheet: one recipe shown read-only (title, chef, portions and
// portion weights, times, suggested wine, photo, ingredients with their
// group titles and costs, method and notes) on a sheet that scrolls. It
// writes nothing to the archive.
//
// Other windows point it at a recipe through the window registry, never by
// its type: Finestre().chiama("VisualRicetta", proc::IdRicetta, {id}). On
// opening it shows the recipe selected in the window that was active (its
// proc::RicettaSelezionata, "-1" for none).

#include "recipes/FoglioRicetta.h"
#include "services/Finestre.h"

#include <memory>

namespace Ui { class VisualRicetta; }
class QLabel;

class VisualRicetta : public FinestraLavoro {
    Q_OBJECT
public:
    explicit VisualRicetta(QWidget* parent = nullptr);
    ~VisualRicetta() override;

    Ui::VisualRicetta& ui() const { return *m_ui; }
    QLabel* Label1(int i) const;
    QLabel* Label2(int i) const;

    // The recipe shown: setting it shows that recipe at once (an id that is
    // no recipe, "-1" or "" among them, gives an empty sheet).
    QString IdRicetta() const { return m_idRicetta; }
    void setIdRicetta(const QString& id);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void VisualizzaRicetta();
    void PulisciEtichette();
    void LeggiRicettaChiamante();
    void intestazioneCosto();
    void svuotaFoglio();

    std::unique_ptr<Ui::VisualRicetta> m_ui;
    QString m_idRicetta;
};
