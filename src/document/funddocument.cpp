#include "funddocument.h"

#include "model/daypoints.h"
#include "model/plottskala.h"
#include "model/pricerules.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

FundDocument::FundDocument(QObject* parent) : QObject(parent) {}

FundDocument::~FundDocument() {
    close();
}

void FundDocument::addLeaveGuard(const LeaveGuard& guard) {
    m_guards.append(guard);
}

bool FundDocument::mayLeave() {
    for (const LeaveGuard& guard : m_guards)
        if (!guard()) return false;
    return true;
}

bool FundDocument::open(const QString& path, QString* why) {
    if (m_db.isOpen() && !mayLeave()) {
        if (why) why->clear();
        return false;
    }
    // The old recordsets and points let go of the file first; on a refusal they are bound again.
    m_basData.clear();
    m_plott.clear();
    m_points.setDatabase(QSqlDatabase());
    const bool opened = m_db.open(path);
    bindDataControls();
    // The points of the file in use are read as the curves need them.
    m_points.setDatabase(m_db.db());
    if (!opened) {
        if (why) *why = m_db.lastError().text();
        return false;
    }
    m_curveIds = {0};
    m_chosen = Chosen();
    emit fileOpened();
    return true;
}

void FundDocument::close() {
    m_points.setDatabase(QSqlDatabase());
    m_plott.clear();
    m_basData.clear();
    m_db.close();
}

void FundDocument::bindDataControls() {
    if (!m_db.isOpen()) return;
    m_basData.open(m_db.db(), {"FR_FONDDATA", "KontoId", "*", "ORDER BY KontoId", {}});
    m_dataVersion = m_ownChanges = -1;
    // All price points are read only once something asks for them (the price point editor).
    m_plott.openLater(m_db.db(), {"PLOTTDATA", "rowid", "*", "ORDER BY KontoId,XCord", {}});
}

bool FundDocument::followWrites() {
    if (!m_db.isOpen()) return m_basData.refresh();
    // SQLite counts the commits of other connections to the file, and the rows this connection
    // changed.
    QSqlQuery q(m_db.db());
    q.setForwardOnly(true);
    const qint64 version =
        q.exec(QStringLiteral("PRAGMA data_version")) && q.next() ? q.value(0).toLongLong() : -1;
    const qint64 changes =
        q.exec(QStringLiteral("SELECT total_changes()")) && q.next() ? q.value(0).toLongLong() : -1;
    if (version >= 0 && changes >= 0 && version == m_dataVersion && changes == m_ownChanges) return true;
    m_dataVersion = version;
    m_ownChanges = changes;
    return m_basData.refresh();
}

void FundDocument::setCurveIds(const QVector<int>& ids) {
    m_curveIds = ids.isEmpty() ? QVector<int>{0} : ids;
    emit selectionChanged();
}

void FundDocument::choose(const Chosen& holding) {
    m_chosen = holding;
    emit chosenChanged(int(m_chosen.id));
}

void FundDocument::clearChosen() {
    m_chosen = Chosen();
    emit chosenChanged(0);
}

FundDocument::PriceStored FundDocument::storePrice(const Chosen& holding, int day, float price, int change,
                                                   const std::optional<PlotRange>& widened,
                                                   QSqlError* error) {
    // A price written into a file that is gone would be lost without a word.
    if (const QString gone = goneText(); !gone.isEmpty()) {
        if (error) *error = QSqlError(QString(), gone, QSqlError::ConnectionError);
        return PriceStored::FileGone;
    }
    Change write(*this);
    // The holding's latest figures first, then the day's point.
    if (!storeLatest(holding, day, price, change, widened, error)) return PriceStored::RowRefused;
    announce(true, -1, int(holding.id));
    if (!storeDayPoint(int(holding.id), holding.fondNr, day, change, error)) return PriceStored::PointRefused;
    if (!write.commit(error)) return PriceStored::NotCommitted;
    m_basData.refresh();
    return PriceStored::Stored;
}

