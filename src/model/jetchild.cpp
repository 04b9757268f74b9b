#include "jetchild.h"

#include "funddb.h"
#include "tempnote.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A healthy file is read at well over 10 MB a second; the limit gives it many times that.
constexpr int BaseTimeLimitMs = 3000;
constexpr qint64 TimeLimitMsPerMb = 500;
constexpr int LongestTimeLimitMs = 30000;
constexpr qint64 DefaultMemoryLimit = qint64(1) << 30;
// The status is one short line; whatever comes beyond this is no status.
constexpr int KeptOutputBytes = 1024;

QString g_helperPath;
int g_timeLimitMs = 0;
qint64 g_memoryLimit = DefaultMemoryLimit;

// Appends what came to kept, up to limit bytes; true once kept is full.
bool keep(QByteArray* kept, const QByteArray& came, int limit) {
    if (kept->size() < limit) kept->append(came.left(limit - kept->size()));
    return kept->size() >= limit;
}

JetChild::Result resultOf(JetChild::Outcome outcome, const QString& detail) {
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
        if (FundDb::isFundFile(target, &why)) return resultOf(JetChild::Outcome::Converted, QString());
        return resultOf(JetChild::Outcome::Damaged, QStringLiteral("the converted file is refused: ") + why);
    }
    if (exitCode != 0 && word == "nofund") return resultOf(JetChild::Outcome::NoFundFile, cause);
    if (exitCode != 0 && word == "failed") return resultOf(JetChild::Outcome::Failed, cause);
    if (exitCode != 0 && word == "damaged") return resultOf(JetChild::Outcome::Damaged, cause);
    return resultOf(JetChild::Outcome::Damaged,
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

int timeLimitMs(qint64 fileBytes) {
    if (g_timeLimitMs > 0) return g_timeLimitMs;
    const qint64 mb = std::max<qint64>(0, fileBytes) / (1024 * 1024);
    return int(std::min<qint64>(LongestTimeLimitMs, BaseTimeLimitMs + mb * TimeLimitMsPerMb));
}

void setTimeLimitMs(int ms) {
    g_timeLimitMs = std::max(0, ms);
}

qint64 memoryLimit() {
    return g_memoryLimit;
}

void setMemoryLimit(qint64 bytes) {
    g_memoryLimit = bytes > 0 ? bytes : DefaultMemoryLimit;
}

Reading::CappedPipe::~CappedPipe() {
    close();
    if (m_write >= 0) ::close(m_write);
}

bool Reading::CappedPipe::open() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    m_read = ends[0];
    m_write = ends[1];
    return true;
}

void Reading::CappedPipe::listen(QObject* context) {
    // The child holds its own copy of the writing end.
    if (m_write >= 0) ::close(m_write);
    m_write = -1;
    if (m_read < 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(m_read, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, context, [this] { read(); });
}

void Reading::CappedPipe::read() {
    char buffer[4096];
    while (m_read >= 0) {
        const ssize_t n = ::read(m_read, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The end of what the child wrote: nothing more will come.
            if (n == 0) close();
            return;
        }
        if (keep(&kept, QByteArray(buffer, int(n)), m_limit)) close();
    }
}

void Reading::CappedPipe::close() {
    m_notifier.reset();
    if (m_read >= 0) ::close(m_read);
    m_read = -1;
}

Reading::Reading(const QString& jet, const QString& target, QObject* parent)
    : QObject(parent), m_target(target), m_output(KeptOutputBytes), m_errors(KeptErrorBytes) {
    const QString helper = helperPath();
    const int limitMs = timeLimitMs(QFileInfo(jet).size());
    const rlim_t memory = rlim_t(g_memoryLimit);
    // Processor time as a second guard, for a child whose parent is gone before it ends.
    const rlim_t seconds = rlim_t(limitMs / 1000 + 5);
    if (!m_output.open() || !m_errors.open()) {
        m_result = resultOf(Outcome::Failed, QStringLiteral("no pipe for the Access reader"));
        return;
    }
    const int out = m_output.childEnd(), err = m_errors.childEnd();

    m_child.setProgram(helper);
    // The reader notes its own temporaries where this program notes its.
    QStringList arguments{jet, target};
    if (const QString notes = TempNote::folder(); !notes.isEmpty()) arguments << notes;
    m_child.setArguments(arguments);
    m_child.setStandardInputFile(QProcess::nullDevice());
    m_child.setStandardOutputFile(QProcess::nullDevice());
    m_child.setStandardErrorFile(QProcess::nullDevice());
    m_child.setChildProcessModifier([memory, seconds, out, err] {
        // The child's output goes to pipes of the program's own, which it can close.
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        const rlimit space{memory, memory};
        const rlimit core{0, 0};
        const rlimit cpu{seconds, seconds};
        setrlimit(RLIMIT_AS, &space);
        setrlimit(RLIMIT_CORE, &core);
        setrlimit(RLIMIT_CPU, &cpu);
        // A child whose program is gone has nobody to hand its file to.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    connect(&m_child, &QProcess::finished, this, &Reading::ended);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &Reading::giveUp);

    m_child.start();
    const bool started = m_child.waitForStarted();
    m_output.listen(this);
    m_errors.listen(this);
    if (!started) {
        m_result = resultOf(
            Outcome::Failed,
            QStringLiteral("the Access reader %1 cannot be started: %2").arg(helper, m_child.errorString()));
        QFile::remove(target);
        return;
    }
    m_running = true;
    m_pid = m_child.processId();
    m_limit.start(limitMs);
}

Reading::~Reading() {
    if (!m_running) return;
    m_child.disconnect(this);
    m_child.kill();
    m_child.waitForFinished();
    QFile::remove(m_target);
    QFile::remove(m_target + QStringLiteral("-journal"));
    TempNote::removeLeftoversOf(m_pid);
}

void Reading::cancel() {
    if (!m_running) return;
    m_cancelled = true;
    m_child.kill();
}

void Reading::wait() {
    if (!m_running) return;
    QEventLoop loop;
    connect(this, &Reading::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void Reading::giveUp() {
    if (!m_running) return;
    m_hung = true;
    m_child.kill();
}

void Reading::ended() {
    if (!m_running) return;
    m_running = false;
    m_limit.stop();
    m_output.read();
    m_errors.read();
    if (m_cancelled)
        m_result = resultOf(Outcome::Cancelled, QStringLiteral("the reading was cancelled"));
    else if (m_hung)
        m_result = resultOf(Outcome::Damaged, QStringLiteral("the Access reader gave no answer in time"));
    else if (m_child.exitStatus() == QProcess::CrashExit)
        m_result =
            resultOf(Outcome::Damaged, QStringLiteral("the Access reader crashed or ran out of memory"));
    else
        m_result = fromStatus(m_output.kept, m_child.exitCode(), m_target);
    m_result.errors = m_errors.kept;
    if (m_result.outcome != Outcome::Converted) {
        QFile::remove(m_target);
        QFile::remove(m_target + QStringLiteral("-journal"));
    }
    // A child killed half-way may have left a temporary of its own beside the target.
    TempNote::removeLeftoversOf(m_pid);
    emit finished();
}

Result run(const QString& jet, const QString& target) {
    Reading reading(jet, target);
    reading.wait();
    return reading.result();
}

} // namespace JetChild
