#pragma once

#include <QString>

/// The texts that measuring in the diagram shows for a point in the diagram's own scale
/// (days from the left edge; per cent).
namespace MeasureReadout {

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

/// Measuring from one day to another (Shift and the left button): the two days, the earlier
/// first, each as dateText shows it: "1  oktober 2005 – 1  december 2005".
QString spanText(int leftEdgeX, double fromX, double toX);
/// The change from the earlier day's level to the later one's, each rounded as levelText shows
/// it, in per cent with one decimal, and that change in a year of 365.25 days:
/// 26 % to 19 % over 61 days gives "-5,6 %  (-29,0 % per år)". "–" stands for a figure that
/// cannot be given: no change from or to a level of -100 % or below, no yearly figure within one day.
QString changeText(double fromX, double fromY, double toX, double toY);

} // namespace MeasureReadout
