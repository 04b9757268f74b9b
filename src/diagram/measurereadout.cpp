#include "diagram/measurereadout.h"

#include "diagram/timeaxis.h"

#include "platform/conversions.h"

namespace MeasureReadout {

QString dateText(int leftEdgeX, double x) {
    const QDate date = Conv::dateOfDayNumber(qint64(leftEdgeX) + Conv::roundHalfEven(x));
    if (!date.isValid()) return QString();
    return QString::number(date.day()) + QStringLiteral("  ") + Conv::monthName(date.month()) + u' ' +
           QString::number(date.year());
}

QString levelText(double y) {
    return Conv::wholeText(Conv::roundHalfEven(y)) + QStringLiteral(" %");
}

QString priceText(double startPrice, double y) {
    const double price = Conv::roundHalfEven(startPrice + startPrice * y / 100.0, 2);
    return Conv::formatFixed(price, 2) + QStringLiteral(" kr");
}

bool inside(double x, double y, double bottom, double top) {
    return x >= 0 && x <= TimeAxis::WindowDays && y <= top && y >= bottom;
}

} // namespace MeasureReadout
