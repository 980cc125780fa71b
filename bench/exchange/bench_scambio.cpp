// The recipe exchange on a kitchen-sized archive: 1,500 products (with
// their stock rows), 60 base recipes nested three deep (20 a level, each
// level using the one below), 500 recipes of 10 lines (8 products and 2
// base recipes), each with its method, classification and a 100 KB photo.
// Three phases, each run once and timed whole:
//  a) the export of the 500 recipes of the search list with their photos
//     (exchange database, photo copies and the package);
//  b) the import of that package into an empty archive (unpacking, checks,
//     the transaction, the photos);
//  c) the import again into the source archive, overwriting.

#include "exchange/ControlloPacchetto.h"
#include "exchange/Esportazione.h"
#include "exchange/Importazione.h"
#include "exchange/PacchettoScambio.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "support/ArchivioVuoto.h"

#include <benchmark/benchmark.h>
#include "support/EsitoBenchmark.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Ids run from 1 to this number, and the products made from base recipes follow on from it, so the
// first of those is 1501.
constexpr int kProdotti = 1500;
// The setup builds three levels, and both import phases expect 3 * 20 = 60 base recipes. A change
// of depth in the setup loop must be made in those two checks as well.
constexpr int kBasiPerLivello = 20;
constexpr int kRicette = 500;
constexpr int kFoto = 100 * 1024;

// The three folder paths keep their trailing slash, because file names are appended to them
// directly.
struct Banco {
    QTemporaryDir dir;
    QString origine, destinazione, scambio;
    // Holds the 500 ordinary recipes only. The 60 base recipes are not asked for by name, yet the
    // import phases count them among the recipes brought in.
    QList<scambio::RicettaDaEsportare> lista;
};

QString Cartella(const QString& c)
{
    QDir().mkpath(c);
    return c;
}

// The settings and archive of one side.
void Usa(const QString& cartella)
{
    // Both sides share the one set of globals, so the open archive is closed before the paths and
    // the database are switched. A database handle taken before this call must not be used after
    // it.
    Globali& g = G();
    ChiudiArchivio();
    g.Impostazioni.PercorsoArchivi = cartella;
    g.Impostazioni.PercorsoImmagini = cartella + QStringLiteral("immagini/");
    g.DB = g.WS.OpenDatabase(cartella + QStringLiteral("VorkanaFC.mdb"), kChiaveBench);
}

