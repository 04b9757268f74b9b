#pragma once

#include <QImage>

/// The grid picture of the printed diagram: the on-screen grid of twelve months
/// across and six scale lines down (top, two thirds, a third, zero, and below),
/// drawn for the 15 cm by 7 cm plot rectangle.
namespace GridPicture {

/// The picture at `dotsPerCm` (40 gives 600 x 280 pixels). Saved as "Grid.dib", a BMP:
/// load it with QImage(path, "BMP"), since Qt does not guess the format from ".dib".
QImage image(int dotsPerCm = 40);

} // namespace GridPicture
