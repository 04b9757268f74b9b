#include "tempnote.h"

#include "fundfileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QMutex g_mutex; // the day's copy makes its temporary on a thread of its own
QString g_folder;

QString notesFolder(const QString& appFolder) {
    return appFolder + QStringLiteral(".Tillfälliga/");
}

// A regular file of this user's, not a link.
bool isOwnFile(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::getuid();
}

// A file of this user's, not a link, named as a temporary of the program pid.
bool isOwnTemp(const QString& path, qint64 pid) {
    qint64 named = 0;
    return FundFileOps::isTempName(QFileInfo(path).fileName(), &named) && named == pid && isOwnFile(path);
}

// Removes what the note of the ended program pid names, and the note itself.
int removeNoted(const QDir& notes, qint64 pid) {
    const QString notePath = notes.filePath(QString::number(pid));
    if (!isOwnFile(notePath)) return 0;
    QFile file(notePath);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    int removed = 0;
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) continue;
        const QString temp = QFile::decodeName(QByteArray::fromPercentEncoding(line));
        for (const QString& suffix :
             {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (isOwnTemp(temp + suffix, pid) && QFile::remove(temp + suffix)) ++removed;
    }
    QFile::remove(notePath);
    return removed;
}

} // namespace

namespace TempNote {

void keepIn(const QString& appFolder) {
    const QMutexLocker lock(&g_mutex);
    g_folder = appFolder;
}

QString folder() {
    const QMutexLocker lock(&g_mutex);
    return g_folder;
}

void note(const QString& temp) {
    const QMutexLocker lock(&g_mutex);
    if (g_folder.isEmpty()) return;
    const QString folder = notesFolder(g_folder);
    QDir().mkpath(folder);
    QFile file(folder + QString::number(::getpid()));
    // A temporary that cannot be noted is still made; only its removal after a kill is lost.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    file.write(QUrl::toPercentEncoding(QFileInfo(temp).absoluteFilePath()) + '\n');
}

int removeLeftovers(const QString& appFolder) {
    const QDir notes(notesFolder(appFolder));
    int removed = 0;
    for (const QString& name : notes.entryList(QDir::Files | QDir::Hidden)) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        // A program that still runs, another window or this one, may still be writing what it noted.
        if (!isPid || QString::number(pid) != name || pid == ::getpid() || programRuns(pid)) continue;
        removed += removeNoted(notes, pid);
    }
    return removed;
}

int removeLeftoversOf(qint64 pid) {
    const QString appFolder = folder();
    if (appFolder.isEmpty() || pid <= 0 || pid == ::getpid() || programRuns(pid)) return 0;
    return removeNoted(QDir(notesFolder(appFolder)), pid);
}

bool programRuns(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace TempNote
