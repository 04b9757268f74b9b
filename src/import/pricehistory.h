#pragma once

#include "csvtable.h"
#include "diagram/scalerules.h"
#include "model/pricerules.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

/// A holding's price history read from a table of dates and prices, and stored as its
/// price points the way typed prices are stored.
namespace PriceHistory {

/// What the import needs to know of the holding it fills.
struct Holding {
    QVariant kontoId;
    QString fondNr;
    QString startPriceText; // the start price as the status bar keeps it
    QDate startDate;        // days before it are left out
    QString sharesText;     // the shares the value is computed with
    qint64 latestDay = 0;   // SenasteDatum
    QString plottSkala;     // the holding's range text
    bool firstRow = false;  // the first row carries the curve selection in front of its range
};

enum class Error { None, NoDateColumn, NoPriceColumn, NoStartPrice };

/// Why a line is not read.
enum class Reason { BadDate, BadPrice, NotPositive, TooHigh, AfterToday, WrongFieldCount };

struct Unreadable {
    int line = 0;
    Reason reason = Reason::BadDate;
};

struct DayPrice {
    int day = 0;       // day number
    QString priceText; // as the price box would show it
    int change = 0;    // whole per cent since the start price
};

struct Latest {
    int day = 0;
    QString senasteKurs;
    QString procent;
    std::optional<QString> kursVarde; // nothing: the row keeps its value text
};

struct Plan {
    Error error = Error::None;
    QVector<DayPrice> days; // one a day, in day order; the last line of a day wins
    int beforeStart = 0;    // lines left out because they lie before the start date
    QVector<Unreadable> unreadable;
    PlotRange range;              // the holding's range, widened to hold the new points
    QString plottSkala;           // its text as the row stores it
    std::optional<Latest> latest; // when the newest day is not older than the latest price
};

/// The largest rise that is stored, as for a typed price.
inline constexpr int MaxRise = PriceRules::MaxRise;

/// Reads the days and prices of a table for a holding; nothing is stored.
Plan plan(const CsvTable::Table& table, const Holding& holding, const QDate& today);
/// Stores a plan's points and the holding's figures in one transaction: all or nothing.
bool store(QSqlDatabase db, const Holding& holding, const Plan& plan, QSqlError* error = nullptr);

} // namespace PriceHistory
