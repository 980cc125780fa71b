// Which recipes would be costed leaving a product out: a row holding a
// quantity of a priced product whose purchase unit holds nothing, in the
// recipe or in a base recipe its rows reach, however many levels down and
// also around a circle of base recipes; no other row counts.

#include "ArchivioProva.h"

#include "costing/RicetteNonPrezzabili.h"

#include <QTest>

namespace {

// Butter priced and holding nothing; lard holding nothing but without a
// price; flour and dripping priced by what they hold. A cream of butter
// (a base recipe), a filling of that cream (a base recipe too), and two
// base stocks holding each other's product, one of them butter as well.
struct Dispensa {
    ArchivioProva a;
    QHash<QString, qint64> ricette;
    qint64 burro = 0;

    Dispensa()
    {
        burro = a.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 8}, {"QtaContenuta", 0}});
        const qint64 lardo = a.prodotto({{"Descrizione", "Lardo"}, {"QtaContenuta", 0}});
        const qint64 farina = a.prodotto({{"Descrizione", "Farina"}, {"Prezzo", 1}, {"QtaContenuta", 1}});
        const qint64 strutto = a.prodotto({{"Descrizione", "Strutto"}, {"Prezzo", 5}, {"QtaContenuta", 0.5}});
        auto piatto = [&](const char* nome, const QList<ArchivioProva::Riga>& righe) {
            ricette.insert(QLatin1String(nome), a.ricetta({{"Descrizione", nome}, {"Porzioni", 4}}, righe));
        };
        auto base = [&](const char* nome, const QList<ArchivioProva::Riga>& righe) {
            const auto [r, p] = a.ricettaBase({{"Descrizione", nome}, {"Porzioni", 1}, {"PesoOttenuto", 1000}},
                                              righe, {{"Descrizione", nome}, {"Prezzo", 6}});
            ricette.insert(QLatin1String(nome), r);
            return p;
        };
        piatto("Frolla", {{farina, 0.5}, {burro, 0.25}});
        piatto("Burro senza quantita", {{farina, 0.5}, {burro, QVariant()}});
        piatto("Lardo senza prezzo", {{farina, 0.5}, {lardo, 0.1}});
        piatto("Pane", {{farina, 0.5}, {strutto, 0.1}});
        const qint64 crema = base("Crema", {{burro, 0.25}});
        const qint64 farcia = base("Farcia", {{crema, 0.3}, {farina, 0.1}});
        piatto("Torta", {{farina, 0.3}, {farcia, 0.2}});
        const qint64 fondoA = base("Fondo A", {{farina, 0.1}});
        const qint64 fondoB = base("Fondo B", {{fondoA, 0.1}, {burro, 0.1}});
        a.ingrediente(ricette.value(QStringLiteral("Fondo A")), fondoB, 0.1);
        const qint64 fondoC = base("Fondo C", {{farina, 0.1}});
        const qint64 fondoD = base("Fondo D", {{fondoC, 0.1}});
        a.ingrediente(ricette.value(QStringLiteral("Fondo C")), fondoD, 0.1);
        piatto("Brodo", {{fondoA, 0.2}});
    }
};

} // namespace

class TestRicetteNonPrezzabili : public QObject {
    Q_OBJECT
private slots:
    void ricette_data();
    void ricette();
    void menu();
    void senzaProdottiVuoti();
    void pezziSenzaPeso_data();
    void pezziSenzaPeso();
};

void TestRicetteNonPrezzabili::ricette_data()
{
    QTest::addColumn<QString>("ricetta");
    QTest::addColumn<bool>("esclude");      // its cost would leave the butter out
    QTest::newRow("butter in a row") << "Frolla" << true;
    QTest::newRow("butter without a quantity") << "Burro senza quantita" << false;
    QTest::newRow("a product holding nothing without a price") << "Lardo senza prezzo" << false;
    QTest::newRow("every product priced") << "Pane" << false;
    QTest::newRow("a base recipe holding butter") << "Crema" << true;
    QTest::newRow("butter a base recipe down") << "Farcia" << true;
    QTest::newRow("butter two base recipes down") << "Torta" << true;
    QTest::newRow("a circle holding butter, its other stock") << "Fondo A" << true;
    QTest::newRow("a circle holding butter, in its own row") << "Fondo B" << true;
    QTest::newRow("a dish priced from that circle") << "Brodo" << true;
    QTest::newRow("a circle without butter") << "Fondo C" << false;
    QTest::newRow("its other stock") << "Fondo D" << false;
}

// Asked together, alone and by the text of the id a menu line holds: the
// same answer, naming the recipe asked about and the butter.
void TestRicetteNonPrezzabili::ricette()
{
    QFETCH(QString, ricetta);
    QFETCH(bool, esclude);
    Dispensa d;
    const qint64 id = d.ricette.value(ricetta);
    QVERIFY(id > 0);

    QVector<qint64> tutte = d.ricette.values().toVector();
    tutte << 99999;     // no such recipe: named by nothing
    const QHash<qint64, costing::ProdottoEscluso> insieme = costing::RicetteNonPrezzabili(tutte, d.a.db());
    QVERIFY(!insieme.contains(99999));
    QCOMPARE(insieme.contains(id), esclude);
    const std::optional<costing::ProdottoEscluso> sola = costing::RicettaNonPrezzabile(id, d.a.db());
    QCOMPARE(sola.has_value(), esclude);
    const QString codice = QStringLiteral(" %1 ").arg(id);
    const QHash<QString, costing::ProdottoEscluso> perCodice =
        costing::RicetteNonPrezzabiliPerCodice({codice, QStringLiteral("x")}, d.a.db());
    QCOMPARE(perCodice.contains(codice), esclude);
    QVERIFY(!perCodice.contains(QStringLiteral("x")));
    if (!esclude)
        return;
    for (const costing::ProdottoEscluso& e : {insieme.value(id), *sola, perCodice.value(codice)}) {
        QCOMPARE(e.ricetta, ricetta);
        QCOMPARE(e.prodotto, QStringLiteral("Burro"));
    }
}

