#pragma once

#include <QString>

/// Runs the helper kurvix-jet, which reads one old Access (Jet) file with mdbtools and writes
/// its content as a fund file, in a child process under limits: a time limit (the child is
/// killed), an address-space limit, and standard error read but kept only in part. Nothing of
/// the child reaches the program but a one-line status and the file it was told to write,
/// and that file counts only when FundDb takes it as a fund file.
namespace JetChild {

/// What a run came to.
enum class Outcome {
    Converted,  // target is a fund file holding the Jet file's content
    NoFundFile, // a Jet file, but not a fund file
    Damaged,    // the fund tables cannot be read, or the child crashed, hung or ran out of memory
    Failed,     // the new file could not be written, or the helper could not be started
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString detail;    // the cause in English, for the log
    QByteArray errors; // the start of what the child wrote to standard error
};

/// Reads the Jet file at jet in a child and has it write target (a path not in use); target
/// stands afterwards only when the outcome is Converted. Blocks until the child ends.
Result run(const QString& jet, const QString& target);

/// The helper's path: set with setHelperPath, else kurvix-jet in the libexec folder beside
/// the program's (as installed, and as built).
QString helperPath();
/// Another helper, for tests; an empty path goes back to the default.
void setHelperPath(const QString& path);

/// How long a child may run: 30 s unless set.
int timeLimitMs();
void setTimeLimitMs(int ms);
/// The child's address space: 1 GiB unless set.
qint64 memoryLimit();
void setMemoryLimit(qint64 bytes);
/// How much of the child's standard error is kept; the rest is read and thrown away.
constexpr int KeptErrorBytes = 4096;

} // namespace JetChild
