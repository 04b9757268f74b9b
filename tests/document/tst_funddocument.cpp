// The fund file in use: opening another one or refusing it, the leave guards, and changes
// that reach the disk together and are announced once.
#include "../model/fundfixture.h"
#include "document/funddocument.h"
#include "model/recordset.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <unistd.h>

namespace {

// Gives INSERT statements for ids 1 to count, to be run when a template file is made. The id
// replaces both places of %1 first, then the fund name goes into %2, so holdings("A", 3) names its
// rows "A 1", "A 2" and "A 3". The rows differ in id and name alone, and a count of 0 gives an
// empty list.
QStringList holdings(const QString& fund, int count) {
    QStringList out;
    for (int id = 1; id <= count; ++id)
        out << QStringLiteral("INSERT INTO FONDDATA (KontoId, Fond, FondNr, KursKr, PlottSkala) VALUES "
                              "(%1, '%2 %1', '123 456', 100, '30/-20')")
                   .arg(id)
                   .arg(fund);
    return out;
}

// What a fund document announces, counted.
struct Announcements {
    // Counting starts when the object is made. A test that makes it after its first open()
    // therefore leaves that opening out of the counts, and one that makes it before open() counts
    // it.
    explicit Announcements(FundDocument& doc)
        : opened(&doc, &FundDocument::fileOpened), holdings(&doc, &FundDocument::holdingsChanged),
          points(&doc, &FundDocument::pointsChanged) {}
    QSignalSpy opened, holdings, points;
    // selectionChanged is not part of this sum, so a total of 0 says nothing about that signal;
    // the selection test listens to it with a spy of its own.
    int total() const { return int(opened.count() + holdings.count() + points.count()); }
};

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each row of a
// function with a _data partner. A row therefore never sees what the row before it wrote. The
// documents are locals of the tests, so they are gone before cleanup() takes the fixture away.
class TestFundDocument : public QObject {
    Q_OBJECT

    std::unique_ptr<FundFixture> fx;
    // Paths of the two files that init() makes anew. The first has three holdings and the second
    // two, so the record count alone tells which one a document is reading.
    QString a, b;
    // The points of holding 1 on a day, read by another connection: what reached the disk.
    int pointsOnDisk(const QString& file, int day) {
        // Holding 1 is fixed in the query. When holdings 1 and 2 both have a point on day 38700,
        // as in committedChangeIsAnnouncedOnce, the answer is still 1.
        return fx->value(file, "SELECT count(*) FROM PLOTTDATA WHERE KontoId = 1 AND XCord = ?", {day})
            .toInt();
    }

private slots:
    void init();
    void cleanup() { fx.reset(); }

    void openReadsTheFileAndStartsAfresh();
    void refusedFileKeepsTheFileInUse_data();
    void refusedFileKeepsTheFileInUse();
    void leaveGuardSayingNoKeepsTheFile();
    void dayPointOutsideAChangeIsAnnouncedAtOnce();
    void committedChangeIsAnnouncedOnce();
    void holdingsAnnouncedAreNamed_data();
    void holdingsAnnouncedAreNamed();
    void selectionAndRangesAreStoredAndAnnounced();
    void rolledBackChangeAnnouncesAndWritesNothing();
    void nestedChangesCommitWithTheOutermost();
    void innerRollbackUndoesTheWholeChange();
    void outerRollbackUndoesAnInnerCommit();
    void runUndoPutsBackExactlyWhatWasThere();
    void pricesLetGoOfTheFileWithItsConnection();
    void runNoRoadMayStoreIsRefusedWhole_data();
    void runNoRoadMayStoreIsRefusedWhole();
};

void TestFundDocument::init() {
    fx = std::make_unique<FundFixture>();
    // The letter ends up in the fund names, so "A 1" or "B 1" in the current record shows which
    // file it came from.
    a = fx->makeTemplate("a.mdb", holdings("A", 3));
    b = fx->makeTemplate("b.mdb", holdings("B", 2));
}

// Gives the document a curve list and a chosen holding in the first file, then opens the second
// and checks that neither has come along.
void TestFundDocument::openReadsTheFileAndStartsAfresh() {
    FundDocument doc;
    // Made before the first open() on purpose: the openings themselves are what is counted here,
    // one for each file.
    Announcements said(doc);
    QVERIFY(!doc.isOpen());
    QCOMPARE(doc.path(), QString());
    QVERIFY(doc.open(a));
    QCOMPARE(said.opened.count(), 1);
    QCOMPARE(doc.basData()->recordCount(), 3);
    // The list carries a leading 0 before the holding ids. Holding 3 exists in the first file but
    // not in the second, so a list carried over would name a holding that is not there.
    doc.setCurveIds({0, 1, 3});
    Chosen three;
    three.id = 3;
    doc.choose(three);

    QVERIFY(doc.open(b));
    QCOMPARE(said.opened.count(), 2);
    QCOMPARE(doc.path(), b);
    QCOMPARE(doc.basData()->recordCount(), 2);
    QCOMPARE(doc.basData()->value("Fond").toString(), QString("B 1"));
    // Starting afresh means the leading 0 alone, not an empty list; code that skips the first
    // entry can rely on it being there.
    QCOMPARE(doc.curveIds(), QVector<int>{0});
    QCOMPARE(doc.chosenId(), 0);
}

void TestFundDocument::refusedFileKeepsTheFileInUse_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("text") << "text";
    // A database that can be opened as such but lacks the tables, so the refusal has to come from
    // looking at the contents and not from a failed connection.
    QTest::newRow("database without fund tables") << "sqlite";
}

