/*
 * Answers questions about the holdings and price points of the fund file without writing to it.
 * Most reads go through QtSql; the partial holdingRows and newestPoint use SQLite's own handle for
 * speed, and keep rows or a statement between calls in m_heldRows and m_kept, though the methods
 * are const. Failures go to the error argument where there is one, which a successful read leaves
 * as it was, so the caller should pass in a fresh one.
 */
#include "funddocument.h"

#include "model/fundcolumns.h"
#include "model/fundfile.h"
#include "model/fundfileops.h"
#include "model/keptstatements.h"
#include "model/sqlitehandle.h"

#include <QSqlQuery>

namespace {

// The columns of FONDDATA in their positions, quoted for SQL.
QString fondDataColumns() {
    // Built at the first call and then reused.
    static const QString columns = FundColumns::quotedList(FundColumns::fondData());
    return columns;
}

// Column c of the query lands at position c of the record, so the query must select
// fondDataColumns() and stand on a row.
FundDocument::HoldingRecord recordOf(const QSqlQuery& q) {
    FundDocument::HoldingRecord row(int(FundColumns::fondData().size()));
    for (int c = 0; c < row.size(); ++c)
        row[c] = q.value(c);
    return row;
}

// One whole-number answer of a query with bound values; nothing on an error.
std::optional<qint64> countOf(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
                              QSqlError* error = nullptr) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    // A failed prepare stops the chain before exec. A plain count(*) gives a row even for an empty
    // table, so 0 is a real answer and nullopt means failure.
    ok = ok && q.exec() && q.next();
    if (!ok) {
        if (error) *error = q.lastError();
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

} // namespace

QVector<FundDocument::HoldingRecord> FundDocument::holdingRows(QSqlError* error) const {
    QVector<HoldingRecord> rows;
    QSqlQuery q(m_db.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ") + fondDataColumns() +
                QStringLiteral(" FROM FONDDATA ORDER BY KontoId"))) {
        // The empty list returned here looks like a register without holdings; only the error
        // tells them apart, and the callers in RowBookkeeping check it.
        if (error) *error = q.lastError();
        return rows;
    }
    while (q.next())
        rows.append(recordOf(q));
    return rows;
}

QVector<FundDocument::HoldingRecord> FundDocument::holdingRows(const QVector<int>& columns,
                                                               QSqlError* error) const {
    QVector<HoldingRecord> rows;
    const QStringList all = FundColumns::fondData();
    QStringList names;
    for (int c : columns)
        names << all.value(c);
    const QString sql = QStringLiteral("SELECT ") + FundColumns::quotedList(names) +
                        QStringLiteral(" FROM FONDDATA ORDER BY KontoId");
    // SQLite's own statement: the rows go straight into the record, each value as QtSql gives it.
    sqlite3* h = sqliteHandleOf(m_db.db());
    // The rows read last are the file's still when no connection has written it since: SQLite
    // counts the commits of the others, and the rows this one changed.
    HeldRows& held = m_heldRows;
    // Both counters are taken before the rows are read. If another connection commits in between,
    // the kept version is already old and the next call reads again instead of returning stale
    // rows. Without a handle they are -1, which never matches.
    const qint64 version = h ? dataVersion(nullptr, h) : -1;
    const qint64 ownChanges = h ? sqlite3_total_changes64(h) : -1;
    // The column list must match in order too: rows kept for {1, 2} are not used for {2, 1}.
    if (version >= 0 && held.connection == h && held.dataVersion == version &&
        held.ownChanges == ownChanges && held.columns == columns)
        return held.rows;
    // Dropped before the new read, so a failed read leaves nothing kept. There is room for one
    // result: a call with other columns replaces it.
    held = HeldRows();
    sqlite3_stmt* select = nullptr;
    if (!h || sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &select, nullptr) != SQLITE_OK) {
        if (error) *error = sqliteError(h);
        return rows;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        // The record has its full width whatever was asked for, so the Col positions still work;
        // columns not asked for stay invalid QVariants. Each position in columns must lie within
        // the record.
        HoldingRecord row(int(all.size()));
        for (int i = 0; i < columns.size(); ++i)
            row[columns[i]] = sqliteValue(select, i);
        rows.append(row);
    }
    // The loop ends on the last row or on an error. After an error the rows read so far are thrown
    // away, so that part of the register is never taken for the whole, and the message is fetched
    // before the statement is finalized.
    const bool done = step == SQLITE_DONE;
    if (!done) {
        if (error) *error = sqliteError(h);
        rows.clear();
    }
    sqlite3_finalize(select);
    if (done && version >= 0) held = HeldRows{h, version, ownChanges, columns, rows};
    return rows;
}

std::optional<FundDocument::HoldingRecord> FundDocument::holdingRow(int kontoId, QSqlError* error) const {
    QSqlQuery q(m_db.db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ") + fondDataColumns() +
              QStringLiteral(" FROM FONDDATA WHERE KontoId = ?"));
    q.addBindValue(kontoId);
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return std::nullopt;
    }
    // No such holding also gives nullopt, but without an error.
    if (!q.next()) return std::nullopt;
    return recordOf(q);
}

