#include "pricehistory.h"

#include "model/daypoints.h"
#include "model/plottskala.h"
#include "model/pricerules.h"
#include "platform/conversions.h"

#include <QMap>
#include <QSqlQuery>

#include <algorithm>

namespace PriceHistory {

namespace {

// Records looked at to find the date and price columns.
constexpr int SampleSize = 50;

// Header words of the price column, the most telling first.
const char* const PriceWords[] = {"stängn", "closing", "close", "slut", "senaste", "nav",
                                  "kurs",   "pris",    "price", "last", "värde",   "value"};

// yyyy-mm-dd, also when a time of day follows.
std::optional<QDate> dateOf(const QString& field) {
    QString text = field.trimmed();
    if (text.size() > 10 && (text[10] == u' ' || text[10] == u'T')) text.truncate(10);
    if (text.size() != 10) return std::nullopt;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A number with a decimal comma or point; blanks between thousands are passed over.
std::optional<double> numberOf(const QString& field) {
    QString text = field;
    text.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    double value = 0;
    if (text.isEmpty() || !Conv::toNumber(text, &value)) return std::nullopt;
    return value;
}

int dateColumn(const QVector<CsvTable::Record>& records) {
    QVector<int> counts;
    for (int i = 0; i < std::min<int>(SampleSize, records.size()); ++i) {
        const QStringList& fields = records[i].fields;
        if (counts.size() < fields.size()) counts.resize(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            if (dateOf(fields[c])) ++counts[c];
    }
    const auto best = std::max_element(counts.begin(), counts.end());
    return best == counts.end() || *best == 0 ? -1 : int(best - counts.begin());
}

int priceColumn(const QVector<CsvTable::Record>& records, const QStringList* header, int dateCol) {
    if (header) {
        for (const char* word : PriceWords)
            for (int c = 0; c < header->size(); ++c)
                if (c != dateCol && header->at(c).contains(QString::fromUtf8(word), Qt::CaseInsensitive))
                    return c;
    }
    QVector<int> counts;
    for (int i = header ? 1 : 0; i < std::min<int>(SampleSize, records.size()); ++i) {
        const QStringList& fields = records[i].fields;
        if (counts.size() < fields.size()) counts.resize(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            if (c != dateCol && numberOf(fields[c])) ++counts[c];
    }
    const auto best = std::max_element(counts.begin(), counts.end());
    return best == counts.end() || *best == 0 ? -1 : int(best - counts.begin());
}

} // namespace

Plan plan(const CsvTable::Table& table, const Holding& holding, const QDate& today) {
    Plan result;
    const QVector<CsvTable::Record>& records = table.records;
    float startPrice = 0;
    if (!Conv::toSingle(holding.startPriceText, &startPrice) || !(startPrice > 0)) {
        result.error = Error::NoStartPrice;
        return result;
    }
    const int dateCol = dateColumn(records);
    if (dateCol < 0) {
        result.error = Error::NoDateColumn;
        return result;
    }
    // Only the first line can be a header: its date field holds no date.
    const bool hasHeader =
        !records.isEmpty() && (records[0].fields.size() <= dateCol || !dateOf(records[0].fields[dateCol]));
    const int priceCol = priceColumn(records, hasHeader ? &records[0].fields : nullptr, dateCol);
    if (priceCol < 0) {
        result.error = Error::NoPriceColumn;
        return result;
    }
    const int first = hasHeader ? 1 : 0;
    // A line with more fields than the header (or the first line) has an unquoted delimiter in it.
    const int fieldCount = first < records.size() ? records[hasHeader ? 0 : first].fields.size() : 0;

    QMap<int, DayPrice> byDay;
    for (int i = first; i < records.size(); ++i) {
        const CsvTable::Record& record = records[i];
        auto refuse = [&](Reason reason) { result.unreadable.append(Unreadable{record.line, reason}); };
        if (record.fields.size() > std::max(fieldCount, std::max(dateCol, priceCol) + 1)) {
            refuse(Reason::WrongFieldCount);
            continue;
        }
        const auto date = dateOf(record.fields.value(dateCol));
        if (!date) {
            refuse(Reason::BadDate);
            continue;
        }
        if (*date > today) {
            refuse(Reason::AfterToday);
            continue;
        }
        if (holding.startDate.isValid() && *date < holding.startDate) {
            ++result.beforeStart;
            continue;
        }
        const auto price = numberOf(record.fields.value(priceCol));
        if (!price) {
            refuse(Reason::BadPrice);
            continue;
        }
        // The price is taken as the price box takes it: two decimals, then single precision.
        const QString text = PriceRules::priceText(*price);
        float newPrice = 0;
        if (!Conv::toSingle(text, &newPrice) || !(newPrice > 0)) {
            refuse(Reason::NotPositive);
            continue;
        }
        const auto change = PriceRules::changeSince(startPrice, newPrice);
        if (!change) {
            refuse(Reason::BadPrice);
            continue;
        }
        if (*change > MaxRise) {
            refuse(Reason::TooHigh);
            continue;
        }
        const int day = Conv::dayNumber(*date);
        byDay.insert(day, DayPrice{day, text, int(*change)});
    }
    result.days = byDay.values().toVector();

    // The holding's range, widened as typed prices widen it.
    const auto stored = PlottSkala::range(holding.plottSkala, holding.firstRow);
    result.range = stored && stored->top > 0 ? PlotRange{stored->top, stored->bottom} : PlotRange{};
    for (const DayPrice& d : result.days)
        ScaleRules::widenToFit(result.range, d.change);
    const QString rangeText = PlottSkala::rangeText(result.range.top, result.range.bottom);
    result.plottSkala =
        holding.firstRow ? PlottSkala::selectionPrefix(holding.plottSkala) + rangeText : rangeText;
    if (holding.firstRow && PlottSkala::selectionPrefix(holding.plottSkala).isEmpty())
        result.plottSkala = holding.plottSkala + QStringLiteral("/") + rangeText;

    if (!result.days.isEmpty() && result.days.last().day >= holding.latestDay) {
        const DayPrice& newest = result.days.last();
        float newPrice = 0;
        Conv::toSingle(newest.priceText, &newPrice);
        result.latest = Latest{newest.day, PriceRules::latestText(newest.priceText),
                               PriceRules::changeText(newest.change),
                               PriceRules::valueText(holding.fondNr, holding.sharesText, newPrice)};
    }
    return result;
}

bool store(QSqlDatabase db, const Holding& holding, const Plan& plan, QSqlError* error) {
    auto fail = [&](const QSqlError& e) {
        if (error) *error = e;
        db.rollback();
        return false;
    };
    if (!db.transaction()) {
        if (error) *error = db.lastError();
        return false;
    }
    DayPoints points(db, holding.fondNr, holding.kontoId);
    for (const DayPrice& d : plan.days)
        if (!points.replace(d.day, d.change)) return fail(points.lastError());

    QSqlQuery q(db);
    if (plan.latest) {
        q.prepare(
            QStringLiteral("UPDATE FONDDATA SET PlottSkala = ?, SenasteDatum = ?, SenasteKurs = ?, "
                           "Procent = ?, \"KursVärde\" = COALESCE(?, \"KursVärde\") WHERE KontoId = ?"));
        q.addBindValue(plan.plottSkala);
        q.addBindValue(plan.latest->day);
        q.addBindValue(plan.latest->senasteKurs);
        q.addBindValue(plan.latest->procent);
        q.addBindValue(plan.latest->kursVarde ? QVariant(*plan.latest->kursVarde)
                                              : QVariant(QMetaType(QMetaType::QString)));
    } else {
        q.prepare(QStringLiteral("UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?"));
        q.addBindValue(plan.plottSkala);
    }
    q.addBindValue(holding.kontoId);
    if (!q.exec()) return fail(q.lastError());
    if (q.numRowsAffected() != 1)
        return fail(QSqlError(QString(), QStringLiteral("the holding is gone"), QSqlError::StatementError));
    if (!db.commit()) return fail(db.lastError());
    return true;
}

} // namespace PriceHistory
