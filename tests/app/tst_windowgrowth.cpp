// The window that grows: resized or maximised by the user, its panels, diagram and fonts
// follow by the rule of the start-up, and shrinking it again gives the same window back.
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "app/resizeform.h"
#include "app/startup.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QTest>

class TestWindowGrowth : public QObject {
    Q_OBJECT
private slots:
    void controlsFollowTheWindow();
};

void TestWindowGrowth::controlsFollowTheWindow() {
    WindowFixture f(Today);
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const float startRatio = w.startUp().ratio();
    const QSize startSize = w.size();
    const QRect diagram = ui(w).panDiagram->geometry();
    const QRect picture = ui(w).picDiagram->geometry();
    const qreal listPoints = ui(w).lstFonder->font().pointSizeF();

    // Twice as large: every control twice as large in place, fonts by the font factor.
    w.resize(startSize * 2);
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

QTEST_MAIN(TestWindowGrowth)
#include "tst_windowgrowth.moc"
