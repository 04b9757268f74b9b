// The holdings as the fund list names them, the curve selection and the holdings' plot ranges,
// which the file keeps in PlottSkala.
#include "funddocument.h"

#include "model/fundlistline.h"
#include "model/keptstatements.h"
#include "model/plottskala.h"
#include "model/sqlitehandle.h"
#include "platform/conversions.h"

#include <QSqlQuery>

namespace {

// The first holding's id and its PlottSkala, which carries the curve selection in front.
bool readFirstRow(const QSqlDatabase& db, qint64* id, QString* text, QSqlError* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT KontoId, PlottSkala FROM FONDDATA ORDER BY KontoId LIMIT 1"))) {
        if (error) *error = q.lastError();
        return false;
    }
    if (!q.next()) {
        *id = 0;
        return true;
    }
    *id = q.value(0).toLongLong();
    *text = q.value(1).toString();
    return true;
}

bool writeScaleText(const QSqlDatabase& db, qint64 id, const QString& text, QSqlError* error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?"));
    q.addBindValue(text);
    q.addBindValue(id);
    if (q.exec()) return true;
    if (error) *error = q.lastError();
    return false;
}

} // namespace

QVector<QPair<int, QString>> FundDocument::holdingNames() const {
    QVector<QPair<int, QString>> names;
    if (!isOpen()) return names;
    QSqlQuery q(m_db.db());
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT KontoId, Fond FROM FR_FONDDATA ORDER BY KontoId")))
        while (q.next())
            names.append({q.value(0).toInt(), q.value(1).toString()});
    return names;
}

std::optional<QString> FundDocument::holdingName(int kontoId) const {
    if (!isOpen()) return std::nullopt;
    // The view's rows are the table's: the table spares the view's statement at every read.
    StatementUse q(&m_kept, sqliteHandleOf(m_db.db()), "SELECT Fond FROM FONDDATA WHERE KontoId = ?");
    if (!q.ok()) return std::nullopt;
    sqlite3_bind_int(q.get(), 1, kontoId);
    if (sqlite3_step(q.get()) != SQLITE_ROW) return std::nullopt;
    return sqliteValue(q.get(), 0).toString();
}

bool FundDocument::storeSelection(const QVector<int>& ids, const PlotRange& scale, QSqlError* error) {
    // The curves are drawn whatever the file says to the store.
    setCurveIds(QVector<int>{0} + ids);
    if (const QString gone = goneText(); !gone.isEmpty()) {
        if (error) *error = QSqlError(QString(), gone, QSqlError::ConnectionError);
        return false;
    }
    QString selection;
    for (int id : ids)
        selection = FundListLine::withId(selection, id);

    Change write(*this);
    qint64 first = 0;
    QString old;
    if (!readFirstRow(m_db.db(), &first, &old, error)) return false;
    if (first == 0) return write.commit(error);
    // The old selection is replaced and the scale kept.
    const auto range = PlottSkala::range(old, true);
    const PlotRange kept = range ? *range : scale;
    if (!writeScaleText(m_db.db(), first,
                        selection + QStringLiteral("/") + PlottSkala::rangeText(kept.top, kept.bottom),
                        error))
        return false;
    announce(true, -1, int(first));
    if (!write.commit(error)) return false;
    m_basData.refresh();
    return true;
}

std::optional<QVector<int>> FundDocument::levelExtremes(int kontoId, QSqlError* error) const {
    // Only the highest and the lowest point decide a range: SQLite finds them.
    QSqlQuery q(m_db.db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT MAX(CAST(YCord AS REAL)), MIN(CAST(YCord AS REAL)) FROM PLOTTDATA "
                             "WHERE KontoId = ?"));
    q.addBindValue(kontoId);
    if (!q.exec() || !q.next()) {
        if (error) *error = q.lastError();
        return std::nullopt;
    }
    QVector<int> levels;
    for (int k : {0, 1})
        if (!q.value(k).isNull()) levels.append(static_cast<int>(Conv::roundHalfEven(q.value(k).toDouble())));
    return levels;
}

bool FundDocument::storePlotRanges(const QVector<QPair<int, PlotRange>>& ranges, QSqlError* error) {
    if (ranges.isEmpty()) return true;
    if (const QString gone = goneText(); !gone.isEmpty()) {
        if (error) *error = QSqlError(QString(), gone, QSqlError::ConnectionError);
        return false;
    }
    Change write(*this);
    qint64 first = 0;
    QString firstText;
    if (!readFirstRow(m_db.db(), &first, &firstText, error)) return false;
    for (const auto& [id, range] : ranges) {
        QString text = PlottSkala::rangeText(range.top, range.bottom);
        // The first holding keeps its curve selection, the text before its first "/" (all of a
        // text without one).
        if (id == first)
            text = (firstText.contains(QLatin1Char('/')) ? PlottSkala::selectionPrefix(firstText)
                                                         : firstText + QLatin1Char('/')) +
                   text;
        if (!writeScaleText(m_db.db(), id, text, error)) return false;
        announce(true, -1, id);
    }
    if (!write.commit(error)) return false;
    m_basData.refresh();
    return true;
}