void FundDocument::rereadChosen() {
    if (!m_chosen.isChosen()) return;
    QSqlQuery q(m_db.db());
    q.prepare(QStringLiteral("SELECT *, KontoId = (SELECT min(KontoId) FROM FONDDATA) FROM FR_FONDDATA "
                             "WHERE KontoId = ?"));
    q.addBindValue(m_chosen.id);
    if (!q.exec()) return;
    if (!q.next()) return clearChosen();
    const int firstRowColumn = q.record().count() - 1;
    const auto holding = Chosen::ofRow([&q](int column) { return q.value(column); },
                                       q.value(firstRowColumn).toBool(), nullptr);
    // Whoever shows the chosen holding follows a change of its row.
    if (holding && *holding != m_chosen) choose(*holding);
}

bool FundDocument::storeLatest(const Chosen& holding, int day, float price, int change,
                               const std::optional<PlotRange>& widened, QSqlError* error) {
    QSqlQuery q(m_db.db());
    auto failed = [&] {
        if (error) *error = q.lastError();
        return false;
    };
    auto affectedOne = [&] {
        if (q.numRowsAffected() == 1) return true;
        if (error)
            *error = QSqlError(QString(), QStringLiteral("the holding is no longer in the fund file"),
                               QSqlError::StatementError);
        return false;
    };
    // The latest figures are those of the newest day: a price for an earlier day leaves them.
    q.prepare(QStringLiteral("SELECT count(*) FROM PLOTTDATA WHERE KontoId = ? AND XCord > ?"));
    q.addBindValue(holding.id);
    q.addBindValue(day);
    if (!q.exec() || !q.next()) return failed();
    if (q.value(0).toLongLong() == 0) {
        const QString priceText = PriceRules::priceText(double(price));
        const std::optional<QString> value = PriceRules::valueText(holding.fondNr, holding.sharesText, price);
        q.prepare(QStringLiteral("UPDATE FONDDATA SET SenasteDatum = ?, SenasteKurs = ?, Procent = ?, "
                                 "\"KursVärde\" = COALESCE(?, \"KursVärde\") WHERE KontoId = ?"));
        q.addBindValue(day);
        q.addBindValue(PriceRules::latestText(priceText));
        q.addBindValue(PriceRules::changeText(change));
        q.addBindValue(value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QString)));
        q.addBindValue(holding.id);
        if (!q.exec()) return failed();
        if (!affectedOne()) return false;
    }
    if (!widened) return true;
    // The first row keeps its curve selection in front of the scale.
    QString text = PlottSkala::rangeText(widened->top, widened->bottom);
    if (holding.firstRow) {
        q.prepare(QStringLiteral("SELECT PlottSkala FROM FONDDATA WHERE KontoId = ?"));
        q.addBindValue(holding.id);
        if (!q.exec() || !q.next()) return failed();
        text = PlottSkala::selectionPrefix(q.value(0).toString()) + text;
    }
    q.prepare(QStringLiteral("UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?"));
    q.addBindValue(text);
    q.addBindValue(holding.id);
    if (!q.exec()) return failed();
    return affectedOne();
}

bool FundDocument::storeDayPoint(int kontoId, const QString& fundNr, int day, int change, QSqlError* error) {
    QSqlQuery query(m_db.db());
    // The day's old point and the new one change together or not at all; on its own the
    // savepoint is a transaction of its own, inside a larger change a part of it.
    bool ok = query.exec(QStringLiteral("SAVEPOINT plotpoint"));
    QSqlError failure = query.lastError();
    if (ok) {
        DayPoints points(m_db.db(), fundNr, kontoId);
        ok = points.replace(day, change);
        failure = points.lastError();
    }
    if (ok) {
        ok = query.exec(QStringLiteral("RELEASE plotpoint"));
        if (!ok) failure = query.lastError();
    } else {
        query.exec(QStringLiteral("ROLLBACK TO plotpoint"));
        query.exec(QStringLiteral("RELEASE plotpoint"));
    }
    if (!ok) {
        if (error) *error = failure.isValid() ? failure : query.lastError();
        return false;
    }
    announce(false, kontoId);
    return true;
}

QString FundDocument::writeErrorText(const QSqlError& error, const QString& controlName) const {
    if (const QString gone = goneText(); !gone.isEmpty()) return gone;
    if (isReadOnly())
        return QStringLiteral("Ändringen kunde inte sparas: fondfilen kan bara läsas.\r\n\r\n") + path();
    return DataControl::errorText(error, controlName);
}

