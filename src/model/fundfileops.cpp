#include "fundfileops.h"

#include "fundcolumns.h"
#include "funddb.h"
#include "fundfile.h"
#include "householdtables.h"
#include "sqlscript.h"
#include "tempnote.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace {

QAtomicInt tempCounter;

// Room for the start of a name in a temporary name: far below any file system's limit of 255 bytes.
constexpr int TempStemBytes = 40;

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

void removeTemp(const QString& temp) {
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
}

bool syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    // File systems that cannot sync (some network and fuse ones) keep nothing back: not a failure.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

bool run(sqlite3* db, const QString& sql, QString* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    fail(error, QString::fromUtf8(message ? message : sqlite3_errmsg(db)));
    sqlite3_free(message);
    return false;
}

QString layoutQuery(const QString& schema) {
    return QStringLiteral("SELECT type || '|' || name || '|' || tbl_name || '|' || ifnull(sql, '') FROM "
                          "%1.sqlite_master WHERE type IN ('table', 'index') ORDER BY type, name")
        .arg(schema);
}

// The tables and indexes of the template, as sqlite_master holds them.
const QStringList& templateLayout() {
    static const QStringList layout = [] {
        QStringList out;
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
            bool ok = true;
            for (const QString& sql : SqlScript::schemaStatements())
                ok = ok && run(db, sql, nullptr);
            sqlite3_stmt* q = nullptr;
            if (ok && sqlite3_prepare_v2(db, layoutQuery(QStringLiteral("main")).toUtf8().constData(), -1, &q,
                                         nullptr) == SQLITE_OK)
                while (sqlite3_step(q) == SQLITE_ROW)
                    out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            sqlite3_finalize(q);
        }
        sqlite3_close(db);
        return out;
    }();
    return layout;
}

bool hasTemplateLayout(const QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(layoutQuery(QStringLiteral("main")))) return false;
    QStringList layout;
    while (q.next())
        layout << q.value(0).toString();
    // The table of the holdings' price addresses is the program's own and copies as it stands.
    layout.removeIf([](const QString& row) {
        return row ==
               QLatin1String(
                   "table|KURSADRESS|KURSADRESS|CREATE TABLE KURSADRESS (KontoId INTEGER PRIMARY KEY, Adress "
                   "TEXT)");
    });
    // So do the household's tables of money put in and of exact prices.
    layout.removeIf(
        [](const QString& row) { return HouseholdTables::isOwnTable(row.section(QLatin1Char('|'), 2, 2)); });
    return !layout.isEmpty() && layout == templateLayout();
}

