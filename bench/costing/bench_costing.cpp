// The cost engine on a generated archive of kitchen size: 5,000 products,
// 3,000 recipes of about ten ingredients, 300 base recipes nested four
// levels deep, 500 banquet menus.
//
//  a) a product save's three procedures (one piece of work, as the save runs
//     them) for a product used by 200 recipes,
//     and the same cascade computed in memory from the same rows (the floor);
//     saved as it stands, and saved with a new price (figures that change
//     all along the cascade are written);
//     and its writes alone through the engine; the two table walks its
//     reads weigh most, through the engine and through the data layer;
//  b) the menu costs of every menu;
//  c) the serving cost of every recipe in the batch form the callers use,
//     the same one call a recipe, and its in-memory floor.
// The figures with a floor print it beside them (pavimento_ms) with their
// ratio to it (x_pavimento), so one run gives the ratio.

#include "costing/Costi.h"
#include "costing/CostiRicette.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"
#include "costing/ArchivioGenerato.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <sqlcipher/sqlite3.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include "support/AvvioBenchmark.h"

using namespace costing;

namespace {

using namespace archivio_bench;

// ---- the same data in memory: the floor ---------------------------------

struct RicettaM {
    std::optional<double> porzioni, pesoOttenuto, pesoPorzione, pesoBanchetto, qtaImpiegata, ricarico;
    Nutrienti nutrienti{};
    bool classificata = false, base = false;
    double costoKg = 0, prezzoV = 0, costoPorzione = 0;
    QVector<std::pair<qint64, std::optional<double>>> righe;   // product, quantity
};
struct ProdottoM {
    Ingrediente dati;          // quantity unused
};

struct Memoria {
    QHash<qint64, ProdottoM> prodotti;
    QHash<qint64, RicettaM> ricette;
    QHash<qint64, QVector<qint64>> utilizzatori;     // product -> recipe per row
    QHash<QString, QVector<qint64>> prodottiDiBase;  // Id_Base -> products (in id order)
};

Memoria Carica(dao::Database& db)
{
    Memoria m;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral(
        "SELECT Id_Prodotto, Prezzo, QtaContenuta, Id_UnitaMisura, PesoRiferimento, Id_Base, PercScarto, "
        "KiloCalorie, Proteine, Lipidi, Glucidi, Fibre FROM Prodotti ORDER BY Id_Prodotto"), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        ProdottoM p;
        p.dati.prezzo = Numero(rs.Fields(1).Value());
        p.dati.qtaContenuta = Numero(rs.Fields(2).Value());
        p.dati.misura = costing::MisuraDi(rs.Fields(3).Value().toString());
        p.dati.pesoRiferimento = Numero(rs.Fields(4).Value());
        p.dati.idBase = rs.Fields(5).Value().toString().trimmed();
        p.dati.percScarto = Numero(rs.Fields(6).Value());
        for (int n = 0; n < NumeroNutrienti; ++n)
            p.dati.nutrienti[n] = Numero(rs.Fields(7 + n).Value());
        const qint64 id = rs.Fields(0).Value().toLongLong();
        m.prodotti.insert(id, p);
        if (!p.dati.idBase.isEmpty())
            m.prodottiDiBase[p.dati.idBase].append(id);
    }
    rs = db.OpenRecordset(QStringLiteral(
        "SELECT Ricette.Id_Ricetta, Porzioni, PesoOttenuto, PesoPorzione, PesoBanchetto, QtaImpiegata, "
        "Ricarico, KiloCalorie, Proteine, Lipidi, Glucidi, Fibre, Classificazioni.Id_Portata, "
        "CostoKg, PrezzoV, CostoPorzione "
        "FROM Ricette LEFT JOIN Classificazioni ON Ricette.Id_Ricetta = Classificazioni.Id_Ricetta"),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        RicettaM r;
        r.porzioni = Numero(rs.Fields(1).Value());
        r.pesoOttenuto = Numero(rs.Fields(2).Value());
        r.pesoPorzione = Numero(rs.Fields(3).Value());
        r.pesoBanchetto = Numero(rs.Fields(4).Value());
        r.qtaImpiegata = Numero(rs.Fields(5).Value());
        r.ricarico = Numero(rs.Fields(6).Value());
        for (int n = 0; n < NumeroNutrienti; ++n)
            r.nutrienti[n] = Numero(rs.Fields(7 + n).Value());
        r.classificata = !rs.Fields(12).Value().isNull();
        r.base = rs.Fields(12).Value().toString() == QLatin1String("200");
        // The figures as stored (a Null reads as NaN, equal to nothing).
        r.costoKg = Numero(rs.Fields(13).Value()).value_or(qQNaN());
        r.prezzoV = Numero(rs.Fields(14).Value()).value_or(qQNaN());
        r.costoPorzione = Numero(rs.Fields(15).Value()).value_or(qQNaN());
        m.ricette.insert(rs.Fields(0).Value().toLongLong(), r);
    }
    rs = db.OpenRecordset(QStringLiteral(
        "SELECT Id_Ricetta, Id_Prodotto, Quantita FROM Ingredienti ORDER BY Id_Ingrediente"),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 r = rs.Fields(0).Value().toLongLong(), p = rs.Fields(1).Value().toLongLong();
        m.ricette[r].righe.append({p, Numero(rs.Fields(2).Value())});
        m.utilizzatori[p].append(r);
    }
    return m;
}