void TestFundDocument::refusedFileKeepsTheFileInUse() {
    QFETCH(QString, kind);
    // For the "missing" row neither branch below runs, so the path stays without a file.
    const QString bad = fx->path("bad.mdb");
    if (kind == "text") {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Datum;Kurs\n");
    } else if (kind == "sqlite") {
        QVERIFY(fx->exec(bad, "CREATE TABLE Annat (a INTEGER)"));
    }
    FundDocument doc;
    QVERIFY(doc.open(a));
    // State that a refused open must leave alone. The record is moved to the last one, "A 3", so
    // that finding "A 1" afterwards proves that the records were read again and did not just stay
    // where they were.
    doc.setCurveIds({0, 2});
    doc.basData()->moveLast();
    Announcements said(doc);

    QString why;
    // A refused file gives both false and a reason. A leave guard that says no also gives false,
    // but with an empty reason, so a caller can tell the two apart by the text.
    QVERIFY(!doc.open(bad, &why));
    QVERIFY(!why.isEmpty());
    QCOMPARE(said.total(), 0);
    QCOMPARE(doc.path(), a);
    QCOMPARE(doc.basData()->recordCount(), 3);
    QCOMPARE(doc.basData()->value("Fond").toString(), QString("A 1")); // read again from the top
    QCOMPARE(doc.curveIds(), (QVector<int>{0, 2}));
    // SQLite by default creates a database that is missing when it is opened, so a refused open
    // could otherwise leave an empty file behind.
    if (kind == "missing") QVERIFY(!QFile::exists(bad)); // nothing made in its place
    // The file in use still takes a point.
    QVERIFY(doc.storeDayPoint(1, "123 456", 38700, 5));
    QCOMPARE(pointsOnDisk(a, 38700), 1);
}

void TestFundDocument::leaveGuardSayingNoKeepsTheFile() {
    FundDocument doc;
    int asked = 0;
    bool agree = false;
    // Both locals are captured by reference, which lets the test change the answer between two
    // calls of open() without adding a second guard.
    doc.addLeaveGuard([&] {
        ++asked;
        return agree;
    });
    QVERIFY(doc.open(a));
    QCOMPARE(asked, 0); // no file to leave yet
    Announcements said(doc);

    // The text is filled beforehand so that the check below can tell a reason that was cleared
    // from one that was never touched.
    QString why = "old";
    QVERIFY(!doc.open(b, &why));
    QCOMPARE(asked, 1);
    QCOMPARE(why, QString()); // the guard has said what it had to
    QCOMPARE(doc.path(), a);
    QCOMPARE(doc.basData()->recordCount(), 3);
    QCOMPARE(said.total(), 0);

    agree = true;
    // The guard is asked again at the next attempt; the earlier no is not remembered. The one
    // opening counted is that of the second file, as the spies were made after the first was open.
    QVERIFY(doc.open(b));
    QCOMPARE(asked, 2);
    QCOMPARE(doc.path(), b);
    QCOMPARE(said.opened.count(), 1);
}

