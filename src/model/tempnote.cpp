#include "tempnote.h"

#include "fundfileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QSysInfo>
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

// The first line of every note: the machine and the boot it was written in, "#<machine> <boot>".
QByteArray thisRun() {
    return '#' + QSysInfo::machineUniqueId() + ' ' + QSysInfo::bootUniqueId();
}

// A note's lines: its first, and the temporaries it names.
struct Note {
    QByteArray run;
    QStringList temps;
};

bool readNote(const QString& path, Note* note) {
    if (!isOwnFile(path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith('#'))
            note->run = line;
        else if (!line.isEmpty())
            note->temps << QFile::decodeName(QByteArray::fromPercentEncoding(line));
    }
    return true;
}

// True when the program pid that wrote the note may still be writing what it names: it runs on
// this machine since its start, or the note comes from another machine sharing the folder, where
// whether it runs cannot be told.
bool mayStillWrite(qint64 pid, const Note& note) {
    if (!note.run.isEmpty()) {
        const QList<QByteArray> ids = note.run.mid(1).split(' ');
        if (ids.value(0) != QSysInfo::machineUniqueId()) return true;
        // Written before this machine last started: whatever runs under that pid now is another program.
        if (ids.value(1) != QSysInfo::bootUniqueId()) return false;
    }
    return pid == ::getpid() || TempNote::programRuns(pid);
}

// Removes what the note of the ended program pid names, and the note itself.
int removeNoted(const QString& notePath, qint64 pid, const Note& note) {
    int removed = 0;
    for (const QString& temp : note.temps)
        for (const QString& suffix :
             {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (isOwnTemp(temp + suffix, pid) && QFile::remove(temp + suffix)) ++removed;
    QFile::remove(notePath);
    return removed;
}

// Removes what the note of the program pid names, and the note, once that program can no longer be writing.
int removeIfEnded(const QDir& notes, qint64 pid) {
    const QString path = notes.filePath(QString::number(pid));
    Note note;
    if (!readNote(path, &note) || mayStillWrite(pid, note)) return 0;
    return removeNoted(path, pid, note);
}

bool g_noted = false; // this program has begun its note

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
    const QString path = folder + QString::number(::getpid());
    // A note under this pid before this program's first is of an ended program that had it.
    if (!g_noted) {
        Note earlier;
        if (readNote(path, &earlier)) removeNoted(path, ::getpid(), earlier);
    }
    QFile file(path);
    // A temporary that cannot be noted is still made; only its removal after a kill is lost.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    if (!g_noted || file.size() == 0) file.write(thisRun() + '\n');
    g_noted = true;
    file.write(QUrl::toPercentEncoding(QFileInfo(temp).absoluteFilePath()) + '\n');
}

int removeLeftovers(const QString& appFolder) {
    const QDir notes(notesFolder(appFolder));
    int removed = 0;
    for (const QString& name : notes.entryList(QDir::Files | QDir::Hidden)) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        // A program that still runs, another window or this one, may still be writing what it noted.
        if (isPid && QString::number(pid) == name) removed += removeIfEnded(notes, pid);
    }
    return removed;
}

int removeLeftoversOf(qint64 pid) {
    const QString appFolder = folder();
    if (appFolder.isEmpty() || pid <= 0) return 0;
    return removeIfEnded(QDir(notesFolder(appFolder)), pid);
}

bool programRuns(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace TempNote
