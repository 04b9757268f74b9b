#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

/// The household's development day by day: each holder's value, the money put in and the
/// time-weighted change since the holder's first start day, and the same for every holder
/// together ("Alla"). Built once from the holdings' histories and then brought up to date from
/// the day a holding changed on.
class HouseholdSeries {
public:
    /// What one holding contributes.
    struct Holding {
        int kontoId = 0;
        QString holder;
        int startDay = 0;       // its value counts from this day; 0: it is left out
        double startPrice = 0;  // the price its points' per cents count from
        double startShares = 0; // held from the start day
        int statementDay = 0;   // from this day on sharesNow are held; 0: no annual statement
        double sharesNow = 0;
        QVector<int> pointDays;       // in day order
        QVector<int> levels;          // per cent since the start price, beside pointDays
        QMap<int, double> exact;      // the price as given, by day, where one is kept
        QMap<int, double> putIn;      // money put in after the start, by day
        QMap<int, double> sharesFrom; // the shares held from an annual statement's day on, where known
        bool operator==(const Holding& o) const {
            return kontoId == o.kontoId && holder == o.holder && startDay == o.startDay &&
                   startPrice == o.startPrice && startShares == o.startShares &&
                   statementDay == o.statementDay && sharesNow == o.sharesNow && pointDays == o.pointDays &&
                   levels == o.levels && exact == o.exact && putIn == o.putIn && sharesFrom == o.sharesFrom;
        }
    };

    /// One holder's days, from the household's first day to today.
    struct Holder {
        QString name;
        QVector<double> value;  // the value of each day
        QVector<double> putIn;  // the money put in on each day, start values included
        QVector<double> change; // the time-weighted change since its first day (0.05 for 5 %)
        int firstDay = 0;       // its first start day
    };

    /// The name of the line of every holder together.
    static inline const QString All = QStringLiteral("Alla");

    /// Builds every series from the holdings until today.
    void build(const QVector<Holding>& holdings, int today);
    /// Puts a holding in place of what was known of it (a new one is added, one with startDay 0 or
    /// missing from the holder's holdings is taken out) and brings the series up to date from
    /// `fromDay` on, the first day on which the holding's history may differ.
    void update(const Holding& holding, int fromDay);
    /// Takes a holding out, from its first day on.
    void remove(int kontoId);

    bool isEmpty() const { return m_holders.isEmpty(); }
    int firstDay() const { return m_first; }
    int today() const { return m_today; }
    /// The holders in the order of their first holding, then "Alla".
    const QVector<Holder>& holders() const { return m_holders; }
    /// The day's index in a holder's arrays.
    int indexOf(int day) const { return day - m_first; }
    /// The holding's value on the day: shares that day times price that day (0 before its start).
    static double valueOn(const Holding& holding, int day);
    /// How many days the last update walked: for the benchmark's comparison.
    qint64 lastWork() const { return m_work; }

private:
    struct Kept {
        Holding holding;
        QVector<double> value; // from m_first, 0 before its start
    };
    /// Writes the holding's values from the day's index on.
    void fillValues(Kept& kept, int fromIndex);
    int holderIndex(const QString& name);
    /// The chained change of one holder from the day's index on.
    void recount(int holder, int fromIndex);
    /// Adds the holding's values (sign 1) or takes them away (-1) from its holder and "Alla".
    void addValues(const Kept& kept, int holder, int fromIndex, double sign);
    /// The same for the money it put in.
    void addPutIn(const Kept& kept, int holder, int fromIndex, double sign);
    void rebuildHolders();

    int m_first = 0;
    int m_today = 0;
    QVector<Kept> m_kept;
    QVector<Holder> m_holders; // the last one is "Alla"
    qint64 m_work = 0;
};