Banco& B()
{
    // The lambda runs on the first call alone, and later calls return the same bench. It leaves
    // the source archive open and filled and the destination one empty.
    static Banco* b = [] {
        auto* b = new Banco;
        b->origine = Cartella(b->dir.filePath(QStringLiteral("origine/")));
        b->destinazione = Cartella(b->dir.filePath(QStringLiteral("destinazione/")));
        b->scambio = Cartella(b->dir.filePath(QStringLiteral("scambio/")));
        for (const QString& c : {b->origine, b->destinazione}) {
            Cartella(c + QStringLiteral("TEMP/"));
            Cartella(c + QStringLiteral("immagini/"));
            dao::Workspace ws(QStringLiteral("Crea"));
            CreaArchivioVuoto(ws, c + QStringLiteral("VorkanaFC.mdb"));
            ws.Close();
        }
        // Set once for both sides and left alone by Usa, so the imports look for the package in
        // the folder where the export put it.
        G().Impostazioni.ImportaEsporta = b->scambio;
        Usa(b->origine);

        sqlite3* h = G().DB.handle();
        // The fixed seed gives the same prices, quantities and photo bytes at each run, which
        // keeps the timings comparable.
        QRandomGenerator g(2026);
        // One transaction for the whole fill: otherwise SQLite would commit each of these
        // thousands of inserts on its own.
        Esegui(h, "BEGIN");
        for (int p = 1; p <= kProdotti; ++p) {
            Esegui(h, QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_UnitaMisura, Id_UnitaMisuraAcq, "
                                     "QtaContenuta, Prezzo, KiloCalorie, Proteine, PercScarto, Data) VALUES "
                                     "(%1, 'Prodotto %1', '010', '010', '010', 1, %2, %3, 2.5, 5, '2025-03-01')")
                          .arg(p).arg(double(g.bounded(100, 5000)) / 100.0).arg(g.bounded(50, 900)));
            Esegui(h, QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza) VALUES (%1, 3)").arg(p));
        }
        int idRicetta = 0, idProdotto = kProdotti;
        // Writes one recipe with its dependent rows and returns its id with the last base product
        // id. The second value belongs to this recipe only when portata is "200"; for other
        // courses it is just the latest base product made earlier.
        auto ricetta = [&](const QString& nome, const QString& portata, const QList<int>& righe, bool foto) {
            const int id = ++idRicetta;
            Esegui(h, QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione, Chef, Porzioni, PesoPorzione, PesoOttenuto, "
                                     "QtaImpiegata, PesoBanchetto, Ricarico, CostoPorzione, CostoKg, PrezzoV, Data) VALUES "
                                     "(%1, '%2', 'Chef', 4, 150, 600, 650, 150, 3, %3, %4, %5, '2025-05-17')")
                          .arg(id).arg(nome).arg(g.bounded(100, 900) / 100.0).arg(g.bounded(500, 3000) / 100.0)
                          .arg(g.bounded(500, 3000) / 100.0));
            Esegui(h, QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                     "VALUES (%1, '%2', '010', '010')").arg(id).arg(portata));
            Esegui(h, QStringLiteral("INSERT INTO Esecuzioni (Id_Ricetta, Testo, NoteM) VALUES (%1, "
                                     "'Preparare gli ingredienti, cuocere a fuoco lento e servire caldo.', 'Note')").arg(id));
            if (foto) {
                const QString file = QStringLiteral("foto%1.jpg").arg(id);
                // The buffer can start uninitialized because the loop below sets each byte. Random
                // bytes hardly compress, so the package stays near the full 500 * 102,400 bytes,
                // about 51 MB of photos; the content is not a real JPEG image.
                QByteArray dati(kFoto, Qt::Uninitialized);
                for (char& c : dati)
                    c = char(g.bounded(256));
                QFile f(G().Impostazioni.PercorsoImmagini + file);
                if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size())
                    qFatal("photo not written");
                // The folder has no quotes in the statement because sqlTextLiteral supplies the
                // whole literal. Folder and file name go in through one arg call, so a percent
                // sign in the path is not taken for a placeholder.
                Esegui(h, QStringLiteral("INSERT INTO Fotografie (Id_Ricetta, PathFile, NomeFile) VALUES (%1, %2, '%3')")
                              .arg(id).arg(dao::sqlTextLiteral(G().Impostazioni.PercorsoImmagini), file));
            } else {
                Esegui(h, QStringLiteral("INSERT INTO Fotografie (Id_Ricetta) VALUES (%1)").arg(id));
            }
            // Positions start at 1 and follow the order of righe. Quantities run from 0.010 to
            // 0.499.
            int posizione = 0;
            for (int p : righe)
                Esegui(h, QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) "
                                         "VALUES (%1, %2, %3, %4)").arg(id).arg(p).arg(++posizione).arg(g.bounded(10, 500) / 1000.0));
            // A base recipe is also entered as a product whose Id_Base points back to it. That
            // product id is what other recipes put in their ingredient lines.
            if (portata == QLatin1String("200"))
                Esegui(h, QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_UnitaMisura, "
                                         "Id_UnitaMisuraAcq, QtaContenuta, Prezzo, Id_Base) VALUES "
                                         "(%1, '%2', '300', '010', '010', 1, 12, '%3')").arg(++idProdotto).arg(nome).arg(id));
            return std::pair{id, idProdotto};
        };
        // The upper bound of bounded is exclusive, so adding 1 gives ids from 1 to 1500. The same
        // product may come up twice in a recipe.
        auto prodotto = [&] { return 1 + int(g.bounded(kProdotti)); };
        QList<int> sotto;
        // Each level draws only on the products of the level before, so no base can contain
        // itself. Level 0 makes products 1501 to 1520 from three lines each; level 1 makes 1521 to
        // 1540 and level 2 1541 to 1560, with five lines each.
        for (int livello = 0; livello < 3; ++livello) {
            QList<int> questo;
            for (int i = 0; i < kBasiPerLivello; ++i) {
                QList<int> righe{prodotto(), prodotto(), prodotto()};
                // At level 0 there is nothing below to pick from, and the test also keeps at()
                // away from an empty list.
                if (!sotto.isEmpty())
                    righe << sotto.at(g.bounded(int(sotto.size()))) << sotto.at(g.bounded(int(sotto.size())));
                questo << ricetta(QStringLiteral("Base %1-%2").arg(livello).arg(i), QStringLiteral("200"), righe, false).second;
            }
            sotto = questo;
        }
        QList<int> basi;
        for (int p = kProdotti + 1; p <= idProdotto; ++p)
            basi << p;
        // The bases took recipe ids 1 to 60, so these get 61 to 560. The name is built the same
        // way for the row and for the list entry, and the two must agree.
        for (int i = 0; i < kRicette; ++i) {
            QList<int> righe;
            for (int r = 0; r < 8; ++r)
                righe << prodotto();
            righe << basi.at(g.bounded(int(basi.size()))) << basi.at(g.bounded(int(basi.size())));
            const int id = ricetta(QStringLiteral("Ricetta %1").arg(i), QStringLiteral("020"), righe, true).first;
            b->lista.push_back({id, QStringLiteral("Ricetta %1").arg(i)});
        }
        Esegui(h, "COMMIT");
        return b;
    }();
    return *b;
}