Ingrediente RigaM(Memoria& m, const std::pair<qint64, std::optional<double>>& r)
{
    Ingrediente i = m.prodotti[r.first].dati;
    i.quantita = r.second;
    return i;
}

std::optional<DatiRicettaBase> BaseM(Memoria& m, const QString& idBase)
{
    auto it = m.ricette.find(idBase.toLongLong());
    if (it == m.ricette.end())
        return std::nullopt;
    DatiRicettaBase b;
    b.pesoOttenuto = it->pesoOttenuto;
    b.qtaImpiegata = it->qtaImpiegata;
    for (int n = 0; n < NumeroNutrienti; ++n)
        b.nutrienti[n] = it->nutrienti[n];
    return b;
}

PesiServizio PesiM(const RicettaM& r)
{
    PesiServizio pesi;
    pesi.porzioni = PorzioniIntere(r.porzioni);
    pesi.pesoOttenuto = r.pesoOttenuto.value_or(0);
    pesi.pesoPorzione = r.pesoPorzione.value_or(0);
    pesi.pesoBanchetto = r.pesoBanchetto.value_or(0);
    return pesi;
}

// The à la carte serving cost (kind "C"), as a menu line costs the recipe.
double ServizioM(Memoria& m, const RicettaM& r)
{
    QVector<Ingrediente> righe;
    righe.reserve(r.righe.size());
    for (const auto& riga : r.righe)
        righe.append(RigaM(m, riga));
    return CostoServizio(righe, PesiM(r), QStringLiteral("C"));
}

// The recipe's own à la carte portion, as the save stores its cost: at the
// portion weight the recipe holds, or without one at the weight over the
// portions.
double PorzioneM(Memoria& m, const RicettaM& r)
{
    QVector<Ingrediente> prodotti;
    prodotti.reserve(r.righe.size());
    for (const auto& riga : r.righe)
        prodotti.append(m.prodotti[riga.first].dati);
    QVector<RigaProdotto> righe;
    righe.reserve(r.righe.size());
    for (int i = 0; i < r.righe.size(); ++i)
        righe.append({&prodotti[i], r.righe[i].second, true});
    return CostoPorzioneRicetta(righe, PesiM(r));
}

struct Conteggi {
    int basi = 0, ricette = 0, cascata = 0, livelli = 0;
};

