// The quote window on the cost engine's generated archive, with 5,000 quotes
// and one banquet menu of 60 lines (50 recipes and 10 products in 6 groups):
//
//  a) the tree of 5,000 quotes built (under 150 ms);
//  b) a key released in the food-cost field of the quote of that menu: the
//     cross-update and the computation of every result (5 ms);
//  c) that quote loaded: its fields, the menu's 60 lines with their costs
//     and the results (30 ms).

#include "costing/ArchivioGenerato.h"
#include "quotes/Preventivi.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/AvvioBenchmark.h"

#include <benchmark/benchmark.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace archivio_bench;

namespace {

constexpr int kPreventivi = 5000;
// The lines are shared out ten to a group, so 60 fills exactly the six groups inserted below. More
// lines would need more groups.
constexpr int kLinee = 60;

struct Banco {
    QString id;
    quotes::Preventivi* finestra = nullptr;
};

// Stays null until B() has run. The closing step in main reads it instead of calling B(), which
// would build the whole archive just to close a window.
Banco* g_banco = nullptr;

Banco& B()
{
    // The assignment inside the initialiser gives both pointers the same object, once, on the
    // first call.
    static Banco* b = g_banco = [] {
        auto* b = new Banco;
        Archivio& a = A();
        G().DB = a.db;
        G().TestiMessaggi = QStringList(800, QStringLiteral("."));
        G().Presentatore = [](const QString&, int, const QString&) { return vbYes; };
        G().Impostazioni.DoruVaze = 30;
        sqlite3* h = a.db.handle();
        Esegui(h, "BEGIN");
        Esegui(h, "INSERT INTO T_TipoMenu (Id_TipoMenu, Descrizione) VALUES ('020', 'Banchetto')");
        Esegui(h, "INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                  "VALUES ('Gran banchetto', '020', 120, '2')");
        // Read straight after the menu's INSERT, because the inserts that follow on this
        // connection replace the last row id.
        const qint64 menu = sqlite3_last_insert_rowid(h);
        for (int g = 0; g < 6; ++g)
            Esegui(h, QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) "
                                     "VALUES (%1, 'G%2', 'Portata %2', %3)")
                          .arg(menu).arg((g + 1) * 10, 3, 10, QLatin1Char('0')).arg(g + 1).toUtf8().constData());
        for (int l = 0; l < kLinee; ++l) {
            const bool ricetta = l % 6 != 5;
            // The multiplier scatters the picks over the list and the remainder keeps the index
            // inside it. Both lists must have at least one element.
            const qint64 id = ricetta ? a.ricetteOrdinarie[(l * 37) % a.ricetteOrdinarie.size()]
                                      : a.prodottiOrdinari[(l * 53) % a.prodottiOrdinari.size()];
            Esegui(h, QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                     "Porzioni_Coperti, GrammaturaUsata, Posizione) "
                                     "VALUES (%1, 'G%2', %3, 'Linea %4', '%5', %6, '%7', %4)")
                          .arg(menu).arg((l / 10 + 1) * 10, 3, 10, QLatin1Char('0')).arg(id).arg(l + 1)
                          .arg(ricetta ? "R" : "P").arg(20 + l % 100).arg(l % 2 ? "1" : "2")
                          .toUtf8().constData());
        }
        // Gives a portion quantity to the products without one, so the menu's product lines have a
        // figure to work with. Those already filled keep theirs.
        Esegui(h, "UPDATE Prodotti SET QtaPorzione = 80 WHERE QtaPorzione IS NULL");
        // Only the first quote gets the menu of 60 lines. The others go round the generated menus,
        // numbered 1 to kMenu: q = 1 takes menu 2.
        for (int q = 0; q < kPreventivi; ++q)
            Esegui(h, QStringLiteral("INSERT INTO Preventivi (Descrizione, AliquotaIva, PercDoruVaze, PercCostiFissi, "
                                     "ImportoCostiVariabili, CostoCoperto, DataPrev, Accettazione, Id_Menu, "
                                     "DescrizioneMenu) VALUES ('Preventivo %1', 10, 30, 5, 200, 60, '2025-05-01', %2, "
                                     "%3, 'Menu')")
                          .arg(q, 5, 10, QLatin1Char('0')).arg(q % 2).arg(q == 0 ? menu : 1 + q % kMenu)
                          .toUtf8().constData());
        Esegui(h, "COMMIT");
        Esegui(h, "ANALYZE");
        // The first quote inserted, the one with the large menu. This relies on the table being
        // empty before the loop, so that numbering starts at 1.
        b->id = QStringLiteral("1");
        b->finestra = new quotes::Preventivi;
        b->finestra->resize(1100, 760);
        b->finestra->show();
        return b;
    }();
    return *b;
}

void TreeOf5000Quotes(benchmark::State& state)
{
    quotes::Preventivi* w = B().finestra;
    for (auto _ : state)
        w->CaricaNodi();
    // The tree holds one node besides the quotes, hence 5,001.
    if (w->TreeView1()->Count() != kPreventivi + 1)
        state.SkipWithError("the tree does not hold every quote");
}
BENCHMARK(TreeOf5000Quotes)->Unit(benchmark::kMillisecond);

void KeyRelease60Lines(benchmark::State& state)
{
    Banco& b = B();
    b.finestra->CaricaNodi();
    const bool aperto = b.finestra->ApriPreventivi(b.id);
    // The window lists the group titles among the lines: 60 lines and 6 titles make 66.
    if (!aperto || b.finestra->Linee().size() != kLinee + 6)
        state.SkipWithError("the quote of 60 lines did not load");
    QLineEdit* doruVaze = b.finestra->txt1(3);
    int giro = 0;
    for (auto _ : state) {
        // The value alternates between 32 and 28, so each release finds a changed field and not
        // the figure already computed.
        doruVaze->setText(giro++ % 2 ? QStringLiteral("28") : QStringLiteral("32"));
        QKeyEvent rilascio(QEvent::KeyRelease, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
        // setText sends no key event, so the release is delivered by hand. sendEvent returns after
        // the handler has run, which keeps the calculation inside the timed pass and lets the
        // event live on the stack.
        QCoreApplication::sendEvent(doruVaze, &rilascio);
    }
    if (b.finestra->lblPnl(9)->text().isEmpty())
        state.SkipWithError("no results shown");
}
BENCHMARK(KeyRelease60Lines)->Unit(benchmark::kMillisecond);

void LoadQuote60Lines(benchmark::State& state)
{
    Banco& b = B();
    // The same quote is loaded again on each pass. The check after the loop looks at the list left
    // by the last one.
    for (auto _ : state)
        b.finestra->GestioneInput(b.id);
    if (b.finestra->ListView1()->Count() != kLinee + 6)
        state.SkipWithError("the menu's lines are not all listed");
}
BENCHMARK(LoadQuote60Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The window closes while the application still exists.
    return AvviaBenchmark(argc, argv, [] {
        // A run whose filter selects no benchmark never calls B(), and then there is no window to
        // close.
        if (g_banco)
            delete g_banco->finestra;
    });
}
