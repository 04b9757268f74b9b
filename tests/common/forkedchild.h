#pragma once

#include <QString>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

/// A child process a test forks. The guard kills and reaps it when it goes, whatever the outcome
/// of the test, and the child dies with the test program, so that no child of a failed test keeps
/// running or holds the output of the run open.
class ForkedChild {
public:
    /// Tells the parent one character, such as how far the child got.
    struct Tell {
        int fd;
        void operator()(char c) const {
            if (::write(fd, &c, 1) != 1) _exit(126);
        }
    };

    /// Forks; the child runs `body` and ends with the code it returns, never coming back here.
    /// A body that takes a Tell may say one character to the parent, which heard() waits for.
    template <typename Body> explicit ForkedChild(Body body) {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid != 0) {
            ::close(ends[1]);
            m_heard = ends[0];
            return;
        }
        ::close(ends[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        if constexpr (std::is_invocable_v<Body, const Tell&>)
            _exit(body(Tell{ends[1]}));
        else
            _exit(body());
    }
    ~ForkedChild() {
        stop();
        if (m_heard >= 0) ::close(m_heard);
    }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    /// The child's pid; not above 0 when the fork failed.
    pid_t pid() const { return m_pid; }
    /// Waits for the character the child tells; 0 when it ended without telling one.
    char heard() {
        char c = 0;
        if (m_heard < 0 || ::read(m_heard, &c, 1) != 1) c = 0;
        return c;
    }
    /// Kills the child, if it still runs, and reaps it.
    void stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        wait();
    }
    /// Waits for the child to end and reaps it; its status as waitpid gives it, or -1.
    int wait() {
        if (m_pid <= 0) return -1;
        int status = -1;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = 0;
        return status;
    }

private:
    pid_t m_pid = 0;
    int m_heard = -1;
};

/// The pid of a program that ran and has ended.
inline pid_t endedPid() {
    ForkedChild child([] { return 0; });
    const pid_t pid = child.pid();
    child.wait();
    return pid;
}

/// A user who may only read a file that its owner may write. Root may write any file, so a child
/// of root becomes the user nobody; any other user stays who it is.
class ReaderUser {
public:
    ReaderUser() {
        if (::geteuid() != 0) return;
        m_root = true;
        if (const struct passwd* nobody = ::getpwnam("nobody")) {
            m_uid = nobody->pw_uid;
            m_gid = nobody->pw_gid;
            m_found = true;
        }
    }
    /// Why no child can be such a user here; empty when one can.
    QString missing() const {
        return m_root && !m_found ? QStringLiteral("root may write any file, and there is no user nobody")
                                  : QString();
    }
    bool isOtherUser() const { return m_root; }
    /// Run in the child: becomes that user. False when it cannot.
    bool become() const {
        if (!m_root) return true;
        if (!m_found || ::setgid(m_gid) != 0 || ::setuid(m_uid) != 0) return false;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // a change of user clears it
        return true;
    }

private:
    bool m_root = false;
    bool m_found = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
