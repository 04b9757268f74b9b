#pragma once

#include <QVector>
#include <optional>

/// The return per year of money put in on several days and worth one value today.
namespace YearlyReturn {

/// A sum put in on a day (a day number).
struct Deposit {
    qint64 day = 0;
    double value = 0;
};

/// The days a yearly rate needs: with less history a yearly figure says little.
inline constexpr int LeastDays = 365;
/// The length of a year in days, leap years counted in.
inline constexpr double DaysPerYear = 365.25;

/// The money-weighted yearly rate r that makes the deposits, each grown by (1 + r) to the power of
/// its years until today ((today - day) / 365.25, a day after today counting as today), add up to
/// latest: 0.1 for 10 %. Deposits of 0 are left out. Nothing when the rate is undefined: no
/// deposit, a deposit below 0, no latest value above 0, the first deposit less than LeastDays
/// before today, or no rate above -100 % that reaches latest.
std::optional<double> moneyWeighted(const QVector<Deposit>& deposits, double latest, qint64 today);

} // namespace YearlyReturn
