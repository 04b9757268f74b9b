/*
 * Works out the labels and first day of a twelve-month window, and the month starts used to move
 * it, by converting between dates and day numbers.
 */
#include "timeaxis.h"

#include "platform/conversions.h"

TimeAxis TimeAxis::of(const QDate& firstMonth, const QStringList& monthNames) {
    const QDate first(firstMonth.year(), firstMonth.month(), 1);
    const int m = first.month();
    TimeAxis axis;
    axis.leftEdgeX = Conv::dayNumber(first);
    for (int k = 1; k <= 12; ++k)
        axis.months.append(monthNames.value(m + k - 2));
    axis.leftYear = QString::number(first.year());
    // A window that starts in January ends in December of the same year.
    axis.rightYear = QString::number(m != 1 ? first.year() + 1 : first.year());
    return axis;
}

QDate TimeAxis::shifted(int leftEdgeX, int months) {
    const QDate d = Conv::dateOfDayNumber(leftEdgeX);
    return QDate(d.year(), d.month(), 1).addMonths(months);
}

QDate TimeAxis::nextMonth(int leftEdgeX) {
    // Counted from the 1st, 34 days on is the 4th to the 7th of the next month, whatever the
    // month's length.
    const QDate d = Conv::dateOfDayNumber(leftEdgeX + 34);
    return QDate(d.year(), d.month(), 1);
}
