// The household's series, worked out by hand: the curve chained day by day so that money put in
// is never gain, the value from exact prices and per cents, the year table and its export lines,
// and an update from a changed day that gives what a new build gives.
#include "household/householdkeeper.h"
#include "household/householdseries.h"
#include "household/yeartable.h"
#include "platform/conversions.h"

#include <QDate>
#include <QTest>

using Holding = HouseholdSeries::Holding;

namespace {

int day(int y, int m, int d) {
    return Conv::dayNumber(QDate(y, m, d));
}

Holding holding(int id, const QString& holder, int start, double price, double shares,
                const QVector<std::pair<int, int>>& points) {
    Holding h;
    h.kontoId = id;
    h.holder = holder;
    h.startDay = start;
    h.startPrice = price;
    h.startShares = shares;
    h.sharesNow = shares;
    for (const auto& [d, level] : points) {
        h.pointDays << d;
        h.levels << level;
    }
    return h;
}

double changeOn(const HouseholdSeries& s, int holder, int d) {
    return s.holders()[holder].change[s.indexOf(d)];
}

} // namespace

class TestHouseholdSeries : public QObject {
    Q_OBJECT
private slots:
    void oneHoldingIsItsOwnCurve();
    void aHoldingStartedAYearLaterMakesNoStep();
    void moneyPutInIsNoGain();
    void aYearEndWithoutAPrice();
    void everyStatementsSharesCount();
    void anExactPriceCountsBeforeThePerCent();
    void anUpdateFromTheChangedDayGivesANewBuild();
    void theHoldersInTheOrderOfTheirFirstHolding();
};

void TestHouseholdSeries::oneHoldingIsItsOwnCurve() {
    const int d = day(2020, 3, 2);
    HouseholdSeries s;
    s.build({holding(1, "Anna", d, 100, 10, {{d, 0}, {d + 10, 5}, {d + 20, -3}, {d + 30, 12}})}, d + 40);
    QCOMPARE(s.holders().size(), 2);
    for (int holder : {0, 1}) {
        // The per cents since the start price, day by day, the last price holding between points.
        for (const auto& [at, level] : QVector<std::pair<int, int>>{
                 {d, 0}, {d + 10, 5}, {d + 15, 5}, {d + 20, -3}, {d + 30, 12}, {d + 40, 12}})
            QVERIFY2(qAbs(changeOn(s, holder, at) - level / 100.0) < 1e-12,
                     qPrintable(QString::number(at - d)));
    }
    QCOMPARE(s.holders()[1].name, QString("Alla"));
    QCOMPARE(s.holders()[0].value.last(), 1120.0);
}

void TestHouseholdSeries::aHoldingStartedAYearLaterMakesNoStep() {
    const int d = day(2020, 1, 1);
    const int later = d + 365;
    HouseholdSeries s;
    // Anna's fund 1 is worth 1000, then 1100 from a year on; Bo's fund starts then at 1000 and is
    // worth 1200 on day 400.
    s.build({holding(1, "Anna", d, 100, 10, {{d, 0}, {later, 10}}),
             holding(2, "Bo", later, 50, 20, {{later, 0}, {d + 400, 20}})},
            d + 450);
    const int all = 2;
    QCOMPARE(s.holders()[all].value[s.indexOf(later)], 2100.0);
    QCOMPARE(s.holders()[all].putIn[s.indexOf(later)], 1000.0);
    // (2100 - 1000) / 1000: the new fund's start value is no gain.
    QVERIFY(qAbs(changeOn(s, all, later) - 0.10) < 1e-12);
    // Then 2300 / 2100 on top: 1,1 x 2300 / 2100 - 1.
    QVERIFY(qAbs(changeOn(s, all, d + 400) - (1.1 * 2300 / 2100 - 1)) < 1e-12);
    // Bo's own curve starts at 0 on his own first day.
    QCOMPARE(s.holders()[1].firstDay, later);
    QVERIFY(qAbs(changeOn(s, 1, later)) < 1e-12);
    QVERIFY(qAbs(changeOn(s, 1, d + 400) - 0.20) < 1e-12);
}

