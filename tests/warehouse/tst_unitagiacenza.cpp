// A quantity handed to a stock document in one of its product's units, in
// the unit the product's stock is kept in: through the contents of a pack,
// the weight of a piece or of a litre; none where a figure is missing.

#include "warehouse/UnitaGiacenza.h"

#include <QTest>

using Opt = std::optional<double>;
Q_DECLARE_METATYPE(Opt)

class TestUnitaGiacenza : public QObject {
    Q_OBJECT
private slots:
    void conversione_data()
    {
        QTest::addColumn<QString>("ricetta");     // recipe unit code
        QTest::addColumn<QString>("acquisto");    // purchase unit code
        QTest::addColumn<Opt>("contenuta");
        QTest::addColumn<Opt>("riferimento");
        QTest::addColumn<double>("quantita");
        QTest::addColumn<QString>("sigla");       // the unit the quantity is given in
        QTest::addColumn<Opt>("attesa");
        const Opt no;
        // Already in the stock's unit, whatever the rest.
        QTest::newRow("tins as tins") << "010" << "100" << no << no << 2.0 << "Lat" << Opt(2.0);
        QTest::newRow("symbol in other case") << "010" << "010" << no << no << 1.5 << "kg" << Opt(1.5);
        // Kilograms into tins, boxes and pieces bought as one.
        QTest::newRow("5 kg in tins of 2,5 kg") << "010" << "100" << Opt(2.5) << no << 5.0 << "Kg" << Opt(2.0);
        QTest::newRow("1 kg in tins of 2,5 kg") << "010" << "100" << Opt(2.5) << no << 1.0 << "Kg" << Opt(0.4);
        QTest::newRow("1,882 kg in boxes of 0,5 kg") << "010" << "050" << Opt(0.5) << no << 1.882 << "Kg" << Opt(3.764);
        QTest::newRow("a third rounded") << "010" << "050" << Opt(3.0) << no << 1.0 << "Kg" << Opt(0.333);
        QTest::newRow("tins without contents") << "010" << "100" << no << no << 5.0 << "Kg" << no;
        // Pieces weigh their reference weight; a box holds kilograms, so
        // without the weight of a piece no count of boxes is known.
        QTest::newRow("30 pieces of 12 g in boxes of 0,12 kg") << "040" << "050" << Opt(0.12) << Opt(0.012) << 30.0 << "NR" << Opt(3.0);
        QTest::newRow("12 eggs in boxes of 6 kg, no weight") << "040" << "050" << Opt(6.0) << no << 12.0 << "NR" << no;
        QTest::newRow("12 eggs in boxes of 6 kg, weight 0") << "040" << "050" << Opt(6.0) << Opt(0.0) << 12.0 << "NR" << no;
        QTest::newRow("eggs in boxes of no known count") << "040" << "050" << no << no << 12.0 << "NR" << no;
        QTest::newRow("boxes of pieces of a known weight, no contents") << "040" << "050" << no << Opt(0.06) << 12.0 << "NR" << no;
        // A box of 10 kg of pieces weighing 0,5 kg holds 20 of them.
        QTest::newRow("boxes weighed by the piece") << "040" << "050" << Opt(10.0) << Opt(0.5) << 20.0 << "NR" << Opt(1.0);
        QTest::newRow("pieces bought by the kilogram") << "040" << "010" << no << Opt(0.06) << 12.0 << "NR" << Opt(0.72);
        QTest::newRow("pieces by the kilogram, no weight") << "040" << "010" << no << no << 12.0 << "NR" << no;
        // Litres and metres: bottles, rolls and bunches hold the kilograms
        // the unit cost reads, a litre or a metre weighing its reference
        // weight; without one they hold litres or metres. A kilogram weighs
        // a litre at its reference weight.
        QTest::newRow("0,4 l in bottles of 1 kg of oil") << "020" << "060" << Opt(1.0) << Opt(0.92) << 0.4 << "Lt" << Opt(0.368);
        QTest::newRow("0,4 l in bottles of 0,92 kg of oil") << "020" << "060" << Opt(0.92) << Opt(0.92) << 0.4 << "Lt" << Opt(0.4);
        QTest::newRow("2,5 m of casing in bunches of 1,08 kg") << "030" << "070" << Opt(1.08) << Opt(0.012) << 2.5 << "m" << Opt(0.028);
        QTest::newRow("2,5 m in rolls of 50 m") << "030" << "050" << Opt(50.0) << no << 2.5 << "m" << Opt(0.05);
        QTest::newRow("litres bought by the kilogram") << "020" << "010" << no << Opt(1.03) << 0.627 << "Lt" << Opt(0.646);
        QTest::newRow("litres by the kilogram, no weight") << "020" << "010" << no << no << 0.627 << "Lt" << no;
        // a kilogram said to hold one is still no weight of a litre
        QTest::newRow("litres by the kilogram, contents 1") << "020" << "010" << Opt(1.0) << no << 0.5 << "Lt" << no;
        QTest::newRow("kilograms into litres") << "010" << "020" << no << no << 1.0 << "Kg" << no;
        QTest::newRow("pieces into metres") << "040" << "030" << no << Opt(0.06) << 1.0 << "NR" << no;
        QTest::newRow("litres in bottles without contents") << "020" << "060" << no << no << 0.75 << "Lt" << no;
        // A unit that is none of the product's.
        QTest::newRow("foreign unit") << "010" << "100" << Opt(2.5) << no << 5.0 << "Lt" << no;
    }
    void conversione()
    {
        QFETCH(QString, ricetta);
        QFETCH(QString, acquisto);
        QFETCH(Opt, contenuta);
        QFETCH(Opt, riferimento);
        QFETCH(double, quantita);
        QFETCH(QString, sigla);
        QFETCH(Opt, attesa);
        const QHash<QString, QString> sigle = {{"010", "Kg"}, {"020", "Lt"}, {"030", "m"}, {"040", "NR"},
                                               {"050", "Conf"}, {"060", "Bt"}, {"070", "Mz"}, {"100", "Lat"}};
        UnitaProdotto u;
        u.unitaRicetta = ricetta;
        u.unitaAcquisto = acquisto;
        u.siglaRicetta = sigle.value(ricetta);
        u.siglaAcquisto = sigle.value(acquisto);
        u.qtaContenuta = contenuta;
        u.pesoRiferimento = riferimento;
        const Opt q = QuantitaInGiacenza(quantita, sigla, u);
        QCOMPARE(q.has_value(), attesa.has_value());
        if (attesa)
            QCOMPARE(*q, *attesa);
    }
};

QTEST_MAIN(TestUnitaGiacenza)
#include "tst_unitagiacenza.moc"
