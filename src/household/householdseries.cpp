/*
 * Turns the holdings' histories into one value per day and sums these into a line for each holder
 * and a last line for all together. build keeps the holdings that count, values each over the same
 * span of days and then makes the lines from those values. update takes one holding's old share
 * out of its two lines, puts the new one in and chains the change again from the given day, or
 * goes through build when the span or the lines may differ. Index 0 stands for m_first in every
 * day array, so another first day means building them all again.
 */
#include "household/householdseries.h"

#include <algorithm>
#include <limits>

namespace {

// The price of a point: as given where kept, else the start price changed by its per cent.
double priceAt(const HouseholdSeries::Holding& h, int point) {
    // Point -1 means that no point has come yet. For the others a start price of 200 and a level
    // of 15 give 200 * 1.15 = 230, unless a price is kept for the point's own day.
    if (point < 0) return h.startPrice;
    const auto kept = h.exact.constFind(h.pointDays[point]);
    if (kept != h.exact.cend()) return *kept;
    return h.startPrice * (1 + h.levels[point] / 100.0);
}

// The latest statement's shares from its day on; before it those of the last statement whose
// shares were noted; before all, the start shares.
double sharesOn(const HouseholdSeries::Holding& h, int day) {
    if (h.statementDay > 0 && day >= h.statementDay) return h.sharesNow;
    if (h.sharesFrom.isEmpty() || day < h.sharesFrom.firstKey()) return h.startShares;
    // With entries on days 100 and 200, day 150 gets the shares of day 100. The test above makes
    // sure that there is an entry to step back to.
    return std::prev(h.sharesFrom.upperBound(day)).value();
}

// Leaving out start days after today keeps m_first at or before today, so the day arrays have at
// least one element.
bool counts(const HouseholdSeries::Holding& h, int today) {
    return h.startDay > 0 && h.startDay <= today && !h.holder.isEmpty();
}

} // namespace

double HouseholdSeries::valueOn(const Holding& h, int day) {
    if (h.startDay <= 0 || day < h.startDay) return 0;
    // With points on days 3, 7 and 12, day 10 gives index 2 here and so point 1, that of day 7.
    const auto after = std::upper_bound(h.pointDays.cbegin(), h.pointDays.cend(), day);
    return sharesOn(h, day) * priceAt(h, int(after - h.pointDays.cbegin()) - 1);
}

void HouseholdSeries::build(const QVector<Holding>& holdings, int today) {
    m_today = today;
    m_kept.clear();
    m_first = std::numeric_limits<int>::max();
    for (const Holding& h : holdings)
        if (counts(h, today)) {
            m_kept.append({h, {}});
            m_first = std::min(m_first, h.startDay);
        }
    // Without holdings the maximum would still stand in m_first and the count of days would fall
    // far below zero; today gives a span of one day.
    if (m_kept.isEmpty()) m_first = today;
    for (Kept& k : m_kept)
        fillValues(k, 0);
    // Has to come after the values are filled: the lines are summed from them, and the money put
    // in begins with the value on the start day.
    rebuildHolders();
    m_work = qint64(m_today - m_first + 1) * (m_kept.size() + 1);
}

void HouseholdSeries::fillValues(Kept& kept, int fromIndex) {
    const Holding& h = kept.holding;
    const int days = m_today - m_first + 1;
    kept.value.resize(days);
    if (fromIndex >= days) return;
    const int from = m_first + fromIndex;
    // The last point on or before the first day walked, then on day by day; the last price holds.
    int point =
        int(std::upper_bound(h.pointDays.cbegin(), h.pointDays.cend(), from) - h.pointDays.cbegin()) - 1;
    double price = priceAt(h, point);
    double* out = kept.value.data();
    for (int i = fromIndex; i < days; ++i) {
        const int day = m_first + i;
        bool moved = false;
        // Points with the same day are all passed here and the last of them sets the price, as in
        // valueOn.
        while (point + 1 < h.pointDays.size() && h.pointDays[point + 1] <= day) {
            ++point;
            moved = true;
        }
        if (moved) price = priceAt(h, point);
        out[i] = day < h.startDay ? 0 : sharesOn(h, day) * price;
    }
}

int HouseholdSeries::holderIndex(const QString& name) {
    // Stops before the last line, so a holder who bears the same name as the total is still found
    // at his own line.
    for (int i = 0; i + 1 < m_holders.size(); ++i)
        if (m_holders[i].name == name) return i;
    return -1;
}

