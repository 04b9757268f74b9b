#pragma once

#include <QString>
#include <QVariant>
#include <optional>

/// A holding's value as the register shows it: the row's shares times its price per share.
/// The grid and the register's export both take it from here.
namespace HoldingValue {

/// Shares times price, each a stored number or a text with a decimal comma; nothing when either
/// is empty or no number.
std::optional<double> value(const QVariant& shares, const QVariant& price);
/// The value as the grid shows it: two decimals and a decimal comma; empty when there is none.
QString text(const QVariant& shares, const QVariant& price);

} // namespace HoldingValue
