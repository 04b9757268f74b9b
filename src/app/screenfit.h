#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

/// Keeps the window's frame on the screen at start: the window is placed with its frame at the
/// work area's top left, and once the window manager has framed it (the title bar's height is
/// known only then), a frame that reaches past the work area is shrunk into it, shape kept.
class ScreenFit : public QObject {
    Q_OBJECT
public:
    /// Where the window's inner area goes so that its frame lies inside the work area: at most
    /// `inner` in size, scaled down in both directions alike when the frame would not fit.
    static QRect innerPlace(const QRect& workArea, const QMargins& frame, const QSize& inner);

    /// Places the window's frame at the work area's top left and fits it once it is framed.
    ScreenFit(QWidget* window, const QRect& workArea);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();
    QWidget* m_window;
    QRect m_workArea;
};
