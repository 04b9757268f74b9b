#include "appfolder.h"

#include "platform/gridpicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// Writes a file of the program's own whole or not at all: under a temporary name, synced, renamed
// into place and the folder synced, so that a kill or a power loss never leaves half of one, which
// would never be written again.
void writeWhole(const QString& target, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return;
    if (!write(file)) {
        file.cancelWriting();
        return;
    }
    if (!file.commit()) return;
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

// A resource as a plain file, readable and writable by the user (resources are read-only).
void copyResource(const QString& resource, const QString& target) {
    QFile in(resource);
    if (!in.open(QIODevice::ReadOnly)) return;
    writeWhole(target, [&in](QIODevice& out) { return out.write(in.readAll()) == in.size(); });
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
        writeWhole(folder + QStringLiteral("Grid.dib"),
                   [](QIODevice& out) { return GridPicture::image().save(&out, "BMP"); });
    if (!QFileInfo::exists(folder + QStringLiteral("Kurvix.html")))
        copyResource(QStringLiteral(":/help/kurvix.html"), folder + QStringLiteral("Kurvix.html"));
}

} // namespace AppFolder
