/*
 * Swaps a holding's stored points over a span of days and can swap them back. Both directions read
 * the whole span, sort its points into those on the import's days and those between them, then
 * delete the span and insert the new set. The undo first checks that figures and points still
 * equal what the import left, and does all its work in one transaction, which any failure or
 * mismatch rolls back.
 */
#include "importundo.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// A binary search, so `sorted` must be in day order. With days 10, 20 and 30, day 20 is found,
// while day 25 lands on 30 and gives false.
bool hasDay(const QVector<ImportUndo::Point>& sorted, int day) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), day,
                                     [](const ImportUndo::Point& p, int d) { return p.day < d; });
    return at != sorted.end() && at->day == day;
}

// Deletes the holding's points from first to last and writes `points` in their place.
bool rewriteRange(QSqlDatabase db, const QVariant& kontoId, int first, int last,
                  const QVector<ImportUndo::Point>& points, QSqlError* error) {
    // BETWEEN takes in both ends and every day between them, so whatever `points` leaves out is
    // gone afterwards; callers pass the points to keep along with the new ones.
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM PLOTTDATA WHERE KontoId = ? AND XCord BETWEEN ? AND ?"));
    remove.addBindValue(kontoId);
    remove.addBindValue(first);
    remove.addBindValue(last);
    if (!remove.exec()) {
        if (error) *error = remove.lastError();
        return false;
    }
    // One statement, prepared once and bound again for every point.
    QSqlQuery insert(db);
    if (!insert.prepare(
            QStringLiteral("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES (?, ?, ?, ?)"))) {
        if (error) *error = insert.lastError();
        return false;
    }
    // The holding is the same for every row and stays bound; the loop binds only the first three
    // places again.
    insert.bindValue(3, kontoId);
    for (const ImportUndo::Point& p : points) {
        insert.bindValue(0, p.fondNr);
        insert.bindValue(1, p.day);
        insert.bindValue(2, p.change);
        if (!insert.exec()) {
            if (error) *error = insert.lastError();
            return false;
        }
    }
    return true;
}

} // namespace

// An empty result with ok true means no points in the span; with ok false the query failed.
// Callers must tell these apart before they rewrite the span.
QVector<ImportUndo::Point> ImportUndo::readRange(QSqlDatabase db, const QVariant& kontoId, int first,
                                                 int last, bool* ok, QSqlError* error) {
    QVector<Point> points;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT FondNr, XCord, YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord BETWEEN ? AND ? "
        "ORDER BY XCord, rowid"));
    q.addBindValue(kontoId);
    q.addBindValue(first);
    q.addBindValue(last);
    const bool done = q.exec();
    if (!done && error) *error = q.lastError();
    while (done && q.next())
        points.append(Point{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()});
    if (ok) *ok = done;
    return points;
}

bool ImportUndo::readFigures(QSqlDatabase db, const QVariant& kontoId, QVariantList* figures,
                             QSqlError* error) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT PlottSkala, SenasteDatum, SenasteKurs, Procent, \"KursVärde\" FROM FONDDATA "
                       "WHERE KontoId = ?"));
    q.addBindValue(kontoId);
    if (!q.exec() || !q.next()) {
        // A query that ran but found no row leaves no valid error, so one is made here and the
        // caller gets a reason either way.
        if (error)
            *error = q.lastError().isValid() ? q.lastError()
                                             : QSqlError(QString(), QStringLiteral("the holding is gone"),
                                                         QSqlError::StatementError);
        return false;
    }
    // Cleared only once a row is there, so a failed read leaves the caller's list as it was. The
    // order of the five columns is the one undo binds again.
    figures->clear();
    for (int i = 0; i < 5; ++i)
        figures->append(q.value(i));
    return true;
}

// Opens no transaction of its own: the delete and the inserts are separate statements, so the
// caller needs one to get the old points back when an insert fails.
bool ImportUndo::replacePoints(QSqlDatabase db, const QVariant& kontoId, const QVector<Point>& points,
                               QVector<Point>* replaced, QSqlError* error) {
    if (points.isEmpty()) return true;
    const int first = points.first().day, last = points.last().day;
    bool ok = false;
    const QVector<Point> stored = readRange(db, kontoId, first, last, &ok, error);
    if (!ok) return false;
    QVector<Point> write;
    write.reserve(points.size() + stored.size());
    write = points;
    for (const Point& p : stored) {
        // With new points on days 10 and 12 and stored ones on 10, 11 and 12, those of 10 and 12
        // go to `replaced` and that of 11 is written back.
        if (hasDay(points, p.day)) {
            if (replaced) replaced->append(p);
        } else {
            write.append(p);
        }
    }
    return rewriteRange(db, kontoId, first, last, write, error);
}

ImportUndo::Result ImportUndo::undo(QSqlDatabase db, QSqlError* error) const {
    if (isEmpty()) return Result::Changed;
    if (!db.transaction()) {
        if (error) *error = db.lastError();
        return Result::Failed;
    }
    // Every early way out goes through here, so no transaction stays open. A mismatch without a
    // database error leaves `error` untouched.
    auto end = [&](Result result, const QSqlError& e = QSqlError()) {
        if (error && e.isValid()) *error = e;
        db.rollback();
        return result;
    };
    QSqlError e;
    QVariantList now;
    if (!readFigures(db, kontoId, &now, &e)) return end(Result::Changed, e);
    // Compared before any write: figures changed since the import would otherwise be overwritten
    // with the older ones.
    if (now != after) return end(Result::Changed);
    QVector<Point> write;
    if (!days.isEmpty()) {
        const int first = days.first().day, last = days.last().day;
        bool ok = false;
        const QVector<Point> stored = readRange(db, kontoId, first, last, &ok, &e);
        if (!ok) return end(Result::Failed, e);
        // Every day of the import must still hold the one point it stored.
        QVector<Point> onDays;
        for (const Point& p : stored) {
            if (hasDay(days, p.day))
                onDays.append(p);
            else
                write.append(p);
        }
        // Both lists are in day order, so they compare point by point; a second point on an import
        // day also makes them differ.
        if (onDays != days) return end(Result::Changed);
        // For an import on days 10 and 12 that replaced only a point on 10, day 11 is kept, the
        // old 10 returns and 12 ends up empty.
        write += replaced;
        if (!rewriteRange(db, kontoId, first, last, write, &e)) return end(Result::Failed, e);
    }
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("UPDATE FONDDATA SET PlottSkala = ?, SenasteDatum = ?, SenasteKurs = ?, Procent = ?, "
                       "\"KursVärde\" = ? WHERE KontoId = ?"));
    for (const QVariant& v : before)
        q.addBindValue(v);
    q.addBindValue(kontoId);
    if (!q.exec()) return end(Result::Failed, q.lastError());
    if (!db.commit()) return end(Result::Failed, db.lastError());
    return Result::Done;
}
