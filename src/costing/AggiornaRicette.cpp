// The first two recalculations after a product change: the base recipes that
// hold the product, then the other recipes that hold it directly or through
// one such base recipe.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"

#include "services/Messaggi.h"

#include <QVector>

using namespace costing;

namespace {

bool usaScarto()
{
    return G().Impostazioni.UsaScarto != 0;
}

// One row of a recipe list (one per matching ingredient row).
struct RigaLista {
    qint64 id = 0;
    std::optional<double> a, b, c;
};

// The whole list is read before anything is written, so the writes never
// disturb the walk over it.
QVector<RigaLista> LeggiLista(dao::Database& db, const QString& sql, const QVariantList& param,
                              int colonne)
{
    QVector<RigaLista> lista;
    dao::Recordset rs = db.OpenRecordset(sql, param, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        RigaLista r;
        r.id = rs.Fields(0).Value().toLongLong();
        if (colonne > 1) r.a = Numero(rs.Fields(1).Value());
        if (colonne > 2) r.b = Numero(rs.Fields(2).Value());
        if (colonne > 3) r.c = Numero(rs.Fields(3).Value());
        lista.append(r);
        rs.MoveNext();
    }
    rs.Close();
    return lista;
}

// The nutrition sums of a recipe's ingredient rows (rules 1 and 3).
void SommaNutrienti(dao::Database& db, const Ingrediente& riga, Nutrienti& somme,
                    PesoBaseZero pesoZero)
{
    std::optional<DatiRicettaBase> base;
    if (!riga.idBase.isEmpty())
        base = LeggiRicettaBase(db, riga.idBase);
    AggiungiNutrienti(somme, riga, usaScarto(), base ? &*base : nullptr, pesoZero);
}

} // namespace

void AggiornaRicetteBase(const QString& idProdotto, dao::Database db)
{
    try {
        const qint64 idp = IdNumerico(idProdotto);
        ScrittureRaggruppate scritture(db);
        try {
            // One row per matching ingredient row: a base recipe holding the
            // product twice is computed twice, with the same result. The
            // order is the order the rows were written, so a failure always
            // stops at the same place.
            const QVector<RigaLista> lista = LeggiLista(db, QStringLiteral(
                "SELECT Ricette.Id_Ricetta, Ricette.PesoOttenuto, Ricette.Porzioni "
                "FROM (Ricette INNER JOIN Classificazioni ON Ricette.Id_Ricetta = Classificazioni.Id_Ricetta) "
                "INNER JOIN Ingredienti ON Ricette.Id_Ricetta = Ingredienti.Id_Ricetta "
                "WHERE Classificazioni.Id_Portata = '200' AND Ingredienti.Id_Prodotto = ? "
                "ORDER BY Ingredienti.Id_Ingrediente"),
                QVariantList{idp}, 3);

            for (const RigaLista& ricetta : lista) {
                double costo = 0, peso = 0;
                Nutrienti somme{};
                for (const Ingrediente& riga : LeggiIngredienti(db, ricetta.id)) {
                    peso += PesoIngrediente(riga);
                    costo += CostoIngrediente(riga);
                    SommaNutrienti(db, riga, somme, PesoBaseZero::Errore);
                }
                const double costoKg = ArrotondaBase(CostoKgRicetta(costo, peso, ricetta.a));
                const Nutrienti porzione = NutrientiPorzione(somme, ricetta.b);

                db.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = ? WHERE Id_Base = ?"),
                           QVariantList{costoKg, QString::number(ricetta.id)}, dao::dbFailOnError);
                db.Execute(QStringLiteral(
                               "UPDATE Ricette SET CostoKg = ?, KiloCalorie = ?, Proteine = ?, "
                               "Lipidi = ?, Glucidi = ?, Fibre = ? WHERE Id_Ricetta = ?"),
                           QVariantList{costoKg, porzione[KiloCalorie], porzione[Proteine],
                                        porzione[Lipidi], porzione[Glucidi], porzione[Fibre],
                                        ricetta.id},
                           dao::dbFailOnError);
            }
        } catch (...) {
            scritture.Chiudi();
            throw;
        }
        scritture.Chiudi();
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#034"), e);
    }
}

