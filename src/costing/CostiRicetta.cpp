// Vaze and nutrition figures computed on demand: the unit cost of a product,
// the serving cost of a recipe, its stored cost per kilogram and the
// nutrition value of one serving.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/NumeroDelRecord.h"
#include "costing/RegoleIngredienti.h"

#include "services/Formato.h"
#include "services/Passo.h"

#include <cmath>

double CostoUnitarioProdotto(qint64 idProdotto, dao::Database db)
{
    return CostoUnitarioProdotto(idProdotto, nullptr, db);
}

double CostoUnitarioProdotto(qint64 idProdotto, bool* divisoreZero, dao::Database db)
{
    using namespace costing;
    static const QString sql = QStringLiteral(
        "SELECT Prezzo, QtaContenuta, Id_UnitaMisura, PesoRiferimento, Descrizione "
        "FROM Prodotti WHERE Id_Prodotto = ?");
    // Cleared before the query runs, so a caller that passes the same bool for several products
    // never sees the answer of an earlier one, even when the read below fails.
    if (divisoreZero)
        *divisoreZero = false;
    dao::Recordset rs = db.OpenRecordset(sql, QVariantList{idProdotto}, dao::dbOpenSnapshot);
    double p = 0;
    std::optional<double> prezzo, contenuta, riferimento;
    Misura misura = Misura::Contata;
    // A column of its cost holding no number is refused naming the product.
    const auto numero = [&](int colonna, const char* nome) {
        // Both lambdas read from the open recordset, so every call has to come before the Close
        // below. The description is selected only for naming the product here; it takes no part in
        // the cost.
        return LettoDi(rs.Fields(colonna).Value(), {"Prodotti", nome}, [&] { return Numero(rs, colonna); },
                       [&] { return RecordProdotto(idProdotto, rs.Fields(4).Value().toString()); });
    };
    // Without a row the price stays empty, so a missing product takes the same way out as one
    // without a price: 0, with the flag left false.
    if (!rs.Eof()) {
        prezzo = numero(0, "Prezzo");
        contenuta = numero(1, "QtaContenuta");
        misura = MisuraDi(rs.Fields(2).Value().toString());
        riferimento = numero(3, "PesoRiferimento");
    }
    rs.Close();
    if (prezzo) {
        // An empty result here means a zero divisor. A product without a price never gets this
        // far, which is how the flag tells the two zeros apart.
        const std::optional<double> u = PrezzoUnitarioCalcolabile(*prezzo, contenuta, misura,
                                                                  riferimento);
        if (u)
            p = Calcolato(*u);       // a cost beyond a double fails as overflow
        else if (divisoreZero)
            *divisoreZero = true;
    }
    return p;
}

