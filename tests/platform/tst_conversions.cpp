/*
 * Checks the Conv functions that turn text into numbers and dates and back, by tables of inputs
 * and expected results. In reading, toNumber, toSingle and toWhole take a decimal comma or a full
 * stop, while leadingNumber knows only the full stop. In writing, formatFixed and shortestSingle
 * use a comma, signBlank a full stop. A half is rounded to even by roundHalfEven and toWhole, but
 * away from zero by formatFixed. The default locale is set to American English first, so a
 * function that followed it would fail on the commas.
 */
#include "platform/conversions.h"

#include <QLocale>
#include <QtTest>

class TestConversions : public QObject {
    Q_OBJECT

private slots:
    // The rules must not follow the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void toNumber_data();
    void toNumber();
    void toWhole_data();
    void toWhole();
    void roundHalfEven_data();
    void roundHalfEven();
    void roundHalfEvenDecimals_data();
    void roundHalfEvenDecimals();
    void formatFixed_data();
    void formatFixed();
    void leadingNumber_data();
    void leadingNumber();
    void signBlank_data();
    void signBlank();
    void signBlankSingle();
    void shortestSingle_data();
    void shortestSingle();
    void dayNumber_data();
    void dayNumber();
    void recogniseDate_data();
    void recogniseDate();
    void names();
    void dateTexts();
};

void TestConversions::toNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "12,5" << true << 12.5;
    QTest::newRow("full stop") << "12.5" << true << 12.5;
    QTest::newRow("negative") << "-3" << true << -3.0;
    QTest::newRow("plus") << "+4" << true << 4.0;
    QTest::newRow("surrounding blanks") << " 7 " << true << 7.0;
    QTest::newRow("no whole part") << ",5" << true << 0.5;
    QTest::newRow("trailing comma") << "8," << true << 8.0;
    // Blanks are dropped at the ends but not inside, so a number with a thousands blank is refused
    // rather than read as 1.
    QTest::newRow("thousands blank") << "1 000,5" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("comma and stop") << "1,2.3" << false << 0.0;
    QTest::newRow("letters") << "12kr" << false << 0.0;
    QTest::newRow("exponent") << "1e5" << false << 0.0;
}

void TestConversions::toNumber() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // No row expects -99, so a refusal that still wrote to the number would show: on failure the
    // caller's value stays as it was.
    double d = -99;
    QCOMPARE(Conv::toNumber(text, &d), ok);
    if (ok) {
        QCOMPARE(d, value);
        float f = 0;
        QVERIFY(Conv::toSingle(text, &f));
        QCOMPARE(f, static_cast<float>(value));
    } else {
        QCOMPARE(d, -99.0);
    }
}

void TestConversions::toWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("plain") << "42" << true << qint64(42);
    // A half goes to the even neighbour: 2.5 lies between 2 and 3 and becomes 2, while 3.5 becomes
    // 4.
    QTest::newRow("half down to even") << "2,5" << true << qint64(2);
    QTest::newRow("half up to even") << "3,5" << true << qint64(4);
    QTest::newRow("negative half") << "-2,5" << true << qint64(-2);
    QTest::newRow("above half") << "2,51" << true << qint64(3);
    QTest::newRow("not a number") << "x" << false << qint64(0);
    // Twenty digits are beyond a qint64, whose top is about 9.2e18, and must be refused, not
    // wrapped.
    QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
}

void TestConversions::toWhole() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    qint64 v = -99;
    QCOMPARE(Conv::toWhole(text, &v), ok);
    QCOMPARE(v, ok ? value : qint64(-99));
}

void TestConversions::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("1.5") << 1.5 << qint64(2);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("-0.5") << -0.5 << qint64(0);
    QTest::newRow("-1.5") << -1.5 << qint64(-2);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("just below half") << 2.4999 << qint64(2);
    QTest::newRow("just above half") << 2.5001 << qint64(3);
    QTest::newRow("-2.6") << -2.6 << qint64(-3);
    // This is half a unit below 2^52, about as large as a double can be and still hold a half. The
    // whole part ends in 5 and is odd, so it goes up.
    QTest::newRow("large") << 4503599627370495.5 << qint64(4503599627370496);
}

void TestConversions::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(Conv::roundHalfEven(value), rounded);
}

void TestConversions::roundHalfEvenDecimals_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    // These values are exact in binary, so they are true halves: 12.5 hundredths goes to 12, and
    // 37.5 on the next row to 38.
    QTest::newRow("0.125 to even below") << 0.125 << 2 << 0.12;
    QTest::newRow("0.375 to even above") << 0.375 << 2 << 0.38;
    QTest::newRow("-0.125") << -0.125 << 2 << -0.12;
    QTest::newRow("not a half") << 12.3456 << 2 << 12.35;
    QTest::newRow("no decimals") << 2.5 << 0 << 2.0;
}

void TestConversions::roundHalfEvenDecimals() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    QCOMPARE(Conv::roundHalfEven(value, decimals), rounded);
}

