#include "listcolours.h"

#include <QListWidget>
#include <QPalette>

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
    // The holding's number on the swatch in black or white, whichever stands out.
    const double luminance = 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
    pal.setColor(QPalette::WindowText, luminance < 128 ? Qt::white : Qt::black);
    swatch->setPalette(pal);
}

} // namespace ListColours