namespace costing {

namespace {

// A number of a serving read; one that cannot be read counts as empty and
// marks its row unreadable.
std::optional<double> NumeroServizio(const dao::Recordset& rs, int colonna, bool* leggibile)
{
    // Every failure is caught, so one bad value costs its own field and not the whole recipe. The
    // flag is only ever lowered, never raised again, so several reads of one row can share it.
    try {
        return Numero(rs, colonna);
    } catch (...) {
        if (leggibile)
            *leggibile = false;
        return std::nullopt;
    }
}

// `primo` is the index of Porzioni, and the other three columns must follow it in the order of
// ColonnePesi. No flag is passed: a weight that is empty or cannot be read becomes 0, which the
// serving rules treat as not given.
PesiServizio LeggiPesi(const dao::Recordset& rs, int primo)
{
    PesiServizio pesi;
    pesi.porzioni = PorzioniIntere(NumeroServizio(rs, primo, nullptr));
    pesi.pesoOttenuto = NumeroServizio(rs, primo + 1, nullptr).value_or(0);
    pesi.pesoPorzione = NumeroServizio(rs, primo + 2, nullptr).value_or(0);
    pesi.pesoBanchetto = NumeroServizio(rs, primo + 3, nullptr).value_or(0);
    return pesi;
}

// `primo` is the index of Quantita, followed by the columns in the order of ColonneRiga. The
// numbers stay optional, since an empty quantity or reference weight means unknown, which
// PesoPorzioneRicettaNoto has to recognise. The product id is left for the caller to fill in.
Ingrediente LeggiRigaServizio(const dao::Recordset& rs, int primo)
{
    Ingrediente r;
    r.quantita = NumeroServizio(rs, primo, &r.leggibile);
    r.prezzo = NumeroServizio(rs, primo + 1, &r.leggibile);
    r.qtaContenuta = NumeroServizio(rs, primo + 2, &r.leggibile);
    r.misura = MisuraDi(rs.Fields(primo + 3).Value().toString());
    r.pesoRiferimento = NumeroServizio(rs, primo + 4, &r.leggibile);
    return r;
}

// The order is bound to the offsets in LeggiPesi; a column added or moved here must be moved there
// too.
const char* const ColonnePesi =
    "Ricette.Porzioni, Ricette.PesoOttenuto, Ricette.PesoPorzione, Ricette.PesoBanchetto";
// The order is bound to the offsets in LeggiRigaServizio, where the fourth column is read as text
// and the others as numbers.
const char* const ColonneRiga =
    "Ingredienti.Quantita, Prodotti.Prezzo, Prodotti.QtaContenuta, Prodotti.Id_UnitaMisura, "
    "Prodotti.PesoRiferimento";

} // namespace

// Columns 0 to 3 are the weights, 4 the product id and 5 to 9 the ingredient row. The result is
// empty only for a recipe that does not exist; one without ingredients gives its weights and an
// empty list of rows.
std::optional<DatiServizio> LeggiServizio(dao::Database& db, qint64 idRicetta)
{
    // The recipe's portions and weights with its ingredient rows, in one
    // statement: a recipe without rows gives one row of Nulls, a row whose
    // product no longer exists has no product and drops out.
    static const QString sql = QStringLiteral(
        "SELECT %1, Prodotti.Id_Prodotto, %2 "
        "FROM (Ricette LEFT JOIN Ingredienti ON Ricette.Id_Ricetta = Ingredienti.Id_Ricetta) "
        "LEFT JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
        "WHERE Ricette.Id_Ricetta = ?").arg(QLatin1String(ColonnePesi), QLatin1String(ColonneRiga));
    dao::Recordset rs = db.OpenRecordset(sql, QVariantList{idRicetta}, dao::dbOpenSnapshot);
    if (rs.Eof())
        return std::nullopt;
    DatiServizio dati;
    // The join repeats the recipe's weights on each row, so reading them once from the first is
    // enough. It must happen before the loop moves on.
    dati.pesi = LeggiPesi(rs, 0);
    dati.righe.reserve(rs.RecordCount());
    for (; !rs.Eof(); rs.MoveNext())
        if (!rs.Fields(4).Value().isNull()) {
            dati.righe.append(LeggiRigaServizio(rs, 5));
            dati.righe.back().idProdotto = Intero(rs, 4);
        }
    rs.Close();
    return dati;
}

QHash<qint64, ServizioRighe> LeggiServizi(dao::Database& db, const QVector<qint64>& ricette,
                                          TabellaProdotti& prodotti)
{
    // Both markers are replaced in a single pass, so the %1 put in the place of %2 survives in the
    // text and is there for PerBlocchi to fill with the ids of each block.
    static const QString sqlPesi = QStringLiteral(
        "SELECT Ricette.Id_Ricetta, %1 FROM Ricette WHERE Ricette.Id_Ricetta IN (%2)")
        .arg(QLatin1String(ColonnePesi), QStringLiteral("%1"));
    QHash<qint64, ServizioRighe> servizi;
    servizi.reserve(ricette.size());
    PerBlocchi(db, sqlPesi, Varianti(ricette), [&](const dao::Recordset& rs) {
        // An entry is made only for a recipe the query finds. An id without a recipe is therefore
        // absent from the result, and the caller has to allow for that.
        servizi[Intero(rs, 0)].pesi = LeggiPesi(rs, 1);
    });
    // The rows of one recipe in the order the engine reads them, as the
    // serving cost of that recipe alone reads them.
    QHash<qint64, QVector<RigaProdotto>> righe =
        LeggiRigheDi(db, servizi.keys().toVector(), Ordine::Id, false, Lettura::Tollerante, prodotti);
    // Rows were asked for only under the ids already found, so this adds to existing entries. A
    // recipe without rows keeps its weights and an empty list.
    for (auto it = righe.begin(); it != righe.end(); ++it)
        servizi[it.key()].righe = std::move(it.value());
    return servizi;
}

namespace {

// Reading and costing share one try, so a bad id, a failed query or a failed calculation gives 0
// whether or not rounding was asked for.
double costoServizio(const QString& idRicetta, const QString& tipo, bool arrotonda,
                     dao::Database& db)
{
    double valore = 0;
    try {
        const std::optional<DatiServizio> dati = LeggiServizio(db, IdNumerico(idRicetta));
        if (!dati)
            return 0;
        valore = CostoServizio(dati->righe, dati->pesi, tipo);
    } catch (...) {
        return 0;
    }
    // Kept outside any try on purpose: the overflow raised for an infinite result must reach the
    // caller of the unrounded cost. Moved into the block above, it would turn into a cost of 0.
    if (!arrotonda)
        return Calcolato(valore);    // never an infinity handed on: overflow
    try {
        return ArrotondaBase(valore);
    } catch (...) {
        return 0;
    }
}

} // namespace

} // namespace costing

double CostoRicettaGrammatura(const QString& idRicetta, const QString& tipo, dao::Database db)
{
    using namespace costing;
    return costoServizio(idRicetta, tipo, true, db);
}

double CostoRicettaGrammatura(const QString& idRicetta, const QString& tipo,
                              const QVariant& nonArrotondare, dao::Database db)
{
    using namespace costing;
    Q_UNUSED(nonArrotondare)
    return costoServizio(idRicetta, tipo, false, db);
}

