// The price cascade after a product change: recipes get a new cost and
// selling price per kilogram, base recipes pass theirs to their product,
// level after level; circles of base recipes end, left as they stand;
// failures show the plain box and stop.

#include "ArchivioProva.h"

#include "costing/Costi.h"
#include "services/Formato.h"

#include <QTest>

namespace {

QString t(qint64 id)
{
    return QString::number(id);
}

const QVM vecchi{{QStringLiteral("CostoKg"), 99}, {QStringLiteral("PrezzoV"), 99},
                 {QStringLiteral("CostoPorzione"), 99}, {QStringLiteral("KiloCalorie"), 999}};
const QVM prezzoVecchio{{QStringLiteral("Prezzo"), 10}, {QStringLiteral("PrezzoV"), 10}};

QVM con(QVM m, const QVM& altro)
{
    for (auto it = altro.cbegin(); it != altro.cend(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

QVM prezzo(double p)
{
    return {{QStringLiteral("Prezzo"), p}};
}

} // namespace

class TestAggiornaPrezzi : public QObject {
    Q_OBJECT
private slots:
    void nessunUtilizzatore();
    void ricarico_data();
    void ricarico();
    void dueLivelli();
    void ricettaCalcolataDueVolte();
    void ricetteCinqueEQuindici();
    void dueProdottiPerUnaBase();
    void moltiUtilizzatori();
    void senzaClassificazione();
    void primaClassificazione_data();
    void primaClassificazione();
    void circoli_data();
    void circoli();
    void fallisce_data();
    void fallisce();
    void salvataggioProdotto();
    void righeDiRicetteCancellate();
};

void TestAggiornaPrezzi::nessunUtilizzatore()
{
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(4));
    const qint64 y = a.prodotto(prezzo(4));
    const qint64 r = a.ricetta(vecchi, {{y, 1}});
    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(box.conta(), 0);
    QCOMPARE(a.campoRicetta("CostoKg", r), 99.0);
}

void TestAggiornaPrezzi::ricarico_data()
{
    QTest::addColumn<QVM>("ricetta");
    QTest::addColumn<double>("quantita");
    QTest::addColumn<QString>("maschera");
    QTest::addColumn<double>("costoKg");
    QTest::addColumn<double>("prezzoV");

    // 1 kg of X at 8.00.
    QTest::newRow("markup 25") << con(vecchi, {{"Ricarico", 25}}) << 1.0 << ".00" << 8.0 << 10.0;
    QTest::newRow("no markup") << vecchi << 1.0 << ".00" << 8.0 << 8.0;
    QTest::newRow("obtained weight") << con(vecchi, {{"PesoOttenuto", 500}}) << 1.0 << ".00" << 16.0
                                     << 16.0;
    QTest::newRow("three decimals: cost rounded to two first")
        << con(vecchi, {{"Ricarico", 10}, {"PesoOttenuto", 3000}}) << 1.0 << ".000" << 2.67 << 2.937;
    QTest::newRow("no decimals") << con(vecchi, {{"Ricarico", 10}, {"PesoOttenuto", 3000}}) << 1.0 << ""
                                 << 3.0 << 3.0;
}

void TestAggiornaPrezzi::ricarico()
{
    QFETCH(QVM, ricetta);
    QFETCH(double, quantita);
    QFETCH(QString, maschera);
    QFETCH(double, costoKg);
    QFETCH(double, prezzoV);

    ArchivioProva a;
    BoxRegistrati box(maschera);
    const qint64 x = a.prodotto(prezzo(8));
    const qint64 r = a.ricetta(ricetta, {{x, quantita}});
    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(a.campoRicetta("CostoKg", r), costoKg);
    QCOMPARE(a.campoRicetta("PrezzoV", r), prezzoV);
    // Only cost and selling price per kilogram are written.
    QCOMPARE(a.campoRicetta("CostoPorzione", r), 99.0);
    QCOMPARE(a.campoRicetta("KiloCalorie", r), 999.0);
}

void TestAggiornaPrezzi::dueLivelli()
{
    // X -> base B1 -> base B2 -> recipe R, each holding 1 kg of the one below
    // and 1 kg of a product at 2.00.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(6));
    const qint64 due = a.prodotto(prezzo(2));
    const auto [b1, p1] = a.ricettaBase(con(vecchi, {{"Ricarico", 50}}), {{x, 1}, {due, 1}}, prezzoVecchio);
    const auto [b2, p2] = a.ricettaBase(vecchi, {{p1, 1}, {due, 1}}, prezzoVecchio);
    const qint64 r = a.ricetta(con(vecchi, {{"Ricarico", 100}}), {{p2, 1}, {due, 1}});

    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(box.conta(), 0);
    // B1: (6 + 2) / 2 kg = 4.00; selling price 6.00 passed to its product.
    QCOMPARE(a.campoRicetta("CostoKg", b1), 4.0);
    QCOMPARE(a.campoRicetta("PrezzoV", b1), 6.0);
    QCOMPARE(a.campoProdotto("Prezzo", p1), 4.0);
    QCOMPARE(a.campoProdotto("PrezzoV", p1), 6.0);
    // B2 priced with B1's new price: (4 + 2) / 2 = 3.00.
    QCOMPARE(a.campoRicetta("CostoKg", b2), 3.0);
    QCOMPARE(a.campoRicetta("PrezzoV", b2), 3.0);
    QCOMPARE(a.campoProdotto("Prezzo", p2), 3.0);
    QCOMPARE(a.campoProdotto("PrezzoV", p2), 3.0);
    // R at the third level: (3 + 2) / 2 = 2.50, doubled.
    QCOMPARE(a.campoRicetta("CostoKg", r), 2.5);
    QCOMPARE(a.campoRicetta("PrezzoV", r), 5.0);
}

void TestAggiornaPrezzi::ricettaCalcolataDueVolte()
{
    // R holds both X and B's product: it is computed at the first level with
    // B's old price and again at the second with the new one, which stands.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(4));
    const qint64 r = a.ricetta(vecchi, {{x, 1}});
    const auto [b, pb] = a.ricettaBase(vecchi, {{x, 1}}, prezzoVecchio);
    a.ingrediente(r, pb, 1);

    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(a.campoProdotto("Prezzo", pb), 4.0);
    QCOMPARE(a.campoRicetta("CostoKg", b), 4.0);
    QCOMPARE(a.campoRicetta("CostoKg", r), 4.0);    // with the old price: 7.00
}

void TestAggiornaPrezzi::ricetteCinqueEQuindici()
{
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(4));
    a.ricetta(con(vecchi, {{"Id_Ricetta", 5}}), {{x, 1}});
    a.ricetta(con(vecchi, {{"Id_Ricetta", 15}}), {{x, 2}});
    a.ricetta(con(vecchi, {{"Id_Ricetta", 1}}), {{x, 1}});
    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(a.campoRicetta("CostoKg", 5), 4.0);
    QCOMPARE(a.campoRicetta("CostoKg", 15), 4.0);
    QCOMPARE(a.campoRicetta("CostoKg", 1), 4.0);
}

void TestAggiornaPrezzi::dueProdottiPerUnaBase()
{
    // Only the first product standing for B gets the new price, and only the
    // recipes holding that one follow.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(4));
    const auto [b, primo] = a.ricettaBase(vecchi, {{x, 1}}, prezzoVecchio);
    const qint64 secondo = a.prodottoDi(b, prezzoVecchio);
    const qint64 r1 = a.ricetta(vecchi, {{primo, 1}});
    const qint64 r2 = a.ricetta(vecchi, {{secondo, 1}});

    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(a.campoProdotto("Prezzo", primo), 4.0);
    QCOMPARE(a.campoProdotto("PrezzoV", primo), 4.0);
    QCOMPARE(a.campoProdotto("Prezzo", secondo), 10.0);
    QCOMPARE(a.campoProdotto("PrezzoV", secondo), 10.0);
    QCOMPARE(a.campoRicetta("CostoKg", r1), 4.0);
    QCOMPARE(a.campoRicetta("CostoKg", r2), 99.0);
}

void TestAggiornaPrezzi::moltiUtilizzatori()
{
    // More recipes at one level than one statement reads: every one of them
    // is computed, and so is every recipe above the base recipes among them.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(4));
    const qint64 due = a.prodotto(prezzo(2));
    QList<qint64> ricette, sopra;
    a.ws().BeginTrans();
    for (int i = 0; i < 450; ++i) {
        if (i % 90 == 0) {
            const auto [b, pb] = a.ricettaBase(vecchi, {{x, 1}, {due, 1}}, prezzoVecchio);
            ricette << b;
            sopra << a.ricetta(vecchi, {{pb, 1}, {due, 1}});
        } else {
            ricette << a.ricetta(vecchi, {{due, 1}, {x, double(i % 3 + 1)}});
        }
    }
    a.ws().CommitTrans();

    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(box.conta(), 0);
    for (int i = 0; i < ricette.size(); ++i) {
        const double atteso = i % 90 == 0 ? 3.0 : (2 + 4.0 * (i % 3 + 1)) / (1 + i % 3 + 1);
        QCOMPARE(a.campoRicetta("CostoKg", ricette[i]), vb::Round(atteso, 2));
    }
    for (qint64 r : sopra)
        QCOMPARE(a.campoRicetta("CostoKg", r), 2.5);
}

void TestAggiornaPrezzi::senzaClassificazione()
{
    // A base-course recipe without its classification row is passed over,
    // and so are the recipes above it.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(4));
    const qint64 b = a.ricetta(vecchi, {{x, 1}}, QVariant());
    const qint64 pb = a.prodottoDi(b, prezzoVecchio);
    const qint64 r = a.ricetta(vecchi, {{pb, 1}});
    const qint64 altra = a.ricetta(vecchi, {{x, 1}});

    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(a.campoRicetta("CostoKg", b), 99.0);
    QCOMPARE(a.campoProdotto("Prezzo", pb), 10.0);
    QCOMPARE(a.campoRicetta("CostoKg", r), 99.0);
    QCOMPARE(a.campoRicetta("CostoKg", altra), 4.0);
}

void TestAggiornaPrezzi::primaClassificazione_data()
{
    QTest::addColumn<int>("altre");          // other recipes holding the product
    QTest::addColumn<bool>("primaBase");     // the first classification is the base course
    // A few recipes are read by their keys; hundreds by a walk over the
    // tables, where the first classification must still be the first by id.
    for (const int altre : {0, 400})
        for (const bool primaBase : {true, false})
            QTest::addRow("%d others, first %s", altre, primaBase ? "base" : "other")
                << altre << primaBase;
}

void TestAggiornaPrezzi::primaClassificazione()
{
    // B (4.00 and 2.00, 1 kg each) has two classifications: only the first
    // by its id tells whether it is a base recipe passing 3.00 to its
    // product.
    QFETCH(int, altre);
    QFETCH(bool, primaBase);
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(4));
    const qint64 due = a.prodotto(prezzo(2));
    a.ws().BeginTrans();
    const qint64 b = a.ricetta(vecchi, {{x, 1}, {due, 1}}, primaBase ? QStringLiteral("200") : QStringLiteral("010"));
    a.inserisci(QStringLiteral("Classificazioni"),
                {{QStringLiteral("Id_Ricetta"), b}, {QStringLiteral("Id_Portata"), primaBase ? QStringLiteral("010")
                                                                                             : QStringLiteral("200")}});
    const qint64 pb = a.prodottoDi(b, prezzoVecchio);
    const qint64 r = a.ricetta(vecchi, {{pb, 1}, {due, 1}});
    QList<qint64> altri;
    for (int i = 0; i < altre; ++i)
        altri << a.ricetta(vecchi, {{x, 1}});
    a.ws().CommitTrans();

    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(box.conta(), 0);
    QCOMPARE(a.campoRicetta("CostoKg", b), 3.0);
    QCOMPARE(a.campoProdotto("Prezzo", pb), primaBase ? 3.0 : 10.0);
    QCOMPARE(a.campoRicetta("CostoKg", r), primaBase ? 2.5 : 99.0);
    for (qint64 o : std::as_const(altri))
        QCOMPARE(a.campoRicetta("CostoKg", o), 4.0);
}

