// The ingredient rules the stored recipe figures are built from, on plain
// values: weight, unit price and cost of a row, nutrition shares, cost per
// kilogram and nutrition per portion, and the failures each rule raises.

#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"
#include "platform/dao/dao.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "support/Archivi.h"

#include <QTest>

#include <cmath>
#include <optional>

using namespace costing;
using Opt = std::optional<double>;
Q_DECLARE_METATYPE(Opt)

namespace {

Ingrediente riga(Opt quantita, Opt prezzo, Opt qtaContenuta, Misura misura, Opt pesoRif)
{
    Ingrediente r;
    r.quantita = quantita;
    r.prezzo = prezzo;
    r.qtaContenuta = qtaContenuta;
    r.misura = misura;
    r.pesoRiferimento = pesoRif;
    return r;
}

using supporto::ErroreDi;

const Opt vuoto = std::nullopt;

} // namespace

class TestRegoleIngredienti : public QObject {
    Q_OBJECT
private slots:
    void costoEPeso_data();
    void costoEPeso();
    void costoEPesoFalliscono_data();
    void costoEPesoFalliscono();
    void pezzoSenzaPeso_data();
    void pezzoSenzaPeso();
    void nutrienti_data();
    void nutrienti();
    void nutrientiNoti_data();
    void nutrientiNoti();
    void costoKg_data();
    void costoKg();
    void nutrientiPorzione_data();
    void nutrientiPorzione();
    void numeroDaCampo_data();
    void numeroDaCampo();
    void arrotondamento_data();
    void arrotondamento();
    void arrotondamentoComeIlFormato();
};

void TestRegoleIngredienti::costoEPeso_data()
{
    QTest::addColumn<Opt>("quantita");
    QTest::addColumn<Opt>("prezzo");
    QTest::addColumn<Opt>("qtaContenuta");
    QTest::addColumn<QString>("unita");
    QTest::addColumn<Opt>("pesoRif");
    QTest::addColumn<double>("prezzoUnitario");
    QTest::addColumn<double>("costo");
    QTest::addColumn<double>("peso");
    // What one purchase unit holds as the unit price reads it: recipe
    // units (the price over them is the unit price) and kilograms.
    QTest::addColumn<double>("contiene");
    QTest::addColumn<double>("chili");

    QTest::newRow("kg with contained quantity") << Opt(0.5) << Opt(6.0) << Opt(2.0) << "010" << vuoto
                                                << 3.0 << 1.5 << 0.5 << 2.0 << 2.0;
    QTest::newRow("kg without contained quantity") << Opt(0.5) << Opt(12.0) << vuoto << "010" << vuoto
                                                   << 12.0 << 6.0 << 0.5 << 1.0 << 1.0;
    QTest::newRow("pieces through contained quantity") << Opt(10.0) << Opt(1.8) << Opt(0.36) << "040"
                                                       << Opt(0.06) << 0.3 << 3.0 << 0.6 << 6.0 << 0.36;
    QTest::newRow("pieces priced per piece") << Opt(10.0) << Opt(1.8) << vuoto << "040" << Opt(0.06)
                                             << 1.8 << 18.0 << 0.6 << 1.0 << 0.06;
    QTest::newRow("pieces without reference weight") << Opt(3.0) << Opt(1.8) << vuoto << "040" << vuoto
                                                     << 1.8 << 5.4 << 0.0 << 1.0 << 1.0;
    QTest::newRow("reference weight ignored for kg") << Opt(2.0) << Opt(5.0) << vuoto << "010" << Opt(0.0)
                                                     << 5.0 << 10.0 << 2.0 << 1.0 << 1.0;
    // A reference weight of 0 (no card stores one) reads as an empty one:
    // the piece weighs nothing and is priced as without it, never at 0.
    QTest::newRow("pieces, reference weight 0") << Opt(1.0) << Opt(6.0) << vuoto << "040" << Opt(0.0)
                                                << 6.0 << 6.0 << 0.0 << 1.0 << 1.0;
    // Casing by the metre, a bunch of 1,08 kg at 18,00, 0,012 kg a metre:
    // the bunch holds 90 m at 0,20 each.
    QTest::newRow("metres through contained kilograms") << Opt(2.5) << Opt(18.0) << Opt(1.08) << "030"
                                                        << Opt(0.012) << 0.2 << 0.5 << 0.03 << 90.0 << 1.08;
    // Oil by the litre, a bottle of 1 kg at 9,00, 0,92 kg a litre.
    QTest::newRow("litres through contained kilograms") << Opt(0.4) << Opt(9.0) << Opt(1.0) << "020"
                                                        << Opt(0.92) << 8.28 << 3.312 << 0.368 << 1 / 0.92 << 1.0;
}

