// Full redraws of 99 twenty-year curves by the program in the day, week and month views,
// and a scroll, each beside the limit: reading and drawing only what can reach the
// picture, straight on Qt. Run with QT_QPA_PLATFORM=offscreen.

#include "app/frmvesk.h"
#include "app/keyboard.h"
#include "app/startup.h"
#include "benchhome.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "model/recordset.h"
#include "platform/appsettings.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

const int HoldingCount = 99;
const int Days = 7300;
const int Runs = 9;

QColor colorOf(int rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The limit: for each holding only the stored points that can reach the picture (the walk's
// last corner before the left edge, those inside, the first beyond the right edge), read with
// indexed queries and drawn straight with QPainter. The week and month views first count the
// points before the window, so that they walk the same every 7th or 30th point.
void limitRedraw(const QSqlDatabase& db, const QVector<int>& ids, const QVector<int>& colors, int leftEdgeX,
                 int mode, QImage& image, int top, int bottom) {
    image.fill(Qt::white);
    QPainter painter(&image);
    const double sx = image.width() / 365.0, sy = image.height() / double(bottom - top);
    painter.setTransform(QTransform(sx, 0, 0, sy, 0, -top * sy));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    painter.setFont(font);

    QSqlQuery before(db), from(db), count(db), fromIndex(db);
    for (QSqlQuery* q : {&before, &from, &count, &fromIndex})
        q->setForwardOnly(true);
    before.prepare(QStringLiteral("SELECT XCord,YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord < ? "
                                  "ORDER BY XCord DESC LIMIT 1"));
    from.prepare(
        QStringLiteral("SELECT XCord,YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord >= ? ORDER BY XCord"));
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM PLOTTDATA WHERE KontoId = ? AND XCord < ?"));
    fromIndex.prepare(QStringLiteral(
        "SELECT XCord,YCord FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord LIMIT -1 OFFSET ?"));
    QPolygonF line;
    for (int i = 0; i < ids.size(); ++i) {
        line.clear();
        auto take = [&](QSqlQuery& q, int step) {
            int k = 0;
            while (q.next()) {
                if (k++ % step != 0) continue;
                const QPointF p(q.value(0).toInt() - leftEdgeX, q.value(1).toInt());
                line.append(p);
                if (p.x() > 365) break;
            }
            q.finish();
        };
        if (mode == 1) {
            before.bindValue(0, ids[i]);
            before.bindValue(1, leftEdgeX);
            before.exec();
            take(before, 1);
            from.bindValue(0, ids[i]);
            from.bindValue(1, leftEdgeX);
            from.exec();
            take(from, 1);
        } else {
            count.bindValue(0, ids[i]);
            count.bindValue(1, leftEdgeX);
            count.exec();
            count.next();
            const int n = count.value(0).toInt();
            count.finish();
            fromIndex.bindValue(0, ids[i]);
            fromIndex.bindValue(1, n > 0 ? (n - 1) / mode * mode : 0);
            fromIndex.exec();
            take(fromIndex, mode);
        }
        QPen pen(colorOf(colors[i]), 0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPolyline(line);
        const QPointF at = painter.transform().map(line.last() + QPointF(0, 2));
        painter.save();
        painter.resetTransform();
        painter.drawText(QRectF(at, QSizeF(100, 40)), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral(" %1 ").arg(ids[i]));
        painter.restore();
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    BenchHome home;
    const QString& path = home.path;
    QElapsedTimer timer;
    timer.start();
    if (!home.makeFile(out, HoldingCount, Days)) return 1;
    out << "fund file: " << HoldingCount << " holdings x " << Days << " points in " << timer.elapsed()
        << " ms" << Qt::endl;

    const auto window = home.startWindow();
    FrmVesk& w = *window;

    const QVector<int> ids = w.document().curveIds().mid(1);
    if (ids.size() != HoldingCount) {
        out << "the window chose " << ids.size() << " curves, not " << HoldingCount << Qt::endl;
        return 1;
    }
    QVector<int> colors;
    Recordset& rs = w.document().basData().recordset();
    for (int id : ids) {
        rs.findFirst(QStringLiteral("KontoId"), id);
        colors.append(rs.value(11).toInt());
    }

    QSqlDatabase floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floorDb.setDatabaseName(path);
    floorDb.open();
    QImage floorImage(ui(w).picDiagram->size(), QImage::Format_RGB32);

    // A full redraw in each view.
    for (int mode : {1, 7, 30}) {
        w.state().ViewMode = mode;
        QVector<double> program, floor;
        for (int run = 0; run <= Runs; ++run) {
            timer.start();
            w.diagramScale().SetPlotScale(w.state().ScaleBottom, w.state().ScaleTop);
            const double p = timer.nsecsElapsed() / 1e6;
            timer.start();
            limitRedraw(floorDb, ids, colors, w.state().LeftEdgeX, mode, floorImage, w.state().ScaleTop,
                        w.state().ScaleBottom);
            const double f = timer.nsecsElapsed() / 1e6;
            if (run > 0) { // the first run warms the caches
                program.append(p);
                floor.append(f);
            }
        }
        out << "== full redraw, "
            << (mode == 1   ? "day"
                : mode == 7 ? "week"
                            : "month")
            << " view, " << ui(w).picDiagram->segments().size() << " segments drawn" << Qt::endl;
        printRatio(out, "SetPlotScale of 99 curves", "the limit", program, floor);
    }

    // A scroll: the right arrow to the repainted diagram, beside the limit's redraw.
    w.state().ViewMode = 1;
    QVector<double> program, floor;
    for (int run = 0; run <= Runs; ++run) {
        const bool right = run % 2 == 0;
        timer.start();
        // What the arrow key's release runs.
        w.keyboard().Form_KeyUp(right ? Qt::Key_Right : Qt::Key_Left);
        ui(w).picDiagram->repaint();
        const double p = timer.nsecsElapsed() / 1e6;
        timer.start();
        limitRedraw(floorDb, ids, colors, w.state().LeftEdgeX, 1, floorImage, w.state().ScaleTop,
                    w.state().ScaleBottom);
        const double f = timer.nsecsElapsed() / 1e6;
        if (run > 0) {
            program.append(p);
            floor.append(f);
        }
    }
    out << "== scroll, right and left arrow in turn" << Qt::endl;
    printRatio(out, "arrow to the repainted diagram", "the limit's redraw", program, floor);
    w.close();
    return 0;
}
