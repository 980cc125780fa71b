// The recipe wizard on the generated kitchen archive (5,000 products under
// twenty kinds of name, 3,300 recipes):
//  a) the picker's drop-down for one typed character and for two;
//  b) the lookup on leaving the picker (an exact description);
//  c) Calcoli on 40 rows;
//  d) Fine with 30 rows (two of them titles): the checks, the save and the
//     hand-off to the recipe editor (tree rebuilt, recipe opened and
//     computed, stored again).

#include "costing/ArchivioGenerato.h"
#include "recipes/Ricette.h"
#include "recipes/SceltaProdotto.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "ui_frmWizard.h"
#include "wizards/RigheWizard.h"
#include "wizards/frmWizard.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "support/AvvioBenchmark.h"

namespace {

// The position is the key: a product is named by its id modulo 20, in the SQL that renames the
// archive and in the descriptions kept for lookup. Reordering is harmless, but the length must
// stay 20.
const char* const kNomi[20] = {"Farina", "Burro", "Zucchero", "Uova", "Latte", "Panna", "Sale", "Pepe",
                               "Olio", "Aceto", "Riso", "Pasta", "Pomodoro", "Cipolla", "Aglio", "Carote",
                               "Sedano", "Manzo", "Pollo", "Fragole"};

// State shared by the benchmarks. The counter lives here, not in a benchmark, so recipe names go
// on rising when the library runs a function more than once.
struct Banco {
    QTemporaryDir dir;
    std::unique_ptr<Ricette> editor;
    QStringList prodotti;          // 40 descriptions, one product each
    int contatore = 0;
};

// Built on the first call and returned as it stands afterwards. The benchmarks call it before
// their timed loop, so the setup is not measured.
Banco& B()
{
    static Banco* b = [] {
        auto* b = new Banco;
        archivio_bench::Archivio& a = archivio_bench::A();
        sqlite3* h = a.db.handle();
        using archivio_bench::Esegui;
        // One transaction around the bulk updates spares a commit for each statement; it is closed
        // before the database is opened by name below.
        Esegui(h, "BEGIN");
        archivio_bench::VociRicette(h);
        Esegui(h, "UPDATE Classificazioni SET Id_Categoria = '010', Id_Stagione = '010'");
        Esegui(h, "UPDATE Ricette SET Descrizione = Descrizione || ' ' || Id_Ricetta");
        // Builds one CASE expression with a branch for each remainder: product 45 gives 45 % 20 =
        // 5, so it becomes "Panna 45".
        QString nomi = QStringLiteral("CASE Id_Prodotto % 20");
        for (int i = 0; i < 20; ++i)
            nomi += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(QString::fromLatin1(kNomi[i]));
        nomi += QStringLiteral(" END");
        Esegui(h, QStringLiteral("UPDATE Prodotti SET Descrizione = %1 || ' ' || Id_Prodotto WHERE Id_Base IS NULL")
                      .arg(nomi));
        Esegui(h, "COMMIT");
        // Runs after the renaming, so the planner's statistics describe the new descriptions.
        Esegui(h, "ANALYZE");
        for (int i = 0; i < 40; ++i) {
            // A stride of 37 spreads the picks over the list: 0, 37, 74, up to 39 * 37 = 1443. The
            // modulo keeps the index in range for a shorter list.
            const qint64 id = a.prodottiOrdinari[(i * 37) % a.prodottiOrdinari.size()];
            // Must match the text written by the UPDATE character for character, since the lookups
            // go by exact description.
            b->prodotti << QStringLiteral("%1 %2").arg(QString::fromLatin1(kNomi[id % 20])).arg(id);
        }
        Globali& g = G();
        g.DB = g.WS.OpenDatabase(a.db.Name(), QStringLiteral("kitchenvault42"));
        g.MascheraBase = QStringLiteral(".00");
        g.Impostazioni.DoruVaze = 30;
        g.Impostazioni.UM = 0;
        g.Impostazioni.CognomeNome = QStringLiteral("Chef");
        g.Impostazioni.PercorsoImmagini = b->dir.filePath(QStringLiteral("foto/"));
        QDir().mkpath(g.Impostazioni.PercorsoImmagini);
        // Comes last, once the database, the settings and the photo folder are in place.
        b->editor = std::make_unique<Ricette>();
        return b;
    }();
    return *b;
}

void BM_ElencoProdotti(benchmark::State& state)
{
    B();
    const QString testo = state.range(0) == 1 ? QStringLiteral("P") : QStringLiteral("ol");
    int voci = 0;
    for (auto _ : state)
        voci = ElencoProdotti(testo).size();
    state.counters["voci"] = voci;
}
BENCHMARK(BM_ElencoProdotti)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The drop-down through the window, the list filled.
void BM_TendinaPicker(benchmark::State& state)
{
    B();
    frmWizard w;
    const QString testo = state.range(0) == 1 ? QStringLiteral("P") : QStringLiteral("ol");
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied first, so that setting the text is a real change on every pass, not only on the
        // first.
        w.ui().cboIng->setEditText(QString());
        w.ui().cboIng->setEditText(testo);
        state.ResumeTiming();
        w.cboIng_DropDown();
    }
    state.counters["voci"] = w.ui().cboIng->ListCount();
}
BENCHMARK(BM_TendinaPicker)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RicercaProdotto(benchmark::State& state)
{
    Banco& b = B();
    for (auto _ : state)
        benchmark::DoNotOptimize(wizards::CercaProdotto(b.prodotti.at(7), 0));
}
BENCHMARK(BM_RicercaProdotto)->Unit(benchmark::kMillisecond);

