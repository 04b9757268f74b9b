#include "funddocument.h"

#include "model/householdtables.h"
#include "model/keptstatements.h"
#include "model/plotrange.h"
#include "model/plottskala.h"
#include "model/pricepoints.h"
#include "model/pricerules.h"
#include "model/sqlitehandle.h"
#include "platform/conversions.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

#include <algorithm>
#include <cmath>

namespace {

// The price as it was given. A price that came in single precision (a typed one) is kept as its
// shortest text reads. A price of whole öre below 100 000 kr (as an imported or fetched one) is
// already that text: its at most seven digits are the fewest that read back as its single.
double givenPrice(double price) {
    const double cents = std::round(price * 100);
    if (cents > 0 && cents < 1e7 && cents / 100 == price) return price;
    double given = price;
    if (double(float(price)) == price) Conv::toNumber(Conv::shortestSingle(float(price)), &given);
    return given;
}

} // namespace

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
    m_kept.clear();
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
    m_heldRows = HeldRows();
    m_points.setDatabase(QSqlDatabase());
    m_kept.clear();
    m_plott.clear();
    m_basData.clear();
    m_db.close();
}

void FundDocument::bindDataControls() {
    if (!m_db.isOpen()) return;
    m_basData.open(m_db.db(), {"FR_FONDDATA", "KontoId", "*", "ORDER BY KontoId", {}});
    m_dataVersion = m_ownChanges = -1;
    // A new connection may stand where the old one stood: nothing read through the old one is kept.
    m_heldRows = HeldRows();
    // All price points are read only once something asks for them (the price point editor).
    m_plott.openLater(m_db.db(), {"PLOTTDATA", "rowid", "*", "ORDER BY KontoId,XCord", {}});
}

bool FundDocument::followWrites() {
    if (!m_db.isOpen()) return m_basData.refresh();
    // SQLite counts the commits of other connections to the file, and the rows this connection
    // changed; both are asked of the connection itself, at each line chosen.
    sqlite3* h = sqliteHandleOf(m_db.db());
    const qint64 version = dataVersion(&m_kept, h);
    const qint64 changes = h ? sqlite3_total_changes64(h) : -1;
    if (version >= 0 && changes >= 0 && version == m_dataVersion && changes == m_ownChanges) return true;
    m_dataVersion = version;
    m_ownChanges = changes;
    return m_basData.refresh();
}

