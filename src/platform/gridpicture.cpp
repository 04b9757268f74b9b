#include "gridpicture.h"

#include <QPainter>
#include <QPen>

namespace GridPicture {

QImage image(int dotsPerCm) {
    const int width = 15 * dotsPerCm;
    const int height = 7 * dotsPerCm;
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(dotsPerCm * 100);
    img.setDotsPerMeterY(dotsPerCm * 100);
    QPainter p(&img);
    p.setPen(QPen(QColor(190, 190, 190), 1, Qt::DotLine));
    // Twelve month columns; the 365 days of the window span the width.
    for (int m = 1; m < 12; ++m) {
        const int x = m * (width - 1) / 12;
        p.drawLine(x, 0, x, height - 1);
    }
    // The scale is labelled in thirds of its top: five bands from the top down to -2/3 of it.
    for (int k = 1; k < 5; ++k) {
        const int y = k * (height - 1) / 5;
        p.setPen(k == 3 ? QPen(QColor(120, 120, 120), 1, Qt::SolidLine)
                        : QPen(QColor(190, 190, 190), 1, Qt::DotLine));
        p.drawLine(0, y, width - 1, y);
    }
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawRect(0, 0, width - 1, height - 1);
    p.end();
    return img;
}

} // namespace GridPicture
