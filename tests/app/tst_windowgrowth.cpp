// The window that grows: resized or maximised by the user, its panels, diagram and fonts
// follow by the rule of the start-up, and shrinking it again gives the same window back.
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "app/resizeform.h"
#include "app/startup.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QStyleOptionGroupBox>
#include <QTest>

namespace {

// What the user cannot read whole: a control that sticks out of its panel, a text wider or taller
// than its control, a frame's caption cut, a picture not in the shape it had at start.
QStringList cutTexts(QWidget& window, const QHash<QString, QSize>& shapes) {
    QStringList cut;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
        const QString name = w->objectName();
        const QWidget* parent = w->parentWidget();
        if (!w->isWindow() && parent && !parent->objectName().isEmpty() &&
            !parent->rect().contains(w->geometry()))
            cut << name + " outside " + parent->objectName();
        const QFontMetrics metrics(w->font());
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->pixmap().isNull()) {
            const QSize start = shapes.value(name);
            const QSize shape = start.scaled(label->size(), Qt::KeepAspectRatio);
            if (qAbs(shape.width() - label->width()) > 2 || qAbs(shape.height() - label->height()) > 2)
                cut << name + " out of shape";
        } else if (label && !label->text().isEmpty() && !label->wordWrap()) {
            const int room = label->contentsRect().width() - 2 * label->margin();
            for (const QString& line : label->text().split('\n'))
                if (metrics.horizontalAdvance(line.trimmed()) > room) cut << name + ": " + line;
            if (metrics.height() > label->contentsRect().height()) cut << name + " too low";
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
            if (metrics.horizontalAdvance(QString(button->text()).remove('&')) >
                button->contentsRect().width())
                cut << name + ": " + button->text();
        if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.textAlignment = frame->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect room =
                frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
            if (!frame->rect().contains(room) ||
                metrics.horizontalAdvance(frame->title().trimmed()) > room.width())
                cut << name + ": " + frame->title();
        }
    }
    return cut;
}

// Lets the window take the size it has and lay itself out: its resize event has come, and the
// layout requests have run until a round of them moves no control.
bool laidOut(QWidget& w, const QSize& size) {
    if (!QTest::qWaitFor([&] { return w.size() == size; })) return false;
    auto places = [&w] {
        QList<QRect> places;
        for (const QWidget* c : w.findChildren<QWidget*>())
            places << c->geometry();
        return places;
    };
    QList<QRect> before = places();
    return QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QList<QRect> now = places();
        const bool still = now == before;
        before = now;
        return still;
    });
}

// The pictures' sizes, by name.
QHash<QString, QSize> shapesOf(QWidget& window) {
    QHash<QString, QSize> shapes;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (!label->pixmap().isNull()) shapes.insert(label->objectName(), label->size());
    return shapes;
}

} // namespace

class TestWindowGrowth : public QObject {
    Q_OBJECT
private slots:
    void controlsFollowTheWindow();
    void anySizeDownToTheSmallestWithNothingCut();
};

void TestWindowGrowth::controlsFollowTheWindow() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const float startRatio = StartUp::screenRatio(f.screen);
    const QSize startSize = w.size();
    const QRect diagram = ui(w).panDiagram->geometry();
    const QRect picture = ui(w).picDiagram->geometry();
    const qreal listPoints = ui(w).lstFonder->font().pointSizeF();
    const QSize startRoom = w.centralWidget()->size();

    // The room for the panels twice as large: every control twice as large in place, fonts by the
    // font factor.
    w.resize(startSize + startRoom);
    QCoreApplication::processEvents();
    const QRect grown = ui(w).panDiagram->geometry();
    QVERIFY2(qAbs(grown.width() - 2 * diagram.width()) <= 1 && qAbs(grown.left() - 2 * diagram.left()) <= 1,
             qPrintable(QString("%1 %2").arg(grown.width()).arg(diagram.width())));
    QVERIFY(qAbs(ui(w).picDiagram->height() - 2 * picture.height()) <= 1);
    QCOMPARE(ui(w).lstFonder->font().pointSizeF(),
             listPoints * fontFactor(startRatio * 2) / fontFactor(startRatio));
    // The diagram is drawn again at its new size: the chosen curves are in the new picture.
    const QImage shown = ui(w).picDiagram->grab().toImage();
    QCOMPARE(shown.size(), ui(w).picDiagram->size());
    int coloured = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            if (shown.pixelColor(x, y).saturation() > 100) ++coloured;
    QVERIFY2(coloured > 20, qPrintable(QString::number(coloured)));

    // Back to the start size: the same layout as before.
    w.resize(startSize);
    QCoreApplication::processEvents();
    QCOMPARE(ui(w).panDiagram->geometry(), diagram);
    QCOMPARE(ui(w).picDiagram->geometry(), picture);
    QCOMPARE(ui(w).lstFonder->font().pointSizeF(), listPoints);
    f.expectNoOpenDialogs();
}

void TestWindowGrowth::anySizeDownToTheSmallestWithNothingCut() {
    // Started on a screen of 1920 x 1200, then given the sizes of other screens and a window too small.
    WindowFixture f(Today);
    f.screen = QSize(1920, 1200);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const QSize smallest = w.minimumSize();
    QVERIFY2(smallest.width() < 800 && smallest.height() < 600,
             qPrintable(QString("%1 x %2").arg(smallest.width()).arg(smallest.height())));
    const qreal startPoints = ui(w).lblRubrik->font().pointSizeF();
    const float startRatio = StartUp::screenRatio(f.screen);
    const QSize startRoom = w.centralWidget()->size();
    const QSize bars = w.size() - startRoom;
    const QRect startDiagram = ui(w).panDiagram->geometry();
    const QHash<QString, QSize> shapes = shapesOf(w);
    for (const QSize size :
         {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080), QSize(2560, 1440), QSize(300, 200)}) {
        const QString at = QString("%1 x %2").arg(size.width()).arg(size.height());
        w.resize(size);
        QVERIFY2(laidOut(w, size.expandedTo(smallest)), qPrintable(at));
        const QSize room = w.size() - bars;
        // The panels fill the room both ways: the diagram keeps its share of the width and of the height.
        const QRect diagram = ui(w).panDiagram->geometry();
        QVERIFY2(qAbs(float(diagram.right()) / room.width() -
                      float(startDiagram.right()) / startRoom.width()) < 0.01f,
                 qPrintable(at));
        QVERIFY2(qAbs(float(diagram.bottom()) / room.height() -
                      float(startDiagram.bottom()) / startRoom.height()) < 0.01f,
                 qPrintable(at));
        // Fonts take the smaller of the two scales.
        const float k =
            std::min(float(room.width()) / startRoom.width(), float(room.height()) / startRoom.height());
        QVERIFY2(qAbs(ui(w).lblRubrik->font().pointSizeF() -
                      startPoints * fontFactor(startRatio * k) / fontFactor(startRatio)) < 0.05,
                 qPrintable(at));
        QVERIFY2(cutTexts(w, shapes).isEmpty(), qPrintable(at + ": " + cutTexts(w, shapes).join(" | ")));
        // In holdings mode too.
        QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
        QVERIFY2(laidOut(w, w.size()), qPrintable(at));
        QVERIFY2(cutTexts(w, shapes).isEmpty(),
                 qPrintable(at + ", holdings: " + cutTexts(w, shapes).join(" | ")));
        QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
        QVERIFY2(laidOut(w, w.size()), qPrintable(at));
    }
    f.expectNoOpenDialogs();
}

QTEST_MAIN(TestWindowGrowth)
#include "tst_windowgrowth.moc"
