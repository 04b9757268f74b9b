// "Skriv Ut" to a PDF file of 99 curves at 1, 5 and 20 stored years, beside the ink the page
// shows: a plain Qt program that reads only the points that reach the printed window, draws
// them as one line a curve with the grid picture, and writes the page's texts, on the same
// page. Set VESK_BENCH_KEEP to a folder to keep the program's PDF files there.
// Run with QT_QPA_PLATFORM=offscreen.

#include "app/frmvesk.h"
#include "benchhome.h"
#include "report/ui/printing.h"
#include "windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSqlQuery>
#include <QTextStream>

namespace {

const int HoldingCount = 99;
const int Runs = 5;

// Answers every box with OK and prints to the PDF file named.
class PdfDialogs : public QuietDialogs {
public:
    QString pdf;
    bool printSetup(QPrinter* printer) override {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    }
};

// The ink of the page on plain Qt: the grid picture, each curve's visible stretch as one line
// (from the last point before the window to the first beyond it), the header and two lines of
// text a holding.
void inkOfThePage(const QSqlDatabase& db, const QString& pdf, const QString& grid, int leftEdgeX, int top,
                  int bottom) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
    QPainter painter(&printer);
    const double dots = printer.logicalDpiX() / 2.54;
    painter.scale(dots, dots);
    painter.drawImage(QRectF(3, 5, 15, 7), QImage(grid));
    painter.setPen(QPen(Qt::black, 0.03));
    const double h = 7.0 / (top - bottom);
    QSqlQuery holdings(db), before(db), from(db);
    holdings.exec(
        QStringLiteral("SELECT KontoId, Namn, Fond, KursKr, SenasteKurs FROM FONDDATA ORDER BY KontoId"));
    before.prepare(QStringLiteral("SELECT XCord,YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord < ? "
                                  "ORDER BY XCord DESC LIMIT 1"));
    from.prepare(
        QStringLiteral("SELECT XCord,YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord >= ? ORDER BY XCord"));
    QStringList lines;
    while (holdings.next()) {
        const int id = holdings.value(0).toInt();
        QPolygonF line;
        auto take = [&](QSqlQuery& q) {
            q.bindValue(0, id);
            q.bindValue(1, leftEdgeX);
            q.exec();
            while (q.next()) {
                const double x = 3 + (q.value(0).toInt() - leftEdgeX) * 0.041;
                if (x >= 18.3) break;
                line.append(QPointF(qMax(3.0, x), 9.2 - q.value(1).toInt() * h));
            }
        };
        take(before);
        take(from);
        painter.drawPolyline(line);
        lines << QStringLiteral("%1 %2. %3 StartKurs : %4 %5")
                     .arg(holdings.value(1).toString())
                     .arg(id)
                     .arg(holdings.value(2).toString(), holdings.value(3).toString(),
                          holdings.value(4).toString())
              << QStringLiteral("Värde vid start : 1000 Kr Värde idag : 1000 0 %");
    }
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 10, QFont::Bold));
    painter.resetTransform();
    double y = 13 * dots;
    for (const QString& text : lines) {
        if (y > 27 * dots) {
            printer.newPage();
            y = 1 * dots;
        }
        painter.drawText(QPointF(3 * dots, y), text);
        y += 0.5 * dots;
    }
}

int years(QTextStream& out, int days, const QString& keep) {
    BenchHome home;
    if (!home.makeFile(out, HoldingCount, days)) return 1;
    PdfDialogs dialogs;
    const auto window = home.startWindow();
    FrmVesk& w = *window;
    Dialogs::setInstance(&dialogs);
    const QString folder = QFileInfo(home.path).absolutePath() + QLatin1Char('/');
    dialogs.pdf = folder + QStringLiteral("program.pdf");
    const QString floorPdf = folder + QStringLiteral("floor.pdf");

    QVector<double> program, floor;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db.setDatabaseName(home.path);
        db.open();
        QElapsedTimer timer;
        for (int run = 0; run <= Runs; ++run) {
            timer.start();
            ui(w).mnuPrint->trigger();
            const double p = timer.nsecsElapsed() / 1e6;
            timer.start();
            inkOfThePage(db, floorPdf, w.state().AppFolder + QStringLiteral("Grid.dib"), w.state().LeftEdgeX,
                         w.state().ScaleTop, w.state().ScaleBottom);
            const double f = timer.nsecsElapsed() / 1e6;
            if (run > 0) {
                program.append(p);
                floor.append(f);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    out << "== " << days / 365 << " years: " << HoldingCount << " holdings x " << days << " points, PDF "
        << QFileInfo(dialogs.pdf).size() / 1024 << " KB, the ink's " << QFileInfo(floorPdf).size() / 1024
        << " KB" << Qt::endl;
    printRatio(out, "Skriv Ut to a PDF file", "the ink the page shows", program, floor);
    if (!keep.isEmpty()) QFile::copy(dialogs.pdf, keep + QStringLiteral("/print-%1.pdf").arg(days / 365));
    w.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString keep = qEnvironmentVariable("VESK_BENCH_KEEP");
    int result = 0;
    for (int days : {365, 1825, 7300})
        result |= years(out, days, keep);
    return result;
}
