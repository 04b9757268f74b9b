// The price history's layouts read straight from bytes, and the days asked about.
#include "import/csvtable.h"
#include "import/pricehistory.h"
#include "platform/conversions.h"

#include <QTest>

namespace {

// Checks how a parsed price table becomes a plan of dated changes, in whole percent of a holding's
// start price. Bytes or text go through CsvTable::parse, the table and a holding go to
// PriceHistory::plan, and days() flattens the result into one string to compare. Some tests go on
// to thin the plan with leaveOutAsked, or to steer it with Options. Today is passed in as a fixed
// date, so results do not hang on the clock.
const QDate Today(2024, 6, 28);

// With a start price of 100 the expected change is simply the price minus 100. Stored points are
// left for the test to add.
PriceHistory::Holding holding(const QString& startPrice) {
    PriceHistory::Holding h;
    h.kontoId = 1;
    h.startPriceText = startPrice;
    return h;
}

// "yyyy-mm-dd:change" of each day the plan stores.
QString days(const PriceHistory::Plan& plan) {
    // Days are listed in the plan's own order, not sorted here, so a comparison checks that order
    // too.
    QStringList out;
    for (const PriceHistory::DayPrice& d : plan.days)
        out << Conv::isoDate(Conv::dateOfDayNumber(d.day)) + ":" + QString::number(d.change);
    return out.join(' ');
}

// Writes the high byte of each code unit first and adds no byte order mark, so the parser has to
// recognise the encoding from the content.
QByteArray utf16be(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

} // namespace

// Qt Test runs the private slots and pairs each "_data" slot with the test of the same name, so
// the two must be renamed together.
class TestPriceHistory : public QObject {
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void chosenColumnsAndOrder();
    void styleOnlyFromPricesRead_data();
    void styleOnlyFromPricesRead();
    void risesAskedAgainstThePointBefore();
    void onlyTheDaysAfterTheNewestPoint();
};

void TestPriceHistory::layouts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("startPrice");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("orderOpen");

    // 110,5 is a rise of 10.5 %, expected as 10: halves round to the even number.
    QTest::newRow("sep= names a separator the lines' commas would not")
        << QByteArray("sep=;\r\nDate;Close\r\n2024-01-02;110,5\r\n") << "100"
        << "2024-01-02:10" << false;
    QTest::newRow("sep= quoted, tab") << QByteArray("\"sep=\t\"\nDatum\tKurs\n2024-01-02\t110\n") << "100"
                                      << "2024-01-02:10" << false;
    QTest::newRow("month first, settled by a day above 12")
        << QByteArray("Date,Close\n01/02/2024,110\n01/13/2024,120\n") << "100"
        << "2024-01-02:10 2024-01-13:20" << false;
    // The 13 in the second line also settles the first, so 01/02 is 1 February. The plan comes out
    // by date, not in line order.
    QTest::newRow("day first, settled by a day above 12")
        << QByteArray("Datum;Kurs\n01/02/2024;110\n13/01/2024;120\n") << "100"
        << "2024-01-13:20 2024-02-01:10" << false;
    QTest::newRow("order left open is read day first") << QByteArray("Datum;Kurs\n01/02/2024;110\n") << "100"
                                                       << "2024-02-01:10" << true;
    // Only a number above 12 settles the order: a 12 can be a day or a month.
    QTest::newRow("a day of 12 leaves the order open")
        << QByteArray("Datum;Kurs\n12/01/2024;110\n01/02/2024;120\n") << "100"
        << "2024-01-12:10 2024-02-01:20" << true;
    // Read day first this is 1 December. The English header and the comma separator do not tip it
    // towards month first.
    QTest::newRow("a second number of 12 leaves the order open")
        << QByteArray("Date,Close\n01/12/2023,110\n") << "100"
        << "2023-12-01:10" << true;
    QTest::newRow("dd.mm.yyyy is always day first") << QByteArray("Datum;Kurs\n01.02.2024;110\n") << "100"
                                                    << "2024-02-01:10" << false;
    QTest::newRow("ISO with a T time") << QByteArray("Date,Close\n2024-01-02T16:00:00,110\n") << "100"
                                       << "2024-01-02:10" << false;
    // 267.500,0 must be read as 267500, 7 % above 250000. The two small prices round to -100.
    QTest::newRow("dot thousands, decimal comma")
        << QByteArray("Datum;Kurs\n2024-01-02;\"1.100,50\"\n2024-01-03;1.000\n2024-01-04;267.500,0\n")
        << "250000"
        << "2024-01-02:-100 2024-01-03:-100 2024-01-04:7" << false;
    // The first price shows that the comma groups thousands, so $1,000 is 1000 and gives 0. Read
    // as a decimal comma it would be 1, giving -100.
    QTest::newRow("comma thousands, decimal point, dollars")
        << QByteArray("Date,Close\n2024-01-02,\"$1,100.50\"\n2024-01-03,\"$1,000\"\n") << "1000"
        << "2024-01-02:10 2024-01-03:0" << false;
    // 1.100 against a start price of 1 is 10 %, while 1100 would be a rise of 109900 %.
    QTest::newRow("one point alone is a decimal sign") << QByteArray("Datum;Kurs\n2024-01-02;1.100\n") << "1"
                                                       << "2024-01-02:10" << false;
    QTest::newRow("codes and signs around the price")
        << QByteArray("Datum;Kurs\n2024-01-02;SEK 110\n2024-01-03;111 kr\n2024-01-04;112,00 EUR\n") << "100"
        << "2024-01-02:10 2024-01-03:11 2024-01-04:12" << false;
    QTest::newRow("UTF-16 big-endian without a mark") << utf16be("Datum;Kurs\n2024-01-02;110\n") << "100"
                                                      << "2024-01-02:10" << false;
    QTest::newRow("adjusted close passed over")
        << QByteArray("Date,Open,Adj Close,Close\n2024-01-02,1,2,110\n") << "100"
        << "2024-01-02:10" << false;
    // The time of day is dropped, so both lines fall on the same day and 120 replaces 110.
    QTest::newRow("a day twice: the last line wins")
        << QByteArray("Datum;Kurs\n2024-01-02;110\n2024-01-02 17:00;120\n") << "100"
        << "2024-01-02:20" << false;
}

