/*
 * Reads, replaces and restores a holding's rows in PLOTTDATA with SQLite's own statements, and
 * reads and writes five columns of its FONDDATA row through QSqlQuery. The replacing starts by
 * reading the stored points of the days it spans, then updates, removes or inserts row by row and
 * hands the old points out, so that putBack can restore them. No transaction is opened or ended
 * here: a call that fails half-way leaves its earlier writes for the caller to roll back.
 */
#include "pricepoints.h"

#include "keptstatements.h"
#include "sqlitehandle.h"

#include <QSqlQuery>

namespace PricePoints {

namespace {

QSqlError goneError() {
    return QSqlError(QString(), QStringLiteral("the holding is no longer in the fund file"),
                     QSqlError::StatementError);
}

// One statement of SQLite's own, kept by the caller or prepared for this run, bound again for
// every point.
class Statement {
public:
    Statement(KeptStatements* kept, sqlite3* h, const char* sql) : m_use(kept, h, sql), m_st(m_use.get()) {}
    bool ok() const { return m_st != nullptr; }
    sqlite3_stmt* get() const { return m_st; }
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_st, i, v); }
    void bind(int i, const QByteArray& text) {
        // SQLITE_TRANSIENT has SQLite copy the text at once, since bindId passes a temporary that
        // is gone before the step.
        sqlite3_bind_text(m_st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    /// Binds text that outlives every step of the statement, without a copy of it.
    void bindKept(int i, const QByteArray& text) {
        sqlite3_bind_text(m_st, i, text.constData(), int(text.size()), SQLITE_STATIC);
    }
    /// Runs a statement that gives no rows; false on an error.
    bool run() {
        const int rc = sqlite3_step(m_st);
        // SQLite takes new bindings only on a statement that has been reset, so each run ends with
        // it; the bindings themselves survive.
        sqlite3_reset(m_st);
        return rc == SQLITE_DONE;
    }

private:
    // Must stay declared before m_st, which is initialised from it; its destructor resets or
    // finalizes the statement.
    StatementUse m_use;
    sqlite3_stmt* m_st;
};

// A holding's id as SQLite binds it: a whole number, or the text a file may hold.
void bindId(Statement& st, int i, const QVariant& kontoId) {
    // Text that reads as a whole number is bound as one: "12" goes in as 12, while "A7" goes in as
    // text.
    bool whole = false;
    const qint64 id = kontoId.toLongLong(&whole);
    if (whole)
        st.bind(i, id);
    else
        st.bind(i, kontoId.toString().toUtf8());
}

// The statements that write a holding's points.
class PointWriter {
public:
    PointWriter(KeptStatements* kept, sqlite3* h, const QVariant& kontoId)
        : m_h(h), m_kontoId(kontoId),
          m_insert(kept, h, "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES (?, ?, ?, ?)"),
          m_insertInRow(
              kept, h, "INSERT INTO PLOTTDATA (rowid, FondNr, XCord, YCord, KontoId) VALUES (?, ?, ?, ?, ?)"),
          m_update(kept, h, "UPDATE PLOTTDATA SET FondNr = ?, YCord = ? WHERE rowid = ?"),
          m_remove(kept, h, "DELETE FROM PLOTTDATA WHERE rowid = ?") {
        // All four statements are prepared before the first write, so one that SQLite refuses
        // stops the run with no row touched.
        m_ok = m_insert.ok() && m_insertInRow.ok() && m_update.ok() && m_remove.ok();
        if (!m_ok) m_error = sqliteError(h);
    }

    bool insert(const Point& p) {
        m_insert.bindKept(1, text(p.fondNr));
        m_insert.bind(2, p.day);
        m_insert.bind(3, p.change);
        bindId(m_insert, 4, m_kontoId);
        return done(m_insert.run());
    }
    /// Stores the point again in the row it had; in a new row when another point took that one since.
    bool insertInItsRow(const Point& p) {
        m_insertInRow.bind(1, p.rowid);
        m_insertInRow.bindKept(2, text(p.fondNr));
        m_insertInRow.bind(3, p.day);
        m_insertInRow.bind(4, p.change);
        bindId(m_insertInRow, 5, m_kontoId);
        // Any failure of the first insert, not just a taken rowid, leads to the plain one, and
        // only a failure of that one is kept in m_error.
        return m_insertInRow.run() || insert(p);
    }
    /// The row's point takes the fund number and change of p; its day and holding stay.
    bool update(qint64 rowid, const Point& p) {
        m_update.bindKept(1, text(p.fondNr));
        m_update.bind(2, p.change);
        m_update.bind(3, rowid);
        return done(m_update.run());
    }
    // A rowid that is not in the table deletes nothing and still counts as success.
    bool remove(qint64 rowid) {
        m_remove.bind(1, rowid);
        return done(m_remove.run());
    }

    bool ok() const { return m_ok; }
    QSqlError error() const { return m_error; }

private:
    bool done(bool ran) {
        if (!ran) m_error = sqliteError(m_h);
        return ran;
    }
    // The fund number of a run is one text: made once, bound for every point (the writer keeps it
    // while its statements step).
    const QByteArray& text(const QString& fondNr) {
        // The null test covers a first point with an empty number, which would equal the initial
        // m_fondNr. New bytes may free those a statement still has bound, so every method binds
        // the number again before it steps.
        if (fondNr != m_fondNr || m_fondNrUtf8.isNull()) {
            m_fondNr = fondNr;
            m_fondNrUtf8 = fondNr.toUtf8();
        }
        return m_fondNrUtf8;
    }

    sqlite3* m_h;
    QVariant m_kontoId;
    Statement m_insert, m_insertInRow, m_update, m_remove;
    bool m_ok = false;
    QSqlError m_error;
    QString m_fondNr;
    QByteArray m_fondNrUtf8;
};

} // namespace

// Appends to points without clearing it; both end days are included. The order by day, then rowid,
// is what the walk in replace relies on.
bool readRange(QSqlDatabase db, const QVariant& kontoId, int first, int last, QVector<Point>* points,
               QSqlError* error, KeptStatements* kept) {
    sqlite3* h = sqliteHandleOf(db);
    Statement q(
        kept, h,
        "SELECT FondNr, XCord, YCord, rowid FROM PLOTTDATA WHERE KontoId = ? AND XCord BETWEEN ? AND ? "
        "ORDER BY XCord, rowid");
    if (!q.ok()) {
        if (error) *error = sqliteError(h);
        return false;
    }
    bindId(q, 1, kontoId);
    q.bind(2, first);
    q.bind(3, last);
    // The points of a holding share their fund number: one text for all that have the same.
    QString fondNr;
    QByteArray fondNrBytes;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
        const int size = sqlite3_column_bytes(q.get(), 0);
        // A NULL number becomes a null QString, but its bytes are kept as a non-null "", so
        // isNull() holds only before the first row.
        if (fondNrBytes.isNull() || QByteArrayView(bytes, size) != QByteArrayView(fondNrBytes)) {
            fondNrBytes = QByteArray(bytes ? bytes : "", size);
            fondNr = bytes ? QString::fromUtf8(fondNrBytes) : QString();
        }
        points->append(Point{fondNr, sqlite3_column_int(q.get(), 1), sqlite3_column_int(q.get(), 2),
                             sqlite3_column_int64(q.get(), 3)});
    }
    // Only SQLITE_DONE means the whole range was read; after an error the points appended so far
    // remain.
    if (rc == SQLITE_DONE) return true;
    if (error) *error = sqliteError(h);
    return false;
}

