// Butter whose purchase unit holds nothing (a contents of 0 another tool
// left in the archive), met where a cook meets a recipe's cost, every
// window opened from its menu entry after the program's own start: the
// manual's shortcrust uses the butter directly, a filled tart through a
// butter cream kept as a base recipe whose product still holds the price
// an older cost gave it. No window shows or stores a cost that leaves the
// butter out: the recipe window's Applica is refused naming the recipe and
// the butter (in the language spoken), nothing written and the typing kept;
// the recipe window shows no cost and names both; the menu serving the tart
// and the quote on that menu show no cost, name both, and refuse their
// saves, as the menu wizard refuses a new menu serving it; their prints
// leave out the figures worked out from such a cost; the search lists the
// two recipes without a cost and names the first.

#include "costing/Costi.h"
#include "costing/RicalcoloFermato.h"
#include "costing/RicetteNonPrezzabili.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "services/Globali.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "wizards/ListeWizardMenu.h"
#include "printing/FrmStampeMenu.h"
#include "wizards/frmWizardMenu.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/AggiornaPrezziDalMenu.h"
#include "support/NelDialogo.h"
#include "support/StampaPdf.h"
#include "support/StatoRegistrato.h"
#include "support/WizardMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using supporto::Controllo;
using supporto::Cornice;
using supporto::Inserisci;

const QString kBurro = QStringLiteral("Burro");
const QString kFrolla = QStringLiteral("Pasta frolla");
const QString kTorta = QStringLiteral("Torta farcita");
const QString kCrema = QStringLiteral("Crema al burro");
const QString kPranzo = QStringLiteral("Pranzo di nozze Bianchi");
const QString kMatrimonio = QStringLiteral("Matrimonio Bianchi");

// The manual's kitchen, then what another tool left: the butter holding
// nothing; a base recipe of butter and sugar whose product is priced 6,00 a
// kilogram; a tart of flour and that cream, which the wedding menu (and so
// the quote on it) serves in place of the shortcrust.
struct Cucina {
    supporto::EsempioManuale e{};
    qint64 torta = 0, crema = 0, prodottoCrema = 0;
    Cucina()
    {
        e = supporto::CucinaManuale();
        auto prodotto = [](const char* nome) {
            return supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = ?"),
                                         {QLatin1String(nome)})
                .toLongLong();
        };
        const qint64 farina = prodotto("Farina 00"), zucchero = prodotto("Zucchero");
        G().DB.Execute(QStringLiteral("UPDATE Prodotti SET QtaContenuta = 0 WHERE Id_Prodotto = ?"), {e.burro},
                       dao::dbFailOnError);

        crema = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni, PesoOttenuto) VALUES (?, 1, 500)"),
                          {kCrema});
        Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione, Base) "
                                 "VALUES (?, '200', '010', '010', '1')"),
                  {crema});
        supporto::InserisciIngredienti(crema, {{e.burro, 0.25}, {zucchero, 0.25}});
        prodottoCrema = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                 "Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo, CostoLordo, Id_Base) "
                                                 "VALUES (?, '300', '010', '010', '010', 6, 6, ?)"),
                                  {kCrema, QString::number(crema)});
        Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {prodottoCrema});

        torta = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni, PesoBanchetto, DoruVaze) "
                                         "VALUES (?, 8, 90, 30)"),
                          {kTorta});
        Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                 "VALUES (?, '160', '010', '010')"),
                  {torta});
        supporto::InserisciIngredienti(torta, {{farina, 0.3}, {prodottoCrema, 0.2}});
        G().DB.Execute(QStringLiteral("UPDATE Menu_Ricette SET Id_Ricetta = ?, Descrizione = ? WHERE Id_Menu = ?"),
                       {torta, kTorta, e.menu}, dao::dbFailOnError);
    }
};

// The search window from its menu entry, on the tab `scheda` clicked (1
// recipes, 2 menus); null when it did not come up there.
QWidget* Ricerca(Cornice& c, int scheda)
{
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_07_04"));
    auto* schede = sw && sw->widget() ? sw->widget()->findChild<QTabWidget*>() : nullptr;
    if (!schede)
        return nullptr;
    QTabBar* barra = schede->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(scheda).center());
    if (!supporto::Quando([&] { return schede->currentIndex() == scheda; }))
        return nullptr;
    return sw->widget();
}

} // namespace

