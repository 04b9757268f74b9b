// The price points in memory: where a window's curve begins, how they are held, and that the
// picture after every kind of change is the picture drawn straight from the file.
#include "../prices/pricefixture.h"

#include "../import/nextdialog.h"
#include "app/frmvesk.h"
#include "diagram/curvewalk.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "document/pointstore.h"
#include "platform/ui/panel.h"
#include "windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace PriceFixture;

namespace {

// The picture as the design draws it: every holding's points read from the file in day order,
// walked from the first; what lies wholly before the window is left out.
QStringList pictureFromFile(WindowFixture& f, const QString& path, FrmVesk& w) {
    // The picture is a list of texts, "x1,y1-x2,y2" for a line and "id@x,y" for a label.
    // pictureShown builds the same texts from the view, so the two lists can be compared directly.
    QStringList picture;
    // Begins at 1 because the first entry of the curve list is the leading 0 and not a holding.
    for (int i = 1; i < w.document().curveIds().size(); ++i) {
        const int id = w.document().curveIds()[i];
        QSqlQuery q(f.sql(path));
        // Several points may share a day. The rowid then settles their order; without it SQLite
        // could return them in any order and the lines would differ.
        q.prepare("SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord, rowid");
        q.addBindValue(id);
        // The error text becomes the picture, so a failed query shows up in the comparison instead
        // of passing as a curve without points.
        if (!q.exec()) return {q.lastError().text()};
        CurveWalk walk(w.state().ViewMode);
        while (q.next())
            if (!walk.feed(QPoint(q.value(0).toInt() - shownLeftEdgeX(w), q.value(1).toInt()))) break;
        // A holding without points gives neither lines nor a label. finish() comes after the last
        // point and before the corners and the label position are read.
        if (walk.isEmpty()) continue;
        walk.finish();
        QPoint from = walk.start();
        for (const QPoint& to : walk.corners()) {
            // Days are counted from the left edge, so a negative x lies before the window. A line
            // from -6 to -3 is left out, while one from -3 to 4 crosses the edge and is kept with
            // its real start. The start moves on for skipped lines too, or the first visible line
            // would begin at the wrong corner.
            if (to.x() >= 0)
                picture << QStringLiteral("%1,%2-%3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y());
            from = to;
        }
        picture << QStringLiteral("%1@%2,%3").arg(id).arg(walk.labelAt().x()).arg(walk.labelAt().y());
    }
    return picture;
}

QStringList pictureShown(const DiagramView& pic) {
    QStringList picture;
    int text = 0;
    int segment = 0;
    // Lines and labels in drawing order: each curve's lines, then its label.
    for (; text < pic.texts().size(); ++text) {
        // Lines carry no holding id, so the colour ties them to their label. This requires curves
        // drawn next to each other to differ in colour. The segment index runs on from one label
        // to the next and never goes back.
        const int rgb = pic.texts()[text].rgb;
        for (; segment < pic.segments().size() && pic.segments()[segment].rgb == rgb; ++segment) {
            const QLineF& l = pic.segments()[segment].line;
            picture << QStringLiteral("%1,%2-%3,%4").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
        }
        const auto& t = pic.texts()[text];
        // The label's text is compared with the holding id printed by pictureFromFile, so blanks
        // around it are taken away first.
        picture << QStringLiteral("%1@%2,%3").arg(t.text.trimmed()).arg(t.at.x()).arg(t.at.y());
    }
    return picture;
}

// Holding 1 gets a point every third day from before the window to past its middle.
QStringList richFile() {
    // The selection puts curves 1, 3 and 7 in the diagram. The recursive query gives days 38300,
    // 38303 and so on to 38690, 131 points, with levels from -8 to 8. The first is 8, as 38300 %
    // 17 is 16. They come on top of the points that the fixture's holdings already have.
    return holdings(QStringLiteral(" 1. 3. 7./30/-20")) +
           QStringList{"WITH RECURSIVE d(x) AS (SELECT 38300 UNION ALL SELECT x + 3 FROM d WHERE x < 38690) "
                       "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) SELECT '123 456', x, "
                       "(x % 17) - 8, 1 FROM d"};
}

} // namespace

// The tests build on one another: first the series of points by itself, then the store on a
// database without a window, and last the whole window, where a fault in either would show as a
// wrong picture.
class TestPointStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstCorner_data();
    void firstCorner();
    void heldCompactlyOrWide();
    void storeFollowsWritesAndRollbacks();
    void pointsReadBeforeTheFirstSyncStay();
    void ownWritesEndAsTheFileHoldsThem_data();
    void ownWritesEndAsTheFileHoldsThem();
    void storeFollowsAnotherConnection_data();
    void storeFollowsAnotherConnection();
    void pictureFollowsEveryKindOfChange();

private:
    // The picture in the day and the week view equals the one drawn from the file.
    void compareWithFile(const char* after);
    // Owns the window and the files of one test. The plain pointer w points into it and is valid
    // only as long as this object lives.
    std::unique_ptr<WindowFixture> f;
    QString path;
    FrmVesk* w = nullptr;
};

