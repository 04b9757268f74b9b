#pragma once

#include <QLabel>
#include <QString>

/// A clickable picture: click on the left button's release, mouseUp for any button; one that takes the
/// focus is pressed by Space or Enter too, and shows the focus.
class ImageButton : public QLabel {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

signals:
    void clicked();
    void mouseUp(Qt::MouseButton button);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