class TestRicetteSenzaContenuto : public QObject {
    Q_OBJECT
private slots:
    void applicaRicetta_data();
    void applicaRicetta();
    void costoRicetta_data();
    void costoRicetta();
    void pezzoSenzaPeso_data();
    void pezzoSenzaPeso();
    void menuEPreventivo();
    void menuAllaCarta();
    void wizardMenu();
    void aggiornamentoPrezzi();
    void prezzoFarina_data();
    void prezzoFarina();
    void stampe_data();
    void stampe();
    void ricerca();
    void ricercaMenu();
};

void TestRicetteSenzaContenuto::applicaRicetta_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("ricetta");
    QTest::addColumn<QString>("virgolette");     // the butter as the language quotes it
    QTest::newRow("directly, Italian") << "Italiano" << kFrolla << QStringLiteral("«Burro»");
    QTest::newRow("through a base recipe, Italian") << "Italiano" << kTorta << QStringLiteral("«Burro»");
    QTest::newRow("through a base recipe, English") << "English" << kTorta << QStringLiteral("“Burro”");
}

// The recipe window: a banquet weight typed, Applica refused in the words
// naming the recipe and the butter, composed in the language spoken;
// nothing written, the weight typed still there.
void TestRicetteSenzaContenuto::applicaRicetta()
{
    QFETCH(QString, lingua);
    QFETCH(QString, ricetta);
    QFETCH(QString, virgolette);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=") + lingua, QStringLiteral("Wizard=0")},
              supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), ricetta);
    QVERIFY(w);
    QCOMPARE(Controllo<QLineEdit>(w, QStringLiteral("txt1_0"))->text(), ricetta);
    auto* banchetto = Controllo<QLineEdit>(w, QStringLiteral("txt1_5"));
    QVERIFY(banchetto);
    supporto::Digita(banchetto, QStringLiteral("95"));

    const supporto::EsitoApplica r = supporto::Applica(c, w);
    QCOMPARE(r.box, costing::TestoNonSalvato({ricetta, kBurro}));
    QVERIFY2(r.box.contains(virgolette), qPrintable(r.box));
    QVERIFY(r.archivioUguale);
    QVERIFY(r.applicaAcceso);
    QCOMPARE(banchetto->text(), QStringLiteral("95"));
}

void TestRicetteSenzaContenuto::costoRicetta_data()
{
    applicaRicetta_data();
}

// The recipe window from its menu entry: no cost, price worked out from it
// or margin shown, the status line naming the recipe and the butter in the
// language spoken; the à la carte price stored and a food cost typed stay as
// they are. Once the butter's contents is given, the next figure typed
// costs the recipe and names neither.
void TestRicetteSenzaContenuto::costoRicetta()
{
    QFETCH(QString, lingua);
    QFETCH(QString, ricetta);
    QFETCH(QString, virgolette);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=") + lingua, QStringLiteral("Wizard=0")},
              supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;
    G().DB.Execute(QStringLiteral("UPDATE Ricette SET PrezzoVPorzione = 7.5 WHERE Descrizione = ?"), {ricetta},
                   dao::dbFailOnError);
    const QString mostrato = costing::TestoCostoNonMostrato({ricetta, kBurro});
    // the costs of a banquet and an à la carte portion and of a kilogram,
    // the prices worked out from them and the margins
    const char* costi[] = {"lblPnl_6", "lblPnl_12", "lblPnl_7", "lblPnl_13", "lblPnl_8",
                           "lblPnl_14", "lblPnl_15", "lblPnl_23", "lblPnl_24", "lblPnl_25"};

    supporto::StatoRegistrato stato;
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), ricetta);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(Controllo<QLineEdit>(w, QStringLiteral("txt1_0"))->text(), ricetta);
    QCOMPARE(stato.stato.trimmed(), mostrato);
    QVERIFY2(stato.stato.contains(virgolette), qPrintable(stato.stato));
    for (const char* etichetta : costi)
        QVERIFY2(Controllo<QLabel>(w, QLatin1String(etichetta))->text().trimmed().isEmpty(), etichetta);
    auto* prezzo = Controllo<QLineEdit>(w, QStringLiteral("txt1_16"));
    QCOMPARE(NumeroDigitato(prezzo->text()), std::optional<double>(7.5));

    // a food cost typed: still no figure, the price and the typing kept
    auto* doruVaze = Controllo<QLineEdit>(w, QStringLiteral("txt1_14"));
    supporto::Digita(doruVaze, QStringLiteral("35"));
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(doruVaze->text(), QStringLiteral("35"));
    QCOMPARE(NumeroDigitato(prezzo->text()), std::optional<double>(7.5));
    for (const char* etichetta : costi)
        QVERIFY2(Controllo<QLabel>(w, QLatin1String(etichetta))->text().trimmed().isEmpty(), etichetta);
    QCOMPARE(stato.stato.trimmed(), mostrato);
    // the contents given and a food cost typed again: the recipe costed,
    // nothing named
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET QtaContenuta = 0.5 WHERE Id_Prodotto = ?"), {k.e.burro},
                   dao::dbFailOnError);
    // (the panel left as it is: what named the butter is taken back)
    supporto::Digita(doruVaze, QStringLiteral("30"));
    QTRY_VERIFY_WITH_TIMEOUT(!Controllo<QLabel>(w, QStringLiteral("lblPnl_12"))->text().trimmed().isEmpty(),
                             supporto::Attesa());
    QVERIFY(!Controllo<QLabel>(w, QStringLiteral("lblPnl_6"))->text().trimmed().isEmpty());
    QVERIFY2(stato.stato.trimmed() != mostrato, qPrintable(stato.stato));
}

