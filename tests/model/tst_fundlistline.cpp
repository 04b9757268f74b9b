// The fund-list line and the curve selection built from it carry the holding's whole id.
#include "model/fundlistline.h"

#include <QTest>

class TestFundListLine : public QObject {
    Q_OBJECT
private slots:
    void lineAndIdRoundTrip_data();
    void lineAndIdRoundTrip();
    void idOfForeignLines_data();
    void idOfForeignLines();
    void withId_data();
    void withId();
};

// Ids below 10 are padded with a blank to two characters, and from 100 on the line simply grows.
// The rows lie on both sides of each change of length, where reading a fixed number of characters
// would cut the id: "100." would become 10.
void TestFundListLine::lineAndIdRoundTrip_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("line");
    QTest::newRow("1") << 1 << " 1. Alfa";
    QTest::newRow("9") << 9 << " 9. Alfa";
    QTest::newRow("10") << 10 << "10. Alfa";
    QTest::newRow("99") << 99 << "99. Alfa";
    QTest::newRow("100") << 100 << "100. Alfa";
    QTest::newRow("101") << 101 << "101. Alfa";
    QTest::newRow("1000") << 1000 << "1000. Alfa";
}

void TestFundListLine::lineAndIdRoundTrip() {
    QFETCH(int, id);
    QFETCH(QString, line);
    QCOMPARE(FundListLine::text(id, "Alfa"), line);
    QCOMPARE(FundListLine::idOf(line), std::optional<int>(id));
    // A fund name with full stops and digits of its own does not change the id.
    QCOMPARE(FundListLine::idOf(FundListLine::text(id, "7. Fond 2.0")), std::optional<int>(id));
}

void TestFundListLine::idOfForeignLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("id"); // -1: none
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("no full stop") << "Alfa" << -1;
    QTest::newRow("full stop first") << ". Alfa" << -1;
    QTest::newRow("letters before the stop") << "ab. Alfa" << -1;
    // One blank more than the padding gives is still accepted.
    QTest::newRow("blanks before a short id") << "  7. Alfa" << 7;
}

void TestFundListLine::idOfForeignLines() {
    QFETCH(QString, line);
    QFETCH(int, id);
    // The cast gives both branches a common type, as std::nullopt and a plain int have none.
    QCOMPARE(FundListLine::idOf(line), id < 0 ? std::nullopt : std::optional<int>(id));
}

// A selection is a run of ids, each padded to two characters and closed by a full stop. An id
// already present leaves it unchanged.
void TestFundListLine::withId_data() {
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("result");
    QTest::newRow("to an empty selection") << "" << 1 << " 1.";
    QTest::newRow("after one") << " 1." << 9 << " 1. 9.";
    QTest::newRow("already there") << " 1. 9." << 9 << " 1. 9.";
    // The text "10." does occur inside "110.", so a plain search would wrongly report 10 as
    // chosen. A match has to begin where an id begins.
    QTest::newRow("10 is not in 110") << "110." << 10 << "110.10.";
    QTest::newRow("1 is not in 101") << "101." << 1 << "101. 1.";
    QTest::newRow("100 is not in 1000") << "1000." << 100 << "1000.100.";
    QTest::newRow("100 already there") << " 7.100." << 100 << " 7.100.";
    QTest::newRow("1000 after 99") << "99." << 1000 << "99.1000.";
}

void TestFundListLine::withId() {
    QFETCH(QString, selection);
    QFETCH(int, id);
    QFETCH(QString, result);
    QCOMPARE(FundListLine::withId(selection, id), result);
}

QTEST_MAIN(TestFundListLine)
#include "tst_fundlistline.moc"
