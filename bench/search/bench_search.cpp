// The search window on the shared generated archive grown to 10,000 recipes
// of about ten lines (and its 5,000 products): Apply until the list is
// shown.
//
//  a) three recipe filters: part of the name, a category, an ingredient;
//  b) every recipe, with the cost of its serving;
//  c) every product, with its purchase price.
//
// b) has its floor beside it: the same rows and the sum of their lines'
// costs read with one raw statement (BM_RicetteTutteConCosti_Pavimento).

#include "costing/ArchivioGenerato.h"
#include "search/Ricerca.h"

#include "platform/widgets/CodedItems.h"
#include "services/Globali.h"
#include "support/AvvioBenchmark.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using archivio_bench::A;
using archivio_bench::Esegui;
using archivio_bench::Inserimento;

constexpr int kRicetteTotali = 10000;

// The archive grown once: more recipes of ten lines, names and categories
// that the filters can tell apart, the product subtypes the product list
// joins, the lookup rows the window's lists read.
void Prepara()
{
    static bool fatto = [] {
        archivio_bench::Archivio& a = A();
        sqlite3* h = a.db.handle();
        Esegui(h, "BEGIN");
        Esegui(h, "INSERT INTO T_TipoProdotto (Id_Tipo, Descrizione) VALUES ('010', 'Alimentari'), ('300', 'Basi')");
        Esegui(h, "INSERT INTO T_SottoTipoProdotto (Id_Tipo, Id_SottoTipo, Descrizione, PrezzoIntero) VALUES"
                  " ('010', '010', 'Vari', 0), ('300', '010', 'Basi', 0)");
        Esegui(h, "INSERT INTO T_Categorie (Id_Categoria, Descrizione) VALUES ('010', 'Tradizionale'),"
                  " ('020', 'Regionale'), ('030', 'Creativa')");
        Esegui(h, "INSERT INTO T_Portate (Id_Portata, Descrizione) VALUES ('010', 'Antipasti'), ('200', 'Basi')");
        Esegui(h, "UPDATE Prodotti SET Id_SottoTipo = '010',"
                  " Descrizione = Descrizione || ' ' || Id_Prodotto || CASE WHEN Id_Prodotto % 50 = 0"
                  " THEN ' pomodoro' ELSE '' END");
        std::mt19937 rnd(7);
        auto indice = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
        Inserimento ricetta(h, "INSERT INTO Ricette (Descrizione, Porzioni, PesoOttenuto, PesoPorzione, PrezzoV)"
                               " VALUES (?,?,?,?,?)");
        Inserimento classe(h, "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria) VALUES (?,?,?)");
        Inserimento riga(h, "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) VALUES (?,?,?,?)");
        const int gia = int(a.ricette.size());
        for (int i = gia; i < kRicetteTotali; ++i) {
            ricetta << QByteArray("Ricetta ") + QByteArray::number(i) << 4 << nullptr << 250.0 << 12.5;
            const qint64 id = ricetta.fine(h);
            classe << id << "010" << (i % 3 == 0 ? "010" : i % 3 == 1 ? "020" : "030");
            classe.fine(h);
            for (int l = 1; l <= 10; ++l) {
                riga << id << a.prodottiOrdinari[indice(int(a.prodottiOrdinari.size()))] << l << 0.05 * l;
                riga.fine(h);
            }
        }
        Esegui(h, "UPDATE Ricette SET Descrizione = Descrizione || ' ' || Id_Ricetta");
        Esegui(h, "UPDATE Classificazioni SET Id_Categoria = '020' WHERE Id_Categoria IS NULL");
        Esegui(h, "COMMIT");
        Esegui(h, "ANALYZE");
        G().DB = a.db;
        return true;
    }();
    (void)fatto;
}

std::unique_ptr<search::Ricerca> finestra()
{
    Prepara();
    auto r = std::make_unique<search::Ricerca>();
    r->resize(800, 600);
    r->show();
    QApplication::processEvents();
    return r;
}

// Apply on the tab as set, then back to the filters; the list painted.
void applica(search::Ricerca& r, benchmark::State& stato)
{
    for (auto _ : stato) {
        r.cmdApplica_Click();
        QApplication::processEvents();
        stato.PauseTiming();
        stato.counters["righe"] = r.lstRicette->Count();
        r.CmdNuovaRic_Click();
        stato.ResumeTiming();
    }
}

void BM_RicetteDescrizione(benchmark::State& stato)
{
    auto r = finestra();
    r->SSTab1->setCurrentIndex(1);
    r->campo<QLineEdit>(QStringLiteral("txtDescrizioneR"))->setText(QStringLiteral("ricetta 12"));
    applica(*r, stato);
}
BENCHMARK(BM_RicetteDescrizione)->Unit(benchmark::kMillisecond);

void BM_RicetteCategoria(benchmark::State& stato)
{
    auto r = finestra();
    r->SSTab1->setCurrentIndex(1);
    auto* c = r->campo<widgets::CodedCombo>(QStringLiteral("cboCategoria"));
    for (int i = 0; i < c->ListCount(); ++i)
        if (c->Code(i) == QLatin1String("030"))
            c->setListIndex(i);
    applica(*r, stato);
}
BENCHMARK(BM_RicetteCategoria)->Unit(benchmark::kMillisecond);

void BM_RicetteIngrediente(benchmark::State& stato)
{
    auto r = finestra();
    r->SSTab1->setCurrentIndex(1);
    r->campo<QLineEdit>(QStringLiteral("txtIngrediente"))->setText(QStringLiteral("pomodoro"));
    applica(*r, stato);
}
BENCHMARK(BM_RicetteIngrediente)->Unit(benchmark::kMillisecond);

void BM_RicetteTutteConCosti(benchmark::State& stato)
{
    auto r = finestra();
    r->SSTab1->setCurrentIndex(1);
    applica(*r, stato);
}
BENCHMARK(BM_RicetteTutteConCosti)->Unit(benchmark::kMillisecond);

// The floor of the list above: the same recipes read straight from the
// engine with the cost of their lines summed in the statement, into plain
// rows, with no window, no costing rules and no list.
void BM_RicetteTutteConCosti_Pavimento(benchmark::State& stato)
{
    Prepara();
    sqlite3* h = A().db.handle();
    const char* sql = "SELECT r.Id_Ricetta, r.Descrizione, r.PrezzoV,"
                      " (SELECT sum(i.Quantita * p.Prezzo) FROM Ingredienti i"
                      "  JOIN Prodotti p ON p.Id_Prodotto = i.Id_Prodotto WHERE i.Id_Ricetta = r.Id_Ricetta)"
                      " FROM Ricette r ORDER BY r.Descrizione";
    struct Riga {
        qint64 id;
        QString descrizione;
        double prezzoV, costo;
    };
    for (auto _ : stato) {
        std::vector<Riga> righe;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            righe.push_back({sqlite3_column_int64(st, 0),
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                             sqlite3_column_double(st, 2), sqlite3_column_double(st, 3)});
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(righe.data());
        stato.counters["righe"] = double(righe.size());
    }
}
BENCHMARK(BM_RicetteTutteConCosti_Pavimento)->Unit(benchmark::kMillisecond);

void BM_ProdottiTutti(benchmark::State& stato)
{
    auto r = finestra();
    r->SSTab1->setCurrentIndex(0);
    applica(*r, stato);
}
BENCHMARK(BM_ProdottiTutti)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