void BM_Calcoli40(benchmark::State& state)
{
    Banco& b = B();
    RigheIngredienti righe;
    // The rows are built once outside the timed loop. Each description must be found, because the
    // lookup's result is dereferenced unchecked.
    for (int i = 0; i < 40; ++i)
        righe.aggiungi(wizards::RigaProdotto(righe, *wizards::CercaProdotto(b.prodotti.at(i), 0), 100 + i, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(wizards::Calcoli(righe, std::nullopt, 10.0));
}
BENCHMARK(BM_Calcoli40)->Unit(benchmark::kMillisecond);

// One wizard filled with 28 ingredient lines and two titles, then Fine.
void BM_Fine30(benchmark::State& state)
{
    Banco& b = B();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<frmWizard>();
        Ui::frmWizard& u = w->ui();
        // A fresh number gives each pass its own description, with the prefix that the final count
        // searches for.
        u.txtDescr->setText(QStringLiteral("Ricetta del wizard %1").arg(++b.contatore));
        u.txtNumPorz->setText(QStringLiteral("10"));
        u.cboCategoria->setListIndex(0);
        u.cboPortata->setListIndex(0);
        u.cboStagione->setListIndex(0);
        RigheIngredienti& righe = w->Righe();
        righe.aggiungi(wizards::RigaTitolo(righe, 0, QStringLiteral("IMPASTO")));
        for (int i = 0; i < 28; ++i) {
            // The second title goes in before the fifteenth product, leaving 14 products under
            // each title: 28 + 2 = 30 rows.
            if (i == 14)
                righe.aggiungi(wizards::RigaTitolo(righe, 0, QStringLiteral("FARCIA")));
            righe.aggiungi(
                wizards::RigaProdotto(righe, *wizards::CercaProdotto(b.prodotti.at(i), 0), 50 + i, 0));
        }
        w->Calcoli();
        state.ResumeTiming();
        w->cmdFine_Click();
    }
    // Every run stored its recipe and left it open in the editor.
    state.counters["righe"] = 30;
    // Counts the matching recipes of all runs so far, so the figure can exceed this run's passes.
    // The pattern takes the DAO wildcard, an asterisk.
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT Count(*) FROM Ricette WHERE Descrizione LIKE 'Ricetta del wizard*' AND CostoKg > 0"),
        dao::dbOpenSnapshot);
    state.counters["salvate"] = rs.Fields(0).Value().toInt();
    rs.Close();
    state.counters["aperta"] = b.editor->RicettaSelezionata() != QLatin1String("-1");
}
// The number of passes is set here, not chosen by the library, as every pass adds a recipe to the
// archive.
BENCHMARK(BM_Fine30)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(10));

} // namespace

int main(int argc, char** argv)
{
    // The shared state is never deleted, so the editor window is destroyed only by this reset.
    return AvviaBenchmark(argc, argv, [] { B().editor.reset(); });
}
