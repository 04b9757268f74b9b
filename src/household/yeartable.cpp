/*
 * Sums up a holder's daily series by calendar year and turns the result into texts for the table,
 * the export and the printed page. years does the reckoning that csvLines and printPage share, so
 * the same rounded amounts appear in both. yearlyRate looks at the whole time instead and works
 * from the single deposits. The functions read a series that is already up to date and keep
 * nothing between calls.
 */
#include "household/yeartable.h"

#include "platform/conversions.h"
#include "report/dataexport.h"
#include "report/reportpage.h"
#include "report/yearlyreturn.h"

#include <QDate>
#include <cmath>

namespace YearTable {

QVector<Year> years(const HouseholdSeries& series, int holder) {
    QVector<Year> out;
    if (holder < 0 || holder >= series.holders().size()) return out;
    const HouseholdSeries::Holder& h = series.holders()[holder];
    const int firstYear = Conv::dateOfDayNumber(h.firstDay).year();
    const int lastYear = Conv::dateOfDayNumber(series.today()).year();
    double lastValue = 0;
    double lastGrowth = 1; // the product of the factors until the end of last year
    for (int year = firstYear; year <= lastYear; ++year) {
        // A first start day of 10 May gives a first year from 10 May to 31 December, and the last
        // year ends today. This also keeps the indexes within the holder's arrays.
        const int begin = std::max(h.firstDay, Conv::dayNumber(QDate(year, 1, 1)));
        const int end = std::min(series.today(), Conv::dayNumber(QDate(year, 12, 31)));
        Year y;
        y.year = year;
        y.value = h.value[series.indexOf(end)];
        for (int day = begin; day <= end; ++day)
            y.putIn += h.putIn[series.indexOf(day)];
        // The amounts to the öre as they are shown, so that the change adds up as a saver checks it.
        y.value = Conv::roundHalfEven(y.value, 2);
        y.putIn = Conv::roundHalfEven(y.putIn, 2);
        // From 1000 to 1300 with 200 put in the change is 100. In the first year lastValue is 0
        // and the start value counts as put in.
        y.change = y.value - lastValue - y.putIn;
        const double growth = 1 + h.change[series.indexOf(end)];
        // The change runs from the first day, so the year's part is a quotient: 1.21 after 1.10
        // gives 0.10. After a total loss there is nothing to divide by, and NAN ends up as a dash
        // in percentText.
        y.percent = lastGrowth > 0 ? growth / lastGrowth - 1 : NAN;
        lastValue = y.value;
        lastGrowth = growth;
        out.append(y);
    }
    return out;
}

std::optional<double> yearlyRate(const HouseholdSeries& series, int holder) {
    if (holder < 0 || holder >= series.holders().size()) return std::nullopt;
    const HouseholdSeries::Holder& h = series.holders()[holder];
    QVector<YearlyReturn::Deposit> deposits;
    // Index 0 is the household's first day, not the holder's. Days without money are left out,
    // while negative amounts go along as they are.
    for (int i = 0; i < h.putIn.size(); ++i)
        if (h.putIn[i] != 0) deposits.append({series.firstDay() + i, h.putIn[i]});
    return YearlyReturn::moneyWeighted(deposits, h.value.isEmpty() ? 0 : h.value.last(), series.today());
}

QString percentText(double fraction) {
    if (!std::isfinite(fraction)) return QStringLiteral("–");
    const QString text = Conv::formatFixed(Conv::roundHalfEven(fraction * 100, 1), 1);
    // A fraction of -0.0004 is -0.04 per cent and rounds to a zero that keeps its minus sign,
    // which is dropped here.
    return text == QLatin1String("-0,0") ? QStringLiteral("0,0") : text;
}

QString rateText(const std::optional<double>& rate) {
    return rate ? percentText(*rate) + QStringLiteral(" %") : QStringLiteral("–");
}

QStringList csvLines(const HouseholdSeries& series) {
    // The lines carry no line ends. Only the years are written; the rate over the whole time,
    // which the table and the page show, is not among them.
    QStringList lines{Header.join(u';')};
    for (int holder = 0; holder < series.holders().size(); ++holder)
        for (const Year& y : years(series, holder))
            lines << QStringList{DataExport::textField(series.holders()[holder].name),
                                 QString::number(y.year),
                                 DataExport::numberField(y.value, 2),
                                 DataExport::numberField(y.putIn, 2),
                                 DataExport::numberField(y.change, 2),
                                 percentText(y.percent)}
                         .join(u';');
    return lines;
}

void printPage(ReportPage& page, const HouseholdSeries& series, const QString& title) {
    page.setFont(QStringLiteral("Arial"), 14, true);
    page.moveTo(2, 1.5);
    page.print(title);
    page.setFont(QStringLiteral("Arial"), 10, true);
    page.moveTo(2, 3);
    // Each column at its own character column, the amounts right of their headings.
    const int columns[] = {1, 22, 30, 46, 60, 76};
    // A line may have at most six cells, one for each position in columns. Empty cells print
    // nothing, but the line is still ended.
    auto line = [&](const QStringList& cells) {
        for (int i = 0; i < cells.size(); ++i)
            if (!cells[i].isEmpty()) page.printAt(columns[i], cells[i]);
        page.endLine();
    };
    line(Header);
    page.setBold(false);
    for (int holder = 0; holder < series.holders().size(); ++holder) {
        const QVector<Year> all = years(series, holder);
        // The two lines beyond the years are the rate and the blank line after it, so five years
        // ask for room for seven.
        page.keepTogether(int(all.size()) + 2);
        const QString name = series.holders()[holder].name;
        for (const Year& y : all)
            line({name, QString::number(y.year), Conv::formatFixed(y.value, 2), Conv::formatFixed(y.putIn, 2),
                  Conv::formatFixed(y.change, 2), percentText(y.percent)});
        line({name, QStringLiteral("Avkastning per år"), QString(), QString(), QString(),
              rateText(yearlyRate(series, holder))});
        page.endLine();
    }
}

} // namespace YearTable
