// A menu every recalculation of its cost refuses, met where a cook meets
// it, after the program's own start and from the menu entries: the manual's
// wedding menu serving a cheese whose purchase unit holds nothing (a price
// and a contents of 0 another tool left), or serving the shortcrust while a
// row of it holds no quantity, or a text that is no number, or while its
// eggs come unpriced in a box of 1,8 kg with no weight for one egg. The menu window
// and the quote on that menu show no cost and name the product or the row
// in the recalculation's words; their Applica is refused in the same words,
// nothing written and the cook's typing kept. The menu wizard refuses a new
// menu with the same lines in the same words, nothing written. The same
// menu kept à la carte shows no cost on that line, prices it from none, and
// its Applica is refused too.

#include "costing/RicalcoloFermato.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Archivi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/NelDialogo.h"
#include "support/Lingue.h"
#include "support/StatoRegistrato.h"
#include "support/WizardMenu.h"
#include "wizards/ListeWizardMenu.h"
#include "wizards/frmWizardMenu.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using supporto::Controllo;
using supporto::Cornice;
using supporto::Inserisci;

const QString kPranzo = QStringLiteral("Pranzo di nozze Bianchi");
const QString kFormaggio = QStringLiteral("Parmigiano reggiano");
const QString kFrolla = QStringLiteral("Pasta frolla");
const QString kZucchero = QStringLiteral("Zucchero");
const QString kUova = QStringLiteral("Uova");

// What another tool left in the manual's kitchen.
enum class Lacuna {
    // the wedding menu also serves, among the cheeses, a cheese priced 18,00
    // whose purchase unit holds nothing (a contents of 0)
    ProdottoVuoto,
    // the shortcrust's sugar row holds no quantity
    RigaVuota,
    // the shortcrust's sugar row holds a text that is no number
    RigaTesto,
    // the shortcrust's eggs, counted by the piece, come in a box holding
    // 1,8 kg with no price and an egg that weighs nothing (reference weight
    // empty): the shortcrust would weigh 1 kg instead of 1,18 and its
    // banquet portion of 80 g cost a gram of the rest
    UovaSenzaPeso,
};

supporto::EsempioManuale Cucina(Lacuna lacuna)
{
    supporto::Cucina();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    const qint64 formaggio =
        Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                 "Id_UnitaMisuraAcq, Prezzo, CostoLordo, QtaContenuta, QtaPorzione) "
                                 "VALUES (?, '060', '030', '010', '010', 18, 18, 0, 30)"),
                  {kFormaggio});
    Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {formaggio});
    if (lacuna == Lacuna::ProdottoVuoto)
        Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                 "Porzioni_Coperti, GrammaturaUsata, Posizione) "
                                 "VALUES (?, 'G080', ?, ?, 'P', 40, '2', 2)"),
                  {e.menu, formaggio, kFormaggio});
    else if (lacuna == Lacuna::RigaVuota)
        G().DB.Execute(QStringLiteral("UPDATE Ingredienti SET Quantita = NULL WHERE Id_Ricetta = ? AND Id_Prodotto = "
                                      "(SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = ?)"),
                       {e.frolla, kZucchero}, dao::dbFailOnError);
    else if (lacuna == Lacuna::UovaSenzaPeso)
        G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = NULL, CostoLordo = NULL, PesoRiferimento = NULL "
                                      "WHERE Descrizione = ?"),
                       {kUova}, dao::dbFailOnError);
    else
        // (written past the data layer, which refuses a text there itself)
        [&] {
            QVERIFY(supporto::EseguiGrezzo(
                G().DB, QStringLiteral("UPDATE Ingredienti SET Quantita = 'due etti' WHERE Id_Ricetta = %1 AND "
                                       "Id_Prodotto = (SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = '%2')")
                            .arg(QString::number(e.frolla), kZucchero)));
        }();
    return e;
}

