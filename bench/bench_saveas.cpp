// "Spara som.." of a large fund file (99 holdings x 7,300 points) through the menu,
// beside SQLite's own VACUUM INTO of the same file. Run with QT_QPA_PLATFORM=offscreen.

#include "benchhome.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Times two ways of copying one generated database and prints the ratio of their medians. Each
// round triggers the window's save action, then copies the file in SQL over a separate connection,
// and counts rows only after both clocks are read. The menu path takes its file name from the
// shared Dialogs instance, so that must be replaced before the first round.
const int HoldingCount = 99;
const int Days = 7300;
const int Runs = 5;

// Answers the save dialog with one name, and every box with OK.
class SaveAsDialogs : public QuietDialogs {
public:
    QString saveFileName(const FileDialogOptions&) override { return target; }
    QString target;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    BenchHome home;
    if (!home.makeFile(out, HoldingCount, Days)) return 1;
    const auto window = home.startWindow();
    SaveAsDialogs dialogs;
    const QString folder = QFileInfo(home.path).absolutePath() + QLatin1Char('/');
    dialogs.target = folder + QStringLiteral("Kopia.mdb");
    const QString floorCopy = folder + QStringLiteral("Vacuum.mdb");
    // Takes over from the quiet dialogs BenchHome installed, whose save name is empty.
    Dialogs::setInstance(&dialogs);

    QSqlDatabase floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floorDb.setDatabaseName(home.path);
    floorDb.open();

    QVector<double> program, floor;
    QElapsedTimer timer;
    // With Runs at 5 this makes six rounds, 0 to 5, of which five are kept.
    for (int run = 0; run <= Runs; ++run) {
        QFile::remove(dialogs.target);
        timer.start();
        ui(*window).mnuSaveAs->trigger();
        const double p = timer.nsecsElapsed() / 1e6;

        // VACUUM INTO fails on a target that already holds data, so the last round's copy goes
        // first, outside the timing.
        QFile::remove(floorCopy);
        timer.start();
        QSqlQuery vacuum(floorDb);
        vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
        vacuum.addBindValue(floorCopy);
        const bool vacuumed = vacuum.exec();
        const double f = timer.nsecsElapsed() / 1e6;
        // The saved copy must hold 99 x 7300 = 722700 points.
        if (!vacuumed ||
            rowCount(dialogs.target, QStringLiteral("PLOTTDATA")) != qint64(HoldingCount) * Days ||
            rowCount(floorCopy, QStringLiteral("PLOTTDATA")) !=
                rowCount(home.path, QStringLiteral("PLOTTDATA"))) {
            out << "a copy is incomplete" << Qt::endl;
            return 1;
        }
        if (run > 0) { // the first run warms the caches
            program.append(p);
            floor.append(f);
        }
    }
    out << "fund file: " << HoldingCount << " holdings x " << Days << " points" << Qt::endl;
    printRatio(out, "Spara som..", "VACUUM INTO", program, floor);
    // dialogs is destroyed before window and home, so the shared pointer is cleared first.
    Dialogs::setInstance(nullptr);
    window->close();
    return 0;
}
