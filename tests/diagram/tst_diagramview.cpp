#include "diagram/ui/diagramview.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {
const int Red = 0x0000FF; // red in the low byte
const int Blue = 0xFF0000;

bool isInk(QRgb c) {
    return c != qRgb(255, 255, 255);
}

// The picture drawn at two scales: two curves and a label.
const QImage& drawPicture(DiagramView& view) {
    view.resize(365, 300);
    view.setScale(0, 30, 365, -20);
    view.setForeColor(Red);
    view.setCurrentPos(0, 0);
    view.polylineTo({QPointF(60, 7), QPointF(120, -3), QPointF(250, 21), QPointF(365, 12)});
    view.setForeColor(Blue);
    view.setCurrentPos(0, -15);
    view.lineTo(365, 28);
    view.setCurrentPos(300, 14);
    view.printText(QStringLiteral(" 1"));
    return view.image();
}

// Whether the picture has the colour within `reach` pixels of (x, y).
bool hasNear(const QImage& image, int x, int y, QRgb colour, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour) return true;
    return false;
}
} // namespace

class TestDiagramView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { delete m_view; }
    void linesGoIntoTheKeptImageInUserCoordinates();
    void gridIsPaintedOverTheImageAtEverySize_data();
    void gridIsPaintedOverTheImageAtEverySize();
    void resizeKeepsThePicture();
    void textIsDrawnDownwardRightFromTheCurrentPosition();
    void textDrawnAgainChangesNoPixel();
    void mouseEventsReportButtonAndUserCoordinates();
    void edgePixelsAreTheScaleNumbersExactly();
    void degenerateScaleIsIgnored();
    void crosshairIsOnTheScreenOnly();
    void linesOutsideTheWindowLeaveThePictureAsPlainDrawingDoes();
    void keptImageIsAtTheScreensRatio();
    void sharpOnAScreenScaledTwice();
    void aPictureDrawnAfterAnotherIsThePictureDrawnAlone_data();
    void aPictureDrawnAfterAnotherIsThePictureDrawnAlone();

private:
    // Has no parent to delete it: init() creates it and cleanup() must delete it before the next
    // init() overwrites the pointer.
    DiagramView* m_view = nullptr;
};

void TestDiagramView::init() {
    m_view = new DiagramView;
    m_view->resize(365, 300);
    m_view->setScale(0, 30, 365, -20); // 6 pixels a per cent
}

void TestDiagramView::linesGoIntoTheKeptImageInUserCoordinates() {
    QCOMPARE(m_view->toPixel(QPointF(0, 30)), QPointF(0, 0));
    QCOMPARE(m_view->toPixel(QPointF(365, -20)), QPointF(365, 300));
    QCOMPARE(m_view->toUser(QPointF(100, 180)), QPointF(100, 0));

    m_view->setForeColor(Red);
    m_view->setCurrentPos(10, 0);
    m_view->lineTo(100, 0);
    m_view->setForeColor(Blue);
    // The polyline begins at the current position (100, 0), so two points give two segments: s[1]
    // climbs from there to (100, 10) and s[2] is the level line.
    m_view->polylineTo({QPointF(100, 10), QPointF(200, 10)});

    const auto& s = m_view->segments();
    QCOMPARE(s.size(), 3);
    QCOMPARE(s[0].line, QLineF(10, 0, 100, 0));
    QCOMPARE(s[0].rgb, Red);
    QCOMPARE(s[2].line, QLineF(100, 10, 200, 10));
    QCOMPARE(s[2].rgb, Blue);
    QCOMPARE(m_view->currentPos(), QPointF(200, 10));

    const QImage& img = m_view->image();
    QCOMPARE(img.pixelColor(50, 180), QColor(255, 0, 0));  // y 0 lies at pixel 180
    QCOMPARE(img.pixelColor(150, 120), QColor(0, 0, 255)); // y 10 lies at pixel 120
    // Column 5 lies left of the start at day 10, so ink here would mean a line drawn from the
    // origin instead of the current position.
    QVERIFY(!isInk(img.pixel(5, 180)));

    // Records, picture and position go together: a position left at (200, 10) would make the next
    // lineTo() start there.
    m_view->cls();
    QVERIFY(m_view->segments().isEmpty());
    QCOMPARE(m_view->currentPos(), QPointF(0, 0));
    QVERIFY(!isInk(m_view->image().pixel(50, 180)));
}

