/*
 * Creates fund files from SQL scripts in the resources, either empty or filled with example data.
 * Both kinds go through one builder, which runs the schema and an optional filler in a single
 * transaction on a temporary file, then moves that file over the target. A failed build leaves the
 * target as it was.
 */
#include "fundfile.h"

#include "fundfileops.h"
#include "sqlscript.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

QAtomicInt buildCounter;

using Filler = bool (*)(QSqlDatabase& db, const QDate& today, QString* error);

bool setError(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// Builds the file under a temporary name beside the target and renames it, so no half-written file stands.
bool build(const QString& path, const QDate& today, Filler fill, QString* error) {
    // A link is written through, as every write of a fund file is.
    const QString target = FundFileOps::writeTarget(path);
    const QString temp = FundFileOps::tempPathBeside(target);
    // Adding a connection under a name already in use would replace the older one, so every build
    // takes a fresh number.
    const QString name = QStringLiteral("vesk_build_%1").arg(buildCounter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(temp);
        if (!db.open()) {
            setError(error, db.lastError().text());
        } else {
            ok = db.transaction();
            if (ok) ok = SqlScript::run(db, QStringLiteral(":/sql/schema.sql"), error);
            if (ok && fill) ok = fill(db, today, error);
            if (ok) {
                ok = db.commit();
                if (!ok) setError(error, db.lastError().text());
            } else {
                db.rollback();
            }
            db.close();
        }
    }
    // Qt wants no QSqlDatabase object left on a connection being removed, hence the block above.
    QSqlDatabase::removeDatabase(name);
    if (ok) ok = FundFileOps::replace(temp, target, error);
    if (!ok) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
    }
    return ok;
}

// Day 0 is 30 December 1899, so 1 January 1900 gives 2.
int dayNumber(const QDate& date) {
    return int(QDate(1899, 12, 30).daysTo(date));
}

bool fillExample(QSqlDatabase& db, const QDate& today, QString* error) {
    QSqlQuery q(db);
    // A TEMP table belongs to the connection: the script run on it can read the range, but the
    // finished file never holds it.
    if (!q.exec(QStringLiteral("CREATE TEMP TABLE ExempelDagar (Forsta INTEGER, Sista INTEGER)")))
        return setError(error, q.lastError().text());
    q.prepare(QStringLiteral("INSERT INTO ExempelDagar VALUES (?, ?)"));
    // For 31 May 2024 the range is 28 February 2023 (addMonths stops at the month's end) to 30 May
    // 2024.
    q.addBindValue(dayNumber(today.addMonths(-15)));
    q.addBindValue(dayNumber(today) - 1);
    if (!q.exec()) return setError(error, q.lastError().text());
    return SqlScript::run(db, QStringLiteral(":/sql/example.sql"), error);
}

} // namespace

namespace FundFile {

bool createTemplate(const QString& path, QString* error) {
    return build(path, QDate(), nullptr, error);
}

bool createExample(const QString& path, const QDate& today, QString* error) {
    // daysTo gives 0 for an invalid date, which would make the range 0 to -1.
    if (!today.isValid()) return setError(error, QStringLiteral("no valid date for the example"));
    return build(path, today, fillExample, error);
}

void installMissing(const QString& appFolder, const QDate& today) {
    // The names are appended directly, so appFolder must end with a slash.
    if (!QFileInfo::exists(appFolder + QStringLiteral("Db0.dat")))
        createTemplate(appFolder + QStringLiteral("Db0.dat"));
    if (!QFileInfo::exists(appFolder + QStringLiteral("Tarka_exempel.mdb")))
        createExample(appFolder + QStringLiteral("Tarka_exempel.mdb"), today);
}

} // namespace FundFile
