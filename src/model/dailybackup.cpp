#include "dailybackup.h"

#include "fundfileops.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <set>
#include <sqlite3.h>
#include <thread>

namespace {

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

QString errorOf(sqlite3* db) {
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

// The copies still being written, on the window's thread's books.
std::set<DailyBackup::Job*>& running() {
    static std::set<DailyBackup::Job*> jobs;
    return jobs;
}

} // namespace

namespace DailyBackup {

// The source is held in a read transaction from the start to the end of the copy: a write of
// the program's own connection then waits for the copy, which thus holds the file as it was.
struct Job::Private {
    sqlite3* source = nullptr;
    QString temp;
    QString target;
    QString path;
    QString appFolder;
    bool ok = false;
    QString error;
    std::thread thread;

    bool wal = false; // the file's newest pages may lie in its write-ahead log

    // Runs on the copy's own thread. Under the read lock no writer can change the file, so its
    // bytes are a consistent copy; a file with a write-ahead log goes through SQLite's backup.
    void copy() {
        if (!wal) {
            std::error_code ec;
            std::filesystem::copy_file(QFile::encodeName(path).toStdString(),
                                       QFile::encodeName(temp).toStdString(), ec);
            ok = !ec;
            if (!ok) error = QString::fromStdString(ec.message());
        } else {
            backup();
        }
        finish();
    }

    void backup() {
        sqlite3* out = nullptr;
        ok = sqlite3_open_v2(QFile::encodeName(temp).constData(), &out,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_backup* step = sqlite3_backup_init(out, "main", source, "main");
            ok = step && sqlite3_backup_step(step, -1) == SQLITE_DONE;
            if (step) sqlite3_backup_finish(step);
            ok = ok && sqlite3_errcode(out) == SQLITE_OK;
        }
        if (!ok) error = errorOf(out);
        sqlite3_close(out);
    }

    void finish() {
        // Done only when complete and synced under its own name.
        ok = ok && FundFileOps::replace(temp, target, &error);
        if (!ok) {
            // Nothing half-written stays behind, not even the journal of the copy.
            QFile::remove(temp);
            QFile::remove(temp + QStringLiteral("-journal"));
        }
        sqlite3_exec(source, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(source);
        source = nullptr;
        if (!ok) return;
        const QStringList copies = copiesOf(path, appFolder);
        for (int i = 0; i + Kept < copies.size(); ++i)
            QFile::remove(copies.at(i));
    }
};

Job::Job() : d(std::make_unique<Private>()) {
    running().insert(this);
}

Job::~Job() {
    wait();
}

bool Job::wait(QString* error) {
    if (d->thread.joinable()) d->thread.join();
    running().erase(this);
    if (error && !d->ok) *error = d->error;
    return d->ok;
}

std::unique_ptr<Job> start(const QString& path, const QString& appFolder, const QDate& today, QString* error,
                           std::function<void()> finished) {
    if (error) error->clear();
    const QFileInfo info(path);
    const QString inBackups = QFileInfo(folder(appFolder)).canonicalFilePath();
    if (!inBackups.isEmpty() && info.canonicalFilePath().startsWith(inBackups + QLatin1Char('/')))
        return nullptr;
    const QString dir = folderFor(path, appFolder);
    const QString target = dir + info.completeBaseName() + QLatin1Char(' ') + today.toString(Qt::ISODate) +
                           QStringLiteral(".mdb");
    if (QFileInfo::exists(target)) return nullptr;
    if (!QDir().mkpath(dir)) {
        fail(error, QStringLiteral("cannot make %1").arg(dir));
        return nullptr;
    }
    std::unique_ptr<Job> job(new Job);
    Job::Private& p = *job->d;
    p.temp = FundFileOps::tempPathBeside(target);
    p.target = target;
    p.path = path;
    p.appFolder = appFolder;
    // The read lock is taken here, before anything of the program can write to the file.
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &p.source, SQLITE_OPEN_READONLY,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(p.source, 2000);
        ok = sqlite3_exec(p.source, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
             SQLITE_OK;
        sqlite3_stmt* q = nullptr;
        if (ok && sqlite3_prepare_v2(p.source, "PRAGMA journal_mode", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            p.wal = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "wal") == 0;
        sqlite3_finalize(q);
    }
    if (!ok) {
        fail(error, errorOf(p.source));
        sqlite3_close(p.source);
        p.source = nullptr;
        job->wait();
        return nullptr;
    }
    p.thread = std::thread([&p, finished = std::move(finished)] {
        p.copy();
        if (finished) finished();
    });
    return job;
}

bool waitForRunning() {
    if (running().empty()) return false;
    const std::set<Job*> jobs = running();
    for (Job* job : jobs)
        job->wait();
    return true;
}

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
    const QString stem = QFileInfo(path).completeBaseName() + QLatin1Char(' ');
    const QString suffix = QStringLiteral(".mdb");
    QStringList out;
    // Only "<name> <yyyy-mm-dd>.mdb" is a copy: whatever else lies there, a link too, is the user's.
    // The names end in the date, so their order is the order of the days.
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
        if (!name.startsWith(stem) || !name.endsWith(suffix)) continue;
        const QString day = name.mid(stem.size(), name.size() - stem.size() - suffix.size());
        if (day.size() == 10 && QDate::fromString(day, Qt::ISODate).isValid()) out << dir.filePath(name);
    }
    return out;
}

bool make(const QString& path, const QString& appFolder, const QDate& today, QString* error) {
    QString why;
    const std::unique_ptr<Job> job = start(path, appFolder, today, &why);
    if (job) return job->wait(error);
    if (error) *error = why;
    return why.isEmpty();
}

} // namespace DailyBackup
