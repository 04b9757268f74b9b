#pragma once

#include <QString>
#include <QVariant>
#include <optional>

/// The rules an edited price point must keep: whole numbers in XCord, YCord and KontoId,
/// a holding that exists, and one point per holding and day (the document answers those two).
namespace PricePointRules {

/// The columns of PLOTTDATA in their positions.
enum Column { FondNr = 0, XCord = 1, YCord = 2, KontoId = 3 };

/// A whole number written as plain digits with an optional sign and blanks around it,
/// within 32 bits; nothing for a text, a decimal or an empty cell.
std::optional<int> wholeNumber(const QVariant& value);

/// The message for a cell that is no whole number: names the column.
QString notWholeMessage(int column);
/// The message for a point on a day the holding already has a point for.
QString dayTakenMessage(int kontoId, int xcord);
/// The message for a holding id that no holding carries.
QString noHoldingMessage(int kontoId);

} // namespace PricePointRules
