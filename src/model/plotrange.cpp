/*
 * Rounds a change in per cent out to the next scale step and widens a range to it: 20 against a
 * top of 15 gives 30/-20.
 */
#include "plotrange.h"

#include <cmath>

namespace ScaleRules {

int RoundUp15(int n) {
    return static_cast<int>((std::floor(n / 15.0) + 1.0) * 15.0);
}

int RoundDown10(int n) {
    return static_cast<int>((std::trunc(n / 10.0) - 1.0) * 10.0);
}

bool widenToFit(PlotRange& range, int p) {
    const PlotRange before = range;
    int v = p;
    if (p < range.bottom) {
        range = PlotRange::ofBottom(RoundDown10(p));
        v = range.bottom;
    }
    if (v > range.top) range = PlotRange::ofTop(RoundUp15(v));
    return range != before;
}

} // namespace ScaleRules
