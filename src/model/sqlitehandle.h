#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <sqlite3.h>

/// SQLite's own handle of a connection, for the paths where a statement a row is the cost;
/// nullptr when the connection is not open or no SQLite one.
inline sqlite3* sqliteHandleOf(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

/// The connection's last error as QtSql gives it: SQLite's message and its error code.
inline QSqlError sqliteError(sqlite3* h, QSqlError::ErrorType type = QSqlError::StatementError) {
    if (!h) return QSqlError(QString(), QStringLiteral("no SQLite connection"), QSqlError::ConnectionError);
    return QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(h)), type,
                     QString::number(sqlite3_errcode(h)));
}
