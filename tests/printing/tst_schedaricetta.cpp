// The work data of one recipe card: the lines of [x rptIngredienti] with
// their scaled quantities, units and costs, the group titles among them, the
// card picture and a base recipe's weight to prepare.

#include "ArchivioSchede.h"
#include "printing/ImmagineScheda.h"
#include "printing/SchedaRicetta.h"

#include <QTest>

namespace {

struct Linea {
    int posizione;
    QString testo;
    double quantita;
    QString um;
    QVariant costo;
};

QList<Linea> lineeScheda()
{
    QList<Linea> l;
    for (const QVariantList& r : ArchivioSchede::righe(
             "SELECT Posizione, Testo, Quantita, UM, Costo FROM [x rptIngredienti] ORDER BY Posizione"))
        l << Linea{r[0].toInt(), r[1].toString(), r[2].toDouble(), r[3].toString(), r[4]};
    return l;
}

} // namespace

class TestSchedaRicetta : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void linesInPositionOrder();
    void scaling_data();
    void scaling();
    void recipeWithoutLines_data();
    void recipeWithoutLines();
    void costThatCannotBeComputed_data();
    void costThatCannotBeComputed();
    void weightToPrepare_data();
    void weightToPrepare();
    void photo();
};

void TestSchedaRicetta::linesInPositionOrder()
{
    ArchivioSchede a;
    const SchedaPreparata p = PreparaSchedaRicetta("10");
    QVERIFY(p.ricettaEsiste);
    QVERIFY(!p.pesoDaPreparare);
    QVERIFY(a.boxes.isEmpty());

    const QList<Linea> l = lineeScheda();
    QCOMPARE(l.size(), 5);
    // titles flush and without quantity, ingredients after eight blanks
    QCOMPARE(l[0].testo, "PER LA PASTA");
    QCOMPARE(l[0].quantita, 0.0);
    QCOMPARE(l[0].um, "");
    QVERIFY(l[0].costo.isNull());
    QCOMPARE(l[1].testo, "        Farina 00");
    QCOMPARE(l[2].testo, "        Uova");
    QCOMPARE(l[3].testo, "PER IL CONDIMENTO");
    QCOMPARE(l[4].testo, "        Ragù (base)");
    // the line's share is copied, and left empty where the line has none
    QCOMPARE(ArchivioSchede::righe("SELECT Percentuale FROM [x rptIngredienti] WHERE Posizione = 2")[0][0].toDouble(),
             55.6);

    // a second card empties the first one's lines
    PreparaSchedaRicetta("40");
    QCOMPARE(lineeScheda().size(), 2);
}

void TestSchedaRicetta::scaling_data()
{
    QTest::addColumn<int>("um");              // setting UM
    QTest::addColumn<int>("prodotto");
    QTest::addColumn<double>("quantita");     // stored
    QTest::addColumn<QVariantList>("fattori");   // covers, portions, recipe weight, used weight
    QTest::addColumn<double>("attesa");
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<double>("costo");

    const QVariantList nessuno{QVariant(), QVariant(), QVariant(), QVariant()};
    // the flour comes in a 5 kg sack at 10,00: 2,00 a kilogram
    QTest::newRow("kilograms as stored, cost from the unit cost") << 1 << 1 << 0.25 << nessuno << 0.25 << "Kg" << 0.5;
    QTest::newRow("grams below a kilogram") << 0 << 1 << 0.25 << nessuno << 250.0 << "gr" << 0.5;
    QTest::newRow("a kilogram and more stays in kilograms") << 0 << 1 << 1.5 << nessuno << 1.5 << "Kg" << 3.0;
    QTest::newRow("less than a gram") << 0 << 1 << 0.0004 << nessuno << 0.0 << "gr" << 0.0;
    QTest::newRow("grams rounded down") << 0 << 1 << 0.9999 << nessuno << 999.0 << "gr" << 1.998;
    QTest::newRow("pieces are never grams") << 0 << 2 << 6.0 << nessuno << 6.0 << "NR" << 1.8;
    QTest::newRow("pieces in kilogram mode") << 1 << 2 << 6.0 << nessuno << 6.0 << "NR" << 1.8;
    QTest::newRow("20 covers of 10 portions double it")
        << 0 << 1 << 0.25 << QVariantList{20, 10, QVariant(), QVariant()} << 500.0 << "gr" << 1.0;
    QTest::newRow("factors as text and zero")
        << 1 << 1 << 0.25 << QVariantList{"20", "10", 0, ""} << 0.5 << "Kg" << 1.0;
    QTest::newRow("used weight of the recipe weight")
        << 0 << 1 << 0.4 << QVariantList{QVariant(), QVariant(), 2000, 500} << 100.0 << "gr" << 0.2;
    QTest::newRow("a whole gram that a division leaves a hair below")
        << 0 << 1 << 0.07 << QVariantList{20, 10, QVariant(), QVariant()} << 140.0 << "gr" << 0.28;
}

