/*
 * Holds the rows of one SQL source in memory with a movable current row, and writes edits back as
 * single statements found by key. Requery fills the row cache; past a size limit it only counts
 * the remainder, and reading a value or searching a column then fetches missing rows by key.
 * Position i in the cache, and in the key list once that is filled, means the same row, so code
 * that adds or removes rows has to treat both alike. A write goes through edit or addNew, then
 * setValue, then update, which reads the stored row back into the cache. Errors are kept for
 * lastError, and the failing call returns false.
 */
#include "recordset.h"

#include "errornumbers.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A source up to this size is read whole on requery (the holdings, one holding's points);
// a larger one (all price points) is counted, and read in pieces as it is visited.
constexpr int WholeRows = 8192;
// The most rows fetched by one statement when an unread row is visited: walking forward past the
// first 8192 rows, the visit to position 8192 fetches 8192 to 10239, and the next read comes at
// 10240.
constexpr int PieceRows = 2048;

// Makes an SQL identifier: a quote inside the name is doubled, so a"b becomes "a""b" and cannot
// end the identifier early.
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Goes by the type the variant holds, not by its content: a string of digits is no number here.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Compares as the user means it: 3, 3.0 and "3" are the same number.
bool sameValue(const QVariant& a, const QVariant& b) {
    // Null equals only null, so it never matches 0 or an empty text.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // One side of a number type is enough to compare as numbers: 3 equals "3.0". Two strings are
    // compared as text, so "3" and "3.0" differ. A text that is no number, such as "abc" against
    // 3, falls through to the text comparison.
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB) return x == y;
    }
    return a.toString() == b.toString();
}

// Gives a key the same hash text whether it comes as a whole number or as text: 12 and "12" both
// become "12". ensureLoaded relies on this to match fetched rows to their positions.
QString keyText(const QVariant& key) {
    return isNumber(key) ? QString::number(key.toLongLong()) : key.toString();
}

