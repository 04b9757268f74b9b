/*
 * Reads and writes one group of an INI file, opening a new QSettings for each access so that no
 * settings object is kept between calls. Both setters go through store(), which syncs before it
 * returns, and list() reads through value().
 */
#include "platform/appsettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace AppSettings {

QString filePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/VeskFonder/VeskFonder.conf");
}

QVariant value(const QString& key) {
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.beginGroup(QLatin1String(Group));
    return settings.contains(key) ? settings.value(key) : QVariant();
}

namespace {

void store(const QString& key, const QVariant& value) {
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.beginGroup(QLatin1String(Group));
    settings.setValue(key, value);
    settings.endGroup();
    // Written at once, so a crash or a second instance sees the choice.
    settings.sync();
}

} // namespace

void setValue(const QString& key, const QString& value) {
    store(key, value);
}

QStringList list(const QString& key) {
    // An absent key gives an invalid QVariant, which converts to an empty list; a single stored
    // text reads back as a list of one.
    return value(key).toStringList();
}

void setList(const QString& key, const QStringList& values) {
    store(key, values);
}

} // namespace AppSettings
