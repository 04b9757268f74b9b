#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

/// Stores the price points of one holding a day at a time: a point already stored on
/// that day is replaced, so a holding never has two points on one day.
class DayPoints {
public:
    DayPoints(const QSqlDatabase& db, const QString& fondNr, const QVariant& kontoId);
    /// Replaces the holding's point on `day` with one of `change` per cent.
    bool replace(int day, int change);
    QSqlError lastError() const { return m_error; }

private:
    QSqlQuery m_delete;
    QSqlQuery m_insert;
    QString m_fondNr;
    QVariant m_kontoId;
    bool m_prepared = false;
    QSqlError m_error;
};
