/*
 * Stores and reads back the household's deposits and exact daily prices through a caller's open
 * database, and condenses each holding row into plain start and current figures. Writers create
 * missing tables and triggers before inserting, while readers treat an absent table as an empty,
 * successful result. Small jobs go through QSqlQuery; runs of prices go through SQLite's own
 * statements on the same connection. Triggers in the database, not code here, remove rows whose
 * holding or point has gone. Nothing here opens a transaction, so a caller that needs several
 * steps to succeed or fail together must supply one.
 */
#include "householdtables.h"

#include "fundfile.h"
#include "holdingtext.h"
#include "keptstatements.h"
#include "platform/conversions.h"
#include "pricerules.h"
#include "sqlitehandle.h"

#include <QDate>

#include <QSqlQuery>
#include <QVariant>
#include <limits>

namespace HouseholdTables {

namespace {

// Returns false in every case, so a caller can record the error and leave in one expression.
bool failed(const QSqlQuery& q, QSqlError* error) {
    if (error) *error = q.lastError();
    return false;
}

// Stops at the first statement that fails; those already run stay in effect unless the caller
// rolls them back.
bool runAll(const QSqlDatabase& db, const QStringList& statements, QSqlError* error) {
    QSqlQuery q(db);
    for (const QString& sql : statements)
        if (!q.exec(sql)) return failed(q, error);
    return true;
}

} // namespace

// The table has no unique key, so two deposits for one holding on the same day both stay as
// separate rows.
QStringList amountStatements() {
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS INSATTNINGAR (KontoId INTEGER NOT NULL, Datum INTEGER NOT "
                       "NULL, Belopp REAL NOT NULL, Andelar REAL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS INSATTNINGAR_KontoId ON INSATTNINGAR (KontoId, Datum)"),
        // A deleted holding takes its amounts along, whichever road deleted it.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS INSATTNINGAR_holding_gone AFTER DELETE ON FONDDATA "
                       "BEGIN DELETE FROM INSATTNINGAR WHERE KontoId = old.KontoId; END")};
}

// The primary key is what lets storePrices replace a day's price. KURSER_point_changed fires
// whenever an UPDATE names one of its columns, even if the value stays the same, so a point must
// be written before its price is stored, or the price is dropped again. The names here must match
// the check in storePrices.
QStringList priceStatements() {
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS KURSER (KontoId INTEGER NOT NULL, XCord INTEGER NOT NULL, "
                       "Kurs REAL NOT NULL, PRIMARY KEY (KontoId, XCord)) WITHOUT ROWID"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS KURSER_holding_gone AFTER DELETE ON FONDDATA "
                       "BEGIN DELETE FROM KURSER WHERE KontoId = old.KontoId; END"),
        // A point deleted, or changed by hand, no longer has the price it was stored with.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS KURSER_point_gone AFTER DELETE ON PLOTTDATA "
                       "BEGIN DELETE FROM KURSER WHERE KontoId = old.KontoId AND XCord = old.XCord; END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS KURSER_point_changed AFTER UPDATE OF XCord, YCord, "
                       "KontoId ON PLOTTDATA BEGIN DELETE FROM KURSER WHERE KontoId = old.KontoId AND "
                       "XCord = old.XCord; END")};
}

// SQLite keeps a trigger's text in its schema without IF NOT EXISTS, so that part is cut out to
// let the texts compare equal. The loop takes each string by value because replace changes it in
// place.
QStringList ownTriggerTexts() {
    QStringList out;
    for (QString sql : amountStatements() + priceStatements())
        if (sql.startsWith(QLatin1String("CREATE TRIGGER")))
            out << sql.replace(QLatin1String("CREATE TRIGGER IF NOT EXISTS "),
                               QLatin1String("CREATE TRIGGER "));
    return out;
}

// With a null column name the metadata call only tests that the table exists. The query below it
// serves connections that give no SQLite handle.
bool hasTable(const QSqlDatabase& db, const QString& table) {
    // SQLite answers from the schema it holds, without a statement.
    if (sqlite3* h = sqliteHandleOf(db))
        return sqlite3_table_column_metadata(h, "main", table.toUtf8().constData(), nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr) == SQLITE_OK;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

// The comparison is exact, including case.
bool isOwnTable(const QString& table) {
    return table == QLatin1String("INSATTNINGAR") || table == QLatin1String("KURSER");
}

bool addAmount(const QSqlDatabase& db, int kontoId, int day, double amount, double shares, QSqlError* error) {
    if (!runAll(db, amountStatements(), error)) return false;
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("INSERT INTO INSATTNINGAR (KontoId, Datum, Belopp, Andelar) VALUES (?, ?, ?, ?)"));
    q.addBindValue(kontoId);
    q.addBindValue(day);
    q.addBindValue(amount);
    // Unknown shares are stored as NULL and read back by amounts as -1, while 0 is a real count:
    // -1 becomes NULL, 0 stays 0.
    q.addBindValue(shares >= 0 ? QVariant(shares) : QVariant(QMetaType(QMetaType::Double)));
    return q.exec() || failed(q, error);
}