void TestPriceHistory::layouts() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, startPrice);
    QFETCH(QString, expected);
    QFETCH(bool, orderOpen);
    const CsvTable::Table table = CsvTable::parse(bytes);
    QCOMPARE(table.error, CsvTable::Error::None);
    const PriceHistory::Plan plan = PriceHistory::plan(table, holding(startPrice), Today);
    QCOMPARE(plan.error, PriceHistory::Error::None);
    QCOMPARE(days(plan), expected);
    QCOMPARE(plan.orderOpen, orderOpen);
    // A skipped line could still leave the expected days intact, so each layout must also report
    // nothing unreadable.
    QVERIFY(plan.unreadable.isEmpty());
}

void TestPriceHistory::chosenColumnsAndOrder() {
    const CsvTable::Table table = CsvTable::parse("Datum;Öppning;Senaste\n03/04/2024;105;110\n");
    PriceHistory::Options options;
    // With default options the price comes from "Senaste" and 03/04 is read as 3 April.
    QCOMPARE(days(PriceHistory::plan(table, holding("100"), Today, options)), QString("2024-04-03:10"));
    // Columns count from 0, so 1 is "Öppning": its 105 gives 5, and month first turns the same
    // date into 4 March.
    options.priceColumn = 1;
    options.order = PriceHistory::DateOrder::MonthFirst;
    const PriceHistory::Plan plan = PriceHistory::plan(table, holding("100"), Today, options);
    QCOMPARE(days(plan), QString("2024-03-04:5"));
    QCOMPARE(plan.columns, QStringList({"Datum", "Öppning", "Senaste"}));
}

void TestPriceHistory::styleOnlyFromPricesRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("startPrice");
    QTest::addColumn<QString>("expected");
    // A quote left open swallows lines whose commas would read as thousands signs.
    QTest::newRow("quote open to a later line")
        << QByteArray("Datum;Kurs\n2024-01-02;\"3179,50\n2024-01-03;3180,00\n2024-01-04;\"3181,00\"\n"
                      "2024-01-05;3179,50\n")
        << "250000"
        << "2024-01-05:-99";
    // The two commas in 1,234,5 suggest thousands, but that line has a field too many and must not
    // count. Otherwise 112,50 would become 11250.
    QTest::newRow("a line with extra fields")
        << QByteArray("Datum;Kurs\n2024-01-02;1,234,5;x\n2024-01-03;112,50\n") << "100"
        << "2024-01-03:12";
    // Here the undated sum line suggests dot thousands, which would turn 112.50 into 11250.
    QTest::newRow("a line without a date")
        << QByteArray("Datum;Kurs\nSumma;1.234,50\n2024-01-03;112.50\n") << "100"
        << "2024-01-03:12";
}

