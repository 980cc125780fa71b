// The stored cost per cover and cost of the banquet menus, recomputed from
// the current prices inside the caller's transaction; failures reach the
// caller, whose rollback keeps every menu as it was.

#include "ArchivioProva.h"

#include "costing/Costi.h"
#include "costing/RicalcoloFermato.h"
#include "services/Formato.h"

#include <QTest>

namespace {

using Linea = ArchivioProva::Linea;

// The recipe whose banquet serving costs 1.40 and à la carte serving 1.50
// (1.2 kg costing 6.00, 4 portions, portion weight 280 g).
qint64 ricettaDaUnoQuaranta(ArchivioProva& a)
{
    const qint64 p = a.prodotto({{"Prezzo", 5}});
    return a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 280}}, {{p, 1.2}});
}

// A product at 8.00 for a 2 kg purchase unit, 30 g a portion: 0.12 a portion.
qint64 prodottoDaDodici(ArchivioProva& a)
{
    return a.prodotto({{"Prezzo", 8}, {"QtaContenuta", 2}, {"QtaPorzione", 30}});
}

const QVM vecchi{{"CostoCoperto", 99}, {"CostoMenu", 99}};

// The words of the refusals, with their parts shown, for as long as it
// lives.
struct TestiRifiuti {
    QStringList prima = G().TestiMessaggi;
    TestiRifiuti()
    {
        G().TestiMessaggi.clear();
        for (int n = 0; n <= costing::MsgRigaIlleggibile; ++n)
            G().TestiMessaggi << QStringLiteral("<%1>").arg(n);
        G().TestiMessaggi[costing::MsgRigaIlleggibile] = QStringLiteral("<T:%1:%2>");
        G().TestiMessaggi[MsgProdottoNonPrezzabile] = QStringLiteral("<S:%1:%2>");
        G().TestiMessaggi[costing::MsgRicettaNonCostabile] = QStringLiteral("<C:%1:%2>");
        G().TestiMessaggi[costing::MsgRigaSenzaQuantita] = QStringLiteral("<Q:%1:%2>");
        G().TestiMessaggi[costing::MsgMenuSenzaCoperti] = QStringLiteral("<K:%1|%2>");
        G().TestiMessaggi[costing::MsgMenuNonCostabile] = QStringLiteral("<M:%1>%2");
        G().TestiMessaggi[costing::MsgProdottoNelMenu] = QStringLiteral("<P:%1|%2>");
        G().TestiMessaggi[costing::MsgRigaSenzaPorzioni] = QStringLiteral("<N:%1|%2|%3>");
    }
    ~TestiRifiuti() { G().TestiMessaggi = prima; }
};

QVM menu(const QVariant& coperti, const QVariant& tipo = QStringLiteral("020"))
{
    QVM m = vecchi;
    m.insert(QStringLiteral("Coperti"), coperti);
    m.insert(QStringLiteral("Id_TipoMenu"), tipo);
    return m;
}

} // namespace

class TestRicalcolaMenu : public QObject {
    Q_OBJECT
private slots:
    void costi_data();
    void costi();
    void menuNonToccati();
    void moltiMenu();
    void fallisce_data();
    void fallisce();
    void ricettaNonCostabile_data();
    void ricettaNonCostabile();
    void prodottiSenzaPrezzo();
};

