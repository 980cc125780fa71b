// Vaze and nutrition figures computed on demand: the unit cost of a product,
// the serving cost of a recipe, its stored cost per kilogram and the
// nutrition value of one serving.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"

#include "services/Formato.h"

#include <cmath>

using namespace costing;

double CostoUnitarioProdotto(qint32 idProdotto, dao::Database db)
{
    static const QString sql = QStringLiteral(
        "SELECT Prezzo, QtaContenuta, Id_UnitaMisura, PesoRiferimento "
        "FROM Prodotti WHERE Id_Prodotto = ?");
    dao::Recordset rs = db.OpenRecordset(sql, QVariantList{idProdotto}, dao::dbOpenSnapshot);
    double p = 0;
    if (!rs.Eof()) {
        const std::optional<double> prezzo = Numero(rs.Fields(0).Value());
        if (prezzo) {
            const bool unitaPeso = rs.Fields(2).Value().toString() == QLatin1String("010");
            p = PrezzoUnitarioProdotto(*prezzo, Numero(rs.Fields(1).Value()), unitaPeso,
                                       Numero(rs.Fields(3).Value()));
        }
    }
    rs.Close();
    return p;
}

namespace {

// Runs one step of a function that never fails: a step that raises is
// skipped and the computation goes on with what it holds.
template <class F>
void passo(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

double costoServizio(const QString& idRicetta, const QString& tipo, bool arrotonda,
                     dao::Database& db)
{
    qint64 id = 0;
    try {
        id = IdNumerico(idRicetta);
    } catch (...) {
        return 0;
    }

    // 1. The recipe's portions and weights.
    double porzioni = 0, pesoOttenuto = 0, pesoPorzione = 0, pesoBanchetto = 0;
    passo([&] {
        static const QString sql = QStringLiteral(
            "SELECT Porzioni, PesoOttenuto, PesoPorzione, PesoBanchetto "
            "FROM Ricette WHERE Id_Ricetta = ?");
        dao::Recordset rs = db.OpenRecordset(sql, QVariantList{id}, dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            passo([&] { porzioni = std::nearbyint(Numero(rs.Fields(0).Value()).value_or(0)); });
            passo([&] { pesoOttenuto = Numero(rs.Fields(1).Value()).value_or(0); });
            passo([&] { pesoPorzione = Numero(rs.Fields(2).Value()).value_or(0); });
            passo([&] { pesoBanchetto = Numero(rs.Fields(3).Value()).value_or(0); });
            if (pesoBanchetto == 0)
                pesoBanchetto = pesoPorzione;
        }
        rs.Close();
    });

    // 2. Total cost and weight of the ingredients. This conversion differs
    // from the unit cost's on purpose: a counted product is priced through
    // its reference weight only, and one without a reference weight costs
    // and weighs nothing here.
    double costo = 0, peso = 0;
    passo([&] {
        static const QString sql = QStringLiteral(
            "SELECT Ingredienti.Quantita, Prodotti.Prezzo, Prodotti.QtaContenuta, "
            "Prodotti.Id_UnitaMisura, Prodotti.PesoRiferimento "
            "FROM Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
            "WHERE Ingredienti.Id_Ricetta = ?");
        dao::Recordset rs = db.OpenRecordset(sql, QVariantList{id}, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            // A row that cannot be read or weighed adds nothing; a row that
            // cannot be priced (no price, a contained quantity of 0) keeps
            // its weight and costs 0, as the unit cost counts a product
            // without price.
            passo([&] {
                const std::optional<double> q = Numero(rs.Fields(0).Value());
                if (!q)
                    return;
                const bool unitaPeso = rs.Fields(3).Value().toString() == QLatin1String("010");
                const double r0 = Numero(rs.Fields(4).Value()).value_or(0);
                peso += unitaPeso ? *q : *q * r0;
                passo([&] {
                    double p = NumeroRichiesto(Numero(rs.Fields(1).Value()));
                    const std::optional<double> qc = Numero(rs.Fields(2).Value());
                    if (qc)
                        p = Dividi(p, *qc * 1000) * 1000;
                    if (!unitaPeso)
                        p = p * r0;
                    costo += p * *q;
                });
            });
            rs.MoveNext();
        }
        rs.Close();
    });

    // 3. The obtained weight stands for the ingredients' weight.
    if (pesoOttenuto > 0)
        peso = pesoOttenuto / 1000;
    // 4. Vaze per gram.
    const double perGrammo = peso > 0 ? costo / (peso * 1000) : 0;
    // 5. One serving.
    if (porzioni <= 0)
        return 0;
    double valore;
    if (tipo == QLatin1String("C")) {
        const double porzione = peso > 0 ? std::floor(peso * 1000 / porzioni + 0.999) : 0;
        valore = perGrammo * porzione;
    } else {
        valore = perGrammo * pesoBanchetto;
    }
    if (!arrotonda)
        return valore;
    try {
        return ArrotondaBase(valore);
    } catch (...) {
        return 0;
    }
}

} // namespace

double CostoRicettaGrammatura(const QString& idRicetta, const QString& tipo, dao::Database db)
{
    return costoServizio(idRicetta, tipo, true, db);
}

double CostoRicettaGrammatura(const QString& idRicetta, const QString& tipo,
                              const QVariant& nonArrotondare, dao::Database db)
{
    Q_UNUSED(nonArrotondare)
    return costoServizio(idRicetta, tipo, false, db);
}

double LeggiCostoKg(const QString& idRicetta, const QString& tipo, dao::Database db)
{
    Q_UNUSED(tipo)
    double costo = 0;
    try {
        const qint64 id = IdNumerico(idRicetta);
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"),
            QVariantList{id}, dao::dbOpenSnapshot);
        if (!rs.Eof())
            costo = Numero(rs.Fields(0).Value()).value_or(0);
        rs.Close();
    } catch (...) {
    }
    try {
        return ArrotondaBase(costo);
    } catch (...) {
        return 0;
    }
}

