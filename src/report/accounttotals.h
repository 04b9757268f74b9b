#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

/// The start value and the latest total value of one account holder's holdings.
namespace AccountTotals {

/// The columns of a holding that the totals read.
struct Row {
    QString fondNr;
    QVariant kursKr;
    QVariant vardeKr;
    QVariant kursVarde;
    QString senasteKurs;
};

struct Sums {
    double start = 0;
    double latest = 0;
};

/// The stored holdings of the holder, in the order of the holdings: every row of FONDDATA
/// whose Namn, with blanks of every kind around it removed as the holder list shows it, equals name.
bool read(const QSqlDatabase& db, const QString& name, QVector<Row>* rows, QSqlError* error = nullptr);

/// Every account holder once, in the order of their first holding, blanks around the names
/// removed; names that differ in case are two holders.
QStringList holders(const QSqlDatabase& db, QSqlError* error = nullptr);
/// The totals panel's sums: a first row with the fund number "999 999" stands for the
/// whole account (its start price and latest price); otherwise the leading numbers of
/// every row's start value and current value, added in double precision.
Sums panelSums(const QVector<Row>& rows);
/// The printed sums: every row's start value and current value.
Sums printedSums(const QVector<Row>& rows);

/// The nine lines of the totals panel: name, Startvärde, the start value as "0.00  kr",
/// Senaste Totalvärde, the latest value as "0.00   kr", with empty lines between.
QString panelText(const QString& name, const Sums& sums);
/// The five parts of a printed holder block: name, "Startvärde", start "kr",
/// "Senaste Totalvärde", latest "kr".
QStringList printedParts(const QString& name, const Sums& sums);

/// A sum in plain digits with a decimal comma, to the öre and without trailing zeros:
/// 3500 gives "3500", 61250.5 gives "61250,5", never an exponent.
QString plainAmount(double value);
/// The number a stored value holds: a number as it is, a text by its leading number.
double leadingNumberOf(const QVariant& value);

} // namespace AccountTotals