// Without a Change around it, a stored point is committed and announced within the call itself.
// Two calls give two announcements even though they concern the same holding and day.
void TestFundDocument::dayPointOutsideAChangeIsAnnouncedAtOnce() {
    FundDocument doc;
    QVERIFY(doc.open(a));
    Announcements said(doc);
    QVERIFY(doc.storeDayPoint(1, "123 456", 38700, 5));
    QVERIFY(doc.storeDayPoint(1, "123 456", 38700, 7)); // the day's point replaced
    QCOMPARE(said.points.count(), 2);
    // The spy keeps one argument list for each emission: the first index picks the emission and
    // the second its argument, here the id of the holding whose points changed.
    QCOMPARE(said.points.at(0).at(0).toInt(), 1);
    QCOMPARE(pointsOnDisk(a, 38700), 1);
    // One row is left for the day and it has the later level: 5 was stored first and 7 took its
    // place.
    QCOMPARE(fx->value(a, "SELECT YCord FROM PLOTTDATA WHERE KontoId = 1").toInt(), 7);
}

void TestFundDocument::committedChangeIsAnnouncedOnce() {
    FundDocument doc;
    QVERIFY(doc.open(a));
    Announcements said(doc);
    {
        // The scope matters: a Change left without commit() is rolled back when it is destroyed,
        // so commit() has to be called before the closing brace.
        FundDocument::Change change(doc);
        QVERIFY(change.isTogether());
        QVERIFY(doc.storeDayPoint(1, "123 456", 38700, 5));
        QVERIFY(doc.storeDayPoint(1, "123 456", 38701, 6));
        // Announcements are gathered by holding, not by point. The three points belong to holdings
        // 1, 1 and 2, which gives two pointsChanged signals after the commit, first for 1 and then
        // for 2.
        QVERIFY(doc.storeDayPoint(2, "123 456", 38700, 1));
        doc.announceHoldingsChanged();
        doc.announceHoldingsChanged();
        // Inside the change the document stays silent, so listeners do not act on something that
        // may still be rolled back.
        QCOMPARE(said.total(), 0);
        QCOMPARE(pointsOnDisk(a, 38700), 0); // not on the disk before the commit
        QVERIFY(change.commit());
    }
    QCOMPARE(said.holdings.count(), 1);
    QCOMPARE(said.points.count(), 2);
    QCOMPARE(said.points.at(0).at(0).toInt(), 1);
    QCOMPARE(said.points.at(1).at(0).toInt(), 2);
    QCOMPARE(pointsOnDisk(a, 38700), 1);
    QCOMPARE(pointsOnDisk(a, 38701), 1);
}

// The ids come out in the order they were first announced, without repeats: 3, 1, 3 becomes 3, 1.
// A 0 makes the list empty whether it comes before or after a named holding, and a listener must
// read an empty list as any holding, not as none.
void TestFundDocument::holdingsAnnouncedAreNamed_data() {
    QTest::addColumn<QVector<int>>("announced"); // 0: any holding
    QTest::addColumn<QVector<int>>("named");
    QTest::newRow("one") << QVector<int>{2} << QVector<int>{2};
    QTest::newRow("two, one twice") << QVector<int>{3, 1, 3} << QVector<int>{3, 1};
    QTest::newRow("any, then one") << QVector<int>{0, 2} << QVector<int>{};
    QTest::newRow("one, then any") << QVector<int>{2, 0} << QVector<int>{};
}

void TestFundDocument::holdingsAnnouncedAreNamed() {
    QFETCH(QVector<int>, announced);
    QFETCH(QVector<int>, named);
    FundDocument doc;
    QVERIFY(doc.open(a));
    Announcements said(doc);
    {
        FundDocument::Change change(doc);
        for (int id : announced)
            doc.announceHoldingsChanged(id);
        QVERIFY(change.commit());
    }
    // However many ids were announced there is one signal, and its single argument is the whole
    // list.
    QCOMPARE(said.holdings.count(), 1);
    QCOMPARE(said.holdings.at(0).at(0).value<QVector<int>>(), named);
}