double ValoreNutrizionale(const QString& idRicetta, const QString& codice,
                          const QString& tipo, dao::Database db)
{
    static const struct { const char* codice; const char* colonna; } colonne[] = {
        {"K", "KiloCalorie"}, {"P", "Proteine"}, {"L", "Lipidi"}, {"G", "Glucidi"},
        {"F", "Fibre"}, {"GS", "GrassiSaturi"}, {"GM", "GrassiMonoinsaturi"},
        {"GP", "GrassiPolinsaturi"}, {"ZU", "Zuccheri"}, {"PO", "Polioli"},
        {"AM", "Amido"}, {"SA", "Sale"}};

    double risultato = 0;
    try {
        const qint64 id = IdNumerico(idRicetta);
        // The nutrient column comes from the fixed table above, never from
        // the caller's text.
        QString colonna;
        for (const auto& c : colonne)
            if (codice == QLatin1String(c.codice))
                colonna = QLatin1String(c.colonna);
        const QString sql = QStringLiteral("SELECT PesoPorzione, PesoBanchetto%1 FROM Ricette "
                                           "WHERE Id_Ricetta = ?")
                                .arg(colonna.isEmpty() ? QString() : QStringLiteral(", ") + colonna);
        dao::Recordset rs = db.OpenRecordset(sql, QVariantList{id}, dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            passo([&] {
                const double pp = Numero(rs.Fields(0).Value()).value_or(0);
                double pb = Numero(rs.Fields(1).Value()).value_or(0);
                if (pb == 0)
                    pb = pp;
                const double v = colonna.isEmpty() ? 0 : Numero(rs.Fields(2).Value()).value_or(0);
                if (tipo == QLatin1String("C"))
                    risultato = v;
                else
                    risultato = vb::Round(Dividi(v, pp) * pb, 2);
            });
        }
        rs.Close();
    } catch (...) {
    }
    return risultato;
}
