/*
 * Checks the arithmetic behind the diagram without any window: rounding and fitting a scale, its
 * labels, zooming, the month axis, and the walk that picks which points a curve runs through. Most
 * tests are tables, where a _data function fills rows and its partner runs once for each row. A
 * scale is a top and a bottom, normally in the ratio 3 to -2, which makes zero one of its six
 * labels. The last test instead compares two ways of walking a curve, point by point and over a
 * whole series, across many window positions.
 */
#include "diagram/curvewalk.h"
#include "diagram/scalerules.h"
#include "diagram/timeaxis.h"
#include "platform/conversions.h"

#include <QtTest>

using namespace ScaleRules;

// Lets PlotRange be a column type in the test tables. It has to stand at global scope and before
// the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(PlotRange)

namespace {
// Two years and one month, so twelve names in a row can be taken from any starting month without
// wrapping: December starts at index 11 and ends at 22.
const QStringList MonthNames = QStringLiteral("Jan|Feb|Mars|April|Maj|Juni|Juli|Aug|Sep|Okt|Nov|Dec|Jan|Feb|"
                                              "Mars|April|Maj|Juni|Juli|Aug|Sep|Okt|Nov|Dec|Jan")
                                   .split('|');
}

// Qt Test pairs a test with its table by name alone, the _data ending included. Rename both
// together, or the test runs without its rows.
class TestScaleRules : public QObject {
    Q_OBJECT
private slots:
    void roundUp15_data();
    void roundUp15();
    void roundDown10_data();
    void roundDown10();
    void fitRange_data();
    void fitRange();
    void widenToFit_data();
    void widenToFit();
    void verticalLabels_data();
    void verticalLabels();
    void zoomIn_data();
    void zoomIn();
    void zoomOut_data();
    void zoomOut();
    void timeAxis_data();
    void timeAxis();
    void scrolling_data();
    void scrolling();
    void walk_data();
    void walk();
    void walkedLineIsTheFedWalk();
};

// The result is the next multiple of 15 strictly above n: the quotient is floored and one is
// added. So 45 gives 3 + 1 = 4 steps, 60, and -16 gives -2 + 1 = -1 step, -15.
void TestScaleRules::roundUp15_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    QTest::newRow("45") << 45 << 60;
    QTest::newRow("exact 15 goes up") << 15 << 30;
    QTest::newRow("14") << 14 << 15;
    QTest::newRow("0") << 0 << 15;
    QTest::newRow("-7") << -7 << 0;
    QTest::newRow("-15") << -15 << 0;
    QTest::newRow("-16 floors the quotient") << -16 << -15;
}

void TestScaleRules::roundUp15() {
    // Names and types here must match the columns added in the _data function; a mismatch shows up
    // only when the test runs.
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(RoundUp15(n), expected);
}

// The quotient by 10 is cut toward zero and one is subtracted. So -45 gives -4 - 1 = -5, or -50,
// while 25 gives 2 - 1 = 1, or 10. An exact multiple still moves a whole step, -30 to -40.
void TestScaleRules::roundDown10_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    QTest::newRow("-30") << -30 << -40;
    QTest::newRow("-5") << -5 << -10;
    QTest::newRow("-45 truncates toward zero") << -45 << -50;
    QTest::newRow("0") << 0 << -10;
    QTest::newRow("25") << 25 << 10;
    QTest::newRow("9") << 9 << -10;
}

void TestScaleRules::roundDown10() {
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(RoundDown10(n), expected);
}

// The highest and lowest levels are rounded outward, and the side that needs more room sets both
// ends. For 37 and -12 the top becomes 45, whose bottom of -30 already covers -20. For 10 and -45
// the bottom becomes -50, which pulls the top up to 75.
void TestScaleRules::fitRange_data() {
    QTest::addColumn<QVector<int>>("ycords");
    QTest::addColumn<PlotRange>("expected");
    QTest::newRow("37/-12") << QVector<int>{0, 37, 5, -12, -3} << PlotRange{45, -30};
    QTest::newRow("the fall decides") << QVector<int>{0, 10, -45} << PlotRange{75, -50};
    QTest::newRow("all zero") << QVector<int>{0, 0, 0} << PlotRange{15, -10};
    QTest::newRow("exactly 15") << QVector<int>{0, 15} << PlotRange{30, -20};
    QTest::newRow("120/-90") << QVector<int>{120, -90, 0} << PlotRange{150, -100};
    // An empty list is allowed and gives the same smallest range as points that are all zero.
    QTest::newRow("no points") << QVector<int>{} << PlotRange{15, -10};
}

