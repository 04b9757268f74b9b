#include "sharebooking.h"

#include "holdingrules.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "platform/conversions.h"

namespace ShareBooking {

std::optional<QString> preview(const QString& shares, const QString& price) {
    float s = 0, p = 0;
    if (!Conv::toSingle(shares, &s) || !Conv::toSingle(price, &p)) return std::nullopt;
    const float value = p * s;
    return Conv::formatFixed(double(value), 2);
}

QString startDataText(const QVariant& date, const QVariant& shares, const QVariant& price,
                      const QVariant& value) {
    const QChar sep = FundFile::StartDataSeparator;
    const QString priceText = price.isNull() ? QString() : HoldingText::numberText(price);
    const QString valueText =
        value.isNull() ? QString() : Conv::wholeText(Conv::roundHalfEven(value.toDouble()));
    return HoldingText::dateText(date) + sep + HoldingRules::decimalText(shares) + sep + priceText + sep +
           valueText + sep;
}

std::optional<Values> read(const QString& date, const QString& shares, const QString& price,
                           const QString& share, Item* bad) {
    auto refuse = [bad](Item item) -> std::optional<Values> {
        if (bad) *bad = item;
        return std::nullopt;
    };
    Values v{};
    const std::optional<QString> day = HoldingRules::dateCell(date);
    if (!day) return refuse(Date);
    v.date = *day;
    float s = 0, p = 0;
    double rounded = 0;
    if (!Conv::toSingle(shares, &s) || !Conv::toNumber(Conv::formatFixed(double(s), 4), &rounded))
        return refuse(Shares);
    v.shares = rounded;
    if (!Conv::toSingle(price, &p) || !Conv::toNumber(Conv::shortestSingle(p), &rounded))
        return refuse(Price);
    v.price = rounded;
    if (!Conv::toWhole(share, &v.share)) return refuse(Share);
    return v;
}

} // namespace ShareBooking
