#include "holdingvalue.h"

#include "platform/conversions.h"

#include <cmath>

namespace HoldingValue {

namespace {

// A stored number, or a typed text that reads as one.
std::optional<double> numberOf(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    double number = 0;
    if (v.typeId() == QMetaType::QString) {
        if (!Conv::toNumber(v.toString(), &number)) return std::nullopt;
        return number;
    }
    bool ok = false;
    number = v.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

} // namespace

std::optional<double> value(const QVariant& shares, const QVariant& price) {
    const auto s = numberOf(shares), p = numberOf(price);
    if (!s || !p) return std::nullopt;
    // Shares and a price whose product no number holds have no value to show.
    const double product = *s * *p;
    return std::isfinite(product) ? std::optional<double>(product) : std::nullopt;
}

QString text(const QVariant& shares, const QVariant& price) {
    const auto v = value(shares, price);
    return v ? Conv::formatFixed(*v, 2) : QString();
}

} // namespace HoldingValue