void TestFundDocument::selectionAndRangesAreStoredAndAnnounced() {
    FundDocument doc;
    QVERIFY(doc.open(a));
    // The fixture writes these rows past the open document, so the calls below work on values that
    // the document did not store itself.
    QVERIFY(fx->exec(a, "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES "
                        "('123 456', 38700, 37, 2), ('123 456', 38701, -12, 2)"));
    // PlottSkala holds the selection before the first slash, each id as a space, the number and a
    // full stop, and then the top and the bottom of the scale. Here holding 2 is selected and the
    // scale runs from 30 to -20.
    QVERIFY(fx->exec(a, "UPDATE FONDDATA SET PlottSkala = ' 2./30/-20' WHERE KontoId = 1"));
    Announcements said(doc);
    QSignalSpy selection(&doc, &FundDocument::selectionChanged);

    // The selection goes in front of the first holding's scale, which it keeps.
    QVERIFY(doc.storeSelection({3, 1}, {45, -30}));
    QCOMPARE(doc.curveIds(), (QVector<int>{0, 3, 1}));
    QCOMPARE(selection.count(), 1);
    QCOMPARE(said.holdings.count(), 1);
    // Holding 3 is selected too, but the row that changed is that of holding 1, and the
    // announcement names that one alone.
    QCOMPARE(said.holdings.at(0).at(0).value<QVector<int>>(), QVector<int>{1});
    QCOMPARE(fx->value(a, "SELECT PlottSkala FROM FONDDATA WHERE KontoId = 1").toString(),
             QString(" 3. 1./30/-20"));

    // Fitted ranges reach the file together; the first holding keeps its selection.
    const auto levels = doc.levelExtremes(2);
    // QVERIFY leaves the test when the optional is empty, which keeps the next line from reading a
    // value that is not there. The highest level comes first: points at 37 and -12 give {37, -12}.
    QVERIFY(levels);
    QCOMPARE(*levels, (QVector<int>{37, -12}));
    // Two ranges in one call make one announcement naming both holdings, which brings the count
    // from 1 to 2. Holding 2 has no selection stored, so its text is the range alone.
    QVERIFY(doc.storePlotRanges({{1, {15, -10}}, {2, {45, -30}}}));
    QCOMPARE(said.holdings.count(), 2);
    QCOMPARE(said.holdings.at(1).at(0).value<QVector<int>>(), (QVector<int>{1, 2}));
    QCOMPARE(fx->value(a, "SELECT PlottSkala FROM FONDDATA WHERE KontoId = 1").toString(),
             QString(" 3. 1./15/-10"));
    QCOMPARE(fx->value(a, "SELECT PlottSkala FROM FONDDATA WHERE KontoId = 2").toString(), QString("45/-30"));
    // No points is a result and not a failure: the optional has a value, and that value is an
    // empty list.
    QCOMPARE(doc.levelExtremes(3), std::optional<QVector<int>>(QVector<int>{}));
}

void TestFundDocument::rolledBackChangeAnnouncesAndWritesNothing() {
    FundDocument doc;
    QVERIFY(doc.open(a));
    Announcements said(doc);
    {
        FundDocument::Change change(doc);
        QVERIFY(doc.storeDayPoint(1, "123 456", 38700, 5));
        // Announced before the rollback so that the last part of this test can show it was dropped
        // and not saved up for the next commit.
        doc.announceHoldingsChanged();
        change.rollback();
    }
    {
        // A change that ends without a commit is rolled back.
        FundDocument::Change change(doc);
        QVERIFY(doc.storeDayPoint(1, "123 456", 38701, 5));
    }
    QCOMPARE(said.total(), 0);
    QCOMPARE(pointsOnDisk(a, 38700), 0);
    QCOMPARE(pointsOnDisk(a, 38701), 0);
    // The next change starts clean: nothing of the rolled back ones is announced with it.
    {
        FundDocument::Change change(doc);
        QVERIFY(doc.storeDayPoint(2, "123 456", 38702, 1));
        QVERIFY(change.commit());
    }
    QCOMPARE(said.holdings.count(), 0);
    // One signal, for holding 2. A list kept from the changes above would add holding 1 here and a
    // holdingsChanged as well.
    QCOMPARE(said.points.count(), 1);
    QCOMPARE(said.points.at(0).at(0).toInt(), 2);
}

