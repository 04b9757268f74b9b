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
#include <sys/stat.h>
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

// The copy of the help that earlier versions wrote into the folder, which nothing read (the help
// window shows the program's own): removed while it is that copy, a regular file of this user's
// by that name, no link, that holds the program's help.
void removeOldHelp(const QString& folder) {
    const QString old = folder + QStringLiteral("Kurvix.html");
    struct stat st {};
    if (::lstat(QFile::encodeName(old).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::getuid())
        return;
    QFile file(old);
    if (!file.open(QIODevice::ReadOnly) ||
        !file.read(4096).contains(QStringLiteral("<title>Vesk Fonder – Hjälp</title>").toUtf8()))
        return;
    file.close();
    QFile::remove(old);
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
    removeOldHelp(folder);
}

} // namespace AppFolder