// The tail without a closing ORDER BY: counting needs no order, and sorting costs.
QString unordered(const QString& tail) {
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit(QStringLiteral("\\bLIMIT\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const int at = int(tail.lastIndexOf(orderBy));
    // The ORDER BY stays when a LIMIT follows it, since cutting there would drop the limit and
    // change the count, and when a ? follows it, since each bound parameter needs its placeholder.
    // " WHERE KontoId = ? ORDER BY XCord" is cut to " WHERE KontoId = ? ".
    if (at < 0 || tail.indexOf(limit, at) >= 0 || tail.indexOf(QLatin1Char('?'), at) >= 0) return tail;
    return tail.left(at);
}

// Copies the first count values of the query's current record. With selectList the key is value 0,
// so a row that has been read is never an empty list.
QVariantList rowOf(const QSqlQuery& q, int count) {
    QVariantList row;
    row.reserve(count);
    for (int i = 0; i < count; ++i)
        row.append(q.value(i));
    return row;
}

} // namespace

Recordset::Recordset(const QSqlDatabase& db, const Source& source) : m_db(db), m_source(source) {
    requery();
}

// Always returns false, so that a caller can store the error and leave in one statement.
bool Recordset::fail(const QSqlError& error) {
    m_error = error;
    return false;
}

// Puts the program's own error number in the native error code, where a database error carries the
// driver's code.
bool Recordset::fail(int number, const QString& text) {
    return fail(QSqlError(QString(), text, QSqlError::UnknownError, QString::number(number)));
}

// The key comes first, even when the columns contain it too. This is why column i stands at index
// i + 1 in every row and in the edit buffer.
QString Recordset::selectList() const {
    const QString columns = m_source.columns.trimmed().isEmpty() ? QStringLiteral("*") : m_source.columns;
    return m_source.keyColumn + QLatin1String(", ") + columns;
}

// Drops the position and any unfinished edit before reading. m_open becomes true again only at the
// end, so a failure at any step leaves the recordset not open.
bool Recordset::requery() {
    m_open = false;
    m_rows.clear();
    m_names.clear();
    m_pos = 0;
    m_mode = Mode::None;
    m_buffer.clear();
    m_dirty.clear();
    if (!m_db.isValid() || !m_db.isOpen())
        return fail(ErrorNumber::NotOpen, QStringLiteral("the fund file is not open"));

    {
        QSqlQuery type(m_db);
        type.prepare(QStringLiteral("SELECT type FROM sqlite_master WHERE upper(name) = upper(?)"));
        type.addBindValue(m_source.from);
        // A name not found in sqlite_master counts as no view. The answer decides which columns
        // update skips and how it finds the key of a new row.
        m_isView = type.exec() && type.next() && type.value(0).toString() == QLatin1String("view");
    }
    m_computed.clear();
    if (m_isView) {
        // A view column without a declared type is an expression, not a column of the table below.
        QSqlQuery info(m_db);
        if (info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(m_source.from)))) {
            while (info.next()) {
                // table_info gives the column name in field 1 and the declared type in field 2.
                // Names are kept in lower case because update looks them up that way.
                if (info.value(2).toString().trimmed().isEmpty())
                    m_computed.append(info.value(1).toString().toLower());
            }
        }
    }

    const QString tail = m_source.tail.isEmpty() ? QString() : QLatin1Char(' ') + m_source.tail;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The source name, key column, columns and tail go into the statement as they stand; only the
    // parameters are bound.
    if (!q.prepare(QStringLiteral("SELECT %1 FROM %2%3").arg(selectList(), m_source.from, tail)))
        return fail(q.lastError());
    for (int i = 0; i < m_source.params.size(); ++i)
        q.bindValue(i, m_source.params.at(i));
    if (!q.exec()) return fail(q.lastError());

    const QSqlRecord record = q.record();
    const int width = record.count();
    // Starts at 1 to leave out the key, so that field positions count from the first requested
    // column.
    for (int i = 1; i < width; ++i)
        m_names.append(record.fieldName(i));

    bool more = false;
    while (q.next()) {
        // Checked before the row is stored: a source of exactly 8192 rows is complete, and only a
        // further row makes it a large one.
        if (m_rows.size() == WholeRows) {
            more = true;
            break;
        }
        m_rows.append(rowOf(q, width));
    }
    // Ends the select, which is still part way through its rows when the loop was left early.
    q.finish();
    m_keys.clear();
    m_keysRead = true;

    if (more) {
        // A large source (all price points): count it now, read the rest when it is visited.
        QSqlQuery count(m_db);
        count.setForwardOnly(true);
        if (!count.prepare(QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM %2%3)")
                               .arg(m_source.keyColumn, m_source.from, unordered(tail))))
            return fail(count.lastError());
        for (int i = 0; i < m_source.params.size(); ++i)
            count.bindValue(i, m_source.params.at(i));
        if (!count.exec() || !count.next()) return fail(count.lastError());
        const int total = count.value(0).toInt();
        count.finish();
        // Rows added here are empty lists, the mark for "not read yet". The larger of the two
        // sizes is taken so that a count below the number of rows already read does not cut those
        // off.
        m_rows.resize(qMax(total, int(m_rows.size())));
        m_keysRead = false;
    }
    m_open = true;
    m_error = QSqlError();
    return true;
}

