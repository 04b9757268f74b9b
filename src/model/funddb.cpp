#include "funddb.h"

#include "dailybackup.h"
#include "fundcolumns.h"
#include "fundlock.h"
#include "householdtables.h"
#include "sqlitehandle.h"
#include "sqlscript.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QAtomicInt connectionCounter;

QString nextConnectionName(const char* what) {
    return QStringLiteral("vesk_%1_%2").arg(QLatin1String(what)).arg(connectionCounter.fetchAndAddRelaxed(1));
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
    // A file in write-ahead mode takes its writes in its log first: its own stamp does not show them.
    bool showsEveryWrite() const { return header.size() >= 20 && header[18] == 1 && header[19] == 1; }
};

// The file at path as the kernel tells it, and its first bytes; what keeps a path from being
// read as a file otherwise (Missing, NotAFile, CannotOpen).
FundDb::Refusal stampOf(const QString& path, FileStamp* stamp) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0) return FundDb::Refusal::Missing;
    if (!S_ISREG(st.st_mode)) return FundDb::Refusal::NotAFile;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return FundDb::Refusal::CannotOpen;
    char header[100];
    const ssize_t n = ::fstat(fd, &st) == 0 ? ::pread(fd, header, sizeof header, 0) : -1;
    ::close(fd);
    if (n < 0) return FundDb::Refusal::CannotOpen;
    *stamp = FileStamp{path,
                       quint64(st.st_dev),
                       quint64(st.st_ino),
                       qint64(st.st_size),
                       qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                       qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
                       QByteArray(header, int(n))};
    return FundDb::Refusal::None;
}

// What an SQLite error says about the file.
FundDb::Refusal refusalOf(const QSqlError& error) {
    if (FundDb::isBusy(error)) return FundDb::Refusal::Locked;
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return FundDb::Refusal::Damaged;
    default:
        return FundDb::Refusal::CannotOpen;
    }
}

// What the last error of a connection says about the file.
FundDb::Refusal refusalOf(sqlite3* db) {
    return refusalOf(sqliteError(db));
}

// The program's own schema as a file keeps its texts, and the holdings view with its triggers as
// one script for a connection of its own.
struct OwnSchema {
    QByteArray holdings;         // the holdings' table
    QByteArray view;             // the holdings view
    QList<QByteArray> triggers;  // the view's triggers
    QList<QByteArray> household; // the triggers of the household's tables
    QByteArray tempView;         // the view and its triggers made for one connection
};

const OwnSchema& ownSchema() {
    static const OwnSchema schema = [] {
        OwnSchema s;
        QStringList temp;
        for (const QString& sql : SqlScript::schemaStatements()) {
            if (sql.startsWith(QLatin1String("CREATE TABLE FONDDATA ")))
                s.holdings = sql.toUtf8();
            else if (sql.startsWith(QLatin1String("CREATE VIEW")))
                s.view = sql.toUtf8();
            else if (sql.startsWith(QLatin1String("CREATE TRIGGER")))
                s.triggers << sql.toUtf8();
            if (sql.startsWith(QLatin1String("CREATE VIEW")) ||
                sql.startsWith(QLatin1String("CREATE TRIGGER")))
                temp << QString(sql).replace(0, 6, QStringLiteral("CREATE TEMP"));
        }
        for (const QString& sql : HouseholdTables::ownTriggerTexts())
            s.household << sql.toUtf8();
        s.tempView = temp.join(QStringLiteral(";\n")).toUtf8();
        return s;
    }();
    return schema;
}

// A prepared statement, finalized when it goes; empty when it cannot be prepared.
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

Statement prepare(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &q, nullptr);
    return Statement(q, sqlite3_finalize);
}

