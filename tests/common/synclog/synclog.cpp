// Loaded into a test's child with LD_PRELOAD: writes every sync, rename and hard link the child
// makes, in order, to the file $VESK_SYNC_LOG, one line each ("<pid> fsync <path>",
// "<pid> rename <from>\t<to>", "<pid> link <from>\t<to>"). With $VESK_NO_HARD_LINKS set, link()
// fails as on a file system without hard links.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void logLine(const char* what, const char* a, const char* b = nullptr) {
    const char* path = std::getenv("VESK_SYNC_LOG");
    if (!path) return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    char line[3 * PATH_MAX];
    const int n = b ? std::snprintf(line, sizeof line, "%d %s %s\t%s\n", int(getpid()), what, a, b)
                    : std::snprintf(line, sizeof line, "%d %s %s\n", int(getpid()), what, a);
    if (n > 0 && ::write(fd, line, size_t(n) < sizeof line ? size_t(n) : sizeof line - 1) < 0) {
    }
    ::close(fd);
}

void logFd(const char* what, int fd) {
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = 0;
    logLine(what, path);
}

// A path relative to a folder's descriptor, made absolute.
void absolute(int dirfd, const char* name, char* out) {
    if (name[0] == '/' || dirfd == AT_FDCWD) {
        if (name[0] == '/' || !::getcwd(out, PATH_MAX)) {
            std::snprintf(out, PATH_MAX, "%s", name);
            return;
        }
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t n = ::readlink(link, out, PATH_MAX - 1);
        out[n > 0 ? n : 0] = 0;
    }
    const size_t used = std::strlen(out);
    std::snprintf(out + used, PATH_MAX - used, "/%s", name);
}

bool noHardLinks() {
    return std::getenv("VESK_NO_HARD_LINKS") != nullptr;
}

} // namespace

extern "C" {

int fsync(int fd) {
    logFd("fsync", fd);
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    logFd("fsync", fd);
    return next<int (*)(int)>("fdatasync")(fd);
}

int rename(const char* from, const char* to) {
    char a[PATH_MAX], b[PATH_MAX];
    absolute(AT_FDCWD, from, a);
    absolute(AT_FDCWD, to, b);
    logLine("rename", a, b);
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    char a[PATH_MAX], b[PATH_MAX];
    absolute(fromDir, from, a);
    absolute(toDir, to, b);
    logLine("rename", a, b);
    return next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    char a[PATH_MAX], b[PATH_MAX];
    absolute(fromDir, from, a);
    absolute(toDir, to, b);
    logLine("rename", a, b);
    return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to,
                                                                                    flags);
}

int link(const char* from, const char* to) {
    if (noHardLinks()) {
        errno = EPERM;
        return -1;
    }
    char a[PATH_MAX], b[PATH_MAX];
    absolute(AT_FDCWD, from, a);
    absolute(AT_FDCWD, to, b);
    logLine("link", a, b);
    return next<int (*)(const char*, const char*)>("link")(from, to);
}

// Also how a file made without a name gets one: that is no hard link to another file, and goes on.
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    char a[PATH_MAX], b[PATH_MAX];
    absolute(fromDir, from, a);
    absolute(toDir, to, b);
    logLine("link", a, b);
    return next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir, to, flags);
}

} // extern "C"
