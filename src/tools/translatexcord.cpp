/*
 * Turns a date into its day number or a day number into its ISO date, trying the date reading
 * first.
 */
#include "tools/translatexcord.h"

#include "platform/conversions.h"

namespace {
// The days the dates run over: 0100-01-01 to 9999-12-31.
constexpr qint64 FirstDay = -657434;
constexpr qint64 LastDay = 2958465;
} // namespace

std::optional<QString> translateXCord(const QString& text) {
    QDate date;
    if (Conv::recogniseDate(text, &date)) return Conv::wholeText(Conv::dayNumber(date));
    qint64 day = 0;
    // The range is checked before the conversion: 2958466 gives nothing.
    if (!Conv::toWhole(text, &day) || day < FirstDay || day > LastDay) return std::nullopt;
    date = Conv::dateOfDayNumber(day);
    if (!date.isValid()) return std::nullopt;
    return Conv::isoDate(date);
}