// The recalculation's words for the menu `menu`: why its cost cannot be
// worked out, as the status line says it.
QString Motivo(Lacuna lacuna, const QString& menu)
{
    if (lacuna == Lacuna::ProdottoVuoto)
        return TestoMessaggio(costing::MsgProdottoNelMenu).arg(ValoreMostrato(menu), ValoreMostrato(kFormaggio));
    const int riga = lacuna == Lacuna::RigaVuota   ? costing::MsgRigaSenzaQuantita
                     : lacuna == Lacuna::RigaTesto ? costing::MsgRigaIlleggibile
                                                   : costing::MsgRicettaNonCostabilePezzo;
    const QString prodotto = lacuna == Lacuna::UovaSenzaPeso ? kUova : kZucchero;
    return TestoMessaggio(costing::MsgMenuNonCostabile)
        .arg(ValoreMostrato(menu), TestoMessaggio(riga).arg(ValoreMostrato(kFrolla), ValoreMostrato(prodotto)));
}

// The refusal of a save: the reason, and that nothing was saved.
QString Rifiuto(Lacuna lacuna, const QString& menu)
{
    return Motivo(lacuna, menu) + QLatin1Char('\n') + TestoMessaggio(costing::MsgNullaSalvato);
}

// `casella` of `w` typed into, and Applica clicked: the boxes shown, and
// whether the archive stayed as it stood.
supporto::EsitoApplica DigitaEApplica(Cornice& c, QWidget* w, const QString& casella, const QString& testo)
{
    supporto::Digita(Controllo<QLineEdit>(w, casella), testo);
    return supporto::Applica(c, w);
}

void Lacune()
{
    QTest::addColumn<Lacuna>("lacuna");
    QTest::newRow("a cheese whose unit holds nothing") << Lacuna::ProdottoVuoto;
    QTest::newRow("a shortcrust row without quantity") << Lacuna::RigaVuota;
    QTest::newRow("a shortcrust row holding a text") << Lacuna::RigaTesto;
    QTest::newRow("shortcrust eggs without the weight of one") << Lacuna::UovaSenzaPeso;
}

// The line of the composition tree showing `testo` clicked.
void CliccaRiga(QWidget* w, const QString& testo)
{
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
    QVERIFY(albero);
    QString chiave;
    for (const widgets::TreeNode& n : albero->Nodes())
        if (n.Tag() == QLatin1String("R") && n.Text() == testo)
            chiave = n.Key();
    QVERIFY2(!chiave.isEmpty(), qPrintable(testo));
    supporto::CliccaNodo(albero, chiave);
    QVERIFY(supporto::Assestato(w));
}

} // namespace

Q_DECLARE_METATYPE(Lacuna)

class TestMenuNonCostabili : public QObject {
    Q_OBJECT
private slots:
    void finestraMenu_data() { Lacune(); }
    void finestraMenu();
    void preventivo_data() { Lacune(); }
    void preventivo();
    void wizardMenu_data() { Lacune(); }
    void wizardMenu();
    void allaCarta_data() { Lacune(); }
    void allaCarta();
    void lineaToltaESalvata_data();
    void lineaToltaESalvata();
    void altroPreventivo_data();
    void altroPreventivo();
};

// Gestione › Menu, the wedding menu clicked in its tree: no cost per cover
// or per menu, nor a price worked out from one, and the status line names
// the cheese or the row (not "without a price": the cheese has one); a food
// cost typed and Applica clicked: refused in the same words, nothing
// written (the stored costs among it), the food cost as typed.
void TestMenuNonCostabili::finestraMenu()
{
    QFETCH(Lacuna, lacuna);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    Cucina(lacuna);

    supporto::StatoRegistrato stato;
    QWidget* menu = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), kPranzo);
    QVERIFY(menu);
    QVERIFY(supporto::Assestato(menu));
    QCOMPARE(stato.stato.trimmed(), Motivo(lacuna, kPranzo));
    for (const char* etichetta : {"pnl2_7", "pnl2_19", "pnl2_13", "pnl2_14"})
        QVERIFY2(Controllo<QLabel>(menu, QLatin1String(etichetta))->text().trimmed().isEmpty(), etichetta);

    const supporto::EsitoApplica r = DigitaEApplica(c, menu, QStringLiteral("txtDoruVaze"), QStringLiteral("35"));
    QCOMPARE(r.box, Rifiuto(lacuna, kPranzo));
    QVERIFY(r.archivioUguale);
    QVERIFY(r.applicaAcceso);
    QCOMPARE(Controllo<QLineEdit>(menu, QStringLiteral("txtDoruVaze"))->text(), QStringLiteral("35"));
}

