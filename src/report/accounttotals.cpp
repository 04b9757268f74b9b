#include "report/accounttotals.h"

#include "model/fundfile.h"
#include "platform/conversions.h"

#include <QSqlQuery>

namespace AccountTotals {

namespace {

// SQLite hands back a stored number as a whole number or a double.
bool isNumber(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}

// The number between the first ":" of a latest-price text and the next ":" (or the end);
// 0 when there is none.
double latestPriceOf(const QString& senasteKurs) {
    const int colon = senasteKurs.indexOf(u':');
    if (colon < 0) return 0;
    double value = 0;
    return Conv::toNumber(senasteKurs.mid(colon + 1).section(u':', 0, 0), &value) ? value : 0;
}

double numberOf(const QVariant& value) {
    if (isNumber(value)) return value.toDouble();
    double number = 0;
    return Conv::toNumber(value.toString(), &number) ? number : 0;
}

} // namespace

bool read(const QSqlDatabase& db, const QString& name, QVector<Row>* rows, QSqlError* error) {
    rows->clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Names are compared here, with every kind of blank around them removed (a non-breaking
    // space too), as the holder list shows them.
    const bool ok = query.exec(QStringLiteral("SELECT Namn, FondNr, KursKr, \"VärdeKr\", \"KursVärde\", "
                                              "SenasteKurs FROM FONDDATA ORDER BY KontoId"));
    if (!ok) {
        if (error) *error = query.lastError();
        return false;
    }
    const QString wanted = name.trimmed();
    while (query.next())
        if (query.value(0).toString().trimmed() == wanted)
            rows->append({query.value(1).toString(), query.value(2), query.value(3), query.value(4),
                          query.value(5).toString()});
    return true;
}

QStringList holders(const QSqlDatabase& db, QSqlError* error) {
    QStringList names;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Namn FROM FONDDATA ORDER BY KontoId"))) {
        if (error) *error = query.lastError();
        return names;
    }
    while (query.next()) {
        const QString name = query.value(0).toString().trimmed();
        if (!name.isEmpty() && !names.contains(name)) names << name; // case counts: Anna and anna are two
    }
    return names;
}

Sums panelSums(const QVector<Row>& rows) {
    if (!rows.isEmpty() && rows.first().fondNr == QLatin1String(FundFile::NoFundNumber))
        return {numberOf(rows.first().kursKr), latestPriceOf(rows.first().senasteKurs)};
    return printedSums(rows);
}

Sums printedSums(const QVector<Row>& rows) {
    Sums sums;
    for (const Row& row : rows) {
        sums.start += leadingNumberOf(row.vardeKr);
        sums.latest += leadingNumberOf(row.kursVarde);
    }
    return sums;
}

QString panelText(const QString& name, const Sums& sums) {
    // A label breaks its lines at "\n".
    return QStringList{name,
                       QString(),
                       QStringLiteral("Startvärde"),
                       QString(),
                       Conv::formatFixed(sums.start, 2) + QStringLiteral("  kr"),
                       QString(),
                       QStringLiteral("Senaste Totalvärde"),
                       QString(),
                       Conv::formatFixed(sums.latest, 2) + QStringLiteral("   kr")}
        .join(u'\n');
}

QStringList printedParts(const QString& name, const Sums& sums) {
    return {name, QStringLiteral("Startvärde"), plainAmount(sums.start) + QStringLiteral(" kr"),
            QStringLiteral("Senaste Totalvärde"), plainAmount(sums.latest) + QStringLiteral(" kr")};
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
