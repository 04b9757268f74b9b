/*
 * Changes the Base colour in a copy of the box's palette, keeping its other colours.
 */
#include "focuscolours.h"

#include <QPalette>
#include <QWidget>

namespace FocusColours {

void setBase(QWidget* box, const QColor& colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    box->setPalette(pal);
}

} // namespace FocusColours
