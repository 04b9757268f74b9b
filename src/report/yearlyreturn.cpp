#include "report/yearlyreturn.h"

#include <cmath>

namespace YearlyReturn {

std::optional<double> moneyWeighted(const QVector<Deposit>& deposits, double latest, qint64 today) {
    if (!(latest > 0)) return std::nullopt;
    QVector<std::pair<double, double>> grown; // years until today, value
    qint64 first = today;
    for (const Deposit& d : deposits) {
        if (d.value < 0 || !std::isfinite(d.value)) return std::nullopt;
        if (d.value == 0) continue;
        first = qMin(first, d.day);
        grown.append({qMax<qint64>(0, today - d.day) / DaysPerYear, d.value});
    }
    if (grown.isEmpty() || today - first < LeastDays) return std::nullopt;

    // What the deposits are worth today at the rate exp(g) - 1, less latest: rises with g.
    auto excess = [&](double g) {
        double sum = -latest;
        for (const auto& [years, value] : grown)
            sum += value * std::exp(g * years);
        return sum;
    };
    // Halving the interval of g keeps to the one root whatever the values; rates from
    // -99.99... % to e^20 - 1 are reached within it.
    double low = -20, high = 20;
    if (excess(low) >= 0 || excess(high) <= 0) return std::nullopt;
    for (int step = 0; step < 200 && high - low > 1e-13; ++step) {
        const double middle = (low + high) / 2;
        (excess(middle) < 0 ? low : high) = middle;
    }
    return std::expm1((low + high) / 2);
}

} // namespace YearlyReturn
