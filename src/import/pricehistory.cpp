#include "pricehistory.h"

#include "model/pricerules.h"
#include "platform/conversions.h"

#include <algorithm>

namespace PriceHistory {

namespace {

// Records looked at to find the date and price columns.
constexpr int SampleSize = 50;
// The most digits before the decimal sign a price may have.
constexpr int MaxWholeDigits = 13;

// Header words of the price column, the most telling first.
const char* const PriceWords[] = {"stängn", "closing", "close", "slut", "senaste", "nav",
                                  "kurs",   "pris",    "price", "last", "värde",   "value"};
// An adjusted close is not the price the fund was traded at.
const char* const AdjustedWords[] = {"adj", "justerad"};

template <size_t N> QStringList textsOf(const char* const (&words)[N]) {
    QStringList texts;
    for (const char* word : words)
        texts << QString::fromUtf8(word);
    return texts;
}

// Currency signs and codes written around a price, made once.
const QStringList& currencyMarks() {
    static const QStringList marks = {QStringLiteral("SEK"), QStringLiteral("USD"), QStringLiteral("EUR"),
                                      QStringLiteral("NOK"), QStringLiteral("DKK"), QStringLiteral("GBP"),
                                      QStringLiteral("kr."), QStringLiteral("kr"),  QStringLiteral("$"),
                                      QStringLiteral("€"),   QStringLiteral("£")};
    return marks;
}

// A date's three numbers as written; `settled` when the form itself fixes which is the day.
struct DateParts {
    int first = 0, second = 0, year = 0;
    bool settled = false; // yyyy-mm-dd (first = month) or dd.mm.yyyy (first = day)
    bool isoOrder = false;
};

int digitsOf(QStringView text, qsizetype& i, int maxDigits) {
    int value = 0, n = 0;
    while (i < text.size() && n < maxDigits && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i].unicode() - '0');
        ++i;
        ++n;
    }
    return n == 0 ? -1 : (value | (n << 24));
}

// yyyy-mm-dd, yyyy/mm/dd, dd.mm.yyyy, dd/mm/yyyy or mm/dd/yyyy, also when a time of day follows.
std::optional<DateParts> partsOf(QStringView field) {
    QStringView text = field.trimmed();
    for (qsizetype i = 8; i < text.size(); ++i)
        if (text[i] == u' ' || text[i] == u'T') {
            text = text.left(i);
            break;
        }
    qsizetype i = 0;
    int n[3];
    int widths[3];
    QChar seps[2];
    for (int part = 0; part < 3; ++part) {
        const int packed = digitsOf(text, i, 4);
        if (packed < 0) return std::nullopt;
        n[part] = packed & 0xFFFFFF;
        widths[part] = packed >> 24;
        if (part < 2) {
            if (i >= text.size()) return std::nullopt;
            seps[part] = text[i++];
        }
    }
    if (i != text.size() || seps[0] != seps[1]) return std::nullopt;
    const QChar sep = seps[0];
    if (sep != u'-' && sep != u'/' && sep != u'.') return std::nullopt;
    DateParts parts;
    if (widths[0] == 4 && widths[1] <= 2 && widths[2] <= 2 && sep != u'.') {
        parts.year = n[0];
        parts.first = n[1];
        parts.second = n[2];
        parts.settled = true;
        parts.isoOrder = true;
        return parts;
    }
    if (widths[2] != 4 || widths[0] > 2 || widths[1] > 2) return std::nullopt;
    parts.first = n[0];
    parts.second = n[1];
    parts.year = n[2];
    parts.settled = sep == u'.';
    return parts;
}

QDate dateFrom(const DateParts& p, DateOrder order) {
    if (p.isoOrder) return QDate(p.year, p.first, p.second);
    if (p.settled || order != DateOrder::MonthFirst) return QDate(p.year, p.second, p.first);
    return QDate(p.year, p.first, p.second);
}

bool isDate(QStringView field) {
    const auto p = partsOf(field);
    return p &&
           (dateFrom(*p, DateOrder::DayFirst).isValid() || dateFrom(*p, DateOrder::MonthFirst).isValid());
}

// The field without the currency marks around it and the blanks between thousands.
QString bareNumber(const QString& field) {
    // No mark begins with a digit or a sign or ends with a digit: such a field without blanks is bare.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (!field.isEmpty() && (isDigit(field.front()) || field.front() == u'-' || field.front() == u'+') &&
        isDigit(field.back()) && std::none_of(field.cbegin(), field.cend(), [](QChar c) {
            return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
        }))
        return field;
    QString text = field;
    text.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    bool again = true;
    while (again && !text.isEmpty()) {
        again = false;
        for (const QString& m : currencyMarks()) {
            if (text.startsWith(m, Qt::CaseInsensitive)) {
                text.remove(0, m.size());
                again = true;
            } else if (text.endsWith(m, Qt::CaseInsensitive)) {
                text.chop(m.size());
                again = true;
            }
        }
    }
    return text;
}

