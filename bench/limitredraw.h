#pragma once

// The limit of a redraw: the curves' points in arrays drawn straight on QPainter, as the
// diagram shows them, with none of the program's code.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTransform>
#include <QVector>
#include <algorithm>
#include <vector>

inline constexpr int LimitWindowDays = 365;

inline QColor colorOf(int rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The points of one drawn holding, in day order, with its colour.
struct LimitCurve {
    int id = 0;
    int rgb = 0;
    std::vector<int> days, levels;
    QString label = QString(); // the text at its end; empty: the id
};

// The limit: for each curve a binary search for the last point before the left edge, a walk from
// corner to corner (every mode-th stored point, the last one, nothing after the first corner
// beyond the right edge), one drawPolyline and the id, with QPainter.
inline void limitRedraw(const std::vector<LimitCurve>& curves, int leftEdgeX, int mode, int top, int bottom,
                        QImage& image) {
    image.fill(Qt::white);
    QPainter painter(&image);
    const double sx = image.width() / double(LimitWindowDays), sy = image.height() / double(bottom - top);
    const QTransform toPixel(sx, 0, 0, sy, 0, -top * sy);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(9.75);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QVector<QPointF> line;
    for (const LimitCurve& c : curves) {
        const int n = int(c.days.size());
        if (n == 0) continue;
        const int before = int(std::lower_bound(c.days.begin(), c.days.end(), leftEdgeX) - c.days.begin());
        const int first = before > 0 ? (before - 1) / mode * mode : 0;
        auto at = [&](int i) { return QPointF(c.days[i] - leftEdgeX, c.levels[i]); };
        line.clear();
        line.append(at(first));
        int corner = first;
        bool beyond = false;
        for (int i = first + mode; i < n && !beyond; i += mode) {
            corner = i;
            line.append(at(i));
            beyond = line.last().x() > LimitWindowDays;
        }
        if (!beyond && corner != n - 1) line.append(at(n - 1));
        const QColor color = colorOf(c.rgb);
        if (line.size() > 1) {
            QPen pen(color, 0);
            pen.setCosmetic(true);
            painter.setTransform(toPixel);
            painter.setPen(pen);
            painter.drawPolyline(line);
        }
        const QPointF label = line.last() + QPointF(0, line.size() == 1 && first == 0 ? 1 : 2);
        painter.resetTransform();
        painter.setPen(color);
        painter.drawText(QRectF(toPixel.map(label), QSizeF(image.width() + 1000, image.height() + 1000)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                         QLatin1Char(' ') + (c.label.isEmpty() ? QString::number(c.id) : c.label) +
                             QLatin1Char(' '));
    }
}
