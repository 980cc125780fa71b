// The menu wizard on the generated kitchen archive (bench/costing): its
// 3,000 recipes spread over the fifteen courses the wizard offers (and the
// base recipes it never offers), its products given the types and
// sub-types of the courses with products, the menu types and the fifteen
// sections, 500 banquet menus.
//
//  a) opening the wizard: the menu types and the sixteen loaders;
//  b) Fine with 60 chosen items (four a course), up to the menu editor
//     showing the new menu: the save with its sections, lines and costs,
//     the editor's tree rebuilt, the menu loaded and selected. The new menu
//     is deleted again outside the timing.

#include "costing/ArchivioGenerato.h"

#include "menus/Menu.h"
#include "services/Globali.h"
#include "wizards/ListeWizardMenu.h"
#include "wizards/frmWizardMenu.h"

#include "support/AvvioBenchmark.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "platform/widgets/CodedItems.h"

using namespace archivio_bench;

namespace {

// The course codes the recipe loaders read, one a recipe in turn.
const char* const kPortate[] = {"010", "020", "030", "040", "060", "070", "080", "090", "100",
                                "110", "120", "140", "150", "160", "170", "180"};
// Product type and sub-type pairs of the course lists with products.
const char* const kTipiProdotto[][2] = {{"060", "010"}, {"010", "010"}, {"080", "010"}, {"100", "010"},
                                        {"110", "010"}, {"130", "010"}, {"130", "020"}, {"120", "010"},
                                        {"120", "040"}, {"120", "060"}, {"130", "030"}, {"050", "010"}};

struct Banco {
    Menu* editor = nullptr;
};

Banco& B()
{
    static Banco* b = [] {
        auto* b = new Banco;
        Archivio& a = A();
        sqlite3* h = a.db.handle();
        Esegui(h, "BEGIN");
        Esegui(h, "INSERT INTO T_TipoMenu (Id_TipoMenu, Descrizione) VALUES ('010', 'Menu alla carta'), "
                  "('020', 'Banchetto'), ('030', 'Matrimonio'), ('050', 'Buffet')");
        for (int g = 1; g <= 15; ++g)
            Esegui(h, QStringLiteral("INSERT INTO T_Gruppi (Id_Gruppo, Descrizione) VALUES ('%1', 'Portata %2')")
                          .arg(g * 10, 3, 10, QLatin1Char('0')).arg(g));
        for (const auto& t : kTipiProdotto)
            Esegui(h, QStringLiteral("INSERT INTO T_SottoTipoProdotto (Id_Tipo, Id_SottoTipo, Descrizione, VisMenu) "
                                     "VALUES ('%1', '%2', 'Sottotipo', -1)").arg(QLatin1String(t[0]), QLatin1String(t[1])));
        // Recipes and products named apart and spread over the courses.
        Esegui(h, "UPDATE Ricette SET Descrizione = Descrizione || ' ' || Id_Ricetta");
        Esegui(h, "UPDATE Prodotti SET Descrizione = Descrizione || ' ' || Id_Prodotto");
        for (int i = 0; i < 16; ++i)
            Esegui(h, QStringLiteral("UPDATE Classificazioni SET Id_Portata = '%1' WHERE Id_Portata <> '200' "
                                     "AND Id_Ricetta % 16 = %2").arg(QLatin1String(kPortate[i])).arg(i));
        for (int i = 0; i < 12; ++i)
            Esegui(h, QStringLiteral("UPDATE Prodotti SET Id_Tipo = '%1', Id_SottoTipo = '%2' "
                                     "WHERE Id_Tipo <> '300' AND Id_Prodotto % 12 = %3")
                          .arg(QLatin1String(kTipiProdotto[i][0]), QLatin1String(kTipiProdotto[i][1])).arg(i));
        // Products numbered apart from recipes: the wizard keeps a recipe and
        // a product of one id out of one menu.
        Esegui(h, "UPDATE Prodotti SET Id_Prodotto = Id_Prodotto + 100000");
        Esegui(h, "UPDATE Ingredienti SET Id_Prodotto = Id_Prodotto + 100000");
        Esegui(h, "UPDATE Menu_Ricette SET Id_Ricetta = Id_Ricetta + 100000 WHERE Tipo = 'P'");
        Esegui(h, "UPDATE Menu SET Descrizione = 'Banchetto ' || Id_Menu, GrammaturaUsata = '2'");
        Esegui(h, "COMMIT");
        Esegui(h, "ANALYZE");
        G().DB = a.db;
        G().FattoreCambio = 1;
        G().Impostazioni.DoruVaze = 30;
        G().Impostazioni.WizardMenu = -1;
        G().DatiCaricati = true;
        G().TestiMessaggi = QStringList(901);
        for (int n = 444; n <= 461; ++n)
            G().TestiMessaggi[n] = QStringLiteral("Pagina %1").arg(n - 444);
        b->editor = new Menu;
        b->editor->resize(1000, 700);
        b->editor->show();
        b->editor->CaricaDati();
        return b;
    }();
    return *b;
}

void BM_ApriWizard(benchmark::State& state)
{
    B();
    int voci = 0;
    for (auto _ : state) {
        frmWizardMenu w;
        voci = 0;
        for (int c = 0; c < wizards::kCorsi; ++c)
            voci += w.Lista(c, 0)->count();
        benchmark::DoNotOptimize(voci);
    }
    state.counters["voci"] = voci;
}
BENCHMARK(BM_ApriWizard)->Unit(benchmark::kMillisecond);

void BM_FineSessantaVoci(benchmark::State& state)
{
    Banco& b = B();
    for (auto _ : state) {
        state.PauseTiming();
        b.editor->GestioneInput(QStringLiteral("~INS~"));
        auto* w = new frmWizardMenu;
        w->findChild<QLineEdit*>(QStringLiteral("txtDescr"))->setText(QStringLiteral("Banchetto del benchmark"));
        auto* tipo = w->findChild<widgets::CodedCombo*>(QStringLiteral("cboMenu"));
        for (int i = 0; i < tipo->ListCount(); ++i)
            if (tipo->Code(i) == QLatin1String("020"))
                tipo->setListIndex(i);
        w->findChild<QRadioButton*>(QStringLiteral("optGram_2"))->click();
        w->cmdAvanti_Click();
        w->findChild<QLineEdit*>(QStringLiteral("txtNumPorz"))->setText(QStringLiteral("80"));
        for (int c = 0; c < wizards::kCorsi; ++c)
            for (int k = 0; k < 4 && w->Lista(c, 0)->count() > 0; ++k) {
                w->Lista(c, 0)->setCurrentRow(0);
                w->SSSuGiu_Click(wizards::CorsiWizardMenu()[c].giu);
            }
        state.ResumeTiming();

        w->cmdFine_Click();

        state.PauseTiming();
        if (b.editor->IdCaricato().isEmpty() || b.editor->modello.righe.UBound() < 60)
            state.SkipWithError("the editor does not show the new menu");
        const QString id = b.editor->IdCaricato();
        delete w;
        Esegui(A().db.handle(), QStringLiteral("DELETE FROM Menu_Ricette WHERE Id_Menu = %1; "
                                               "DELETE FROM Menu_Gruppi WHERE Id_Menu = %1; "
                                               "DELETE FROM Menu WHERE Id_Menu = %1").arg(id));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FineSessantaVoci)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(10));

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv, [] { delete B().editor; });
}
