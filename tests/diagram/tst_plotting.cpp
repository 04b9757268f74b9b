/*
 * Opens the window on a small generated fund file and checks what its diagram shows: curves,
 * labels, scale, month captions and error dialogs. Qt Test calls init before and cleanup after
 * each test, so every test has its own fixture; most open their file through start. A test then
 * sends keys, clicks or menu triggers and reads the outcome from the segments and texts the
 * diagram records. Expected coordinates are days from the left edge and curve levels, not pixels.
 */
#include "app/frmvesk.h"
#include "app/panels.h"
#include "diagram/ui/diagramview.h"
#include "platform/conversions.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

namespace {

// The same numbers go into the file and come back in the recorded segments, so a colour is enough
// to pick out one holding's curve.
const int Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000; // red in the low byte
// Today 10 February 2006: the window runs from 1 March 2005.
const QDate WindowStart(2005, 3, 1);
// Points are stored as L + day and drawn relative to the left edge, so day 10 appears at x = 10
// only while the window starts at L.
const int L = 38412; // day number of 1 March 2005

// Returns the SQL that fills the file. The argument becomes holding 1's PlottSkala, which carries
// the chosen curves and then the scale: " 1. 3./30/-20" means curves 1 and 3 between 30 and -20.
QStringList fundFile(const QString& firstScale) {
    const QString insert = QStringLiteral(
        "INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, Namn, "
        "\"PlottFärg\", SenasteKurs, PlottSkala) VALUES ");
    // Every point gets the same fund number, even those of holding 3, whose own number is '222
    // 333'. Its label is still expected, so points are tied to a holding by KontoId.
    auto at = [](int day, int y, int id) {
        return QStringLiteral("('123 456', %1, %2, %3)").arg(L + day).arg(y).arg(id);
    };
    // Holding 3 is stored with 30/-20 although its point lies at -45. That shows whether stored
    // ranges are used as they are or fitted anew from the points.
    return {
        insert + "(1, 'Alfa', '123 456', '2005-01-29', 10, 100, 'Anna', " + QString::number(Red) +
            ", '0', '" + firstScale + "')",
        insert + "(2, 'Beta', '999 999', '2005-06-01', 1, 10, 'Anna', " + QString::number(Blue) +
            ", '0', '30/-20')",
        insert + "(3, 'Gamma', '222 333', '2005-09-18', 1, 10, 'Anna', " + QString::number(Green) +
            ", '0', '30/-20')",
        // Holding 1 starts before the window and goes on beyond it; 2 has no points; 3 has one.
        "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES " +
            QStringList{at(-30, 0, 1), at(10, 5, 1), at(100, 10, 1), at(400, 20, 1), at(420, 25, 1),
                        at(201, -45, 3)}
                .join(", "),
    };
}

// Keeps the order of drawing, so callers may use first() and last() as the start and end of the
// curve.
QVector<QLineF> linesOf(const DiagramView& pic, int rgb) {
    QVector<QLineF> lines;
    for (const auto& s : pic.segments())
        if (s.rgb == rgb) lines.append(s.line);
    return lines;
}

// Text and position become one string. Spaces belonging to the label stay, which is why
// expectations read " 1 @400,22".
QStringList textsOf(const DiagramView& pic) {
    QStringList texts;
    for (const auto& t : pic.texts())
        texts << QStringLiteral("%1@%2,%3").arg(t.text).arg(t.at.x()).arg(t.at.y());
    return texts;
}

// Label 1 is the lowest on the axis, so the result reads from bottom to top.
QString verticalLabels(FrmVesk& w) {
    QStringList l;
    for (int k = 1; k <= 6; ++k)
        l << control<QLabel>(w, QStringLiteral("lblVertical_%1").arg(k))->text();
    return l.join(' ');
}

QString monthLabels(FrmVesk& w) {
    QStringList l;
    for (int k = 1; k <= 12; ++k)
        l << control<QLabel>(w, QStringLiteral("lblMonth_%1").arg(k))->text();
    return l.join(' ');
}

// Draws a mark that only a redraw (which clears first) removes.
void mark(DiagramView& pic) {
    // Both ends have coordinates that no curve segment in these tests has, so marked can look for
    // exactly this line.
    pic.setCurrentPos(-5, -5);
    pic.lineTo(-6, -6);
}

// True means that no redraw has happened since mark was called.
bool marked(const DiagramView& pic) {
    for (const auto& s : pic.segments())
        if (s.line == QLineF(-5, -5, -6, -6)) return true;
    return false;
}

} // namespace

