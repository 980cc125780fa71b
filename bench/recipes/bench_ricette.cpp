// The recipe window on the generated kitchen archive (3,300 recipes):
//  a) the course tree built whole;
//  b) a recipe of 60 ingredient lines (with two group titles) put into the
//     window, the calculation aside, and read by the store alone;
//  c) its save from the window (the transaction, the tree following it and
//     the reload), and the store's save alone;
//  d) on a recipe of 60 lines, 5 of them base recipes: one key release in
//     the portions box (the cross-recalculation and the whole calculation),
//     the re-pricing of every row (Aggiorna), and a rescale;
//  e) the recipe sheet showing that recipe with its photo (IdRicetta set);
//  f) the suggested wine's drop-down over the 5,000 products (one wine in
//     ten), for one typed character and for two;
//  g) a camera's photo (4000 x 3000 JPEG) decoded for the photo panel
//     (800 x 600) and whole, as it would be read with no size;
//  h) a recipe of one line whose 2,000 or 4,000 group titles another tool
//     put at one position, put into the window;
//  i) a recipe of 1,000 or 2,000 distinct products (more than one statement
//     binds): the calculation's reading and costing alone, and the recipe
//     put into the window with its costs.

#include "costing/ArchivioGenerato.h"
#include "recipes/ArchivioRicette.h"
#include "recipes/CalcoloRicetta.h"
#include "recipes/Ricette.h"
#include "recipes/VisualRicetta.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "ui_Ricette.h"
#include "ui_VisualRicetta.h"

#include <QHash>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include "support/AvvioBenchmark.h"