void TestPointStore::init() {
    f = std::make_unique<WindowFixture>(Today);
}

void TestPointStore::cleanup() {
    // A message box that no test asked for ends up in this list and fails the test that caused it.
    // The list belongs to the fixture, so it is read before the fixture is let go.
    QVERIFY2(f->dialogs.unexpected.isEmpty(), qPrintable(f->dialogs.unexpected.join(" | ")));
    w = nullptr;
    f.reset();
}

// The corner is an index among the points, and the mode is the step between corners. With n points
// before the left edge the rows follow (n - 1) / mode * mode in whole numbers, and 0 when n is 0.
// The curve thus starts on a corner that a walk from the very first point would also reach.
void TestPointStore::firstCorner_data() {
    QTest::addColumn<QVector<int>>("days");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("corner");
    // Day and index are the same number in this list, so the expected corner can be read as a day
    // as well.
    const QVector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("nothing before the window") << ten << 0 << 1 << 0;
    QTest::newRow("day view: the last point before") << ten << 5 << 1 << 4;
    // Nine points lie before day 9, with indexes 0 to 8. The last multiple of 7 among them is 7.
    QTest::newRow("week view: the last 7th point before") << ten << 9 << 7 << 7;
    // A point on the edge is not before it. Seven points remain, indexes 0 to 6, and the only
    // multiple of 7 there is 0.
    QTest::newRow("week view: point 7 is on the edge") << ten << 7 << 7 << 0;
    QTest::newRow("month view: only the first") << ten << 9 << 30 << 0;
    QTest::newRow("everything before") << ten << 100 << 7 << 7;
    // Eight points lie before day 4 although they cover just two days. Index 7 is the answer, so
    // the step counts points and not calendar days.
    QTest::newRow("points of one day count each") << QVector<int>{0, 3, 3, 3, 3, 3, 3, 3, 9} << 4 << 7 << 7;
    QTest::newRow("no points") << QVector<int>{} << 5 << 7 << 0;
}

void TestPointStore::firstCorner() {
    QFETCH(QVector<int>, days);
    QFETCH(int, left);
    QFETCH(int, mode);
    QFETCH(int, corner);
    // The levels play no part in where the curve begins, so they are all 0; there must be as many
    // of them as days.
    const PointSeries s = PointSeries::fromPoints(days, QVector<qint32>(days.size(), 0));
    QCOMPARE(s.firstCorner(left, mode), corner);
}

void TestPointStore::heldCompactlyOrWide() {
    // Days within 65,535 of each other and 16-bit levels take four bytes a point; others eight.
    const PointSeries compact = PointSeries::fromPoints({38000, 38001, 38000 + 65535}, {-32768, 0, 32767});
    QCOMPARE(compact.bytes(), 12);
    QCOMPARE(compact.dayAt(2), 38000 + 65535);
    QCOMPARE(compact.levelAt(0), -32768);
    // One day more than the compact form reaches, so both points take eight bytes, 16 in all.
    const PointSeries longSpan = PointSeries::fromPoints({0, 65536}, {1, 2});
    QCOMPARE(longSpan.bytes(), 16);
    QCOMPARE(longSpan.dayAt(1), 65536);
    const PointSeries bigLevel = PointSeries::fromPoints({1, 2}, {-40000, 40000});
    QCOMPARE(bigLevel.levelAt(0), -40000);
    QCOMPARE(bigLevel.levelAt(1), 40000);
    // The two counts differ in whether the day itself is included: of days 1 and 2, one is before
    // 2 and two are up to 2.
    QCOMPARE(bigLevel.countBefore(2), 1);
    QCOMPARE(bigLevel.countUpTo(2), 2);
}