void TestScaleRules::fitRange() {
    QFETCH(QVector<int>, ycords);
    QFETCH(PlotRange, expected);
    const PlotRange r = ScaleRules::fitRange(ycords);
    QCOMPARE(r.top, expected.top);
    QCOMPARE(r.bottom, expected.bottom);
}

// Unlike fitRange, a level exactly on the edge leaves the range alone: 45 fits under a top of 45,
// while 46 rounds up to 60. A level outside sets a new range in the usual ratio, so -37 rounds to
// -40 and brings a top of 60.
void TestScaleRules::widenToFit_data() {
    QTest::addColumn<PlotRange>("range");
    QTest::addColumn<int>("p");
    QTest::addColumn<PlotRange>("expected");
    QTest::newRow("a fall of 37 below -20") << PlotRange{30, -20} << -37 << PlotRange{60, -40};
    QTest::newRow("a rise to the top") << PlotRange{45, -30} << 45 << PlotRange{45, -30};
    QTest::newRow("a rise above the top") << PlotRange{45, -30} << 46 << PlotRange{60, -40};
    QTest::newRow("a rise to 250") << PlotRange{30, -20} << 250 << PlotRange{255, -170};
    // A stored scale of another shape: only a point below its lowest label widens it.
    QTest::newRow("at the lowest label") << PlotRange{30, -25} << -25 << PlotRange{30, -25};
    QTest::newRow("below the lowest label") << PlotRange{30, -25} << -26 << PlotRange{45, -30};
}

void TestScaleRules::widenToFit() {
    QFETCH(PlotRange, range);
    QFETCH(int, p);
    QFETCH(PlotRange, expected);
    // The call changes range in place, so the old value is kept to tell whether a change was due.
    const PlotRange before = range;
    // The return value tells the caller whether the range was widened, and must agree with what
    // happened to it.
    QCOMPARE(ScaleRules::widenToFit(range, p), expected != before);
    QCOMPARE(range.top, expected.top);
    QCOMPARE(range.bottom, expected.bottom);
}

// Labels start at the bottom and go up by a third of the top in whole numbers, until they pass the
// top or six are made. 165 gives steps of 55 from -110.
void TestScaleRules::verticalLabels_data() {
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("top");
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("165/-110") << -110 << 165 << QVector<int>{-110, -55, 0, 55, 110, 165};
    QTest::newRow("15/-10") << -10 << 15 << QVector<int>{-10, -5, 0, 5, 10, 15};
    // The step comes from the top alone, 15 / 3 = 5, so a deep bottom uses up the six labels at
    // -75, far below the top.
    QTest::newRow("only six items") << -100 << 15 << QVector<int>{-100, -95, -90, -85, -80, -75};
    // 2 / 3 is 0 in whole numbers. Such a step would never reach the top, so no labels are made.
    QTest::newRow("step of 0") << -1 << 2 << QVector<int>{};
    QTest::newRow("zero scale") << 0 << 0 << QVector<int>{};
    QTest::newRow("negative top") << 10 << -15 << QVector<int>{};
    QTest::newRow("bottom at the top: one label") << 30 << 30 << QVector<int>{30};
    QTest::newRow("bottom above the top") << 45 << 30 << QVector<int>{};
}

void TestScaleRules::verticalLabels() {
    QFETCH(int, bottom);
    QFETCH(int, top);
    QFETCH(QVector<int>, expected);
    QCOMPARE(ScaleRules::verticalLabels(bottom, top), expected);
}

