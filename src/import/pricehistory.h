#pragma once

#include "csvtable.h"
#include "document/funddocument.h"
#include "model/pricerules.h"

#include <QDate>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

/// A holding's price history read from a table of dates and prices, and stored as its
/// price points the way typed prices are stored.
namespace PriceHistory {

/// A point the holding has stored: the day and the whole per cent since the start price.
struct StoredPoint {
    int day = 0;
    int change = 0;
};

/// What the import needs to know of the holding it reads prices for; what the stored prices change
/// of the holding's row (its latest figures, its scale) the document works out when it stores them.
struct Holding {
    QVariant kontoId;
    QString startPriceText; // the start price as the status bar keeps it
    QDate startDate;        // days before it are left out
    QVector<StoredPoint>
        stored; // its points in day order: a new day's rise is checked against the one before
};

enum class Error { None, NoRows, NoDateColumn, NoPriceColumn, NoStartPrice };

/// Why a line is not read.
enum class Reason { BadDate, BadPrice, NotPositive, TooHigh, AfterToday, WrongFieldCount, OpenQuote };

/// How dates written with "/" (or "-" after the day) are read: 03/04/2024.
enum class DateOrder { Auto, DayFirst, MonthFirst };

/// How a price's "." and "," are read.
enum class NumberStyle {
    Plain,          // one "." or "," is the decimal sign
    DotThousands,   // 1.234,50
    CommaThousands, // 1,234.50
};

/// The reader's choices; -1 and Auto leave them to what the file shows.
struct Options {
    int dateColumn = -1;
    int priceColumn = -1;
    DateOrder order = DateOrder::Auto;
    /// The days up to and including this day number are passed over once their date is read, as
    /// when only the days after a holding's newest point are wanted.
    std::optional<int> afterDay;
};

struct Unreadable {
    int line = 0;
    Reason reason = Reason::BadDate;
    int lastLine = 0; // the last line a quote left open swallowed; else line
};

/// Why a day's price is asked about before it is stored.
enum class Asked { No, Rise, Jump };

struct DayPrice {
    int day = 0;      // day number
    qint64 cents = 0; // the price as the price box would take it: two decimals
    int change = 0;   // whole per cent since the start price
    Asked asked = Asked::No;
    /// The price as the price box would show it.
    QString priceText() const;
};

struct Plan {
    Error error = Error::None;
    int dateColumn = -1;
    int priceColumn = -1;
    QStringList columns; // the header's names, or empty names when the file has none
    bool hasHeader = false;
    bool orderOpen = false;                // the dates' values leave day and month order open
    DateOrder order = DateOrder::DayFirst; // the order the dates were read in
    NumberStyle numbers = NumberStyle::Plain;
    QVector<DayPrice> days; // one a day, in day order; the last line of a day wins
    int askedCount = 0;     // days asked about: stored only when the user confirms them
    int beforeStart = 0;    // lines left out because they lie before the start date
    int passedOver = 0;     // lines passed over because their day is not after Options::afterDay
    QVector<Unreadable> unreadable;
};

/// Reads the days and prices of a table for a holding; nothing is stored.
Plan plan(const CsvTable::Table& table, const Holding& holding, const QDate& today,
          const Options& options = {});
/// Leaves out the days asked about, as when the user does not confirm them, and marks again
/// the days that are now asked about.
void leaveOutAsked(Plan& plan, const Holding& holding);
/// The holding's stored points in day order, for Holding::stored.
QVector<StoredPoint> storedPoints(const FundDocument& doc, const QVariant& kontoId);
/// How many of the holding's stored points lie on days the plan stores.
int replacedCount(const FundDocument& doc, const QVariant& kontoId, const Plan& plan);
/// The plan's days as the document stores them: FundDocument::storePrices.
QVector<FundDocument::DayPrice> run(const Plan& plan);

} // namespace PriceHistory