// Gestione › Preventivi, the wedding's quote on that menu: no cost, no
// selling price; the status line names the cheese or the row; a food cost
// typed and Applica clicked: refused in the same words, nothing written.
void TestMenuNonCostabili::preventivo()
{
    QFETCH(Lacuna, lacuna);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    Cucina(lacuna);

    supporto::StatoRegistrato stato;
    QWidget* preventivo = supporto::ApriDaVoce(c, QStringLiteral("Menu_02_01"), QStringLiteral("Matrimonio Bianchi"));
    QVERIFY(preventivo);
    QVERIFY(supporto::Assestato(preventivo));
    QCOMPARE(stato.stato.trimmed(), Motivo(lacuna, kPranzo));
    for (const char* etichetta : {"lblPnl_1", "lblPnl_3", "lblPnl_7", "lblPnl_9"})
        QVERIFY2(Controllo<QLabel>(preventivo, QLatin1String(etichetta))->text().trimmed().isEmpty(), etichetta);

    const supporto::EsitoApplica r = DigitaEApplica(c, preventivo, QStringLiteral("txt1_3"), QStringLiteral("35"));
    QCOMPARE(r.box, Rifiuto(lacuna, kPranzo));
    QVERIFY(r.archivioUguale);
    QVERIFY(r.applicaAcceso);
    QCOMPARE(Controllo<QLineEdit>(preventivo, QStringLiteral("txt1_3"))->text(), QStringLiteral("35"));
}

// File › Nuovo over the menu window opens the menu wizard: a banquet for 40
// with the cheese among the cheeses, or the shortcrust among the desserts;
// Fine is refused in the menu window's words for the new menu, nothing
// written and no transaction left open; the wizard stays on its page with
// the name and the dish chosen.
void TestMenuNonCostabili::wizardMenu()
{
    QFETCH(Lacuna, lacuna);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("WizardMenu=1")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    Cucina(lacuna);
    const QString nome = QStringLiteral("Rinfresco Bianchi");
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_03"));
    QVERIFY(sw);
    QVERIFY(supporto::Assestato(sw->widget()));
    const QStringList prima = supporto::ArchivioCosti();

    // the cheeses' page, or the desserts'
    const int corso = lacuna == Lacuna::ProdottoVuoto ? 7 : 10;
    const QString piatto = lacuna == Lacuna::ProdottoVuoto ? kFormaggio : kFrolla;
    bool visto = false;
    const auto guardia = supporto::NelDialogo(c.m.get(), QStringLiteral("frmWizardMenu"), [&](QDialog* d) {
        visto = true;
        auto* z = qobject_cast<frmWizardMenu*>(d);
        QVERIFY(z);
        supporto::BanchettoNelWizard(z, nome, QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("30"));
        if (QTest::currentTestFailed())
            return;
        for (int pagina = 1; pagina < wizards::kPrimaPaginaCorso + corso; ++pagina)
            supporto::Clicca(d, "cmdAvanti");
        supporto::ScegliNelWizard(z, corso, piatto);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(z->Lista(corso, 1)->count(), 1);

        c.amb.boxes.clear();
        supporto::Clicca(d, "cmdFine");
        QCOMPARE(c.amb.testi(), QStringList{Rifiuto(lacuna, nome)});
        QCOMPARE(G().WS.TransactionLevel(), 0);
        QCOMPARE(supporto::ArchivioCosti(), prima);
        QVERIFY(d->isVisible());
        QCOMPARE(Controllo<QLineEdit>(d, QStringLiteral("txtDescr"))->text(), nome);
        QCOMPARE(z->Lista(corso, 1)->count(), 1);
        d->reject();
    });
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")) || visto);
    QVERIFY2(visto, "the wizard did not open");
    QVERIFY(supporto::Quando([] { return !QApplication::activeModalWidget(); }));
    QCOMPARE(supporto::ArchivioCosti(), prima);
}