// The three procedures of a product save, on the in-memory rows.
void SalvataggioInMemoria(Memoria& m, qint64 prodotto, Conteggi* conta = nullptr,
                          QVector<qint64>* ricalcolate = nullptr)
{
    Conteggi c;
    const QVector<qint64> utilizzatori = m.utilizzatori.value(prodotto);
    // 1. Base recipes holding it.
    for (qint64 id : utilizzatori) {
        RicettaM& r = m.ricette[id];
        if (!r.base) continue;
        ++c.basi;
        double costo = 0, peso = 0;
        Nutrienti somme{};
        for (const auto& riga : r.righe) {
            const Ingrediente i = RigaM(m, riga);
            peso += PesoIngrediente(i);
            costo += CostoIngrediente(i);
            const auto b = i.idBase.isEmpty() ? std::nullopt : BaseM(m, i.idBase);
            AggiungiNutrienti(somme, i, false, b ? &*b : nullptr);
        }
        r.costoKg = ArrotondaBase(CostoKgRicetta(costo, peso, r.pesoOttenuto));
        r.nutrienti = NutrientiPorzione(somme, r.porzioni);
        for (qint64 p : m.prodottiDiBase.value(QString::number(id)))
            m.prodotti[p].dati.prezzo = r.costoKg;
    }
    // 2. Other recipes, through those base recipes and directly.
    QVector<qint64> lista;
    for (qint64 id : utilizzatori)
        if (m.ricette[id].base)
            for (qint64 p : m.prodottiDiBase.value(QString::number(id)))
                for (qint64 u : m.utilizzatori.value(p))
                    if (!m.ricette[u].base) lista << u;
    for (qint64 id : utilizzatori)
        if (!m.ricette[id].base) lista << id;
    if (ricalcolate)
        *ricalcolate = lista;
    for (qint64 id : lista) {
        RicettaM& r = m.ricette[id];
        ++c.ricette;
        Nutrienti somme{};
        for (const auto& riga : r.righe) {
            const Ingrediente i = RigaM(m, riga);
            const auto b = i.idBase.isEmpty() ? std::nullopt : BaseM(m, i.idBase);
            AggiungiNutrienti(somme, i, false, b ? &*b : nullptr);
        }
        r.nutrienti = NutrientiPorzione(somme, r.porzioni);
        const double p = PorzioneM(m, r);
        const double pp = r.pesoPorzione.value_or(0);
        r.costoPorzione = ArrotondaBase(p);
        if (pp > 0) {
            r.costoKg = ArrotondaBase(p / pp * 1000);
            if (r.ricarico)
                r.prezzoV = ArrotondaFormato(r.costoKg + r.costoKg / 100 * *r.ricarico, QStringLiteral("###,##0.00"));
        }
    }
    // 3. The price cascade, level after level (the data has no circle).
    QVector<qint64> corrente;
    for (qint64 id : utilizzatori)
        if (!corrente.contains(id)) corrente << id;
    while (!corrente.isEmpty()) {
        ++c.livelli;
        QVector<qint64> prossima;
        for (qint64 id : corrente) {
            RicettaM& r = m.ricette[id];
            if (!r.classificata) continue;
            ++c.cascata;
            double costo = 0, peso = 0;
            for (const auto& riga : r.righe) {
                const Ingrediente i = RigaM(m, riga);
                costo += CostoIngrediente(i);
                peso += PesoIngrediente(i);
            }
            const double k = ArrotondaFormato(CostoKgRicetta(costo, peso, r.pesoOttenuto),
                                              QStringLiteral("###,###,###.00"));
            const double s = r.ricarico ? k + k / 100 * *r.ricarico : k;
            r.costoKg = ArrotondaBase(k);
            r.prezzoV = ArrotondaBase(s);
            if (!r.base) continue;
            const QVector<qint64> prodotti = m.prodottiDiBase.value(QString::number(id));
            if (prodotti.isEmpty()) continue;
            m.prodotti[prodotti.first()].dati.prezzo = r.costoKg;
            for (qint64 u : m.utilizzatori.value(prodotti.first()))
                if (!prossima.contains(u)) prossima << u;
        }
        corrente = prossima;
    }
    if (conta)
        *conta = c;
}

// The serving cost of every recipe in memory: the floor of the serving cost.
double ServiziInMemoria(Memoria& m)
{
    double somma = 0;
    for (auto it = m.ricette.cbegin(); it != m.ricette.cend(); ++it)
        somma += ArrotondaBase(ServizioM(m, *it));
    return somma;
}

double MsDa(std::chrono::steady_clock::time_point inizio)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count();
}

// The mean time of `lavoro` in milliseconds, over at least `volte` runs and
// a fifth of a second: a floor timed in the same run as the figure it is set
// beside.
double MsMedi(const std::function<void()>& lavoro, int volte = 20)
{
    lavoro();     // warm
    int fatte = 0;
    const auto inizio = std::chrono::steady_clock::now();
    while (fatte < volte || MsDa(inizio) < 200) {
        lavoro();
        ++fatte;
    }
    return MsDa(inizio) / fatte;
}

