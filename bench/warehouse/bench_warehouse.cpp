// Stock documents on an archive of kitchen size: 200 products, each with 20
// open receipt lots of different expiry.
//
//  a) saving a new issue of 200 lines (one per product), each line using
//     several lots: the stock check, the stock change and the lot walk of
//     every line in one transaction;
//  b) reloading that issue into the stock document window (header, the 200
//     lines with their products, units and barcodes).
//
// Run offscreen: QT_QPA_PLATFORM=offscreen is set when nothing else is.

#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "warehouse/Carico.h"
#include "warehouse/Documenti.h"

#include "support/ArchivioVuoto.h"

#include <benchmark/benchmark.h>
#include "support/EsitoBenchmark.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "support/AvvioBenchmark.h"

namespace {

constexpr int kProdotti = 200;
constexpr int kLotti = 20;
// Seven whole lots and half of the eighth. It must stay within the 20 in stock of each product, or
// the issue could not be covered.
constexpr double kQuantitaRiga = 7.5;     // spread over eight lots of 1

// Holds the filled archive for both benchmarks. The save benchmark leaves the id of its last issue
// in `scarico`, and the reload benchmark opens that one.
struct Archivio {
    QTemporaryDir dir;
    // Zero means that no issue has been saved yet.
    qint32 scarico = 0;                    // the issue of b)

    Archivio()
    {
        const QString percorso = dir.filePath(QStringLiteral("bench.mdb"));
        {
            // The inner scope ends this workspace before the file is opened again through the
            // global one.
            dao::Workspace ws(QStringLiteral("Crea"));
            CreaArchivioVuoto(ws, percorso);
        }
        Globali& g = G();
        g.DB = g.WS.OpenDatabase(percorso, kChiaveBench);
        // The empty first entry takes index 0, so text "E1" falls at index 1 and "E780" at 780.
        g.TestiMessaggi = QStringList{QString()};
        for (int i = 1; i <= 780; ++i)
            g.TestiMessaggi << QStringLiteral("E%1").arg(i);
        // Replaces the presenter set by AvviaBenchmark, which only logs: this constructor runs
        // later, on the first call of A(). Here a message box ends the program, since none is
        // expected.
        g.Presentatore = [](const QString& testo, int, const QString&) {
            qFatal("unexpected message box: %s", qPrintable(testo));
            return 1;
        };
        sqlite3* h = g.DB.handle();
        Esegui(h, "BEGIN");
        // The descriptions 'Buono di prelievo' and 'Chef Mario' must match those in scaricoNuovo,
        // whose header names them by text and not by code.
        Esegui(h, "INSERT INTO T_UnitaMisura VALUES ('010', 'Chilogrammi', 'kg', 'g');"
                  "INSERT INTO T_DOCUMENTI (Codice, Descrizione) VALUES (1, 'DDT'), (8, 'Buono di prelievo');"
                  "INSERT INTO Fornitori (Codice, Descrizione) VALUES (1, 'Molino Rossi');"
                  "INSERT INTO T_RESPONSABILE (Codice, Descrizione) VALUES (1, 'Chef Mario');");
        for (int p = 1; p <= kProdotti; ++p) {
            // The stock is set to 20 by hand and must equal the sum of the lots inserted below, 20
            // receipts of quantity 1.
            Esegui(h, QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisuraAcq, Prezzo)"
                                     " VALUES (%1, 'Prodotto %1', '010', 2.5);"
                                     "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza, ext_CodiceBarre)"
                                     " VALUES (%1, %2, '80%1');")
                          .arg(p)
                          .arg(kLotti)
                          .toUtf8());
        }
        // Twenty receipts, one lot of each product in each.
        for (int c = 1; c <= kLotti; ++c) {
            Esegui(h, QStringLiteral("INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, Anno, CodDocumento,"
                                     " CodFornitore, Cs) VALUES (%1, 'C%1', '2024-01-01', '2024', 1, 1, 'C')")
                          .arg(c)
                          .toUtf8());
            // Expiry dates do not follow the order of the receipts. For product 1, receipt 1 gives
            // (7 + 13) % 90 = 20 days, 21 January 2025, while receipt 7 gives 98 % 90 = 8 days, 9
            // January. The 20 lots of a product all expire on different days.
            Esegui(h, QStringLiteral("WITH RECURSIVE n(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM n WHERE p < %1)"
                                     " INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica, M_Quantita,"
                                     " M_DataScadenza, M_Qta_Usata, M_CarScar, M_CostoTotale)"
                                     " SELECT p, %2, 0, 1, date('2025-01-01', '+' || ((p * 7 + %2 * 13) % 90) || ' days'),"
                                     " 0, 'C', 2.5 FROM n")
                          .arg(kProdotti)
                          .arg(c)
                          .toUtf8());
        }
        Esegui(h, "COMMIT");
    }

    // Stock and lots as they were before any issue.
    void ripristina()
    {
        sqlite3* h = G().DB.handle();
        // Needed before each save: two issues would bring a product from 20 down to 5, too little
        // for a third of 7.5. Issues are deleted first, so the movements left to reset are the
        // receipts' lots.
        Esegui(h, "BEGIN;"
                  "DELETE FROM Movimenti WHERE M_CarScar = 'S';"
                  "DELETE FROM Carico WHERE Cs = 'S';"
                  "UPDATE Movimenti SET M_Qta_Usata = 0;"
                  "UPDATE Prodotti_Ext SET ext_Giacenza = " + QByteArray::number(kLotti) + ";"
                  "COMMIT");
    }

    // Builds the document in memory only; `n` just makes its number, such as "S1". The product ids
    // run from 1 to 200, as inserted by the constructor.
    static DocumentoCarico scaricoNuovo(int n)
    {
        DocumentoCarico d;
        d.testata.numero = QStringLiteral("S%1").arg(n);
        d.testata.data = QStringLiteral("15/03/2024");
        // False makes the document an issue instead of a receipt.
        d.testata.carico = false;
        d.testata.documento = QStringLiteral("Buono di prelievo");
        d.testata.responsabile = QStringLiteral("Chef Mario");
        for (int p = 1; p <= kProdotti; ++p) {
            RigaMovimento r;
            r.idProdotto = p;
            r.descrizione = QStringLiteral("Prodotto %1").arg(p);
            r.quantita = kQuantitaRiga;
            d.righe << r;
        }
        return d;
    }
};