// points must be in ascending order of day, as the first and last give the range. With days 10 and
// 12 against stored days 10, 10 and 11, the first 10 is updated, the second removed, 11 left alone
// and 12 inserted.
bool replace(QSqlDatabase db, const QVariant& kontoId, const QVector<Point>& points, QVector<Point>* replaced,
             QSqlError* error, KeptStatements* kept) {
    if (points.isEmpty()) return true;
    QVector<Point> stored;
    if (!readRange(db, kontoId, points.first().day, points.last().day, &stored, error, kept)) return false;
    PointWriter writer(kept, sqliteHandleOf(db), kontoId);
    auto failed = [&] {
        if (error) *error = writer.error();
        return false;
    };
    if (!writer.ok()) return failed();
    int s = 0;
    for (const Point& p : points) {
        while (s < stored.size() && stored[s].day < p.day)
            ++s;
        bool written = false;
        for (; s < stored.size() && stored[s].day == p.day; ++s) {
            const qint64 rowid = stored[s].rowid;
            // The old point is handed out before its row is written, so after a failure the last
            // one in replaced may still be stored unchanged.
            if (replaced) replaced->append(std::move(stored[s]));
            if (!(written ? writer.remove(rowid) : writer.update(rowid, p))) return failed();
            written = true;
        }
        if (!written && !writer.insert(p)) return failed();
    }
    return true;
}

bool putBack(QSqlDatabase db, const QVariant& kontoId, const QVector<Point>& written,
             const QVector<Point>& replaced, QSqlError* error) {
    PointWriter writer(nullptr, sqliteHandleOf(db), kontoId);
    auto failed = [&] {
        if (error) *error = writer.error();
        return false;
    };
    if (!writer.ok()) return failed();
    // Removing comes first: a row updated in place has the same rowid in both lists, and must be
    // free before its old point returns to it. The points in written need their rowids, which
    // replace does not report.
    for (const Point& p : written)
        if (!writer.remove(p.rowid)) return failed();
    for (const Point& p : replaced)
        if (!writer.insertInItsRow(p)) return failed();
    return true;
}

bool readFigures(QSqlDatabase db, const QVariant& kontoId, QVariantList* figures, QSqlError* error) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT PlottSkala, SenasteDatum, SenasteKurs, Procent, \"KursVärde\" FROM FONDDATA "
                       "WHERE KontoId = ?"));
    q.addBindValue(kontoId);
    if (!q.exec() || !q.next()) {
        // A query that ran but found no row leaves no valid error, so goneError stands in.
        if (error) *error = q.lastError().isValid() ? q.lastError() : goneError();
        return false;
    }
    figures->clear();
    for (int i = 0; i < 5; ++i)
        figures->append(q.value(i));
    return true;
}

bool writeFigures(QSqlDatabase db, const QVariant& kontoId, const QVariantList& figures, QSqlError* error) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("UPDATE FONDDATA SET PlottSkala = ?, SenasteDatum = ?, SenasteKurs = ?, Procent = ?, "
                       "\"KursVärde\" = ? WHERE KontoId = ?"));
    // Takes five values in the order readFigures gives them; the id must follow as the sixth.
    for (const QVariant& v : figures)
        q.addBindValue(v);
    q.addBindValue(kontoId);
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return false;
    }
    // SQLite counts a matched row even when its values stay the same, so 0 means that no row has
    // this id.
    if (q.numRowsAffected() == 1) return true;
    if (error) *error = goneError();
    return false;
}

} // namespace PricePoints
