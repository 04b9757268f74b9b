#include "scalerules.h"

#include <algorithm>
#include <cmath>

namespace ScaleRules {

// Zero is the start for both extremes, so an empty list gives 15 / -10. For 20 and -25 the fall
// decides: bottom -30 needs top 45, more than the 30 above 20.
PlotRange fitRange(const QVector<int>& ycords) {
    int hi = 0, lo = 0;
    for (int y : ycords) {
        if (y >= 0 && y > hi) hi = y;
        if (y < 0 && y < lo) lo = y;
    }
    const int top = std::max(RoundUp15(hi), PlotRange::ofBottom(RoundDown10(lo)).top);
    return PlotRange::ofTop(top);
}

QVector<int> verticalLabels(int bottom, int top) {
    QVector<int> labels;
    const int step = top / 3;
    if (step <= 0) return labels;
    // Only six label items exist; values beyond them are dropped.
    for (qint64 v = bottom; v <= top && labels.size() < 6; v += step)
        labels.append(static_cast<int>(v));
    return labels;
}

Zoom zoomIn(const PlotRange& current, const PlotRange& floor, bool oneCurve) {
    const PlotRange next{current.top - 15, current.bottom + 10};
    Zoom z;
    // Below the floor the floor is shown, unless that would show more than the scale shown now.
    if (next.top < floor.top)
        z.scale = floor.top < current.top ? floor : current;
    else if (oneCurve && next.bottom > PlotRange::FloorBottom)
        z.scale = PlotRange::floor();
    else
        z.scale = next;
    // At the floor already, the current scale comes back and nothing is redrawn.
    z.redraw = !(z.scale == current);
    return z;
}

std::optional<PlotRange> zoomOut(const PlotRange& current) {
    const PlotRange next{current.top + 15, current.bottom - 10};
    // 985 may still go to 1000; 990 would reach 1005 and gives nothing.
    if (next.top > HighestTop) return std::nullopt;
    return next;
}

} // namespace ScaleRules
