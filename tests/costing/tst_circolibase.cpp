// Base recipes that hold one another's products in a circle: a save of the
// butter's price, again and again, leaves the same figures after each save
// (the recipes of the circle as they stood, the others computed from their
// stored prices) and names the circle once a save; the window's check finds
// the circle a new row would close.

#include "ArchivioProva.h"

#include "costing/Costi.h"
#include "services/Messaggi.h"

#include <QTest>

namespace {

// Butter; base recipes C1..Cn, each yielding 1000 g of 1,5 kg of the
// previous one's product (C1 of Cn's) and 0,5 kg of butter; base recipe
// Salsa of butter alone, held by nothing; recipe Piatto holding C1's
// product and butter, outside the circle but priced from it.
struct Circolo {
    ArchivioProva a;
    qint64 burro = 0, salsa = 0, piatto = 0;
    QVector<qint64> ricette, prodotti;

    explicit Circolo(int quante)
    {
        burro = a.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 8}, {"KiloCalorie", 717}});
        for (int i = 0; i < quante; ++i) {
            const auto [r, p] = a.ricettaBase(
                {{"Descrizione", QStringLiteral("Fondo %1").arg(i + 1)}, {"Porzioni", 1}, {"PesoOttenuto", 1000},
                 {"CostoKg", 20 + i}, {"KiloCalorie", 900 + i}},
                {{burro, 0.5}}, {{"Descrizione", QStringLiteral("Fondo %1").arg(i + 1)}, {"Prezzo", 20 + i}});
            ricette << r;
            prodotti << p;
        }
        for (int i = 0; i < quante; ++i)
            a.ingrediente(ricette[i], prodotti[(i + quante - 1) % quante], 1.5, 2);
        salsa = a.ricettaBase({{"Descrizione", "Salsa"}, {"Porzioni", 1}, {"PesoOttenuto", 1000}}, {{burro, 1}}).first;
        piatto = a.ricetta({{"Descrizione", "Piatto"}, {"Porzioni", 4}, {"PesoPorzione", 250}, {"Ricarico", 50}},
                           {{prodotti[0], 0.4}, {burro, 0.6}});
    }

    QList<QVariantList> cifre()
    {
        return a.righe(QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"))
               + a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"));
    }
    // The figures of the circle's recipes and of the products standing for them.
    QList<QVariantList> cifreCircolo()
    {
        QList<QVariantList> c;
        for (int i = 0; i < ricette.size(); ++i)
            c << QVariantList{a.valore(QStringLiteral("Ricette"), QStringLiteral("CostoKg"), ricette[i]),
                              a.valore(QStringLiteral("Ricette"), QStringLiteral("KiloCalorie"), ricette[i]),
                              a.valore(QStringLiteral("Prodotti"), QStringLiteral("Prezzo"), prodotti[i])};
        return c;
    }
    bool salvaBurro(double prezzo)
    {
        a.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = ? WHERE Id_Prodotto = ?"),
                       QVariantList{prezzo, burro});
        return RicalcolaDopoSalvataggio(QString::number(burro), a.db());
    }
};

} // namespace

class TestCircoliBase : public QObject {
    Q_OBJECT
private slots:
    void salvataggiRipetuti_data();
    void salvataggiRipetuti();
    void circoloChiusoDaUnaRiga();
};

void TestCircoliBase::salvataggiRipetuti_data()
{
    QTest::addColumn<int>("quante");
    QTest::newRow("two base recipes") << 2;
    QTest::newRow("three base recipes") << 3;
    QTest::newRow("one holding its own product") << 1;
}

