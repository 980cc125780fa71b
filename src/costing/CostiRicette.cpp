/*
 * Works out the serving cost of many recipes together, reading weights and rows in bulk instead of
 * querying recipe by recipe. The variant taking codes turns them into ids, passes those to the
 * variant taking ids and maps the costs back to the codes. A recipe that cannot be costed gets 0.
 */
#include "costing/CostiRicette.h"

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"

#include <algorithm>
#include <optional>

QHash<qint64, double> CostiRicetteGrammatura(const QVector<qint64>& ricette, const QString& tipo,
                                             dao::Database db)
{
    using namespace costing;
    QHash<qint64, double> costi;
    costi.reserve(ricette.size());
    try {
        TabellaProdotti prodotti;
        const QHash<qint64, ServizioRighe> servizi = LeggiServizi(db, ricette, prodotti);
        for (qint64 id : ricette) {
            double valore = 0;
            const auto it = servizi.constFind(id);
            if (it != servizi.cend()) {
                // One try per recipe, so a failed calculation zeroes that recipe and the rest keep
                // their costs.
                try {
                    valore = ArrotondaBase(CostoServizio(it->righe, it->pesi, tipo));
                } catch (...) {
                    valore = 0;
                }
            }
            costi.insert(id, valore);
        }
    } catch (...) {
        // When the bulk read fails, partial results are dropped and each recipe is costed alone,
        // so one failure need not zero them all.
        costi.clear();
        for (qint64 id : ricette)
            costi.insert(id, CostoRicettaGrammatura(QString::number(id), tipo, db));
    }
    return costi;
}

QHash<QString, double> CostiRicetteGrammaturaPerCodice(const QStringList& codici, const QString& tipo,
                                                       dao::Database db)
{
    using namespace costing;
    QHash<QString, std::optional<qint64>> idDi;
    QVector<qint64> ids;
    for (const QString& c : codici) {
        if (idDi.contains(c))
            continue;
        try {
            const qint64 id = IdNumerico(c);
            idDi.insert(c, id);
            ids.append(id);
        } catch (...) {
            idDi.insert(c, std::nullopt);     // no id: costs 0, reaches no statement
        }
    }
    // Different codes may give the same id; each is costed once.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const QHash<qint64, double> costi = CostiRicetteGrammatura(ids, tipo, db);
    QHash<QString, double> perCodice;
    perCodice.reserve(idDi.size());
    for (auto it = idDi.cbegin(); it != idDi.cend(); ++it)
        perCodice.insert(it.key(), it.value() ? costi.value(*it.value(), 0.0) : 0.0);
    return perCodice;
}
