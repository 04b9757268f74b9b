#include "windowgrowth.h"

#include "resizeform.h"

#include "platform/ui/fittext.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QWidget>
#include <QtMath>
#include <cmath>

namespace {

// A picture drawn to fill its label; it keeps its shape when the window is not.
bool isPicture(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && label->hasScaledContents() && !label->pixmap().isNull();
}

void setPoints(QWidget* w, qreal points) {
    QFont font = w->font();
    font.setPointSizeF(points);
    w->setFont(font);
}

} // namespace

void WindowGrowth::remember(QMainWindow* window, float ratio, std::function<void()> laidOut) {
    m_window = window;
    m_laidOut = std::move(laidOut);
    m_baseRoom = window->centralWidget()->size();
    m_laidOutRoom = m_baseRoom;
    m_baseRatio = ratio;
    m_current = ratio;
    m_windowPoints = window->font().pointSizeF();
    m_items.clear();
    // The controls the program placed have names; the parts of Qt's own views place themselves.
    auto placed = [window](const QWidget* w) {
        return w == window->centralWidget() ||
               (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")));
    };
    // The status bar keeps its place at the bottom, but its text grows and shrinks with the rest.
    if (QStatusBar* bar = window->statusBar(); bar && bar->testAttribute(Qt::WA_SetFont))
        m_items.append({bar, QRect(), bar->font().pointSizeF(), 0, false});
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The window's own bars and what floats in windows of its own keep their places.
        if (w->isWindow() || w == window->centralWidget() || w == window->menuBar() ||
            w == window->statusBar())
            continue;
        if (!placed(w) || !w->parentWidget() || !placed(w->parentWidget())) continue;
        const bool onStatusBar = window->statusBar() && window->statusBar()->isAncestorOf(w);
        Item item;
        item.widget = w;
        item.geometry = onStatusBar ? QRect() : w->geometry();
        item.minimumWidth = onStatusBar ? w->minimumWidth() : 0;
        item.points = w->testAttribute(Qt::WA_SetFont) ? FitText::ownPointSize(w) : 0;
        item.picture = isPicture(w);
        m_items.append(item);
    }
    // Below the ratio at which fonts stop shrinking, texts would no longer fit their controls.
    const float smallest = std::min(1.0f, smallestRatio() / ratio);
    m_bars = window->size() - m_baseRoom;
    window->setMinimumSize(
        m_bars + QSize(qCeil(m_baseRoom.width() * smallest), qCeil(m_baseRoom.height() * smallest)));
    window->installEventFilter(this);
}

bool WindowGrowth::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && m_window && watched == m_window && follow() && m_laidOut)
        m_laidOut();
    return false;
}

bool WindowGrowth::follow() {
    if (!m_window || m_baseRoom.isEmpty()) return false;
    // The room between the menu and status bars as they stood at start, so that the bars' own
    // fonts never change the scale they are given.
    const QSize room = m_window->size() - m_bars;
    if (room == m_laidOutRoom || room.isEmpty()) return false;
    m_laidOutRoom = room;
    const float kx = float(room.width()) / m_baseRoom.width();
    const float ky = float(room.height()) / m_baseRoom.height();
    const float k = std::min(kx, ky);
    // Fonts follow the smaller scale, and only once it has changed enough to matter.
    const float ratio = m_baseRatio * k;
    const bool fontsChange = std::abs(ratio - m_current) >= 0.005f * m_baseRatio;
    if (fontsChange) m_current = ratio;
    const qreal fonts = fontFactor(m_current) / fontFactor(m_baseRatio);
    if (fontsChange && m_windowPoints > 0) setPoints(m_window, m_windowPoints * fonts);
    for (const Item& item : m_items) {
        if (!item.widget) continue;
        if (fontsChange && item.points > 0) setPoints(item.widget, item.points * fonts);
        // The status bar's panels keep their share of the window's width.
        if (item.minimumWidth > 0) item.widget->setMinimumWidth(qRound(item.minimumWidth * kx));
        if (item.geometry.isNull()) continue;
        const QRect& g = item.geometry;
        QRect place(qRound(g.left() * kx), qRound(g.top() * ky), qRound(g.width() * kx),
                    qRound(g.height() * ky));
        // A picture takes the smaller scale, in the middle of its place.
        if (item.picture) {
            const QSize shape(qRound(g.width() * k), qRound(g.height() * k));
            place = QRect(place.center() - QPoint(shape.width() / 2, shape.height() / 2), shape);
        }
        item.widget->setGeometry(place);
        // A text fitted to its control is fitted again to its new size and font.
        FitText::refit(item.widget);
    }
    return true;
}
