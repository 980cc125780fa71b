// The service sheets on an archive of ten years of stored months (120
// months of covers) and 2,000 competition cards:
//
//  a) a month picked in the covers sheet: laid out, loaded, totalled (under 50 ms);
//  b) a grid cell left: reformatted and the month totalled again (10 ms);
//  c) the month stored: its delete and its 33 rows in one transaction (30 ms);
//  d) the card list rebuilt with every card (2,000 titles, 100 ms).

#include "sheets/SchedaCoperti.h"
#include "sheets/SchedaGara.h"
#include "sheets/ComboSchede.h"

#include "platform/widgets/CellGrid.h"
#include "services/Globali.h"
#include "support/ArchivioVuoto.h"
#include "support/AvvioBenchmark.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// From 2015 on this gives the years 2015 to 2024: 10 × 12 × 33 = 3,960 rows of covers.
constexpr int kAnni = 10;
constexpr int kSchede = 2000;

struct Banco {
    QTemporaryDir dir;
    dao::Workspace ws{QStringLiteral("Bench")};
    sheets::SchedaCoperti* coperti = nullptr;
    sheets::SchedaGara* gara = nullptr;
};

// Stays null until a benchmark calls B(), so main can tell whether there is anything to close
// without building the archive just to ask.
Banco* g_banco = nullptr;

Banco& B()
{
    // The lambda runs once, on the first call. It fills the archive before creating the sheets,
    // which work on the database in G().
    static Banco* b = g_banco = [] {
        auto* b = new Banco;
        const QString percorso = b->dir.filePath(QStringLiteral("VorkanaFC.mdb"));
        CreaArchivioVuoto(b->ws, percorso);
        G().DB = b->ws.OpenDatabase(percorso, kChiaveBench);
        G().TestiMessaggi = QStringList(900, QStringLiteral("."));
        sqlite3* h = G().DB.handle();
        // One transaction for all 5,960 inserts; committing each on its own would make the setup
        // far slower.
        Esegui(h, "BEGIN");
        // The figures vary with the day: day 5 gets Lunch 25, Lunch_I 915, Dinner 45, Dinner_I
        // 2105, Ospiti 2, TotaleG 65 and TotaleI 3020.
        for (int anno = 2015; anno < 2015 + kAnni; ++anno)
            for (int mese = 1; mese <= 12; ++mese)
                for (int giorno = 1; giorno <= 33; ++giorno)
                    Esegui(h, QStringLiteral("INSERT INTO SchedaCoperti (Anno, Mese, Giorno, Lunch, Lunch_I, Dinner, "
                                             "Dinner_I, Ospiti, TotaleG, TotaleI) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, "
                                             "%9, %10)")
                                  .arg(anno).arg(mese).arg(giorno).arg(20 + giorno).arg(900 + giorno * 3)
                                  .arg(40 + giorno % 7).arg(2100 + giorno).arg(giorno % 3)
                                  .arg(60 + giorno).arg(3000 + giorno * 4));
        for (int s = 0; s < kSchede; ++s)
            Esegui(h, QStringLiteral("INSERT INTO SchedaGara (Titolo, Portata, Fase_1) VALUES ('Piatto di gara %1', "
                                     "'Secondo', 'Preparare la base e cuocere a bassa temperatura.')")
                          .arg(s, 4, 10, QLatin1Char('0')));
        Esegui(h, "COMMIT");
        // Gathers the statistics SQLite's planner uses, so it has to follow the inserts.
        Esegui(h, "ANALYZE");
        b->coperti = new sheets::SchedaCoperti;
        b->coperti->resize(1100, 760);
        b->coperti->show();
        // Must be one of the years filled above, or the months picked later would have no stored
        // rows.
        b->coperti->txtAnno()->setText(QStringLiteral("2020"));
        b->gara = new sheets::SchedaGara;
        return b;
    }();
    return *b;
}

void MonthPickAmongTenYears(benchmark::State& state)
{
    sheets::SchedaCoperti* w = B().coperti;
    int giro = 0;
    for (auto _ : state) {
        // Steps through entries 0 to 11 and round again, so no pass picks the month already shown.
        w->cboMese()->setCurrentIndex(giro++ % 12);
        w->cboMese_Click();
    }
    if (w->vaSpread1()->TextMatrix(1, 1).isEmpty())
        state.SkipWithError("the stored month did not load");
}
BENCHMARK(MonthPickAmongTenYears)->Unit(benchmark::kMillisecond);

void LeaveCell(benchmark::State& state)
{
    sheets::SchedaCoperti* w = B().coperti;
    // The library may call this function several times with growing iteration counts; loading the
    // month again starts each call from the stored figures.
    w->cboMese()->setCurrentIndex(2);
    w->cboMese_Click();
    widgets::CellGrid* g = w->vaSpread1();
    g->setActiveCell(5, 3);
    int giro = 0;
    for (auto _ : state) {
        g->setTextMatrix(g->Row(), g->Col(), QString::number(1000 + giro));
        // Moves between rows 5 and 6 of column 3. Pass 0 writes 1000 in row 5 and leaves for row
        // 6, pass 1 writes 1001 there and goes back, so each pass leaves the cell it has just
        // changed.
        g->setActiveCell(giro % 2 ? 5 : 6, 3);
        ++giro;
    }
    if (g->TextMatrix(32, 3).isEmpty())
        state.SkipWithError("no totals");
}
BENCHMARK(LeaveCell)->Unit(benchmark::kMillisecond);

void SaveMonth(benchmark::State& state)
{
    sheets::SchedaCoperti* w = B().coperti;
    // The month is loaded before the loop, so each save stores the same content over itself and
    // the table does not grow.
    w->cboMese()->setCurrentIndex(3);
    w->cboMese_Click();
    for (auto _ : state) {
        if (!w->SalvaDati())
            state.SkipWithError("the month was not stored");
    }
}
BENCHMARK(SaveMonth)->Unit(benchmark::kMillisecond);

void CardListOf2000(benchmark::State& state)
{
    sheets::SchedaGara* w = B().gara;
    for (auto _ : state) {
        // The text changes to "p" and back to empty, so no pass opens the list on a text untouched
        // since the last one.
        w->CmbSchede()->setEditText(QStringLiteral("p"));
        w->CmbSchede()->setEditText(QString());
        w->CmbSchede_DropDown();
    }
    // With the text empty the list must hold exactly the 2,000 cards inserted, no more and no
    // fewer.
    if (w->CmbSchede()->count() != kSchede)
        state.SkipWithError("the list does not hold every card");
}
BENCHMARK(CardListOf2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Runs while the application still exists, as widgets need. The sheets go first and the
    // database they use is closed after them.
    return AvviaBenchmark(argc, argv, [] {
        if (g_banco) {
            delete g_banco->coperti;
            delete g_banco->gara;
            G().DB.Close();
        }
    });
}
