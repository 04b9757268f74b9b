// Measuring from one day to another: the two days and the change between their levels.
#include "diagram/measurereadout.h"

#include <QTest>

// Checks the texts that MeasureReadout builds for a span between two points, each a day offset and
// a level in per cent. One test runs a table of point pairs through changeText, the other gives
// spanText the same two days in both orders. Texts are compared whole, so decimal commas, dashes
// and double spaces count.
class TestMeasureSpan : public QObject {
    Q_OBJECT
private slots:
    void change_data();
    void change();
    void daysInTheirOrder();
};

void TestMeasureSpan::change_data() {
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QString>("text");
    // 26 % to 19 %: 119 / 126 - 1 = -5,56 %; over 61 days (119 / 126) ^ (365,25 / 61) - 1 = -29,0 %.
    QTest::newRow("October to December")
        << QPointF(214, 26) << QPointF(275, 19) << "-5,6 %  (-29,0 % per år)";
    // The earlier day is the base whichever point comes first; taking them as given would yield
    // 126 / 119 - 1 = 5,9 %.
    QTest::newRow("the same from right to left")
        << QPointF(275, 19) << QPointF(214, 26) << "-5,6 %  (-29,0 % per år)";
    // The levels as the readout shows them, rounded half to even: 25,5 is 26 and 18,5 is 18.
    QTest::newRow("levels rounded as shown")
        << QPointF(213.6, 25.5) << QPointF(275.4, 18.5) << "-6,3 %  (-32,5 % per år)";
    // 0 % to 10 % over 183 days: 1,1 ^ (365,25 / 183) - 1 = 20,95 %.
    QTest::newRow("a rise") << QPointF(10, 0) << QPointF(193, 10) << "10,0 %  (21,0 % per år)";
    // Both offsets round to day 100, so there is no span to raise to a yearly power; the change
    // itself is still 108 / 105 - 1.
    QTest::newRow("one day has no yearly figure")
        << QPointF(100, 5) << QPointF(100.2, 8) << "2,9 %  (– per år)";
    QTest::newRow("no change") << QPointF(0, 12) << QPointF(365, 12) << "0,0 %  (0,0 % per år)";
    // A level of -100 % is a value of 0, which cannot be divided by.
    QTest::newRow("from -100 % nothing can change") << QPointF(0, -100) << QPointF(50, 3) << "–  (– per år)";
    QTest::newRow("nor to -100 %") << QPointF(0, 3) << QPointF(50, -100) << "–  (– per år)";
    // Ordered by day this runs from 338 to -16, a negative ratio with no real fractional power.
    QTest::newRow("nor to below it") << QPointF(275, -116) << QPointF(214, 238) << "–  (– per år)";
    // The yearly figure is 0,01 ^ (365,25 / 50) - 1, which only rounds to -100,0 %.
    QTest::newRow("just above it is a change")
        << QPointF(0, 0) << QPointF(50, -99) << "-99,0 %  (-100,0 % per år)";
}

void TestMeasureSpan::change() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QString, text);
    QCOMPARE(MeasureReadout::changeText(from.x(), from.y(), to.x(), to.y()), text);
}

void TestMeasureSpan::daysInTheirOrder() {
    // The window starts on 1 March 2005 (day 38412).
    QCOMPARE(MeasureReadout::spanText(38412, 214, 275), QString("1  oktober 2005 – 1  december 2005"));
    QCOMPARE(MeasureReadout::spanText(38412, 275, 214), QString("1  oktober 2005 – 1  december 2005"));
}

QTEST_GUILESS_MAIN(TestMeasureSpan)
#include "tst_measurespan.moc"
