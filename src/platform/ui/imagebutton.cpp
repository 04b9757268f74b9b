/*
 * Turns a label into a button by sending mouse releases and key presses out as the same two
 * signals, mouseUp first and then clicked.
 */
#include "imagebutton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

// Sets no focus policy, and a label has none by default, so the keys and the focus frame work only
// once the owner sets one.
ImageButton::ImageButton(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setScaledContents(true);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    // Qt sends the release to the widget that was pressed, even when the pointer has left it, so
    // dragging off the picture before letting go cancels the click.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside) emit mouseUp(button);
    if (inside && button == Qt::LeftButton) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ImageButton::keyPressEvent(QKeyEvent* event) {
    // Reached by Tab, the button is pressed by Space or Enter as a click presses it.
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        emit mouseUp(Qt::LeftButton);
        emit clicked();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ImageButton::paintEvent(QPaintEvent* event) {
    // The picture is painted first, otherwise it would cover the focus frame.
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
