#pragma once

#include <QString>

/// The temporary files this program makes, wherever they lie, noted in the program folder
/// (one note a running program, ".Tillfälliga/<pid>"), so that what a killed program left
/// anywhere is removed at the next start. Only files named as the program names its
/// temporaries, of the program whose note names them, owned by this user, are ever removed.
namespace TempNote {

/// Notes go to appFolder (ends in "/") from now on; until then nothing is noted.
void keepIn(const QString& appFolder);
/// Notes the temporary file temp (made by FundFileOps::tempPathBeside) before it is made.
void note(const QString& temp);
/// Removes the temporaries (and their journals) noted by programs that no longer run, the
/// other leftovers of ended programs in the folders they lay in, and those notes.
/// Returns how many files went.
int removeLeftovers(const QString& appFolder);
/// True when a program of that process id runs on this machine.
bool programRuns(qint64 pid);

} // namespace TempNote
