#include "document/pointstore.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <algorithm>
#include <limits>
#include <malloc.h>
#include <numeric>
// The pre-update hook is built into Debian's SQLite; its declarations ask for this.
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include "model/keptstatements.h"
#include "model/sqlitehandle.h"

namespace {

int clampedInt(sqlite3_int64 v) {
    return int(
        std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A holding's id as the queries "WHERE KontoId = id" find it: a whole number.
bool idOf(sqlite3_stmt* st, int column, int* id) {
    const int type = sqlite3_column_type(st, column);
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, column);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        *id = int(v);
        return true;
    }
    if (type == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(st, column);
        if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) || v != int(v))
            return false;
        *id = int(v);
        return true;
    }
    return false;
}

struct Columns {
    QVector<qint32> days, levels;
};

// Puts the points in day order, those of one day in the order they were read (stored).
PointSeries seriesOf(Columns& c) {
    if (!std::is_sorted(c.days.cbegin(), c.days.cend())) {
        QVector<int> order(c.days.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return c.days[a] < c.days[b]; });
        Columns sorted;
        sorted.days.reserve(order.size());
        sorted.levels.reserve(order.size());
        for (int i : order) {
            sorted.days.append(c.days[i]);
            sorted.levels.append(c.levels[i]);
        }
        c = std::move(sorted);
    }
    return PointSeries::fromPoints(c.days, c.levels);
}

// The stores that follow the writes of one connection, told by SQLite before each row of
// PLOTTDATA changes. One hook a connection, shared by all its stores.
struct Watch {
    int kontoIdColumn = -1;               // -1: not known, every write changes everything
    int dayColumn = -1, levelColumn = -1; // -1: not known, a changed holding is read again
    QVector<PointStore*> stores;
};
QHash<sqlite3*, Watch>& watches() {
    static QHash<sqlite3*, Watch> all;
    return all;
}

bool idOfValue(sqlite3_value* v, int* id) {
    if (!v) return false;
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 n = sqlite3_value_int64(v);
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
        *id = int(n);
        return true;
    }
    if (type == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(v);
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != int(d))
            return false;
        *id = int(d);
        return true;
    }
    return false;
}

// A row's holding, day and level, as the hook sees it before (old) or after (new) the change.
bool pointOf(sqlite3* db, const Watch& w, bool old, int* id, int* day, int* level) {
    sqlite3_value* v[3] = {};
    const int columns[3] = {w.kontoIdColumn, w.dayColumn, w.levelColumn};
    for (int i = 0; i < 3; ++i)
        if ((old ? sqlite3_preupdate_old(db, columns[i], &v[i])
                 : sqlite3_preupdate_new(db, columns[i], &v[i])) != SQLITE_OK)
            return false;
    if (!idOfValue(v[0], id)) return false;
    *day = clampedInt(sqlite3_value_int64(v[1]));
    *level = clampedInt(sqlite3_value_int64(v[2]));
    return true;
}

void rowChanging(void*, sqlite3* db, int op, const char* schema, const char* table, sqlite3_int64,
                 sqlite3_int64) {
    if (qstricmp(schema, "main") != 0 || qstricmp(table, "PLOTTDATA") != 0) return;
    const auto it = watches().constFind(db);
    if (it == watches().cend()) return;
    const bool unknown = it->kontoIdColumn < 0;
    // The point that goes and the one that comes, each where the row has one.
    const bool exact = !unknown && it->dayColumn >= 0 && it->levelColumn >= 0;
    QVector<int> ids;
    QVector<PointStore::RowEdit> edits;
    for (bool before : {true, false}) {
        if ((before && op == SQLITE_INSERT) || (!before && op == SQLITE_DELETE) || unknown) continue;
        int id = 0, day = 0, level = 0;
        if (exact && pointOf(db, *it, before, &id, &day, &level)) {
            edits.append({id, day, level, !before});
            continue;
        }
        sqlite3_value* v = nullptr;
        const int rc = before ? sqlite3_preupdate_old(db, it->kontoIdColumn, &v)
                              : sqlite3_preupdate_new(db, it->kontoIdColumn, &v);
        if (rc == SQLITE_OK && idOfValue(v, &id)) ids.append(id);
    }
    for (PointStore* store : it->stores) {
        store->noteChanged(ids, unknown);
        store->noteEdits(edits);
    }
}

} // namespace

