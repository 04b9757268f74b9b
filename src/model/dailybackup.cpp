#include "dailybackup.h"

#include "fundfileops.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// Copies the database at from page by page into a new file at to, as one consistent snapshot.
bool backup(const QString& from, const QString& to, QString* error) {
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(from).constData(), &source, SQLITE_OPEN_READONLY, nullptr) ==
              SQLITE_OK;
    if (ok)
        ok = sqlite3_open_v2(QFile::encodeName(to).constData(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(source, 2000);
        sqlite3_backup* step = sqlite3_backup_init(copy, "main", source, "main");
        ok = step && sqlite3_backup_step(step, -1) == SQLITE_DONE;
        if (step) sqlite3_backup_finish(step);
        ok = ok && sqlite3_errcode(copy) == SQLITE_OK;
    }
    if (!ok) fail(error, QString::fromUtf8(sqlite3_errmsg(copy ? copy : source)));
    sqlite3_close(copy);
    sqlite3_close(source);
    return ok;
}

} // namespace

namespace DailyBackup {

QString folder(const QString& appFolder) {
    return appFolder + QStringLiteral("Säkerhetskopior/");
}

QString folderFor(const QString& path, const QString& appFolder) {
    const QFileInfo info(path);
    const QString full =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray mark = QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return folder(appFolder) + info.completeBaseName() + QLatin1Char(' ') + QString::fromLatin1(mark) +
           QLatin1Char('/');
}

QStringList copiesOf(const QString& path, const QString& appFolder) {
    const QDir dir(folderFor(path, appFolder));
    QStringList out;
    // The names end in the date, so their order is the order of the days.
    for (const QString& name : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

bool make(const QString& path, const QString& appFolder, const QDate& today, QString* error) {
    const QFileInfo info(path);
    const QString inBackups = QFileInfo(folder(appFolder)).canonicalFilePath();
    if (!inBackups.isEmpty() && info.canonicalFilePath().startsWith(inBackups + QLatin1Char('/')))
        return true;

    const QString dir = folderFor(path, appFolder);
    const QString target = dir + info.completeBaseName() + QLatin1Char(' ') + today.toString(Qt::ISODate) +
                           QStringLiteral(".mdb");
    if (QFileInfo::exists(target)) return true;
    if (!QDir().mkpath(dir)) return fail(error, QStringLiteral("cannot make %1").arg(dir));

    const QString temp = FundFileOps::tempPathBeside(target);
    if (!backup(path, temp, error) || !FundFileOps::replace(temp, target, error)) {
        // Nothing half-written stays behind, not even the journal of the copy.
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        return false;
    }
    const QStringList copies = copiesOf(path, appFolder);
    for (int i = 0; i + Kept < copies.size(); ++i)
        QFile::remove(copies.at(i));
    FundFileOps::removeLeftovers(dir);
    return true;
}

int removeLeftovers(const QString& appFolder, const QString& startPath) {
    int removed = FundFileOps::removeLeftovers(appFolder);
    if (!startPath.isEmpty()) {
        const QString startFolder = QFileInfo(startPath).absolutePath();
        if (!FundFileOps::sameFile(startFolder, appFolder))
            removed += FundFileOps::removeLeftovers(startFolder);
    }
    const QDir backups(folder(appFolder));
    for (const QString& name : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        removed += FundFileOps::removeLeftovers(backups.filePath(name));
    return removed;
}

} // namespace DailyBackup