void TestRicetteSenzaContenuto::pezzoSenzaPeso_data()
{
    applicaRicetta_data();
}

// The butter counted in packs of 0,5 kg whose pack has no weight of its own
// (the reference weight another tool left empty): one pack is never priced
// as a kilogram. The recipe window from its menu entry shows no cost and
// names the recipe and the butter in the words asking for the weight of a
// piece; Applica is refused in those words, nothing written. Once the pack
// weighs its 0,5 kg, the next figure typed costs the recipe.
void TestRicetteSenzaContenuto::pezzoSenzaPeso()
{
    QFETCH(QString, lingua);
    QFETCH(QString, ricetta);
    QFETCH(QString, virgolette);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=") + lingua, QStringLiteral("Wizard=0")},
              supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET QtaContenuta = 0.5, Id_UnitaMisura = '050', "
                                  "PesoRiferimento = NULL WHERE Id_Prodotto = ?"),
                   {k.e.burro}, dao::dbFailOnError);
    const costing::ProdottoEscluso escluso{ricetta, kBurro, true};
    const QString mostrato = costing::TestoCostoNonMostrato(escluso);
    QVERIFY(mostrato != costing::TestoCostoNonMostrato({ricetta, kBurro}));

    supporto::StatoRegistrato stato;
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), ricetta);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(stato.stato.trimmed(), mostrato);
    QVERIFY2(stato.stato.contains(virgolette), qPrintable(stato.stato));
    for (const char* etichetta : {"lblPnl_6", "lblPnl_12", "lblPnl_7"})
        QVERIFY2(Controllo<QLabel>(w, QLatin1String(etichetta))->text().trimmed().isEmpty(), etichetta);

    auto* banchetto = Controllo<QLineEdit>(w, QStringLiteral("txt1_5"));
    supporto::Digita(banchetto, QStringLiteral("95"));
    const supporto::EsitoApplica r = supporto::Applica(c, w);
    QCOMPARE(r.box, costing::TestoNonSalvato(escluso));
    QVERIFY(r.archivioUguale);
    QVERIFY(r.applicaAcceso);

    // the pack given its weight: the recipe costed, nothing named
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET PesoRiferimento = 0.5 WHERE Id_Prodotto = ?"), {k.e.burro},
                   dao::dbFailOnError);
    // (the panel left as it is: what named the pack is taken back)
    supporto::Digita(Controllo<QLineEdit>(w, QStringLiteral("txt1_14")), QStringLiteral("30"));
    QTRY_VERIFY_WITH_TIMEOUT(!Controllo<QLabel>(w, QStringLiteral("lblPnl_12"))->text().trimmed().isEmpty(),
                             supporto::Attesa());
    QVERIFY2(stato.stato.trimmed() != mostrato, qPrintable(stato.stato));
}