PointSeries PointSeries::fromPoints(const QVector<qint32>& days, const QVector<qint32>& levels, int offset) {
    PointSeries s;
    s.m_offset = offset;
    s.m_size = int(days.size());
    if (s.m_size == 0) return s;
    const auto [lo, hi] = std::minmax_element(days.cbegin(), days.cend());
    const auto [low, high] = std::minmax_element(levels.cbegin(), levels.cend());
    s.m_wide = qint64(*hi) - *lo > std::numeric_limits<quint16>::max() ||
               *low < std::numeric_limits<qint16>::min() || *high > std::numeric_limits<qint16>::max();
    if (s.m_wide) {
        s.m_wideDays = days;
        s.m_wideLevels = levels;
        return s;
    }
    s.m_base = *lo;
    // Made their exact size: they are held as long as the file is open.
    s.m_days = QVector<quint16>(s.m_size);
    s.m_levels = QVector<qint16>(s.m_size);
    for (int i = 0; i < s.m_size; ++i) {
        s.m_days[i] = quint16(days[i] - s.m_base);
        s.m_levels[i] = qint16(levels[i]);
    }
    return s;
}

bool PointSeries::insertAt(int i, int day, int level) {
    if (m_wide) {
        m_wideDays.insert(i, day);
        m_wideLevels.insert(i, level);
        ++m_size;
        return true;
    }
    // A point the compact arrays cannot hold, or the first one, makes the series anew.
    if (m_size == 0 || day < m_base || qint64(day) - m_base > std::numeric_limits<quint16>::max() ||
        level < std::numeric_limits<qint16>::min() || level > std::numeric_limits<qint16>::max())
        return false;
    m_days.insert(i, quint16(day - m_base));
    m_levels.insert(i, qint16(level));
    ++m_size;
    return true;
}

void PointSeries::removeAt(int i) {
    if (m_wide) {
        m_wideDays.remove(i);
        m_wideLevels.remove(i);
    } else {
        m_days.remove(i);
        m_levels.remove(i);
    }
    --m_size;
}