void TestDiagramView::gridIsPaintedOverTheImageAtEverySize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("at 800 x 600") << QSize(488, 404);
    QTest::newRow("small") << QSize(240, 200);
}

void TestDiagramView::gridIsPaintedOverTheImageAtEverySize() {
    QFETCH(QSize, size);
    m_view->resize(size);
    // grab() runs the widget's painting without showing it, so the shot holds what is painted over
    // the kept image.
    const QImage shot = m_view->grab().toImage();
    const int w = size.width(), h = size.height();
    // The zero line at 60 % of the height is solid across the width.
    for (int x : {1, w / 3, w - 2})
        QVERIFY2(isInk(shot.pixel(x, h * 6 / 10)), qPrintable(QString("x %1").arg(x)));
    // The quarter lines are dotted: ink on some rows, not on all.
    int ink = 0;
    // With 404 rows the count must lie strictly between 101 and 404; a solid line would reach 404.
    for (int y = 0; y < h; ++y)
        ink += isInk(shot.pixel(w / 2, y)) ? 1 : 0;
    QVERIFY(ink > h / 4 && ink < h);
    // A month tick rises from the bottom only a little.
    QVERIFY(isInk(shot.pixel(w / 12, h - 2)));
    // At 488 x 404 the tick in column 40 has ink on row 402 but none on row 363.
    QVERIFY(!isInk(shot.pixel(w / 12, h * 9 / 10)));
    // No grid in the kept image itself.
    QVERIFY(!isInk(m_view->image().pixel(1, h * 6 / 10)));
}

void TestDiagramView::resizeKeepsThePicture() {
    m_view->setForeColor(Red);
    m_view->setCurrentPos(0, 0);
    m_view->lineTo(365, 0);
    // The view is hidden, and Qt promises a hidden widget its resize event only before it is
    // shown, so image() has to have the new size without relying on that.
    m_view->resize(730, 600);
    QCOMPARE(m_view->image().size(), QSize(730, 600));
    // Twice the size means 2 pixels a day and 12 a per cent: this is day 150 at y 0, since 30 * 12
    // = 360.
    QCOMPARE(m_view->image().pixelColor(300, 360), QColor(255, 0, 0));
    QCOMPARE(m_view->segments().size(), 1);
}

void TestDiagramView::textDrawnAgainChangesNoPixel() {
    // A click on the diagram draws the ids again over themselves: they must not grow bolder.
    m_view->setForeColor(Blue);
    m_view->setCurrentPos(100, 10);
    m_view->printText(" 12 ");
    // A deep copy, so the second printing cannot reach it. Antialiased edges blended twice would
    // darken and make the images differ.
    const QImage once = m_view->image().copy();
    m_view->setCurrentPos(100, 10);
    m_view->printText(" 12 ");
    QCOMPARE(m_view->image(), once);
}

