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
    swatch->setPalette(pal);
}

} // namespace ListColours
