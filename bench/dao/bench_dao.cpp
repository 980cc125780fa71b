// The data layer against the same work in plain sqlite3 calls: a Seek loop
// over 50,000 rows and a three-table join read of 20,000 rows.

#include "platform/dao/dao.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include "support/EsitoBenchmark.h"

namespace {

// Two tables of products and recipe lines are filled once into an encrypted database in a
// temporary directory, and the benchmarks then time reads of them. Each timed pass walks the same
// keys or the same joined rows through the data layer or through sqlite3 directly, on one shared
// connection. A pass adds up what it reads and hands the total to DoNotOptimize, so the compiler
// cannot drop the reads. The join passes that walk rows also check their row count.
constexpr int kProducts = 50000;
constexpr int kLines = 20000;
const QString kPassword = QStringLiteral("bench-pw");

// The RIGHT JOIN keeps every ingredient line even when its product's unit code is missing from
// T_UnitaMisura; Sigla1 is then null.
const char* const kJoinJet =
    "SELECT Ingredienti.Id_Ingrediente, Ingredienti.Quantita, Prodotti.Descrizione, Prodotti.Prezzo, T_UnitaMisura.Sigla1 "
    "FROM T_UnitaMisura RIGHT JOIN (Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto) "
    "ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura ORDER BY Ingredienti.Id_Ingrediente";
// Same rows as kJoinJet, with the outer join turned round into a LEFT JOIN. BM_JoinPlain reads the
// columns by position, so their order here must match its indexes.
const char* const kJoinPlain =
    "SELECT Ingredienti.Id_Ingrediente, Ingredienti.Quantita, Prodotti.Descrizione, Prodotti.Prezzo, T_UnitaMisura.Sigla1 "
    "FROM (Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto) "
    "LEFT JOIN T_UnitaMisura ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura ORDER BY Ingredienti.Id_Ingrediente";

// Member order matters: destruction runs in reverse, so db goes before ws, and dir, which deletes
// the directory, goes last.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    dao::Workspace ws{QStringLiteral("bench")};
    dao::Database db;

    Fixture()
    {
        path = dir.filePath(QStringLiteral("bench.mdb"));
        dao::Database c = ws.CreateDatabase(path, kPassword);
        sqlite3* h = c.handle();
        // JETTEXT is not a collation built into SQLite, so a connection that compares or sorts
        // these columns needs it registered. Prezzo must stay the fifth column, because
        // BM_SeekPlain reads it by position.
        const char* ddl =
            R"(CREATE TABLE "Prodotti" ("Id_Prodotto" INTEGER PRIMARY KEY AUTOINCREMENT, "Descrizione" TEXT(50) COLLATE JETTEXT,
                 "Id_Tipo" TEXT(3) COLLATE JETTEXT, "Id_UnitaMisura" TEXT(3) COLLATE JETTEXT, "Prezzo" DOUBLE, "Congelato" BIT,
                 "Data" DATETIME, "Note" LONGTEXT COLLATE JETTEXT);
               CREATE UNIQUE INDEX "Prodotti.Id_Prodotto" ON "Prodotti"("Id_Prodotto");
               CREATE INDEX "Prodotti.Descrizione" ON "Prodotti"("Descrizione");
               CREATE TABLE "T_UnitaMisura" ("Id_UnitaMisura" TEXT(3) COLLATE JETTEXT NOT NULL, "Sigla1" TEXT(5) COLLATE JETTEXT);
               CREATE UNIQUE INDEX "T_UnitaMisura.PrimaryKey" ON "T_UnitaMisura"("Id_UnitaMisura");
               CREATE TABLE "Ingredienti" ("Id_Ingrediente" INTEGER PRIMARY KEY AUTOINCREMENT, "Id_Ricetta" INTEGER,
                 "Id_Prodotto" INTEGER, "Posizione" SMALLINT, "Quantita" DOUBLE);
               CREATE INDEX "Ingredienti.Id_Ricetta" ON "Ingredienti"("Id_Ricetta");
               INSERT INTO T_UnitaMisura VALUES ('010', 'Kg'), ('020', 'Lt'), ('040', 'NR');)";
        sqlite3_exec(h, ddl, nullptr, nullptr, nullptr);
        // One transaction covers both insert loops; otherwise each of the 70,000 inserts would
        // commit on its own.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_UnitaMisura, Prezzo, Congelato, Data) "
                              "VALUES (?1, '100', ?2, ?3, 0, '2024-03-05')", -1, &st, nullptr);
        // T_UnitaMisura has no '999', so every product whose i % 4 is 3 has an unmatched unit and
        // exercises the outer join.
        static const char* const units[] = {"010", "020", "040", "999"};
        // The table starts empty, so AUTOINCREMENT gives each product the id i. Product 7, for
        // example, gets unit '999' and price 1.75.
        for (int i = 1; i <= kProducts; ++i) {
            const QByteArray name = QStringLiteral("Prodotto %1 àèìòù").arg(i * 7919 % kProducts).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since name dies at the end of each
            // pass. The unit codes are static literals and need no copy.
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, units[i % 4], -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 3, i * 0.25);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(h, "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) VALUES (?1, ?2, ?3, ?4)",
                           -1, &st, nullptr);
        for (int i = 1; i <= kLines; ++i) {
            sqlite3_bind_int(st, 1, i / 10);
            sqlite3_bind_int(st, 2, (i * 31) % kProducts + 1);
            sqlite3_bind_int(st, 3, i % 10);
            sqlite3_bind_double(st, 4, 0.001 * i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        c.Close();
        db = ws.OpenDatabase(path, kPassword);
    }
};

