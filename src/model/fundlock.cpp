#include "fundlock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// Asked once: Qt warns at every question when the session names no runtime folder.
QString lockFolder() {
    static const QString folder = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return runtime.isEmpty() ? QDir::tempPath() : runtime;
    }();
    return folder;
}

// A lock held for as long as a file is open is never stale by age, only when its program is gone.
// held tells a lock someone has from a lock folder that cannot be written.
std::unique_ptr<QLockFile> tryLock(const QString& lockPath, bool* held) {
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        *held = false;
        return lock;
    }
    *held = lock->error() == QLockFile::LockFailedError;
    return nullptr;
}

} // namespace

FundLock::FundLock() = default;

FundLock::~FundLock() {
    unlock();
}

QString FundLock::lockPathFor(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    return lockFolder() +
           QStringLiteral("/kurvix-%1-%2.lock").arg(quint64(st.st_dev), 0, 16).arg(quint64(st.st_ino), 0, 16);
}

bool FundLock::holds(const QString& path) const {
    return m_lock && !m_lockPath.isEmpty() && lockPathFor(path) == m_lockPath;
}

bool FundLock::lock(const QString& path) {
    const QString lockPath = lockPathFor(path);
    if (lockPath.isEmpty()) return false;
    if (m_lock && lockPath == m_lockPath) return true;
    bool held = false;
    auto taken = tryLock(lockPath, &held);
    if (held) return false;
    unlock();
    // Without a lock folder to write in, the file is used unguarded rather than not at all.
    if (!taken) return true;
    m_lock = std::move(taken);
    m_lockPath = lockPath;
    return true;
}

void FundLock::unlock() {
    if (m_lock) m_lock->unlock();
    m_lock.reset();
    m_lockPath.clear();
}

bool FundLock::isHeldElsewhere(const QString& path) {
    const QString lockPath = lockPathFor(path);
    if (lockPath.isEmpty()) return false;
    bool held = false;
    auto probe = tryLock(lockPath, &held);
    if (probe) probe->unlock();
    return held;
}
