// Full redraws of 99 curves by the program in the day, week and month views, a scroll, a zoom
// and Ctrl+W, at 1, 5 and 20 stored years, each beside the day view's limit: reading and
// drawing only what can reach the picture, straight on Qt. Run with QT_QPA_PLATFORM=offscreen.

#include "app/frmvesk.h"
#include "app/keyboard.h"
#include "app/startup.h"
#include "benchhome.h"
#include "diagram/pointstore.h"
#include "diagram/ui/curveplotter.h"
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
#include <functional>

namespace {

const int HoldingCount = 99;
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

// Times the program's step beside the day view's limit, in turn, and prints both and their ratio.
template <typename Step>
void measure(QTextStream& out, const char* what, const char* heading, Step step,
             const std::function<void()>& limit, const std::function<void()>& before = {}) {
    QVector<double> program, floor;
    QElapsedTimer timer;
    for (int run = 0; run <= Runs; ++run) {
        if (before) before(); // not timed
        timer.start();
        step(run);
        const double p = timer.nsecsElapsed() / 1e6;
        timer.start();
        limit();
        const double f = timer.nsecsElapsed() / 1e6;
        if (run > 0) { // the first run warms the caches
            program.append(p);
            floor.append(f);
        }
    }
    out << "== " << heading << Qt::endl;
    printRatio(out, what, "the day view's limit", program, floor);
}

int years(QTextStream& out, int days) {
    BenchHome home;
    const QString& path = home.path;
    QElapsedTimer timer;
    timer.start();
    if (!home.makeFile(out, HoldingCount, days)) return 1;
    out << "==== " << days / 365 << " years: " << HoldingCount << " holdings x " << days
        << " points, written in " << timer.elapsed() << " ms" << Qt::endl;

    const auto window = home.startWindow();
    FrmVesk& w = *window;
    {
        // The first scroll right after start-up, while the points are still being read ahead, and
        // how long the window then idles until all of them are read.
        QElapsedTimer first;
        first.start();
        w.keyboard().Form_KeyUp(Qt::Key_Right);
        ui(w).picDiagram->repaint();
        const double scroll = first.nsecsElapsed() / 1e6;
        w.keyboard().Form_KeyUp(Qt::Key_Left);
        first.start();
        while (w.document().points().hasPending() && first.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        out << QString::asprintf("first scroll after start-up: %.1f ms; all points read ahead %lld ms later, "
                                 "%.1f MB held",
                                 scroll, qint64(first.elapsed()), w.document().points().bytes() / 1e6)
            << Qt::endl;
    }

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

    int result = 0;
    {
        QSqlDatabase floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        floorDb.setDatabaseName(path);
        floorDb.open();
        QImage floorImage(ui(w).picDiagram->size(), QImage::Format_RGB32);
        {
            // What loading the file's points once costs, beside the limit's redraw.
            PointStore store;
            store.setDatabase(floorDb);
            QElapsedTimer load;
            load.start();
            store.load();
            const double ms = load.nsecsElapsed() / 1e6;
            out << QString::asprintf("all points loaded once: %.1f ms, %.1f MB held", ms, store.bytes() / 1e6)
                << Qt::endl;
        }
        const std::function<void()> limit = [&] {
            limitRedraw(floorDb, ids, colors, w.state().LeftEdgeX, 1, floorImage, w.state().ScaleTop,
                        w.state().ScaleBottom);
        };

        // A full redraw in each view.
        for (int mode : {1, 7, 30}) {
            w.state().ViewMode = mode;
            w.diagramScale().SetPlotScale(w.state().ScaleBottom, w.state().ScaleTop);
            const QString heading = QStringLiteral("full redraw, %1 view, %2 segments drawn")
                                        .arg(mode == 1   ? "day"
                                             : mode == 7 ? "week"
                                                         : "month")
                                        .arg(ui(w).picDiagram->segments().size());
            measure(
                out, "SetPlotScale of 99 curves", qPrintable(heading),
                [&](int) { w.diagramScale().SetPlotScale(w.state().ScaleBottom, w.state().ScaleTop); },
                limit);
        }
        w.state().ViewMode = 1;
        w.diagramScale().SetPlotScale(w.state().ScaleBottom, w.state().ScaleTop);

        // A scroll: the arrow key's release to the repainted diagram.
        measure(
            out, "arrow to the repainted diagram", "scroll, right and left arrow in turn",
            [&](int run) {
                w.keyboard().Form_KeyUp(run % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
                ui(w).picDiagram->repaint();
            },
            limit);

        // A zoom: out and in again in turn.
        measure(
            out, "zoom to the repainted diagram", "zoom, out and in in turn",
            [&](int run) {
                (run % 2 == 0 ? ui(w).mnuMinus : ui(w).mnuPlus)->trigger();
                ui(w).picDiagram->repaint();
            },
            limit);

        // Ctrl+W from the day view to the week view; the way back is not timed.
        measure(
            out, "Ctrl+W, day to week view", "Ctrl+W, day to week view",
            [&](int) {
                ui(w).mnuVeckor->trigger();
                ui(w).picDiagram->repaint();
            },
            limit,
            [&] {
                if (w.state().ViewMode != 1) ui(w).mnuVeckor->trigger();
            });
        if (w.state().ViewMode != 1) ui(w).mnuVeckor->trigger();
        floorDb.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    w.close();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    int result = 0;
    for (int days : {365, 1825, 7300})
        result |= years(out, days);
    return result;
}
