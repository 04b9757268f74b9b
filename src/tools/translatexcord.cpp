/*
 * Tries the text as a date first and as a number second, so one function translates in both
 * directions.
 */
#include "tools/translatexcord.h"

#include "platform/conversions.h"

std::optional<QString> translateXCord(const QString& text) {
    QDate date;
    if (Conv::recogniseDate(text, &date)) return Conv::wholeText(Conv::dayNumber(date));
    qint64 day = 0;
    if (!Conv::toWhole(text, &day)) return std::nullopt;
    date = Conv::dateOfDayNumber(day);
    if (!date.isValid()) return std::nullopt;
    return Conv::isoDate(date);
}