void TestRegoleIngredienti::costoEPeso()
{
    QFETCH(Opt, quantita);
    QFETCH(Opt, prezzo);
    QFETCH(Opt, qtaContenuta);
    QFETCH(QString, unita);
    const Misura misura = MisuraDi(unita);
    QFETCH(Opt, pesoRif);
    QFETCH(double, prezzoUnitario);
    QFETCH(double, costo);
    QFETCH(double, peso);
    QFETCH(double, contiene);
    QFETCH(double, chili);

    const Ingrediente r = riga(quantita, prezzo, qtaContenuta, misura, pesoRif);
    QCOMPARE(PrezzoUnitarioProdotto(*prezzo, qtaContenuta, misura, pesoRif), prezzoUnitario);
    QCOMPARE(CostoIngrediente(r), costo);
    QCOMPARE(PesoIngrediente(r), peso);

    const Contenuto c = ContenutoAcquisto(qtaContenuta, misura, pesoRif);
    QVERIFY(c.unita.has_value());
    QCOMPARE(*c.unita, contiene);
    QCOMPARE(c.chili, chili);
    // one reading: a purchase unit's price spread over what it holds
    QCOMPARE(*prezzo / *c.unita, prezzoUnitario);
}

void TestRegoleIngredienti::costoEPesoFalliscono_data()
{
    QTest::addColumn<Opt>("quantita");
    QTest::addColumn<Opt>("prezzo");
    QTest::addColumn<Opt>("qtaContenuta");
    QTest::addColumn<QString>("unita");
    QTest::addColumn<Opt>("pesoRif");
    QTest::addColumn<int>("erroreCosto");
    QTest::addColumn<int>("errorePeso");

    // A unit cost with a zero divisor is no failure: the row costs 0.
    QTest::newRow("contained quantity 0") << Opt(1.0) << Opt(6.0) << Opt(0.0) << "010" << vuoto << 0 << 0;
    QTest::newRow("empty price") << Opt(1.0) << vuoto << vuoto << "010" << vuoto << 13 << 0;
    QTest::newRow("empty quantity") << vuoto << Opt(6.0) << vuoto << "010" << vuoto << 13 << 13;
}

void TestRegoleIngredienti::costoEPesoFalliscono()
{
    QFETCH(Opt, quantita);
    QFETCH(Opt, prezzo);
    QFETCH(Opt, qtaContenuta);
    QFETCH(QString, unita);
    const Misura misura = MisuraDi(unita);
    QFETCH(Opt, pesoRif);
    QFETCH(int, erroreCosto);
    QFETCH(int, errorePeso);

    const Ingrediente r = riga(quantita, prezzo, qtaContenuta, misura, pesoRif);
    QCOMPARE(ErroreDi([&] { CostoIngrediente(r); }), erroreCosto);
    QCOMPARE(ErroreDi([&] { PesoIngrediente(r); }), errorePeso);
}

// A counted product whose purchase unit holds kilograms (a box of eggs of
// 0,6 kg at 3,60) and whose piece has no weight (empty, or the 0 another
// tool leaves): one piece is never priced as a kilogram. It has no unit
// cost, costs its row nothing, is named as not priceable, and a purchase
// unit holds no count of it. A litre or a metre without a weight is
// measured in itself and stays priced; so does a piece with its weight.
void TestRegoleIngredienti::pezzoSenzaPeso_data()
{
    QTest::addColumn<QString>("unita");
    QTest::addColumn<Opt>("pesoRif");
    QTest::addColumn<bool>("prezzabile");
    QTest::addColumn<double>("prezzoUnitario");     // when priceable

    for (const char* u : {"040", "050", "060", "150", "170"}) {
        QTest::addRow("unit %s, no reference weight", u) << u << vuoto << false << 0.0;
        QTest::addRow("unit %s, reference weight 0", u) << u << Opt(0.0) << false << 0.0;
    }
    QTest::newRow("pieces weighing 0,06 kg") << "040" << Opt(0.06) << true << 0.36;
    QTest::newRow("litre without reference weight") << "020" << vuoto << true << 6.0;
    QTest::newRow("kilogram") << "010" << vuoto << true << 6.0;
}

