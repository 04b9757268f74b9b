#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

/// What puts a holding back as it was before an import: the points the import stored,
/// the points it replaced, and the holding's figures before and after it.
struct ImportUndo {
    struct Point {
        QString fondNr;
        int day = 0;
        int change = 0;
        qint64 rowid = 0; // the row it is stored in; not part of what the point says
        bool operator==(const Point& o) const {
            return day == o.day && change == o.change && fondNr == o.fondNr;
        }
    };
    enum class Result { Done, Changed, Failed };

    QVariant kontoId;
    QString fondNr;
    QVector<Point> days;        // what the import stored, in day order
    QVector<Point> replaced;    // the stored points it replaced, with their rows
    QVariantList before, after; // PlottSkala, SenasteDatum, SenasteKurs, Procent, KursVärde

    bool isEmpty() const { return !kontoId.isValid(); }
    /// Takes the import's points away and stores the replaced ones again in their own rows, with
    /// the figures, in one transaction. Changed, and nothing is done, when the holding's points on
    /// those days or its figures are no longer the import's.
    Result undo(QSqlDatabase db, QSqlError* error = nullptr) const;

    /// The holding's points from day first to day last, in day order (those of one day in the
    /// order they were stored), each with its row.
    static QVector<Point> readRange(QSqlDatabase db, const QVariant& kontoId, int first, int last,
                                    bool* ok = nullptr, QSqlError* error = nullptr);
    /// The holding's figures that an import writes.
    static bool readFigures(QSqlDatabase db, const QVariant& kontoId, QVariantList* figures,
                            QSqlError* error);
    /// Writes points (in day order) on their days, replacing what is stored there; every other
    /// point stays as it is. `replaced` gets the points that went, with their rows.
    static bool replacePoints(QSqlDatabase db, const QVariant& kontoId, const QVector<Point>& points,
                              QVector<Point>* replaced, QSqlError* error);
};
