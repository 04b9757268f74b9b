/*
 * Turns the typed boxes of an annual statement into stored values and writes them to one holding.
 * Text from the boxes goes through read, which yields a Values only when each box it is given can
 * be read, and book then takes that Values to the fund file. book reads the row first, because
 * both the start data and the latest value are worked out from what the row held before the
 * statement. The functions share no state; preview and sharesHeld work on text alone.
 */
#include "sharebooking.h"

#include "document/funddocument.h"
#include "holdingrules.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "model/holdingvalue.h"
#include "model/pricerules.h"
#include "platform/conversions.h"

namespace ShareBooking {

namespace {

// The row's value as the register shows it; none while either is missing.
QVariant registerValue(const QVariant& shares, const QVariant& price) {
    const std::optional<double> value = HoldingValue::value(shares, price);
    // A null variant, not 0, makes startDataText leave the value field empty.
    return value ? QVariant(*value) : QVariant();
}

} // namespace

std::optional<QString> preview(const QString& shares, const QString& price) {
    float s = 0, p = 0;
    if (!Conv::toSingle(shares, &s) || !Conv::toSingle(price, &p)) return std::nullopt;
    // The product is formed in single precision and widened only for formatting: 12.5 shares at 8
    // give 100.00.
    const float value = p * s;
    return Conv::formatFixed(double(value), 2);
}

QString startDataText(const QVariant& date, const QVariant& shares, const QVariant& price,
                      const QVariant& value) {
    const QChar sep = FundFile::StartDataSeparator;
    const QString priceText = price.isNull() ? QString() : HoldingText::numberText(price);
    // Halves go to the even whole number, so 1234.5 is saved as 1234 and 1235.5 as 1236.
    const QString valueText =
        value.isNull() ? QString() : Conv::wholeText(Conv::roundHalfEven(value.toDouble()));
    return HoldingText::dateText(date) + sep + HoldingRules::decimalText(shares) + sep + priceText + sep +
           valueText + sep;
}

std::optional<Values> read(const QString& date, const QString& shares, const QString& price,
                           const QString& share, Item* bad) {
    // The first box that fails ends the reading, so bad names the earliest one; it may be null and
    // is untouched on success.
    auto refuse = [bad](Item item) -> std::optional<Values> {
        if (bad) *bad = item;
        return std::nullopt;
    };
    Values v{};
    const std::optional<QString> day = HoldingRules::dateCell(date);
    if (!day) return refuse(Date);
    v.date = *day;
    float s = 0, p = 0;
    double rounded = 0;
    // Going through four-decimal text drops the tail that widening a float leaves: 0.1 comes back
    // as 0.1, not 0.10000000149.
    if (!Conv::toSingle(shares, &s) || !Conv::toNumber(Conv::formatFixed(double(s), 4), &rounded))
        return refuse(Shares);
    v.shares = rounded;
    // The price is the single-precision number typed, rounded once.
    if (!Conv::toSingle(price, &p)) return refuse(Price);
    v.price = double(p);
    if (!Conv::toWhole(share, &v.share)) return refuse(Share);
    return v;
}

bool book(FundDocument& doc, int kontoId, const Values& v, QSqlError* error) {
    // Opened before the row is read; each early return below leaves without committing.
    FundDocument::Change change(doc);
    QSqlError failure;
    const std::optional<FundDocument::HoldingRecord> row = doc.holdingRow(kontoId, &failure);
    if (!row) {
        // An invalid failure means that the read itself worked but found no row, so an error text
        // is supplied here.
        if (error)
            *error = failure.isValid() ? failure
                                       : QSqlError(QString(), QStringLiteral("Posten finns inte längre"),
                                                   QSqlError::UnknownError);
        return false;
    }
    const FundDocument::HoldingRecord& r = *row;
    // The first statement saves the initial start data; a later one keeps it.
    const QString stored = r[Col::StartData].toString();
    const bool firstStatement = r[Col::StartData].isNull() || stored == QLatin1String("x");
    const QString startData = firstStatement
                                  ? startDataText(r[Col::BokfortDatum], r[Col::Fondandelar], r[Col::KursKr],
                                                  registerValue(r[Col::Fondandelar], r[Col::KursKr]))
                                  : stored;
    const std::optional<double> latestPrice = PriceRules::latestPrice(r[Col::SenasteKurs].toString());
    QVector<FundDocument::ColumnValue> columns{{Col::StartData, startData},
                                               {Col::BokfortDatum, v.date},
                                               {Col::Fondandelar, v.shares},
                                               {Col::KursKr, v.price},
                                               {Col::AndelPct, v.share}};
    // The latest value counts the new shares at the latest price, as a typed price would.
    if (latestPrice && *latestPrice > 0) {
        const std::optional<QString> value = PriceRules::valueText(
            r[Col::FondNr].toString(), Conv::formatFixed(v.shares, 4), float(*latestPrice));
        // Without a computed value the column is left out of the update and keeps what it holds.
        if (value) columns.append({Col::KursVarde, *value});
    }
    if (!doc.setHoldingColumns(kontoId, columns, error)) return false;
    return change.commit(error);
}

// Blanks alone count as no statement; otherwise the text is returned untrimmed.
QString sharesHeld(const QString& newShares, const QString& startShares) {
    return newShares.trimmed().isEmpty() ? startShares : newShares;
}

} // namespace ShareBooking
