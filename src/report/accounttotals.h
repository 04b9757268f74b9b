#pragma once

#include "report/yearlyreturn.h"

#include <QHash>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

/// The start value and the latest total value of one account holder's holdings.
class FundDocument;

namespace AccountTotals {

/// The columns of a holding that the totals read.
struct Row {
    QString fondNr;
    QVariant kursKr;
    QVariant vardeKr;
    QVariant kursVarde;
    QString senasteKurs;
    QVariant bokfortDatum = QVariant();
    QString startData = QString();
};

struct Sums {
    double start = 0;
    double latest = 0;
    /// What was put in and when, for the yearly return: each holding's start value on its first
    /// start day (the saved one after an annual statement).
    QVector<YearlyReturn::Deposit> deposits;
    bool startDaysKnown = true; // false when a start value has no readable start day
};

/// The mark of a figure that cannot be given, such as a yearly return under a year.
inline const QString NoFigure = QStringLiteral("–");
/// The largest sum in kronor a total shows: a greater one (or none at all: infinite, not a
/// number) comes from a damaged stored value, and its figures are NoFigure.
inline constexpr double LargestAmount = 1e12;
/// True for a sum the totals can show: a number within LargestAmount either way.
bool isShownAmount(double value);
/// A sum with `decimals` decimals and a decimal comma, followed by unit; NoFigure alone for a sum
/// the totals cannot show. Every amount of the totals, on the screen and on paper, is written by it.
QString amountText(double value, int decimals, const QString& unit = QString());

/// The stored holdings of the holder, in the order of the holdings: every row of FONDDATA
/// whose Namn, with blanks of every kind around it removed as the holder list shows it, equals name.
bool read(const FundDocument& doc, const QString& name, QVector<Row>* rows, QSqlError* error = nullptr);
/// Every holder's stored holdings from one read of FONDDATA: each name, with blanks around it
/// removed, to its rows in the order of the holdings, as read gives them for that name.
bool readByHolder(const FundDocument& doc, QHash<QString, QVector<Row>>* byHolder,
                  QSqlError* error = nullptr);

/// Every account holder once, in the order of their first holding, blanks around the names
/// removed; names that differ in case are two holders.
QStringList holders(const FundDocument& doc, QSqlError* error = nullptr);
/// A holder's sums: a first row with the fund number "999 999" stands for the whole account
/// (its start price and latest price); otherwise the leading numbers of every row's start value
/// and current value, added in double precision.
Sums holderSums(const QVector<Row>& rows);
/// The sums of several holders together.
Sums together(const QVector<Sums>& holders);
/// The totals of the holders named, each by holderSums, together: one name for a holder's own
/// totals, every holder for "Alla". The totals panel, the report and every other road take them
/// from here. False, with the sums so far, when a holder's rows cannot be read.
bool totalsOf(const FundDocument& doc, const QStringList& names, Sums* sums, QSqlError* error = nullptr);
/// The gain: the latest total value less the start value.
double gain(const Sums& sums);
/// The day a holding's money went in: the first start day its start data saved at an annual
/// statement, else its booking date; nothing when it cannot be read.
std::optional<qint64> startDay(const Row& row);

/// The gain, latest total value less start value, in kronor ("0.00") and in per cent of the
/// start value (one decimal): "1100,00 kr  10,0 %"; the per cent is "–" without a start value.
QString gainText(const Sums& sums);
/// The money-weighted return per year until today (one decimal): "4,9 %", or "–" when it is
/// undefined (under a year since the first start day, no value, a start day unknown).
QString yearlyText(const Sums& sums, qint64 todayX);

/// The lines of the totals panel: name, Startvärde, the start value as "0.00  kr",
/// Senaste Totalvärde, the latest value as "0.00   kr", with empty lines between; then after
/// an empty line "Förändring : " with the gain and "Avkastning per år : " with the yearly return.
QString panelText(const QString& name, const Sums& sums, qint64 todayX);
/// The nine parts of a printed holder block: name, "Startvärde", start "kr",
/// "Senaste Totalvärde", latest "kr", "Förändring", the gain in plain kronor and per cent,
/// "Avkastning per år", the yearly return.
QStringList printedParts(const QString& name, const Sums& sums, qint64 todayX);

/// A sum in plain digits with a decimal comma, to the öre and without trailing zeros:
/// 3500 gives "3500", 61250.5 gives "61250,5", never an exponent; NoFigure for a sum the totals
/// cannot show.
QString plainAmount(double value);
/// The number a stored value holds: a number as it is, a text by its leading number.
double leadingNumberOf(const QVariant& value);

} // namespace AccountTotals
