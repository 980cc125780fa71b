/*
 * Builds the figure tables for the complete recipe list in two passes. The first reads each
 * recipe's id, food cost and stored price, plus the set of base recipes; the second prices the
 * recipes from costs worked out in bulk for both servings. The database is only read here, and the
 * results go back as maps keyed by recipe id.
 */
#include "printing/CifreElenchi.h"

#include "costing/CostiRicette.h"
#include "costing/PrezzoDelCuoco.h"
#include "costing/RegoleIngredienti.h"
#include "services/Clessidra.h"

#include <QHash>
#include <QSet>
#include <QVariantHash>
#include <QVector>

namespace elenchi {

QVariantMap ParametriSelStampe(const QString& sottoTipo, dao::Database db,
                               std::optional<costing::ProdottoEscluso>* escluso)
{
    if (sottoTipo != QLatin1String("RICOMP"))
        return {};
    // Made after the early return, so the other lists never create it; it lives until the function
    // returns, covering the cost calculations too.
    const Clessidra clessidra;
    QVector<qint64> ricette;
    QHash<qint64, double> doruVaze, prezziTenuti;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Id_Ricetta, DoruVaze, PrezzoVPorzione FROM Ricette"),
                                         dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        bool numero = false;
        const qint64 id = rs.Fields(0).Value().toLongLong(&numero);
        // A Null or non-numeric id could not serve as a key, so the row is dropped.
        if (!numero)
            continue;
        double percentuale = 0;
        try {
            // Null becomes 0, which the pricing below takes as "no food cost of its own". Catching
            // per field lets one bad value cost that field alone, not the whole list.
            percentuale = costing::Numero(rs.Fields(1).Value()).value_or(0);
        } catch (const std::exception&) {
            // a food cost that is no number counts as none, as in the window
            percentuale = 0;
        }
        double tenuto = 0;
        try {
            tenuto = costing::Numero(rs.Fields(2).Value()).value_or(0);
        } catch (const std::exception&) {
            tenuto = 0;
        }
        ricette.append(id);
        doruVaze.insert(id, percentuale);
        prezziTenuti.insert(id, tenuto);
    }
    rs.Close();
    // Base recipes are not served à la carte: no portion price.
    QSet<qint64> basi;
    rs = db.OpenRecordset(QStringLiteral("SELECT Id_Ricetta FROM Classificazioni WHERE Id_Portata = '200'"),
                          dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        bool numero = false;
        const qint64 id = rs.Fields(0).Value().toLongLong(&numero);
        if (numero)
            basi.insert(id);
    }
    rs.Close();

    const QHash<qint64, costing::ProdottoEscluso> escluse = costing::RicetteNonPrezzabili(ricette, db);
    const QHash<qint64, double> costi = CostiRicetteGrammatura(ricette, QStringLiteral("B"), db);
    const QHash<qint64, double> costiPorzione = CostiRicetteGrammatura(ricette, QStringLiteral("C"), db);
    const double predefinito = G().Impostazioni.DoruVaze;
    QVariantHash costo, prezzo, costoPorzione, prezzoPorzione;
    costo.reserve(ricette.size());
    prezzo.reserve(ricette.size());
    costoPorzione.reserve(ricette.size());
    prezzoPorzione.reserve(ricette.size());
    for (qint64 id : std::as_const(ricette)) {
        if (const auto e = escluse.constFind(id); e != escluse.cend()) {
            // Only the first excluded recipe, in reading order, is kept; a value the caller left
            // in it is kept as well.
            if (escluso && !*escluso)
                *escluso = *e;
            continue;
        }
        const double c = costi.value(id);
        const double cp = costiPorzione.value(id);
        // With 0 stored, the settings' food cost applies to both servings.
        const double f = doruVaze.value(id) != 0 ? doruVaze.value(id) : predefinito;
        const QString chiave = QString::number(id);
        costo.insert(chiave, c);
        prezzo.insert(chiave, costing::PrezzoVenditaServizio(c, f));
        costoPorzione.insert(chiave, cp);
        // As the recipe window prices the portion: from today's cost by the
        // food cost; a portion that costs nothing keeps the price the cook
        // put on it, and so does one whose food cost was worked back from it.
        const double tenuto = prezziTenuti.value(id);
        // The stored food cost is passed here, not f, so a settings default is not presented as
        // the recipe's own. Example: cp 0 and tenuto 4.5 give true, and 4.5 is printed.
        const bool delCuoco = (cp == 0 && tenuto > 0) || costing::PrezzoDelDoruVaze(cp, doruVaze.value(id), tenuto);
        // A base recipe keeps its key with a null value, unlike an excluded one, which has no key
        // at all.
        prezzoPorzione.insert(chiave, basi.contains(id) ? QVariant()
                                      : QVariant(delCuoco ? tenuto : costing::PrezzoVenditaServizio(cp, f)));
    }
    return {{QStringLiteral("CostoBanchetto"), costo},
            {QStringLiteral("PrezzoVBanchetto"), prezzo},
            {QStringLiteral("CostoPorzione"), costoPorzione},
            {QStringLiteral("PrezzoVPorzione"), prezzoPorzione}};
}

} // namespace elenchi
