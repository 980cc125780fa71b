// The first two recalculations after a product change: the base recipes that
// hold the product, then the other recipes that hold it directly or through
// one such base recipe.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"
#include "costing/RicalcoloFermato.h"

#include "services/Messaggi.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace costing {

namespace {

bool usaScarto()
{
    return G().Impostazioni.UsaScarto != 0;
}

// One row of a recipe list (one per matching ingredient row): the recipe id,
// the numbers of the columns after it, and then the stored values of the
// columns the recalculation writes, as they are.
struct RigaLista {
    qint64 id = 0;
    QVector<std::optional<double>> v;
    QVector<Memorizzato> memorizzati;
};

// The whole list is read before anything is written, so the writes never
// disturb the walk over it. The last `memorizzati` columns are taken as they
// are stored.
QVector<RigaLista> LeggiLista(dao::Database& db, const QString& sql, const QVariantList& param,
                              int colonne, int memorizzati)
{
    QVector<RigaLista> lista;
    dao::Recordset rs = db.OpenRecordset(sql, param, dao::dbOpenForwardOnly);
    while (!rs.Eof()) {
        RigaLista r;
        r.id = Intero(rs, 0);
        // A figure of the recipe that cannot be read leaves it without a cost.
        CalcoloDi(r.id, [&] {
            for (int c = 1; c < colonne; ++c)
                r.v.append(Numero(rs, c));
        });
        for (int c = colonne; c < colonne + memorizzati; ++c)
            r.memorizzati.append(Memorizzato::Di(rs, c));
        lista.append(r);
        rs.MoveNext();
    }
    rs.Close();
    return lista;
}

// A column's new value: its position and the figure (empty: unknown, Null).
using Nuovo = std::pair<int, std::optional<double>>;

// The stored values of a recipe row, kept up to date with what a call writes,
// so that a value already stored is not written again.
class Memorizzati {
public:
    void Ricorda(qint64 id, const QVector<Memorizzato>& valori)
    {
        if (!m_valori.contains(id))
            m_valori.insert(id, valori);
    }
    // Whether every column of `nuovi` (position -> value, empty for an
    // unknown nutrient) already holds it.
    bool Uguali(qint64 id, const QVector<Nuovo>& nuovi) const
    {
        const auto it = m_valori.constFind(id);
        if (it == m_valori.constEnd())
            return false;
        for (const auto& [colonna, valore] : nuovi)
            if (!it->at(colonna).Uguale(valore))
                return false;
        return true;
    }
    void Scritti(qint64 id, const QVector<Nuovo>& nuovi)
    {
        auto it = m_valori.find(id);
        if (it == m_valori.end())
            return;
        for (const auto& [colonna, valore] : nuovi)
            (*it)[colonna] = Memorizzato::Scritto(valore);
    }
private:
    QHash<qint64, QVector<Memorizzato>> m_valori;
};

} // namespace

