#pragma once

#include <QString>
#include <QStringList>

/// The fund files opened last, newest first, kept in the settings (key "RecentFiles" of the
/// group "StartUp") for the "Arkiv" menu.
namespace RecentFiles {

/// How many the list keeps.
inline constexpr int Count = 4;

/// The list, newest first: absolute paths, each once, at most Count.
QStringList list();
/// Puts the file first in the list (once), the oldest going when it is full.
void add(const QString& path);
/// Takes the file out of the list.
void remove(const QString& path);

} // namespace RecentFiles
