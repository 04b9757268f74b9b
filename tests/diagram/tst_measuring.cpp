// Measuring in the diagram: the readout labels and the crosshair while a mouse button is held.
#include "../prices/pricefixture.h"
#include "app/panels.h"
#include "diagram/ui/diagramview.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/panel.h"
#include "prices/fundlist.h"

#include <QLabel>
#include <QMouseEvent>
#include <memory>

using namespace PriceFixture;

namespace {
const QColor DarkGreen(0, 128, 0);

// The dark green pixels of the column nearest to x, or of its neighbours.
int greenPixelsInColumn(const QImage& image, double x) {
    int most = 0;
    for (int c = qFloor(x) - 1; c <= qFloor(x) + 1; ++c) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            n += image.pixelColor(c, y) == DarkGreen;
        most = qMax(most, n);
    }
    return most;
}
} // namespace

class TestMeasuring : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dragLeavesThePictureAsItWas_data();
    void dragLeavesThePictureAsItWas();
    void readout_data();
    void readout();
    void limitsEmptyTheLabelsWhileTheCrosshairFollows_data();
    void limitsEmptyTheLabelsWhileTheCrosshairFollows();
    void theFourEdgesOfThePicture_data();
    void theFourEdgesOfThePicture();
    void movesOutsideThePictureStillArrive();
    void middleButtonMovesNoCrosshair();
    void pressAndReleaseWithoutMoving();
    void releaseLeavesAThinRedPenAtThePoint();
    void shiftMeasuresFromTheDayPressed();
    void shiftToALevelOfNoPriceGivesNoChange();

private:
    // A mouse event on the diagram at a point of its own scale.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, const QPointF& user,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const QPointF pixel = pic->toPixel(user);
        QMouseEvent event(type, pixel, pic->mapToGlobal(pixel), button, held, keys);
        QApplication::sendEvent(pic, &event);
    }
    void press(Qt::MouseButton b, const QPointF& at) { mouse(QEvent::MouseButtonPress, b, b, at); }
    void move(Qt::MouseButtons held, const QPointF& at) { mouse(QEvent::MouseMove, Qt::NoButton, held, at); }
    void release(Qt::MouseButton b, const QPointF& at) {
        mouse(QEvent::MouseButtonRelease, b, Qt::NoButton, at);
    }
    QString xText() const { return ui(*w).lblXCord->text(); }
    QString yText() const { return ui(*w).lblYCord->text(); }

    std::unique_ptr<WindowFixture> f;
    FrmVesk* w = nullptr;
    DiagramView* pic = nullptr;
};

void TestMeasuring::init() {
    f = std::make_unique<WindowFixture>(Today);
    w = &start(*f, holdings());
    pic = ui(*w).picDiagram;
    // Holding 1 (start price 100) chosen and shown alone on its scale 30 over -20; the window
    // starts on 1 March 2005.
    clickLine(ui(*w).lstFonder, rowOf(*w, 1));
    QCOMPARE(pic->scaleTop(), 30.0);
    QCOMPARE(shownLeftEdgeX(*w), 38412);
}

void TestMeasuring::cleanup() {
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

void TestMeasuring::dragLeavesThePictureAsItWas_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
}