namespace {

// One recipe of either pass: nutrition values from its ingredients, cost per
// portion from the serving cost, cost per kilogram from the portion weight.
void RicalcolaRicetta(dao::Database& db, const RigaLista& ricetta)
{
    const std::optional<double>& porzioni = ricetta.a;
    const double pesoPorzione = ricetta.b.value_or(0);
    const std::optional<double>& ricarico = ricetta.c;

    Nutrienti somme{};
    const QVector<Ingrediente> righe = LeggiIngredienti(db, ricetta.id);
    for (const Ingrediente& riga : righe)
        SommaNutrienti(db, riga, somme, PesoBaseZero::ContaUno);
    const bool conNutrienti = !righe.isEmpty();
    const Nutrienti porzione = NutrientiPorzione(somme, porzioni);

    const QString id = QString::number(ricetta.id);
    const double costoPorzione = CostoRicettaGrammatura(id, QStringLiteral("C"),
                                                        QStringLiteral("NoFormat"), db);
    double costoKg = 0;
    if (pesoPorzione > 0)
        costoKg = ArrotondaBase(costoPorzione / pesoPorzione * 1000);

    QStringList colonne{QStringLiteral("CostoPorzione = ?")};
    QVariantList valori{ArrotondaBase(costoPorzione)};
    if (pesoPorzione > 0) {
        colonne << QStringLiteral("CostoKg = ?");
        valori << costoKg;
    }
    if (conNutrienti) {
        for (int n = 0; n < NumeroNutrienti; ++n) {
            colonne << QLatin1String(ColonneNutrienti[n]) + QStringLiteral(" = ?");
            valori << porzione[n];
        }
    }
    if (ricarico && pesoPorzione > 0) {
        colonne << QStringLiteral("PrezzoV = ?");
        valori << ArrotondaFormato(costoKg + costoKg / 100 * *ricarico, QStringLiteral("###,##0.00"));
    }
    valori << ricetta.id;
    db.Execute(QStringLiteral("UPDATE Ricette SET %1 WHERE Id_Ricetta = ?")
                   .arg(colonne.join(QStringLiteral(", "))),
               valori, dao::dbFailOnError);
}

} // namespace

void RicalcolaRicetteProdotto(const QString& idProdotto, dao::Database db)
{
    static const QString colonne = QStringLiteral(
        "SELECT Ricette.Id_Ricetta, Ricette.Porzioni, Ricette.PesoPorzione, Ricette.Ricarico "
        "FROM (Ricette INNER JOIN Ingredienti ON Ricette.Id_Ricetta = Ingredienti.Id_Ricetta) "
        "INNER JOIN Classificazioni ON Ricette.Id_Ricetta = Classificazioni.Id_Ricetta "
        "WHERE Classificazioni.Id_Portata <> '200' AND ");
    // Pass 1: through the base recipes that hold the product directly, by
    // the products that stand for them (Id_Base holds the recipe id as text).
    static const QString tramiteBase = colonne + QStringLiteral(
        "Ingredienti.Id_Prodotto IN (SELECT Prodotti.Id_Prodotto FROM Prodotti "
        "WHERE Prodotti.Id_Base IN (SELECT Trim(Str(RB.Id_Ricetta)) "
        "FROM (Ricette AS RB INNER JOIN Classificazioni AS CB ON RB.Id_Ricetta = CB.Id_Ricetta) "
        "INNER JOIN Ingredienti AS IB ON RB.Id_Ricetta = IB.Id_Ricetta "
        "WHERE CB.Id_Portata = '200' AND IB.Id_Prodotto = ?)) "
        "ORDER BY Ingredienti.Id_Ingrediente");
    // Pass 2: the recipes that hold the product themselves.
    static const QString diretto = colonne + QStringLiteral(
        "Ingredienti.Id_Prodotto = ? ORDER BY Ingredienti.Id_Ingrediente");

    try {
        const qint64 idp = IdNumerico(idProdotto);
        ScrittureRaggruppate scritture(db);
        try {
            for (const QString* sql : {&tramiteBase, &diretto}) {
                const QVector<RigaLista> lista = LeggiLista(db, *sql, QVariantList{idp}, 4);
                for (const RigaLista& ricetta : lista)
                    RicalcolaRicetta(db, ricetta);
            }
        } catch (...) {
            scritture.Chiudi();
            throw;
        }
        scritture.Chiudi();
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#035"), e);
    }
}
