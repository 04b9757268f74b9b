/*
 * Writes to the holdings and price points of the fund file. A writing method opens a Change first,
 * runs its SQL on the document's connection, announces the holdings it touched and commits last,
 * so a failed step returns false before anything is announced or committed. The values are bound,
 * while column names come from the FundColumns lists by position, which is why positions are
 * checked before any SQL text is built.
 */
#include "funddocument.h"

#include "model/fundcolumns.h"
#include "model/fundfile.h"

#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStringList>

namespace {

// Makes an error for the cases where SQLite itself has none to report: a statement that was never
// run, or one that ran well but met no row.
QSqlError goneError(const QString& what) {
    return QSqlError(QString(), what, QSqlError::StatementError);
}

// "a" = ?, "b" = ? for the columns named by their positions among names.
QString assignments(const QStringList& names, const QVector<FundDocument::ColumnValue>& columns) {
    QStringList parts;
    // The placeholders follow the order of columns, so callers must bind the values in that same
    // order.
    for (const FundDocument::ColumnValue& c : columns)
        parts << QLatin1Char('"') + names.value(c.first) + QStringLiteral("\" = ?");
    return parts.join(QStringLiteral(", "));
}

// An empty list would leave SET with nothing after it, and a position out of range would give an
// empty column name; both are refused before a Change is opened.
bool knownColumns(const QStringList& names, const QVector<FundDocument::ColumnValue>& columns) {
    if (columns.isEmpty()) return false;
    for (const FundDocument::ColumnValue& c : columns)
        if (c.first < 0 || c.first >= names.size()) return false;
    return true;
}

} // namespace

bool FundDocument::setHoldingColumns(int kontoId, const QVector<ColumnValue>& columns, QSqlError* error) {
    const QStringList names = FundColumns::fondData();
    if (!knownColumns(names, columns)) {
        if (error) *error = goneError(QStringLiteral("no column of the holding to write"));
        return false;
    }
    Change change(*this);
    QSqlQuery q(m_db.db());
    q.prepare(QStringLiteral("UPDATE FONDDATA SET ") + assignments(names, columns) +
              QStringLiteral(" WHERE KontoId = ?"));
    for (const ColumnValue& c : columns)
        q.addBindValue(c.second);
    // The id belongs to the last placeholder, in WHERE, so it is bound after the column values.
    q.addBindValue(kontoId);
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return false;
    }
    // An UPDATE that matches no row is no SQL error; only the row count shows that the holding is
    // gone.
    if (q.numRowsAffected() != 1) {
        if (error) *error = goneError(QStringLiteral("the holding is no longer in the fund file"));
        return false;
    }
    announce(true, -1, kontoId);
    return change.commit(error);
}

bool FundDocument::setCurveColour(int kontoId, int colour, QSqlError* error) {
    return setHoldingColumns(kontoId, {{Col::PlottFarg, colour}}, error);
}

bool FundDocument::removeHolding(int kontoId, QSqlError* error) {
    Change change(*this);
    QSqlQuery q(m_db.db());
    // Deleting nothing is no failure here: an id without rows still ends in an announcement and a
    // commit.
    for (const QString& table : {QStringLiteral("FR_FONDDATA"), QStringLiteral("PLOTTDATA")}) {
        q.prepare(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE KontoId = ?"));
        q.addBindValue(kontoId);
        if (!q.exec()) {
            if (error) *error = q.lastError();
            return false;
        }
    }
    // The holding after it may become the first row, which carries the curve selection: any row
    // may have changed.
    announce(true, kontoId);
    return change.commit(error);
}

bool FundDocument::submitHoldings(QSqlTableModel& model, QSqlError* error) {
    Change change(*this);
    // With manual submit, a successful submitAll also reads the model's rows again, so row numbers
    // held from before may no longer fit.
    if (!model.submitAll()) {
        if (error) *error = model.lastError();
        return false;
    }
    announce(true, -1);
    return change.commit(error);
}

bool FundDocument::changePricePoint(const QVariant& rowid, const QVector<ColumnValue>& columns,
                                    QSqlError* error) {
    const QStringList names = FundColumns::plottData();
    if (!knownColumns(names, columns)) {
        if (error) *error = goneError(QStringLiteral("no column of the point to write"));
        return false;
    }
    Change change(*this);
    QSqlQuery q(m_db.db());
    // The holding the point belonged to follows as well as the one it belongs to now.
    q.prepare(QStringLiteral("SELECT KontoId FROM PLOTTDATA WHERE rowid = ?"));
    q.addBindValue(rowid);
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return false;
    }
    if (!q.next()) {
        if (error) *error = goneError(QStringLiteral("the price point is no longer in the fund file"));
        return false;
    }
    // Read before the UPDATE, which may overwrite KontoId: a point moved from holding 3 to holding
    // 5 announces 3 here and 5 in the loop below.
    const int before = q.value(0).toInt();
    q.prepare(QStringLiteral("UPDATE PLOTTDATA SET ") + assignments(names, columns) +
              QStringLiteral(" WHERE rowid = ?"));
    for (const ColumnValue& c : columns)
        q.addBindValue(c.second);
    q.addBindValue(rowid);
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return false;
    }
    announce(false, before);
    for (const ColumnValue& c : columns)
        if (c.first == PlotCol::KontoId) announce(false, c.second.toInt());
    return change.commit(error);
}