void TestMeasuring::dragLeavesThePictureAsItWas() {
    QFETCH(Qt::MouseButton, button);
    ui(*w).panListFonder->show();
    const QImage kept = pic->image().copy();
    const QImage screen = pic->grab().toImage();
    QVERIFY(!pic->segments().isEmpty());

    // Across the curve of holding 1, from its first point (38700, 0) to beyond its second.
    press(button, QPointF(280, 0));
    QVERIFY(ui(*w).lblXCord->autoFillBackground());
    QVERIFY(ui(*w).lblYCord->autoFillBackground());
    for (double x = 285; x <= 340; x += 5)
        move(button, QPointF(x, 4));
    QVERIFY(pic->crosshairShown());
    QCOMPARE(pic->crosshair(), QPointF(340, 4));
    const QImage during = pic->grab().toImage();
    const double column = pic->toPixel(QPointF(340, 4)).x();
    QVERIFY2(greenPixelsInColumn(during, column) > during.height() / 4,
             "a dotted line over the whole height");
    QCOMPARE(greenPixelsInColumn(screen, column), 0);
    QVERIFY(pic->image() == kept); // the kept picture never gets the crosshair

    release(button, QPointF(340, 4));
    QVERIFY(!pic->crosshairShown());
    QVERIFY(pic->image() == kept);
    QVERIFY(pic->grab().toImage() == screen); // every pixel it crossed comes back
    QCOMPARE(xText(), QString());
    QCOMPARE(yText(), QString());
    QVERIFY(!ui(*w).lblXCord->autoFillBackground());
    QVERIFY(!ui(*w).lblYCord->autoFillBackground());
    QVERIFY(!ui(*w).panListFonder->isVisible()); // the floating panels close
}

void TestMeasuring::readout_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("holdingChosen");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::newRow("left: level") << Qt::LeftButton << true << QPointF(2, 25) << "3  mars 2005"
                                 << "25 %";
    QTest::newRow("right: price of the level") << Qt::RightButton << true << QPointF(2, 25) << "3  mars 2005"
                                               << "125,00 kr";
    QTest::newRow("right below the start")
        << Qt::RightButton << true << QPointF(300, -12.5) << "26  december 2005"
        << "87,50 kr";
    QTest::newRow("right without a holding: level")
        << Qt::RightButton << false << QPointF(2, 25) << "3  mars 2005"
        << "25 %";
}

void TestMeasuring::readout() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, holdingChosen);
    QFETCH(QPointF, at);
    if (!holdingChosen) reopenFundList(*w);
    QFETCH(QString, x);
    QFETCH(QString, y);
    press(button, at);
    QCOMPARE(xText(), x);
    QCOMPARE(yText(), y);
    // Moving on with the button held reads the new point the same way.
    move(button, at + QPointF(29, 0));
    QVERIFY(xText() != x && !xText().isEmpty());
    QCOMPARE(yText(), y);
    release(button, at + QPointF(29, 0));
}

void TestMeasuring::limitsEmptyTheLabelsWhileTheCrosshairFollows_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("shown");
    QTest::newRow("last day, top label's level") << QPointF(365, 30) << true;
    QTest::newRow("first day, bottom label's level") << QPointF(0, -20) << true;
    QTest::newRow("just beyond the last day") << QPointF(365.2, 0) << false;
    QTest::newRow("just before the first day") << QPointF(-0.2, 0) << false;
    QTest::newRow("just above the top") << QPointF(100, 30.2) << false;
    QTest::newRow("just below the bottom") << QPointF(100, -20.2) << false;
}

void TestMeasuring::limitsEmptyTheLabelsWhileTheCrosshairFollows() {
    QFETCH(QPointF, at);
    QFETCH(bool, shown);
    // The points in the diagram's own scale exactly, as the mouse events carry them.
    emit pic->mouseDown(1, 100, 0);
    emit pic->mouseMove(1, at.x(), at.y());
    QCOMPARE(pic->crosshair(), at);
    QCOMPARE(xText().isEmpty(), !shown);
    QCOMPARE(yText().isEmpty(), !shown);
    emit pic->mouseUp(1, at.x(), at.y());
    QVERIFY(!pic->crosshairShown());
}

void TestMeasuring::theFourEdgesOfThePicture_data() {
    QTest::addColumn<QPoint>("corner"); // 0 or 1 across and down: the left or right, top or bottom edge
    QTest::addColumn<QPoint>("beyond"); // pixels past that edge
    QTest::addColumn<bool>("shown");
    for (const QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        const QString name =
            QString("%1 %2").arg(corner.x() ? "right" : "left", corner.y() ? "bottom" : "top");
        const QPoint out(corner.x() ? 1 : -1, corner.y() ? 1 : -1);
        QTest::newRow(qPrintable(name + ", on the edges")) << corner << QPoint() << true;
        QTest::newRow(qPrintable(name + ", a pixel beyond across")) << corner << QPoint(out.x(), 0) << false;
        QTest::newRow(qPrintable(name + ", a pixel beyond down")) << corner << QPoint(0, out.y()) << false;
    }
}

