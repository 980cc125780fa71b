// Vaze and nutrition on demand: a product's unit cost, a recipe's serving
// cost for the à la carte and banquet kinds, its stored cost per kilogram and
// the nutrition value of one serving.

#include "ArchivioProva.h"

#include "costing/Costi.h"

#include <QTest>

namespace {

QString t(qint64 id)
{
    return QString::number(id);
}

const QString kg = QStringLiteral("010");
const QString pezzi = QStringLiteral("020");

// A product map with its ingredient quantity under "Quantita".
QVM riga(const QVariant& quantita, const QVariant& prezzo, const QString& unita = kg,
         const QVariant& qtaContenuta = {}, const QVariant& pesoRif = {})
{
    return {{QStringLiteral("Quantita"), quantita}, {QStringLiteral("Prezzo"), prezzo},
            {QStringLiteral("Id_UnitaMisura"), unita}, {QStringLiteral("QtaContenuta"), qtaContenuta},
            {QStringLiteral("PesoRiferimento"), pesoRif}};
}

} // namespace

class TestCostiRicetta : public QObject {
    Q_OBJECT
private slots:
    void costoUnitario_data();
    void costoUnitario();
    void costoUnitarioFallisce_data();
    void costoUnitarioFallisce();
    void costoServizio_data();
    void costoServizio();
    void costoServizioIdNonValidi();
    void leggiCostoKg_data();
    void leggiCostoKg();
    void valoreNutrizionale_data();
    void valoreNutrizionale();
};

void TestCostiRicetta::costoUnitario_data()
{
    QTest::addColumn<QVM>("prodotto");
    QTest::addColumn<double>("atteso");

    auto p = [](const QVariant& prezzo, const QString& unita, const QVariant& qc, const QVariant& pr) {
        return QVM{{QStringLiteral("Prezzo"), prezzo}, {QStringLiteral("Id_UnitaMisura"), unita},
                   {QStringLiteral("QtaContenuta"), qc}, {QStringLiteral("PesoRiferimento"), pr}};
    };
    QTest::newRow("kg, no contained quantity") << p(12, kg, {}, {}) << 12.0;
    QTest::newRow("kg, contained 2.5") << p(12, kg, 2.5, {}) << 4.8;
    QTest::newRow("pieces through contained quantity") << p(6, pezzi, 1.8, 0.06) << 0.2;
    QTest::newRow("pieces, no contained quantity") << p(0.5, pezzi, {}, 0.06) << 0.5;
    QTest::newRow("pieces, no reference weight, contained") << p(6, pezzi, 1.5, {}) << 4.0;
    QTest::newRow("pieces, no reference weight, none contained") << p(6, pezzi, {}, {}) << 6.0;
    QTest::newRow("no price") << p({}, kg, 2.0, {}) << 0.0;
}

void TestCostiRicetta::costoUnitario()
{
    QFETCH(QVM, prodotto);
    QFETCH(double, atteso);

    ArchivioProva a;
    const qint64 id = a.prodotto(prodotto);
    QCOMPARE(CostoUnitarioProdotto(qint32(id), a.db()), atteso);
    QCOMPARE(CostoUnitarioProdotto(qint32(id + 1), a.db()), 0.0);   // no such product
}

void TestCostiRicetta::costoUnitarioFallisce_data()
{
    QTest::addColumn<QVM>("prodotto");
    QTest::newRow("contained quantity 0")
        << QVM{{QStringLiteral("Prezzo"), 6}, {QStringLiteral("QtaContenuta"), 0}};
    QTest::newRow("pieces, reference weight 0")
        << QVM{{QStringLiteral("Prezzo"), 6}, {QStringLiteral("Id_UnitaMisura"), pezzi},
               {QStringLiteral("PesoRiferimento"), 0}};
}