void TestPointStore::storeFollowsWritesAndRollbacks() {
    path = f->makeFundFile(QStringLiteral("Punkter.mdb"), holdings());
    QSqlDatabase db = f->sql(path);
    PointStore store;
    store.setDatabase(db);
    // sync() is what brings the store up to date with the database. The test calls it after each
    // write and before it reads, and the same goes for any user of the store.
    QVERIFY(store.sync());
    auto levels = [&](int id) {
        QStringList out;
        const PointSeries* s = store.points(id);
        // A null pointer means that the points could not be read. A holding without points, such
        // as 99 below, gives an empty series and so an empty text, not "error".
        if (!s) return QStringLiteral("error");
        for (int i = 0; i < s->size(); ++i)
            out << QStringLiteral("%1:%2").arg(s->dayAt(i)).arg(s->levelAt(i));
        return out.join(' ');
    };
    QCOMPARE(levels(1), QString("38700:0 38740:5"));
    QCOMPARE(levels(99), QString());

    // This connection's own writes.
    QSqlQuery q(db);
    QVERIFY(q.exec("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', 38720, 3, 1)"));
    QVERIFY(store.sync());
    // The new point was stored last but stands in the middle, as the series is kept in day order.
    QCOMPARE(levels(1), QString("38700:0 38720:3 38740:5"));
    // Read inside a transaction that is rolled back: read again once it has ended.
    QVERIFY(db.transaction());
    QVERIFY(q.exec("UPDATE PLOTTDATA SET YCord = 99 WHERE KontoId = 1"));
    QVERIFY(store.sync());
    // The store reads through the same connection that writes, so it sees the levels of 99 before
    // they are committed. They must not outlive the rollback.
    QCOMPARE(levels(1), QString("38700:99 38720:99 38740:99"));
    QVERIFY(db.rollback());
    QVERIFY(store.sync());
    QCOMPARE(levels(1), QString("38700:0 38720:3 38740:5"));
    // Moved to another holding: both are read again.
    QVERIFY(q.exec("UPDATE PLOTTDATA SET KontoId = 3 WHERE KontoId = 1 AND XCord = 38720"));
    QVERIFY(store.sync());
    QCOMPARE(levels(1), QString("38700:0 38740:5"));
    QCOMPARE(levels(3), QString("38700:0 38720:3 38740:20"));
}