int PointSeries::countBefore(int day) const {
    int lo = 0, hi = m_size;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (dayAt(mid) < day)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int PointSeries::countUpTo(int day) const {
    return day == std::numeric_limits<int>::max() ? m_size : countBefore(day + 1);
}

int PointSeries::firstCorner(int day, int viewMode) const {
    const int mode = viewMode < 1 ? 1 : viewMode;
    const int before = countBefore(day);
    return before > 0 ? (before - 1) / mode * mode : 0;
}

qint64 PointSeries::bytes() const {
    return m_wide ? qint64(m_wideDays.size() + m_wideLevels.size()) * 4
                  : qint64(m_days.size() + m_levels.size()) * 2;
}

QSqlDatabase PointStore::database() const {
    return QSqlDatabase::database(m_connection, false);
}

void PointStore::setDatabase(const QSqlDatabase& db) {
    sqlite3* handle = sqliteHandleOf(db);
    if (db.connectionName() == m_connection && handle == m_handle) return;
    unwatch();
    m_connection = db.connectionName();
    m_handle = handle;
    m_dataVersion = -1;
    clear();
}

PointStore::~PointStore() {
    unwatch();
}

void PointStore::unwatch() {
    if (!m_watching) return;
    m_watching = false;
    m_fileChanges.stop();
    auto* h = static_cast<sqlite3*>(m_handle);
    auto it = watches().find(h);
    if (it == watches().end()) return;
    it->stores.removeAll(this);
    if (!it->stores.isEmpty()) return;
    watches().erase(it);
    // A connection closed meanwhile took its hook along.
    if (sqliteHandleOf(database()) == h) sqlite3_preupdate_hook(h, nullptr, nullptr);
}

void PointStore::noteChanged(const QVector<int>& kontoIds, bool everything) {
    if (everything) m_everythingChanged = true;
    for (int id : kontoIds)
        m_changedIds.insert(id);
}

void PointStore::noteEdits(const QVector<RowEdit>& edits) {
    for (const RowEdit& e : edits) {
        QVector<RowEdit>& of = m_edits[e.kontoId];
        // A holding changed in many rows at once is read again in one pass instead.
        if (of.size() < MaxEditsApplied) of.append(e);
        if (of.size() >= MaxEditsApplied) m_changedIds.insert(e.kontoId);
    }
}

bool PointStore::applyEdits(int kontoId, const QVector<RowEdit>& edits, sqlite3_stmt* range) {
    const auto it = m_series.find(kontoId);
    if (it == m_series.end()) return true; // read as it is when it is asked for
    PointSeries& series = *it;
    // Each point that went is taken out of its day, each new one goes last in its day (the order
    // in which a day's points are stored), in the arrays as they are.
    int first = std::numeric_limits<int>::max(), last = std::numeric_limits<int>::min();
    for (const RowEdit& e : edits) {
        const int from = series.countBefore(e.day);
        int to = series.countUpTo(e.day);
        if (e.added) {
            if (!series.insertAt(to, e.day, e.level)) return false;
        } else {
            while (to > from && series.levelAt(to - 1) != e.level)
                --to;
            if (to == from) return false;
            series.removeAt(to - 1);
        }
        first = std::min(first, e.day);
        last = std::max(last, e.day);
    }
    if (edits.isEmpty()) return true;
    // The stretch of days changed is read back from the file in one pass: what memory holds of it
    // must be what the file holds, point by point (a part of a change undone to a savepoint leaves
    // the file as it was).
    if (!range) return false;
    sqlite3_reset(range);
    sqlite3_bind_int(range, 1, kontoId);
    sqlite3_bind_int(range, 2, first);
    sqlite3_bind_int(range, 3, last);
    int i = series.countBefore(first);
    const int end = series.countUpTo(last);
    int rc;
    while ((rc = sqlite3_step(range)) == SQLITE_ROW)
        if (i >= end || series.dayAt(i) != clampedInt(sqlite3_column_int64(range, 0)) ||
            series.levelAt(i++) != clampedInt(sqlite3_column_int64(range, 1)))
            break;
    const bool same = rc == SQLITE_DONE && i == end;
    sqlite3_reset(range);
    return same;
}

void PointStore::clear() {
    m_edits.clear();
    m_series.clear();
    m_tentative.clear();
    m_pending.clear();
    m_pendingListed = false;
    m_all = false;
}

void PointStore::remove(int kontoId) {
    m_series.insert(kontoId, PointSeries());
}

bool PointStore::fail(const QString& where) {
    sqlite3* h = sqliteHandleOf(database());
    if (!h) {
        m_error = QSqlError(where, QStringLiteral("no fund file is open"), QSqlError::ConnectionError,
                            QStringLiteral("3420"));
        return false;
    }
    m_error = QSqlError(where, QString::fromUtf8(sqlite3_errmsg(h)), QSqlError::StatementError,
                        QString::number(sqlite3_errcode(h)));
    return false;
}

bool PointStore::load() {
    clear();
    sqlite3* h = sqliteHandleOf(database());
    if (!h) return fail(QStringLiteral("load"));
    // What this connection writes from now on is noted, so that nothing read here goes stale.
    if (!ensureTracking()) return false;
    // One pass in stored order, the cheapest read of the table; each holding's points are then
    // put in day order (they mostly are already).
    // Each holding's arrays are made their full size first (a count on the index), so that none
    // grows by doubling.
    QHash<int, Columns> read;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT KontoId, count(*) FROM PLOTTDATA GROUP BY KontoId", -1, &st, nullptr) !=
        SQLITE_OK)
        return fail(QStringLiteral("load"));
    while (sqlite3_step(st) == SQLITE_ROW) {
        int id = 0;
        if (!idOf(st, 0, &id)) continue;
        const int n = int(std::clamp<sqlite3_int64>(sqlite3_column_int64(st, 1), 0, 1 << 24));
        Columns& c = read[id];
        c.days.reserve(n);
        c.levels.reserve(n);
    }
    sqlite3_finalize(st);
    st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT KontoId, XCord, YCord FROM PLOTTDATA", -1, &st, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("load"));
    Columns* current = nullptr;
    int currentId = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        int id = 0;
        if (!idOf(st, 0, &id)) continue;
        if (!current || id != currentId) {
            current = &read[id];
            currentId = id;
        }
        current->days.append(clampedInt(sqlite3_column_int64(st, 1)));
        current->levels.append(clampedInt(sqlite3_column_int64(st, 2)));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        fail(QStringLiteral("load"));
        clear();
        return false;
    }
    m_series.reserve(read.size());
    for (auto it = read.begin(); it != read.end(); it = read.erase(it))
        m_series.insert(it.key(), seriesOf(it.value()));
    // The pages and arrays read on the way are not needed again: the points are here now.
    sqlite3_db_release_memory(h);
    malloc_trim(0);
    m_all = true;
    m_error = QSqlError();
    if (!sqlite3_get_autocommit(h))
        for (auto it = m_series.cbegin(); it != m_series.cend(); ++it)
            m_tentative.insert(it.key());
    return true;
}

