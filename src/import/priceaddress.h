#pragma once

#include "document/funddocument.h"
#include "pricehistory.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVector>
#include <optional>

/// The price address of a holding: a web address answering with its price history, kept by the
/// document (priceAddress, setPriceAddress).
namespace PriceAddress {

/// The longest address kept.
inline constexpr int MaxLength = 2000;

/// The address as a web address of http or https with a host; an empty url when it is none.
QUrl checkedUrl(const QString& text);
/// The columns of a holding's row (Col) that the fetch reads: its id, its name and its start data.
QVector<int> fetchedColumns();
/// What the fetch needs of a holding, from its row (read with fetchedColumns) and its newest stored
/// point, since only the days after it are fetched. Nothing when it has no start data.
std::optional<PriceHistory::Holding> holding(const FundDocument::HoldingRecord& row,
                                             const std::optional<FundDocument::DayChange>& newest);
/// The holding's name (Fond); empty when it has no row.
QString fundName(const FundDocument& doc, const QVariant& kontoId);
/// The day of the holding's newest stored point, as holding read it; 0 without points.
int newestDay(const PriceHistory::Holding& holding);

} // namespace PriceAddress
