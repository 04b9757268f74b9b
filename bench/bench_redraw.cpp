// One full redraw of 99 twenty-year curves by the program, beside the bare floor of
// the same reads and lines. Run with QT_QPA_PLATFORM=offscreen.

#include "app/frmvesk.h"
#include "app/startup.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "makebigfile.h"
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

const int Holdings = 99;
const int Days = 7300;
const int Runs = 9;

// Answers every box with OK and says what it was, so that nothing waits for a user.
class QuietDialogs : public Dialogs {
public:
    int msgBox(const QString& text, int, const QString&) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Ok;
    }
    QString openFileName(const FileDialogSpec&) override { return {}; }
    QString saveFileName(const FileDialogSpec&) override { return {}; }
    std::optional<int> chooseColor(const QString&, int) override { return std::nullopt; }
    bool printSetup(QPrinter*) override { return false; }
};

double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    QuietDialogs dialogs;
    Dialogs::setInstance(&dialogs);

    QDir().mkpath(dir.filePath("data/VeskFonder"));
    const QString path = dir.filePath("data/VeskFonder/Stor.mdb");
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!BigFile::make(path, Clock::today(), Holdings, Days, &error)) {
        out << "fund file: " << error << Qt::endl;
        return 1;
    }
    out << "fund file: " << Holdings << " holdings x " << Days << " points in " << timer.elapsed() << " ms"
        << Qt::endl;

    AppSettings::setValue(AppSettings::StartPathKey, path);
    AppSettings::setValue(AppSettings::StartXKey, QStringLiteral("1"));
    FrmVesk w(nullptr, QSize(800, 600));
    w.triggerActivate();
    QCoreApplication::processEvents();
    w.startUp->Timer1_Timer();
    QCoreApplication::processEvents();

    const QVector<int> ids = w.st.CurveIds.mid(1);
    if (ids.size() != Holdings) {
        out << "the window chose " << ids.size() << " curves, not " << Holdings << Qt::endl;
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
