/*
 * Checks a holding's price address and turns the holding's row into what a price fetch starts
 * from. The start price and start date come either from columns of their own or from a packed
 * text, depending on the row.
 */
#include "priceaddress.h"

#include "document/funddocument.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "platform/conversions.h"

#include <algorithm>

namespace PriceAddress {

QUrl checkedUrl(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > MaxLength) return QUrl();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return QUrl();
    return url;
}

QVector<int> fetchedColumns() {
    // Keep in step with the columns that holding reads; KursKr and BokfortDatum count only for
    // rows whose StartData is "x".
    return {Col::KontoId, Col::Fond, Col::StartData, Col::KursKr, Col::BokfortDatum};
}

std::optional<PriceHistory::Holding> holding(const FundDocument::HoldingRecord& row,
                                             const std::optional<FundDocument::DayChange>& newest) {
    PriceHistory::Holding h;
    h.kontoId = row.value(Col::KontoId);
    if (newest) h.stored.append(PriceHistory::StoredPoint{newest->day, newest->change});
    const QString startData = row.value(Col::StartData).toString();
    if (startData == QLatin1String("x")) {
        h.startPriceText = HoldingText::numberText(row.value(Col::KursKr));
        Conv::recogniseDate(HoldingText::dateText(row.value(Col::BokfortDatum)), &h.startDate);
    } else {
        // Five parts are required, the first being the date and the third the price. An empty text
        // splits into one part and so gives nothing.
        const QStringList parts = startData.split(FundFile::StartDataSeparator);
        if (parts.size() != 5) return std::nullopt;
        h.startPriceText = parts[2];
        Conv::recogniseDate(parts[0], &h.startDate);
    }
    return h;
}

QString fundName(const FundDocument& doc, const QVariant& kontoId) {
    bool whole = false;
    const int id = kontoId.toInt(&whole);
    // Null is tested apart, since a null value of a number type can still convert to 0 and would
    // then look up holding 0.
    const std::optional<FundDocument::HoldingRecord> row =
        kontoId.isNull() || !whole ? std::nullopt : doc.holdingRow(id);
    return row ? (*row)[Col::Fond].toString() : QString();
}

int newestDay(const PriceHistory::Holding& holding) {
    return holding.stored.isEmpty() ? 0 : holding.stored.last().day;
}

} // namespace PriceAddress