// The wedding menu and the quote on it, each from its menu entry: no cost
// per cover, the status line naming the tart and the butter; a food cost
// typed and Applica refused naming them, nothing written.
void TestRicetteSenzaContenuto::menuEPreventivo()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;
    const QString mostrato = costing::TestoCostoNonMostrato({kTorta, kBurro});
    const QString rifiuto = costing::TestoNonSalvato({kTorta, kBurro});

    {
        supporto::StatoRegistrato stato;
        QWidget* menu = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), kPranzo);
        QVERIFY(menu);
        QVERIFY(supporto::Assestato(menu));
        QCOMPARE(stato.stato.trimmed(), mostrato);
        // the cost per cover and per menu, and the prices worked out from them
        for (const char* etichetta : {"pnl2_7", "pnl2_19", "pnl2_13", "pnl2_14"})
            QVERIFY2(Controllo<QLabel>(menu, QLatin1String(etichetta))->text().trimmed().isEmpty(), etichetta);
        auto* doruVaze = Controllo<QLineEdit>(menu, QStringLiteral("txtDoruVaze"));
        supporto::Digita(doruVaze, QStringLiteral("35"));
        const supporto::EsitoApplica r = supporto::Applica(c, menu);
        QCOMPARE(r.box, rifiuto);
        QVERIFY(r.archivioUguale);
        QVERIFY(r.applicaAcceso);
        QCOMPARE(doruVaze->text(), QStringLiteral("35"));
        supporto::ChiudiFinestra(menu);
    }

    supporto::StatoRegistrato stato;
    QWidget* preventivo = supporto::ApriDaVoce(c, QStringLiteral("Menu_02_01"), kMatrimonio);
    QVERIFY(preventivo);
    QVERIFY(supporto::Assestato(preventivo));
    QCOMPARE(stato.stato.trimmed(), mostrato);
    // the cost per cover, its selling price and the final price worked out
    for (const char* etichetta : {"lblPnl_1", "lblPnl_3", "lblPnl_7"})
        QVERIFY2(Controllo<QLabel>(preventivo, QLatin1String(etichetta))->text().trimmed().isEmpty(), etichetta);
    auto* doruVaze = Controllo<QLineEdit>(preventivo, QStringLiteral("txt1_3"));
    supporto::Digita(doruVaze, QStringLiteral("35"));
    const supporto::EsitoApplica r = supporto::Applica(c, preventivo);
    QCOMPARE(r.box, rifiuto);
    QVERIFY(r.archivioUguale);
    QVERIFY(r.applicaAcceso);
    QCOMPARE(doruVaze->text(), QStringLiteral("35"));
}

// An à la carte menu another tool left, its shortcrust priced 4,50 apart
// from its food cost: opened from the menu entry it names the shortcrust
// and the butter; a new name typed and Applica refused naming them,
// nothing written (the line's price among it), the name kept.
void TestRicetteSenzaContenuto::menuAllaCarta()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;
    supporto::MenuAltroStrumento(k.e);

    supporto::StatoRegistrato stato;
    QWidget* menu = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Carta d'autunno"));
    QVERIFY(menu);
    QVERIFY(supporto::Assestato(menu));
    QCOMPARE(Controllo<QLineEdit>(menu, QStringLiteral("txt1_0"))->text(), QStringLiteral("Carta d'autunno"));
    QCOMPARE(stato.stato.trimmed(), costing::TestoCostoNonMostrato({kFrolla, kBurro}));
    auto* nome = Controllo<QLineEdit>(menu, QStringLiteral("txt1_0"));
    supporto::Digita(nome, QStringLiteral("Carta d'inverno"));
    const supporto::EsitoApplica r = supporto::Applica(c, menu);
    QCOMPARE(r.box, costing::TestoNonSalvato({kFrolla, kBurro}));
    QVERIFY(r.archivioUguale);
    QVERIFY(r.applicaAcceso);
    QCOMPARE(nome->text(), QStringLiteral("Carta d'inverno"));
}

