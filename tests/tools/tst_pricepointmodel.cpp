// The price point model read page by page in every order the grid can ask for its rows, and
// written to on a page far down.
#include "document/funddocument.h"
#include "tools/pricepointmodel.h"
#include "windowfixture.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

namespace {

// Nine holdings of 80 to 160 points (over eight pages in all), stored out of day order, with
// two points on one day, and the rows an outside file may hold: no holding, no day.
QStringList manyPoints() {
    QStringList sql = {"INSERT INTO FONDDATA (KontoId, Fond, FondNr, PlottSkala) VALUES (1, 'A', '111 111', "
                       "' 1./15/-10')"};
    QRandomGenerator random(17);
    for (int id = 9; id >= 1; --id) {
        QStringList values;
        const int n = 80 + 10 * id;
        for (int k = 0; k < n; ++k)
            values
                << QStringLiteral("('111 111', %1, %2, %3)").arg(38000 + random.bounded(5000)).arg(k).arg(id);
        sql << "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES " + values.join(", ");
    }
    sql << "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('111 111', 38500, 1, 5), "
           "('111 111', 38500, 2, 5), ('x', 38000, 0, NULL), ('y', NULL, 0, 4)";
    return sql;
}

QString rowText(const QAbstractItemModel& m, int row) {
    QStringList cells;
    for (int c = 0; c <= PricePointModel::RowIdColumn; ++c)
        cells << m.index(row, c).data().toString();
    return cells.join('|');
}

} // namespace

class TestPricePointModel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyRowOnceInOrder_data();
    void everyRowOnceInOrder();
    void editOnAFarPageIsStored();

private:
    std::unique_ptr<WindowFixture> f;
    QString path;
    QStringList stored; // every row as the file orders it
};

void TestPricePointModel::init() {
    f = std::make_unique<WindowFixture>(QDate(2006, 2, 10));
    path = f->makeFundFile(QStringLiteral("Punkter.mdb"), manyPoints());
    stored.clear();
    QSqlQuery q(f->sql(path));
    QVERIFY(
        q.exec("SELECT FondNr, XCord, YCord, KontoId, rowid FROM PLOTTDATA ORDER BY KontoId, XCord, rowid"));
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c <= PricePointModel::RowIdColumn; ++c)
            cells << q.value(c).toString();
        stored << cells.join('|');
    }
    QVERIFY(stored.size() > 8 * PricePointModel::PageRows);
}

void TestPricePointModel::cleanup() {
    f.reset();
}

void TestPricePointModel::everyRowOnceInOrder_data() {
    QTest::addColumn<QString>("order");
    QTest::newRow("down from the first") << "down";
    QTest::newRow("up from the last") << "up";
    QTest::newRow("jumps here and there") << "jumps";
}

void TestPricePointModel::everyRowOnceInOrder() {
    QFETCH(QString, order);
    FundDocument doc;
    QVERIFY(doc.open(path));
    PricePointModel model(doc);
    QVERIFY(model.select());
    QCOMPARE(model.rowCount(), int(stored.size()));
    QVector<int> rows(stored.size());
    std::iota(rows.begin(), rows.end(), 0);
    if (order == "up") std::reverse(rows.begin(), rows.end());
    if (order == "jumps") std::shuffle(rows.begin(), rows.end(), std::mt19937(4711));
    for (int row : rows)
        QCOMPARE(rowText(model, row), stored[row]);
}

void TestPricePointModel::editOnAFarPageIsStored() {
    FundDocument doc;
    QVERIFY(doc.open(path));
    PricePointModel model(doc);
    QVERIFY(model.select());
    const int row = model.rowCount() - 3;
    const QVariant rowid = model.index(row, PricePointModel::RowIdColumn).data();
    QSignalSpy written(&model, &PricePointModel::rowWritten);
    QSignalSpy announced(&doc, &FundDocument::pointsChanged);
    QVERIFY(model.setData(model.index(row, 2), QStringLiteral(" -17 ")));
    QVERIFY(model.isDirty());
    QVERIFY(model.submit());
    QCOMPARE(written.size(), 1);
    QCOMPARE(f->sqlValue(path, "SELECT YCord FROM PLOTTDATA WHERE rowid = ?", {rowid}).toInt(), -17);
    QCOMPARE(model.index(row, 2).data().toInt(), -17);
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.takeFirst().first().toInt(), 9);
    // A day that the holding has a point on already is refused, and nothing is stored.
    QSignalSpy refused(&model, &PricePointModel::refused);
    const QVariant taken = model.index(row - 1, 1).data();
    QVERIFY(!model.setData(model.index(row, 1), taken));
    QCOMPARE(refused.size(), 1);
    QVERIFY(!model.isDirty());
    // A point moved to another holding changes the points of both.
    QVERIFY(model.setData(model.index(row, 1), 37000));
    QVERIFY(model.setData(model.index(row, 3), 1));
    QVERIFY(model.submit());
    QCOMPARE(f->sqlValue(path, "SELECT KontoId || ' ' || XCord FROM PLOTTDATA WHERE rowid = ?", {rowid})
                 .toString(),
             QString("1 37000"));
    QCOMPARE(announced.size(), 2);
    QCOMPARE(announced[0].first().toInt(), 9);
    QCOMPARE(announced[1].first().toInt(), 1);
}

QTEST_MAIN(TestPricePointModel)
#include "tst_pricepointmodel.moc"