// The one number a statement gives; nothing when it fails.
std::optional<qint64> one(sqlite3* db, const QByteArray& sql) {
    const Statement q = prepare(db, sql);
    if (!q || sqlite3_step(q.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(q.get(), 0);
}

bool sameText(const unsigned char* text, const QByteArray& own) {
    return text && qstrcmp(reinterpret_cast<const char*>(text), own.constData()) == 0;
}

// SQLite's names are one in either case of the letters A to Z.
bool sameName(const unsigned char* name, const char* other) {
    return name && sqlite3_stricmp(reinterpret_cast<const char*>(name), other) == 0;
}

// What the check found: why the file is refused, or whether its holdings view is the program's own.
struct Findings {
    FundDb::Refusal refusal = FundDb::Refusal::None;
    bool ownView = false; // the view and every trigger on it are word for word the program's
};

// True when no value of the holdings is far longer than the program ever writes. (The price
// points are numbers read by SQLite; scanning all of them would cost every start-up.)
std::optional<bool> valuesFit(sqlite3* db, const QByteArray& table) {
    // No value is longer than the record that holds it, and SQLite knows the longest record of
    // every page without reading a value.
    if (const Statement q = prepare(db, "SELECT EXISTS (SELECT 1 FROM dbstat('main', 1) WHERE name = ?1 AND "
                                        "mx_payload > " +
                                            QByteArray::number(FundDb::LongestValue) + ")")) {
        sqlite3_bind_text(q.get(), 1, table.constData(), int(table.size()), SQLITE_STATIC);
        if (sqlite3_step(q.get()) != SQLITE_ROW) return std::nullopt;
        if (sqlite3_column_int(q.get(), 0) == 0) return true;
    }
    // A long record, or no such knowledge: every value is measured.
    QStringList tests;
    {
        const Statement q = prepare(db, "SELECT name FROM pragma_table_info('FONDDATA')");
        if (!q) return std::nullopt;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(q.get())) == SQLITE_ROW) {
            QString column =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0)));
            column.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            tests
                << QStringLiteral("length(CAST(\"%1\" AS BLOB)) > %2").arg(column).arg(FundDb::LongestValue);
        }
        if (step != SQLITE_DONE) return std::nullopt;
    }
    if (tests.isEmpty()) return false;
    const auto long_ = one(
        db,
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM FONDDATA WHERE %1)").arg(tests.join(" OR ")).toUtf8());
    if (!long_) return std::nullopt;
    return *long_ == 0;
}

// True when every id is a whole number the program can carry: the holdings' from 1 to 2^31 - 1,
// the points' within 32 bits.
std::optional<bool> idsCarried(sqlite3* db, bool ownHoldings) {
    constexpr qint64 Lowest = -2147483648LL, Highest = 2147483647;
    // The program's own table keeps its ids as row numbers, whose least and greatest SQLite knows.
    if (!ownHoldings) {
        const auto bad =
            one(db, "SELECT EXISTS (SELECT 1 FROM FONDDATA WHERE typeof(KontoId) <> 'integer' OR "
                    "KontoId < 1 OR KontoId > 2147483647)");
        if (!bad) return std::nullopt;
        if (*bad) return false;
    }
    const Statement q =
        prepare(db, "SELECT (SELECT min(KontoId) FROM FONDDATA), (SELECT max(KontoId) FROM "
                    "FONDDATA), (SELECT min(KontoId) FROM PLOTTDATA), (SELECT max(KontoId) FROM "
                    "PLOTTDATA)");
    if (!q || sqlite3_step(q.get()) != SQLITE_ROW) return std::nullopt;
    auto number = [&q](int column) {
        const int type = sqlite3_column_type(q.get(), column);
        return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    };
    auto value = [&q](int column) { return sqlite3_column_double(q.get(), column); };
    // A least point id as text lies above every number; a greatest one must be a whole number.
    const int highType = sqlite3_column_type(q.get(), 3);
    return !(ownHoldings && ((number(0) && value(0) < 1) || (number(1) && value(1) > Highest))) &&
           !(number(2) && value(2) < Lowest) && (highType == SQLITE_INTEGER || highType == SQLITE_NULL) &&
           !(highType == SQLITE_INTEGER && sqlite3_column_int64(q.get(), 3) > Highest);
}

