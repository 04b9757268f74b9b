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

StatementUse::StatementUse(KeptStatements* kept, sqlite3* h, const char* sql) : m_kept(kept != nullptr) {
    if (kept)
        m_st = kept->get(h, sql);
    else if (h && sqlite3_prepare_v2(h, sql, -1, &m_st, nullptr) != SQLITE_OK) {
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
