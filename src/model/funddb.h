#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>
#include <memory>

class FundLock;

/// The open fund file: one SQLite connection of its own. Only the program's own SQL runs on
/// it: the holdings view and its triggers are the program's, made for the connection, and a
/// file that carries triggers of its own on the tables is refused.
class FundDb {
public:
    /// Why a file is not taken as a fund file.
    enum class Refusal {
        None,
        Missing,
        NotAFile,
        NotSqlite,
        Locked,       // another program holds the file longer than the wait
        CannotOpen,   // no access, a path too long, a folder that is gone ...
        Damaged,      // SQLite finds the file broken
        NoFundTables, // a database, but not a fund file
        ForeignSql,   // triggers on the tables that the program did not write
        Oversized,    // a value far larger than any the program stores
        InUse,        // another program window has the file open
    };
    /// How long a file locked by another program is waited for when it is opened.
    static constexpr int LockWaitMs = 5000;
    /// How long a read or write of the open file waits for another program that holds it: short,
    /// since the window does not answer meanwhile.
    static constexpr int BusyWaitMs = 1000;
    /// The longest text or blob a fund file may hold in one value.
    static constexpr int LongestValue = 4096;

    FundDb();
    ~FundDb();
    FundDb(const FundDb&) = delete;
    FundDb& operator=(const FundDb&) = delete;

    /// Opens the fund file at path. A file that is no fund file (text, empty,
    /// a database without the fund tables) is refused and left unchanged; the
    /// file open before stays open then. The open file is held by this program
    /// window alone: a file another window holds is refused (Refusal::InUse).
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    QSqlDatabase db() const;
    /// True when the open file cannot be written: the file or its folder is read-only for
    /// this user, or SQLite opened it read-only.
    bool isReadOnly() const;

    /// Why a write to the open file cannot reach the file the user knows, in Swedish: it was
    /// renamed, moved or deleted while open, or another file took its name. Empty while the
    /// file opened is still at its path. A failed write asks this first to name the cause.
    QString goneText() const;

    /// Runs one statement with positional parameters.
    bool execute(const QString& sql, const QVariantList& params = {});
    QSqlError lastError() const { return m_error; }

    /// True when the file holds FONDDATA (its 18 columns), PLOTTDATA (its 4 columns) and
    /// FR_FONDDATA, and nothing that
    /// refuses it; why gets the reason in Swedish otherwise. Reads only, but for a file left
    /// with a hot journal by a crash, which SQLite rolls back first. The connection a file was
    /// found sound on is kept: opening the file unchanged takes it over, and a file unchanged
    /// since it was found sound is not read through again.
    static bool isFundFile(const QString& path, QString* why = nullptr);
    static Refusal check(const QString& path);
    /// True when an error says that another program held the file (SQLite's busy or locked):
    /// the file is in use, not damaged, and the same step may succeed a moment later.
    static bool isBusy(const QSqlError& error);
    /// True when an error says that SQLite may not write the file (opened or held read-only).
    static bool isReadOnlyRefusal(const QSqlError& error);
    /// True when an error says that the disk (or the file's allowed size) is full.
    static bool isFull(const QSqlError& error);
    /// That the open file is in use by another program, as a user reads it.
    static QString busyText();
    /// The reason of a refusal as a user reads it.
    static QString refusalText(Refusal refusal);

private:
    void closeConnection();

    QString m_connection;
    std::unique_ptr<FundLock> m_lock;
    QString m_path;
    quint64 m_device = 0, m_inode = 0; // the file opened, to tell it from another at its path
    QSqlError m_error;
};
