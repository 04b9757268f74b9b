// The register's bookkeeping without a window: what storing a row adds to it, deleting a
// holding with its points and the curve selection, and booking a statement, each all or nothing.
#include "../model/fundfixture.h"
#include "document/funddocument.h"
#include "holdings/rowbookkeeping.h"
#include "holdings/sharebooking.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Runs the bookkeeping on small fund files built row by row and then reads the resulting tables
// back with SQL. Each test describes its rows, has them turned into INSERT statements and opened
// in a fresh document, attaches signal spies where announcements matter, makes the call and
// compares. The selection and share texts are checked directly, with no file. The failure tests
// plant a refusing trigger, or name a missing holding, and expect the file unchanged and no
// signal. The fixture and the document are made anew for each test, and the spies must be attached
// after opening so that they count only the tested call.
const int TodayX = 38758; // 10 February 2006
const int Booked = 38749; // 1 February 2006, the booking date of the rows below

// A holding's row: its id, range text, latest price text and start data; 10 shares at 12,5.
struct Row {
    int id;
    // A null variant becomes SQL NULL, while an empty text is stored as ''. The tables below use
    // both, so the two are not interchangeable.
    QVariant plottSkala;
    QVariant senasteKurs = QVariant();
    // Start data without a ¶ stands for a holding with no statement booked yet; one with ¶ fields
    // counts as booked and keeps its stored value on saving.
    QString startData = QStringLiteral("x");
    QString date = QStringLiteral("2006-02-01");
    int points = 0; // price points stored, from the booking day on
};

QStringList statementsOf(const QVector<Row>& rows) {
    QStringList out;
    for (const Row& r : rows) {
        // The stored value is 999 on purpose: 10 shares at 12,5 make 125, so a result of 125 shows
        // that the value was computed anew and 999 that it was left alone. The last three texts go
        // into one arg call, so a percent sign in one of them is not taken for a marker.
        out << QStringLiteral("INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, "
                              "KursKr, \"VärdeKr\", SenasteDatum, SenasteKurs, PlottSkala, StartData) "
                              "VALUES (%1, 'Fond %1', '123 456', '%2', 10, 12.5, 999, 38700, %3, %4, '%5')")
                   .arg(r.id)
                   .arg(r.date)
                   .arg(r.senasteKurs.isNull() ? "NULL" : "'" + r.senasteKurs.toString() + "'",
                        r.plottSkala.isNull() ? "NULL" : "'" + r.plottSkala.toString() + "'", r.startData);
        // Weekly points from the booking day with 0, 1, 2 as their values: three points lie on
        // 38749, 38756 and 38763, the last one already past TodayX.
        for (int k = 0; k < r.points; ++k)
            out << QStringLiteral("INSERT INTO PLOTTDATA VALUES ('123 456', %1, %2, %3)")
                       .arg(Booked + 7 * k)
                       .arg(k)
                       .arg(r.id);
    }
    return out;
}

} // namespace

// The test data tables carry whole row lists as a column, which addColumn and QFETCH can do only
// for a declared metatype. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QVector<Row>)

class TestRowBookkeeping : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void selectionWithout_data();
    void selectionWithout();
    void afterSave_data();
    void afterSave();
    void afterSaveAllOrNothing();
    void deleteHolding_data();
    void deleteHolding();
    void deleteHoldingAllOrNothing();
    void bookStatements();
    void bookingAGoneHolding();
    void sharesHeld_data();
    void sharesHeld();

