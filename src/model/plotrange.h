#pragma once

/// A vertical scale in whole per cent. The program's scales keep the bottom at two
/// thirds of the top below zero: bottom = -(2 * top) / 3.
struct PlotRange {
    /// The narrowest scale: zooming in and fitting never go below it.
    static constexpr int FloorTop = 15;
    static constexpr int FloorBottom = -10;

    int top = FloorTop;
    int bottom = FloorBottom;

    static constexpr PlotRange floor() { return PlotRange{FloorTop, FloorBottom}; }

    /// The scale with this top and the bottom that goes with it.
    static PlotRange ofTop(int top) { return PlotRange{top, -(2 * top) / 3}; }
    /// The scale with this bottom and the top that goes with it.
    static PlotRange ofBottom(int bottom) { return PlotRange{-(3 * bottom) / 2, bottom}; }

    bool operator==(const PlotRange& o) const { return top == o.top && bottom == o.bottom; }
    bool operator!=(const PlotRange& o) const { return !(*this == o); }
};

/// The arithmetic of the vertical scale that storing a price needs.
namespace ScaleRules {

/// The next multiple of 15 strictly above n: (floor(n / 15) + 1) * 15.
int RoundUp15(int n);
/// (trunc(n / 10) - 1) * 10: for negative n the next multiple of 10 strictly below it.
int RoundDown10(int n);
/// Widens a scale so that a change of p per cent fits: a p below the bottom makes the
/// bottom RoundDown10(p) and the top -(3 * bottom) / 2; then a value above the top makes
/// the top its RoundUp15 and the bottom (-2 * top) / 3. Never narrows; true when it changed.
bool widenToFit(PlotRange& range, int p);

} // namespace ScaleRules
