#pragma once

#include "pricehistory.h"

#include <QString>
#include <QUrl>
#include <QVariant>

class FundDocument;

/// The price address of a holding: a web address answering with its price history, kept by the
/// document (priceAddress, setPriceAddress).
namespace PriceAddress {

/// The longest address kept.
inline constexpr int MaxLength = 2000;

/// The address as a web address of http or https with a host; an empty url when it is none.
QUrl checkedUrl(const QString& text);
/// What the import needs of a holding, read from its row of the fund file; fund gets its name.
std::optional<PriceHistory::Holding> holding(const FundDocument& doc, const QVariant& kontoId,
                                             QString* fund = nullptr);
/// The day of the holding's newest stored point; 0 without points.
int newestDay(const FundDocument& doc, const QVariant& kontoId);

} // namespace PriceAddress
