#pragma once

#include <QString>
#include <optional>

/// How a new price of a holding becomes its stored figures: the same for a typed price and an imported one.
///
/// Which rise rule each road meets, and why:
/// - A typed price ("Kurs Idag :" and "Kurs för annan dag") is judged by `judge`: a rise above
///   AskedRise since the start price is asked about, one above MaxRise refused (after the
///   question). The user has just read and typed this one price; what goes wrong is a slipped
///   comma, which the rise since the start shows.
/// - A file of many days (the import and "Hämta kurser") is judged day by day by `verdict`: a
///   rise above MaxRise is refused, one above AskedRise since the start price is asked about, and
///   so is a jump above AskedJump over the point before it. Nobody has looked at each line, so a
///   line of another fund or a split in the history is caught as well: the import's preview
///   names those days and stores them only when ticked, the fetch asks once at the end.
/// Whatever the road, the price taken is stored by FundDocument::storePrices, which writes the
/// points, the latest figures and the widened scale by one rule.
namespace PriceRules {

/// A rise above this many per cent since the start price is asked about before it is stored.
inline constexpr int AskedRise = 200;
/// The largest rise that is stored; a higher one is refused.
inline constexpr int MaxRise = 1000;
/// A rise above this many per cent since the point before is asked about before it is stored.
inline constexpr int AskedJump = 200;

/// What a new point needs before it is stored, whatever road its price comes by.
enum class Verdict { Stored, Asked, Refused };

/// True when a change since the start price is asked about: above AskedRise.
bool isAskedRise(qint64 change);
/// True when a change since the start price is refused: above MaxRise.
bool isRefusedRise(qint64 change);
/// True when the price rose more than AskedJump per cent since the point before: both changes are
/// whole per cent since the start price, so the prices stand as 100 + change.
bool isJump(qint64 previousChange, qint64 change);
/// The rule for a day of a file of many days: refused above MaxRise since the start; asked above
/// AskedRise since the start or after a jump from the point before (none for a holding's first point).
Verdict verdict(qint64 change, std::optional<qint64> previousChange);

/// The change since the start price in whole per cent: (new - start) * 100 in single
/// precision, divided by the start price, rounded half to even. Nothing when the result
/// is beyond single precision (a start price of 0, for example).
std::optional<qint64> changeSince(float startPrice, float newPrice);
/// What the rules say of one new price typed against the holding's start price.
struct Judgement {
    enum Kind {
        Unreadable, // no change can be computed: no start price, or not a positive price
        Taken,      // stored, once a question asked about it is answered yes
        TooHigh,    // a rise above MaxRise: never stored
    };
    Kind kind = Unreadable;
    qint64 change = 0;  // whole per cent since the start price
    bool asked = false; // a rise above AskedRise, asked about before anything else
};
/// The rule for a typed price: judged against the holding's start price alone, by isAskedRise and
/// isRefusedRise.
Judgement judge(float startPrice, float newPrice);

/// A price as the price box shows it once Enter is pressed: two decimals, decimal comma.
QString priceText(double price);
/// The latest-price text of a holding row: "Senaste : " and the price text.
QString latestText(const QString& priceText);
/// The price of a latest-price text: the number between its first ":" and the next one (or
/// the end). Nothing when there is none, as in "0" for a holding without a typed price.
std::optional<double> latestPrice(const QString& senasteKurs);
/// The change text of a holding row: the whole per cent, a blank and "%".
QString changeText(qint64 change);
/// The value text of a holding row: "-" for the fund number "999 999", else the shares
/// times the price rounded half to even. Nothing when the shares cannot be read.
std::optional<QString> valueText(const QString& fondNr, const QString& sharesText, float newPrice);

} // namespace PriceRules