// A step takes 15 from the top and adds 10 to the bottom, but never goes inside the floor. The
// redraw flag is false when the scale is left as it was.
void TestScaleRules::zoomIn_data() {
    QTest::addColumn<PlotRange>("current");
    QTest::addColumn<PlotRange>("floor");
    QTest::addColumn<bool>("oneCurve");
    QTest::addColumn<PlotRange>("expected");
    QTest::addColumn<bool>("redraw");
    QTest::newRow("one step") << PlotRange{180, -120} << PlotRange{150, -100} << false << PlotRange{165, -110}
                              << true;
    QTest::newRow("down to the floor")
        << PlotRange{165, -110} << PlotRange{150, -100} << false << PlotRange{150, -100} << true;
    QTest::newRow("at the floor") << PlotRange{150, -100} << PlotRange{150, -100} << false
                                  << PlotRange{150, -100} << false;
    // A scale already inside the floor is kept: moving it to the floor would show more, not less.
    QTest::newRow("below the floor stays")
        << PlotRange{30, -20} << PlotRange{150, -100} << false << PlotRange{30, -20} << false;
    // A full step would give 145/-96, inside the floor, so the result is the floor itself.
    QTest::newRow("just above the floor goes down to it")
        << PlotRange{160, -106} << PlotRange{150, -100} << false << PlotRange{150, -100} << true;
    QTest::newRow("one curve at 15/-10")
        << PlotRange{15, -10} << PlotRange{15, -10} << true << PlotRange{15, -10} << false;
    QTest::newRow("one curve to 15/-10")
        << PlotRange{30, -20} << PlotRange{15, -10} << true << PlotRange{15, -10} << true;
    // The step gives 15/5. With one curve a bottom above -10 is not accepted, so the floor's
    // 15/-10 is used.
    QTest::newRow("one curve, bottom above -10")
        << PlotRange{30, -5} << PlotRange{15, -10} << true << PlotRange{15, -10} << true;
    // With several curves only the top is held against the floor. 15 is not below 15, so the
    // stepped bottom of 5 stays.
    QTest::newRow("several curves skip the -10 test")
        << PlotRange{30, -5} << PlotRange{15, -10} << false << PlotRange{15, 5} << true;
}

void TestScaleRules::zoomIn() {
    QFETCH(PlotRange, current);
    QFETCH(PlotRange, floor);
    QFETCH(bool, oneCurve);
    QFETCH(PlotRange, expected);
    QFETCH(bool, redraw);
    const Zoom z = ScaleRules::zoomIn(current, floor, oneCurve);
    QCOMPARE(z.scale.top, expected.top);
    QCOMPARE(z.scale.bottom, expected.bottom);
    QCOMPARE(z.redraw, redraw);
}

// A step adds 15 to the top and takes 10 from the bottom. It is refused when the new top would
// exceed 1000: 985 may go to 1000, but 990 may not go to 1005.
void TestScaleRules::zoomOut_data() {
    QTest::addColumn<PlotRange>("current");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<PlotRange>("expected");
    QTest::newRow("150/-100") << PlotRange{150, -100} << true << PlotRange{165, -110};
    QTest::newRow("975/-650") << PlotRange{975, -650} << true << PlotRange{990, -660};
    QTest::newRow("a top of 1005 is refused") << PlotRange{990, -660} << false << PlotRange{};
    QTest::newRow("a top of exactly 1000") << PlotRange{985, -656} << true << PlotRange{1000, -666};
}

void TestScaleRules::zoomOut() {
    QFETCH(PlotRange, current);
    QFETCH(bool, allowed);
    QFETCH(PlotRange, expected);
    const auto z = ScaleRules::zoomOut(current);
    QCOMPARE(z.has_value(), allowed);
    // A refused step holds no value, so its fields may be read only when the row allows the step.
    if (allowed) {
        QCOMPARE(z->top, expected.top);
        QCOMPARE(z->bottom, expected.bottom);
    }
}

// The right year is that of the twelfth month. It equals the left year only when the window starts
// in January.
void TestScaleRules::timeAxis_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QString>("months");
    QTest::addColumn<QString>("leftYear");
    QTest::addColumn<QString>("rightYear");
    QTest::newRow("October") << QDate(2005, 10, 1) << "Okt Nov Dec Jan Feb Mars April Maj Juni Juli Aug Sep"
                             << "2005"
                             << "2006";
    QTest::newRow("January") << QDate(2006, 1, 1) << "Jan Feb Mars April Maj Juni Juli Aug Sep Okt Nov Dec"
                             << "2006"
                             << "2006";
    QTest::newRow("December") << QDate(2006, 12, 1) << "Dec Jan Feb Mars April Maj Juni Juli Aug Sep Okt Nov"
                              << "2006"
                              << "2007";
    QTest::newRow("mid-month date") << QDate(2006, 2, 17)
                                    << "Feb Mars April Maj Juni Juli Aug Sep Okt Nov Dec Jan"
                                    << "2006"
                                    << "2007";
}