std::optional<FundDocument::DayChange> FundDocument::newestPoint(int kontoId, QSqlError* error) const {
    sqlite3* h = sqliteHandleOf(m_db.db());
    // The last of the points in the order storedPoints reads them; kept, since a fetch asks it of
    // every holding.
    StatementUse q(
        &m_kept, h,
        "SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord DESC, rowid DESC LIMIT 1");
    if (!q.ok()) {
        if (error) *error = sqliteError(h);
        return std::nullopt;
    }
    sqlite3_bind_int(q.get(), 1, kontoId);
    const int rc = sqlite3_step(q.get());
    // Of two points on the same day the one with the greater rowid wins: rowids 4 and 9 on day 100
    // give the point of rowid 9.
    if (rc == SQLITE_ROW) return DayChange{sqliteValue(q.get(), 0).toInt(), sqliteValue(q.get(), 1).toInt()};
    // SQLITE_DONE means the holding has no points, which is no error.
    if (rc != SQLITE_DONE && error) *error = sqliteError(h);
    return std::nullopt;
}

QVector<FundDocument::DayChange> FundDocument::storedPoints(int kontoId, QSqlError* error) const {
    QVector<DayChange> points;
    QSqlQuery q(m_db.db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord"));
    q.addBindValue(kontoId);
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return points;
    }
    while (q.next())
        points.append(DayChange{q.value(0).toInt(), q.value(1).toInt()});
    return points;
}

// Zero and failure must stay apart: RowBookkeeping::afterSave stores a first point when the count
// is 0 and gives up when there is none.
std::optional<qint64> FundDocument::pointCount(int kontoId, QSqlError* error) const {
    return countOf(m_db.db(), QStringLiteral("SELECT count(*) FROM PLOTTDATA WHERE KontoId = ?"), {kontoId},
                   error);
}

bool FundDocument::saveCopyAs(const QString& path, QString* error) const {
    return FundFileOps::saveAs(m_db.db(), path, error);
}

std::optional<qint64> FundDocument::pricePointCount(QSqlError* error) const {
    // Counted on the (KontoId, XCord) index without reading a row.
    return countOf(m_db.db(), QStringLiteral("SELECT count(*) FROM PLOTTDATA"), {}, error);
}

// Reads one page of price points. A key of three values (KontoId, XCord, rowid) continues after
// that point and makes fromEnd and offset count for nothing; otherwise the page is found by offset
// from either end. From the end the rows come last first: of points 1 to 5, limit 2 and offset 1
// give 4, 3.
bool FundDocument::pricePointRows(const QVariantList& afterKey, bool fromEnd, qint64 limit, qint64 offset,
                                  QVector<QVector<QVariant>>* rows, QSqlError* error) const {
    const QString columns = QStringLiteral("SELECT FondNr, XCord, YCord, KontoId, rowid FROM PLOTTDATA ");
    QSqlQuery q(m_db.db());
    q.setForwardOnly(true);
    bool prepared;
    if (afterKey.size() == 3) {
        // The triple is compared from left to right, so (3, 100, 7) comes after (3, 100, 5). The
        // rowid makes each key unique; without it, points on the same day could be skipped or
        // repeated between pages.
        prepared = q.prepare(columns + QStringLiteral("WHERE (KontoId, XCord, rowid) > (?, ?, ?) "
                                                      "ORDER BY KontoId, XCord, rowid LIMIT ?"));
        for (const QVariant& k : afterKey)
            q.addBindValue(k);
        q.addBindValue(limit);
    } else if (fromEnd) {
        prepared = q.prepare(columns + QStringLiteral("ORDER BY KontoId DESC, XCord DESC, rowid DESC "
                                                      "LIMIT ? OFFSET ?"));
        q.addBindValue(limit);
        q.addBindValue(offset);
    } else {
        prepared = q.prepare(columns + QStringLiteral("ORDER BY KontoId, XCord, rowid LIMIT ? OFFSET ?"));
        q.addBindValue(limit);
        q.addBindValue(offset);
    }
    if (!prepared || !q.exec()) {
        if (error) *error = q.lastError();
        return false;
    }
    // Cleared only once the query has run, so a refused query leaves the caller's rows alone. The
    // limit must fit in an int.
    rows->clear();
    rows->reserve(int(limit));
    while (q.next() && rows->size() < limit) {
        QVector<QVariant> r(5);
        for (int c = 0; c < r.size(); ++c)
            r[c] = q.value(c);
        rows->append(r);
    }
    // next() returns false at the end and on an error alike. After an error here, rows may hold
    // part of the page.
    if (q.lastError().isValid()) {
        if (error) *error = q.lastError();
        return false;
    }
    return true;
}

bool FundDocument::pointDayTaken(int kontoId, int xcord, const QVariant& rowid) const {
    const auto n =
        countOf(m_db.db(),
                QStringLiteral("SELECT count(*) FROM PLOTTDATA WHERE KontoId = ? AND XCord = ? AND "
                               "rowid IS NOT ?"),
                {kontoId, xcord, rowid});
    // A failed count answers as taken. With a null rowid, IS NOT is true for every stored row, so
    // all points of that day count, where <> would match none.
    return !n || *n > 0;
}

bool FundDocument::holdingExists(int kontoId) const {
    const auto n =
        countOf(m_db.db(), QStringLiteral("SELECT count(*) FROM FONDDATA WHERE KontoId = ?"), {kontoId});
    // Here a failed count answers no, the opposite of pointDayTaken.
    return n && *n > 0;
}
