#pragma once

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

/// A child process a test forks. The guard kills and reaps it when it goes, whatever the outcome
/// of the test, and the child dies with the test program, so that no child of a failed test keeps
/// running or holds the output of the run open.
class ForkedChild {
public:
    /// Forks; the child runs `body` and ends with the code it returns, never coming back here.
    template <typename Body> explicit ForkedChild(Body body) {
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid != 0) return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        _exit(body());
    }
    ~ForkedChild() { stop(); }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    /// The child's pid; not above 0 when the fork failed.
    pid_t pid() const { return m_pid; }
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
};

/// The pid of a program that ran and has ended.
inline pid_t endedPid() {
    ForkedChild child([] { return 0; });
    const pid_t pid = child.pid();
    child.wait();
    return pid;
}
