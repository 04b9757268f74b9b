#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>
#include <vector>

class QImage;

/// The part of a picture drawn on since it was last all white, strip by strip: in each strip of
/// `Strip` pixels across, the rows from the highest to the lowest drawn on. Whitening the picture
/// then writes those rows alone, not the pixels still white.
class InkedStrips {
public:
    static constexpr int Strip = 16;

    /// A white picture of this many pixels.
    void reset(const QSize& pixels);
    void markAll();
    bool all() const { return m_all; }
    /// A rectangle drawn on, in pixels.
    void markRect(const QRectF& rect);
    /// A line through points, mapped to pixels by toPixels, with everything it draws within
    /// `reach` pixels of it.
    void markPolyline(const QPointF* points, int count, const QTransform& toPixels, double reach);
    /// Makes white what was drawn on (the picture is of the size reset with, 32 bits a pixel).
    void whiten(QImage& image);

private:
    void markSpan(double left, double right, double top, double bottom);

    QSize m_size;
    std::vector<int> m_top, m_bottom; // by strip; top > bottom: nothing drawn
    bool m_all = false;
};
