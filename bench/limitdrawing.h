#pragma once

// The limit of a redraw: the program's picture drawn from points held in memory straight on Qt,
// and two pictures compared pixel for pixel.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTransform>
#include <QVector>
#include <algorithm>
#include <vector>

namespace LimitDrawing {

constexpr int WindowDays = 365;

// The grid over the diagram, as the program's diagram draws it on the screen.
inline void drawGrid(QPainter& painter, double w, double h) {
    painter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    painter.drawLine(QLineF(0, 0.6 * h, w, 0.6 * h));
    for (int m : {1, 2, 4, 5, 7, 8, 10, 11})
        painter.drawLine(QLineF(w * m / 12, h, w * m / 12, h * 0.97));
    for (double f : {0.1, 0.3, 0.5, 0.7, 0.9})
        painter.drawLine(QLineF(0, h * f, w * 0.008, h * f));
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    for (double f : {0.2, 0.4, 0.8})
        painter.drawLine(QLineF(0, h * f, w, h * f));
    for (double f : {0.25, 0.5, 0.75})
        painter.drawLine(QLineF(w * f, 0, w * f, h));
}

inline QColor colorOf(int rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The points of one drawn holding, in day order, with its colour.
struct Curve {
    int id = 0;
    int rgb = 0;
    std::vector<int> days, levels;
    QString label = QString(); // the text at its end; empty: the id
};

// Reads the drawn holdings' points into arrays, before anything is timed.
inline std::vector<Curve> readCurves(const QString& path, const QVector<int>& ids,
                                     const QVector<int>& colors) {
    std::vector<Curve> curves(ids.size());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("limit"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(
            QStringLiteral("SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord, rowid"));
        for (int i = 0; i < ids.size(); ++i) {
            curves[i].id = ids[i];
            curves[i].rgb = colors[i];
            q.addBindValue(ids[i]);
            q.exec();
            while (q.next()) {
                curves[i].days.push_back(q.value(0).toInt());
                curves[i].levels.push_back(q.value(1).toInt());
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("limit"));
    return curves;
}

// The limit: for each curve a binary search for the last point before the left edge, a walk from
// corner to corner (every mode-th stored point, the last one, nothing after the first corner
// beyond the right edge), one drawPolyline and the id, with QPainter.
inline void limitRedraw(const std::vector<Curve>& curves, int leftEdgeX, int mode, int top, int bottom,
                        QImage& image) {
    image.fill(Qt::white);
    QPainter painter(&image);
    const double sx = image.width() / double(WindowDays), sy = image.height() / double(bottom - top);
    const QTransform toPixel(sx, 0, 0, sy, 0, -top * sy);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(9.75);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QVector<QPointF> line;
    for (const Curve& c : curves) {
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
            beyond = line.last().x() > WindowDays;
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

// The pixels that differ between two pictures; all of them when their sizes differ.
inline qint64 differing(const QImage& program, const QImage& limit) {
    if (program.size() != limit.size()) return qint64(program.width()) * program.height() + 1;
    const QImage a32 = program.convertToFormat(QImage::Format_RGB32);
    const QImage b32 = limit.convertToFormat(QImage::Format_RGB32);
    qint64 differ = 0;
    for (int y = 0; y < a32.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(a32.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(b32.constScanLine(y));
        for (int x = 0; x < a32.width(); ++x)
            if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF)) ++differ;
    }
    return differ;
}

inline QString sameness(qint64 differ) {
    return differ == 0 ? QStringLiteral("the same, pixel for pixel")
                       : QStringLiteral("%1 pixels differ").arg(differ);
}

} // namespace LimitDrawing