bool amounts(const QSqlDatabase& db, QVector<Amount>* out, QSqlError* error) {
    out->clear();
    if (!hasTable(db, QStringLiteral("INSATTNINGAR"))) return true;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The rowid breaks ties, so deposits of the same holding and day come back in a fixed order.
    if (!q.exec(QStringLiteral(
            "SELECT KontoId, Datum, Belopp, Andelar FROM INSATTNINGAR ORDER BY KontoId, Datum, rowid")))
        return failed(q, error);
    while (q.next())
        out->append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(),
                     q.value(3).isNull() ? -1 : q.value(3).toDouble()});
    return true;
}

bool storePrices(const QSqlDatabase& db, int kontoId, const QVector<int>& days, const QVector<double>& prices,
                 QSqlError* error, KeptStatements* kept) {
    // An empty run succeeds without creating the table.
    if (days.isEmpty()) return true;
    sqlite3* h = sqliteHandleOf(db);
    if (!h) {
        if (error) *error = sqliteError(h);
        return false;
    }
    // The table and its triggers are made when the file lacks any of them.
    {
        StatementUse present(
            kept, h,
            "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = 'KURSER') OR "
            "(type = 'trigger' AND name IN ('KURSER_holding_gone', 'KURSER_point_gone', "
            "'KURSER_point_changed'))");
        // Four is the table plus its three triggers. A file with the table but only two triggers
        // counts 3, and priceStatements then adds just the missing one. A trigger added there
        // needs both its name and this number updated.
        const bool whole = present.ok() && sqlite3_step(present.get()) == SQLITE_ROW &&
                           sqlite3_column_int(present.get(), 0) == 4;
        if (!whole && !runAll(db, priceStatements(), error)) return false;
    }
    // One statement of SQLite's own for the whole run: a file of many days costs no QVariant a value.
    StatementUse insert(kept, h, "INSERT OR REPLACE INTO KURSER (KontoId, XCord, Kurs) VALUES (?, ?, ?)");
    if (!insert.ok()) {
        if (error) *error = sqliteError(h);
        return false;
    }
    bool ok = true;
    // The shorter list sets the length: three days with two prices store two rows. A failure ends
    // the loop, and rows already written remain unless the caller rolls back.
    for (int i = 0; ok && i < days.size() && i < prices.size(); ++i) {
        sqlite3_bind_int(insert.get(), 1, kontoId);
        sqlite3_bind_int(insert.get(), 2, days[i]);
        // SQLite binds a NaN as NULL, which the NOT NULL column refuses, so such a price ends the
        // run with an error.
        sqlite3_bind_double(insert.get(), 3, prices[i]);
        ok = sqlite3_step(insert.get()) == SQLITE_DONE;
        // A stepped statement must be reset before new values can be bound for the next day.
        sqlite3_reset(insert.get());
    }
    if (!ok && error) *error = sqliteError(h);
    return ok;
}

bool prices(const QSqlDatabase& db, int kontoId, QMap<int, double>* out, QSqlError* error) {
    QVector<int> days;
    QVector<double> prices;
    out->clear();
    // The full int range selects every day, so both readers share one query.
    if (!pricesBetween(db, kontoId, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &days,
                       &prices, error))
        return false;
    // Days arrive in ascending order, so inserting at the end is a correct hint and spares a
    // search per day.
    for (qsizetype i = 0; i < days.size(); ++i)
        out->insert(out->cend(), days[i], prices[i]);
    return true;
}

