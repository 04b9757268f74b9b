#include "screenfit.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

QRect ScreenFit::innerPlace(const QRect& workArea, const QMargins& frame, const QSize& inner) {
    const QSize room = workArea.size().shrunkBy(frame);
    const double k =
        std::min({1.0, double(room.width()) / inner.width(), double(room.height()) / inner.height()});
    const QSize size(int(std::floor(inner.width() * k)), int(std::floor(inner.height() * k)));
    return QRect(workArea.topLeft() + QPoint(frame.left(), frame.top()), size);
}

ScreenFit::ScreenFit(QWidget* window, const QRect& workArea)
    : QObject(window), m_window(window), m_workArea(workArea) {
    // Before the window is shown, its position is that of its frame.
    window->move(workArea.topLeft());
    window->installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fit();
    return false;
}

void ScreenFit::fit() {
    const QRect frame = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    // Not framed yet: the window manager has not put its title bar round the window.
    if (!m_window->isVisible() || frame == inner) return;
    // Once framed, the window is the user's to move and size.
    m_window->removeEventFilter(this);
    if (m_workArea.contains(frame)) return;
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect place = innerPlace(m_workArea, margins, inner.size());
    m_window->resize(place.size());
    m_window->move(m_workArea.topLeft());
}
