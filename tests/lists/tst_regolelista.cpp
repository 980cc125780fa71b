// The rules of the lists that need no archive: the number readings, the
// chosen-menu list, the pricing of one product and the lines "Crea lista"
// hands to the stock document.

#include "lists/CreaLista.h"
#include "lists/ElencoMenu.h"
#include "lists/Letture.h"
#include "lists/Prezzatura.h"
#include "platform/dao/dao.h"
#include "services/Formato.h"
#include "services/Funzioni.h"

#include <QTest>

#include <optional>

using namespace lists;
using Opt = std::optional<double>;
// QTest keeps table cells in QVariants, so a type used with addColumn and QFETCH is declared to
// the meta-type system. Opt lets a cell hold "no value" as something different from 0, a
// difference the pricing tables depend on.
Q_DECLARE_METATYPE(Opt)
Q_DECLARE_METATYPE(lists::Scopo)

namespace {

// Two labels, because the quantity of a weighed product changes unit with its size: the pricing
// rows expect "gr" up to 999 and "Kg" from 1000. The two units below repeat one label, since
// pieces and packs do not switch.
const UnitaMisura kChili{QStringLiteral("Kg"), QStringLiteral("gr")};
const UnitaMisura kPezzi{QStringLiteral("NR"), QStringLiteral("NR")};
const UnitaMisura kConfezioni{QStringLiteral("Conf"), QStringLiteral("Conf")};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table, and the slot of
// the same name without the suffix then runs once per row. The class has no fields, so nothing
// passes from one test to the next and their order does not matter.
class TestRegoleLista : public QObject {
    Q_OBJECT

private slots:
    void letture_data()
    {
        QTest::addColumn<QString>("testo");
        // Two readings of the same text. NumeroIniziale takes the leading number with the point as
        // decimal sign and stops at a comma, so "250,4" gives 250. LocaleOZero follows Italian
        // settings, where the comma is the decimal sign. Swapping them changes quantities without
        // raising any error.
        QTest::addColumn<double>("iniziale");
        QTest::addColumn<double>("locale");
        QTest::newRow("virgola") << "250,4" << 250.0 << 250.4;
        QTest::newRow("intero") << "1000" << 1000.0 << 1000.0;
        QTest::newRow("punto") << "250.4" << 250.4 << 2504.0;   // a point groups under Italian settings
        // Empty text is 0 for both of these readings, whereas Locale raises an error on it, as the
        // next test shows.
        QTest::newRow("vuoto") << "" << 0.0 << 0.0;
    }
    void letture()
    {
        QFETCH(QString, testo);
        QFETCH(double, iniziale);
        QFETCH(double, locale);
        QCOMPARE(NumeroIniziale(testo), iniziale);
        QCOMPARE(LocaleOZero(testo), locale);
    }

