// Start-up on the large fund file, to the working window with every point in memory, with its
// plot ranges stored and with all of them to be fitted, and the memory the program holds once it
// is idle. Each beside its floor: the start on the example fund file (the window's own cost) plus
// the large file's work done with plain QtSql (its holdings read, every point read into arrays,
// the ranges fitted when they are to be). Each start runs in a fresh process of its own.
// Run with QT_QPA_PLATFORM=offscreen.

#include "app/frmvesk.h"
#include "benchhome.h"
#include "diagram/ui/curveplotter.h"
#include "document/pointstore.h"
#include "platform/appsettings.h"
#include "platform/clock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>

namespace {

const int HoldingCount = 99;
const int Days = 7300;
const int Runs = 5;

// The large file's work at start-up with plain QtSql, in milliseconds: the holdings read, the
// ranges fitted when `fit`, every point read into arrays; `pointBytes` gets the arrays' size.
double plainWork(const QString& path, bool fit, qint64* pointBytes) {
    QElapsedTimer timer;
    timer.start();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QVector<int> ids;
        q.exec(QStringLiteral("SELECT * FROM FONDDATA ORDER BY KontoId"));
        while (q.next())
            ids.append(q.value(0).toInt());
        if (fit) {
            db.transaction();
            QSqlQuery range(db), store(db);
            range.prepare(QStringLiteral("SELECT MAX(YCord), MIN(YCord) FROM PLOTTDATA WHERE KontoId = ?"));
            store.prepare(QStringLiteral("UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?"));
            for (int id : ids) {
                range.addBindValue(id);
                range.exec();
                range.next();
                const int top = (range.value(0).toInt() / 15 + 1) * 15;
                range.finish();
                store.addBindValue(QStringLiteral("%1/%2").arg(top).arg(-(2 * top) / 3));
                store.addBindValue(id);
                store.exec();
            }
            db.commit();
        }
        QHash<int, QVector<qint32>> days, levels;
        q.exec(QStringLiteral("SELECT KontoId, XCord, YCord FROM PLOTTDATA"));
        while (q.next()) {
            const int id = q.value(0).toInt();
            days[id].append(q.value(1).toInt());
            levels[id].append(q.value(2).toInt());
        }
        qint64 n = 0;
        for (const auto& d : std::as_const(days))
            n += d.size();
        *pointBytes = n * 4; // a day and a level of two bytes each
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    return timer.nsecsElapsed() / 1e6;
}

// One start in this process: prints the milliseconds to the working window, the memory held and
// the plain work's milliseconds and bytes.
// Both start once before the timed start, so that the program folder is in place; a later
// start of the day (`later`) then finds the day's backup made, the first has it removed.
int child(const QString& source, bool later) {
    BenchHome home;
    auto place = [&] {
        if (source.isEmpty()) return;
        QFile::remove(home.path);
        QFile::copy(source, home.path);
        AppSettings::setValue(AppSettings::StartPathKey, home.path);
        AppSettings::setValue(AppSettings::StartXKey, QStringLiteral("1"));
    };
    place();
    if (!source.isEmpty()) {
        home.startWindow()->close();
        if (!later)
            QDir(QFileInfo(home.path).absolutePath() + QStringLiteral("/Säkerhetskopior"))
                .removeRecursively();
        place();
    }
    QElapsedTimer timer;
    timer.start();
    const auto window = home.startWindow();
    const double ms = timer.nsecsElapsed() / 1e6;
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const long idle = residentKb();
    // The points still to be read ahead are read while the program is idle: the memory once all are.
    QElapsedTimer wait;
    wait.start();
    while (window->document().points().hasPending() && wait.elapsed() < 5000)
        QCoreApplication::processEvents();
    const long all = residentKb();
    const int curves = window->document().curveIds().size() - 1;
    window->close();
    qint64 bytes = 0;
    const double plain =
        source.isEmpty() ? 0 : plainWork(home.path, source.endsWith(QLatin1String(".unfitted")), &bytes);
    QTextStream(stdout) << ms << ' ' << idle << ' ' << curves << ' ' << all << ' ' << plain << ' ' << bytes
                        << Qt::endl;
    return 0;
}

struct Start {
    QVector<double> ms;
    QVector<double> mb;
    QVector<double> allMb;   // with every point read
    QVector<double> plainMs; // the file's work with plain QtSql
    QVector<double> pointMb; // the points in plain arrays
};

Start measure(const QString& self, const QString& source, bool later) {
    Start s;
    for (int run = 0; run < Runs; ++run) {
        QProcess p;
        p.start(self, {QStringLiteral("--child"), source,
                       later ? QStringLiteral("later") : QStringLiteral("first")});
        p.waitForFinished(120000);
        const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
        if (out.size() < 3) continue;
        s.ms.append(out[0].toDouble());
        s.mb.append(out[1].toDouble() / 1024.0);
        s.allMb.append(out.value(3).toDouble() / 1024.0);
        s.plainMs.append(out.value(4).toDouble());
        s.pointMb.append(out.value(5).toDouble() / 1048576.0);
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child")) return child(args.value(2), args.value(3) == "later");

    QTextStream out(stdout);
    BenchHome home;
    if (!home.makeFile(out, HoldingCount, Days)) return 1;
    // A copy whose ranges are all to be fitted: the first row keeps only its curve selection.
    const QString unfitted = home.path + QStringLiteral(".unfitted");
    QFile::copy(home.path, unfitted);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("unfit"));
        db.setDatabaseName(unfitted);
        db.open();
        QSqlQuery q(db);
        q.exec(
            QStringLiteral("UPDATE FONDDATA SET PlottSkala = CASE WHEN KontoId = (SELECT MIN(KontoId) FROM "
                           "FONDDATA) THEN substr(PlottSkala, 1, instr(PlottSkala, '/') - 1) ELSE '' END"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("unfit"));

    const QString self = app.applicationFilePath();
    const Start example = measure(self, QString(), false);
    const Start first = measure(self, home.path, false);
    const Start stored = measure(self, home.path, true);
    const Start fitted = measure(self, unfitted, true);
    if (example.ms.isEmpty() || first.ms.isEmpty() || stored.ms.isEmpty() || fitted.ms.isEmpty()) {
        out << "a start failed" << Qt::endl;
        return 1;
    }
    out << "fund file: " << HoldingCount << " holdings x " << Days << " points; median of " << Runs
        << " starts each" << Qt::endl;
    // The floor of a start: the window's own cost (the example's start) and the file's plain work.
    const double window = median(example.ms);
    auto beside = [&](const char* what, const Start& start) {
        const double floor = window + median(start.plainMs);
        out << QString::asprintf("program, %s: %.0f ms; floor, the example's start %.0f ms + plain QtSql "
                                 "%.0f ms: %.0f ms; ratio: %.2f",
                                 what, median(start.ms), window, median(start.plainMs), floor,
                                 median(start.ms) / floor)
            << Qt::endl;
    };
    beside("start-up to the working window, ranges stored", stored);
    beside("start-up to the working window, all ranges fitted", fitted);
    out << QString::asprintf("program, first start of the day, with its backup: %.0f ms; floor, a later "
                             "start: %.0f ms; ratio: %.2f (goal 1.2)",
                             median(first.ms), median(stored.ms), median(first.ms) / median(stored.ms))
        << Qt::endl;
    const double more = median(first.mb) - median(example.mb);
    out << QString::asprintf("program, memory idle beyond the example (%.1f MB): %.1f MB; floor, the points "
                             "in plain arrays: %.1f MB; ratio: %.2f",
                             median(example.mb), more, median(first.pointMb), more / median(first.pointMb))
        << Qt::endl;
    return 0;
}
