// The first two recalculations after a product change: the base recipes that
// hold the product, then the other recipes that hold it directly or through
// one such base recipe.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"

#include "services/Messaggi.h"

#include <QHash>
#include <QVector>

#include <cmath>

using namespace costing;

namespace {

bool usaScarto()
{
    return G().Impostazioni.UsaScarto != 0;
}

// One row of a recipe list (one per matching ingredient row): the recipe id
// and the numbers of the columns after it.
struct RigaLista {
    qint64 id = 0;
    QVector<std::optional<double>> v;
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
        for (int c = 1; c < colonne; ++c)
            r.v.append(Numero(rs.Fields(c).Value()));
        lista.append(r);
        rs.MoveNext();
    }
    rs.Close();
    return lista;
}

// The stored values of base recipes, read when an ingredient brings one in.
// `ricorda` keeps them for the rest of a call: right when nothing the call
// writes is read back through them.
class RicetteBase {
public:
    RicetteBase(dao::Database& db, bool ricorda) : m_db(db), m_ricorda(ricorda) {}
    const DatiRicettaBase* Dati(const QString& idBase)
    {
        if (!m_ricorda) {
            m_ultima = LeggiRicettaBase(m_db, idBase);
            return m_ultima ? &*m_ultima : nullptr;
        }
        auto it = m_lette.find(idBase);
        if (it == m_lette.end())
            it = m_lette.insert(idBase, LeggiRicettaBase(m_db, idBase));
        return *it ? &**it : nullptr;
    }
    // A recipe just written is read afresh if a product stands for it.
    void Dimentica(qint64 idRicetta) { m_lette.remove(QString::number(idRicetta)); }
private:
    dao::Database& m_db;
    bool m_ricorda;
    std::optional<DatiRicettaBase> m_ultima;
    QHash<QString, std::optional<DatiRicettaBase>> m_lette;
};

// Adds a row's nutrition shares (rules 1 and 3).
void SommaNutrienti(RicetteBase& basi, const Ingrediente& riga, Nutrienti& somme,
                    PesoBaseZero pesoZero)
{
    const DatiRicettaBase* base = riga.idBase.isEmpty() ? nullptr : basi.Dati(riga.idBase);
    AggiungiNutrienti(somme, riga, usaScarto(), base, pesoZero);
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

            // A base recipe computed here may feed the next one's nutrition,
            // so base recipes are read afresh each time.
            RicetteBase basi(db, false);
            for (const RigaLista& ricetta : lista) {
                double costo = 0, peso = 0;
                Nutrienti somme{};
                for (const Ingrediente& riga : LeggiIngredienti(db, ricetta.id)) {
                    peso += PesoIngrediente(riga);
                    costo += CostoIngrediente(riga);
                    SommaNutrienti(basi, riga, somme, PesoBaseZero::Errore);
                }
                const double costoKg = ArrotondaBase(CostoKgRicetta(costo, peso, ricetta.v[0]));
                const Nutrienti porzione = NutrientiPorzione(somme, ricetta.v[1]);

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
// The list row holds Porzioni, PesoPorzione, Ricarico, PesoOttenuto and
// PesoBanchetto.
void RicalcolaRicetta(dao::Database& db, RicetteBase& basi, const RigaLista& ricetta,
                      const QVector<Ingrediente>& righe)
{
    const std::optional<double>& porzioni = ricetta.v[0];
    const double pesoPorzione = ricetta.v[1].value_or(0);
    const std::optional<double>& ricarico = ricetta.v[2];

    Nutrienti somme{};
    for (const Ingrediente& riga : righe)
        SommaNutrienti(basi, riga, somme, PesoBaseZero::ContaUno);
    const bool conNutrienti = !righe.isEmpty();
    const Nutrienti porzione = NutrientiPorzione(somme, porzioni);

    // The à la carte serving, unrounded, from the same rows the serving
    // cost would read.
    PesiServizio pesi;
    pesi.porzioni = std::nearbyint(porzioni.value_or(0));
    pesi.pesoOttenuto = ricetta.v[3].value_or(0);
    pesi.pesoPorzione = pesoPorzione;
    pesi.pesoBanchetto = ricetta.v[4].value_or(0);
    const double costoPorzione = CostoServizio(righe, pesi, QStringLiteral("C"));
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
    basi.Dimentica(ricetta.id);
}

} // namespace

void RicalcolaRicetteProdotto(const QString& idProdotto, dao::Database db)
{
    static const QString colonne = QStringLiteral(
        "SELECT Ricette.Id_Ricetta, Ricette.Porzioni, Ricette.PesoPorzione, Ricette.Ricarico, "
        "Ricette.PesoOttenuto, Ricette.PesoBanchetto "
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
            // Only recipes other than base recipes are written here, so the
            // base recipes' stored values hold for the whole call.
            RicetteBase basi(db, true);
            for (const QString* sql : {&tramiteBase, &diretto}) {
                const QVector<RigaLista> lista = LeggiLista(db, *sql, QVariantList{idp}, 6);
                // Nothing written here changes an ingredient row or a
                // product, so the rows of the whole list are read at once.
                QVector<qint64> ids;
                for (const RigaLista& ricetta : lista)
                    ids.append(ricetta.id);
                const QHash<qint64, QVector<Ingrediente>> righe = LeggiIngredientiDi(db, ids, true);
                for (const RigaLista& ricetta : lista)
                    RicalcolaRicetta(db, basi, ricetta, righe.value(ricetta.id));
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