void TestRegoleIngredienti::pezzoSenzaPeso()
{
    QFETCH(QString, unita);
    QFETCH(Opt, pesoRif);
    QFETCH(bool, prezzabile);
    QFETCH(double, prezzoUnitario);

    const Ingrediente r = riga(Opt(6.0), Opt(3.6), Opt(0.6), MisuraDi(unita), pesoRif);
    const std::optional<double> u = PrezzoUnitarioCalcolabile(3.6, Opt(0.6), MisuraDi(unita), pesoRif);
    QCOMPARE(NonPrezzabile(r), !prezzabile);
    QCOMPARE(u.has_value(), prezzabile);
    QCOMPARE(ContenutoAcquisto(Opt(0.6), MisuraDi(unita), pesoRif).unita.has_value(), prezzabile);
    if (prezzabile) {
        QCOMPARE(*u, prezzoUnitario);
        QCOMPARE(CostoIngrediente(r), 6 * prezzoUnitario);
    } else {
        QCOMPARE(CostoIngrediente(r), 0.0);
        QCOMPARE(ErroreDi([&] { PrezzoUnitarioProdotto(3.6, Opt(0.6), MisuraDi(unita), pesoRif); }), 11);
        // A product without a price is not named: it has no cost to leave out.
        Ingrediente senzaPrezzo = r;
        senzaPrezzo.prezzo.reset();
        QVERIFY(!NonPrezzabile(senzaPrezzo));
    }
}

void TestRegoleIngredienti::nutrienti_data()
{
    // One row of 0.5 kg; the product or its base recipe carries 10 of each
    // nutrient (the product per 100 g, the base recipe per portion).
    QTest::addColumn<bool>("base");            // a base product
    QTest::addColumn<bool>("baseEsiste");
    QTest::addColumn<Opt>("pesoOttenuto");     // of the base recipe
    QTest::addColumn<Opt>("qtaImpiegata");
    QTest::addColumn<bool>("usaScarto");
    QTest::addColumn<Opt>("percScarto");
    QTest::addColumn<Opt>("atteso");           // the share of each nutrient; empty: none added

    QTest::newRow("product") << false << false << vuoto << vuoto << false << Opt(20.0) << Opt(50.0);
    QTest::newRow("product, waste on") << false << false << vuoto << vuoto << true << Opt(20.0) << Opt(40.0);
    // A waste above 100 % counts as 100 %: never a negative share.
    QTest::newRow("product, waste beyond all") << false << false << vuoto << vuoto << true << Opt(150.0)
                                               << Opt(0.0);
    QTest::newRow("product, waste on, none set") << false << false << vuoto << vuoto << true << vuoto
                                                 << Opt(50.0);
    QTest::newRow("base by final weight") << true << true << Opt(250.0) << Opt(999.0) << false << vuoto
                                          << Opt(20.0);
    QTest::newRow("base by its rows' weight") << true << true << vuoto << Opt(1000.0) << false << vuoto
                                              << Opt(5.0);
    QTest::newRow("base, waste on") << true << true << Opt(250.0) << vuoto << true << Opt(10.0) << Opt(18.0);
    QTest::newRow("base recipe gone") << true << false << vuoto << vuoto << false << vuoto << vuoto;
    // A final weight of 0 (or below) is no final weight: the rows' weight
    // stands in, and without one the base recipe adds nothing, failing
    // nothing, whoever asks.
    QTest::newRow("final weight 0, rows weighing") << true << true << Opt(0.0) << Opt(1000.0) << false << vuoto
                                                   << Opt(5.0);
    QTest::newRow("final weight below 0, rows weighing") << true << true << Opt(-5.0) << Opt(1000.0) << false
                                                         << vuoto << Opt(5.0);
    QTest::newRow("final weight 0, rows weighing 0") << true << true << Opt(0.0) << Opt(0.0) << false << vuoto
                                                     << vuoto;
    QTest::newRow("final weight 0, no rows' weight") << true << true << Opt(0.0) << vuoto << false << vuoto
                                                     << vuoto;
    QTest::newRow("no final weight, rows weighing 0") << true << true << vuoto << Opt(0.0) << false << vuoto
                                                      << vuoto;
    QTest::newRow("no weight at all") << true << true << vuoto << vuoto << false << vuoto << vuoto;
}

