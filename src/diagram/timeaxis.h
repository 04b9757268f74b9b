#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

/// The labelling of a one-year time window that begins on the first day of a month.
struct TimeAxis {
    /// The window's width in days: day 0 at its left edge to day 365 at its right.
    static constexpr int WindowDays = 365;

    int leftEdgeX = 0;  // day number of the window's first day
    QStringList months; // the twelve month labels, first month first
    QString leftYear;   // year of the window's start
    QString rightYear;  // year of its end

    /// The window starting on the first day of firstMonth's month; month k (1 to 12)
    /// is labelled monthNames[m + k - 2], names index 0 being January.
    static TimeAxis of(const QDate& firstMonth, const QStringList& monthNames);
    /// The first day of the month `months` away from the month holding day leftEdgeX.
    static QDate shifted(int leftEdgeX, int months);
    /// The first day of the month after the window's first month (the one holding leftEdgeX + 34).
    static QDate nextMonth(int leftEdgeX);
};
