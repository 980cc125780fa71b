// The first two recalculations after a product change: the base recipes
// holding the product (cost per kilogram, nutrition, base product price),
// then the other recipes holding it directly or through one base recipe
// (cost per portion and kilogram, selling price, nutrition), with their
// failure boxes.

#include "ArchivioProva.h"

#include "costing/Costi.h"
#include "costing/RicalcoloFermato.h"
#include "services/Messaggi.h"

#include <QTest>

namespace {

QString t(qint64 id)
{
    return QString::number(id);
}

// The ingredient rows of a recipe from product maps carrying "Quantita"; the
// first row's product is the one that changed.
QList<ArchivioProva::Riga> crea(ArchivioProva& a, QList<QVM> righe, qint64* primo)
{
    QList<ArchivioProva::Riga> out;
    for (QVM& r : righe) {
        const QVariant q = r.take(QStringLiteral("Quantita"));
        out.append({a.prodotto(r), q});
    }
    *primo = out.isEmpty() ? 0 : out.first().prodotto;
    return out;
}

QVM riga(const QVariant& quantita, const QVariant& prezzo, const QVM& altro = {})
{
    QVM r = altro;
    r.insert(QStringLiteral("Quantita"), quantita);
    r.insert(QStringLiteral("Prezzo"), prezzo);
    return r;
}

const QVM vecchi{{QStringLiteral("CostoKg"), 99}, {QStringLiteral("KiloCalorie"), 999},
                 {QStringLiteral("CostoPorzione"), 99}, {QStringLiteral("PrezzoV"), 99}};

QVM con(QVM m, const QVM& altro)
{
    for (auto it = altro.cbegin(); it != altro.cend(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// The critical box of a failure: "Type mismatch" (13), the one the
// recalculations still meet (an empty price or quantity).
QString boxErrore(const char* luogo, int errore)
{
    return TestoErroreCritico(QLatin1String(luogo), errore, QStringLiteral("Type mismatch"));
}

class ScartoAttivo {
public:
    explicit ScartoAttivo(bool on) { G().Impostazioni.UsaScarto = on ? -1 : 0; }
    ~ScartoAttivo() { G().Impostazioni.UsaScarto = 0; }
};

} // namespace

class TestAggiornaRicette : public QObject {
    Q_OBJECT
private slots:
    void ricettaBase_data();
    void ricettaBase();
    void ricettaBaseNonToccate();
    void ingredienteBase_data();
    void ingredienteBase();
    void ricettaBaseFallisceEFerma();

    void ricetta_data();
    void ricetta();
    void ricettaTramiteBase();
    void ricettaFallisce();
    void ricettaScrittaPoiUsata();
    void scartoConBaseSenzaPeso();

    void nutrientiAllaMeta_data();
    void nutrientiAllaMeta();
};

// ---- base recipes ---------------------------------------------------------

void TestAggiornaRicette::ricettaBase_data()
{
    QTest::addColumn<QVM>("ricetta");
    QTest::addColumn<QList<QVM>>("righe");
    QTest::addColumn<bool>("usaScarto");
    QTest::addColumn<double>("costoKg");
    QTest::addColumn<QVariant>("kcal");     // Null: no ingredient gives it
    QTest::addColumn<int>("errore");      // 0, or the error number in the box "#034"

    const QVM kcal100{{QStringLiteral("KiloCalorie"), 100}, {QStringLiteral("PercScarto"), 20}};
    QTest::newRow("obtained weight 500 g")
        << con(vecchi, {{"PesoOttenuto", 500}, {"Porzioni", 4}})
        << QList<QVM>{riga(0.3, 10, kcal100), riga(0.5, 2)} << false << 8.0 << QVariant(75.0) << 0;
    QTest::newRow("no obtained weight")
        << con(vecchi, {{"Porzioni", 4}})
        << QList<QVM>{riga(0.3, 10, kcal100), riga(0.1, 10)} << false << 10.0 << QVariant(75.0) << 0;
    QTest::newRow("waste counts in nutrition only")
        << con(vecchi, {{"Porzioni", 4}})
        << QList<QVM>{riga(0.3, 10, kcal100), riga(0.1, 10)} << true << 10.0 << QVariant(60.0) << 0;
    QTest::newRow("portions empty: one portion, half rounds up")
        << con(vecchi, {{"PesoOttenuto", 500}})
        << QList<QVM>{riga(0.0375, 10, {{"KiloCalorie", 100}}), riga(0.4625, 10)} << false << 10.0
        << QVariant(38.0) << 0;
    QTest::newRow("pieces without reference weight, obtained weight set")
        << con(vecchi, {{"PesoOttenuto", 200}})
        << QList<QVM>{riga(3, 1.8, {{"Id_UnitaMisura", "020"}})} << false << 27.0 << QVariant() << 0;
    // Rows that weigh nothing and no final weight (a 0 is none): their total
    // cost a kilogram.
    QTest::newRow("pieces without reference weight, no obtained weight")
        << vecchi << QList<QVM>{riga(3, 1.8, {{"Id_UnitaMisura", "020"}})} << false << 5.4 << QVariant() << 0;
    QTest::newRow("pieces without reference weight, obtained weight 0")
        << con(vecchi, {{"PesoOttenuto", 0}}) << QList<QVM>{riga(3, 1.8, {{"Id_UnitaMisura", "020"}})} << false
        << 5.4 << QVariant() << 0;
    QTest::newRow("pieces through contained quantity")
        << con(vecchi, {{"PesoOttenuto", 600}})
        << QList<QVM>{riga(10, 1.8, {{"Id_UnitaMisura", "020"}, {"QtaContenuta", 0.36},
                                     {"PesoRiferimento", 0.06}})}
        << false << 5.0 << QVariant() << 0;
    QTest::newRow("empty price") << vecchi << QList<QVM>{riga(0.5, 2), riga(0.5, {})} << false << 0.0
                                 << QVariant() << 13;
    // A purchase unit holding nothing prices no row, a row without quantity
    // weighs and costs nothing: the base recipe is not costed as if the
    // product were free, the cook is told in words (-1) and every figure
    // stays.
    QTest::newRow("empty quantity") << vecchi << QList<QVM>{riga(0.5, 2), riga({}, 3)} << false << 0.0
                                    << QVariant() << -1;
    QTest::newRow("contained quantity 0")
        << vecchi << QList<QVM>{riga(0.5, 2, {{"QtaContenuta", 0}}), riga(0.5, 4)} << false << 0.0 << QVariant() << -1;
    QTest::newRow("contained quantity 0 of a row without price")
        << vecchi << QList<QVM>{riga(0.5, {}, {{"QtaContenuta", 0}}), riga(0.5, 4)} << false << 0.0 << QVariant()
        << 13;
    QTest::newRow("pieces without contained quantity cost their price a piece")
        << con(vecchi, {{"PesoOttenuto", 600}})
        << QList<QVM>{riga(10, 0.25, {{"Id_UnitaMisura", "020"}, {"PesoRiferimento", 0.06}})}
        << false << 4.17 << QVariant() << 0;
}

void TestAggiornaRicette::ricettaBase()
{
    QFETCH(QVM, ricetta);
    QFETCH(QList<QVM>, righe);
    QFETCH(bool, usaScarto);
    QFETCH(double, costoKg);
    QFETCH(QVariant, kcal);
    QFETCH(int, errore);

    ArchivioProva a;
    BoxRegistrati box;
    ScartoAttivo scarto(usaScarto);
    qint64 cambiato = 0;
    const auto [r, pb] = a.ricettaBase(ricetta, crea(a, righe, &cambiato),
                                       {{QStringLiteral("Prezzo"), 99}});
    const qint64 pb2 = a.prodottoDi(r, {{QStringLiteral("Prezzo"), 99}});

    AggiornaRicetteBase(t(cambiato), a.db());

    if (errore) {
        QCOMPARE(box.conta(), 1);
        QCOMPARE(box.stile(), errore < 0 ? 48 : 16);
        if (errore > 0)
            QCOMPARE(box.testo(), boxErrore("#034", errore));
        QCOMPARE(a.campoRicetta("CostoKg", r), 99.0);
        QCOMPARE(a.campoProdotto("Prezzo", pb), 99.0);
        return;
    }
    QCOMPARE(box.conta(), 0);
    QCOMPARE(a.campoRicetta("CostoKg", r), costoKg);
    // A nutrient no ingredient gives is stored Null, not 0.
    const QVariant scritte = a.valore(QStringLiteral("Ricette"), QStringLiteral("KiloCalorie"), r);
    QCOMPARE(scritte.isNull(), kcal.isNull());
    if (!kcal.isNull())
        QCOMPARE(scritte.toDouble(), kcal.toDouble());
    // Every product standing for the recipe gets its cost as price.
    QCOMPARE(a.campoProdotto("Prezzo", pb), costoKg);
    QCOMPARE(a.campoProdotto("Prezzo", pb2), costoKg);
    // Nothing else of the recipe changes here.
    QCOMPARE(a.campoRicetta("CostoPorzione", r), 99.0);
    QCOMPARE(a.campoRicetta("PrezzoV", r), 99.0);
}

void TestAggiornaRicette::ricettaBaseNonToccate()
{
    // Only base recipes holding the product directly are computed: not an
    // ordinary recipe, not a base recipe without it, not one holding it
    // only through another base recipe.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto({{QStringLiteral("Prezzo"), 4}});
    const qint64 y = a.prodotto({{QStringLiteral("Prezzo"), 6}});
    const qint64 normale = a.ricetta(vecchi, {{x, 1}});
    const auto [senza, pSenza] = a.ricettaBase(vecchi, {{y, 1}}, {{QStringLiteral("Prezzo"), 99}});
    const auto [interna, pInterna] = a.ricettaBase(vecchi, {{x, 1}}, {{QStringLiteral("Prezzo"), 99}});
    const auto [esterna, pEsterna] = a.ricettaBase(vecchi, {{pInterna, 1}}, {{QStringLiteral("Prezzo"), 99}});

    AggiornaRicetteBase(t(y + 100), a.db());   // a product nobody uses
    QCOMPARE(a.campoRicetta("CostoKg", senza), 99.0);

    AggiornaRicetteBase(t(x), a.db());
    QCOMPARE(box.conta(), 0);
    QCOMPARE(a.campoRicetta("CostoKg", interna), 4.0);
    QCOMPARE(a.campoProdotto("Prezzo", pInterna), 4.0);
    QCOMPARE(a.campoRicetta("CostoKg", normale), 99.0);
    QCOMPARE(a.campoRicetta("CostoKg", senza), 99.0);
    QCOMPARE(a.campoProdotto("Prezzo", pSenza), 99.0);
    QCOMPARE(a.campoRicetta("CostoKg", esterna), 99.0);
    QCOMPARE(a.campoProdotto("Prezzo", pEsterna), 99.0);
}

void TestAggiornaRicette::ingredienteBase_data()
{
    // A base recipe B holding the changed product and the product of another
    // base recipe I (1 kg of it); I stores 50 kcal a portion.
    QTest::addColumn<QVM>("interna");        // I's weights
    QTest::addColumn<bool>("cancellata");    // I deleted after its product was made
    QTest::addColumn<double>("kcal");        // B's kcal per portion

    QTest::newRow("obtained weight") << QVM{{"PesoOttenuto", 500}, {"QtaImpiegata", 800}} << false
                                     << 100.0;
    QTest::newRow("used quantity stands in") << QVM{{"QtaImpiegata", 250}} << false << 200.0;
    QTest::newRow("base recipe gone") << QVM{{"PesoOttenuto", 500}} << true << 0.0;
    // A final weight of 0 is none: the rows' weight stands in; without one
    // the base recipe adds no nutrition, and nothing fails.
    QTest::newRow("obtained weight 0, used quantity") << QVM{{"PesoOttenuto", 0}, {"QtaImpiegata", 250}} << false
                                                      << 200.0;
    QTest::newRow("obtained weight 0") << QVM{{"PesoOttenuto", 0}} << false << 0.0;
    QTest::newRow("no weight at all") << QVM{} << false << 0.0;
}

void TestAggiornaRicette::ingredienteBase()
{
    QFETCH(QVM, interna);
    QFETCH(bool, cancellata);
    QFETCH(double, kcal);

    ArchivioProva a;
    BoxRegistrati box;
    const auto [i, pi] = a.ricettaBase(con(interna, {{"KiloCalorie", 50}}), {},
                                       {{QStringLiteral("Prezzo"), 3}});
    if (cancellata)
        a.db().Execute(QStringLiteral("DELETE FROM Ricette WHERE Id_Ricetta = ?"), QVariantList{i});
    const qint64 x = a.prodotto({{QStringLiteral("Prezzo"), 5}, {QStringLiteral("KiloCalorie"), 0}});
    const auto [b, pb] = a.ricettaBase(con(vecchi, {{"Porzioni", 1}}), {{x, 1}, {pi, 1}});

    AggiornaRicetteBase(t(x), a.db());

    QCOMPARE(box.conta(), 0);
    QCOMPARE(a.campoRicetta("KiloCalorie", b), kcal);
    // Its cost and weight count whatever its nutrition does.
    QCOMPARE(a.campoRicetta("CostoKg", b), 4.0);
    QCOMPARE(a.campoProdotto("Prezzo", pb), 4.0);
}

void TestAggiornaRicette::ricettaBaseFallisceEFerma()
{
    // The first base recipe fails; what follows keeps its old values.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto({{QStringLiteral("Prezzo"), 4}});
    const qint64 senzaPrezzo = a.prodotto({});
    const auto [b1, p1] = a.ricettaBase(vecchi, {{x, 1}, {senzaPrezzo, 1}});
    const auto [b2, p2] = a.ricettaBase(vecchi, {{x, 1}}, {{QStringLiteral("Prezzo"), 99}});
    Q_UNUSED(p1)

    AggiornaRicetteBase(t(x), a.db());
    QCOMPARE(box.conta(), 1);
    QCOMPARE(box.testo(), boxErrore("#034", 13));
    QCOMPARE(a.campoRicetta("CostoKg", b1), 99.0);
    QCOMPARE(a.campoRicetta("CostoKg", b2), 99.0);
    QCOMPARE(a.campoProdotto("Prezzo", p2), 99.0);
}

// The waste option changed: the recalculation for every product with a
// waste runs through a base recipe stored with a final weight of 0 and no
// rows' weight (another tool's) without a refusal; the base recipe costs its
// rows, and the dish using it has no nutrition from it.
void TestAggiornaRicette::scartoConBaseSenzaPeso()
{
    ArchivioProva a;
    BoxRegistrati box;
    ScartoAttivo scarto(true);
    const qint64 x = a.prodotto({{QStringLiteral("Prezzo"), 6}, {QStringLiteral("KiloCalorie"), 200},
                                 {QStringLiteral("PercScarto"), 10}});
    const auto [z, pz] = a.ricettaBase(con(vecchi, {{"PesoOttenuto", 0}, {"Porzioni", 1}}), {{x, 0.015}});
    const qint64 piatto = a.ricetta(con(vecchi, {{"Porzioni", 1}, {"PesoPorzione", 100}}), {{pz, 0.1}});
    bool rifiutato = false;
    try {
        RicalcolaPerScarto(a.db());
    } catch (const std::exception&) {
        rifiutato = true;
    }
    QVERIFY(!rifiutato);
    QCOMPARE(box.conta(), 0);
    // 15 g at 6,00 a kilogram, 90 % of its 30 kcal
    QCOMPARE(a.campoRicetta("CostoKg", z), 6.0);
    QCOMPARE(a.campoProdotto("Prezzo", pz), 6.0);
    QCOMPARE(a.campoRicetta("KiloCalorie", z), 27.0);
    QCOMPARE(a.campoRicetta("CostoPorzione", piatto), 0.6);
    QVERIFY(a.valore(QStringLiteral("Ricette"), QStringLiteral("KiloCalorie"), piatto).isNull());
}

// ---- other recipes --------------------------------------------------------

void TestAggiornaRicette::ricetta_data()
{
    QTest::addColumn<QVM>("ricetta");
    QTest::addColumn<bool>("usaScarto");
    QTest::addColumn<double>("costoPorzione");
    QTest::addColumn<double>("costoKg");
    QTest::addColumn<double>("prezzoV");
    QTest::addColumn<double>("kcal");

    // 0.3 kg of a product at 8.00 a kilogram, 100 kcal per 100 g, 10 % waste:
    // one portion of 300 g costing 2.40.
    const QVM piatto = con(vecchi, {{"Porzioni", 1}, {"PesoPorzione", 300}, {"Ricarico", 50}});
    QTest::newRow("with markup") << piatto << false << 2.4 << 8.0 << 12.0 << 300.0;
    QTest::newRow("waste reduces nutrition only") << piatto << true << 2.4 << 8.0 << 12.0 << 270.0;
    QTest::newRow("no markup keeps the selling price")
        << con(piatto, {{"Ricarico", QVariant()}}) << false << 2.4 << 8.0 << 99.0 << 300.0;
    QTest::newRow("no portion weight keeps cost and price per kilogram")
        << con(piatto, {{"PesoPorzione", QVariant()}}) << false << 2.4 << 99.0 << 99.0 << 300.0;
    // A portion weight the recipe holds is the portion costed, as the recipe
    // window costs it: 200 g of a recipe at 8.00 a kilogram cost 1.60, and
    // the kilogram stays 8.00 (the 300 g computed portion's 2.40 over 200 g
    // stored a kilogram at 12.00).
    QTest::newRow("portion weight differs from the computed portion")
        << con(piatto, {{"PesoPorzione", 200}}) << false << 1.6 << 8.0 << 12.0 << 300.0;
    QTest::newRow("two portions") << con(piatto, {{"Porzioni", 2}, {"PesoPorzione", 150}}) << false
                                  << 1.2 << 8.0 << 12.0 << 150.0;
}

void TestAggiornaRicette::ricetta()
{
    QFETCH(QVM, ricetta);
    QFETCH(bool, usaScarto);
    QFETCH(double, costoPorzione);
    QFETCH(double, costoKg);
    QFETCH(double, prezzoV);
    QFETCH(double, kcal);

    ArchivioProva a;
    BoxRegistrati box;
    ScartoAttivo scarto(usaScarto);
    const qint64 x = a.prodotto({{QStringLiteral("Prezzo"), 8}, {QStringLiteral("KiloCalorie"), 100},
                                 {QStringLiteral("PercScarto"), 10}});
    const qint64 r = a.ricetta(ricetta, {{x, 0.3}});
    // A base recipe holding the product is not this procedure's.
    const auto [b, pb] = a.ricettaBase(vecchi, {{x, 1}});
    Q_UNUSED(pb)

    RicalcolaRicetteProdotto(t(x), a.db());

    QCOMPARE(box.conta(), 0);
    QCOMPARE(a.campoRicetta("CostoPorzione", r), costoPorzione);
    QCOMPARE(a.campoRicetta("CostoKg", r), costoKg);
    QCOMPARE(a.campoRicetta("PrezzoV", r), prezzoV);
    QCOMPARE(a.campoRicetta("KiloCalorie", r), kcal);
    QCOMPARE(a.campoRicetta("CostoKg", b), 99.0);
    QCOMPARE(a.campoRicetta("KiloCalorie", b), 999.0);
}

void TestAggiornaRicette::ricettaTramiteBase()
{
    // X is in base recipe B; R holds B's product; S holds the product of a
    // base recipe C that holds B's product (two levels away); T holds the
    // product of a base recipe Z weighing 0.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto({{QStringLiteral("Prezzo"), 6}, {QStringLiteral("KiloCalorie"), 200}});
    const auto [b, pb] = a.ricettaBase({{"PesoOttenuto", 500}, {"Porzioni", 2}}, {{x, 0.5}},
                                       {{QStringLiteral("Prezzo"), 5}});
    const qint64 r = a.ricetta(con(vecchi, {{"Porzioni", 1}, {"PesoPorzione", 250}}), {{pb, 0.25}});
    const auto [c, pc] = a.ricettaBase(vecchi, {{pb, 1}});
    const qint64 s = a.ricetta(con(vecchi, {{"Porzioni", 1}, {"PesoPorzione", 100}}), {{pc, 0.1}});
    const auto [z, pz] = a.ricettaBase({{"PesoOttenuto", 0}}, {{x, 0.015}});
    const qint64 tz = a.ricetta(con(vecchi, {{"Porzioni", 1}, {"PesoPorzione", 100}}),
                                {{pz, 0.1}});
    Q_UNUSED(c)

    // The base recipes first, as a product save runs them.
    AggiornaRicetteBase(t(x), a.db());
    QCOMPARE(a.campoProdotto("Prezzo", pb), 6.0);
    QCOMPARE(a.campoRicetta("KiloCalorie", b), 500.0);
    RicalcolaRicetteProdotto(t(x), a.db());

    QCOMPARE(box.conta(), 0);
    // R: 250 g of B's product at its new price 6.00; nutrition 500 kcal a
    // portion of B, B weighing 500 g: 250 kcal.
    QCOMPARE(a.campoRicetta("CostoPorzione", r), 1.5);
    QCOMPARE(a.campoRicetta("CostoKg", r), 6.0);
    QCOMPARE(a.campoRicetta("KiloCalorie", r), 250.0);
    // Z stores 30 kcal (15 g of X) and weighs 0: it adds no nutrition to
    // T, whose nutrients stay unknown, without failing; T's cost follows.
    QCOMPARE(a.campoRicetta("KiloCalorie", z), 30.0);
    QVERIFY(a.valore(QStringLiteral("Ricette"), QStringLiteral("KiloCalorie"), tz).isNull());
    QCOMPARE(a.campoRicetta("CostoPorzione", tz), 0.6);
    // Two base recipes away: not reached.
    QCOMPARE(a.campoRicetta("CostoPorzione", s), 99.0);
    QCOMPARE(a.campoRicetta("KiloCalorie", s), 999.0);
}

void TestAggiornaRicette::ricettaFallisce()
{
    // An empty quantity ends the procedure in words naming the recipe and
    // the row's product; the direct pass never runs when the pass through
    // base recipes failed.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto({{QStringLiteral("Prezzo"), 6}});
    const qint64 y = a.prodotto({{QStringLiteral("Prezzo"), 2}});
    const auto [b, pb] = a.ricettaBase({{"PesoOttenuto", 1000}}, {{x, 1}}, {{"Prezzo", 6}});
    Q_UNUSED(b)
    const qint64 r = a.ricetta(con(vecchi, {{"Porzioni", 1}, {"PesoPorzione", 100}}),
                               {{pb, 0.1}, {y, QVariant()}});
    const qint64 diretta = a.ricetta(con(vecchi, {{"Porzioni", 1}, {"PesoPorzione", 100}}), {{x, 0.1}});

    RicalcolaRicetteProdotto(t(x), a.db());

    QCOMPARE(box.conta(), 1);
    QCOMPARE(box.stile(), 48);
    QCOMPARE(box.testo(),
             costing::RicalcoloFermato::SenzaQuantita(QStringLiteral("Ricetta"), QStringLiteral("Prodotto")).testoBox());
    QCOMPARE(a.campoRicetta("CostoPorzione", r), 99.0);
    QCOMPARE(a.campoRicetta("CostoPorzione", diretta), 99.0);

    // Without the faulty recipe both passes run.
    a.db().Execute(QStringLiteral("DELETE FROM Ingredienti WHERE Id_Prodotto = ?"), QVariantList{y});
    RicalcolaRicetteProdotto(t(x), a.db());
    QCOMPARE(box.conta(), 1);
    QCOMPARE(a.campoRicetta("CostoPorzione", r), 0.6);
    QCOMPARE(a.campoRicetta("CostoPorzione", diretta), 0.6);
}

void TestAggiornaRicette::ricettaScrittaPoiUsata()
{
    // R1 is no base recipe but a product still stands for it (its course was
    // changed); R2, later in the same list, holds that product: its
    // nutrition takes the values just written on R1, not those R1 had.
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto({{QStringLiteral("Prezzo"), 1}, {QStringLiteral("KiloCalorie"), 100}});
    const qint64 r1 = a.ricetta({{"Porzioni", 1}, {"PesoOttenuto", 1000}, {"KiloCalorie", 0}}, {{x, 1}});
    const qint64 p1 = a.prodottoDi(r1, {{QStringLiteral("Prezzo"), 1}});
    const qint64 r2 = a.ricetta({{"Porzioni", 1}}, {{x, 0.1}, {p1, 0.5}});

    RicalcolaRicetteProdotto(t(x), a.db());

    QCOMPARE(box.conta(), 0);
    QCOMPARE(a.campoRicetta("KiloCalorie", r1), 1000.0);
    // 100 g of X (100 kcal) and 500 g of R1's 1000 kcal a kilogram.
    QCOMPARE(a.campoRicetta("KiloCalorie", r2), 600.0);
}

// ---- halves of the nutrition values per portion ---------------------------

void TestAggiornaRicette::nutrientiAllaMeta_data()
{
    QTest::addColumn<double>("kcal100");    // of the product, per 100 g
    QTest::addColumn<double>("quantita");   // kilograms in the recipe
    QTest::addColumn<QVariant>("porzioni");
    QTest::addColumn<double>("atteso");     // kcal stored for a portion

    // 250 x 64.6 / 100 is 161.49999999999997 as a double: the 161.5 it reads.
    QTest::newRow("64.6 kcal, 250 g") << 64.6 << 0.25 << QVariant(1) << 162.0;
    QTest::newRow("the same over two portions") << 129.2 << 0.25 << QVariant(2) << 162.0;
    QTest::newRow("a half exact in binary") << 160.5 << 0.1 << QVariant(1) << 161.0;
    QTest::newRow("a true 161.4999 stays below") << 161.4999 << 0.1 << QVariant(1) << 161.0;
    QTest::newRow("just above a half") << 161.5001 << 0.1 << QVariant(1) << 162.0;
    QTest::newRow("portions empty count one") << 64.6 << 0.25 << QVariant() << 162.0;
    // Porzioni counted as a whole number, half to even on the digits read.
    QTest::newRow("portions 2.5 count 2") << 400.0 << 0.1 << QVariant(2.5) << 200.0;
    QTest::newRow("portions 3.4999999999999996 count 4")
        << 400.0 << 0.1 << QVariant(3.4999999999999996) << 100.0;
}

void TestAggiornaRicette::nutrientiAllaMeta()
{
    QFETCH(double, kcal100);
    QFETCH(double, quantita);
    QFETCH(QVariant, porzioni);
    QFETCH(double, atteso);

    ArchivioProva a;
    BoxRegistrati box;
    const qint64 x = a.prodotto({{QStringLiteral("Prezzo"), 4}, {QStringLiteral("KiloCalorie"), kcal100}});
    // A banquet portion of half the portion weight reads back half the value.
    const QVM pesi{{"Porzioni", porzioni}, {"PesoPorzione", 100}, {"PesoBanchetto", 50}};
    const auto [b, pb] = a.ricettaBase(con(vecchi, pesi), {{x, quantita}});
    Q_UNUSED(pb)
    const qint64 r = a.ricetta(con(vecchi, pesi), {{x, quantita}});

    AggiornaRicetteBase(t(x), a.db());
    RicalcolaRicetteProdotto(t(x), a.db());

    QCOMPARE(box.conta(), 0);
    for (const qint64 id : {b, r}) {
        QCOMPARE(a.campoRicetta("KiloCalorie", id), atteso);
        QCOMPARE(ValoreNutrizionale(t(id), QStringLiteral("K"), QStringLiteral("C"), a.db()), atteso);
        QCOMPARE(ValoreNutrizionale(t(id), QStringLiteral("K"), QStringLiteral("B"), a.db()), atteso / 2);
    }
}

QTEST_GUILESS_MAIN(TestAggiornaRicette)
#include "tst_aggiornaricette.moc"
