// The price point editor: the grid over every stored point, its edits and what follows them.
#include "../prices/pricefixture.h"
#include "diagram/ui/diagramview.h"
#include "platform/ui/panel.h"
#include "prices/fundlist.h"
#include "tools/ui/tools.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <memory>

using namespace PriceFixture;

namespace {
// A day d at level v is looked for at the point (d - L, v), so day 38740 at level 5 is expected at
// (328, 5). This holds only while the diagram keeps the left edge it has after init.
const int L = 38412; // the diagram's left edge, 1 March 2005

// 26 more points of holding 7 and one of holding 1 on 1 January 2006: 37 points in all.
QStringList editorFile() {
    // The rows of holdings() bring 10 points, so 10 + 26 + 1 makes the 37 that the tests count. A
    // point added here changes those counts and may shift the row constants below.
    QStringList sql = holdings();
    QString points;
    // The first tuple gets an empty separator and the later ones a comma, which gives one INSERT
    // of 26 rows. The days do not repeat, as changedDayKeepsTheGridInOrder accepts no two rows
    // with the same holding and day.
    for (int d = 38701; d <= 38726; ++d)
        points +=
            QStringLiteral("%1('222 333', %2, %3, 7)").arg(points.isEmpty() ? "" : ", ").arg(d).arg(d % 7);
    sql << "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES " + points
        << "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', 38718, 2, 1)";
    return sql;
}

// Grid rows of holding 1 in order: 38700 (0), 38718 (1), 38740 (2).
const int RowFirst = 0, RowNewYear = 1, RowLast = 2;
const int ColFondNr = 0, ColX = 1, ColY = 2, ColKonto = 3;

// True when a drawn segment starts or ends at the point; a line that merely passes over it does
// not count. A moved point is thus proved by finding the new place and no longer finding the old
// one.
bool drawnThrough(const DiagramView& pic, const QPointF& point) {
    for (const auto& s : pic.segments())
        if (s.line.p1() == point || s.line.p2() == point) return true;
    return false;
}
} // namespace

// Every test gets a fresh window and fund file. init shows holding 1 in the diagram, openEditor
// brings up the grid, typeInto leaves a cell editor open, and the test picks the key or action
// that ends the edit. The outcome is then compared in separate places: cell reads the grid's
// model, stored and allPoints read the file, and drawnThrough looks at the diagram.
class TestPricePointEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnEveryPointWithTheCursorOnXCord();
    void translatorFollowsTheXCordCell();
    void changedRowIsStoredAndDrawn_data();
    void changedRowIsStoredAndDrawn();
    void anEditIsDrawnOnce();
    void editLeftForThePriceBoxIsStoredBeforeThePrice();
    void refusedEditsStoreNothing_data();
    void refusedEditsStoreNothing();
    void changedDayKeepsTheGridInOrder();
    void requeryAfterAnotherFundFileOpened();
    void unreadablePointsAreReported();

private:
    // Sets model, so cell and typeInto work only after this has run. It demands at least one row,
    // which is why unreadablePointsAreReported presses Ctrl+E itself.
    void openEditor() {
        QTest::keyClick(keyTarget(*w), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(ui(*w).panPlottData->isVisible());
        model = grid->model();
        QVERIFY(model && model->rowCount() > 0);
    }
    // Types text into a cell of the grid as the user does: F2, the old text away, the new typed.
    QLineEdit* typeInto(int row, int column, const QString& text) {
        grid->setFocus();
        // F2 edits the grid's current cell, so the index has to be set before the key is sent. The
        // open editor is then found as the widget that has the focus.
        grid->setCurrentIndex(model->index(row, column));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // Null means that F2 put no line edit in focus. Otherwise the editor is returned still
        // open, and the caller decides how the edit ends.
        if (!editor) return nullptr;
        editor->clear();
        QTest::keyClicks(editor, text);
        return editor;
    }
    QVariant cell(int row, int column) const { return model->index(row, column).data(); }
    // Asks the file and not the window, so an edit that only the grid shows is not mistaken for a
    // stored one. A day without a point gives an invalid QVariant.
    QVariant stored(int kontoId, int xcord) const {
        return f->sqlValue(path, "SELECT YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?",
                           {kontoId, xcord});
    }
    QString allPoints() const {
        QSqlQuery q(f->sql(path));
        // The order by rowid does not depend on the four columns that can be edited, so two texts
        // taken before and after an edit are equal only when no value and no row has changed.
        q.exec("SELECT FondNr, XCord, YCord, KontoId FROM PLOTTDATA ORDER BY rowid");
        QString all;
        while (q.next())
            all += QStringLiteral("%1|%2|%3|%4\n")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString());
        return all;
    }

    // The window, its grid and the model are borrowed pointers, of use only until cleanup resets
    // the fixture.
    std::unique_ptr<WindowFixture> f;
    // Filled in by start() in init; the SQL helpers and the reopening of the first file rely on
    // it.
    QString path;
    FrmVesk* w = nullptr;
    QTableView* grid = nullptr;
    QAbstractItemModel* model = nullptr;
};

