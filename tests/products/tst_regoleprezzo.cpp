// The card's input rules without a window: the price rules run when a box
// is left, the clean-up of a left box and the key filters.
#include "products/RegolePrezzo.h"
#include "services/Funzioni.h"

#include <QTest>

using namespace products;

// Checks the price rules, the clean-up and the key filters by plain function calls on texts, box
// numbers and flags. Three of the tests are table driven: Qt Test runs the slot ending in _data
// first, then calls the slot of the same name once for each row, where QFETCH reads the columns
// back by name. The rows share no state, so each one holds its full input and its expected result.
// Figures are written with a comma for decimals and a point for thousands.
class TestRegolePrezzo : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the six boxes before and after one box is left, plus the two "modified" flags
    // on entry. The order P, G, D, R, V, S is only a convention between the lists here and the
    // indexes in regolaUscita, so a change on one side must be made on the other.
    void regolaUscita_data()
    {
        QTest::addColumn<int>("casella");
        QTest::addColumn<QStringList>("prima");      // P, G, D, R, V, S
        QTest::addColumn<bool>("vendita");
        QTest::addColumn<bool>("acquisto");
        QTest::addColumn<QStringList>("dopo");
        // Values must be streamed in the order and with the types of the addColumn calls above.
        // The int parameter also turns the box constants into the type of the first column.
        auto r = [](const char* nome, int c, QStringList prima, bool v, bool a, QStringList dopo) {
            QTest::newRow(nome) << c << prima << v << a << dopo;
        };
        // Worked example: P 10 and V 10 give C 11.
        r("markup 50 gives S 16,500", kRicarico, {"10", "", "", "50", "10", ""}, true, false,
          {"10", "", "", "50", "10", "16,500"});
        // The result runs through the whole chain: 12 less 20% is 9,600, plus 10% VAT is 10,56,
        // plus 50% markup is 15,840. The old S of 16,500 must not survive.
        r("discount 20 on gross 12 gives P 9,600 and S 15,840", kSconto, {"10", "12", "20", "50", "10", "16,500"},
          false, true, {"9,600", "12", "20", "50", "10", "15,840"});
        // Both flags are off, yet S is still replaced: 10 plus 10% is 11,000. With no markup, S
        // follows the cost even when nothing was typed.
        r("net price tabbed through, no markup: S is C", kPrezzo, {"10", "", "", "", "10", "5"}, false, false,
          {"10", "", "", "", "10", "11,000"});
        r("net price, no markup and no VAT: S emptied", kPrezzo, {"10", "", "", "", "", "5"}, false, false,
          {"10", "", "", "", "", ""});
        // A markup of 50 would give 16,500, but without the sales flag the 5 already in S must
        // stay. Compare the first row, where the flag is on.
        r("net price tabbed through with a markup: S kept", kPrezzo, {"10", "", "", "50", "10", "5"}, false, false,
          {"10", "", "", "50", "10", "5"});
        // The discount is worked backwards: 8 is 80% of the gross cost, so 8 / 0,80 = 10,000.
        r("net price typed with a discount gives the gross cost", kPrezzo, {"8", "", "20", "", "", ""}, true, true,
          {"8", "10,000", "20", "", "", ""});
        // The discount is the part of the gross cost taken off: (12 - 9) / 12 = 25%.
        r("net price typed with only a gross cost gives the discount", kPrezzo, {"9", "12", "", "", "", ""},
          true, true, {"9", "12", "25,000", "", "", ""});
        // C is 10 plus 10%, so 11, and (22 - 11) / 11 is 100%. The markup is expected with two
        // decimals, unlike the three of the other results. The typed 22 is not reformatted here.
        r("selling price typed gives the markup", kPrezzoV, {"10", "", "", "", "10", "22"}, true, false,
          {"10", "", "", "100,00", "10", "22"});
        // An empty net price makes C zero, and no markup can be worked out on a zero cost. The
        // typed 20 is therefore replaced by 0,000.
        r("selling price with no net price: markup emptied, S = C", kPrezzoV, {"", "", "", "50", "10", "20"},
          true, false, {"", "", "", "", "10", "0,000"});
        // An empty VAT counts as no tax, so S is 10 plus 50%, and the sales flag is not needed for
        // it.
        r("VAT emptied with a markup: S from markup without a key", kIva, {"10", "", "", "50", "", "1"}, false,
          false, {"10", "", "", "50", "", "15,000"});
        r("VAT typed, no markup: S is C", kIva, {"10", "", "", "", "20", ""}, true, false,
          {"10", "", "", "", "20", "12,000"});
        // 10 less 10% gives P 9,000, and 10% VAT on that gives 9,900. S is still written because
        // the missing markup counts as 0.
        r("gross cost with an empty markup counts 0", kCostoLordo, {"", "10", "10", "", "10", ""}, false, true,
          {"9,000", "10", "10", "", "10", "9,900"});
        r("gross cost 12 with net 9 and no discount gives 25", kCostoLordo, {"9", "12", "", "", "", ""}, false,
          true, {"9", "12", "25,000", "", "", ""});
        // Same boxes as the row above but with the purchase flag off, so this pair pins down that
        // flag as the condition.
        r("gross cost left without a key changes nothing", kCostoLordo, {"9", "12", "", "", "", ""}, false,
          false, {"9", "12", "", "", "", ""});
        r("discount with no gross cost gives the gross cost", kSconto, {"9", "", "25", "", "", ""}, false, true,
          {"9", "12,000", "25", "", "", ""});
        // Rules that cannot be worked out leave the dependent box as it was.
        r("gross cost 0: the discount stays", kPrezzo, {"9", "0", "", "", "", ""}, true, true,
          {"9", "0", "", "", "", ""});
        // Working backwards would divide 9 by 1 - 1, so the gross cost has no answer and must stay
        // empty.
        r("discount 100: the gross cost stays", kPrezzo, {"9", "", "100", "", "", ""}, true, true,
          {"9", "", "100", "", "", ""});
        r("discount 100 left: the gross cost stays", kSconto, {"9", "", "100", "", "", ""}, false, true,
          {"9", "", "100", "", "", ""});
        r("markup that is no number: S stays", kRicarico, {"10", "", "", "1,2,3", "10", "7"}, true, false,
          {"10", "", "", "1,2,3", "10", "7"});
        r("net price that is no number: S stays", kPrezzo, {"1/2", "", "", "", "10", "7"}, true, true,
          {"1/2", "", "", "", "10", "7"});
        r("selling price that is no number: markup stays", kPrezzoV, {"10", "", "", "5", "10", "1/2"}, true,
          false, {"10", "", "", "5", "10", "1/2"});
        // A lone comma is no figure, never a 0 to work from.
        r("net price a lone comma: S and G stay", kPrezzo, {",", "", "20", "", "10", "7"}, true, true,
          {",", "", "20", "", "10", "7"});
        r("VAT left with a lone comma in the net price: S stays", kIva, {",", "", "", "", "10", "7"}, true, false,
          {",", "", "", "", "10", "7"});
        r("selling price a lone comma: markup stays", kPrezzoV, {"10", "", "", "5", "10", ","}, true, false,
          {"10", "", "", "5", "10", ","});
        r("gross cost with a lone comma discount: P stays", kCostoLordo, {"9", "12", ",", "", "", ""}, false, true,
          {"9", "12", ",", "", "", ""});
        // The point groups thousands: 1.000,000 is one thousand, and 10% more gives 1.100,000.
        // Results are written in this form, so the rules must be able to read it again.
        r("grouped thousands read back", kRicarico, {"1.000,000", "", "", "10", "", ""}, true, false,
          {"1.000,000", "", "", "10", "", "1.100,000"});
    }
    void regolaUscita()
    {
        QFETCH(int, casella);
        QFETCH(QStringList, prima);
        QFETCH(bool, vendita);
        QFETCH(bool, acquisto);
        QFETCH(QStringList, dopo);
        // The texts are passed by position, so prima needs six entries in the agreed order.
        // RegolaUscita then changes c in place.
        CasellePrezzo c{prima[0], prima[1], prima[2], prima[3], prima[4], prima[5], vendita, acquisto};
        RegolaUscita(casella, c);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // braced list at its commas into several macro arguments.
        QCOMPARE((QStringList{c.prezzo, c.lordo, c.sconto, c.ricarico, c.iva, c.vendita}), dopo);
        // The flags of the side the box belongs to are cleared.
        if (ImpostaVendita(casella))
            QVERIFY(!c.venditaModificata);
        // The two side checks are independent. A box for which neither function answers true is
        // tested on its six texts alone.
        if (ImpostaAcquisto(casella))
            QVERIFY(!c.acquistoModificato);
    }

    void pulisciUscita_data()
    {
        QTest::addColumn<int>("casella");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("kcal lone comma") << 3 << " , " << "";
        // The cast matters because the streamed type must be the column's int; the bare 3 above
        // already is one.
        QTest::newRow("contents lone comma") << int(kQtaContenuta) << "," << "";
        QTest::newRow("fibre keeps its comma") << int(kFibre) << "," << ",";
        QTest::newRow("salt keeps its comma") << int(kSale) << "," << ",";
        QTest::newRow("net price three decimals") << int(kPrezzo) << "9,6" << "9,600";
        // The price gets both its grouping point and three decimals, so 1234,5 becomes 1.234,500.
        QTest::newRow("selling price grouped") << int(kPrezzoV) << "1234,5" << "1.234,500";
        QTest::newRow("movement cost three decimals") << int(kCostoTotale) << "12" << "12,000";
        QTest::newRow("net price no number kept") << int(kPrezzo) << "1/2" << "1/2";
        QTest::newRow("net price lone comma kept") << int(kPrezzo) << "," << ",";
        // The spaces must survive too: a price text that is no number comes back exactly as typed,
        // while the contents box above is emptied on a lone comma.
        QTest::newRow("selling price lone comma kept") << int(kPrezzoV) << " , " << " , ";
        QTest::newRow("selling price 1.2.3 kept") << int(kPrezzoV) << "1.2.3" << "1.2.3";
        QTest::newRow("empty price stays empty") << int(kPrezzo) << "" << "";
        // Four decimals come back unrounded, so the three-decimal format must not spread to the
        // markup.
        QTest::newRow("markup untouched") << int(kRicarico) << "12,3456" << "12,3456";
    }
    void pulisciUscita()
    {
        QFETCH(int, casella);
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        // the figure the box reads: a text that is none is formatted into none
        QCOMPARE(PulisciUscita(casella, testo, NumeroDigitato(testo)), atteso);
    }

    void filtraTasti_data()
    {
        QTest::addColumn<int>("casella");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("tutto");
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<bool>("svuota");
        QTest::addColumn<bool>("accetta");
        QTest::addColumn<QString>("carattere");
        QTest::addColumn<bool>("separatore");   // left to the rule of every number box
        // In rows where the key is refused, ch is only a filler, since the test does not compare
        // it. sep defaults to false, so only the separator rows need to give it.
        auto r = [](const char* n, int c, const char* t, bool tutto, const char* k, bool s, bool a, const char* ch,
                    bool sep = false) {
            QTest::newRow(n) << c << QString::fromUtf8(t) << tutto << QString::fromUtf8(k) << s << a
                             << QString::fromUtf8(ch) << sep;
        };
        r("a point in a price", kPrezzo, "12", false, ".", false, false, ".", true);
        r("a second comma in a rate", kIva, "1,5", false, ",", false, false, ",", true);
        // Even with the whole text selected, a separator must not report svuota, unlike the digit
        // and the letter over a selected price further down.
        r("a point over a selected price", kPrezzo, "9,60", true, ".", false, false, ".", true);
        r("a point in the barcode", kCodiceBarre, "80", false, ".", false, false, ".", true);
        r("price: a fourth decimal left to its number box", kPrezzo, "1.234,567", false, "8", false, true, "8");
        r("price: a third decimal, as the card shows it", kPrezzo, "1,23", false, "4", false, true, "4");
        r("price: second decimal taken", kPrezzo, "12,3", false, "4", false, true, "4");
        r("contents: a fourth decimal left to its number box", kQtaContenuta, "1,234", false, "5", false, true, "5");
        r("movement cost: decimals after thousands left to its box", kCostoTotale, "1.500,000", false, "1", false, true, "1");
        r("contents: third decimal taken", kQtaContenuta, "1,23", false, "4", false, true, "4");
        r("movement cost: a fourth decimal left to its box", kCostoTotale, "5,000", false, "1", false, true, "1");
        r("letter refused in an amount", kQuantita, "1", false, "a", false, false, "a");
        r("letter refused in a percentage", kSconto, "", false, "x", false, false, "x");
        r("percentage has no decimal limit", kCostoLordo, "12,3456", false, "7", false, true, "7");
        r("whole text selected: emptied, digit taken", kPrezzo, "9,600", true, "5", true, true, "5");
        // svuota and accetta are separate answers: the refused letter still reports that the
        // selected text is to be emptied.
        r("whole text selected: emptied, letter refused", kPrezzo, "9,6", true, "a", true, false, "a");
        r("description not filtered", kDescrizione, "abc", false, "x", false, true, "x");
        r("nutrition not filtered", 4, "1,2", false, ",", false, true, ",");
        r("barcode takes digits only", kCodiceBarre, "80", false, "A", false, false, "A");
        // The minus is judged as if the box were already empty. Without the selection it would be
        // refused, as after the 5 two rows below.
        r("markup: a minus over the whole text", kRicarico, "-0,03", true, "-", true, true, "-");
        r("markup: a minus in an empty box", kRicarico, "", false, "-", false, true, "-");
        r("markup: a minus after digits refused", kRicarico, "5", false, "-", false, false, "-");
        r("stock: a minus in an empty box", kGiacenza, "", false, "-", false, true, "-");
        r("price: no minus", kPrezzo, "", false, "-", false, false, "-");
    }
    void filtraTasti()
    {
        QFETCH(int, casella);
        QFETCH(QString, testo);
        QFETCH(bool, tutto);
        QFETCH(QString, tasto);
        QFETCH(bool, svuota);
        QFETCH(bool, accetta);
        QFETCH(QString, carattere);
        QFETCH(bool, separatore);
        // at(0) needs a key text of at least one character, so no row may leave tasto empty.
        const EsitoTasto e = FiltraTasti(casella, testo, tutto, tasto.at(0));
        QCOMPARE(e.separatore, separatore);
        QCOMPARE(e.svuota, svuota);
        QCOMPARE(e.accetta, accetta);
        if (accetta)
            QCOMPARE(QString(e.carattere), carattere);
    }

    // This filter takes no box number and no selection, only the text and the key. It must hand
    // over separators in the same way, accept a sixth decimal and refuse a letter even when the
    // text is empty.
    void riferimento()
    {
        QVERIFY(FiltraTastiRiferimento(QStringLiteral("0"), QLatin1Char('.')).separatore);
        QVERIFY(FiltraTastiRiferimento(QStringLiteral("0,5"), QLatin1Char(',')).separatore);
        QVERIFY(FiltraTastiRiferimento(QStringLiteral("0,12345"), QLatin1Char('6')).accetta);
        QVERIFY(!FiltraTastiRiferimento(QString(), QLatin1Char('k')).accetta);
    }
};

// Builds a main with a QCoreApplication, so the tests run without a display. The moc output is
// included below it because a Q_OBJECT class defined in a .cpp file needs its generated code after
// the class definition.
QTEST_GUILESS_MAIN(TestRegolePrezzo)
#include "tst_regoleprezzo.moc"