void TestConversions::formatFixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("two decimals") << 3.5 << 2 << "3,50";
    QTest::newRow("negative") << -3.5 << 2 << "-3,50";
    // The same 0.125 that roundHalfEven() takes to 0.12 becomes 0,13 here, so the two cannot stand
    // in for each other.
    QTest::newRow("half away from zero") << 0.125 << 2 << "0,13";
    QTest::newRow("negative half away") << -0.125 << 2 << "-0,13";
    // The double nearest 2.675 is a little less than it. Rounding its binary value would give
    // 2,67, so the decimal digits as typed must decide. The same goes for 9.995 on the next row,
    // which also carries into the whole part.
    QTest::newRow("typed half, binary below") << 2.675 << 2 << "2,68";
    QTest::newRow("carry into whole") << 9.995 << 2 << "10,00";
    QTest::newRow("below half") << 0.0049 << 2 << "0,00";
    // A value that rounds to nothing loses its minus as well, so -0,00 must not appear.
    QTest::newRow("negative rounds to zero") << -0.001 << 2 << "0,00";
    QTest::newRow("zero") << 0.0 << 2 << "0,00";
    QTest::newRow("no thousands separator") << 1234567.891 << 2 << "1234567,89";
    QTest::newRow("four decimals") << 12.34567 << 4 << "12,3457";
    QTest::newRow("four decimals, half") << 1.00005 << 4 << "1,0001";
    QTest::newRow("four decimals, tiny") << 1e-7 << 4 << "0,0000";
    QTest::newRow("whole, half") << 2.5 << 0 << "3";
    QTest::newRow("whole, large") << 123456789012.5 << 0 << "123456789013";
}

void TestConversions::formatFixed() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Conv::formatFixed(value, decimals), text);
}

void TestConversions::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("full stop") << "12.5" << 12.5;
    // Blanks are skipped wherever they stand, and reading goes on until the first character that
    // cannot belong to the number: 1, 2, stop and 5 give 12.5, and the k ends it.
    QTest::newRow("blanks anywhere") << " 1 2 . 5kr" << 12.5;
    QTest::newRow("tabs and line feeds") << "\t-3.25\n" << -3.25;
    QTest::newRow("sign alone") << "-" << 0.0;
    // Unlike in toNumber(), a comma is no decimal sign, so the 5 does not count.
    QTest::newRow("comma ends it") << "1,5" << 1.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("second stop ends it") << "1.2.3" << 1.2;
    QTest::newRow("blank after sign") << "- 4" << -4.0;
    // A sign counts only before the digits, and only once; a later one stops the reading, so 5-3
    // is 5 and --5 is 0.
    QTest::newRow("minus after digits ends it") << "5-3" << 5.0;
    QTest::newRow("no whole part") << ".5" << 0.5;
    QTest::newRow("two signs") << "--5" << 0.0;
}

void TestConversions::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Conv::leadingNumber(text), value);
}

void TestConversions::signBlank_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // The place of the sign is kept: a blank for zero and above, a minus below. A zero before the
    // decimal stop is left out, as in .5 further down.
    QTest::newRow("positive") << 5.0 << " 5";
    QTest::newRow("negative") << -5.0 << "-5";
    QTest::newRow("zero") << 0.0 << " 0";
    QTest::newRow("decimals") << 85.3 << " 85.3";
    QTest::newRow("below one") << 0.5 << " .5";
    QTest::newRow("negative below one") << -0.25 << "-.25";
    QTest::newRow("error number") << 3021.0 << " 3021";
    // As a double, 0.1 + 0.2 is 0.30000000000000004; at 15 significant digits the tail is gone.
    QTest::newRow("sum noise dropped") << 0.1 + 0.2 << " .3";
    QTest::newRow("huge") << 1e20 << " 1E+20";
}

void TestConversions::signBlank() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Conv::signBlank(value), text);
}

void TestConversions::signBlankSingle() {
    QCOMPARE(Conv::signBlankSingle(85.3f), QStringLiteral(" 85.3"));
    QCOMPARE(Conv::signBlankSingle(-12.75f), QStringLiteral("-12.75"));
    // A single widened to a double keeps its binary digits; the single form does not.
    QCOMPARE(Conv::signBlank(static_cast<double>(85.3f)), QStringLiteral(" 85.3000030517578"));
}

void TestConversions::shortestSingle_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 3500.0f << "3500";
    QTest::newRow("one decimal") << 12.5f << "12,5";
    QTest::newRow("tenth") << 0.1f << "0,1";
    QTest::newRow("negative") << -0.25f << "-0,25";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("seven digits") << 1234567.0f << "1234567";
    // Seven significant digits are kept: the single nearest 1234567.8 is 1234567.75, shown as
    // 1234568.
    QTest::newRow("rounded to seven") << 1234567.8f << "1234568";
    QTest::newRow("third") << 1.0f / 3.0f << "0,3333333";
    QTest::newRow("price") << 100.1f << "100,1";
    QTest::newRow("small") << 0.0001f << "0,0001";
    // This is 2^24, which needs eight digits. Cut to seven it could not be written out in full
    // without a wrong last digit, so the exponent form takes over.
    QTest::newRow("eight digits") << 16777216.0f << "1,677722E+07";
    QTest::newRow("very small") << 0.00001f << "1E-05";
}