// File › Nuovo over the menu window opens the menu wizard: a banquet for 40
// with the tart chosen among the desserts, Fine refused naming the tart and
// the butter, nothing written and no transaction left open; the wizard
// stays on its page with the name and the dessert chosen.
void TestRicetteSenzaContenuto::wizardMenu()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("WizardMenu=1")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;
    const QString nome = QStringLiteral("Rinfresco Bianchi");
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_03"));
    QVERIFY(sw);
    QVERIFY(supporto::Assestato(sw->widget()));
    const QStringList prima = supporto::ArchivioCosti();

    bool visto = false;
    const auto guardia = supporto::NelDialogo(c.m.get(), QStringLiteral("frmWizardMenu"), [&](QDialog* d) {
        visto = true;
        auto* z = qobject_cast<frmWizardMenu*>(d);
        QVERIFY(z);
        auto* descrizione = Controllo<QLineEdit>(d, QStringLiteral("txtDescr"));
        supporto::BanchettoNelWizard(z, nome, QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("30"));
        if (QTest::currentTestFailed())
            return;
        // on to the desserts' page
        constexpr int kDessert = 10;
        for (int pagina = 1; pagina < wizards::kPrimaPaginaCorso + kDessert; ++pagina)
            supporto::Clicca(d, "cmdAvanti");
        supporto::ScegliNelWizard(z, kDessert, kTorta);
        QCOMPARE(z->Lista(kDessert, 1)->count(), 1);

        c.amb.boxes.clear();
        supporto::Clicca(d, "cmdFine");
        QCOMPARE(c.amb.testi(), QStringList{costing::TestoNonSalvato({kTorta, kBurro})});
        QCOMPARE(G().WS.TransactionLevel(), 0);
        QCOMPARE(supporto::ArchivioCosti(), prima);
        QVERIFY(d->isVisible());
        QCOMPARE(descrizione->text(), nome);
        QCOMPARE(z->Lista(kDessert, 1)->count(), 1);
        d->reject();
    });
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")) || visto);
    QVERIFY2(visto, "the wizard did not open");
    QVERIFY(supporto::Quando([] { return !QApplication::activeModalWidget(); }));
    QCOMPARE(supporto::ArchivioCosti(), prima);
}

// The bulk price update from its menu entry, every price raised by a tenth:
// the wedding menu, serving the tart, cannot be costed, so the update stops
// in words naming the menu, the tart and the butter; no price and no menu
// cost changes (it stored the menu at a cover's cost without the butter,
// saying the update was done).
void TestRicetteSenzaContenuto::aggiornamentoPrezzi()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;
    const QStringList prima = supporto::ArchivioCosti();

    const std::optional<QStringList> aggiornamento = supporto::AggiornaPrezziDalMenu(c, QStringLiteral("10"));
    QVERIFY(aggiornamento);
    const QStringList& parole = *aggiornamento;
    QCOMPARE(parole.size(), 2);
    const QString motivo =
        TestoMessaggio(costing::MsgMenuNonCostabile)
            .arg(ValoreMostrato(kPranzo),
                 TestoMessaggio(costing::MsgRicettaNonCostabile).arg(ValoreMostrato(kTorta), ValoreMostrato(kBurro)));
    QCOMPARE(parole.last(), motivo + QStringLiteral("\n\n") + TestoMessaggio(210));
    for (const QString& nome : {kPranzo, kTorta, kBurro})
        QVERIFY2(parole.last().contains(nome), qPrintable(parole.last()));
    QCOMPARE(supporto::ArchivioCosti(), prima);
}

void TestRicetteSenzaContenuto::prezzoFarina_data()
{
    QTest::addColumn<bool>("senzaQuantita");
    QTest::newRow("the butter holding nothing") << false;
    QTest::newRow("the butter row without quantity") << true;
}

// The flour's new price from the product window: the shortcrust, which the
// save recomputes, cannot be costed (its butter's unit holds nothing, or
// its butter row holds no quantity), so Applica is refused in words naming
// the shortcrust and the butter (it named neither the row nor the figure),
// nothing written, the price typed kept.
void TestRicetteSenzaContenuto::prezzoFarina()
{
    QFETCH(bool, senzaQuantita);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;
    if (senzaQuantita) {
        G().DB.Execute(QStringLiteral("UPDATE Prodotti SET QtaContenuta = 0.5 WHERE Id_Prodotto = ?"), {k.e.burro},
                       dao::dbFailOnError);
        G().DB.Execute(QStringLiteral("UPDATE Ingredienti SET Quantita = NULL WHERE Id_Ricetta = ? AND Id_Prodotto = ?"),
                       {k.e.frolla, k.e.burro}, dao::dbFailOnError);
    }

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_01"), QStringLiteral("Farina 00"));
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    auto* prezzo = Controllo<QLineEdit>(w, QStringLiteral("txt1_1"));
    QVERIFY(prezzo);
    supporto::Digita(prezzo, QStringLiteral("1,1"));

    const supporto::EsitoApplica r = supporto::Applica(c, w);
    QCOMPARE(r.box, senzaQuantita ? costing::RicalcoloFermato::SenzaQuantita(kFrolla, kBurro).testoBox()
                                  : costing::TestoNonSalvato({kFrolla, kBurro}));
    for (const QString& nome : {kFrolla, kBurro})
        QVERIFY2(r.box.contains(nome), qPrintable(r.box));
    QVERIFY(r.archivioUguale);
    QVERIFY(r.applicaAcceso);
    QCOMPARE(NumeroDigitato(prezzo->text()), std::optional<double>(1.1));
}

