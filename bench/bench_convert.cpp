// Converting an old Access fund file of 99 holdings x 3,000 points, beside its floor:
// mdbtools' own mdb-export of both tables piped into SQLite's shell, in one run.
// Needs mdb-export and sqlite3 on the path. Run with QT_QPA_PLATFORM=offscreen.

#include "benchhome.h"
#include "model/fundfile.h"
#include "model/jetfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const int Runs = 5;
const QString Fixture = QStringLiteral(VESK_BENCH_FIXTURES "/fund-large.mdb");

bool fresh(const QString& target) {
    QFile::remove(target);
    return QFile::copy(Fixture, target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString jet = dir.filePath(QStringLiteral("Stor.mdb"));
    const QString floorDb = dir.filePath(QStringLiteral("floor.mdb"));
    const QString script =
        QStringLiteral("(echo 'BEGIN;'; "
                       "mdb-export -I sqlite -S 1000 -T '%Y-%m-%d %H:%M:%S' \"$1\" FONDDATA; "
                       "mdb-export -I sqlite -S 1000 \"$1\" PLOTTDATA; echo 'COMMIT;') "
                       "| sqlite3 -bail \"$2\"");

    QVector<double> program, floor;
    QElapsedTimer timer;
    for (int run = 0; run <= Runs; ++run) {
        if (!fresh(jet)) {
            out << "cannot copy " << Fixture << Qt::endl;
            return 1;
        }
        QString error;
        timer.start();
        const bool converted = JetFile::convert(jet, nullptr, &error);
        const double p = timer.nsecsElapsed() / 1e6;
        if (!converted || rowCount(jet, QStringLiteral("PLOTTDATA")) != 297000) {
            out << "conversion failed: " << error << Qt::endl;
            return 1;
        }
        QFile::remove(dir.filePath(QStringLiteral("Stor (Access-original).mdb")));

        QFile::remove(floorDb);
        FundFile::createTemplate(floorDb);
        timer.start();
        const int rc = QProcess::execute(
            QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), Fixture, floorDb});
        const double f = timer.nsecsElapsed() / 1e6;
        if (rc != 0 || rowCount(floorDb, QStringLiteral("PLOTTDATA")) != 297000) {
            out << "floor failed (mdb-export and sqlite3 needed)" << Qt::endl;
            return 1;
        }
        if (run > 0) { // the first run warms the caches
            program.append(p);
            floor.append(f);
        }
    }
    out << "Jet fund file: 99 holdings x 3000 points (297000)" << Qt::endl;
    printRatio(out, "JetFile::convert", "mdb-export | sqlite3", program, floor);
    return 0;
}
