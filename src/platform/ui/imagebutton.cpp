#include "imagebutton.h"

#include <QMouseEvent>

ImageButton::ImageButton(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setScaledContents(true);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    int button = 1;
    if (event->button() == Qt::RightButton)
        button = 2;
    else if (event->button() == Qt::MiddleButton)
        button = 4;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside) emit mouseUp(button);
    if (inside && button == 1) emit clicked();
    QLabel::mouseReleaseEvent(event);
}
