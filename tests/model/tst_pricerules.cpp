// The rise rule every price meets before it is stored, whether typed, imported or fetched.
#include "model/pricerules.h"

#include <QTest>

// Data columns are passed as meta types, so the verdict and the optional are declared before
// addColumn and QFETCH use them.
Q_DECLARE_METATYPE(PriceRules::Verdict)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestPriceRules : public QObject {
    Q_OBJECT
private slots:
    void verdict_data();
    void verdict();
};

void TestPriceRules::verdict_data() {
    QTest::addColumn<qint64>("change");
    QTest::addColumn<std::optional<qint64>>("previous");
    QTest::addColumn<PriceRules::Verdict>("expected");
    using V = PriceRules::Verdict;
    const std::optional<qint64> none;
    QTest::newRow("200 % since the start, first point") << qint64(200) << none << V::Stored;
    // The limit at 200 % stands by itself: from 295 to 301 hundredths of the start price is a
    // small step, yet it is asked about.
    QTest::newRow("201 % since the start") << qint64(201) << std::optional<qint64>(195) << V::Asked;
    QTest::newRow("1000 % since the start") << qint64(1000) << std::optional<qint64>(999) << V::Asked;
    QTest::newRow("1001 % since the start") << qint64(1001) << std::optional<qint64>(1000) << V::Refused;
    QTest::newRow("a price three times the one before")
        << qint64(200) << std::optional<qint64>(0) << V::Stored;
    // Changes count from the start price, so the comparison is on 100 + change: -54 % leaves 46,
    // three times that is 138, and 139 is just above.
    QTest::newRow("just above three times, from -54 % to 39 %")
        << qint64(39) << std::optional<qint64>(-54) << V::Asked;
    QTest::newRow("just three times, from -54 % to 38 %")
        << qint64(38) << std::optional<qint64>(-54) << V::Stored;
    // The price before is 0 here, and three times 0 is still 0, so a rise to 1 is already above
    // it.
    QTest::newRow("from next to nothing") << qint64(-99) << std::optional<qint64>(-100) << V::Asked;
    QTest::newRow("a fall") << qint64(-80) << std::optional<qint64>(150) << V::Stored;
}

void TestPriceRules::verdict() {
    QFETCH(qint64, change);
    QFETCH(std::optional<qint64>, previous);
    QFETCH(PriceRules::Verdict, expected);
    QCOMPARE(PriceRules::verdict(change, previous), expected);
}

QTEST_GUILESS_MAIN(TestPriceRules)
#include "tst_pricerules.moc"
