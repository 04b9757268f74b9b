#pragma once

#include <QString>
#include <memory>

class QLockFile;

/// One program window per fund file: a lock in the runtime folder named after the file's
/// device and inode, so that every name of the file (links, "..") meets the same lock. A lock
/// left by a program that no longer runs is taken over.
class FundLock {
public:
    FundLock();
    ~FundLock();
    FundLock(const FundLock&) = delete;
    FundLock& operator=(const FundLock&) = delete;

    /// Takes the lock of the file at path, giving up the one held before; false when the
    /// file is missing or another program, or another FundLock, holds it. Where no lock file
    /// can be written at all, true with no lock held.
    bool lock(const QString& path);
    void unlock();
    bool isLocked() const { return m_lock != nullptr; }
    /// True when this lock holds the file at path.
    bool holds(const QString& path) const;

    /// The lock file of the file at path; empty when the file does not exist.
    static QString lockPathFor(const QString& path);
    /// True when someone else (another program or another FundLock) holds the file's lock.
    static bool isHeldElsewhere(const QString& path);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_lockPath;
};
