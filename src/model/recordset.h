#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QVariant>
#include <QVector>

/// Rows of a table, view or query with a current row, read and written by column
/// position. Writes go to the source at once (one statement each), keyed by
/// `keyColumn` ("KontoId" for the holdings, "rowid" for a table's rows).
class Recordset {
public:
    struct Source {
        QString from;          // table or view name
        QString keyColumn;     // identifies a row for edit, update and delete
        QString columns = "*"; // the columns read, in their positions
        QString tail;          // "WHERE KontoId = ? ORDER BY XCord", may be empty
        QVariantList params;   // bound to the ? of tail, in order
    };

    Recordset() = default;
    Recordset(const QSqlDatabase& db, const Source& source);

    /// Re-reads the rows; the current row becomes the first.
    bool requery();
    /// The row with the key is read again when next asked for; the others and the current row stay.
    void forgetRow(const QVariant& key);
    /// The row with the key holds values (by position, as the source gives them) from now on, as
    /// just read from the source: the rows of a forgotten key are filled again without a read.
    void setRow(const QVariant& key, const QVariantList& values);
    bool isOpen() const { return m_open; }
    void close();

    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_pos >= m_rows.size() || m_rows.isEmpty(); }
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = m_rows.size() - 1; }
    void moveNext() {
        if (m_pos < m_rows.size()) ++m_pos;
    }
    void movePrevious() {
        if (m_pos >= 0) --m_pos;
    }
    /// Moves by n rows from the current one; the position stops just past either end.
    void move(int n);
    int recordCount() const { return m_rows.size(); }
    /// 0 for the first row; -1 when there is no current row.
    int absolutePosition() const { return eof() || bof() ? -1 : m_pos; }
    void setAbsolutePosition(int pos) { m_pos = pos; }
    /// Moves to the first row whose column equals value; false (and no current row) when none does.
    bool findFirst(const QString& column, const QVariant& value);

    int fieldCount() const { return m_names.size(); }
    QString fieldName(int pos) const { return m_names.value(pos); }
    int fieldIndex(const QString& name) const;
    /// The current row's value at a position (0 based); invalid without a current row.
    QVariant value(int pos) const;
    QVariant value(const QString& name) const { return value(fieldIndex(name)); }
    QVariant key() const;

    /// Edit the current row, or start a new one; setValue changes the buffer and
    /// update() writes it. A new row is read back with its key after update() and stands
    /// last; the row current before addNew stays current. A view's computed column is never written.
    void edit();
    void addNew();
    bool setValue(int pos, const QVariant& value);
    bool setValue(const QString& name, const QVariant& value) { return setValue(fieldIndex(name), value); }
    bool update();
    void cancelUpdate();
    /// Deletes the current row from the source; the current row is then the next one.
    bool deleteCurrent();

    QSqlError lastError() const { return m_error; }

private:
    bool fail(const QSqlError& error);
    bool fail(int number, const QString& text);
    // A large source is counted on requery; its keys are read on the first visit past the
    // first rows, and its rows a piece at a time as they are visited.
    void ensureKeys() const;
    void ensureLoaded(int pos) const;
    QVariant keyAt(int pos) const;
    bool readRow(const QVariant& key, QVariantList* row) const;
    QString selectList() const;
    bool hasCurrent() const { return !eof() && !bof(); }

    QSqlDatabase m_db;
    Source m_source;
    bool m_open = false;
    QStringList m_names;
    // Each row: key first, then the columns; an empty row is not read yet.
    mutable QVector<QVariantList> m_rows;
    mutable QVector<QVariant> m_keys; // every row's key, once read; empty while not needed
    mutable bool m_keysRead = true;
    bool m_isView = false;
    QStringList m_computed; // a view's computed columns (lower case): never written
    QVector<bool> m_dirty;
    int m_pos = 0;
    enum class Mode { None, Edit, AddNew } m_mode = Mode::None;
    QVariantList m_buffer;
    QSqlError m_error;
};