bool runBound(sqlite3* db, const char* sql, const QString& value, QString* error) {
    sqlite3_stmt* q = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK;
    const QByteArray text = value.toUtf8();
    ok = ok && sqlite3_bind_text(q, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    ok = ok && sqlite3_step(q) == SQLITE_DONE;
    if (!ok) fail(error, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(q);
    return ok;
}

// True when the schema holds a table of that name.
bool schemaHasTable(sqlite3* db, const QString& schema, const char* table) {
    sqlite3_stmt* q = nullptr;
    bool found = false;
    const QByteArray sql = QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?")
                               .arg(schema)
                               .toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(q, 1, table, -1, SQLITE_STATIC) == SQLITE_OK)
        found = sqlite3_step(q) == SQLITE_ROW;
    sqlite3_finalize(q);
    return found;
}

// The household's tables, with their triggers, made in main where the schema holds them.
bool ownTriggers(sqlite3* db, const QString& schema, QString* error) {
    bool ok = true;
    if (schemaHasTable(db, schema, "INSATTNINGAR"))
        for (const QString& sql : HouseholdTables::amountStatements())
            ok = ok && run(db, sql, error);
    if (schemaHasTable(db, schema, "KURSER"))
        for (const QString& sql : HouseholdTables::priceStatements())
            ok = ok && run(db, sql, error);
    return ok;
}

// A copy of a file of the template's tables: SQLite's own VACUUM INTO, then the view,
// triggers and application id exactly as the template makes them. It reads the file on a
// connection of its own: the window's may be half-way through reading it.
bool vacuumCopy(const QString& source, const QString& temp, QString* error) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(source).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
              SQLITE_OK;
    if (ok) sqlite3_busy_timeout(db, FundDb::LockWaitMs);
    ok = ok && runBound(db, "VACUUM main INTO ?", temp, error);
    if (!ok && db && error && error->isEmpty()) fail(error, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
    if (!ok) return false;
    db = nullptr;
    ok = sqlite3_open_v2(QFile::encodeName(temp).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
         SQLITE_OK;
    if (!ok) fail(error, QString::fromUtf8(sqlite3_errmsg(db)));
    // A copy that fails is thrown away whole, so it needs no journal.
    ok = ok && run(db, QStringLiteral("PRAGMA journal_mode = OFF"), error) &&
         run(db, QStringLiteral("BEGIN"), error);
    QStringList drops;
    sqlite3_stmt* q = nullptr;
    if (ok && sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master WHERE type IN ('view', 'trigger')",
                                 -1, &q, nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW) {
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
            name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            drops << QStringLiteral("DROP %1 IF EXISTS \"%2\"").arg(type.toUpper(), name);
        }
    sqlite3_finalize(q);
    for (const QString& drop : drops)
        ok = ok && run(db, drop, error);
    for (const QString& sql : SqlScript::schemaStatements())
        if (sql.startsWith(QLatin1String("PRAGMA")) || sql.startsWith(QLatin1String("CREATE VIEW")) ||
            sql.startsWith(QLatin1String("CREATE TRIGGER")))
            ok = ok && run(db, sql, error);
    // The household's tables keep their triggers.
    ok = ok && ownTriggers(db, QStringLiteral("main"), error);
    ok = ok && run(db, QStringLiteral("COMMIT"), error);
    sqlite3_close(db);
    return ok;
}

// True when the attached source holds a table of that name.
bool sourceHasTable(sqlite3* db, const char* table) {
    sqlite3_stmt* q = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM vesk_source.sqlite_master WHERE type = 'table' AND name = ?",
                           -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(q, 1, table, -1, SQLITE_STATIC) == SQLITE_OK)
        found = sqlite3_step(q) == SQLITE_ROW;
    sqlite3_finalize(q);
    return found;
}

// Copies both tables of the source row for row into the fresh template at copy, by column
// name, in one transaction, on a connection of its own.
bool copyRows(const QString& source, const QString& copy, QString* error) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    if (!ok) fail(error, QString::fromUtf8(sqlite3_errmsg(db)));
    if (ok) sqlite3_busy_timeout(db, FundDb::LockWaitMs);
    const QString fond = FundColumns::quotedList(FundColumns::fondData());
    const QString plott = FundColumns::quotedList(FundColumns::plottData());
    // A copy that fails is thrown away whole, so it needs no journal.
    ok = ok && run(db, QStringLiteral("PRAGMA journal_mode = OFF"), error) &&
         run(db, QStringLiteral("PRAGMA trusted_schema = OFF"), error) &&
         runBound(db, "ATTACH DATABASE ? AS vesk_source", source, error) &&
         run(db, QStringLiteral("BEGIN"), error) &&
         run(db,
             QStringLiteral(
                 "INSERT INTO main.FONDDATA (%1) SELECT %1 FROM vesk_source.FONDDATA ORDER BY KontoId")
                 .arg(fond),
             error) &&
         run(db,
             QStringLiteral(
                 "INSERT INTO main.PLOTTDATA (%1) SELECT %1 FROM vesk_source.PLOTTDATA ORDER BY rowid")
                 .arg(plott),
             error);
    // The holdings' price addresses, a table of the program's own that older files lack.
    if (ok && sourceHasTable(db, "KURSADRESS"))
        ok = run(db,
                 QStringLiteral("CREATE TABLE IF NOT EXISTS main.KURSADRESS (KontoId INTEGER PRIMARY KEY, "
                                "Adress TEXT)"),
                 error) &&
             run(db,
                 QStringLiteral(
                     "INSERT OR REPLACE INTO main.KURSADRESS (KontoId, Adress) SELECT KontoId, Adress "
                     "FROM vesk_source.KURSADRESS"),
                 error);
    // The money put in and the exact prices, tables of the program's own that older files lack.
    ok = ok && ownTriggers(db, QStringLiteral("vesk_source"), error);
    if (ok && sourceHasTable(db, "INSATTNINGAR"))
        ok = run(
            db,
            QStringLiteral("INSERT INTO main.INSATTNINGAR (KontoId, Datum, Belopp, Andelar) SELECT KontoId, "
                           "Datum, Belopp, Andelar FROM vesk_source.INSATTNINGAR ORDER BY rowid"),
            error);
    if (ok && sourceHasTable(db, "KURSER"))
        ok = run(
            db,
            QStringLiteral("INSERT OR REPLACE INTO main.KURSER (KontoId, XCord, Kurs) SELECT KontoId, XCord, "
                           "Kurs FROM vesk_source.KURSER"),
            error);
    ok = ok && run(db, QStringLiteral("COMMIT"), error);
    sqlite3_close(db);
    return ok;
}