void TestScaleRules::timeAxis() {
    QFETCH(QDate, first);
    QFETCH(QString, months);
    QFETCH(QString, leftYear);
    QFETCH(QString, rightYear);
    const TimeAxis axis = TimeAxis::of(first, MonthNames);
    QCOMPARE(axis.months.join(' '), months);
    QCOMPARE(axis.leftYear, leftYear);
    QCOMPARE(axis.rightYear, rightYear);
    // Whatever day is passed in, the left edge is the first of its month: 17 February gives the
    // day number of 1 February.
    QCOMPARE(axis.leftEdgeX, Conv::dayNumber(QDate(first.year(), first.month(), 1)));
}

// Shifts count calendar months, not days. The year from March 2007 covers 366 days and must still
// end on 1 March.
void TestScaleRules::scrolling_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("to");
    QTest::newRow("a quarter across the new year") << QDate(2005, 11, 1) << 3 << QDate(2006, 2, 1);
    QTest::newRow("and back") << QDate(2006, 2, 1) << -3 << QDate(2005, 11, 1);
    QTest::newRow("a year over a leap day") << QDate(2007, 3, 1) << 12 << QDate(2008, 3, 1);
    QTest::newRow("a year back") << QDate(2008, 1, 1) << -12 << QDate(2007, 1, 1);
}

void TestScaleRules::scrolling() {
    QFETCH(QDate, from);
    QFETCH(int, months);
    QFETCH(QDate, to);
    QCOMPARE(TimeAxis::shifted(Conv::dayNumber(from), months), to);
    // Advancing by one month lands on the next first of a month whatever its length.
    QCOMPARE(TimeAxis::nextMonth(Conv::dayNumber(from)), from.addMonths(1));
}

// A view mode of n keeps the start, every nth point after it and the last one read. Ten points in
// the week view give indices 7 and 9. The label lands 2 above the last point, or 1 above when
// there is only one.
void TestScaleRules::walk_data() {
    QTest::addColumn<int>("viewMode");
    QTest::addColumn<QVector<int>>("xs");      // stored points' x, one point each; y = index
    QTest::addColumn<QVector<int>>("corners"); // indices (from 0) the line runs through after the start
    QTest::addColumn<int>("pointsRead");
    QTest::addColumn<QPoint>("label");

    const auto days = [](int n) {
        QVector<int> v;
        for (int i = 0; i < n; ++i)
            v.append(i);
        return v;
    };
    QTest::newRow("weeks over 10 points: 1, 8, 10")
        << 7 << days(10) << QVector<int>{7, 9} << 10 << QPoint(9, 11);
    // The last point is already a corner here, so finishing must not add it a second time.
    QTest::newRow("weeks ending on a seventh point") << 7 << days(8) << QVector<int>{7} << 8 << QPoint(7, 9);
    QTest::newRow("months over 20 points: one line")
        << 30 << days(20) << QVector<int>{19} << 20 << QPoint(19, 21);
    QTest::newRow("days") << 1 << days(3) << QVector<int>{1, 2} << 3 << QPoint(2, 4);
    QTest::newRow("one point: only its label") << 1 << days(1) << QVector<int>{} << 1 << QPoint(0, 1);
    // The walk ends with the first corner beyond 365, which is still drawn so that the line
    // reaches the edge. Points 500 and 600 are never read.
    QTest::newRow("stops after 400 days out")
        << 1 << QVector<int>{0, 100, 200, 400, 500, 600} << QVector<int>{1, 2, 3} << 4 << QPoint(400, 5);
    QTest::newRow("365 is still inside")
        << 1 << QVector<int>{0, 365, 366, 367} << QVector<int>{1, 2} << 3 << QPoint(366, 4);
    // Only corners are tested against the right edge. The point at 400 has index 4, is no corner
    // in the week view and does not end the walk.
    QTest::newRow("weeks skip an outside point between corners")
        << 7 << QVector<int>{0, 1, 2, 3, 400, 5, 6, 7, 8} << QVector<int>{7, 8} << 9 << QPoint(8, 10);
    QTest::newRow("a view mode of 0 is the day view")
        << 0 << days(3) << QVector<int>{1, 2} << 3 << QPoint(2, 4);
}

