#pragma once

#include <QSqlDatabase>
#include <QString>

/// Copying, saving and removing fund files. Every write goes to a temporary file
/// beside the target that is renamed over it only when complete.
namespace FundFileOps {

/// True when both paths name one existing file (links and ".." resolved).
bool sameFile(const QString& a, const QString& b);
/// The file a write to path replaces: the file a link names, else path itself.
QString writeTarget(const QString& path);
/// A name for a temporary file in the folder of path, not in use yet.
QString tempPathBeside(const QString& path);
/// Renames from over to; false (and from left) when that fails.
bool replace(const QString& from, const QString& to, QString* error = nullptr);
/// Copies the bytes of from to `to`, replacing `to` only when the copy is complete.
bool copyFile(const QString& from, const QString& to, QString* error = nullptr);
/// Writes `target` as the template at templatePath holding every holding and price
/// point of the fund file open on source, ids kept; source is only read.
bool saveAs(const QSqlDatabase& source, const QString& templatePath, const QString& target,
            QString* error = nullptr);
/// Moves the file to the desktop's trash; removes it where there is no trash.
bool remove(const QString& path, QString* error = nullptr);

} // namespace FundFileOps