void TestFundDocument::nestedChangesCommitWithTheOutermost() {
    FundDocument doc;
    QVERIFY(doc.open(a));
    Announcements said(doc);
    {
        FundDocument::Change outer(doc);
        {
            FundDocument::Change inner(doc);
            QVERIFY(doc.storeDayPoint(1, "123 456", 38700, 5));
            doc.announceHoldingsChanged();
            // The inner commit succeeds, but it writes nothing to the disk and announces nothing
            // by itself; both wait for the outermost change.
            QVERIFY(inner.commit());
        }
        QCOMPARE(said.total(), 0);
        QCOMPARE(pointsOnDisk(a, 38700), 0);
        QVERIFY(doc.storeDayPoint(1, "123 456", 38701, 6));
        QVERIFY(outer.commit());
    }
    QCOMPARE(said.holdings.count(), 1);
    // One point was stored in the inner change and one in the outer, both for holding 1, so they
    // share one signal.
    QCOMPARE(said.points.count(), 1);
    QCOMPARE(pointsOnDisk(a, 38700), 1);
    QCOMPARE(pointsOnDisk(a, 38701), 1);
}

void TestFundDocument::innerRollbackUndoesTheWholeChange() {
    FundDocument doc;
    QVERIFY(doc.open(a));
    Announcements said(doc);
    {
        FundDocument::Change outer(doc);
        QVERIFY(doc.storeDayPoint(1, "123 456", 38701, 6));
        {
            FundDocument::Change inner(doc);
            QVERIFY(doc.storeDayPoint(1, "123 456", 38700, 5));
            // Rolling back the inner change dooms the outer one too, including the point stored
            // before the inner one began.
            inner.rollback();
        }
        // The outer commit answers false after that. A caller has to look at the answer, since
        // this is where it learns that nothing was stored.
        QVERIFY(!outer.commit());
    }
    QCOMPARE(said.total(), 0);
    QCOMPARE(pointsOnDisk(a, 38700), 0);
    QCOMPARE(pointsOnDisk(a, 38701), 0);
}

void TestFundDocument::outerRollbackUndoesAnInnerCommit() {
    FundDocument doc;
    QVERIFY(doc.open(a));
    Announcements said(doc);
    {
        FundDocument::Change outer(doc);
        {
            FundDocument::Change inner(doc);
            QVERIFY(doc.storeDayPoint(1, "123 456", 38700, 5));
            // True from an inner commit is no promise that the data stays: the outer rollback
            // below still removes the point.
            QVERIFY(inner.commit());
        }
        outer.rollback();
    }
    QCOMPARE(said.total(), 0);
    QCOMPARE(pointsOnDisk(a, 38700), 0);
}