// A menu is named by its first recipe line, in its order, whose cost would
// leave the butter out; a product line of butter is no recipe of it.
void TestRicetteNonPrezzabili::menu()
{
    Dispensa d;
    using L = ArchivioProva::Linea;
    const auto r = [&](const char* nome) { return d.ricette.value(QLatin1String(nome)); };
    const qint64 dueDolci = d.a.menu({{"Descrizione", "Dolci"}}, {L{"R", r("Pane"), 10}, L{"R", r("Torta"), 10},
                                                                  L{"R", r("Frolla"), 10}});
    const qint64 pane = d.a.menu({{"Descrizione", "Pane"}}, {L{"R", r("Pane"), 10}, L{"P", d.burro, 10}});
    const qint64 vuoto = d.a.menu({{"Descrizione", "Vuoto"}}, {});
    const QHash<qint64, costing::ProdottoEscluso> m = costing::MenuNonPrezzabili({dueDolci, pane, vuoto}, d.a.db());
    QCOMPARE(m.size(), 1);
    QCOMPARE(m.value(dueDolci).ricetta, QStringLiteral("Torta"));
    QCOMPARE(m.value(dueDolci).prodotto, QStringLiteral("Burro"));
}

// The butter given what it holds: no recipe is named.
void TestRicetteNonPrezzabili::senzaProdottiVuoti()
{
    Dispensa d;
    d.a.db().Execute(QStringLiteral("UPDATE Prodotti SET QtaContenuta = 0.5 WHERE Descrizione = 'Burro'"));
    QVERIFY(costing::RicetteNonPrezzabili(d.ricette.values().toVector(), d.a.db()).isEmpty());
    const qint64 menu = d.a.menu({{"Descrizione", "Dolci"}}, {{"R", d.ricette.value(QStringLiteral("Torta")), 10}});
    QVERIFY(costing::MenuNonPrezzabili({menu}, d.a.db()).isEmpty());
}

// Eggs counted by the piece, bought by the box of 0,6 kg: without the
// weight of an egg (empty, or the 0 another tool leaves) no egg can be
// priced, and the recipes holding them, and the base recipes above, are
// named as for a unit holding nothing, marked for the words asking for
// the weight of a piece (pezzoSenzaPeso). A
// litre without a weight, or an egg with one, is priced.
void TestRicetteNonPrezzabili::pezziSenzaPeso_data()
{
    QTest::addColumn<QString>("unita");
    QTest::addColumn<QVariant>("peso");
    QTest::addColumn<bool>("esclude");
    QTest::newRow("pieces without weight") << "040" << QVariant() << true;
    QTest::newRow("pieces weighing 0") << "040" << QVariant(0) << true;
    QTest::newRow("bottles without weight") << "060" << QVariant() << true;
    QTest::newRow("pieces of 60 g") << "040" << QVariant(0.06) << false;
    QTest::newRow("litres without weight") << "020" << QVariant() << false;
}

void TestRicetteNonPrezzabili::pezziSenzaPeso()
{
    QFETCH(QString, unita);
    QFETCH(QVariant, peso);
    QFETCH(bool, esclude);
    ArchivioProva a;
    const qint64 uova = a.prodotto({{"Descrizione", "Uova"}, {"Prezzo", 3.6}, {"QtaContenuta", 0.6},
                                    {"Id_UnitaMisura", unita}, {"PesoRiferimento", peso}});
    const qint64 farina = a.prodotto({{"Descrizione", "Farina"}, {"Prezzo", 1}});
    const qint64 frolla = a.ricetta({{"Descrizione", "Frolla"}, {"Porzioni", 4}}, {{farina, 0.5}, {uova, 2}});
    const auto [crema, base] = a.ricettaBase({{"Descrizione", "Crema"}, {"Porzioni", 1}, {"PesoOttenuto", 500}},
                                             {{uova, 4}}, {{"Descrizione", "Crema"}, {"Prezzo", 6}});
    const qint64 torta = a.ricetta({{"Descrizione", "Torta"}, {"Porzioni", 8}}, {{farina, 0.3}, {base, 0.2}});
    const QHash<qint64, costing::ProdottoEscluso> e =
        costing::RicetteNonPrezzabili({frolla, crema, torta}, a.db());
    QCOMPARE(e.size(), esclude ? 3 : 0);
    // a menu of the cake, as the bulk price update and its recalculation
    // ask before storing a menu's cost
    using L = ArchivioProva::Linea;
    const qint64 menu = a.menu({{"Descrizione", "Dolci"}}, {L{"R", torta, 10}});
    QCOMPARE(costing::MenuNonPrezzabili({menu}, a.db()).contains(menu), esclude);
    if (!esclude)
        return;
    for (qint64 r : {frolla, crema, torta}) {
        QCOMPARE(e.value(r).prodotto, QStringLiteral("Uova"));
        QVERIFY(e.value(r).pezzoSenzaPeso);
    }
}

QTEST_MAIN(TestRicetteNonPrezzabili)
#include "tst_ricettenonprezzabili.moc"