private:
    // The fund file of these rows, open in the document.
    void open(const QVector<Row>& rows) {
        // The rows are in the file before the document opens it, so the document meets them as
        // existing data and not as changes.
        file = fx->makeTemplate(QStringLiteral("Prov.mdb"), statementsOf(rows));
        QVERIFY(doc->open(file));
    }
    // Reads by the file's path and not through the document, so a check sees what was stored and
    // not what the document remembers.
    QVariant value(const QString& query, const QVariantList& params = {}) {
        return fx->value(file, query, params);
    }
    QString pointsOf(int id) {
        // An aggregate without GROUP BY gives one row even when nothing matches, so a holding
        // without points reads "0 -" and one with two weekly points "2 38749".
        return value("SELECT count(*) || ' ' || ifnull(min(XCord), '-') FROM PLOTTDATA WHERE KontoId = ?",
                     {id})
            .toString();
    }
    std::unique_ptr<FundFixture> fx;
    std::unique_ptr<FundDocument> doc;
    QString file;
};

void TestRowBookkeeping::init() {
    fx = std::make_unique<FundFixture>();
    doc = std::make_unique<FundDocument>();
}

void TestRowBookkeeping::cleanup() {
    // The document goes first because it still has the fixture's file open.
    doc.reset();
    fx.reset();
}

void TestRowBookkeeping::selectionWithout_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kontoId");
    QTest::addColumn<QString>("kept");
    // Ids are padded to two characters and end in a dot, so 3 is written " 3.". Taking it out of "
    // 1. 3. 7." leaves " 1. 7."; the range is dropped and the closing slash stays, ready for
    // another range to follow.
    QTest::newRow("middle one") << " 1. 3. 7./45/-30" << 3 << " 1. 7./";
    QTest::newRow("the only one") << " 1./45/-30" << 1 << "/";
    QTest::newRow("not in it") << " 5./30/-20" << 9 << " 5./";
    QTest::newRow("empty selection") << "/15/-10" << 1 << "/";
    // Three-digit ids carry no padding, so the ids have to be told apart by their dots: removing
    // 100 must leave both 12 and 101 whole.
    QTest::newRow("ids of 100 and more") << "12.100.101./15/-10" << 100 << "12.101./";
    // A text without any slash still comes back with one.
    QTest::newRow("no range") << " 2. 4." << 4 << " 2./";
}

void TestRowBookkeeping::selectionWithout() {
    QFETCH(QString, text);
    QFETCH(int, kontoId);
    QFETCH(QString, kept);
    QCOMPARE(RowBookkeeping::selectionWithout(text, kontoId), kept);
}