void RicalcolaBasi(dao::Database& db, qint64 idp, ContestoSalvataggio* salvataggio)
{
    const OrigineRicalcolo origine(idp);
    ConScrittureRaggruppate(db, [&] {
        // One row per matching ingredient row: a base recipe holding the
        // product twice is computed twice, with the same result. The
        // order is the order the rows were written, so a failure always
        // stops at the same place.
        const QVector<RigaLista> lista = LeggiLista(db, QStringLiteral(
            "SELECT Ricette.Id_Ricetta, Ricette.PesoOttenuto, Ricette.Porzioni, "
            "Ricette.CostoKg, Ricette.KiloCalorie, Ricette.Proteine, Ricette.Lipidi, "
            "Ricette.Glucidi, Ricette.Fibre "
            "FROM (Ricette INNER JOIN Classificazioni ON Ricette.Id_Ricetta = Classificazioni.Id_Ricetta) "
            "INNER JOIN Ingredienti ON Ricette.Id_Ricetta = Ingredienti.Id_Ricetta "
            "WHERE Classificazioni.Id_Portata = '200' AND Ingredienti.Id_Prodotto = ? "
            "ORDER BY Ingredienti.Id_Ingrediente"),
            QVariantList{idp}, 3, 6);
        Memorizzati memorizzati;
        QVector<qint64> ids;
        for (const RigaLista& ricetta : lista) {
            memorizzati.Ricorda(ricetta.id, ricetta.memorizzati);
            if (!ids.contains(ricetta.id))
                ids.append(ricetta.id);
        }
        // The base recipes of a circle price one another (and take their
        // nutrition values from one another): computed from each other's
        // stored figures they would grow with every save. They are left as
        // they stand, as the price cascade leaves them.
        const QVector<qint64> circolo = RicetteInCircolo(db, ids);
        // A base recipe whose cost would leave a product out, or whose row
        // has no quantity, stops the work before its figures are written.
        const RicetteDaCostare costabili = RicetteDaCostareNel(db, ids, salvataggio);
        if (salvataggio)
            for (qint64 id : circolo)
                if (!salvataggio->circolo.contains(id))
                    salvataggio->circolo.append(id);

        // A base recipe computed here may feed the next one's nutrition
        // and price, so its rows, products and base recipes are read
        // afresh each time.
        for (const RigaLista& ricetta : lista) {
            if (circolo.contains(ricetta.id))
                continue;
            double costoKg = 0;
            Nutrienti porzione{};
            CalcoloDi(ricetta.id, [&] {
                double costo = 0, peso = 0;
                Nutrienti somme{};
                QVector<Ingrediente> righe;
                try {
                    righe = LeggiIngredienti(db, ricetta.id);
                } catch (const dao::DaoError& e) {
                    if (ErroreDiCalcolo(e.number()))
                        NominaQuantitaIlleggibile(db, ricetta.id);
                    throw;
                }
                costabili.Controlla(db, ricetta.id, righe);
                for (const Ingrediente& riga : righe) {
                    peso += PesoIngrediente(riga);
                    costo += CostoIngrediente(riga);
                    const std::optional<DatiRicettaBase> base =
                        riga.idBase.isEmpty() ? std::nullopt : LeggiRicettaBase(db, riga.idBase);
                    AggiungiNutrienti(somme, riga, usaScarto(), base ? &*base : nullptr);
                }
                costoKg = ArrotondaBase(CostoKgRicetta(costo, peso, ricetta.v[0]));
                porzione = NutrientiPorzione(somme, ricetta.v[1]);
            });

            // A cost per kg beyond the recipe's box is written nowhere: the
            // whole save it belongs to is refused, naming the recipe.
            if (!memorizzati.Uguali(ricetta.id, QVector<Nuovo>{{0, costoKg}}))
                ControllaFiguraRicetta(db, ricetta.id, u"CostoKg", costoKg);
            // Only the products whose price differs are written.
            CalcoloDi(ricetta.id, [&] {
                db.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = ? WHERE Id_Base = ? "
                                          "AND (Prezzo IS NULL OR Prezzo <> ?)"),
                           QVariantList{costoKg, QString::number(ricetta.id), costoKg}, dao::dbFailOnError);
            });
            const QVector<Nuovo> nuovi{
                {0, costoKg}, {1, porzione[KiloCalorie]}, {2, porzione[Proteine]},
                {3, porzione[Lipidi]}, {4, porzione[Glucidi]}, {5, porzione[Fibre]}};
            if (memorizzati.Uguali(ricetta.id, nuovi))
                continue;
            QVariantList valori;
            for (const Nuovo& n : nuovi)
                valori << Memorizzabile(n.second);
            valori << ricetta.id;
            CalcoloDi(ricetta.id, [&] {
                db.Execute(QStringLiteral("UPDATE Ricette SET CostoKg = ?, KiloCalorie = ?, Proteine = ?, "
                                          "Lipidi = ?, Glucidi = ?, Fibre = ? WHERE Id_Ricetta = ?"),
                           valori, dao::dbFailOnError);
            });
            memorizzati.Scritti(ricetta.id, nuovi);
        }
    });
}

void ErroreBasi(const std::exception& e)
{
    ErroreCritico(QStringLiteral("#034"), e);
}

