#pragma once

#include "model/plotrange.h"

#include <QVector>
#include <optional>

/// The arithmetic of the diagram's vertical scale.
namespace ScaleRules {

// RoundUp15, RoundDown10 and widenToFit stand beside the range (model/plotrange.h): the
// document widens a holding's stored scale with them whatever road a price comes by.

/// The range that fits a holding's YCord values: the top is a multiple of 15 above
/// the highest rise, widened so that -(2 * top) / 3 reaches below the deepest fall.
PlotRange fitRange(const QVector<int>& ycords);

/// The per-cent labels from the bottom up in steps of top / 3 while not above the top,
/// at most six; empty when the step is 0 or less.
QVector<int> verticalLabels(int bottom, int top);

/// The result of a zoom command: the scale to store and whether to redraw at it.
struct Zoom {
    PlotRange scale;
    bool redraw = false;
};

/// One step in (top - 15, bottom + 10), never below the floor, and never to a larger
/// scale than the current one (a scale already below the floor stays); in the one-curve
/// view never below 15 / -10 either. Redraws only when the stored scale changes.
Zoom zoomIn(const PlotRange& current, const PlotRange& floor, bool oneCurve);
/// The highest top zooming out goes to.
inline constexpr int HighestTop = 1000;
/// One step out (top + 15, bottom - 10); nothing when the new top would pass HighestTop.
std::optional<PlotRange> zoomOut(const PlotRange& current);

} // namespace ScaleRules
