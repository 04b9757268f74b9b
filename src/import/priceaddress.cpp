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

std::optional<PriceHistory::Holding> holding(const FundDocument& doc, const QVariant& kontoId,
                                             QString* fund) {
    const QVector<FundDocument::HoldingRecord> rows = doc.holdingRows();
    const auto row =
        std::find_if(rows.cbegin(), rows.cend(), [&kontoId](const FundDocument::HoldingRecord& r) {
            return r[Col::KontoId].toLongLong() == kontoId.toLongLong();
        });
    if (kontoId.isNull() || row == rows.cend()) return std::nullopt;
    const FundDocument::HoldingRecord& r = *row;
    PriceHistory::Holding h;
    h.kontoId = r[Col::KontoId];
    if (fund) *fund = r[Col::Fond].toString();
    for (const FundDocument::DayChange& p : doc.storedPoints(r[Col::KontoId].toInt()))
        h.stored.append(PriceHistory::StoredPoint{p.day, p.change});
    const QString startData = r[Col::StartData].toString();
    if (startData == QLatin1String("x")) {
        h.startPriceText = HoldingText::numberText(r[Col::KursKr]);
        Conv::recogniseDate(HoldingText::dateText(r[Col::BokfortDatum]), &h.startDate);
    } else {
        const QStringList parts = startData.split(FundFile::StartDataSeparator);
        if (parts.size() != 5) return std::nullopt;
        h.startPriceText = parts[2];
        Conv::recogniseDate(parts[0], &h.startDate);
    }
    return h;
}

int newestDay(const FundDocument& doc, const QVariant& kontoId) {
    const QVector<FundDocument::DayChange> points = doc.storedPoints(kontoId.toInt());
    return points.isEmpty() ? 0 : points.last().day;
}

} // namespace PriceAddress