void TestRicalcolaMenu::costi_data()
{
    // Lines: each is {kind, which (0 the 1.40 recipe, 1 the 0.12 product,
    // 2 a deleted product, 3 a product without a price), portions, weight
    // setting}.
    QTest::addColumn<QVariant>("coperti");
    QTest::addColumn<QList<QVariantList>>("linee");
    QTest::addColumn<QString>("maschera");
    QTest::addColumn<double>("perCoperto");
    QTest::addColumn<double>("totale");

    const QVariantList ricetta50{"R", 0, 50, "2"};
    const QVariantList prodotto50{"P", 1, 50, "2"};
    QTest::newRow("recipe and product, 50 covers")
        << QVariant(50) << QList<QVariantList>{ricetta50, prodotto50} << ".00" << 1.52 << 76.0;
    // Without decimals the recipe's serving cost is already rounded to 1:
    // 1 + 0.12 a cover, 56 the menu, stored as 1 and 56.
    QTest::newRow("no decimals") << QVariant(50) << QList<QVariantList>{ricetta50, prodotto50} << ""
                                 << 1.0 << 56.0;
    QTest::newRow("no decimals, products only")
        << QVariant(50) << QList<QVariantList>{prodotto50, prodotto50, prodotto50, prodotto50} << ""
        << 0.0 << 24.0;
    QTest::newRow("course for half the covers, a la carte weight")
        << QVariant(50) << QList<QVariantList>{{"R", 0, 25, "1"}} << ".00" << 0.75 << 37.5;
    QTest::newRow("deleted product adds nothing")
        << QVariant(50) << QList<QVariantList>{ricetta50, {"P", 2, 50, "2"}} << ".00" << 1.4 << 70.0;
    QTest::newRow("any kind other than R is a product")
        << QVariant(50) << QList<QVariantList>{{"X", 1, 50, ""}} << ".00" << 0.12 << 6.0;
    QTest::newRow("lower-case r is a product")
        << QVariant(50) << QList<QVariantList>{{"r", 1, 50, ""}} << ".00" << 0.12 << 6.0;
    // An empty weight setting is the banquet weights, as the menu window
    // and the quotes read it (it stopped the work with a bare error 13).
    QTest::newRow("empty weight setting, banquet weights")
        << QVariant(50) << QList<QVariantList>{{"R", 0, 50, QVariant()}} << ".00" << 1.4 << 70.0;
    // A product without a price costs 0, as the menu window costs it (it
    // stopped every bulk update with a bare error 13).
    QTest::newRow("product without price costs 0")
        << QVariant(50) << QList<QVariantList>{ricetta50, {"P", 3, 50, "2"}, prodotto50} << ".00" << 1.52 << 76.0;
    // Covers are a count: a stored fraction is the whole number it rounds
    // to, halves to even, as the menu window reads it.
    QTest::newRow("50.4 covers count as 50")
        << QVariant(50.4) << QList<QVariantList>{ricetta50, prodotto50} << ".00" << 1.52 << 76.0;
    QTest::newRow("49.5 covers count as 50")
        << QVariant(49.5) << QList<QVariantList>{ricetta50, prodotto50} << ".00" << 1.52 << 76.0;
    QTest::newRow("50.5 covers count as 50")
        << QVariant(50.5) << QList<QVariantList>{ricetta50, prodotto50} << ".00" << 1.52 << 76.0;
    QTest::newRow("no lines") << QVariant(0) << QList<QVariantList>{} << ".00" << 0.0 << 0.0;
    QTest::newRow("no lines, no covers") << QVariant() << QList<QVariantList>{} << ".00" << 0.0 << 0.0;
    QTest::newRow("only a deleted product, no covers")
        << QVariant() << QList<QVariantList>{{"P", 2, QVariant(), ""}} << ".00" << 0.0 << 0.0;
}

void TestRicalcolaMenu::costi()
{
    QFETCH(QVariant, coperti);
    QFETCH(QList<QVariantList>, linee);
    QFETCH(QString, maschera);
    QFETCH(double, perCoperto);
    QFETCH(double, totale);

    ArchivioProva a;
    BoxRegistrati box(maschera);
    const qint64 cancellato = a.prodotto({{"Prezzo", 1}});
    a.db().Execute(QStringLiteral("DELETE FROM Prodotti WHERE Id_Prodotto = ?"), QVariantList{cancellato});
    const qint64 ids[] = {ricettaDaUnoQuaranta(a), prodottoDaDodici(a), cancellato,
                          a.prodotto({{"QtaPorzione", 30}})};
    QList<Linea> righe;
    for (const QVariantList& l : linee)
        righe.append({l[0].toString(), ids[l[1].toInt()], l[2], l[3]});
    const qint64 m = a.menu(menu(coperti), righe);

    RicalcolaMenu(a.db());
    QCOMPARE(a.campoMenu("CostoCoperto", m), perCoperto);
    QCOMPARE(a.campoMenu("CostoMenu", m), totale);
    QCOMPARE(box.conta(), 0);
}

void TestRicalcolaMenu::menuNonToccati()
{
    // À la carte menus and menus without a type keep their costs; the
    // recipes' own stored costs are not touched.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 r = ricettaDaUnoQuaranta(a);
    a.db().Execute(QStringLiteral("UPDATE Ricette SET CostoPorzione = 99 WHERE Id_Ricetta = ?"),
                   QVariantList{r});
    const QList<Linea> linee{{"R", r, 50, "2"}};
    const qint64 carta = a.menu(menu(50, QStringLiteral("010")), linee);
    const qint64 senzaTipo = a.menu(menu(50, QVariant()), linee);
    const qint64 banchetto = a.menu(menu(50), linee);

    RicalcolaMenu(a.db());
    QCOMPARE(a.campoMenu("CostoCoperto", carta), 99.0);
    QCOMPARE(a.campoMenu("CostoCoperto", senzaTipo), 99.0);
    QCOMPARE(a.campoMenu("CostoCoperto", banchetto), 1.4);
    QCOMPARE(a.campoRicetta("CostoPorzione", r), 99.0);
}