void TestPointStore::pointsReadBeforeTheFirstSyncStay() {
    // Every point read at the end of the welcome stays in memory through the first drawing; only
    // another connection's write makes them stale.
    path = f->makeFundFile(QStringLiteral("Punkter.mdb"), holdings());
    QSqlDatabase db = f->sql(path);
    PointStore store;
    store.setDatabase(db);
    // Reads the points without a sync() before it. The store thus has points in memory but has not
    // yet compared itself with the file, which is the state the next sync() has to handle without
    // throwing them away.
    QVERIFY(store.loadRest());
    QVERIFY(store.isLoaded(1) && !store.hasPending());
    QVERIFY(store.sync());
    QVERIFY(store.isLoaded(1));
    {
        // The connection lives in a block of its own because Qt wants no QSqlDatabase or query
        // left on a connection when removeDatabase() is called.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("UPDATE PLOTTDATA SET YCord = 4 WHERE KontoId = 1"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    QVERIFY(store.sync());
    // sync() drops stale points but does not read them again. That happens when points() next asks
    // for the holding, which is why the new level 4 appears on the following line.
    QVERIFY(!store.isLoaded(1));
    QCOMPARE(store.points(1)->levelAt(0), 4);
}

void TestPointStore::ownWritesEndAsTheFileHoldsThem_data() {
    QTest::addColumn<QStringList>("statements");
    // Takes a day and a level and always writes to holding 1, which starts out with 38700:0 and
    // 38740:5.
    const QString add = "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', %1, %2, 1)";
    QTest::newRow("a day's point replaced") << QStringList{"DELETE FROM PLOTTDATA WHERE KontoId = 1 AND "
                                                           "XCord = 38740",
                                                           add.arg(38740).arg(7)};
    // One point goes before the first and one after the last, so the series has to grow at both
    // ends.
    QTest::newRow("a point before the first and after the last")
        << QStringList{add.arg(38600).arg(-3), add.arg(38800).arg(12)};
    // The later row has the lower level, so sorting by level within the day would give 2 before 4
    // and be caught.
    QTest::newRow("two points of one day, in the order stored")
        << QStringList{add.arg(38720).arg(4), add.arg(38720).arg(2)};
    // Day 108740 is 70,040 days after the first one, beyond the 65,535 that the compact form
    // spans, so a compact series has to become a wide one.
    QTest::newRow("a point farther away than the compact days reach")
        << QStringList{add.arg(38740 + 70000).arg(5)};
    QTest::newRow("a level beyond 16 bits") << QStringList{add.arg(38750).arg(40000)};
    QTest::newRow("a level changed in place")
        << QStringList{"UPDATE PLOTTDATA SET YCord = 8 WHERE KontoId = 1 "
                       "AND XCord = 38700"};
    // ROLLBACK TO undoes what came after the savepoint but leaves the savepoint in place, so
    // RELEASE has to follow. The point on 38720 survives, while the removal of 38700 and the new
    // 38730 are undone: 38700:0 38720:4 38740:5.
    QTest::newRow("a part undone to its savepoint")
        << QStringList{"BEGIN",
                       add.arg(38720).arg(4),
                       "SAVEPOINT p",
                       "DELETE FROM PLOTTDATA WHERE KontoId = 1 AND XCord = 38700",
                       add.arg(38730).arg(1),
                       "ROLLBACK TO p",
                       "RELEASE p",
                       "COMMIT"};
    // The undone removal of 38740 lies between two added days that are kept, and the second is
    // added after the undoing. The result is 38700:0 38710:-3 38740:5 38800:12.
    QTest::newRow("a part undone between two days kept")
        << QStringList{"BEGIN",
                       add.arg(38710).arg(-3),
                       "SAVEPOINT p",
                       "DELETE FROM PLOTTDATA WHERE KontoId = 1 AND XCord = 38740",
                       "ROLLBACK TO p",
                       "RELEASE p",
                       add.arg(38800).arg(12),
                       "COMMIT"};
    // This removal names no holding, so it touches the points of others as well before the
    // rollback brings them back.
    QTest::newRow("a transaction rolled back") << QStringList{
        "BEGIN", add.arg(38720).arg(4), "DELETE FROM PLOTTDATA WHERE XCord = 38740", "ROLLBACK"};
    // 301 rows, days 38000 to 38300, all before the first point held. The INSERT names no columns,
    // so the values must follow the table's own order: fund number, day, level, holding.
    QTest::newRow("many rows at once") << QStringList{"WITH RECURSIVE d(x) AS (SELECT 38000 UNION ALL SELECT "
                                                      "x + 1 FROM d WHERE x < 38300) INSERT INTO PLOTTDATA "
                                                      "SELECT '123 456', x, x % 9, 1 FROM d"};
}

void TestPointStore::ownWritesEndAsTheFileHoldsThem() {
    // Whatever this connection writes, the points in memory end as a fresh read of the file gives them.
    QFETCH(QStringList, statements);
    path = f->makeFundFile(QStringLiteral("Punkter.mdb"), holdings());
    QSqlDatabase db = f->sql(path);
    auto levels = [](PointStore& store, int id) {
        QStringList out;
        const PointSeries* s = store.points(id);
        for (int i = 0; s && i < s->size(); ++i)
            out << QStringLiteral("%1:%2").arg(s->dayAt(i)).arg(s->levelAt(i));
        return s ? out.join(' ') : QStringLiteral("error");
    };
    PointStore store;
    store.setDatabase(db);
    QVERIFY(store.sync());
    // Reading the points here also puts them in memory before the writes. Without that the store
    // could simply read the file afterwards, and following the writes would not be tested.
    const QString before = levels(store, 1);
    QSqlQuery q(db);
    for (const QString& sql : statements)
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    // One sync() after the last statement, so the store has to deal with the whole series of
    // writes at once, including parts that were undone on the way.
    QVERIFY(store.sync());
    PointStore fresh;
    fresh.setDatabase(db);
    QVERIFY(fresh.load());
    QCOMPARE(levels(store, 1), levels(fresh, 1));
    // Two stores that agree could still both be wrong, so for a rollback there is a fixed answer
    // too: the points as they were before.
    if (statements.size() > 1 && statements.last() == "ROLLBACK") QCOMPARE(levels(store, 1), before);
}

void TestPointStore::storeFollowsAnotherConnection_data() {
    QTest::addColumn<QString>("journalMode");
    // The file itself is written at once, or its log first and the file later.
    QTest::newRow("rollback journal") << QStringLiteral("DELETE");
    QTest::newRow("write-ahead log") << QStringLiteral("WAL");
}

void TestPointStore::storeFollowsAnotherConnection() {
    QFETCH(QString, journalMode);
    path = f->makeFundFile(QStringLiteral("Punkter.mdb"), holdings());
    QSqlDatabase db = f->sql(path);
    QSqlQuery q(db);
    QVERIFY(q.exec("PRAGMA journal_mode = " + journalMode));
    q.finish();
    PointStore store;
    store.setDatabase(db);
    QVERIFY(store.sync());
    auto levels = [&](int id) {
        QStringList out;
        const PointSeries* s = store.points(id);
        for (int i = 0; s && i < s->size(); ++i)
            out << QStringLiteral("%1:%2").arg(s->dayAt(i)).arg(s->levelAt(i));
        return s ? out.join(' ') : QStringLiteral("error");
    };
    QCOMPARE(levels(7), QString("38700:0 38740:10"));
    QVERIFY(store.sync()); // nothing written in between: the points stay
    QCOMPARE(levels(7), QString("38700:0 38740:10"));

    // The other connection stays open meanwhile: it has not moved its log into the file.
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery o(other);
        QVERIFY(o.exec("DELETE FROM PLOTTDATA WHERE KontoId = 7 AND XCord = 38740"));
        // Another connection's write is noticed at each sync(), not just the first time: the
        // removal here, and below it a change of level made through the same open connection.
        QVERIFY(store.sync());
        QCOMPARE(levels(7), QString("38700:0"));
        QVERIFY(o.exec("UPDATE PLOTTDATA SET YCord = 4 WHERE KontoId = 7"));
        QVERIFY(store.sync());
        QCOMPARE(levels(7), QString("38700:4"));
        o.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
}

void TestPointStore::compareWithFile(const char* after) {
    // Lets updates and repaints still waiting in the event queue take place before the picture is
    // read.
    QCoreApplication::processEvents();
    for (int mode : {1, 7}) {
        // The menu item switches to the week view, and triggering it again at the end of the round
        // switches back. The next comparison then starts from the day view as this one did.
        if (mode == 7) ui(*w).mnuVeckor->trigger();
        w->diagramScale().SetPlotScale(shownScaleBottom(*w), shownScaleTop(*w));
        const QStringList shown = pictureShown(*ui(*w).picDiagram);
        const QStringList fromFile = pictureFromFile(*f, path, *w);
        // Both pictures go into the message, so a difference in one line or label can be found
        // from the test output. Passing them in a single arg() call keeps a percent sign in the
        // first from being taken for a place marker.
        QVERIFY2(shown == fromFile,
                 qPrintable(QStringLiteral("after %1, view %2:\n%3\n--- from the file:\n%4")
                                .arg(after)
                                .arg(mode)
                                .arg(shown.join(' '), fromFile.join(' '))));
        if (mode == 7) ui(*w).mnuVeckor->trigger();
    }
}

void TestPointStore::pictureFollowsEveryKindOfChange() {
    // Makes the fund file, opens the window on it and fills in path, which compareWithFile needs
    // for reading the same file.
    w = &start(*f, richFile(), &path);
    compareWithFile("start-up");

    // A typed price.
    chooseForEntry(*w, 1);
    // The typed price of 120 is stored as level 20, on the day the fixture counts as today.
    enterPrice(*w, "120");
    QCOMPARE(
        f->sqlValue(path, "SELECT YCord FROM PLOTTDATA WHERE KontoId = 1 AND XCord = ?", {TodayX}).toInt(),
        20);
    compareWithFile("a typed price");

    // An import into holding 3.
    const QString csv = f->appFolder() + "kurser.csv";
    {
        // The block closes the file, which writes out what is buffered before the import reads it.
        QFile out(csv);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("2005-07-01;13\n2005-08-01;15\n2005-12-01;11\n");
    }
    chooseForEntry(*w, 3);
    // The file name and the click on the preview's button are prepared before the menu item is
    // triggered, because the dialogs open while trigger() is running and the test cannot act in
    // between.
    f->dialogs.setNextFileName(csv);
    onNextDialog([](QDialog* preview) { preview->findChild<QPushButton*>("cmdImportera")->click(); });
    ui(*w).mnuImport->trigger();
    // Holding 3 had points on 38700 and 38740. The three imported dates are all earlier, so none
    // replaces a point and the total is 2 + 3.
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM PLOTTDATA WHERE KontoId = 3").toInt(), 5);
    compareWithFile("an import");
    // The preview took the activation; the window gets it back as under a window manager.
    w->activateWindow();
    // Key presses need the focus, and QApplication::focusWidget() gives null while none of the
    // program's windows is active.
    QVERIFY(QTest::qWaitForWindowActive(w));

    // An edit in the price point editor: the first row's level.
    ui(*w).mnuPEdit->trigger();
    auto* grid = w->findChild<QTableView*>("GridPlott");
    QVERIFY(grid && grid->isVisible());
    grid->setFocus();
    // Row 0 is the earliest day, 38300, and column 2 holds the level, as the check against the
    // file below confirms.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_F2);
    // F2 opens an editor inside the cell, and it has the focus. The cast gives null when something
    // else has it, so the test stops there instead of typing into the wrong place.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->clear();
    QTest::keyClicks(editor, "25");
    QTest::keyClick(editor, Qt::Key_Return);
    // Return ends the edit in the cell and Down leaves the row. The file is looked at after that,
    // when the level of 38300 has gone from 8 to 25.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(f->sqlValue(path, "SELECT YCord FROM PLOTTDATA WHERE KontoId = 1 AND XCord = 38300").toInt(),
             25);
    compareWithFile("an edit in the editor");

    // A deleted holding: 7, the third row of the register.
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* register_ = w->findChild<QTableView*>("DBGrid");
    QVERIFY(register_);
    QHeaderView* selectors = register_->verticalHeader();
    // The click goes to the middle of the third row's selector, at index 2, so the whole row is
    // selected and Delete concerns the record and not the text in a cell.
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {},
                      QPoint(selectors->width() / 2,
                             selectors->sectionViewportPosition(2) + selectors->sectionSize(2) / 2));
    QCoreApplication::processEvents();
    // The question must be announced before Delete is pressed. An unannounced box would be listed
    // as unexpected and fail the test in cleanup().
    f->dialogs.expectMsgBox("Du håller på att ta bort en post !", Dialogs::Yes);
    register_->setFocus();
    QTest::keyClick(register_, Qt::Key_Delete);
    QCoreApplication::processEvents();
    // The points go with the holding. Its curve then has no points in the file, so pictureFromFile
    // draws nothing for it and the window must not either.
    QCOMPARE(f->sqlValue(path, "SELECT count(*) FROM PLOTTDATA WHERE KontoId = 7").toInt(), 0);
    QTest::keyClick(register_, Qt::Key_Escape);
    compareWithFile("a deleted holding");

    // Another connection's write.
    QSqlQuery other(f->sql(path));
    // The window is not told of this write. Each level of holding 1 moves by 3, so a curve drawn
    // from points still held in memory would differ from the file along its whole length.
    QVERIFY(other.exec("UPDATE PLOTTDATA SET YCord = YCord + 3 WHERE KontoId = 1"));
    compareWithFile("a write by another program");
}

QTEST_MAIN(TestPointStore)
#include "tst_pointstore.moc"
