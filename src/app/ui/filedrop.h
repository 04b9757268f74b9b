#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

/// A fund file dropped on the window: the window takes a drag of one file from the file manager,
/// wherever on it the file is dropped (a box that takes text included), and hands the file's path
/// on when it is dropped.
class FileDrop : public QObject {
    Q_OBJECT
public:
    FileDrop(QWidget* window, std::function<void(const QString&)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void(const QString&)> m_dropped;
};
