// The rules of the register without a window: stored booking dates, the saved start data and
// the booking's arithmetic.
#include "holdings/holdingrules.h"
#include "holdings/sharebooking.h"

#include <QTest>

// Feeds typed or stored values straight into HoldingRules and ShareBooking and compares what comes
// back, with no database and no widgets. Each test is a pair: the _data method fills a table and
// the method of the same name runs once for each row of it. The tests share no state, so their
// order does not matter.
class TestHoldingRules : public QObject {
    Q_OBJECT
private slots:
    void bookingDate_data();
    void bookingDate();
    void startData_data();
    void startData();
    void bookingValues_data();
    void bookingValues();
};

void TestHoldingRules::bookingDate_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QDate>("date"); // invalid: no booking date
    QTest::newRow("date text") << QVariant("2005-03-01") << QDate(2005, 3, 1);
    QTest::newRow("two-digit year") << QVariant("01-12-31") << QDate(2001, 12, 31);
    // A day number counts from 30 December 1899: 36526 is 1 January 2000, and 2192 days later
    // 38718 is 1 January 2006.
    QTest::newRow("day number") << QVariant(38718) << QDate(2006, 1, 1);
    QTest::newRow("a date") << QVariant(QDate(2006, 2, 1)) << QDate(2006, 2, 1);
    QTest::newRow("null") << QVariant() << QDate();
    QTest::newRow("empty text") << QVariant("") << QDate();
    QTest::newRow("blanks") << QVariant("   ") << QDate();
    QTest::newRow("month 13") << QVariant("2006-13-01") << QDate();
}

void TestHoldingRules::bookingDate() {
    QFETCH(QVariant, stored);
    QFETCH(QDate, date);
    const std::optional<QDate> read = HoldingRules::bookingDate(stored);
    // "No date" comes back as an empty optional, which value_or turns into the invalid QDate that
    // the table holds for such rows.
    QCOMPARE(read.value_or(QDate()), date);
}

void TestHoldingRules::startData_data() {
    QTest::addColumn<QVariantList>("values"); // date, shares, price, value
    QTest::addColumn<QString>("text");
    QTest::newRow("whole numbers") << QVariantList{"2005-03-01", 10.0, 100.0, 1000.0}
                                   << QString("2005-03-01¶10¶100¶1000¶");
    QTest::newRow("decimals, value rounded half to even")
        << QVariantList{"2005-03-01", 123.5, 12.5, 1543.5} << QString("2005-03-01¶123,5¶12,5¶1544¶");
    // 2.5 becoming 2 is the row that tells half-to-even from ordinary rounding, since 1543.5 gives
    // 1544 either way. The price must still read 85,3 and not show the digits that single
    // precision adds.
    QTest::newRow("price in single precision")
        << QVariantList{"2005-03-01", 1.0, 85.3, 2.5} << QString("2005-03-01¶1¶85,3¶2¶");
    // Every value keeps its closing separator even when it is null, so a reader can still count
    // four places.
    QTest::newRow("empty values") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}
                                  << QString("¶¶¶¶");
}

void TestHoldingRules::startData() {
    QFETCH(QVariantList, values);
    QFETCH(QString, text);
    QCOMPARE(ShareBooking::startDataText(values[0], values[1], values[2], values[3]), text);
}

void TestHoldingRules::bookingValues_data() {
    QTest::addColumn<QStringList>("typed"); // date, shares, price, share
    QTest::addColumn<int>("bad");           // the box refused, 0 for none
    QTest::addColumn<double>("shares");
    QTest::addColumn<qint64>("share");
    QTest::addColumn<QString>("preview"); // "-": none
    QTest::newRow("plain") << QStringList{"07-01-31", "123,5", "90", "12,5"} << 0 << 123.5 << qint64(12)
                           << "11115,00";
    // The shares are cut to four decimals, 0.123456 to 0.1235, and the share 13,5 goes to the even
    // 14 just as 12,5 goes to 12 above.
    QTest::newRow("four decimals") << QStringList{"2007-01-31", "0,123456", "90", "13,5"} << 0 << 0.1235
                                   << qint64(14) << "11,11";
    // The preview takes only shares and price, so it still shows 1,00 when the date is refused.
    QTest::newRow("no date") << QStringList{"20070131", "1", "1", "1"} << int(ShareBooking::Date) << 0.0
                             << qint64(0) << "1,00";
    QTest::newRow("two commas") << QStringList{"2007-01-31", "1,2,3", "1", "1"} << int(ShareBooking::Shares)
                                << 0.0 << qint64(0) << "-";
    QTest::newRow("lone minus price")
        << QStringList{"2007-01-31", "1", "-", "1"} << int(ShareBooking::Price) << 0.0 << qint64(0) << "-";
}

void TestHoldingRules::bookingValues() {
    QFETCH(QStringList, typed);
    QFETCH(int, bad);
    QFETCH(double, shares);
    QFETCH(qint64, share);
    QFETCH(QString, preview);
    QCOMPARE(ShareBooking::preview(typed[1], typed[2]).value_or("-"), preview);
    // No row expects Value, so a refusal that forgets to name its box fails the comparison below.
    ShareBooking::Item refused = ShareBooking::Value;
    const auto v = ShareBooking::read(typed[0], typed[1], typed[2], typed[3], &refused);
    QCOMPARE(bool(v), bad == 0);
    if (!v) {
        QCOMPARE(int(refused), bad);
        return;
    }
    // QCOMPARE compares doubles with a small relative tolerance, so 0.1235 need not match to the
    // last bit.
    QCOMPARE(v->shares, shares);
    QCOMPARE(v->share, share);
}

QTEST_GUILESS_MAIN(TestHoldingRules)
#include "tst_holdingrules.moc"