void TestCostiRicetta::costoUnitarioFallisce()
{
    // A zero divisor: cost 0, told to the caller, no failure.
    QFETCH(QVM, prodotto);
    ArchivioProva a;
    const qint64 id = a.prodotto(prodotto);
    bool divisoreZero = false;
    QCOMPARE(CostoUnitarioProdotto(qint32(id), &divisoreZero, a.db()), 0.0);
    QVERIFY(divisoreZero);
    QCOMPARE(CostoUnitarioProdotto(qint32(id), a.db()), 0.0);
    // A product that can be priced clears the flag.
    const qint64 buono = a.prodotto(QVM{{QStringLiteral("Prezzo"), 6}});
    QCOMPARE(CostoUnitarioProdotto(qint32(buono), &divisoreZero, a.db()), 6.0);
    QVERIFY(!divisoreZero);
}

void TestCostiRicetta::costoServizio_data()
{
    QTest::addColumn<QVM>("ricetta");
    QTest::addColumn<QList<QVM>>("righe");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("nonArrotondare");
    QTest::addColumn<double>("atteso");

    // 1.2 kg of ingredients costing 6.00, 4 portions, portion 280 g.
    const QList<QVM> base{riga(0.8, 5), riga(0.4, 5)};
    const QVM quattro{{QStringLiteral("Porzioni"), 4}, {QStringLiteral("PesoPorzione"), 280},
                      {QStringLiteral("PesoBanchetto"), 0}};
    QVM conOttenuto = quattro;
    conOttenuto.insert(QStringLiteral("PesoOttenuto"), 1000);
    QVM conBanchetto = quattro;
    conBanchetto.insert(QStringLiteral("PesoBanchetto"), 250);
    QVM senzaPorzioni = quattro;
    senzaPorzioni.insert(QStringLiteral("Porzioni"), 0);
    const QVM una{{QStringLiteral("Porzioni"), 1}};
    const QVM tre{{QStringLiteral("Porzioni"), 3}};

    QTest::newRow("C") << quattro << base << "C" << false << 1.50;
    QTest::newRow("B falls back on portion weight") << quattro << base << "B" << false << 1.40;
    QTest::newRow("B with banquet weight") << conBanchetto << base << "B" << false << 1.25;
    QTest::newRow("C with obtained weight") << conOttenuto << base << "C" << false << 1.50;
    QTest::newRow("B with obtained weight") << conOttenuto << base << "B" << false << 1.68;
    QTest::newRow("lower-case c is banquet") << quattro << base << "c" << false << 1.40;
    QTest::newRow("no portions, C") << senzaPorzioni << base << "C" << false << 0.0;
    QTest::newRow("no portions, B") << senzaPorzioni << base << "B" << false << 0.0;
    // 1000 g for 3 portions: 334 g a portion, 0.003 a gram.
    QTest::newRow("portion rounded up to 334 g") << tre << QList<QVM>{riga(1, 3)} << "C" << true << 1.002;
    QTest::newRow("334 g rounded to the currency") << tre << QList<QVM>{riga(1, 3)} << "C" << false << 1.00;
    QTest::newRow("1000 g for 4 portions") << quattro << QList<QVM>{riga(1, 3)} << "C" << true << 0.75;
    // Porzioni counted half to even on the digits a user reads: 3.5 counts 4.
    const QVM treEMezzo{{QStringLiteral("Porzioni"), 3.4999999999999996}};
    QTest::newRow("3.4999999999999996 portions count 4") << treEMezzo << QList<QVM>{riga(1, 3)} << "C"
                                                          << true << 0.75;
    QTest::newRow("rounded to two decimals") << una << QList<QVM>{riga(1, 1.23456)} << "C" << false << 1.23;
    QTest::newRow("third argument keeps decimals") << una << QList<QVM>{riga(1, 1.23456)} << "C" << true
                                                   << 1.23456;
    // Each row costs the product's unit cost times its quantity, as the
    // recipe window prices it.
    QTest::newRow("pieces through contained quantity")
        << una << QList<QVM>{riga(3, 6, pezzi, 1.8, 0.06)} << "C" << true << 0.6;
    QTest::newRow("pieces without contained quantity cost their price a piece")
        << una << QList<QVM>{riga(10, 0.5, pezzi, {}, 0.06)} << "C" << true << 5.0;
    QTest::newRow("pieces without reference weight weigh nothing, cost through contained quantity")
        << una << QList<QVM>{riga(1, 5), riga(10, 0.5, pezzi, 2, {})} << "C" << true << 7.5;
    QTest::newRow("pieces with reference weight 0 cost nothing")
        << una << QList<QVM>{riga(1, 5), riga(10, 0.5, pezzi, {}, 0)} << "C" << true << 5.0;
    QTest::newRow("no ingredients, no obtained weight") << quattro << QList<QVM>{} << "C" << false << 0.0;
    // Rows that cannot be costed keep their weight; the others keep their cost.
    QTest::newRow("row without price weighs") << quattro << QList<QVM>{riga(1.2, 5), riga(0.8, {})} << "C"
                                              << false << 1.50;
    QTest::newRow("row with contained quantity 0 weighs")
        << quattro << QList<QVM>{riga(1.2, 5), riga(0.8, 3, kg, 0)} << "C" << false << 1.50;
    QTest::newRow("row without quantity adds nothing")
        << quattro << QList<QVM>{riga(1.2, 5), riga({}, 3)} << "C" << false << 1.50;
}