struct Price {
    qint64 cents = 0; // rounded half up at two decimals, as the price box rounds a typed price
};

// A number as the file's style writes it; a lone "." or "," is the decimal sign in the plain style.
std::optional<Price> priceOf(const QString& field, NumberStyle style) {
    const QString text = bareNumber(field);
    char buffer[64];
    int length = 0;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-') buffer[length++] = '-';
        ++i;
    }
    const QChar decimal = style == NumberStyle::DotThousands ? u',' : u'.';
    const QChar group = style == NumberStyle::DotThousands ? u'.' : u',';
    int whole = 0, fraction = 0;
    bool seenPoint = false;
    int centDigits[3] = {0, 0, 0};
    qint64 wholeValue = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            if (length >= int(sizeof(buffer)) - 1) return std::nullopt;
            buffer[length++] = char(c.unicode());
            if (seenPoint) {
                if (fraction < 3) centDigits[fraction] = c.unicode() - '0';
                ++fraction;
            } else {
                if (++whole > MaxWholeDigits) return std::nullopt;
                wholeValue = wholeValue * 10 + (c.unicode() - '0');
            }
        } else if (!seenPoint && (style == NumberStyle::Plain ? (c == u',' || c == u'.') : c == decimal)) {
            buffer[length++] = '.';
            seenPoint = true;
        } else if (style != NumberStyle::Plain && c == group && !seenPoint && whole > 0) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (whole + fraction == 0) return std::nullopt;
    Price price;
    price.cents = wholeValue * 100 + centDigits[0] * 10 + centDigits[1] + (centDigits[2] >= 5 ? 1 : 0);
    if (buffer[0] == '-') price.cents = -price.cents;
    return price;
}

// The style a price shows by itself: both signs, or one of them twice.
std::optional<NumberStyle> styleShown(const QString& field) {
    const QString text = bareNumber(field);
    qsizetype dot = -1, comma = -1;
    int dots = 0, commas = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'.') {
            dot = i;
            ++dots;
        } else if (text[i] == u',') {
            comma = i;
            ++commas;
        }
    }
    if (dot >= 0 && comma >= 0) return comma > dot ? NumberStyle::DotThousands : NumberStyle::CommaThousands;
    if (dots > 1) return NumberStyle::DotThousands;
    if (commas > 1) return NumberStyle::CommaThousands;
    return std::nullopt;
}

