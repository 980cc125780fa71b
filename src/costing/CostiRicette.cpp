#include "costing/CostiRicette.h"

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"

using namespace costing;

QHash<qint64, double> CostiRicetteGrammatura(const QVector<qint64>& ricette, const QString& tipo,
                                             dao::Database db)
{
    QHash<qint64, double> costi;
    costi.reserve(ricette.size());
    try {
        TabellaProdotti prodotti;
        const QHash<qint64, ServizioRighe> servizi = LeggiServizi(db, ricette, prodotti);
        for (qint64 id : ricette) {
            double valore = 0;
            const auto it = servizi.constFind(id);
            if (it != servizi.cend()) {
                try {
                    valore = ArrotondaBase(CostoServizio(it->righe, it->pesi, tipo));
                } catch (...) {
                    valore = 0;
                }
            }
            costi.insert(id, valore);
        }
    } catch (...) {
        costi.clear();
        for (qint64 id : ricette)
            costi.insert(id, CostoRicettaGrammatura(QString::number(id), tipo, db));
    }
    return costi;
}
