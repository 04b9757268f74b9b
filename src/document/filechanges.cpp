/*
 * Keeps one inotify descriptor per watched file and answers from the events queued on it; a
 * descriptor of -1 means no watch, and the answer is then yes.
 */
#include "document/filechanges.h"

#include <QFile>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

FileChanges::~FileChanges() {
    stop();
}

void FileChanges::stop() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_asked = false;
}

void FileChanges::watch(const QString& path) {
    stop();
    if (path.isEmpty()) return;
    // Non-blocking, so that the read loop in changed() ends with EAGAIN on an empty queue instead
    // of waiting.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return;
    const QByteArray name = QFile::encodeName(path);
    if (inotify_add_watch(m_fd, name.constData(), IN_MODIFY | IN_MOVE_SELF | IN_DELETE_SELF) < 0) stop();
}

bool FileChanges::changed() {
    if (m_fd < 0) return true;
    // The first question says yes, yet still empties the queue, so the next one sees later writes
    // only.
    bool written = !m_asked;
    m_asked = true;
    // Every note the kernel holds is taken; one that the watch has ended ends it here too.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            stop();
            return true;
        }
        if (n <= 0) break;
        written = true;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // An overflow means events were lost, so the watch is given up as for a moved file.
            if (event->mask & (IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED | IN_Q_OVERFLOW)) {
                stop();
                return true;
            }
            // Events vary in length: the header is followed by len bytes of name.
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    return written;
}
