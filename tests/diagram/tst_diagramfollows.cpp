// The diagram and the window's commands follow the document: the diagram is drawn once for all
// that changed in a turn of the event loop, and the fund-list button is usable exactly when the
// window's modes allow it, whatever the document announced meanwhile.
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "diagram/ui/diagramview.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace PriceFixture;

namespace {

const int Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000; // red in the low byte
// A day number minus L is a position along the time axis: today is 38758 - 38412 = 346.
const int L = 38412;                                         // 1 March 2005, the window's first day

// Three holdings with a colour each, so that a curve can be told by its colour. In PlottSkala the
// part before the first slash lists the curves to show: ' 1./30/-20' makes the window start with
// curve 1 alone.
QStringList fundFile() {
    const QString insert = QStringLiteral(
        "INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, Namn, "
        "\"PlottFärg\", SenasteKurs, PlottSkala) VALUES ");
    // Days count from L: at(10, 5, 1) gives ('123 456', 38422, 5, 1), a point of height 5 for
    // holding 1.
    auto at = [](int day, int y, int id) {
        return QStringLiteral("('123 456', %1, %2, %3)").arg(L + day).arg(y).arg(id);
    };
    return {
        insert + "(1, 'Alfa', '123 456', '2005-01-29', 10, 100, 'Anna', " + QString::number(Red) +
            ", '0', ' 1./30/-20')",
        insert + "(2, 'Beta', '999 999', '2005-06-01', 1, 10, 'Anna', " + QString::number(Blue) +
            ", '0', '30/-20')",
        insert + "(3, 'Gamma', '222 333', '2005-09-18', 1, 10, 'Bo', " + QString::number(Green) +
            ", '0', '30/-20')",
        "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES " +
            QStringList{at(0, 0, 1), at(10, 5, 1), at(100, 10, 1), at(95, 0, 2), at(120, 4, 2), at(201, 0, 3),
                        at(230, -5, 3)}
                .join(", "),
    };
}

// Lists each colour once, in the order in which it first occurs among the segments, so the result
// tells both which curves were drawn and in what order.
QVector<int> drawnColours(const DiagramView& pic) {
    QVector<int> colours;
    for (const auto& s : pic.segments())
        if (!colours.contains(s.rgb)) colours.append(s.rgb);
    return colours;
}

} // namespace

// Each test gets a fixture and a window of its own from init(). Redraws wait for the event loop,
// so the tests let it run before they conclude that a drawing came or stayed away.
class TestDiagramFollows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void manyChangesInOneTurnDrawOnce();
    void aPriceIsDrawnOnceOnTheHoldingsOwnScale();
    void changesOfACurveNotDrawnLeaveTheDiagram();
    void fundListButtonFollowsTheModes_data();
    void fundListButtonFollowsTheModes();

private:
    std::unique_ptr<WindowFixture> f;
    // Points into the window that f owns, so it is valid only between init() and cleanup().
    FrmVesk* w = nullptr;
    QString m_path;
};

void TestDiagramFollows::init() {
    f = std::make_unique<WindowFixture>(Today);
    m_path = f->makeFundFile(QStringLiteral("Följer.mdb"), fundFile());
    w = &f->startOn(m_path);
    // Lets the drawing left over from the start happen now, so that it is not counted by a test's
    // redraw spy.
    settleDiagram();
}