// ---- benchmarks -----------------------------------------------------------

void BM_SalvataggioProdotto(benchmark::State& state)
{
    Archivio& a = A();
    const QString id = QString::number(a.prodottoSalvato);
    const auto inizio = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(RicalcolaDopoSalvataggio(id, a.db));
    const double ms = MsDa(inizio) / double(state.iterations());
    Memoria m = Carica(a.db);
    const double pavimento = MsMedi([&] { SalvataggioInMemoria(m, a.prodottoSalvato); });
    state.counters["pavimento_ms"] = pavimento;
    state.counters["x_pavimento"] = ms / pavimento;
}
BENCHMARK(BM_SalvataggioProdotto)->Unit(benchmark::kMillisecond);

void BM_SalvataggioProdotto_SingoleFasi(benchmark::State& state)
{
    Archivio& a = A();
    const QString id = QString::number(a.prodottoSalvato);
    for (auto _ : state) {
        switch (state.range(0)) {
        case 1: AggiornaRicetteBase(id, a.db); break;
        case 2: RicalcolaRicetteProdotto(id, a.db); break;
        default: benchmark::DoNotOptimize(AggiornaPrezziRicette(id, a.db)); break;
        }
    }
}
BENCHMARK(BM_SalvataggioProdotto_SingoleFasi)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_SalvataggioProdotto_InMemoria(benchmark::State& state)
{
    Archivio& a = A();
    Memoria m = Carica(a.db);
    Conteggi c;
    for (auto _ : state)
        SalvataggioInMemoria(m, a.prodottoSalvato, &c);
    state.counters["basi"] = c.basi;
    state.counters["ricette"] = c.ricette;
    state.counters["cascata"] = c.cascata;
    state.counters["livelli"] = c.livelli;
}
BENCHMARK(BM_SalvataggioProdotto_InMemoria)->Unit(benchmark::kMillisecond);

// The writes of a product save alone, straight through the engine: the
// recipes the second procedure recalculates, each rewritten in two
// transactions of their own, as the second and third procedures rewrite
// them when each commits its own writes (their costs per kilogram then
// alternate from save to save): the cost the save's work now saves by
// writing each recipe once, at its end, and only when a figure changed.
void BM_SalvataggioProdotto_SoloScritture(benchmark::State& state)
{
    Archivio& a = A();
    Memoria m = Carica(a.db);
    QVector<qint64> ids;
    SalvataggioInMemoria(m, a.prodottoSalvato, nullptr, &ids);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    sqlite3* h = a.db.handle();
    sqlite3_stmt* leggi = nullptr;
    sqlite3_stmt* scrivi = nullptr;
    sqlite3_prepare_v2(h, "SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?", -1, &leggi, nullptr);
    sqlite3_prepare_v2(h, "UPDATE Ricette SET CostoKg = ? WHERE Id_Ricetta = ?", -1, &scrivi, nullptr);
    QVector<double> originali;
    for (qint64 id : std::as_const(ids)) {
        sqlite3_bind_int64(leggi, 1, id);
        originali << (sqlite3_step(leggi) == SQLITE_ROW ? sqlite3_column_double(leggi, 0) : 0.0);
        sqlite3_reset(leggi);
    }
    const auto scriviTutte = [&](double aggiunta) {
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < ids.size(); ++i) {
            sqlite3_bind_double(scrivi, 1, originali[i] + aggiunta);
            sqlite3_bind_int64(scrivi, 2, ids[i]);
            if (sqlite3_step(scrivi) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(h));
            sqlite3_reset(scrivi);
        }
        if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(h));
    };
    for (auto _ : state) {
        scriviTutte(0.01);
        scriviTutte(0);
    }
    sqlite3_finalize(leggi);
    sqlite3_finalize(scrivi);
    state.counters["righe"] = double(ids.size());
}
BENCHMARK(BM_SalvataggioProdotto_SoloScritture)->Unit(benchmark::kMillisecond);