void TestPricePointEditor::init() {
    f = std::make_unique<WindowFixture>(Today);
    w = &start(*f, editorFile(), &path);
    grid = control<QTableView>(*w, "GridPlott");
    // The diagram shows holding 1 alone on its scale 30 over -20.
    clickLine(ui(*w).lstFonder, rowOf(*w, 1));
}

void TestPricePointEditor::cleanup() {
    // The check needs the fixture, so it comes before the reset.
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

void TestPricePointEditor::opensOnEveryPointWithTheCursorOnXCord() {
    openEditor();
    QCOMPARE(control<QLabel>(*w, "lblRecCount")->text(), QString("Listan innehåller 37 poster"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
    QCOMPARE(grid->currentIndex(), model->index(0, ColX));
    QStringList captions;
    // Columns that the model has but the grid hides are left out, so the captions are those the
    // user sees.
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) captions << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, QStringList({"FondNr", "XCord", "YCord", "KontoId"}));
    // In the order KontoId, XCord: holding 1's three points first, holding 3's next.
    QCOMPARE(cell(RowFirst, ColX).toInt(), 38700);
    QCOMPARE(cell(RowNewYear, ColX).toInt(), 38718);
    QCOMPARE(cell(RowLast, ColX).toInt(), 38740);
    QCOMPARE(cell(3, ColKonto).toInt(), 3);
    QCOMPARE(cell(RowFirst, ColFondNr).toString(), QString("123 456"));
    // The window's diagram keys stay with the grid while the panel shows.
    const int left = shownLeftEdgeX(*w);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(shownLeftEdgeX(*w), left);
    QCOMPARE(grid->currentIndex(), model->index(0, ColY));
    // Esc closes the panel.
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!ui(*w).panPlottData->isVisible());
}

// Only a cursor in the XCord column sets the box. The last Down lands on the row of day 38740,
// which is 2006-01-23, yet the box must still show 2006-01-01.
void TestPricePointEditor::translatorFollowsTheXCordCell() {
    auto* box = control<QLineEdit>(*w, "txtTranslate");
    openEditor();
    QCOMPARE(box->text(), QString("2005-12-14")); // the first row's day, 38700
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(box->text(), QString("2006-01-01"));
    QTest::keyClick(grid, Qt::Key_Right); // onto YCord: the box keeps its date
    QCOMPARE(box->text(), QString("2006-01-01"));
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(box->text(), QString("2006-01-01"));
}

// Each row is another way to leave an open edit, and all must store it. Esc is the odd one: in a
// Qt item editor it normally drops what was typed.
void TestPricePointEditor::changedRowIsStoredAndDrawn_data() {
    QTest::addColumn<int>("leave"); // the key that ends the edit
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("arrow to the next row") << int(Qt::Key_Down) << int(Qt::NoModifier);
    QTest::newRow("Esc closes the panel") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+E reads the points anew") << int(Qt::Key_E) << int(Qt::ControlModifier);
}

