// Recipe cards of a menu printed to PDF: a banquet menu of 27 recipes (and
// three product lines), each recipe with twelve ingredients, two group
// titles, a method, notes and a 1200 x 900 photo, all using a base recipe
// that uses a second one that uses a third: 30 cards a batch. The archive
// around them is of kitchen size (800 products, 400 recipes).
//
//  a) the batch list of the menu with its base recipes (PreparaSchedeRicette);
//  b) one card's work data with its photo (PreparaScheda);
//  c) the whole batch printed to PDF, per template: the complete card (photo,
//     costs, method), the simple card and the A5 technical card. The counter
//     ms_per_scheda is the time of one card.

#include "platform/dao/dao.h"
#include "printing/ControlloReport.h"
#include "printing/SchedaRicetta.h"
#include "printing/SchedeRicette.h"
#include "services/Globali.h"

#include "support/ArchivioVuoto.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <random>
#include "support/AvvioBenchmark.h"

namespace {

// Ids 1 to 800 are the plain products. The products that stand for base recipes take the ids just
// after, from 801, so a change here moves them too.
constexpr int kProdotti = 800;
constexpr int kRicette = 400;
constexpr int kRicetteMenu = 27;
// The 27 recipes of the menu plus the three base recipes chained under them. Each base recipe
// counts once, although all 27 recipes lead to it.
constexpr int kSchede = kRicetteMenu + 3;

// The other paths lie inside dir, so this object has to live as long as any benchmark still reads
// the archive, the templates or the photo.
struct Cucina {
    QTemporaryDir dir;
    QString programma;
    QString archivi;
    qint64 idMenu = 0;
    qint64 primaRicetta = 0;
};

// The static local runs its initialiser on the first call only. That call also fills the globals
// and the report settings, so each benchmark calls C() before its timed loop, which keeps the
// building out of the figures.
Cucina& C()
{
    static Cucina* c = [] {
        auto* c = new Cucina;
        // The final slash matters here and in archivi: file names are joined with a plain +, so
        // without it "programma" and a template's name would run together.
        c->programma = c->dir.filePath(QStringLiteral("programma/"));
        c->archivi = c->dir.filePath(QStringLiteral("archivio/"));
        QDir().mkpath(c->programma);
        // mkpath also makes the missing parents, so this one call creates archivio itself, where
        // the database file goes.
        QDir().mkpath(c->archivi + QStringLiteral("TEMP"));
        QDir().mkpath(c->dir.filePath(QStringLiteral("foto")));
        const QDir modelli(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program"));
        for (const QFileInfo& f : modelli.entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), c->programma + f.fileName());

        // the photo of every dish of the menu
        QImage foto(1200, 900, QImage::Format_RGB32);
        foto.fill(QColor(180, 120, 60));
        {
            // The inner block ends the painter before the image is saved. The remainders keep the
            // rectangles' origin and colours in range: i = 39 gives x 1170, y 1443 % 900 = 543 and
            // red 1950 % 256 = 158.
            QPainter p(&foto);
            for (int i = 0; i < 40; ++i)
                p.fillRect(i * 30, (i * 37) % 900, 200, 120, QColor((i * 50) % 256, 90, (i * 20) % 256));
        }
        foto.save(c->dir.filePath(QStringLiteral("foto/piatto.jpg")), "JPG", 85);

        const QString percorso = c->archivi + QStringLiteral("VorkanaFC.mdb");
        Globali& g = G();
        CreaArchivioVuoto(g.WS, percorso);
        g.DB = g.WS.OpenDatabase(percorso, kChiaveBench);
        sqlite3* h = g.DB.handle();
        // A fixed seed repeats the same data from run to run, so timings can be compared. One more
        // draw anywhere below shifts the values that follow it.
        std::mt19937 rnd(20240611);
        auto tra = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rnd); };
        // Both bounds of the distribution are included, hence n - 1: the result runs from 0 to n -
        // 1, and a caller that wants ids from 1 adds 1.
        auto indice = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
        // QString::number writes a decimal point whatever the locale. A decimal comma would split
        // one number into two values in the SQL text.
        auto num = [](double v) { return QString::number(v, 'g', 12); };

