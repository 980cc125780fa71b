// The cost sheet as plain data: the editable cells and their list, the two
// amount forms, the typing rule, the computation with the worked figures,
// the turnover box and the rows of the report table.

#include "analysis/FoglioAnalisi.h"

#include <QTest>

using namespace analysis;

namespace {

// A sheet with amounts in column 1, computed with the turnover given.
FoglioAnalisi foglioCon(const QList<QPair<int, QString>>& importi, const QString& fatturato = QString())
{
    // Azzera comes first so that the amounts land on a cleared sheet, and AggiornaAnalisi last
    // because subtotals, carried totals, percentages and labels are derived from the amounts
    // present at that moment. An amount written after it would not show in them until the next
    // call.
    FoglioAnalisi f;
    f.Azzera(1);
    // Each pair is row and amount text, put in the cell exactly as given: "1.000", "10,4" or even
    // "abc" reach the computation unformatted, so a test can also check how the text is read.
    for (const auto& [riga, testo] : importi)
        f.cella(riga, 1) = testo;
    f.AggiornaAnalisi(fatturato);
    return f;
}

// A percentage takes eight characters, with a blank in front below 100: "100,00 %" or " 75,00 %".
// kBlank8 is what the cell holds when there is no share to show, so the width stays the same.
const QString kBlank8(8, QLatin1Char(' '));
// Eleven trailing blanks follow the percentage on the subtotal and carried rows checked here and
// on items such as 8 and 9. Items 37, 38 and 40 go without them, so the expected text depends on
// the row.
const QString kBlank11(11, QLatin1Char(' '));

} // namespace

