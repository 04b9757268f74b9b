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

/// A column of a statement's row as QtSql gives it: a whole number, a double, a text, a blob, or
/// a null text.
inline QVariant sqliteValue(sqlite3_stmt* st, int column) {
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, column)),
                          sqlite3_column_bytes(st, column));
    default: {
        // The text first, then its size, as SQLite asks.
        const auto* text = static_cast<const QChar*>(sqlite3_column_text16(st, column));
        return QString(text, sqlite3_column_bytes16(st, column) / int(sizeof(QChar)));
    }
    }
}

/// Binds a text as UTF-8, a null for a null string.
inline int sqliteBindText(sqlite3_stmt* st, int i, const QString& text) {
    if (text.isNull()) return sqlite3_bind_null(st, i);
    const QByteArray bytes = text.toUtf8();
    return sqlite3_bind_text(st, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}