void TestMeasuring::theFourEdgesOfThePicture() {
    QFETCH(QPoint, corner);
    QFETCH(QPoint, beyond);
    QFETCH(bool, shown);
    // The mouse's own pixels: the top row reads the top label's level, the bottom edge the bottom one's.
    const QPointF pixel(corner.x() * pic->width() + beyond.x(), corner.y() * pic->height() + beyond.y());
    auto send = [this, &pixel](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, pixel, pic->mapToGlobal(pixel), button, held, Qt::NoModifier);
        QApplication::sendEvent(pic, &event);
    };
    press(Qt::LeftButton, QPointF(100, 0));
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(yText().isEmpty(), !shown);
    QCOMPARE(xText().isEmpty(), !shown);
    if (shown && beyond.isNull())
        QCOMPARE(
            yText(),
            ui(*w).panDiagram->findChild<QLabel*>(corner.y() ? "lblVertical_1" : "lblVertical_6")->text() +
                " %");
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

void TestMeasuring::movesOutsideThePictureStillArrive() {
    press(Qt::LeftButton, QPointF(100, 0));
    // Far right of the picture and above it: the readout goes, the crosshair stays with the pointer.
    const QPointF outside = pic->toUser(QPointF(pic->width() + 40, -30));
    move(Qt::LeftButton, outside);
    QVERIFY(pic->crosshairShown());
    QVERIFY(pic->crosshair().x() > 365);
    QCOMPARE(xText(), QString());
    QCOMPARE(yText(), QString());
    move(Qt::LeftButton, QPointF(100, 10));
    QCOMPARE(yText(), QString("10 %"));
    release(Qt::LeftButton, QPointF(100, 10));
}

void TestMeasuring::middleButtonMovesNoCrosshair() {
    const QImage screen = pic->grab().toImage();
    press(Qt::MiddleButton, QPointF(100, 10));
    QCOMPARE(yText(), QString("10 %"));
    move(Qt::MiddleButton, QPointF(200, 5));
    QVERIFY(!pic->crosshairShown());
    QCOMPARE(yText(), QString("10 %")); // nothing follows the pointer
    release(Qt::MiddleButton, QPointF(200, 5));
    QVERIFY(pic->grab().toImage() == screen);
}

void TestMeasuring::pressAndReleaseWithoutMoving() {
    const QImage kept = pic->image().copy();
    press(Qt::LeftButton, QPointF(2, 25));
    QCOMPARE(xText(), QString("3  mars 2005"));
    QVERIFY(!pic->crosshairShown()); // no line before the first move
    release(Qt::LeftButton, QPointF(2, 25));
    QCOMPARE(xText(), QString());
    QVERIFY(pic->image() == kept);
}

void TestMeasuring::releaseLeavesAThinRedPenAtThePoint() {
    // Another pen before measuring: a wide blue one elsewhere.
    pic->setForeColor(0xFF0000);
    pic->setDrawWidth(5);
    pic->setCurrentPos(10, -10);
    press(Qt::RightButton, QPointF(200, 12));
    move(Qt::RightButton, QPointF(250, 12));
    release(Qt::RightButton, QPointF(250, 12));
    QCOMPARE(pic->currentPos(), QPointF(250, 12));
    // The next line drawn starts there, one pixel wide and red.
    pic->lineTo(300, 12);
    const QImage image = pic->image();
    const QPointF from = pic->toPixel(QPointF(250, 12)), to = pic->toPixel(QPointF(300, 12));
    const int y = qRound(from.y());
    for (int x = qCeil(from.x()) + 1; x < qFloor(to.x()); ++x) {
        QCOMPARE(image.pixelColor(x, y), QColor(255, 0, 0));
        QVERIFY2(image.pixelColor(x, y - 2) != QColor(255, 0, 0) &&
                     image.pixelColor(x, y + 2) != QColor(255, 0, 0),
                 "a line one pixel wide");
    }
}