void TestRegoleIngredienti::nutrienti()
{
    QFETCH(bool, base);
    QFETCH(bool, baseEsiste);
    QFETCH(Opt, pesoOttenuto);
    QFETCH(Opt, qtaImpiegata);
    QFETCH(bool, usaScarto);
    QFETCH(Opt, percScarto);
    QFETCH(Opt, atteso);

    Ingrediente r = riga(Opt(0.5), Opt(1.0), vuoto, Misura::Chilo, vuoto);
    r.percScarto = percScarto;
    DatiRicettaBase dati;
    dati.pesoOttenuto = pesoOttenuto;
    dati.qtaImpiegata = qtaImpiegata;
    for (int n = 0; n < NumeroNutrienti; ++n) {
        (base ? dati.nutrienti[n] : r.nutrienti[n]) = 10.0;
    }
    if (base)
        r.idBase = QStringLiteral("7");
    // An empty value of one nutrient adds nothing: no row gives it.
    (base ? dati.nutrienti[Fibre] : r.nutrienti[Fibre]) = std::nullopt;

    Nutrienti somme{};
    somme[Proteine] = 1;     // sums add up
    QCOMPARE(ErroreDi([&] { AggiungiNutrienti(somme, r, usaScarto, baseEsiste ? &dati : nullptr); }), 0);
    // A row that adds nothing leaves its sums unknown.
    QCOMPARE(somme[KiloCalorie], atteso);
    QCOMPARE(somme[Proteine], Opt(atteso.value_or(0) + 1));
    QCOMPARE(somme[Glucidi], atteso);
    QCOMPARE(somme[Fibre], vuoto);
    // The recipe window's twelve nutrients take the same share.
    const QuotaNutrienti quota = QuotaNutrizione(r, r.quantita, usaScarto, baseEsiste ? &dati : nullptr);
    QCOMPARE(quota.aggiunge, atteso.has_value());
    if (atteso)
        QCOMPARE(ParteNutriente(10.0, quota), *atteso);
    // The one reading of a base recipe's weight.
    if (base && baseEsiste)
        QCOMPARE(PesoRicettaBase(dati).has_value(), atteso.has_value());
}

void TestRegoleIngredienti::nutrientiNoti_data()
{
    // 500 g of a product (fibre per 100 g) and 500 g of a base recipe of
    // 500 g (fibre per portion); kilocalories come from the product alone.
    QTest::addColumn<Opt>("prodotto");
    QTest::addColumn<Opt>("base");
    QTest::addColumn<Opt>("atteso");

    QTest::newRow("neither gives it") << vuoto << vuoto << vuoto;
    QTest::newRow("a given 0 is known") << Opt(0.0) << vuoto << Opt(0.0);
    QTest::newRow("the product alone") << Opt(4.0) << vuoto << Opt(20.0);
    QTest::newRow("the base recipe alone") << vuoto << Opt(10.0) << Opt(10.0);
    QTest::newRow("both") << Opt(4.0) << Opt(10.0) << Opt(30.0);
}

void TestRegoleIngredienti::nutrientiNoti()
{
    QFETCH(Opt, prodotto);
    QFETCH(Opt, base);
    QFETCH(Opt, atteso);

    Ingrediente p = riga(Opt(0.5), Opt(1.0), vuoto, Misura::Chilo, vuoto);
    p.nutrienti[KiloCalorie] = 100;
    p.nutrienti[Fibre] = prodotto;
    Ingrediente b = riga(Opt(0.5), Opt(1.0), vuoto, Misura::Chilo, vuoto);
    b.idBase = QStringLiteral("7");
    DatiRicettaBase dati;
    dati.pesoOttenuto = 500;
    dati.nutrienti[Fibre] = base;
    Nutrienti somme{};
    AggiungiNutrienti(somme, p, false, nullptr);
    AggiungiNutrienti(somme, b, false, &dati);
    QCOMPARE(somme[Fibre], atteso);
    QCOMPARE(somme[KiloCalorie], Opt(500.0));
    QCOMPARE(somme[Proteine], vuoto);
    const Nutrienti porzione = NutrientiPorzione(somme, Opt(2.0));
    QCOMPARE(porzione[Fibre], atteso ? Opt(std::round(*atteso / 2)) : vuoto);
    QCOMPARE(porzione[KiloCalorie], Opt(250.0));
}

