#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <memory>

/// Runs the helper kurvix-jet, which reads one old Access (Jet) file with mdbtools and writes
/// its content as a fund file, in a child process under limits: a time limit fitted to the
/// file's size (the child is killed), an address-space limit, and its output read only until
/// the part kept is full. Nothing of the child reaches the program but a one-line status and
/// the file it was told to write, and that file counts only when FundDb takes it as a fund file.
namespace JetChild {

/// What a run came to.
enum class Outcome {
    Converted,  // target is a fund file holding the Jet file's content
    NoFundFile, // a Jet file, but not a fund file
    Damaged,    // the fund tables cannot be read, or the child crashed, hung or ran out of memory
    Failed,     // the new file could not be written, or the helper could not be started
    Cancelled,  // stopped by the user before it ended
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString detail;    // the cause in English, for the log
    QByteArray errors; // the start of what the child wrote to standard error
};

/// One run of the child, started at construction; it runs while the thread's events run,
/// and `finished` comes once it ended. target stands afterwards only when the outcome is
/// Converted. A run still going when it is destroyed is killed.
class Reading : public QObject {
    Q_OBJECT
public:
    Reading(const QString& jet, const QString& target, QObject* parent = nullptr);
    ~Reading() override;

    bool isRunning() const { return m_running; }
    /// Kills the child; the outcome is Cancelled.
    void cancel();
    /// Until the child ends (or is killed at its time limit) the thread's events run here.
    void wait();
    const Result& result() const { return m_result; }

signals:
    void finished();

private:
    // A pipe from the child read until limit bytes are kept, then closed, so the child's
    // further writes fail at once instead of being read and thrown away.
    class CappedPipe {
    public:
        explicit CappedPipe(int limit) : m_limit(limit) {}
        ~CappedPipe();
        bool open();
        int childEnd() const { return m_write; }
        /// Starts reading, once the child has its end.
        void listen(QObject* context);
        /// Reads what is there without waiting.
        void read();
        QByteArray kept;

    private:
        void close();
        int m_limit;
        int m_read = -1, m_write = -1;
        std::unique_ptr<QSocketNotifier> m_notifier;
    };

    void giveUp();
    void ended();

    QProcess m_child;
    QTimer m_limit;
    QString m_target;
    qint64 m_pid = 0; // the child's, kept for its notes once it has ended
    CappedPipe m_output;
    CappedPipe m_errors;
    Result m_result;
    bool m_running = false;
    bool m_hung = false;
    bool m_cancelled = false;
};

/// Reads the Jet file at jet in a child and has it write target (a path not in use); target
/// stands afterwards only when the outcome is Converted. Blocks until the child ends.
Result run(const QString& jet, const QString& target);

/// The helper's path: set with setHelperPath, else kurvix-jet in the libexec folder beside
/// the program's (as installed, and as built).
QString helperPath();
/// Another helper, for tests; an empty path goes back to the default.
void setHelperPath(const QString& path);

/// How long a child may run on a file of that many bytes: a few seconds for a small file,
/// more the larger it is (many times what a healthy file takes), at most 30 s; or the time
/// set with setTimeLimitMs.
int timeLimitMs(qint64 fileBytes);
/// A time limit for every file, for tests; 0 goes back to the fitted one.
void setTimeLimitMs(int ms);
/// The child's address space: 1 GiB unless set.
qint64 memoryLimit();
void setMemoryLimit(qint64 bytes);
/// How much of the child's standard error is kept; beyond it the child's writes fail.
constexpr int KeptErrorBytes = 4096;

} // namespace JetChild
