// The window while an old Access fund file is read with "Öppna": the longest time the window's
// thread goes without answering (the gap between ticks of a 10 ms timer) while a reader that
// hangs is read until its time limit, beside the time a healthy file of 99 holdings x 3,000
// points takes to be read and asked about. Run with QT_QPA_PLATFORM=offscreen.

#include "benchhome.h"
#include "model/jetchild.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

const int Runs = 3;
const QString Fixture = QStringLiteral(VESK_BENCH_FIXTURES "/fund-large.mdb");

// Öppna chooses the Access file; every question is answered No, so nothing is converted.
class OpenDialogs : public QuietDialogs {
public:
    QString file;
    int msgBox(const QString&, int, const QString&) override { return No; }
    QString openFileName(const FileDialogOptions&) override { return file; }
};

struct Reading {
    double ms = 0;    // Öppna to its end
    double stall = 0; // the longest gap between ticks meanwhile
};

// Runs Öppna on the file while a timer ticks on the window's thread.
Reading openWhileTicking(FrmVesk& w) {
    QElapsedTimer clock, sinceTick;
    double stall = 0;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        stall = std::max(stall, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    ticks.start();
    clock.start();
    sinceTick.start();
    w.findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();
    const double ms = clock.nsecsElapsed() / 1e6;
    stall = std::max(stall, sinceTick.nsecsElapsed() / 1e6);
    return {ms, stall};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    BenchHome home;
    OpenDialogs dialogs;
    Dialogs::setInstance(&dialogs);
    if (!home.makeFile(out, 5, 30)) return 1;
    const auto window = home.startWindow();
    QTemporaryDir dir;
    dialogs.file = dir.filePath(QStringLiteral("Gammal.mdb"));
    if (!QFile::copy(Fixture, dialogs.file)) {
        out << "cannot copy " << Fixture << Qt::endl;
        return 1;
    }

    QVector<double> healthy, healthyStall;
    for (int run = 0; run < Runs; ++run) {
        const Reading r = openWhileTicking(*window);
        healthy << r.ms;
        healthyStall << r.stall;
    }
    // A reader that never answers, given up at the limit fitted to the file.
    const QString script = dir.filePath(QStringLiteral("hangs.sh"));
    QFile hangs(script);
    if (!hangs.open(QIODevice::WriteOnly)) return 1;
    hangs.write("#!/bin/sh\nexec sleep 600\n");
    hangs.close();
    hangs.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    JetChild::setHelperPath(script);
    const Reading hung = openWhileTicking(*window);
    JetChild::setHelperPath(QString());

    out << "Access file: 99 holdings x 3000 points, "
        << QString::number(QFileInfo(dialogs.file).size() / 1e6, 'f', 1) << " MB" << Qt::endl;
    out << QString::asprintf("healthy file, read and asked: %.1f ms (median of %d), window still for at most "
                             "%.1f ms",
                             median(healthy), Runs,
                             *std::max_element(healthyStall.begin(), healthyStall.end()))
        << Qt::endl;
    out << QString::asprintf("hanging reader, given up after %.0f ms (limit %d ms)", hung.ms,
                             JetChild::timeLimitMs(QFileInfo(dialogs.file).size()))
        << Qt::endl;
    out << QString::asprintf("program, the window's longest time without answering meanwhile: %.1f ms",
                             hung.stall)
        << Qt::endl;
    out << QString::asprintf("ratio to the healthy file's reading: %.2f (goal 0.2)",
                             hung.stall / median(healthy))
        << Qt::endl;
    Dialogs::setInstance(nullptr);
    return 0;
}