double PesoPorzioneRicetta(const QString& idRicetta, dao::Database db)
{
    using namespace costing;
    try {
        const std::optional<DatiServizio> dati = LeggiServizio(db, IdNumerico(idRicetta));
        return dati ? PesoPorzioneServizio(dati->righe, dati->pesi) : 0;
    } catch (...) {
        return 0;
    }
}

std::optional<double> PesoPorzioneRicettaNoto(const QString& idRicetta, qint64& senzaPeso, dao::Database db)
{
    using namespace costing;
    try {
        const std::optional<DatiServizio> dati = LeggiServizio(db, IdNumerico(idRicetta));
        // 0 and not an empty result: empty is reserved for a row of unknown weight, the one case
        // in which `senzaPeso` is set.
        if (!dati)
            return 0.0;
        // The obtained weight stands for the rows' weights: none is needed.
        if (dati->pesi.porzioni > 0 && !(dati->pesi.pesoOttenuto > 0))
            for (const Ingrediente& r : dati->righe)
                if (!r.quantita || (!r.unitaPeso() && !(r.pesoRiferimento.value_or(0) > 0))) {
                    // The first row of unknown weight ends the search. A product counted by the
                    // piece stops here without a reference weight but passes with one of 50. On
                    // every other path `senzaPeso` is left untouched, so it may be read only when
                    // the result is empty.
                    senzaPeso = r.idProdotto;
                    return std::nullopt;
                }
        return PesoPorzioneServizio(dati->righe, dati->pesi);
    } catch (...) {
        return 0.0;
    }
}

double LeggiCostoKg(const QString& idRicetta, const QString& tipo, dao::Database db)
{
    using namespace costing;
    Q_UNUSED(tipo)
    double costo = 0;
    // A failure leaves the cost at 0 and goes on to the rounding, which has a try of its own
    // because it can fail too.
    try {
        const qint64 id = IdNumerico(idRicetta);
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"),
            QVariantList{id}, dao::dbOpenSnapshot);
        if (!rs.Eof())
            costo = Numero(rs, 0).value_or(0);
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
    return ValoreNutrizionaleNoto(idRicetta, codice, tipo, db).value_or(0);
}

std::optional<double> ValoreNutrizionaleNoto(const QString& idRicetta, const QString& codice,
                                             const QString& tipo, dao::Database db)
{
    using namespace costing;
    static const struct { const char* codice; const char* colonna; } colonne[] = {
        {"K", "KiloCalorie"}, {"P", "Proteine"}, {"L", "Lipidi"}, {"G", "Glucidi"},
        {"F", "Fibre"}, {"GS", "GrassiSaturi"}, {"GM", "GrassiMonoinsaturi"},
        {"GP", "GrassiPolinsaturi"}, {"ZU", "Zuccheri"}, {"PO", "Polioli"},
        {"AM", "Amido"}, {"SA", "Sale"}};

    // Starts at 0 and not empty, so a missing recipe or a failed read gives 0. Only a nutrient
    // column found empty makes the result empty.
    std::optional<double> risultato = 0.0;
    try {
        const qint64 id = IdNumerico(idRicetta);
        // The nutrient column comes from the fixed table above, never from
        // the caller's text.
        QString colonna;
        for (const auto& c : colonne)
            if (codice == QLatin1String(c.codice))
                colonna = QLatin1String(c.colonna);
        // For an unknown code only the two weights are selected; column 2 then does not exist and
        // must not be read.
        const QString sql = QStringLiteral("SELECT PesoPorzione, PesoBanchetto%1 FROM Ricette "
                                           "WHERE Id_Ricetta = ?")
                                .arg(colonna.isEmpty() ? QString() : QStringLiteral(", ") + colonna);
        dao::Recordset rs = db.OpenRecordset(sql, QVariantList{id}, dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            Passo([&] {
                // A recipe saved without a portion weight is served at the
                // weight its serving cost derives: the nutrients of a
                // portion are those of that weight, never of none.
                double pp = Numero(rs, 0).value_or(0);
                // Kind "C" returns the stored value without using a weight, so the extra query is
                // spared for it.
                if (pp == 0 && tipo != QLatin1String("C"))
                    pp = PesoPorzioneRicetta(idRicetta, db);
                double pb = Numero(rs, 1).value_or(0);
                if (pb == 0)
                    pb = pp;
                const std::optional<double> valore = colonna.isEmpty() ? 0.0 : Numero(rs, 2);
                if (!valore) {
                    risultato = std::nullopt;
                    // Leaves the lambda only, so the recordset is still closed below.
                    return;
                }
                // With 12 stored for a portion of 250 g and a banquet weight of 150 g, the banquet
                // value is 12 / 250 * 150 = 7.2. Without a banquet weight the two weights are
                // equal and the stored value comes back, rounded.
                const double v = *valore;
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