// The wedding menu kept à la carte, the shortcrust at 4,50 and the cheese
// at 3,50 with no food cost of their own: Gestione › Menu shows it, the
// status line naming the cheese or the row; the line that cannot be costed
// clicked shows no serving cost, and a food cost of 30 typed on it leaves
// its price as it was (it was priced from a cost without the row: 1,43
// where the shortcrust makes 1,51); Applica is refused in the same words,
// nothing written. The other line shows its own serving cost.
void TestMenuNonCostabili::allaCarta()
{
    QFETCH(Lacuna, lacuna);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const supporto::EsempioManuale e = Cucina(lacuna);
    G().DB.Execute(QStringLiteral("UPDATE Menu SET Id_TipoMenu = '010' WHERE Id_Menu = ?"), {e.menu},
                   dao::dbFailOnError);
    G().DB.Execute(QStringLiteral("UPDATE Menu_Ricette SET Perc = 0, Importo = 4.5, GrammaturaUsata = '1' "
                                  "WHERE Id_Menu = ? AND Tipo = 'R'"),
                   {e.menu}, dao::dbFailOnError);
    if (lacuna != Lacuna::ProdottoVuoto)
        // the butter as a dish of its own beside the shortcrust, its
        // serving costed as it stands
        Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                 "Porzioni_Coperti, GrammaturaUsata, Posizione, Perc, Importo) "
                                 "VALUES (?, 'G080', ?, 'Burro', 'P', 0, '1', 2, 0, 3.5)"),
                  {e.menu, e.burro});
    else
        G().DB.Execute(QStringLiteral("UPDATE Menu_Ricette SET Perc = 0, Importo = 3.5, GrammaturaUsata = '1' "
                                      "WHERE Id_Menu = ? AND Tipo = 'P'"),
                       {e.menu}, dao::dbFailOnError);
    const QString ferma = lacuna == Lacuna::ProdottoVuoto ? kFormaggio : kFrolla;
    const QString buona = lacuna == Lacuna::ProdottoVuoto ? kFrolla : QStringLiteral("Burro");

    supporto::StatoRegistrato stato;
    QWidget* menu = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), kPranzo);
    QVERIFY(menu);
    QVERIFY(supporto::Assestato(menu));
    QCOMPARE(stato.stato.trimmed(), Motivo(lacuna, kPranzo));

    CliccaRiga(menu, buona);
    QVERIFY(!Controllo<QLabel>(menu, QStringLiteral("lblAlc_0"))->text().trimmed().isEmpty());
    CliccaRiga(menu, ferma);
    QCOMPARE(Controllo<QLabel>(menu, QStringLiteral("lblAlc_0"))->text().trimmed(), QString());
    auto* finale = Controllo<QLineEdit>(menu, QStringLiteral("txtFinale"));
    const QString prezzo = finale->text();
    QCOMPARE(prezzo, lacuna == Lacuna::ProdottoVuoto ? QStringLiteral("3,50") : QStringLiteral("4,50"));
    auto* perc = Controllo<QLineEdit>(menu, QStringLiteral("txtPerc"));
    QTest::mouseClick(perc, Qt::LeftButton);
    perc->selectAll();
    QTest::keyClicks(perc, QStringLiteral("30"));
    QTest::keyClick(perc, Qt::Key_Tab);
    QVERIFY(supporto::Assestato(menu));
    QCOMPARE(finale->text(), prezzo);

    const supporto::EsitoApplica r = supporto::Applica(c, menu);
    QCOMPARE(r.box, Rifiuto(lacuna, kPranzo));
    QVERIFY(r.archivioUguale);
    QVERIFY(r.applicaAcceso);
}

void TestMenuNonCostabili::lineaToltaESalvata_data()
{
    QTest::addColumn<Lacuna>("lacuna");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<bool>("preventivo");   // the quote on the menu open beside the menu window
    QTest::newRow("the cheese, the menu window alone") << Lacuna::ProdottoVuoto << "Italiano" << false;
    QTest::newRow("the shortcrust, the menu window alone, English") << Lacuna::RigaVuota << "English" << false;
    QTest::newRow("the cheese, the quote open beside") << Lacuna::ProdottoVuoto << "Italiano" << true;
    QTest::newRow("the shortcrust, the quote open beside, English") << Lacuna::RigaVuota << "English" << true;
}

