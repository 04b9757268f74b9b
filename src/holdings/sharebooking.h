#pragma once

#include <QSqlError>
#include <QString>
#include <QVariant>
#include <optional>

class FundDocument;

/// The arithmetic of booking an annual statement's new share counts on a holding.
namespace ShareBooking {

/// The entry boxes of the booking row that hold values.
enum Item { Date = 2, Shares = 3, Price = 4, Value = 5, Share = 6 };

/// The new value shares x price, both read in single precision, as "0.00"; nothing
/// while either box is empty or holds no number.
std::optional<QString> preview(const QString& shares, const QString& price);

/// The saved start data: booking date, shares, price and value (whole, rounded), each
/// followed by the separator. An empty value gives an empty text.
QString startDataText(const QVariant& date, const QVariant& shares, const QVariant& price,
                      const QVariant& value);

/// The new values of a booking as they are stored.
struct Values {
    QString date;  // yyyy-mm-dd
    double shares; // single precision, four decimals
    double price;  // single precision
    qint64 share;  // whole per cent
    /// The money put in with the new shares, on the new date; 0 when they were reinvested gains.
    double putIn = 0;
};

/// The money the new shares stand for: (new shares - the shares held) x the holding's latest
/// price, to the öre, as "0.00"; 0 when the shares did not grow. Nothing while the new shares
/// cannot be read.
std::optional<QString> putInPreview(const QString& newShares, double sharesHeld, double latestPrice);
/// Reads the box of money put in: an amount of 0 or more, to the öre; an empty box is 0.
std::optional<double> readPutIn(const QString& text);

/// Reads the typed boxes; on a box that cannot be read, nothing, and `bad` names that box.
std::optional<Values> read(const QString& date, const QString& shares, const QString& price,
                           const QString& share, Item* bad);

/// Books a statement on holding kontoId: the first one saves the row's initial start data, a
/// later one keeps it; then the new date, shares, price and share of the account, and the money
/// put in on the new date with the new shares. The value is not written. All or nothing; false (and error
/// set) when the holding is gone or the file refused. Announces the holdings.
bool book(FundDocument& doc, int kontoId, const Values& values, QSqlError* error = nullptr);

/// The shares a holding has now: those of the latest statement when one is booked, else the
/// start shares.
QString sharesHeld(const QString& newShares, const QString& startShares);

} // namespace ShareBooking
