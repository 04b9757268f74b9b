/*
 * Turns a mouse release inside the picture into signals, mouseUp first and then clicked for the
 * left button; a release dragged outside emits neither.
 */
#include "imagebutton.h"

#include <QMouseEvent>

ImageButton::ImageButton(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setScaledContents(true);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    const bool inside = rect().contains(event->position().toPoint());
    if (inside) emit mouseUp(button);
    if (inside && button == Qt::LeftButton) emit clicked();
    QLabel::mouseReleaseEvent(event);
}
