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
