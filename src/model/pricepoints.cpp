#include "pricepoints.h"

#include <QSqlQuery>

namespace PricePoints {

namespace {

QSqlError goneError() {
    return QSqlError(QString(), QStringLiteral("the holding is no longer in the fund file"),
                     QSqlError::StatementError);
}

// The statements that write a holding's points, each prepared once and bound again for every point.
class PointWriter {
public:
    PointWriter(QSqlDatabase db, const QVariant& kontoId)
        : m_kontoId(kontoId), m_insert(db), m_insertInRow(db), m_update(db), m_remove(db) {
        m_ok =
            m_insert.prepare(QStringLiteral(
                "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES (?, ?, ?, ?)")) &&
            m_insertInRow.prepare(QStringLiteral(
                "INSERT INTO PLOTTDATA (rowid, FondNr, XCord, YCord, KontoId) VALUES (?, ?, ?, ?, ?)")) &&
            m_update.prepare(QStringLiteral("UPDATE PLOTTDATA SET FondNr = ?, YCord = ? WHERE rowid = ?")) &&
            m_remove.prepare(QStringLiteral("DELETE FROM PLOTTDATA WHERE rowid = ?"));
        if (!m_ok) m_error = firstError();
    }

    bool insert(const Point& p) {
        m_insert.bindValue(0, p.fondNr);
        m_insert.bindValue(1, p.day);
        m_insert.bindValue(2, p.change);
        m_insert.bindValue(3, m_kontoId);
        return run(m_insert);
    }
    /// Stores the point again in the row it had; in a new row when another point took that one since.
    bool insertInItsRow(const Point& p) {
        m_insertInRow.bindValue(0, p.rowid);
        m_insertInRow.bindValue(1, p.fondNr);
        m_insertInRow.bindValue(2, p.day);
        m_insertInRow.bindValue(3, p.change);
        m_insertInRow.bindValue(4, m_kontoId);
        return m_insertInRow.exec() || insert(p);
    }
    /// The row's point takes the fund number and change of p; its day and holding stay.
    bool update(qint64 rowid, const Point& p) {
        m_update.bindValue(0, p.fondNr);
        m_update.bindValue(1, p.change);
        m_update.bindValue(2, rowid);
        return run(m_update);
    }
    bool remove(qint64 rowid) {
        m_remove.bindValue(0, rowid);
        return run(m_remove);
    }

    bool ok() const { return m_ok; }
    QSqlError error() const { return m_error; }

private:
    bool run(QSqlQuery& q) {
        if (q.exec()) return true;
        m_error = q.lastError();
        return false;
    }
    QSqlError firstError() const {
        for (const QSqlQuery* q : {&m_insert, &m_insertInRow, &m_update, &m_remove})
            if (q->lastError().isValid()) return q->lastError();
        return QSqlError();
    }

    QVariant m_kontoId;
    QSqlQuery m_insert, m_insertInRow, m_update, m_remove;
    bool m_ok = false;
    QSqlError m_error;
};

} // namespace

bool readRange(QSqlDatabase db, const QVariant& kontoId, int first, int last, QVector<Point>* points,
               QSqlError* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT FondNr, XCord, YCord, rowid FROM PLOTTDATA WHERE KontoId = ? AND XCord BETWEEN ? AND ? "
        "ORDER BY XCord, rowid"));
    q.addBindValue(kontoId);
    q.addBindValue(first);
    q.addBindValue(last);
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return false;
    }
    while (q.next())
        points->append(
            Point{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toLongLong()});
    return true;
}

bool replace(QSqlDatabase db, const QVariant& kontoId, const QVector<Point>& points, QVector<Point>* replaced,
             QSqlError* error) {
    if (points.isEmpty()) return true;
    QVector<Point> stored;
    if (!readRange(db, kontoId, points.first().day, points.last().day, &stored, error)) return false;
    PointWriter writer(db, kontoId);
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
            if (replaced) replaced->append(stored[s]);
            if (!(written ? writer.remove(stored[s].rowid) : writer.update(stored[s].rowid, p)))
                return failed();
            written = true;
        }
        if (!written && !writer.insert(p)) return failed();
    }
    return true;
}

bool putBack(QSqlDatabase db, const QVariant& kontoId, const QVector<Point>& written,
             const QVector<Point>& replaced, QSqlError* error) {
    PointWriter writer(db, kontoId);
    auto failed = [&] {
        if (error) *error = writer.error();
        return false;
    };
    if (!writer.ok()) return failed();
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
    for (const QVariant& v : figures)
        q.addBindValue(v);
    q.addBindValue(kontoId);
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return false;
    }
    if (q.numRowsAffected() == 1) return true;
    if (error) *error = goneError();
    return false;
}

} // namespace PricePoints