template <typename Count> int bestColumn(const QVector<CsvTable::Record>& records, int from, Count counts) {
    QVector<int> hits;
    for (int i = from; i < std::min<int>(from + SampleSize, records.size()); ++i) {
        const QStringList& fields = records[i].fields;
        if (hits.size() < fields.size()) hits.resize(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            if (counts(c, fields[c])) ++hits[c];
    }
    const auto best = std::max_element(hits.begin(), hits.end());
    return best == hits.end() || *best == 0 ? -1 : int(best - hits.begin());
}

int priceColumn(const QVector<CsvTable::Record>& records, bool hasHeader, int dateCol) {
    if (hasHeader) {
        const QStringList& header = records[0].fields;
        // The words as texts, made once.
        static const QStringList priceWords = textsOf(PriceWords), adjustedWords = textsOf(AdjustedWords);
        auto adjusted = [](const QString& name) {
            for (const QString& word : adjustedWords)
                if (name.contains(word, Qt::CaseInsensitive)) return true;
            return false;
        };
        for (const QString& word : priceWords)
            for (int c = 0; c < header.size(); ++c)
                if (c != dateCol && header[c].contains(word, Qt::CaseInsensitive) && !adjusted(header[c]))
                    return c;
    }
    return bestColumn(records, hasHeader ? 1 : 0, [&](int c, const QString& field) {
        return c != dateCol && priceOf(field, NumberStyle::Plain).has_value();
    });
}

// Each record's date as written, read once for every pass over the lines.
using Dates = QVector<std::optional<DateParts>>;

// Decides day and month order from the values: a first or second number above 12 settles it.
DateOrder orderShown(const Dates& dates, int first, bool* open) {
    int dayFirst = 0, monthFirst = 0;
    for (int i = first; i < dates.size(); ++i) {
        const auto& p = dates[i];
        if (!p || p->settled) continue;
        if (p->first > 12 && p->second <= 12) ++dayFirst;
        if (p->second > 12 && p->first <= 12) ++monthFirst;
    }
    *open = dayFirst == 0 && monthFirst == 0;
    return monthFirst > dayFirst ? DateOrder::MonthFirst : DateOrder::DayFirst;
}

bool hasOpenOrder(const Dates& dates, int first) {
    for (int i = first; i < dates.size(); ++i) {
        const auto& p = dates[i];
        if (p && !p->settled) return true;
    }
    return false;
}

// True for a line whose price field is read: no quote swallowed it, it has no extra fields, it has a date.
bool priceIsRead(const CsvTable::Record& record, int allowedFields, const std::optional<DateParts>& date) {
    return !record.openQuote && record.fields.size() <= allowedFields && date.has_value();
}

// The style of the first price read that shows one; what a quote swallowed never decides it.
NumberStyle numberStyle(const QVector<CsvTable::Record>& records, const Dates& dates, int first, int priceCol,
                        int allowedFields) {
    for (int i = first; i < records.size(); ++i)
        if (priceIsRead(records[i], allowedFields, dates[i]))
            if (const auto style = styleShown(records[i].fields.value(priceCol))) return *style;
    return NumberStyle::Plain;
}

// Marks the days asked about, each against the point before it that stays: a stored point on a day
// the plan does not replace, or an earlier day of the plan that is not asked about.
void markAsked(Plan& result, const Holding& holding) {
    result.askedCount = 0;
    std::optional<qint64> previous;
    qsizetype s = 0;
    const QVector<StoredPoint>& stored = holding.stored;
    auto replaced = [&result](int day) {
        const auto at = std::lower_bound(result.days.begin(), result.days.end(), day,
                                         [](const DayPrice& d, int other) { return d.day < other; });
        return at != result.days.end() && at->day == day;
    };
    for (DayPrice& d : result.days) {
        // Stored points are taken in day order, so each one taken is later than the plan's days before.
        for (; s < stored.size() && stored[s].day < d.day; ++s)
            if (!replaced(stored[s].day)) previous = stored[s].change;
        const PriceRules::Verdict verdict = PriceRules::verdict(d.change, previous);
        d.asked = verdict == PriceRules::Verdict::Stored ? Asked::No
                  : PriceRules::isAskedRise(d.change)    ? Asked::Rise
                                                         : Asked::Jump;
        if (d.asked != Asked::No) {
            ++result.askedCount;
            continue;
        }
        previous = d.change;
    }
}

} // namespace

QString DayPrice::priceText() const {
    return PriceRules::priceText(double(cents) / 100.0);
}