        // One transaction holds the whole filling up to COMMIT. Without it SQLite would commit
        // each of these thousands of inserts by itself, which is far slower.
        Esegui(h, QStringLiteral("BEGIN"));
        Esegui(h, QStringLiteral("INSERT INTO T_UnitaMisura VALUES ('010', 'Chilogrammo', 'Kg', 'gr'),"
                                 " ('040', 'Numero (pezzi)', 'NR', 'NR');"
                                 "INSERT INTO T_Portate VALUES ('040', 'Primi piatti'), ('200', 'Ricette base')"));
        // One product in five is counted in pieces (4, 9, 14...), and those divisible by three
        // have a content quantity. Product 9 gets both, product 10 neither.
        for (int i = 1; i <= kProdotti; ++i)
            Esegui(h, QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisura, Prezzo, QtaContenuta)"
                                     " VALUES (%1, 'Prodotto numero %1', '%2', %3, %4)")
                          .arg(i)
                          .arg(i % 5 == 4 ? "040" : "010")
                          .arg(num(tra(0.5, 40)))
                          .arg(i % 3 == 0 ? num(tra(1, 10)) : QStringLiteral("NULL")));
        // The text goes between single quotes in the SQL below, so it must not contain an
        // apostrophe.
        QString metodo;
        for (int i = 0; i < 12; ++i)
            metodo += QStringLiteral("Unire gli ingredienti poco alla volta, mescolando e lasciando riposare. ");
        // Writes one whole recipe. A base recipe has one portion, an obtained weight of 2000 and
        // course 200; an ordinary one has 2 to 11 portions, no obtained weight and course 040.
        auto ricetta = [&](qint64 id, bool base) {
            Esegui(h, QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione, Porzioni, PesoOttenuto, QtaImpiegata,"
                                     " PesoPorzione, PesoBanchetto, DoruVaze, PrezzoVPorzione, KiloCalorie)"
                                     " VALUES (%1, 'Ricetta della casa %1', %2, %3, %4, 180, 150, 30, 12.5, 450)")
                          .arg(id)
                          .arg(base ? 1 : 2 + indice(10))
                          .arg(base ? QStringLiteral("2000") : QStringLiteral("NULL"))
                          .arg(num(tra(800, 3000))));
            Esegui(h, QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Base) VALUES (%1, '%2', '%3')")
                          .arg(id)
                          .arg(base ? "200" : "040")
                          .arg(base ? "1" : "0"));
            Esegui(h, QStringLiteral("INSERT INTO Esecuzioni (Id_Ricetta, Testo, NoteM) VALUES (%1, '%2', 'Servire subito.')")
                          .arg(id)
                          .arg(metodo));
            Esegui(h, QStringLiteral("INSERT INTO Ingredienti_T (Id_Ricetta, Posizione, Testo) VALUES"
                                     " (%1, 1, 'PER LA BASE'), (%1, 8, 'PER LA FINITURA')")
                          .arg(id));
            // Positions 2 to 14 without 8, which holds the second title, make the twelve
            // ingredients. Position 15 stays free for the base recipe line added later.
            for (int pos = 2; pos <= 14; ++pos) {
                if (pos == 8)
                    continue;
                // The product is drawn from 1 to 800, so chance never picks a product that stands
                // for a base recipe. Only the lines at position 15 lead to one, which keeps the
                // number of cards fixed.
                Esegui(h, QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita,"
                                         " Percentuale) VALUES (%1, %2, %3, %4, %5)")
                              .arg(id)
                              .arg(1 + indice(kProdotti))
                              .arg(pos)
                              .arg(num(tra(0.01, 1.5)))
                              .arg(num(tra(1, 20))));
            }
        };
        for (int i = 1; i <= kRicette; ++i)
            ricetta(i, false);
        // three base recipes nested inside each other, with their products
        for (int b = 0; b < 3; ++b) {
            // Base recipes follow the ordinary ones: b = 0, 1, 2 give recipes 401, 402, 403,
            // paired below with products 801, 802, 803.
            const qint64 id = kRicette + 1 + b;
            ricetta(id, true);
            // Id_Base ties this product to the recipe, which is how a recipe can appear as an
            // ingredient line of another.
            Esegui(h, QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Base, Id_UnitaMisura, Prezzo,"
                                     " QtaContenuta) VALUES (%1, 'Base %2', '%2', '010', 9, 1)")
                          .arg(kProdotti + 1 + b)
                          .arg(id));
            // With b = 1 recipe 401 receives product 802, and with b = 2 recipe 402 receives 803.
            // Recipe 403 receives none, so the chain ends there and has no loop.
            if (b > 0)      // base b-1 uses base b
                Esegui(h, QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita)"
                                         " VALUES (%1, %2, 15, 0.3)")
                              .arg(id - 1)
                              .arg(kProdotti + 1 + b));
        }
        c->primaRicetta = 1;
        Esegui(h, QStringLiteral("INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti) VALUES (1, 'Banchetto', '020', 120)"));
        c->idMenu = 1;
        for (int l = 0; l < kRicetteMenu + 3; ++l) {
            const bool r = l < kRicetteMenu;
            // Steps of 11 give distinct recipes 1, 12, 23 up to 287, inside the 400 available. The
            // last three lines are products 28, 29 and 30.
            const int id = r ? 1 + l * 11 : 1 + l;
            Esegui(h, QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Tipo, Porzioni_Coperti,"
                                     " GrammaturaUsata, Posizione) VALUES (1, 'G010', %1, '%2', 120, '2', %3)")
                          .arg(id)
                          .arg(r ? "R" : "P")
                          .arg(l + 2));
            if (r) {
                // Product 801 stands for recipe 401, the head of the chain, so each recipe of the
                // menu reaches all three base recipes.
                Esegui(h, QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita)"
                                         " VALUES (%1, %2, 15, 0.4)")
                              .arg(id)
                              .arg(kProdotti + 1));
                // Folder and file name are stored apart, and the folder keeps its final slash. All
                // 27 rows point to the same picture.
                Esegui(h, QStringLiteral("INSERT INTO Fotografie (Id_Ricetta, PathFile, NomeFile) VALUES (%1, '%2', 'piatto.jpg')")
                              .arg(id)
                              .arg(c->dir.filePath(QStringLiteral("foto/"))));
            }
        }
        Esegui(h, QStringLiteral("COMMIT"));
        // ANALYZE comes after the rows are in, because the statistics it gives SQLite's query
        // planner describe the tables as they are at that moment.
        Esegui(h, QStringLiteral("ANALYZE"));

        g.PercorsoProgramma = c->programma;
        g.Impostazioni.PercorsoArchivi = c->archivi;
        g.Impostazioni.RagioneSociale = QStringLiteral("Trattoria da Mario");
        g.Impostazioni.UM = 0;
        g.MascheraBase = QStringLiteral(".00");
        ControlloReport::Istanza().setDestination(ControlloReport::File);
        ControlloReport::Istanza().FileDestinazione = c->dir.filePath(QStringLiteral("scheda.pdf"));
        return c;
    }();
    return *c;
}