void TestFundDocument::runUndoPutsBackExactlyWhatWasThere() {
    // An old file's two points on one day, a point between the run's days, another holding's point.
    const QString file = fx->makeTemplate(
        "u.mdb",
        {"INSERT INTO FONDDATA (KontoId, Fond, FondNr, Fondandelar, KursKr, PlottSkala, SenasteDatum, "
         "SenasteKurs, Procent, \"KursVärde\") VALUES (1, 'A', '123 456', 10, 100, ' 1./30/-20', 45290, "
         "'Senaste : 100,00', '0 %', '1000'), (2, 'B', '999 999', 1, 100, '15/-10', 45290, '0', '0 %', '0')",
         "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', 45293, 1, 1), "
         "('111 111', 45293, 2, 1), ('123 456', 45294, 3, 1), ('123 456', 45300, 4, 1), "
         "('999 999', 45293, 9, 2)"});
    // Points with the rows they are stored in, and every row of both tables.
    auto rows = [&](const char* where) {
        QString all;
        for (const QVariantList& row :
             fx->rows(file, QString("SELECT rowid, * FROM PLOTTDATA WHERE %1 ORDER BY rowid").arg(where)))
            for (const QVariant& v : row)
                all += v.toString() + ",";
        return all;
    };
    // Both tables in one text, so a single comparison covers them. The condition "1" is true for
    // any row, which makes rows() return the whole point table.
    auto dump = [&] {
        QString all;
        for (const QVariantList& row :
             fx->rows(file, "SELECT KontoId, PlottSkala, SenasteDatum, SenasteKurs, Procent, \"KursVärde\" "
                            "FROM FONDDATA ORDER BY KontoId"))
            for (const QVariant& v : row)
                all += v.toString() + "|";
        return all + rows("1");
    };
    const QString before = dump();
    // What the run has no business with: the two points of holding 1 on days it does not name, and
    // everything of holding 2, even its point on day 45293.
    const char* untouched = "XCord IN (45294, 45300) OR KontoId = 2";
    const QString untouchedBefore = rows(untouched);

    FundDocument doc;
    QVERIFY(doc.open(file));
    Announcements said(doc);
    // 2024-01-02 (45293) and 2024-01-10 (45301); the point of 45294 between them stays.
    PriceUndo undo;
    // Each entry is a day, a price and a level. The level is the change in percent from KursKr,
    // which is 100 here, so 110 gives 10 and 150 gives 50.
    QCOMPARE(doc.storePrices(1, {{45293, 110, 10}, {45301, 150, 50}}, &undo),
             FundDocument::PriceStored::Stored);
    QCOMPARE(said.holdings.count(), 1);
    QCOMPARE(said.points.count(), 1);
    QCOMPARE(undo.replaced.size(), 2);
    const QString stored = dump();
    // Level 50 does not fit under a top of 30, and the scale has grown from 30/-20 to 60/-40 with
    // the selection in front kept. The latest date, price and percentage come from the last day of
    // the run, and the value is 10 shares at 150, that is 1500.
    QVERIFY2(stored.contains("1| 1./60/-40|45301|Senaste : 150,00|50 %|1500|"), qPrintable(stored));
    // Day 45293 had two points and now has one, at level 10. Day 45301 had none and has gained
    // one.
    QCOMPARE(fx->rows(file, "SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = 1 ORDER BY XCord"),
             (QList<QVariantList>{{45293, 10}, {45294, 3}, {45300, 4}, {45301, 50}}));
    QCOMPARE(rows(untouched), untouchedBefore);

    // Changed since: nothing is done.
    QVERIFY(fx->exec(file, "UPDATE PLOTTDATA SET YCord = 11 WHERE KontoId = 1 AND XCord = 45293"));
    // The undo compares the file with what the run left there before it writes. Level 11 instead
    // of 10 on one day is enough to refuse all of it, so a later change is not overwritten.
    QCOMPARE(doc.undoPrices(undo), FundDocument::Undone::Changed);
    QVERIFY(fx->exec(file, "UPDATE PLOTTDATA SET YCord = 10 WHERE KontoId = 1 AND XCord = 45293"));
    // With the level set back, the file equals the state after the run, which shows that the
    // refused undo wrote nothing of its own.
    QCOMPARE(dump(), stored);

    QCOMPARE(doc.undoPrices(undo), FundDocument::Undone::Done);
    QCOMPARE(dump(), before);
    // One further announcement of each kind for the undo that was carried out; the refused one
    // added none.
    QCOMPARE(said.holdings.count(), 2);
    QCOMPARE(said.points.count(), 2);

    // A day before the newest point, inside the scale, changes the points only.
    QCOMPARE(doc.storePrice(1, 45299, 105, 5), FundDocument::PriceStored::Stored);
    QCOMPARE(said.holdings.count(), 2);
    QCOMPARE(said.points.count(), 3);
    QCOMPARE(fx->value(file, "SELECT SenasteDatum FROM FONDDATA WHERE KontoId = 1").toInt(), 45290);
}

// How many descriptors of this process are open on the file.
static int openCount(const QString& file) {
    // The links under /proc/self/fd give resolved paths, so the wanted name must be resolved in
    // the same way or a symbolic link in the folder would hide a match.
    const QByteArray wanted = QFile::encodeName(QFileInfo(file).canonicalFilePath());
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int n = 0;
    // Descriptors of sockets and pipes are links to names that do not exist as files. QDir counts
    // such broken links as system entries and leaves them out unless asked for.
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        // readlink() does not end the text with a zero byte, so the length it returns is used to
        // build the name. It gives -1 for an entry that is gone, such as the descriptor that the
        // listing itself used.
        const ssize_t size = readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        if (size > 0 && QByteArray(target, int(size)) == wanted) ++n;
    }
    return n;
}

