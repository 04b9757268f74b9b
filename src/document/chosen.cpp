/*
 * Builds a holding from one row of the holdings view and compares two holdings. ofRow reads the
 * columns through a callback, so the row may come from whatever source the caller has, and it
 * gives up at the first of id, scale or start data that has the wrong shape. The start price is
 * kept as text, and startPrice converts it anew at each call.
 */
#include "chosen.h"

#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "model/plottskala.h"
#include "platform/conversions.h"

float Chosen::startPrice() const {
    float price = 0;
    return Conv::toSingle(startPriceText, &price) ? price : 0;
}

std::optional<Chosen> Chosen::ofRow(const Column& value, bool firstRow, QString* damage) {
    // Each refusal below goes through here: the reason is stored if the caller wants one, and the
    // empty result ends ofRow.
    auto damaged = [damage](const char* why) {
        if (damage) *damage = QString::fromLatin1(why);
        return std::nullopt;
    };
    Chosen h;
    bool ok = false;
    h.id = value(Col::KontoId).toLongLong(&ok);
    // An id of 0 is refused too, because isChosen() takes 0 to mean that no holding is chosen.
    if (!ok || h.id == 0) return damaged("Typmatchningsfel");
    h.fond = value(Col::Fond).toString();
    h.fondNr = value(Col::FondNr).toString();
    h.namn = value(Col::Namn).toString();
    h.firstRow = firstRow;

    // The first row carries the curve selection in front of its scale.
    const auto range = PlottSkala::range(value(Col::PlottSkala).toString(), firstRow);
    if (!range || range->top <= 0) return damaged("Felaktig PlottSkala");
    h.scale = *range;

    // Before an annual statement the row's own figures are the start; after one, the first-booked ones.
    const QString startData = value(Col::StartData).toString();
    const QString shares = Conv::formatFixed(value(Col::Fondandelar).toDouble(), 4);
    const QString wholeValue = Conv::formatFixed(value(Col::VardeKr).toDouble(), 0);
    h.colour = value(Col::PlottFarg).toInt();
    if (startData == QLatin1String("x")) {
        h.startPriceText = HoldingText::numberText(value(Col::KursKr));
        h.startPriceShown = h.startPriceText;
        h.startDateText = HoldingText::dateText(value(Col::BokfortDatum));
        // A single share: the value is a price and keeps its decimals.
        const bool oneShare = HoldingText::numberText(value(Col::Fondandelar)) == QLatin1String("1");
        h.start = {h.fondNr, h.startDateText, shares,
                   oneShare ? Conv::formatFixed(value(Col::VardeKr).toDouble(), 2) : wholeValue,
                   value(Col::AndelPct).toString()};
    } else {
        // The five parts are day, shares, price, value and share, in that order. Empty parts count
        // as well, so a missing value still gives five, while one separator too many gives six and
        // refuses the row.
        const QStringList parts = startData.split(FundFile::StartDataSeparator);
        if (parts.size() != 5) return damaged("Felaktig StartData");
        float price = 0;
        if (!Conv::toSingle(parts[2], &price)) return damaged("Typmatchningsfel");
        h.startPriceText = parts[2];
        h.startPriceShown = Conv::shortestSingle(price);
        h.startDateText = parts[0];
        h.start = {h.fondNr, parts[0], parts[1], parts[3], parts[4]};
        h.statement = {QString(), HoldingText::dateText(value(Col::BokfortDatum)), shares, wholeValue,
                       value(Col::AndelPct).toString()};
    }
    Conv::recogniseDate(h.startDateText, &h.startDate);
    // The row's shares are those held now, whether or not a statement has been booked.
    h.sharesText = Conv::formatFixed(value(Col::Fondandelar).toDouble(), 4);
    h.latestDay = value(Col::SenasteDatum).toLongLong();
    h.latestPriceText = value(Col::SenasteKurs).toString();
    h.changeText = value(Col::Procent).toString();
    h.valueText = value(Col::KursVarde).toString();
    return h;
}

// startDate is left out because it is derived from startDateText, which is compared.
// FundDocument::rereadChosen announces a changed row only when this finds a difference, so a field
// added to Chosen but not here would change unnoticed.
bool Chosen::operator==(const Chosen& o) const {
    return id == o.id && fond == o.fond && fondNr == o.fondNr && namn == o.namn &&
           startPriceText == o.startPriceText && startDateText == o.startDateText &&
           sharesText == o.sharesText && scale == o.scale && firstRow == o.firstRow &&
           latestDay == o.latestDay && latestPriceText == o.latestPriceText && changeText == o.changeText &&
           valueText == o.valueText && start == o.start && statement == o.statement &&
           startPriceShown == o.startPriceShown && colour == o.colour;
}
