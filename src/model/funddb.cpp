#include "funddb.h"

#include "dailybackup.h"
#include "fundcolumns.h"
#include "fundlock.h"
#include "sqlitehandle.h"
#include "sqlscript.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <optional>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

QAtomicInt connectionCounter;

QString nextConnectionName(const char* what) {
    return QStringLiteral("vesk_%1_%2").arg(QLatin1String(what)).arg(connectionCounter.fetchAndAddRelaxed(1));
}

// Every SQLite file starts with these 16 bytes; checking them first keeps SQLite away from other files.
bool hasSqliteHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

QSqlError ownError(const QString& text) {
    return QSqlError(QString(), text, QSqlError::ConnectionError);
}

QString busyOption() {
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(FundDb::LockWaitMs);
}

// The day's copy holds the file while it is written: a write waits for it however long it
// takes; another program is waited for BusyWaitMs, then the step fails as busy.
int waitWhileBusy(void*, int count) {
    if (DailyBackup::waitForRunning()) return 1;
    if (count * 10 >= FundDb::BusyWaitMs) return 0;
    sqlite3_sleep(10);
    return 1;
}

// The device and inode of the file at path; false when there is none.
bool identify(const QString& path, quint64* device, quint64* inode) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    *device = quint64(st.st_dev);
    *inode = quint64(st.st_ino);
    return true;
}

// What tells one state of a file from another: any write or rename in its place changes it.
struct FileStamp {
    QString path;
    quint64 device = 0, inode = 0;
    qint64 size = -1, modified = 0, changed = 0; // modified and changed in nanoseconds
    QByteArray header;                           // SQLite's header, with the count of changes written
    bool operator==(const FileStamp& o) const {
        return path == o.path && device == o.device && inode == o.inode && size == o.size &&
               modified == o.modified && changed == o.changed && header == o.header;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

std::optional<FileStamp> stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return FileStamp{path,
                     quint64(st.st_dev),
                     quint64(st.st_ino),
                     qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
                     file.read(100)};
}

// The file last found sound, as it was then: opening it unchanged needs no second check.
std::optional<FileStamp>& lastSound() {
    static std::optional<FileStamp> stamp;
    return stamp;
}

// What an SQLite error says about the file.
FundDb::Refusal refusalOf(const QSqlError& error) {
    if (FundDb::isBusy(error)) return FundDb::Refusal::Locked;
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return FundDb::Refusal::Damaged;
    default:
        return FundDb::Refusal::CannotOpen;
    }
}

