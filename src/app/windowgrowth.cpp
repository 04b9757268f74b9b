#include "windowgrowth.h"

#include "resizeform.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QWidget>
#include <cmath>

void WindowGrowth::remember(QMainWindow* window, float ratio) {
    m_window = window;
    m_baseSize = window->size();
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
        m_items.append({bar, QRect(), bar->font().pointSizeF(), 0});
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
        item.points = w->testAttribute(Qt::WA_SetFont) ? w->font().pointSizeF() : 0;
        m_items.append(item);
    }
}

bool WindowGrowth::follow(const QSize& size) {
    if (!m_window || m_baseSize.isEmpty()) return false;
    const float k =
        std::min(float(size.width()) / m_baseSize.width(), float(size.height()) / m_baseSize.height());
    const float ratio = m_baseRatio * k;
    if (std::abs(ratio - m_current) < 0.005f * m_baseRatio) return false;
    m_current = ratio;
    const qreal fonts = fontFactor(ratio) / fontFactor(m_baseRatio);
    auto withPoints = [](QWidget* w, qreal points) {
        QFont font = w->font();
        font.setPointSizeF(points);
        w->setFont(font);
    };
    if (m_windowPoints > 0) withPoints(m_window, m_windowPoints * fonts);
    for (const Item& item : m_items) {
        if (!item.widget) continue;
        if (item.points > 0) withPoints(item.widget, item.points * fonts);
        // The status bar's panels keep their share of the window's width.
        if (item.minimumWidth > 0) item.widget->setMinimumWidth(qRound(item.minimumWidth * k));
        if (item.geometry.isNull()) continue;
        const QRect& g = item.geometry;
        item.widget->setGeometry(qRound(g.left() * k), qRound(g.top() * k), qRound(g.width() * k),
                                 qRound(g.height() * k));
    }
    return true;
}
