/*
 * Turns points measured in the diagram into the texts shown for them. The functions keep no state,
 * and the two that measure from one day to another accept their points in either order.
 */
#include "diagram/measurereadout.h"

#include "diagram/timeaxis.h"

#include "platform/conversions.h"

#include <cmath>

namespace MeasureReadout {

QString dateText(int leftEdgeX, double x) {
    // The sum is taken in 64 bits, so a far-off x ends as an invalid date rather than overflowing
    // an int.
    const QDate date = Conv::dateOfDayNumber(qint64(leftEdgeX) + Conv::roundHalfEven(x));
    if (!date.isValid()) return QString();
    return QString::number(date.day()) + QStringLiteral("  ") + Conv::monthName(date.month()) + u' ' +
           QString::number(date.year());
}

QString levelText(double y) {
    return Conv::wholeText(Conv::roundHalfEven(y)) + QStringLiteral(" %");
}

QString priceText(double startPrice, double y) {
    // The level is not rounded first: 25.4 with a start price of 100 gives 125,40 kr, though
    // levelText shows 25 %.
    const double price = Conv::roundHalfEven(startPrice + startPrice * y / 100.0, 2);
    return Conv::formatFixed(price, 2) + QStringLiteral(" kr");
}

bool inside(double x, double y, double bottom, double top) {
    return x >= 0 && x <= TimeAxis::WindowDays && y <= top && y >= bottom;
}

namespace {

const QString NoFigure = QStringLiteral("–");

// A change as a per cent with one decimal; a rounded zero has no sign.
QString percentText(double fraction) {
    const QString text = Conv::formatFixed(fraction * 100, 1);
    return (text == QLatin1String("-0,0") ? QStringLiteral("0,0") : text) + QStringLiteral(" %");
}

} // namespace

QString spanText(int leftEdgeX, double fromX, double toX) {
    if (toX < fromX) std::swap(fromX, toX);
    return dateText(leftEdgeX, fromX) + QStringLiteral(" – ") + dateText(leftEdgeX, toX);
}

QString changeText(double fromX, double fromY, double toX, double toY) {
    // From the earlier day to the later one.
    if (toX < fromX) {
        std::swap(fromX, toX);
        // The levels change places with their days, or the change would get the wrong sign.
        std::swap(fromY, toY);
    }
    // Levels become factors of the start price: 26 % is 1.26 and 19 % is 1.19, and 1.19 / 1.26 - 1
    // is about -0.056.
    const double from = 1 + Conv::roundHalfEven(fromY) / 100.0;
    const double to = 1 + Conv::roundHalfEven(toY) / 100.0;
    // A level at or below -100 % stands for no price at all.
    if (from <= 0 || to <= 0) return NoFigure + QStringLiteral("  (") + NoFigure + QStringLiteral(" per år)");
    const double change = to / from - 1;
    // Days are counted between rounded positions: 10.6 and 11.4 are both day 11, giving 0 and so
    // no yearly figure.
    const qint64 days = Conv::roundHalfEven(toX) - Conv::roundHalfEven(fromX);
    const QString perYear = days > 0 ? percentText(std::pow(to / from, 365.25 / double(days)) - 1) : NoFigure;
    return percentText(change) + QStringLiteral("  (") + perYear + QStringLiteral(" per år)");
}

} // namespace MeasureReadout
