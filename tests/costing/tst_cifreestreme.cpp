// Figures no cook would type, left in the archive by an older version or by
// another tool: SQLite keeps the text "1e999" written into a number column
// as an infinity, and figures near the largest double overflow when they
// are multiplied. The save's cascade fails on them naming the recipe and
// writes nothing; the figures computed on demand stay finite.

#include "ArchivioProva.h"

#include "costing/Costi.h"
#include "services/Messaggi.h"

#include <QTest>

#include <cmath>
#include <optional>

namespace {

// Product X, changed by the save; base recipe B holds X (PB stands for it);
// recipe R holds X and PB; menu M serves R.
struct Cucina {
    ArchivioProva a;
    qint64 x, y, b, pb, r, m;

    Cucina()
    {
        x = a.prodotto({{"Prezzo", 6}, {"KiloCalorie", 100}, {"Proteine", 10}, {"PercScarto", 10}});
        y = a.prodotto({{"Prezzo", 2}, {"KiloCalorie", 50}});
        std::tie(b, pb) = a.ricettaBase({{"Descrizione", "Fondo"}, {"Porzioni", 2}, {"PesoOttenuto", 1000}, {"Ricarico", 10}},
                                        {{x, 0.5}, {y, 0.5}});
        r = a.ricetta({{"Descrizione", "Arrosto"}, {"Porzioni", 4}, {"PesoPorzione", 250}, {"Ricarico", 30}},
                      {{x, 0.6}, {pb, 0.4}});
        m = a.menu({{"Coperti", 10}, {"Id_TipoMenu", "020"}}, {{"R", r, 10}});
        QVERIFY(RicalcolaDopoSalvataggio(QString::number(x), a.db()));
    }

    // Runs statements written with X, B, R for the ids, as another tool
    // would, past the data layer's conversions.
    void altroProgramma(const QStringList& istruzioni)
    {
        for (QString sql : istruzioni) {
            sql.replace(QLatin1String("{X}"), QString::number(x))
                .replace(QLatin1String("{B}"), QString::number(b))
                .replace(QLatin1String("{R}"), QString::number(r));
            QVERIFY(supporto::EseguiGrezzo(a.db(), sql));
        }
    }

