#include "appfolder.h"

#include "platform/gridpicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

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
        GridPicture::image().save(folder + QStringLiteral("Grid.dib"), "BMP");
    removeOldHelp(folder);
}

} // namespace AppFolder
