// The stored costs of the banquet menus, recomputed from the current prices
// after a bulk price update, inside the caller's transaction.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"

#include <QVector>

using namespace costing;

namespace {

struct Menu {
    qint64 id = 0;
    std::optional<double> coperti;
};

struct Riga {
    QString tipo;
    QVariant id;
    QVariant grammatura;
    QVariant porzioni;
};

// Vaze of one portion of a product line: the price per kilogram (through the
// contained quantity) times the grams of a portion. nullopt when the product
// no longer exists.
std::optional<double> CostoPorzioneProdotto(dao::Database& db, const QVariant& idProdotto)
{
    static const QString sql = QStringLiteral(
        "SELECT Prezzo, QtaContenuta, QtaPorzione FROM Prodotti WHERE Id_Prodotto = ?");
    const std::optional<double> id = Numero(idProdotto);
    if (!id)
        return std::nullopt;
    dao::Recordset rs = db.OpenRecordset(sql, QVariantList{qint64(*id)}, dao::dbOpenSnapshot);
    if (rs.Eof()) {
        rs.Close();
        return std::nullopt;
    }
    double p = NumeroRichiesto(Numero(rs.Fields(0).Value()));
    const std::optional<double> qtaContenuta = Numero(rs.Fields(1).Value());
    if (qtaContenuta)
        p = Dividi(p, *qtaContenuta * 1000) * 1000;
    const double grammi = Numero(rs.Fields(2).Value()).value_or(0);
    rs.Close();
    return grammi / 1000 * p;
}

} // namespace

void RicalcolaMenu(dao::Database db)
{
    QVector<Menu> menu;
    {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Id_Menu, Coperti FROM Menu WHERE Id_TipoMenu <> '010' ORDER BY Id_Menu"),
            QVariantList{}, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            menu.append({rs.Fields(0).Value().toLongLong(), Numero(rs.Fields(1).Value())});
            rs.MoveNext();
        }
        rs.Close();
    }

    static const QString sqlRighe = QStringLiteral(
        "SELECT Tipo, Id_Ricetta, GrammaturaUsata, Porzioni_Coperti FROM Menu_Ricette WHERE Id_Menu = ?");
    static const QString sqlAggiorna = QStringLiteral(
        "UPDATE Menu SET CostoCoperto = ?, CostoMenu = ? WHERE Id_Menu = ?");

    for (const Menu& m : menu) {
        QVector<Riga> righe;
        {
            dao::Recordset rs = db.OpenRecordset(sqlRighe, QVariantList{m.id}, dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                righe.append({rs.Fields(0).Value().toString(), rs.Fields(1).Value(),
                              rs.Fields(2).Value(), rs.Fields(3).Value()});
                rs.MoveNext();
            }
            rs.Close();
        }

        double perCoperto = 0, totale = 0;
        for (const Riga& r : righe) {
            double servizio;
            if (r.tipo == QLatin1String("R")) {
                const QString tipo =
                    NumeroRichiesto(Numero(r.grammatura)) == 1 ? QStringLiteral("C")
                                                               : QStringLiteral("B");
                const std::optional<double> idRicetta = Numero(r.id);
                servizio = idRicetta ? CostoRicettaGrammatura(QString::number(qint64(*idRicetta)),
                                                              tipo, db)
                                     : 0;
            } else {
                const std::optional<double> costo = CostoPorzioneProdotto(db, r.id);
                if (!costo)
                    continue;
                servizio = *costo;
            }
            // A line cannot be shared among no covers: an empty or zero
            // Coperti fails here rather than storing an infinite cost.
            const double coperti = NumeroRichiesto(m.coperti);
            const double linea = Dividi(NumeroRichiesto(Numero(r.porzioni)) * servizio, coperti);
            perCoperto += linea;
            totale += coperti * linea;
        }
        db.Execute(sqlAggiorna,
                   QVariantList{ArrotondaBase(perCoperto), ArrotondaBase(totale), m.id},
                   dao::dbFailOnError);
    }
}
