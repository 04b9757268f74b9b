#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

/// A fund file dropped on the window: the window takes a drag of one file from the file manager,
/// and hands the file's path on when it is dropped.
class FileDrop : public QObject {
    Q_OBJECT
public:
    FileDrop(QWidget* window, std::function<void(const QString&)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_dropped;
};