class TestPlotting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chosenCurvesAreDrawnThroughTheirPoints();
    void holdingWithoutPointsIsSkipped();
    void repaintShowsTheKeptPictureAndClickDrawsOver();
    void viewModesThinTheCurvesAndSwitchCaptions();
    void zoomKeysStepTheScale();
    void plusNeverShowsMoreThanBefore();
    void oneHoldingZoomsDownToItsOwnRange();
    void arrowKeysAndArrowImagesScroll();
    void rangesAreFittedOnceForAFileWithout();
    void databaseErrorIsReportedAndLogged();

private:
    // Needs the fixture made by init. The statements in more run after the standard ones, so they
    // can update rows already inserted.
    FrmVesk& start(const QString& firstScale, const QStringList& more = {});
    // Replaced for each test, so no window, file or dialog expectation carries over to the next.
    std::unique_ptr<WindowFixture> f;
    // Kept so that a test can query the file directly after the window has worked on it.
    QString m_path;
};

void TestPlotting::init() {
    f = std::make_unique<WindowFixture>(Today);
}

void TestPlotting::cleanup() {
    // Must come before the reset, since the check belongs to the fixture that the reset destroys.
    f->expectNoOpenDialogs();
    f.reset();
}

FrmVesk& TestPlotting::start(const QString& firstScale, const QStringList& more) {
    m_path = f->makeFundFile(QStringLiteral("Plott.mdb"), fundFile(firstScale) + more);
    FrmVesk& w = f->startOn(m_path);
    // The tests send keys to whichever widget has the focus, so the diagram must have it before
    // any zoom or scroll key.
    ui(w).picDiagram->setFocus();
    return w;
}

void TestPlotting::chosenCurvesAreDrawnThroughTheirPoints() {
    FrmVesk& w = start(QStringLiteral(" 1. 3./30/-20"));
    DiagramView& pic = *ui(w).picDiagram;
    QCOMPARE(shownLeftEdgeX(w), L);
    QCOMPARE(verticalLabels(w), QString("-20 -10 0 10 20 30"));

    // Enters from the left edge, ends with the first point beyond the right edge.
    QCOMPARE(linesOf(pic, Red),
             (QVector<QLineF>{QLineF(-30, 0, 10, 5), QLineF(10, 5, 100, 10), QLineF(100, 10, 400, 20)}));
    // One point makes no line, so holding 3 shows up only as a label.
    QVERIFY(linesOf(pic, Green).isEmpty());
    // The label stands 2 above the last point of a line but 1 above a lone point: 20 + 2 = 22 and
    // -45 + 1 = -44.
    QCOMPARE(textsOf(pic), (QStringList{" 1 @400,22", " 3 @201,-44"}));
    QCOMPARE(pic.texts()[1].rgb, Green);

    // The kept image holds the red line halfway between days 10 and 100.
    const QPoint p = pic.toPixel(QPointF(55, 7.5)).toPoint();
    // Rounding to whole pixels may put the line one row off, so the rows just above and below
    // count too.
    bool red = false;
    for (int dy = -1; dy <= 1; ++dy)
        red = red || pic.image().pixelColor(p.x(), p.y() + dy) == QColor(255, 0, 0);
    QVERIFY(red);
    QCOMPARE(pic.image().size(), pic.size());
}

