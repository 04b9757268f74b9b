// Opening the price point editor on a large fund file and paging down its grid, beside
// the bare floor: the count and the same query in a plain QSqlQueryModel under a plain
// QTableView. Run with QT_QPA_PLATFORM=offscreen.

#include "app/frmvesk.h"
#include "benchhome.h"
#include "platform/ui/panel.h"
#include "windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

const int HoldingCount = 99;
const int Days = 7300;
const int Runs = 9;
const int Pages = 40;

// Each press is delivered directly, so the current row has moved by the time the call returns. The
// callers run processEvents afterwards, inside their timing, to let the pending painting happen.
void pageDown(QTableView* view) {
    for (int i = 0; i < Pages; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    BenchHome home;
    const auto window = home.startOnBigFile(HoldingCount, Days, out);
    if (!window) return 1;
    FrmVesk& w = *window;
    auto* grid = w.findChild<QTableView*>(QStringLiteral("GridPlott"));
    QElapsedTimer timer;

    // The jumps: each key to the repainted grid, at every stored point (goal 50 ms each), and the
    // memory the open editor holds beyond the idle program (goal 10 MB).
    QCoreApplication::processEvents();
    // Read after the pending events of the start are handled, so that their memory counts as the
    // idle program's and not as the editor's.
    const long idleKb = residentKb();
    ui(w).mnuPEdit->trigger();
    QCoreApplication::processEvents();
    out << "the grid holds " << grid->model()->rowCount() << " rows" << Qt::endl;
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m) {
        QKeyEvent press(QEvent::KeyPress, k, m);
        QCoreApplication::sendEvent(grid, &press);
    };
    // Runs a step ten times, drops the first time and prints the median and the maximum of the
    // other nine. The row printed is where the last pass left the grid.
    auto jump = [&](const char* what, const std::function<void()>& step) {
        QVector<double> times;
        for (int run = 0; run <= Runs; ++run) {
            timer.start();
            step();
            // repaint paints at once, so the drawing falls within the measured time instead of
            // waiting for the event loop.
            grid->viewport()->repaint();
            const double t = timer.nsecsElapsed() / 1e6;
            if (run > 0) times.append(t);
        }
        out << QString::asprintf("%s: %.2f ms, at most %.2f ms (median of %d; goal 50), at row %d", what,
                                 median(times), *std::max_element(times.cbegin(), times.cend()), Runs,
                                 grid->currentIndex().row())
            << Qt::endl;
    };
    // Ctrl+Home comes first so that Ctrl+End has the whole grid to cross in every pass. Both keys
    // are timed, but the grid is repainted explicitly only once, after the second.
    jump("Ctrl+End", [&] {
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_End, Qt::ControlModifier);
    });
    jump("Ctrl+Home", [&] {
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Home, Qt::ControlModifier);
    });
    // Each pass goes one page further from where Ctrl+Home left the grid, so later passes show new
    // rows instead of repeating one page.
    jump("PageDown", [&] { key(Qt::Key_PageDown, Qt::NoModifier); });
    QScrollBar* bar = grid->verticalScrollBar();
    // The repaint inside the step draws the end of the grid, and the one in jump draws the top
    // again, so a time covers two explicit paints.
    jump("the scroll bar to its end and back", [&] {
        bar->setValue(bar->maximum());
        grid->viewport()->repaint();
        bar->setValue(0);
    });
    QCoreApplication::processEvents();
    // The editor is still open here, and the figure includes whatever the jumps made it load. A
    // growth of 5120 KB prints as 5.0 MB.
    out << QString::asprintf("memory of the open editor beyond the idle program: %.1f MB (goal 10)",
                             (residentKb() - idleKb) / 1024.0)
        << Qt::endl;
    ui(w).panPlottData->hide();
    QCoreApplication::processEvents();

    QSqlDatabase floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floorDb.setDatabaseName(home.path);
    floorDb.open();
    QTableView floorView;
    // The same size as the program's grid keeps a page comparable on both sides. The window is
    // shown before the loop, so creating it is not timed.
    floorView.resize(grid->size());
    floorView.show();

    QVector<double> program, floor;
    int rowsShown = 0;
    for (int run = 0; run <= Runs; ++run) {
        // The panel is closed before the timer starts, so every pass measures an opening and not a
        // command given to an editor already open.
        ui(w).panPlottData->hide();
        timer.start();
        ui(w).mnuPEdit->trigger();
        pageDown(grid);
        QCoreApplication::processEvents();
        const double p = timer.nsecsElapsed() / 1e6;
        rowsShown = grid->currentIndex().row();

        // A new model in each pass makes the floor fetch its rows again. QSqlQueryModel reads an
        // SQLite result in batches as the view needs them, so the paging pays for the rows it
        // reaches.
        QSqlQueryModel floorModel;
        timer.start();
        // The count's value is not used; the query is run for the time it takes.
        QSqlQuery count(floorDb);
        count.exec(QStringLiteral("SELECT count(*) FROM PLOTTDATA"));
        count.next();
        floorModel.setQuery(
            QSqlQuery(QStringLiteral("SELECT FondNr, XCord, YCord, KontoId, rowid FROM PLOTTDATA "
                                     "ORDER BY KontoId,XCord"),
                      floorDb));
        floorView.setModel(&floorModel);
        floorView.setFocus();
        // Paging moves from the current cell, so the floor is placed on the first row before the
        // keys are sent.
        floorView.setCurrentIndex(floorModel.index(0, 1));
        pageDown(&floorView);
        QCoreApplication::processEvents();
        const double f = timer.nsecsElapsed() / 1e6;
        // The model ends with this pass while the view lives on, so the two are parted first,
        // after the time has been taken.
        floorView.setModel(nullptr);
        if (run > 0) {
            program.append(p);
            floor.append(f);
        }
    }
    // Forty pages from the top must move the current row by at least one each. A row below 40 in
    // the last pass means that the keys did not take effect and the times are worthless.
    if (rowsShown < Pages) {
        out << "the grid did not page down" << Qt::endl;
        return 1;
    }
    const double mp = median(program), mf = median(floor);
    out << QString::asprintf("fund file: %d holdings x %d points; %d pages down to row %d", HoldingCount,
                             Days, Pages, rowsShown)
        << Qt::endl;
    out << QString::asprintf("program, Ctrl+E and paging: %.2f ms (median of %d)", mp, Runs) << Qt::endl;
    out << QString::asprintf("floor, count + query model on plain Qt: %.2f ms (median of %d)", mf, Runs)
        << Qt::endl;
    out << QString::asprintf("ratio: %.2f", mp / mf) << Qt::endl;

    w.close();
    return 0;
}
