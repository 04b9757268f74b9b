#pragma once

#include "document/filechanges.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

/// One holding's price points in the order the curve walks them (day, then the order they
/// were stored in), held compactly: four bytes a point when the days span less than 65,536
/// and every level fits in 16 bits, eight otherwise.
class PointSeries {
public:
    PointSeries() = default;
    /// The series of the points (day, level), already in walking order; offset is the place of
    /// the first of them among the holding's points (0: they are all of its points).
    static PointSeries fromPoints(const QVector<qint32>& days, const QVector<qint32>& levels, int offset = 0);

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    int dayAt(int i) const { return m_wide ? m_wideDays[i] : m_base + m_days[i]; }
    int levelAt(int i) const { return m_wide ? m_wideLevels[i] : m_levels[i]; }
    /// How many points lie before the day: the index of the first point on or after it.
    int countBefore(int day) const;
    /// How many points lie on or before the day.
    int countUpTo(int day) const;
    /// The index of the walk's last corner before the day, where a curve over a window that
    /// begins on that day starts: every viewMode-th point counted from the first. 0 when no
    /// point lies before it.
    int firstCorner(int day, int viewMode) const;
    /// Puts the point (day, level) at index i, where it keeps the walking order; false (and
    /// nothing changed) when the compact arrays cannot hold it, or the series is empty.
    bool insertAt(int i, int day, int level);
    /// Takes out the point at index i.
    void removeAt(int i);
    /// The place of the first point held among the holding's points.
    int offset() const { return m_offset; }
    qint64 bytes() const;

private:
    int m_size = 0;
    int m_offset = 0;
    bool m_wide = false;
    int m_base = 0;
    QVector<quint16> m_days; // days after m_base
    QVector<qint16> m_levels;
    QVector<qint32> m_wideDays;
    QVector<qint32> m_wideLevels;
};

/// The price points of every holding of one fund file, in memory, so that a redraw, a scroll
/// or a printout reads no database. A holding's points are read when first asked for, ahead
/// of that in small steps (loadSome) while the program is idle, or all that are left at once
/// (loadRest, before the welcome gives way to the working window); kept true by whoever changes
/// them: reload(id) after a holding's points changed, remove(id) after it was deleted, clear()
/// or setDatabase() for another file.
///
/// Until every writer says so itself, sync() finds what changed: SQLite tells the store of each
/// row of PLOTTDATA this connection changes (its pre-update hook; the file is not touched, and a
/// few changed points are changed in memory, checked against the file on their days), and
/// its data version tells of another connection's writes, asked of the file only after the kernel
/// saw the file written (or always, where it cannot watch the file).
class PointStore {
public:
    PointStore() = default;
    ~PointStore();
    PointStore(const PointStore&) = delete;
    PointStore& operator=(const PointStore&) = delete;

    /// The fund file read from; another connection than before forgets all that was read.
    void setDatabase(const QSqlDatabase& db);
    QSqlDatabase database() const;

    /// Reads every holding's points now (one pass over PLOTTDATA); false on a database error.
    bool load();
    /// Reads the points of the holdings not read yet, one holding after another, for about
    /// budgetMs milliseconds; true while some are left.
    bool loadSome(int budgetMs);
    /// Reads now the points of every holding not read yet; false on a database error.
    bool loadRest();
    /// Holdings of the file whose points are not read yet.
    bool hasPending() const;
    /// Reads one holding's points again; false on a database error (the holding is then forgotten).
    bool reload(int kontoId);
    /// Forgets one holding's points: its holding was deleted.
    void remove(int kontoId);
    /// Forgets everything: the next question reads again.
    void clear();

    /// Whether the holding's points are in memory (also when it has none).
    bool isLoaded(int kontoId) const { return m_all || m_series.contains(kontoId); }
    /// A holding's points, read first when they are not in memory; empty for a holding without
    /// points, nullptr on a database error (see lastError).
    const PointSeries* points(int kontoId);
    /// Only the points of one holding that a day-by-day window from fromDay shows (the last
    /// one before it and all from it on), read straight from the file: for a first picture of
    /// a holding not read yet. False on a database error.
    bool readWindow(int kontoId, int fromDay, PointSeries* series);
    /// Brings the points up to the file's content: reads again the holdings this connection
    /// changed, and forgets everything after another connection wrote. False on a database error.
    bool sync();

    QSqlError lastError() const { return m_error; }
    /// The memory the arrays hold, in bytes.
    qint64 bytes() const;

    /// Told by the connection before a row of PLOTTDATA changes: the holdings it belongs to, or
    /// that any holding may have changed.
    void noteChanged(const QVector<int>& kontoIds, bool everything);
    /// A point of a row that changes: the one a row had before, or the one it has after.
    struct RowEdit {
        int kontoId = 0, day = 0, level = 0;
        bool added = false;
    };
    /// Told with the points of a row that changes, so that sync() changes them in memory alone.
    void noteEdits(const QVector<RowEdit>& edits);

private:
    bool ensureTracking();
    /// Watches the connection's file for other connections' writes, where that tells of them.
    void watchFile(sqlite3* h);
    void unwatch();
    bool listPending();
    /// Reads pending holdings for about budgetMs (all of them when negative); false on a database error.
    bool readPending(int budgetMs);
    /// Changes a holding's points in memory as the rows did, in place; false when that does not
    /// give the points the file holds from the first day changed to the last (read with range:
    /// holding, first day, last day), or the arrays cannot hold a point (the holding is then to be
    /// read again).
    bool applyEdits(int kontoId, const QVector<RowEdit>& edits, sqlite3_stmt* range);
    /// More rows of one holding changed than this are read again in one pass.
    static constexpr int MaxEditsApplied = 64;
    bool fail(const QString& where);

    QString m_connection;     // by name only, so that closing the file is not held up
    void* m_handle = nullptr; // the connection opened under that name
    bool m_all = false;       // every holding read: one not held has no points
    bool m_watching = false;
    bool m_everythingChanged = false;
    QSet<int> m_changedIds;
    QHash<int, QVector<RowEdit>> m_edits; // rows changed since the last sync, holding by holding
    bool m_pendingListed = false;
    qint64 m_dataVersion = -1;
    FileChanges m_fileChanges; // watched while tracking
    QHash<int, PointSeries> m_series;
    QVector<int> m_pending;
    QVector<qint32> m_scratchDays, m_scratchLevels;
    QSet<int> m_tentative; // read inside an open transaction that may yet be rolled back
    QSqlError m_error;
    PointSeries m_empty;
};