void TestRowBookkeeping::afterSave_data() {
    QTest::addColumn<QVector<Row>>("rows");
    QTest::addColumn<int>("kontoId");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("plottSkala");
    QTest::addColumn<QString>("latest"); // SenasteDatum and SenasteKurs
    QTest::addColumn<QString>("points"); // count and first day
    QTest::addColumn<double>("stored");  // the stored VärdeKr

    const QString untouched = "38700 ";
    // Until a price is typed, a new holding's latest price is its start price.
    const QString startPrice = "38758 Senaste : 12,5";
    // A lone new holding is selected at once, hence " 1." in front of the default range, and gets
    // its first point on the booking day, 38749, not on today's date.
    QTest::newRow("the only holding, new") << QVector<Row>{{1, QVariant()}} << 1 << true << " 1./15/-10"
                                           << "38758 Senaste : 12,5"
                                           << "1 38749" << 125.0;
    QTest::newRow("the only holding keeps its range and latest price")
        << QVector<Row>{{1, " 1./45/-30", "Senaste : 13", "x", "2006-02-01", 2}} << 1 << false << " 1./45/-30"
        << "38700 Senaste : 13"
        << "2 38749" << 125.0;
    QTest::newRow("the only holding without a typed price gets the start price")
        << QVector<Row>{{1, " 1./45/-30", "0", "x", "2006-02-01", 2}} << 1 << false << " 1./45/-30"
        << "38758 Senaste : 12,5"
        << "2 38749" << 125.0;
    QTest::newRow("the first of two keeps its fitted range")
        << QVector<Row>{{1, " 1. 3./45/-30", "", "x", "2006-02-01", 2},
                        {3, "30/-20", "", "x", "2006-02-01", 2}}
        << 1 << false << " 1. 3./45/-30" << untouched << "2 38749" << 125.0;
    // Only the first row carries the selection. A later row gets the bare range "15/-10", without
    // any ids in front.
    QTest::newRow("a new last row gets the default range and a first point")
        << QVector<Row>{{1, " 1. 3./45/-30", "", "x", "2006-02-01", 2},
                        {3, "30/-20", "", "x", "2006-02-01", 2},
                        {8, QVariant()}}
        << 8 << true << "15/-10" << startPrice << "1 38749" << 125.0;
    // The text before the slash is the selection and must survive when only the range is missing:
    // " 1. 3./" becomes " 1. 3./15/-10".
    QTest::newRow("a first row without a range keeps the selection")
        << QVector<Row>{{1, " 1. 3./", "", "x", "2006-02-01", 2}, {3, "30/-20", "", "x", "2006-02-01", 2}}
        << 1 << false << " 1. 3./15/-10" << untouched << "2 38749" << 125.0;
    QTest::newRow("a fitted range and stored points stay")
        << QVector<Row>{{1, " 1./45/-30", "", "x", "2006-02-01", 2}, {3, "30/-20", "", "x", "2006-02-01", 3}}
        << 3 << false << "30/-20" << untouched << "3 38749" << 125.0;
    // Without a booking date there is no day to put a point on, yet the latest price is still set,
    // since its date is today's, 38758.
    QTest::newRow("no booking date, no point")
        << QVector<Row>{{1, " 1./45/-30"}, {8, QVariant(), "", "x", ""}} << 8 << true << "15/-10"
        << startPrice << "0 -" << 125.0;
    // The ¶ fields mark a booked holding, so the stored 999 stays and is not replaced by 10 x 12,5
    // = 125.
    QTest::newRow("a booked holding keeps its start value")
        << QVector<Row>{{1, " 1./45/-30"}, {3, "30/-20", "", "2005-03-01¶10¶100¶999¶5¶", "2006-02-01", 1}}
        << 3 << false << "30/-20" << untouched << "1 38749" << 999.0;
}

void TestRowBookkeeping::afterSave() {
    QFETCH(QVector<Row>, rows);
    QFETCH(int, kontoId);
    QFETCH(bool, isNew);
    QFETCH(QString, plottSkala);
    QFETCH(QString, latest);
    QFETCH(QString, points);
    QFETCH(double, stored);
    open(rows);
    // Has to be read before the save, which may add the very point that pointAdded is checked
    // against.
    const bool hadPoints = pointsOf(kontoId) != "0 -";
    QSignalSpy holdings(doc.get(), &FundDocument::holdingsChanged);
    QSignalSpy pointsSpy(doc.get(), &FundDocument::pointsChanged);

    RowBookkeeping::Saved saved;
    QVERIFY(RowBookkeeping::afterSave(*doc, kontoId, isNew, TodayX, &saved));
    QCOMPARE(value("SELECT PlottSkala FROM FONDDATA WHERE KontoId = ?", {kontoId}).toString(), plottSkala);
    QCOMPARE(value("SELECT SenasteDatum || ' ' || ifnull(SenasteKurs, '') FROM FONDDATA WHERE KontoId = ?",
                   {kontoId})
                 .toString(),
             latest);
    QCOMPARE(pointsOf(kontoId), points);
    QCOMPARE(value("SELECT \"VärdeKr\" FROM FONDDATA WHERE KontoId = ?", {kontoId}).toDouble(), stored);
    // The test rows are listed by rising id, so the last one listed is also the one with the
    // highest id.
    QCOMPARE(saved.lastKontoId, rows.last().id);
    QCOMPARE(saved.onlyHolding, rows.size() == 1);
    QCOMPARE(saved.pointAdded, !hadPoints && points != "0 -");
    // One announcement for the whole save, however many columns it wrote; the points are announced
    // only if one was added.
    QCOMPARE(holdings.count(), 1);
    QCOMPARE(pointsSpy.count(), saved.pointAdded ? 1 : 0);
}

