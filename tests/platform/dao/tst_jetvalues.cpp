// The regional conversions both the data layer and the program's VB-style
// helpers run on: reading numbers and dates, date serials, rounding.

#include "platform/dao/jetvalues.h"
#include "platform/dao/storedtext.h"

#include <QTest>

#include <cmath>
#include <cstdint>

using dao::PointReading;

// Feeds fixed inputs to the functions that turn texts, doubles, date serials and stored bytes into
// one another, and compares exact results. No database is involved, and the tests share no state
// but the default locale, set once before the first of them. Most are a pair: a _data slot fills a
// table and the slot of the same name fetches one row at a time. Rounding is checked from two
// sides, by rows with known answers and by comparing the arithmetic version with the one that
// works on decimal digits.
class TestJetValues : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. In an American locale point and comma swap roles, so a
    // conversion that asked the default locale would misread "1.234,5" and fail the rows below.
    void initTestCase()
    {
        // Whatever the machine's locale, the conversions stay Italian.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // NaN in a column: the text is no number under that reading.
    void regionalNumber_data()
    {
        const double none = std::nan("");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("grouping");       // as VB's CDbl reads it
        QTest::addColumn<double>("storage");        // as Jet stores it into a number column
        QTest::newRow("grouped with decimal comma") << "1.234,5" << 1234.5 << 1234.5;
        QTest::newRow("several groups") << "1.000.000,5" << 1000000.5 << 1000000.5;
        // Grouping drops the point and reads 125. Storage sees a single digit after it, which is
        // no group of thousands, and reads 12.5.
        QTest::newRow("lone point") << "12.5" << 125.0 << 12.5;
        // A point needs a digit on each side to separate groups, so Grouping refuses here while
        // storage takes it as the decimal point.
        QTest::newRow("point before the digits") << ".5" << none << 0.5;
        QTest::newRow("point after the digits") << "5." << none << 5.0;
        // no figure in thousands begins with a 0: the point is the decimal one
        QTest::newRow("0.500") << "0.500" << 500.0 << 0.5;
        QTest::newRow("0.250") << "0.250" << 250.0 << 0.25;
        QTest::newRow("-0.800") << "-0.800" << -800.0 << -0.8;
        QTest::newRow("leading zero before a group") << "01.500" << 1500.0 << 1.5;
        // Grouping drops both points and reads 0500000. For storage two points cannot both be
        // decimal, and the leading 0 rules out thousands, so nothing is left.
        QTest::newRow("0 and two groups") << "0.500.000" << 500000.0 << none;
        // The comma is the decimal sign, so the point could only separate thousands, which a
        // leading 0 forbids under the storage reading.
        QTest::newRow("0, a group and a comma") << "0.500,5" << 500.5 << none;
        // One point, exactly three digits after it and no leading 0: both readings take it as
        // thousands.
        QTest::newRow("1.500 stays thousands") << "1.500" << 1500.0 << 1500.0;
        // Grouping does not mind where the points stand and reads 123; storage asks for groups of
        // three.
        QTest::newRow("points not in threes") << "1.2.3" << 123.0 << none;
        QTest::newRow("group of four before the comma") << "1.2345,6" << 12345.6 << none;
        QTest::newRow("lone point and a comma") << "12.5,3" << 125.3 << none;
        // Even the lenient reading wants a digit between two points.
        QTest::newRow("two points side by side") << "1..2" << none << none;
        QTest::newRow("sign, blank, digits") << "- 5" << -5.0 << -5.0;
        QTest::newRow("blanks around") << "  7 " << 7.0 << 7.0;
        QTest::newRow("comma first") << ",5" << 0.5 << 0.5;
        QTest::newRow("exponent") << "1,5E3" << 1500.0 << 1500.0;
        // An "E" commits the text to an exponent; without digits after it the whole text is
        // refused, not cut back to 1,5.
        QTest::newRow("exponent without digits") << "1,5E" << none << none;
        QTest::newRow("unit after the number") << "12kg" << none << none;
        QTest::newRow("two commas") << "1,2,3" << none << none;
        // These are the Arabic-Indic digits one and two, which Unicode classes as decimal digits;
        // the parser must still refuse them.
        QTest::newRow("non-Latin digits") << QString::fromUtf8("\u0661\u0662") << none << none;
        QTest::newRow("empty") << "" << none << none;
    }
    // Reads each text under both rules, then once more with the default argument, which must agree
    // with storage on whether there is a number.
    void regionalNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, grouping);
        QFETCH(double, storage);
        const auto g = dao::parseRegionalNumber(text, PointReading::Grouping);
        const auto s = dao::parseRegionalNumber(text, PointReading::DecimalUnlessGrouped);
        // NaN equals nothing, itself included, so a refusal is compared as a yes or no before any
        // value is.
        QCOMPARE(g.has_value(), !std::isnan(grouping));
        QCOMPARE(s.has_value(), !std::isnan(storage));
        if (g)
            QCOMPARE(*g, grouping);
        if (s)
            QCOMPARE(*s, storage);
        // The data layer reads as Jet stores unless told otherwise.
        QCOMPARE(dao::parseRegionalNumber(text).has_value(), s.has_value());
    }

    // An invalid QDateTime stands for a refusal. Day comes before month except in the ISO forms,
    // which start with a four-digit year.
    void regionalDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");     // invalid = no date
        // A date without a year takes the current one, so the expected value is computed and not
        // written out.
        const int thisYear = QDate::currentDate().year();
        QTest::newRow("d/m/yyyy") << "5/3/2024" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("points") << "05.03.2024" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("mixed separators") << "05/03-2024" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        // One digit counts from 2000, while 85 two rows down falls into the last century.
        QTest::newRow("one-digit year") << "5/3/4" << QDateTime(QDate(2004, 3, 5), QTime(0, 0));
        QTest::newRow("two-digit year, last century") << "1/1/85" << QDateTime(QDate(1985, 1, 1), QTime(0, 0));
        // Years have one, two or four digits; "024" is refused and not read as 24.
        QTest::newRow("three-digit year") << "5/3/024" << QDateTime();
        QTest::newRow("no year: this year") << "5/3" << QDateTime(QDate(thisYear, 3, 5), QTime(0, 0));
        // With slashes "5/3" is a date, but with a point the same shape stays a number, so "12.5"
        // is not 12 May.
        QTest::newRow("no year with points is a number") << "12.5" << QDateTime();
        // The point separates hours and minutes here because a date stands before it; "10.30"
        // alone, further down, is a number.
        QTest::newRow("time with a point") << "5/3/2024 10.30" << QDateTime(QDate(2024, 3, 5), QTime(10, 30));
        QTest::newRow("time with seconds") << "05/03/2024 10:30:15" << QDateTime(QDate(2024, 3, 5), QTime(10, 30, 15));
        QTest::newRow("ISO") << "2024-03-05" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("ISO with slashes") << "2024/03/05" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("stored date and time") << "2024-03-05T14:07:00" << QDateTime(QDate(2024, 3, 5), QTime(14, 7));
        QTest::newRow("fraction of a second ignored")
            << "2024-03-05T10:30:00.500" << QDateTime(QDate(2024, 3, 5), QTime(10, 30));
        // A time without a date falls on 30 December 1899, the day whose serial is 0.
        QTest::newRow("time alone") << "10:05" << QDateTime(QDate(1899, 12, 30), QTime(10, 5));
        QTest::newRow("one-digit minutes") << "10:5" << QDateTime(QDate(1899, 12, 30), QTime(10, 5));
        QTest::newRow("hour and minutes with a point are a number") << "10.30" << QDateTime();
        QTest::newRow("no such day") << "31/02/2024" << QDateTime();
        QTest::newRow("month 13") << "01/13/2024" << QDateTime();
        QTest::newRow("hour 25") << "25:00" << QDateTime();
        // Seconds end at 59, so there is no rolling over to midnight.
        QTest::newRow("second 60") << "23:59:60" << QDateTime();
        QTest::newRow("word") << "ieri" << QDateTime();
    }
    // Whether there is a date is compared first, so the value is read only where one exists.
    void regionalDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto d = dao::parseRegionalDate(text);
        QCOMPARE(d.has_value(), expected.isValid());
        if (d)
            QCOMPARE(*d, expected);
    }

    // A half goes to the even neighbour. Whether a value is a half is judged on its decimal
    // reading at 15 digits, not on its binary value, unless more digits than that are asked for.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.5") << 2.5 << 0 << 2.0;
        QTest::newRow("3.5") << 3.5 << 0 << 4.0;
        QTest::newRow("-2.5") << -2.5 << 0 << -2.0;
        QTest::newRow("a half as written, just below in binary") << 0.285 << 2 << 0.28;
        // The digit before the half is 1, which is odd, so the result goes up to 0.0002 although
        // the stored double lies below the half.
        QTest::newRow("currency half below in binary") << 0.00015 << 4 << 0.0002;
        QTest::newRow("just above a half") << 2.5000000001 << 0 << 3.0;
        // 2.5000000000000004 reads 2.5 at 15 digits: a half, to even.
        QTest::newRow("binary neighbour above a half is a half") << std::nextafter(2.5, 3.0) << 0 << 2.0;
        // The product is 0.11499999999999999, which reads 0.115 at 15 digits. The digit before the
        // half is 1, so it goes up.
        QTest::newRow("computed half, odd digit before") << 0.023 * 5 << 2 << 0.12;
        // Reads -92.385 at 15 digits; the 8 is even and stays.
        QTest::newRow("computed half, even digit before") << -92.384999999999991 << 2 << -92.38;
        QTest::newRow("2.675 to even") << 2.675 << 2 << 2.68;
        // 1234567890123.4502 reads 1234567890123.45 at 15 digits although
        // its binary value lies well above the half.
        QTest::newRow("half at 15 digits of a large value") << 1234567890123.4502 << 1 << 1234567890123.4;
        // At 15 digits this reads 0.114999999999995, not 0.115, so it is no half and goes down.
        QTest::newRow("just below a half at 15 digits") << 0.1149999999999949 << 2 << 0.11;
        // Cutting to 15 digits first would give 0.3 and lose the final 4.
        QTest::newRow("17 digits kept when all are asked")
            << 0.30000000000000004 << 17 << 0.30000000000000004;
        QTest::newRow("17 digits rounded at the 16th") << 0.12345678901234568 << 16 << 0.1234567890123457;
        // Twelve digits before the point and four after make 16, so a reading at 15 digits would
        // change the last one.
        QTest::newRow("16 digits kept") << 123456789012.3456 << 4 << 123456789012.3456;
        // This is 2 to the 53rd, with 16 digits; read at 15 it would no longer end in 992.
        QTest::newRow("whole value beyond 1e15 exact") << 9007199254740992.0 << 2 << 9007199254740992.0;
        QTest::newRow("far from a half") << 1.2345678 << 2 << 1.23;
        // A count below zero is taken as 0, giving 8 by the even rule. Rounding to tens would give
        // 10.
        QTest::newRow("negative count is none") << 7.5 << -1 << 8.0;
        QTest::newRow("large value kept") << 1e20 << 3 << 1e20;
        QTest::newRow("large value, decimals kept") << 123456789012.3456 << 2 << 123456789012.35;
        // 2147483647 is odd, so the half goes up to a figure that no longer fits a signed 32-bit
        // integer.
        QTest::newRow("half of a large integer") << 2147483647.5 << 0 << 2147483648.0;
        QTest::newRow("large value at one decimal") << 2147483647.5 << 1 << 2147483647.5;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        // To the last bit: a 17th digit must not get lost in a fuzzy compare.
        QCOMPARE(QString::number(dao::roundHalfEven(value, decimals), 'g', 17),
                 QString::number(expected, 'g', 17));
    }

    // Each row holds the result for both ways of treating a half. The integer part is empty for a
    // value below 1, and the fraction has as many digits as were asked for.
    void roundedDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("even");          // integer digits ',' fraction digits
        QTest::addColumn<QString>("away");
        // 0.125 lies exactly between 0.12 and 0.13: to even keeps the 2, away from zero goes up.
        QTest::newRow("half, even digit before") << 0.125 << 2 << ",12" << ",13";
        QTest::newRow("half, odd digit before") << 0.135 << 2 << ",14" << ",14";
        QTest::newRow("as written, not as stored") << 2.675 << 2 << "2,68" << "2,68";
        // The carry runs through every 9 and adds a digit in front. Both columns agree because the
        // digit before the half is odd.
        QTest::newRow("carry into a new digit") << 999.995 << 2 << "1000,00" << "1000,00";
        QTest::newRow("zero") << 0.0 << 3 << ",000" << ",000";
        // The digits carry no sign, so the caller has to put it back. The half of 1.005 stays at
        // 1,00 to even and becomes 1,01 away from zero.
        QTest::newRow("negative uses the magnitude") << -1.005 << 2 << "1,00" << "1,01";
        QTest::newRow("no decimals") << 2.5 << 0 << "2," << "3,";
        QTest::newRow("tiny") << 1e-7 << 4 << ",0000" << ",0000";
        // The half sits at the 22nd decimal, far to the right of the leading zeros, and must still
        // be seen as one.
        QTest::newRow("tiny half far right") << 2.5e-21 << 21
            << ",000000000000000000002" << ",000000000000000000003";
        // Binary 0.11499999999999999 and -92.38499999999999 are halves at 15 digits.
        QTest::newRow("computed half") << 0.023 * 5 << 2 << ",12" << ",12";
        // Reads 92.385 at 15 digits, so the two modes part: 38 keeps the even 8, 39 moves away
        // from zero.
        QTest::newRow("computed negative half") << -92.384999999999991 << 2 << "92,38" << "92,39";
        QTest::newRow("just below a half at 15 digits") << 0.1149999999999949 << 2 << ",11" << ",11";
        QTest::newRow("17 digits kept when all are asked")
            << 0.30000000000000004 << 17 << ",30000000000000004" << ",30000000000000004";
        QTest::newRow("16 digits kept") << 123456789012.3456 << 4 << "123456789012,3456" << "123456789012,3456";
        QTest::newRow("whole value beyond 1e15 exact")
            << 9007199254740992.0 << 2 << "9007199254740992,00" << "9007199254740992,00";
        // Doubles of this size step by 0.25, so the stored value ends in .75 and goes up in both
        // modes.
        QTest::newRow("beyond 1e15, a fraction digit")
            << 1234567890123456.8 << 0 << "1234567890123457," << "1234567890123457,";
    }
    // The comma is put in by the test, to make a wrong split between the two parts visible.
    void roundedDigits()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, even);
        QFETCH(QString, away);
        const auto e = dao::roundedDigits(value, decimals, dao::Half::ToEven);
        const auto a = dao::roundedDigits(value, decimals, dao::Half::AwayFromZero);
        QCOMPARE(e.intDigits + u',' + e.fracDigits, even);
        QCOMPARE(a.intDigits + u',' + a.fracDigits, away);
    }

    // The rounding without text (values far from a half) must give what
    // the digits give, near a half above all: values around halves, at
    // 15-digit and binary distances, over many magnitudes and decimals.
    void roundDecimalAgreesWithDigits()
    {
        // A fixed seed repeats the same values on every run. It must not be 0, because the shifts
        // and XORs below would then yield 0 for ever.
        std::uint64_t x = 0x9E3779B97F4A7C15ull;
        // The offsets are relative. 4e-15 and 6e-15 lie on either side of 5e-15, half a unit of
        // the fifteenth digit for a number just above 1. Adding 1e-16 to 1 gives 1 again, so that
        // entry repeats the half itself.
        const double offsets[] = {0, 1e-16, -1e-16, 4e-15, -4e-15, 6e-15, -6e-15, 1e-12, -1e-12,
                                  9e-7, -9e-7, 1.1e-6, -1.1e-6, 1e-3, -1e-3};
        for (int i = 0; i < 4000; ++i) {
            // These three lines are one xorshift step; the order of the shifts belongs to the
            // generator.
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            // Gives 0 to 6 decimals.
            const int decimals = int(x % 7);
            // A half at `decimals` with 1 to 14 digits before it.
            const double whole = double((x >> 8) % 100000000000000ull) / std::pow(10.0, double((x >> 56) % 14));
            // For example whole = 123.7 and decimals = 2 give 123.5 / 100 = 1.235, a half at the
            // second decimal.
            const double half = (std::floor(whole) + 0.5) / std::pow(10.0, decimals);
            for (double off : offsets) {
                // Odd rounds take the negative value, so both signs are covered.
                const double v = (i % 2 ? -half : half) * (1 + off);
                for (const dao::Half mode : {dao::Half::ToEven, dao::Half::AwayFromZero}) {
                    const dao::RoundedDigits r = dao::roundedDigits(v, decimals, mode);
                    // The zeros at both ends keep the text readable when a part is empty: ",12"
                    // becomes "0.120" and "2," becomes "02.0".
                    const double m = (u'0' + r.intDigits + u'.' + r.fracDigits + u'0').toDouble();
                    // The digits hold the magnitude, so the sign comes from the value that was
                    // rounded.
                    const double expected = v < 0 ? -m : m;
                    const double got = dao::roundDecimal(v, decimals, mode);
                    // Compared with != because QCOMPARE on doubles allows a small relative
                    // difference and would hide a wrong last bit.
                    if (got != expected)
                        QFAIL(qPrintable(QStringLiteral("%1 at %2 decimals: %3, digits %4")
                                             .arg(v, 0, 'g', 17).arg(decimals)
                                             .arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
                }
            }
        }
        // Every count of decimals the rounding scales by without text.
        for (int decimals = 0; decimals <= 22; ++decimals)
            for (const double v : {1.0 / 3, -2.0 / 3, 0.1234567890123456, 7.25e-9, 4.9e-15, 123.456789, 5e-23,
                                   // nine digits before the rounded place, and more after it
                                   0.1234567891234567 * std::pow(10.0, 9 - decimals),
                                   -0.9876543219876543 * std::pow(10.0, 8 - decimals)}) {
                // Ten to the 22nd is the largest power of ten a double holds exactly, which is
                // where the count of decimals stops. The last two values of the list shrink as the
                // decimals grow, so the digits kept stay at about nine or eight.
                const dao::RoundedDigits r = dao::roundedDigits(v, decimals, dao::Half::AwayFromZero);
                const double m = (u'0' + r.intDigits + u'.' + r.fracDigits + u'0').toDouble();
                QCOMPARE(dao::roundDecimal(v, decimals, dao::Half::AwayFromZero), v < 0 ? -m : m);
            }
    }

    // Serials count days from 30 December 1899, with the time as a fraction of a day.
    void serials_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("exact");            // the date gives the serial back
        QTest::newRow("day zero") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << true;
        QTest::newRow("noon") << 45356.5 << QDateTime(QDate(2024, 3, 5), QTime(12, 0)) << true;
        // The whole part -1 gives 29 December and the fraction .25 counts forward from its
        // midnight to 6:00. Plain addition would give 18:00 on the 28th.
        QTest::newRow("before day zero: fraction counts forward")
            << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << true;
        // 0.99999999 of a day is 86399.999 seconds, which rounds to 86400 and so to the next
        // midnight.
        QTest::newRow("last second rounds into the next day")
            << 0.99999999 << QDateTime(QDate(1899, 12, 31), QTime(0, 0)) << false;
        // 12.6 seconds become 13, so the date cannot give the serial back.
        QTest::newRow("to the nearest second")
            << 12.6 / 86400 << QDateTime(QDate(1899, 12, 30), QTime(0, 0, 13)) << false;
    }
    void serials()
    {
        QFETCH(double, serial);
        QFETCH(QDateTime, date);
        QFETCH(bool, exact);
        QCOMPARE(dao::dateFromSerial(serial), date);
        if (exact)
            QCOMPARE(dao::serialFromDate(date), serial);
    }

    // The way from date to serial keeps the half second, although dateFromSerial() rounds to whole
    // seconds. QCOMPARE's relative tolerance of 1e-12 is about 4 ms at this serial, so a lost half
    // second would show.
    void serialKeepsMilliseconds()
    {
        const QDateTime dt(QDate(2024, 3, 5), QTime(9, 7, 3, 500));
        QCOMPARE(dao::serialFromDate(dt), 45356 + (9 * 3600 + 7 * 60 + 3.5) / 86400);
    }

    // A day/month pair is read as a date only where a date is expected.
    void formatDayMonthPair_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QString thisYear = QString::number(QDate::currentDate().year());
        // "1/2" is no number, so a number pattern hands the text back unchanged and does not turn
        // it into a date serial.
        QTest::newRow("number pattern") << "0.00" << "1/2";
        QTest::newRow("named number") << "Standard" << "1/2";
        QTest::newRow("no pattern") << "" << "1/2";
        // Day first: the first of February in the current year.
        QTest::newRow("date pattern") << "dd/mm/yyyy" << "01/02/" + thisYear;
        QTest::newRow("named date") << "Short Date" << "01/02/" + thisYear;
    }
    // The choice of point reading concerns numbers, so it must make no difference to this text.
    void formatDayMonthPair()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(dao::vbFormat(QStringLiteral("1/2"), pattern), expected);
        QCOMPARE(dao::vbFormat(QStringLiteral("1/2"), pattern, PointReading::Grouping), expected);
    }

    // Stored bytes read as UTF-8 where they are valid UTF-8, otherwise as
    // the Western code page an older tool wrote them in: no letter becomes a
    // replacement character.
    void storedText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("Burro") << QStringLiteral("Burro");
        QTest::newRow("UTF-8 accent") << QByteArray("Per\xC3\xB9") << QStringLiteral("Per\u00F9");
        // The sign lies beyond U+FFFF and takes two QChars, so a length in bytes cannot stand for
        // one in characters.
        QTest::newRow("UTF-8 four bytes") << QByteArray("\xF0\x9F\x8D\x9D") << QStringLiteral("\U0001F35D");
        // U+FFFD may be stored on purpose, as valid UTF-8. Looking for it in decoded text is
        // therefore no way to tell that decoding failed.
        QTest::newRow("UTF-8 replacement sign") << QByteArray("\xEF\xBF\xBD") << QStringLiteral("\uFFFD");
        QTest::newRow("code page accent") << QByteArray("grado \xF9 tenero") << QStringLiteral("grado \u00F9 tenero");
        // Bytes 80, 93 and 94 are the euro sign and the curly quotes in Windows-1252; Latin-1
        // would make them control characters.
        QTest::newRow("code page euro and quotes") << QByteArray("\x80 \x93s\x94") << QStringLiteral("\u20AC \u201Cs\u201D");
        // C0 AF spells "/" in two bytes where one is enough, which UTF-8 forbids, so each byte is
        // read through the code page.
        QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << QStringLiteral("\u00C0\u00AF");
        // The three bytes would encode a surrogate, U+D800, which has no place in UTF-8.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ED\u00A0\u20AC");
        // C3 announces a second byte that is not there. One such flaw sends the whole text to the
        // code page.
        QTest::newRow("cut sequence") << QByteArray("caff\xC3") << QStringLiteral("caff\u00C3");
        // The sequence would mean U+110000, one past the last code point. 90 has no sign in the
        // code page and comes out as U+0090.
        QTest::newRow("past the last sign") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\u00F4\u0090\u20AC\u20AC");
    }
    void storedText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(dao::storedText(bytes.constData(), bytes.size()), text);
        // Decoding and encoding again gives the same bytes only for valid UTF-8, because a broken
        // sequence returns as the bytes of U+FFFD. That serves as an independent judge for
        // isValidUtf8().
        QCOMPARE(dao::isValidUtf8(bytes.constData(), bytes.size()), QString::fromUtf8(bytes).toUtf8() == bytes);
    }

    // Without an argument the point in the text is decimal and gives 12,50; under Grouping it is
    // dropped and gives 125,00. The point in the pattern is VB's placeholder and prints as a
    // comma.
    void formatReadsTextAsTold()
    {
        QCOMPARE(dao::vbFormat(QStringLiteral("12.5"), QStringLiteral("0.00")), QStringLiteral("12,50"));
        QCOMPARE(dao::vbFormat(QStringLiteral("12.5"), QStringLiteral("0.00"), PointReading::Grouping),
                 QStringLiteral("125,00"));
    }
};

QTEST_GUILESS_MAIN(TestJetValues)
#include "tst_jetvalues.moc"