// The database is built on the first call, and later calls return the same object, so a benchmark
// must not change the data.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// 7919 shares no factor with 50,000, so i from 0 to kProducts - 1 visits each id exactly once in
// scattered order: 1, 7920, 15839 and so on. The largest product, about 396 million, fits in an
// int.
int keyAt(int i) { return (i * 7919) % kProducts + 1; }

void BM_SeekLayer(benchmark::State& state)
{
    dao::Recordset rs = fixture().db.OpenRecordset(QStringLiteral("Prodotti"), dao::dbOpenTable);
    // Seek works on the current index, so this comes first. The index was created as
    // "Prodotti.Id_Prodotto" but is named here without the table prefix.
    rs.setIndex(QStringLiteral("Id_Prodotto"));
    const QString price = QStringLiteral("Prezzo");
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kProducts; ++i) {
            rs.Seek(QStringLiteral("="), keyAt(i));
            if (!rs.NoMatch())
                sum += rs.Fields(price).Value().toDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}

void BM_SeekPlain(benchmark::State& state)
{
    sqlite3* h = fixture().db.handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM Prodotti WHERE Id_Prodotto = ?1", -1, &st, nullptr);
    // Zero-based position of Prezzo in SELECT *, after Id_Prodotto, Descrizione, Id_Tipo and
    // Id_UnitaMisura.
    const int priceCol = 4;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kProducts; ++i) {
            sqlite3_bind_int(st, 1, keyAt(i));
            if (sqlite3_step(st) == SQLITE_ROW)
                sum += sqlite3_column_double(st, priceCol);
            // A stepped statement must be reset before the next sqlite3_bind_int, which would
            // otherwise fail and leave the old key bound.
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kProducts);
}

// Both sides read every column into the values a window uses (numbers and
// QStrings).
void BM_JoinLayer(benchmark::State& state)
{
    // The recordset type comes from the Arg values given at registration, so one function measures
    // both kinds.
    const dao::RecordsetType type = dao::RecordsetType(state.range(0));
    const QString sql = QString::fromUtf8(kJoinJet);
    const QString fId = QStringLiteral("Id_Ingrediente"), fQty = QStringLiteral("Quantita"),
                  fName = QStringLiteral("Descrizione"), fPrice = QStringLiteral("Prezzo"), fUnit = QStringLiteral("Sigla1");
    for (auto _ : state) {
        // Opening is inside the timed loop, so each iteration pays for running the query as well
        // as for walking its rows.
        dao::Recordset rs = fixture().db.OpenRecordset(sql, type);
        double sum = 0;
        qint64 chars = 0;
        int rows = 0;
        while (!rs.Eof()) {
            sum += rs.Fields(fId).Value().toInt();
            sum += rs.Fields(fQty).Value().toDouble() * rs.Fields(fPrice).Value().toDouble();
            chars += rs.Fields(fName).Value().toString().size();
            chars += rs.Fields(fUnit).Value().toString().size();
            ++rows;
            rs.MoveNext();
        }
        // Each line matches one product and at most one unit, so the join must return exactly
        // kLines rows; any other count marks the run as an error.
        if (rows != kLines)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// Opening alone (the rows are read into the recordset when it opens).
void BM_JoinLayerOpen(benchmark::State& state)
{
    const QString sql = QString::fromUtf8(kJoinJet);
    for (auto _ : state) {
        // No row is walked here, so the gap between this time and the snapshot run of BM_JoinLayer
        // is roughly the cost of reading fields and moving.
        dao::Recordset rs = fixture().db.OpenRecordset(sql, dao::dbOpenSnapshot);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_JoinPlain(benchmark::State& state)
{
    sqlite3* h = fixture().db.handle();
    sqlite3_stmt* st = nullptr;
    // Prepared once before timing; each iteration steps to the end and resets the statement to run
    // it again.
    sqlite3_prepare_v2(h, kJoinPlain, -1, &st, nullptr);
    for (auto _ : state) {
        double sum = 0;
        qint64 chars = 0;
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_int(st, 0);
            sum += sqlite3_column_double(st, 1) * sqlite3_column_double(st, 3);
            chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_bytes(st, 2)).size();
            // For an unmatched unit the text pointer is null and the length 0, which gives an
            // empty QString and adds nothing to chars.
            chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)), sqlite3_column_bytes(st, 4)).size();
            ++rows;
        }
        sqlite3_reset(st);
        if (rows != kLines)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK(BM_SeekLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekPlain)->Unit(benchmark::kMillisecond);
// Registers two runs, one per recordset type, each passed in as state.range(0).
BENCHMARK(BM_JoinLayer)->Arg(dao::dbOpenSnapshot)->Arg(dao::dbOpenDynaset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinLayerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinPlain)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return esito_bench::EseguiBenchmark(&argc, argv);
}
