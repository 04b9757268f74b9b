#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

class KeptStatements;

/// A holding's price points as rows of PLOTTDATA, read and written a run at a time: each
/// statement prepared once (or kept by the caller from run to run) and bound again for every
/// point, inside the caller's transaction.
namespace PricePoints {

/// A stored or new point: its fund number, day and whole per cent since the start price, and
/// the row it is stored in (not part of what the point says).
struct Point {
    QString fondNr;
    int day = 0;
    int change = 0;
    qint64 rowid = 0;
    bool operator==(const Point& o) const { return day == o.day && change == o.change && fondNr == o.fondNr; }
};

/// The holding's points from day first to day last, in day order (those of one day in the order
/// they were stored), each with its row; false (and why in error) on a database error.
bool readRange(QSqlDatabase db, const QVariant& kontoId, int first, int last, QVector<Point>* points,
               QSqlError* error = nullptr, KeptStatements* kept = nullptr);

/// Writes points (in day order) on their days: a day's first stored point takes the new one in
/// its own row, further points of that day go, a day without a point gets a new row; every other
/// point stays as it is. `replaced` gets the points that went, with their rows.
bool replace(QSqlDatabase db, const QVariant& kontoId, const QVector<Point>& points, QVector<Point>* replaced,
             QSqlError* error, KeptStatements* kept = nullptr);
/// Takes the rows of `written` away and stores `replaced` again in the rows they had (in a new
/// row when another point took one since).
bool putBack(QSqlDatabase db, const QVariant& kontoId, const QVector<Point>& written,
             const QVector<Point>& replaced, QSqlError* error);

/// The holding's figures that follow its prices: PlottSkala, SenasteDatum, SenasteKurs,
/// Procent and KursVärde; false when the holding is gone or the file refused.
bool readFigures(QSqlDatabase db, const QVariant& kontoId, QVariantList* figures, QSqlError* error);
/// Writes those figures back as readFigures gave them.
bool writeFigures(QSqlDatabase db, const QVariant& kontoId, const QVariantList& figures, QSqlError* error);

} // namespace PricePoints