    QList<QVariantList> cifre()
    {
        return a.righe(QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"))
               + a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"))
               + a.righe(QStringLiteral("Menu"), QStringLiteral("Id_Menu"));
    }
};

class ScartoContato {
public:
    explicit ScartoContato(bool on) { G().Impostazioni.UsaScarto = on ? -1 : 0; }
    ~ScartoContato() { G().Impostazioni.UsaScarto = 0; }
};

} // namespace

class TestCifreEstreme : public QObject {
    Q_OBJECT
private slots:
    void cascata_data();
    void cascata();
    void suRichiesta_data();
    void suRichiesta();
    void traboccoSuRichiesta_data();
    void traboccoSuRichiesta();
};

void TestCifreEstreme::cascata_data()
{
    QTest::addColumn<QStringList>("istruzioni");
    QTest::addColumn<bool>("scarto");        // the waste counted
    QTest::addColumn<QString>("ricetta");    // the recipe the box names
    QTest::addColumn<int>("errore");         // and the error it names

    const auto infinito = [](const char* dove) {
        return QStringList{QString::fromLatin1(dove).arg(QStringLiteral("'1e999'"))};
    };
    // Stored infinities, read as a text that is no number would be.
    QTest::newRow("calories of an infinity")
        << infinito("UPDATE Prodotti SET KiloCalorie = %1 WHERE Id_Prodotto = {X}") << false << "Fondo" << 13;
    QTest::newRow("waste of an infinity, waste counted")
        << infinito("UPDATE Prodotti SET PercScarto = %1 WHERE Id_Prodotto = {X}") << true << "Fondo" << 13;
    QTest::newRow("obtained weight of an infinity")
        << infinito("UPDATE Ricette SET PesoOttenuto = %1 WHERE Id_Ricetta = {B}") << false << "Fondo" << 13;
    QTest::newRow("portions of an infinity")
        << infinito("UPDATE Ricette SET Porzioni = %1 WHERE Id_Ricetta = {R}") << false << "Arrosto" << 13;
    QTest::newRow("portion weight of an infinity")
        << infinito("UPDATE Ricette SET PesoPorzione = %1 WHERE Id_Ricetta = {R}") << false << "Arrosto" << 13;
    // Finite figures whose products pass the largest double: an overflow,
    // named as one, never a stored infinity.
    QTest::newRow("calories that overflow")
        << QStringList{"UPDATE Prodotti SET KiloCalorie = 1e300 WHERE Id_Prodotto = {X}",
                       "UPDATE Ingredienti SET Quantita = 1e300 WHERE Id_Prodotto = {X}"}
        << false << "Fondo" << 6;
    QTest::newRow("a cost that overflows")
        << QStringList{"UPDATE Prodotti SET Prezzo = 1e300 WHERE Id_Prodotto = {X}",
                       "UPDATE Ingredienti SET Quantita = 1e300 WHERE Id_Prodotto = {X}"}
        << false << "Fondo" << 6;
    // Ten billion kilograms at 1e300 in a recipe that is no base recipe.
    QTest::newRow("a row of 1e10 kg at 1e300")
        << QStringList{"UPDATE Prodotti SET Prezzo = 1e300 WHERE Id_Prodotto = {X}",
                       "UPDATE Ingredienti SET Quantita = 1e10 WHERE Id_Prodotto = {X} AND Id_Ricetta = {R}",
                       "UPDATE Ingredienti SET Quantita = 1e-300 WHERE Id_Prodotto = {X} AND Id_Ricetta = {B}"}
        << false << "Arrosto" << 6;
}

// The save's cascade fails whole on them: one box naming the recipe that
// cannot be costed under the calculation's words, nothing written.
void TestCifreEstreme::cascata()
{
    QFETCH(QStringList, istruzioni);
    QFETCH(bool, scarto);
    QFETCH(QString, ricetta);
    QFETCH(int, errore);
    Cucina c;
    ScartoContato conScarto(scarto);
    c.altroProgramma(istruzioni);
    BoxRegistrati boxes;
    const QList<QVariantList> prima = c.cifre();

    QVERIFY(!RicalcolaDopoSalvataggio(QString::number(c.x), c.a.db()));
    QCOMPARE(boxes.conta(), 1);
    const QString descrizione = errore == 6 ? QStringLiteral("Overflow") : QStringLiteral("Type mismatch");
    QCOMPARE(boxes.testo(), DescrizioneErrore(errore, descrizione) + QLatin1Char('\n') + ricetta);
    QCOMPARE(boxes.stile() & 0x70, 48);
    QCOMPARE(c.cifre(), prima);
}

// The figures the windows, lists and prints ask for: a stored infinity is a
// number that cannot be read (its row is left out, or the figure is 0 as for
// any recipe that cannot be costed), never an infinity or NaN passed on.
enum class Figura { CostoUnitario, CostoPorzione, PesoPorzione, NutrienteBanchetto };
Q_DECLARE_METATYPE(Figura)

void TestCifreEstreme::suRichiesta_data()
{
    QTest::addColumn<QString>("istruzione");
    QTest::addColumn<Figura>("figura");
    QTest::addColumn<double>("atteso");      // NaN: fails as a text that is no number

    const double testo = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("unit cost, price of an infinity")
        << "UPDATE Prodotti SET Prezzo = '1e999' WHERE Id_Prodotto = {X}" << Figura::CostoUnitario << testo;
    // X's row is left out: 0.4 kg of PB at 4 a kilogram, 100 g a portion.
    QTest::newRow("serving cost, price of an infinity")
        << "UPDATE Prodotti SET Prezzo = '1e999' WHERE Id_Prodotto = {X}" << Figura::CostoPorzione << 0.4;
    QTest::newRow("portion weight, quantity of an infinity")
        << "UPDATE Ingredienti SET Quantita = '1e999' WHERE Id_Prodotto = {X}" << Figura::PesoPorzione << 100.0;
    QTest::newRow("portion weight, quantities that overflow")
        << "UPDATE Ingredienti SET Quantita = 1.7e308" << Figura::PesoPorzione << 0.0;
    QTest::newRow("banquet calories, portion weight of an infinity")
        << "UPDATE Ricette SET PesoPorzione = '-1e999' WHERE Id_Ricetta = {R}" << Figura::NutrienteBanchetto << 0.0;
}

void TestCifreEstreme::suRichiesta()
{
    QFETCH(QString, istruzione);
    QFETCH(Figura, figura);
    QFETCH(double, atteso);
    Cucina c;
    c.altroProgramma({istruzione});
    BoxRegistrati boxes;
    const QString r = QString::number(c.r);
    double valore = 0;
    try {
        switch (figura) {
        case Figura::CostoUnitario: valore = CostoUnitarioProdotto(qint32(c.x), c.a.db()); break;
        case Figura::CostoPorzione: valore = CostoRicettaGrammatura(r, QStringLiteral("C"), c.a.db()); break;
        case Figura::PesoPorzione: valore = PesoPorzioneRicetta(r, c.a.db()); break;
        case Figura::NutrienteBanchetto:
            valore = ValoreNutrizionale(r, QStringLiteral("K"), QStringLiteral("B"), c.a.db());
            break;
        }
    } catch (const dao::DaoError& e) {
        QVERIFY2(std::isnan(atteso), e.what());
        QCOMPARE(e.number(), 13);
        return;
    }
    QVERIFY2(!std::isnan(atteso), qPrintable(QString::number(valore)));
    QCOMPARE(valore, atteso);
    QCOMPARE(boxes.conta(), 0);
}

// Finite figures whose cost is beyond a double: the figure asked for fails
// as overflow, as the save's cascade does, and is never an infinity; the
// rounded serving cost, which never fails, is 0 as for any recipe that
// cannot be costed.
void TestCifreEstreme::traboccoSuRichiesta_data()
{
    QTest::addColumn<QStringList>("istruzioni");
    QTest::addColumn<Figura>("figura");
    QTest::addColumn<bool>("arrotondato");
    const QStringList grande{"UPDATE Prodotti SET Prezzo = 1e300 WHERE Id_Prodotto = {X}",
                             "UPDATE Ingredienti SET Quantita = 1e10 WHERE Id_Prodotto = {X}"};
    QTest::newRow("unit cost of 1e300 for 1e-10 kg")
        << QStringList{"UPDATE Prodotti SET Prezzo = 1e300, QtaContenuta = 1e-10 WHERE Id_Prodotto = {X}"}
        << Figura::CostoUnitario << false;
    QTest::newRow("unrounded serving cost, 1e10 kg at 1e300") << grande << Figura::CostoPorzione << false;
    QTest::newRow("rounded serving cost, 1e10 kg at 1e300") << grande << Figura::CostoPorzione << true;
}

void TestCifreEstreme::traboccoSuRichiesta()
{
    QFETCH(QStringList, istruzioni);
    QFETCH(Figura, figura);
    QFETCH(bool, arrotondato);
    Cucina c;
    c.altroProgramma(istruzioni);
    const QString r = QString::number(c.r);
    std::optional<double> valore;
    int errore = 0;
    try {
        if (figura == Figura::CostoUnitario)
            valore = CostoUnitarioProdotto(qint32(c.x), c.a.db());
        else if (arrotondato)
            valore = CostoRicettaGrammatura(r, QStringLiteral("C"), c.a.db());
        else
            valore = CostoRicettaGrammatura(r, QStringLiteral("C"), QStringLiteral("NoFormat"), c.a.db());
    } catch (const dao::DaoError& e) {
        errore = e.number();
    }
    if (arrotondato) {
        QCOMPARE(valore, std::optional<double>(0.0));
    } else {
        QVERIFY2(!valore, qPrintable(QString::number(valore.value_or(0))));
        QCOMPARE(errore, 6);
    }
}

QTEST_GUILESS_MAIN(TestCifreEstreme)
#include "tst_cifreestreme.moc"