void TestAggiornaPrezzi::circoli_data()
{
    QTest::addColumn<int>("lunghezza");      // recipes on the circle

    // Each base recipe Bi holds 1 kg of B(i-1)'s product (the last one's for
    // B1) at its old price 10.00, and 1 kg of another product; B1's other
    // product is X at 4.00, the others' a product at 2.00. R holds the last
    // recipe's product and 1 kg at 2.00, R2 the same and 1 kg of X.
    // Computed from one another's stored prices the recipes of a circle
    // would change at every run: they keep their figures, so no price R
    // holds changes and R keeps its own; R2 is priced from the last one's
    // stored price, (10 + 2 + 4) / 3 = 5.33.
    QTest::newRow("recipe holding its own product") << 1;
    QTest::newRow("two recipes") << 2;
    QTest::newRow("three recipes") << 3;
}

void TestAggiornaPrezzi::circoli()
{
    QFETCH(int, lunghezza);

    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(4));
    const qint64 due = a.prodotto(prezzo(2));
    QList<qint64> ricette, prodotti;
    for (int i = 0; i < lunghezza; ++i) {
        const auto [b, pb] = a.ricettaBase(vecchi, {{i == 0 ? x : due, 1}}, prezzoVecchio);
        ricette << b;
        prodotti << pb;
    }
    for (int i = 0; i < lunghezza; ++i)
        a.ingrediente(ricette[i], prodotti[(i + lunghezza - 1) % lunghezza], 1);
    const qint64 r = a.ricetta(vecchi, {{prodotti.last(), 1}, {due, 1}});
    const qint64 r2 = a.ricetta(vecchi, {{prodotti.last(), 1}, {due, 1}, {x, 1}});

    for (int volta = 0; volta < 2; ++volta) {
        QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
        QCOMPARE(box.conta(), 0);
        for (int i = 0; i < lunghezza; ++i) {
            QCOMPARE(a.campoRicetta("CostoKg", ricette[i]), 99.0);
            QCOMPARE(a.campoProdotto("Prezzo", prodotti[i]), 10.0);
        }
        QCOMPARE(a.campoRicetta("CostoKg", r), 99.0);
        QCOMPARE(a.campoRicetta("CostoKg", r2), 5.33);
    }
}

