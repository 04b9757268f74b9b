// The holder list and the sums per account holder, read straight from a fund file.
#include "../model/fundfixture.h"
#include "document/funddocument.h"
#include "report/accounttotals.h"

#include <QTest>
#include <memory>

using AccountTotals::Row;
using AccountTotals::Sums;
Q_DECLARE_METATYPE(QVector<Row>)

namespace {

// The fund file opened as the program opens it (a file it refuses stays closed).
std::unique_ptr<FundDocument> opened(const QString& file) {
    auto doc = std::make_unique<FundDocument>();
    doc->open(file);
    return doc;
}

const qint64 TodayX = 38758; // 10 February 2006

// A holding of a holder with its start value (VärdeKr) and current value (KursVärde).
QString holding(int id, const QString& namnSql, const QString& fondNr = "123 456",
                const QString& varde = "100", const QString& kursVarde = "'110'") {
    return QStringLiteral(
               "INSERT INTO FONDDATA (KontoId, Fond, FondNr, Namn, KursKr, \"VärdeKr\", \"KursVärde\", "
               "SenasteKurs) VALUES (%1, 'Fond %1', '%2', %3, 10, %4, %5, 'Senaste : 11,00')")
        .arg(id)
        .arg(fondNr, namnSql, varde, kursVarde);
}

} // namespace

class TestAccountTotals : public QObject {
    Q_OBJECT
private slots:
    void holdersOnceInTheOrderOfTheirFirstHolding();
    void readFindsTheHolderWhateverBlanksSurroundTheName();
    void unreadableFileIsAnError();
    void sums_data();
    void sums();
    void plainAmount_data();
    void plainAmount();
    void panelTextAndPrintedParts();
    void yearlyReturnWorkedByHand_data();
    void yearlyReturnWorkedByHand();
    void yearlyReturnUndefined();
};

void TestAccountTotals::holdersOnceInTheOrderOfTheirFirstHolding() {
    FundFixture fx;
    const QString file = fx.makeTemplate(
        "namn.mdb", {holding(5, "'Bo'"), holding(1, "' Anna '"), holding(2, "'Anna'"), holding(3, "'anna'"),
                     holding(4, "NULL"), holding(6, "''"), holding(7, "'\tBo Tarka' || char(160)"),
                     holding(8, "char(160) || 'Bo'"), holding(9, "'   '")});
    QSqlError error;
    // By KontoId, not by row order; a non-breaking space counts as a blank; case counts.
    QCOMPARE(AccountTotals::holders(*opened(file), &error), (QStringList{"Anna", "anna", "Bo", "Bo Tarka"}));
    QVERIFY(!error.isValid());
}

void TestAccountTotals::readFindsTheHolderWhateverBlanksSurroundTheName() {
    FundFixture fx;
    const QString file = fx.makeTemplate(
        "las.mdb", {holding(1, "'Anna'", "111 111", "100"), holding(2, "'Bo'", "222 222", "200"),
                    holding(3, "char(160) || 'Anna' || char(9)", "333 333", "300"), holding(4, "'anna'")});
    QVector<Row> rows;
    QVERIFY(AccountTotals::read(*opened(file), QStringLiteral("Anna\u00a0"), &rows));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].fondNr, QString("111 111"));
    QCOMPARE(rows[1].fondNr, QString("333 333"));
    QCOMPARE(rows[1].vardeKr.toDouble(), 300.0);
    QCOMPARE(rows[1].kursVarde.toString(), QString("110"));
    QCOMPARE(rows[1].senasteKurs, QString("Senaste : 11,00"));
    QVERIFY(AccountTotals::read(*opened(file), QStringLiteral("Ingen"), &rows));
    QVERIFY(rows.isEmpty());
}

void TestAccountTotals::unreadableFileIsAnError() {
    FundFixture fx;
    const QString file = fx.makeTemplate("trasig.mdb", {"DROP VIEW FR_FONDDATA", "DROP TABLE FONDDATA"});
    QSqlError error;
    QVERIFY(AccountTotals::holders(*opened(file), &error).isEmpty());
    QVERIFY(error.isValid());
    QVector<Row> rows{Row{}};
    error = QSqlError();
    QVERIFY(!AccountTotals::read(*opened(file), "Anna", &rows, &error));
    QVERIFY(rows.isEmpty());
    QVERIFY(error.isValid());
}