// Judges a file whose header says SQLite, in one read of its schema.
Findings judge(sqlite3* db) {
    const OwnSchema& own = ownSchema();
    Findings f;
    int tables = 0, ownTriggers = 0;
    bool ownHoldings = false, ownViewText = false, otherTriggers = false, foreign = false;
    QByteArray holdingsName;
    {
        const Statement q = prepare(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
        int step = q ? SQLITE_ROW : SQLITE_ERROR;
        while (q && (step = sqlite3_step(q.get())) == SQLITE_ROW) {
            const unsigned char* type = sqlite3_column_text(q.get(), 0);
            const unsigned char* name = sqlite3_column_text(q.get(), 1);
            const unsigned char* table = sqlite3_column_text(q.get(), 2);
            const unsigned char* sql = sqlite3_column_text(q.get(), 3);
            const QByteArrayView kind(type ? reinterpret_cast<const char*>(type) : "");
            if (kind == "table" && sameName(name, "FONDDATA")) {
                ++tables;
                holdingsName = reinterpret_cast<const char*>(name);
                ownHoldings = sameText(sql, own.holdings);
            } else if (kind == "table" && sameName(name, "PLOTTDATA")) {
                ++tables;
            } else if (kind == "view" && sameName(name, "FR_FONDDATA")) {
                ++tables;
                ownViewText = sameText(sql, own.view);
            } else if (kind == "trigger" && sameName(table, "FR_FONDDATA")) {
                // The holdings view's own triggers; any other makes the program use its own view.
                if (std::any_of(own.triggers.begin(), own.triggers.end(),
                                [sql](const QByteArray& t) { return sameText(sql, t); }))
                    ++ownTriggers;
                else
                    otherTriggers = true;
            } else if (kind == "trigger" && table) {
                // The triggers of the household's tables, word for word as the program writes them;
                // any other on a table is the file's own.
                if (std::none_of(own.household.begin(), own.household.end(),
                                 [sql](const QByteArray& t) { return sameText(sql, t); }))
                    foreign = true;
            }
        }
        if (step != SQLITE_DONE) return {refusalOf(db)};
    }
    if (tables != 3) return {FundDb::Refusal::NoFundTables};
    // Tables that only carry the names are no fund file: every column the program reads must be there,
    // named as SQLite names columns (letters A to Z in either case).
    const struct {
        const char* table;
        QStringList columns;
    } needed[] = {{"FONDDATA", FundColumns::fondData()}, {"PLOTTDATA", FundColumns::plottData()}};
    for (const auto& n : needed)
        for (const QString& column : n.columns)
            if (sqlite3_table_column_metadata(db, "main", n.table, column.toUtf8().constData(), nullptr,
                                              nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
                return {FundDb::Refusal::NoFundTables};
    if (foreign) return {FundDb::Refusal::ForeignSql};
    // Every id is a whole number the program can carry (the points' through their index).
    const std::optional<bool> carried = idsCarried(db, ownHoldings);
    if (!carried) return {refusalOf(db)};
    if (!*carried) return {FundDb::Refusal::Damaged};
    const std::optional<bool> fit = valuesFit(db, holdingsName);
    if (!fit) return {refusalOf(db)};
    if (!*fit) return {FundDb::Refusal::Oversized};
    f.ownView = ownViewText && !otherTriggers && ownTriggers == own.triggers.size();
    return f;
}

// Checks the file on an open connection, reading it in one transaction.
Findings checkContent(sqlite3* db) {
    // Whatever the file's schema calls, only harmless functions may run.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 0, nullptr);
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return {refusalOf(db)};
    const Findings f = judge(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return f;
}

// A connection of the program's to a fund file.
QSqlDatabase connectTo(const QString& path, const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(busyOption());
    db.open();
    return db;
}

void dropConnection(const QString& name) {
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A file checked on a connection of its own, which opening it takes over.
struct Checked {
    FileStamp stamp; // the file as it was when the check began
    QString connection;
    bool ownView = false;
};

// Checks the file at path on a new connection that may write it, as the open file's does: a
// crash's hot journal is rolled back at its first read. The connection stays open for a sound file.
FundDb::Refusal checkFile(const QString& path, Checked* checked) {
    if (const FundDb::Refusal r = stampOf(path, &checked->stamp); r != FundDb::Refusal::None) return r;
    if (!checked->stamp.header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return FundDb::Refusal::NotSqlite;
    checked->connection = nextConnectionName("fund");
    Findings f;
    {
        QSqlDatabase db = connectTo(path, checked->connection);
        sqlite3* handle = sqliteHandleOf(db);
        f = handle ? checkContent(handle) : Findings{refusalOf(db.lastError())};
    }
    if (f.refusal != FundDb::Refusal::None) {
        dropConnection(checked->connection);
        checked->connection.clear();
    }
    checked->ownView = f.ownView;
    return f.refusal;
}

// The file last found sound, as it was then, with the connection it was checked on: opening it
// unchanged takes that connection over instead of reading the file through a second time.
std::optional<Checked>& lastSound() {
    static std::optional<Checked> checked;
    return checked;
}

void forgetLastSound() {
    if (lastSound()) dropConnection(lastSound()->connection);
    lastSound().reset();
}

// The connection is kept on the program's own thread only, and let go before the program ends.
bool parks() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return false;
    static const bool cleanedUp = [] {
        qAddPostRoutine(forgetLastSound);
        return true;
    }();
    return cleanedUp;
}

// True when the file at path is the one last found sound, unchanged since.
bool unchangedSinceSound(const QString& path) {
    FileStamp now;
    return lastSound() && stampOf(path, &now) == FundDb::Refusal::None && now == lastSound()->stamp &&
           now.showsEveryWrite();
}

// The connection the file at path was found sound on, when it is unchanged since; the one kept
// goes in any case.
std::optional<Checked> takeLastSound(const QString& path) {
    std::optional<Checked> checked;
    if (unchangedSinceSound(path)) checked.swap(lastSound());
    forgetLastSound();
    return checked;
}

// The holdings view and its triggers as the program writes them, made for one connection:
// they stand in front of whatever the file holds under the same name.
bool makeOwnView(sqlite3* db, QSqlError* error) {
    if (sqlite3_exec(db, ownSchema().tempView.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    *error = sqliteError(db);
    return false;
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
    // Unchanged since it was found sound, the file is as sound as it was.
    if (parks() && unchangedSinceSound(path)) return Refusal::None;
    Checked checked;
    const Refusal refusal = checkFile(path, &checked);
    // The connection the file was found sound on waits for the open that follows.
    if (refusal == Refusal::None && parks()) {
        forgetLastSound();
        lastSound() = std::move(checked);
    } else if (refusal == Refusal::None) {
        dropConnection(checked.connection);
    }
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
    // A file just found sound and unchanged since is opened on the connection it was checked on.
    std::optional<Checked> checked = parks() ? takeLastSound(path) : std::nullopt;
    if (!checked) {
        checked.emplace();
        if (const Refusal refusal = checkFile(path, &*checked); refusal != Refusal::None) {
            m_error = ownError(refusalText(refusal));
            return false;
        }
    }
    const QString name = checked->connection;
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        sqlite3* handle = sqliteHandleOf(db);
        opened = handle != nullptr;
        if (!handle) {
            m_error = db.lastError();
        } else {
            sqlite3_busy_handler(handle, waitWhileBusy, nullptr);
            // A file whose holdings view is not word for word the program's gets the program's.
            opened = checked->ownView || makeOwnView(handle, &m_error);
        }
    }
    if (!opened) {
        dropConnection(name);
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
    dropConnection(m_connection);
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