// The desktop's trash folders: the user's own, and those at the top of other file systems.
bool isDesktopTrash(const QString& root) {
    const QFileInfo info(root);
    const QString home = QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                   QStringLiteral("/Trash"))
                             .canonicalFilePath();
    if (!home.isEmpty() && info.canonicalFilePath() == home) return true;
    const QString uid = QString::number(::getuid());
    if (info.fileName() == QStringLiteral(".Trash-") + uid) return true;
    return info.fileName() == uid && QFileInfo(info.absolutePath()).fileName() == QStringLiteral(".Trash");
}

} // namespace

namespace FundFileOps {

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(fsPath(a), fsPath(b), ec);
    return !ec && same;
}

QString writeTarget(const QString& path) {
    const QFileInfo info(path);
    const QString real = info.isSymLink() ? info.canonicalFilePath() : QString();
    return real.isEmpty() ? path : real;
}

QString tempPathBeside(const QString& path) {
    const QFileInfo target(path);
    QString stem = target.fileName();
    while (QFile::encodeName(stem).size() > TempStemBytes)
        stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    QString temp;
    do {
        temp =
            target.absolutePath() +
            QStringLiteral("/.%1.%2.%3.part").arg(stem).arg(getpid()).arg(tempCounter.fetchAndAddRelaxed(1));
    } while (QFileInfo::exists(temp) || QFileInfo::exists(temp + QStringLiteral("-journal")));
    // Noted before it is made, so that a kill at any moment leaves nothing the next start misses.
    TempNote::note(temp);
    return temp;
}

bool isTempName(const QString& name, qint64* pid) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\..*\\.([0-9]{1,10})\\.[0-9]{1,10}\\.part(-journal|-wal|-shm)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return false;
    if (pid) *pid = m.captured(1).toLongLong();
    return true;
}

bool syncFile(const QString& path) {
    return syncPath(path, O_RDONLY);
}