void TestRicetteSenzaContenuto::stampe_data()
{
    QTest::addColumn<QString>("finestra");    // the menu entry of the window printed from
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("voce");        // its print
    QTest::addColumn<QString>("ricetta");     // the dish named
    QTest::addColumn<QStringList>("senza");   // the words printed without their figure
    QTest::addColumn<QStringList>("cifre");   // the figures left out
    QTest::addColumn<QStringList>("intatte"); // lines printed whole all the same

    // the price per cover the menu's cost gave (52,40 stored)
    QTest::newRow("banquet table menu")
        << "Menu_06_03" << kPranzo << "Menu_03_03_02" << kTorta << QStringList{"Prezzo per coperto:"}
        << QStringList{"52,40"} << QStringList{"Menu per 40 coperti"};
    // the shortcrust's line priced 4,50 from its cost; the butter sold as
    // it is keeps its price
    QTest::newRow("a la carte table menu")
        << "Menu_06_03" << QStringLiteral("Carta d'autunno") << "Menu_03_03_02" << kFrolla
        << QStringList{kFrolla} << QStringList{"4,50"} << QStringList{"Burro 3,50"};
    // the quote's price per cover (12,00) and the total for 40 (480,00)
    QTest::newRow("quote for the customer")
        << "Menu_02_01" << kMatrimonio << "Menu_03_07_02" << kTorta
        << QStringList{"Prezzo per coperto IVA compresa:", "Totale per 40 coperti:"}
        << QStringList{"12,00", "480,00"} << QStringList{"Aliquota IVA: 10%"};
}

// A print of a menu or a quote from the window showing it, to PDF: the
// figures worked out from a cost that leaves the butter out are not printed,
// the rest of each line is, and the status line names the dish and the
// butter. With the butter's contents given, the same print holds them.
void TestRicetteSenzaContenuto::stampe()
{
    QFETCH(QString, finestra);
    QFETCH(QString, record);
    QFETCH(QString, voce);
    QFETCH(QString, ricetta);
    QFETCH(QStringList, senza);
    QFETCH(QStringList, cifre);
    QFETCH(QStringList, intatte);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;
    supporto::MenuAltroStrumento(k.e);
    // the program's own templates, as installed beside it
    for (const char* modello : {"MenuB.rpt", "MenuC.rpt", "Preventivo.rpt"})
        QVERIFY(QFile::copy(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/") + QLatin1String(modello),
                            G().PercorsoProgramma + QLatin1String(modello)));
    G().DB.Execute(QStringLiteral("UPDATE Menu SET PrezzoVCop = 52.4 WHERE Id_Menu = ?"), {k.e.menu},
                   dao::dbFailOnError);

    supporto::StatoRegistrato stato;
    QWidget* w = supporto::ApriDaVoce(c, finestra, record);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    QAction* stampa = c.m->Voce(voce);
    QVERIFY(stampa);
    // the print, the table menu's language asked (Italian) answered
    auto stampato = [&] {
        const auto lingua = supporto::NelDialogo(c.m.get(), QStringLiteral("FrmStampeMenu"), [](QDialog* d) {
            auto* f = qobject_cast<FrmStampeMenu*>(d);
            QVERIFY(f);
            QTest::mouseClick(f->cmdConferma, Qt::LeftButton);
        });
        return supporto::StampaSuPdf(c.amb, [&] { stampa->trigger(); }).join(u'\n');
    };

    stato.stato.clear();
    QVERIFY(stampa->isEnabled());
    const QString t = stampato();
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'|')));
    QVERIFY2(t.contains(record), qPrintable(t));
    for (const QString& parole : senza)
        QVERIFY2(t.contains(parole), qPrintable(parole + QStringLiteral(" in ") + t));
    for (const QString& cifra : cifre)
        QVERIFY2(!t.contains(cifra), qPrintable(cifra + QStringLiteral(" in ") + t));
    for (const QString& riga : intatte)
        QVERIFY2(hasLine(t, riga.split(u' ')), qPrintable(riga + QStringLiteral(" not in ") + t));
    QCOMPARE(stato.stato.trimmed(), costing::TestoCostoNonMostrato({ricetta, kBurro}));

    // the butter's contents given: the figures printed
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET QtaContenuta = 0.5 WHERE Id_Prodotto = ?"), {k.e.burro},
                   dao::dbFailOnError);
    stato.stato.clear();
    const QString con = stampato();
    for (const QString& cifra : cifre)
        QVERIFY2(con.contains(cifra), qPrintable(cifra + QStringLiteral(" not in ") + con));
    QVERIFY2(stato.stato.trimmed() != costing::TestoCostoNonMostrato({ricetta, kBurro}), qPrintable(stato.stato));
}