void TestAggiornaPrezzi::fallisce_data()
{
    QTest::addColumn<QVM>("guasto");        // the product R also holds
    QTest::addColumn<QString>("testo");

    QTest::newRow("empty price") << QVM{} << "13 Type mismatch";
}

void TestAggiornaPrezzi::fallisce()
{
    // X -> B -> R, R also holding a faulty product; S follows R at the same
    // level. B stays updated, R and S keep their values, the result is false.
    QFETCH(QVM, guasto);
    QFETCH(QString, testo);

    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(4));
    const auto [b, pb] = a.ricettaBase(vecchi, {{x, 1}}, prezzoVecchio);
    const qint64 r = a.ricetta(vecchi, {{pb, 1}, {a.prodotto(guasto), 1}});
    const qint64 s = a.ricetta(vecchi, {{pb, 1}});

    QVERIFY(!AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(box.conta(), 1);
    QCOMPARE(box.testo(), testo);
    QCOMPARE(box.stile(), 0);
    QCOMPARE(box.box().first().titolo, G().TitoloApplicazione);
    QCOMPARE(a.campoRicetta("CostoKg", b), 4.0);
    QCOMPARE(a.campoProdotto("Prezzo", pb), 4.0);
    QCOMPARE(a.campoRicetta("CostoKg", r), 99.0);
    QCOMPARE(a.campoRicetta("CostoKg", s), 99.0);
}