// Empties the row, which marks it as unread, so that ensureLoaded fetches it again. The key has to
// be in m_keys before that, because for a source read whole it stands only in the row itself.
void Recordset::forgetRow(const QVariant& key) {
    // A row read again is found by its key: the keys of rows read at once are taken from the rows.
    if (m_keys.size() != m_rows.size()) {
        m_keys.resize(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            if (!m_rows.at(i).isEmpty()) m_keys[i] = m_rows.at(i).at(0);
    }
    for (QVariantList& row : m_rows)
        if (!row.isEmpty() && sameValue(row.at(0), key)) row.clear();
}

void Recordset::setRow(const QVariant& key, const QVariantList& values) {
    // Values that do not match the columns in number are ignored, as they would shift the
    // positions.
    if (values.size() != m_names.size()) return;
    auto rowOfKey = [&](const QVariant& rowKey) {
        QVariantList row;
        row.reserve(values.size() + 1);
        row.append(rowKey);
        row.append(values);
        return row;
    };
    // Mostly the current row's, and a key is one row's.
    if (hasCurrent() && !m_rows.at(m_pos).isEmpty() && sameValue(m_rows.at(m_pos).at(0), key)) {
        // Keeps the key as the row already holds it; the key passed in may be of another type,
        // such as "3" for 3.
        m_rows[m_pos] = rowOfKey(m_rows.at(m_pos).at(0));
        return;
    }
    // The keys of rows read at once are taken from the rows, as when a row is forgotten.
    if (m_keys.size() != m_rows.size()) {
        m_keys.resize(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            if (!m_rows.at(i).isEmpty()) m_keys[i] = m_rows.at(i).at(0);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        const QVariant& rowKey = m_rows.at(i).isEmpty() ? m_keys.at(i) : m_rows.at(i).at(0);
        // An invalid key belongs to a row whose key is not known yet. Without this check a null
        // key would match all such rows, since sameValue takes two nulls as equal.
        if (!rowKey.isValid() || !sameValue(rowKey, key)) continue;
        m_rows[i] = rowOfKey(rowKey);
    }
}

// Runs its query at most once after each requery, and only for a large source. The full tail is
// used, with its ORDER BY, because the place of a key in the result is the position of its row.
void Recordset::ensureKeys() const {
    if (m_keysRead) return;
    m_keysRead = true;
    const QString tail = m_source.tail.isEmpty() ? QString() : QLatin1Char(' ') + m_source.tail;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1 FROM %2%3").arg(m_source.keyColumn, m_source.from, tail)))
        return;
    for (int i = 0; i < m_source.params.size(); ++i)
        q.bindValue(i, m_source.params.at(i));
    if (!q.exec()) return;
    m_keys.reserve(m_rows.size());
    while (q.next())
        m_keys.append(q.value(0));
    q.finish();
    // Rows read before keep their place only while the order is the same.
    const int keep = int(qMin(m_keys.size(), m_rows.size()));
    QVector<QVariantList> rows(m_keys.size());
    for (int i = 0; i < keep; ++i) {
        // A row read earlier is kept only if the same key still stands at its position. If a row
        // was inserted in front since, the later ones have moved by one; they fail this test,
        // become unread and are fetched again by key.
        if (!m_rows.at(i).isEmpty() && sameValue(m_rows.at(i).at(0), m_keys.at(i))) rows[i] = m_rows.at(i);
    }
    // The list takes the number of keys just read, which can differ from the earlier count.
    // Callers therefore have to check a position again after ensureKeys.
    m_rows = rows;
}

QVariant Recordset::keyAt(int pos) const {
    if (pos < 0 || pos >= m_rows.size()) return QVariant();
    // A row that has been read carries its own key, so the key query is put off until an unread
    // row is asked for.
    if (!m_rows.at(pos).isEmpty()) return m_rows.at(pos).at(0);
    ensureKeys();
    return m_keys.value(pos);
}

// Makes sure the row at pos can be read, fetching it together with unread rows after it. It is
// const because the rows and keys are a mutable cache, which lets value() stay const.
void Recordset::ensureLoaded(int pos) const {
    if (pos < 0 || pos >= m_rows.size() || !m_rows.at(pos).isEmpty()) return;
    ensureKeys();
    if (pos >= m_rows.size()) return;
    // The keys go in as one JSON array: one short statement whatever the size of the piece.
    QHash<QString, int> wanted;
    QJsonArray keys;
    for (int i = pos; i < m_rows.size() && keys.size() < PieceRows; ++i) {
        if (!m_rows.at(i).isEmpty()) continue;
        const QVariant key = m_keys.value(i);
        // Remembers the position of each key, because the rows of an IN query come in no promised
        // order.
        wanted.insert(keyText(key), i);
        keys.append(QJsonValue::fromVariant(key));
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (SELECT value FROM json_each(?))")
                      .arg(selectList(), m_source.from, m_source.keyColumn))) {
        q.addBindValue(QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact)));
        if (q.exec()) {
            const int width = m_names.size() + 1;
            while (q.next()) {
                const auto it = wanted.constFind(keyText(q.value(0)));
                if (it != wanted.constEnd()) m_rows[it.value()] = rowOf(q, width);
            }
        }
        q.finish();
    }
    // A row gone from the source since it was counted reads as empty values.
    const int width = m_names.size() + 1;
    // Whatever the query did not deliver, also after a failed query, gets its key and invalid
    // values. The row then counts as read, and visiting it does not start the query again.
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        QVariantList& row = m_rows[it.value()];
        if (row.isEmpty()) {
            row.append(m_keys.value(it.value()));
            while (row.size() < width)
                row.append(QVariant());
        }
    }
}

