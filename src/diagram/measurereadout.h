#pragma once

#include <QString>

/// The texts that measuring in the diagram shows for a point in the diagram's own scale
/// (days from the left edge; per cent).
namespace MeasureReadout {

/// The measuring point (MeasureX, MeasureY) while no crosshair is drawn.
inline constexpr double NoCrosshair = -999999;

/// The day under the pointer, "d  mmmm yyyy" with the Swedish month name: "3  mars 2006".
/// The day is leftEdgeX + x rounded half to even; a day beyond the calendar gives an empty text.
QString dateText(int leftEdgeX, double x);
/// The level rounded half to even and " %": "25 %".
QString levelText(double y);
/// The price a level means for a holding with that start price, rounded half to even to
/// öre: "125,00 kr" for 100 and 25.
QString priceText(double startPrice, double y);
/// True while the point lies in the time window (0 to 365) and between the bottom and top levels.
bool inside(double x, double y, double bottom, double top);

} // namespace MeasureReadout