// A crash during a save leaves a hot journal beside the file; SQLite rolls it back at the
// first read of a connection that may write, and only then is the file what it was.
void recoverHotJournal(const QString& path) {
    if (QFileInfo(path + QStringLiteral("-journal")).size() <= 0) return;
    const QString name = nextConnectionName("recover");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(busyOption());
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// Checks an open connection to a file whose header says SQLite.
FundDb::Refusal checkContent(QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    auto one = [&](const QString& sql) -> std::optional<qint64> {
        if (!q.exec(sql) || !q.next()) return std::nullopt;
        const qint64 n = q.value(0).toLongLong();
        q.finish();
        return n;
    };
    // Whatever the file's schema calls, only harmless functions may run.
    q.exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
    const auto tables = one(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                           "(type = 'table' AND upper(name) IN ('FONDDATA', 'PLOTTDATA')) OR "
                                           "(type = 'view' AND upper(name) = 'FR_FONDDATA')"));
    if (!tables) return refusalOf(q.lastError());
    if (*tables != 3) return FundDb::Refusal::NoFundTables;
    // Tables that only carry the names are no fund file: every column the program reads must be there,
    // named as SQLite names columns (letters A to Z in either case).
    const struct {
        const char* table;
        QStringList columns;
    } needed[] = {{"FONDDATA", FundColumns::fondData()}, {"PLOTTDATA", FundColumns::plottData()}};
    for (const auto& n : needed) {
        QStringList names;
        for (QString c : n.columns)
            names << QLatin1Char('\'') + c.replace(QLatin1Char('\''), QStringLiteral("''")) +
                         QLatin1Char('\'');
        const auto found = one(QStringLiteral("SELECT count(*) FROM pragma_table_info('%1') WHERE name "
                                              "COLLATE NOCASE IN (%2)")
                                   .arg(QLatin1String(n.table), names.join(QLatin1Char(','))));
        if (!found) return refusalOf(q.lastError());
        if (*found != n.columns.size()) return FundDb::Refusal::NoFundTables;
    }
    // The program's own triggers belong to the holdings view; any on a table is the file's own.
    const auto triggers = one(QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND upper(tbl_name) <> 'FR_FONDDATA'"));
    if (!triggers) return refusalOf(q.lastError());
    if (*triggers != 0) return FundDb::Refusal::ForeignSql;
    // Every id is a whole number the program can carry (the points' through their index).
    const auto badIds = one(QStringLiteral(
        "SELECT (SELECT count(*) FROM FONDDATA WHERE typeof(KontoId) <> 'integer' OR KontoId < 1 OR "
        "KontoId > 2147483647) + (SELECT count(*) FROM (SELECT (SELECT min(KontoId) FROM PLOTTDATA) AS low, "
        "(SELECT max(KontoId) FROM PLOTTDATA) AS high) WHERE low < -2147483648 OR "
        "typeof(high) NOT IN ('integer', 'null') OR high > 2147483647)"));
    if (!badIds) return refusalOf(q.lastError());
    if (*badIds != 0) return FundDb::Refusal::Damaged;
    // No value of the holdings may be far longer than the program ever writes. (The price
    // points are numbers read by SQLite; scanning all of them would cost every start-up.)
    for (const QString& table : {QStringLiteral("FONDDATA")}) {
        QStringList tests;
        if (!q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
            return refusalOf(q.lastError());
        while (q.next()) {
            QString column = q.value(0).toString();
            column.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            tests
                << QStringLiteral("length(CAST(\"%1\" AS BLOB)) > %2").arg(column).arg(FundDb::LongestValue);
        }
        q.finish();
        if (tests.isEmpty()) return FundDb::Refusal::NoFundTables;
        const auto long_ =
            one(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(table, tests.join(" OR ")));
        if (!long_) return refusalOf(q.lastError());
        if (*long_ != 0) return FundDb::Refusal::Oversized;
    }
    return FundDb::Refusal::None;
}

// The holdings view and its triggers as the program writes them, made for one connection:
// they stand in front of whatever the file holds under the same name.
bool makeOwnView(QSqlDatabase& db, QSqlError* error) {
    QFile schema(QStringLiteral(":/sql/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly)) {
        *error = ownError(QStringLiteral("the program's schema cannot be read"));
        return false;
    }
    QSqlQuery q(db);
    for (QString sql : SqlScript::statements(QString::fromUtf8(schema.readAll()))) {
        // Leading comment lines are no part of the statement.
        while (sql.startsWith(QLatin1String("--")))
            sql = sql.mid(sql.indexOf(QLatin1Char('\n')) + 1).trimmed();
        if (!sql.startsWith(QLatin1String("CREATE VIEW")) && !sql.startsWith(QLatin1String("CREATE TRIGGER")))
            continue;
        sql.replace(0, 6, QStringLiteral("CREATE TEMP"));
        if (!q.exec(sql)) {
            *error = q.lastError();
            return false;
        }
    }
    return true;
}

// SQLite's primary result code of an error, or its text when the error carries no number.
bool saysSqlite(const QSqlError& error, std::initializer_list<int> codes, const char* text) {
    if (!error.isValid()) return false;
    bool numbered = false;
    const int code = error.nativeErrorCode().toInt(&numbered) & 0xff;
    if (numbered) return std::find(codes.begin(), codes.end(), code) != codes.end();
    return error.databaseText().contains(QLatin1String(text));
}

} // namespace

FundDb::FundDb() = default;

FundDb::~FundDb() {
    close();
}

bool FundDb::isFundFile(const QString& path, QString* why) {
    const Refusal refusal = check(path);
    if (why) *why = refusalText(refusal);
    return refusal == Refusal::None;
}

FundDb::Refusal FundDb::check(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return Refusal::Missing;
    if (!info.isFile()) return Refusal::NotAFile;
    if (!QFile(path).open(QIODevice::ReadOnly)) return Refusal::CannotOpen;
    if (!hasSqliteHeader(path)) return Refusal::NotSqlite;
    recoverHotJournal(path);

    const std::optional<FileStamp> before = stampOf(path);
    const QString name = nextConnectionName("check");
    Refusal refusal = Refusal::None;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + busyOption());
        if (db.open()) {
            refusal = checkContent(db);
            db.close();
        } else {
            refusal = refusalOf(db.lastError());
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (refusal == Refusal::None && before && stampOf(path) == before)
        lastSound() = before;
    else
        lastSound().reset();
    return refusal;
}

bool FundDb::isBusy(const QSqlError& error) {
    return saysSqlite(error, {SQLITE_BUSY, SQLITE_LOCKED}, "is locked");
}

bool FundDb::isReadOnlyRefusal(const QSqlError& error) {
    return saysSqlite(error, {SQLITE_READONLY}, "readonly database");
}

bool FundDb::isFull(const QSqlError& error) {
    return saysSqlite(error, {SQLITE_FULL}, "database or disk is full");
}

QString FundDb::busyText() {
    return QStringLiteral("Fondfilen används just nu av ett annat program (till exempel en "
                          "säkerhetskopiering eller synkronisering).");
}

QString FundDb::refusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        return QString();
    case Refusal::Missing:
        return QStringLiteral("Filen finns inte.");
    case Refusal::NotAFile:
        return QStringLiteral("Det är ingen fil.");
    case Refusal::NotSqlite:
    case Refusal::NoFundTables:
        return QStringLiteral("Filen är ingen Fondfil.");
    case Refusal::Locked:
        return QStringLiteral("Filen används av ett annat program. Stäng det och försök igen.");
    case Refusal::CannotOpen:
        return QStringLiteral("Filen kan inte läsas: behörighet saknas, eller sökvägen är för lång.");
    case Refusal::Damaged:
        return QStringLiteral("Filen är skadad.");
    case Refusal::ForeignSql:
        return QStringLiteral("Filen innehåller egna regler (triggers) som programmet inte har skrivit och "
                              "öppnas inte.");
    case Refusal::Oversized:
        return QStringLiteral(
            "Filen innehåller värden som är orimligt stora för en Fondfil och öppnas inte.");
    case Refusal::InUse:
        return QStringLiteral("Filen är redan öppen i ett annat programfönster av Vesk Fonder. Stäng den "
                              "där, eller arbeta vidare i det fönstret.");
    }
    return QString();
}