void TestSchedaRicetta::scaling()
{
    QFETCH(int, um);
    QFETCH(int, prodotto);
    QFETCH(double, quantita);
    QFETCH(QVariantList, fattori);
    QFETCH(double, attesa);
    QFETCH(QString, sigla);
    QFETCH(double, costo);

    ArchivioSchede a(QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione, Porzioni) VALUES (50, 'Prova', 1);"
                                    "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita)"
                                    " VALUES (50, %1, 1, %2);")
                         .arg(prodotto)
                         .arg(quantita, 0, 'g', 10));
    G().Impostazioni.UM = qint16(um);
    PreparaSchedaRicetta("50", fattori[0], fattori[1], fattori[2], fattori[3]);
    const QList<Linea> l = lineeScheda();
    QCOMPARE(l.size(), 1);
    QCOMPARE(l[0].quantita, attesa);
    QCOMPARE(l[0].um, sigla);
    QVERIFY2(qAbs(l[0].costo.toDouble() - costo) < 1e-9, qPrintable(l[0].costo.toString()));
    QVERIFY(a.boxes.isEmpty());
}

void TestSchedaRicetta::recipeWithoutLines_data()
{
    QTest::addColumn<QString>("righe");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("esiste");
    QTest::addColumn<QStringList>("testi");
    QTest::newRow("titles only") << "INSERT INTO Ricette (Id_Ricetta, Descrizione) VALUES (51, 'Solo titoli');"
                                    "INSERT INTO Ingredienti_T (Id_Ricetta, Posizione, Testo) VALUES (51, 1, 'A')"
                                 << "51" << true << QStringList{"A"};
    QTest::newRow("ingredients only") << QString() << "40" << true
                                      << QStringList{"        Pane", "        Burro"};
    QTest::newRow("a recipe that no longer exists") << QString() << "99" << false << QStringList{};
    QTest::newRow("an id that is no number") << QString() << "1 OR 1=1" << false << QStringList{};
}

void TestSchedaRicetta::recipeWithoutLines()
{
    QFETCH(QString, righe);
    QFETCH(QString, id);
    QFETCH(bool, esiste);
    QFETCH(QStringList, testi);
    ArchivioSchede a(righe);
    PreparaSchedaRicetta("10");
    QCOMPARE(PreparaSchedaRicetta(id).ricettaEsiste, esiste);
    QStringList visti;
    for (const Linea& l : lineeScheda())
        visti << l.testo;
    QCOMPARE(visti, testi);
    QVERIFY(a.boxes.isEmpty());
}

void TestSchedaRicetta::costThatCannotBeComputed_data()
{
    QTest::addColumn<int>("prodotto");      // its contained quantity set to 0
    QTest::addColumn<int>("senza");         // the line printed without a cost
    QTest::addColumn<int>("con");           // a line that keeps its cost
    QTest::addColumn<double>("costo");
    QTest::addColumn<QString>("nome");      // the product named
    // the eggs in a line of their own
    QTest::newRow("directly") << 2 << 2 << 4 << 6.0 << "Uova";
    // the butter in the ragù kept as a base recipe (and in its soffritto),
    // whose product still holds the price of an older cost
    QTest::newRow("through a base recipe") << 3 << 4 << 2 << 1.8 << "Burro";
}