void TestDiagramView::textIsDrawnDownwardRightFromTheCurrentPosition() {
    m_view->setForeColor(Blue);
    m_view->setCurrentPos(100, 10);
    m_view->printText(" 7 ");
    QCOMPARE(m_view->texts().size(), 1);
    QCOMPARE(m_view->texts()[0].at, QPointF(100, 10));
    QCOMPARE(m_view->texts()[0].text, QString(" 7 "));
    QCOMPARE(m_view->font().bold(), true);
    QCOMPARE(m_view->font().pointSizeF(), 9.75);

    // Ink only right of and below the corner (100, 120) in pixels.
    const QImage& img = m_view->image();
    // Becomes the box around the ink: uniting a null rectangle with a pixel gives just that pixel.
    QRect inked;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (isInk(img.pixel(x, y))) inked |= QRect(x, y, 1, 1);
    QVERIFY(!inked.isEmpty());
    QVERIFY(inked.left() >= 100 && inked.top() >= 120);
    // The lowest inked row may be 139, which limits the text's height; the message lists left,
    // top, right and bottom.
    QVERIFY2(inked.bottom() < 120 + 20, qPrintable(QString("%1 %2 %3 %4")
                                                       .arg(inked.left())
                                                       .arg(inked.top())
                                                       .arg(inked.right())
                                                       .arg(inked.bottom())));
}

void TestDiagramView::mouseEventsReportButtonAndUserCoordinates() {
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    // Each entry of the down and up spies holds one emission's arguments: button (1 left, 2
    // right), then x and y in user coordinates.
    QSignalSpy down(m_view, &DiagramView::mouseDown);
    QSignalSpy up(m_view, &DiagramView::mouseUp);
    QSignalSpy clicked(m_view, &DiagramView::clicked);

    QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(73, 180));
    QCOMPARE(down.size(), 1);
    QCOMPARE(down[0][0].toInt(), 1);
    QCOMPARE(down[0][1].toDouble(), 73.0);
    // QCOMPARE's tolerance for doubles is relative, so against 0.0 not even a tiny remainder
    // passes.
    QCOMPARE(down[0][2].toDouble(), 0.0);
    QCOMPARE(up.size(), 1);
    QCOMPARE(clicked.size(), 1);

    // Six pixels down is one per cent: 30 - 6 / 6 = 29.
    QTest::mouseClick(m_view, Qt::RightButton, {}, QPoint(1, 6));
    QCOMPARE(up.last()[0].toInt(), 2);
    QCOMPARE(up.last()[2].toDouble(), 29.0);
    QCOMPARE(clicked.size(), 1); // a click is the left button's

    // Released outside the picture: no click.
    QTest::mousePress(m_view, Qt::LeftButton, {}, QPoint(10, 10));
    // The release is still reported, at day 500 and not clamped to 365; only the click is
    // withheld.
    QTest::mouseRelease(m_view, Qt::LeftButton, {}, QPoint(500, 10));
    QCOMPARE(clicked.size(), 1);
    QVERIFY(up.last()[1].toDouble() > 365);
}

void TestDiagramView::edgePixelsAreTheScaleNumbersExactly() {
    // Whatever the picture's size, its first row is the top number and its far edges the last day and
    // the bottom number, with nothing left over for a comparison to trip on (QPointF compares fuzzily).
    for (const QPointF scale : {QPointF(30, -20), QPointF(150, -100), QPointF(45, -30)})
        for (int height = 200; height <= 1200; ++height) {
            // scale.x() carries the top and scale.y() the bottom. Width is cut to whole pixels,
            // 201 high giving 241 wide, so uneven divisions are tried as well.
            m_view->resize(height * 6 / 5, height);
            m_view->setScale(0, scale.x(), 365, scale.y());
            const QPointF topLeft = m_view->toUser(QPointF(0, 0));
            const QPointF bottomRight = m_view->toUser(QPointF(m_view->width(), height));
            const QString at = QString("%1 x %2: %3, %4")
                                   .arg(m_view->width())
                                   .arg(height)
                                   .arg(topLeft.y(), 0, 'g', 17)
                                   .arg(bottomRight.y(), 0, 'g', 17);
            // Plain == on doubles, with no tolerance; 17 digits in the message are enough to tell
            // two neighbouring doubles apart.
            QVERIFY2(topLeft.x() == 0 && topLeft.y() == scale.x(), qPrintable(at));
            QVERIFY2(bottomRight.x() == 365 && bottomRight.y() == scale.y(), qPrintable(at));
        }
}

