// The VB-style conversions under Italian regional settings.
#include "platform/dao/dao.h"
#include "services/Formato.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <limits>

// Most tests are pairs: a _data slot fills a table and the slot of the same name checks one row at
// a time. Together they fix two rounding rules that must not be mixed up: Format rounds a half
// away from zero, while CInt, Round and Valuta round it to the even neighbour. Both first read the
// number at 15 digits.
class TestFormato : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. With US English as the default, a conversion that leaned
    // on the default QLocale would swap point and comma and fail the tables.
    void initTestCase()
    {
        // Whatever the machine's locale, the conversions stay Italian.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The values are QVariants because the type matters as well as the content: numbers, dates,
    // texts, booleans and Null take different paths through the same patterns.
    void format_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");

        // The comma in a pattern asks for grouping and the point marks the decimals, but the
        // output uses the Italian signs. The fourth decimal is a 5, so 0.8915 becomes 892
        // thousandths.
        QTest::newRow("grouping three decimals") << QVariant(1234567.8915) << "###,##0.000" << "1.234.567,892";
        QTest::newRow("grouping small") << QVariant(12.5) << "###,##0.000" << "12,500";
        QTest::newRow("zero with 0 placeholder") << QVariant(0.0) << "###,##0.000" << "0,000";
        // Without a 0 in the pattern there is no digit that must appear, so a zero leaves the text
        // empty.
        QTest::newRow("all # shows zero as empty") << QVariant(0) << "###,###,###" << "";
        QTest::newRow("all # groups") << QVariant(1234567) << "###,###,###" << "1.234.567";
        QTest::newRow("fixed two") << QVariant(3.14159) << "0.00" << "3,14";
        QTest::newRow("half away from zero") << QVariant(2.5) << "0" << "3";
        // In binary 2.675 lies slightly below the half, and rounding the stored value would give
        // 2,67. The decimal reading gives 2,68.
        QTest::newRow("decimal half as typed") << QVariant(2.675) << "0.00" << "2,68";
        QTest::newRow("0.125 up") << QVariant(0.125) << "0.00" << "0,13";
        // Computed amounts just below a half in binary are the half a user
        // reads at 15 digits (0.11499999999999999, -92.38499999999999).
        QTest::newRow("computed half") << QVariant(0.023 * 5) << "0.00" << "0,12";
        QTest::newRow("computed half, negative") << QVariant(-92.384999999999991) << "#,##0.00" << "-92,39";
        // At 15 digits this reads 0.114999999999995, still below the half, so it goes down. The
        // 15-digit reading must not pull every near value up.
        QTest::newRow("just below a half at 15 digits") << QVariant(0.1149999999999949) << "0.00" << "0,11";
        // The shortening to 15 digits serves the rounding only. A pattern with 17 decimals shows
        // the digits the double really holds.
        QTest::newRow("17 digits shown when all are asked")
            << QVariant(0.30000000000000004) << "0.00000000000000000" << "0,30000000000000004";
        // The number has 16 digits, so a reading at 15 would change its last one. Large values
        // must skip that step.
        QTest::newRow("beyond 1e15 exact") << QVariant(9007199254740992.0) << "#,##0" << "9.007.199.254.740.992";
        QTest::newRow("beyond 1e15 with decimals") << QVariant(1234567890123456.0) << "0.00" << "1234567890123456,00";
        QTest::newRow("negative") << QVariant(-1234.5) << "#,##0.00" << "-1.234,50";
        // The sign is decided after rounding, or this would show -0,00.
        QTest::newRow("negative rounding to zero has no sign") << QVariant(-0.001) << "0.00" << "0,00";
        QTest::newRow("padding") << QVariant(42) << "000000" << "000042";
        // The carry creates a fourth integer digit, so the grouping has to be applied after the
        // rounding.
        QTest::newRow("carry into new digit") << QVariant(999.996) << "#,##0.00" << "1.000,00";
        QTest::newRow("optional decimals") << QVariant(1.5) << "0.##" << "1,5";
        // A section for negatives receives the number without its sign, and the brackets alone
        // mark it.
        QTest::newRow("negative section") << QVariant(-5) << "0;(0)" << "(5)";
        // The third section is taken for zero, and here it is plain text with no digit
        // placeholder.
        QTest::newRow("zero section") << QVariant(0) << "0.00;-0.00;zero" << "zero";
        QTest::newRow("percent") << QVariant(0.256) << "0.0%" << "25,6%";
        QTest::newRow("literal suffix") << QVariant(7) << "0 \"kg\"" << "7 kg";
        // Text is first read as an Italian number and then formatted. Text that is no number, as
        // in the next row, comes back as it is.
        QTest::newRow("regional text reads as number") << QVariant("1.234,5") << "#,##0.00" << "1.234,50";
        QTest::newRow("plain text unchanged") << QVariant("abc") << "#,##0.00" << "abc";
        QTest::newRow("Null is empty") << QVariant() << "0.00" << "";
        QTest::newRow("big") << QVariant(123456789012.0) << "#,##0" << "123.456.789.012";

        // Day, month, hour, minute and second are all single digits, so missing leading zeros show
        // up in the results.
        const QDate d(2024, 3, 5);
        const QDateTime dt(d, QTime(9, 7, 3));
        QTest::newRow("DD/MM/YYYY") << QVariant(d) << "DD/MM/YYYY" << "05/03/2024";
        QTest::newRow("dd/mm/yyyy") << QVariant(dt) << "dd/mm/yyyy" << "05/03/2024";
        QTest::newRow("dd/mm/yyyy hh:nn") << QVariant(dt) << "dd/mm/yyyy hh:nn" << "05/03/2024 09:07";
        // After hours, mm means minutes and gives 07. Read as the month it would give 03.
        QTest::newRow("hh:mm is minutes") << QVariant(dt) << "hh:mm" << "09:07";
        QTest::newRow("d/m/yy") << QVariant(d) << "d/m/yy" << "5/3/24";
        QTest::newRow("month name") << QVariant(d) << "d mmmm yyyy" << "5 marzo 2024";
        QTest::newRow("day name") << QVariant(d) << "dddd" << "martedì";
        QTest::newRow("typed date text") << QVariant("5/3/2024") << "yyyy-mm-dd" << "2024-03-05";
        QTest::newRow("Short Date") << QVariant(dt) << "Short Date" << "05/03/2024";
        QTest::newRow("Standard") << QVariant(1234.567) << "Standard" << "1.234,57";
        QTest::newRow("Scientific") << QVariant(1234.5) << "Scientific" << "1,23E+03";
        QTest::newRow("Scientific, small negative") << QVariant(-0.000123456) << "Scientific" << "-1,23E-04";
        QTest::newRow("Scientific, half away from zero") << QVariant(1.125) << "Scientific" << "1,13E+00";
        // 0.7174999999999999 reads 0.7175 at 15 digits.
        QTest::newRow("Scientific, computed half") << QVariant(0.1025 * 7) << "Scientific" << "7,18E-01";
        // 9.995 rounds to 10.00, which no longer fits one digit before the comma, so the mantissa
        // becomes 1,00 and the exponent goes up by one.
        QTest::newRow("Scientific, carry into the exponent") << QVariant(9.995) << "Scientific" << "1,00E+01";
        QTest::newRow("Scientific, zero") << QVariant(0.0) << "Scientific" << "0,00E+00";
        QTest::newRow("overflow shows nothing") << QVariant(std::numeric_limits<double>::infinity()) << "#,##0.00" << "";
        QTest::newRow("NaN shows nothing, Scientific") << QVariant(std::nan("")) << "Scientific" << "";
        QTest::newRow("no pattern number") << QVariant(12.5) << "" << "12,5";
        QTest::newRow("no pattern date and time") << QVariant(dt) << "" << "05/03/2024 09:07:03";
        QTest::newRow("long date in Italian") << QVariant(d) << "Long Date" << "martedì 5 marzo 2024";
        // A date under a number pattern is treated as its count of days, where day 0 is
        // 30/12/1899, which makes this one 45356.
        QTest::newRow("date under a number pattern shows its serial") << QVariant(d) << "0.00" << "45356,00";
        QTest::newRow("date under a named number format") << QVariant(d) << "Standard" << "45.356,00";
        QTest::newRow("True with no pattern") << QVariant(true) << "" << "Vero";
        QTest::newRow("negative Currency") << QVariant(-1234.5) << "Currency" << "-€ 1.234,50";
        // A comma with no digit placeholder after it scales instead of grouping: 1234567 becomes
        // 1234.567 and then rounds to 1.235.
        QTest::newRow("comma before the end divides by a thousand") << QVariant(1234567) << "#,##0," << "1.235";
        // The digits fill the six places from the right, 12345 as 012345, and the dash keeps its
        // position among them.
        QTest::newRow("literals between digits") << QVariant(12345) << "000-000" << "012-345";
        QTest::newRow("text placeholders pad on the left") << QVariant("ab") << "@@@@" << "  ab";
        QTest::newRow("number through a text pattern") << QVariant(42) << "@@@@" << "  42";
        QTest::newRow("upper case") << QVariant("burro") << ">" << "BURRO";
        // Null takes the fourth section when there is one. With a single section, as in an earlier
        // row, it gives an empty text.
        QTest::newRow("Null with a fourth section") << QVariant() << "0;-0;\"zero\";\"nulla\"" << "nulla";
    }
    void format()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(vb::Format(value, pattern), expected);
    }

    // Val ignores the regional settings: the point is its decimal sign, and reading stops at the
    // first character that does not fit, without an error.
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("comma stops") << "12,5" << 12.0;
        QTest::newRow("point is decimal") << "12.5" << 12.5;
        QTest::newRow("letters stop") << "12abc" << 12.0;
        QTest::newRow("word") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blank") << " " << 0.0;
        QTest::newRow("blanks skipped everywhere") << "  1 000" << 1000.0;
        QTest::newRow("sign") << "-3.5x" << -3.5;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("hex") << "&H1F" << 31.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        // Up to four hex digits are read as a signed 16-bit number: 65535 - 65536 = -1. From
        // &H10000 the value is read with 32 bits, so that one stays positive.
        QTest::newRow("hex 16-bit two's complement") << "&HFFFF" << -1.0;
        QTest::newRow("hex 16-bit lowest") << "&H8000" << -32768.0;
        QTest::newRow("hex beyond 16 bits") << "&H10000" << 65536.0;
        QTest::newRow("hex 32-bit two's complement") << "&HFFFFFFFF" << -1.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(vb::Val(text), expected);
    }

    // The column expected counts only where numeric is true. The other rows must raise an error.
    void cdbl_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("expected");
        QTest::newRow("regional") << QVariant("1.234,5") << true << 1234.5;
        QTest::newRow("decimal comma") << QVariant("12,5") << true << 12.5;
        QTest::newRow("blanks around") << QVariant("  7 ") << true << 7.0;
        QTest::newRow("negative") << QVariant("-3,25") << true << -3.25;
        QTest::newRow("exponent") << QVariant("1,5E3") << true << 1500.0;
        // The point is dropped as a grouping sign even where it groups nothing, so 12.5 becomes
        // 125, while Val reads the same text as 12.5.
        QTest::newRow("point is grouping, not decimal") << QVariant("12.5") << true << 125.0;
        QTest::newRow("double") << QVariant(2.5) << true << 2.5;
        QTest::newRow("currency amount") << QVariant::fromValue(Valuta::daDouble(12.34)) << true << 12.34;
        // True converts to -1, not 1.
        QTest::newRow("boolean true") << QVariant(true) << true << -1.0;
        QTest::newRow("word") << QVariant("abc") << false << 0.0;
        // An empty text is a type mismatch here, whereas Val turns it into 0.
        QTest::newRow("empty") << QVariant("") << false << 0.0;
        QTest::newRow("two commas") << QVariant("1,2,3") << false << 0.0;
        QTest::newRow("trailing letters") << QVariant("12kg") << false << 0.0;
        QTest::newRow("Null") << QVariant() << false << 0.0;
    }
    void cdbl()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, numeric);
        QFETCH(double, expected);
        // IsNumeric and CDbl have to agree on each value, since callers can use the first to guard
        // the second.
        QCOMPARE(vb::IsNumeric(value), numeric);
        if (numeric) {
            QCOMPARE(vb::CDbl(value), expected);
        } else {
            // The QFAIL is reached only if CDbl returns. Otherwise the error must carry number 13,
            // the type mismatch.
            try {
                vb::CDbl(value);
                QFAIL("no type mismatch");
            } catch (const dao::DaoError& e) {
                QCOMPARE(e.number(), 13);
            }
        }
    }

    void cstr_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("decimal comma, no grouping") << QVariant(1234.5) << "1234,5";
        QTest::newRow("integer") << QVariant(qint64(42)) << "42";
        QTest::newRow("negative") << QVariant(-0.25) << "-0,25";
        // The sum is 0.30000000000000004 in binary, and at 15 digits it reads 0,3.
        QTest::newRow("fifteen digits") << QVariant(0.1 + 0.2) << "0,3";
        QTest::newRow("large") << QVariant(1e20) << "1E+20";
        QTest::newRow("true") << QVariant(true) << "Vero";
        QTest::newRow("false") << QVariant(false) << "Falso";
        QTest::newRow("date") << QVariant(QDate(2024, 2, 1)) << "01/02/2024";
        // The time is written with its seconds even when they are zero, while a plain QDate in the
        // row above gets no time at all.
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 2, 1), QTime(13, 5)))
                                       << "01/02/2024 13:05:00";
        QTest::newRow("text") << QVariant("x") << "x";
        QTest::newRow("time alone") << QVariant(QTime(10, 30)) << "10:30:00";
        QTest::newRow("currency amount") << QVariant::fromValue(Valuta::daDouble(12.34)) << "12,34";
    }
    void cstr()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(vb::CStr(value), expected);
    }

    // QCOMPARE on doubles allows a small relative difference, so this checks that the value
    // survives the text, not that each bit does.
    void roundTripThroughText()
    {
        // What CStr writes, CDbl and CBool read back.
        for (double d : {0.5, -1234.125, 1e-7, 98765.4321})
            QCOMPARE(vb::CDbl(vb::CStr(d)), d);
        // CStr writes Vero and Falso, so CBool has to understand the Italian words.
        QCOMPARE(vb::CBool(vb::CStr(true)), true);
        QCOMPARE(vb::CBool(vb::CStr(false)), false);
        // Day 31 cannot be taken for a month, so an exchange of day and month would fail here.
        QCOMPARE(vb::CDate(vb::CStr(QDate(2023, 12, 31))).date(), QDate(2023, 12, 31));
    }

    // A number converts as a date serial, its time to the second.
    void cdateOfSerial_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("noon") << QVariant(45356.5) << QDateTime(QDate(2024, 3, 5), QTime(12, 0));
        QTest::newRow("regional text") << QVariant("45356,25") << QDateTime(QDate(2024, 3, 5), QTime(6, 0));
        // 0.99999999 of a day is 86399.999 seconds, which rounds to a full 86400. The carry must
        // move on to the next day and not produce the time 24:00:00.
        QTest::newRow("last second rounds into the next day")
            << QVariant(0.99999999) << QDateTime(QDate(1899, 12, 31), QTime(0, 0));
        // True is the number -1, one day before day 0.
        QTest::newRow("True is day -1") << QVariant(true) << QDateTime(QDate(1899, 12, 29), QTime(0, 0));
    }
    void cdateOfSerial()
    {
        QFETCH(QVariant, value);
        QFETCH(QDateTime, expected);
        QCOMPARE(vb::CDate(value), expected);
    }

    void integers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");      // -99999 = overflow
        QTest::newRow("half to even down") << QVariant(2.5) << 2;
        QTest::newRow("half to even up") << QVariant(3.5) << 4;
        QTest::newRow("negative half") << QVariant(-2.5) << -2;
        // The next double above 2.5 would round to 3 as stored. At 15 digits it is exactly 2.5,
        // and the half goes to the even 2.
        QTest::newRow("half at 15 digits, above in binary") << QVariant(std::nextafter(2.5, 3.0)) << 2;
        // The next double below 3.5 would round to 3 as stored. Read as 3.5, it goes to the even
        // 4.
        QTest::newRow("half at 15 digits, below in binary") << QVariant(std::nextafter(3.5, 3.0)) << 4;
        QTest::newRow("regional text") << QVariant("12,6") << 13;
        QTest::newRow("max") << QVariant(32767) << 32767;
        QTest::newRow("overflow") << QVariant(32768) << -99999;
    }
    void integers()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        // The marker -99999 lies outside the 16-bit range, so it cannot be confused with a real
        // result of CInt.
        if (expected == -99999) {
            try {
                vb::CInt(value);
                QFAIL("no overflow");
            } catch (const dao::DaoError& e) {
                QCOMPARE(e.number(), 6);
            }
            // The same value fits CLng, which shows that the overflow depends on the target type.
            QCOMPARE(vb::CLng(value), 32768);
        } else {
            QCOMPARE(int(vb::CInt(value)), expected);
        }
    }

    void round_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.5") << 2.5 << 0 << 2.0;
        QTest::newRow("3.5") << 3.5 << 0 << 4.0;
        QTest::newRow("0.125") << 0.125 << 2 << 0.12;
        QTest::newRow("0.135") << 0.135 << 2 << 0.14;
        // The half lies between 1.00 and 1.01, and the even last digit is 0, so the magnitude goes
        // down.
        QTest::newRow("-1.005") << -1.005 << 2 << -1.0;
        QTest::newRow("above half") << 1.0051 << 2 << 1.01;
        QTest::newRow("2.675 to even") << 2.675 << 2 << 2.68;
        QTest::newRow("computed half, to even up") << 0.023 * 5 << 2 << 0.12;
        // Read as 92.385, the half goes to the even 8 and gives 92.38. Format turns the same
        // number into 92,39.
        QTest::newRow("computed half, to even down") << -92.384999999999991 << 2 << -92.38;
        QTest::newRow("not a half at 15 digits") << 0.1149999999999949 << 2 << 0.11;
        QTest::newRow("17 digits kept") << 0.30000000000000004 << 17 << 0.30000000000000004;
        QTest::newRow("beyond 1e15 exact") << 9007199254740992.0 << 2 << 9007199254740992.0;
    }
    void round()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        // To the last bit: a fuzzy compare would let a lost 17th digit pass.
        QCOMPARE(QString::number(vb::Round(value, decimals), 'g', 17), QString::number(expected, 'g', 17));
    }

    // The amount is checked in whole units of a ten-thousandth, so 1.5 is 15000. A half unit goes
    // to the even one: 0.00015 is 1.5 units and becomes 2.
    void currency_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("units");
        QTest::newRow("exact") << 1.5 << qint64(15000);
        QTest::newRow("half to even down") << 0.00005 << qint64(0);
        QTest::newRow("half to even up") << 0.00015 << qint64(2);
        // -2.12345 is -21234.5 units, and the even neighbour is -21234.
        QTest::newRow("negative") << -2.12345 << qint64(-21234);
        // 0.024149999999999998 and 0.6172500000000001 are halves at 15 digits.
        QTest::newRow("computed half to even up") << 0.00345 * 7 << qint64(242);
        QTest::newRow("computed half to even down") << 0.12345 * 5 << qint64(6172);
    }
    void currency()
    {
        QFETCH(double, value);
        QFETCH(qint64, units);
        QCOMPARE(Valuta::daDouble(value).diecimillesimi, units);
    }

    void currencyOverflow()
    {
        // The units are held in 64 bits, so the largest amount is near 9.2e14. A value beyond it
        // must raise the error instead of wrapping round.
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, Valuta::daDouble(1e300));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");     // invalid = no date
        QTest::newRow("d/m/yyyy") << "5/3/2024" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        // Two-digit years are spread over two centuries: 24 becomes 2024 and 85 in the next row
        // becomes 1985.
        QTest::newRow("dashes, two-digit year") << "05-03-24" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("last century") << "1/1/85" << QDateTime(QDate(1985, 1, 1), QTime(0, 0));
        QTest::newRow("with time") << "05/03/2024 10:30" << QDateTime(QDate(2024, 3, 5), QTime(10, 30));
        QTest::newRow("ISO") << "2024-03-05" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("one-digit year") << "5/3/4" << QDateTime(QDate(2004, 3, 5), QTime(0, 0));
        // Years of one, two or four digits are accepted in this table, but three digits make the
        // text no date.
        QTest::newRow("three-digit year") << "5/3/024" << QDateTime();
        // A time without a date falls on day 0, so its serial number is just the fraction of the
        // day.
        QTest::newRow("time alone") << "10:30" << QDateTime(QDate(1899, 12, 30), QTime(10, 30));
        // A day that does not exist is refused and does not roll over into March.
        QTest::newRow("no such day") << "31/02/2024" << QDateTime();
        // Day and month are not exchanged to rescue the text, although 13 January would be a real
        // date.
        QTest::newRow("month 13") << "01/13/2024" << QDateTime();
        QTest::newRow("word") << "ieri" << QDateTime();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // An invalid QDateTime stands for "no date", and IsDate must say the same. CDate then has
        // to throw rather than return some default.
        QCOMPARE(vb::IsDate(text), expected.isValid());
        if (expected.isValid())
            QCOMPARE(vb::CDate(text), expected);
        else
            QVERIFY_THROWS_EXCEPTION(dao::DaoError, vb::CDate(text));
    }
};

// The conversions use no widgets, so the variant without a graphical application is enough and the
// test needs no display.
QTEST_GUILESS_MAIN(TestFormato)
#include "tst_formato.moc"