bool syncFolder(const QString& folder) {
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

bool replace(const QString& from, const QString& to, QString* error) {
    if (!syncFile(from)) return fail(error, QStringLiteral("cannot write %1 to the disk").arg(to));
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fail(error, QStringLiteral("cannot write %1").arg(to));
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool copyFile(const QString& from, const QString& toPath, QString* error) {
    const QString to = writeTarget(toPath);
    const QString temp = tempPathBeside(to);
    // Straight into the temporary: nothing of another name is left if the program is killed.
    std::error_code ec;
    std::filesystem::copy_file(fsPath(from), fsPath(temp), ec);
    if (ec) {
        QFile::remove(temp);
        return fail(error, QString::fromStdString(ec.message()));
    }
    // The copy may keep read-only bits of its source; the user's file must stay writable.
    QFile::setPermissions(temp, QFile::permissions(temp) | QFile::WriteOwner | QFile::ReadOwner);
    if (!replace(temp, to, error)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool saveAs(const QSqlDatabase& source, const QString& targetPath, QString* error) {
    const QString target = writeTarget(targetPath);
    if (!source.isOpen()) return fail(error, QStringLiteral("no fund file is open"));
    const QString temp = tempPathBeside(target);
    // A file of the template's own tables is copied by SQLite as it stands; any other is poured
    // into a fresh template row by row.
    const QString path = source.databaseName();
    bool ok = hasTemplateLayout(source)
                  ? vacuumCopy(path, temp, error)
                  : FundFile::createTemplate(temp, error) && copyRows(path, temp, error);
    if (ok) QFile::setPermissions(temp, QFile::permissions(temp) | QFile::WriteOwner | QFile::ReadOwner);
    ok = ok && replace(temp, target, error);
    if (!ok) removeTemp(temp);
    return ok;
}

namespace {

// The trash record's path of the file as the desktop's trash writes it: percent-encoded,
// "/" kept, so that a file manager can put the file back. A record whose path is written so
// already is left as it is.
void encodeTrashRecordPath(const QString& infoPath, const QString& original) {
    QFile info(infoPath);
    if (!info.open(QIODevice::ReadOnly)) return;
    QStringList lines = QString::fromUtf8(info.readAll()).split(u'\n');
    info.close();
    const QString key = QStringLiteral("Path=");
    bool changed = false;
    for (QString& line : lines) {
        if (!line.startsWith(key)) continue;
        const QString written = line.mid(key.size());
        // Written as the plain path (or, in a trash of another disk, its end).
        if (written.isEmpty() || !QFileInfo(original).absoluteFilePath().endsWith(written)) return;
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(written, "/"));
        changed = encoded != written;
        line = key + encoded;
        break;
    }
    if (!changed) return;
    QSaveFile out(infoPath);
    if (out.open(QIODevice::WriteOnly) && out.write(lines.join(u'\n').toUtf8()) >= 0) out.commit();
}

} // namespace

Trashed moveToTrash(const QString& path, QString* error) {
    if (!QFileInfo(path).isFile()) {
        fail(error, QStringLiteral("not a file: %1").arg(path));
        return Trashed::Failed;
    }
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash)) {
        fail(error, QStringLiteral("the trash cannot take %1").arg(path));
        return QFileInfo::exists(path) ? Trashed::Refused : Trashed::Failed;
    }
    const QFileInfo moved(inTrash);
    const QString files = moved.absolutePath();
    const QString root = QFileInfo(files).absolutePath();
    const QString info = root + QStringLiteral("/info/") + moved.fileName() + QStringLiteral(".trashinfo");
    if (QFileInfo(files).fileName() == QStringLiteral("files") && QFileInfo::exists(info) &&
        isDesktopTrash(root)) {
        // The file is in the trash whatever becomes of its record.
        encodeTrashRecordPath(info, path);
        return Trashed::Yes;
    }
    // Moved somewhere that no desktop looks: back where it was.
    if (std::rename(QFile::encodeName(moved.absoluteFilePath()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        fail(error, QStringLiteral("%1 was moved to %2").arg(path, moved.absoluteFilePath()));
        return Trashed::Failed;
    }
    QFile::remove(info);
    QDir().rmdir(root + QStringLiteral("/info"));
    QDir().rmdir(files);
    fail(error, QStringLiteral("the trash cannot take %1").arg(path));
    return Trashed::Refused;
}

bool removeForGood(const QString& path, QString* error) {
    QFile file(path);
    if (!QFileInfo(path).isFile()) return fail(error, QStringLiteral("not a file: %1").arg(path));
    if (file.remove()) return true;
    return fail(error, file.errorString());
}

} // namespace FundFileOps
