#pragma once

#include "diagram/timeaxis.h"
#include "document/pointstore.h"

#include <QPoint>
#include <QPointF>
#include <QVector>

/// Picks the stored points a curve passes through, fed one at a time in day order
/// (x counted from the window's left edge): every viewMode-th stored point, always
/// the last one, and nothing after the first point beyond the right edge.
///
/// A walk may begin at a later stored point than the holding's first: firstIndex is
/// that point's position among the holding's points and must be a multiple of
/// viewMode, so that the walk passes the same points and ends with the same label as
/// a walk from the first point, only without the lines before the one it starts with.
class CurveWalk {
public:
    explicit CurveWalk(int viewMode, int rightEdge = TimeAxis::WindowDays, int firstIndex = 0);

    /// Takes the next stored point; false once the walk has ended and wants no more.
    bool feed(const QPoint& point);
    /// Ends the walk after the last stored point (the last one is always reached).
    void finish();

    bool isEmpty() const { return m_count == 0; }
    int pointsRead() const { return m_count; }
    /// The first stored point: where the line starts.
    QPoint start() const { return m_first; }
    /// The line: the start, then the corners it runs through, in order.
    const QVector<QPoint>& line() const { return m_line; }
    /// The corners the line runs through after the start, in order.
    QVector<QPoint> corners() const { return m_line.mid(1); }
    /// The upper left corner of the id label: 2 units above the last corner, or
    /// 1 unit above a lone point.
    QPoint labelAt() const;

private:
    friend CurveWalk walkOver(const PointSeries&, int, int, int);
    int m_mode;
    int m_rightEdge;
    int m_firstIndex = 0;
    int m_count = 0;
    QPoint m_first;
    QPoint m_last;
    bool m_lastTaken = false;
    bool m_done = false;
    QVector<QPoint> m_line; // the start, then the corners
};

/// A curve's line over a window as the walk picks it, read from the holding's points when asked
/// (they are shared, not copied): the start, the corners every viewMode-th point up to the first
/// one beyond the right edge, and the last point where the walk reached it without passing it.
class WalkedLine {
public:
    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    /// The line's i-th point: 0 the start, then the corners, in order.
    QPoint at(int i) const;
    /// Writes the line's points, in order, to out (room for size() of them).
    void writeTo(QPointF* out) const;
    void writeTo(QPoint* out) const;
    /// The upper left corner of the id label, as CurveWalk::labelAt puts it.
    QPoint labelAt() const;

private:
    friend WalkedLine walkLine(const PointSeries&, int, int, int);
    friend CurveWalk walkOver(const PointSeries&, int, int, int);
    QPoint pointAt(int index) const;
    template <typename Point> void write(Point* out) const;
    PointSeries m_points;
    int m_leftEdgeX = 0;
    int m_first = 0;       // the start, a place among m_points
    int m_firstCorner = 0; // the first corner after it
    int m_step = 1;
    int m_corners = 0; // how many corners follow the start
    bool m_withLast = false;
    bool m_endsBeyond = false; // at a corner beyond the right edge
    int m_size = 0;
    int m_startIndex = 0; // the start's place among all of the holding's points
};

/// The line of a holding's curve over a window that begins on day leftEdgeX, as walkOver walks it,
/// found by binary search alone; empty for a holding without points.
WalkedLine walkLine(const PointSeries& points, int leftEdgeX, int viewMode,
                    int rightEdge = TimeAxis::WindowDays);

/// The walk of a holding's curve over a window that begins on day leftEdgeX: from the last
/// corner before the window (found by binary search) to the first corner beyond rightEdge
/// (counted in days from leftEdgeX), finished; an empty walk for a holding without points.
/// It steps from corner to corner and never looks at the points between them.
CurveWalk walkOver(const PointSeries& points, int leftEdgeX, int viewMode,
                   int rightEdge = TimeAxis::WindowDays);

/// Where a curve's label is written: where its walk puts it, moved down one line at a time while
/// it would cover a label already written on the same day (lineHeight in the scale's units);
/// `written` keeps the labels written so far in one picture.
QPointF labelApart(const QPoint& at, double lineHeight, QVector<QPointF>* written);
