// The holder list and the sums per account holder, read straight from a fund file.
#include "../model/fundfixture.h"
#include "report/accounttotals.h"

#include <QTest>

using AccountTotals::Row;
using AccountTotals::Sums;
Q_DECLARE_METATYPE(QVector<Row>)

namespace {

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
};

void TestAccountTotals::holdersOnceInTheOrderOfTheirFirstHolding() {
    FundFixture fx;
    const QString file = fx.makeTemplate(
        "namn.mdb", {holding(5, "'Bo'"), holding(1, "' Anna '"), holding(2, "'Anna'"), holding(3, "'anna'"),
                     holding(4, "NULL"), holding(6, "''"), holding(7, "'\tBo Tarka' || char(160)"),
                     holding(8, "char(160) || 'Bo'"), holding(9, "'   '")});
    QSqlError error;
    // By KontoId, not by row order; a non-breaking space counts as a blank; case counts.
    QCOMPARE(AccountTotals::holders(fx.sql(file), &error), (QStringList{"Anna", "anna", "Bo", "Bo Tarka"}));
    QVERIFY(!error.isValid());
}

void TestAccountTotals::readFindsTheHolderWhateverBlanksSurroundTheName() {
    FundFixture fx;
    const QString file = fx.makeTemplate(
        "las.mdb", {holding(1, "'Anna'", "111 111", "100"), holding(2, "'Bo'", "222 222", "200"),
                    holding(3, "char(160) || 'Anna' || char(9)", "333 333", "300"), holding(4, "'anna'")});
    QVector<Row> rows;
    QVERIFY(AccountTotals::read(fx.sql(file), QStringLiteral("Anna\u00a0"), &rows));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].fondNr, QString("111 111"));
    QCOMPARE(rows[1].fondNr, QString("333 333"));
    QCOMPARE(rows[1].vardeKr.toDouble(), 300.0);
    QCOMPARE(rows[1].kursVarde.toString(), QString("110"));
    QCOMPARE(rows[1].senasteKurs, QString("Senaste : 11,00"));
    QVERIFY(AccountTotals::read(fx.sql(file), QStringLiteral("Ingen"), &rows));
    QVERIFY(rows.isEmpty());
}

void TestAccountTotals::unreadableFileIsAnError() {
    FundFixture fx;
    const QString file = fx.makeTemplate("trasig.mdb", {"DROP VIEW FR_FONDDATA", "DROP TABLE FONDDATA"});
    QSqlError error;
    QVERIFY(AccountTotals::holders(fx.sql(file), &error).isEmpty());
    QVERIFY(error.isValid());
    QVector<Row> rows{Row{}};
    error = QSqlError();
    QVERIFY(!AccountTotals::read(fx.sql(file), "Anna", &rows, &error));
    QVERIFY(rows.isEmpty());
    QVERIFY(error.isValid());
}

void TestAccountTotals::sums_data() {
    QTest::addColumn<QVector<Row>>("rows");
    QTest::addColumn<double>("panelStart");
    QTest::addColumn<double>("panelLatest");
    QTest::addColumn<double>("printedStart");
    QTest::addColumn<double>("printedLatest");
    const Row a{"123 456", 10, 1000, QString("1100"), "Senaste : 11,00"};
    const Row b{"222 333", 25, QString("2500 kr"), 2400.5, "Senaste : 24,00"};
    QTest::newRow("none") << QVector<Row>{} << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("numbers and texts with a leading number")
        << QVector<Row>{a, b} << 3500.0 << 3500.5 << 3500.0 << 3500.5;
    QTest::newRow("'-' and empty add nothing")
        << QVector<Row>{a, Row{"1", 1, QString("-"), QString(), ""}} << 1000.0 << 1100.0 << 1000.0 << 1100.0;
    const Row account{"999 999", 50000, 1, QString("-"), "Senaste : 61250,5"};
    QTest::newRow("a first row 999 999 is the whole account")
        << QVector<Row>{account, a} << 50000.0 << 61250.5 << 1001.0 << 1100.0;
    QTest::newRow("999 999 without ':' has no latest price")
        << QVector<Row>{Row{"999 999", 50000, 0, QVariant(), "61250,5"}} << 50000.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("999 999 further down is an ordinary row")
        << QVector<Row>{a, account} << 1001.0 << 1100.0 << 1001.0 << 1100.0;
    QTest::newRow("öre above 100 000 kr in double precision")
        << QVector<Row>{Row{"1", 0, 1234567.89, QString("1000000.35"), ""},
                        Row{"2", 0, 1.01, QString("200000.2 kr"), ""}}
        << 1234568.90 << 1200000.55 << 1234568.90 << 1200000.55;
}

void TestAccountTotals::sums() {
    QFETCH(QVector<Row>, rows);
    QFETCH(double, panelStart);
    QFETCH(double, panelLatest);
    QFETCH(double, printedStart);
    QFETCH(double, printedLatest);
    const Sums panel = AccountTotals::panelSums(rows);
    const Sums printed = AccountTotals::printedSums(rows);
    QCOMPARE(panel.start, panelStart);
    QCOMPARE(panel.latest, panelLatest);
    QCOMPARE(printed.start, printedStart);
    QCOMPARE(printed.latest, printedLatest);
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
    const Sums sums{3500, 61250.5};
    QCOMPARE(AccountTotals::panelText("Anna", sums),
             QString("Anna\n\nStartvärde\n\n3500,00  kr\n\nSenaste Totalvärde\n\n61250,50   kr"));
    QCOMPARE(AccountTotals::printedParts("Anna", sums),
             (QStringList{"Anna", "Startvärde", "3500 kr", "Senaste Totalvärde", "61250,5 kr"}));
}

QTEST_MAIN(TestAccountTotals)
#include "tst_accounttotals.moc"