void TestRegoleIngredienti::costoKg_data()
{
    QTest::addColumn<double>("costo");
    QTest::addColumn<double>("peso");
    QTest::addColumn<Opt>("pesoOttenuto");
    QTest::addColumn<double>("atteso");
    QTest::addColumn<int>("errore");

    QTest::newRow("obtained weight 500 g") << 4.0 << 0.7 << Opt(500.0) << 8.0 << 0;
    QTest::newRow("no obtained weight") << 4.0 << 0.4 << vuoto << 10.0 << 0;
    QTest::newRow("obtained weight 0 counts as none") << 4.0 << 0.4 << Opt(0.0) << 10.0 << 0;
    QTest::newRow("weight 0, obtained weight set") << 5.4 << 0.0 << Opt(200.0) << 27.0 << 0;
    // Rows that weigh nothing: their total cost a kilogram, never a division.
    QTest::newRow("weight 0, no obtained weight") << 5.4 << 0.0 << vuoto << 5.4 << 0;
    QTest::newRow("weight 0, obtained weight 0") << 5.4 << 0.0 << Opt(0.0) << 5.4 << 0;
    QTest::newRow("nothing at all") << 0.0 << 0.0 << vuoto << 0.0 << 0;
}

void TestRegoleIngredienti::costoKg()
{
    QFETCH(double, costo);
    QFETCH(double, peso);
    QFETCH(Opt, pesoOttenuto);
    QFETCH(double, atteso);
    QFETCH(int, errore);

    double k = -1;
    QCOMPARE(ErroreDi([&] { k = CostoKgRicetta(costo, peso, pesoOttenuto); }), errore);
    if (!errore)
        QCOMPARE(k, atteso);
}

void TestRegoleIngredienti::nutrientiPorzione_data()
{
    QTest::addColumn<double>("somma");
    QTest::addColumn<Opt>("porzioni");
    QTest::addColumn<double>("atteso");

    QTest::newRow("half rounds up") << 150.0 << Opt(4.0) << 38.0;
    QTest::newRow("below half") << 149.0 << Opt(4.0) << 37.0;
    QTest::newRow("portions empty") << 37.5 << vuoto << 38.0;
    QTest::newRow("portions 0") << 37.5 << Opt(0.0) << 38.0;
    QTest::newRow("negative half away from zero") << -2.5 << Opt(1.0) << -3.0;
    QTest::newRow("portions read as whole number") << 300.0 << Opt(2.6) << 100.0;
    // Portions no window lets a cook type, left by another tool: counted as
    // none, as the serving cost counts them, never a negative share.
    QTest::newRow("negative portions") << 150.0 << Opt(-5.0) << 150.0;
}

void TestRegoleIngredienti::nutrientiPorzione()
{
    QFETCH(double, somma);
    QFETCH(Opt, porzioni);
    QFETCH(double, atteso);

    Nutrienti somme{};
    somme.fill(somma);
    somme[Fibre] = std::nullopt;
    const Nutrienti p = NutrientiPorzione(somme, porzioni);
    for (int n = 0; n < NumeroNutrienti; ++n)
        QCOMPARE(p[n], n == Fibre ? vuoto : Opt(atteso));    // unknown stays unknown
}

void TestRegoleIngredienti::numeroDaCampo_data()
{
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<Opt>("atteso");
    QTest::addColumn<int>("errore");

    QTest::newRow("null") << QVariant() << vuoto << 0;
    QTest::newRow("blank text") << QVariant(QStringLiteral("  ")) << vuoto << 0;
    QTest::newRow("double") << QVariant(2.5) << Opt(2.5) << 0;
    QTest::newRow("integer") << QVariant(qint64(7)) << Opt(7.0) << 0;
    QTest::newRow("regional text") << QVariant(QStringLiteral("1.234,5")) << Opt(1234.5) << 0;
    QTest::newRow("word") << QVariant(QStringLiteral("abc")) << vuoto << 13;
}

