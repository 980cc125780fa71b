// The menu editor on the generated kitchen archive (bench/costing), grown to
// 2,000 menus of twelve types, with one banquet menu of 60 lines (45 recipes
// of about ten ingredients with two base products each, 15 products) in
// fifteen groups, 80 covers.
//
//  a) the menu tree of the 2,000 menus (the window's CaricaDati), and the
//     store's read of them alone;
//  b) loading the 60-line menu into the window, Calcoli included;
//  c) Calcoli alone on that menu (it runs at every focus change), in the
//     window and as the plain computation;
//  d) its save: the window's SaveMenu (the costs computed first, the rows
//     rewritten, the tree kept in step) and the store's SaveMenu alone;
//  e) the pick list: every recipe (what a new menu offers), one course of
//     the twelve the recipes are spread over, and the plain read of it;
//  f) a double click that adds a recipe to the 60-line menu, its Calcoli
//     included (the line is taken out again outside the timing);
//  g) a key released in a line's food-cost box.

#include "costing/ArchivioGenerato.h"

#include "menus/ArchivioMenu.h"
#include "menus/CalcoliMenu.h"
#include "menus/Menu.h"
#include "menus/RigheCarta.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Globali.h"

#include "support/AvvioBenchmark.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSet>

using namespace archivio_bench;

