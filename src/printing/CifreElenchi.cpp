#include "printing/CifreElenchi.h"

#include "costing/CostiRicette.h"
#include "costing/RegoleIngredienti.h"
#include "services/Clessidra.h"

#include <QHash>
#include <QVariantHash>
#include <QVector>

namespace elenchi {

QVariantMap ParametriSelStampe(const QString& sottoTipo, dao::Database db)
{
    if (sottoTipo != QLatin1String("RICOMP"))
        return {};
    const Clessidra clessidra;
    QVector<qint64> ricette;
    QHash<qint64, double> doruVaze;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Id_Ricetta, DoruVaze FROM Ricette"),
                                         dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        bool numero = false;
        const qint64 id = rs.Fields(0).Value().toLongLong(&numero);
        if (!numero)
            continue;
        double percentuale = 0;
        try {
            percentuale = costing::Numero(rs.Fields(1).Value()).value_or(0);
        } catch (const std::exception&) {
            // a food cost that is no number counts as none, as in the window
            percentuale = 0;
        }
        ricette.append(id);
        doruVaze.insert(id, percentuale);
    }
    rs.Close();

    const QHash<qint64, double> costi = CostiRicetteGrammatura(ricette, QStringLiteral("B"), db);
    const double predefinito = G().Impostazioni.DoruVaze;
    QVariantHash costo, prezzo;
    costo.reserve(ricette.size());
    prezzo.reserve(ricette.size());
    for (qint64 id : std::as_const(ricette)) {
        const double c = costi.value(id);
        const double f = doruVaze.value(id);
        const QString chiave = QString::number(id);
        costo.insert(chiave, c);
        prezzo.insert(chiave, costing::PrezzoVenditaServizio(c, f != 0 ? f : predefinito));
    }
    return {{QStringLiteral("CostoBanchetto"), costo}, {QStringLiteral("PrezzoVBanchetto"), prezzo}};
}

} // namespace elenchi
