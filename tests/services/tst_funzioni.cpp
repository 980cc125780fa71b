// Field, SQL literal, amount, number display, typed date and fiscal code helpers.
#include "support/Archivi.h"
#include "platform/dao/dao.h"
#include "services/Funzioni.h"
#include "services/TestiRicerca.h"
#include "services/Globali.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

// Checks the field, SQL, number, date and fiscal code helpers by feeding them fixed inputs and
// comparing exact results. Qt Test pairs a slot with the one of the same name ending in _data:
// that one fills a table, then the test slot runs once per row and fetches its cells by column
// name and type. The helpers that need a database get a small archive built in a temporary folder,
// so no test depends on rows left by another. The one piece of shared state touched is
// G().CambioLetto, which the exchange rate test presets before it reads it.
class TestFunzioni : public QObject {
    Q_OBJECT

private slots:
    // The QVariant type decides the output, so the rows must keep their exact types: the double
    // 12.5 gives "12,5" and the QDate gives day, month and year with slashes. Turning a cell into
    // plain text would exercise another path.
    void valoreCampo_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Null") << QVariant() << "";
        QTest::newRow("text kept with its blanks") << QVariant(" Burro ") << " Burro ";
        QTest::newRow("decimal comma") << QVariant(12.5) << "12,5";
        QTest::newRow("integer") << QVariant(qint64(300)) << "300";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "05/03/2024";
        // A boolean comes out as an Italian word, not as 1 or -1. Code that needs the flag back
        // passes the text through vb::CBool, as the test on real fields does further down.
        QTest::newRow("yes") << QVariant(true) << "Vero";
        // What SQLite keeps of "1e999" written into a number column by
        // another tool: a box shows nothing rather than "inf".
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << "";
        QTest::newRow("minus infinity") << QVariant(-std::numeric_limits<double>::infinity()) << "";
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << "";
    }
    void valoreCampo()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(ValoreCampo(value), expected);
        // The trimmed variant is held to the same table, so the " Burro " row covers both: blanks
        // kept by the first call, dropped by this one.
        QCOMPARE(ValoreCampoTrim(value), expected.trimmed());
        // What it gives, the regional conversion reads back.
        if (value.typeId() == QMetaType::Double && std::isfinite(value.toDouble()))
            QCOMPARE(vb::CDbl(ValoreCampo(value)), value.toDouble());
    }

    void apiciSql_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one quote") << "Pasta all'uovo" << "Pasta all''uovo";
        QTest::newRow("no quotes") << "Burro" << "Burro";
        // Quotes are doubled one by one, without noticing a pair that looks doubled already: two
        // become four. Calling the helper twice on the same text would therefore change the value
        // stored.
        QTest::newRow("two quotes side by side") << "a''b" << "a''''b";
        // Only quotes are altered here. Making * or ? literal in a search is the work of
        // ModelloRicerca, whose rows bracket them.
        QTest::newRow("wildcards untouched") << "50% *x?" << "50% *x?";
        QTest::newRow("empty") << "" << "";
    }
    void apiciSql()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ApiciSql(text), expected);
    }

    // The type-ahead's pattern: a lone character (a quote counts two)
    // begins the entry, anything longer is found anywhere in it.
    void modelloRicerca_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("modello");
        QTest::newRow("one letter") << "r" << "r*";
        // Blanks are dropped before the length is judged. Counted with them, "  r " would be four
        // characters long and would give the "anywhere" form.
        QTest::newRow("one letter among blanks") << "  r " << "r*";
        QTest::newRow("two letters") << "ri" << "*ri*";
        QTest::newRow("empty: everything") << "" << "**";
        // The quote counts as two only when the form is chosen: it lands in the pattern once, so
        // the pattern is not yet a quoted SQL literal.
        QTest::newRow("a lone quote: anywhere") << "'" << "*'*";
        // The length is judged on what was typed, before brackets are added. The star becomes the
        // three characters [*] but is still a lone character, so it gets only the trailing star.
        QTest::newRow("a wildcard alone matches itself") << "*" << "[*]*";
        QTest::newRow("a bracket inside") << "a[b" << "*a[[]b*";
    }
    void modelloRicerca()
    {
        QFETCH(QString, testo);
        // QTEST fetches the expected cell itself, by the column name given as its second argument,
        // so that name must match the one in the data slot.
        QTEST(ModelloRicerca(testo), "modello");
    }

    // Cut to a column's width without splitting a character.
    void tagliaCaratteri_data()
    {
        // The width is counted in QString's UTF-16 units, not in visible characters. This one
        // symbol takes two units, so "Zu" plus the slice needs a width of 4.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x8D\x95");        // a slice of pizza, two units
        const QString accento = QStringLiteral("e") + QChar(0x0301);       // e and its combining accent
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("massimo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("fits") << "Torta" << 5 << "Torta";
        QTest::newRow("plain cut") << "Torta" << 3 << "Tor";
        QTest::newRow("emoji whole inside") << QStringLiteral("Zu") + emoji << 4 << QStringLiteral("Zu") + emoji;
        // A cut at 3 would fall between the two halves of the pair, so the whole symbol goes and
        // the result is one unit shorter than the width. Callers can't rely on getting exactly
        // massimo units.
        QTest::newRow("emoji would be split: left out") << QStringLiteral("Zu") + emoji << 3 << "Zu";
        // The text is seven units: four for "Caff", then the e, its accent and the "!". Width 5
        // would keep the e and lose the accent, so the cut moves back to 4.
        QTest::newRow("accent kept with its letter") << QStringLiteral("Caff") + accento + "!" << 5 << "Caff";
        QTest::newRow("nothing fits") << emoji << 1 << "";
        QTest::newRow("zero") << "Torta" << 0 << "";
    }
    void tagliaCaratteri()
    {
        QFETCH(QString, testo);
        QFETCH(int, massimo);
        QTEST(TagliaCaratteri(testo, massimo), "atteso");
    }

    void sostituisciCarattere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("expected");
        QTest::newRow("replace") << "a-b-c" << "-" << "/" << false << "a/b/c";
        QTest::newRow("empty replacement removes") << "1.234" << "." << "" << false << "1234";
        QTest::newRow("case counts") << "aAa" << "a" << "x" << false << "xAx";
        // With the flag set the text becomes "AAA" before the comparison, so all three letters
        // match. The replacement is put in as given, which is why the x stays lower case.
        QTest::newRow("upper first, then compare") << "aAa" << "A" << "x" << true << "xxx";
        // The replacement contains the character being replaced, yet the result holds just two
        // quotes: inserted text is not searched again.
        QTest::newRow("longer replacement") << "it's" << "'" << "''" << false << "it''s";
    }
    void sostituisciCarattere()
    {
        QFETCH(QString, text);
        QFETCH(QString, character);
        QFETCH(QString, replacement);
        QFETCH(bool, upper);
        QFETCH(QString, expected);
        // Only the first character of the cell is passed, so a row must not leave that column
        // empty.
        QCOMPARE(SostituisciCarattere(text, character[0], replacement, upper), expected);
    }

    void numeroSql_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // What doesn't read as a number becomes the bare word null, which can stand in a statement
        // where a number would.
        QTest::newRow("word") << QVariant("burro") << "null";
        QTest::newRow("empty") << QVariant("") << "null";
        QTest::newRow("Null") << QVariant() << "null";
        // The trailing zero survives, so the digits are carried over as text. A trip through a
        // double would give 12.5.
        QTest::newRow("decimal comma keeps its digits") << QVariant("12,50") << "12.50";
        QTest::newRow("thousands point dropped") << QVariant("1.234,5") << "1234.5";
        QTest::newRow("blanks dropped") << QVariant(" 7 ") << "7";
        QTest::newRow("minus kept") << QVariant("-3,5") << "-3.5";
        QTest::newRow("negative thousands") << QVariant("-1.234,5") << "-1234.5";
        QTest::newRow("plus dropped") << QVariant("+2") << "2";
        QTest::newRow("double value") << QVariant(-0.25) << "-0.25";
        QTest::newRow("exponent") << QVariant("1,5E-3") << "1.5E-3";
        // In this helper a point is a thousands mark wherever it stands, so "12.5" loses it and
        // becomes 125. NumeroDigitato reads a lone point differently: there "2.5" is two and a
        // half. The two can't be swapped for typed text.
        QTest::newRow("point alone is no decimal") << QVariant("12.5") << "125";
        QTest::newRow("injection refused") << QVariant("1; DELETE FROM Prodotti") << "null";
    }
    void numeroSql()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(NumeroSql(value), expected);
    }

    void numeroDigitato_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("expected");
        // Rows that are not read carry 0.0 only to fill the column. The test compares the number
        // only when read is true.
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("word") << "burro" << false << 0.0;
        // Three digits follow the point, so it marks a group and the value is fifteen hundred.
        // With one or two digits after it, as in "2.5" and "1.25" below, the point is the decimal
        // mark.
        QTest::newRow("thousands point") << "1.500" << true << 1500.0;
        QTest::newRow("decimal comma") << "1,5" << true << 1.5;
        QTest::newRow("blanks around") << " 2 " << true << 2.0;
        QTest::newRow("negative") << "-3,5" << true << -3.5;
        // The exponent is beyond the range of a double, which ends near 1.8E308. The result is no
        // value at all rather than infinity.
        QTest::newRow("too large to hold") << "1E400" << false << 0.0;
        // separators as a cook types them: grouped points are thousands,
        // a lone point the keypad's decimal point, anything else no number
        QTest::newRow("thousands and decimals") << "1.234,50" << true << 1234.5;
        QTest::newRow("two thousands points") << "1.234.567,8" << true << 1234567.8;
        QTest::newRow("keypad point") << "2.5" << true << 2.5;
        QTest::newRow("keypad point, two decimals") << "1.25" << true << 1.25;
        QTest::newRow("points grouping nothing") << "1.2.3" << false << 0.0;
        // Once a comma marks the decimals, the point can only group thousands, and "34" is not a
        // group of three. The text is refused instead of being read as 1234,5.
        QTest::newRow("point and comma out of groups") << "12.34,5" << false << 0.0;
        QTest::newRow("two commas") << "3,,4" << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
        QTest::newRow("minus alone") << "-" << false << 0.0;
    }
    void numeroDigitato()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(double, expected);
        const std::optional<double> v = NumeroDigitato(text);
        // Whether there is a value is checked first, because a failed QCOMPARE leaves the function
        // and so the optional is never read while empty.
        QCOMPARE(v.has_value(), read);
        if (read)
            QCOMPARE(*v, expected);
        // refused by name: a text that is there and reads as no number
        QCOMPARE(NumeroMalformato(text), !read && !text.trimmed().isEmpty());
    }

    void calcolaImporto_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        // The expected amount is a whole count of ten-thousandths, so the comparison is exact: 2.5
        // times 4 is 10, written 100000.
        QTest::addColumn<qint64>("units");      // ten-thousandths
        QTest::newRow("plain") << QVariant(2.5) << QVariant(4) << qint64(100000);
        QTest::newRow("regional text") << QVariant("1,5") << QVariant("2") << qint64(30000);
        // 0.00025 is 2.5 ten-thousandths, and the tie goes to the even neighbour, 2. In the next
        // row 3.5 goes to 4. Rounding ties upward would give 3 here and still pass the next row,
        // so both are needed.
        QTest::newRow("four decimals half to even down") << QVariant(0.00025) << QVariant(1) << qint64(2);
        QTest::newRow("four decimals half to even up") << QVariant(0.00035) << QVariant(1) << qint64(4);
        QTest::newRow("exchange factor") << QVariant(10.0) << QVariant(1936.27) << qint64(193627000);
        QTest::newRow("Null operand") << QVariant() << QVariant(3) << qint64(0);
        QTest::newRow("word") << QVariant("abc") << QVariant(3) << qint64(0);
        // The product, 1e310, is too large even for a double. The amount becomes zero, the same
        // result as for Null or a word, so a zero alone doesn't tell the caller why.
        QTest::newRow("overflow") << QVariant(1e300) << QVariant(1e10) << qint64(0);
        QTest::newRow("negative") << QVariant(-2) << QVariant(1.11115) << qint64(-22223);
    }
    void calcolaImporto()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(qint64, units);
        QCOMPARE(CalcolaImporto(a, b).diecimillesimi, units);
    }

    void formattaNumero_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Null") << QVariant() << ".00" << "0";
        // A numeric zero, a Null and an empty text all skip the mask and give a bare "0". The type
        // matters: a zero held as Valuta or as the text "0" goes through the mask and gives
        // "0,00", as rows below show.
        QTest::newRow("double zero has no decimals") << QVariant(0.0) << ".00" << "0";
        QTest::newRow("integer zero") << QVariant(0) << ".00" << "0";
        QTest::newRow("empty text") << QVariant("") << ".00" << "0";
        QTest::newRow("two decimals") << QVariant(1234.5) << ".00" << "1.234,50";
        // An empty mask means no decimals, and the tie goes up: 1234.5 gives 1.235. Rounding to
        // even, as CalcolaImporto does at its fourth decimal, would give 1.234.
        QTest::newRow("no mask rounds") << QVariant(1234.5) << "" << "1.235";
        // The mask has no digit before its point, yet the zero in front of the comma is still
        // written.
        QTest::newRow("three decimals") << QVariant(0.1234) << ".000" << "0,123";
        QTest::newRow("currency zero shows decimals")
            << QVariant::fromValue(Valuta()) << ".00" << "0,00";
        // 1999.995 fits exactly in four decimals, so the rounding takes place in the display: the
        // half cent carries through all the nines and adds a thousand.
        QTest::newRow("currency amount") << QVariant::fromValue(Valuta::daDouble(1999.995)) << ".00"
                                         << "2.000,00";
        QTest::newRow("text number") << QVariant("1234,5") << ".00" << "1.234,50";
        QTest::newRow("text zero is formatted") << QVariant("0") << ".00" << "0,00";
        QTest::newRow("negative") << QVariant(-1500) << "" << "-1.500";
        // Text that is no number comes back as it was, so a note such as "n.d." stays visible
        // instead of turning into zero.
        QTest::newRow("text no number") << QVariant("n.d.") << ".00" << "n.d.";
    }
    void formattaNumero()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(FormattaNumero(value, mask), expected);
    }

    void formattaImporto()
    {
        // The overload for amounts computed with CalcolaImporto.
        QCOMPARE(FormattaNumero(CalcolaImporto(0, 5), QStringLiteral(".00")), QStringLiteral("0,00"));
        // 3 times 1.5 is 4.5, and the one-zero mask shows a single decimal.
        QCOMPARE(FormattaNumero(CalcolaImporto(3, 1.5), QStringLiteral(".0")), QStringLiteral("4,5"));
    }

    void mascheraDecimali_data()
    {
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<QString>("expected");     // "!" = raises
        // Zero decimals give an empty mask, without even the point. Otherwise the mask is a point
        // and as many zeros as the number asks for, the form FormattaNumero is given above.
        QTest::newRow("0") << "0" << "";
        QTest::newRow("2") << "2" << ".00";
        QTest::newRow("3") << "3" << ".000";
        QTest::newRow("blanks") << " 2 " << ".00";
        // An empty setting is an error and not the same as "0": it raises, so a caller has to be
        // ready for dao::DaoError.
        QTest::newRow("empty (no currency configured)") << "" << "!";
        QTest::newRow("word") << "due" << "!";
        QTest::newRow("negative") << "-1" << "!";
    }
    void mascheraDecimali()
    {
        QFETCH(QString, decimals);
        QFETCH(QString, expected);
        // The mark is tested first because these rows have no result to compare: the call has to
        // throw.
        if (expected == QLatin1String("!"))
            QVERIFY_THROWS_EXCEPTION(dao::DaoError, MascheraDecimali(decimals));
        else
            QCOMPARE(MascheraDecimali(decimals), expected);
    }

    void controllaData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("d/m/yy") << "1/2/24" << true << "01/02/2024";
        QTest::newRow("d-m-yyyy") << "1-2-2024" << true << "01/02/2024";
        QTest::newRow("mixed separators") << "1/2-2024" << true << "01/02/2024";
        QTest::newRow("ddmmyy") << "010224" << true << "01/02/2024";
        QTest::newRow("ddmmyyyy") << "01022024" << true << "01/02/2024";
        // The year is reduced to its last two digits and the century put in front: "024" becomes
        // 24, then 2024. Five digits are refused, as the last row shows.
        QTest::newRow("three-digit year") << "1/2/024" << true << "01/02/2024";
        // A day that is too long is not refused: "101" keeps its last two characters and becomes
        // 01.
        QTest::newRow("long day keeps last two") << "101/2/2024" << true << "01/02/2024";
        QTest::newRow("leap day") << "29/02/2024" << true << "29/02/2024";
        QTest::newRow("too short") << "1/2/4" << false << "1/2/4";
        // When the date is refused the text must come back exactly as typed, so the expected cell
        // repeats the input in the rows marked false.
        QTest::newRow("no such day") << "31/02/2024" << false << "31/02/2024";
        QTest::newRow("three separators") << "1/2/3/2024" << false << "1/2/3/2024";
        QTest::newRow("five digits") << "12345" << false << "12345";
        QTest::newRow("single separator") << "01/022024" << false << "01/022024";
        QTest::newRow("one-digit year") << "01/02/4 " << false << "01/02/4 ";
        QTest::newRow("letters") << "ab/cd/2024" << false << "ab/cd/2024";
        QTest::newRow("month 13") << "01/13/2024" << false << "01/13/2024";
        QTest::newRow("five-digit year") << "01/02/20245" << false << "01/02/20245";
    }
    void controllaData()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, expected);
        QString t = text;
        // The helper writes the normalised date into its argument, hence the local variable
        // checked afterwards. The year is passed in, so the results don't depend on the day the
        // tests run.
        QCOMPARE(ControllaData(t, 2026), valid);
        QCOMPARE(t, expected);
    }

    void controllaDataUsesCurrentCentury()
    {
        QString t = QStringLiteral("150399");
        // The century comes from the year passed in: with 1998, the 99 becomes 1999.
        QVERIFY(ControllaData(t, 1998));
        QCOMPARE(t, QStringLiteral("15/03/1999"));
        t = QStringLiteral("15/03/99");
        // No nearest-century rule applies: with 2026 the same 99 becomes 2099, seventy-three years
        // ahead.
        QVERIFY(ControllaData(t, 2026));
        QCOMPARE(t, QStringLiteral("15/03/2099"));
    }

    void codiceFiscale_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        // An empty code passes here, so this check can't be used to make the field compulsory.
        // ControllaCodiceFiscalePersona refuses the empty text.
        QTest::newRow("empty is accepted") << "" << true;
        QTest::newRow("blanks only") << "   " << true;
        QTest::newRow("person") << "RSSMRA85T10A562S" << true;
        QTest::newRow("person, other") << "BNCLRA70A41H501B" << true;
        // N stands in for the digit 2 before the check letter, and the check letter follows. In
        // the standard sum that place goes from 5 to 20, so the total moves from 122 to 137;
        // modulo 26 that is 18, letter S, then 7, letter H.
        QTest::newRow("person with omocodia digits letters") << "RSSMRA85T10A56NH" << true;
        QTest::newRow("wrong check letter") << "RSSMRA85T10A562T" << false;
        // Outer blanks are ignored, as the next row shows, but case is not: the caller must turn
        // the code to capitals first.
        QTest::newRow("lower case") << "rssmra85t10a562s" << false;
        QTest::newRow("trailing blank") << "RSSMRA85T10A562S " << true;
        QTest::newRow("symbol") << "RSSMRA85T10A56-S" << false;
        QTest::newRow("VAT number") << "01234567897" << true;
        QTest::newRow("VAT number, other") << "12345678903" << true;
        // Under the VAT rule the digits in odd places add up to 20, and those in even places,
        // doubled and less 9 when above 9, to 23. The total is 43, so the last digit has to be 7
        // and not 0.
        QTest::newRow("VAT wrong check") << "01234567890" << false;
        QTest::newRow("VAT with blank") << " 01234567897" << true;
        // All zeros would satisfy the check digit, since the sum is 0, so this row holds only if
        // the number is refused separately.
        QTest::newRow("eleven zeros") << "00000000000" << false;
        QTest::newRow("VAT letter") << "0123456789A" << false;
        // The first eleven digits are a valid VAT number. The extra one must cause a refusal, not
        // be cut off.
        QTest::newRow("length 12") << "012345678970" << false;
        QTest::newRow("length 15") << "RSSMRA85T10A562" << false;
    }
    void codiceFiscale()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(ControllaCodiceFiscale(code), valid);
    }

    void leggiCambio_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("rate");
        QTest::newRow("pair") << "EUR" << "USD" << 1.0825;
        // Each direction has its own row in the table. The inverse of 1.0825 is about 0.92379, not
        // 0.9238, and the comparison is fine enough to notice a rate computed from the opposite
        // pair.
        QTest::newRow("reverse pair") << "USD" << "EUR" << 0.9238;
        QTest::newRow("codes compare without case") << "eur" << "usd" << 1.0825;
        QTest::newRow("no row") << "EUR" << "GBP" << 0.0;
        // The row for this pair exists but holds no rate, and the answer is 0 as for a missing
        // row. A caller must treat 0 as "no rate" before multiplying or dividing by it.
        QTest::newRow("Null rate") << "EUR" << "CHF" << 0.0;
    }
    void leggiCambio()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(double, rate);
        // Declared before the workspace and the database, the folder is destroyed after them, so
        // its files are removed last.
        QTemporaryDir dir;
        dao::Workspace ws(QStringLiteral("Cambi"));
        dao::Database db = supporto::CreaArchivio(ws, dir.filePath(QStringLiteral("c.mdb")), QStringLiteral(
            "CREATE TABLE \"z Cambi\" (\"Id_Cambio\" INTEGER PRIMARY KEY AUTOINCREMENT,"
            " \"Cod_Valuta_base\" TEXT(3) COLLATE JETTEXT NOT NULL,"
            " \"Cod_Valuta_cambio\" TEXT(3) COLLATE JETTEXT NOT NULL, \"Cambio\" DOUBLE);"
            "CREATE UNIQUE INDEX \"z Cambi.Idx2\" ON \"z Cambi\"(\"Cod_Valuta_base\", \"Cod_Valuta_cambio\");"
            "INSERT INTO \"z Cambi\" VALUES (1, 'EUR', 'USD', 1.0825);"
            "INSERT INTO \"z Cambi\" VALUES (2, 'USD', 'EUR', 0.9238);"
            "INSERT INTO \"z Cambi\" VALUES (3, 'EUR', 'CHF', NULL);"));
        // Starts from a value no row expects. Without it, the rows expecting 0 could pass even if
        // LeggiCambio left the global untouched.
        G().CambioLetto = 5;
        QCOMPARE(LeggiCambio(db, from, to), rate);
        QCOMPARE(G().CambioLetto, rate);
        db.Close();
    }

    void leggiCambioWithoutTableFailsToTheCaller()
    {
        QTemporaryDir dir;
        dao::Workspace ws(QStringLiteral("Cambi"));
        dao::Database db = supporto::CreaArchivio(ws, dir.filePath(QStringLiteral("c.mdb")),
                                                  QStringLiteral("CREATE TABLE \"Altro\" (\"x\" INTEGER);"));
        // A missing pair gives 0, but a missing table is an error that reaches the caller as
        // dao::DaoError and is not turned into a rate.
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, LeggiCambio(db, QStringLiteral("EUR"), QStringLiteral("USD")));
        db.Close();
    }

    void valoreCampoOfAFieldWithoutRow()
    {
        QTemporaryDir dir;
        dao::Workspace ws(QStringLiteral("Campi"));
        dao::Database db = supporto::CreaArchivio(ws, dir.filePath(QStringLiteral("v.mdb")), QStringLiteral(
            "CREATE TABLE \"T\" (\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Prezzo\" DOUBLE,"
            " \"Nome\" TEXT(20) COLLATE JETTEXT, \"Data\" DATETIME, \"Si\" BIT);"
            "INSERT INTO \"T\" VALUES (1, 1234.5, ' Burro ', '2024-03-05', -1);"
            "INSERT INTO \"T\" VALUES (2, NULL, NULL, NULL, 0);"));
        // The checks below walk the rows by position, so the order has to be fixed: the filled row
        // first, then the one with Nulls.
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM T ORDER BY Id"), dao::dbOpenSnapshot);
        // A field's text has no thousands point and no padded decimals: 1234.5 gives "1234,5",
        // where FormattaNumero with two decimals gives "1.234,50".
        QCOMPARE(ValoreCampo(rs.Fields(QStringLiteral("Prezzo"))), QStringLiteral("1234,5"));
        QCOMPARE(ValoreCampo(rs.Fields(QStringLiteral("Nome"))), QStringLiteral(" Burro "));
        QCOMPARE(ValoreCampoTrim(rs.Fields(QStringLiteral("Nome"))), QStringLiteral("Burro"));
        QCOMPARE(ValoreCampo(rs.Fields(QStringLiteral("Data"))), QStringLiteral("05/03/2024"));
        // The flag is stored as -1 and goes out to text and back. Only its truth is checked here,
        // not the wording.
        QVERIFY(vb::CBool(ValoreCampo(rs.Fields(QStringLiteral("Si")))));
        rs.MoveNext();
        QCOMPARE(ValoreCampo(rs.Fields(QStringLiteral("Prezzo"))), QString());
        QVERIFY(!vb::CBool(ValoreCampo(rs.Fields(QStringLiteral("Si")))));
        rs.MoveNext();
        QVERIFY(rs.Eof());
        // Past the last row there is no current record, yet reading the field must give an empty
        // text and not raise.
        QCOMPARE(ValoreCampo(rs.Fields(QStringLiteral("Nome"))), QString());
        rs.Close();
        db.Close();
    }

    void separateChecks()
    {
        QVERIFY(ControllaPartitaIva(QStringLiteral("01234567897")));
        // Each of the two checks accepts only its own form, so a valid code of the other kind is
        // refused. ControllaCodiceFiscale is the one that takes both.
        QVERIFY(!ControllaPartitaIva(QStringLiteral("RSSMRA85T10A562S")));
        QVERIFY(ControllaCodiceFiscalePersona(QStringLiteral("RSSMRA85T10A562S")));
        QVERIFY(!ControllaCodiceFiscalePersona(QStringLiteral("01234567897")));
        QVERIFY(!ControllaCodiceFiscalePersona(QString()));
    }
};

// Supplies main with a core application and no GUI. The moc output is included after it because a
// class with Q_OBJECT declared in a .cpp needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestFunzioni)
#include "tst_funzioni.moc"
