/*
 * Adds up what each account holder put in and what it is worth now, and writes the results as the
 * texts of the totals panel and of the printed block. Stored rows are picked by holder name,
 * holderSums turns one holder's rows into Sums, together merges holders, and totalsOf runs that
 * whole path from a list of names. The text functions take finished Sums and read nothing from the
 * document. A damaged amount becomes a NaN early on; it survives every later addition, so the
 * figures that depend on it come out as NoFigure instead of a wrong sum.
 */
#include "report/accounttotals.h"

#include "document/funddocument.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "model/pricerules.h"
#include "platform/conversions.h"

#include <cmath>
#include <limits>

namespace AccountTotals {

namespace {

// SQLite hands back a stored number as a whole number or a double.
bool isNumber(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}

// Takes the text as a whole, unlike leadingNumberOf: a text that Conv::toNumber refuses counts as
// 0.
double numberOf(const QVariant& value) {
    if (isNumber(value)) return value.toDouble();
    double number = 0;
    return Conv::toNumber(value.toString(), &number) ? number : 0;
}

} // namespace

namespace {

// The columns of a stored holding that the totals read.
Row rowOf(const FundDocument::HoldingRecord& r) {
    return {r[Col::FondNr].toString(),
            r[Col::KursKr],
            r[Col::VardeKr],
            r[Col::KursVarde],
            r[Col::SenasteKurs].toString(),
            r[Col::BokfortDatum],
            r[Col::StartData].toString()};
}

// A holder's name as the holder list shows it: every kind of blank around it removed (a
// non-breaking space too).
QString holderOf(const FundDocument::HoldingRecord& r) {
    return r[Col::Namn].toString().trimmed();
}

} // namespace

// The rows are emptied first, so a failed read leaves none from an earlier call. A name without
// holdings is no failure: the result is true and rows stays empty.
bool read(const FundDocument& doc, const QString& name, QVector<Row>* rows, QSqlError* error) {
    rows->clear();
    QSqlError failure;
    const QVector<FundDocument::HoldingRecord> stored = doc.holdingRows(&failure);
    if (failure.isValid()) {
        if (error) *error = failure;
        return false;
    }
    const QString wanted = name.trimmed();
    for (const FundDocument::HoldingRecord& r : stored)
        if (holderOf(r) == wanted) rows->append(rowOf(r));
    return true;
}

bool readByHolder(const FundDocument& doc, QHash<QString, QVector<Row>>* byHolder, QSqlError* error) {
    byHolder->clear();
    QSqlError failure;
    // Only the columns that rowOf and holderOf use are asked for. A column added to Row has to be
    // added to this list too, while read and holders ask for no particular columns.
    const QVector<FundDocument::HoldingRecord> stored =
        doc.holdingRows({Col::Namn, Col::FondNr, Col::KursKr, Col::VardeKr, Col::KursVarde, Col::SenasteKurs,
                         Col::BokfortDatum, Col::StartData},
                        &failure);
    if (failure.isValid()) {
        if (error) *error = failure;
        return false;
    }
    for (const FundDocument::HoldingRecord& r : stored)
        (*byHolder)[holderOf(r)].append(rowOf(r));
    return true;
}

QStringList holders(const FundDocument& doc, QSqlError* error) {
    QStringList names;
    QSqlError failure;
    const QVector<FundDocument::HoldingRecord> stored = doc.holdingRows(&failure);
    if (failure.isValid()) {
        if (error) *error = failure;
        return names;
    }
    for (const FundDocument::HoldingRecord& r : stored) {
        const QString name = r[Col::Namn].toString().trimmed();
        // Holdings without a name are left out here, though readByHolder keeps them under an empty
        // key.
        if (!name.isEmpty() && !names.contains(name)) names << name; // case counts: Anna and anna are two
    }
    return names;
}

namespace {

// A start value put in on the row's start day.
void deposit(Sums& sums, const Row& row, double value) {
    // A row without a readable day matters only if it has money in it: a value of 0 leaves
    // startDaysKnown as it was, while any other value, NaN included, clears it and so rules out a
    // yearly return.
    const std::optional<qint64> day = startDay(row);
    if (day)
        sums.deposits.append({*day, value});
    else if (value != 0)
        sums.startDaysKnown = false;
}

// A per cent with one decimal and " %"; a rounded zero has no sign.
QString percentText(double percent) {
    const QString text = amountText(percent, 1);
    if (text == NoFigure) return text;
    return (text == QLatin1String("-0,0") ? QStringLiteral("0,0") : text) + QStringLiteral(" %");
}

// The gain in per cent of the start value, "–" without one.
QString gainPercentText(const Sums& sums) {
    // The start value is the divisor, so it must be above 0; the negated test also catches NaN.
    // With start 1000 and latest 1100 the gain of 100 gives 100 * 100 / 1000, shown as "10,0 %".
    if (!(sums.start > 0) || !isShownAmount(sums.start) || !isShownAmount(sums.latest)) return NoFigure;
    return percentText(gain(sums) * 100 / sums.start);
}

// A figure and its unit; NoFigure stands alone.
QString withUnit(const QString& figure, const QString& unit) {
    return figure == NoFigure ? figure : figure + unit;
}

// A row's value as it counts in a sum: one the totals cannot show makes the sum none either.
double counted(double value) {
    // Each row is checked before it is added, because two damaged values of opposite sign could
    // cancel out and leave a sum that looks right.
    return isShownAmount(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

Sums holderSums(const QVector<Row>& rows) {
    // Only the first row decides. If it stands for the whole account, the other rows are not
    // added, since their worth would be counted twice; the same number on a later row has no
    // special meaning.
    if (!rows.isEmpty() && rows.first().fondNr == QLatin1String(FundFile::NoFundNumber)) {
        Sums account{counted(numberOf(rows.first().kursKr)),
                     counted(PriceRules::latestPrice(rows.first().senasteKurs).value_or(0)),
                     {},
                     true};
        deposit(account, rows.first(), account.start);
        return account;
    }
    Sums sums;
    for (const Row& row : rows) {
        // The same number goes into the sum and into the deposit, so while startDaysKnown holds,
        // the deposits add up to start.
        const double start = counted(leadingNumberOf(row.vardeKr));
        sums.start += start;
        sums.latest += counted(leadingNumberOf(row.kursVarde));
        deposit(sums, row, start);
    }
    return sums;
}

Sums together(const QVector<Sums>& holders) {
    Sums all;
    // One holder with an unknown start day makes the day unknown for all of them. An empty list
    // gives zeros with startDaysKnown still true.
    for (const Sums& s : holders) {
        all.start += s.start;
        all.latest += s.latest;
        all.deposits += s.deposits;
        all.startDaysKnown = all.startDaysKnown && s.startDaysKnown;
    }
    return all;
}

bool totalsOf(const FundDocument& doc, const QStringList& names, Sums* sums, QSqlError* error) {
    // The holdings are read once, each holder's rows together, however many holders are named.
    QHash<QString, QVector<Row>> byHolder;
    // Without names the file is not read at all. If the read fails, sums is still overwritten,
    // with the zeros of an empty list, so the caller has to look at the result. Names are trimmed
    // to match the keys of readByHolder; one without holdings adds 0, and one given twice counts
    // twice.
    const bool ok = names.isEmpty() || readByHolder(doc, &byHolder, error);
    QVector<Sums> each;
    if (ok)
        for (const QString& name : names)
            each << holderSums(byHolder.value(name.trimmed()));
    *sums = together(each);
    return ok;
}

double gain(const Sums& sums) {
    return sums.latest - sums.start;
}

std::optional<qint64> startDay(const Row& row) {
    // Saved start data begins with the first start day.
    const bool saved = !row.startData.isEmpty() && row.startData != QLatin1String("x");
    // An empty text and "x" both mean that nothing was saved. Saved data with an unreadable first
    // field gives no day; the booking date is not tried instead.
    const QString text = saved ? row.startData.section(FundFile::StartDataSeparator, 0, 0)
                               : HoldingText::dateText(row.bokfortDatum);
    QDate date;
    if (text.trimmed().isEmpty() || !Conv::recogniseDate(text, &date)) return std::nullopt;
    return Conv::dayNumber(date);
}

QString gainText(const Sums& sums) {
    return amountText(gain(sums), 2, QStringLiteral(" kr")) + QStringLiteral("  ") + gainPercentText(sums);
}

QString yearlyText(const Sums& sums, qint64 todayX) {
    if (!sums.startDaysKnown || !isShownAmount(sums.start) || !isShownAmount(sums.latest)) return NoFigure;
    // The rate comes back as a fraction, so 0.049 is shown as "4,9 %".
    const std::optional<double> rate = YearlyReturn::moneyWeighted(sums.deposits, sums.latest, todayX);
    return rate ? percentText(*rate * 100) : NoFigure;
}

QString panelText(const QString& name, const Sums& sums, qint64 todayX) {
    // A label breaks its lines at "\n".
    return QStringList{name,
                       QString(),
                       QStringLiteral("Startvärde"),
                       QString(),
                       amountText(sums.start, 2, QStringLiteral("  kr")),
                       QString(),
                       QStringLiteral("Senaste Totalvärde"),
                       QString(),
                       amountText(sums.latest, 2, QStringLiteral("   kr")),
                       QString(),
                       QStringLiteral("Förändring : ") + gainText(sums),
                       QStringLiteral("Avkastning per år : ") + yearlyText(sums, todayX)}
        .join(u'\n');
}

QStringList printedParts(const QString& name, const Sums& sums, qint64 todayX) {
    // plainAmount adds no unit, so withUnit does, and leaves a lone NoFigure without " kr". A
    // start value of 3500 is "3500 kr" here, but "3500,00  kr" in panelText.
    return {name,
            QStringLiteral("Startvärde"),
            withUnit(plainAmount(sums.start), QStringLiteral(" kr")),
            QStringLiteral("Senaste Totalvärde"),
            withUnit(plainAmount(sums.latest), QStringLiteral(" kr")),
            QStringLiteral("Förändring"),
            withUnit(plainAmount(gain(sums)), QStringLiteral(" kr")) + QStringLiteral("  ") +
                gainPercentText(sums),
            QStringLiteral("Avkastning per år"),
            yearlyText(sums, todayX)};
}

bool isShownAmount(double value) {
    return std::isfinite(value) && std::fabs(value) <= LargestAmount;
}

QString amountText(double value, int decimals, const QString& unit) {
    if (!isShownAmount(value)) return NoFigure;
    return Conv::formatFixed(value, decimals) + unit;
}

QString plainAmount(double value) {
    QString text = amountText(value, 2);
    if (text == NoFigure) return text;
    // Zeros are cut only behind a decimal comma, or 3500 would shrink to 35. "61250,50" becomes
    // "61250,5", and "3500,00" first becomes "3500," and then loses its comma.
    if (text.contains(u',')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u',')) text.chop(1);
    }
    // A tiny loss such as -0.004 can be cut down to "-0", which is written without its sign.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

double leadingNumberOf(const QVariant& value) {
    return isNumber(value) ? value.toDouble() : Conv::leadingNumber(value.toString());
}

} // namespace AccountTotals