namespace {

// The columns the second recalculation writes, in the order of the stored
// values its lists read.
enum Colonna {
    CostoPorzione = RicetteRinviate::CostoPorzione,
    CostoKg = RicetteRinviate::CostoKg,
    PrezzoV = RicetteRinviate::PrezzoV,
    Nutriente0 = RicetteRinviate::Nutriente0
};

// The UPDATE of a recipe row for the columns it writes: the cost per
// portion always, the cost per kilogram when there is a portion weight, the
// nutrition values when the recipe has rows, the selling price with both a
// portion weight and a markup.
const QString& SqlAggiorna(bool costoKg, bool nutrienti, bool prezzoV)
{
    static QString testi[8];
    QString& sql = testi[(costoKg ? 1 : 0) | (nutrienti ? 2 : 0) | (prezzoV ? 4 : 0)];
    if (sql.isEmpty()) {
        QStringList colonne{QStringLiteral("CostoPorzione = ?")};
        if (costoKg)
            colonne << QStringLiteral("CostoKg = ?");
        if (nutrienti)
            for (int n = 0; n < NumeroNutrienti; ++n)
                colonne << QLatin1String(ColonneNutrienti[n]) + QStringLiteral(" = ?");
        if (prezzoV)
            colonne << QStringLiteral("PrezzoV = ?");
        sql = QStringLiteral("UPDATE Ricette SET %1 WHERE Id_Ricetta = ?").arg(colonne.join(QStringLiteral(", ")));
    }
    return sql;
}

// One recipe of either pass: nutrition values from its ingredients, cost per
// portion from the serving cost, cost per kilogram from the portion weight.
// The list row holds Porzioni, PesoPorzione, Ricarico, PesoOttenuto and
// PesoBanchetto.
// Inside a product save the figures wait in `rinviate` for the save's end.
void RicalcolaRicetta(dao::Database& db, RicetteBase& basi, Memorizzati& memorizzati, RicetteRinviate* rinviate,
                      const RicetteDaCostare& costabili, const RigaLista& ricetta, const QVector<RigaProdotto>& righe)
{
    costabili.Controlla(db, ricetta.id, righe);
    const std::optional<double>& porzioni = ricetta.v[0];
    const double pesoPorzione = ricetta.v[1].value_or(0);
    const std::optional<double>& ricarico = ricetta.v[2];

    Nutrienti somme{};
    const bool scarto = usaScarto();
    for (const RigaProdotto& riga : righe) {
        const Ingrediente& prodotto = *riga.prodotto;
        const DatiRicettaBase* base = prodotto.idBase.isEmpty() ? nullptr : basi.Dati(prodotto.idBase);
        AggiungiNutrienti(somme, prodotto, riga.quantita, scarto, base);
    }
    const bool conNutrienti = !righe.isEmpty();
    const Nutrienti porzione = NutrientiPorzione(somme, porzioni);

    // The recipe's own à la carte portion, unrounded, at the portion weight
    // the recipe window costs it at, from the same rows the serving cost
    // would read.
    PesiServizio pesi;
    pesi.porzioni = PorzioniIntere(porzioni);
    pesi.pesoOttenuto = ricetta.v[3].value_or(0);
    pesi.pesoPorzione = pesoPorzione;
    pesi.pesoBanchetto = ricetta.v[4].value_or(0);
    const double costoPorzione = CostoPorzioneRicetta(righe, pesi);
    double costoKg = 0;
    if (pesoPorzione > 0)
        costoKg = ArrotondaBase(costoPorzione / pesoPorzione * 1000);

    QVector<Nuovo> nuovi;
    nuovi.reserve(RicetteRinviate::NumeroColonne);
    nuovi.append({CostoPorzione, ArrotondaBase(costoPorzione)});
    if (pesoPorzione > 0)
        nuovi.append({CostoKg, costoKg});
    if (conNutrienti)
        for (int n = 0; n < NumeroNutrienti; ++n)
            nuovi.append({Nutriente0 + n, porzione[n]});
    const bool conPrezzoV = ricarico && pesoPorzione > 0;
    if (conPrezzoV)
        nuovi.append({PrezzoV, ArrotondaFormato(costoKg + costoKg / 100 * *ricarico, QStringLiteral("###,##0.00"))});
    if (memorizzati.Uguali(ricetta.id, nuovi))
        return;
    // A cost or price beyond the box that shows it is never stored: the
    // whole work is refused, naming the recipe.
    static const char16_t* const controllate[] = {u"CostoPorzione", u"CostoKg", u"PrezzoV"};
    for (const auto& [colonna, valore] : nuovi)
        if ((colonna == CostoPorzione || colonna == CostoKg || colonna == PrezzoV)
            && !ricetta.memorizzati.at(colonna).Uguale(valore))
            ControllaFiguraRicetta(db, ricetta.id, QStringView(controllate[colonna]), valore);

    if (rinviate) {
        for (const auto& [colonna, valore] : nuovi)
            rinviate->Imposta(Procedura::Ricette, ricetta.id, colonna, valore, ricetta.memorizzati.at(colonna));
    } else {
        QVariantList valori;
        for (const auto& c : nuovi)
            valori << Memorizzabile(c.second);
        valori << ricetta.id;
        db.Execute(SqlAggiorna(pesoPorzione > 0, conNutrienti, conPrezzoV), valori, dao::dbFailOnError);
    }
    memorizzati.Scritti(ricetta.id, nuovi);
    if (conNutrienti)
        basi.Scritti(ricetta.id, porzione);
}

} // namespace

