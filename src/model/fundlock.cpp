#include "fundlock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SQLite locks the bytes from 0x40000000 to 0x400001ff and never reads or writes the page
// they lie in; this byte lies in that page (for pages of 1024 bytes and more) past them.
constexpr off_t LockByte = 0x40000300;

struct Held {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
};

// The lock passed on to the next lock taken in this program.
Held g_passed;

void closeFd(int fd) {
    if (fd >= 0) ::close(fd);
}

void dropPassed() {
    closeFd(g_passed.fd);
    g_passed = Held();
}

struct flock lockByte(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = LockByte;
    fl.l_len = 1;
    return fl;
}

bool identify(int fd, dev_t* dev, ino_t* ino) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    *dev = st.st_dev;
    *ino = st.st_ino;
    return true;
}

bool sameFile(const QString& path, dev_t dev, ino_t ino) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == dev &&
           st.st_ino == ino;
}

// Opens the file as this program may use it: who may write takes a write lock, who may only
// read a read lock, which a writer meets too but another reader does not. -1 when it cannot be opened.
int openToLock(const QByteArray& name, short* type) {
    *type = F_WRLCK;
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) return fd;
    *type = F_RDLCK;
    return ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

} // namespace

FundLock::FundLock() = default;

FundLock::~FundLock() {
    unlock();
}

bool FundLock::holds(const QString& path) const {
    return m_fd >= 0 && sameFile(path, m_dev, m_ino);
}

bool FundLock::lock(const QString& path) {
    if (holds(path)) return true;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // A lock passed on for this very file is taken over; any other passed on goes now.
    if (g_passed.fd >= 0 && g_passed.dev == st.st_dev && g_passed.ino == st.st_ino) {
        unlock();
        m_fd = g_passed.fd;
        m_dev = g_passed.dev;
        m_ino = g_passed.ino;
        g_passed = Held();
        return true;
    }
    dropPassed();
    short type = F_WRLCK;
    const int fd = openToLock(name, &type);
    // A file that cannot be opened is refused by the opening itself, with its own reason.
    if (fd < 0) return true;
    struct flock fl = lockByte(type);
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        const int error = errno;
        closeFd(fd);
        if (error == EAGAIN || error == EACCES) return false;
        // A file system without locks: the file is used unguarded rather than not at all.
        unlock();
        return true;
    }
    unlock();
    m_fd = fd;
    identify(fd, &m_dev, &m_ino);
    return true;
}

void FundLock::unlock() {
    closeFd(m_fd);
    m_fd = -1;
    m_dev = 0;
    m_ino = 0;
}

void FundLock::passOn() {
    if (m_fd < 0) return;
    dropPassed();
    g_passed = Held{m_fd, m_dev, m_ino};
    m_fd = -1;
    m_dev = 0;
    m_ino = 0;
}

bool FundLock::isHeldElsewhere(const QString& path) {
    return heldAgainst(path, true);
}

bool FundLock::keepsOut(const QString& path) {
    return heldAgainst(path, false);
}

bool FundLock::heldAgainst(const QString& path, bool asWriter) {
    if (path.isEmpty()) return false;
    short type = F_WRLCK;
    const int fd = openToLock(QFile::encodeName(path), &type);
    if (fd < 0) return false;
    // A writer meets every lock, a reader only a writer's.
    struct flock fl = lockByte(asWriter ? F_WRLCK : type);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    closeFd(fd);
    return held;
}
