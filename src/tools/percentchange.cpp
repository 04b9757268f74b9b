/*
 * Computes the change in float and lets a zero start price surface as a non-finite quotient, which
 * isfinite turns into no result.
 */
#include "tools/percentchange.h"

#include "platform/conversions.h"

#include <cmath>

std::optional<qint64> percentChange(float startPrice, float newPrice) {
    const float rise = (newPrice - startPrice) * 100.0f;
    const float pct = rise / startPrice;
    if (!std::isfinite(pct)) return std::nullopt;
    return Conv::roundHalfEven(double(pct));
}
