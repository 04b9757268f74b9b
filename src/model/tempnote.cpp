#include "tempnote.h"

#include "fundfileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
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

// A file of this user's, not a link, named as a temporary of the program pid.
bool isOwnTemp(const QString& path, qint64 pid) {
    qint64 named = 0;
    if (!FundFileOps::isTempName(QFileInfo(path).fileName(), &named) || named != pid) return false;
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::getuid();
}

} // namespace

namespace TempNote {

void keepIn(const QString& appFolder) {
    const QMutexLocker lock(&g_mutex);
    g_folder = appFolder;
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
    QSet<QString> folders;
    for (const QString& name : notes.entryList(QDir::Files | QDir::Hidden)) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        if (!isPid || pid == ::getpid() || programRuns(pid)) continue;
        QFile file(notes.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        for (const QByteArray& line : lines) {
            if (line.isEmpty()) continue;
            const QString temp = QFile::decodeName(QByteArray::fromPercentEncoding(line));
            for (const QString& suffix :
                 {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
                if (isOwnTemp(temp + suffix, pid) && QFile::remove(temp + suffix)) ++removed;
            folders.insert(QFileInfo(temp).absolutePath());
        }
        QFile::remove(notes.filePath(name));
    }
    // The helpers that program started wrote their own temporaries beside its.
    for (const QString& folder : folders)
        removed += FundFileOps::removeLeftovers(folder);
    return removed;
}

bool programRuns(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace TempNote
