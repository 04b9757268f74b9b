/*
 * Keeps a household series in step with the open fund file while recomputing as little as it can.
 * The document's signals only mark what has changed; the reading waits for bringUpToDate. That
 * either builds the whole series anew or compares each holding with its copy in m_known and
 * updates the series from the first day that differs. m_known must therefore hold exactly what the
 * series was last given, and it also spares rereading points that did not change.
 */
#include "household/householdkeeper.h"

#include "document/funddocument.h"
#include "document/pointstore.h"

#include <algorithm>
#include <limits>

HouseholdKeeper::HouseholdKeeper(FundDocument& doc, QObject* parent) : QObject(parent), m_doc(doc) {
    connect(&doc, &FundDocument::fileOpened, this, [this] { markAll(); });
    // Changed facts alone leave m_pointsChanged as it is, so known holdings can keep their points.
    connect(&doc, &FundDocument::holdingsChanged, this, [this] {
        m_factsChanged = true;
        emit changed();
    });
    connect(&doc, &FundDocument::pointsChanged, this, [this](int kontoId) {
        // An id of 7 marks holding 7 only; 0 or less names no single holding, so everything is
        // read again.
        if (kontoId <= 0)
            m_stale = true;
        else
            m_pointsChanged.insert(kontoId);
        emit changed();
    });
}

void HouseholdKeeper::markAll() {
    m_stale = true;
    emit changed();
}

// A null reread means read everything. An empty set is something else: only facts changed, and
// known holdings reuse their points. On false the list may be partly filled and must not be used.
bool HouseholdKeeper::readAll(QVector<HouseholdSeries::Holding>* holdings, const QSet<int>* reread) {
    holdings->clear();
    QVector<HouseholdTables::HoldingFacts> facts;
    QVector<HouseholdTables::Amount> amounts;
    QHash<int, QMap<int, double>> exact;
    if (!m_doc.holdingFacts(&facts) || !m_doc.moneyPutIn(&amounts)) return false;
    // A full read fetches the exact prices of all holdings at once; a partial one asks per holding
    // below.
    if (!reread && !m_doc.exactPrices(&exact)) return false;
    PointStore& store = m_doc.points();
    store.sync();
    for (const HouseholdTables::HoldingFacts& f : facts) {
        HouseholdSeries::Holding h;
        h.kontoId = f.kontoId;
        h.holder = f.holder;
        h.startDay = f.startDay;
        h.startPrice = f.startPrice;
        h.startShares = f.startShares;
        h.statementDay = f.statementDay;
        h.sharesNow = f.sharesNow;
        // A holding whose points did not change keeps what was read of them.
        const auto known = m_known.constFind(f.kontoId);
        // A holding missing from m_known is new and is read afresh even if reread does not list
        // it.
        if (reread && !reread->contains(f.kontoId) && known != m_known.cend()) {
            h.pointDays = known->pointDays;
            h.levels = known->levels;
            h.exact = known->exact;
        } else if (reread && !m_doc.exactPricesOf(f.kontoId, &h.exact)) {
            return false;
        } else if (!reread) {
            h.exact = exact.value(f.kontoId);
        }
        // Copied points make the store lookup needless. A null result leaves the holding without
        // points.
        if (const PointSeries* points = h.pointDays.isEmpty() ? store.points(f.kontoId) : nullptr) {
            h.pointDays.reserve(points->size());
            h.levels.reserve(points->size());
            for (int i = 0; i < points->size(); ++i) {
                // One price a day: the last one stored on it.
                if (!h.pointDays.isEmpty() && h.pointDays.last() == points->dayAt(i)) {
                    // Days 10, 10, 11 with levels 5, 6, 7 become days 10, 11 with levels 6, 7.
                    // This relies on the store giving points in day order, as does the binary
                    // search below.
                    h.levels.last() = points->levelAt(i);
                    continue;
                }
                h.pointDays.append(points->dayAt(i));
                h.levels.append(points->levelAt(i));
            }
        }
        // Where no price as given is kept (a file from before they were), the latest day's price is
        // the one the row keeps, as the totals count it.
        if (f.latestDay > 0 && f.latestPrice > 0 && !h.exact.contains(f.latestDay) &&
            std::binary_search(h.pointDays.cbegin(), h.pointDays.cend(), f.latestDay))
            h.exact.insert(f.latestDay, f.latestPrice);
        for (const HouseholdTables::Amount& a : amounts)
            if (a.kontoId == f.kontoId) {
                // Amounts on one day add up, 100 and 50 to 150, while of several share counts the
                // last one read stands. A negative count means none was given; 0 is a real count.
                if (a.amount != 0) h.putIn[a.day] += a.amount;
                if (a.shares >= 0) h.sharesFrom[a.day] = a.shares;
            }
        holdings->append(h);
    }
    return true;
}