void TestCircoliBase::salvataggiRipetuti()
{
    QFETCH(int, quante);
    Circolo c(quante);
    BoxRegistrati boxes;
    const QList<QVariantList> circolo = c.cifreCircolo();

    // The butter at 9, 10, 9, 10: what the second save left, the fourth
    // leaves; the first, the third.
    QList<QList<QVariantList>> dopo;
    for (double prezzo : {9.0, 10.0, 9.0, 10.0}) {
        boxes.azzera();
        QVERIFY(c.salvaBurro(prezzo));
        dopo << c.cifre();
        QCOMPARE(c.cifreCircolo(), circolo);
        // One box a save, naming every recipe of the circle and no other.
        QCOMPARE(boxes.conta(), 1);
        const QString testo = boxes.testo();
        QVERIFY2(testo.startsWith(TestoMessaggio(650)), qPrintable(testo));
        for (int i = 1; i <= quante; ++i)
            QVERIFY2(testo.contains(QStringLiteral("Fondo %1").arg(i)), qPrintable(testo));
        QVERIFY2(!testo.contains(QLatin1String("Salsa")) && !testo.contains(QLatin1String("Piatto")), qPrintable(testo));
        QCOMPARE(boxes.stile() & 0x70, 48);
    }
    QCOMPARE(dopo[2], dopo[0]);
    QCOMPARE(dopo[3], dopo[1]);
    QVERIFY(dopo[1] != dopo[0]);

    // Outside the circle the figures follow the butter: Salsa is 10 a kilo;
    // Piatto takes Fondo 1 at its stored price (0,4 kg at 20 and 0,6 kg of
    // butter at 10: 14 for a kilogram).
    QCOMPARE(c.a.campoRicetta("CostoKg", c.salsa), 10.0);
    QCOMPARE(c.a.campoRicetta("CostoKg", c.piatto), 14.0);
    QCOMPARE(c.a.campoRicetta("PrezzoV", c.piatto), 21.0);
}

// Adding a row of a base recipe's product to another base recipe: a circle
// when the recipe's own product already reaches the base recipe, through
// any number of base recipes; otherwise none.
void TestCircoliBase::circoloChiusoDaUnaRiga()
{
    ArchivioProva a;
    const qint64 burro = a.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 8}});
    const auto [r1, p1] = a.ricettaBase({{"Descrizione", "Uno"}, {"Porzioni", 1}}, {{burro, 1}});
    const auto [r2, p2] = a.ricettaBase({{"Descrizione", "Due"}, {"Porzioni", 1}}, {{p1, 1}});
    const auto [r3, p3] = a.ricettaBase({{"Descrizione", "Tre"}, {"Porzioni", 1}}, {{p2, 1}});
    const qint64 piatto = a.ricetta({{"Descrizione", "Piatto"}, {"Porzioni", 1}}, {{p3, 1}});
    const auto [sola, ps] = a.ricettaBase({{"Descrizione", "Sola"}, {"Porzioni", 1}}, {{burro, 1}});

    const struct {
        const char* nome;
        qint64 ricetta, prodotto;
        QVector<qint64> circolo;
    } casi[] = {
        {"the last of a chain into its first", r1, p3, {r1, r2, r3}},
        {"the next one back into the first", r1, p2, {r1, r2}},
        {"a base recipe into itself", r2, p2, {r2}},
        {"down the chain: no circle", r3, p1, {}},
        {"a base recipe on no chain", sola, p3, {}},
        {"into a recipe that is no base recipe", piatto, p3, {}},
        {"a product that is no base recipe's", r1, burro, {}},
        {"a base product into a base recipe on no chain", r1, ps, {}},
    };
    for (const auto& k : casi) {
        QVector<qint64> trovato = CircoloChiusoDa(k.ricetta, k.prodotto, a.db());
        std::sort(trovato.begin(), trovato.end());
        QVERIFY2(trovato == k.circolo, k.nome);
    }
    // The box's text names them by their descriptions, in the order of
    // their ids.
    QCOMPARE(TestoCircolo({r3, r1, r2}, a.db()), TestoMessaggio(650) + QStringLiteral("Uno, Due, Tre."));
    QCOMPARE(TestoCircolo({}, a.db()), QString());
}

QTEST_GUILESS_MAIN(TestCircoliBase)
#include "tst_circolibase.moc"