void TestConversions::shortestSingle() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(Conv::shortestSingle(value), text);
}

void TestConversions::dayNumber_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("day");
    // Days count from 1899-12-30, so 1899-12-31 is 1 and the first day of 1900 is 2; earlier dates
    // are negative.
    QTest::newRow("day zero") << QDate(1899, 12, 30) << 0;
    QTest::newRow("before day zero") << QDate(1899, 12, 29) << -1;
    QTest::newRow("1900") << QDate(1900, 1, 1) << 2;
    QTest::newRow("2006") << QDate(2006, 1, 1) << 38718;
    // 38718 for the first of January, plus 31 days to February and 23 more, is 38772.
    QTest::newRow("2006-02-24") << QDate(2006, 2, 24) << 38772;
    QTest::newRow("leap day 2008") << QDate(2008, 2, 29) << 39507;
}

void TestConversions::dayNumber() {
    QFETCH(QDate, date);
    QFETCH(int, day);
    QCOMPARE(Conv::dayNumber(date), day);
    QCOMPARE(Conv::dateOfDayNumber(day), date);
}

void TestConversions::recogniseDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: refused
    QTest::newRow("yyyy-mm-dd") << "2000-12-31" << QDate(2000, 12, 31);
    QTest::newRow("yy-mm-dd") << "01-12-31" << QDate(2001, 12, 31);
    QTest::newRow("yy/mm/dd") << "01/12/31" << QDate(2001, 12, 31);
    QTest::newRow("yyyy/mm/dd") << "2006/02/24" << QDate(2006, 2, 24);
    QTest::newRow("single digits") << "2006-1-1" << QDate(2006, 1, 1);
    // Two-digit years split at 30: 00 to 29 fall in the 2000s, 30 to 99 in the 1900s.
    QTest::newRow("year 29 is 2029") << "29-06-01" << QDate(2029, 6, 1);
    QTest::newRow("year 30 is 1930") << "30-06-01" << QDate(1930, 6, 1);
    QTest::newRow("year 99") << "99-12-31" << QDate(1999, 12, 31);
    // Valid because the year becomes 2000, a leap year; in 1900 the day does not exist.
    QTest::newRow("year 00") << "00-02-29" << QDate(2000, 2, 29);
    QTest::newRow("surrounding blanks") << " 2006-02-24 " << QDate(2006, 2, 24);
    QTest::newRow("month 13") << "2006-13-01" << QDate();
    QTest::newRow("31 February") << "2006-02-31" << QDate();
    QTest::newRow("29 February, no leap year") << "2006-02-29" << QDate();
    QTest::newRow("day 0") << "2006-02-00" << QDate();
    QTest::newRow("letters") << "2006-feb-24" << QDate();
    QTest::newRow("trailing letter") << "2006-02-24x" << QDate();
    QTest::newRow("no separators") << "20001231" << QDate();
    // Both separators are accepted, but the same one must be used twice.
    QTest::newRow("mixed separators") << "2000-12/31" << QDate();
    QTest::newRow("two parts") << "2000-12" << QDate();
    QTest::newRow("three-digit year") << "200-12-31" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("empty part") << "2006--24" << QDate();
}

void TestConversions::recogniseDate() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // A date that no row expects, so it shows whether a refused text leaves the caller's date
    // alone. An invalid date in the table stands for a refusal.
    QDate got(1111, 1, 1);
    QCOMPARE(Conv::recogniseDate(text, &got), date.isValid());
    QCOMPARE(got, date.isValid() ? date : QDate(1111, 1, 1));
}

void TestConversions::names() {
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << Conv::monthName(m);
    QCOMPARE(months.join(u' '), QStringLiteral("januari februari mars april maj juni juli "
                                               "augusti september oktober november december"));
    QStringList days;
    // Days run from 1 for Monday to 7 for Sunday, the same numbers as QDate::dayOfWeek() gives.
    for (int d = 1; d <= 7; ++d)
        days << Conv::dayName(d);
    QCOMPARE(days.join(u' '), QStringLiteral("måndag tisdag onsdag torsdag fredag lördag söndag"));
    // Numbers outside the range give an empty name instead of a failure.
    QCOMPARE(Conv::monthName(0), QString());
    QCOMPARE(Conv::monthName(13), QString());
    QCOMPARE(Conv::dayName(8), QString());
}

void TestConversions::dateTexts() {
    QCOMPARE(Conv::isoDate(QDate(2006, 1, 5)), QStringLiteral("2006-01-05"));
    QCOMPARE(Conv::shortYearDate(QDate(2006, 1, 5)), QStringLiteral("06-01-05"));
    QCOMPARE(Conv::shortYearDate(QDate(1999, 12, 31)), QStringLiteral("99-12-31"));
}

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