void TestFundDocument::pricesLetGoOfTheFileWithItsConnection() {
    // What another file in use, or none, leaves open of a file (the lock passed on), without a price.
    int leftOpen = 0;
    {
        FundDocument plain;
        QVERIFY(plain.open(a));
        QVERIFY(plain.open(b));
        // Counted while the document still has the second file in use, so that the number can be
        // compared with the same situation further down, where prices have been stored.
        leftOpen = openCount(a);
    }
    FundDocument doc;
    QVERIFY(doc.open(a));
    Chosen one;
    one.id = 1;
    doc.choose(one);
    // The statements of a price are kept for the next one, on the file it was stored in.
    QCOMPARE(doc.storePrice(1, 45299, 105, 5), FundDocument::PriceStored::Stored);
    // A later day and a new price through the same connection. It becomes the latest one, which is
    // why the chosen holding reads 110,00 below and not 105,00.
    QCOMPARE(doc.storePrice(1, 45300, 110, 10), FundDocument::PriceStored::Stored);
    // The holdings hold the chosen holding's row as the file does.
    QCOMPARE(doc.basData()->value("SenasteKurs"),
             fx->value(a, "SELECT SenasteKurs FROM FONDDATA WHERE KontoId = 1"));
    QCOMPARE(doc.chosen().latestPriceText, QString("Senaste : 110,00"));
    // Another file in use: the first one's connection is closed, statements and all.
    QVERIFY(doc.open(b));
    // A statement kept past the change of file could hold the old connection open, and that would
    // show here as a higher count than without prices.
    QCOMPARE(openCount(a), leftOpen);
    QCOMPARE(doc.storePrice(2, 45300, 120, 20), FundDocument::PriceStored::Stored);
    QCOMPARE(fx->value(b, "SELECT YCord FROM PLOTTDATA WHERE KontoId = 2 AND XCord = 45300").toInt(), 20);
    // A price is stored in two places: KURSER holds the price itself, 120, and PLOTTDATA the level
    // for the diagram, 20.
    QCOMPARE(fx->value(b, "SELECT Kurs FROM KURSER WHERE KontoId = 2 AND XCord = 45300").toDouble(), 120.0);
    doc.close();
    QCOMPARE(openCount(b), leftOpen);
    // And the first file takes prices again.
    QVERIFY(doc.open(a));
    QCOMPARE(doc.storePrice(1, 45301, 115, 15), FundDocument::PriceStored::Stored);
    // The two days stored before the file was left and the one stored after coming back: 45299,
    // 45300 and 45301.
    QCOMPARE(fx->value(a, "SELECT count(*) FROM KURSER WHERE KontoId = 1").toInt(), 3);
}

// The first three rows begin with a day that is fine by itself, so they also show that a bad later
// entry takes the good one with it. Days must rise strictly. The last row is just over the limit:
// 1101 against a base of 100 is a rise of 1001 %.
void TestFundDocument::runNoRoadMayStoreIsRefusedWhole_data() {
    QTest::addColumn<QVector<FundDocument::DayPrice>>("run");
    QTest::newRow("days out of order") << QVector<FundDocument::DayPrice>{{38701, 110, 10}, {38700, 120, 20}};
    QTest::newRow("a day twice") << QVector<FundDocument::DayPrice>{{38700, 110, 10}, {38700, 120, 20}};
    QTest::newRow("a price of 0") << QVector<FundDocument::DayPrice>{{38700, 110, 10}, {38701, 0, -100}};
    QTest::newRow("a rise above 1000 %") << QVector<FundDocument::DayPrice>{{38700, 1101, 1001}};
}

void TestFundDocument::runNoRoadMayStoreIsRefusedWhole() {
    QFETCH(QVector<FundDocument::DayPrice>, run);
    FundDocument doc;
    QVERIFY(doc.open(a));
    Announcements said(doc);
    const QList<QVariantList> before = fx->rows(a, "SELECT * FROM FONDDATA ORDER BY KontoId");
    QSqlError error;
    // The run is stored without an undo, so a null pointer is passed. A refusal comes with both
    // its own result value and a filled-in error.
    QCOMPARE(doc.storePrices(1, run, nullptr, &error), FundDocument::PriceStored::PointRefused);
    QVERIFY(error.isValid());
    // Counts the points of all holdings, which works because the template has none to begin with.
    QCOMPARE(fx->value(a, "SELECT count(*) FROM PLOTTDATA").toInt(), 0);
    QCOMPARE(fx->rows(a, "SELECT * FROM FONDDATA ORDER BY KontoId"), before);
    QCOMPARE(said.total(), 0);
}

QTEST_MAIN(TestFundDocument)
#include "tst_funddocument.moc"