void TestAggiornaPrezzi::salvataggioProdotto()
{
    // The three procedures in the order of a product save: cost per portion
    // and nutrition come from the second, cost and selling price per
    // kilogram from the third.
    ArchivioProva a;
    BoxRegistrati box(QStringLiteral(".000"));
    const qint64 x = a.prodotto({{"Prezzo", 3}, {"KiloCalorie", 90}});
    // 1 kg for 3 portions, a portion weight of 300 g: the portion costed is
    // the 300 g the recipe holds, as the recipe window costs it (0.900), and
    // the second and third agree on 3.00 a kilogram (the computed portion
    // of 334 g, 1.002 over 300 g, once gave 3.34).
    const qint64 r = a.ricetta(con(vecchi, {{"Porzioni", 3}, {"PesoPorzione", 300}, {"Ricarico", 10}}),
                               {{x, 1}});
    // A base recipe of 3 kg costing 3.551 a kilogram: the first procedure
    // stores it with the currency's three decimals, the third rounds the
    // cost to two decimals first.
    const qint64 y = a.prodotto(prezzo(7.653));
    const auto [b, pb] = a.ricettaBase(con(vecchi, {{"PesoOttenuto", 3000}}), {{x, 1}, {y, 1}},
                                       prezzoVecchio);

    AggiornaRicetteBase(t(x), a.db());
    QCOMPARE(a.campoRicetta("CostoKg", b), 3.551);
    QCOMPARE(a.campoProdotto("Prezzo", pb), 3.551);
    RicalcolaRicetteProdotto(t(x), a.db());
    QCOMPARE(a.campoRicetta("CostoKg", r), 3.0);
    QCOMPARE(a.campoRicetta("PrezzoV", r), 3.3);
    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(box.conta(), 0);

    QCOMPARE(a.campoRicetta("CostoPorzione", r), 0.9);
    QCOMPARE(a.campoRicetta("KiloCalorie", r), 300.0);
    QCOMPARE(a.campoRicetta("CostoKg", r), 3.0);
    QCOMPARE(a.campoRicetta("PrezzoV", r), 3.3);
    QCOMPARE(a.campoRicetta("CostoKg", b), 3.55);
    QCOMPARE(a.campoProdotto("Prezzo", pb), 3.55);
}