// Qt Test runs the private slots as tests, and a slot named with _data fills the table for the
// slot of the same name, once per row. Each test builds its own sheet, so their order does not
// matter. Mind the argument order: cella takes row then column, while CellaModificabile,
// TastoCella and TrovaCellaInArry take column then row.
class TestFoglioAnalisi : public QObject {
    Q_OBJECT
private slots:
    void celleModificabili_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<bool>("modificabile");
        QTest::newRow("custom caption 6") << 6 << 0 << true;
        QTest::newRow("amount 75") << 75 << 1 << true;
        QTest::newRow("amount 2") << 2 << 1 << true;
        // Column 0 alone does not make a caption editable: row 6 is open to typing, row 7 is not.
        // The cases below do the same for column 1, where totals, the heading and the blank row
        // are closed.
        QTest::newRow("caption of a fixed row") << 7 << 0 << false;
        QTest::newRow("section total 16") << 16 << 1 << false;
        QTest::newRow("carried total 19") << 19 << 1 << false;
        QTest::newRow("section total 76") << 76 << 1 << false;
        QTest::newRow("heading band") << 0 << 1 << false;
        QTest::newRow("percentage column") << 8 << 2 << false;
        QTest::newRow("blank row 17") << 17 << 1 << false;
        QTest::newRow("outside the sheet") << 77 << 1 << false;
    }
    void celleModificabili()
    {
        QFETCH(int, riga);
        QFETCH(int, colonna);
        QFETCH(bool, modificabile);
        QCOMPARE(CellaModificabile(colonna, riga), modificabile);
    }

    void elencoCelle()
    {
        const QVector<Cella> celle = CostruisciArryCelle();
        // 13 captions in column 0 and 58 amounts in column 1. Adding or removing an editable row
        // changes this count, the positions below and the stored order.
        QCOMPARE(celle.size(), 71);
        int col0 = 0;
        for (const Cella& c : celle)
            col0 += c.Colonna == 0;
        QCOMPARE(col0, 13);
        // The list goes row by row, and within a row column 0 comes before column 1. Rows 2 to 5
        // have only an amount and take positions 0 to 3, so the caption of row 6 is at 4 and its
        // amount at 5. The last amount, row 75, closes the list at 70.
        QCOMPARE(TrovaCellaInArry(celle, 1, 2), 0);
        QCOMPARE(TrovaCellaInArry(celle, 0, 6), 4);
        QCOMPARE(TrovaCellaInArry(celle, 1, 6), 5);
        QCOMPARE(TrovaCellaInArry(celle, 1, 75), 70);
        // A cell that is not editable has no position, and the search answers -1, which must be
        // tested before it is used as an index.
        QCOMPARE(TrovaCellaInArry(celle, 2, 16), -1);
        QCOMPARE(TrovaCellaInArry(celle, 0, 0), -1);
        // stored order: column 0 from the top, then column 1
        const QVector<Cella> salvate = CelleDaSalvare();
        QCOMPARE(salvate.size(), 71);
        QCOMPARE(salvate.first().Colonna, 0);
        QCOMPARE(salvate.first().Riga, 6);
        // The 13 captions fill positions 0 to 12, so 13 is the first amount, row 2. The same cells
        // are in both lists but at different positions: an index taken from one must not be used
        // in the other.
        QCOMPARE(salvate[13].Colonna, 1);
        QCOMPARE(salvate[13].Riga, 2);
        // no editable cell in rows 0 and 76
        for (const Cella& c : celle)
            QVERIFY(c.Riga != 0 && c.Riga != 76);
    }

    void formeImporto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("digitazione");
        QTest::addColumn<QString>("lettura");
        QTest::newRow("grouped millions") << "1.234.567" << "1234567" << "1.234.567";
        QTest::newRow("plain thousands") << "1234" << "1234" << "1.234";
        // A zero amount becomes an empty text in both forms, so an amount cell does not tell a
        // typed 0 from nothing typed.
        QTest::newRow("zero") << "0" << "" << "";
        QTest::newRow("half rounds up") << "12,5" << "13" << "13";
        QTest::newRow("below half") << "12,49" << "12" << "12";
        // Halves round away from zero: -12,5 gives -13, not -12, mirroring 12,5 to 13.
        QTest::newRow("negative half") << "-12,5" << "-13" << "-13";
        // A text that does not read as a number passes through both forms untouched, so a
        // half-typed minus or a caption is not lost when the form changes.
        QTest::newRow("lone minus") << "-" << "-" << "-";
        QTest::newRow("lone comma") << "," << "," << ",";
        QTest::newRow("caption") << "Noleggio tovaglie" << "Noleggio tovaglie" << "Noleggio tovaglie";
        // Both functions see only the text, not the column it came from, so a caption made of
        // digits is grouped like an amount.
        QTest::newRow("caption of digits") << "2024" << "2024" << "2.024";
        QTest::newRow("empty") << "" << "" << "";
    }
    void formeImporto()
    {
        QFETCH(QString, testo);
        QFETCH(QString, digitazione);
        QFETCH(QString, lettura);
        QCOMPARE(FormatoDigitazione(testo), digitazione);
        QCOMPARE(FormatoRaggruppato(testo), lettura);
    }

    void tasti_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<bool>("cambiato");
        QTest::newRow("digits") << 2 << 1 << "" << "1234" << "1234" << true;
        // an amount is whole: a separator typed is refused (separatoreInImporto)
        QTest::newRow("a point in an amount refused") << 2 << 1 << "12" << "." << "12" << false;
        QTest::newRow("a comma in an amount refused") << 2 << 1 << "12" << "," << "12" << false;
        QTest::newRow("minus in empty amount") << 2 << 1 << "" << "-" << "-" << true;
        // A minus is accepted only where no figure stands yet; a lone 0 counts as none and is
        // replaced, whereas after 12 the key is dropped.
        QTest::newRow("minus replaces zero") << 2 << 1 << "0" << "-" << "-" << true;
        QTest::newRow("minus after digits ignored") << 2 << 1 << "12" << "-" << "12" << false;
        QTest::newRow("letters in amount ignored") << 2 << 1 << "12" << "ab" << "12" << false;
        QTest::newRow("backspace") << 2 << 1 << "123" << "\b" << "12" << true;
        // a figure shown with thousands points: a digit or a Backspace that
        // would break its groups works on the figure without them
        QTest::newRow("a digit after thousands") << 2 << 1 << "1.000" << "50" << "100050" << true;
        QTest::newRow("backspace after thousands") << 2 << 1 << "1.000" << "\b" << "100" << true;
        QTest::newRow("backspace on empty") << 2 << 1 << "" << "\b" << "" << false;
        QTest::newRow("caption letters and punctuation") << 6 << 0 << "" << "Vino 2-a!" << "Vino 2-a!" << true;
        // In a caption the full stop is turned into a comma, so the text changes, but not to the
        // character pressed.
        QTest::newRow("caption full stop") << 6 << 0 << "Sig" << "." << "Sig," << true;
        // The letter is given by its code, so the case does not depend on the encoding in which
        // the source is read.
        QTest::newRow("caption accented letter ignored") << 6 << 0 << "Caff" << QString(QChar(0xE8)) << "Caff"
                                                         << false;
        QTest::newRow("caption brace ignored") << 6 << 0 << "A" << "{|~" << "A" << false;
        QTest::newRow("heading cell") << 0 << 1 << "" << "12" << "" << false;
        // Both keys, Backspace and a digit, must leave a computed cell alone, since its text comes
        // from the computation.
        QTest::newRow("total cell") << 16 << 2 << "" << "\b1" << "" << false;
    }
    void tasti()
    {
        QFETCH(int, riga);
        QFETCH(int, colonna);
        QFETCH(QString, prima);
        QFETCH(QString, tasti);
        QFETCH(QString, dopo);
        QFETCH(bool, cambiato);
        QString t = prima;
        bool c = false;
        // Keys go in one at a time, each on the text the previous one left, as in real typing. The
        // change flag is gathered over the whole run, so it is false only if no key had an effect,
        // and no key used here may ask to move on.
        for (QChar k : tasti) {
            const EsitoTasto e = TastoCella(colonna, riga, t, k.unicode());
            QVERIFY(!e.avanza);
            t = e.testo;
            c = c || e.cambiato;
        }
        QCOMPARE(t, dopo);
        QCOMPARE(c, cambiato);
    }

    // An amount is typed in whole units: a point or a comma is refused with
    // the words of every box of whole numbers, the figure left as it was
    // (never 1,5 rounded to 2, nor 12,5 to 13). A caption takes it.
    void separatoreInImporto_data()
    {
        QTest::addColumn<QString>("prima");
        QTest::addColumn<int>("tasto");
        QTest::newRow("a point after a digit") << "1" << int('.');
        QTest::newRow("a comma after digits") << "1500" << int(',');
        QTest::newRow("a point in an empty amount") << "" << int('.');
        QTest::newRow("a point after a sign") << "-" << int('.');
        QTest::newRow("a point after a figure in thousands") << "1.000" << int('.');
        QTest::newRow("a comma after a figure in thousands") << "1.000" << int(',');
    }
    void separatoreInImporto()
    {
        QFETCH(QString, prima);
        QFETCH(int, tasto);
        const EsitoTasto e = TastoCella(1, 2, prima, tasto);
        // The refusal is reported by a message number, while an accepted key gives 0. The other
        // tests of ignored keys look only at the text and the flag.
        QCOMPARE(e.messaggio, 960);
        QCOMPARE(e.testo, prima);
        QVERIFY(!e.cambiato);
        // The rule for amounts must itself declare no decimals, in agreement with what the key
        // handling does.
        QVERIFY(!RegolaImporto().decimali);
        const EsitoTasto didascalia = TastoCella(0, 6, prima, tasto);
        QCOMPARE(didascalia.messaggio, 0);
        // The same key in a caption adds a comma, whichever separator was pressed. A caption is
        // not treated as a figure either: 1.000 becomes "1.000," with its point kept.
        QCOMPARE(didascalia.testo, prima.contains(QLatin1Char(',')) ? prima : prima + QLatin1Char(','));
    }

    void invioAvanza()
    {
        // Enter (13) and Tab (9) ask to move on from an editable cell, amount or caption, even an
        // empty one. Row 7 is a computed subtotal, so there the key has no such effect. The text
        // itself is left as it was.
        QVERIFY(TastoCella(1, 6, QStringLiteral("5"), 13).avanza);
        QVERIFY(TastoCella(0, 6, QString(), 9).avanza);
        QVERIFY(!TastoCella(1, 7, QString(), 13).avanza);
        QCOMPARE(TastoCella(1, 6, QStringLiteral("5"), 13).testo, QStringLiteral("5"));
    }

    void didascaliaLunga()
    {
        const QString pieno(kLunghezzaDidascalia, QLatin1Char('x'));
        // At the limit the new letter is dropped; the caption does not shift or lose its first
        // characters to make room.
        const EsitoTasto e = TastoCella(0, 13, pieno, 'y');
        QCOMPARE(e.testo, pieno);
        QVERIFY(!e.cambiato);
    }

    // An amount takes no more figures than it can hold: the stored value
    // and the report's grouped one always fit their columns. A longer one
    // (an older sheet) still loses figures to Backspace.
    void importoLungo()
    {
        QString importo;
        // Forty keys are more than the limit, so the text must stop growing at kLunghezzaImporto,
        // and the extra keys must leave it unchanged.
        for (int i = 0; i < 40; ++i)
            importo = TastoCella(1, 6, importo, '7').testo;
        QCOMPARE(importo, QString(kLunghezzaImporto, QLatin1Char('7')));
        QVERIFY(!TastoCella(1, 6, importo, ',').cambiato);
        // Thirty figures are already over the limit. Backspace must still work there, or such an
        // amount could not be shortened, while another digit is refused.
        const QString vecchio(30, QLatin1Char('9'));
        QCOMPARE(TastoCella(1, 6, vecchio, 8).testo, QString(29, QLatin1Char('9')));
        QVERIFY(!TastoCella(1, 6, vecchio, '1').cambiato);
    }

    // The worked figures: purchases 1.000, inventory 200, beverages 300,
    // turnover 5.000.
    void esempioCompleto()
    {
        const FoglioAnalisi f =
            foglioCon({{2, "1.000"}, {3, "200"}, {4, "300"}}, QStringLiteral("5.000"));
        // 1.000 - 200 + 300 = 1.100: the inventory is subtracted and the beverages are added. With
        // no other items, the same total is carried through each section down to row 76.
        QCOMPARE(f.cella(1, 1), QStringLiteral("1.100"));
        QCOMPARE(f.cella(16, 2), QStringLiteral("1.100"));
        QCOMPARE(f.cella(19, 1), QStringLiteral("1.100"));
        QCOMPARE(f.cella(32, 2), QStringLiteral("1.100"));
        QCOMPARE(f.cella(64, 2), QStringLiteral("1.100"));
        QCOMPARE(f.cella(76, 2), QStringLiteral("1.100"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.etichetta(i), QStringLiteral("1.100"));
        // Shares of the turnover, not of the costs: (1.000 - 200) / 5.000 is 16,00 and 300 / 5.000
        // is 6,00. The beverages are kept out of the first figure, as TotaleDoru and
        // TotaleBeverage show below.
        QCOMPARE(f.etichetta(4), QStringLiteral("16,00"));
        QCOMPARE(f.etichetta(14), QStringLiteral("6,00"));
        // Turnover less the final total, 5.000 - 1.100. A whole result is written without
        // decimals.
        QCOMPARE(f.etichetta(5), QStringLiteral("3.900"));
        for (int r : {1, 19, 35, 67})
            QCOMPARE(f.cella(r, 2), QStringLiteral("100,00 %") + kBlank11);
        for (int r : {7, 20, 36, 68})
            QCOMPARE(f.cella(r, 2), kBlank8 + kBlank11);
        // raw-material rows carry no percentage
        for (int r = 2; r <= 6; ++r)
            QCOMPARE(f.cella(r, 2), QString());
        QCOMPARE(f.etichetta(6), QStringLiteral("100,00"));
        for (int i = 7; i <= 9; ++i)
            QCOMPARE(f.etichetta(i), QStringLiteral("0,00"));
        QCOMPARE(f.etichetta(10), QStringLiteral("1.100"));
        QCOMPARE(f.etichetta(11), QStringLiteral("0"));
        QVERIFY(f.DoruVazeAttivo);
        QCOMPARE(f.TotaleDoru, 800.0);
        QCOMPARE(f.TotaleBeverage, 300.0);
    }

    void foglioVuoto()
    {
        FoglioAnalisi f;
        f.Azzera(1);
        // Marker texts are put in before the computation, to show afterwards which labels it wrote
        // and which it skipped.
        for (int i = 6; i <= 13; ++i)
            f.etichetta(i) = QStringLiteral("prima");
        f.AggiornaAnalisi(QString());
        for (const auto& [r, c] : QList<QPair<int, int>>{{1, 1}, {7, 1}, {20, 1}, {36, 1}, {68, 1}, {19, 1},
                                                          {35, 1}, {67, 1}, {16, 2}, {32, 2}, {64, 2}, {76, 2}})
            QCOMPARE(f.cella(r, c), QStringLiteral("0"));
        // Without a turnover the share labels 4 and 14 read "0", not "0,00". The two forms tell a
        // missing turnover from a computed share that is nil.
        for (int i : {0, 1, 2, 3, 4, 5, 14})
            QCOMPARE(f.etichetta(i), QStringLiteral("0"));
        // with D 0 the share labels keep what they showed
        for (int i = 6; i <= 13; ++i)
            QCOMPARE(f.etichetta(i), QStringLiteral("prima"));
        QCOMPARE(f.cella(40, 2), kBlank8);
        QCOMPARE(f.cella(10, 2), kBlank8 + kBlank11);
        QVERIFY(!f.DoruVazeAttivo);
    }

    // Each section carries the total before it as it reads, rounded to
    // whole units, then adds its own items.
    void riportiArrotondati()
    {
        const FoglioAnalisi f = foglioCon({{8, "10,4"}, {21, "10,4"}, {37, "10,4"}, {69, "10,4"}});
        QCOMPARE(f.cella(16, 2), QStringLiteral("10"));      // 10,4
        QCOMPARE(f.cella(32, 2), QStringLiteral("20"));      // 10 + 10,4
        QCOMPARE(f.cella(64, 2), QStringLiteral("30"));      // 20 + 10,4
        QCOMPARE(f.cella(76, 2), QStringLiteral("40"));      // 30 + 10,4
        // unrounded the last would have been 41,6
        const FoglioAnalisi g = foglioCon({{8, "10,6"}, {21, "10,6"}, {37, "10,6"}, {69, "10,6"}});
        // Carrying unrounded totals would give 42,4, shown as 42; rounding at each carry gives 44.
        // Changing where the rounding happens therefore changes the final figure.
        QCOMPARE(g.cella(76, 2), QStringLiteral("44"));      // 11 + 10,6 = 21,6 -> 22 + 10,6 -> 33 + 10,6
    }

    void quoteDiGruppo()
    {
        const FoglioAnalisi f = foglioCon({{8, "300"}, {9, "100"}, {37, "50"}, {38, "150"}});
        QCOMPARE(f.cella(7, 1), QStringLiteral("400"));
        // An item is a share of its own group: 300 of 400 in row 7, and 50 of 200 in row 36.
        // Subtotals use another base, the whole cost, as checked further down.
        QCOMPARE(f.cella(8, 2), QStringLiteral(" 75,00 %") + kBlank11);
        QCOMPARE(f.cella(9, 2), QStringLiteral(" 25,00 %") + kBlank11);
        QCOMPARE(f.cella(37, 2), QStringLiteral(" 25,00 %"));
        QCOMPARE(f.cella(38, 2), QStringLiteral(" 75,00 %"));
        // subtotals are shares of D = 600
        QCOMPARE(f.cella(7, 2), QStringLiteral(" 66,67 %") + kBlank11);
        QCOMPARE(f.cella(36, 2), QStringLiteral(" 33,33 %") + kBlank11);
        // The section label repeats the share of row 36, 200 / 600, but without the percent sign
        // and the padding.
        QCOMPARE(f.etichetta(8), QStringLiteral("33,33"));
    }

    void inventarioMaggiore()
    {
        const FoglioAnalisi f = foglioCon({{2, "100"}, {3, "500"}, {37, "1.000"}});
        // 100 - 500 is kept as a negative cost, not cut at 0, and it lowers the sections after it:
        // -400 + 1.000 = 600 in row 64. A negative subtotal or carried total shows blanks in place
        // of a percentage.
        QCOMPARE(f.cella(1, 1), QStringLiteral("-400"));
        QCOMPARE(f.cella(16, 2), QStringLiteral("-400"));
        QCOMPARE(f.cella(1, 2), kBlank8 + kBlank11);
        QCOMPARE(f.cella(19, 2), kBlank8 + kBlank11);
        QCOMPARE(f.cella(64, 2), QStringLiteral("600"));
    }

    // A group whose amounts cancel out has a subtotal of 0: its positive
    // member shows no share instead of a division by zero.
    void baseZero()
    {
        // The 50 in row 8 keeps the overall total above zero, so the blanks in rows 37 and 38 come
        // from the zero subtotal of their own group.
        const FoglioAnalisi f = foglioCon({{37, "100"}, {38, "-100"}, {8, "50"}});
        QCOMPARE(f.cella(36, 1), QStringLiteral("0"));
        QCOMPARE(f.cella(37, 2), kBlank8);
        QCOMPARE(f.cella(38, 2), kBlank8);
        // Here the overall total is the zero base: 100 - 100. Row 7 has a positive subtotal of 100
        // and still shows no share.
        const FoglioAnalisi g = foglioCon({{8, "100"}, {69, "-100"}});
        QCOMPARE(g.cella(76, 2), QStringLiteral("0"));
        QCOMPARE(g.cella(7, 2), kBlank8 + kBlank11);
    }

    void nonNumeri()
    {
        const FoglioAnalisi f = foglioCon({{2, "-"}, {8, "abc"}, {9, ","}, {10, "5"}});
        // A lone minus, letters and a lone comma count as 0 in the sum and do not stop it: only
        // the 5 remains.
        QCOMPARE(f.cella(16, 2), QStringLiteral("5"));
    }

    void fatturatoConDecimali()
    {
        const FoglioAnalisi f = foglioCon({{69, "1.000"}}, QStringLiteral("5.000,50"));
        QCOMPARE(f.cella(76, 2), QStringLiteral("1.000"));
        // the profit keeps its cents
        QCOMPARE(f.etichetta(5), QStringLiteral("4.000,50"));
        const FoglioAnalisi g = foglioCon({{69, "1.000"}}, QStringLiteral("1.012,34"));
        QCOMPARE(g.etichetta(5), QStringLiteral("12,34"));
        // Leaving the turnover box gives the same profit as the full computation, with or without
        // thousands points in the typed text. The sheet is const here, so the results come back in
        // the returned value.
        QCOMPARE(g.LasciaFatturato(QStringLiteral("1012,34")).utile, QStringLiteral("12,34"));
    }

    void doruVaze_data()
    {
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<bool>("attivo");
        QTest::newRow("32,50") << "32,50" << true;
        // The switch reads the label's text, and the threshold is 1, included: 0,75 is above zero
        // and still off. An empty label counts as below it.
        QTest::newRow("below one") << "0,75" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one") << "1,00" << true;
    }
    void doruVaze()
    {
        QFETCH(QString, etichetta);
        QFETCH(bool, attivo);
        QCOMPARE(DoruVazeDaEtichetta(etichetta), attivo);
    }

    void sottoUnoSpento()
    {
        const FoglioAnalisi f = foglioCon({{2, "75"}}, QStringLiteral("10.000"));
        // 75 / 10.000 is 0,75 per cent: the label shows a figure, yet the computation leaves the
        // flag off, by the same threshold as the function tested above.
        QCOMPARE(f.etichetta(4), QStringLiteral("0,75"));
        QVERIFY(!f.DoruVazeAttivo);
    }

    void lasciaFatturato_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QString>("doru");
        QTest::addColumn<QString>("utile");
        // With no costs the profit equals the turnover. A valid turnover gives a share of "0,00",
        // while an empty, zero or refused one gives "0" for both share and profit.
        QTest::newRow("whole") << "1234" << "1.234" << "0,00" << "1.234";
        QTest::newRow("decimals") << "1234,5" << "1.234,50" << "0,00" << "1.234,50";
        // a figure below 1 keeps the 0 before its comma
        QTest::newRow("comma first") << ",5" << "0,50" << "0,00" << "0,50";
        QTest::newRow("a cent") << "0,01" << "0,01" << "0,00" << "0,01";
        QTest::newRow("zero") << "0" << "" << "0" << "0";
        QTest::newRow("empty") << "" << "" << "0" << "0";
        // a text that is no figure, or a figure beyond the box, is never
        // made into another figure: it stays for the save to refuse
        QTest::newRow("points out of place") << "1.000.0" << "1.000.0" << "0" << "0";
        QTest::newRow("cut short") << "999.999.999.99" << "999.999.999.99" << "0" << "0";
        QTest::newRow("beyond the box") << "99999999999999" << "99999999999999" << "0" << "0";
        // Nine figures are the largest turnover accepted in these cases; it is grouped and used in
        // the profit like a smaller one.
        QTest::newRow("largest figure") << "999999999" << "999.999.999" << "0,00" << "999.999.999";
    }
    void lasciaFatturato()
    {
        QFETCH(QString, digitato);
        QFETCH(QString, mostrato);
        QFETCH(QString, doru);
        QFETCH(QString, utile);
        FoglioAnalisi f;
        f.Azzera(1);
        f.AggiornaAnalisi(QString());
        // The total is emptied after the computation, so the profit is worked out against an empty
        // cell, which must count as a cost of 0.
        f.cella(76, 2).clear();
        const EsitoFatturato e = f.LasciaFatturato(digitato);
        QCOMPARE(e.testo, mostrato);
        QCOMPARE(e.doruVaze, doru);
        QCOMPARE(e.utile, utile);
    }

    void lasciaFatturatoEsempio()
    {
        // The sheet is computed without a turnover, so the costs are ready and only the turnover
        // figures are missing. Leaving the box then gives 3.250 / 10.000 = 32,50 and 10.000 -
        // 7.800 = 2.200 without another AggiornaAnalisi.
        FoglioAnalisi f = foglioCon({{2, "3.250"}, {69, "4.550"}});
        QCOMPARE(f.cella(76, 2), QStringLiteral("7.800"));
        const EsitoFatturato e = f.LasciaFatturato(QStringLiteral("10000"));
        QCOMPARE(e.testo, QStringLiteral("10.000"));
        QCOMPARE(e.doruVaze, QStringLiteral("32,50"));
        QCOMPARE(e.utile, QStringLiteral("2.200"));
        QCOMPARE(e.beverage, QStringLiteral("0,00"));
    }

    void tastiFatturato_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("preso");
        QTest::newRow("digit") << "12" << int('3') << int('3');
        // The result is the key to insert, which may differ from the one pressed, or 0 when it is
        // refused. Since a point turns into a comma, both are refused once the text holds a comma.
        QTest::newRow("point becomes comma") << "12" << int('.') << int(',');
        QTest::newRow("second comma") << "12,5" << int(',') << 0;
        QTest::newRow("second point") << "12,5" << int('.') << 0;
        QTest::newRow("letter") << "12" << int('a') << 0;
        QTest::newRow("minus") << "" << int('-') << 0;
        QTest::newRow("backspace") << "12,5" << 8 << 8;
    }
    void tastiFatturato()
    {
        QFETCH(QString, testo);
        QFETCH(int, tasto);
        QFETCH(int, preso);
        QCOMPARE(TastoFatturato(testo, tasto), preso);
    }

    // The turnover is stored as the box shows it, cents included, and shows
    // again as it was when the analysis is loaded.
    void fatturatoSalvato_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<double>("salvato");
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("empty") << "" << 0.0 << "";
        QTest::newRow("grouped") << "1.500.000" << 1500000.0 << "1.500.000";
        QTest::newRow("half a unit kept") << "1500,5" << 1500.5 << "1.500,50";
        QTest::newRow("decimals shown") << "1.234,50" << 1234.5 << "1.234,50";
        QTest::newRow("below half") << "1.234,49" << 1234.49 << "1.234,49";
        QTest::newRow("twelve and a half") << "12,50" << 12.5 << "12,50";
        QTest::newRow("a cent") << "0,01" << 0.01 << "0,01";
        QTest::newRow("half a unit typed from the comma") << ",5" << 0.5 << "0,50";
    }
    void fatturatoSalvato()
    {
        QFETCH(QString, testo);
        QFETCH(double, salvato);
        QFETCH(QString, mostrato);
        // QCOMPARE allows doubles a tiny relative difference, so 1234.49 need not match bit for
        // bit.
        QCOMPARE(FatturatoDaSalvare(testo), salvato);
        // The round trip ends in the normal form, not in the typed text: ",5" comes back as
        // "0,50". An empty box is stored as 0, and 0 shows again as empty.
        QCOMPARE(TestoFatturato(FatturatoDaSalvare(testo)), mostrato);
    }

    void righeReport()
    {
        FoglioAnalisi f = foglioCon({{2, "1234"}, {8, "300"}}, QStringLiteral("5.000"));
        f.cella(13, 0) = QStringLiteral("2024");
        f.cella(14, 0) = QStringLiteral("Noleggio");
        f.cella(0, 0) = QStringLiteral("COSTI DIRETTI");
        TestiReport t;
        t.descrizione = QStringLiteral("Estate 2025");
        t.fatturato = QStringLiteral("5.000");
        t.titoloFatturato = QStringLiteral("FATTURATO");
        t.spiegazioni = {QStringLiteral(" Totale dei costi diretti"), QStringLiteral("b"), QStringLiteral("c"),
                         QStringLiteral("d")};
        const QVector<RigaReport> r = RigheReport(f, t);
        // The rows run from -17 to 76 without gaps: 17 above the sheet and 77 of the sheet.
        // Position i therefore holds row i - 17, which the indexes below rely on.
        QCOMPARE(r.size(), 94);
        QCOMPARE(r.first().riga, -17);
        QCOMPARE(*r.first().c1, QStringLiteral("Estate 2025"));
        // A column can be absent, which differs from present with an empty text: the absent one is
        // tested as false and must not be dereferenced.
        QVERIFY(!r.first().c2);
        QCOMPARE(r[1].riga, -16);
        QCOMPARE(*r[1].c2, QStringLiteral("5.000"));
        // the explanations are written only when their row is missing
        QCOMPARE(r[8].riga, -9);
        QVERIFY(!r[8].ogniVolta);
        QCOMPARE(*r[8].c1, QStringLiteral(" Totale dei costi diretti"));
        // component amounts after 12 blanks
        QCOMPARE(r[9].riga, -8);
        QCOMPARE(*r[9].c2, QString(12, QLatin1Char(' ')) + f.etichetta(11));
        QCOMPARE(*r[9].c3, f.etichetta(1));
        // the two empty rows name no column
        QCOMPARE(r[15].riga, -2);
        QVERIFY(!r[15].c1 && !r[15].c2 && !r[15].c3);
        QCOMPARE(r[17].riga, 0);
        // Takes a sheet row number, so that row 0 is found at position 17.
        auto riga = [&](int n) { return r[17 + n]; };
        QCOMPARE(*riga(0).c1, QStringLiteral("COSTI DIRETTI"));
        QCOMPARE(*riga(2).c2, QStringLiteral("1.234"));
        QCOMPARE(*riga(3).c2, QString());                // an empty amount
        QCOMPARE(*riga(13).c1, QStringLiteral("2.024"));  // a caption of digits is grouped
        QCOMPARE(*riga(14).c1, QStringLiteral("Noleggio"));
        // a padded percentage with one blank in front is copied as it is
        QCOMPARE(f.cella(8, 2), QStringLiteral("100,00 %") + kBlank11);
        QCOMPARE(*riga(8).c3, f.cella(8, 2));
        // 300 of 1.534 is 19,56 per cent, which is padded with one blank in front. That blank must
        // not be taken for an empty percentage, or the text would be shifted by 12 more.
        QVERIFY(f.cella(7, 2).startsWith(QLatin1Char(' ')));
        QCOMPARE(*riga(7).c3, f.cella(7, 2));
        // blanks only get 12 more in front
        QCOMPARE(*riga(9).c3, QString(12, QLatin1Char(' ')) + kBlank8 + kBlank11);
        // section totals unchanged
        QCOMPARE(*riga(16).c3, f.cella(16, 2));
        QCOMPARE(*riga(76).c3, f.cella(76, 2));
    }
};

// This main creates a QCoreApplication, enough for a test without widgets, so no display is
// needed. The moc output is included after it because a Q_OBJECT class defined in a .cpp file
// needs its meta-object code in the same translation unit.
QTEST_GUILESS_MAIN(TestFoglioAnalisi)
#include "tst_foglioanalisi.moc"