void TestScaleRules::walk() {
    QFETCH(int, viewMode);
    QFETCH(QVector<int>, xs);
    QFETCH(QVector<int>, corners);
    QFETCH(int, pointsRead);
    QFETCH(QPoint, label);

    CurveWalk w(viewMode);
    // feed returns false once the walk is over, and the caller must then stop feeding.
    for (int i = 0; i < xs.size(); ++i)
        if (!w.feed(QPoint(xs[i], i))) break;
    // Has to follow the last feed: it adds the last point read when that is not yet a corner, and
    // settles the label.
    w.finish();

    QVector<QPoint> expected;
    for (int i : corners)
        expected.append(QPoint(xs[i], i));
    QCOMPARE(w.start(), QPoint(xs[0], 0));
    QCOMPARE(w.corners(), expected);
    QCOMPARE(w.pointsRead(), pointsRead);
    QCOMPARE(w.labelAt(), label);
}

void TestScaleRules::walkedLineIsTheFedWalk() {
    // Days with gaps, several points on one day and a long pause; levels that tell them apart.
    QVector<qint32> days, levels;
    // After each day divisible by 11 two days are left out, and days divisible by 97 get a second
    // point with another level. Mixing up neighbouring points then changes the line.
    for (int d = 0; d < 900; d += (d % 11 == 0 ? 3 : 1)) {
        days.append(1000 + d);
        levels.append(d % 37 - 18);
        if (d % 97 == 0) {
            days.append(1000 + d);
            levels.append(d % 23);
        }
    }
    // The last point comes long after the others, so some windows lie wholly within the gap.
    days.append(2400);
    levels.append(5);
    // The whole series, and one read from a later corner on (as a first picture reads it).
    for (int offset : {0, 210}) {
        // 210 is a multiple of 1, 7 and 30, so the shortened series starts on a corner in every
        // view mode. The offset keeps the counting of corners in step with the whole series.
        const PointSeries points = PointSeries::fromPoints(days.mid(offset), levels.mid(offset), offset);
        for (int mode : {1, 7, 30})
            for (int rightEdge : {365, 373, 10})
                for (int left = 900; left <= 2500; left += 37) {
                    // This is an index into points, which may be shortened, so the offset is added
                    // to give the walk the point's place in the whole series.
                    const int first = points.firstCorner(left, mode);
                    CurveWalk fed(mode, rightEdge, offset + first);
                    for (int i = first; i < points.size(); ++i)
                        if (!fed.feed(QPoint(points.dayAt(i) - left, points.levelAt(i)))) break;
                    fed.finish();
                    const WalkedLine line = walkLine(points, left, mode, rightEdge);
                    QVector<QPoint> walked;
                    for (int i = 0; i < line.size(); ++i)
                        walked.append(line.at(i));
                    // writeTo fills memory supplied by the caller, so the vector must have its
                    // full size beforehand.
                    QVector<QPointF> written(line.size());
                    line.writeTo(written.data());
                    // Hundreds of combinations share one test function, so a failure has to name
                    // its own.
                    const QString where = QStringLiteral("offset %1, mode %2, right edge %3, left edge %4")
                                              .arg(offset)
                                              .arg(mode)
                                              .arg(rightEdge)
                                              .arg(left);
                    QVERIFY2(walked == fed.line(), qPrintable(where));
                    QVERIFY2(line.labelAt() == fed.labelAt(), qPrintable(where));
                    for (int i = 0; i < line.size(); ++i)
                        QVERIFY2(written[i] == QPointF(walked[i]), qPrintable(where));
                    // walkOver must give the same line too, so all the routes stay
                    // interchangeable.
                    QVERIFY2(walkOver(points, left, mode, rightEdge).line() == fed.line(), qPrintable(where));
                }
    }
}

// No application object is created; a test added here that needs widgets or an event loop would
// require another main macro.
QTEST_APPLESS_MAIN(TestScaleRules)
#include "tst_scalerules.moc"