Archivio& A()
{
    static Archivio* a = new Archivio;
    return *a;
}

void BM_SalvaScarico200Righe(benchmark::State& state)
{
    Archivio& a = A();
    int n = 0;
    for (auto _ : state) {
        // Resetting the stock and building the 200 lines stay out of the timing. The document is
        // made anew each pass because the save works on it and its id is read afterwards.
        state.PauseTiming();
        a.ripristina();
        DocumentoCarico d = Archivio::scaricoNuovo(++n);
        state.ResumeTiming();
        const EsitoCarico e = ArchivioCarico().SalvaDati(d, QStringLiteral("A"));
        if (!e)
            state.SkipWithError("the issue was not saved");
        benchmark::DoNotOptimize(d.id);
        // The next reset deletes this issue, so the id is taken again at each pass; the last one
        // stays in the archive for the reload benchmark.
        a.scarico = d.id;
    }
    state.counters["lines"] = kProdotti;
}
// At least two seconds of passes, or a single one when only the checks are wanted.
BENCHMARK(BM_SalvaScarico200Righe)->Unit(benchmark::kMillisecond)->MinTime(esito_bench::TempoMinimo(2.0));

void BM_RicaricaScaricoNellaFinestra(benchmark::State& state)
{
    Archivio& a = A();
    // When this benchmark runs alone there is no issue to open, so it saves one, untimed.
    if (a.scarico == 0) {
        a.ripristina();
        DocumentoCarico d = Archivio::scaricoNuovo(0);
        ArchivioCarico().SalvaDati(d, QStringLiteral("A"));
        a.scarico = d.id;
    }
    // A local window, so it is gone before the application is. Creating and showing it is not
    // timed.
    Carico finestra;
    finestra.show();
    for (auto _ : state) {
        state.PauseTiming();
        // Called outside the timing, so every opening starts from the same point and not from the
        // lines of the pass before.
        finestra.Nuovo();
        state.ResumeTiming();
        if (!finestra.ApriCaricoScarico(a.scarico))
            state.SkipWithError("the issue did not open");
        // Handles the events the loading has queued, such as repaints, within the pass that caused
        // them.
        QCoreApplication::processEvents();
    }
    state.counters["lines"] = kProdotti;
}
BENCHMARK(BM_RicaricaScaricoNellaFinestra)->Unit(benchmark::kMillisecond)->MinTime(esito_bench::TempoMinimo(2.0));

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