void TestAggiornaPrezzi::righeDiRicetteCancellate()
{
    // Ingredient rows left behind by deleted recipes, one of them a base
    // recipe whose product R holds, are passed over: R keeps its values, S
    // (holding X) is computed, the cascade ends well.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto(prezzo(4));
    const qint64 sola = a.ricetta(vecchi, {{x, 1}});
    const auto [b, pb] = a.ricettaBase(vecchi, {{x, 1}}, prezzoVecchio);
    const qint64 r = a.ricetta(vecchi, {{pb, 1}});
    const qint64 s = a.ricetta(vecchi, {{x, 2}});
    for (qint64 cancellata : {sola, b})
        a.db().Execute(QStringLiteral("DELETE FROM Ricette WHERE Id_Ricetta = ?"), QVariantList{cancellata});

    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(box.conta(), 0);
    QCOMPARE(a.campoRicetta("CostoKg", s), 4.0);
    QCOMPARE(a.campoRicetta("CostoKg", r), 99.0);
    QCOMPARE(a.campoProdotto("Prezzo", pb), 10.0);

    // Only such rows: nothing to compute.
    a.db().Execute(QStringLiteral("DELETE FROM Ricette WHERE Id_Ricetta = ?"), QVariantList{s});
    a.db().Execute(QStringLiteral("UPDATE Ricette SET CostoKg = 99"));
    QVERIFY(AggiornaPrezziRicette(t(x), a.db()));
    QCOMPARE(a.campoRicetta("CostoKg", r), 99.0);
    QCOMPARE(box.conta(), 0);
}

QTEST_GUILESS_MAIN(TestAggiornaPrezzi)
#include "tst_aggiornaprezzi.moc"
