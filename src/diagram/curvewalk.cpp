#include "curvewalk.h"

CurveWalk::CurveWalk(int viewMode, int rightEdge)
    : m_mode(viewMode < 1 ? 1 : viewMode), m_rightEdge(rightEdge) {}

bool CurveWalk::feed(const QPoint& point) {
    if (m_done) return false;
    const int index = m_count++;
    m_last = point;
    if (index == 0) {
        m_first = point;
        m_lastTaken = true;
        return true;
    }
    m_lastTaken = index % m_mode == 0;
    if (!m_lastTaken) return true;
    m_corners.append(point);
    if (point.x() > m_rightEdge) {
        m_done = true;
        return false;
    }
    return true;
}

void CurveWalk::finish() {
    if (!m_done && !m_lastTaken) m_corners.append(m_last);
    m_done = true;
}

QPoint CurveWalk::labelAt() const {
    if (m_corners.isEmpty()) return QPoint(m_first.x(), m_first.y() + 1);
    const QPoint& end = m_corners.last();
    return QPoint(end.x(), end.y() + 2);
}
