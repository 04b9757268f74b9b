// Converting an old Access fund file of 99 holdings x 3,000 points three ways: through the
// guarded child process as "Öppna" does it (read once, checked, renamed into place), in this
// process with the same reader (the child's own work, without the process), and mdbtools' own
// mdb-export of both tables piped into SQLite's shell as the floor of the reading itself.
// Needs mdb-export and sqlite3 on the path. Run with QT_QPA_PLATFORM=offscreen.

#include "benchhome.h"
#include "jetconvert.h"
#include "model/fundfile.h"
#include "model/fundfileops.h"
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
const qint64 Points = 297000;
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
    const QString inProcess = dir.filePath(QStringLiteral("inprocess.mdb"));
    const QString floorDb = dir.filePath(QStringLiteral("floor.mdb"));
    const QString source = dir.filePath(QStringLiteral("Kopia.mdb")); // read from the same disk as jet
    QFile::copy(Fixture, source);
    const QString script =
        QStringLiteral("(echo 'BEGIN;'; "
                       "mdb-export -I sqlite -S 1000 -T '%Y-%m-%d %H:%M:%S' \"$1\" FONDDATA; "
                       "mdb-export -I sqlite -S 1000 \"$1\" PLOTTDATA; echo 'COMMIT;') "
                       "| sqlite3 -bail \"$2\"");

    QVector<double> child, own, floor;
    QElapsedTimer timer;
    for (int run = 0; run <= Runs; ++run) {
        if (!fresh(jet)) {
            out << "cannot copy " << Fixture << Qt::endl;
            return 1;
        }
        timer.start();
        bool converted = false;
        {
            JetConversion conversion(jet);
            converted = conversion.commit();
            if (!converted) out << "conversion failed: " << conversion.detail() << Qt::endl;
        }
        const double c = timer.nsecsElapsed() / 1e6;
        if (!converted || rowCount(jet, QStringLiteral("PLOTTDATA")) != Points) return 1;
        QFile::remove(dir.filePath(QStringLiteral("Stor (Access-original).mdb")));

        // The same reading and writing in this process, and the same rename into place.
        QFile::remove(inProcess);
        timer.start();
        const QString temp = FundFileOps::tempPathBeside(inProcess);
        QString detail;
        converted = JetConvert::writeFundFile(source, temp, &detail) == JetConvert::Outcome::Converted &&
                    FundFileOps::replace(temp, inProcess);
        const double o = timer.nsecsElapsed() / 1e6;
        if (!converted || rowCount(inProcess, QStringLiteral("PLOTTDATA")) != Points) {
            out << "in-process conversion failed: " << detail << Qt::endl;
            return 1;
        }

        QFile::remove(floorDb);
        FundFile::createTemplate(floorDb);
        timer.start();
        const int rc = QProcess::execute(
            QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), source, floorDb});
        const double f = timer.nsecsElapsed() / 1e6;
        if (rc != 0 || rowCount(floorDb, QStringLiteral("PLOTTDATA")) != Points) {
            out << "floor failed (mdb-export and sqlite3 needed)" << Qt::endl;
            return 1;
        }
        if (run > 0) { // the first run warms the caches
            child.append(c);
            own.append(o);
            floor.append(f);
        }
    }
    out << "Jet fund file: 99 holdings x 3000 points (297000)" << Qt::endl;
    printRatio(out, "child process, read once, checked and renamed", "the same reader in this process", child,
               own);
    printRatio(out, "the reader in this process", "mdb-export | sqlite3", own, floor);
    return 0;
}