namespace {

constexpr int kMenuTotali = 2000;
constexpr int kLineeRicetta = 45;
constexpr int kLineeProdotto = 15;

constexpr int kPortate = 12;

struct Banco {
    QString menu60;
    QString portata;                  // the course the one-course list shows
    Menu* finestra = nullptr;
};

Banco* g_banco = nullptr;

Banco& B()
{
    static Banco* b = [] {
        auto* b = new Banco;
        Archivio& a = A();
        sqlite3* h = a.db.handle();
        std::mt19937 rnd(20240613);
        auto indice = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
        Esegui(h, "BEGIN");
        Esegui(h, "INSERT INTO T_TipoMenu (Id_TipoMenu, Descrizione) VALUES ('010', 'Menu alla carta'), "
                  "('020', 'Banchetto'), ('030', 'Matrimonio'), ('040', 'Cerimonia'), ('050', 'Buffet'), "
                  "('060', 'Cena di gala'), ('070', 'Degustazione'), ('080', 'Pranzo di lavoro'), "
                  "('090', 'Menu del giorno'), ('100', 'Coffee break'), ('110', 'Aperitivo'), "
                  "('120', 'Menu per gruppi')");
        for (int g = 1; g <= 15; ++g)
            Esegui(h, QStringLiteral("INSERT INTO T_Gruppi (Id_Gruppo, Descrizione) VALUES ('%1', 'Gruppo %2')")
                          .arg(g * 10, 3, 10, QLatin1Char('0')).arg(g).toUtf8().constData());
        // The generated menus get names; more menus of every type up to 2,000.
        Esegui(h, "UPDATE Menu SET Descrizione = 'Banchetto ' || Id_Menu, GrammaturaUsata = '2', DoruVaze = 30, "
                  "AliquotaIVA = 10");
        Inserimento menu(h, "INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata, DoruVaze, "
                            "AliquotaIVA) VALUES (?,?,?,?,?,?)");
        for (int m = kMenu; m < kMenuTotali - 1; ++m) {
            const QByteArray nome = "Menu " + QByteArray::number(indice(100000));
            const QByteArray tipo = QByteArray::number((1 + m % 12) * 10).rightJustified(3, '0');
            menu << nome << tipo << 40 << "2" << 30.0 << 10.0;
            menu.fine(h);
        }
        // The 60-line menu.
        menu << "Grande banchetto" << "020" << 80 << "2" << 30.0 << 10.0;
        const qint64 id = menu.fine(h);
        Inserimento gruppo(h, "INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) VALUES (?,?,?,?)");
        for (int g = 1; g <= 15; ++g) {
            gruppo << id << QByteArray("G") + QByteArray::number(g * 10).rightJustified(3, '0')
                   << QByteArray("Gruppo ") + QByteArray::number(g) << g;
            gruppo.fine(h);
        }
        Inserimento linea(h, "INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Tipo, Id_Ricetta, Descrizione, "
                             "Porzioni_Coperti, GrammaturaUsata, Posizione) VALUES (?,?,?,?,?,?,?,?)");
        QSet<qint64> usati;
        for (int l = 0; l < kLineeRicetta + kLineeProdotto; ++l) {
            const bool ricetta = l < kLineeRicetta;
            qint64 riga;
            do
                riga = ricetta ? a.ricetteOrdinarie[indice(int(a.ricetteOrdinarie.size()))]
                               : a.prodottiOrdinari[indice(int(a.prodottiOrdinari.size()))];
            while (usati.contains(riga));
            usati.insert(riga);
            linea << id << QByteArray("G") + QByteArray::number((1 + l % 15) * 10).rightJustified(3, '0')
                  << (ricetta ? "R" : "P") << riga << "Portata" << 80 << (l % 2 ? "1" : "2") << 16 + l;
            linea.fine(h);
        }
        // The recipes spread over twelve courses, as a kitchen files them.
        Esegui(h, QStringLiteral("UPDATE Classificazioni SET Id_Portata = printf('%03d', ((Id_Ricetta % %1) + 1) * 10) "
                                 "WHERE Id_Portata <> '200'")
                      .arg(kPortate)
                      .toUtf8()
                      .constData());
        Esegui(h, "COMMIT");
        Esegui(h, "ANALYZE");
        b->menu60 = QString::number(id);
        b->portata = QStringLiteral("050");

        G().DB = a.db;
        G().MascheraBase = QStringLiteral(".00");
        G().MascheraControvalore = QStringLiteral(".00");
        G().FattoreCambio = 1.1;
        G().TestiMessaggi = QStringList(800);
        G().Impostazioni.DoruVaze = 30;
        G().Presentatore = [](const QString& testo, int, const QString&) {
            qFatal("unexpected box: %s", qPrintable(testo));
            return 1;
        };
        b->finestra = new Menu;
        b->finestra->ApriMenu(b->menu60);
        if (b->finestra->IdCaricato() != b->menu60)
            qFatal("the 60-line menu did not open");
        g_banco = b;
        return b;
    }();
    return *b;
}

void BM_AlberoMenu(benchmark::State& s)
{
    Banco& b = B();
    for (auto _ : s)
        b.finestra->CaricaDati();
    s.counters["menu"] = double(menus::LeggiAlbero(QString()).size());
}
BENCHMARK(BM_AlberoMenu)->Unit(benchmark::kMillisecond);

void BM_AlberoMenuLettura(benchmark::State& s)
{
    B();
    for (auto _ : s)
        benchmark::DoNotOptimize(menus::LeggiAlbero(QString()));
}
BENCHMARK(BM_AlberoMenuLettura)->Unit(benchmark::kMillisecond);

void BM_CaricaMenu60(benchmark::State& s)
{
    Banco& b = B();
    for (auto _ : s)
        b.finestra->GestioneInput(b.menu60);
    s.counters["righe"] = double(b.finestra->modello.righe.UBound());
}
BENCHMARK(BM_CaricaMenu60)->Unit(benchmark::kMillisecond);

void BM_Calcoli(benchmark::State& s)
{
    Banco& b = B();
    b.finestra->GestioneInput(b.menu60);
    for (auto _ : s)
        b.finestra->Calcoli();
    s.counters["costo_coperto"] = b.finestra->CostoCopertoCorrente;
}
BENCHMARK(BM_Calcoli)->Unit(benchmark::kMillisecond);

void BM_CalcoliSoli(benchmark::State& s)
{
    Banco& b = B();
    b.finestra->GestioneInput(b.menu60);
    const menus::TestataCalcoli t{QStringLiteral("020"), QStringLiteral("80"), QStringLiteral("10"),
                                  QStringLiteral("30")};
    for (auto _ : s)
        benchmark::DoNotOptimize(menus::Calcoli(t, b.finestra->modello.righe));
}
BENCHMARK(BM_CalcoliSoli)->Unit(benchmark::kMillisecond);

void BM_SaveMenu(benchmark::State& s)
{
    Banco& b = B();
    b.finestra->GestioneInput(b.menu60);
    auto* note = b.finestra->findChild<QLineEdit*>(QStringLiteral("txt1_2"));
    int n = 0;
    for (auto _ : s) {
        note->setText(QStringLiteral("Nota %1").arg(++n));
        if (!b.finestra->SaveMenu())
            s.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveMenu)->Unit(benchmark::kMillisecond);

void BM_SaveMenuArchivio(benchmark::State& s)
{
    Banco& b = B();
    b.finestra->GestioneInput(b.menu60);
    // What the window hands the store, built once.
    menus::SchedaMenu scheda;
    scheda.modoEdit = QStringLiteral("~UPD~");
    scheda.id = b.menu60;
    scheda.caselle = {QStringLiteral("Grande banchetto"), QStringLiteral("80"), QString(), QString(), QString()};
    scheda.tipoScelto = true;
    scheda.tipo = QStringLiteral("020");
    scheda.nomeTipo = QStringLiteral("Banchetto");
    scheda.grammatura = 2;
    scheda.iva = QStringLiteral("10");
    scheda.doruVaze = QStringLiteral("30");
    scheda.costoCoperto = b.finestra->CostoCopertoCorrente;
    scheda.costoMenu = b.finestra->CostoMenuCorrente;
    scheda.gruppi = b.finestra->modello.lstGruppi;
    scheda.righe = &b.finestra->modello.righe;
    const menus::MenuLetto letto = *menus::LeggiMenu(b.menu60);
    int indice = 0;
    for (const menus::Gruppo& g : letto.gruppi)
        scheda.nodi.append({g.chiave, g.titolo, QStringLiteral("G"), QString(), ++indice});
    for (const menus::RigaLetta& r : letto.righe)
        scheda.nodi.append({r.chiave(), r.descrizione, QStringLiteral("R"), r.idGruppo, ++indice});
    for (auto _ : s)
        if (!menus::SaveMenu(scheda).salvato)
            s.SkipWithError("not saved");
}
BENCHMARK(BM_SaveMenuArchivio)->Unit(benchmark::kMillisecond);

// The pick list filled through the window from `q`, as the source combo
// and a new menu fill it.
void Riempi(Menu* w, const menus::SqlScelte& q)
{
    G().SqlRicerca = q.sql;
    G().ParametriRicerca = q.parametri;
    G().EntitaRicerca = QStringLiteral("R");
    w->CaricaLista();
}

widgets::CodedListBox* Lista(Menu* w) { return w->findChild<widgets::CodedListBox*>(QStringLiteral("lstRicette")); }
widgets::KeyedTree* Composizione(Menu* w) { return w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2")); }

void BM_ListaTutteLeRicette(benchmark::State& s)
{
    Banco& b = B();
    for (auto _ : s)
        Riempi(b.finestra, menus::SqlTutteLeRicette());
    s.counters["voci"] = Lista(b.finestra)->ListCount();
}
BENCHMARK(BM_ListaTutteLeRicette)->Unit(benchmark::kMillisecond);

void BM_ListaPortata(benchmark::State& s)
{
    Banco& b = B();
    for (auto _ : s)
        Riempi(b.finestra, menus::SqlRicettePortata(b.portata));
    s.counters["voci"] = Lista(b.finestra)->ListCount();
}
BENCHMARK(BM_ListaPortata)->Unit(benchmark::kMillisecond);

void BM_ListaPortataLettura(benchmark::State& s)
{
    Banco& b = B();
    const menus::SqlScelte q = menus::SqlRicettePortata(b.portata);
    for (auto _ : s)
        benchmark::DoNotOptimize(menus::LeggiScelte(q.sql, q.parametri, QStringLiteral("R"), false));
}
BENCHMARK(BM_ListaPortataLettura)->Unit(benchmark::kMillisecond);

void BM_AggiuntaDoppioClic(benchmark::State& s)
{
    Banco& b = B();
    b.finestra->GestioneInput(b.menu60);
    Riempi(b.finestra, menus::SqlRicettePortata(b.portata));
    widgets::CodedListBox* l = Lista(b.finestra);
    widgets::KeyedTree* t = Composizione(b.finestra);
    // An entry the menu does not hold yet.
    int voce = -1;
    for (int i = 0; i < l->ListCount() && voce < 0; ++i)
        if (!t->FindNode(QStringLiteral("R") + menus::IdVoce(l->List(i))))
            voce = i;
    if (voce < 0) {
        s.SkipWithError("every entry is in the menu");
        return;
    }
    const widgets::TreeNode gruppo = t->Node(QStringLiteral("G010"));
    auto* elimina = b.finestra->findChild<QPushButton*>(QStringLiteral("cmdElimina"));
    for (auto _ : s) {
        s.PauseTiming();
        t->setSelectedItem(gruppo);
        emit t->NodeClick(gruppo);
        l->setListIndex(voce);
        s.ResumeTiming();
        emit l->DblClick();
        s.PauseTiming();
        if (b.finestra->modello.righe.UBound() != kLineeRicetta + kLineeProdotto + 1)
            s.SkipWithError("the line was not added");
        elimina->click();
        s.ResumeTiming();
    }
    s.counters["righe"] = double(kLineeRicetta + kLineeProdotto + 1);
}
BENCHMARK(BM_AggiuntaDoppioClic)->Unit(benchmark::kMillisecond);

void BM_TastoPerc(benchmark::State& s)
{
    Banco& b = B();
    b.finestra->GestioneInput(b.menu60);
    widgets::KeyedTree* t = Composizione(b.finestra);
    widgets::TreeNode linea;
    for (const widgets::TreeNode& n : t->Nodes())
        if (n.Tag() == QLatin1String("R") && b.finestra->GetInfo(n.Key(), QStringLiteral("TIPO")) == "R") {
            linea = n;
            break;
        }
    if (!linea) {
        s.SkipWithError("the menu shows no recipe line");
        return;
    }
    t->setSelectedItem(linea);
    emit t->NodeClick(linea);
    auto* perc = b.finestra->findChild<QLineEdit*>(QStringLiteral("txtPerc"));
    int n = 0;
    for (auto _ : s) {
        perc->setText(QString::number(20 + (++n % 20)));
        emit perc->textEdited(perc->text());
    }
}
BENCHMARK(BM_TastoPerc)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv, [] {
        if (g_banco)
            delete g_banco->finestra;
    });
}