void TestMeasuring::shiftMeasuresFromTheDayPressed() {
    const QRect xPlace = ui(*w).lblXCord->geometry(), yPlace = ui(*w).lblYCord->geometry();
    const auto readout = [this] { return pic->property(Accessibility::ReadoutProperty).toString(); };
    // From 1 October 2005 at 26 % to 1 December 2005 at 19 %, Shift held on the left button.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(214, 26), Qt::ShiftModifier);
    QCOMPARE(xText(), QString("1  oktober 2005 – 1  oktober 2005"));
    QCOMPARE(yText(), QString("0,0 %  (– per år)"));
    move(Qt::LeftButton, QPointF(275, 19)); // Shift may be let go once the button is down
    QCOMPARE(xText(), QString("1  oktober 2005 – 1  december 2005"));
    QCOMPARE(yText(), QString("-5,6 %  (-29,0 % per år)"));
    QCOMPARE(readout(), QString("1  oktober 2005 – 1  december 2005  -5,6 %  (-29,0 % per år)"));
    // The labels grow to hold the texts, the right one towards the left.
    QVERIFY(ui(*w).lblXCord->width() >= ui(*w).lblXCord->sizeHint().width());
    QCOMPARE(ui(*w).lblXCord->geometry().topLeft(), xPlace.topLeft());
    QCOMPARE(ui(*w).lblYCord->geometry().right(), yPlace.right());
    // Back before the day pressed, the earlier day comes first.
    move(Qt::LeftButton, QPointF(153, 10));
    QCOMPARE(xText(), QString("1  augusti 2005 – 1  oktober 2005"));
    QCOMPARE(yText(), QString("14,5 %  (125,5 % per år)"));
    release(Qt::LeftButton, QPointF(153, 10));
    QCOMPARE(xText(), QString());
    QCOMPARE(ui(*w).lblXCord->geometry(), xPlace);
    QCOMPARE(ui(*w).lblYCord->geometry(), yPlace);

    // Without Shift, and with Shift on the right button, measuring reads one day as before.
    press(Qt::LeftButton, QPointF(214, 26));
    move(Qt::LeftButton, QPointF(275, 19));
    QCOMPARE(xText(), QString("1  december 2005"));
    QCOMPARE(yText(), QString("19 %"));
    release(Qt::LeftButton, QPointF(275, 19));
    mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPointF(214, 25), Qt::ShiftModifier);
    QCOMPARE(yText(), QString("125,00 kr"));
    release(Qt::RightButton, QPointF(214, 25));
}

void TestMeasuring::shiftToALevelOfNoPriceGivesNoChange() {
    // Holding 1 on a scale of 255 over -170, which reaches below -100 %.
    f->expectNoOpenDialogs();
    f.reset();
    f = std::make_unique<WindowFixture>(Today);
    w = &start(*f, holdings(" 1. 3./255/-170"));
    pic = ui(*w).picDiagram;
    clickLine(ui(*w).lstFonder, rowOf(*w, 1));
    QCOMPARE(pic->scaleBottom(), -170.0);
    // From -116 % on 1 December back to 238 % on 1 October, and on to -100 % itself.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(275, -116), Qt::ShiftModifier);
    move(Qt::LeftButton, QPointF(214, 238));
    QCOMPARE(xText(), QString("1  oktober 2005 – 1  december 2005"));
    QCOMPARE(yText(), QString("–  (– per år)"));
    release(Qt::LeftButton, QPointF(214, 238));
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(214, 26), Qt::ShiftModifier);
    move(Qt::LeftButton, QPointF(275, -100));
    QCOMPARE(yText(), QString("–  (– per år)"));
    release(Qt::LeftButton, QPointF(275, -100));
}

QTEST_MAIN(TestMeasuring)
#include "tst_measuring.moc"
