// The stock rebuild over an archive of 5,000 products with 100,000 stock
// movements (receipts, issues and adjustments, twenty a product): every
// product's stock recomputed from its movements in one transaction.

#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "warehouse/Giacenze.h"

#include "support/ArchivioVuoto.h"

#include <benchmark/benchmark.h>
#include "support/EsitoBenchmark.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kProdotti = 5000;
constexpr int kMovimenti = 100000;

struct Archivio {
    QTemporaryDir dir;

    Archivio()
    {
        const QString percorso = dir.filePath(QStringLiteral("bench.mdb"));
        {
            dao::Workspace ws(QStringLiteral("Crea"));
            CreaArchivioVuoto(ws, percorso);
        }
        Globali& g = G();
        g.DB = g.WS.OpenDatabase(percorso, kChiaveBench);
        g.Presentatore = [](const QString& testo, int, const QString&) {
            qFatal("unexpected message box: %s", qPrintable(testo));
            return 1;
        };
        sqlite3* h = g.DB.handle();
        Esegui(h, "BEGIN");
        Esegui(h, QStringLiteral("WITH RECURSIVE n(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM n WHERE p < %1)"
                                 " INSERT INTO Prodotti (Id_Prodotto, Descrizione) SELECT p, 'Prodotto ' || p FROM n;"
                                 "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza) SELECT Id_Prodotto, 0 FROM Prodotti;")
                      .arg(kProdotti)
                      .toUtf8());
        // Two receipts to one issue, quantities with three decimals, a few
        // without a quantity; the movements of a product spread over the
        // table as they come in time.
        Esegui(h, QStringLiteral("WITH RECURSIVE n(m) AS (SELECT 0 UNION ALL SELECT m + 1 FROM n WHERE m < %1 - 1)"
                                 " INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica, M_Quantita, M_Qta_Usata,"
                                 " M_CarScar) SELECT 1 + (m * 7919) % %2, 1, 0,"
                                 " CASE WHEN m % 997 = 0 THEN NULL ELSE ((m * 31) % 5000) / 1000.0 END, 0,"
                                 " CASE WHEN m % 3 = 2 THEN 'S' ELSE 'C' END FROM n")
                      .arg(kMovimenti)
                      .arg(kProdotti)
                      .toUtf8());
        Esegui(h, "COMMIT");
    }
};

void BM_RicalcolaGiacenze(benchmark::State& state)
{
    static Archivio* a = new Archivio;
    Q_UNUSED(a);
    for (auto _ : state) {
        state.PauseTiming();
        G().DB.Execute(QStringLiteral("UPDATE Prodotti_Ext SET ext_Giacenza = 0"), dao::dbFailOnError);
        state.ResumeTiming();
        if (!RicalcolaGiacenze())
            state.SkipWithError("the rebuild failed");
    }
    state.counters["movements"] = kMovimenti;
    state.counters["products"] = kProdotti;
}
BENCHMARK(BM_RicalcolaGiacenze)->Unit(benchmark::kMillisecond)->MinTime(esito_bench::TempoMinimo(2.0));

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return esito_bench::EseguiBenchmark(&argc, argv);
}
