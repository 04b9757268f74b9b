#include "report/printcurves.h"

#include "diagram/curvewalk.h"
#include "model/errornumbers.h"
#include "report/reportpage.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr double PlotLeft = 3;      // cm: the grid picture's left edge
constexpr double ZeroLine = 9.2;    // cm: where 0 % falls
constexpr double PlotHeight = 7;    // cm: from the scale's top to its bottom
constexpr double CmPerDay = 0.041;  // 365 days span the 15 cm of the grid
constexpr double RightLimit = 18.3; // cm: a segment reaching this far ends its curve
// The last day from the left edge that stays left of RightLimit: the walk reads no further.
constexpr int LastDayOnPaper = 373;

} // namespace

int PrintCurves(ReportPage& page, const QSqlDatabase& db, const CurveSettings& settings) {
    if (!db.isOpen()) return ErrorNumber::NoObject;
    if (settings.scaleTop == settings.scaleBottom) return ErrorNumber::DivisionByZero;
    const double h = PlotHeight / (settings.scaleTop - settings.scaleBottom);
    auto paperX = [](const QPoint& p) { return PlotLeft + p.x() * CmPerDay; };
    auto paperY = [h](const QPoint& p) { return ZeroLine - p.y() * h; };

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT XCord,YCord FROM  PLOTTDATA WHERE KontoId = ? ORDER BY XCord")))
        return ErrorNumber::of(query.lastError());

    for (int i = 1; i < settings.curveIds.size(); ++i) {
        query.bindValue(0, settings.curveIds[i]);
        if (!query.exec()) return ErrorNumber::of(query.lastError());
        if (!query.next()) break; // a holding without points ends the drawing, as on screen

        CurveWalk walk(settings.viewMode, LastDayOnPaper);
        do {
            if (!walk.feed(QPoint(query.value(0).toInt() - settings.leftEdgeX, query.value(1).toInt())))
                break;
        } while (query.next());
        walk.finish();
        query.finish();
        if (query.lastError().isValid()) return ErrorNumber::of(query.lastError());

        QPoint from = walk.start();
        for (const QPoint& to : walk.corners()) {
            double x1 = paperX(from), x2 = paperX(to);
            // Points before the window stand on its left edge at their own height.
            if (x1 <= PlotLeft) {
                x1 = PlotLeft;
                if (x2 <= PlotLeft) x2 = PlotLeft;
            }
            if (x2 >= RightLimit) break;
            page.line(x1, paperY(from), x2, paperY(to));
            from = to;
        }
    }
    return 0;
}