void TestAccountTotals::sums_data() {
    QTest::addColumn<QVector<Row>>("rows");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("latest");
    const Row a{"123 456", 10, 1000, QString("1100"), "Senaste : 11,00"};
    const Row b{"222 333", 25, QString("2500 kr"), 2400.5, "Senaste : 24,00"};
    QTest::newRow("none") << QVector<Row>{} << 0.0 << 0.0;
    QTest::newRow("numbers and texts with a leading number") << QVector<Row>{a, b} << 3500.0 << 3500.5;
    QTest::newRow("'-' and empty add nothing")
        << QVector<Row>{a, Row{"1", 1, QString("-"), QString(), ""}} << 1000.0 << 1100.0;
    const Row account{"999 999", 50000, 1, QString("-"), "Senaste : 61250,5"};
    QTest::newRow("a first row 999 999 is the whole account")
        << QVector<Row>{account, a} << 50000.0 << 61250.5;
    QTest::newRow("999 999 without ':' has no latest price")
        << QVector<Row>{Row{"999 999", 50000, 0, QVariant(), "61250,5"}} << 50000.0 << 0.0;
    QTest::newRow("999 999 further down is an ordinary row") << QVector<Row>{a, account} << 1001.0 << 1100.0;
    QTest::newRow("öre above 100 000 kr in double precision")
        << QVector<Row>{Row{"1", 0, 1234567.89, QString("1000000.35"), ""},
                        Row{"2", 0, 1.01, QString("200000.2 kr"), ""}}
        << 1234568.90 << 1200000.55;
}

void TestAccountTotals::sums() {
    QFETCH(QVector<Row>, rows);
    QFETCH(double, start);
    QFETCH(double, latest);
    const Sums sums = AccountTotals::holderSums(rows);
    QCOMPARE(sums.start, start);
    QCOMPARE(sums.latest, latest);
}

void TestAccountTotals::plainAmount_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 3500.0 << "3500";
    QTest::newRow("a tenth") << 61250.5 << "61250,5";
    QTest::newRow("öre") << 1234568.9 << "1234568,9";
    QTest::newRow("two decimals") << 0.25 << "0,25";
    QTest::newRow("rounded to the öre") << 10.004 << "10";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("minus nothing") << -0.001 << "0";
    QTest::newRow("negative") << -12.5 << "-12,5";
    QTest::newRow("large, never an exponent") << 12345678901.0 << "12345678901";
}

void TestAccountTotals::plainAmount() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(AccountTotals::plainAmount(value), text);
}

void TestAccountTotals::panelTextAndPrintedParts() {
    Sums sums;
    sums.start = 3500;
    sums.latest = 61250.5;
    QCOMPARE(AccountTotals::panelText("Anna", sums, TodayX),
             QString("Anna\n\nStartvärde\n\n3500,00  kr\n\nSenaste Totalvärde\n\n61250,50   kr\n\n"
                     "Förändring : 57750,50 kr  1650,0 %\nAvkastning per år : –"));
    QCOMPARE(AccountTotals::printedParts("Anna", sums, TodayX),
             (QStringList{"Anna", "Startvärde", "3500 kr", "Senaste Totalvärde", "61250,5 kr", "Förändring",
                          "57750,5 kr  1650,0 %", "Avkastning per år", "–"}));
    // A loss, and a gain in per cent without a start value.
    sums.latest = 3300.4;
    QCOMPARE(AccountTotals::gainText(sums), QString("-199,60 kr  -5,7 %"));
    QCOMPARE(AccountTotals::gainText(Sums{0, 10, {}, true}), QString("10,00 kr  –"));
}