// The two walks that weigh most in the cascade's reads, over every
// ingredient row (recipe, product, quantity, position) and over every
// product with the columns the recalculation prices and weighs with, each
// straight through the engine (first argument 0) and through a forward-only
// recordset read as the cost engine reads it (1): what the data layer adds
// to reading the rows, apart from what is then done with them. Both ways
// must add up the same values.
void BM_LetturaTabelle(benchmark::State& state)
{
    static const char* const sql[] = {
        "SELECT Id_Ricetta, Id_Prodotto, Quantita, Posizione FROM Ingredienti",
        "SELECT Id_Prodotto, Prezzo, QtaContenuta, Id_UnitaMisura, PesoRiferimento, Id_Base, "
        "PercScarto, KiloCalorie, Proteine, Lipidi, Glucidi, Fibre FROM Prodotti"};
    Archivio& a = A();
    const char* testo = sql[state.range(1)];
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(a.db.handle(), testo, -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(a.db.handle()));
        return;
    }
    const int colonne = sqlite3_column_count(st);
    // The sum of every value read (a text counts its bytes) and the rows.
    const auto leggi = [&](bool grezza) {
        double somma = 0;
        int righe = 0;
        if (grezza) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < colonne; ++c)
                    somma += sqlite3_column_type(st, c) == SQLITE_TEXT ? double(sqlite3_column_bytes(st, c))
                                                                        : sqlite3_column_double(st, c);
                ++righe;
            }
            sqlite3_reset(st);
        } else {
            dao::Recordset rs = a.db.OpenRecordset(QString::fromLatin1(testo), QVariantList{},
                                                   dao::dbOpenForwardOnly);
            for (; !rs.Eof(); rs.MoveNext()) {
                for (int c = 0; c < colonne; ++c) {
                    QByteArrayView t;
                    somma += rs.TextAt(c, &t) == dao::Recordset::NumberRead::Plain ? double(t.size())
                                                                                   : Numero(rs, c).value_or(0);
                }
                ++righe;
            }
            rs.Close();
        }
        return std::pair<double, int>{somma, righe};
    };
    const auto grezza = leggi(true);
    if (grezza.second == 0 || leggi(false) != grezza) {
        sqlite3_finalize(st);
        state.SkipWithError("the recordset reads other values than the engine gives");
        return;
    }
    const bool perMotore = state.range(0) == 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(leggi(perMotore));
    sqlite3_finalize(st);
    state.counters["righe"] = grezza.second;
}
BENCHMARK(BM_LetturaTabelle)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_RicalcolaMenu(benchmark::State& state)
{
    Archivio& a = A();
    for (auto _ : state) {
        a.ws.BeginTrans();
        RicalcolaMenu(a.db);
        a.ws.CommitTrans();
    }
}
BENCHMARK(BM_RicalcolaMenu)->Unit(benchmark::kMillisecond);

// The serving cost of every recipe in the batch form the lists, menus and
// quotes use, with the per-recipe call and the in-memory floor timed in the
// same run beside it. The batch must give every recipe the figure the call
// gives it alone.
void BM_CostoRicettaGrammatura(benchmark::State& state)
{
    Archivio& a = A();
    const QVector<qint64> ids(a.ricette.cbegin(), a.ricette.cend());
    const auto perRicetta = [&] {
        QHash<qint64, double> costi;
        for (qint64 id : ids)
            costi.insert(id, CostoRicettaGrammatura(QString::number(id), QStringLiteral("C"), a.db));
        return costi;
    };
    if (CostiRicetteGrammatura(ids, QStringLiteral("C"), a.db) != perRicetta()) {
        state.SkipWithError("the batch gives other figures than the call per recipe");
        return;
    }
    const auto inizio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        double somma = 0;
        const QHash<qint64, double> costi = CostiRicetteGrammatura(ids, QStringLiteral("C"), a.db);
        for (double c : costi)
            somma += c;
        benchmark::DoNotOptimize(somma);
    }
    const double ms = MsDa(inizio) / double(state.iterations());
    Memoria m = Carica(a.db);
    const double pavimento = MsMedi([&] { benchmark::DoNotOptimize(ServiziInMemoria(m)); });
    state.counters["per_ricetta_ms"] = MsMedi([&] { benchmark::DoNotOptimize(perRicetta()); }, 3);
    state.counters["pavimento_ms"] = pavimento;
    state.counters["x_pavimento"] = ms / pavimento;
}
BENCHMARK(BM_CostoRicettaGrammatura)->Unit(benchmark::kMillisecond);

