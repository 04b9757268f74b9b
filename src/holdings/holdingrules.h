#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

/// The rules a holding's cells follow in the register's grid.
namespace HoldingRules {

/// A fund name of 25 characters or more becomes its first 23 and "..", so that no
/// stored name is longer than 25; a shorter one stays as typed.
QString fundName(const QString& typed);
/// A fund number longer than five characters becomes its first three, a blank and
/// its last three ("249995" gives "249 995"); a shorter one stays as typed.
QString fundNumber(const QString& typed);
/// The booking date a typed text names, as "yyyy-mm-dd"; nothing when it is no date.
std::optional<QString> dateCell(const QString& typed);
/// The booking date a stored value names (a date, a day number or a date text);
/// nothing for an empty value or one that is no date.
std::optional<QDate> bookingDate(const QVariant& stored);
/// A typed number of a numeric cell: empty stays empty (null), a number becomes a
/// double, anything else is nothing. Whole numbers are rounded half to even when asked.
std::optional<QVariant> numberCell(const QString& typed, bool whole);
/// A share count or start price the register takes: a number above 0, also in single precision,
/// since a holding of no shares or at no price has no value and no change. Empty is left to the row.
bool isTakenAmount(const QVariant& number);
/// The message for a share count or start price that is not above 0.
QString amountRefusal(const QString& what);
/// A stored decimal number as a text with a decimal comma and up to 15 significant digits.
QString decimalText(const QVariant& stored);

} // namespace HoldingRules
