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
    Recordset& recordset() const { return fresh(); }
    Recordset* operator->() const { return &fresh(); }

    /// Gives the control a recordset (over db and source) and reads it.
    bool open(const QSqlDatabase& db, const Recordset::Source& source);
    /// Gives the control its recordset without reading it: the rows are read when the
    /// recordset is first asked for.
    void openLater(const QSqlDatabase& db, const Recordset::Source& source);
    /// Re-runs the record source. The rows are read when the recordset is next asked
    /// for, so a refresh nobody reads afterwards costs nothing: take a reference to the
    /// recordset after refreshing, not before.
    bool refresh();
    /// Only the row with the key read again when next asked for: one row changed, none came or went.
    void refreshRow(const QVariant& key);
    /// The row with the key as it was just read from the record source (its columns by position).
    void setRow(const QVariant& key, const QVariantList& values);
    /// Drops the recordset: the control then holds none.
    void clear();

    /// Shows "<number>  i <name>" for the last error of the recordset.
    void reportError() const;
    /// The error text of the message box for an error.
    static QString errorText(const QSqlError& error, const QString& name);

private:
    Recordset& fresh() const;

    QString m_name;
    mutable Recordset m_rs;
    mutable bool m_stale = false;
    QSqlDatabase m_db;
    Recordset::Source m_source;
};