namespace {

struct Banco {
    QTemporaryDir dir;
    qint64 ricetta60 = 0;
    qint64 ricetta60Basi = 0;      // 55 products and 5 base recipes
    QHash<int, qint64> ricettaTitoli;   // by the number of its titles at position 1
    QHash<int, qint64> ricettaProdotti; // by the number of its distinct products
    std::unique_ptr<Ricette> finestra;
    std::unique_ptr<VisualRicetta> foglio;
};

Banco& B()
{
    static Banco* b = [] {
        auto* b = new Banco;
        archivio_bench::Archivio& a = archivio_bench::A();
        {
            using archivio_bench::Esegui;
            using archivio_bench::Inserimento;
            sqlite3* h = a.db.handle();
            // The lookups the window lists, base recipes in their two groups.
            Esegui(h, "BEGIN");
            archivio_bench::VociRicette(h);
            Esegui(h, "UPDATE Classificazioni SET Id_Categoria = '010', Id_Stagione = '010', "
                      "Base = CASE WHEN Id_Ricetta % 2 = 0 THEN '1' ELSE '2' END WHERE Id_Portata = '200'");
            Esegui(h, "UPDATE Classificazioni SET Id_Categoria = '010', Id_Stagione = '010' "
                      "WHERE Id_Portata <> '200'");
            Esegui(h, "UPDATE Ricette SET Descrizione = Descrizione || ' ' || Id_Ricetta");
            // A recipe of 60 lines and two group titles.
            Inserimento ricetta(h, "INSERT INTO Ricette (Descrizione, Porzioni, CostoKg, KiloCalorie) "
                                   "VALUES (?, 10, 12.5, 320)");
            ricetta << "Ricetta di sessanta righe";
            b->ricetta60 = ricetta.fine(h);
            Inserimento classe(h, "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, "
                                  "Id_Stagione) VALUES (?, '010', '010', '010')");
            classe << b->ricetta60;
            classe.fine(h);
            Inserimento riga(h, "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita, "
                                "Percentuale) VALUES (?, ?, ?, ?, ?)");
            Inserimento titolo(h, "INSERT INTO Ingredienti_T (Id_Ricetta, Posizione, Testo) VALUES (?, ?, ?)");
            int posizione = 0;
            for (int i = 0; i < 60; ++i) {
                if (i == 0 || i == 30) {
                    titolo << b->ricetta60 << ++posizione << (i == 0 ? "Impasto" : "Farcia");
                    titolo.fine(h);
                }
                riga << b->ricetta60 << a.prodottiOrdinari[(i * 37) % a.prodottiOrdinari.size()] << ++posizione
                     << 0.05 + i * 0.01 << 100.0 / 60;
                riga.fine(h);
            }
            // The same with five base-recipe lines among the sixty.
            QList<qint64> basi;
            {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(h, "SELECT Id_Prodotto FROM Prodotti WHERE Id_Base IS NOT NULL "
                                      "ORDER BY Id_Prodotto LIMIT 5", -1, &st, nullptr);
                while (sqlite3_step(st) == SQLITE_ROW)
                    basi << sqlite3_column_int64(st, 0);
                sqlite3_finalize(st);
            }
            ricetta << "Ricetta con ricette base";
            b->ricetta60Basi = ricetta.fine(h);
            classe << b->ricetta60Basi;
            classe.fine(h);
            for (int i = 0; i < 60; ++i) {
                const qint64 prodotto = (i % 12 == 5 && i / 12 < basi.size())
                                            ? basi[i / 12]
                                            : a.prodottiOrdinari[(i * 41) % a.prodottiOrdinari.size()];
                riga << b->ricetta60Basi << prodotto << i + 1 << 0.05 + i * 0.01 << 100.0 / 60;
                riga.fine(h);
            }
            // One line, and thousands of titles at one position.
            for (const int titoli : {2000, 4000}) {
                ricetta << QStringLiteral("Ricetta di %1 titoli").arg(titoli).toUtf8();
                const qint64 id = ricetta.fine(h);
                b->ricettaTitoli.insert(titoli, id);
                classe << id;
                classe.fine(h);
                riga << id << a.prodottiOrdinari.first() << 1 << 0.5 << 100.0;
                riga.fine(h);
                for (int i = 0; i < titoli; ++i) {
                    titolo << id << 1 << QStringLiteral("Titolo %1").arg(i + 1).toUtf8();
                    titolo.fine(h);
                }
            }
            // 1,000 and 2,000 distinct products, one line each.
            for (const int prodotti : {1000, 2000}) {
                ricetta << QStringLiteral("Ricetta di %1 prodotti").arg(prodotti).toUtf8();
                const qint64 id = ricetta.fine(h);
                b->ricettaProdotti.insert(prodotti, id);
                classe << id;
                classe.fine(h);
                for (int i = 0; i < prodotti; ++i) {
                    riga << id << a.prodottiOrdinari[i % a.prodottiOrdinari.size()] << i + 1 << 0.01
                         << 100.0 / prodotti;
                    riga.fine(h);
                }
            }
            // One product in ten is a wine; the recipe has a photo.
            Esegui(h, "UPDATE Prodotti SET Id_Tipo = '130', Id_SottoTipo = '010', "
                      "Descrizione = CASE WHEN Id_Prodotto % 20 = 0 THEN 'Barbera ' ELSE 'Nebbiolo ' END "
                      "|| Id_Prodotto WHERE Id_Prodotto % 10 = 0 AND Id_Base IS NULL");
            Inserimento foto(h, "INSERT INTO Fotografie (Id_Ricetta, PathFile, NomeFile) VALUES (?, ?, 'sessanta.jpg')");
            foto << b->ricetta60 << b->dir.filePath(QStringLiteral("foto/")).toUtf8();
            foto.fine(h);
            Inserimento esecuzione(h, "INSERT INTO Esecuzioni (Id_Ricetta, Testo, NoteM) VALUES (?, ?, ?)");
            esecuzione << b->ricetta60 << QByteArray("Impastare e lasciar riposare.\r\n").repeated(40)
                       << "Servire tiepido.";
            esecuzione.fine(h);
            Esegui(h, "COMMIT");
            Esegui(h, "ANALYZE");
        }
        Globali& g = G();
        // The window works on the program's workspace, as it does in the
        // program.
        g.DB = g.WS.OpenDatabase(a.db.Name(), QStringLiteral("kitchenvault42"));
        g.MascheraBase = QStringLiteral(".00");
        g.MascheraControvalore = QStringLiteral(".00");
        g.Impostazioni.DoruVaze = 30;
        g.Impostazioni.PercorsoImmagini = b->dir.filePath(QStringLiteral("foto/"));
        g.Presentatore = [](const QString& testo, int, const QString&) {
            qWarning("box: %s", qPrintable(testo));
            return 1;
        };
        QDir().mkpath(g.Impostazioni.PercorsoImmagini);
        QImage foto(1024, 768, QImage::Format_RGB32);
        foto.fill(QColor(200, 120, 40));
        foto.save(g.Impostazioni.PercorsoImmagini + QStringLiteral("sessanta.jpg"), "JPG", 85);
        b->finestra = std::make_unique<Ricette>();
        b->foglio = std::make_unique<VisualRicetta>();
        return b;
    }();
    return *b;
}

void BM_AlberoRicette(benchmark::State& state)
{
    Banco& b = B();
    for (auto _ : state)
        b.finestra->CaricaDati();
    state.counters["nodi"] = b.finestra->TreeView1()->Count();
}
BENCHMARK(BM_AlberoRicette)->Unit(benchmark::kMillisecond);

void BM_CaricaRicetta60(benchmark::State& state)
{
    Banco& b = B();
    const QString id = QString::number(b.ricetta60);
    for (auto _ : state)
        b.finestra->GestioneInput(id);
    state.counters["righe"] = b.finestra->Righe().conta();
}
BENCHMARK(BM_CaricaRicetta60)->Unit(benchmark::kMillisecond);

void BM_TitoliUnaPosizione(benchmark::State& state)
{
    Banco& b = B();
    const QString id = QString::number(b.ricettaTitoli.value(int(state.range(0))));
    for (auto _ : state)
        b.finestra->GestioneInput(id);
    state.counters["righe"] = b.finestra->Righe().conta();
}
BENCHMARK(BM_TitoliUnaPosizione)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_CostoMoltiProdotti(benchmark::State& state)
{
    Banco& b = B();
    SchedaRicetta s;
    RigheIngredienti righe;
    CaricaRicetta(b.ricettaProdotti.value(int(state.range(0))), s, righe);
    calcolo::Testata t;
    t.porzioni = QStringLiteral("10");
    const calcolo::Parametri par = calcolo::Parametri::correnti();
    calcolo::Risultato r;
    for (auto _ : state) {
        const calcolo::DatiArchivio dati = calcolo::LeggiDatiArchivio(G().DB, righe.righe());
        r = calcolo::CalcolaRicetta(righe.righe(), t, dati, par);
        benchmark::DoNotOptimize(r);
    }
    state.counters["righe"] = righe.conta();
    state.counters["costo"] = r.costoTotale;
}
BENCHMARK(BM_CostoMoltiProdotti)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CaricaMoltiProdotti(benchmark::State& state)
{
    Banco& b = B();
    const QString id = QString::number(b.ricettaProdotti.value(int(state.range(0))));
    for (auto _ : state)
        b.finestra->GestioneInput(id);
    state.counters["righe"] = b.finestra->Righe().conta();
}
BENCHMARK(BM_CaricaMoltiProdotti)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CaricaRicetta60_Archivio(benchmark::State& state)
{
    Banco& b = B();
    for (auto _ : state) {
        SchedaRicetta s;
        RigheIngredienti righe;
        benchmark::DoNotOptimize(CaricaRicetta(b.ricetta60, s, righe));
    }
}
BENCHMARK(BM_CaricaRicetta60_Archivio)->Unit(benchmark::kMillisecond);

void BM_SalvaRicetta60(benchmark::State& state)
{
    Banco& b = B();
    b.finestra->ApriRicetta(QString::number(b.ricetta60));
    for (auto _ : state)
        benchmark::DoNotOptimize(b.finestra->SaveRicetta());
}
BENCHMARK(BM_SalvaRicetta60)->Unit(benchmark::kMillisecond);

void BM_SalvaRicetta60_Archivio(benchmark::State& state)
{
    Banco& b = B();
    SchedaRicetta s;
    RigheIngredienti righe;
    CaricaRicetta(b.ricetta60, s, righe);
    for (auto _ : state)
        benchmark::DoNotOptimize(SalvaRicetta(s, righe, false, false, b.ricetta60).salvata);
}
BENCHMARK(BM_SalvaRicetta60_Archivio)->Unit(benchmark::kMillisecond);

// One key release in the portions box: the final weight follows and the
// whole recipe is calculated again.
void BM_TastoPorzioni(benchmark::State& state)
{
    Banco& b = B();
    b.finestra->GestioneInput(QString::number(b.ricetta60Basi));
    QLineEdit* porzioni = b.finestra->txt1(ricetta::Porzioni);
    int n = 0;
    for (auto _ : state) {
        porzioni->setText(QString::number(10 + (n++ % 2)));
        b.finestra->txt1_KeyUp(ricetta::Porzioni);
    }
    state.counters["righe"] = b.finestra->Righe().conta();
}
BENCHMARK(BM_TastoPorzioni)->Unit(benchmark::kMillisecond);

void BM_Aggiorna60(benchmark::State& state)
{
    Banco& b = B();
    b.finestra->GestioneInput(QString::number(b.ricetta60Basi));
    for (auto _ : state)
        b.finestra->Aggiorna();
}
BENCHMARK(BM_Aggiorna60)->Unit(benchmark::kMillisecond);

// A rescale to another number of portions and back.
void BM_Riparametra60(benchmark::State& state)
{
    Banco& b = B();
    b.finestra->GestioneInput(QString::number(b.ricetta60Basi));
    b.finestra->txt1(ricetta::Porzioni)->setText(QStringLiteral("10"));
    int n = 0;
    for (auto _ : state) {
        b.finestra->ui().TxtIRip->setText((n++ % 2) ? QStringLiteral("10") : QStringLiteral("12"));
        b.finestra->SSCommand5_Click();
    }
}
BENCHMARK(BM_Riparametra60)->Unit(benchmark::kMillisecond);

void BM_FoglioRicetta60(benchmark::State& state)
{
    Banco& b = B();
    const QString id = QString::number(b.ricetta60);
    for (auto _ : state)
        b.foglio->setIdRicetta(id);
    state.counters["righe"] = b.foglio->ui().ListView1->Count();
}
BENCHMARK(BM_FoglioRicetta60)->Unit(benchmark::kMillisecond);

void BM_ElencoVini(benchmark::State& state)
{
    Banco& b = B();
    b.finestra->ApriRicetta(QString::number(b.ricetta60));
    widgets::CodedCombo* vino = b.finestra->ui().cboVino;
    const QString testo = state.range(0) == 1 ? QStringLiteral("B") : QStringLiteral("ba");
    for (auto _ : state) {
        // A typed change: the next drop-down reads the list again.
        state.PauseTiming();
        vino->setEditText(QString());
        vino->setEditText(testo);
        state.ResumeTiming();
        emit vino->DropDown();
    }
    state.counters["vini"] = vino->ListCount();
}
BENCHMARK(BM_ElencoVini)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A camera's photo, made once: a gradient, so the JPEG holds real detail.
QString FotoGrande()
{
    static const QString percorso = [] {
        const QString p = B().dir.filePath(QStringLiteral("camera.jpg"));
        QImage img(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                riga[x] = qRgb(x % 256, y % 256, (x + y) % 256);
        }
        img.save(p, "JPG", 90);
        return p;
    }();
    return percorso;
}

void BM_LeggiFoto(benchmark::State& state)
{
    const QString percorso = FotoGrande();
    const QSize massimo = state.range(0) == 1 ? QSize(800, 600) : QSize();
    QSize letta;
    for (auto _ : state) {
        const QImage img = LeggiFoto(percorso, massimo);
        letta = img.size();
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["larghezza"] = letta.width();
}
BENCHMARK(BM_LeggiFoto)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv, [] {
        B().foglio.reset();
        B().finestra.reset();
    });
}