    // The strict readings raise a DaoError instead of making up a value: Locale on empty or
    // non-numeric text, Diretto and DirettoTesto on a null variant. Dividi does the same on a zero
    // divisor, where plain floating-point division would give infinity and carry on.
    void lettureFalliscono()
    {
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, Locale(QString()));
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, Locale(QStringLiteral("abc")));
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, Diretto(QVariant()));
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, DirettoTesto(QVariant()));
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, Dividi(1, 0));
        QCOMPARE(Diretto(QVariant(0.25)), 0.25);
    }

    // Intero sends a tie to the even neighbour: 2.5 goes down to 2 and 3.5 goes up to 4. Anything
    // past the half rounds as usual, so 2.51 gives 3. std::round would give 3 for 2.5 and -3 for
    // -2.5, and fail here.
    void interoPari_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<double>("atteso");
        QTest::newRow("2,5") << 2.5 << 2.0;
        QTest::newRow("3,5") << 3.5 << 4.0;
        QTest::newRow("2,51") << 2.51 << 3.0;
        QTest::newRow("-2,5") << -2.5 << -2.0;
    }
    void interoPari()
    {
        QFETCH(double, valore);
        QFETCH(double, atteso);
        QCOMPARE(Intero(valore), atteso);
    }

    // The running total read back from its text keeps 15 digits, as the
    // regional text of the value does.
    void quindiciCifre()
    {
        // Values whose binary form carries more than 15 significant digits stand beside ones that
        // need no rounding. 0.1 + 0.2 is held as 0.30000000000000004 and is 0.3 at 15 digits,
        // while 937.5 stays as it is.
        const double valori[] = {0.1 + 0.2, 999.99999999999989, 1.0 / 3.0, 123456789.123456789,
                                 2.0 / 3.0 * 1e-7, 937.5, 1e20 / 3, 0};
        for (double v : valori)
            QCOMPARE(Quindici(v), vb::CDbl(vb::CStr(v)));
        // Fifteen digits of this value end after 999.999999999999, and the 89 that follows carries
        // all the way up to 1000. That matters because 1000 is where grams become kilograms.
        QCOMPARE(Quindici(999.99999999999989), 1000.0);
    }

    // The readings of a number field give what reading its regional text
    // gives, without building it.
    void lettureDeiCampi()
    {
        // The fixed values aim at the edges: very small and very large magnitudes, carries such as
        // 999.9999999999999, halves such as 0.5 and -2.5 for rounding to whole numbers, and
        // 1.00005 and 33.33335, which lie halfway at four decimals.
        QList<double> valori{0, 1, -1, 250.4, 999.9999999999999, 1000, 0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0 * 1e-7,
                             1.5e-5, 1e-5, 123456789.123456789, 1e20 / 3, 1e21, 0.00015, 2.675, 1234.5,
                             -2.5, 33.33335, 0.5, 1.00005, 999.5};
        // A fixed seed gives the same sequence on each run, so a failing value can be reproduced.
        // The arithmetic relies on unsigned 32-bit wrap-around, which is well defined in C++; a
        // signed type would overflow.
        quint32 x = 12345;
        for (int i = 0; i < 400; ++i) {
            x = x * 1103515245u + 12345u;
            // The divisor runs from 1 to 977 and is never zero; its quotients mostly have long
            // fractions. The eighths are exact in binary, so those ending in .5 are true ties when
            // rounded to whole numbers.
            valori << double(x % 1000000) / double(1 + x % 977) << double(x % 100000) / 8.0;
        }
        for (double v : valori) {
            const QString testo = vb::CStr(v);
            // The leading reading has to behave as if it saw the regional text, even when it is
            // given a number. 250.4 is written "250,4", so the result is 250 and not 250.4.
            QCOMPARE(NumeroIniziale(QVariant(v)), vb::Val(testo));
            QCOMPARE(Locale(QVariant(v)), vb::CDbl(testo));
            QCOMPARE(LocaleOZero(QVariant(v)), vb::CDbl(testo));
            // Arrotonda must agree with formatting through a mask and reading the text back. Three
            // decimals are checked against two masks, "0.###" and ".000": they may write the text
            // differently, yet must yield the same number.
            QCOMPARE(Arrotonda(v, 0), vb::CDbl(vb::Format(v, QStringLiteral("0"))));
            QCOMPARE(Arrotonda(v, 3), vb::CDbl(vb::Format(v, QStringLiteral("0.###"))));
            QCOMPARE(Arrotonda(v, 4), vb::CDbl(vb::Format(v, QStringLiteral("0.0000"))));
            QCOMPARE(Arrotonda(v, 3), vb::CDbl(FormattaNumero(v, QStringLiteral(".000"))));
            QCOMPARE(Arrotonda(v, 0), vb::CDbl(FormattaNumero(v, QString())));
        }
        // The variant readings also accept an integer, a text and a null. Text keeps the rule of
        // stopping at the comma, so "12,7" is 12. A null is 0 for LocaleOZero but an error for
        // Locale.
        QCOMPARE(NumeroIniziale(QVariant(qint64(42))), 42.0);
        QCOMPARE(NumeroIniziale(QVariant(QStringLiteral("12,7"))), 12.0);
        QCOMPARE(LocaleOZero(QVariant()), 0.0);
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, Locale(QVariant()));
    }

    // ---- the chosen-menu list

    void elencoMenu()
    {
        QString s;
        s = AggiungiMenu(s, QStringLiteral("12"));
        s = AggiungiMenu(s, QStringLiteral("7"));
        // Codes are padded to four digits, and each has its own pair of tildes, so neighbours meet
        // at a double tilde. Order is that of insertion, not numeric: 12 stays ahead of 7.
        QCOMPARE(s, QStringLiteral("~0012~~0007~"));
        QCOMPARE(AggiungiMenu(s, QStringLiteral("12")), s);     // no second block
        QCOMPARE(MenuDellElenco(s), (QStringList{QStringLiteral("0012"), QStringLiteral("0007")}));
        // The number to remove is given unpadded, and its block goes together with both tildes.
        // The functions return a new list and leave s alone, which is why s still counts two menus
        // further down.
        QCOMPARE(TogliMenu(s, QStringLiteral("12")), QStringLiteral("~0007~"));
        // Taking out the last menu must leave an empty string with no stray tilde, because an
        // empty list is what counts as zero menus.
        QCOMPARE(TogliMenu(TogliMenu(s, QStringLiteral("12")), QStringLiteral("7")), QString());
        QCOMPARE(ContaMenu(s), 2);
        QCOMPARE(ContaMenu(QString()), 0);
        QVERIFY(MenuDellElenco(QString()).isEmpty());
    }

    // Menu 10000 is never taken for menu 1000: both stand side by side, and
    // taking one out leaves the other.
    void elencoMenuOltre9999()
    {
        // Four digits is a minimum width, so 10000 is stored in full. "~1000" is a prefix of
        // "~10000~"; only a comparison that includes the closing tilde keeps the two apart.
        QString s = AggiungiMenu(QString(), QStringLiteral("10000"));
        s = AggiungiMenu(s, QStringLiteral("1000"));
        QCOMPARE(s, QStringLiteral("~10000~~1000~"));
        QCOMPARE(MenuDellElenco(s), (QStringList{QStringLiteral("10000"), QStringLiteral("1000")}));
        QVERIFY(ContieneMenu(s, QStringLiteral("1000")));
        QVERIFY(!ContieneMenu(QStringLiteral("~10000~"), QStringLiteral("1000")));
        QCOMPARE(TogliMenu(s, QStringLiteral("1000")), QStringLiteral("~10000~"));
        QCOMPARE(TogliMenu(s, QStringLiteral("10000")), QStringLiteral("~1000~"));
        // The duplicate check needs the same whole-block match: if 10000 passed for 1000, the
        // second menu would be dropped without notice.
        QCOMPARE(AggiungiMenu(QStringLiteral("~10000~"), QStringLiteral("1000")),
                 QStringLiteral("~10000~~1000~"));
    }

    // ---- pricing

    void prezzatura_data()
    {
        // The total is in thousandths of the unit: grams for weighed products, and for type 140
        // thousandths of a piece, so 12000 means 12 pieces. The last column tells whether the
        // quantity counts whole units.
        QTest::addColumn<Scopo>("scopo");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<double>("totale");
        QTest::addColumn<Opt>("prezzo");
        QTest::addColumn<Opt>("contenuta");
        QTest::addColumn<Opt>("riferimento");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QVariant>("quantita");
        QTest::addColumn<double>("costo");
        QTest::addColumn<bool>("interi");

        const Scopo A = Scopo::Acquisto, C = Scopo::Consumo;
        const Opt no;
        // unit 010 (and its like 020, 030)
        QTest::newRow("acq 999 g") << A << "010" << "" << 999.0 << Opt(2.0) << no << no << "gr" << QVariant(999.0) << 1.998 << false;
        // At exactly 1000 the quantity is already in kilograms. One gram less stays in grams, and
        // its cost of 1.998 keeps the third decimal.
        QTest::newRow("acq 1000 g") << A << "010" << "" << 1000.0 << Opt(2.0) << no << no << "Kg" << QVariant(1.0) << 2.0 << false;
        QTest::newRow("acq 2350 g") << A << "010" << "" << 2350.0 << Opt(4.2) << no << no << "Kg" << QVariant(2.35) << 9.87 << false;
        // The fraction of a gram affects neither quantity nor cost here. 250 g at 4.00 cost 1.00,
        // while 250.4 g would come to 1.0016, or 1.002 at three decimals.
        QTest::newRow("acq 250,4 g") << A << "010" << "" << 250.4 << Opt(4.0) << no << no << "gr" << QVariant(250.0) << 1.0 << false;
        QTest::newRow("acq 250,0004 g") << A << "010" << "" << 250.0004 << Opt(4.0) << no << no << "gr" << QVariant(250.0) << 1.0 << false;
        QTest::newRow("acq 1200 g litri") << A << "020" << "" << 1200.0 << Opt(1.5) << no << no << "Kg" << QVariant(1.2) << 1.8 << false;
        // Quantity and cost part ways: 2500.7 g becomes 2.501 Kg, yet the cost is that of 2500 g,
        // 2.50 and not 2.501.
        QTest::newRow("acq 2500,7 g") << A << "030" << "" << 2500.7 << Opt(1.0) << no << no << "Kg" << QVariant(2.501) << 2.5 << false;
        // A missing price does not remove the product from the list: the quantity stands and the
        // cost is 0.
        QTest::newRow("acq senza prezzo") << A << "010" << "" << 500.0 << no << no << no << "gr" << QVariant(500.0) << 0.0 << false;
        // unit 040, purchase in whole packs of QtaContenuta
        QTest::newRow("acq pz 1000 / 0,5") << A << "040" << "" << 1000.0 << Opt(3.0) << Opt(0.5) << Opt(0.05) << "NR" << QVariant(2.0) << 6.0 << true;
        // One gram over two full packs buys a third: 1.001 / 0.5 is 2.002, rounded up to 3, and 3
        // packs at 3.00 cost 9.00.
        QTest::newRow("acq pz 1001 / 0,5") << A << "040" << "" << 1001.0 << Opt(3.0) << Opt(0.5) << Opt(0.05) << "NR" << QVariant(3.0) << 9.0 << true;
        QTest::newRow("acq pz 1300 / 0,5") << A << "040" << "" << 1300.0 << Opt(3.0) << Opt(0.5) << Opt(0.05) << "NR" << QVariant(3.0) << 9.0 << true;
        // A pack holding kilograms of pieces that weigh nothing: no count of
        // packs, no cost of a piece; the product is named (no quantity).
        QTest::newRow("acq pz 1300 / 0,5 senza peso") << A << "040" << "" << 1300.0 << Opt(3.0) << Opt(0.5) << no << "NR" << QVariant() << 0.0 << false;
        QTest::newRow("cons pz 3000 / 0,5 senza peso") << C << "040" << "" << 3000.0 << Opt(3.0) << Opt(0.5) << no << "NR" << QVariant() << 0.0 << false;
        // so is a consumable without a price: no count of packs to buy
        QTest::newRow("acq consumo 1300 / 0,5 senza peso né prezzo") << A << "040" << "140" << 1300.0 << no << Opt(0.5) << no << "NR" << QVariant() << 0.0 << false;
        // Without a contained quantity a pack counts as 1, so 1.3 becomes 2 packs costing 6.00.
        QTest::newRow("acq pz 1300 senza") << A << "040" << "" << 1300.0 << Opt(3.0) << no << no << "NR" << QVariant(2.0) << 6.0 << true;
        // pack units beyond 040 are bought in whole packs too
        QTest::newRow("acq conf 1300 / 0,5") << A << "050" << "" << 1300.0 << Opt(2.5) << Opt(0.5) << Opt(0.5) << "Conf" << QVariant(3.0) << 7.5 << true;
        // An exact multiple must not gain a pack: 2000 gives 2, not 3.
        QTest::newRow("acq conf 2000 senza") << A << "050" << "" << 2000.0 << Opt(2.5) << no << no << "Conf" << QVariant(2.0) << 5.0 << true;
        QTest::newRow("acq conf 300 / 0,25") << A << "170" << "" << 300.0 << Opt(1.0) << Opt(0.25) << Opt(0.25) << "Conf" << QVariant(2.0) << 2.0 << true;
        // consumption
        QTest::newRow("cons 250 g") << C << "010" << "" << 250.0 << Opt(8.0) << no << no << "gr" << QVariant(250.0) << 2.0 << false;
        // Consumption shows the 0.4 g that purchasing drops, but the cost still leaves it out: 250
        // g at 8.00 give 2.00, where 250.4 g would give 2.003.
        QTest::newRow("cons 250,4 g") << C << "010" << "" << 250.4 << Opt(8.0) << no << no << "gr" << QVariant(250.4) << 2.0 << false;
        QTest::newRow("cons 1200 g") << C << "010" << "" << 1200.0 << Opt(8.0) << no << no << "Kg" << QVariant(1.2) << 9.6 << false;
        // Type 140 is counted by dividing by 1000, with no weight of a piece needed. 2.5 comes
        // down to 2 when consuming; it is not rounded up as a purchase is.
        QTest::newRow("cons pz tipo 140") << C << "040" << "140" << 2500.0 << Opt(0.5) << no << no << "NR" << QVariant(2.0) << 1.0 << true;
        // a piece costs its price (no contained quantity), whatever it weighs
        QTest::newRow("cons pz 1250 / 0,5") << C << "040" << "010" << 1250.0 << Opt(4.0) << no << Opt(0.5) << "NR" << QVariant(2.0) << 8.0 << true;
        // Without the weight of a piece the count is unknown, so the quantity is null and the cost
        // 0, though the whole-unit flag stays set. The weightless rows that do have a contained
        // quantity expect that flag to be false.
        QTest::newRow("cons pz senza rif") << C << "040" << "010" << 1250.0 << Opt(4.0) << no << no << "NR" << QVariant() << 0.0 << true;
        QTest::newRow("cons conf 1250 / 0,5") << C << "050" << "010" << 1250.0 << Opt(4.0) << no << Opt(0.5) << "Conf" << QVariant(2.0) << 8.0 << true;
        // Eggs of 60 g at 0.25 a piece, bought and used by the piece: 720 g
        // are 12 eggs costing 3.00 in both modes.
        QTest::newRow("acq uova") << A << "040" << "" << 720.0 << Opt(0.25) << no << Opt(0.06) << "NR" << QVariant(12.0) << 3.0 << true;
        // 721 / 60 is just over 12, so purchasing rounds up to 13 pieces at 0.25, which is 3.25.
        // Exactly 720 g has to stay at 12.
        QTest::newRow("acq uova 721 g") << A << "040" << "" << 721.0 << Opt(0.25) << no << Opt(0.06) << "NR" << QVariant(13.0) << 3.25 << true;
        // For type 140 the weight of a piece is ignored: 12000 / 1000 is 12 pieces. Dividing by
        // 0.06 as for the eggs would give 200.
        QTest::newRow("acq pz tipo 140") << A << "040" << "140" << 12000.0 << Opt(0.25) << no << Opt(0.06) << "NR" << QVariant(12.0) << 3.0 << true;
        QTest::newRow("cons uova") << C << "040" << "" << 720.0 << Opt(0.25) << no << Opt(0.06) << "NR" << QVariant(12.0) << 3.0 << true;
        // Through the contained quantity: 6.00 for 1.8 kg, 0.20 a 60 g piece
        QTest::newRow("cons pz contenuta") << C << "040" << "" << 720.0 << Opt(6.0) << Opt(1.8) << Opt(0.06) << "NR" << QVariant(12.0) << 2.4 << true;
        // 8.00 for a 2 kg pack: a kilogram costs 4.00 in both modes
        QTest::newRow("acq kg contenuta") << A << "010" << "" << 2350.0 << Opt(8.0) << Opt(2.0) << no << "Kg" << QVariant(2.35) << 9.4 << false;
        QTest::newRow("cons kg contenuta") << C << "010" << "" << 250.0 << Opt(8.0) << Opt(2.0) << no << "gr" << QVariant(250.0) << 1.0 << false;
    }
    void prezzatura()
    {
        QFETCH(Scopo, scopo);
        QFETCH(QString, unita);
        QFETCH(QString, tipo);
        QFETCH(double, totale);
        QFETCH(Opt, prezzo);
        QFETCH(Opt, contenuta);
        QFETCH(Opt, riferimento);
        QFETCH(QString, sigla);
        QFETCH(QVariant, quantita);
        QFETCH(double, costo);
        QFETCH(bool, interi);

        // Mirrors the codes used in the table: 040 is pieces, codes above 40 are packs, and 010,
        // 020 and 030 are weighed. toInt reads in base 10, so the leading zero does no harm.
        const UnitaMisura* u = unita == QLatin1String("040") ? &kPezzi
                             : unita.toInt() > 40           ? &kConfezioni
                                                             : &kChili;
        const Prezzo p = Prezza(totale, scopo, DatiPrezzo{unita, tipo, prezzo, contenuta, riferimento}, u,
                                QStringLiteral(".00"));
        QCOMPARE(p.siglaUM, sigla);
        // The issue unit does not follow the displayed one: a product shown in "gr" is still
        // issued in "Kg".
        QCOMPARE(p.siglaUMScarico, u->sigla1);
        // Nullness is compared first, because a null variant converts to 0.0 and would otherwise
        // pass for a real quantity of zero.
        QCOMPARE(p.quantitaAcq.isNull(), quantita.isNull());
        if (!quantita.isNull())
            QCOMPARE(p.quantitaAcq.toDouble(), quantita.toDouble());
        QCOMPARE(p.costo, costo);
        QCOMPARE(p.interi, interi);
    }

    // The cost keeps the decimals of the list: one more than the base
    // currency's when that has two.
    void mascheraCosto_data()
    {
        // One purchase, 2.35 kg at 4.20 = 9.87, goes through each mask: no decimals give 10, one
        // gives 9.9, and two or three leave 9.87.
        QTest::addColumn<QString>("maschera");
        QTest::addColumn<double>("costo");
        QTest::newRow("senza decimali") << "" << 10.0;
        QTest::newRow("un decimale") << ".0" << 9.9;
        QTest::newRow("due decimali") << ".00" << 9.87;
        QTest::newRow("tre decimali") << ".000" << 9.87;
    }
    void mascheraCosto()
    {
        QFETCH(QString, maschera);
        QFETCH(double, costo);
        const Prezzo p = Prezza(2350, Scopo::Acquisto,
                                DatiPrezzo{QStringLiteral("010"), QString(), 4.2, {}, {}}, &kChili, maschera);
        QCOMPARE(p.costo, costo);
        // 9.87 looks the same at two and at three decimals, so the widening of ".00" to ".000" is
        // checked on the mask itself. A one-decimal mask is left as it is.
        QCOMPARE(MascheraCosto(QStringLiteral(".00")), QStringLiteral(".000"));
        QCOMPARE(MascheraCosto(QStringLiteral(".0")), QStringLiteral(".0"));
    }

    // What cannot be priced fails whatever the total, so the first share
    // of the product finds it.
    void prezzaturaFallisce_data()
    {
        // A value that is present but zero is an error, unlike an absent one, which pricing
        // accepts. Error 3021 goes with a missing unit, 11 with a contained quantity or piece
        // weight of 0.
        QTest::addColumn<Scopo>("scopo");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<Opt>("contenuta");
        QTest::addColumn<Opt>("riferimento");
        QTest::addColumn<bool>("conUnita");
        QTest::addColumn<int>("errore");
        QTest::newRow("unità assente") << Scopo::Acquisto << "999" << Opt() << Opt() << false << 3021;
        QTest::newRow("contenuta 0") << Scopo::Acquisto << "040" << Opt(0.0) << Opt() << true << 11;
        QTest::newRow("contenuta 0 conf") << Scopo::Acquisto << "050" << Opt(0.0) << Opt() << true << 11;
        // the issue list in kilograms never prices a unit holding nothing at 0
        QTest::newRow("contenuta 0 cons kg") << Scopo::Consumo << "010" << Opt(0.0) << Opt() << true << 11;
        // A usable piece weight does not make up for a contained quantity of 0: the price still
        // has to be divided by it.
        QTest::newRow("contenuta 0 cons pz") << Scopo::Consumo << "040" << Opt(0.0) << Opt(0.06) << true << 11;
        QTest::newRow("riferimento 0") << Scopo::Consumo << "040" << Opt() << Opt(0.0) << true << 11;
        QTest::newRow("riferimento 0 acq pz") << Scopo::Acquisto << "040" << Opt() << Opt(0.0) << true << 11;
    }
    void prezzaturaFallisce()
    {
        QFETCH(Scopo, scopo);
        QFETCH(QString, unita);
        QFETCH(Opt, contenuta);
        QFETCH(Opt, riferimento);
        QFETCH(bool, conUnita);
        QFETCH(int, errore);
        // A total of 0 must fail just as 1500 does. A shortcut that returned early for an empty
        // total would hide the bad product until a later share arrived.
        for (double totale : {0.0, 1500.0}) {
            try {
                // kPezzi serves as the existing unit in the 010 and 050 rows too, since only the
                // error number is compared. A null pointer stands for a unit that was not found.
                Prezza(totale, scopo, DatiPrezzo{unita, QStringLiteral("010"), 1.0, contenuta, riferimento},
                       conUnita ? &kPezzi : nullptr, QStringLiteral(".00"));
                QFAIL("no failure");
            } catch (const dao::DaoError& e) {
                QCOMPARE(e.number(), errore);
            }
        }
    }

    // Decimals appear only from 1000 up, and only for units that can be split. Either sign of a
    // countable unit is enough to suppress them: the label "NR" in either case, or the whole-unit
    // flag, as with "Conf".
    void decimaliDellaLista_data()
    {
        QTest::addColumn<double>("totale");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<bool>("interi");
        QTest::addColumn<bool>("decimali");
        QTest::newRow("999") << 999.0 << "gr" << false << false;
        QTest::newRow("999,9") << 999.9 << "gr" << false << false;
        QTest::newRow("1000") << 1000.0 << "Kg" << false << true;
        QTest::newRow("nr") << 5000.0 << "nr" << true << false;
        QTest::newRow("NR anche non intero") << 5000.0 << "NR" << false << false;
        QTest::newRow("confezioni") << 2000.0 << "Conf" << true << false;
    }
    void decimaliDellaLista()
    {
        QFETCH(double, totale);
        QFETCH(QString, sigla);
        QFETCH(bool, interi);
        QFETCH(bool, decimali);
        QCOMPARE(MostraDecimali(totale, sigla, interi), decimali);
    }

    // ---- Crea lista

    void righeDocumento_data()
    {
        QTest::addColumn<QStringList>("riga");
        QTest::addColumn<bool>("linea");
        QTest::addColumn<QString>("quantita");
        // columns: 0 type, 1 product, 2 quantity, 3 unit, 4 cost, 5 counter-value,
        // 6 barcode, 7 product id, 8 issue unit
        auto r = [](const char* q, const char* um, const char* umScarico) {
            // QLatin1String wraps the arguments because QStringLiteral accepts only literals, not
            // a pointer passed at run time.
            return QStringList{QStringLiteral("Latticini"), QStringLiteral("Burro"), QLatin1String(q),
                               QLatin1String(um), QStringLiteral("1,000"), QStringLiteral("0"),
                               QStringLiteral("800123"), QStringLiteral("42"), QLatin1String(umScarico)};
        };
        QTest::newRow("grammi in chili") << r("250", "gr", "Kg") << true << "0,25";
        // The quantity arrives as displayed text, so its point groups thousands: "1.250" is 1250
        // g, hence 1,25 kg. Taken as a decimal point, it would be a thousand times too small.
        QTest::newRow("grammi raggruppati") << r("1.250", "gr", "Kg") << true << "1,25";
        // With no conversion to make, the text passes through untouched and keeps its final zero,
        // whereas converted grams are written without trailing zeros.
        QTest::newRow("già in chili") << r("2,350", "Kg", "Kg") << true << "2,350";
        QTest::newRow("pezzi") << r("3", "NR", "NR") << true << "3";
        // The issue unit "Kg" alone does not trigger the division by 1000; the displayed unit must
        // be grams. Three pieces stay 3.
        QTest::newRow("pezzi minuscolo") << r("3", "nr", "Kg") << true << "3";
        // A quantity of zero or an empty one produces no document line at all, rather than a line
        // with nothing to move.
        QTest::newRow("zero") << r("0", "gr", "Kg") << false << "";
        QTest::newRow("senza quantità") << r("", "Kg", "NR") << false << "";
    }
    void righeDocumento()
    {
        QFETCH(QStringList, riga);
        QFETCH(bool, linea);
        QFETCH(QString, quantita);
        const QVector<RigaDocumento> l = RigheDocumento({riga});
        QCOMPARE(l.size(), linea ? 1 : 0);
        // Stops here because the result is empty and l[0] below would be out of range.
        if (!linea)
            return;
        QCOMPARE(l[0].prodotto, riga[1]);
        QCOMPARE(l[0].codiceBarre, riga[6]);
        QCOMPARE(l[0].idProdotto, riga[7]);
        // The line carries the issue unit from column 8, not the displayed unit from column 3,
        // which matches the quantity once it has been converted.
        QCOMPARE(l[0].unita, riga[8]);
        QCOMPARE(l[0].quantita, quantita);
    }

    void righeDocumentoInOrdine()
    {
        const QStringList a{"", "A", "1", "NR", "", "", "", "1", "NR"};
        // The zero row sits in the middle so that skipping it is seen to leave the order and
        // contents of its neighbours intact.
        const QStringList zero{"", "B", "0", "NR", "", "", "", "2", "NR"};
        const QStringList c{"", "C", "500", "gr", "", "", "", "3", "Kg"};
        const QVector<RigaDocumento> l = RigheDocumento({a, zero, c});
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].prodotto, QStringLiteral("A"));
        QCOMPARE(l[1].prodotto, QStringLiteral("C"));
        QCOMPARE(l[1].quantita, QStringLiteral("0,5"));
        // Through the receiver's argument and back.
        QCOMPARE(DaVarianti(ComeVarianti(l)), l);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp rather than in a header.
QTEST_GUILESS_MAIN(TestRegoleLista)
#include "tst_regolelista.moc"
