// The shopping list on the generated kitchen archive (bench/costing): 20
// menus of 12 recipe lines at 200 covers each, the recipes of about ten
// ingredients with two base products each, base recipes nested four levels.
//
//  a) CaricaLista over the 20 menus in several-menus mode, end to end: the
//     list computation with its work table, and the window's own call that
//     also fills the list;
//  b) the same over one menu;
//  c) the same explosion and pricing in memory from data read beforehand:
//     the floor.
//
// Every click on a menu recomputes the whole selection, so (a) is what the
// user waits for.

#include "costing/ArchivioGenerato.h"

#include "lists/ArchivioLista.h"
#include "lists/CalcoloLista.h"
#include "lists/ElencoMenu.h"
#include "lists/Esplosione.h"
#include "lists/SpesaMenu.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Globali.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include "support/AvvioBenchmark.h"

using namespace archivio_bench;

namespace {

constexpr int kMenuLista = 20;
constexpr int kLineeMenu = 12;
constexpr int kCoperti = 200;

struct Liste {
    QList<qint64> menu;
    QString selezione;               // the 20 menus chosen
};

Liste& L()
{
    static Liste* l = [] {
        auto* l = new Liste;
        Archivio& a = A();
        sqlite3* h = a.db.handle();
        // What the lists read besides the cost engine: units, types, a
        // subtype and a purchase unit for every product.
        Esegui(h, "BEGIN");
        Esegui(h, "INSERT INTO T_UnitaMisura (Id_UnitaMisura, Descrizione, Sigla1, Sigla2) VALUES "
                  "('010', 'Chilogrammo', 'Kg', 'gr'), ('020', 'Litro', 'Lt', 'ml'), ('040', 'Numero', 'NR', 'NR')");
        Esegui(h, "INSERT INTO T_TipoProdotto (Id_Tipo, Descrizione) VALUES ('010', 'Alimentari'), ('300', 'Basi')");
        Esegui(h, "INSERT INTO T_SottoTipoProdotto (Id_Tipo, Id_SottoTipo, Descrizione) VALUES ('010', '001', 'Vari')");
        Esegui(h, "INSERT INTO T_TipoMenu (Id_TipoMenu, Descrizione) VALUES ('020', 'Banchetti')");
        Esegui(h, "UPDATE Prodotti SET Id_SottoTipo = '001', Id_UnitaMisuraAcq = Id_UnitaMisura");

        std::mt19937 rnd(20240612);
        auto indice = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
        Inserimento menu(h, "INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti) VALUES (?,?,?)");
        Inserimento linea(h, "INSERT INTO Menu_Ricette (Id_Menu, Tipo, Id_Ricetta, Porzioni_Coperti, "
                             "GrammaturaUsata, Posizione, Descrizione) VALUES (?,?,?,?,?,?,?)");
        for (int m = 0; m < kMenuLista; ++m) {
            menu << "Banchetto" << "020" << kCoperti;
            const qint64 id = menu.fine(h);
            for (int i = 0; i < kLineeMenu; ++i) {
                linea << id << "R" << a.ricetteOrdinarie[indice(int(a.ricetteOrdinarie.size()))] << 0
                      << (i % 2 ? "1" : "2") << i + 1 << "Portata";
                linea.fine(h);
            }
            l->menu << id;
            l->selezione = lists::AggiungiMenu(l->selezione, QString::number(id));
        }
        Esegui(h, "COMMIT");
        Esegui(h, "ANALYZE");

        G().DB = a.db;
        G().MascheraBase = QStringLiteral(".00");
        G().MascheraControvalore = QStringLiteral(".00");
        G().FattoreCambio = 1.1;
        // A box would mean the list stopped: the figures would be wrong.
        G().Presentatore = [](const QString& testo, int, const QString&) -> int {
            qFatal("unexpected message box: %s", qPrintable(testo));
        };
        return l;
    }();
    return *l;
}

lists::ParametriLista Parametri(bool piu)
{
    lists::ParametriLista p;
    p.unMenu = !piu;
    p.idMenu = QString::number(L().menu.first());
    p.selezione = L().selezione;
    p.mascheraBase = G().MascheraBase;
    p.mascheraControvalore = G().MascheraControvalore;
    p.fattoreCambio = G().FattoreCambio;
    return p;
}

void Conta(benchmark::State& state, const lists::EsitoLista& e)
{
    if (e.sospensione.codice || e.errore || e.righe.isEmpty())
        state.SkipWithError("the list stopped");
    state.counters["prodotti"] = double(e.righe.size());
}

// (a) and (b): the list computation, end to end.
void BM_CaricaLista(benchmark::State& state)
{
    const bool piu = state.range(0) != 0;
    L();
    lists::EsitoLista e;
    for (auto _ : state) {
        lists::ParametriLista p = Parametri(piu);
        e = lists::CalcolaLista(p);
    }
    Conta(state, e);
}
BENCHMARK(BM_CaricaLista)->ArgName("piuMenu")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// (a) through the window: its CaricaLista, list filled, several menus.
void BM_FinestraCaricaLista(benchmark::State& state)
{
    const bool piu = state.range(0) != 0;
    L();
    lists::SpesaMenu w;
    if (piu) {
        w.findChild<QWidget*>(QStringLiteral("Option1_1"))->setProperty("checked", true);
        for (qint64 m : L().menu) {
            auto* albero = w.findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
            w.TreeView1_NodeClick(albero->Node(QStringLiteral("M%1").arg(m)));
        }
    }
    const QString chiave = QString::number(L().menu.first());
    for (auto _ : state)
        w.CaricaLista(chiave);
    Conta(state, w.UltimoEsito());
}
BENCHMARK(BM_FinestraCaricaLista)->ArgName("piuMenu")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// (c) the floor: the same explosion and pricing, every record already read.
void BM_EsplosioneInMemoria(benchmark::State& state)
{
    const bool piu = state.range(0) != 0;
    L();
    lists::ArchivioLista archivio(G().DB, false);
    const QStringList menu = lists::MenuDellElenco(piu ? L().selezione
                                                       : lists::BloccoMenu(QString::number(L().menu.first())));
    {
        lists::Esplosione prima(archivio, false, lists::Scopo::Acquisto, G().MascheraBase);
        prima.Esegui(menu);          // reads every record once
    }
    int righe = 0;
    for (auto _ : state) {
        lists::Esplosione e(archivio, false, lists::Scopo::Acquisto, G().MascheraBase);
        if (!e.Esegui(menu))
            state.SkipWithError("the list stopped");
        double totale = 0;
        for (const lists::RigaProdotto& r : e.righe()) {
            const lists::Prodotto& p = *r.prodotto;
            totale += lists::Prezza(r.quantita, lists::Scopo::Acquisto, p.datiPrezzo(lists::Scopo::Acquisto, r.tipo),
                                    archivio.unita(p.unitaAcquisto), G().MascheraBase)
                          .costo;
        }
        benchmark::DoNotOptimize(totale);
        righe = int(e.righe().size());
    }
    state.counters["prodotti"] = righe;
}
BENCHMARK(BM_EsplosioneInMemoria)->ArgName("piuMenu")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
