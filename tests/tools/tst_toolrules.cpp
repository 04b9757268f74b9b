// The rules of the tools and of measuring, without a window.
#include "diagram/measurereadout.h"
#include "model/pricerules.h"
#include "tools/pricepointrules.h"
#include "tools/translatexcord.h"

#include <QtTest>

// The rules are called directly with values, and the tests share no state. Where a rule may have
// no answer, the row gives an invalid QVariant or a null QString; the test first compares whether
// there is an answer and then, if so, its value.
class TestToolRules : public QObject {
    Q_OBJECT
private slots:
    void percent_data();
    void percent();
    void translate_data();
    void translate();
    void readout_data();
    void readout();
    void insideLimits();
    void wholeNumbers_data();
    void wholeNumbers();
};

void TestToolRules::percent_data() {
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("now");
    QTest::addColumn<QVariant>("expected"); // invalid: no answer
    // The change is 12.5 per cent and halves go to the even neighbour, so this gives 12 while 13.5
    // in the next row gives 14. Rounding halves up would give 13 here.
    QTest::newRow("12,5 rounds to the even 12") << 100.0f << 112.5f << QVariant(12);
    QTest::newRow("13,5 rounds to the even 14") << 100.0f << 113.5f << QVariant(14);
    QTest::newRow("a fall") << 80.0f << 60.0f << QVariant(-25);
    QTest::newRow("-2,5 rounds to the even -2") << 100.0f << 97.5f << QVariant(-2);
    QTest::newRow("no change") << 12.5f << 12.5f << QVariant(0);
    // A change in per cent of 0 cannot be worked out, so there is no answer, not even when both
    // prices are 0.
    QTest::newRow("start price 0") << 0.0f << 12.0f << QVariant();
    QTest::newRow("0 to 0") << 0.0f << 0.0f << QVariant();
}

void TestToolRules::percent() {
    QFETCH(float, start);
    QFETCH(float, now);
    QFETCH(QVariant, expected);
    const auto p = PriceRules::changeSince(start, now);
    QCOMPARE(p.has_value(), expected.isValid());
    if (p) QCOMPARE(*p, expected.toLongLong());
}

void TestToolRules::translate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // null: not translated
    QTest::newRow("date to day number") << "2006-01-01"
                                        << "38718";
    // The two-digit year 06 is read as 2006 and not 1906.
    QTest::newRow("short year") << "06-01-01"
                                << "38718";
    QTest::newRow("slashes") << "06/01/01"
                             << "38718";
    QTest::newRow("day number to date") << "38718"
                                        << "2006-01-01";
    // The day numbers count from 30 December 1899.
    QTest::newRow("day 0") << "0"
                           << "1899-12-30";
    // The decimal comma is accepted and 38718.6 goes up to 38719, the day after 1 January.
    QTest::newRow("a decimal rounds to the nearest day") << "38718,6"
                                                         << "2006-01-02";
    // The date is refused and not carried over into March. The null QString differs from an empty
    // one, which would count as an answer.
    QTest::newRow("no such date") << "2006-02-30" << QString();
    QTest::newRow("text") << "igår" << QString();
    // A number in form, but too large for any date.
    QTest::newRow("beyond the calendar") << "999999999999" << QString();
}

void TestToolRules::translate() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto t = translateXCord(text);
    QCOMPARE(t.has_value(), !expected.isNull());
    if (t) QCOMPARE(*t, expected);
}

void TestToolRules::readout_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("price"); // for a start price of 100
    // Left edge 1 March 2006, day 38777.
    QTest::newRow("third of March") << 2.0 << 25.0 << "3  mars 2006"
                                    << "25 %"
                                    << "125,00 kr";
    // The day and the level are rounded, 2.5 to 2 and 24.5 to 24, but the price is worked out from
    // the unrounded 24.5 and becomes 124,50.
    QTest::newRow("halves go to even") << 2.5 << 24.5 << "3  mars 2006"
                                       << "24 %"
                                       << "124,50 kr";
    // Day 38777 plus 365 is 1 March a year later, the last x that insideLimits() accepts.
    QTest::newRow("last day of the window") << 365.0 << -10.0 << "1  mars 2007"
                                            << "-10 %"
                                            << "90,00 kr";
    // The price is 100.125, a half in the third decimal, and goes to the even 100,12.
    QTest::newRow("fraction of a per cent") << 0.4 << 0.125 << "1  mars 2006"
                                            << "0 %"
                                            << "100,12 kr";
}

void TestToolRules::readout() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, date);
    QFETCH(QString, level);
    QFETCH(QString, price);
    QCOMPARE(MeasureReadout::dateText(38777, x), date);
    QCOMPARE(MeasureReadout::levelText(y), level);
    QCOMPARE(MeasureReadout::priceText(100, y), price);
}

void TestToolRules::insideLimits() {
    // Scale 30 over -20: the edges themselves still count.
    QVERIFY(MeasureReadout::inside(365, 30, -20, 30));
    // The opposite corner: x may be 0 to 365 and y from -20 to 30, both ends included.
    QVERIFY(MeasureReadout::inside(0, -20, -20, 30));
    // The four refusals go just past one edge at a time, with the other value well inside or on
    // its own limits.
    QVERIFY(!MeasureReadout::inside(365.01, 0, -20, 30));
    QVERIFY(!MeasureReadout::inside(-0.01, 0, -20, 30));
    QVERIFY(!MeasureReadout::inside(100, 30.01, -20, 30));
    QVERIFY(!MeasureReadout::inside(100, -20.01, -20, 30));
}

void TestToolRules::wholeNumbers_data() {
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QVariant>("expected"); // invalid: refused
    QTest::newRow("digits") << QVariant("38718") << QVariant(38718);
    QTest::newRow("blanks around, a sign") << QVariant(" -12 ") << QVariant(-12);
    // Cells read from the file hold numbers and not text, and these must pass as well.
    QTest::newRow("a stored number") << QVariant(qlonglong(7)) << QVariant(7);
    // Decimals are refused and not rounded, unlike in translateXCord. The next row shows that this
    // goes for 12.0 too, although its value is whole.
    QTest::newRow("decimal comma") << QVariant("12,5") << QVariant();
    QTest::newRow("full stop") << QVariant("12.0") << QVariant();
    QTest::newRow("text") << QVariant("tolv") << QVariant();
    QTest::newRow("empty") << QVariant("") << QVariant();
    QTest::newRow("a sign alone") << QVariant("-") << QVariant();
    // One more than 2147483647, the largest 32-bit int; it must be refused and not wrap round to a
    // negative number.
    QTest::newRow("beyond 32 bits") << QVariant("2147483648") << QVariant();
}

void TestToolRules::wholeNumbers() {
    QFETCH(QVariant, cell);
    QFETCH(QVariant, expected);
    const auto n = PricePointRules::wholeNumber(cell);
    QCOMPARE(n.has_value(), expected.isValid());
    if (n) QCOMPARE(*n, expected.toInt());
}

// Runs without an application object, so nothing tested here may need a window or an event loop.
QTEST_APPLESS_MAIN(TestToolRules)
#include "tst_toolrules.moc"