void TestPricePointEditor::changedRowIsStoredAndDrawn() {
    QFETCH(int, leave);
    QFETCH(int, modifiers);
    openEditor();
    QVERIFY(drawnThrough(*ui(*w).picDiagram, QPointF(38740 - L, 5)));
    QLineEdit* editor = typeInto(RowLast, ColY, "20");
    QVERIFY(editor);
    // The spy starts after the typing and before the key that ends the edit, so it counts only
    // what leaving the cell causes.
    QSignalSpy announced(&w->document(), &FundDocument::pointsChanged);
    QTest::keyClick(editor, Qt::Key(leave), Qt::KeyboardModifiers(modifiers));
    // The QTRY macros run the event loop while they wait, so the write and the redraw may happen
    // after the key press has returned.
    QTRY_COMPARE(stored(1, 38740), QVariant(20));
    QTRY_VERIFY(drawnThrough(*ui(*w).picDiagram, QPointF(38740 - L, 20)));
    QVERIFY(!drawnThrough(*ui(*w).picDiagram, QPointF(38740 - L, 5)));
    // The edit is a change of the holding's points: announced, and the points in memory hold it.
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().toInt(), 1);
    // Null and empty are ruled out before size() - 1 is used as an index. Only the level was
    // edited, so day 38740 is still the holding's last point.
    const PointSeries* points = w->document().points().points(1);
    QVERIFY(points && !points->isEmpty());
    QCOMPARE(points->dayAt(points->size() - 1), 38740);
    QCOMPARE(points->levelAt(points->size() - 1), 20);
}

// The spy is made after the panel has opened, so redraws caused by the opening are not counted.
void TestPricePointEditor::anEditIsDrawnOnce() {
    openEditor();
    // The diagram follows the written row by itself, once.
    QSignalSpy redrawn(ui(*w).picDiagram, &DiagramView::redrawn);
    QTest::keyClick(typeInto(RowLast, ColY, "20"), Qt::Key_Return);
    QTRY_COMPARE(stored(1, 38740), QVariant(20));
    QTRY_COMPARE(redrawn.count(), 1);
    QVERIFY(drawnThrough(*ui(*w).picDiagram, QPointF(38740 - L, 20)));
    // The wait above ends at the first redraw. Running the pending events gives a second, queued
    // one the chance to show up before the count is compared again.
    QCoreApplication::processEvents();
    QCOMPARE(redrawn.count(), 1);
}

void TestPricePointEditor::editLeftForThePriceBoxIsStoredBeforeThePrice() {
    openEditor();
    QVERIFY(typeInto(RowLast, ColY, "25"));
    // The user goes to the price box with the row still open and types today's price of holding 1.
    chooseForEntry(*w, 1);
    // Compared without waiting: the edit must be in the file by the time the holding has been
    // chosen, before any price is typed.
    QCOMPARE(stored(1, 38740), QVariant(25));
    enterPrice(*w, "110");
    // The price 110 is stored as level 10, and the edited point must keep its 25 beside it.
    QCOMPARE(stored(1, TodayX), QVariant(10));
    QCOMPARE(stored(1, 38740), QVariant(25));
    QVERIFY(drawnThrough(*ui(*w).picDiagram, QPointF(38740 - L, 25)));
    QVERIFY(drawnThrough(*ui(*w).picDiagram, QPointF(TodayX - L, 10)));
    // The grid reads the points again: the new one stands after holding 1's others.
    QCOMPARE(cell(3, ColX).toInt(), TodayX);
    QCOMPARE(control<QLabel>(*w, "lblRecCount")->text(), QString("Listan innehåller 38 poster"));
}

void TestPricePointEditor::refusedEditsStoreNothing_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("text in YCord") << RowLast << ColY << "tjugo"
                                   << "YCord skall vara ett heltal";
    // With no text to type, typeInto only clears the cell, so this row tests an emptied value.
    QTest::newRow("empty YCord") << RowLast << ColY << ""
                                 << "YCord skall vara ett heltal";
    QTest::newRow("decimal in XCord") << RowLast << ColX << "38741,5"
                                      << "XCord skall vara ett heltal";
    QTest::newRow("text in KontoId") << RowLast << ColKonto << "ett"
                                     << "KontoId skall vara ett heltal";
    // Holding 1 already has day 38718, the point that editorFile adds.
    QTest::newRow("a second point on a day") << RowLast << ColX << "38718"
                                             << "Fond 1 har redan en punkt den 2006-01-01";
    // Here the day stays at 38700 and the holding changes, so the clash is with a point of holding
    // 3.
    QTest::newRow("moved to a holding with a point that day") << RowFirst << ColKonto << "3"
                                                              << "Fond 3 har redan en punkt den 2005-12-14";
    QTest::newRow("a holding that does not exist") << RowLast << ColKonto << "55"
                                                   << "ingen fond med KontoId 55";
}