void TestPlotting::holdingWithoutPointsIsSkipped() {
    // Holding 2 has no points: it draws nothing, and the curves after it are drawn.
    FrmVesk& w = start(QStringLiteral(" 2. 1. 3./30/-20"));
    // Entry 0 is a filler; the chosen curves start at index 1, in the order the file lists them.
    QCOMPARE(w.document().curveIds(), (QVector<int>{0, 2, 1, 3}));
    QCOMPARE(linesOf(*ui(w).picDiagram, Red).size(), 3);
    QCOMPARE(textsOf(*ui(w).picDiagram), (QStringList{" 1 @400,22", " 3 @201,-44"}));

    // All of holding 1's points removed: the next drawing skips it too.
    QVERIFY(w.document().db().execute(QStringLiteral("DELETE FROM PLOTTDATA WHERE KontoId = 1")));
    // The click makes the curves be read from the database again, so the deletion shows without
    // reopening the file.
    QTest::mouseClick(ui(w).picDiagram, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(linesOf(*ui(w).picDiagram, Red).isEmpty());
    QCOMPARE(textsOf(*ui(w).picDiagram), QStringList{" 3 @201,-44"});
    // Missing points are an ordinary case and must not raise the plotting error dialog.
    QVERIFY(f->dialogs.shown.isEmpty());
}

void TestPlotting::repaintShowsTheKeptPictureAndClickDrawsOver() {
    FrmVesk& w = start(QStringLiteral(" 1. 3./30/-20"));
    DiagramView& pic = *ui(w).picDiagram;
    // If painting ran the plotting again on top of the old picture, this count would grow.
    const int drawn = pic.segments().size();
    pic.repaint();
    w.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(pic.segments().size(), drawn);

    // Both labels are shown first, so that finding them hidden afterwards proves the click did it.
    ui(w).lblGrafNr->show();
    ui(w).lblPlottInfo->show();
    const QImage before = pic.image().copy();
    QTest::mouseClick(&pic, Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(ui(w).lblGrafNr->isHidden());
    QVERIFY(ui(w).lblPlottInfo->isHidden());
    // The curves are drawn again: the same picture, and the record of it does not grow.
    QCOMPARE(pic.image(), before);
    QCOMPARE(pic.segments().size(), drawn);
}

void TestPlotting::viewModesThinTheCurvesAndSwitchCaptions() {
    FrmVesk& w = start(QStringLiteral(" 1./30/-20"));
    DiagramView& pic = *ui(w).picDiagram;

    // From the day view each menu item switches to its own mode. While a thinned view is on, both
    // items offer the way back to days.
    ui(w).mnuVeckor->trigger();
    QCOMPARE(w.state().ViewMode, 7);
    QCOMPARE(ui(w).mnuVeckor->text().remove('&'), QString("Visa Dag för Dag"));
    QCOMPARE(ui(w).mnuMonth->text().remove('&'), QString("Visa Dag för Dag"));
    // Five points, none a seventh: one line from the first to the last.
    QCOMPARE(linesOf(pic, Red), QVector<QLineF>{QLineF(-30, 0, 420, 25)});
    // Day 400 is no seventh point, so the walk does not end there as in the day view. It runs on
    // to day 420, and the label stands at 25 + 2 = 27.
    QCOMPARE(textsOf(pic), QStringList{" 1 @420,27"});

    // In the week view this item leads back to days, not to months; it takes a second trigger to
    // reach 30.
    ui(w).mnuMonth->trigger();
    QCOMPARE(w.state().ViewMode, 1);
    QCOMPARE(ui(w).mnuVeckor->text().remove('&'), QString("Visa Vecka för Vecka"));
    QCOMPARE(ui(w).mnuMonth->text().remove('&'), QString("Visa Månad för Månad"));
    QCOMPARE(linesOf(pic, Red).size(), 3);

    ui(w).mnuMonth->trigger();
    QCOMPARE(w.state().ViewMode, 30);
    ui(w).mnuVeckor->trigger();
    QCOMPARE(w.state().ViewMode, 1);
}

void TestPlotting::zoomKeysStepTheScale() {
    FrmVesk& w = start(QStringLiteral(" 1. 3./30/-20"));
    DiagramView& pic = *ui(w).picDiagram;
    QCOMPARE(shownScaleTop(w), 30);

    // The mark must be gone after the key, which shows that the picture was redrawn and not only
    // the labels changed.
    mark(pic);
    QTest::keyClick(QApplication::focusWidget(), '-');
    // One step adds 15 to the top and takes 10 from the bottom: 30/-20 becomes 45/-30, which keeps
    // the zero line on a label.
    QCOMPARE(shownScaleTop(w), 45);
    QCOMPARE(shownScaleBottom(w), -30);
    QCOMPARE(verticalLabels(w), QString("-30 -15 0 15 30 45"));
    QCOMPARE(pic.scaleTop(), 45.0);
    QVERIFY(!marked(pic));
    QCOMPARE(linesOf(pic, Red).size(), 3);

    QTest::keyClick(QApplication::focusWidget(), '+');
    QCOMPARE(shownScaleTop(w), 30);
    QCOMPARE(verticalLabels(w), QString("-20 -10 0 10 20 30"));

    // At the floor: nothing changes and nothing is redrawn.
    mark(pic);
    QTest::keyClick(QApplication::focusWidget(), '+');
    QCOMPARE(shownScaleTop(w), 30);
    QCOMPARE(shownScaleBottom(w), -20);
    QVERIFY(marked(pic));
}

void TestPlotting::plusNeverShowsMoreThanBefore() {
    // The example's remembered curves, several of them: their scale lies below that of all holdings.
    FrmVesk& w = f->start();
    // This test opens the example without the start helper, so it has to set the focus itself.
    ui(w).picDiagram->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    const int top = shownScaleTop(w), bottom = shownScaleBottom(w);
    // Precondition for the rest: only a scale already inside the floor shows that "+" does not
    // jump out to it.
    QVERIFY(top < w.state().AllScaleTop);
    QTest::keyClick(QApplication::focusWidget(), '+');
    QCOMPARE(shownScaleTop(w), top);
    QCOMPARE(shownScaleBottom(w), bottom);
    QCOMPARE(control<QLabel>(w, "lblVertical_6")->text(), QString::number(top));
}

void TestPlotting::oneHoldingZoomsDownToItsOwnRange() {
    // All holdings need 30 / -20; holding 2 alone needs only 15 / -10.
    FrmVesk& w = start(QStringLiteral(" 1. 3./30/-20"),
                       {QStringLiteral("UPDATE FONDDATA SET PlottSkala = '15/-10' WHERE KontoId = 2")});
    DiagramView& pic = *ui(w).picDiagram;
    QCOMPARE(w.state().AllScaleTop, 30);
    // Going to row 0 first makes the move to row 1 a real change of selection, whatever row was
    // current before.
    ui(w).lstFonder->setCurrentRow(0);
    ui(w).lstFonder->setCurrentRow(1);
    settleDiagram();
    QVERIFY(w.state().oneHoldingShown);
    QCOMPARE(shownScaleTop(w), 15);
    // The following keys are meant for the diagram, so it gets the focus back after the work in
    // the list.
    ui(w).picDiagram->setFocus();

    QTest::keyClick(QApplication::focusWidget(), '-');
    QCOMPARE(shownScaleTop(w), 30);
    QTest::keyClick(QApplication::focusWidget(), '+');
    QCOMPARE(shownScaleTop(w), 15);
    QCOMPARE(shownScaleBottom(w), -10);
    QCOMPARE(verticalLabels(w), QString("-10 -5 0 5 10 15"));

    // 15 / -10 is as far in as the diagram goes.
    mark(pic);
    QTest::keyClick(QApplication::focusWidget(), '+');
    QCOMPARE(shownScaleTop(w), 15);
    QCOMPARE(shownScaleBottom(w), -10);
    QVERIFY(marked(pic));

    // Back to several curves the floor is that of all holdings again, but "+" never shows
    // more than before: below the floor the scale stays.
    reopenFundList(w);
    QTest::keyClick(QApplication::focusWidget(), '+');
    QCOMPARE(shownScaleTop(w), 15);
    QCOMPARE(shownScaleBottom(w), -10);
}

void TestPlotting::arrowKeysAndArrowImagesScroll() {
    FrmVesk& w = start(QStringLiteral(" 1./30/-20"));
    DiagramView& pic = *ui(w).picDiagram;
    QVERIFY(ui(w).panListFonder->isVisible());

    // An arrow key moves a quarter, here from March to June.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    const QDate june(2005, 6, 1);
    QCOMPARE(shownLeftEdgeX(w), Conv::dayNumber(june));
    QCOMPARE(monthLabels(w), QString("Juni Juli Aug Sep Okt Nov Dec Jan Feb Mars April Maj"));
    QCOMPARE(control<QLabel>(w, "lbLeftYear")->text(), QString("2005"));
    QCOMPARE(control<QLabel>(w, "lblRightYear")->text(), QString("2006"));
    QVERIFY(!ui(w).panListFonder->isVisible());
    // March, April and May make the shift 92 days. Day 10 lands at -82 and day 100 at 8, so this
    // segment crosses the left edge.
    const int shift = Conv::dayNumber(june) - L;
    // The points move left with the window; the line enters from the last point before the
    // left edge, and the first beyond the right edge is now day 420.
    QCOMPARE(linesOf(pic, Red).first(), QLineF(10 - shift, 5, 100 - shift, 10));
    QCOMPARE(linesOf(pic, Red).last().p2(), QPointF(420 - shift, 25));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(shownLeftEdgeX(w), L);

    // The right mouse button moves a year.
    QTest::mouseClick(control(w, "Image5"), Qt::RightButton);
    QCOMPARE(shownLeftEdgeX(w), Conv::dayNumber(QDate(2006, 3, 1)));
    QCOMPARE(control<QLabel>(w, "lbLeftYear")->text(), QString("2006"));
    QCOMPARE(control<QLabel>(w, "lblRightYear")->text(), QString("2007"));
    // The left button moves a quarter, as the arrow keys do: March 2006 goes back to December
    // 2005.
    QTest::mouseClick(control(w, "Image4"), Qt::LeftButton);
    QCOMPARE(shownLeftEdgeX(w), Conv::dayNumber(QDate(2005, 12, 1)));
}

void TestPlotting::rangesAreFittedOnceForAFileWithout() {
    FrmVesk& w = start(QStringLiteral(" 1. 3."));
    Q_UNUSED(w);
    const QString q = QStringLiteral("SELECT PlottSkala FROM FONDDATA WHERE KontoId = ?");
    // The list of curves stays in front of the fitted scale. The highest point, 25, rounds up to
    // 30, and -20 follows from it.
    QCOMPARE(f->sqlValue(m_path, q, {1}).toString(), QString(" 1. 3./30/-20"));
    // Without points the smallest range is stored, replacing the 30/-20 the file began with.
    QCOMPARE(f->sqlValue(m_path, q, {2}).toString(), QString("15/-10"));
    // The fall to -45 rounds down to -50, and the top is then one and a half times that, 75.
    QCOMPARE(f->sqlValue(m_path, q, {3}).toString(), QString("75/-50"));
}

void TestPlotting::databaseErrorIsReportedAndLogged() {
    FrmVesk& w = start(QStringLiteral(" 1. 3./30/-20"));
    // With the table renamed, the next reading of points fails while the rest of the file still
    // works.
    QVERIFY(w.document().db().execute(QStringLiteral("ALTER TABLE PLOTTDATA RENAME TO PLOTTGONE")));
    // The answer has to be registered before the trigger, because the dialog comes up while the
    // menu action is running.
    f->dialogs.expectMsgBox(QStringLiteral("Fel i Plottingrutinen"), Dialogs::Ok);
    ui(w).mnuMinus->trigger();

    QCOMPARE(f->dialogs.shown.size(), 1);
    QCOMPARE(f->dialogs.shown[0].text, QString("Fel i Plottingrutinen\r\nGör omstart på programmet"));
    QCOMPARE(f->dialogs.shown[0].code, 0);
    QCOMPARE(f->dialogs.shown[0].title, QString("Kurvix"));
    // The failed drawing leaves an empty diagram, not the curves from before the error.
    QVERIFY(ui(w).picDiagram->segments().isEmpty());

    QFile log(f->appFolder() + "FonderLogg.txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains("Fel i Plottingrutinen  1\r\n"));
}

QTEST_MAIN(TestPlotting)
#include "tst_plotting.moc"
