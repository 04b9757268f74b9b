/*
 * Joins the weekday and month names from Conv with the day and year numbers, forcing each name to
 * one leading capital whatever its case.
 */
#include "tools/formatlongdate.h"

#include "platform/conversions.h"

namespace {

QString capitalised(const QString& word) {
    return word.left(1).toUpper() + word.mid(1).toLower();
}

} // namespace

QString FormatLongDate(const QDate& date) {
    if (!date.isValid()) return QString();
    return capitalised(Conv::dayName(date.dayOfWeek())) + u' ' + QString::number(date.day()) + u' ' +
           capitalised(Conv::monthName(date.month())) + u' ' + QString::number(date.year());
}