QString FundDocument::readOnlyText() const {
    return QStringLiteral("Fondfilen kan bara läsas, inte ändras:\r\n\r\n") + path() +
           QStringLiteral("\r\n\r\nDu kan se innehav och kurvor, men ändringar kan inte sparas i den.");
}

void FundDocument::announceHoldingsChanged(int kontoId) {
    announce(true, -1, kontoId);
}

void FundDocument::announcePointsChanged(int kontoId) {
    announce(false, kontoId);
}

void FundDocument::announce(bool holdings, int kontoId, int holdingId) {
    if (holdings) {
        // Once any holding may have changed, the announcement names none.
        const bool named = holdingId > 0 && (!m_pendingHoldings || !m_pendingHoldingIds.isEmpty());
        if (!named)
            m_pendingHoldingIds.clear();
        else if (!m_pendingHoldingIds.contains(holdingId))
            m_pendingHoldingIds.append(holdingId);
        m_pendingHoldings = true;
    }
    if (kontoId >= 0 && !m_pendingPoints.contains(kontoId)) m_pendingPoints.append(kontoId);
    if (m_changeDepth == 0) flushAnnouncements();
}

void FundDocument::flushAnnouncements() {
    const bool holdings = m_pendingHoldings;
    const QVector<int> holdingIds = m_pendingHoldingIds;
    const QVector<int> points = m_pendingPoints;
    m_pendingHoldings = false;
    m_pendingHoldingIds.clear();
    m_pendingPoints.clear();
    if (!points.isEmpty()) m_plott.refresh();
    if (holdings) {
        rereadChosen();
        emit holdingsChanged(holdingIds);
    }
    for (int id : points)
        emit pointsChanged(id);
    const QVector<int> addresses = std::exchange(m_pendingAddresses, {});
    for (int id : addresses)
        emit priceAddressChanged(id);
}

FundDocument::Change::Change(FundDocument& doc) : m_doc(doc) {
    m_outermost = m_doc.m_changeDepth == 0;
    if (m_outermost) m_doc.m_partFailed = false;
    ++m_doc.m_changeDepth;
    if (m_outermost && m_doc.m_db.isOpen()) {
        QSqlDatabase db = m_doc.m_db.db();
        m_together = db.transaction();
    }
}

FundDocument::Change::~Change() {
    if (!m_done) rollback();
}

bool FundDocument::Change::commit(QSqlError* error) {
    if (m_done) return true;
    m_done = true;
    --m_doc.m_changeDepth;
    if (!m_outermost) return true;
    // A part that was rolled back leaves the whole change undone.
    if (m_doc.m_partFailed) {
        m_done = false;
        ++m_doc.m_changeDepth;
        rollback();
        if (error) *error = QSqlError(QString(), QStringLiteral("a part of the change failed"));
        return false;
    }
    if (m_together) {
        QSqlDatabase db = m_doc.m_db.db();
        if (!db.commit()) {
            if (error) *error = db.lastError();
            db.rollback();
            m_doc.m_pendingHoldings = false;
            m_doc.m_pendingHoldingIds.clear();
            m_doc.m_pendingPoints.clear();
            m_doc.m_pendingAddresses.clear();
            return false;
        }
    }
    m_doc.flushAnnouncements();
    return true;
}

void FundDocument::Change::rollback() {
    if (m_done) return;
    m_done = true;
    --m_doc.m_changeDepth;
    if (!m_outermost) {
        m_doc.m_partFailed = true;
        return;
    }
    m_doc.m_partFailed = false;
    if (m_together) {
        QSqlDatabase db = m_doc.m_db.db();
        db.rollback();
    }
    // What was rolled back changed nothing; what was written one by one stays written.
    if (m_together) {
        m_doc.m_pendingHoldings = false;
        m_doc.m_pendingHoldingIds.clear();
        m_doc.m_pendingPoints.clear();
        m_doc.m_pendingAddresses.clear();
    } else {
        m_doc.flushAnnouncements();
    }
}