void RicalcolaRicette(dao::Database& db, qint64 idp, ContestoSalvataggio* salvataggio)
{
    static const QString colonne = QStringLiteral(
        "SELECT Ricette.Id_Ricetta, Ricette.Porzioni, Ricette.PesoPorzione, Ricette.Ricarico, "
        "Ricette.PesoOttenuto, Ricette.PesoBanchetto, "
        "Ricette.CostoPorzione, Ricette.CostoKg, Ricette.PrezzoV, Ricette.KiloCalorie, "
        "Ricette.Proteine, Ricette.Lipidi, Ricette.Glucidi, Ricette.Fibre "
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

    const OrigineRicalcolo origine(idp);
    ConScrittureRaggruppate(db, [&] {
        // Only recipes other than base recipes are written here, and what
        // is written on one that a product stands for is kept up to date
        // in `basi`.
        RicetteBase basi(db);
        Memorizzati memorizzati;
        // Nothing written here changes an ingredient row or a product, so
        // the rows of a whole list are read at once, each recipe's once;
        // inside a product save they are kept for the price cascade.
        LettureCondivise soloQui;
        LettureCondivise& lette = salvataggio ? salvataggio->lette : soloQui;
        RicetteRinviate* rinviate = salvataggio ? &salvataggio->rinviate : nullptr;
        for (const QString* sql : {&tramiteBase, &diretto}) {
            const QVector<RigaLista> lista = LeggiLista(db, *sql, QVariantList{idp}, 6, 8);
            QVector<qint64> ids;
            for (const RigaLista& ricetta : lista) {
                memorizzati.Ricorda(ricetta.id, ricetta.memorizzati);
                if (!lette.righe.contains(ricetta.id))
                    ids.append(ricetta.id);
            }
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            QHash<qint64, QVector<RigaProdotto>> nuove =
                LeggiRigheDaCalcolare(db, ids, true, lette.prodotti, salvataggio ? &lette.riserva : nullptr);
            basi.Prepara(nuove);
            for (qint64 id : ids)
                lette.righe.insert(id, nuove.value(id));
            QVector<qint64> tutte;
            for (const RigaLista& ricetta : lista)
                if (!tutte.contains(ricetta.id))
                    tutte.append(ricetta.id);
            const RicetteDaCostare costabili = RicetteDaCostareNel(db, tutte, salvataggio);
            for (const RigaLista& ricetta : lista)
                CalcoloDi(ricetta.id, [&] {
                    RicalcolaRicetta(db, basi, memorizzati, rinviate, costabili, ricetta,
                                     lette.righe.value(ricetta.id));
                });
        }
    });
}

void ErroreRicette(const std::exception& e)
{
    ErroreCritico(QStringLiteral("#035"), e);
}

} // namespace costing

void AggiornaRicetteBase(const QString& idProdotto, dao::Database db)
{
    costing::RicalcoloDaSolo([](dao::Database& d, qint64 id) { costing::RicalcolaBasi(d, id); },
                             costing::ErroreBasi, idProdotto, db);
}

void RicalcolaRicetteProdotto(const QString& idProdotto, dao::Database db)
{
    costing::RicalcoloDaSolo([](dao::Database& d, qint64 id) { costing::RicalcolaRicette(d, id, nullptr); },
                             costing::ErroreRicette, idProdotto, db);
}

namespace {
thread_local int s_cascataConEccezioni = 0;
}

bool costing::RicalcoloDaSolo(const std::function<void(dao::Database&, qint64)>& ricalcolo,
                              void (*errore)(const std::exception&), const QString& idProdotto, dao::Database& db)
{
    try {
        ricalcolo(db, IdNumerico(idProdotto));
        return true;
    } catch (const std::exception& e) {
        if (CascataConEccezioni::attiva())
            throw;
        // A recipe's new figures the archive refused: the recipe named, in
        // the words a product save shows for it.
        const auto* ricetta = dynamic_cast<const RicettaNonCalcolabile*>(&e);
        if (ricetta && RifiutoDellaRiga(ricetta->number()))
            MostraBox(DescrizioneErrore(ricetta->number(), ricetta->description()) + QLatin1Char('\n')
                          + NomeRicetta(db, ricetta->ricetta()),
                      48);
        else
            errore(e);
        return false;
    }
}

CascataConEccezioni::CascataConEccezioni() { ++s_cascataConEccezioni; }
CascataConEccezioni::~CascataConEccezioni() { --s_cascataConEccezioni; }
bool CascataConEccezioni::attiva() { return s_cascataConEccezioni > 0; }