void TestHouseholdSeries::moneyPutInIsNoGain() {
    // 100 shares at 100 on 1 January 2020; 120 from 1 January 2021; the statement of 1 February
    // 2021 raises the shares to 110, the 10 new ones bought with 1200 kr of new money; 130 from
    // 1 June 2021. Today is 10 June 2021.
    Holding h = holding(1, "Anna", day(2020, 1, 1), 100, 100,
                        {{day(2020, 1, 1), 0}, {day(2021, 1, 1), 20}, {day(2021, 6, 1), 30}});
    h.statementDay = day(2021, 2, 1);
    h.sharesNow = 110;
    h.putIn.insert(day(2021, 2, 1), 1200);
    HouseholdSeries s;
    s.build({h}, day(2021, 6, 10));
    // 14300 today; 1,2 x (13200 - 1200) / 12000 x 14300 / 13200 = 1,3.
    QCOMPARE(s.holders()[0].value.last(), 14300.0);
    QVERIFY(qAbs(changeOn(s, 0, day(2021, 6, 10)) - 0.30) < 1e-12);
    QVERIFY(qAbs(changeOn(s, 0, day(2021, 2, 1)) - 0.20) < 1e-12);

    const QVector<YearTable::Year> years = YearTable::years(s, 0);
    QCOMPARE(years.size(), 2);
    QCOMPARE(years[0].year, 2020);
    QCOMPARE(years[0].value, 10000.0);
    QCOMPARE(years[0].putIn, 10000.0);
    QCOMPARE(years[0].change, 0.0);
    QCOMPARE(YearTable::percentText(years[0].percent), QString("0,0"));
    // 14300 - 10000 - 1200.
    QCOMPARE(years[1].value, 14300.0);
    QCOMPARE(years[1].putIn, 1200.0);
    QCOMPARE(years[1].change, 3100.0);
    QCOMPARE(YearTable::percentText(years[1].percent), QString("30,0"));
    // 10000 (1 + r) ^ 1,440110 + 1200 (1 + r) ^ 0,353183 = 14300 at r = 20,11 %.
    QCOMPARE(YearTable::rateText(YearTable::yearlyRate(s, 0)), QString("20,1 %"));

    const QStringList lines = YearTable::csvLines(s);
    QCOMPARE(lines.first(), QString("Namn;År;Värde 31 dec;Insatt;Förändring kr;Förändring %"));
    QCOMPARE(lines.mid(1), (QStringList{"Anna;2020;10000;10000;0;0,0", "Anna;2021;14300;1200;3100;30,0",
                                        "Alla;2020;10000;10000;0;0,0", "Alla;2021;14300;1200;3100;30,0"}));
}

void TestHouseholdSeries::aYearEndWithoutAPrice() {
    // 10 shares at 100 from 1 June 2020; 110 from 15 December, 120 from 10 January 2021.
    HouseholdSeries s;
    s.build({holding(1, "=Anna", day(2020, 6, 1), 100, 10,
                     {{day(2020, 6, 1), 0}, {day(2020, 12, 15), 10}, {day(2021, 1, 10), 20}})},
            day(2021, 3, 1));
    const QVector<YearTable::Year> years = YearTable::years(s, 0);
    QCOMPARE(years.size(), 2);
    // The price of 15 December holds on 31 December.
    QCOMPARE(years[0].value, 1100.0);
    QCOMPARE(years[0].change, 100.0);
    QCOMPARE(YearTable::percentText(years[0].percent), QString("10,0"));
    QCOMPARE(years[1].value, 1200.0);
    QCOMPARE(years[1].putIn, 0.0);
    QCOMPARE(years[1].change, 100.0);
    // 1,2 / 1,1 - 1 = 9,09 %.
    QCOMPARE(YearTable::percentText(years[1].percent), QString("9,1"));
    // Under a year and a little: 1000 grows to 1200 in 0,749 years.
    QCOMPARE(YearTable::rateText(YearTable::yearlyRate(s, 0)), QString("–"));
    // A name that a spreadsheet would run is kept as text.
    QVERIFY(YearTable::csvLines(s).at(1).startsWith("'=Anna;2020;1100;1000;100;10,0"));
}

