// The recipe calculation and what hangs on it: the figures of the result
// panel and of the nutrition tab, the re-pricing of the ingredient rows,
// the percentage grid, and the choice between nutrition values per portion
// and per 100 g.
//
// Until the calculation is built, a recipe shows the figures the archive
// holds, as the loading put them in their labels, and a save stores them
// back unchanged: Calcoli, Aggiorna and CaricaGridIngPerc keep the window
// as it is.
#include "recipes/Ricette.h"
#include "ui_Ricette.h"

#include "services/Globali.h"
#include "services/Input.h"

#include <QLabel>
#include <QRadioButton>

void Ricette::Calcoli(const QString& marca)
{
    Q_UNUSED(marca);
}

void Ricette::CaricaGridIngPerc()
{
}

void Ricette::Aggiorna()
{
}

void Ricette::optValori_Click(int indice)
{
    const bool per100 = indice == 1;
    for (int i = 0; i < ricetta::NumeroEtichette; ++i) {
        QLabel* porzione = lblPnl(i);
        QLabel* cento = lbl100(i);
        // Only the nutrients have both labels.
        if (!porzione || !cento)
            continue;
        porzione->setVisible(!per100);
        cento->setVisible(per100);
    }
    for (int i = 0; i <= 1; ++i) {
        QRadioButton* o = optValori(i);
        QPalette p = o->palette();
        p.setColor(QPalette::Window, i == indice ? ColoreFuoco : ColoreCiano);
        o->setPalette(p);
        o->setAutoFillBackground(true);
    }
    SegnaModifica();
}