void TestPricePointEditor::refusedEditsStoreNothing() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    openEditor();
    const QString before = allPoints();
    const QVariant shown = cell(row, column);
    // The answer is prepared before the edit, since the message comes up as a result of the key
    // press further down.
    f->dialogs.expectMsgBox(message, Dialogs::Ok);
    QLineEdit* editor = typeInto(row, column, typed);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f->dialogs.shown.size(), 1);
    QCOMPARE(f->dialogs.shown[0].code, int(Dialogs::OkExclamation));
    QTest::keyClick(grid, Qt::Key_Down); // leaving the row stores nothing either
    QCOMPARE(allPoints(), before);
    QCOMPARE(cell(row, column), shown);
}

// The move shifts holding 1's rows from 38700, 38718, 38740 to 38718, 38740, 38749, so RowFirst
// and RowLast now name other points than before.
void TestPricePointEditor::changedDayKeepsTheGridInOrder() {
    openEditor();
    // Holding 1's first point moves to 1 February 2006, after its others.
    QTest::keyClick(typeInto(RowFirst, ColX, "38749"), Qt::Key_Return);
    QTRY_COMPARE(stored(1, 38749), QVariant(0));
    QVERIFY(!stored(1, 38700).isValid());
    QTRY_COMPARE(cell(RowLast, ColX).toInt(), 38749);
    QCOMPARE(cell(RowFirst, ColX).toInt(), 38718);
    // Every point once, in order, however far the grid is read.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QCOMPARE(model->rowCount(), 37);
    for (int r = 1; r < model->rowCount(); ++r) {
        // Pairs compare by holding first and then by day. The strict less-than fails on a repeated
        // row as well as on a misplaced one.
        const auto key = [&](int i) { return qMakePair(cell(i, ColKonto).toInt(), cell(i, ColX).toInt()); };
        QVERIFY2(key(r - 1) < key(r), qPrintable(QString::number(r)));
    }
}

// The second file has only the 10 points of holdings(), so the counts 10 and 37 tell which file
// the grid has read. The model is asked for through the grid each time, not through the pointer
// kept by openEditor.
void TestPricePointEditor::requeryAfterAnotherFundFileOpened() {
    openEditor();
    const QString other = f->makeFundFile("Annan.mdb", holdings());
    f->dialogs.setNextFileName(other);
    QTest::keyClick(keyTarget(*w), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(w->document().db().path(), other);
    QVERIFY(ui(*w).panPlottData->isVisible());
    QCOMPARE(grid->model()->rowCount(), 10);
    QCOMPARE(control<QLabel>(*w, "lblRecCount")->text(), QString("Listan innehåller 10 poster"));
    // Back on the first file, the grid reads that one again.
    f->dialogs.setNextFileName(path);
    QTest::keyClick(keyTarget(*w), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(w->document().db().path(), path);
    QCOMPARE(grid->model()->rowCount(), 37);
    QCOMPARE(control<QLabel>(*w, "lblRecCount")->text(), QString("Listan innehåller 37 poster"));
}

void TestPricePointEditor::unreadablePointsAreReported() {
    // Renaming the table makes reading PLOTTDATA fail while the file itself stays open in the
    // window.
    f->runSql(path, {"ALTER TABLE PLOTTDATA RENAME TO GAMLA"});
    // The second round shows that the failure is reported again on a new Ctrl+E, with the panel
    // already open.
    for (int round = 0; round < 2; ++round) {
        f->dialogs.expectMsgBox("  i dtaPlott", Dialogs::Ok);
        QTest::keyClick(keyTarget(*w), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(ui(*w).panPlottData->isVisible());
        // Either state will do after a failed read: no model at all, or one without rows.
        QVERIFY(!grid->model() || grid->model()->rowCount() == 0);
        QCOMPARE(control<QLabel>(*w, "lblRecCount")->text(), QString("Listan innehåller 0 poster"));
        QTest::keyClick(grid, Qt::Key_Down); // the empty grid still takes keys
    }
}

// The .moc file is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestPricePointEditor)
#include "tst_pricepointeditor.moc"
