#include "listcolours.h"

#include <QListWidget>
#include <QPalette>

#include <cmath>

namespace ListColours {

void setListText(QListWidget* list, const QColor& colour) {
    QPalette pal = list->palette();
    pal.setColor(QPalette::Text, colour);
    list->setPalette(pal);
}

void setSwatch(QWidget* swatch, const QColor& colour) {
    swatch->setAutoFillBackground(true);
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, colour);
    // The holding's number on the swatch in black or white, whichever contrasts more (sRGB luminance).
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double luminance =
        0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    pal.setColor(QPalette::WindowText, luminance < 0.179 ? Qt::white : Qt::black);
    swatch->setPalette(pal);
}

} // namespace ListColours
