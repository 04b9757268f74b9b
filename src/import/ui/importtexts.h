#pragma once

#include "import/csvtable.h"
#include "import/pricehistory.h"

#include <QString>

/// The Swedish texts of the price import and the price fetching.
namespace ImportTexts {

QString tableError(CsvTable::Error error);
QString planError(PriceHistory::Error error);
QString reason(PriceHistory::Reason reason);
/// "4 kurser", "1 kurs".
QString count(int n, const char* one, const char* many);
/// The lines that cannot be read, the first few named with their reasons.
QString unreadable(const QVector<PriceHistory::Unreadable>& lines);
/// The lines before the holding's start date that are left out.
QString beforeStart(const PriceHistory::Plan& plan, const QDate& startDate);
QString dayText(int day);
/// A day asked about: its date, its price and why, as "2026-12-05 1124,00: mer än 200 % ökning sedan
/// föregående kurs".
QString askedDay(const PriceHistory::DayPrice& day);
/// The days of a plan that are asked about, the first few named, each line led by `indent`.
QString askedDays(const PriceHistory::Plan& plan, const QString& indent);

} // namespace ImportTexts
