#include "tools/writelog.h"

#include "platform/clock.h"
#include "platform/conversions.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void WriteLog(const QString& appFolder, const QString& text) {
    // Appended in one write at the end, never rewritten: what the log holds stays whatever happens.
    const int fd = ::open(QFile::encodeName(appFolder + QStringLiteral("FonderLogg.txt")).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // No Text mode: the entry carries its own CR LF and must reach the file as it is.
    const QByteArray entry =
        (Conv::shortYearDate(Clock::today()) + QStringLiteral("\r\n") + text + QStringLiteral("\r\n"))
            .toUtf8();
    const off_t before = st.st_size;
    ssize_t written = 0;
    do
        written = ::write(fd, entry.constData(), size_t(entry.size()));
    while (written < 0 && errno == EINTR);
    // Part of an entry (a full disk) is taken back, but only while it is the last thing in the file.
    if (written >= 0 && written < entry.size() && ::fstat(fd, &st) == 0 && st.st_size == before + written)
        [[maybe_unused]]
        const int cut = ::ftruncate(fd, before);
    ::close(fd);
}
