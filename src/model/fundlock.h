#pragma once

#include <QString>
#include <sys/types.h>

/// One program window per fund file, on the whole machine: an open-file-description lock
/// (F_OFD_SETLK) on one byte of the fund file itself, in the page that SQLite keeps for its
/// own locks and never reads or writes, past the bytes it locks there. Every process that
/// can open the file meets it, whatever its user, login or runtime folder, and on a network
/// share whose file system passes locks on (NFS, SMB) so does every machine. The kernel lets
/// go of the lock when its program ends, however it ends. A program that may write the file
/// takes a write lock, one that may only read it a read lock.
class FundLock {
public:
    FundLock();
    ~FundLock();
    FundLock(const FundLock&) = delete;
    FundLock& operator=(const FundLock&) = delete;

    /// Takes the lock of the file at path, giving up the one held before; false when the
    /// file is missing or another program, or another FundLock, holds it. Where the file
    /// cannot be locked at all (a file system without locks), true with no lock held.
    bool lock(const QString& path);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    /// True when this lock holds the file at path.
    bool holds(const QString& path) const;
    /// Keeps this lock for the next lock this program takes: when that is of the same file
    /// it takes this one over, else this one goes. So a file made under the lock and renamed
    /// into place stays held until it is opened. Leaves this FundLock without a lock.
    void passOn();

    /// True when someone else (another program or another FundLock) holds the file's lock, a
    /// reader's or a writer's: the file is in use and may be neither replaced nor removed.
    static bool isHeldElsewhere(const QString& path);
    /// True when someone else holds the file's lock so that this program could not take its own
    /// to open it: any lock when it may write the file, a writer's when it may only read it.
    static bool keepsOut(const QString& path);

private:
    static bool heldAgainst(const QString& path, bool asWriter);

    int m_fd = -1;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
};