void TestRicalcolaMenu::moltiMenu()
{
    // More menus, lines, recipes and products than one statement reads.
    ArchivioProva a;
    BoxRegistrati box;
    QList<qint64> elenco;
    a.ws().BeginTrans();
    for (int i = 0; i < 420; ++i) {
        const qint64 p = a.prodotto({{"Prezzo", 8}, {"QtaContenuta", 2}, {"QtaPorzione", 30}});
        const qint64 r = a.ricetta({{"Porzioni", 1}}, {{p, 1}});     // 1 kg at 4.00 a serving
        elenco << a.menu(menu(10 + i % 5), {{"R", r, 10, "1"}, {"P", p, 10, "2"}});
    }
    a.ws().CommitTrans();

    RicalcolaMenu(a.db());
    for (int i = 0; i < elenco.size(); ++i) {
        const double coperti = 10 + i % 5;
        QCOMPARE(a.campoMenu("CostoCoperto", elenco[i]), vb::Round(41.2 / coperti, 2));
        QCOMPARE(a.campoMenu("CostoMenu", elenco[i]), 41.2);
    }
}

void TestRicalcolaMenu::fallisce_data()
{
    QTest::addColumn<QVariant>("coperti");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QVM>("prodotto");       // for a product line
    QTest::addColumn<QVariant>("porzioni");
    QTest::addColumn<QVariant>("grammatura");
    QTest::addColumn<QString>("motivo");

    // Each stops the work in words naming the menu and what it lacks (the
    // error number alone named no menu).
    const QString senzaCoperti = QStringLiteral("<K:Pranzo di nozze Bianchi|Numero di coperti>");
    const QVM buono{{"Descrizione", "Grana"}, {"Prezzo", 8}, {"QtaContenuta", 2}, {"QtaPorzione", 30}};
    QTest::newRow("recipe line, covers 0") << QVariant(0) << "R" << QVM{} << QVariant(50)
                                           << QVariant("1") << senzaCoperti;
    QTest::newRow("product line, covers 0") << QVariant(0) << "P" << buono << QVariant(50)
                                            << QVariant("2") << senzaCoperti;
    // a fraction of a cover counts as none (it made a cost per cover of
    // 1,3e10 from a 1.40 recipe)
    QTest::newRow("covers 1e-9") << QVariant(1e-9) << "R" << QVM{} << QVariant(50) << QVariant("2") << senzaCoperti;
    QTest::newRow("covers 0.4") << QVariant(0.4) << "P" << buono << QVariant(50) << QVariant("2") << senzaCoperti;
    QTest::newRow("covers empty") << QVariant() << "R" << QVM{} << QVariant(50) << QVariant("2") << senzaCoperti;
    QTest::newRow("covers below zero") << QVariant(-40) << "R" << QVM{} << QVariant(50) << QVariant("2")
                                       << senzaCoperti;
    // a line without portions: the menu window counts none while open and
    // one once it saves, so its share is not there to cost (it stopped the
    // work with a bare error 13)
    QTest::newRow("recipe line, portions empty")
        << QVariant(50) << "R" << QVM{} << QVariant() << QVariant("2")
        << QStringLiteral("<N:Pranzo di nozze Bianchi|Arrosto di vitello|Numero di porzioni>");
    QTest::newRow("product line, portions empty")
        << QVariant(50) << "P" << buono << QVariant() << QVariant("2")
        << QStringLiteral("<N:Pranzo di nozze Bianchi|Grana|Numero di porzioni>");
    QTest::newRow("unpriced product, portions empty")
        << QVariant(50) << "P" << QVM{{"Descrizione", "Acqua"}} << QVariant() << QVariant("2")
        << QStringLiteral("<N:Pranzo di nozze Bianchi|Acqua|Numero di porzioni>");
    // a product whose purchase unit holds nothing: named with the menu
    QTest::newRow("contained quantity 0") << QVariant(50) << "P"
                                          << QVM{{"Descrizione", "Burro"}, {"Prezzo", 8}, {"QtaContenuta", 0}}
                                          << QVariant(50) << QVariant("2")
                                          << QStringLiteral("<P:Pranzo di nozze Bianchi|Burro>");
}

