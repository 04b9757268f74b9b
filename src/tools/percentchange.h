#pragma once

#include <QString>
#include <optional>

/// The change from a start price to a new price in whole per cent, computed in single
/// precision as the prices are typed, (n - s) * 100 / s rounded half to even: 100 to 112,5
/// gives 12. Nothing when the start price is 0 or the change is beyond single precision.
std::optional<qint64> percentChange(float startPrice, float newPrice);