void TestHouseholdSeries::everyStatementsSharesCount() {
    // The price stays 100; two statements, each 10 new shares bought with 1000 kr: no gain at all.
    Holding h = holding(1, "Anna", day(2020, 1, 1), 100, 100, {{day(2020, 1, 1), 0}});
    h.sharesFrom.insert(day(2021, 1, 1), 110);
    h.putIn.insert(day(2021, 1, 1), 1000);
    h.statementDay = day(2022, 1, 1);
    h.sharesNow = 120;
    h.sharesFrom.insert(day(2022, 1, 1), 120);
    h.putIn.insert(day(2022, 1, 1), 1000);
    HouseholdSeries s;
    s.build({h}, day(2022, 3, 1));
    QCOMPARE(s.holders()[0].value[s.indexOf(day(2021, 6, 1))], 11000.0);
    QCOMPARE(s.holders()[0].value.last(), 12000.0);
    QCOMPARE(s.holders()[0].change.last(), 0.0);
    QStringList lines = YearTable::csvLines(s);
    QCOMPARE(lines.mid(1, 3), (QStringList{"Anna;2020;10000;10000;0;0,0", "Anna;2021;11000;1000;0;0,0",
                                           "Anna;2022;12000;1000;0;0,0"}));
}

void TestHouseholdSeries::anExactPriceCountsBeforeThePerCent() {
    const int d = day(2022, 1, 3);
    Holding h = holding(1, "Anna", d, 319.5, 3, {{d, 0}, {d + 1, 3}});
    h.exact.insert(d + 1, 329.73);
    QCOMPARE(HouseholdSeries::valueOn(h, d + 1), 3 * 329.73);
    h.exact.clear();
    QCOMPARE(HouseholdSeries::valueOn(h, d + 1), 3 * 319.5 * 1.03);
    QCOMPARE(HouseholdSeries::valueOn(h, d - 1), 0.0);
}

void TestHouseholdSeries::anUpdateFromTheChangedDayGivesANewBuild() {
    const int d = day(2019, 1, 1);
    QVector<Holding> holdings{holding(1, "Anna", d, 100, 10, {{d, 0}, {d + 100, 5}, {d + 400, 8}}),
                              holding(2, "Anna", d + 50, 20, 30, {{d + 50, 0}, {d + 300, -4}}),
                              holding(3, "Bo", d + 20, 10, 100, {{d + 20, 0}, {d + 200, 15}})};
    HouseholdSeries kept;
    kept.build(holdings, d + 500);
    // A price of holding 2 on day 250, exact, and a statement with money on day 360.
    Holding changed = holdings[1];
    changed.pointDays.insert(1, d + 250);
    changed.levels.insert(1, 7);
    changed.exact.insert(d + 250, 21.43);
    changed.statementDay = d + 360;
    changed.sharesNow = 40;
    changed.putIn.insert(d + 360, 200);
    const int from = HouseholdKeeper::firstDifference(holdings[1], changed);
    QCOMPARE(from, d + 250);
    kept.update(changed, from);
    QCOMPARE(kept.lastWork(), qint64(500 - 250 + 1));
    holdings[1] = changed;
    HouseholdSeries fresh;
    fresh.build(holdings, d + 500);
    QCOMPARE(kept.holders().size(), fresh.holders().size());
    for (int h = 0; h < fresh.holders().size(); ++h)
        for (int i = 0; i < fresh.holders()[h].value.size(); ++i) {
            QVERIFY(qAbs(kept.holders()[h].value[i] - fresh.holders()[h].value[i]) < 1e-9);
            QVERIFY(qAbs(kept.holders()[h].change[i] - fresh.holders()[h].change[i]) < 1e-12);
        }
    // A holding taken out leaves the others as a build without it.
    kept.remove(3);
    QCOMPARE(kept.holders().size(), 2);
    QCOMPARE(kept.holders()[0].name, QString("Anna"));
}

void TestHouseholdSeries::theHoldersInTheOrderOfTheirFirstHolding() {
    const int d = day(2020, 1, 1);
    HouseholdSeries s;
    // A holding without a holder or a readable start day is no one's.
    s.build({holding(1, "Bo", d, 10, 1, {}), holding(2, "", d, 10, 1, {}), holding(3, "Anna", d, 10, 1, {}),
             holding(4, "Bo", 0, 10, 1, {})},
            d + 5);
    QStringList names;
    for (const HouseholdSeries::Holder& h : s.holders())
        names << h.name;
    QCOMPARE(names, (QStringList{"Bo", "Anna", "Alla"}));
    QCOMPARE(s.holders().last().value.last(), 20.0);
}

QTEST_MAIN(TestHouseholdSeries)
#include "tst_householdseries.moc"
