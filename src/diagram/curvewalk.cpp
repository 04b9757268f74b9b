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

CurveWalk walkOver(const PointSeries& points, int leftEdgeX, int viewMode, int rightEdge) {
    const int first = points.firstCorner(leftEdgeX, viewMode);
    CurveWalk walk(viewMode, rightEdge, points.offset() + first);
    if (points.isEmpty()) return walk;
    auto at = [&](int i) {
        const qint64 x = qint64(points.dayAt(i)) - leftEdgeX;
        return QPoint(
            int(std::clamp<qint64>(x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())),
            points.levelAt(i));
    };
    // The start, then every viewMode-th point counted among all of the holding's points, then
    // the last one; the walk ends at the first corner beyond the right edge.
    const int last = points.size() - 1;
    const int mode = walk.m_mode;
    walk.m_first = at(first);
    walk.m_count = last - first + 1;
    const int index = points.offset() + first;
    // Room for every corner up to the first one past the right edge, and the last point; the
    // corners are written in place and the room is cut to them at the end.
    const int rightDay = int(std::clamp<qint64>(
        qint64(leftEdgeX) + rightEdge, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    QVector<QPoint>& corners = walk.m_line;
    corners.resize(std::max(2, (std::min(points.countUpTo(rightDay), last) - first) / mode + 4));
    QPoint* out = corners.data();
    out[0] = walk.m_first;
    int taken = 1;
    auto take = [&](const QPoint& p) {
        if (taken == corners.size()) {
            corners.resize(taken * 2 + 2);
            out = corners.data();
        }
        out[taken++] = p;
    };
    int corner = first;
    for (int i = first + (mode - index % mode); i <= last; i += mode) {
        corner = i;
        const QPoint p = at(i);
        take(p);
        if (p.x() > rightEdge) {
            corners.resize(taken);
            walk.m_count = i - first + 1;
            walk.m_done = true;
            return walk;
        }
    }
    if (corner != last) take(at(last));
    corners.resize(taken);
    walk.m_last = at(last);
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
