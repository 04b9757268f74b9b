#include "keptstatements.h"

#include <sqlite3.h>

KeptStatements::~KeptStatements() {
    clear();
}

sqlite3_stmt* KeptStatements::get(sqlite3* h, const char* sql) {
    if (!h) return nullptr;
    if (h != m_h) {
        clear();
        m_h = h;
    }
    const QByteArray key = QByteArray::fromRawData(sql, qsizetype(qstrlen(sql)));
    if (const auto it = m_statements.constFind(key); it != m_statements.cend()) {
        // One still stepping (a use inside a use of it) is left to its first use.
        if (sqlite3_stmt_busy(*it)) return nullptr;
        sqlite3_clear_bindings(*it);
        return *it;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    m_statements.insert(QByteArray(sql), st);
    return st;
}

void KeptStatements::clear() {
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    m_h = nullptr;
}

StatementUse::StatementUse(KeptStatements* kept, sqlite3* h, const char* sql) {
    // Without a kept one (or with one still in use) the statement is made for this use.
    if (kept) m_st = kept->get(h, sql);
    m_kept = m_st != nullptr;
    if (m_kept) return;
    if (h && sqlite3_prepare_v2(h, sql, -1, &m_st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_st);
        m_st = nullptr;
    }
}

StatementUse::~StatementUse() {
    if (m_kept)
        sqlite3_reset(m_st);
    else
        sqlite3_finalize(m_st);
}

qint64 dataVersion(KeptStatements* kept, sqlite3* h) {
    const StatementUse q(kept, h, "PRAGMA data_version");
    return q.ok() && sqlite3_step(q.get()) == SQLITE_ROW ? sqlite3_column_int64(q.get(), 0) : -1;
}
