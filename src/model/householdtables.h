#pragma once

#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVector>

class KeptStatements;

/// The fund file's two tables of the household's history, the program's own: the money put in
/// with its day at each annual statement (INSATTNINGAR: KontoId, Datum as a day number, Belopp,
/// and Andelar, the shares held from that day on) and each day's price as
/// it was given, to the öre, beside its per-cent point (KURSER: KontoId, XCord, Kurs). A file
/// without them has no money put in beyond the start values and no exact prices; each is made
/// by the first write that needs it, together with the triggers that drop a holding's amounts
/// when the holding goes and a point's price when the point is deleted or changed.
namespace HouseholdTables {

/// A sum put in on a day.
struct Amount {
    int kontoId = 0;
    int day = 0;
    double amount = 0;
    double shares = -1; // held from that day on; below 0 when not known
};

/// The statements that make the table of amounts, or of prices, with its trigger; each may run again.
QStringList amountStatements();
QStringList priceStatements();
/// The triggers of these tables as the file keeps their text: the program's own, no file's.
QStringList ownTriggerTexts();
/// Whether the file holds the table.
bool hasTable(const QSqlDatabase& db, const QString& table);
/// Whether a table of that name is one of these two.
bool isOwnTable(const QString& table);

/// Adds money put in on a day, and the shares held from then on (below 0: not known); makes the
/// table first when the file has none.
bool addAmount(const QSqlDatabase& db, int kontoId, int day, double amount, double shares = -1,
               QSqlError* error = nullptr);
/// Every amount of the file in the order of holding and day; none without the table.
bool amounts(const QSqlDatabase& db, QVector<Amount>* out, QSqlError* error = nullptr);

/// Keeps the prices of a run of days of one holding as given, in place of what was kept on those
/// days; makes the table (and its triggers) first when the file lacks them. Days and prices pair
/// by position. With kept, the statements are kept there for the next run.
bool storePrices(const QSqlDatabase& db, int kontoId, const QVector<int>& days, const QVector<double>& prices,
                 QSqlError* error = nullptr, KeptStatements* kept = nullptr);
/// The kept prices of a holding, by day; none without the table.
bool prices(const QSqlDatabase& db, int kontoId, QMap<int, double>* out, QSqlError* error = nullptr);
/// The kept prices of a holding from one day to another, both included, in day order; days and
/// prices pair by position.
bool pricesBetween(const QSqlDatabase& db, int kontoId, int first, int last, QVector<int>* days,
                   QVector<double>* prices, QSqlError* error = nullptr);
/// The kept prices of every holding.
bool allPrices(const QSqlDatabase& db, QHash<int, QMap<int, double>>* out, QSqlError* error = nullptr);

/// What the household's series need of a holding's row.
struct HoldingFacts {
    int kontoId = 0;
    QString holder;         // Namn, blanks around it removed
    int startDay = 0;       // the first start day; 0 when it cannot be read
    double startPrice = 0;  // the first start price, which the points' per cents count from
    double startShares = 0; // the shares held from the first start day
    int statementDay = 0;   // the day of the latest annual statement; 0 before the first
    double sharesNow = 0;   // the shares held from that day on
    int latestDay = 0;      // the day of the latest price as the row keeps it; 0 when there is none
    double latestPrice = 0; // that price, to the öre
};
/// Every holding's facts in the order of the holdings.
bool holdingFacts(const QSqlDatabase& db, QVector<HoldingFacts>* out, QSqlError* error = nullptr);

} // namespace HouseholdTables
