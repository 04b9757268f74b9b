#pragma once

#include <QSqlDatabase>
#include <QString>

/// Copying, saving and removing fund files. Every write goes to a temporary file
/// beside the target that is synced and renamed over it only when complete.
namespace FundFileOps {

/// True when both paths name one existing file (links and ".." resolved).
bool sameFile(const QString& a, const QString& b);
/// The file a write to path replaces: the file a link names, else path itself.
QString writeTarget(const QString& path);
/// A short name for a temporary file in the folder of path, not in use yet:
/// ".<start of the name>.<pid>.<n>.part", so that a target name as long as the file
/// system allows still has a temporary beside it.
QString tempPathBeside(const QString& path);
/// True when name is a temporary file of tempPathBeside (or its journal); pid gets its program.
bool isTempName(const QString& name, qint64* pid = nullptr);

/// Writes the file's data to the disk; false when the disk reports a failure.
bool syncFile(const QString& path);
/// Writes a folder's entries (a rename in it) to the disk.
bool syncFolder(const QString& folder);
/// Puts the complete file from in place of to for good: syncs from, renames it over to,
/// syncs the folder, so that a power loss leaves either the old or the new file. False (and
/// from left) when that fails.
bool replace(const QString& from, const QString& to, QString* error = nullptr);
/// Copies the bytes of from to `to`, replacing `to` only when the copy is complete.
bool copyFile(const QString& from, const QString& to, QString* error = nullptr);
/// Writes `target` as a fund file of the program's own template holding every holding and
/// price point of the fund file open on source, ids kept; source is only read.
bool saveAs(const QSqlDatabase& source, const QString& target, QString* error = nullptr);

enum class Trashed {
    Yes,     // in the desktop's trash, with its .trashinfo
    Refused, // the trash cannot take it: the file is where it was
    Failed,  // not a file, or it cannot be moved at all
};
/// Moves the file to the desktop's trash. Where the trash cannot take it (another file
/// system, no trash folder) the file stays where it was, and Refused says so.
Trashed moveToTrash(const QString& path, QString* error = nullptr);
/// Removes the file for good.
bool removeForGood(const QString& path, QString* error = nullptr);

} // namespace FundFileOps