void TestRowBookkeeping::afterSaveAllOrNothing() {
    open({{1, " 1./45/-30", "", "x", "2006-02-01", 2}, {8, QVariant()}});
    // The trigger is planted after the file is filled, as it would refuse the stored points of
    // holding 1 too. Holding 8 has no points, so its save must try to insert one and fails there.
    QVERIFY(fx->exec(
        file, "CREATE TRIGGER refuse BEFORE INSERT ON PLOTTDATA BEGIN SELECT RAISE(ABORT, 'no'); END"));
    QSignalSpy holdings(doc.get(), &FundDocument::holdingsChanged);
    RowBookkeeping::Saved saved;
    QSqlError error;
    QVERIFY(!RowBookkeeping::afterSave(*doc, 8, true, TodayX, &saved, &error));
    QVERIFY(error.isValid());
    // The range and the start value written before the point are undone with it.
    QCOMPARE(
        value("SELECT ifnull(PlottSkala, '<null>') || ' ' || \"VärdeKr\" FROM FONDDATA WHERE KontoId = 8")
            .toString(),
        QString("<null> 999.0"));
    // The last id is filled in even though the save failed.
    QCOMPARE(saved.lastKontoId, 8);
    QCOMPARE(holdings.count(), 0);
}

void TestRowBookkeeping::deleteHolding_data() {
    QTest::addColumn<int>("kontoId");
    QTest::addColumn<QString>("first"); // the first row's id and text afterwards
    // The selection lives in the first row, so deleting that row must move it. Without 1, " 1. 3.
    // 7." becomes " 3. 7." and goes to holding 3, which keeps its own range 30/-20. The first
    // space in the expected text separates the id, the second is the padding.
    QTest::newRow("the first row hands the selection on") << 1 << "3  3. 7./30/-20";
    QTest::newRow("the second row leaves the selection") << 3 << "1  1. 7./45/-30";
    QTest::newRow("the last row") << 7 << "1  1. 3./45/-30";
}

void TestRowBookkeeping::deleteHolding() {
    QFETCH(int, kontoId);
    QFETCH(QString, first);
    open({{1, " 1. 3. 7./45/-30", "", "x", "2006-02-01", 2},
          {3, "30/-20", "", "x", "2006-02-01", 2},
          {7, "60/-40", "", "x", "2006-02-01", 2}});
    QSignalSpy holdings(doc.get(), &FundDocument::holdingsChanged);
    QSignalSpy points(doc.get(), &FundDocument::pointsChanged);
    QVERIFY(RowBookkeeping::deleteHolding(*doc, kontoId));
    QCOMPARE(value("SELECT count(*) FROM FONDDATA WHERE KontoId = ?", {kontoId}).toInt(), 0);
    QCOMPARE(pointsOf(kontoId), QString("0 -"));
    // Three holdings with two points each make six; only the deleted holding's two may go.
    QCOMPARE(value("SELECT count(*) FROM PLOTTDATA").toInt(), 4);
    QCOMPARE(value("SELECT KontoId || ' ' || PlottSkala FROM FONDDATA ORDER BY KontoId LIMIT 1").toString(),
             first);
    QCOMPARE(holdings.count(), 1);
    QCOMPARE(points.count(), 1);
    QCOMPARE(points.at(0).at(0).toInt(), kontoId);
}

