#pragma once

// A large fund file for the benchmarks: many holdings with years of daily points,
// written in one transaction on a fresh template.

#include "model/fundfile.h"
#include "platform/conversions.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace BigFile {

/// Writes the fund file at path: holdings 1 to `holdings`, all chosen as curves, each
/// with `days` daily points ending the day before `today`. False with a reason on failure.
inline bool make(const QString& path, const QDate& today, int holdings, int days, QString* error) {
    if (!FundFile::createTemplate(path, error)) return false;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bigfile"));
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = db.lastError().text();
            ok = false;
        } else {
            db.transaction();
            QString selection;
            for (int id = 1; id <= holdings; ++id)
                selection += (id < 10 ? QStringLiteral(" ") : QString()) + QString::number(id) + '.';

            QSqlQuery holding(db);
            holding.prepare(QStringLiteral(
                "INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, Namn, "
                "\"PlottFärg\", SenasteDatum, SenasteKurs, Procent, \"KursVärde\", PlottSkala, StartData) "
                "VALUES (?, ?, '123 456', ?, 100, 10, 'Anna', ?, ?, '0', '0 %', '1000', ?, 'x')"));
            const int first = Conv::dayNumber(today) - days;
            QRandomGenerator random(4711);
            for (int id = 1; id <= holdings && ok; ++id) {
                holding.addBindValue(id);
                holding.addBindValue(QStringLiteral("Fond %1").arg(id));
                holding.addBindValue(Conv::dateOfDayNumber(first).toString(Qt::ISODate));
                holding.addBindValue(static_cast<int>(random.bounded(0x1000000)));
                holding.addBindValue(first + days - 1);
                holding.addBindValue(id == 1 ? selection + "/150/-100" : QStringLiteral("150/-100"));
                ok = holding.exec();
            }
            // Every holding climbs and falls a per cent a day from 0 at its first point, each in its own
            // phase.
            QSqlQuery point(db);
            point.prepare(QStringLiteral(
                "WITH RECURSIVE ids(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM ids WHERE id < ?), "
                "days(d) AS (SELECT 0 UNION ALL SELECT d + 1 FROM days WHERE d < ? - 1) "
                "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) "
                "SELECT '123 456', ? + d, abs(((d + id * 37) % 460) - 230) - 90 - (abs(((id * 37) % 460) - "
                "230) - 90), id "
                "FROM ids, days ORDER BY id, d"));
            point.addBindValue(holdings);
            point.addBindValue(days);
            point.addBindValue(first);
            ok = ok && point.exec();
            if (!ok)
                *error =
                    holding.lastError().isValid() ? holding.lastError().text() : point.lastError().text();
            ok = db.commit() && ok;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bigfile"));
    return ok;
}

} // namespace BigFile