void BM_ListaSchedeMenu(benchmark::State& state)
{
    Cucina& c = C();
    for (auto _ : state)
        PreparaSchedeRicette(QStringLiteral("M"), QString::number(c.idMenu), QStringLiteral("1"));
    // The count is read after the last pass. It stays at 30 only if each pass replaces the list of
    // the one before instead of adding to it.
    if (dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT count(*) FROM [x rptSchedeRicette]"),
                                                 dao::dbOpenSnapshot);
        rs.Fields(0).Value().toInt() != kSchede)
        state.SkipWithError("the batch is not of 30 cards");
}
BENCHMARK(BM_ListaSchedeMenu)->Unit(benchmark::kMillisecond);

void BM_PreparaScheda(benchmark::State& state)
{
    Cucina& c = C();
    // Recipe 1 is the first line of the menu, so it has a photo and a base recipe line.
    for (auto _ : state)
        PreparaScheda(QString::number(c.primaRicetta), {120, 6, 1, 1});
}
BENCHMARK(BM_PreparaScheda)->Unit(benchmark::kMillisecond);

// The benchmark's argument is an index into this array. A fourth template also needs the upper
// bound of DenseRange raised to 3.
const char* const kModelli[] = {"Ricetta.rpt", "RicettaS.rpt", "RicettaA5.rpt"};

void BM_SchedeMenuPdf(benchmark::State& state)
{
    Cucina& c = C();
    const QString modello = QString::fromLatin1(kModelli[state.range(0)]);
    state.SetLabel(modello.toStdString());
    int stampate = 0;
    // The callback counts the printed cards through a reference to a local variable, so it has to
    // be removed before this function returns.
    ControlloReport::Istanza().DopoStampa = [&](const QString&, const auto&) { ++stampate; };
    double secondi = 0;
    for (auto _ : state) {
        // A clock of its own lets the function work out the time per card. Preparing the list is
        // inside the measure, together with the printing.
        const auto inizio = std::chrono::steady_clock::now();
        PreparaSchedeRicette(QStringLiteral("M"), QString::number(c.idMenu), QStringLiteral("1"));
        StampaSchedeRicette(modello, true);
        secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    }
    ControlloReport::Istanza().DopoStampa = nullptr;
    // The count covers all passes together: 3 iterations must give 90 cards.
    if (stampate != kSchede * int(state.iterations()))
        state.SkipWithError("not every card was printed");
    // Seconds become milliseconds and are shared among the cards: 4.5 s over 3 iterations is 4500
    // / 90 = 50 ms each.
    state.counters["ms_per_scheda"] = secondi * 1000.0 / (double(state.iterations()) * kSchede);
}
BENCHMARK(BM_SchedeMenuPdf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(3));

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
