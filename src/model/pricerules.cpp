/*
 * Turns prices into per cent changes, verdicts and row texts, keeping no state between calls. The
 * change from changeSince() is what the limit tests compare; judge() weighs it against the start
 * price alone, while verdict() can also weigh it against the point before. The text functions
 * stand apart from the limits.
 */
#include "pricerules.h"

#include "fundfile.h"
#include "platform/conversions.h"

#include <cmath>

namespace PriceRules {

std::optional<qint64> changeSince(float startPrice, float newPrice) {
    const float rise = (newPrice - startPrice) * 100.0f;
    const float pct = rise / startPrice;
    // A start price of 0 gives infinity or NaN, which has no whole per cent. From 80 to 90 the
    // result is 1000 / 80 = 12.5, rounded to 12.
    if (!std::isfinite(pct)) return std::nullopt;
    return Conv::roundHalfEven(double(pct));
}

bool isAskedRise(qint64 change) {
    return change > AskedRise;
}

bool isRefusedRise(qint64 change) {
    return change > MaxRise;
}

// Changes of 50 and then 400 stand for prices 150 and 500: 350 * 100 = 35000 is above 200 * 150 =
// 30000, a jump. A change of 350 gives exactly 30000 and is none.
bool isJump(qint64 previousChange, qint64 change) {
    // (new - previous) * 100 / previous > AskedJump, multiplied out so a previous level of -100 needs no
    // division.
    return (change - previousChange) * 100 > AskedJump * (100 + previousChange);
}

Verdict verdict(qint64 change, std::optional<qint64> previousChange) {
    if (isRefusedRise(change)) return Verdict::Refused;
    if (isAskedRise(change) || (previousChange && isJump(*previousChange, change))) return Verdict::Asked;
    return Verdict::Stored;
}

QString priceText(double price) {
    return Conv::formatFixed(price, 2);
}

QString latestText(const QString& priceText) {
    return QStringLiteral("Senaste : ") + priceText;
}

std::optional<double> latestPrice(const QString& senasteKurs) {
    const qsizetype colon = senasteKurs.indexOf(u':');
    if (colon < 0) return std::nullopt;
    double value = 0;
    if (!Conv::toNumber(senasteKurs.mid(colon + 1).section(u':', 0, 0), &value)) return std::nullopt;
    return value;
}

QString changeText(qint64 change) {
    return QString::number(change) + QStringLiteral(" %");
}

std::optional<QString> valueText(const QString& fondNr, const QString& sharesText, float newPrice) {
    if (fondNr == QLatin1String(FundFile::NoFundNumber)) return QStringLiteral("-");
    float shares = 0;
    if (!Conv::toSingle(sharesText, &shares)) return std::nullopt;
    return Conv::wholeText(Conv::roundHalfEven(double(shares * newPrice)));
}

Judgement judge(float startPrice, float newPrice) {
    Judgement verdict;
    // A NaN newPrice is not above 0 and stops here; a NaN startPrice passes and is stopped by
    // changeSince().
    if (!(startPrice != 0) || !(newPrice > 0)) return verdict;
    const std::optional<qint64> change = changeSince(startPrice, newPrice);
    if (!change) return verdict;
    verdict.change = *change;
    verdict.asked = isAskedRise(*change);
    verdict.kind = isRefusedRise(*change) ? Judgement::TooHigh : Judgement::Taken;
    return verdict;
}

} // namespace PriceRules
