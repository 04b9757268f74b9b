/*
 * Every change reads the stored list, edits it and writes it back, so the settings hold the only
 * copy and nothing is cached between calls.
 */
#include "platform/recentfiles.h"

#include "platform/appsettings.h"

#include <QFileInfo>

namespace RecentFiles {

namespace {

// Resolves a relative path against the current directory; the file need not exist.
QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Cuts from the end, where the oldest stand: a fifth path put in front pushes out the last.
void store(QStringList paths) {
    paths.removeDuplicates();
    while (paths.size() > Count)
        paths.removeLast();
    AppSettings::setList(QLatin1String(AppSettings::RecentFilesKey), paths);
}

} // namespace

QStringList list() {
    QStringList paths;
    // What the settings hold is taken as paths and nothing else, each once, at most Count.
    for (const QString& path : AppSettings::list(QLatin1String(AppSettings::RecentFilesKey)))
        if (!path.isEmpty() && !paths.contains(absolute(path)) && paths.size() < Count)
            paths << absolute(path);
    return paths;
}

void add(const QString& path) {
    QStringList paths = list();
    paths.removeAll(absolute(path));
    paths.prepend(absolute(path));
    store(paths);
}

void remove(const QString& path) {
    QStringList paths = list();
    paths.removeAll(absolute(path));
    store(paths);
}

} // namespace RecentFiles
