// Vaze and nutrition on demand: a product's unit cost, a recipe's serving
// cost for the à la carte and banquet kinds, its stored cost per kilogram and
// the nutrition value of one serving.

#include "ArchivioProva.h"

#include "costing/Costi.h"
#include "costing/CostiRicette.h"
#include "costing/NumeroDelRecord.h"
#include "support/Archivi.h"

#include <QTest>

namespace {

// Turns a record id into the decimal text that the single-recipe calls take; the batch call
// CostiRicetteGrammatura takes the number itself.
QString t(qint64 id)
{
    return QString::number(id);
}

// Unit codes stored in Id_UnitaMisura. The unit decides how a price is read: with a reference
// weight a product in pieces is priced for one piece, while one in kilograms is priced for one
// kilogram.
const QString kg = QStringLiteral("010");
const QString pezzi = QStringLiteral("020");

// A product map with its ingredient quantity under "Quantita".
QVM riga(const QVariant& quantita, const QVariant& prezzo, const QString& unita = kg,
         const QVariant& qtaContenuta = {}, const QVariant& pesoRif = {})
{
    // Arguments left out become null columns, which the calculation treats differently from 0: a
    // null QtaContenuta means the price is taken as it stands, a 0 is a zero divisor. "Quantita"
    // belongs to the ingredient row, so callers take it out of the map before storing the rest as
    // a product.
    return {{QStringLiteral("Quantita"), quantita}, {QStringLiteral("Prezzo"), prezzo},
            {QStringLiteral("Id_UnitaMisura"), unita}, {QStringLiteral("QtaContenuta"), qtaContenuta},
            {QStringLiteral("PesoRiferimento"), pesoRif}};
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot named with _data first, to
// fill the table its partner runs through once per row. A test function left out of this list is
// not run. Each test builds its own archive, so none relies on records left by another.
class TestCostiRicetta : public QObject {
    Q_OBJECT
private slots:
    void costoUnitario_data();
    void costoUnitario();
    void costoUnitarioFallisce_data();
    void costoUnitarioFallisce();
    void costoUnitarioNonNumero_data();
    void costoUnitarioNonNumero();
    void costoServizio_data();
    void costoServizio();
    void costoServizioIdNonValidi();
    void costiMolteRicette_data();
    void costiMolteRicette();
    void costiPerCodice();
    void leggiCostoKg_data();
    void leggiCostoKg();
    void valoreNutrizionale_data();
    void valoreNutrizionale();
};

void TestCostiRicetta::costoUnitario_data()
{
    // Column names and types must match the QFETCH lines of the test that reads them. Expected
    // figures are written with a decimal point because a double column refuses an int.
    QTest::addColumn<QVM>("prodotto");
    QTest::addColumn<double>("atteso");

    // Builds the price columns alone; a {} argument is stored as null, so each row below says
    // exactly which figures the product has.
    auto p = [](const QVariant& prezzo, const QString& unita, const QVariant& qc, const QVariant& pr) {
        return QVM{{QStringLiteral("Prezzo"), prezzo}, {QStringLiteral("Id_UnitaMisura"), unita},
                   {QStringLiteral("QtaContenuta"), qc}, {QStringLiteral("PesoRiferimento"), pr}};
    };
    QTest::newRow("kg, no contained quantity") << p(12, kg, {}, {}) << 12.0;
    // 12 buys 2.5 kg, so one kilogram costs 12 / 2.5 = 4.8.
    QTest::newRow("kg, contained 2.5") << p(12, kg, 2.5, {}) << 4.8;
    // 6 buys 1.8 kg and a piece weighs 0.06 kg: 6 / 1.8 * 0.06 = 0.2 a piece.
    QTest::newRow("pieces through contained quantity") << p(6, pezzi, 1.8, 0.06) << 0.2;
    // With nothing contained, the price is already that of one piece, and the reference weight
    // does not scale it.
    QTest::newRow("pieces, no contained quantity") << p(0.5, pezzi, {}, 0.06) << 0.5;
    // Without a reference weight the contained quantity divides the price directly: 6 / 1.5 = 4 a
    // piece.
    QTest::newRow("pieces, no reference weight, contained") << p(6, pezzi, 1.5, {}) << 4.0;
    QTest::newRow("pieces, no reference weight, none contained") << p(6, pezzi, {}, {}) << 6.0;
    // A reference weight of 0, which no card stores, is read as none: the
    // piece is priced as an empty one prices it, never at nothing.
    QTest::newRow("pieces, reference weight 0, contained") << p(6, pezzi, 1.5, 0) << 4.0;
    QTest::newRow("pieces, reference weight 0, none contained") << p(6, pezzi, {}, 0) << 6.0;
    // A null price gives 0 even though the contained quantity is usable; unlike text in the
    // column, it is not an error.
    QTest::newRow("no price") << p({}, kg, 2.0, {}) << 0.0;
}

void TestCostiRicetta::costoUnitario()
{
    QFETCH(QVM, prodotto);
    QFETCH(double, atteso);

    ArchivioProva a;
    const qint64 id = a.prodotto(prodotto);
    // QCOMPARE on doubles allows a tiny relative difference, so quotients such as 12 / 2.5 need
    // not match to the last bit. An expected 0.0 gets no such margin.
    QCOMPARE(CostoUnitarioProdotto(qint32(id), a.db()), atteso);
    QCOMPARE(CostoUnitarioProdotto(qint32(id + 1), a.db()), 0.0);   // no such product
}

void TestCostiRicetta::costoUnitarioFallisce_data()
{
    // QtaContenuta is a stored 0 here, not a null: a null would leave the price at 6, as the
    // recoverable product in the test shows.
    QTest::addColumn<QVM>("prodotto");
    QTest::newRow("contained quantity 0")
        << QVM{{QStringLiteral("Prezzo"), 6}, {QStringLiteral("QtaContenuta"), 0}};
}

void TestCostiRicetta::costoUnitarioFallisce()
{
    // A zero divisor: cost 0, told to the caller, no failure.
    QFETCH(QVM, prodotto);
    ArchivioProva a;
    const qint64 id = a.prodotto(prodotto);
    // Starts false so that the check after the call proves the call set it. The flag is what tells
    // this 0 from the 0 of a product without a price.
    bool divisoreZero = false;
    QCOMPARE(CostoUnitarioProdotto(qint32(id), &divisoreZero, a.db()), 0.0);
    QVERIFY(divisoreZero);
    // The overload without the flag gives the same 0 and throws nothing.
    QCOMPARE(CostoUnitarioProdotto(qint32(id), a.db()), 0.0);
    // A product that can be priced clears the flag.
    const qint64 buono = a.prodotto(QVM{{QStringLiteral("Prezzo"), 6}});
    QCOMPARE(CostoUnitarioProdotto(qint32(buono), &divisoreZero, a.db()), 6.0);
    QVERIFY(!divisoreZero);
}

void TestCostiRicetta::costoUnitarioNonNumero_data()
{
    // The three columns that enter a unit cost. The names are pasted into the UPDATE and compared
    // with what the exception reports, so they must be spelled as in the table.
    QTest::addColumn<QString>("colonna");
    QTest::newRow("price") << "Prezzo";
    QTest::newRow("contained quantity") << "QtaContenuta";
    QTest::newRow("reference weight") << "PesoRiferimento";
}

// A cost column another tool filled with text: refused naming the product
// and the column (the box of whoever asked shows it), never priced at 0.
void TestCostiRicetta::costoUnitarioNonNumero()
{
    QFETCH(QString, colonna);
    ArchivioProva a;
    // the words that call a product, where this archive has no texts
    const QStringList prima = G().TestiMessaggi;
    // The list must reach past index 1091 before that entry is assigned, since operator[] does not
    // grow it. The two placeholders leave room for the product's name and id, both looked for in
    // the exception's record() below.
    G().TestiMessaggi.resize(1100);
    G().TestiMessaggi[1091] = QStringLiteral("%1 %2");
    // Puts the global texts back in its destructor, so they are restored when the test ends
    // normally, when QFAIL or a failed check returns early, and when an unexpected exception
    // leaves the function. Without it the altered list would reach the tests that follow.
    struct Ripristino {
        QStringList testi;
        ~Ripristino() { G().TestiMessaggi = testi; }
    } ripristino{prima};
    // Sold in pieces with a reference weight, so that all three columns take part in the price. In
    // kilograms, a bad PesoRiferimento might not matter to the figure.
    const qint64 id = a.prodotto(QVM{{QStringLiteral("Descrizione"), QStringLiteral("Noce moscata")},
                                     {QStringLiteral("Prezzo"), 6}, {QStringLiteral("Id_UnitaMisura"), pezzi},
                                     {QStringLiteral("PesoRiferimento"), 0.01}});
    // Written straight through SQLite, which keeps text that is no number in a numeric column. The
    // column name goes in through arg() because a statement parameter can stand for a value but
    // not for a name.
    QVERIFY(supporto::EseguiGrezzo(
        a.db(), QStringLiteral("UPDATE Prodotti SET %1 = 'q.b.' WHERE Id_Prodotto = %2").arg(colonna).arg(id)));
    try {
        // The returned value is dropped on purpose: reaching the next line at all is the failure.
        // An exception of another type is not caught here and also fails the test.
        CostoUnitarioProdotto(qint32(id), a.db());
        QFAIL("priced");
    } catch (const costing::NumeroNonLeggibile& e) {
        QCOMPARE(e.number(), 13);
        QCOMPARE(e.colonna(), colonna);
        QVERIFY2(e.record().contains(QStringLiteral("Noce moscata")) && e.record().contains(QString::number(id)),
                 qPrintable(e.record()));
    }
}

void TestCostiRicetta::costoServizio_data()
{
    // A case is a recipe card, its ingredient rows as riga() maps, the kind of serving, and
    // whether the unrounded overload is called; costoServizio stores the first two and asks for
    // the cost.
    QTest::addColumn<QVM>("ricetta");
    QTest::addColumn<QList<QVM>>("righe");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("nonArrotondare");
    QTest::addColumn<double>("atteso");

    // 1.2 kg of ingredients costing 6.00, 4 portions, portion 280 g.
    const QList<QVM> base{riga(0.8, 5), riga(0.4, 5)};
    // 6.00 over 1200 g is 0.005 a gram. Kind C takes an equal share of the weight, 1200 / 4 = 300
    // g, hence 1.50; kind B takes a stated weight, here the 280 g of PesoPorzione because
    // PesoBanchetto is 0, hence 1.40.
    const QVM quattro{{QStringLiteral("Porzioni"), 4}, {QStringLiteral("PesoPorzione"), 280},
                      {QStringLiteral("PesoBanchetto"), 0}};
    // An obtained weight replaces the sum of the rows: 6.00 over 1000 g is 0.006 a gram. C takes
    // 250 g and stays at 1.50, while B at 280 g rises to 1.68.
    QVM conOttenuto = quattro;
    conOttenuto.insert(QStringLiteral("PesoOttenuto"), 1000);
    // With a banquet weight of its own, B costs 250 g at 0.005: 1.25.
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
    // The kind is compared with its case: "c" is not "C" and gets the banquet figure, 1.40 instead
    // of 1.50.
    QTest::newRow("lower-case c is banquet") << quattro << base << "c" << false << 1.40;
    QTest::newRow("no portions, C") << senzaPorzioni << base << "C" << false << 0.0;
    // Kind B does not divide by the portions when the dish has a weight, yet a recipe without
    // portions still costs 0.
    QTest::newRow("no portions, B") << senzaPorzioni << base << "B" << false << 0.0;
    // 1000 g for 3 portions: 334 g a portion, 0.003 a gram.
    QTest::newRow("portion rounded up to 334 g") << tre << QList<QVM>{riga(1, 3)} << "C" << true << 1.002;
    // The same 1.002 as the row above, brought to two decimals by the rounding overload.
    QTest::newRow("334 g rounded to the currency") << tre << QList<QVM>{riga(1, 3)} << "C" << false << 1.00;
    QTest::newRow("1000 g for 4 portions") << quattro << QList<QVM>{riga(1, 3)} << "C" << true << 0.75;
    // Porzioni counted half to even on the digits a user reads: 3.5 counts 4.
    const QVM treEMezzo{{QStringLiteral("Porzioni"), 3.4999999999999996}};
    // Counted as 3, the portions would give 334 g and 1.002; counted as 4 they give 250 g at
    // 0.003, 0.75.
    QTest::newRow("3.4999999999999996 portions count 4") << treEMezzo << QList<QVM>{riga(1, 3)} << "C"
                                                          << true << 0.75;
    // One portion is the whole dish, 1000 g at 0.00123456 a gram, so the serving cost equals the
    // total and shows the rounding alone.
    QTest::newRow("rounded to two decimals") << una << QList<QVM>{riga(1, 1.23456)} << "C" << false << 1.23;
    QTest::newRow("third argument keeps decimals") << una << QList<QVM>{riga(1, 1.23456)} << "C" << true
                                                   << 1.23456;
    // Each row costs the product's unit cost times its quantity, as the
    // recipe window prices it.
    QTest::newRow("pieces through contained quantity")
        << una << QList<QVM>{riga(3, 6, pezzi, 1.8, 0.06)} << "C" << true << 0.6;
    // Ten pieces at 0.5 make 5.0. They weigh 10 * 0.06 = 0.6 kg, and the single portion takes all
    // of it.
    QTest::newRow("pieces without contained quantity cost their price a piece")
        << una << QList<QVM>{riga(10, 0.5, pezzi, {}, 0.06)} << "C" << true << 5.0;
    // 1 kg at 5, plus ten pieces at 0.5 / 2 = 0.25 each, make 7.5. The dish weighs the 1000 g of
    // the first row, and the one portion carries the whole cost, pieces included.
    QTest::newRow("pieces without reference weight weigh nothing, cost through contained quantity")
        << una << QList<QVM>{riga(1, 5), riga(10, 0.5, pezzi, 2, {})} << "C" << true << 7.5;
    // 5 plus ten pieces at 0.5 make 10.0: the 0 is neither multiplied into the price, which would
    // lose the pieces, nor treated as a failure.
    QTest::newRow("pieces with reference weight 0 cost as without one")
        << una << QList<QVM>{riga(1, 5), riga(10, 0.5, pezzi, {}, 0)} << "C" << true << 10.0;
    QTest::newRow("no ingredients, no obtained weight") << quattro << QList<QVM>{} << "C" << false << 0.0;
    // A dish with no weight to share its cost by (8 pieces at 0.32 without a
    // reference weight, no obtained weight): each portion costs the total
    // over the portions, whatever weight a portion is given; with a weight,
    // the cost per gram holds as before.
    const QList<QVM> pezziSenzaPeso{riga(8, 0.32, pezzi)};
    // 8 * 0.32 = 2.56, and over 4 portions 0.64. The variants below change one weight at a time to
    // show which of them matter: a portion or banquet weight does not, an obtained weight does.
    const QVM quattroSenzaPesi{{QStringLiteral("Porzioni"), 4}};
    QVM quattroBanchetto80 = quattroSenzaPesi;
    quattroBanchetto80.insert(QStringLiteral("PesoBanchetto"), 80);
    QVM conPesoPorzione = quattroSenzaPesi;
    conPesoPorzione.insert(QStringLiteral("PesoPorzione"), 120);
    QVM ottenuto500 = quattroBanchetto80;
    ottenuto500.insert(QStringLiteral("PesoOttenuto"), 500);
    QVM senzaPorzioniNePeso = quattroSenzaPesi;
    senzaPorzioniNePeso.insert(QStringLiteral("Porzioni"), 0);
    QTest::newRow("weightless dish, C: the total over the portions")
        << quattroSenzaPesi << pezziSenzaPeso << "C" << false << 0.64;
    QTest::newRow("weightless dish, B without weights") << quattroSenzaPesi << pezziSenzaPeso << "B" << false << 0.64;
    QTest::newRow("weightless dish, B with banquet weight 80")
        << quattroBanchetto80 << pezziSenzaPeso << "B" << false << 0.64;
    QTest::newRow("weightless dish, B with a portion weight")
        << conPesoPorzione << pezziSenzaPeso << "B" << false << 0.64;
    // Three portions do not divide 2.56 evenly, so the case fails if the total is rounded on the
    // way.
    QTest::newRow("weightless dish, unrounded") << QVM{{QStringLiteral("Porzioni"), 3}} << pezziSenzaPeso << "C"
                                                << true << 2.56 / 3;
    QTest::newRow("weightless dish, no portions") << senzaPorzioniNePeso << pezziSenzaPeso << "B" << false << 0.0;
    // The obtained weight gives the dish something to share by: 2.56 / 500 a gram, times 500 / 4 =
    // 125 g for C.
    QTest::newRow("weightless rows, obtained weight 500 g, C")
        << ottenuto500 << pezziSenzaPeso << "C" << true << 2.56 / 500 * 125;
    // The same cost per gram times the 80 g banquet weight, which counts again now that the dish
    // has a weight.
    QTest::newRow("weightless rows, obtained weight 500 g, B at 80 g")
        << ottenuto500 << pezziSenzaPeso << "B" << true << 2.56 / 500 * 80;
    // The pieces add 2.56 to the 4.00 of the other row but no grams, so 6.56 is spread over 400 g
    // and 80 g of it are served.
    QTest::newRow("weightless row beside a weighed one: cost per gram")
        << quattroBanchetto80 << QList<QVM>{riga(8, 0.32, pezzi), riga(0.4, 10)} << "B" << true
        << 6.56 / 400 * 80;
    // Rows that cannot be costed keep their weight; the others keep their cost.
    QTest::newRow("row without price weighs") << quattro << QList<QVM>{riga(1.2, 5), riga(0.8, {})} << "C"
                                              << false << 1.50;
    // The contained quantity 0 would divide the row's price by zero; the row adds no cost instead
    // of failing the recipe, and 6.00 over 4 portions remains 1.50.
    QTest::newRow("row with contained quantity 0 weighs")
        << quattro << QList<QVM>{riga(1.2, 5), riga(0.8, 3, kg, 0)} << "C" << false << 1.50;
    // A null quantity adds neither cost nor weight: 1200 g at 0.005, 300 g a portion.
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
    // Each map is copied because take() removes the quantity from it: what is left is stored as
    // the product card, and the quantity goes to the ingredient row that links product and recipe.
    for (QVM r : righe) {
        const QVariant q = r.take(QStringLiteral("Quantita"));
        ingredienti.append({a.prodotto(r), q});
    }
    const qint64 id = a.ricetta(ricetta, ingredienti);

    // The overload with a third text argument keeps the decimals; the other rounds to the
    // currency.
    const double costo = nonArrotondare
        ? CostoRicettaGrammatura(t(id), tipo, QString(), a.db())
        : CostoRicettaGrammatura(t(id), tipo, a.db());
    QCOMPARE(costo, atteso);
    // The batch form gives the rounded figure the call gives.
    const double arrotondato = CostoRicettaGrammatura(t(id), tipo, a.db());
    // The default of -1 matches no cost, so a recipe missing from the batch result fails here
    // instead of passing for one that costs 0.
    QCOMPARE(CostiRicetteGrammatura({id}, tipo, a.db()).value(id, -1), arrotondato);
    // Costing a recipe, including the rows that cannot be priced, shows the user no message box.
    QCOMPARE(box.conta(), 0);
}

// Many recipes of every shape costed together give each the figure the call
// gives it alone: a few by their keys, and enough for the batch to walk the
// tables instead (recipes sharing products, rows whose product is gone,
// numbers stored as text, recipes without rows or without portions).
void TestCostiRicetta::costiMolteRicette_data()
{
    // The two sizes are meant to fall on either side of the point where the batch changes its way
    // of reading. If that point moves, these numbers must move with it, or both rows test the same
    // path.
    QTest::addColumn<int>("ricette");
    QTest::newRow("a few, by key") << 30;
    QTest::newRow("many, by a walk over the tables") << 320;
}

void TestCostiRicetta::costiMolteRicette()
{
    QFETCH(int, ricette);
    ArchivioProva a;
    BoxRegistrati box;
    const QVM quattro{{QStringLiteral("Porzioni"), 4}, {QStringLiteral("PesoPorzione"), 280},
                      {QStringLiteral("PesoBanchetto"), 0}};
    QVM conOttenuto = quattro;
    conOttenuto.insert(QStringLiteral("PesoOttenuto"), 1000);
    QVM conBanchetto = quattro;
    conBanchetto.insert(QStringLiteral("PesoBanchetto"), 250);
    const QVM tre{{QStringLiteral("Porzioni"), 3}};
    const QVM nessuna{{QStringLiteral("Porzioni"), 0}};
    // Six cards against row counts that repeat every seven recipes: as 6 and 7 share no factor, 42
    // recipes in a row pair each card with each count. The last card has no columns filled at all.
    const QList<QVM> testate{quattro, conOttenuto, conBanchetto, tre, nessuna, QVM{}};

    // One transaction around all the inserts, since SQLite would otherwise commit each by itself,
    // which is slow for hundreds of recipes and their rows.
    a.ws().BeginTrans();
    QList<qint64> prodotti;
    for (const QVM& p : {riga(0, 5), riga(0, 1.23456), riga(0, 6, pezzi, 1.8, 0.06), riga(0, 0.5, pezzi, {}, 0.06),
                         riga(0, 0.5, pezzi, 2, {}), riga(0, 0.5, pezzi, {}, 0), riga(0, {}), riga(0, 3, kg, 0),
                         riga(0, 2.5), riga(0, 7.75)}) {
        // The quantity given to riga() above is a filler; it is removed because it is no column of
        // the product card.
        QVM senza = p;
        senza.remove(QStringLiteral("Quantita"));
        prodotti << a.prodotto(senza);
    }
    // The null stands for a row without quantity, so that such rows turn up among the others.
    const QVariantList quantita{0.8, 0.4, 1, 3, 10, QVariant(), 0.333, 1.2};
    QVector<qint64> ids;
    for (int i = 0; i < ricette; ++i) {
        QList<ArchivioProva::Riga> righe;
        const int n = i % 7;          // one recipe in seven has no rows
        // The step of 7 over ten products never repeats a product within a recipe of at most six
        // rows. Recipe 2, for example, gets products 6 and 3 with quantities 1 and 3.
        for (int r = 0; r < n; ++r)
            righe.append({prodotti[(i * 3 + r * 7) % prodotti.size()], quantita[(i + r) % quantita.size()]});
        ids << a.ricetta(testate[i % testate.size()], righe);
    }
    // A product made to be deleted after the commit, which leaves the row just added to recipe 1
    // pointing at nothing. It stays out of the prodotti list, so no other recipe loses a row.
    const qint64 prodottoTolto = a.prodotto({{QStringLiteral("Prezzo"), 9}});
    a.ingrediente(ids[1], prodottoTolto, 0.5);
    a.ws().CommitTrans();
    a.db().Execute(QStringLiteral("DELETE FROM Prodotti WHERE Id_Prodotto = ?"), QVariantList{prodottoTolto});
    // Numbers stored as text: one that reads under the regional settings,
    // one that reads as no number.
    QCOMPARE(sqlite3_exec(a.db().handle(),
                          qPrintable(QStringLiteral("UPDATE Prodotti SET Prezzo = '4,5' WHERE Id_Prodotto = %1; "
                                                    "UPDATE Prodotti SET QtaContenuta = 'molto' WHERE Id_Prodotto = %2; "
                                                    "UPDATE Ricette SET Porzioni = 'due' WHERE Id_Ricetta = %3")
                                         .arg(prodotti[8]).arg(prodotti[9]).arg(ids[2])),
                          nullptr, nullptr, nullptr),
             SQLITE_OK);

    // The ids asked for include one beyond the last recipe: the batch must still answer for it,
    // with the 0 the single call gives, or the size check below fails.
    QVector<qint64> chieste = ids;
    chieste << ids.last() + 1000;             // no such recipe
    for (const QString& tipo : {QStringLiteral("C"), QStringLiteral("B")}) {
        // The whole list is costed in one call per kind, and then each figure is checked against a
        // separate single call.
        const QHash<qint64, double> costi = CostiRicetteGrammatura(chieste, tipo, a.db());
        QCOMPARE(costi.size(), chieste.size());
        int nonZero = 0;
        for (qint64 id : std::as_const(chieste)) {
            const double atteso = CostoRicettaGrammatura(t(id), tipo, a.db());
            QVERIFY2(costi.contains(id), qPrintable(t(id)));
            QCOMPARE(costi.value(id), atteso);
            nonZero += atteso != 0;
        }
        QVERIFY(nonZero > chieste.size() / 4);     // the figures compared are not all 0
    }
    QCOMPARE(box.conta(), 0);
}

// Recipes named by the text of their id, as menu and quote lines hold them.
void TestCostiRicetta::costiPerCodice()
{
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 p = a.prodotto({{QStringLiteral("Prezzo"), 5}});
    const qint64 uno = a.ricetta({{QStringLiteral("Porzioni"), 1}}, {{p, 1}});
    const qint64 due = a.ricetta({{QStringLiteral("Porzioni"), 2}, {QStringLiteral("PesoPorzione"), 200},
                                  {QStringLiteral("PesoBanchetto"), 150}}, {{p, 0.4}});
    // The same recipe appears as plain text and with spaces around it, and the texts that name no
    // recipe are a condition appended to an id, a null string, letters and an unused id. All seven
    // differ as texts, so the result must hold seven entries.
    const QStringList codici{t(uno), QStringLiteral(" %1 ").arg(due), t(due), t(uno) + QStringLiteral(" OR 1=1"),
                             QString(), QStringLiteral("abc"), t(due + 50)};
    for (const QString& tipo : {QStringLiteral("C"), QStringLiteral("B")}) {
        // The result is keyed by the text exactly as given, not by the id read from it, so a
        // caller can look up its own line without trimming it first.
        const QHash<QString, double> costi = CostiRicetteGrammaturaPerCodice(codici, tipo, a.db());
        QCOMPARE(costi.size(), codici.size());
        for (const QString& c : codici)
            QCOMPARE(costi.value(c, -1), CostoRicettaGrammatura(c, tipo, a.db()));
    }
    QCOMPARE(CostiRicetteGrammaturaPerCodice(codici, QStringLiteral("C"), a.db()).value(t(uno)), 5.0);
    // 0.4 kg at 5 is 2.00 over 400 g, 0.005 a gram; the banquet weight of 150 g makes 0.75. The
    // spaces do not keep the id from being read.
    QCOMPARE(CostiRicetteGrammaturaPerCodice(codici, QStringLiteral("B"), a.db()).value(QStringLiteral(" %1 ").arg(due)), 0.75);
    QVERIFY(CostiRicetteGrammaturaPerCodice({}, QStringLiteral("C"), a.db()).isEmpty());
    QCOMPARE(box.conta(), 0);
}

void TestCostiRicetta::costoServizioIdNonValidi()
{
    ArchivioProva a;
    BoxRegistrati box;
    const qint64 p = a.prodotto({{QStringLiteral("Prezzo"), 5}});
    const qint64 id = a.ricetta({{QStringLiteral("Porzioni"), 1}}, {{p, 1}});
    // The valid id comes first: it shows that the recipe costs 5.0, so the zeros that follow come
    // from the id or the deleted product and not from an empty recipe.
    QCOMPARE(CostoRicettaGrammatura(t(id), QStringLiteral("C"), a.db()), 5.0);
    QCOMPARE(CostoRicettaGrammatura(t(id + 1), QStringLiteral("C"), a.db()), 0.0);
    // An id is a number; anything else reaches no statement.
    QCOMPARE(CostoRicettaGrammatura(t(id) + QStringLiteral(" OR 1=1"), QStringLiteral("C"), a.db()), 0.0);
    QCOMPARE(CostoRicettaGrammatura(QString(), QStringLiteral("C"), a.db()), 0.0);
    // An ingredient whose product was deleted drops out.
    a.db().Execute(QStringLiteral("DELETE FROM Prodotti WHERE Id_Prodotto = ?"), QVariantList{p});
    // With its one row gone, the recipe is costed like one without ingredients.
    QCOMPARE(CostoRicettaGrammatura(t(id), QStringLiteral("C"), a.db()), 0.0);
    QCOMPARE(box.conta(), 0);
}

void TestCostiRicetta::leggiCostoKg_data()
{
    QTest::addColumn<QVariant>("costoKg");
    QTest::addColumn<QString>("maschera");
    // The same stored 8.456 is read under two currency masks: the number of decimals follows the
    // mask, giving 8.46 or 8.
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
    // The mask has to be in place before the cost is read, because the rounding depends on it.
    BoxRegistrati box(maschera);
    const qint64 id = a.ricetta({{QStringLiteral("CostoKg"), costoKg}});
    QCOMPARE(LeggiCostoKg(t(id), QStringLiteral("B"), a.db()), atteso);
    // A recipe that does not exist reads as 0, just like an empty CostoKg.
    QCOMPARE(LeggiCostoKg(t(id + 1), QStringLiteral("B"), a.db()), 0.0);
}

void TestCostiRicetta::valoreNutrizionale_data()
{
    QTest::addColumn<QVM>("ricetta");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("atteso");

    // The stored calories belong to a portion of 300 g. Kind C returns them untouched; kind B
    // scales them to the banquet weight, 420 * 250 / 300 = 350.
    const QVM piatto{{QStringLiteral("KiloCalorie"), 420}, {QStringLiteral("PesoPorzione"), 300},
                     {QStringLiteral("PesoBanchetto"), 250}};
    QTest::newRow("kcal as stored") << piatto << "K" << "C" << 420.0;
    QTest::newRow("kcal of a banquet portion") << piatto << "K" << "B" << 350.0;
    // Codes are compared with their case, and one that is not recognised gives 0, not an error.
    QTest::newRow("code in lower case") << piatto << "k" << "C" << 0.0;
    QTest::newRow("unknown code") << piatto << "X" << "C" << 0.0;
    QTest::newRow("empty column") << piatto << "P" << "B" << 0.0;

    // A banquet weight of 0 falls back on the portion weight, so the scale is 1 and rounding to
    // two decimals is the one thing that changes the value.
    const QVM sale{{QStringLiteral("Sale"), 0.125}, {QStringLiteral("PesoPorzione"), 300},
                   {QStringLiteral("PesoBanchetto"), 0}};
    QTest::newRow("salt as stored") << sale << "SA" << "C" << 0.125;
    // 0.125 and 0.375 are exact in binary, so they are true halves: the first goes to the even
    // 0.12, the second to the even 0.38. Rounding halves up would give 0.13 for the first.
    QTest::newRow("salt half to even down") << sale << "SA" << "B" << 0.12;
    QVM sale2 = sale;
    sale2.insert(QStringLiteral("Sale"), 0.375);
    QTest::newRow("salt half to even up") << sale2 << "SA" << "B" << 0.38;

    const QVM senzaPeso{{QStringLiteral("KiloCalorie"), 420}, {QStringLiteral("PesoBanchetto"), 250}};
    QTest::newRow("no portion weight, C") << senzaPeso << "K" << "C" << 420.0;
    // Scaling would divide by the missing portion weight, so the banquet value is 0; kind C needs
    // no weight and still gives 420.
    QTest::newRow("no portion weight, B") << senzaPeso << "K" << "B" << 0.0;

    // Each code reads its own column: every column holds a different value,
    // and a banquet portion of half the weight halves it.
    const QStringList codici{"K", "P", "L", "G", "F", "GS", "GM", "GP", "ZU", "PO", "AM", "SA"};
    // Paired with the codes by position, so both lists must keep the same order and length. Column
    // i holds 10 * (i + 1): "SA", the twelfth, is stored as 120 and expected as 60, and a code
    // reading a neighbour's column would be off by 5.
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
    // One call per case: the code picks the column, the kind decides whether it is scaled and
    // rounded.
    QCOMPARE(ValoreNutrizionale(t(id), codice, tipo, a.db()), atteso);
    QCOMPARE(ValoreNutrizionale(t(id + 1), codice, tipo, a.db()), 0.0);   // a deleted recipe
    QCOMPARE(box.conta(), 0);
}

// Runs the tests without a GUI application, so they need no display. The .moc file is included
// below because a class with Q_OBJECT declared in a .cpp needs its generated code in the same
// translation unit.
QTEST_GUILESS_MAIN(TestCostiRicetta)
#include "tst_costiricetta.moc"
