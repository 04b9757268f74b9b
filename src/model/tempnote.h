#pragma once

#include <QString>

/// The temporary files this program makes, wherever they lie, noted in the program folder
/// (one note a running program or helper, ".Tillfälliga/<pid>"), so that what a killed program
/// left anywhere is removed at the next start. A file is removed only when a note of a program
/// that no longer runs names it, its name is a temporary's of that program, and it is a regular
/// file of this user's, no link; everything else, whatever its name, is left alone.
namespace TempNote {

/// Notes go to appFolder (ends in "/") from now on; until then nothing is noted.
void keepIn(const QString& appFolder);
/// The folder notes go to, or empty when nothing is noted.
QString folder();
/// Notes the temporary file temp (made by FundFileOps::tempPathBeside) before it is made.
void note(const QString& temp);
/// Removes the temporaries (and their journals) noted by programs that no longer run, and
/// those notes. Returns how many files went.
int removeLeftovers(const QString& appFolder);
/// The same for the one program pid, a helper this program started that has ended, with its
/// note in the folder notes go to now.
int removeLeftoversOf(qint64 pid);
/// True when a program of that process id runs on this machine.
bool programRuns(qint64 pid);

} // namespace TempNote
