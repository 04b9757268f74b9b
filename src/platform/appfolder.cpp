#include "appfolder.h"

#include "platform/gridpicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Copies a resource to a plain file, readable and writable by the user (resources are read-only).
void copyResource(const QString& resource, const QString& target) {
    QFile::remove(target + QStringLiteral(".part"));
    if (QFile::copy(resource, target + QStringLiteral(".part"))) {
        QFile::setPermissions(target + QStringLiteral(".part"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::rename(target + QStringLiteral(".part"), target);
    }
}

} // namespace

namespace AppFolder {

QString path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/VeskFonder/");
}

void install() {
    const QString folder = path();
    QDir().mkpath(folder);
    // Only what is missing: the user's own files are never replaced.
    if (!QFileInfo::exists(folder + QStringLiteral("Grid.dib")))
        GridPicture::image().save(folder + QStringLiteral("Grid.dib"), "BMP");
    if (!QFileInfo::exists(folder + QStringLiteral("Kurvix.html")))
        copyResource(QStringLiteral(":/help/kurvix.html"), folder + QStringLiteral("Kurvix.html"));
}

} // namespace AppFolder
