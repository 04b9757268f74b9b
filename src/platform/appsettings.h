#pragma once

#include <QString>
#include <QVariant>

/// The program's two settings, group "StartUp" of
/// $XDG_CONFIG_HOME/VeskFonder/VeskFonder.conf.
namespace AppSettings {

inline const char* const Group = "StartUp";
inline const char* const StartPathKey = "StartPath";
inline const char* const StartXKey = "StartX";

QString filePath();
/// The stored value, or an invalid QVariant when the key is absent.
QVariant value(const QString& key);
void setValue(const QString& key, const QString& value);

} // namespace AppSettings