void TestSchedaRicetta::costThatCannotBeComputed()
{
    // a contained quantity of 0 cannot give a unit cost: the line prints no
    // cost (never one of 0), nor does a line whose base recipe holds such
    // a product; no box stops the print, the recipe and product are given
    // to the caller to name
    QFETCH(int, prodotto);
    QFETCH(int, senza);
    QFETCH(int, con);
    QFETCH(double, costo);
    QFETCH(QString, nome);
    ArchivioSchede a(QStringLiteral("UPDATE Prodotti SET QtaContenuta = 0 WHERE Id_Prodotto = %1").arg(prodotto));
    const SchedaPreparata p = PreparaSchedaRicetta("10");
    QVERIFY(a.boxes.isEmpty());
    const QList<Linea> l = lineeScheda();
    QCOMPARE(l.size(), 5);
    QCOMPARE(l[2].testo, "        Uova");
    QCOMPARE(l[2].quantita, 6.0);
    QVERIFY(l[senza].costo.isNull());
    QCOMPARE(l[con].costo.toDouble(), costo);
    QVERIFY(p.escluso);
    QCOMPARE(p.escluso->ricetta, QStringLiteral("Tagliatelle al ragù"));
    QCOMPARE(p.escluso->prodotto, nome);
}

void TestSchedaRicetta::weightToPrepare_data()
{
    QTest::addColumn<QString>("base");       // Classificazioni.Base; "-" no classification row
    QTest::addColumn<bool>("scritto");
    QTest::newRow("base recipe") << "1" << true;
    QTest::newRow("base 2") << "2" << true;
    QTest::newRow("not a base") << "0" << false;
    QTest::newRow("empty base") << "" << false;
    QTest::newRow("no classification") << "-" << false;
}

void TestSchedaRicetta::weightToPrepare()
{
    QFETCH(QString, base);
    QFETCH(bool, scritto);
    ArchivioSchede a(QStringLiteral("DELETE FROM Classificazioni WHERE Id_Ricetta = 34;"
                                    "INSERT INTO [x rptSchedeRicette] VALUES (34, 10, 20, 500, 200), (10, 10, 20, 1, 1);"));
    if (base != "-")
        a.esegui(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Base) VALUES (34, '%1')").arg(base));
    const SchedaPreparata p = PreparaSchedaRicetta("34", 20, 10, 500, 200);
    QCOMPARE(bool(p.pesoDaPreparare), scritto);
    // 200 g used for 10 portions, 20 covers: 400 g to prepare
    const QList<QVariantList> r = ArchivioSchede::righe("SELECT IdRicetta, PesoRicetta FROM [x rptSchedeRicette]");
    QCOMPARE(r[0][1].toDouble(), scritto ? 400.0 : 500.0);
    QCOMPARE(r[1][1].toDouble(), 1.0);
    if (scritto) {
        QCOMPARE(*p.pesoDaPreparare, 400.0);
        QVERIFY(p.scalataPerPeso);
    }
    // the Butter line of the Soffritto: 0,1 kg of 500 g, 200 g used, doubled
    QCOMPARE(lineeScheda()[0].quantita, 80.0);
}

void TestSchedaRicetta::photo()
{
    ArchivioSchede a;
    a.fotoPer(10, Qt::red);
    a.esegui("INSERT INTO Fotografie (Id_Ricetta, PathFile, NomeFile) VALUES (40, '/nonexistent/', 'via.jpg')");
    PreparaSchedaRicetta("10");
    QCOMPARE(QImage(PercorsoImmagineScheda()).pixelColor(100, 100), QColor(Qt::red));
    // the next card's photo is gone: the blank picture, never the previous one
    PreparaSchedaRicetta("40");
    QCOMPARE(QImage(PercorsoImmagineScheda()).pixelColor(100, 100), QColor(Qt::white));
    PreparaSchedaRicetta("10");
    PreparaSchedaRicetta("20");      // no photo row
    QCOMPARE(QImage(PercorsoImmagineScheda()).pixelColor(100, 100), QColor(Qt::white));
    QVERIFY(a.boxes.isEmpty());
}

QTEST_MAIN(TestSchedaRicetta)
#include "tst_schedaricetta.moc"
