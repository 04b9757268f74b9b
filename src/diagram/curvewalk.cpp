#include "curvewalk.h"

#include "document/pointstore.h"

#include <algorithm>
#include <limits>

CurveWalk::CurveWalk(int viewMode, int rightEdge, int firstIndex)
    : m_mode(viewMode < 1 ? 1 : viewMode), m_rightEdge(rightEdge),
      m_firstIndex(firstIndex < 0 ? 0 : firstIndex) {}

bool CurveWalk::feed(const QPoint& point) {
    if (m_done) return false;
    const bool first = m_count == 0;
    const int index = m_firstIndex + m_count++;
    m_last = point;
    if (first) {
        m_first = point;
        m_line.append(point);
        m_lastTaken = true;
        return true;
    }
    m_lastTaken = index % m_mode == 0;
    if (!m_lastTaken) return true;
    m_line.append(point);
    if (point.x() > m_rightEdge) {
        m_done = true;
        return false;
    }
    return true;
}

void CurveWalk::finish() {
    if (!m_done && !m_lastTaken) m_line.append(m_last);
    m_done = true;
}

QPoint CurveWalk::labelAt() const {
    // A lone point carries its label 1 unit above it; a walk begun at a later point began
    // at a corner, whose label stands 2 units above as every corner's does.
    if (m_line.size() <= 1) return QPoint(m_first.x(), m_first.y() + (m_firstIndex > 0 ? 2 : 1));
    const QPoint& end = m_line.last();
    return QPoint(end.x(), end.y() + 2);
}

namespace {

int clampedX(qint64 x) {
    return int(std::clamp<qint64>(x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QPoint WalkedLine::pointAt(int index) const {
    return QPoint(clampedX(qint64(m_points.dayAt(index)) - m_leftEdgeX), m_points.levelAt(index));
}

QPoint WalkedLine::at(int i) const {
    if (i == 0) return pointAt(m_first);
    if (i <= m_corners) return pointAt(m_firstCorner + (i - 1) * m_step);
    return pointAt(m_points.size() - 1);
}

template <typename Point> void WalkedLine::write(Point* out) const {
    if (m_size == 0) return;
    *out++ = Point(pointAt(m_first));
    for (int k = 0, i = m_firstCorner; k < m_corners; ++k, i += m_step)
        *out++ = Point(pointAt(i));
    if (m_withLast) *out = Point(pointAt(m_points.size() - 1));
}

void WalkedLine::writeTo(QPointF* out) const {
    write(out);
}

void WalkedLine::writeTo(QPoint* out) const {
    write(out);
}

QPoint WalkedLine::labelAt() const {
    // A lone point carries its label 1 unit above it; a walk begun at a later point began
    // at a corner, whose label stands 2 units above as every corner's does.
    const QPoint end = at(m_size - 1);
    if (m_size <= 1) return QPoint(end.x(), end.y() + (m_startIndex > 0 ? 2 : 1));
    return QPoint(end.x(), end.y() + 2);
}

WalkedLine walkLine(const PointSeries& points, int leftEdgeX, int viewMode, int rightEdge) {
    WalkedLine line;
    if (points.isEmpty()) return line;
    const int mode = viewMode < 1 ? 1 : viewMode;
    const int first = points.firstCorner(leftEdgeX, mode);
    const int last = points.size() - 1;
    const int index = points.offset() + first;
    // The corners are every mode-th point counted among all of the holding's points.
    const int firstCorner = first + (mode - index % mode);
    line.m_points = points;
    line.m_leftEdgeX = leftEdgeX;
    line.m_first = first;
    line.m_firstCorner = firstCorner;
    line.m_step = mode;
    line.m_startIndex = index;
    // The first point beyond the right edge, and the first corner on or after it, where the
    // walk ends.
    int beyond = last + 1;
    if (firstCorner <= last) {
        int lo = firstCorner, hi = last + 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (line.pointAt(mid).x() > rightEdge)
                hi = mid;
            else
                lo = mid + 1;
        }
        beyond = lo;
    }
    const qint64 endCorner = beyond <= firstCorner
                                 ? firstCorner
                                 : firstCorner + (qint64(beyond - firstCorner) + mode - 1) / mode * mode;
    if (endCorner <= last) {
        line.m_corners = int((endCorner - firstCorner) / mode) + 1;
        line.m_endsBeyond = true;
    } else {
        line.m_corners = firstCorner <= last ? (last - firstCorner) / mode + 1 : 0;
        const int lastCorner = line.m_corners > 0 ? firstCorner + (line.m_corners - 1) * mode : first;
        line.m_withLast = lastCorner != last;
    }
    line.m_size = 1 + line.m_corners + (line.m_withLast ? 1 : 0);
    return line;
}

CurveWalk walkOver(const PointSeries& points, int leftEdgeX, int viewMode, int rightEdge) {
    const WalkedLine line = walkLine(points, leftEdgeX, viewMode, rightEdge);
    CurveWalk walk(viewMode, rightEdge, points.offset() + points.firstCorner(leftEdgeX, viewMode));
    if (line.isEmpty()) return walk;
    walk.m_line.resize(line.size());
    line.writeTo(walk.m_line.data());
    walk.m_first = walk.m_line.first();
    // The points read: up to the corner where the walk ended, or all of them.
    const int first = points.firstCorner(leftEdgeX, viewMode);
    const bool endedBeyond = line.m_endsBeyond;
    walk.m_count = endedBeyond ? line.m_firstCorner + (line.m_corners - 1) * line.m_step - first + 1
                               : points.size() - first;
    if (!endedBeyond) walk.m_last = line.at(line.size() - 1);
    walk.m_done = true;
    return walk;
}

QPointF labelApart(const QPoint& at, double lineHeight, QVector<QPointF>* written) {
    QPointF place(at);
    for (bool moved = true; moved;) {
        moved = false;
        for (const QPointF& other : std::as_const(*written))
            if (other.x() == place.x() && place.y() < other.y() + lineHeight &&
                place.y() > other.y() - lineHeight) {
                place.setY(other.y() - lineHeight);
                moved = true;
            }
    }
    written->append(place);
    return place;
}