// One call a recipe, as a caller that loops over recipes would make them.
void BM_CostoRicettaGrammatura_UnaPerVolta(benchmark::State& state)
{
    Archivio& a = A();
    QStringList ids;
    for (qint64 id : a.ricette)
        ids << QString::number(id);
    for (auto _ : state) {
        double somma = 0;
        for (const QString& id : ids)
            somma += CostoRicettaGrammatura(id, QStringLiteral("C"), a.db);
        benchmark::DoNotOptimize(somma);
    }
}
BENCHMARK(BM_CostoRicettaGrammatura_UnaPerVolta)->Unit(benchmark::kMillisecond);

void BM_CostoRicettaGrammatura_InMemoria(benchmark::State& state)
{
    Archivio& a = A();
    Memoria m = Carica(a.db);
    for (auto _ : state)
        benchmark::DoNotOptimize(ServiziInMemoria(m));
}
BENCHMARK(BM_CostoRicettaGrammatura_InMemoria)->Unit(benchmark::kMillisecond);

// A product save after a change of price: the price goes back and forth
// between two values, so every save writes new figures along the cascade.
// Its floor is the unchanged save's: the in-memory cascade, timed in the
// same run (the price plays no part in its time). A last save, untimed,
// must store the figures the floor computes from the rows it found.
// Last, so the archive the others read is the one they always read.
void BM_SalvataggioProdotto_PrezzoCambiato(benchmark::State& state)
{
    Archivio& a = A();
    const QString id = QString::number(a.prodottoSalvato);
    double prezzo = 0;
    {
        dao::Recordset rs = a.db.OpenRecordset(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"),
                                               QVariantList{a.prodottoSalvato}, dao::dbOpenSnapshot);
        prezzo = rs.Fields(0).Value().toDouble();
    }
    const QString sql = QStringLiteral("UPDATE Prodotti SET Prezzo = ? WHERE Id_Prodotto = ?");
    int volta = 0;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.db.Execute(sql, QVariantList{prezzo * (++volta % 2 ? 1.25 : 1.0), a.prodottoSalvato});
        state.ResumeTiming();
        const auto inizio = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(RicalcolaDopoSalvataggio(id, a.db));
        ms += MsDa(inizio);
    }
    // One more save, untimed: what it stores is what the same cascade
    // computes in memory from the rows it found, every recipe figure bit
    // for bit.
    a.db.Execute(sql, QVariantList{prezzo * (++volta % 2 ? 1.25 : 1.0), a.prodottoSalvato});
    Memoria attesa = Carica(a.db);
    const bool riuscito = RicalcolaDopoSalvataggio(id, a.db);
    const Memoria salvata = Carica(a.db);
    SalvataggioInMemoria(attesa, a.prodottoSalvato);
    int diverse = 0;
    for (auto it = attesa.ricette.cbegin(); it != attesa.ricette.cend(); ++it) {
        const RicettaM& s = salvata.ricette[it.key()];
        const auto uguale = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
        diverse += !uguale(it->costoKg, s.costoKg) || !uguale(it->prezzoV, s.prezzoV)
                   || !uguale(it->costoPorzione, s.costoPorzione) || it->nutrienti != s.nutrienti;
    }
    for (auto it = attesa.prodotti.cbegin(); it != attesa.prodotti.cend(); ++it)
        diverse += it->dati.prezzo != salvata.prodotti[it.key()].dati.prezzo;
    a.db.Execute(sql, QVariantList{prezzo, a.prodottoSalvato});
    if (!riuscito || diverse) {
        state.SkipWithError("the save stores other figures than the same cascade computes in memory");
        return;
    }
    Memoria m = Carica(a.db);
    const double pavimento = MsMedi([&] { SalvataggioInMemoria(m, a.prodottoSalvato); });
    state.counters["pavimento_ms"] = pavimento;
    state.counters["x_pavimento"] = ms / double(state.iterations()) / pavimento;
}
BENCHMARK(BM_SalvataggioProdotto_PrezzoCambiato)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
