// What the recipe window does to rows and header boxes, without a window:
// the texts of a typed row, the header's cross-recalculation, the rescale,
// and the quantities from shares of the gross weight, with their refusals.
#include "BancoRicette.h"
#include "recipes/OperazioniRicetta.h"

#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace operazioni;

namespace {

// Builds a product row as the operations receive it: tag "P", and a code and key derived from the
// id, so R(1, ...) carries code "I1" and key "0001I1". The unit symbol and the shown share stay
// unset; tests that depend on them fill them in on the returned row. The default text "Farina" is
// what a refusal naming the product is compared with.
RigaIngrediente R(qint64 id, const QString& quantita, const QString& unita = QStringLiteral("010"),
                  const QString& testo = QStringLiteral("Farina"))
{
    RigaIngrediente r;
    r.tag = QStringLiteral("P");
    r.codice = QStringLiteral("I%1").arg(id);
    r.chiave = QStringLiteral("0001") + r.codice;
    r.quantita = quantita;
    r.unita = unita;
    r.testo = testo;
    return r;
}

// Builds a title row: tag "T", key and code the same, no quantity and no unit. It is placed among
// product rows to check that the operations skip it while still counting it as a row, so the
// products after it keep their positions.
RigaIngrediente T()
{
    RigaIngrediente r;
    r.tag = QStringLiteral("T");
    r.chiave = r.codice = QStringLiteral("T002");
    r.testo = QStringLiteral("FARCIA");
    return r;
}

// A supplied unit by its code, with its two symbols.
costing::UnitaRiga Unita(const QString& codice)
{
    // Each pair holds the symbol of the large unit, then that of its thousandth. Counted units
    // carry the same symbol twice because they have no thousandth to show.
    static const QHash<QString, QPair<QString, QString>> sigle{
        {"010", {"Kg", "gr"}}, {"020", {"Lt", "ml"}}, {"040", {"NR", "NR"}}, {"050", {"Conf", "Conf"}},
        {"060", {"Bt", "Bt"}}, {"150", {"Dz", "Dz"}}, {"170", {"Pz", "Pz"}}};
    // A code missing from the table gives two empty symbols and no failure, so a new data row with
    // another unit needs its entry here first.
    const auto s = sigle.value(codice);
    return {codice, s.first, s.second};
}

// "i=text" pairs of a map, for comparing.
QStringList Coppie(const QMap<int, QString>& m)
{
    // QMap walks its keys in ascending order, so expected lists must be written in ascending order
    // too. A key present with empty text comes out as "9=", which keeps "this box is emptied"
    // apart from "this box is not touched", where the key is absent.
    QStringList l;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        l << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return l;
}

} // namespace

