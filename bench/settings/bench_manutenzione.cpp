// The archive repair a cook starts from Ripara Archivi, on the archive of a
// large kitchen (5,000 products, 3,000 recipes, 45,000 ingredient rows, every
// index of the program): the check of a sound archive; the check, the rebuild
// of a damaged index and the second check; and the compaction that follows.
// And the judgement of an archive's catalogue holding 20,000 indexes of
// another tool's (plain ones, kept; or partial ones, refused): on the open
// file, and as the start and the look at a backup make it.

#include "support/ArchivioVuoto.h"
#include "support/AvvioBenchmark.h"

#include "services/Manutenzione.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Archivio {
    QTemporaryDir dir;
    QString file;

    Archivio()
    {
        file = dir.filePath(QStringLiteral("VorkanaFC.mdb"));
        dao::Workspace ws(QStringLiteral("Bench"));
        CreaArchivioVuoto(ws, file);
        dao::Database db = ws.OpenDatabase(file, kChiaveBench);
        sqlite3* h = db.handle();
        Esegui(h, "BEGIN");
        Esegui(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                  "INSERT INTO Prodotti (Descrizione, Prezzo) SELECT 'Prodotto ' || i, i % 97 + 0.5 FROM n");
        Esegui(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                  "INSERT INTO Ricette (Descrizione, Chef) SELECT 'Ricetta ' || i, 'Chef ' || (i % 40) FROM n");
        Esegui(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45000) "
                  "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) "
                  "SELECT i % 3000 + 1, (i * 7) % 5000 + 1, i % 15, (i % 500) / 10.0 FROM n");
        Esegui(h, "COMMIT");
        db.Close();
        ws.Close();
    }

    // The recipes' name index keeps their chefs while the schema, as the
    // program's catalogue declares it, names their names.
    void danneggia() const
    {
        dao::Workspace ws(QStringLiteral("Danno"));
        dao::Database db = ws.OpenDatabase(file, kChiaveBench);
        Esegui(db.handle(),
               "CREATE TEMP TABLE Salvata AS SELECT sql FROM main.sqlite_master WHERE name = 'Ricette.Descrizione'; "
               "DROP INDEX \"Ricette.Descrizione\"; CREATE INDEX \"Ricette.Descrizione\" ON Ricette (Chef); "
               "PRAGMA writable_schema = ON; "
               "UPDATE main.sqlite_master SET sql = (SELECT sql FROM Salvata) WHERE name = 'Ricette.Descrizione'; "
               "PRAGMA writable_schema = OFF; DROP TABLE Salvata");
        db.Close();
        ws.Close();
    }
};

Archivio& A()
{
    static Archivio a;
    return a;
}

// The sound archive with 20,000 indexes of another tool's on the products:
// one written over and over into the schema table (created one by one the
// engine would take minutes), the copies sharing its pages.
struct ArchivioIndici {
    QTemporaryDir dir;
    QString file;

    explicit ArchivioIndici(bool parziali)
    {
        file = dir.filePath(QStringLiteral("VorkanaFC.mdb"));
        QFile::copy(A().file, file);
        dao::Workspace ws(QStringLiteral("Indici"));
        dao::Database db = ws.OpenDatabase(file, kChiaveBench);
        Esegui(db.handle(), QStringLiteral(
            "CREATE INDEX modello ON Prodotti (Prezzo, Descrizione)%1; PRAGMA writable_schema = ON; "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 19999) "
            "INSERT INTO sqlite_master SELECT type, name || i, tbl_name, rootpage, "
            "replace(sql, 'modello', 'modello' || i) FROM sqlite_master, n WHERE name = 'modello'; "
            "PRAGMA writable_schema = OFF").arg(parziali ? QStringLiteral(" WHERE Prezzo > 0") : QString()));
        db.Close();
        ws.Close();
    }
};

ArchivioIndici& Indici(bool parziali)
{
    static ArchivioIndici semplici(false);
    static ArchivioIndici condizionati(true);
    return parziali ? condizionati : semplici;
}

} // namespace

static void BM_RiparaArchivioSano(benchmark::State& state)
{
    const Archivio& a = A();
    for (auto _ : state) {
        EsitoRiparazione esito;
        if (!RiparaArchivio(a.file, kChiaveBench, &esito) || esito.ricostruita)
            state.SkipWithError("the sound archive did not pass as sound");
    }
    state.counters["MB"] = double(QFileInfo(a.file).size()) / (1024 * 1024);
}

static void BM_RiparaIndiceDanneggiato(benchmark::State& state)
{
    const Archivio& a = A();
    for (auto _ : state) {
        state.PauseTiming();
        a.danneggia();
        state.ResumeTiming();
        EsitoRiparazione esito;
        if (!RiparaArchivio(a.file, kChiaveBench, &esito) || !esito.ricostruita)
            state.SkipWithError("the damaged index was not rebuilt");
    }
}

static void BM_CompattaArchivio(benchmark::State& state)
{
    const Archivio& a = A();
    for (auto _ : state)
        if (!CompattaArchivio(a.file, kChiaveBench))
            state.SkipWithError("compaction failed");
}

// The judgement alone, on the file open: one reading of its schema table.
static void BM_GiudizioCatalogo(benchmark::State& state)
{
    const bool parziali = state.range(0) != 0;
    const ArchivioIndici& a = Indici(parziali);
    dao::Workspace ws(QStringLiteral("Giudizio"));
    dao::Database db = ws.OpenDatabaseImmutable(a.file, kChiaveBench);
    for (auto _ : state) {
        const DifferenzeDalDisegno d = DifferenzeDalCatalogo(db.handle());
        if (d.nessuna() == parziali)
            state.SkipWithError("the indexes were not judged as expected");
        benchmark::DoNotOptimize(d.accolti.size());
    }
    state.counters["oggetti"] = 20000;
    db.Close();
    ws.Close();
}

// The partial ones refused as the start and the look at a backup refuse
// them: the file opened, its catalogue judged, the reason written.
static void BM_RifiutoIndiciParziali(benchmark::State& state)
{
    const ArchivioIndici& a = Indici(true);
    const ModoControllo modo = state.range(0) != 0 ? ModoControllo::Anteprima : ModoControllo::Avvio;
    for (auto _ : state) {
        QString motivo;
        const EsitoArchivio e = modo == ModoControllo::Anteprima
                                    ? ControllaFileEstraneo(a.file, kChiaveBench, &motivo, modo)
                                    : ControllaArchivio(a.file, kChiaveBench, &motivo, modo);
        if (e != EsitoArchivio::NonValido)
            state.SkipWithError("the partial indexes were not refused");
    }
}

BENCHMARK(BM_GiudizioCatalogo)->ArgName("parziali")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RifiutoIndiciParziali)->ArgName("anteprima")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RiparaArchivioSano)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RiparaIndiceDanneggiato)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompattaArchivio)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
