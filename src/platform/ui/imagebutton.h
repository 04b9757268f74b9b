#pragma once

#include <QLabel>
#include <QString>

/// A clickable picture: click on the left button's release, mouseUp for any button.
class ImageButton : public QLabel {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);
    QString tag;

signals:
    void clicked();
    /// button: 1 left, 2 right, 4 middle.
    void mouseUp(int button);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