void TestRowBookkeeping::deleteHoldingAllOrNothing() {
    open({{1, " 1. 3./45/-30", "", "x", "2006-02-01", 2}, {3, "30/-20", "", "x", "2006-02-01", 2}});
    // A row trigger fires only for rows that are really deleted, so holding 1 needs stored points
    // for the deletion to fail.
    QVERIFY(fx->exec(
        file, "CREATE TRIGGER refuse BEFORE DELETE ON PLOTTDATA BEGIN SELECT RAISE(ABORT, 'no'); END"));
    QSignalSpy holdings(doc.get(), &FundDocument::holdingsChanged);
    QSqlError error;
    QVERIFY(!RowBookkeeping::deleteHolding(*doc, 1, &error));
    QVERIFY(error.isValid());
    // Both rows are compared whole: holding 1 must be back and the selection must not have moved
    // to holding 3.
    QCOMPARE(value("SELECT group_concat(KontoId || ' ' || PlottSkala, '|') FROM FONDDATA").toString(),
             QString("1  1. 3./45/-30|3 30/-20"));
    QCOMPARE(value("SELECT count(*) FROM PLOTTDATA").toInt(), 4);
    QCOMPARE(holdings.count(), 0);
}

void TestRowBookkeeping::bookStatements() {
    open({{1, " 1./45/-30"}, {3, "30/-20"}});
    QSignalSpy holdings(doc.get(), &FundDocument::holdingsChanged);
    QVERIFY(ShareBooking::book(*doc, 3, {"2007-01-31", 123.5, 90, 7}));
    // Joining with || gives NULL as soon as one column is NULL, so a column left unfilled makes
    // the whole comparison fail.
    const QString row =
        "SELECT StartData || '|' || \"BokförtDatum\" || '|' || Fondandelar || '|' || KursKr || '|' || "
        "\"Andel%\" || '|' || \"VärdeKr\" FROM FONDDATA WHERE KontoId = 3";
    // The first statement keeps the initial start data (value rounded), the stored value stays.
    QCOMPARE(value(row).toString(), QString("2006-02-01¶10¶12,5¶125¶|2007-01-31|123.5|90.0|7|999.0"));
    // The second statement replaces the current figures but not the start data. Those must still
    // describe the first purchase, not the statement of 2007.
    QVERIFY(ShareBooking::book(*doc, 3, {"2008-01-31", 130, 95.25, 8}));
    QCOMPARE(value(row).toString(), QString("2006-02-01¶10¶12,5¶125¶|2008-01-31|130.0|95.25|8|999.0"));
    QCOMPARE(value("SELECT StartData FROM FONDDATA WHERE KontoId = 1").toString(), QString("x"));
    QCOMPARE(holdings.count(), 2);
}

void TestRowBookkeeping::bookingAGoneHolding() {
    open({{1, " 1./45/-30"}});
    QSignalSpy holdings(doc.get(), &FundDocument::holdingsChanged);
    QSqlError error;
    // Booking on an id that is not in the file has to fail with a valid error, not pass as a
    // change to no rows.
    QVERIFY(!ShareBooking::book(*doc, 5, {"2007-01-31", 1, 1, 1}, &error));
    QVERIFY(error.isValid());
    QCOMPARE(value("SELECT StartData || ' ' || \"BokförtDatum\" FROM FONDDATA").toString(),
             QString("x 2006-02-01"));
    QCOMPARE(holdings.count(), 0);
}

void TestRowBookkeeping::sharesHeld_data() {
    QTest::addColumn<QString>("newShares");
    QTest::addColumn<QString>("startShares");
    QTest::addColumn<QString>("held");
    QTest::newRow("no statement booked") << ""
                                         << "10,0000"
                                         << "10,0000";
    QTest::newRow("a statement booked") << "123,5000"
                                        << "10,0000"
                                        << "123,5000";
    // A field of blanks counts as empty, so the start shares apply. The chosen text is handed back
    // as it was written, with its four decimals.
    QTest::newRow("blanks are no statement") << "  "
                                             << "10,0000"
                                             << "10,0000";
    QTest::newRow("neither") << ""
                             << ""
                             << "";
}

void TestRowBookkeeping::sharesHeld() {
    QFETCH(QString, newShares);
    QFETCH(QString, startShares);
    QFETCH(QString, held);
    QCOMPARE(ShareBooking::sharesHeld(newShares, startShares), held);
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestRowBookkeeping)
#include "tst_rowbookkeeping.moc"