void TestRicalcolaMenu::fallisce()
{
    // A good menu first, then the faulty one: the work stops before either
    // is written, and the caller's rollback keeps both as they were.
    QFETCH(QVariant, coperti);
    QFETCH(QString, tipo);
    QFETCH(QVM, prodotto);
    QFETCH(QVariant, porzioni);
    QFETCH(QVariant, grammatura);
    QFETCH(QString, motivo);

    ArchivioProva a;
    BoxRegistrati box;
    const TestiRifiuti testi;
    const qint64 r = ricettaDaUnoQuaranta(a);
    a.db().Execute(QStringLiteral("UPDATE Ricette SET Descrizione = 'Arrosto di vitello' WHERE Id_Ricetta = ?"),
                   QVariantList{r}, dao::dbFailOnError);
    const qint64 buono = a.menu(menu(50), {{"R", r, 50, "2"}});
    const qint64 id = tipo == QLatin1String("R") ? r : a.prodotto(prodotto);
    QVM testata = menu(coperti);
    testata.insert(QStringLiteral("Descrizione"), QStringLiteral("Pranzo di nozze Bianchi"));
    const qint64 guasto = a.menu(testata, {{tipo, id, porzioni, grammatura}});

    a.ws().BeginTrans();
    QString detto;
    try {
        RicalcolaMenu(a.db());
    } catch (const costing::RicalcoloFermato& e) {
        detto = e.motivo();
    }
    QCOMPARE(detto, motivo);
    // Every menu is costed before any is written: the good one too is as
    // it was, even inside the transaction.
    QCOMPARE(a.campoMenu("CostoCoperto", buono), 99.0);
    a.ws().Rollback();

    QCOMPARE(a.campoMenu("CostoCoperto", buono), 99.0);
    QCOMPARE(a.campoMenu("CostoMenu", buono), 99.0);
    QCOMPARE(a.campoMenu("CostoCoperto", guasto), 99.0);
    QCOMPARE(box.conta(), 0);     // the caller shows the box, not the menu costing
}

// A banquet menu serving a recipe whose cost would leave a product out (its
// butter's purchase unit holding nothing, in it or in a base recipe it
// uses), or one of whose rows holds no quantity or a text that is no
// number (another tool's): the work stops before any
// menu is written, in words naming the menu, the recipe and the product
// (the menu was stored at a cost without the butter, or at 0,00).
void TestRicalcolaMenu::ricettaNonCostabile_data()
{
    QTest::addColumn<QVariant>("contenuta");
    QTest::addColumn<QVariant>("quantita");
    QTest::addColumn<bool>("tramiteBase");
    QTest::addColumn<int>("messaggio");
    QTest::newRow("contents 0") << QVariant(0) << QVariant(0.25) << false << int(costing::MsgRicettaNonCostabile);
    QTest::newRow("contents 0 in a base recipe")
        << QVariant(0) << QVariant(0.25) << true << int(costing::MsgRicettaNonCostabile);
    QTest::newRow("no quantity") << QVariant(0.5) << QVariant() << false << int(costing::MsgRigaSenzaQuantita);
    QTest::newRow("a text for a quantity")
        << QVariant(0.5) << QVariant(QStringLiteral("tre etti")) << false << int(costing::MsgRigaIlleggibile);
}