bool FundDb::open(const QString& path) {
    // The file in use stays held while it is opened again; any other file is taken first.
    std::unique_ptr<FundLock> lock;
    if (!m_lock || !m_lock->holds(path)) {
        lock = std::make_unique<FundLock>();
        if (QFileInfo(path).isFile() && !lock->lock(path)) {
            m_error = ownError(refusalText(Refusal::InUse));
            return false;
        }
    }
    // A file just found sound and unchanged since is not read through a second time.
    QString why;
    if ((!lastSound() || stampOf(path) != lastSound()) && !isFundFile(path, &why)) {
        m_error = ownError(why);
        return false;
    }
    const QString name = nextConnectionName("fund");
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(busyOption());
        opened = db.open();
        if (opened) {
            if (sqlite3* handle = sqliteHandleOf(db)) sqlite3_busy_handler(handle, waitWhileBusy, nullptr);
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
            q.exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
            opened = makeOwnView(db, &m_error);
            if (!opened) db.close();
        } else {
            m_error = db.lastError();
        }
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return false;
    }
    closeConnection();
    if (lock) m_lock = std::move(lock);
    m_connection = name;
    m_path = path;
    identify(path, &m_device, &m_inode);
    m_error = QSqlError();
    return true;
}

void FundDb::close() {
    closeConnection();
    m_lock.reset();
}

void FundDb::closeConnection() {
    if (m_connection.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_path.clear();
}

QString FundDb::goneText() const {
    if (!isOpen()) return QString();
    quint64 device = 0, inode = 0;
    if (!identify(m_path, &device, &inode))
        return QStringLiteral("Fondfilen finns inte längre på ") + m_path +
               QStringLiteral(". Den har flyttats, bytt namn eller raderats medan den var öppen.");
    if (device != m_device || inode != m_inode)
        return QStringLiteral("Fondfilen ") + m_path +
               QStringLiteral(" har bytts ut mot en annan fil medan den var öppen.");
    return QString();
}

bool FundDb::isOpen() const {
    return !m_connection.isEmpty() && QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase FundDb::db() const {
    return m_connection.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(m_connection, false);
}

bool FundDb::isReadOnly() const {
    if (!isOpen()) return false;
    const QFileInfo file(m_path);
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable()) return true;
    sqlite3* sqlite = sqliteHandleOf(db());
    return sqlite && sqlite3_db_readonly(sqlite, "main") == 1;
}

bool FundDb::execute(const QString& sql, const QVariantList& params) {
    if (!isOpen()) {
        m_error = ownError(QStringLiteral("no fund file is open"));
        return false;
    }
    QSqlQuery q(db());
    if (!q.prepare(sql)) {
        m_error = q.lastError();
        return false;
    }
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec()) {
        m_error = q.lastError();
        return false;
    }
    m_error = QSqlError();
    return true;
}
