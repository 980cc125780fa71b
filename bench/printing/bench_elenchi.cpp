// The list prints over an archive of kitchen size (the generated archive of
// the costing benchmarks: 3,300 recipes of about ten ingredients, 5,000
// products), with the lookups, classifications and stock rows the lists read:
//
//  a) ElencoRicetteC.rpt (every recipe with its classification and lines)
//     and ElencoProdArchivio.rpt (every product), to the preview window: the
//     time until its first page is drawn (counter ms_prima_pagina);
//  b) the same two lists written to a PDF file.

#include "costing/ArchivioGenerato.h"
#include "printing/ControlloReport.h"
#include "printing/StampaReport.h"
#include "platform/report/ReportDocument.h"
#include "services/Globali.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <chrono>

#include "support/AvvioBenchmark.h"

namespace {

using archivio_bench::Esegui;

// Both paths lie in the generated archive's own folder. The first ends in a slash, as report names
// are appended to it directly.
struct Elenchi {
    QString archivi;
    QString pdf;
};

Elenchi& E()
{
    // Runs once, on the first call. Both benchmarks call E() ahead of their timed loop, so neither
    // the copying nor the fill counts in the figures.
    static Elenchi* e = [] {
        auto* e = new Elenchi;
        archivio_bench::Archivio& a = archivio_bench::A();
        e->archivi = a.dir.filePath(QStringLiteral("archivio/"));
        QDir().mkpath(e->archivi);
        // The source folder is a string macro set at build time and joined to the rest of the path
        // by the compiler. The report models are copied next to the archive, where PercorsoArchivi
        // will point.
        const QDir modelli(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive"));
        for (const QFileInfo& f : modelli.entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), e->archivi + f.fileName());
        e->pdf = a.dir.filePath(QStringLiteral("elenco.pdf"));

        // What the lists read besides the recipes and products themselves.
        sqlite3* h = a.db.handle();
        Esegui(h, "BEGIN");
        // The inserts without a column list depend on the column order of their tables. Adding the
        // id to each description makes the names distinct. Stock rows are derived from the product
        // id: product 15 gets subtype '020', a stock of 15 % 7 = 1 and the bar code '80015'.
        Esegui(h, "INSERT INTO T_Portate VALUES ('010', 'Antipasti'), ('200', 'Ricette base');"
                  "INSERT INTO T_Categorie VALUES ('001', 'Classiche'), ('002', 'Creative');"
                  "INSERT INTO T_Stagioni VALUES ('001', 'Inverno'), ('002', 'Estate');"
                  "INSERT INTO T_REGIONI (Id_Regione, Descrizione) VALUES ('008', 'Emilia-Romagna');"
                  "INSERT INTO T_UnitaMisura VALUES ('010', 'Chilogrammo', 'Kg', 'gr'), ('020', 'Numero', 'NR', 'NR'),"
                  " ('050', 'Confezione', 'Conf', 'Conf');"
                  "INSERT INTO T_TipoProdotto (Id_Tipo, Descrizione) VALUES ('010', 'Alimentari'), ('300', 'Basi');"
                  "INSERT INTO T_SottoTipoProdotto (Id_Tipo, Id_SottoTipo, Descrizione) VALUES"
                  " ('010', '010', 'Freschi'), ('010', '020', 'Secchi');"
                  "INSERT INTO Fornitori (Codice, Descrizione) VALUES (1, 'Grossista Alimentare');"
                  "UPDATE Classificazioni SET Id_Categoria = CASE WHEN Id_Ricetta % 2 = 0 THEN '001' ELSE '002' END,"
                  " Id_Stagione = '001', Id_Regione = '008', Base = '';"
                  "UPDATE Ricette SET Descrizione = Descrizione || ' ' || Id_Ricetta, CostoPorzione = 2.35,"
                  " PrezzoVPorzione = 12.5, DoruVaze = 30, AliquotaIVA = 10, KiloCalorie = 450;"
                  "UPDATE Prodotti SET Descrizione = Descrizione || ' ' || Id_Prodotto,"
                  " Id_SottoTipo = CASE WHEN Id_Prodotto % 2 = 0 THEN '010' ELSE '020' END,"
                  " Id_UnitaMisuraAcq = '050', Iva = 10;"
                  "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_CodFornitore, ext_Giacenza, ext_QuantitaScM,"
                  " ext_CodiceBarre) SELECT Id_Prodotto, 1, Id_Prodotto % 7, 2, '800' || Id_Prodotto FROM Prodotti;");
        Esegui(h, "COMMIT");
        // Run after the fill, so that SQLite's planner statistics describe the rows the lists will
        // read.
        Esegui(h, "ANALYZE");

        // StampaReport is given just a model path and a title, so the archive and the settings are
        // put in the globals before the first print.
        Globali& g = G();
        g.DB = a.db;
        g.Impostazioni.PercorsoArchivi = e->archivi;
        g.Impostazioni.RagioneSociale = QStringLiteral("Trattoria da Mario");
        return e;
    }();
    return *e;
}

struct Lista {
    const char* modello;
    const char* titolo;
};
// The benchmark argument is the index into this table. The DenseRange(0, 1) of both registrations
// must be widened when an entry is added.
const Lista kListe[] = {{"ElencoRicetteC.rpt", "Elenco Completo Ricette"},
                        {"ElencoProdArchivio.rpt", "Elenco Prodotti in Archivio"}};

void BM_ElencoAnteprima(benchmark::State& state)
{
    Elenchi& e = E();
    const Lista& l = kListe[state.range(0)];
    state.SetLabel(l.modello);
    // One shared object serves both benchmarks, so each sets its own destination before printing
    // and does not rely on which ran first.
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::Anteprima);
    double secondi = 0;
    int pagine = 0;
    for (auto _ : state) {
        const auto inizio = std::chrono::steady_clock::now();
        // The clock covers the print call and the grab after it. Grabbing renders the widget at
        // once, without waiting for the event loop to deliver a paint event.
        StampaReport(e.archivi + QString::fromLatin1(l.modello), QString::fromLatin1(l.titolo));
        // the preview draws its first page
        if (QWidget* w = c.UltimaAnteprima)
            w->grab();
        // The clock stops here, so the checks and the closing of the window stay out of
        // ms_prima_pagina, though they do count in the benchmark's own time.
        secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        if (!c.UltimoDocumento || c.UltimoErrore != 0) {
            state.SkipWithError("the list was not printed");
            break;
        }
        // The page count is taken while the preview is still open. The window is then deleted, so
        // previews do not pile up from one iteration to the next.
        pagine = c.UltimoDocumento->pageCount();
        if (QWidget* w = c.UltimaAnteprima)
            delete w;
    }
    state.counters["pagine"] = pagine;
    // Mean over the iterations: three passes adding up to 0.6 seconds give 200 ms.
    state.counters["ms_prima_pagina"] = secondi * 1000.0 / double(state.iterations());
}
BENCHMARK(BM_ElencoAnteprima)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(3));

void BM_ElencoPdf(benchmark::State& state)
{
    Elenchi& e = E();
    const Lista& l = kListe[state.range(0)];
    state.SetLabel(l.modello);
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    // Both lists and all their iterations write to this same path, so the size read after the loop
    // is that of the list just printed.
    c.FileDestinazione = e.pdf;
    for (auto _ : state) {
        StampaReport(e.archivi + QString::fromLatin1(l.modello), QString::fromLatin1(l.titolo));
        if (c.UltimoErrore != 0) {
            state.SkipWithError("the list was not printed");
            break;
        }
    }
    // A failed print may leave no document, so the page counter is set only when there is one.
    if (c.UltimoDocumento)
        state.counters["pagine"] = c.UltimoDocumento->pageCount();
    state.counters["kB"] = QFileInfo(e.pdf).size() / 1024.0;
}
BENCHMARK(BM_ElencoPdf)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(2));

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
