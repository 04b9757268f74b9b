#include "measuring.h"

#include "app/frmvesk.h"
#include "app/fundinfo.h"
#include "app/panels.h"
#include "diagram/measurereadout.h"
#include "diagramview.h"
#include "platform/conversions.h"
#include "platform/ui/statusbar.h"

#include <QLabel>

namespace {
const int Left = 1, Right = 2;
const double NoCrosshair = -999999;
const int Red = 0x0000FF; // red in the low byte
} // namespace

Measuring::Measuring(FrmVesk& w) : w(w) {
    DiagramView* pic = w.picDiagram;
    QObject::connect(pic, &DiagramView::mouseDown, &w,
                     [this](int b, double x, double y) { picDiagram_MouseDown(b, x, y); });
    QObject::connect(pic, &DiagramView::mouseMove, &w,
                     [this](int b, double x, double y) { picDiagram_MouseMove(b, x, y); });
    QObject::connect(pic, &DiagramView::mouseUp, &w,
                     [this](int b, double x, double y) { picDiagram_MouseUp(b, x, y); });
}

void Measuring::setLabelsOpaque(bool opaque) {
    for (QLabel* label : {w.lblXCord, w.lblYCord})
        label->setAutoFillBackground(opaque);
}

double Measuring::labelLevel(int item) const {
    const auto* label = w.findChild<QLabel*>(QStringLiteral("lblVertical_%1").arg(item));
    double level = 0;
    if (label && Conv::toNumber(label->text(), &level)) return level;
    return item == 6 ? w.picDiagram->scaleTop() : w.picDiagram->scaleBottom();
}

void Measuring::showReadout(int button, double x, double y) {
    w.lblXCord->setText(MeasureReadout::dateText(w.st.LeftEdgeX, x));
    double startPrice = 0;
    if (!w.lblFraData[FundInfo::FondNr]->text().isEmpty() && button == Right &&
        Conv::toNumber(w.staBar->tag(StatusBar::StartPrice), &startPrice))
        w.lblYCord->setText(MeasureReadout::priceText(startPrice, y));
    else
        w.lblYCord->setText(MeasureReadout::levelText(y));
}

void Measuring::picDiagram_MouseDown(int button, double x, double y) {
    setLabelsOpaque(true);
    // A crosshair left by a button still held goes; the new one comes with the first move.
    w.picDiagram->hideCrosshair();
    w.st.MeasureX = w.st.MeasureY = NoCrosshair;
    showReadout(button, x, y);
}

void Measuring::picDiagram_MouseMove(int button, double x, double y) {
    if (button != Left && button != Right) return;
    w.picDiagram->showCrosshair(x, y);
    if (MeasureReadout::inside(x, y, labelLevel(1), labelLevel(6))) {
        showReadout(button, x, y);
    } else {
        w.lblXCord->clear();
        w.lblYCord->clear();
    }
    w.st.MeasureX = x;
    w.st.MeasureY = y;
}

void Measuring::picDiagram_MouseUp(int, double x, double y) {
    w.panels->HidePanels();
    w.picDiagram->hideCrosshair();
    // The drawing state measuring leaves behind: pen 1 red at the release point.
    w.picDiagram->setDrawWidth(1);
    w.picDiagram->setCurrentPos(x, y);
    w.picDiagram->setForeColor(Red);
    w.st.MeasureX = x;
    w.st.MeasureY = y;
    setLabelsOpaque(false);
    w.lblXCord->clear();
    w.lblYCord->clear();
}
