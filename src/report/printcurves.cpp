#include "report/printcurves.h"

#include "diagram/curvewalk.h"
#include "document/funddocument.h"
#include "document/pointstore.h"
#include "model/errornumbers.h"
#include "report/reportpage.h"

namespace {

constexpr double PlotLeft = 3;      // cm: the grid picture's left edge
constexpr double PlotTop = 5;       // cm: its upper edge, the scale's top
constexpr double PlotWidth = 15;    // cm: its width
constexpr double ZeroLine = 9.2;    // cm: where 0 % falls
constexpr double PlotHeight = 7;    // cm: from the scale's top to its bottom
constexpr double CmPerDay = 0.041;  // 365 days span the 15 cm of the grid
constexpr double RightLimit = 18.3; // cm: a segment reaching this far ends its curve
// The last day from the left edge that stays left of RightLimit: the walk reads no further.
constexpr int LastDayOnPaper = 373;
constexpr double IdPointSize = 8; // the ids at the curves' ends

} // namespace

int PrintCurves(ReportPage& page, FundDocument& doc, const CurveSettings& settings) {
    if (!doc.isOpen()) return ErrorNumber::NoObject;
    if (settings.scaleTop == settings.scaleBottom) return ErrorNumber::DivisionByZero;
    const double h = PlotHeight / (settings.scaleTop - settings.scaleBottom);
    auto paperX = [](const QPoint& p) { return PlotLeft + p.x() * CmPerDay; };
    auto paperY = [h](int level) { return ZeroLine - level * h; };

    // The points on screen, brought up to the file; without them, the document's.
    PointStore& store = settings.points ? *settings.points : doc.points();
    if (!store.sync()) return ErrorNumber::of(store.lastError());
    const int mode = settings.viewMode < 1 ? 1 : settings.viewMode;

    for (int i = 1; i < settings.curveIds.size(); ++i) {
        const PointSeries* held = store.points(settings.curveIds[i]);
        if (!held) return ErrorNumber::of(store.lastError());
        const PointSeries& points = *held;
        if (points.isEmpty()) continue; // a holding without points draws nothing; the rest follow

        // Levels beyond the scale stay inside the grid picture, as on screen, clear of the header
        // and the holdings below; the segment that enters the window is cut at its left edge.
        const ReportPage::Clip inPlot(page, PlotLeft, PlotTop, PlotWidth, PlotHeight);

        // One line from the last corner before the window, ending before the first corner that
        // reaches the right limit.
        const CurveWalk walk = walkOver(points, settings.leftEdgeX, mode, LastDayOnPaper);
        QVector<QPointF> line;
        line.append(QPointF(paperX(walk.start()), paperY(walk.start().y())));
        for (const QPoint& corner : walk.corners()) {
            const double x = paperX(corner);
            if (x >= RightLimit) break;
            line.append(QPointF(x, paperY(corner.y())));
        }
        page.polyline(line);
    }
    return 0;
}

int PrintCurveIds(ReportPage& page, FundDocument& doc, const CurveSettings& settings) {
    if (!doc.isOpen()) return ErrorNumber::NoObject;
    if (settings.scaleTop == settings.scaleBottom) return ErrorNumber::DivisionByZero;
    const double h = PlotHeight / (settings.scaleTop - settings.scaleBottom);
    PointStore& store = settings.points ? *settings.points : doc.points();
    if (!store.sync()) return ErrorNumber::of(store.lastError());
    const int mode = settings.viewMode < 1 ? 1 : settings.viewMode;

    page.setFontSize(IdPointSize);
    for (int i = 1; i < settings.curveIds.size(); ++i) {
        const PointSeries* points = store.points(settings.curveIds[i]);
        if (!points) return ErrorNumber::of(store.lastError());
        if (points->isEmpty()) continue;
        // The label stands where the screen puts it; off the grid it is not written, as on the screen.
        const QPoint at = walkOver(*points, settings.leftEdgeX, mode).labelAt();
        if (at.x() < 0 || at.x() > TimeAxis::WindowDays || at.y() > settings.scaleTop ||
            at.y() < settings.scaleBottom)
            continue;
        page.moveTo(PlotLeft + at.x() * CmPerDay, ZeroLine - at.y() * h);
        page.print(QLatin1Char(' ') + QString::number(settings.curveIds[i]) + QLatin1Char(' '));
    }
    return 0;
}