// Data-driven tests of the functions in the operazioni namespace: each _data slot fills a table
// and the slot of the same name runs once per row of it. They work on plain texts and row
// structures, with results returned as values to write, so a refusal can be checked by the absence
// of such values. The bench made before the first test is shared by them all and supplies the
// message texts; rows, products and boxes are built anew for each case. Rows are numbered from 1
// in the results.
class TestOperazioniRicetta : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test. If the bench could not supply the texts, the
    // checks on the refusals' words would have nothing to compare with.
    void initTestCase()
    {
        // the archive's message texts, for the refusals' words
        m_banco = std::make_unique<BancoRicette>();
        // Set before the first test and not changed again in this class, so the tests run under
        // this one mask.
        G().MascheraBase = QStringLiteral(".00");
    }
    // Runs after the last test, so the bench is taken down at a known moment and not at the
    // destruction of the test object.
    void cleanupTestCase() { m_banco.reset(); }

    // In this table um 0 means the small unit is shown (grams, millilitres) and 1 the large one
    // (kilograms, litres). The unit cost is per large unit in both modes. A refused case expects
    // both texts empty, so the row shows neither a quantity nor a cost beside the refusal.
    void testiQuantita_data()
    {
        QTest::addColumn<QString>("q");         // the box's figure as its reader gives it
        QTest::addColumn<QString>("unita");   // the product's unit code
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("quantita");
        QTest::addColumn<QString>("costo");
        QTest::addColumn<int>("messaggio");     // the refusal's entry, 0 for none
        QTest::addColumn<double>("u");          // the unit cost

        // 1500 g are 1,5 kg, at 2,0 a kilogram 3,000. The dot in the expected "1.500" groups
        // thousands, while the comma in the cost marks decimals.
        QTest::newRow("grammi") << "1500" << "010" << 0 << "1.500" << "3,000" << 0 << 2.0;
        // Zero is written bare in both texts, not padded to "0,000".
        QTest::newRow("grammi 0 mostra 0") << "0" << "010" << 0 << "0" << "0" << 0 << 2.0;
        QTest::newRow("chilogrammi") << "0,25" << "010" << 1 << "0,250" << "0,500" << 0 << 2.0;
        QTest::newRow("grammi interi in chili") << "0,001" << "010" << 1 << "0,001" << "0,002" << 0 << 2.0;
        // A count is not divided by 1000 in gram mode: 3 pieces at 2,0 cost 6,000, where a weighed
        // 3 would cost 0,006.
        QTest::newRow("pezzi in grammi") << "3" << "040" << 0 << "3" << "6,000" << 0 << 2.0;
        // a count is shown as it is in both modes, never padded
        QTest::newRow("pezzi in chili") << "3" << "040" << 1 << "3" << "6,000" << 0 << 2.0;
        // a pack, a bottle, a dozen: counted, never a thousandth of one
        QTest::newRow("bottiglia in grammi") << "1" << "060" << 0 << "1" << "6,000" << 0 << 6.0;
        QTest::newRow("bottiglia in chili") << "1" << "060" << 1 << "1" << "6,000" << 0 << 6.0;
        // Unlike pieces, a bottle or a pack may be split. A fraction is padded to three decimals,
        // "0,500", while a whole count stays bare; the cost is 0,5 x 6,0 = 3,000.
        QTest::newRow("mezza bottiglia in grammi") << "0,5" << "060" << 0 << "0,500" << "3,000" << 0 << 6.0;
        QTest::newRow("confezione in grammi") << "2" << "050" << 0 << "2" << "4,000" << 0 << 2.0;
        // Half a thousandth of a pack has more decimals than the three a row keeps, so it is
        // refused and not rounded to 0 or 0,001.
        QTest::newRow("millesimi di confezione") << "0,0005" << "050" << 0 << "" << "" << int(MsgDecimaliUnita) << 2.0;
        // Litres follow the weighed rule, not the counted one: 750 ml are 0,750 l, at 2,0 a litre
        // 1,500.
        QTest::newRow("litri in millilitri") << "750" << "020" << 0 << "750" << "1,500" << 0 << 2.0;
        QTest::newRow("pezzi frazionari") << "1,5" << "040" << 1 << "" << "" << int(MsgPezziInteri) << 2.0;
        QTest::newRow("non è un numero") << "1,2,3" << "010" << 1 << "" << "" << int(MsgNonNumeroObbligatoria) << 2.0;
        // Dots are accepted as thousands separators when they split the figure into groups of
        // three. Here the last group has one digit, so the text is refused as no number, not read
        // as 10000.
        QTest::newRow("punti che non raggruppano") << "1.000.0" << "010" << 1 << "" << "" << int(MsgNonNumeroObbligatoria) << 2.0;
        // a fraction of a gram would show as another figure than it costs
        QTest::newRow("decimali in grammi") << "1,5" << "010" << 0 << "" << "" << int(MsgDecimaliGrammi) << 2.0;
        // The small decimal must be seen before rounding: shown as "2", this row would carry a
        // quantity other than the one displayed.
        QTest::newRow("decimi di milligrammo") << "2,0004" << "010" << 0 << "" << "" << int(MsgDecimaliGrammi) << 2.0;
        QTest::newRow("oltre la casella, grammi") << "9999999999" << "010" << 0 << "" << "" << int(MsgFuoriLimitiObbligatoria) << 2.0;
        QTest::newRow("oltre la casella, chili") << "1000000000" << "010" << 1 << "" << "" << int(MsgFuoriLimitiObbligatoria) << 2.0;
        QTest::newRow("negativa") << "-5" << "010" << 1 << "" << "" << int(MsgFuoriLimitiObbligatoria) << 2.0;
        // 0,0001 kg is a tenth of a gram, and the next case, 0,0015 kg, a gram and a half. Both
        // need a fourth decimal, so being above one gram does not make a figure acceptable.
        QTest::newRow("meno di un grammo") << "0,0001" << "010" << 1 << "" << "" << int(MsgDecimaliQuantita) << 2.0;
        QTest::newRow("un grammo e mezzo") << "0,0015" << "010" << 1 << "" << "" << int(MsgDecimaliQuantita) << 2.0;
        QTest::newRow("costo oltre il massimo") << "999999" << "010" << 1 << "" << "" << int(MsgCostoRigaOltre)
                                                << 1001.0;
        QTest::newRow("costo oltre il massimo, grammi")
            << "999999999" << "010" << 0 << "" << "" << int(MsgCostoRigaOltre) << 4000.0;
        // The edges of what a row's quantity holds, in each unit shown:
        // 999.999,999 kg, 999.999.999 g, 999.999 pieces.
        QTest::newRow("il più grande, chili") << "999999,999" << "010" << 1 << "999.999,999" << "1.999.999,998" << 0 << 2.0;
        // The largest gram figure is the largest kilogram figure a thousandfold, so both give the
        // cost 1.999.999,998. One gram more is refused further down, which fixes the limit from
        // both sides.
        QTest::newRow("il più grande, grammi") << "999999999" << "010" << 0 << "999.999.999" << "1.999.999,998" << 0 << 2.0;
        QTest::newRow("il più grande, pezzi") << "999999" << "040" << 0 << "999.999" << "1.999.998,000" << 0 << 2.0;
        QTest::newRow("il più piccolo, grammi") << "1" << "010" << 0 << "1" << "0,002" << 0 << 2.0;
        QTest::newRow("oltre la riga, chili") << "1000000" << "010" << 1 << "" << "" << int(MsgFuoriLimitiObbligatoria) << 2.0;
        QTest::newRow("oltre la riga, grammi") << "1000000000" << "010" << 0 << "" << "" << int(MsgFuoriLimitiObbligatoria) << 2.0;
        // A count has the same ceiling, 999.999, in both modes. If the gram mode's ceiling were
        // applied to it, a million pieces would pass.
        QTest::newRow("oltre la riga, pezzi in grammi") << "1000000" << "040" << 0 << "" << "" << int(MsgFuoriLimitiObbligatoria) << 2.0;
        QTest::newRow("oltre la riga, pezzi in chili") << "1800000" << "040" << 1 << "" << "" << int(MsgFuoriLimitiObbligatoria) << 2.0;
    }
    // Checks one typed figure: the two texts first, as they must be right whether the figure is
    // taken or refused, then either the absence of a refusal or its wording.
    void testiQuantita()
    {
        QFETCH(QString, q);
        QFETCH(QString, unita);
        QFETCH(int, um);
        QFETCH(QString, quantita);
        QFETCH(QString, costo);
        QFETCH(int, messaggio);
        QFETCH(double, u);
        // The first argument is the name of the box, which the refusal has to repeat; that is
        // checked at the end of this method.
        const TestiRiga t = TestiQuantita(QStringLiteral("Quantità"), q, Unita(unita), um, u);
        QCOMPARE(t.quantita, quantita);
        QCOMPARE(t.costo, costo);
        if (messaggio == 0) {
            QCOMPARE(t.rifiuto, QString());
            return;
        }
        // The refusal is the entry's, its blanks filled (a count's own
        // words name no box).
        QString schema = QRegularExpression::escape(TestoMessaggio(messaggio));
        // QRegularExpression::escape puts a backslash before the percent sign, so a blank arrives
        // as "\%1". The backslash must go together with the marker: left behind, it would turn the
        // inserted ".*" into "\.*", which matches a run of dots and not the filled-in words.
        schema.replace(QRegularExpression(QStringLiteral("\\\\?%[1-9]")), QStringLiteral(".*"));
        // An entry with no text would make the pattern "^$", and an empty refusal would then match
        // it. This check keeps that case from passing.
        QVERIFY(!TestoMessaggio(messaggio).isEmpty());
        // The anchors require the whole refusal to be the entry's text; without them a longer
        // message that merely contains it would match.
        QVERIFY2(QRegularExpression(QStringLiteral("^") + schema + QStringLiteral("$")).match(t.rifiuto).hasMatch(),
                 qPrintable(t.rifiuto));
        if (messaggio != int(MsgPezziInteri))
            QVERIFY2(t.rifiuto.contains(QStringLiteral("Quantità")), qPrintable(t.rifiuto));
    }

    // Boxes are known by index: 4 portions, 6 portion weight, 9 final weight, 12 markup, 13 price
    // per kg, 14 food cost, 16 price per portion. With fisso 0 portions and portion weight give
    // the final weight; with 1 the final weight is held and the other two follow it. An empty list
    // means no box is written, while "9=" means box 9 is emptied.
    void incrocio_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("fisso");
        QTest::addColumn<QStringList>("boxes");       // "index=text" typed state
        QTest::addColumn<QString>("costoKg");
        QTest::addColumn<QString>("costoPorzione");
        QTest::addColumn<QStringList>("scritte");
        QTest::addColumn<QString>("marca");           // "-" no calculation

        // 4 portions of 250 g give 1000 in box 9. The empty mark still means that the calculation
        // is run; a case without calculation has "-" in this column.
        QTest::newRow("porzioni, peso fisso 0") << 4 << 0 << QStringList{"4=4", "6=250"} << "" << ""
                                                << QStringList{"9=1000"} << "";
        QTest::newRow("porzioni vuote") << 4 << 0 << QStringList{"4=", "6=250"} << "" << "" << QStringList{} << "";
        // With fisso 0 the portion weight is the whole part of the division: 1000 / 3 = 333,33
        // gives 333. The case of 3 g over 4 portions, further down, tells this apart from
        // rounding, as 0,75 gives 0.
        QTest::newRow("peso finale su 3 porzioni") << 9 << 0 << QStringList{"4=3", "9=1000"} << "" << ""
                                                   << QStringList{"6=333"} << "";
        QTest::newRow("peso finale senza porzioni") << 9 << 0 << QStringList{"9=1000"} << "" << ""
                                                    << QStringList{} << "";
        QTest::newRow("fisso: 3 porzioni") << 4 << 1 << QStringList{"4=3", "9=1000"} << "" << ""
                                           << QStringList{"6=333"} << "";
        // With fisso 1 the portion weight is rounded, not cut: 1000 / 6 = 166,67 gives 167.
        QTest::newRow("fisso: 6 porzioni") << 4 << 1 << QStringList{"4=6", "9=1000"} << "" << ""
                                           << QStringList{"6=167"} << "";
        // An exact half goes to the even neighbour: 1005 / 2 = 502,5 gives 502, and in the next
        // case 1015 / 2 = 507,5 gives 508. Both are needed, since rounding halves always up or
        // always down would satisfy one of them.
        QTest::newRow("fisso: metà al pari, 502") << 4 << 1 << QStringList{"4=2", "9=1005"} << "" << ""
                                                  << QStringList{"6=502"} << "";
        QTest::newRow("fisso: metà al pari, 508") << 4 << 1 << QStringList{"4=2", "9=1015"} << "" << ""
                                                  << QStringList{"6=508"} << "";
        // Portions worked out from a weight are whole: 1000 / 300 = 3,33 gives 3.
        QTest::newRow("fisso: peso porzione tronca") << 6 << 1 << QStringList{"6=300", "9=1000"} << "" << ""
                                                     << QStringList{"4=3"} << "";
        QTest::newRow("fisso: ricetta nuova") << 4 << 1 << QStringList{"4=4"} << "" << "" << QStringList{} << "";
        // When the final weight is typed and it is held, the portions are the first partner: 1200
        // / 300 = 4. The portion weight is worked out in their place when it holds no figure to
        // divide by, as in the next case, where 1200 / 4 = 300.
        QTest::newRow("fisso: peso finale, porzioni") << 9 << 1 << QStringList{"6=300", "9=1200"} << "" << ""
                                                      << QStringList{"4=4"} << "";
        QTest::newRow("fisso: peso finale, peso porzione") << 9 << 1 << QStringList{"4=4", "6=0", "9=1200"} << ""
                                                           << "" << QStringList{"6=300"} << "";
        QTest::newRow("fisso: porzioni 0 lasciano il peso") << 4 << 1 << QStringList{"4=0", "6=77", "9=1000"}
                                                            << "" << "" << QStringList{} << "";
        QTest::newRow("fisso: peso porzione vuoto") << 6 << 1 << QStringList{"4=5", "9=1000"} << "" << ""
                                                    << QStringList{} << "";
        QTest::newRow("fisso: peso finale, tutto 0") << 9 << 1 << QStringList{"9=1000"} << "" << ""
                                                     << QStringList{} << "";
        // A partner is worked out only from figures there and above 0: a
        // weight the cook typed stands beside an empty, 0 or unreadable
        // factor, on a dish (portions there) as on a base recipe (none).
        {
            struct Caso {
                const char* nome;
                int indice, fisso;
                QStringList boxes;
            };
            // Each of these expects no box written, yet the calculation still runs with an empty
            // mark. Writing "" or "0" to the partner would wipe out a weight that has no other
            // source.
            const Caso stanno[] = {
                {"porzioni, peso porzione vuoto", 4, 0, {"4=4", "9=900"}},
                {"porzioni, peso porzione 0", 4, 0, {"4=4", "6=0", "9=900"}},
                {"porzioni 0, peso porzione", 4, 0, {"4=0", "6=90", "9=900"}},
                {"base: peso porzione, nessuna porzione", 6, 0, {"6=90", "9=900"}},
                {"base: peso porzione svuotato", 6, 0, {"6=", "9=900"}},
                {"peso porzione 0 su 10 porzioni", 6, 0, {"4=10", "6=0", "9=900"}},
                {"peso porzione svuotato su 10 porzioni", 6, 0, {"4=10", "6=", "9=900"}},
                {"peso finale, porzioni 0", 9, 0, {"4=0", "6=90", "9=900"}},
                {"peso finale svuotato", 9, 0, {"4=3", "6=333", "9="}},
                {"peso finale 0", 9, 0, {"4=3", "6=333", "9=0"}},
                {"fisso: porzioni, peso finale 0", 4, 1, {"4=4", "6=250", "9=0"}},
                {"fisso: porzioni svuotate", 4, 1, {"4=", "6=250", "9=1000"}},
                {"fisso: peso porzione, peso finale vuoto", 6, 1, {"4=4", "6=250"}},
                {"fisso: peso porzione 0", 6, 1, {"4=4", "6=0", "9=1000"}},
                {"fisso: peso finale svuotato", 9, 1, {"4=4", "6=250", "9="}},
                {"fisso: peso finale, peso porzione illeggibile", 9, 1, {"4=4", "6=,", "9=1000"}},
                {"fisso: peso finale, porzioni 0, peso porzione 0", 9, 1, {"4=0", "6=0", "9=1000"}},
            };
            // The shared expectations are added here, so a new case needs just its name, the box
            // typed in, the mode and the boxes' texts.
            for (const Caso& k : stanno)
                QTest::newRow(k.nome) << k.indice << k.fisso << k.boxes << "" << "" << QStringList{} << "";
        }
        // The prices likewise: no cost, food cost or price above 0, no partner.
        QTest::newRow("ricarico su costo kg 0") << 12 << 0 << QStringList{"12=50", "13=9,50"} << "0" << ""
                                                << QStringList{} << "";
        // The price is the portion cost divided by the food cost, so 0 has no result. The typed
        // price of 9 stays, and so it does in the next case, where a cost of 0 would otherwise
        // give a price of 0.
        QTest::newRow("food cost 0") << 14 << 0 << QStringList{"14=0", "16=9"} << "" << "3,00" << QStringList{}
                                     << "";
        QTest::newRow("food cost su porzione che costa 0") << 14 << 0 << QStringList{"14=30", "16=9"} << "" << "0"
                                                           << QStringList{} << "";
        // A figure there on both sides still gives its partner, also a
        // computed 0 (a final weight lighter than the portions).
        QTest::newRow("base: 900 g in 4 porzioni") << 4 << 0 << QStringList{"4=4", "6=225", "9=900"} << "" << ""
                                                   << QStringList{"9=900"} << "";
        // 3 / 4 = 0,75 is cut to 0 and written. That 0 is a result of two usable figures, unlike
        // the cases above where a factor is missing or 0.
        QTest::newRow("peso finale 3 g su 4 porzioni") << 9 << 0 << QStringList{"4=4", "9=3"} << "" << ""
                                                       << QStringList{"6=0"} << "";
        // Beyond 32 bits the partner cannot be computed: it is emptied, not
        // left with what a shorter number typed a key before gave.
        QTest::newRow("oltre 32 bit") << 4 << 0 << QStringList{"4=100000", "6=100000", "9=1250000"} << "" << ""
                                      << QStringList{"9="} << "";
        QTest::newRow("porzioni oltre 32 bit") << 9 << 0 << QStringList{"4=99999999999", "6=5", "9=1000"} << ""
                                               << "" << QStringList{"6="} << "";
        QTest::newRow("digitate 14 cifre di porzioni") << 4 << 0 << QStringList{"4=99999999999999", "6=125"} << ""
                                                       << "" << QStringList{"9="} << "";
        QTest::newRow("fisso: porzioni oltre 32 bit") << 4 << 1 << QStringList{"4=99999999999", "6=77", "9=1000"}
                                                      << "" << "" << QStringList{"6="} << "";
        // The box emptied is the partner that would have been written, not the one with the long
        // number: here the portions, as the portion weight is the one typed.
        QTest::newRow("fisso: peso porzione oltre 32 bit") << 6 << 1 << QStringList{"4=5", "6=99999999999", "9=1000"}
                                                           << "" << "" << QStringList{"4="} << "";
        QTest::newRow("fisso: peso finale oltre 32 bit") << 9 << 1 << QStringList{"4=5", "6=200", "9=99999999999"}
                                                         << "" << "" << QStringList{"4="} << "";
        // Every box read as the save stores and the calculation costs it.
        QTest::newRow("peso porzione 12,5") << 6 << 0 << QStringList{"4=4", "6=12,5"} << "" << ""
                                            << QStringList{"9=50"} << "";
        // The dot groups thousands and the comma marks decimals: 10 x 1234,56 = 12345,6, rounded
        // to 12346. Reading just the digits before the comma would give 12340.
        QTest::newRow("peso porzione 1.234,56") << 6 << 0 << QStringList{"4=10", "6=1.234,56"} << "" << ""
                                                << QStringList{"9=12346"} << "";
        // A dot not followed by three digits is taken as the decimal mark: 12,5 on a cost of 10 is
        // a markup of 25 %. Read as a thousands separator it would be 125 and give 1150 %. A typed
        // price also carries a mark of its own, "NO-PVKG" here and "NO-PV" for the portion price,
        // while a typed percentage carries none.
        QTest::newRow("prezzo kg col punto del tastierino") << 13 << 0 << QStringList{"13=12.5"} << "10,00" << ""
                                                            << QStringList{"12=25"} << "NO-PVKG";
        QTest::newRow("prezzo carta col punto del tastierino") << 16 << 0 << QStringList{"16=12.5"} << "" << "3,00"
                                                               << QStringList{"14=24,00"} << "NO-PV";
        // The box has no partner to write, yet it does start the calculation, unlike the name and
        // the VAT at the end of the table.
        QTest::newRow("banchetto") << 5 << 0 << QStringList{"5=120"} << "" << "" << QStringList{} << "";
        QTest::newRow("ricarico 50") << 12 << 0 << QStringList{"12=50"} << "10,00" << "" << QStringList{"13=15,00"}
                                     << "";
        // Emptying the markup empties the price it had given; left in place, 15,00 would stand
        // without a markup behind it.
        QTest::newRow("ricarico vuoto") << 12 << 0 << QStringList{"12=", "13=15,00"} << "10,00" << ""
                                        << QStringList{"13="} << "";
        QTest::newRow("prezzo kg 15 su 10") << 13 << 0 << QStringList{"13=15"} << "10,00" << ""
                                            << QStringList{"12=50"} << "NO-PVKG";
        // The markup gives the typed price back: a whole percent where it
        // does, decimals where it does not.
        QTest::newRow("12,5 % resta 12,5") << 13 << 0 << QStringList{"13=9"} << "8,00" << "" << QStringList{"12=12,5"}
                                           << "NO-PVKG";
        // 11,35 / 10 is a markup of 13,5 %. Rounded to 14 it would give 11,40 back, so the decimal
        // is kept.
        QTest::newRow("13,5 % resta 13,5") << 13 << 0 << QStringList{"13=11,35"} << "10,00" << ""
                                           << QStringList{"12=13,5"} << "NO-PVKG";
        QTest::newRow("15,55 su 10") << 13 << 0 << QStringList{"13=15,55"} << "10,00" << "" << QStringList{"12=55,5"}
                                     << "NO-PVKG";
        // The exact markup is 12.215,37 %. The whole 12.215 would give back 1233,96; one decimal,
        // 12.215,4, gives 1234,00, so no further decimals are written.
        QTest::newRow("1234 su 10,02: un decimale") << 13 << 0 << QStringList{"13=1234"} << "10,02" << ""
                                                     << QStringList{"12=12.215,4"} << "NO-PVKG";
        QTest::newRow("prezzo porzione 12,5 su 3,33") << 16 << 0 << QStringList{"16=12,5"} << "" << "3,33"
                                                      << QStringList{"14=26,64"} << "NO-PV";
        // Two decimals are not always enough for a food cost: 0,07 / 9,99 is 0,7007 %, and 0,70
        // would give back 10,00. With 0,701 the price comes back as 9,99.
        QTest::newRow("prezzo porzione 9,99 su 0,07") << 16 << 0 << QStringList{"16=9,99"} << "" << "0,07"
                                                      << QStringList{"14=0,701"} << "NO-PV";
        QTest::newRow("porzione che costa 0") << 16 << 0 << QStringList{"14=30", "16=12,5"} << "" << "0"
                                              << QStringList{} << "NO-PV";
        // A price below the cost: the markup with its minus. A price far
        // above it: a markup of more digits than 32 bits hold, written all
        // the same (the markup of the price a key before is never kept).
        QTest::newRow("prezzo kg 3 sotto il costo 3,51") << 13 << 0 << QStringList{"12=50", "13=3"} << "3,51" << ""
                                                         << QStringList{"12=-14,5"} << "NO-PVKG";
        QTest::newRow("prezzo kg 999.999.999 su 3,51") << 13 << 0 << QStringList{"12=284.900.156,4", "13=999999999"}
                                                       << "3,51" << "" << QStringList{"12=28.490.028.361,5"}
                                                       << "NO-PVKG";
        QTest::newRow("ricarico -20") << 12 << 0 << QStringList{"12=-20"} << "10,00" << "" << QStringList{"13=8,00"}
                                      << "";
        // A box holding no figure gives its partner nothing (the save names
        // the box): a lone comma is no 0, a minus alone no markup yet.
        QTest::newRow("prezzo kg virgola sola") << 13 << 0 << QStringList{"12=50", "13=,"} << "10,00" << ""
                                                << QStringList{} << "NO-PVKG";
        // A minus is a state passed through while typing -20, the case above; the price must not
        // jump or vanish between the two keys.
        QTest::newRow("ricarico solo meno") << 12 << 0 << QStringList{"12=-", "13=15,00"} << "10,00" << ""
                                            << QStringList{} << "";
        QTest::newRow("food cost virgola sola") << 14 << 0 << QStringList{"14=,", "16=9"} << "" << "3,00"
                                                << QStringList{} << "";
        QTest::newRow("prezzo porzione virgola sola") << 16 << 0 << QStringList{"14=30", "16=,"} << "" << "3,00"
                                                      << QStringList{} << "NO-PV";
        QTest::newRow("peso porzione virgola sola") << 6 << 0 << QStringList{"4=4", "6=,", "9=50"} << "" << ""
                                                    << QStringList{} << "";
        QTest::newRow("costo kg 0") << 13 << 0 << QStringList{"12=50", "13=15"} << "0" << "" << QStringList{}
                                    << "NO-PVKG";
        // An empty price does empty the markup, whereas a lone comma in the same box leaves it.
        // The two look alike to a reader that turns both into 0.
        QTest::newRow("prezzo kg vuoto") << 13 << 0 << QStringList{"12=50"} << "10,00" << "" << QStringList{"12="}
                                         << "NO-PVKG";
        // Food cost is the share of the price that the portion costs: 3,00 / 0,25 = 12,00. The
        // case of price 12 runs it the other way, 3,00 / 12 = 25,00 %.
        QTest::newRow("food cost 25") << 14 << 0 << QStringList{"14=25"} << "" << "3,00" << QStringList{"16=12,00"}
                                      << "";
        QTest::newRow("food cost vuoto") << 14 << 0 << QStringList{"16=9"} << "" << "3,00" << QStringList{"16="}
                                         << "";
        QTest::newRow("prezzo porzione 12") << 16 << 0 << QStringList{"16=12"} << "" << "3,00"
                                            << QStringList{"14=25,00"} << "NO-PV";
        // A price of 0 would be a divisor, so the food cost of 30 stays; an empty price, in the
        // next case, clears it.
        QTest::newRow("prezzo porzione 0") << 16 << 0 << QStringList{"14=30", "16=0"} << "" << "3,00"
                                           << QStringList{} << "NO-PV";
        QTest::newRow("prezzo porzione vuoto") << 16 << 0 << QStringList{"14=30"} << "" << "3,00"
                                               << QStringList{"14="} << "NO-PV";
        QTest::newRow("nome: niente") << 0 << 0 << QStringList{"0=Pasta"} << "" << "" << QStringList{} << "-";
        QTest::newRow("IVA: niente") << 15 << 0 << QStringList{"15=10"} << "" << "" << QStringList{} << "-";
    }
    // Turns the "index=text" list into the boxes, makes the one call and compares the full set of
    // writes, so a box written without being expected fails the test as much as a missing one.
    void incrocio()
    {
        QFETCH(int, indice);
        QFETCH(int, fisso);
        QFETCH(QStringList, boxes);
        QFETCH(QString, costoKg);
        QFETCH(QString, costoPorzione);
        QFETCH(QStringList, scritte);
        QFETCH(QString, marca);
        // One text for each index from 0 to 16. Boxes a case does not name stay empty, which is
        // the same as an empty box in the window.
        std::array<QString, 17> txt1;
        for (const QString& b : boxes)
            txt1[size_t(b.section(u'=', 0, 0).toInt())] = b.section(u'=', 1);
        const Incrocio x = RicalcoloIncrociato(indice, txt1, costoKg, costoPorzione, fisso);
        QCOMPARE(Coppie(x.scritture), scritte);
        QCOMPARE(x.calcola, marca != QLatin1String("-"));
        // The mark has meaning only with a calculation; "-" is this table's own sign and is not a
        // value the function is expected to return.
        if (x.calcola)
            QCOMPARE(x.marca, marca);
    }

    // Weighed rows are scaled by target / present figure and rounded up to the gram, pieces up to
    // the whole piece. For a dish the figure is the portions, for a base recipe the final weight;
    // just the figures that change are expected as "P=" and "W=".
    void riparametra_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<bool>("base");
        QTest::addColumn<QString>("porzioni");
        QTest::addColumn<QString>("peso");
        QTest::addColumn<QString>("quantita");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<QString>("obiettivo");
        QTest::addColumn<QStringList>("attese");   // quantity of row 1, then "P=" portions, "W=" final weight
        QTest::addColumn<int>("messaggio");

        QTest::newRow("250 g da 4 a 6") << 0 << false << "4" << "" << "250" << "010" << "6"
                                        << QStringList{"375", "P=6"} << 0;
        // 250 x 5 / 4 = 312,5 is taken up to 313. The final weight follows the same ratio, 1000 x
        // 5 / 4 = 1250.
        QTest::newRow("250 g da 4 a 5") << 0 << false << "4" << "1000" << "250" << "010" << "5"
                                        << QStringList{"313", "P=5", "W=1250"} << 0;
        // 100 x 4 / 3 = 133,33 gives 134: rounding to the nearest gram would give 133, so this
        // case fixes the direction.
        QTest::newRow("100 g da 3 a 4") << 0 << false << "3" << "" << "100" << "010" << "4"
                                        << QStringList{"134", "P=4"} << 0;
        QTest::newRow("80 g da 4 a 2") << 0 << false << "4" << "" << "80" << "010" << "2"
                                       << QStringList{"40", "P=2"} << 0;
        // A quantity shown with its separator is read as 1250 and not as 1,25; the result is
        // written as bare digits.
        QTest::newRow("senza separatore") << 0 << false << "4" << "" << "1.250" << "010" << "6"
                                          << QStringList{"1875", "P=6"} << 0;
        // The step is the gram in kilogram mode as well: 0,050 x 5 / 4 = 0,0625 gives 0,063.
        QTest::newRow("chili: grammi interi") << 1 << false << "4" << "" << "0,050" << "010" << "5"
                                              << QStringList{"0,063", "P=5"} << 0;
        QTest::newRow("chili: 0,25 da 4 a 8") << 1 << false << "4" << "" << "0,250" << "010" << "8"
                                              << QStringList{"0,500", "P=8"} << 0;
        QTest::newRow("pezzi") << 0 << false << "4" << "" << "3" << "040" << "6"
                               << QStringList{"5", "P=6"} << 0;
        // The blanks after the figure must not keep it from being read. 3 x 6 / 4 = 4,5 pieces are
        // taken up to 5.
        QTest::newRow("pezzi in chili") << 1 << false << "4" << "" << "3       " << "040" << "6"
                                        << QStringList{"5", "P=6"} << 0;
        // a pack or a bottle rescales as counted in both modes, to the three
        // decimals a row keeps (never a thousandth of one shown as grams)
        QTest::newRow("bottiglie in grammi") << 0 << false << "4" << "" << "2" << "060" << "6"
                                             << QStringList{"3", "P=6"} << 0;
        QTest::newRow("bottiglie in chili") << 1 << false << "4" << "" << "2" << "060" << "6"
                                            << QStringList{"3", "P=6"} << 0;
        QTest::newRow("mezza confezione da 4 a 6") << 0 << false << "4" << "" << "0,500" << "050" << "6"
                                                   << QStringList{"0,750", "P=6"} << 0;
        // For a base recipe the target is a final weight: 500 x 2500 / 1250 = 1000. The portions
        // are not written, so no "P=" is expected.
        QTest::newRow("ricetta base") << 0 << true << "" << "1250" << "500" << "010" << "2500"
                                      << QStringList{"1000", "W=2500"} << 0;
        // a rescale to nothing is refused: no portions, no final weight of 0
        QTest::newRow("obiettivo 0") << 0 << false << "4" << "1000" << "250" << "010" << "0"
                                     << QStringList{} << MsgQuantitaNonValida;
        QTest::newRow("base, obiettivo 0") << 0 << true << "" << "1250" << "500" << "010" << "0"
                                           << QStringList{} << MsgQuantitaNonValida;
        // a final weight rescaled below a gram becomes none, never 0
        QTest::newRow("peso finale sotto il grammo") << 0 << false << "3000" << "1" << "250" << "010" << "1"
                                                     << QStringList{"1", "P=1", "W="} << 0;
        // Portions are not bound to a signed 16-bit number: 40000 and 80000 are both beyond it,
        // and the ratio still comes out as 2.
        QTest::newRow("oltre 32767") << 0 << false << "40000" << "" << "250" << "010" << "80000"
                                     << QStringList{"500", "P=80000"} << 0;
        QTest::newRow("porzioni vuote") << 0 << false << "" << "1000" << "250" << "010" << "6" << QStringList{}
                                        << MsgRiparametraPorzioni;
        QTest::newRow("porzioni 0") << 0 << false << "0" << "1000" << "250" << "010" << "6" << QStringList{}
                                    << MsgRiparametraPorzioni;
        // The 4 portions do not stand in for the missing weight: a base recipe is scaled from its
        // final weight or refused.
        QTest::newRow("base senza peso") << 0 << true << "4" << "" << "250" << "010" << "6" << QStringList{}
                                         << MsgRiparametraPeso;
    }
    void riparametra()
    {
        QFETCH(int, um);
        QFETCH(bool, base);
        QFETCH(QString, porzioni);
        QFETCH(QString, peso);
        QFETCH(QString, quantita);
        QFETCH(QString, unita);
        QFETCH(QString, obiettivo);
        QFETCH(QStringList, attese);
        QFETCH(int, messaggio);
        // The title goes in as row 2, after the product in row 1; the last check of this method
        // relies on that order.
        const EsitoRiparametra e = Riparametra({R(1, quantita, unita), T()}, base, porzioni, peso, obiettivo, um);
        QCOMPARE(e.messaggio, messaggio);
        // the figure behind the text, in the row's unit
        if (e.quantita.contains(1))
            QCOMPARE(Unita(unita).testo(e.valori.value(1), um),
                     Unita(unita).testo(Unita(unita).archivio(NumeroTesto(e.quantita.value(1)), um), um));
        // Built in the order of the expected list: quantity, portions, weight. The last two are
        // optional values, so "W=" says a weight was returned to be emptied, and no "W=" at all
        // that the weight is not to be touched.
        QStringList fatto;
        if (e.quantita.contains(1))
            fatto << e.quantita.value(1);
        if (e.porzioni)
            fatto << QStringLiteral("P=") + *e.porzioni;
        if (e.pesoOttenuto)
            fatto << QStringLiteral("W=") + *e.pesoOttenuto;
        QCOMPARE(fatto, attese);
        QVERIFY(!e.quantita.contains(2));   // the title row is never touched
    }

    // A rescale refused where it would lose what the rows hold: a row
    // holding a quantity taken to 0, weighed rows of different quantities
    // all brought up to the one smallest step. Rows of one quantity, rows
    // of two kinds, one row lifted alone, counted rows lifted to one piece
    // each and a row that holds nothing go on.
    void riparametraPerdite_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<QStringList>("righe");   // "quantity unit" of rows named A, B, C
        QTest::addColumn<QString>("porzioni");
        QTest::addColumn<QString>("obiettivo");
        QTest::addColumn<int>("messaggio");
        QTest::addColumn<QString>("nomi");        // what the refusal names: "A", or "A|B|step"
        QTest::addColumn<QStringList>("attese");  // the quantities when it goes on

        // 9 / 99999 is 0,00009 of a piece and goes to 0, which refuses the rescale. Row A, 250 /
        // 99999 = 0,0025 g, is not named, since it is still lifted to a gram.
        QTest::newRow("pieces to 0") << 0 << QStringList{"250 010", "9 040"} << "99999" << "1"
                                     << int(MsgRiparametraZero) << "B" << QStringList{};
        QTest::newRow("grams below a thousandth") << 0 << QStringList{"1 010"} << "99999" << "1"
                                                  << int(MsgRiparametraZero) << "A" << QStringList{};
        // 0,500, 0,300 and 0,180 kg divided by 900 each fall below a gram and would all read
        // 0,001, losing their proportions. The refusal names the first two rows and the step.
        QTest::newRow("kilograms flattened") << 1 << QStringList{"0,500 010", "0,300 010", "0,180 010"} << "900" << "1"
                                             << int(MsgRiparametraAppiattita) << "A|B|0,001" << QStringList{};
        // 900 / 900 is exactly 1 g and needs no lifting, but 300 / 900 = 0,33 g lifted to 1 g
        // still makes the two rows equal, so it is refused too.
        QTest::newRow("grams flattened, one exactly 1 g") << 0 << QStringList{"900 010", "300 010"} << "900" << "1"
                                                          << int(MsgRiparametraAppiattita) << "A|B|1"
                                                          << QStringList{};
        // a counted row rounded up to one piece is a piece the dish needs
        QTest::newRow("pieces lifted to one each") << 0 << QStringList{"250 010", "1 040", "2 040"} << "4" << "1"
                                                   << 0 << "" << QStringList{"63", "1", "1"};
        // 0,537 / 13 = 0,0413 gives 0,042, while 0,91 / 13 is exactly 0,070 and must stay there: a
        // trace of floating-point error taken upwards would make it 0,071. The two counted rows, 9
        // / 13 and 1 / 13, both become one piece without a refusal.
        QTest::newRow("chocolate dish, 13 portions to 1")
            << 1 << QStringList{"0,537 010", "0,811 010", "0,91 010", "9 040", "1 040", "0,348 010"} << "13" << "1"
            << 0 << "" << QStringList{"0,042", "0,063", "0,070", "1", "1", "0,027"};
        QTest::newRow("weighed flattened beside pieces lifted")
            << 0 << QStringList{"9 040", "1 040", "900 010", "300 010"} << "900" << "1"
            << int(MsgRiparametraAppiattita) << "C|D|1" << QStringList{};
        QTest::newRow("same quantities lifted") << 0 << QStringList{"300 010", "300 010"} << "900" << "1" << 0 << ""
                                                << QStringList{"1", "1"};
        QTest::newRow("a piece and a gram lifted") << 0 << QStringList{"2 040", "300 010"} << "900" << "1" << 0 << ""
                                                   << QStringList{"1", "1"};
        // 0,300 / 900 is lifted to 0,001, but 3,000 / 900 = 0,0033 gives 0,004. The rows stay
        // different, so the order of their sizes is kept and the rescale goes on.
        QTest::newRow("one row lifted alone") << 1 << QStringList{"0,300 010", "3,000 010"} << "900" << "1" << 0 << ""
                                              << QStringList{"0,001", "0,004"};
        QTest::newRow("a row holding nothing") << 0 << QStringList{"0 010", "250 010"} << "4" << "2" << 0 << ""
                                               << QStringList{"0", "125"};
    }
    // Runs a rescale on several rows and checks either the refusal, with the rows it names and
    // nothing to write, or the resulting quantities.
    void riparametraPerdite()
    {
        QFETCH(int, um);
        QFETCH(QStringList, righe);
        QFETCH(QString, porzioni);
        QFETCH(QString, obiettivo);
        QFETCH(int, messaggio);
        QFETCH(QString, nomi);
        QFETCH(QStringList, attese);
        // The title comes first here, so product A is row 2 and not row 1. The rows are therefore
        // recognised by their names and the order of the results, not by number.
        QVector<RigaIngrediente> r{T()};
        for (int i = 0; i < righe.size(); ++i) {
            RigaIngrediente riga = R(i + 1, righe[i].section(u' ', 0, 0), righe[i].section(u' ', 1, 1),
                                     QString(QChar(u'A' + i)));
            riga.sigla = QStringLiteral("g");
            r << riga;
        }
        const EsitoRiparametra e = Riparametra(r, false, porzioni, QString(), obiettivo, um);
        QCOMPARE(e.messaggio, messaggio);
        if (messaggio != 0) {
            // Puts the refusal in the table's form: the row alone when it would go to 0, or the
            // row, its neighbour and the step when rows are flattened. The step's text ends with
            // the unit symbol after a blank, which section() drops.
            QStringList detto{e.oltre};
            if (!e.accanto.isEmpty() || !e.passo.isEmpty())
                detto << e.accanto << e.passo.section(u' ', 0, 0);
            QCOMPARE(detto.join(u'|'), nomi);
            // A refusal must leave nothing that a caller could write by mistake: neither
            // quantities nor portions nor weight.
            QVERIFY(e.quantita.isEmpty() && !e.porzioni && !e.pesoOttenuto);
            return;
        }
        QCOMPARE(e.quantita.values(), attese);
        QCOMPARE(e.porzioni.value_or(QString()), obiettivo);
    }

    // Quantities beyond every whole-number type still show as plain digits.
    void riparametraNumeriEnormi()
    {
        // Beyond what a figure holds: refused naming the product, nothing
        // given to write.
        EsitoRiparametra e = Riparametra({R(1, QStringLiteral("99999999999"))}, false, QStringLiteral("1"),
                                         QString(), QStringLiteral("9999999999"), 0);
        QCOMPARE(e.messaggio, int(MsgRiparametraOltre));
        QCOMPARE(e.oltre, QStringLiteral("Farina"));
        QVERIFY(e.quantita.isEmpty() && !e.porzioni && !e.pesoOttenuto);
        // the final weight likewise, named by no product
        e = Riparametra({R(1, QStringLiteral("1"))}, false, QStringLiteral("1"), QStringLiteral("999999999"),
                        QStringLiteral("2"), 0);
        QCOMPARE(e.messaggio, int(MsgRiparametraOltre));
        // The row itself would come to 2 and fits; it is the weight, 999999999 x 2, that does not.
        // With no product to blame, the name stays empty.
        QCOMPARE(e.oltre, QString());
        QVERIFY(e.quantita.isEmpty() && !e.porzioni && !e.pesoOttenuto);
        // Up to it: the figure written as its digits, no exponent.
        e = Riparametra({R(1, QStringLiteral("999999"))}, false, QStringLiteral("1"), QString(),
                        QStringLiteral("999"), 0);
        QCOMPARE(e.messaggio, 0);
        // 999999 x 999 = 998999001. Qt's default of six significant digits would write it as
        // 9.98999e+08, which a quantity box could not take.
        QCOMPARE(e.quantita.value(1), QStringLiteral("998999001"));
        QCOMPARE(e.porzioni.value_or(QString()), QStringLiteral("999"));
    }

    // A rescale never takes a row past what a row's quantity holds, in
    // the unit each row is stored in: refused naming the product, the
    // figure it would come to and the largest, nothing given to write.
    void riparametraOltreLaRiga_data()
    {
        QTest::addColumn<QString>("quantita");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("obiettivo");   // from 1 portion
        QTest::addColumn<QString>("arriva");      // the figure it would come to, empty when taken
        QTest::addColumn<QString>("massimo");

        QTest::newRow("uova a 200.000 porzioni") << "9" << "040" << 0 << "200000" << "1.800.000 NR" << "999.999 NR";
        // 9 x 111111 = 999.999, exactly the largest count, so it is taken. The gram case at the
        // end does the same: 999 x 1001001 = 999.999.999.
        QTest::newRow("uova fino al massimo") << "9" << "040" << 0 << "111111" << "" << "";
        // 5 kg x 1000000 goes past the limit of weighed rows. Both figures are given in the mode
        // shown, with three decimals and the row's symbol.
        QTest::newRow("acqua in chili") << "5,000" << "010" << 1 << "1000000" << "5.000.000,000 kg"
                                        << "999.999,999 kg";
        QTest::newRow("grammi fino al massimo") << "999" << "010" << 0 << "1001001" << "" << "";
    }
    void riparametraOltreLaRiga()
    {
        QFETCH(QString, quantita);
        QFETCH(QString, unita);
        QFETCH(int, um);
        QFETCH(QString, obiettivo);
        QFETCH(QString, arriva);
        QFETCH(QString, massimo);
        RigaIngrediente r = R(1, quantita, unita, QStringLiteral("Uova"));
        // The symbol is set by hand to match the unit and the mode, because the figures in the
        // refusal are compared together with it.
        r.sigla = unita == QLatin1String("040") ? QStringLiteral("NR") : um == 1 ? QStringLiteral("kg") : QStringLiteral("gr");
        const EsitoRiparametra e = Riparametra({r}, false, QStringLiteral("1"), QString(), obiettivo, um);
        // An empty expected figure marks a case that is accepted; its one row must then be among
        // those to write.
        if (arriva.isEmpty()) {
            QCOMPARE(e.messaggio, 0);
            QCOMPARE(e.quantita.size(), 1);
            return;
        }
        // This refusal is distinct from the one for figures too large to hold: here the result can
        // be worked out, so it is reported beside the largest allowed.
        QCOMPARE(e.messaggio, int(MsgRiparametraQuantitaOltre));
        QCOMPARE(e.oltre, QStringLiteral("Uova"));
        QCOMPARE(e.quantita1, arriva);
        QCOMPARE(e.massimo, massimo);
        QVERIFY(e.quantita.isEmpty() && !e.porzioni && !e.pesoOttenuto);
    }

    // A share is turned into grams of the gross weight, then into the row's unit through the
    // weight of one unit. Row 3, weighed at 12,5 % of 2000 g, comes to 250 g in each accepted case
    // and shows whether the others go on when row 1 cannot.
    void percentuali_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("lordo");
        QTest::addColumn<QString>("quota");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<QVariant>("pesoRif");
        QTest::addColumn<QStringList>("attese");   // quantity, share of row 1 then of row 3
        QTest::addColumn<int>("messaggio");

        QTest::newRow("grammi") << 0 << "2.000" << "25" << "010" << QVariant() << QStringList{"500", "25,00", "250", "12,50"} << 0;
        QTest::newRow("chili") << 1 << "2.000" << "25" << "010" << QVariant() << QStringList{"0,500", "25,00", "0,250", "12,50"} << 0;
        // 10 % of 2000 g is 200 g, and at 0,05 kg a piece that makes 4 pieces.
        QTest::newRow("pezzi") << 0 << "2.000" << "10" << "040" << QVariant(0.05) << QStringList{"4", "10,00", "250", "12,50"} << 0;
        // A pack of butter of 0,5 kg: its share's grams through the pack's
        // weight, the same count in both modes (never grams as packs, nor
        // thousandths of a pack).
        QTest::newRow("confezioni, grammi") << 0 << "2.000" << "25" << "050" << QVariant(0.5)
                                            << QStringList{"1", "25,00", "250", "12,50"} << 0;
        QTest::newRow("confezioni, chili") << 1 << "2.000" << "25" << "050" << QVariant(0.5)
                                           << QStringList{"1", "25,00", "0,250", "12,50"} << 0;
        // 12,5 % is 250 g, half of a 0,5 kg pack. Packs may be split, so 0,500 is written and not
        // rounded to a whole one.
        QTest::newRow("mezza confezione") << 1 << "2.000" << "12,5" << "050" << QVariant(0.5)
                                          << QStringList{"0,500", "12,50", "0,250", "12,50"} << 0;
        // The reference weight is that of a litre, 0,92 kg: 46 % is 920 g, which makes one litre,
        // 1.000 ml. Taking a gram for a millilitre would give 920.
        QTest::newRow("litri, millilitri") << 0 << "2.000" << "46" << "020" << QVariant(0.92)
                                           << QStringList{"1.000", "46,00", "250", "12,50"} << 0;
        QTest::newRow("quota vuota: la riga non si svuota") << 0 << "2.000" << "" << "010" << QVariant()
                                                          << QStringList{} << MsgPercentualeZero;
        // No weight to turn grams into the unit: the row keeps its quantity
        // and is named; the others are worked out.
        QTest::newRow("pezzi senza peso: la riga resta") << 0 << "2.000" << "10" << "040" << QVariant()
                                                         << QStringList{"250", "12,50"} << 0;
        // A weight of 0 is treated as no weight; dividing the share's grams by it would have no
        // result.
        QTest::newRow("pezzi con peso 0") << 0 << "2.000" << "10" << "040" << QVariant(0.0)
                                          << QStringList{"250", "12,50"} << 0;
        QTest::newRow("confezioni senza peso") << 1 << "2.000" << "10" << "050" << QVariant()
                                               << QStringList{"0,250", "12,50"} << 0;
        QTest::newRow("peso lordo assente") << 0 << "" << "10" << "010" << QVariant() << QStringList{}
                                            << MsgPercentualiSenzaLordo;
    }
    // Builds the three rows and their products, passes the typed shares and checks quantities,
    // shares, the figures behind them and the rows named for lack of a weight.
    void percentuali()
    {
        QFETCH(int, um);
        QFETCH(QString, lordo);
        QFETCH(QString, quota);
        QFETCH(QString, unita);
        QFETCH(QVariant, pesoRif);
        QFETCH(QStringList, attese);
        QFETCH(int, messaggio);
        // Row 1 the product under test, row 2 a title, row 3 a weighed
        // product at 12,5 %; the refusal must leave row 3 alone too.
        QHash<qint64, calcolo::Prodotto> prodotti;
        calcolo::Prodotto a;
        a.unita = unita;
        a.regole.misura = costing::MisuraDi(unita);
        // An invalid variant leaves the reference weight unset, which is a different input from
        // the explicit 0,0 of another case, though both must end in the same result.
        if (pesoRif.isValid())
            a.regole.pesoRiferimento = pesoRif.toDouble();
        // Products are keyed by row number counted from 1. Row 2 is the title and has no entry.
        prodotti.insert(1, a);
        calcolo::Prodotto b;
        b.unita = QStringLiteral("010");
        b.regole.misura = costing::Misura::Chilo;
        prodotti.insert(3, b);
        // both rows showed half the gross weight: the shares typed differ
        QVector<RigaIngrediente> righe{R(1, QStringLiteral("1"), unita, QStringLiteral("UOVA")), T(),
                                       R(3, QStringLiteral("1"))};
        // A share equal to the one shown would count as untouched and its row would be left out of
        // the results. The 50,00 differs from the shares typed in this table, so both rows are
        // worked out.
        righe[0].percentuale = righe[2].percentuale = QStringLiteral("50,00");
        // The list of shares is read by row number, so its first place is a filler. The "x" stands
        // at the title's place and must be ignored, not refused as an unreadable share.
        const EsitoPercentuali e = QuantitaDaPercentuali(righe, {QString(), quota, QStringLiteral("x"),
                                                                 QStringLiteral("12,5")},
                                                         lordo, prodotti, um);
        QCOMPARE(e.messaggio, messaggio);
        QStringList fatto;
        for (int r : {1, 3})
            if (e.quantita.contains(r))
                fatto << e.quantita.value(r) << e.percentuali.value(r);
        QCOMPARE(fatto, attese);
        QVERIFY(!e.quantita.contains(2));
        if (messaggio == MsgPercentualeZero)
            QCOMPARE(e.prodotto, QStringLiteral("UOVA"));
        // The figure behind each text is the row's, in its unit.
        for (int r : e.quantita.keys())
            QCOMPARE(e.quantita.value(r), Unita(r == 1 ? unita : QStringLiteral("010")).testo(e.valori.value(r), um));
        // An invalid variant converts to 0, so the one test covers both a missing weight and a
        // weight of 0. Weighed rows in kilograms need none, and a refusal names no rows here.
        const bool senzaPeso = unita != QLatin1String("010") && !(pesoRif.toDouble() > 0) && messaggio == 0;
        QCOMPARE(e.senzaPeso, senzaPeso ? QStringList{QStringLiteral("UOVA")} : QStringList{});
    }

    // The shares the grid shows are the rows' quantities rounded to two
    // decimals: a share left as it stood keeps its row's quantity, and only
    // the shares typed anew are worked out into quantities. A share that
    // would take a row holding a quantity to 0 refuses them all.
    void percentualiToccate_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("lordo");
        // rows A, B, ...: "quantity|unit|share shown|reference weight"
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<QStringList>("celle");     // the shares in the grid
        QTest::addColumn<int>("messaggio");
        QTest::addColumn<QString>("nome");          // the row refused, its share
        QTest::addColumn<QStringList>("attese");    // "row=quantity" written

        // Lemon is 1 g of 25.001, or 0,004 %, and shows as 0,00. Working it out from its shown
        // share would take it to 0 although nobody touched it.
        const QStringList manzo{"25.000|010|100,00|", "1|010|0,00|"};
        QTest::newRow("beef and lemon untouched, grams") << 0 << "25.001" << manzo << QStringList{"100,00", "0,00"}
                                                         << 0 << "" << QStringList{};
        // The shares "100" and "0" are the same figures as "100,00" and "0,00". They must be
        // compared as numbers, since a comparison of texts would take both rows for changed.
        QTest::newRow("beef and lemon untouched, kilograms")
            << 1 << "25.001" << QStringList{"25,000|010|100,00|", "0,001|010|0,00|"} << QStringList{"100", "0"} << 0
            << "" << QStringList{};
        // the salt counted at 6.920,2 kg a piece outweighs everything else
        const QStringList vino{"5|040|0,00|0,2", "4|040|0,00|0,3", "8|040|100,00|6920,2", "0,406|010|0,00|"};
        QTest::newRow("wine dish untouched") << 1 << "55.364.206" << vino
                                             << QStringList{"0,00", "0,00", "100,00", "0,00"} << 0 << ""
                                             << QStringList{};
        // 99,99 % of 55.364.206 g divided by 6.920,2 kg is 7,9996 pieces, so 8 is written. The
        // 0,01 % is 5.536 g, or 5,536 kg. The first two rows still show 0,00 and are not among the
        // writes.
        QTest::newRow("wine dish, two shares typed") << 1 << "55.364.206" << vino
                                                     << QStringList{"0,00", "0,00", "99,99", "0,01"} << 0 << ""
                                                     << QStringList{"3=8", "4=5,536"};
        // 0,01 % is about 5,5 kg, less than a thousandth of one such piece, so the row would go
        // from 8 to 0. The refusal also holds back row D, whose share could be worked out.
        QTest::newRow("wine dish, the salt typed below a piece")
            << 1 << "55.364.206" << vino << QStringList{"0,00", "0,00", "0,01", "99,99"} << int(MsgPercentualeZero)
            << "C|0,01" << QStringList{};
        // Shares are rounded to the nearest gram: 39,96 % of 1001 is 399,9996 and gives 400, 59,94
        // % gives 600. Cutting the decimals would lose a gram from each.
        QTest::newRow("two shares swapped, the third kept")
            << 0 << "1.001" << QStringList{"600|010|59,94|", "400|010|39,96|", "1|010|0,10|"}
            << QStringList{"39,96", "59,94", "0,10"} << 0 << "" << QStringList{"1=400", "2=600"};
        // Row A has no weight to turn grams into pieces, but its share is unchanged, so it needs
        // none and the other two go on.
        QTest::newRow("a counted row without reference weight, untouched")
            << 0 << "1.000" << QStringList{"2|040|20,00|", "500|010|50,00|", "300|010|30,00|"}
            << QStringList{"20,00", "30", "50"} << 0 << "" << QStringList{"2=300", "3=500"};
        QTest::newRow("a weighed share typed to nothing") << 0 << "10.001" << QStringList{"10.000|010|99,99|", "1|010|0,01|"}
                                                          << QStringList{"100,00", "0,00"} << int(MsgPercentualeZero)
                                                          << "B|0,00" << QStringList{};
        // An emptied cell counts as a share of 0 and is reported as "0,00", so the refusal has a
        // figure to show.
        QTest::newRow("a share emptied") << 1 << "10.001" << QStringList{"10,000|010|99,99|", "0,001|010|0,01|"}
                                         << QStringList{"100", ""} << int(MsgPercentualeZero) << "B|0,00"
                                         << QStringList{};
        // 0,20 % of 10.000 g is 20 g, a third of a 60 g egg, which rounds to 0 pieces; the two
        // eggs would disappear from the row.
        QTest::newRow("two eggs typed below half an egg") << 0 << "10.000" << QStringList{"2|040|1,20|0,06", "9.880|010|98,80|"}
                                                          << QStringList{"0,20", "99,80"} << int(MsgPercentualeZero)
                                                          << "A|0,20" << QStringList{};
        // The first row held 0 already, so bringing it to 0 loses nothing and "1=0" is written.
        // The second share is untouched and is not written.
        QTest::newRow("a row holding nothing may stay at nothing")
            << 0 << "1.000" << QStringList{"0|010|0,00|", "1.000|010|100,00|"} << QStringList{"", "100,00"} << 0
            << "" << QStringList{"1=0"};
    }
    void percentualiToccate()
    {
        QFETCH(int, um);
        QFETCH(QString, lordo);
        QFETCH(QStringList, righe);
        QFETCH(QStringList, celle);
        QFETCH(int, messaggio);
        QFETCH(QString, nome);
        QFETCH(QStringList, attese);
        QVector<RigaIngrediente> r;
        QHash<qint64, calcolo::Prodotto> prodotti;
        for (int i = 0; i < righe.size(); ++i) {
            // The last field may be empty and split() keeps it, so the four fields are there even
            // for rows without a reference weight.
            const QStringList campi = righe[i].split(u'|');
            RigaIngrediente riga = R(i + 1, campi[0], campi[1], QString(QChar(u'A' + i)));
            riga.percentuale = campi[2];
            r << riga;
            calcolo::Prodotto p;
            p.unita = campi[1];
            p.regole.misura = costing::MisuraDi(campi[1]);
            if (!campi[3].isEmpty())
                p.regole.pesoRiferimento = NumeroTesto(campi[3]);
            prodotti.insert(i + 1, p);
        }
        // The filler in front makes the position of each share equal to its row number, the same
        // numbering as the products' keys.
        const EsitoPercentuali e = QuantitaDaPercentuali(r, QStringList{QString()} + celle, lordo, prodotti, um);
        QCOMPARE(e.messaggio, messaggio);
        if (messaggio != 0) {
            QCOMPARE(e.prodotto + u'|' + e.percentuale, nome);
            QVERIFY(e.quantita.isEmpty() && e.percentuali.isEmpty());
            return;
        }
        QCOMPARE(Coppie(e.quantita), attese);
        // Each quantity to write must come with its share, and no share without a quantity, so
        // that the two columns of a row change together.
        QCOMPARE(e.percentuali.keys(), e.quantita.keys());
    }

    void totale_data()
    {
        QTest::addColumn<QStringList>("celle");
        QTest::addColumn<bool>("cento");
        // The sum is made of decimals that have no exact binary form, so the test for 100 must
        // absorb that error and still tell 99,99 and 100,01 apart, as the next two cases ask. The
        // empty cell adds nothing.
        QTest::newRow("33,33 33,33 33,34") << QStringList{"33,33", "33,33", "", "33,34"} << true;
        QTest::newRow("99,99") << QStringList{"33,33", "33,33", "33,33"} << false;
        QTest::newRow("100,01") << QStringList{"50", "50,01"} << false;
        QTest::newRow("testo ignorato") << QStringList{"60", "abc", "40"} << true;
    }
    void totale()
    {
        QFETCH(QStringList, celle);
        QFETCH(bool, cento);
        QCOMPARE(TotaleCento(TotalePercentuali(celle)), cento);
    }

    void casellaPercentuale_data()
    {
        QTest::addColumn<QString>("perc");
        QTest::addColumn<QString>("lordo");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("atteso");   // "-" nothing
        QTest::newRow("grammi") << "10" << "1.300" << "010" << 0 << "130";
        // 10 % of 1.300 g is 0,13 kg. The text has no padding zeros, unlike the three decimals of
        // a row's quantity.
        QTest::newRow("chili") << "10" << "1.300" << "010" << 1 << "0,13";
        // No reference weight is passed to this function, so a litre is reckoned as a kilogram;
        // the choice goes by the unit's code. Counted units, below, get no figure at all.
        QTest::newRow("litri, per codice") << "10" << "1.300" << "020" << 1 << "0,13";
        QTest::newRow("pezzi: niente") << "10" << "1.300" << "040" << 0 << "-";
        QTest::newRow("bottiglie: niente") << "10" << "1.300" << "060" << 0 << "-";
        QTest::newRow("millilitri") << "10" << "1.300" << "020" << 0 << "130";
        QTest::newRow("senza peso lordo") << "10" << "" << "010" << 0 << "-";
        // A lone comma gives nothing, the same as an empty box, and not a quantity of 0.
        QTest::newRow("una virgola sola") << "," << "1.300" << "010" << 0 << "-";
        QTest::newRow("vuota") << "" << "1.300" << "010" << 0 << "-";
    }
    void casellaPercentuale()
    {
        QFETCH(QString, perc);
        QFETCH(QString, lordo);
        QFETCH(QString, unita);
        QFETCH(int, um);
        QFETCH(QString, atteso);
        // The function returns an optional, so "-" stands here for "no quantity proposed" and is
        // told apart from an empty text.
        QCOMPARE(QuantitaDaPercentuale(perc, lordo, Unita(unita), um).value_or(QStringLiteral("-")), atteso);
    }

private:
    // Owned by the test object but built in initTestCase, so it is null until the run starts and
    // again after cleanupTestCase.
    std::unique_ptr<BancoRicette> m_banco;
};

// Starts the tests with a QCoreApplication, so they need no display; code that makes widgets or
// pixmaps cannot be tested from here.
QTEST_GUILESS_MAIN(TestOperazioniRicetta)
#include "tst_operazioniricetta.moc"