void TestCostiRicetta::costoServizio()
{
    QFETCH(QVM, ricetta);
    QFETCH(QList<QVM>, righe);
    QFETCH(QString, tipo);
    QFETCH(bool, nonArrotondare);
    QFETCH(double, atteso);

    ArchivioProva a;
    BoxRegistrati box;
    QList<ArchivioProva::Riga> ingredienti;
    for (QVM r : righe) {
        const QVariant q = r.take(QStringLiteral("Quantita"));
        ingredienti.append({a.prodotto(r), q});
    }
    const qint64 id = a.ricetta(ricetta, ingredienti);

    const double costo = nonArrotondare
        ? CostoRicettaGrammatura(t(id), tipo, QString(), a.db())
        : CostoRicettaGrammatura(t(id), tipo, a.db());
    QCOMPARE(costo, atteso);
    QCOMPARE(box.conta(), 0);
}

void TestCostiRicetta::costoServizioIdNonValidi()
{
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 p = a.prodotto({{QStringLiteral("Prezzo"), 5}});
    const qint64 id = a.ricetta({{QStringLiteral("Porzioni"), 1}}, {{p, 1}});
    QCOMPARE(CostoRicettaGrammatura(t(id), QStringLiteral("C"), a.db()), 5.0);
    QCOMPARE(CostoRicettaGrammatura(t(id + 1), QStringLiteral("C"), a.db()), 0.0);
    // An id is a number; anything else reaches no statement.
    QCOMPARE(CostoRicettaGrammatura(t(id) + QStringLiteral(" OR 1=1"), QStringLiteral("C"), a.db()), 0.0);
    QCOMPARE(CostoRicettaGrammatura(QString(), QStringLiteral("C"), a.db()), 0.0);
    // An ingredient whose product was deleted drops out.
    a.db().Execute(QStringLiteral("DELETE FROM Prodotti WHERE Id_Prodotto = ?"), QVariantList{p});
    QCOMPARE(CostoRicettaGrammatura(t(id), QStringLiteral("C"), a.db()), 0.0);
    QCOMPARE(box.conta(), 0);
}

void TestCostiRicetta::leggiCostoKg_data()
{
    QTest::addColumn<QVariant>("costoKg");
    QTest::addColumn<QString>("maschera");
    QTest::addColumn<double>("atteso");

    QTest::newRow("two decimals") << QVariant(8.456) << ".00" << 8.46;
    QTest::newRow("no decimals") << QVariant(8.456) << "" << 8.0;
    QTest::newRow("empty") << QVariant() << ".00" << 0.0;
}

