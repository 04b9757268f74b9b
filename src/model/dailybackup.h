#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

/// The daily copies of fund files: the first time a fund file is opened on a day, a
/// consistent copy goes to its own folder under appFolder + "Säkerhetskopior/".
namespace DailyBackup {

/// How many copies of each fund file are kept.
inline const int Kept = 14;

/// appFolder + "Säkerhetskopior/" (appFolder ends in "/").
QString folder(const QString& appFolder);
/// The folder of the copies of one fund file: its name and a mark of its full path.
QString folderFor(const QString& path, const QString& appFolder);
/// The copies of one fund file, oldest first.
QStringList copiesOf(const QString& path, const QString& appFolder);
/// Writes today's copy of the fund file at path unless it has one and removes all
/// but the last Kept copies. Files inside the backup folder get no copies.
/// A copy that fails leaves nothing behind and says why in error.
bool make(const QString& path, const QString& appFolder, const QDate& today, QString* error = nullptr);
/// Removes what writes killed half-way left (the temporary files of programs that no longer
/// run) in the program folder, the backup folders and the start file's folder. Returns how many.
int removeLeftovers(const QString& appFolder, const QString& startPath);

} // namespace DailyBackup