// Both lists are emptied first, so no earlier content survives. A first day later than the last
// matches nothing and still succeeds.
bool pricesBetween(const QSqlDatabase& db, int kontoId, int first, int last, QVector<int>* days,
                   QVector<double>* prices, QSqlError* error) {
    days->clear();
    prices->clear();
    if (!hasTable(db, QStringLiteral("KURSER"))) return true;
    // SQLite's own statement: an import's undo reads the prices of every day of its run.
    sqlite3* h = sqliteHandleOf(db);
    sqlite3_stmt* select = nullptr;
    if (!h || sqlite3_prepare_v2(h,
                                 "SELECT XCord, Kurs FROM KURSER WHERE KontoId = ? AND XCord BETWEEN ? AND ? "
                                 "ORDER BY XCord",
                                 -1, &select, nullptr) != SQLITE_OK) {
        if (error) *error = sqliteError(h);
        return false;
    }
    sqlite3_bind_int(select, 1, kontoId);
    sqlite3_bind_int(select, 2, first);
    sqlite3_bind_int(select, 3, last);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        days->append(sqlite3_column_int(select, 0));
        prices->append(sqlite3_column_double(select, 1));
    }
    // The loop ends both when rows run out and when a step fails; only SQLITE_DONE means the lists
    // are complete. After a failure they may hold the days read so far.
    const bool ok = step == SQLITE_DONE;
    if (!ok && error) *error = sqliteError(h);
    sqlite3_finalize(select);
    return ok;
}

bool allPrices(const QSqlDatabase& db, QHash<int, QMap<int, double>>* out, QSqlError* error) {
    out->clear();
    if (!hasTable(db, QStringLiteral("KURSER"))) return true;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // No ORDER BY is needed, since each holding's QMap sorts its days.
    if (!q.exec(QStringLiteral("SELECT KontoId, XCord, Kurs FROM KURSER"))) return failed(q, error);
    while (q.next())
        (*out)[q.value(0).toInt()].insert(q.value(1).toInt(), q.value(2).toDouble());
    return true;
}

namespace {

// Blank or unrecognised text gives 0, the value HoldingFacts uses for an unknown day.
int dayOf(const QString& text) {
    QDate date;
    if (text.trimmed().isEmpty() || !Conv::recogniseDate(text, &date)) return 0;
    return Conv::dayNumber(date);
}

// A plain conversion is tried first, then the program's own number reading, so the text "12,5"
// fails the first and gives 12.5 from the second. What neither can read counts as 0.
double numberOf(const QVariant& value) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (ok) return v;
    double parsed = 0;
    return Conv::toNumber(value.toString(), &parsed) ? parsed : 0;
}

} // namespace

bool holdingFacts(const QSqlDatabase& db, QVector<HoldingFacts>* out, QSqlError* error) {
    out->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT KontoId, Namn, \"BokförtDatum\", Fondandelar, KursKr, StartData, "
                               "SenasteDatum, SenasteKurs FROM FONDDATA ORDER BY KontoId")))
        return failed(q, error);
    while (q.next()) {
        HoldingFacts h;
        h.kontoId = q.value(0).toInt();
        h.holder = q.value(1).toString().trimmed();
        // The stored date may be a date, text or day number; turning it into display text first
        // gives dayOf a single form to parse.
        const int booked = dayOf(HoldingText::dateText(q.value(2)));
        const double shares = numberOf(q.value(3));
        const QString startData = q.value(5).toString();
        // Day and price are set together, so a row without a readable latest price leaves both at
        // 0.
        if (const std::optional<double> latest = PriceRules::latestPrice(q.value(7).toString()); latest) {
            h.latestDay = int(numberOf(q.value(6)));
            h.latestPrice = *latest;
        }
        // Here statementDay keeps its 0, which marks a holding with no annual statement yet.
        if (startData.isEmpty() || startData == QLatin1String("x")) {
            // The row's own figures are still the start.
            h.startDay = booked;
            h.startShares = shares;
            h.startPrice = numberOf(q.value(4));
            h.sharesNow = shares;
        } else {
            // After an annual statement the first start is kept in the start data.
            const QStringList parts = startData.split(FundFile::StartDataSeparator);
            // The parts are day, shares and price, in that order; value() gives an empty string
            // for a missing part instead of failing. With 10 shares in the start data and 12 in
            // the row, startShares is 10 and sharesNow is 12.
            h.startDay = dayOf(parts.value(0));
            Conv::toNumber(parts.value(1), &h.startShares);
            Conv::toNumber(parts.value(2), &h.startPrice);
            // Once start data is kept, the row's booked date means the latest statement, no longer
            // the start.
            h.statementDay = booked;
            h.sharesNow = shares;
        }
        out->append(h);
    }
    return true;
}

} // namespace HouseholdTables