void Esportazione(benchmark::State& state)
{
    Banco& b = B();
    for (auto _ : state) {
        // Opening the archive and emptying the work folder are inside the loop, so they count in
        // the time.
        Usa(b.origine);
        scambio::SvuotaCartellaLavoro();
        const int n = scambio::EsportaRicetteSelezionate(b.lista, {true, false});
        if (n != kRicette)
            state.SkipWithError("not every recipe exported");
    }
    // Read after the loop, when the package has been written; the unit is a million bytes.
    state.counters["MB"] = double(QFileInfo(b.scambio + scambio::FilePacchetto).size()) / 1e6;
}

// Needs the package left by Esportazione. The -99 for a failed unpacking cannot be mistaken for
// the expected count of 560, so the callers report it as a failed import.
int Importa(const QString& cartella, bool sovrascrivi)
{
    Usa(cartella);
    scambio::SvuotaCartellaLavoro();
    if (!scambio::DecomprimiPacchetto(B().scambio + scambio::FilePacchetto, QString()).ok())
        return -99;
    scambio::ImportazioneRicette i(sovrascrivi);
    return i.ImportaRicette();
}

// Expects 500 recipes plus the 60 bases they use, 560 in all. The destination is empty only for
// the first pass.
void ImportazioneInArchivioVuoto(benchmark::State& state)
{
    Banco& b = B();
    for (auto _ : state)
        if (Importa(b.destinazione, false) != kRicette + 3 * kBasiPerLivello)
            state.SkipWithError("import failed");
}

void ReimportazioneSovrascrivendo(benchmark::State& state)
{
    Banco& b = B();
    for (auto _ : state)
        if (Importa(b.origine, true) != kRicette + 3 * kBasiPerLivello)
            state.SkipWithError("import failed");
}

} // namespace

// Benchmarks run in the order they are registered, and that order matters: the export writes the
// package that both imports read. One iteration each, since a repeated import would no longer meet
// an empty archive.
BENCHMARK(Esportazione)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportazioneInArchivioVuoto)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReimportazioneSovrascrivendo)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The import checks a package in a checking process, by default this
    // program's own file in its checking mode: the benchmark answers it as
    // the program does.
    if (argc == 2 && std::strcmp(argv[1], scambio::OpzioneControllo) == 0) {
        // This branch returns before the bench is built and before any widget application exists;
        // a core application is enough for the check.
        QCoreApplication controllo(argc, argv);
        return scambio::EseguiControlloPacchetto();
    }
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Boxes are logged; the import's question is answered Yes.
    G().Presentatore = [](const QString& testo, int stile, const QString&) {
        qWarning("box: %s", qPrintable(testo.left(200)));
        // The low three bits of stile decide: 3 or 4 answers 6, anything else 1. A style of 36,
        // for example, leaves 4 and so answers 6.
        return (stile & 7) == 4 || (stile & 7) == 3 ? 6 : 1;
    };
    // The empty archives hold no message table.
    for (int i = 0; i <= 1200; ++i)
        G().TestiMessaggi << QStringLiteral("(%1)").arg(i);
    // Built here so that the fill is not timed as part of the first phase.
    B();
    const int esito = esito_bench::EseguiBenchmark(&argc, argv);
    ChiudiArchivio();
    return esito;
}