// Leaves *row untouched when the row cannot be read. update depends on this: it passes in the
// buffered values, which then stand in for the stored ones.
bool Recordset::readRow(const QVariant& key, QVariantList* row) const {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(selectList(), m_source.from, m_source.keyColumn)))
        return false;
    q.addBindValue(key);
    if (!q.exec() || !q.next()) return false;
    *row = rowOf(q, m_names.size() + 1);
    q.finish();
    return true;
}

// Keeps the database and the source, so requery can open the recordset again.
void Recordset::close() {
    m_open = false;
    m_rows.clear();
    m_keys.clear();
    m_keysRead = true;
    m_names.clear();
    m_pos = 0;
    m_mode = Mode::None;
    m_buffer.clear();
    m_dirty.clear();
}

void Recordset::move(int n) {
    // Adds in 64 bits so that a large n cannot overflow. With 10 rows and the position at 3,
    // move(-20) stops at -1 (bof) and move(20) at 10 (eof).
    const qint64 to = qint64(m_pos) + n;
    m_pos = int(qBound<qint64>(-1, to, m_rows.size()));
}

// Searches from the first row whatever the current one is, and loads unread rows on its way, so a
// search without a match reads a large source through. Finding nothing leaves the last error as it
// was; only an unknown column sets one.
bool Recordset::findFirst(const QString& column, const QVariant& value) {
    const int field = fieldIndex(column);
    if (field < 0) {
        m_pos = m_rows.size();
        return fail(ErrorNumber::UnknownColumn, QStringLiteral("unknown column: %1").arg(column));
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        ensureLoaded(i);
        if (sameValue(m_rows.at(i).value(field + 1), value)) {
            m_pos = i;
            return true;
        }
    }
    m_pos = m_rows.size();
    return false;
}

// Ignores case, and the first of several equal names wins. The -1 for an unknown name can be
// passed on: value() answers it with an invalid value and setValue() with an error.
int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// Reads the cached row, not the edit buffer: a value given to setValue shows here only after
// update.
QVariant Recordset::value(int pos) const {
    if (!hasCurrent() || pos < 0 || pos >= m_names.size()) return QVariant();
    ensureLoaded(m_pos);
    return m_rows.at(m_pos).value(pos + 1);
}

// Does not load the row itself, so asking for the key of an unread row costs at most the key
// query.
QVariant Recordset::key() const {
    return hasCurrent() ? keyAt(m_pos) : QVariant();
}

void Recordset::edit() {
    m_dirty = QVector<bool>(m_names.size(), false);
    if (!hasCurrent()) {
        // With no mode set, the following setValue and update fail instead of writing to a row
        // left from before.
        m_mode = Mode::None;
        fail(ErrorNumber::NoCurrentRecord, QStringLiteral("no current row"));
        return;
    }
    ensureLoaded(m_pos);
    m_mode = Mode::Edit;
    // A copy of the whole row with its key at index 0, which update uses to find the row in the
    // source.
    m_buffer = m_rows.at(m_pos);
}

void Recordset::addNew() {
    m_mode = Mode::AddNew;
    m_buffer = QVariantList();
    // Runs one past the number of columns, because index 0 is the place of the key.
    for (int i = 0; i <= m_names.size(); ++i)
        m_buffer.append(QVariant());
    m_dirty = QVector<bool>(m_names.size(), false);
}

bool Recordset::setValue(int pos, const QVariant& value) {
    if (m_mode == Mode::None)
        return fail(ErrorNumber::UpdateWithoutEdit, QStringLiteral("update without edit or add new"));
    if (pos < 0 || pos >= m_names.size())
        return fail(ErrorNumber::NoSuchPosition, QStringLiteral("no column at position %1").arg(pos));
    m_buffer[pos + 1] = value;
    // Only marked columns are written, so the others keep their stored value in an edit and get
    // the table's default in a new row.
    m_dirty[pos] = true;
    return true;
}