void TestAccountTotals::yearlyReturnWorkedByHand_data() {
    QTest::addColumn<QVector<Row>>("rows");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");
    // Today is 10 February 2006; a year is 365.25 days. 10 February 2005 lies 365 days back
    // (0,999316 years), 10 February 2004 731 days (2,001369 years).
    auto row = [](const QString& booked, double start, const QString& latest,
                  const QString& startData = "x") {
        return Row{"123 456", 10, start, latest, "", booked, startData};
    };
    // 1000 kr worth 1100 kr after 365 days: 1,1 ^ (1 / 0,999316) - 1.
    QTest::newRow("one holding over one year")
        << QVector<Row>{row("2005-02-10", 1000, "1100")} << 0.100072 << "10,0 %";
    // 1000 kr worth 1210 kr after 731 days: 1,21 ^ (1 / 2,001369) - 1, a little under 10 %.
    QTest::newRow("one holding over two years")
        << QVector<Row>{row("2004-02-10", 1000, "1210")} << 0.099928 << "10,0 %";
    // 1000 kr in 2004 and 2000 kr in 2005, 3500 kr together today:
    // 1000 (1 + r) ^ 2,001369 + 2000 (1 + r) ^ 0,999316 = 3500. At r = 12,13 % the left side is
    // 1257,49 + 2242,44 = 3499,93, at 12,14 % it is 1257,72 + 2242,64 = 3500,36.
    QTest::newRow("two holdings started in different years")
        << QVector<Row>{row("2004-02-10", 1000, "1300"), row("2005-02-10", 2000, "2200")} << 0.121315
        << "12,1 %";
    // Bought for 1000 kr on 10 February 2004; the statement of 15 February 2005 booked 110
    // shares at 10,50, now worth 1210 kr. The money went in in 2004: 1,21 ^ (1 / 2,001369) - 1.
    // Counted from the statement's day (0,985626 years) it would be 21,3 %.
    QTest::newRow("a holding after an annual statement")
        << QVector<Row>{row("2005-02-15", 1000, "1210", "2004-02-10¶100,0000¶10¶1000¶")} << 0.099928
        << "10,0 %";
    // A whole account of 50000 kr since 10 February 2004, worth 61250,50 kr: (1,22501) ^ (1 / 2,001369) - 1.
    QTest::newRow("a whole account without fund number")
        << QVector<Row>{Row{"999 999", 50000, 1, QString("-"), "Senaste : 61250,5", "2004-02-10", "x"}}
        << 0.106725 << "10,7 %";
    // Lost: 1000 kr worth 810 kr after two years, 0,81 ^ (1 / 2,001369) - 1.
    QTest::newRow("a loss") << QVector<Row>{row("2004-02-10", 1000, "810")} << -0.099935 << "-10,0 %";
}

void TestAccountTotals::yearlyReturnWorkedByHand() {
    QFETCH(QVector<Row>, rows);
    QFETCH(double, rate);
    QFETCH(QString, text);
    const Sums sums = AccountTotals::holderSums(rows);
    const std::optional<double> found = YearlyReturn::moneyWeighted(sums.deposits, sums.latest, TodayX);
    QVERIFY(found);
    QVERIFY2(qAbs(*found - rate) < 1e-6, qPrintable(QString::number(*found, 'f', 8)));
    QCOMPARE(AccountTotals::yearlyText(sums, TodayX), text);
}

void TestAccountTotals::yearlyReturnUndefined() {
    auto text = [](const QVector<Row>& rows) {
        return AccountTotals::yearlyText(AccountTotals::holderSums(rows), TodayX);
    };
    const Row year{"123 456", 10, 1000, QString("1100"), "", "2005-02-10", "x"};
    QCOMPARE(text({year}), QString("10,0 %"));
    // Under a year of history: 364 days.
    Row young = year;
    young.bokfortDatum = "2005-02-11";
    QCOMPARE(text({young}), QString("–"));
    // A younger holding beside one of a year has a rate.
    QCOMPARE(text({year, young}), QString("10,0 %"));
    // No value today, or no holding.
    Row nothing = year;
    nothing.kursVarde = QString("-");
    QCOMPARE(text({nothing}), QString("–"));
    QCOMPARE(text({}), QString("–"));
    // A start value without a readable start day, beside a good one.
    Row undated = year;
    undated.bokfortDatum = QString("ingen dag");
    QCOMPARE(text({year, undated}), QString("–"));
    // A holding of no start value needs no day.
    undated.vardeKr = 0;
    undated.kursVarde = QString("-");
    QCOMPARE(text({year, undated}), QString("10,0 %"));
    // A start value below 0, and more put in today than is worth anything.
    QVERIFY(!YearlyReturn::moneyWeighted({{38000, -5}, {38000, 100}}, 100, TodayX));
    QVERIFY(!YearlyReturn::moneyWeighted({{38000, 100}, {TodayX, 500}}, 400, TodayX));
    // A day after today counts as today.
    QVERIFY(qAbs(*YearlyReturn::moneyWeighted({{TodayX - 731, 1000}, {TodayX + 10, 500}}, 1710, TodayX) -
                 0.099928) < 1e-6);
}

QTEST_MAIN(TestAccountTotals)
#include "tst_accounttotals.moc"