bool PointStore::reload(int kontoId) {
    m_series.remove(kontoId);
    sqlite3* h = sqliteHandleOf(database());
    if (!h) return fail(QStringLiteral("reload"));
    // What this connection writes from now on is noted, so that nothing read here goes stale.
    if (!ensureTracking()) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord, rowid",
                           -1, &st, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("reload"));
    sqlite3_bind_int(st, 1, kontoId);
    // Read into arrays kept from one holding to the next, so that reading many leaves no holes.
    m_scratchDays.resize(0);
    m_scratchLevels.resize(0);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        m_scratchDays.append(clampedInt(sqlite3_column_int64(st, 0)));
        m_scratchLevels.append(clampedInt(sqlite3_column_int64(st, 1)));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(QStringLiteral("reload"));
    m_series.insert(kontoId, PointSeries::fromPoints(m_scratchDays, m_scratchLevels));
    if (!sqlite3_get_autocommit(h)) m_tentative.insert(kontoId);
    return true;
}

const PointSeries* PointStore::points(int kontoId) {
    const auto it = m_series.constFind(kontoId);
    if (it != m_series.cend()) return &*it;
    if (m_all) return &m_empty;
    if (!reload(kontoId)) return nullptr;
    return &*m_series.constFind(kontoId);
}

bool PointStore::listPending() {
    if (m_pendingListed) return true;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT KontoId FROM FONDDATA"))) {
        m_error = q.lastError();
        return false;
    }
    while (q.next()) {
        bool ok = false;
        const int id = q.value(0).toInt(&ok);
        if (ok && !m_series.contains(id)) m_pending.append(id);
    }
    m_pendingListed = true;
    return true;
}

bool PointStore::hasPending() const {
    return !m_all && (!m_pendingListed || !m_pending.isEmpty());
}

bool PointStore::loadSome(int budgetMs) {
    return readPending(budgetMs) && hasPending();
}

bool PointStore::loadRest() {
    return readPending(-1);
}

bool PointStore::readPending(int budgetMs) {
    if (!hasPending()) return true;
    if (!sqliteHandleOf(database())) return fail(QStringLiteral("load"));
    if (!listPending()) return false;
    QElapsedTimer timer;
    timer.start();
    while (!m_pending.isEmpty() && (budgetMs < 0 || timer.elapsed() < budgetMs)) {
        const int id = m_pending.takeLast();
        if (!isLoaded(id) && !reload(id)) return false;
    }
    if (m_pending.isEmpty()) {
        // The pages and arrays read on the way are not needed again: the points are here now.
        m_scratchDays = QVector<qint32>();
        m_scratchLevels = QVector<qint32>();
        if (sqlite3* h = sqliteHandleOf(database())) sqlite3_db_release_memory(h);
        malloc_trim(0);
    }
    return true;
}

