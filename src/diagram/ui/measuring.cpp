/*
 * Turns presses, moves and releases on the diagram into a crosshair and two label texts. A press
 * settles whether a span is measured, and each move with the left or right button then chooses
 * between span, price and level. The release puts the labels and the drawing state in order again.
 * The span's start doubles as the flag that a span is running, and the label rectangles saved with
 * it count only while it is set.
 */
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
    // The window is the context object, so these connections end with it and not with this object,
    // which the lambdas reach through this.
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
    // The household's curves stand for no holding's price.
    if (st.householdShown) return false;
    return doc.chosen().isChosen() && Conv::toNumber(doc.chosen().startPriceText, price);
}

void Measuring::showReadout(int button, double x, double y) {
    // A running span takes precedence over the button, and letting go of Shift does not end it:
    // only a release or a new press does.
    if (m_spanFrom) {
        showSpan(x, y);
        return;
    }
    // The right button reads prices of the chosen holding, from its start price.
    double startPrice = 0;
    const bool price = button == Right && chosenStartPrice(&startPrice);
    showTexts(MeasureReadout::dateText(st.LeftEdgeX, x),
              price ? MeasureReadout::priceText(startPrice, y) : MeasureReadout::levelText(y));
}

void Measuring::showTexts(const QString& xText, const QString& yText) {
    c.lblXCord->setText(xText);
    c.lblYCord->setText(yText);
    // The outer trim drops the separator when a text is empty, so two empty texts clear the spoken
    // readout as well.
    Accessibility::setReadout(c.picDiagram,
                              (xText.trimmed() + QStringLiteral("  ") + yText.trimmed()).trimmed());
}

void Measuring::picDiagram_MouseDown(int button, double x, double y) {
    setLabelsOpaque(true);
    // A crosshair left by a button still held goes; the new one comes with the first move.
    c.picDiagram->hideCrosshair();
    st.MeasureX = st.MeasureY = WindowState::NoCrosshair;
    startSpan(button, x, y);
    showReadout(button, x, y);
}

void Measuring::picDiagram_MouseMove(int button, double x, double y) {
    if (button != Left && button != Right) return;
    c.picDiagram->showCrosshair(x, y);
    if (MeasureReadout::inside(x, y, st.ScaleBottom, st.ScaleTop)) {
        showReadout(button, x, y);
    } else {
        // Only the texts go: the span's start stays, so moving back inside resumes the same
        // measurement.
        showTexts(QString(), QString());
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
    endSpan();
    showTexts(QString(), QString());
}

void Measuring::startSpan(int button, double x, double y) {
    // Must come before the geometries are saved, or a second press during a span would save the
    // widened labels as their own size.
    endSpan();
    if (button != Left || !c.picDiagram->shiftAtPress()) return;
    m_spanFrom = QPointF(x, y);
    m_xLabel = c.lblXCord->geometry();
    m_yLabel = c.lblYCord->geometry();
}

void Measuring::showSpan(double x, double y) {
    // The texts are set first because the size hints below are taken from them.
    showTexts(MeasureReadout::spanText(st.LeftEdgeX, m_spanFrom->x(), x),
              MeasureReadout::changeText(m_spanFrom->x(), m_spanFrom->y(), x, y));
    // The longer texts widen their labels, the left one to the right, the right one to the left.
    const int xWidth = qMax(m_xLabel.width(), c.lblXCord->sizeHint().width());
    c.lblXCord->setGeometry(m_xLabel.x(), m_xLabel.y(), xWidth, m_xLabel.height());
    const int yWidth = qMax(m_yLabel.width(), c.lblYCord->sizeHint().width());
    // QRect::right() is x + width - 1, hence the + 1: a label at x 100, 60 wide, that needs 90
    // moves to x 70 and still ends at 159.
    c.lblYCord->setGeometry(m_yLabel.right() + 1 - yWidth, m_yLabel.y(), yWidth, m_yLabel.height());
}

void Measuring::endSpan() {
    // Without a span the saved rectangles may be empty or out of date and must not reach the
    // labels.
    if (!m_spanFrom) return;
    m_spanFrom.reset();
    c.lblXCord->setGeometry(m_xLabel);
    c.lblYCord->setGeometry(m_yLabel);
}
