#include "tools/pricepointmodel.h"

#include "tools/pricepointrules.h"

#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

using namespace PricePointRules;

namespace {
const char* const Columns[] = {"FondNr", "XCord", "YCord", "KontoId"};
} // namespace

PricePointModel::PricePointModel(const QSqlDatabase& db, QObject* parent) : QSqlTableModel(parent, db) {
    setTable(QStringLiteral("PLOTTDATA"));
    setEditStrategy(OnRowChange);
    // The table has no key of its own: its rowid tells the rows apart, also two alike.
    QSqlIndex key(QString(), QStringLiteral("rowid"));
    key.append(QSqlField(QStringLiteral("rowid"), QMetaType(QMetaType::LongLong)));
    setPrimaryKey(key);
}

int PricePointModel::pointCount() const {
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM PLOTTDATA")) || !q.next()) return 0;
    return q.value(0).toInt();
}

QString PricePointModel::selectStatement() const {
    QString sql = QStringLiteral("SELECT FondNr, XCord, YCord, KontoId, rowid FROM PLOTTDATA");
    // Refreshing one row after it was written filters on its rowid.
    if (!filter().isEmpty()) sql += QStringLiteral(" WHERE ") + filter();
    return sql + QStringLiteral(" ORDER BY KontoId,XCord");
}

Qt::ItemFlags PricePointModel::flags(const QModelIndex& index) const {
    if (index.column() == RowIdColumn) return QSqlTableModel::flags(index) & ~Qt::ItemIsEditable;
    return QSqlTableModel::flags(index);
}

QVariant PricePointModel::pendingValue(int row, int column) const {
    return data(this->index(row, column), Qt::EditRole);
}

QString PricePointModel::refusalOf(const QVariant& kontoId, const QVariant& xcord, const QVariant& rowid,
                                   bool holdingChanged) const {
    const auto id = wholeNumber(kontoId);
    if (!id) return notWholeMessage(KontoId);
    const auto day = wholeNumber(xcord);
    if (!day) return notWholeMessage(XCord);
    if (holdingChanged && !holdingExists(database(), *id)) return noHoldingMessage(*id);
    if (dayTaken(database(), *id, *day, rowid)) return dayTakenMessage(*id, *day);
    return QString();
}

bool PricePointModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int column = index.column();
    if (role != Qt::EditRole || column < XCord || column > KontoId)
        return QSqlTableModel::setData(index, value, role);
    const auto number = wholeNumber(value);
    if (!number) {
        emit refused(notWholeMessage(column));
        return false;
    }
    const QVariant stored = qlonglong(*number);
    if (stored == pendingValue(index.row(), column)) return true;
    if (column != YCord) {
        const int row = index.row();
        const QVariant kontoId = column == KontoId ? stored : pendingValue(row, KontoId);
        const QVariant xcord = column == XCord ? stored : pendingValue(row, XCord);
        const QString refusal = refusalOf(kontoId, xcord, pendingValue(row, RowIdColumn), column == KontoId);
        if (!refusal.isEmpty()) {
            emit refused(refusal);
            return false;
        }
    }
    return QSqlTableModel::setData(index, stored, role);
}

bool PricePointModel::updateRowInTable(int row, const QSqlRecord& values) {
    const bool holdingChanged = values.isGenerated(KontoId);
    const bool orderChanged = holdingChanged || values.isGenerated(XCord);
    // The rules once more as the row goes to the file: a price may have been stored meanwhile.
    if (orderChanged) {
        m_refusal =
            refusalOf(values.value(KontoId), values.value(XCord), values.value(RowIdColumn), holdingChanged);
        if (!m_refusal.isEmpty()) {
            setLastError(QSqlError(QString(), m_refusal, QSqlError::StatementError));
            return false;
        }
    }
    QStringList assignments;
    QVariantList params;
    for (int c = FondNr; c <= KontoId; ++c) {
        if (!values.isGenerated(c)) continue;
        assignments << QString::fromLatin1(Columns[c]) + QStringLiteral(" = ?");
        params << values.value(c);
    }
    if (assignments.isEmpty()) return true;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("UPDATE PLOTTDATA SET ") + assignments.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE rowid = ?"));
    for (const QVariant& p : params)
        q.addBindValue(p);
    q.addBindValue(values.value(RowIdColumn));
    if (!q.exec()) {
        setLastError(q.lastError());
        return false;
    }
    m_written.append({row, orderChanged});
    return true;
}

bool PricePointModel::submit() {
    m_refusal.clear();
    m_written.clear();
    if (!QSqlTableModel::submit()) {
        const QString refusal = m_refusal;
        const QSqlError error = lastError();
        revertAll();
        if (!refusal.isEmpty())
            emit refused(refusal);
        else
            emit writeFailed(error);
        return false;
    }
    const auto written = m_written;
    m_written.clear();
    for (const auto& [row, orderChanged] : written)
        emit rowWritten(row, orderChanged);
    return true;
}
