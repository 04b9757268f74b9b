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
#include <QKeyEvent>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTextStream>

namespace {

const int HoldingCount = 99;
const int Days = 7300;
const int Runs = 9;
const int Pages = 40;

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

    QSqlDatabase floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floorDb.setDatabaseName(home.path);
    floorDb.open();
    QTableView floorView;
    floorView.resize(grid->size());
    floorView.show();

    QVector<double> program, floor;
    QElapsedTimer timer;
    int rowsShown = 0;
    for (int run = 0; run <= Runs; ++run) {
        ui(w).panPlottData->hide();
        timer.start();
        ui(w).mnuPEdit->trigger();
        pageDown(grid);
        QCoreApplication::processEvents();
        const double p = timer.nsecsElapsed() / 1e6;
        rowsShown = grid->currentIndex().row();

        QSqlQueryModel floorModel;
        timer.start();
        QSqlQuery count(floorDb);
        count.exec(QStringLiteral("SELECT count(*) FROM PLOTTDATA"));
        count.next();
        floorModel.setQuery(
            QSqlQuery(QStringLiteral("SELECT FondNr, XCord, YCord, KontoId, rowid FROM PLOTTDATA "
                                     "ORDER BY KontoId,XCord"),
                      floorDb));
        floorView.setModel(&floorModel);
        floorView.setFocus();
        floorView.setCurrentIndex(floorModel.index(0, 1));
        pageDown(&floorView);
        QCoreApplication::processEvents();
        const double f = timer.nsecsElapsed() / 1e6;
        floorView.setModel(nullptr);
        if (run > 0) {
            program.append(p);
            floor.append(f);
        }
    }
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