// Gestione › Menu, the wedding menu: the line every recalculation stops on
// (the cheese, or the shortcrust with its empty row) picked in the menu's
// composition, removed with its button and the menu saved. The save goes
// through and the frame's status line no longer names the line, also with
// the quote on that menu open beside the menu window.
void TestMenuNonCostabili::lineaToltaESalvata()
{
    QFETCH(Lacuna, lacuna);
    QFETCH(QString, lingua);
    QFETCH(bool, preventivo);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Wizard=0")}), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    Cucina(lacuna);
    QLabel* stato = c.m->PannelloStato();
    const QString motivo = Motivo(lacuna, kPranzo);

    QWidget* menu = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), kPranzo);
    QVERIFY(menu);
    QVERIFY(supporto::Assestato(menu));
    QCOMPARE(stato->text().trimmed(), motivo);
    if (preventivo) {
        stato->clear();
        QWidget* p = supporto::ApriDaVoce(c, QStringLiteral("Menu_02_01"), QStringLiteral("Matrimonio Bianchi"));
        QVERIFY(p);
        QVERIFY(supporto::Assestato(p));
        QCOMPARE(stato->text().trimmed(), motivo);
    }

    auto* albero = Controllo<widgets::KeyedTree>(menu, QStringLiteral("TreeView2"));
    QVERIFY(albero);
    const QString linea = lacuna == Lacuna::ProdottoVuoto ? kFormaggio : kFrolla;
    QString chiave;
    for (const widgets::TreeNode& n : albero->Nodes())
        if (n.Tag() == QLatin1String("R") && n.Text().trimmed() == linea)
            chiave = n.Key();
    QVERIFY2(!chiave.isEmpty(), qPrintable(linea));
    supporto::PortaInVista(albero);
    supporto::CliccaNodo(albero, chiave);
    QVERIFY(supporto::Assestato(menu));
    supporto::Clicca(menu, "cmdElimina");
    QVERIFY(!albero->Exists(chiave));
    c.amb.azzera();
    supporto::Clicca(menu, "cmdApplica");
    QVERIFY2(c.amb.testi().isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
    QVERIFY(!supporto::ApplicaAcceso(menu));
    QVERIFY2(!stato->text().contains(motivo), qPrintable(stato->text()));
    QVERIFY2(!stato->text().contains(linea), qPrintable(stato->text()));
}

void TestMenuNonCostabili::altroPreventivo_data()
{
    supporto::InOgniLingua();
}

// Gestione › Preventivi: the wedding's quote names the line its menu stops
// on; another quote, on a menu that costs, clicked in the tree: the status
// line no longer names the wedding's line.
void TestMenuNonCostabili::altroPreventivo()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Wizard=0")}), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    Cucina(Lacuna::RigaVuota);
    const qint64 altro =
        Inserisci(QStringLiteral("INSERT INTO Preventivi (Descrizione, AliquotaIva, PercDoruVaze, Id_Menu, "
                                 "DescrizioneMenu, Data) SELECT 'Nozze Ferretti', 10, 30, Id_Menu, Descrizione, "
                                 "'2026-03-02' FROM Menu WHERE Descrizione = 'Banchetto di nozze Ferretti'"),
                  {});
    QVERIFY(altro > 0);
    QLabel* stato = c.m->PannelloStato();
    const QString motivo = Motivo(Lacuna::RigaVuota, kPranzo);
    QWidget* preventivo = supporto::ApriDaVoce(c, QStringLiteral("Menu_02_01"), QStringLiteral("Matrimonio Bianchi"));
    QVERIFY(preventivo);
    QVERIFY(supporto::Assestato(preventivo));
    QCOMPARE(stato->text().trimmed(), motivo);

    QVERIFY2(supporto::ScegliDalAlbero(c, preventivo, QStringLiteral("Nozze Ferretti")).isEmpty(),
             qPrintable(c.amb.testi().join(u'\n')));
    QVERIFY(supporto::MostraTesto(preventivo, QStringLiteral("Nozze Ferretti")));
    QVERIFY2(!stato->text().contains(motivo), qPrintable(stato->text()));
    QVERIFY2(!stato->text().contains(kZucchero), qPrintable(stato->text()));
}

QTEST_MAIN(TestMenuNonCostabili)
#include "tst_menusnoncostabili.moc"