void TestRegoleIngredienti::numeroDaCampo()
{
    QFETCH(QVariant, valore);
    QFETCH(Opt, atteso);
    QFETCH(int, errore);

    Opt v;
    QCOMPARE(ErroreDi([&] { v = Numero(valore); }), errore);
    if (!errore)
        QCOMPARE(v, atteso);
}

void TestRegoleIngredienti::arrotondamento_data()
{
    QTest::addColumn<double>("valore");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<double>("atteso");

    // Rounded on the digits shown, halves away from zero.
    QTest::newRow("1.005 as shown") << 1.005 << 2 << 1.01;
    QTest::newRow("2.675 as shown") << 2.675 << 2 << 2.68;
    QTest::newRow("half up") << 0.125 << 2 << 0.13;
    QTest::newRow("negative half away from zero") << -1.005 << 2 << -1.01;
    QTest::newRow("carry into the integer") << 999.995 << 2 << 1000.0;
    QTest::newRow("below half") << 0.0049 << 2 << 0.0;
    QTest::newRow("tiny") << 1e-7 << 3 << 0.0;
    QTest::newRow("no decimals 0.5") << 0.5 << 0 << 1.0;
    QTest::newRow("no decimals 2.5") << 2.5 << 0 << 3.0;
    QTest::newRow("no decimals 1.52") << 1.52 << 0 << 2.0;
    QTest::newRow("three decimals") << 3.5515 << 3 << 3.552;
    QTest::newRow("large") << 1234567.891 << 2 << 1234567.89;
    QTest::newRow("whole") << 8.0 << 2 << 8.0;
    // Computed amounts just below a half in binary are the half shown at
    // 15 digits (0.11499999999999999, -92.38499999999999).
    QTest::newRow("computed half") << 0.023 * 5 << 2 << 0.12;
    QTest::newRow("computed negative half") << -92.384999999999991 << 2 << -92.39;
    QTest::newRow("just below a half at 15 digits") << 0.1149999999999949 << 2 << 0.11;
    QTest::newRow("beyond 1e15") << 1234567890123456.0 << 2 << 1234567890123456.0;
}

void TestRegoleIngredienti::arrotondamento()
{
    QFETCH(double, valore);
    QFETCH(int, decimali);
    QFETCH(double, atteso);

    const std::optional<double> v = ArrotondaDecimali(valore, decimali);
    QVERIFY(v.has_value());
    QCOMPARE(*v, atteso);
    // The display path gives the same number.
    const QString maschera = decimali ? QLatin1Char('.') + QString(decimali, QLatin1Char('0')) : QString();
    QCOMPARE(vb::CDbl(FormattaNumero(valore, maschera)), atteso);
}

void TestRegoleIngredienti::arrotondamentoComeIlFormato()
{
    // The engine's rounding without display text must store what the
    // formatter shows, for any value: a sweep of costs, prices and weights.
    const QString prima = G().MascheraBase;
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const int scala = int(x % 7);
        const double valore = (double(x % 10000000) / 1000.0 - 2000.0) / std::pow(10.0, scala - 2);
        const int decimali = int((x >> 20) % 5);
        const QString maschera = decimali ? QLatin1Char('.') + QString(decimali, QLatin1Char('0')) : QString();
        G().MascheraBase = maschera;
        const double atteso = vb::CDbl(FormattaNumero(valore, maschera));
        if (ArrotondaBase(valore) != atteso)
            QFAIL(qPrintable(QStringLiteral("%1 with mask '%2': %3, shown %4")
                                 .arg(valore, 0, 'g', 17).arg(maschera)
                                 .arg(ArrotondaBase(valore), 0, 'g', 17).arg(atteso, 0, 'g', 17)));
        const double formato = vb::CDbl(vb::Format(valore, QStringLiteral("###,###,###.00")));
        if (ArrotondaFormato(valore, QStringLiteral("###,###,###.00")) != formato)
            QFAIL(qPrintable(QStringLiteral("%1 in ###,###,###.00").arg(valore, 0, 'g', 17)));
    }
    // A mask of another shape goes through the formatter.
    G().MascheraBase = QStringLiteral(".0#");
    QCOMPARE(ArrotondaBase(1.256), vb::CDbl(FormattaNumero(1.256, QStringLiteral(".0#"))));
    G().MascheraBase = prima;
}

QTEST_GUILESS_MAIN(TestRegoleIngredienti)
#include "tst_regoleingredienti.moc"
