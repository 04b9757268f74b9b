#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

/// The program's settings, group "StartUp" of $XDG_CONFIG_HOME/VeskFonder/VeskFonder.conf: the
/// start file, the view mode to start with, and the fund files opened last.
namespace AppSettings {

inline const char* const Group = "StartUp";
inline const char* const StartPathKey = "StartPath";
inline const char* const StartXKey = "StartX";
inline const char* const RecentFilesKey = "RecentFiles";

QString filePath();
/// The stored value, or an invalid QVariant when the key is absent.
QVariant value(const QString& key);
void setValue(const QString& key, const QString& value);
/// A list of texts; empty when the key is absent.
QStringList list(const QString& key);
void setList(const QString& key, const QStringList& values);

} // namespace AppSettings
