#pragma once

#include "household/householdseries.h"

#include <QStringList>
#include <QVector>
#include <optional>

class ReportPage;

/// The household's development year by year, for each holder and for "Alla".
namespace YearTable {

/// One calendar year of one holder.
struct Year {
    int year = 0;
    double value = 0;   // on the year's last day, or today for this year, to the öre
    double putIn = 0;   // put in during the year, start values included, to the öre
    double change = 0;  // value - last year's value - money put in
    double percent = 0; // the year's time-weighted change, 0.05 for 5 %
};

/// The years of a holder (an index into the series' holders) from its first start day to today.
QVector<Year> years(const HouseholdSeries& series, int holder);
/// The money-weighted yearly rate over the whole time: every amount put in on its own day grown to
/// today's value; nothing when it is undefined (under a year, no value).
std::optional<double> yearlyRate(const HouseholdSeries& series, int holder);

/// The table's columns.
inline const QStringList Header = {QStringLiteral("Namn"),          QStringLiteral("År"),
                                   QStringLiteral("Värde 31 dec"),  QStringLiteral("Insatt"),
                                   QStringLiteral("Förändring kr"), QStringLiteral("Förändring %")};
/// A year's change in per cent with one decimal, "5,0"; "–" when it cannot be given.
QString percentText(double fraction);
/// The yearly rate as the list shows it: "6,3 %", or "–".
QString rateText(const std::optional<double>& rate);
/// The lines of the export: the header, then a line a year of every holder and of "Alla", in the
/// program's CSV form (";", decimal comma, texts kept from running as formulas).
QStringList csvLines(const HouseholdSeries& series);
/// Lays the table out on a page of its own (further pages when it is long): the title, the
/// columns and each holder's years with the yearly rate below them.
void printPage(ReportPage& page, const HouseholdSeries& series, const QString& title);

} // namespace YearTable