bool PointStore::readWindow(int kontoId, int fromDay, PointSeries* series) {
    *series = PointSeries();
    sqlite3* h = sqliteHandleOf(database());
    if (!h) return fail(QStringLiteral("window"));
    sqlite3_stmt* before = nullptr;
    sqlite3_stmt* from = nullptr;
    const bool prepared =
        sqlite3_prepare_v2(h,
                           "SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord < ? "
                           "ORDER BY XCord DESC, rowid DESC LIMIT 2",
                           -1, &before, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(h,
                           "SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord >= ? "
                           "ORDER BY XCord, rowid",
                           -1, &from, nullptr) == SQLITE_OK;
    Columns c;
    int earlier = 0;
    int rc = SQLITE_DONE;
    if (prepared) {
        sqlite3_bind_int(before, 1, kontoId);
        sqlite3_bind_int(before, 2, fromDay);
        // A second point before the window only tells that the first one held is not the holding's first.
        int n = 0;
        while ((rc = sqlite3_step(before)) == SQLITE_ROW)
            if (n++ == 0) {
                c.days.append(clampedInt(sqlite3_column_int64(before, 0)));
                c.levels.append(clampedInt(sqlite3_column_int64(before, 1)));
            }
        earlier = n > 1 ? 1 : 0;
        if (rc == SQLITE_DONE) {
            sqlite3_bind_int(from, 1, kontoId);
            sqlite3_bind_int(from, 2, fromDay);
            while ((rc = sqlite3_step(from)) == SQLITE_ROW) {
                c.days.append(clampedInt(sqlite3_column_int64(from, 0)));
                c.levels.append(clampedInt(sqlite3_column_int64(from, 1)));
            }
        }
    }
    sqlite3_finalize(before);
    sqlite3_finalize(from);
    if (!prepared || rc != SQLITE_DONE) return fail(QStringLiteral("window"));
    *series = PointSeries::fromPoints(c.days, c.levels, earlier);
    return true;
}

bool PointStore::ensureTracking() {
    if (m_watching) return true;
    sqlite3* h = sqliteHandleOf(database());
    if (!h || h != m_handle) return fail(QStringLiteral("watch"));
    Watch& watch = watches()[h];
    if (watch.stores.isEmpty()) {
        // Where the holding's id stands in the table's rows.
        watch.kontoIdColumn = watch.dayColumn = watch.levelColumn = -1;
        QSqlQuery q(database());
        if (q.exec(QStringLiteral("PRAGMA main.table_info(PLOTTDATA)")))
            while (q.next()) {
                const QString name = q.value(1).toString();
                if (name.compare(QLatin1String("KontoId"), Qt::CaseInsensitive) == 0)
                    watch.kontoIdColumn = q.value(0).toInt();
                else if (name.compare(QLatin1String("XCord"), Qt::CaseInsensitive) == 0)
                    watch.dayColumn = q.value(0).toInt();
                else if (name.compare(QLatin1String("YCord"), Qt::CaseInsensitive) == 0)
                    watch.levelColumn = q.value(0).toInt();
            }
        sqlite3_preupdate_hook(h, rowChanging, nullptr);
    }
    watch.stores.append(this);
    m_watching = true;
    watchFile(h);
    // What is read from now on is the file as this version holds it: only another connection's
    // write after this makes it stale.
    if (const qint64 version = dataVersion(nullptr, h); version >= 0) m_dataVersion = version;
    return true;
}

void PointStore::watchFile(sqlite3* h) {
    // In write-ahead mode another connection's writes go to the log first: the file itself
    // tells nothing, and the data version is asked each time.
    const char* file = sqlite3_db_filename(h, "main");
    sqlite3_stmt* st = nullptr;
    bool wal = true;
    if (sqlite3_prepare_v2(h, "PRAGMA main.journal_mode", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        wal = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    if (wal || !file || !*file)
        m_fileChanges.stop();
    else
        m_fileChanges.watch(QString::fromUtf8(file));
}

bool PointStore::sync() {
    sqlite3* h = sqliteHandleOf(database());
    if (!h) return fail(QStringLiteral("sync"));
    // A table that cannot be read is an error now, as when the points were read for each redraw;
    // the connection knows its tables without reading the file.
    for (const char* column : {"KontoId", "XCord", "YCord"})
        if (sqlite3_table_column_metadata(h, "main", "PLOTTDATA", column, nullptr, nullptr, nullptr, nullptr,
                                          nullptr) != SQLITE_OK)
            return fail(QStringLiteral("sync"));
    if (!ensureTracking()) return false;

    // Another connection wrote to the file: everything is read again when asked for.
    qint64 version = m_dataVersion;
    if (m_fileChanges.changed()) {
        version = dataVersion(nullptr, h);
        // Another connection may have put the file in write-ahead mode.
        if (version != m_dataVersion) watchFile(h);
    }
    if (version != m_dataVersion || m_everythingChanged) {
        m_dataVersion = version;
        m_everythingChanged = false;
        m_changedIds.clear();
        clear();
        return true;
    }

    QSet<int> changed;
    changed.swap(m_changedIds);
    QHash<int, QVector<RowEdit>> edits;
    edits.swap(m_edits);
    // What was read inside a transaction is read again once it has ended: it may have been rolled back.
    const bool settled = sqlite3_get_autocommit(h);
    if (settled) {
        changed.unite(m_tentative);
        m_tentative.clear();
    }
    // The rows this connection changed are changed in memory too; a holding where that does not give
    // what the file holds, or that changed inside a transaction still open, is read again. One
    // statement reads back the days changed of every holding, in one read of the file: its lock is
    // taken once for them all.
    const bool oneRead =
        settled && edits.size() > 1 && sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* range = nullptr;
    if (settled && !edits.isEmpty() &&
        sqlite3_prepare_v2(h,
                           "SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord BETWEEN ? AND ? "
                           "ORDER BY XCord, rowid",
                           -1, &range, nullptr) != SQLITE_OK) {
        sqlite3_finalize(range);
        range = nullptr;
    }
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        if (!changed.contains(it.key()) && (!settled || !applyEdits(it.key(), it.value(), range)))
            changed.insert(it.key());
    sqlite3_finalize(range);
    if (oneRead && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    // A holding not read yet is read as it is when it is asked for.
    for (int id : std::as_const(changed))
        if (isLoaded(id) && !reload(id)) return false;
    return true;
}

qint64 PointStore::bytes() const {
    qint64 n = 0;
    for (const PointSeries& s : m_series)
        n += s.bytes();
    return n;
}
