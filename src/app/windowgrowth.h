#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>
#include <functional>

class QMainWindow;
class QWidget;

/// The window's controls following the window when the user resizes or maximises it, by the
/// rule the start-up scaled them with: every control keeps its place and size in proportion to
/// the room the window gives, across and down, while the fonts and pictures take the smaller
/// of the two scales (fonts by the font factor of that ratio), so that no text is cut and no
/// picture drawn out of shape. Each size is laid out from the layout taken at start, so that
/// growing and shrinking again gives the same window back.
class WindowGrowth : public QObject {
public:
    /// Takes the layout of window as it stands, scaled by ratio at start, as the base, and lets
    /// the window be made no smaller than the size at which its texts still fit. From then on the
    /// controls follow the room the window gives them, and laidOut runs after each new layout.
    void remember(QMainWindow* window, float ratio, std::function<void()> laidOut);
    /// Lays the controls out for the room the window now gives them; false when it is unchanged.
    bool follow();
    /// The ratio the fonts are scaled for now.
    float ratio() const { return m_current; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QPointer<QWidget> widget;
        QRect geometry;
        qreal points = 0;     // 0: the font is inherited
        int minimumWidth = 0; // a status bar panel's
        bool picture = false; // keeps its shape
    };
    QVector<Item> m_items;
    QPointer<QMainWindow> m_window;
    QSize m_baseRoom; // the central area at start
    QSize m_bars;     // the window's size beyond the central area, at start
    QSize m_laidOutRoom;
    float m_baseRatio = 1.0f;
    float m_current = 1.0f;
    qreal m_windowPoints = 0;
    std::function<void()> m_laidOut;
};