void TestDiagramView::degenerateScaleIsIgnored() {
    // Equal top and bottom leave no height to divide by, so the scale from init() has to stay in
    // force.
    m_view->setScale(0, 0, 365, 0);
    QCOMPARE(m_view->scaleTop(), 30.0);
    QCOMPARE(m_view->toPixel(QPointF(0, 0)), QPointF(0, 180));
}

void TestDiagramView::crosshairIsOnTheScreenOnly() {
    m_view->showCrosshair(100, 10); // pixel (100, 120)
    const QImage shown = m_view->grab().toImage();
    int green = 0;
    for (int y = 0; y < 300; ++y)
        green += shown.pixelColor(100, y) == QColor(0, 128, 0) ? 1 : 0;
    // The line is dotted, so only part of the 300 rows match; the exact colour keeps other ink in
    // the column out of the count.
    QVERIFY(green > 50);
    QVERIFY(!isInk(m_view->image().pixel(100, 30)));

    m_view->hideCrosshair();
    QCOMPARE(m_view->grab().toImage().pixelColor(100, 30), QColor(255, 255, 255));
}

void TestDiagramView::linesOutsideTheWindowLeaveThePictureAsPlainDrawingDoes() {
    // A zigzag from far left of the window to far right of it, crossing both edges.
    QVector<QPointF> points;
    // Makes 401 points. Integer division rounds toward zero, so -1 and 2 both give 0 and the
    // zigzag has one level step there.
    for (int x = -400; x <= 800; x += 3)
        points.append(QPointF(x, (x / 3) % 2 ? 25 : -15));
    m_view->setForeColor(Red);
    m_view->setCurrentPos(-403, 0);
    m_view->polylineTo(points);
    // One segment per point, the first from (-403, 0): parts outside the window are recorded too.
    QCOMPARE(m_view->segments().size(), points.size());

    QImage plain(m_view->size(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    QPainter p(&plain);
    // The same mapping as the view's, written out: pixel x = x, pixel y = 180 - 6 * y.
    p.setTransform(QTransform(1, 0, 0, -6, 0, 180));
    QPen pen(QColor(255, 0, 0), 0);
    // Keeps the line one pixel wide; otherwise the transform's factor 6 would apply to the pen
    // too.
    pen.setCosmetic(true);
    p.setPen(pen);
    p.drawPolyline(QVector<QPointF>{QPointF(-403, 0)} + points);
    p.end();
    QCOMPARE(m_view->image(), plain);
}

void TestDiagramView::keptImageIsAtTheScreensRatio() {
    const qreal ratio = m_view->devicePixelRatioF();
    const QImage& image = drawPicture(*m_view);
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.size(), m_view->size() * ratio);
}

void TestDiagramView::sharpOnAScreenScaledTwice() {
    if (m_view->devicePixelRatioF() != 1.0) QSKIP("compares with a screen of ratio 1");
    const QImage one = drawPicture(*m_view).convertToFormat(QImage::Format_RGB32);
    // The same picture drawn by the program on a screen scaled twice.
    QTemporaryDir dir;
    const QString out = dir.filePath("two.png");
    QProcess child; // killed and reaped by its destructor whatever the outcome
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert("VESK_PICTURE_OUT", out);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QImage two = QImage(out).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(two.size(), one.size() * 2);

    // Every line and letter lies where it lies at ratio 1, the rounding of a line and the hinting of
    // a letter aside: each inked pixel there has its colour near its block of four here, and the
    // other way round.
    int misplaced = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (isInk(one.pixel(x, y)) && !hasNear(two, 2 * x, 2 * y, one.pixel(x, y), 2)) ++misplaced;
    int inked = 0, uniform = 0;
    for (int y = 0; y + 1 < two.height(); y += 2)
        for (int x = 0; x + 1 < two.width(); x += 2) {
            const QRgb c = two.pixel(x, y);
            const bool same =
                c == two.pixel(x + 1, y) && c == two.pixel(x, y + 1) && c == two.pixel(x + 1, y + 1);
            bool ink = false;
            for (const QPoint p : {QPoint(x, y), QPoint(x + 1, y), QPoint(x, y + 1), QPoint(x + 1, y + 1)})
                if (isInk(two.pixel(p))) {
                    ink = true;
                    if (!hasNear(one, p.x() / 2, p.y() / 2, two.pixel(p), 2)) ++misplaced;
                }
            if (!ink) continue;
            ++inked;
            if (same) ++uniform;
        }
    QVERIFY(inked > 500);
    QVERIFY2(misplaced * 100 < inked, qPrintable(QString("%1 pixels misplaced").arg(misplaced)));
    // Sharp: thin lines fill a block of four only in part; a picture at ratio 1 blown up fills every one.
    QVERIFY2(uniform * 4 < inked, qPrintable(QString("%1 of %2 blocks uniform").arg(uniform).arg(inked)));
}

namespace {
// Curves of many points, thin and wide, solid and dotted, running out of the window on every side,
// and labels (letters above and below the line among them), each as random as its seed makes it.
void drawScene(DiagramView& view, quint32 seed, int curves, int points) {
    QRandomGenerator random(seed);
    auto between = [&random](double low, double high) { return low + random.bounded(high - low); };
    for (int k = 0; k < curves; ++k) {
        view.setForeColor(int(random.bounded(0x1000000)));
        view.setDrawWidth(int(random.bounded(1, 4)));
        view.setDrawStyle(random.bounded(3) == 0 ? Qt::DotLine : Qt::SolidLine);
        QVector<QPointF> line;
        double level = between(-30, 40);
        for (int i = 0; i < points; ++i) {
            level += between(-4, 4);
            line.append(QPointF(-40 + i * 450.0 / points, level));
        }
        view.polyline(line);
        view.setCurrentPos(between(-20, 380), between(-25, 35));
        view.printText(random.bounded(2) ? QStringLiteral(" Åj %1 ").arg(k) : QStringLiteral(" %1 ").arg(k));
    }
}
} // namespace

void TestDiagramView::aPictureDrawnAfterAnotherIsThePictureDrawnAlone_data() {
    QTest::addColumn<int>("curvesBefore");
    QTest::addColumn<int>("pointsBefore");
    QTest::addColumn<int>("curves");
    QTest::newRow("one curve after another") << 1 << 400 << 1;
    QTest::newRow("two curves after two") << 2 << 400 << 2;
    QTest::newRow("one curve after a few") << 4 << 300 << 1;
    QTest::newRow("a few after one") << 1 << 300 << 5;
    QTest::newRow("one after more points than are followed") << 40 << 400 << 1;
    QTest::newRow("none after one") << 1 << 400 << 0;
}

void TestDiagramView::aPictureDrawnAfterAnotherIsThePictureDrawnAlone() {
    // The image cleared makes white what was drawn: it is then the picture a fresh one shows.
    QFETCH(int, curvesBefore);
    QFETCH(int, pointsBefore);
    QFETCH(int, curves);
    for (quint32 seed = 1; seed <= 6; ++seed) {
        drawScene(*m_view, seed, curvesBefore, pointsBefore);
        m_view->cls();
        drawScene(*m_view, seed + 100, curves, 350);
        DiagramView alone;
        alone.resize(m_view->size());
        alone.setScale(0, 30, 365, -20);
        drawScene(alone, seed + 100, curves, 350);
        QCOMPARE(m_view->image(), alone.image());
        m_view->cls();
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // As the child of sharpOnAScreenScaledTwice: draws the picture at this process's scale and writes it.
    if (const QString out = qEnvironmentVariable("VESK_PICTURE_OUT"); !out.isEmpty()) {
        DiagramView view;
        return drawPicture(view).save(out) ? 0 : 1;
    }
    TestDiagramView test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_diagramview.moc"