Plan plan(const CsvTable::Table& table, const Holding& holding, const QDate& today, const Options& options) {
    Plan result;
    const QVector<CsvTable::Record>& records = table.records;
    float startPrice = 0;
    if (!Conv::toSingle(holding.startPriceText, &startPrice) || !(startPrice > 0)) {
        result.error = Error::NoStartPrice;
        return result;
    }
    int columnCount = 0;
    for (int i = 0; i < std::min<int>(SampleSize, records.size()); ++i)
        columnCount = std::max<int>(columnCount, records[i].fields.size());
    const bool chosenDate = options.dateColumn >= 0 && options.dateColumn < columnCount;
    const int dateCol = chosenDate
                            ? options.dateColumn
                            : bestColumn(records, 0, [](int, const QString& field) { return isDate(field); });
    result.dateColumn = dateCol;
    if (dateCol < 0) {
        // A single line without a date is a header with no rows under it.
        result.error = records.size() <= 1 ? Error::NoRows : Error::NoDateColumn;
        return result;
    }
    // Only the first line can be a header: its date field holds no date.
    result.hasHeader = !records.isEmpty() && !isDate(records[0].fields.value(dateCol));
    result.columns = result.hasHeader ? records[0].fields : QStringList();
    while (result.columns.size() < columnCount)
        result.columns << QString();
    const bool chosenPrice =
        options.priceColumn >= 0 && options.priceColumn < columnCount && options.priceColumn != dateCol;
    const int priceCol = chosenPrice ? options.priceColumn : priceColumn(records, result.hasHeader, dateCol);
    result.priceColumn = priceCol;
    if (priceCol < 0) {
        result.error = Error::NoPriceColumn;
        return result;
    }
    const int first = result.hasHeader ? 1 : 0;
    // A line with more fields than the header (or the first line) has an unquoted delimiter in it.
    const int fieldCount = first < records.size() ? records[result.hasHeader ? 0 : first].fields.size() : 0;
    const int allowedFields = std::max(fieldCount, std::max(dateCol, priceCol) + 1);

    Dates dates(records.size());
    for (int i = first; i < records.size(); ++i)
        dates[i] = partsOf(records[i].fields.value(dateCol));
    bool open = false;
    const DateOrder shown = orderShown(dates, first, &open);
    result.orderOpen = open && hasOpenOrder(dates, first);
    result.order = options.order != DateOrder::Auto ? options.order : shown;
    result.numbers = numberStyle(records, dates, first, priceCol, allowedFields);

    result.days.reserve(records.size());
    for (int i = first; i < records.size(); ++i) {
        const CsvTable::Record& record = records[i];
        auto refuse = [&](Reason reason) {
            result.unreadable.append(Unreadable{record.line, reason, record.line});
        };
        if (record.openQuote) {
            result.unreadable.append(Unreadable{record.line, Reason::OpenQuote, record.lastLine});
            continue;
        }
        if (record.fields.size() > allowedFields) {
            refuse(Reason::WrongFieldCount);
            continue;
        }
        const auto& parts = dates[i];
        const QDate date = parts ? dateFrom(*parts, result.order) : QDate();
        if (!date.isValid()) {
            refuse(Reason::BadDate);
            continue;
        }
        if (date > today) {
            refuse(Reason::AfterToday);
            continue;
        }
        if (holding.startDate.isValid() && date < holding.startDate) {
            ++result.beforeStart;
            continue;
        }
        const int day = Conv::dayNumber(date);
        if (options.afterDay && day <= *options.afterDay) {
            ++result.passedOver;
            continue;
        }
        const auto price = priceOf(record.fields.value(priceCol), result.numbers);
        if (!price) {
            refuse(Reason::BadPrice);
            continue;
        }
        // The price is taken as the price box takes it: two decimals, then single precision.
        const float newPrice = float(double(price->cents) / 100.0);
        if (!(newPrice > 0)) {
            refuse(Reason::NotPositive);
            continue;
        }
        const auto change = PriceRules::changeSince(startPrice, newPrice);
        if (!change) {
            refuse(Reason::BadPrice);
            continue;
        }
        if (PriceRules::isRefusedRise(*change)) {
            refuse(Reason::TooHigh);
            continue;
        }
        result.days.append(DayPrice{day, price->cents, int(*change)});
    }
    // One point a day, in day order: the last line of a day wins.
    std::stable_sort(result.days.begin(), result.days.end(),
                     [](const DayPrice& a, const DayPrice& b) { return a.day < b.day; });
    int kept = 0;
    for (int i = 0; i < result.days.size(); ++i) {
        if (i + 1 < result.days.size() && result.days[i + 1].day == result.days[i].day) continue;
        result.days[kept++] = result.days[i];
    }
    result.days.resize(kept);
    markAsked(result, holding);
    return result;
}

void leaveOutAsked(Plan& plan, const Holding& holding) {
    // A stored point that a left-out day would have replaced stays, and can make a later day a jump.
    while (plan.askedCount > 0) {
        plan.days.erase(std::remove_if(plan.days.begin(), plan.days.end(),
                                       [](const DayPrice& d) { return d.asked != Asked::No; }),
                        plan.days.end());
        markAsked(plan, holding);
    }
}

QVector<StoredPoint> storedPoints(const FundDocument& doc, const QVariant& kontoId) {
    QVector<StoredPoint> points;
    for (const FundDocument::DayChange& p : doc.storedPoints(kontoId.toInt()))
        points.append(StoredPoint{p.day, p.change});
    return points;
}

int replacedCount(const FundDocument& doc, const QVariant& kontoId, const Plan& plan) {
    if (plan.days.isEmpty()) return 0;
    int count = 0;
    for (const FundDocument::DayChange& p :
         doc.pointsBetween(kontoId.toInt(), plan.days.first().day, plan.days.last().day)) {
        const auto at = std::lower_bound(plan.days.begin(), plan.days.end(), p.day,
                                         [](const DayPrice& d, int day) { return d.day < day; });
        if (at != plan.days.end() && at->day == p.day) ++count;
    }
    return count;
}

QVector<FundDocument::DayPrice> run(const Plan& plan) {
    QVector<FundDocument::DayPrice> days;
    days.reserve(plan.days.size());
    for (const DayPrice& d : plan.days)
        days.append(FundDocument::DayPrice{d.day, double(d.cents) / 100.0, d.change});
    return days;
}

} // namespace PriceHistory