// The search over recipes: the shortcrust and the tart listed without a
// cost, the status line naming one of them. With the butter's contents
// given, the same search shows their costs again and names neither.
void TestRicetteSenzaContenuto::ricerca()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;

    QWidget* w = Ricerca(c, 1);
    QVERIFY(w);
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("lstRicette"));
    QVERIFY(lista);
    // each listed dish by name: its cost column
    auto costi = [&] {
        QMap<QString, QString> m;
        for (int i = 1; i <= lista->Count(); ++i)
            m.insert(lista->Item(i).Text().trimmed(), lista->Item(i).SubItem(1).trimmed());
        return m;
    };

    supporto::StatoRegistrato stato;
    supporto::Clicca(w, "cmdApplica");
    QTRY_VERIFY_WITH_TIMEOUT(lista->Count() >= 2, supporto::Attesa());
    QVERIFY(supporto::Assestato(w));
    const QMap<QString, QString> senza = costi();
    QVERIFY2(senza.contains(kFrolla) && senza.contains(kTorta), qPrintable(QStringList(senza.keys()).join(u'|')));
    QCOMPARE(senza.value(kFrolla), QString());
    QCOMPARE(senza.value(kTorta), QString());
    const QStringList nominate{costing::TestoCostoNonMostrato({kFrolla, kBurro}),
                               costing::TestoCostoNonMostrato({kTorta, kBurro})};
    QVERIFY2(nominate.contains(stato.stato.trimmed()), qPrintable(stato.stato));

    // the butter's contents given: both costed again, no word
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET QtaContenuta = 0.5 WHERE Id_Prodotto = ?"), {k.e.burro},
                   dao::dbFailOnError);
    stato.stato.clear();
    supporto::Clicca(w, "cmdApplica");
    QTRY_VERIFY_WITH_TIMEOUT(!costi().value(kFrolla).isEmpty(), supporto::Attesa());
    QVERIFY(!costi().value(kTorta).isEmpty());
    QVERIFY2(!nominate.contains(stato.stato.trimmed()), qPrintable(stato.stato));
}

// The search over menus: the wedding menu's stored cost was worked out
// without the butter; it is listed without it, the tart and the butter
// named.
void TestRicetteSenzaContenuto::ricercaMenu()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;
    G().DB.Execute(QStringLiteral("UPDATE Menu SET CostoMenu = 52.4 WHERE Id_Menu = ?"), {k.e.menu},
                   dao::dbFailOnError);

    QWidget* w = Ricerca(c, 2);
    QVERIFY(w);
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("lstRicette"));
    QVERIFY(lista);
    supporto::StatoRegistrato stato;
    supporto::Clicca(w, "cmdApplica");
    // the wedding menu's row, 0 while it is not listed
    auto riga = [&] {
        for (int i = 1; i <= lista->Count(); ++i)
            if (lista->Item(i).Text().trimmed() == kPranzo)
                return i;
        return 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(riga() > 0, supporto::Attesa());
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(lista->Item(riga()).SubItem(1), QString());
    QCOMPARE(stato.stato.trimmed(), costing::TestoCostoNonMostrato({kTorta, kBurro}));
}

QTEST_MAIN(TestRicetteSenzaContenuto)
#include "tst_ricettesenzacontenuto.moc"
