#include "jetchild.h"

#include "funddb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

constexpr int DefaultTimeLimitMs = 30000;
constexpr qint64 DefaultMemoryLimit = qint64(1) << 30;
// The status is one short line; whatever comes beyond this is no status.
constexpr int KeptOutputBytes = 1024;
// How often a running child's pipes are emptied, so that a chatty child cannot fill memory.
constexpr int PollMs = 50;

QString g_helperPath;
int g_timeLimitMs = DefaultTimeLimitMs;
qint64 g_memoryLimit = DefaultMemoryLimit;

// Appends what came to kept, up to limit bytes; the rest is dropped.
void keep(QByteArray* kept, const QByteArray& came, int limit) {
    if (kept->size() < limit) kept->append(came.left(limit - kept->size()));
}

JetChild::Result result(JetChild::Outcome outcome, const QString& detail) {
    JetChild::Result r;
    r.outcome = outcome;
    r.detail = detail;
    return r;
}

// What the child's status line says, checked word by word; anything else is damage.
JetChild::Result fromStatus(const QByteArray& output, int exitCode, const QString& target) {
    const int end = output.indexOf('\n');
    const QByteArray line = end < 0 ? QByteArray() : output.left(end);
    const int blank = line.indexOf(' ');
    const QByteArray word = blank < 0 ? line : line.left(blank);
    const QString cause = blank < 0 ? QString() : QString::fromUtf8(line.mid(blank + 1));
    if (word == "converted" && exitCode == 0) {
        QString why;
        if (FundDb::isFundFile(target, &why)) return result(JetChild::Outcome::Converted, QString());
        return result(JetChild::Outcome::Damaged, QStringLiteral("the converted file is refused: ") + why);
    }
    if (exitCode != 0 && word == "nofund") return result(JetChild::Outcome::NoFundFile, cause);
    if (exitCode != 0 && word == "failed") return result(JetChild::Outcome::Failed, cause);
    if (exitCode != 0 && word == "damaged") return result(JetChild::Outcome::Damaged, cause);
    return result(JetChild::Outcome::Damaged,
                  QStringLiteral("the Access reader ended with %1 and no status").arg(exitCode));
}

} // namespace

namespace JetChild {

QString helperPath() {
    if (!g_helperPath.isEmpty()) return g_helperPath;
    const QString here = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString name = QStringLiteral("/kurvix-jet");
    // Installed, the program's folder is bin; built, the program's folder is the build tree itself.
    for (const QString& folder :
         {here + QStringLiteral(VESK_JET_HELPER_REL), here + QStringLiteral(VESK_JET_HELPER_DIR)}) {
        const QString candidate = QDir::cleanPath(folder + name);
        if (QFileInfo(candidate).isExecutable()) return candidate;
    }
    return QDir::cleanPath(here + QStringLiteral(VESK_JET_HELPER_REL) + name);
}

void setHelperPath(const QString& path) {
    g_helperPath = path;
}

int timeLimitMs() {
    return g_timeLimitMs;
}

void setTimeLimitMs(int ms) {
    g_timeLimitMs = ms > 0 ? ms : DefaultTimeLimitMs;
}

qint64 memoryLimit() {
    return g_memoryLimit;
}

void setMemoryLimit(qint64 bytes) {
    g_memoryLimit = bytes > 0 ? bytes : DefaultMemoryLimit;
}

Result run(const QString& jet, const QString& target) {
    const QString helper = helperPath();
    const rlim_t memory = rlim_t(g_memoryLimit);
    // Processor time as a second guard, for a child whose parent is gone before it ends.
    const rlim_t seconds = rlim_t(g_timeLimitMs / 1000 + 5);

    QProcess child;
    child.setProgram(helper);
    child.setArguments({jet, target});
    child.setStandardInputFile(QProcess::nullDevice());
    child.setChildProcessModifier([memory, seconds] {
        const rlimit space{memory, memory};
        const rlimit core{0, 0};
        const rlimit cpu{seconds, seconds};
        setrlimit(RLIMIT_AS, &space);
        setrlimit(RLIMIT_CORE, &core);
        setrlimit(RLIMIT_CPU, &cpu);
        // A child whose program is gone has nobody to hand its file to.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    child.start();
    if (!child.waitForStarted())
        return result(
            Outcome::Failed,
            QStringLiteral("the Access reader %1 cannot be started: %2").arg(helper, child.errorString()));

    QByteArray output, errors;
    QElapsedTimer clock;
    clock.start();
    bool hung = false;
    for (;;) {
        const bool ended = child.waitForFinished(PollMs) || child.state() == QProcess::NotRunning;
        keep(&output, child.readAllStandardOutput(), KeptOutputBytes);
        keep(&errors, child.readAllStandardError(), KeptErrorBytes);
        if (ended) break;
        if (clock.elapsed() >= g_timeLimitMs) {
            hung = true;
            child.kill();
            child.waitForFinished();
            break;
        }
    }

    Result r;
    if (hung)
        r = result(Outcome::Damaged,
                   QStringLiteral("the Access reader gave no answer in %1 ms").arg(g_timeLimitMs));
    else if (child.exitStatus() == QProcess::CrashExit)
        r = result(Outcome::Damaged, QStringLiteral("the Access reader crashed or ran out of memory"));
    else
        r = fromStatus(output, child.exitCode(), target);
    r.errors = errors;
    if (r.outcome != Outcome::Converted) {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
    }
    return r;
}

} // namespace JetChild
