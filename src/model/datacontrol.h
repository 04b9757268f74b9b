#pragma once

#include "recordset.h"

#include <QString>
#include <functional>

/// A named recordset of the window (dtaBasData, dtaPlott, dtaSQL). Its errors are
/// reported as the error number followed by "  i " and its name.
class DataControl {
public:
    explicit DataControl(const QString& name) : m_name(name) {}

    QString name() const { return m_name; }
    Recordset& recordset() { return m_rs; }
    const Recordset& recordset() const { return m_rs; }
    Recordset* operator->() { return &m_rs; }

    /// Gives the control a recordset (over db and source) and reads it.
    bool open(const QSqlDatabase& db, const Recordset::Source& source);
    /// Re-runs the record source.
    bool refresh();
    /// Drops the recordset: the control then holds none.
    void clear();

    /// Shows "<number>  i <name>" for the last error of the recordset.
    void reportError() const;
    /// The error text of the message box for an error.
    static QString errorText(const QSqlError& error, const QString& name);

private:
    QString m_name;
    Recordset m_rs;
    QSqlDatabase m_db;
    Recordset::Source m_source;
};