void TestPriceHistory::styleOnlyFromPricesRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, startPrice);
    QFETCH(QString, expected);
    const PriceHistory::Plan plan = PriceHistory::plan(CsvTable::parse(bytes), holding(startPrice), Today);
    // Plain covers a single decimal comma as well as a single decimal point, as the rows use both.
    QCOMPARE(plan.numbers, PriceHistory::NumberStyle::Plain);
    QCOMPARE(days(plan), expected);
}

void TestPriceHistory::risesAskedAgainstThePointBefore() {
    // Stored: 0 % and -60 % (a price of 40). The file's 130 is a jump from 40 and 301 a rise of
    // 201 % since the start; 45 and 50 follow the stored 40, the point before that stays.
    PriceHistory::Holding h = holding("100");
    // Day 45292 is 2024-01-01, so these are 1, 5 and 8 January. The file replaces the last one,
    // which makes 5 January the point before its first day.
    h.stored = {{45292, 0}, {45296, -60}, {45299, 5}};
    const CsvTable::Table table =
        CsvTable::parse("Datum;Kurs\n2024-01-08;130\n2024-01-09;45\n2024-01-10;301\n2024-01-11;50\n");
    PriceHistory::Plan plan = PriceHistory::plan(table, h, Today);
    QCOMPARE(days(plan), QString("2024-01-08:30 2024-01-09:-55 2024-01-10:201 2024-01-11:-50"));
    QCOMPARE(plan.askedCount, 2);
    QVector<PriceHistory::Asked> asked;
    for (const PriceHistory::DayPrice& d : plan.days)
        asked << d.asked;
    // 130 is only 30 % above the start but 225 % above 40, hence Jump. 301 is also far above the
    // 45 before it, yet counts as Rise.
    QCOMPARE(asked, (QVector<PriceHistory::Asked>{PriceHistory::Asked::Jump, PriceHistory::Asked::No,
                                                  PriceHistory::Asked::Rise, PriceHistory::Asked::No}));
    // Changes the plan in place, and needs the holding again to measure the remaining days against
    // its stored points.
    PriceHistory::leaveOutAsked(plan, h);
    QCOMPARE(days(plan), QString("2024-01-09:-55 2024-01-11:-50"));
    QCOMPARE(plan.askedCount, 0);

    // A day left out keeps the stored point it would have replaced, and the day after is a jump from it.
    h.stored = {{45292, 0}, {45299, -60}};
    plan = PriceHistory::plan(CsvTable::parse("Datum;Kurs\n2024-01-08;301\n2024-01-09;130\n"), h, Today);
    // At first only 301 is asked about. Once it is left out, the stored 40 of 8 January stands
    // again, 130 is 225 % above it, and that day goes too.
    QCOMPARE(plan.askedCount, 1);
    PriceHistory::leaveOutAsked(plan, h);
    QCOMPARE(days(plan), QString());
}

void TestPriceHistory::onlyTheDaysAfterTheNewestPoint() {
    // The newest stored point is 2024-01-09 at 5 %: the lines up to it are passed over once their
    // date is read, even a price the check would refuse, and the new days are asked about against it.
    PriceHistory::Holding h = holding("100");
    h.stored = {{Conv::dayNumber(QDate(2024, 1, 9)), 5}};
    const CsvTable::Table table =
        CsvTable::parse("Datum;Kurs\n2024-01-08;0\n2024-01-09;105\n2024-01-10;400\n2024-01-11;106\n");
    PriceHistory::Options options;
    // The limit itself is excluded: the line for 9 January is passed over along with the one
    // before it.
    options.afterDay = h.stored.last().day;
    const PriceHistory::Plan plan = PriceHistory::plan(table, h, Today, options);
    QCOMPARE(days(plan), QString("2024-01-10:300 2024-01-11:6"));
    QCOMPARE(plan.passedOver, 2);
    QVERIFY(plan.unreadable.isEmpty());
    // 400 is 300 % above the start and is asked about, while 106 is not.
    QCOMPARE(plan.askedCount, 1);
    QCOMPARE(plan.days.first().asked, PriceHistory::Asked::Rise);
}

// No test here needs a window, so the main without a GUI is enough. The moc file is included below
// because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestPriceHistory)
#include "tst_pricehistory.moc"