void TestRicalcolaMenu::ricettaNonCostabile()
{
    QFETCH(QVariant, contenuta);
    QFETCH(QVariant, quantita);
    QFETCH(bool, tramiteBase);
    QFETCH(int, messaggio);

    ArchivioProva a;
    BoxRegistrati box;
    const TestiRifiuti testi;

    const qint64 farina = a.prodotto({{"Descrizione", "Farina 00"}, {"Prezzo", 0.9}, {"QtaContenuta", 1}});
    const qint64 burro = a.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 4.5}, {"QtaContenuta", contenuta}});
    qint64 frolla;
    if (tramiteBase) {
        const auto [crema, prodottoCrema] =
            a.ricettaBase({{"Descrizione", "Crema al burro"}, {"Porzioni", 1}}, {{burro, quantita}},
                          {{"Descrizione", "Crema al burro"}, {"Prezzo", 6}});
        Q_UNUSED(crema)
        frolla = a.ricetta({{"Descrizione", "Pasta frolla"}, {"Porzioni", 10}, {"PesoBanchetto", 80}},
                           {{farina, 0.5}, {prodottoCrema, 0.25}});
    } else {
        const bool testo = quantita.typeId() == QMetaType::QString;
        frolla = a.ricetta({{"Descrizione", "Pasta frolla"}, {"Porzioni", 10}, {"PesoBanchetto", 80}},
                           {{farina, 0.5}, {burro, testo ? QVariant(0.25) : quantita}});
        // (written past the data layer, which refuses a text there itself)
        if (testo)
            QVERIFY(supporto::EseguiGrezzo(a.db(), QStringLiteral("UPDATE Ingredienti SET Quantita = '%1' "
                                                                  "WHERE Id_Prodotto = %2")
                                                       .arg(quantita.toString(), QString::number(burro))));
    }
    const qint64 buono = a.menu(menu(50), {{"R", ricettaDaUnoQuaranta(a), 50, "2"}});
    QVM testata = menu(40);
    testata.insert(QStringLiteral("Descrizione"), QStringLiteral("Pranzo di nozze Bianchi"));
    const qint64 nozze = a.menu(testata, {{"R", frolla, 40, "2"}});

    const QString ricetta = tramiteBase ? QStringLiteral("Crema al burro") : QStringLiteral("Pasta frolla");
    const QString atteso = QStringLiteral("<M:Pranzo di nozze Bianchi><%1:%2:Burro>")
                               .arg(messaggio == costing::MsgRicettaNonCostabile ? "C"
                                    : messaggio == costing::MsgRigaSenzaQuantita    ? "Q"
                                                                                    : "T",
                                    ricetta);
    QString motivo;
    try {
        RicalcolaMenu(a.db());
    } catch (const costing::RicalcoloFermato& e) {
        motivo = e.motivo();
    }
    QCOMPARE(motivo, tramiteBase ? QStringLiteral("<M:Pranzo di nozze Bianchi><C:Pasta frolla:Burro>") : atteso);
    // stopped before writing: neither menu holds a new cost
    for (const qint64 m : {buono, nozze}) {
        QCOMPARE(a.campoMenu("CostoCoperto", m), 99.0);
        QCOMPARE(a.campoMenu("CostoMenu", m), 99.0);
    }
    QCOMPARE(box.conta(), 0);
}

// The products without a price the menus' costs count at 0, returned for
// the caller to name as the menu window names them: once a menu, in the
// menus' order; a price of 0 is a price, and a product no longer there is
// no line.
void TestRicalcolaMenu::prodottiSenzaPrezzo()
{
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 r = ricettaDaUnoQuaranta(a);
    const qint64 acqua = a.prodotto({{"Descrizione", "Acqua"}, {"QtaPorzione", 300}});
    const qint64 pane = a.prodotto({{"Descrizione", "Pane"}, {"Prezzo", QStringLiteral(" ")}, {"QtaPorzione", 80}});
    const qint64 sale = a.prodotto({{"Descrizione", "Sale"}, {"Prezzo", 0}, {"QtaPorzione", 2}});
    QVM nozze = menu(50);
    nozze.insert(QStringLiteral("Descrizione"), QStringLiteral("Nozze"));
    QVM cresima = menu(20);
    cresima.insert(QStringLiteral("Descrizione"), QStringLiteral("Cresima"));
    const qint64 m1 = a.menu(nozze, {{"R", r, 50}, {"P", acqua, 50}, {"P", pane, 50}, {"P", acqua, 25}, {"P", sale, 50}});
    const qint64 m2 = a.menu(cresima, {{"P", acqua, 20}, {"R", r, 20}});

    const QVector<ProdottoSenzaPrezzo> senza = RicalcolaMenu(a.db());
    QStringList nomi;
    for (const ProdottoSenzaPrezzo& p : senza)
        nomi << p.menu + QLatin1Char('/') + p.prodotto;
    QCOMPARE(nomi, (QStringList{"Nozze/Acqua", "Nozze/Pane", "Cresima/Acqua"}));
    // costed without them, as the menu window shows the menus
    QCOMPARE(a.campoMenu("CostoCoperto", m1), 1.4);
    QCOMPARE(a.campoMenu("CostoMenu", m1), 70.0);
    QCOMPARE(a.campoMenu("CostoCoperto", m2), 1.4);
    QCOMPARE(a.campoMenu("CostoMenu", m2), 28.0);
    QCOMPARE(box.conta(), 0);
}

QTEST_GUILESS_MAIN(TestRicalcolaMenu)
#include "tst_ricalcolamenu.moc"
