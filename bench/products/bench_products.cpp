// The product window on the cost engine's generated archive (5,000 products
// spread over 5 types of 5 subtypes, each with its extension row; the
// product saved is used by 200 recipes and has 50 movements):
//
//  a) the tree of 5,000 products built;
//  b) the card of the product with 50 movements loaded;
//  c) Applica of a new price on that product, with the cost engine's
//     cascade through its 200 recipes and the card reloaded;
//  d) the bulk update of every price with the recalculation of 500 menus.

#include "costing/ArchivioGenerato.h"
#include "products/AggiornamentoPrezzi.h"
#include "products/Prodotti.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include "support/AvvioBenchmark.h"

using namespace archivio_bench;

namespace {

// The id is kept as text because the window's methods take it in that form.
struct Banco {
    QString id;
    Prodotti* finestra = nullptr;
};

// Prepares the archive and the window once, on the first call. The benchmarks share both, so
// prices changed by one are what the next one finds.
Banco& B()
{
    static Banco* b = [] {
        auto* b = new Banco;
        Archivio& a = A();
        G().DB = a.db;
        // Gives message numbers 0 to 699 a text to be found, as the real messages are not loaded
        // here.
        G().TestiMessaggi = QStringList(700, QStringLiteral("."));
        // Answers yes to whatever is asked, so that a question does not stop the run waiting for a
        // click.
        G().Presentatore = [](const QString&, int, const QString&) { return vbYes; };
        sqlite3* h = a.db.handle();
        Esegui(h, "BEGIN");
        // Codes are padded to three digits: t = 1 gives '010' and t = 5 gives '050'. The UPDATE
        // below builds the same codes with printf, so the two must change together.
        for (int t = 1; t <= 5; ++t) {
            Esegui(h, QStringLiteral("INSERT INTO T_TipoProdotto (Id_Tipo, Descrizione) VALUES ('%1', 'Tipo %1')")
                          .arg(t * 10, 3, 10, QLatin1Char('0')).toUtf8().constData());
            for (int s = 1; s <= 5; ++s)
                Esegui(h, QStringLiteral("INSERT INTO T_SottoTipoProdotto (Id_Tipo, Id_SottoTipo, Descrizione) "
                                         "VALUES ('%1', '%2', 'Sotto %2')")
                              .arg(t * 10, 3, 10, QLatin1Char('0')).arg(s * 10, 3, 10, QLatin1Char('0'))
                              .toUtf8().constData());
        }
        Esegui(h, "INSERT INTO T_UnitaMisura (Id_UnitaMisura, Descrizione, Sigla1) VALUES "
                  "('010', 'Chilogrammo', 'kg'), ('020', 'Pezzo', 'pz')");
        Esegui(h, "INSERT INTO Fornitori (Codice, Descrizione) VALUES (1, 'Fornitore')");
        // Integer arithmetic spreads the products: product 7 gets type 10 + 2 * 10 = '030' and
        // subtype 10 + 1 * 10 = '020'. Any 25 consecutive ids cover the 25 pairs once. Products of
        // type 300 keep their own type.
        Esegui(h, "UPDATE Prodotti SET Id_Tipo = printf('%03d', 10 + (Id_Prodotto % 5) * 10), "
                  "Id_SottoTipo = printf('%03d', 10 + ((Id_Prodotto / 5) % 5) * 10), "
                  "Id_UnitaMisuraAcq = Id_UnitaMisura WHERE Id_Tipo <> '300'");
        Esegui(h, "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza, ext_QuantitaScM, ext_Deperibile) "
                  "SELECT Id_Prodotto, 1000, 0, 0 FROM Prodotti");
        b->id = QString::number(a.prodottoSalvato);
        // The day is 1 + m % 28, so it stays valid and starts again from 01 at m = 28. Every third
        // movement, 17 of the 50, carries load number 7 and the others 0.
        for (int m = 0; m < 50; ++m)
            Esegui(h, QStringLiteral("INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica, M_CodFornitore, "
                                     "M_DataAcquisto, M_Quantita, M_DataScadenza, M_CostoTotale, M_CarScar) "
                                     "VALUES (%1, %2, 0, 1, '2024-01-%3', %4, '2025-01-01', 12.5, 'C')")
                          .arg(b->id).arg(m % 3 == 0 ? 7 : 0).arg(1 + m % 28, 2, 10, QLatin1Char('0')).arg(1 + m)
                          .toUtf8().constData());
        Esegui(h, "COMMIT");
        Esegui(h, "ANALYZE");
        // The window is made after the commit, so whatever it reads on opening is already there.
        b->finestra = new Prodotti;
        b->finestra->resize(1000, 700);
        b->finestra->show();
        return b;
    }();
    return *b;
}

void TreeLoad(benchmark::State& state)
{
    Prodotti* w = B().finestra;
    for (auto _ : state)
        w->CaricaAlbero();
}
BENCHMARK(TreeLoad)->Unit(benchmark::kMillisecond);

void CardLoad50Movements(benchmark::State& state)
{
    Prodotti* w = B().finestra;
    for (auto _ : state)
        w->GestioneInput(B().id);
}
BENCHMARK(CardLoad50Movements)->Unit(benchmark::kMillisecond);

void ApplicaWithCascade200Recipes(benchmark::State& state)
{
    Banco& b = B();
    b.finestra->ApriProdotto(b.id);
    // Found by object name: findChild returns null if the field is renamed in the form.
    auto* prezzo = b.finestra->findChild<QLineEdit*>(QStringLiteral("txt1_1"));
    int giro = 0;
    for (auto _ : state) {
        // The two prices alternate, starting from 7,500, so each pass saves a value different from
        // the one before.
        prezzo->setText(giro++ % 2 ? QStringLiteral("7,250") : QStringLiteral("7,500"));
        if (!b.finestra->cmdApplica_Click())
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(ApplicaWithCascade200Recipes)->Unit(benchmark::kMillisecond);

void BulkUpdate5000With500Menus(benchmark::State& state)
{
    // Called only for its effects: it prepares the archive and sets the global database that the
    // update works on.
    B();
    products::SceltaAggiornamento s;
    s.percentuale = QStringLiteral("1");
    int giro = 0;
    for (auto _ : state) {
        // The direction alternates 1, -1, 1, so the passes do not all push the prices the same
        // way.
        s.direzione = giro++ % 2 ? -1 : 1;
        const products::EsitoAggiornamento e = products::ApplicaAggiornamento(s);
        // A lower bound, not an exact count: more than 5,000 updated prices are accepted.
        if (e.aggiornati < 5000)
            state.SkipWithError("not every price was updated");
    }
}
BENCHMARK(BulkUpdate5000With500Menus)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(3));

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
