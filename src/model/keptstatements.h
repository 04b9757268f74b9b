#pragma once

#include <QByteArray>
#include <QHash>

struct sqlite3;
struct sqlite3_stmt;

/// Statements of SQLite's own on one connection, each prepared the first time it is asked for
/// and kept for the next: a typed price runs the same few statements every time. Whoever owns
/// them clears them before the connection closes (a statement kept holds the connection open).
class KeptStatements {
public:
    KeptStatements() = default;
    ~KeptStatements();
    KeptStatements(const KeptStatements&) = delete;
    KeptStatements& operator=(const KeptStatements&) = delete;

    /// The statement of sql on connection h, its bindings cleared; nullptr when SQLite refused it
    /// (why is h's error) or it is still in use. Another connection than before lets go of every
    /// statement kept.
    sqlite3_stmt* get(sqlite3* h, const char* sql);
    /// Lets go of every statement kept.
    void clear();

private:
    sqlite3* m_h = nullptr;
    QHash<QByteArray, sqlite3_stmt*> m_statements;
};

/// The file's version as SQLite counts the commits of other connections to it, asked with a
/// statement kept in kept (or made for the occasion when kept is nullptr); -1 on an error.
qint64 dataVersion(KeptStatements* kept, sqlite3* h);

/// One use of a statement, kept or made for the occasion; reset (or finalized) when the use ends,
/// so that no statement is left reading when the change is committed.
class StatementUse {
public:
    StatementUse(KeptStatements* kept, sqlite3* h, const char* sql);
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    bool ok() const { return m_st != nullptr; }
    sqlite3_stmt* get() const { return m_st; }

private:
    sqlite3_stmt* m_st = nullptr;
    bool m_kept = false;
};
