#include "measuring.h"

#include "diagram/measurereadout.h"
#include "diagramview.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "platform/conversions.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fundinfo.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"

#include <QLabel>

namespace {
const int Left = 1, Right = 2;
const int Red = 0x0000FF; // red in the low byte
} // namespace

Measuring::Measuring(const WindowParts& p) : WindowPart(p) {
    DiagramView* pic = c.picDiagram;
    QObject::connect(pic, &DiagramView::mouseDown, c.window,
                     [this](int b, double x, double y) { picDiagram_MouseDown(b, x, y); });
    QObject::connect(pic, &DiagramView::mouseMove, c.window,
                     [this](int b, double x, double y) { picDiagram_MouseMove(b, x, y); });
    QObject::connect(pic, &DiagramView::mouseUp, c.window,
                     [this](int b, double x, double y) { picDiagram_MouseUp(b, x, y); });
}

void Measuring::setLabelsOpaque(bool opaque) {
    for (QLabel* label : {c.lblXCord, c.lblYCord})
        label->setAutoFillBackground(opaque);
}

bool Measuring::chosenStartPrice(double* price) const {
    return doc.chosen().isChosen() && Conv::toNumber(doc.chosen().startPriceText, price);
}

void Measuring::showReadout(int button, double x, double y) {
    c.lblXCord->setText(MeasureReadout::dateText(st.LeftEdgeX, x));
    // The right button reads prices of the chosen holding, from its start price.
    double startPrice = 0;
    if (button == Right && chosenStartPrice(&startPrice))
        c.lblYCord->setText(MeasureReadout::priceText(startPrice, y));
    else
        c.lblYCord->setText(MeasureReadout::levelText(y));
    readoutToScreenReader();
}

void Measuring::readoutToScreenReader() {
    Accessibility::setReadout(
        c.picDiagram,
        (c.lblXCord->text().trimmed() + QStringLiteral("  ") + c.lblYCord->text().trimmed()).trimmed());
}

void Measuring::picDiagram_MouseDown(int button, double x, double y) {
    setLabelsOpaque(true);
    // A crosshair left by a button still held goes; the new one comes with the first move.
    c.picDiagram->hideCrosshair();
    st.MeasureX = st.MeasureY = MeasureReadout::NoCrosshair;
    showReadout(button, x, y);
}

void Measuring::picDiagram_MouseMove(int button, double x, double y) {
    if (button != Left && button != Right) return;
    c.picDiagram->showCrosshair(x, y);
    if (MeasureReadout::inside(x, y, c.picDiagram->scaleBottom(), c.picDiagram->scaleTop())) {
        showReadout(button, x, y);
    } else {
        c.lblXCord->clear();
        c.lblYCord->clear();
        readoutToScreenReader();
    }
    st.MeasureX = x;
    st.MeasureY = y;
}

void Measuring::picDiagram_MouseUp(int, double x, double y) {
    routines.HidePanels();
    c.picDiagram->hideCrosshair();
    // The drawing state measuring leaves behind: pen 1 red at the release point.
    c.picDiagram->setDrawWidth(1);
    c.picDiagram->setCurrentPos(x, y);
    c.picDiagram->setForeColor(Red);
    st.MeasureX = x;
    st.MeasureY = y;
    setLabelsOpaque(false);
    c.lblXCord->clear();
    c.lblYCord->clear();
    readoutToScreenReader();
}
