#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>

class QMainWindow;
class QWidget;

/// The window's controls following the window when the user resizes or maximises it, by the
/// rule the start-up scaled them with: every control keeps its place and size in proportion
/// and the fonts take the font factor of the new ratio. Each size is laid out from the layout
/// taken at start, so that growing and shrinking again gives the same window back.
class WindowGrowth {
public:
    /// Takes the layout of window as it stands, scaled by ratio at start, as the base.
    void remember(QMainWindow* window, float ratio);
    /// Lays the controls out for the window's new size; false when the ratio stayed the same.
    bool follow(const QSize& size);
    /// The ratio the controls are laid out for now.
    float ratio() const { return m_current; }

private:
    struct Item {
        QPointer<QWidget> widget;
        QRect geometry;
        qreal points = 0;     // 0: the font is inherited
        int minimumWidth = 0; // a status bar panel's
    };
    QVector<Item> m_items;
    QPointer<QMainWindow> m_window;
    QSize m_baseSize;
    float m_baseRatio = 1.0f;
    float m_current = 1.0f;
    qreal m_windowPoints = 0;
};
