#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

/// Moves the focus on from a box as the Tab key does.
inline void pressTab(QWidget* box) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &tab);
}
