// One full redraw of 99 twenty-year curves by the program, beside the bare floor of
// the same reads and lines. Run with QT_QPA_PLATFORM=offscreen.

#include "app/frmvesk.h"
#include "app/startup.h"
#include "benchhome.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "model/recordset.h"
#include "platform/appsettings.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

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

// The floor: the same point queries and the same lines and labels, straight on Qt.
void floorRedraw(const QSqlDatabase& db, const QVector<int>& ids, const QVector<int>& colors, int leftEdgeX,
                 QImage& image, int top, int bottom) {
    image.fill(Qt::white);
    QPainter painter(&image);
    const double sx = image.width() / 365.0, sy = image.height() / double(bottom - top);
    painter.setTransform(QTransform(sx, 0, 0, sy, 0, -top * sy));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    painter.setFont(font);

    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT XCord,YCord FROM  PLOTTDATA WHERE KontoId = ? ORDER BY XCord"));
    QPolygonF line;
    for (int i = 0; i < ids.size(); ++i) {
        q.bindValue(0, ids[i]);
        q.exec();
        line.clear();
        while (q.next()) {
            const QPointF p(q.value(0).toInt() - leftEdgeX, q.value(1).toInt());
            line.append(p);
            if (p.x() > 365) break;
        }
        q.finish();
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
    QString error;
    if (!home.makeFile(HoldingCount, Days, &error)) {
        out << "fund file: " << error << Qt::endl;
        return 1;
    }
    out << "fund file: " << HoldingCount << " holdings x " << Days << " points in " << timer.elapsed()
        << " ms" << Qt::endl;

    const auto window = home.startWindow();
    FrmVesk& w = *window;

    const QVector<int> ids = w.st.CurveIds.mid(1);
    if (ids.size() != HoldingCount) {
        out << "the window chose " << ids.size() << " curves, not " << HoldingCount << Qt::endl;
        return 1;
    }
    QVector<int> colors;
    Recordset& rs = w.dtaBasData.recordset();
    for (int id : ids) {
        rs.findFirst(QStringLiteral("KontoId"), id);
        colors.append(rs.value(11).toInt());
    }

    QSqlDatabase floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floorDb.setDatabaseName(path);
    floorDb.open();
    QImage floorImage(w.picDiagram->size(), QImage::Format_RGB32);

    QVector<double> program, floor;
    for (int run = 0; run <= Runs; ++run) {
        timer.start();
        w.diagramScale->SetPlotScale(w.st.ScaleBottom, w.st.ScaleTop);
        const double p = timer.nsecsElapsed() / 1e6;
        timer.start();
        floorRedraw(floorDb, ids, colors, w.st.LeftEdgeX, floorImage, w.st.ScaleTop, w.st.ScaleBottom);
        const double f = timer.nsecsElapsed() / 1e6;
        if (run > 0) { // the first run warms the caches
            program.append(p);
            floor.append(f);
        }
    }

    const double mp = median(program), mf = median(floor);
    out << "diagram " << w.picDiagram->width() << " x " << w.picDiagram->height() << " px, "
        << w.picDiagram->segments().size() << " segments drawn" << Qt::endl;
    out << QString::asprintf("program redraw (SetPlotScale, 99 curves): %.1f ms (median of %d)", mp, Runs)
        << Qt::endl;
    out << QString::asprintf("floor (same queries and lines on plain Qt): %.1f ms (median of %d)", mf, Runs)
        << Qt::endl;
    out << QString::asprintf("ratio: %.2f", mp / mf) << Qt::endl;
    w.close();
    return 0;
}
