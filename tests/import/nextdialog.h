#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

/// Runs `drive` on the next modal dialog as soon as it shows, as a user would answer it.
/// A dialog that never comes leaves `drive` unrun; the test sees that in what was stored.
inline void onNextDialog(const std::function<void(QDialog*)>& drive) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, drive] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            drive(dialog);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}
