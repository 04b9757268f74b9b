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
/// What the fetch needs of a holding, read from its row of the fund file: of its stored points only
/// the newest, since only the days after it are fetched. Nothing when it has no row or no start data.
std::optional<PriceHistory::Holding> holding(const FundDocument& doc, const QVariant& kontoId);
/// The holding's name (Fond); empty when it has no row.
QString fundName(const FundDocument& doc, const QVariant& kontoId);
/// The day of the holding's newest stored point, as holding read it; 0 without points.
int newestDay(const PriceHistory::Holding& holding);

} // namespace PriceAddress
