#include "report/accounttotals.h"

#include "document/funddocument.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "model/pricerules.h"
#include "platform/conversions.h"

namespace AccountTotals {

namespace {

// SQLite hands back a stored number as a whole number or a double.
bool isNumber(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}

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
        if (!name.isEmpty() && !names.contains(name)) names << name; // case counts: Anna and anna are two
    }
    return names;
}

namespace {

// A start value put in on the row's start day.
void deposit(Sums& sums, const Row& row, double value) {
    const std::optional<qint64> day = startDay(row);
    if (day)
        sums.deposits.append({*day, value});
    else if (value != 0)
        sums.startDaysKnown = false;
}

// A per cent with one decimal; a rounded zero has no sign.
QString percentText(double percent) {
    const QString text = Conv::formatFixed(percent, 1);
    return text == QLatin1String("-0,0") ? QStringLiteral("0,0") : text;
}

// The gain in per cent of the start value, "–" without one.
QString gainPercentText(const Sums& sums) {
    if (!(sums.start > 0)) return NoFigure;
    return percentText((sums.latest - sums.start) * 100 / sums.start) + QStringLiteral(" %");
}

} // namespace

Sums panelSums(const QVector<Row>& rows) {
    if (!rows.isEmpty() && rows.first().fondNr == QLatin1String(FundFile::NoFundNumber)) {
        Sums account{numberOf(rows.first().kursKr),
                     PriceRules::latestPrice(rows.first().senasteKurs).value_or(0),
                     {},
                     true};
        deposit(account, rows.first(), account.start);
        return account;
    }
    return printedSums(rows);
}

Sums printedSums(const QVector<Row>& rows) {
    Sums sums;
    for (const Row& row : rows) {
        const double start = leadingNumberOf(row.vardeKr);
        sums.start += start;
        sums.latest += leadingNumberOf(row.kursVarde);
        deposit(sums, row, start);
    }
    return sums;
}

Sums together(const QVector<Sums>& holders) {
    Sums all;
    for (const Sums& s : holders) {
        all.start += s.start;
        all.latest += s.latest;
        all.deposits += s.deposits;
        all.startDaysKnown = all.startDaysKnown && s.startDaysKnown;
    }
    return all;
}

std::optional<qint64> startDay(const Row& row) {
    // Saved start data begins with the first start day.
    const bool saved = !row.startData.isEmpty() && row.startData != QLatin1String("x");
    const QString text = saved ? row.startData.section(FundFile::StartDataSeparator, 0, 0)
                               : HoldingText::dateText(row.bokfortDatum);
    QDate date;
    if (text.trimmed().isEmpty() || !Conv::recogniseDate(text, &date)) return std::nullopt;
    return Conv::dayNumber(date);
}

QString gainText(const Sums& sums) {
    return Conv::formatFixed(sums.latest - sums.start, 2) + QStringLiteral(" kr  ") + gainPercentText(sums);
}

QString yearlyText(const Sums& sums, qint64 todayX) {
    if (!sums.startDaysKnown) return NoFigure;
    const std::optional<double> rate = YearlyReturn::moneyWeighted(sums.deposits, sums.latest, todayX);
    return rate ? percentText(*rate * 100) + QStringLiteral(" %") : NoFigure;
}

QString panelText(const QString& name, const Sums& sums, qint64 todayX) {
    // A label breaks its lines at "\n".
    return QStringList{name,
                       QString(),
                       QStringLiteral("Startvärde"),
                       QString(),
                       Conv::formatFixed(sums.start, 2) + QStringLiteral("  kr"),
                       QString(),
                       QStringLiteral("Senaste Totalvärde"),
                       QString(),
                       Conv::formatFixed(sums.latest, 2) + QStringLiteral("   kr"),
                       QString(),
                       QStringLiteral("Förändring : ") + gainText(sums),
                       QStringLiteral("Avkastning per år : ") + yearlyText(sums, todayX)}
        .join(u'\n');
}

QStringList printedParts(const QString& name, const Sums& sums, qint64 todayX) {
    return {name,
            QStringLiteral("Startvärde"),
            plainAmount(sums.start) + QStringLiteral(" kr"),
            QStringLiteral("Senaste Totalvärde"),
            plainAmount(sums.latest) + QStringLiteral(" kr"),
            QStringLiteral("Förändring"),
            plainAmount(sums.latest - sums.start) + QStringLiteral(" kr  ") + gainPercentText(sums),
            QStringLiteral("Avkastning per år"),
            yearlyText(sums, todayX)};
}

QString plainAmount(double value) {
    QString text = Conv::formatFixed(value, 2);
    if (text.contains(u',')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u',')) text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

double leadingNumberOf(const QVariant& value) {
    return isNumber(value) ? value.toDouble() : Conv::leadingNumber(value.toString());
}

} // namespace AccountTotals