void TestDiagramFollows::cleanup() {
    // A check that fails in here returns only from expectNoOpenDialogs, so the fixture is still
    // destroyed below.
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

void TestDiagramFollows::manyChangesInOneTurnDrawOnce() {
    QSignalSpy redrawn(ui(*w).picDiagram, &DiagramView::redrawn);
    FundDocument& doc = w->document();
    // Everything the diagram follows, several times over, in one turn.
    doc.setCurveIds({0, 2});
    doc.announcePointsChanged(2);
    doc.announceHoldingsChanged();
    doc.setCurveIds({0, 2, 3});
    doc.announcePointsChanged(0);
    doc.clearChosen();
    doc.setCurveIds({0, 3, 1});
    // The calls above ran without returning to the event loop, so a drawing now would mean that
    // one of them drew directly.
    QCOMPARE(redrawn.count(), 0);
    QTRY_COMPARE(redrawn.count(), 1);
    // The one drawing shows the last of them, in its order; nothing more comes.
    QCOMPARE(drawnColours(*ui(*w).picDiagram), (QVector<int>{Green, Red}));
    // Another turn of the event loop brings out a second drawing still queued, which the wait for
    // the first would have missed.
    QCoreApplication::processEvents();
    QCOMPARE(redrawn.count(), 1);
}

void TestDiagramFollows::aPriceIsDrawnOnceOnTheHoldingsOwnScale() {
    chooseForEntry(*w, 2);
    // Zoomed out, the holding goes back to its own scale, widened for a rise of 250 %.
    ui(*w).mnuMinus->trigger();
    QCOMPARE(shownScaleTop(*w), 45);
    QSignalSpy redrawn(ui(*w).picDiagram, &DiagramView::redrawn);
    // Holding 2 has KursKr 10, so a price of 35 is a rise of (35 - 10) / 10 = 250 %, above the 200
    // % asked about. The answer is queued first because the question comes while Return is
    // handled.
    f->dialogs.expectMsgBox("mer än 200 % ökning ?", Dialogs::Ok);
    ui(*w).txtValue->setFocus();
    QTest::keyClicks(ui(*w).txtValue, "35");
    QTest::keyClick(ui(*w).txtValue, Qt::Key_Return);
    QTRY_COMPARE(redrawn.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(redrawn.count(), 1);
    // The new top has to hold the point at 250, and the holding, the scale label and the window's
    // state must agree on it.
    QCOMPARE(w->document().chosen().scale.top, 255);
    QCOMPARE(shownScaleTop(*w), 255);
    QCOMPARE(w->state().ScaleTop, 255);
    // The new point is drawn.
    bool drawn = false;
    // Segments are in the diagram's own units, days from the left edge and per cent, so today's
    // price ends a blue line at (346, 250).
    for (const DiagramView::Segment& s : ui(*w).picDiagram->segments())
        drawn = drawn || (s.rgb == Blue && s.line.p2() == QPointF(TodayX - L, 250));
    QVERIFY(drawn);
}

void TestDiagramFollows::changesOfACurveNotDrawnLeaveTheDiagram() {
    FundDocument& doc = w->document();
    QCOMPARE(doc.curveIds(), (QVector<int>{0, 1}));
    QSignalSpy redrawn(ui(*w).picDiagram, &DiagramView::redrawn);
    doc.announcePointsChanged(3);
    doc.announceHoldingsChanged(2);
    // Only curve 1 is drawn, so neither holding 3 nor holding 2 may cause a drawing. The events
    // are processed first, as a count of 0 would prove nothing before that.
    QCoreApplication::processEvents();
    QCOMPARE(redrawn.count(), 0);
    doc.announceHoldingsChanged(1);
    // Waiting after each announcement keeps them in separate turns; made together they would be
    // joined into one drawing and the counts would not rise one by one.
    QTRY_COMPARE(redrawn.count(), 1);
    doc.announcePointsChanged(1);
    QTRY_COMPARE(redrawn.count(), 2);
    // A change of holdings not named may concern any curve.
    doc.announceHoldingsChanged();
    QTRY_COMPARE(redrawn.count(), 3);
}

enum class Step { Selection, ColourChoice, HoldingsMode, FileOpened };
// Lets the test's data table carry a Step through addColumn and QFETCH.
Q_DECLARE_METATYPE(Step)

void TestDiagramFollows::fundListButtonFollowsTheModes_data() {
    QTest::addColumn<Step>("step");
    QTest::newRow("a curve selection, a holding chosen in it") << Step::Selection;
    QTest::newRow("a colour choice, a holding chosen in it") << Step::ColourChoice;
    QTest::newRow("holdings mode, a holding saved") << Step::HoldingsMode;
    QTest::newRow("a file opened during a selection") << Step::FileOpened;
}

void TestDiagramFollows::fundListButtonFollowsTheModes() {
    QFETCH(Step, step);
    QPushButton* button = ui(*w).cmdFondList;
    QAction* print = ui(*w).mnuPrint;
    QVERIFY(button->isEnabled());
    QVERIFY(print->isEnabled());
    // The button opens and closes the list, so it is clicked only when the list shows; each step
    // then begins with the list closed.
    if (ui(*w).panListFonder->isVisible()) QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!ui(*w).panListFonder->isVisible());

    switch (step) {
    case Step::Selection:
        QTest::keyClick(keyTarget(*w), Qt::Key_F12);
        QVERIFY(!button->isEnabled());
        // The document announces the holding chosen; the selection still holds the list open.
        clickLine(ui(*w).lstFonder, rowOf(*w, 2));
        QVERIFY(w->document().chosen().isChosen());
        QVERIFY(!button->isEnabled());
        QTest::keyClick(keyTarget(*w), Qt::Key_F12);
        settleDiagram();
        // The chosen holding replaces curve 1, which was shown before, instead of joining it.
        QCOMPARE(w->document().curveIds(), (QVector<int>{0, 2}));
        break;
    case Step::ColourChoice:
        QTest::keyClick(keyTarget(*w), Qt::Key_F9);
        QVERIFY(!button->isEnabled());
        clickLine(ui(*w).lstFonder, rowOf(*w, 3));
        QVERIFY(!button->isEnabled());
        // The colour is queued before Return, which asks for it.
        f->dialogs.setNextColor(0x00FFFF);
        ui(*w).lstFonder->setFocus();
        QTest::keyClick(ui(*w).lstFonder, Qt::Key_Return);
        settleDiagram();
        // Neither the red of curve 1 nor the former green of holding 3 is left in the picture.
        QCOMPARE(drawnColours(*ui(*w).picDiagram), (QVector<int>{0x00FFFF}));
        break;
    case Step::HoldingsMode:
        // The same button enters holdings mode here and leaves it at the end of the step. Printing
        // is barred along with the fund list meanwhile.
        ui(*w).cmdVeskData->click();
        QVERIFY(!button->isEnabled());
        QVERIFY(!print->isEnabled());
        // A change the document announces leaves the modes as they are.
        w->document().announceHoldingsChanged();
        QVERIFY(!button->isEnabled());
        QVERIFY(!print->isEnabled());
        ui(*w).cmdVeskData->click();
        break;
    case Step::FileOpened: {
        QTest::keyClick(keyTarget(*w), Qt::Key_F12);
        QVERIFY(!button->isEnabled());
        // The second file has the same contents under another name, so the path tells which one is
        // open. No second F12 follows: opening the file has to end the selection by itself.
        const QString other = f->makeFundFile(QStringLiteral("Annan.mdb"), fundFile());
        f->dialogs.setNextFileName(other);
        ui(*w).mnuOpen->trigger();
        QCOMPARE(w->document().path(), other);
        break;
    }
    }
    // Whatever the step did, it must end in the ordinary list mode with both commands usable
    // again.
    QCOMPARE(w->state().listMode, ListMode::Prices);
    QVERIFY(button->isEnabled());
    QVERIFY(print->isEnabled());
}

QTEST_MAIN(TestDiagramFollows)
#include "tst_diagramfollows.moc"