void HouseholdSeries::rebuildHolders() {
    m_holders.clear();
    const int days = m_today - m_first + 1;
    auto empty = [days](const QString& name) {
        Holder h;
        h.name = name;
        h.value.fill(0, days);
        h.putIn.fill(0, days);
        h.change.fill(0, days);
        h.firstDay = std::numeric_limits<int>::max();
        return h;
    };
    QStringList names;
    for (const Kept& k : m_kept)
        if (!names.contains(k.holding.holder)) names << k.holding.holder;
    for (const QString& name : names)
        m_holders.append(empty(name));
    // No holdings gives no lines at all, not even the total, and isEmpty answers true.
    if (m_kept.isEmpty()) return;
    m_holders.append(empty(All));
    for (const Kept& k : m_kept) {
        const int holder = holderIndex(k.holding.holder);
        m_holders[holder].firstDay = std::min(m_holders[holder].firstDay, k.holding.startDay);
        m_holders.last().firstDay = std::min(m_holders.last().firstDay, k.holding.startDay);
        addValues(k, holder, 0, 1);
        addPutIn(k, holder, 0, 1);
    }
    for (int holder = 0; holder < m_holders.size(); ++holder)
        recount(holder, 0);
}

void HouseholdSeries::addValues(const Kept& kept, int holder, int fromIndex, double sign) {
    const int days = int(kept.value.size());
    for (Holder* h : {&m_holders[holder], &m_holders.last()}) {
        double* value = h->value.data();
        const double* own = kept.value.constData();
        for (int i = fromIndex; i < days; ++i)
            value[i] += sign * own[i];
    }
}

void HouseholdSeries::addPutIn(const Kept& kept, int holder, int fromIndex, double sign) {
    // The money put in: the holding's value on its start day, and the amounts on their days.
    const int days = int(kept.value.size());
    const int start = kept.holding.startDay - m_first;
    for (Holder* h : {&m_holders[holder], &m_holders.last()}) {
        // An update from a later day skips the start value both when taking away and when adding,
        // so it stays as it was.
        if (start >= fromIndex && start < days) h->putIn[start] += sign * kept.value[start];
        for (auto a = kept.holding.putIn.lowerBound(m_first + std::max(fromIndex, start));
             a != kept.holding.putIn.cend(); ++a) {
            const int at = a.key() - m_first;
            if (at >= days) break;
            h->putIn[at] += sign * a.value();
        }
    }
}

void HouseholdSeries::recount(int holder, int fromIndex) {
    Holder& h = m_holders[holder];
    const int days = int(h.value.size());
    // The change chained day by day: (value - money put in) / the value the day before.
    const int first = h.firstDay - m_first;
    const double* value = h.value.constData();
    const double* putIn = h.putIn.constData();
    double* change = h.change.data();
    for (int i = std::max(fromIndex, 0); i < days; ++i) {
        if (i <= first) {
            change[i] = 0;
            continue;
        }
        const double before = value[i - 1];
        // From 1000 to 1600 with 500 put in the factor is 1.1, so a change of 0.05 becomes 1.05 *
        // 1.1 - 1 = 0.155. When the day before was worth nothing, the factor 1 carries the change
        // on without dividing by zero.
        const double factor = before > 0 ? (value[i] - putIn[i]) / before : 1;
        change[i] = (1 + change[i - 1]) * factor - 1;
    }
}

void HouseholdSeries::update(const Holding& holding, int fromDay) {
    auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                             [&](const Kept& k) { return k.holding.kontoId == holding.kontoId; });
    const bool known = kept != m_kept.end();
    const bool valid = counts(holding, m_today);
    // A holder, a first day or the household's first day that changes: everything is built again.
    const bool sameShape = known && valid && kept->holding.holder == holding.holder &&
                           kept->holding.startDay == holding.startDay && holding.startDay >= m_first;
    if (!sameShape) {
        // The holdings are copied because build clears m_kept before it reads the list.
        QVector<Holding> all;
        for (const Kept& k : m_kept)
            if (k.holding.kontoId != holding.kontoId) all.append(k.holding);
        if (valid) all.append(holding);
        // The order of the holdings decides the order of the holders' lines, so an added holding
        // takes its place by kontoId and not last.
        std::sort(all.begin(), all.end(),
                  [](const Holding& a, const Holding& b) { return a.kontoId < b.kontoId; });
        build(all, m_today);
        return;
    }
    const int days = m_today - m_first + 1;
    // A day before the span becomes 0, and one after today becomes days, where the loops below
    // have nothing to walk.
    const int from = std::clamp(fromDay - m_first, 0, days);
    const int holder = holderIndex(holding.holder);
    // The old share must go out before the holding is replaced, since both calls read the values
    // and amounts that were added earlier. Adding has to use the same first index as taking away,
    // or days would be counted twice or lost.
    addValues(*kept, holder, from, -1);
    addPutIn(*kept, holder, from, -1);
    kept->holding = holding;
    fillValues(*kept, from);
    addValues(*kept, holder, from, 1);
    addPutIn(*kept, holder, from, 1);
    recount(holder, from);
    recount(int(m_holders.size()) - 1, from);
    m_work = days - from;
}

void HouseholdSeries::remove(int kontoId) {
    // A start day of 0 fails counts, so update builds again without this holding and the day
    // passed to it plays no part.
    Holding gone;
    gone.kontoId = kontoId;
    update(gone, m_first);
}