// Writes the marked columns, then reads the row back so that the cache shows what the source made
// of them. When the statement fails, the mode and buffer stay, and the caller can change a value
// and try again or call cancelUpdate.
bool Recordset::update() {
    if (m_mode == Mode::None)
        return fail(ErrorNumber::UpdateWithoutEdit, QStringLiteral("update without edit or add new"));

    QStringList columns;
    QVariantList values;
    QVariant newKey;
    for (int i = 0; i < m_names.size(); ++i) {
        // A value set on a computed column is passed over without an error.
        if (!m_dirty.at(i) || m_computed.contains(m_names.at(i).toLower())) continue;
        columns.append(quoted(m_names.at(i)));
        values.append(m_buffer.at(i + 1));
        // When the key column itself is written, the row has to be read back under its new key.
        // The old one is still at index 0 of the buffer for the WHERE.
        if (m_names.at(i).compare(m_source.keyColumn, Qt::CaseInsensitive) == 0) newKey = m_buffer.at(i + 1);
    }

    QSqlQuery q(m_db);
    if (m_mode == Mode::Edit) {
        const QVariant oldKey = m_buffer.value(0);
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const QString& c : columns)
                sets.append(c + QLatin1String(" = ?"));
            if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                               .arg(m_source.from, sets.join(QLatin1String(", ")), m_source.keyColumn)))
                return fail(q.lastError());
            for (const QVariant& v : values)
                q.addBindValue(v);
            q.addBindValue(oldKey);
            if (!q.exec()) return fail(q.lastError());
        }
        const QVariant key = newKey.isValid() ? newKey : oldKey;
        QVariantList row = m_buffer;
        row[0] = key;
        readRow(key, &row);
        // The position may have moved since edit(). The cached row is replaced only if it still
        // has the old key; otherwise another row would be overwritten in the cache.
        const int at =
            m_pos >= 0 && m_pos < m_rows.size() && sameValue(m_rows.at(m_pos).value(0), oldKey) ? m_pos : -1;
        if (at >= 0) {
            m_rows[at] = row;
            if (at < m_keys.size()) m_keys[at] = key;
        }
    } else {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        // With no column set, DEFAULT VALUES is needed, since SQLite does not accept an empty
        // column list.
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_source.from)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_source.from, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        if (!q.prepare(sql)) return fail(q.lastError());
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec()) return fail(q.lastError());
        QVariant key = newKey;
        // A key the caller set comes first. Otherwise the insert id is used, which is SQLite's
        // rowid, so the key column of a table has to be rowid or an alias of it.
        if (!key.isValid() && !m_isView) key = q.lastInsertId();
        if (!key.isValid()) {
            // Inserts through a view's trigger leave no row id behind: the counter gives the newest key.
            QSqlQuery last(m_db);
            if (last.exec(QStringLiteral("SELECT max(%1) FROM %2").arg(m_source.keyColumn, m_source.from)) &&
                last.next())
                key = last.value(0);
        }
        QVariantList row = m_buffer;
        row[0] = key;
        readRow(key, &row);
        // Taken before the append, because a position just past the end would afterwards point at
        // the new row.
        const bool hadCurrent = hasCurrent();
        ensureKeys();
        m_rows.append(row);
        if (!m_keys.isEmpty()) m_keys.append(key);
        // Keeps eof as it was: with 5 rows and the position at 5, the new row would take position
        // 5 and become current, so the position goes to 6. A position of -1 is still before the
        // first row and stays.
        if (!hadCurrent && m_pos >= 0) m_pos = m_rows.size();
    }
    m_mode = Mode::None;
    m_buffer.clear();
    m_dirty.clear();
    m_error = QSqlError();
    return true;
}

// Nothing reaches the source before update, so dropping the buffer is all that is needed.
void Recordset::cancelUpdate() {
    m_mode = Mode::None;
    m_buffer.clear();
    m_dirty.clear();
}

bool Recordset::deleteCurrent() {
    if (!hasCurrent()) return fail(ErrorNumber::NoCurrentRecord, QStringLiteral("no current row"));
    QSqlQuery q(m_db);
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_source.from, m_source.keyColumn)))
        return fail(q.lastError());
    q.addBindValue(keyAt(m_pos));
    if (!q.exec()) return fail(q.lastError());
    // The position stays while the rows behind move up, which makes the next row current; after
    // deleting the last row the recordset is at eof.
    m_rows.remove(m_pos);
    // Keeps the keys in step with the rows. The list is shorter, or empty, when the keys have not
    // been needed so far.
    if (m_pos < m_keys.size()) m_keys.remove(m_pos);
    m_mode = Mode::None;
    m_error = QSqlError();
    return true;
}