void TestCostiRicetta::leggiCostoKg()
{
    QFETCH(QVariant, costoKg);
    QFETCH(QString, maschera);
    QFETCH(double, atteso);

    ArchivioProva a;
    BoxRegistrati box(maschera);
    const qint64 id = a.ricetta({{QStringLiteral("CostoKg"), costoKg}});
    QCOMPARE(LeggiCostoKg(t(id), QStringLiteral("B"), a.db()), atteso);
    QCOMPARE(LeggiCostoKg(t(id + 1), QStringLiteral("B"), a.db()), 0.0);
}

void TestCostiRicetta::valoreNutrizionale_data()
{
    QTest::addColumn<QVM>("ricetta");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("atteso");

    const QVM piatto{{QStringLiteral("KiloCalorie"), 420}, {QStringLiteral("PesoPorzione"), 300},
                     {QStringLiteral("PesoBanchetto"), 250}};
    QTest::newRow("kcal as stored") << piatto << "K" << "C" << 420.0;
    QTest::newRow("kcal of a banquet portion") << piatto << "K" << "B" << 350.0;
    QTest::newRow("code in lower case") << piatto << "k" << "C" << 0.0;
    QTest::newRow("unknown code") << piatto << "X" << "C" << 0.0;
    QTest::newRow("empty column") << piatto << "P" << "B" << 0.0;

    const QVM sale{{QStringLiteral("Sale"), 0.125}, {QStringLiteral("PesoPorzione"), 300},
                   {QStringLiteral("PesoBanchetto"), 0}};
    QTest::newRow("salt as stored") << sale << "SA" << "C" << 0.125;
    QTest::newRow("salt half to even down") << sale << "SA" << "B" << 0.12;
    QVM sale2 = sale;
    sale2.insert(QStringLiteral("Sale"), 0.375);
    QTest::newRow("salt half to even up") << sale2 << "SA" << "B" << 0.38;

    const QVM senzaPeso{{QStringLiteral("KiloCalorie"), 420}, {QStringLiteral("PesoBanchetto"), 250}};
    QTest::newRow("no portion weight, C") << senzaPeso << "K" << "C" << 420.0;
    QTest::newRow("no portion weight, B") << senzaPeso << "K" << "B" << 0.0;

    // Each code reads its own column: every column holds a different value,
    // and a banquet portion of half the weight halves it.
    const QStringList codici{"K", "P", "L", "G", "F", "GS", "GM", "GP", "ZU", "PO", "AM", "SA"};
    const QStringList colonne{"KiloCalorie", "Proteine", "Lipidi", "Glucidi", "Fibre", "GrassiSaturi",
                              "GrassiMonoinsaturi", "GrassiPolinsaturi", "Zuccheri", "Polioli",
                              "Amido", "Sale"};
    QVM tutti{{QStringLiteral("PesoPorzione"), 200}, {QStringLiteral("PesoBanchetto"), 100}};
    for (int i = 0; i < colonne.size(); ++i)
        tutti.insert(colonne[i], 10.0 * (i + 1));
    for (int i = 0; i < codici.size(); ++i)
        QTest::addRow("code %s", qPrintable(codici[i])) << tutti << codici[i] << "B" << 5.0 * (i + 1);
}

void TestCostiRicetta::valoreNutrizionale()
{
    QFETCH(QVM, ricetta);
    QFETCH(QString, codice);
    QFETCH(QString, tipo);
    QFETCH(double, atteso);

    ArchivioProva a;
    BoxRegistrati box;
    const qint64 id = a.ricetta(ricetta);
    QCOMPARE(ValoreNutrizionale(t(id), codice, tipo, a.db()), atteso);
    QCOMPARE(ValoreNutrizionale(t(id + 1), codice, tipo, a.db()), 0.0);   // a deleted recipe
    QCOMPARE(box.conta(), 0);
}

QTEST_GUILESS_MAIN(TestCostiRicetta)
#include "tst_costiricetta.moc"