void FundDocument::setCurveIds(const QVector<int>& ids) {
    // Element 0 is a placeholder, so an empty list becomes {0} and the ids still start at element
    // 1.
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

FundDocument::PriceStored FundDocument::storePrice(qint64 kontoId, int day, double price, int change,
                                                   QSqlError* error) {
    return storePrices(kontoId, {DayPrice{day, price, change}}, nullptr, error);
}

FundDocument::PriceStored FundDocument::storePrices(qint64 kontoId, const QVector<DayPrice>& run,
                                                    PriceUndo* undo, QSqlError* error) {
    // A price written into a file that is gone would be lost without a word.
    if (const QString gone = goneText(); !gone.isEmpty()) {
        if (error) *error = QSqlError(QString(), gone, QSqlError::ConnectionError);
        return PriceStored::FileGone;
    }
    if (run.isEmpty()) return PriceStored::Stored;
    // What no road may store: days out of order or twice, a price that is not positive, a rise
    // above the highest the price rules allow.
    for (qsizetype i = 0; i < run.size(); ++i)
        if ((i > 0 && run[i].day <= run[i - 1].day) || !(run[i].price > 0) ||
            PriceRules::isRefusedRise(run[i].change)) {
            if (error)
                *error = QSqlError(QString(),
                                   QStringLiteral("the price of day %1 is not one to store").arg(run[i].day),
                                   QSqlError::StatementError);
            return PriceStored::PointRefused;
        }
    Change write(*this);
    PriceUndo record;
    record.kontoId = kontoId;
    if (undo && !PricePoints::readFigures(m_db.db(), kontoId, &record.before, error))
        return PriceStored::RowRefused;
    // The holding's latest figures and scale first, then the days' points.
    QString fondNr;
    bool rowWritten = false;
    if (!storeLatest(kontoId, run, &fondNr, &rowWritten, error)) return PriceStored::RowRefused;
    if (rowWritten) announce(true, -1, int(kontoId));
    // Every price of the run passes here on its way to the file, with its day and change.
    record.days.reserve(run.size());
    for (const DayPrice& d : run)
        record.days.append(PricePoints::Point{fondNr, d.day, d.change});
    // The exact prices kept for the days the run replaces go with their points: the undo keeps them.
    QVector<int> keptDays;
    QVector<double> keptPrices;
    if (undo && !HouseholdTables::pricesBetween(m_db.db(), int(kontoId), run.first().day, run.last().day,
                                                &keptDays, &keptPrices, error))
        return PriceStored::RowRefused;
    if (!PricePoints::replace(m_db.db(), kontoId, record.days, undo ? &record.replaced : nullptr, error,
                              &m_kept))
        return PriceStored::PointRefused;
    for (const PricePoints::Point& p : std::as_const(record.replaced)) {
        const auto kept = std::lower_bound(keptDays.cbegin(), keptDays.cend(), p.day);
        if (kept == keptDays.cend() || *kept != p.day) continue;
        record.replacedPriceDays.append(p.day);
        record.replacedPrices.append(keptPrices[kept - keptDays.cbegin()]);
    }
    // And each price as it was given, to the öre, beside its point.
    QVector<int> days;
    QVector<double> prices;
    days.reserve(run.size());
    prices.reserve(run.size());
    for (const DayPrice& d : run) {
        days.append(d.day);
        prices.append(givenPrice(d.price));
    }
    if (!storeExactPrices(int(kontoId), days, prices, error)) return PriceStored::PointRefused;
    announce(false, int(kontoId));
    if (undo && !PricePoints::readFigures(m_db.db(), kontoId, &record.after, error))
        return PriceStored::RowRefused;
    // Of the holdings only this one's row changed, if any: the chosen holding's is read with it
    // when the change is announced, another one's when it is next asked for.
    if (rowWritten && kontoId != m_chosen.id) m_basData.refreshRow(kontoId);
    if (!write.commit(error)) return PriceStored::NotCommitted;
    if (undo) *undo = std::move(record);
    return PriceStored::Stored;
}

QVector<FundDocument::DayChange> FundDocument::pointsBetween(int kontoId, int first, int last,
                                                             QSqlError* error) const {
    QVector<PricePoints::Point> stored;
    PricePoints::readRange(m_db.db(), kontoId, first, last, &stored, error, &m_kept);
    QVector<DayChange> points;
    points.reserve(stored.size());
    for (const PricePoints::Point& p : std::as_const(stored))
        points.append(DayChange{p.day, p.change});
    return points;
}

FundDocument::Undone FundDocument::undoPrices(const PriceUndo& undo, QSqlError* error) {
    if (undo.isEmpty()) return Undone::Changed;
    if (const QString gone = goneText(); !gone.isEmpty()) {
        if (error) *error = QSqlError(QString(), gone, QSqlError::ConnectionError);
        return Undone::Failed;
    }
    Change write(*this);
    // The holding must still hold what the run left: its figures, and on each day its one point.
    QVariantList now;
    if (!PricePoints::readFigures(m_db.db(), undo.kontoId, &now, error)) return Undone::Changed;
    if (now != undo.after) return Undone::Changed;
    QVector<PricePoints::Point> onDays;
    if (!undo.days.isEmpty()) {
        QVector<PricePoints::Point> stored;
        if (!PricePoints::readRange(m_db.db(), undo.kontoId, undo.days.first().day, undo.days.last().day,
                                    &stored, error))
            return Undone::Failed;
        for (const PricePoints::Point& p : std::as_const(stored)) {
            const auto at =
                std::lower_bound(undo.days.begin(), undo.days.end(), p.day,
                                 [](const PricePoints::Point& d, int day) { return d.day < day; });
            if (at != undo.days.end() && at->day == p.day) onDays.append(p);
        }
        if (onDays != undo.days) return Undone::Changed;
    }
    // The run's points go, the ones it replaced come back in the rows they had, and the figures.
    if (!PricePoints::putBack(m_db.db(), undo.kontoId, onDays, undo.replaced, error)) return Undone::Failed;
    // With the exact prices that were kept for them.
    if (!storeExactPrices(undo.kontoId.toInt(), undo.replacedPriceDays, undo.replacedPrices, error))
        return Undone::Failed;
    if (!PricePoints::writeFigures(m_db.db(), undo.kontoId, undo.before, error)) return Undone::Failed;
    announce(true, undo.kontoId.toInt(), undo.kontoId.toInt());
    if (!write.commit(error)) return Undone::Failed;
    m_basData.refresh();
    return Undone::Done;
}

void FundDocument::rereadChosen() {
    if (!m_chosen.isChosen()) return;
    QVariantList row;
    bool firstRow = false;
    {
        StatementUse q(
            &m_kept, sqliteHandleOf(m_db.db()),
            "SELECT *, KontoId = (SELECT min(KontoId) FROM FONDDATA) FROM FR_FONDDATA WHERE KontoId = ?");
        if (q.ok()) sqlite3_bind_int64(q.get(), 1, m_chosen.id);
        const int rc = q.ok() ? sqlite3_step(q.get()) : SQLITE_ERROR;
        if (rc == SQLITE_DONE) return clearChosen();
        // A row that cannot be read now is read when the holdings are next asked for.
        if (rc != SQLITE_ROW) return m_basData.refreshRow(m_chosen.id);
        const int firstRowColumn = sqlite3_column_count(q.get()) - 1;
        row.reserve(firstRowColumn);
        for (int column = 0; column < firstRowColumn; ++column)
            row.append(sqliteValue(q.get(), column));
        firstRow = sqlite3_column_int(q.get(), firstRowColumn) != 0;
    }
    // The holdings hold the row as it is now, without reading it again.
    m_basData.setRow(m_chosen.id, row);
    const auto holding = Chosen::ofRow([&row](int column) { return row.value(column); }, firstRow, nullptr);
    // Whoever shows the chosen holding follows a change of its row.
    if (holding && *holding != m_chosen) choose(*holding);
}

bool FundDocument::writeLatestFigures(int kontoId, const QString& fondNr, const QString& sharesText, int day,
                                      float price, const QString& priceText, qint64 change,
                                      QSqlError* error) {
    sqlite3* h = sqliteHandleOf(m_db.db());
    StatementUse q(&m_kept, h,
                   "UPDATE FONDDATA SET SenasteDatum = ?, SenasteKurs = ?, Procent = ?, "
                   "\"KursVärde\" = COALESCE(?, \"KursVärde\") WHERE KontoId = ?");
    if (!q.ok()) {
        if (error) *error = sqliteError(h);
        return false;
    }
    const std::optional<QString> value = PriceRules::valueText(fondNr, sharesText, price);
    sqlite3_bind_int(q.get(), 1, day);
    sqliteBindText(q.get(), 2, PriceRules::latestText(priceText));
    sqliteBindText(q.get(), 3, PriceRules::changeText(change));
    if (value)
        sqliteBindText(q.get(), 4, *value);
    else
        sqlite3_bind_null(q.get(), 4);
    sqlite3_bind_int(q.get(), 5, kontoId);
    if (sqlite3_step(q.get()) != SQLITE_DONE) {
        if (error) *error = sqliteError(h);
        return false;
    }
    if (sqlite3_changes(h) == 1) return true;
    if (error)
        *error = QSqlError(QString(), QStringLiteral("the holding is no longer in the fund file"),
                           QSqlError::StatementError);
    return false;
}

bool FundDocument::storeLatest(qint64 kontoId, const QVector<DayPrice>& run, QString* fondNr, bool* written,
                               QSqlError* error) {
    sqlite3* h = sqliteHandleOf(m_db.db());
    auto failed = [&] {
        if (error) *error = sqliteError(h);
        return false;
    };
    auto gone = [&] {
        if (error)
            *error = QSqlError(QString(), QStringLiteral("the holding is no longer in the fund file"),
                               QSqlError::StatementError);
        return false;
    };
    QString sharesText, scaleText;
    bool firstRow = false;
    {
        StatementUse q(&m_kept, h,
                       "SELECT FondNr, Fondandelar, PlottSkala, KontoId = (SELECT min(KontoId) FROM "
                       "FONDDATA) FROM FONDDATA WHERE KontoId = ?");
        if (!q.ok()) return failed();
        sqlite3_bind_int64(q.get(), 1, kontoId);
        const int rc = sqlite3_step(q.get());
        if (rc == SQLITE_DONE) return gone();
        if (rc != SQLITE_ROW) return failed();
        *fondNr = sqliteValue(q.get(), 0).toString();
        sharesText = Conv::formatFixed(sqliteValue(q.get(), 1).toDouble(), 4);
        scaleText = sqliteValue(q.get(), 2).toString();
        firstRow = sqlite3_column_int(q.get(), 3) != 0;
    }

    // The latest figures are those of the newest day: a run that ends before a stored point leaves them.
    const DayPrice& newest = run.last();
    bool later = false;
    {
        StatementUse q(&m_kept, h, "SELECT EXISTS (SELECT 1 FROM PLOTTDATA WHERE KontoId = ? AND XCord > ?)");
        if (!q.ok()) return failed();
        sqlite3_bind_int64(q.get(), 1, kontoId);
        sqlite3_bind_int(q.get(), 2, newest.day);
        if (sqlite3_step(q.get()) != SQLITE_ROW) return failed();
        later = sqlite3_column_int(q.get(), 0) != 0;
    }
    if (!later) {
        if (!writeLatestFigures(int(kontoId), *fondNr, sharesText, newest.day, float(newest.price),
                                PriceRules::priceText(newest.price), newest.change, error))
            return false;
        *written = true;
    }

    // Room on the holding's own scale for every point of the run; a scale that cannot be read starts
    // from the narrowest.
    const std::optional<PlotRange> stored = PlottSkala::range(scaleText, firstRow);
    PlotRange range = stored && stored->top > 0 ? *stored : PlotRange::floor();
    bool widened = !stored || stored->top <= 0;
    for (const DayPrice& d : run)
        widened = ScaleRules::widenToFit(range, d.change) || widened;
    if (!widened) return true;
    // The first row keeps its curve selection in front of the scale.
    QString text = PlottSkala::rangeText(range.top, range.bottom);
    if (firstRow) {
        const QString selection = PlottSkala::selectionPrefix(scaleText);
        text = (selection.isEmpty() ? scaleText + QStringLiteral("/") : selection) + text;
    }
    StatementUse q(&m_kept, h, "UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?");
    if (!q.ok()) return failed();
    sqliteBindText(q.get(), 1, text);
    sqlite3_bind_int64(q.get(), 2, kontoId);
    if (sqlite3_step(q.get()) != SQLITE_DONE) return failed();
    if (sqlite3_changes(h) != 1) return gone();
    *written = true;
    return true;
}

bool FundDocument::storeDayPoint(int kontoId, const QString& fundNr, int day, int change, QSqlError* error) {
    QSqlQuery query(m_db.db());
    // The day's old point and the new one change together or not at all; on its own the
    // savepoint is a transaction of its own, inside a larger change a part of it.
    bool ok = query.exec(QStringLiteral("SAVEPOINT plotpoint"));
    QSqlError failure = query.lastError();
    if (ok)
        ok = PricePoints::replace(m_db.db(), kontoId, {PricePoints::Point{fundNr, day, change}}, nullptr,
                                  &failure, &m_kept);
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
    if (const QString cause = writeFailureCause(error); !cause.isEmpty()) return cause;
    return DataControl::errorText(error, controlName);
}

QString FundDocument::writeFailureCause(const QSqlError& error) const {
    if (const QString gone = goneText(); !gone.isEmpty()) return gone;
    if (isReadOnly() || FundDb::isReadOnlyRefusal(error))
        return QStringLiteral("Ändringen kunde inte sparas: fondfilen kan bara läsas.\r\n\r\n") + path();
    if (FundDb::isBusy(error))
        return FundDb::busyText() +
               QStringLiteral(" Inget sparades.\r\n\r\nDet du skrev finns kvar: försök igen om en stund.");
    if (FundDb::isFull(error))
        return QStringLiteral("Disken är full. Inget sparades i fondfilen.\r\n\r\nGör plats på disken och "
                              "försök igen.");
    return QString();
}

QString FundDocument::causeParagraph(const QSqlError& error) const {
    const QString cause = writeFailureCause(error);
    return cause.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + cause;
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
        // Only a change of the chosen holding's own row, or of any row, changes what it shows.
        if (holdingIds.isEmpty() || holdingIds.contains(int(m_chosen.id))) rereadChosen();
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
        // Begun with SQLite's own statement, kept: every price stored begins a change.
        QSqlDatabase db = m_doc.m_db.db();
        StatementUse begin(&m_doc.m_kept, sqliteHandleOf(db), "BEGIN");
        m_together = begin.ok() ? sqlite3_step(begin.get()) == SQLITE_DONE : db.transaction();
    }
}

FundDocument::Change::~Change() {
    // Leaving the scope without a commit, on an early return or an exception, undoes the change.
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