// Returns 0 for equal holdings, otherwise the earliest day on which they differ, or 1 when they
// differ but no day above 0 can be named.
int HouseholdKeeper::firstDifference(const HouseholdSeries::Holding& a, const HouseholdSeries::Holding& b) {
    if (a == b) return 0;
    int day = std::numeric_limits<int>::max();
    auto earlier = [&day](int d) {
        if (d > 0) day = std::min(day, d);
    };
    if (a.holder != b.holder || a.startDay != b.startDay || a.startPrice != b.startPrice ||
        a.startShares != b.startShares) {
        // Both days are offered because an unset one is skipped: with 0 and 500 the result is 500.
        earlier(std::min(a.startDay, b.startDay));
        earlier(std::max(a.startDay, b.startDay));
    }
    // Compared in both directions, since a day may exist on one side only. The maps run in day
    // order, so the first mismatch is the earliest. Counts are stored only from 0 up, so -1 stands
    // for a missing day.
    for (const auto* maps : {&a.sharesFrom, &b.sharesFrom}) {
        const auto& other = maps == &a.sharesFrom ? b.sharesFrom : a.sharesFrom;
        for (auto it = maps->cbegin(); it != maps->cend(); ++it)
            if (other.value(it.key(), -1) != it.value()) {
                earlier(it.key());
                break;
            }
    }
    if (a.statementDay != b.statementDay || a.sharesNow != b.sharesNow) {
        // Before either statement both held the start shares.
        earlier(a.statementDay);
        earlier(b.statementDay);
    }
    // The points, the exact prices and the amounts: the first day on which they part.
    const int n = int(std::min(a.pointDays.size(), b.pointDays.size()));
    // Days 10, 11, 12 against 10, 12 part at index 1, which gives day 11. If one list merely
    // continues the other, its first extra day counts.
    int i = 0;
    while (i < n && a.pointDays[i] == b.pointDays[i] && a.levels[i] == b.levels[i])
        ++i;
    if (i < n)
        earlier(std::min(a.pointDays[i], b.pointDays[i]));
    else if (a.pointDays.size() != b.pointDays.size())
        earlier(a.pointDays.size() > b.pointDays.size() ? a.pointDays[n] : b.pointDays[n]);
    for (const auto* maps : {&a.exact, &b.exact}) {
        const auto& other = maps == &a.exact ? b.exact : a.exact;
        for (auto it = maps->cbegin(); it != maps->cend(); ++it)
            if (other.value(it.key(), -1) != it.value()) {
                earlier(it.key());
                break;
            }
    }
    for (const auto* maps : {&a.putIn, &b.putIn}) {
        const auto& other = maps == &a.putIn ? b.putIn : a.putIn;
        for (auto it = maps->cbegin(); it != maps->cend(); ++it)
            if (other.value(it.key(), 0) != it.value()) {
                earlier(it.key());
                break;
            }
    }
    // Day 1 comes before every other day this can return, so the update then covers the whole
    // holding.
    return day == std::numeric_limits<int>::max() ? 1 : day;
}

bool HouseholdKeeper::bringUpToDate(int today) {
    if (!m_doc.isOpen()) {
        m_series.build({}, today);
        m_known.clear();
        return true;
    }
    if (!m_stale && !m_factsChanged && m_pointsChanged.isEmpty() && m_series.today() == today) return true;
    // A new today cannot be patched in holding by holding, so it forces a full build.
    const bool whole = m_stale || m_series.today() != today;
    QVector<HouseholdSeries::Holding> holdings;
    // A failed read leaves the marks, the series and m_known untouched, so the next call tries
    // again.
    if (!readAll(&holdings, whole ? nullptr : &m_pointsChanged)) return false;
    m_stale = false;
    m_factsChanged = false;
    m_pointsChanged.clear();
    QHash<int, HouseholdSeries::Holding> known;
    for (const HouseholdSeries::Holding& h : holdings)
        known.insert(h.kontoId, h);
    if (whole) {
        m_series.build(holdings, today);
        m_known = known;
        return true;
    }
    // Only the holdings that changed, each from its first changed day on.
    for (const HouseholdSeries::Holding& h : holdings) {
        const auto before = m_known.constFind(h.kontoId);
        // A holding not seen before has nothing to compare with and enters from its start day.
        if (before == m_known.cend()) {
            m_series.update(h, h.startDay);
            continue;
        }
        if (const int day = firstDifference(*before, h)) m_series.update(h, day);
    }
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it)
        if (!known.contains(it.key())) m_series.remove(it.key());
    // Replaced last, because both loops above need the earlier state to find changed and removed
    // holdings.
    m_known = known;
    return true;
}
