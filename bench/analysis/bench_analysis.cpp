// The cost-analysis window on an archive of 500 stored analyses (71 cells
// and 94 report rows each):
//
//  a) the window loaded with its lists (under 300 ms);
//  b) an analysis picked in the list and shown, computed (50 ms);
//  c) an amount cell left, with the recomputation of the sheet (10 ms);
//  d) Salva of a changed analysis with its report rows (50 ms).

#include "analysis/AnalisiCosti.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/ArchivioVuoto.h"
#include "support/AvvioBenchmark.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// WindowLoad500 checks the list's count against this, and the benchmarks pick list positions up to
// 400, so it must stay above 400.
constexpr int kAnalisi = 500;

struct Banco {
    QTemporaryDir cartella;
    analysis::AnalisiCosti* finestra = nullptr;
};

// The same object B() returns, reachable without building it: it stays null until the first B(),
// which lets main tell whether there is anything to tear down.
Banco* g_banco = nullptr;

// Builds the archive and the window on the first call and hands back the same ones afterwards.
// Each benchmark calls it ahead of its timed loop, so the filling is never measured.
Banco& B()
{
    static Banco* b = g_banco = [] {
        auto* b = new Banco;
        const QString percorso = b->cartella.filePath(QStringLiteral("VorkanaFC.mdb"));
        CreaArchivioVuoto(G().WS, percorso);
        G().DB = G().WS.OpenDatabase(percorso, kChiaveBench);
        G().TestiMessaggi = QStringList(901, QStringLiteral("Voce"));
        // Answers yes at once, so a message put through it does not hold a run waiting for a user.
        G().Presentatore = [](const QString&, int, const QString&) { return vbYes; };
        sqlite3* h = G().DB.handle();
        // One transaction around all the inserts; without it each of the two statements per
        // analysis would commit on its own.
        Esegui(h, "BEGIN");
        const QVector<analysis::Cella> celle = analysis::CelleDaSalvare();
        for (int n = 1; n <= kAnalisi; ++n) {
            QByteArray sql = "INSERT INTO AnalisiCosti (Progr, Riga, Colonna, Valore, Descrizione, Fatturato) VALUES ";
            for (int i = 0; i < celle.size(); ++i) {
                const analysis::Cella& c = celle[i];
                // Column 0 holds a label, the others a whole number from 0 to 4999: analysis 1,
                // row 2 gives 37 + 22 = 59.
                const QString valore = c.Colonna == 0 ? QStringLiteral("Voce %1").arg(c.Riga)
                                                      : QString::number((n * 37 + c.Riga * 11) % 5000);
                // Analysis 7 becomes 'Analisi 0007' with Fatturato 100007; the zero padding makes
                // text order agree with numeric order.
                sql += QStringLiteral("%1(%2, %3, %4, '%5', 'Analisi %6', %7)")
                           .arg(i ? "," : "").arg(n).arg(c.Riga).arg(c.Colonna).arg(valore)
                           .arg(n, 4, 10, QLatin1Char('0')).arg(100000 + n)
                           .toUtf8();
            }
            Esegui(h, sql);
            QByteArray rpt = "INSERT INTO \"x rptAnalisiCosti\" (Progr, Riga, C1, C2, C3) VALUES ";
            // Rows -17 to 76 make the 94 report rows; the first one alone goes without a leading
            // comma.
            for (int r = -17; r < 77; ++r)
                rpt += QStringLiteral("%1(%2, %3, 'testo', '1.000', ' 10,00 %')").arg(r > -17 ? "," : "").arg(n).arg(r)
                           .toUtf8();
            Esegui(h, rpt);
        }
        Esegui(h, "COMMIT");
        Esegui(h, "ANALYZE");
        // Created only once the archive is filled, since the window's list is already loaded when
        // its constructor returns.
        b->finestra = new analysis::AnalisiCosti;
        b->finestra->resize(1000, 700);
        b->finestra->show();
        return b;
    }();
    return *b;
}

void WindowLoad500(benchmark::State& state)
{
    B();
    int voci = 0;
    for (auto _ : state) {
        // Construction and deletion both fall inside the timed loop, so the figure includes the
        // window's teardown.
        auto* w = new analysis::AnalisiCosti;
        voci = w->CmbListaAnalisi()->count();
        delete w;
    }
    if (voci != kAnalisi)
        state.SkipWithError("the list does not hold every analysis");
}
BENCHMARK(WindowLoad500)->Unit(benchmark::kMillisecond);

void PickShown(benchmark::State& state)
{
    analysis::AnalisiCosti* w = B().finestra;
    int giro = 0;
    // Goes 400, 100, 400 and so on, because setting the index already current would signal no
    // change and time nothing.
    for (auto _ : state)
        w->CmbListaAnalisi()->setCurrentIndex(giro++ % 2 ? 100 : 400);
    if (w->txt1(0)->text().isEmpty() || w->Grid1()->TextMatrix(76, 2).isEmpty())
        state.SkipWithError("the analysis is not shown");
}
BENCHMARK(PickShown)->Unit(benchmark::kMillisecond);

void LeaveAmountCell(benchmark::State& state)
{
    analysis::AnalisiCosti* w = B().finestra;
    w->CmbListaAnalisi()->setCurrentIndex(250);
    int giro = 0;
    for (auto _ : state) {
        // the amount cell (2, 1) typed and left: regrouped and recomputed
        w->Grid1()->setActiveCell(2, 1);
        // Keys are passed by address and a handler may alter them, so both are set afresh in each
        // iteration.
        int indietro = 8;
        emit w->Grid1()->KeyPress(&indietro);
        // Cycles through the digits '0' to '9', so consecutive iterations type different amounts.
        int tasto = '0' + giro++ % 10;
        emit w->Grid1()->KeyPress(&tasto);
        w->Grid1()->setActiveCell(3, 1);
    }
    if (w->Grid1()->TextMatrix(16, 2).isEmpty())
        state.SkipWithError("no total computed");
}
BENCHMARK(LeaveAmountCell)->Unit(benchmark::kMillisecond);

void SalvaWithReport(benchmark::State& state)
{
    analysis::AnalisiCosti* w = B().finestra;
    w->CmbListaAnalisi()->setCurrentIndex(300);
    int giro = 0;
    bool salvata = true;
    for (auto _ : state) {
        // Runs from 200000 to 200099 and round again, so consecutive saves have a changed value to
        // store.
        w->txt1(1)->setText(QString::number(200000 + giro++ % 100));
        // After a first failure the && skips further saves, and the failure is kept for the check
        // below the loop.
        salvata = salvata && w->Salva();
    }
    if (!salvata || w->SalvaAttivo())
        state.SkipWithError("the analysis was not stored");
}
BENCHMARK(SalvaWithReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv, [] {
        if (g_banco) {
            // The window goes first, while its database is still open; the database is closed
            // before deleting the Banco removes the folder holding its file.
            delete g_banco->finestra;
            G().DB.Close();
            delete g_banco;
        }
    });
}
