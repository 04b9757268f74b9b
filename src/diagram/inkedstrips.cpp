#include "inkedstrips.h"

#include <QImage>
#include <algorithm>

void InkedStrips::reset(const QSize& pixels) {
    m_size = pixels;
    const int strips = (pixels.width() + Strip - 1) / Strip;
    m_top.assign(strips, pixels.height());
    m_bottom.assign(strips, -1);
    m_all = false;
}

void InkedStrips::markAll() {
    m_all = true;
}

void InkedStrips::markSpan(double left, double right, double top, double bottom) {
    // A figure that is not a number could be anywhere.
    if (!(left <= right && top <= bottom)) return markAll();
    if (right < 0 || bottom < 0 || left >= m_size.width() || top >= m_size.height()) return;
    // Within the picture a figure's whole part is the pixel it falls in; the reach given makes
    // up for the part cut off the right and lower ends.
    const int first = int(std::max(left, 0.0)) / Strip;
    const int last = int(std::min(right, m_size.width() - 1.0)) / Strip;
    const int high = int(std::max(top, 0.0));
    const int low = int(std::min(bottom, m_size.height() - 1.0));
    for (int s = first; s <= last; ++s) {
        m_top[s] = std::min(m_top[s], high);
        m_bottom[s] = std::max(m_bottom[s], low);
    }
}

void InkedStrips::markRect(const QRectF& rect) {
    if (m_all) return;
    markSpan(rect.left() - 1, rect.right() + 1, rect.top() - 1, rect.bottom() + 1);
}

void InkedStrips::markPolyline(const QPointF* points, int count, const QTransform& toPixels, double reach) {
    if (m_all || count <= 0) return;
    // One pixel more all round: a pixel is counted by where its corner is.
    const double r = reach + 1;
    const bool scaled = toPixels.type() <= QTransform::TxScale;
    const double sx = toPixels.m11(), sy = toPixels.m22(), dx = toPixels.dx(), dy = toPixels.dy();
    auto map = [&](const QPointF& p) {
        return scaled ? QPointF(p.x() * sx + dx, p.y() * sy + dy) : toPixels.map(p);
    };
    QPointF from = map(points[0]);
    markSpan(from.x() - r, from.x() + r, from.y() - r, from.y() + r);
    for (int i = 1; i < count && !m_all; ++i) {
        const QPointF to = map(points[i]);
        markSpan(std::min(from.x(), to.x()) - r, std::max(from.x(), to.x()) + r,
                 std::min(from.y(), to.y()) - r, std::max(from.y(), to.y()) + r);
        from = to;
    }
}

void InkedStrips::whiten(QImage& image) {
    const QRgb white = qRgb(255, 255, 255);
    if (m_all || image.size() != m_size || image.depth() != 32) {
        image.fill(white);
    } else {
        const int width = m_size.width();
        for (int s = 0; s < int(m_top.size()); ++s) {
            const int x = s * Strip, across = std::min(Strip, width - x);
            for (int y = m_top[s]; y <= m_bottom[s]; ++y)
                std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)) + x, across, white);
        }
    }
    reset(image.size());
}
