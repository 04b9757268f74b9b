// The time from Enter in the price box to the redrawn diagram for one holding of a
// large fund file, beside the bare floor: one replace of the day's point and one
// redraw of that curve straight on Qt. Run with QT_QPA_PLATFORM=offscreen.

#include "app/frmvesk.h"
#include "app/startup.h"
#include "benchhome.h"
#include "diagram/ui/diagramview.h"
#include "platform/appsettings.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

const int HoldingCount = 99;
const int Days = 7300;
const int Runs = 9;
const int ChosenId = 50; // the holding whose price is typed

// The floor: replace the day's point, then read and draw that one curve.
void floorEntry(QSqlDatabase& db, int kontoId, int todayX, int ycord, int leftEdgeX, QImage& image, int top,
                int bottom) {
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?"));
    q.addBindValue(kontoId);
    q.addBindValue(todayX);
    q.exec();
    q.prepare(
        QStringLiteral("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', ?, ?, ?)"));
    q.addBindValue(todayX);
    q.addBindValue(ycord);
    q.addBindValue(kontoId);
    q.exec();
    q.finish();
    db.commit();

    image.fill(Qt::white);
    QPainter painter(&image);
    const double sx = image.width() / 365.0, sy = image.height() / double(bottom - top);
    painter.setTransform(QTransform(sx, 0, 0, sy, 0, -top * sy));
    QSqlQuery points(db);
    points.setForwardOnly(true);
    points.prepare(QStringLiteral("SELECT XCord,YCord FROM  PLOTTDATA WHERE KontoId = ? ORDER BY XCord"));
    points.addBindValue(kontoId);
    points.exec();
    QPolygonF line;
    while (points.next()) {
        const QPointF p(points.value(0).toInt() - leftEdgeX, points.value(1).toInt());
        line.append(p);
        if (p.x() > 365) break;
    }
    QPen pen(Qt::red, 0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawPolyline(line);
}

void pressEnter(FrmVesk& w, const QString& price) {
    ui(w).txtValue->setText(price);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(ui(w).txtValue, &press);
    // The diagram redraws once the turn of the event loop that stored the price is over.
    QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    BenchHome home;
    const QString& path = home.path;
    if (!home.makeFile(out, HoldingCount, Days)) return 1;

    const auto window = home.startWindow();
    FrmVesk& w = *window;

    // The holding is chosen in the list, as before typing its price.
    ui(w).lstFonder->setCurrentRow(ChosenId - 1);
    if (w.document().curveIds() != QVector<int>{0, ChosenId}) {
        out << "holding " << ChosenId << " was not chosen" << Qt::endl;
        return 1;
    }

    // The floor writes a copy of the file, so that the program never sees a write of another
    // connection to its own file (which would make it read every point again before each price).
    const QString floorPath = path + QStringLiteral(".floor.mdb");
    if (!QFile::copy(path, floorPath)) {
        out << "the floor's copy could not be made" << Qt::endl;
        return 1;
    }
    QSqlDatabase floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floorDb.setDatabaseName(floorPath);
    if (!floorDb.open()) return 1;
    QImage floorImage(ui(w).picDiagram->size(), QImage::Format_RGB32);
    const int todayX = Conv::dayNumber(Clock::today());

    QVector<double> program, floor;
    QElapsedTimer timer;
    for (int run = 0; run <= Runs; ++run) {
        // Prices of 10,50 ... 10,59 against a start of 10: inside the scale, one point a day.
        const QString price = QStringLiteral("10,5%1").arg(run);
        timer.start();
        pressEnter(w, price);
        const double p = timer.nsecsElapsed() / 1e6;
        timer.start();
        floorEntry(floorDb, ChosenId, todayX, 5 + run, w.state().LeftEdgeX, floorImage, w.state().ScaleTop,
                   w.state().ScaleBottom);
        const double f = timer.nsecsElapsed() / 1e6;
        if (run > 0) { // the first run warms the caches
            program.append(p);
            floor.append(f);
        }
    }
    if (!ui(w).txtValue->text().isEmpty() || ui(w).picDiagram->segments().isEmpty()) {
        out << "the entry did not complete" << Qt::endl;
        return 1;
    }

    const double mp = median(program), mf = median(floor);
    out << QString::asprintf("fund file: %d holdings x %d points; diagram %d x %d px, %lld segments",
                             HoldingCount, Days, ui(w).picDiagram->width(), ui(w).picDiagram->height(),
                             static_cast<long long>(ui(w).picDiagram->segments().size()))
        << Qt::endl;
    out << QString::asprintf("program, Enter to redrawn diagram: %.2f ms (median of %d)", mp, Runs)
        << Qt::endl;
    out << QString::asprintf("floor, replace + one curve on plain Qt: %.2f ms (median of %d)", mf, Runs)
        << Qt::endl;
    out << QString::asprintf("ratio: %.2f", mp / mf) << Qt::endl;
    w.close();
    return 0;
}
