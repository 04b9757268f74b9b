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

// The curves the page shows, each with the text at its end: the screen's own curves where
// they stand in for the holdings', else the chosen holdings' points.
struct Printed {
    const PointSeries* points;
    QString label;
};
int printedCurves(FundDocument& doc, const CurveSettings& settings, QVector<Printed>* out) {
    if (settings.own) {
        for (const PlotCurve& curve : *settings.own)
            out->append({&curve.points, curve.label});
        return 0;
    }
    PointStore& store = settings.points ? *settings.points : doc.points();
    if (!store.sync()) return ErrorNumber::of(store.lastError());
    for (int i = 1; i < settings.curveIds.size(); ++i) {
        const PointSeries* held = store.points(settings.curveIds[i]);
        if (!held) return ErrorNumber::of(store.lastError());
        out->append({held, QString::number(settings.curveIds[i])});
    }
    return 0;
}

} // namespace

int PrintCurves(ReportPage& page, FundDocument& doc, const CurveSettings& settings) {
    if (!doc.isOpen()) return ErrorNumber::NoObject;
    if (settings.scaleTop == settings.scaleBottom) return ErrorNumber::DivisionByZero;
    const double h = PlotHeight / (settings.scaleTop - settings.scaleBottom);
    auto paperX = [](const QPoint& p) { return PlotLeft + p.x() * CmPerDay; };
    auto paperY = [h](int level) { return ZeroLine - level * h; };

    // The points on screen, brought up to the file; without them, the document's.
    QVector<Printed> curves;
    if (const int error = printedCurves(doc, settings, &curves)) return error;
    const int mode = settings.viewMode < 1 ? 1 : settings.viewMode;

    for (const Printed& curve : curves) {
        const PointSeries& points = *curve.points;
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
    QVector<Printed> curves;
    if (const int error = printedCurves(doc, settings, &curves)) return error;
    const int mode = settings.viewMode < 1 ? 1 : settings.viewMode;

    page.setFontSize(IdPointSize);
    const double lineHeight = page.lineHeight() / h;
    QVector<QPointF> labels;
    for (const Printed& curve : curves) {
        const PointSeries* points = curve.points;
        if (points->isEmpty()) continue;
        // The label stands where the screen puts it; off the grid it is not written, as on the screen.
        const QPoint end = walkOver(*points, settings.leftEdgeX, mode).labelAt();
        if (end.x() < 0 || end.x() > TimeAxis::WindowDays || end.y() > settings.scaleTop ||
            end.y() < settings.scaleBottom)
            continue;
        // The household's labels stand apart, as on the screen.
        const QPointF at = settings.own ? labelApart(end, lineHeight, &labels) : QPointF(end);
        page.moveTo(PlotLeft + at.x() * CmPerDay, ZeroLine - at.y() * h);
        page.print(QLatin1Char(' ') + curve.label + QLatin1Char(' '));
    }
    return 0;
}
