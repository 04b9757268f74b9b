#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVector>

/// One holding's price points in the order the curve walks them (day, then the order they
/// were stored in), held compactly: four bytes a point when the days span less than 65,536
/// and every level fits in 16 bits, eight otherwise.
class PointSeries {
public:
    PointSeries() = default;
    /// The series of the points (day, level), already in walking order.
    static PointSeries fromPoints(const QVector<qint32>& days, const QVector<qint32>& levels);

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
    qint64 bytes() const;

private:
    int m_size = 0;
    bool m_wide = false;
    int m_base = 0;
    QVector<quint16> m_days; // days after m_base
    QVector<qint16> m_levels;
    QVector<qint32> m_wideDays;
    QVector<qint32> m_wideLevels;
};

/// The price points of every holding of one fund file, in memory, so that a redraw, a scroll
/// or a printout reads no database. Loaded once, at the first question after the database was
/// set; kept true by whoever changes the points: reload(id) after a holding's points changed,
/// remove(id) after it was deleted, clear() or setDatabase() for another file.
///
/// Until every writer says so itself, sync() finds what changed: this connection's writes to
/// PLOTTDATA are noted by the connection's own temporary triggers (the file is not touched),
/// another connection's by SQLite's data version.
class PointStore {
public:
    PointStore() = default;
    PointStore(const PointStore&) = delete;
    PointStore& operator=(const PointStore&) = delete;

    /// The fund file read from; another connection than before forgets all that was read.
    void setDatabase(const QSqlDatabase& db);
    QSqlDatabase database() const;

    /// Reads every holding's points now (one pass over PLOTTDATA); false on a database error.
    bool load();
    /// Reads one holding's points again; false on a database error (the holding is then forgotten).
    bool reload(int kontoId);
    /// Forgets one holding's points (its holding was deleted).
    void remove(int kontoId);
    /// Forgets everything: the next question loads again.
    void clear();

    /// A holding's points, loaded first when nothing is loaded; empty for a holding without
    /// points, and on a database error (see lastError).
    const PointSeries& points(int kontoId);
    /// Brings the points up to the file's content: reloads the holdings this connection changed
    /// and everything after another connection wrote. False on a database error.
    bool sync();

    bool isLoaded() const { return m_loaded; }
    QSqlError lastError() const { return m_error; }
    /// The memory the arrays hold, in bytes.
    qint64 bytes() const;

private:
    bool ensureTracking();
    bool readChanged(QVector<int>* ids);
    bool fail(const QString& where);

    QString m_connection;     // by name only, so that closing the file is not held up
    void* m_handle = nullptr; // the connection opened under that name
    bool m_loaded = false;
    bool m_tracking = false;
    qint64 m_dataVersion = -1;
    QHash<int, PointSeries> m_series;
    QSet<int> m_tentative; // read inside an open transaction that may yet be rolled back
    QSqlError m_error;
    PointSeries m_empty;
};
