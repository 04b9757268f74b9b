#include "sharebooking.h"

#include "document/funddocument.h"
#include "holdingrules.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "model/pricerules.h"
#include "platform/conversions.h"

#include <QSqlQuery>

namespace ShareBooking {

std::optional<QString> preview(const QString& shares, const QString& price) {
    float s = 0, p = 0;
    if (!Conv::toSingle(shares, &s) || !Conv::toSingle(price, &p)) return std::nullopt;
    const float value = p * s;
    return Conv::formatFixed(double(value), 2);
}

QString startDataText(const QVariant& date, const QVariant& shares, const QVariant& price,
                      const QVariant& value) {
    const QChar sep = FundFile::StartDataSeparator;
    const QString priceText = price.isNull() ? QString() : HoldingText::numberText(price);
    const QString valueText =
        value.isNull() ? QString() : Conv::wholeText(Conv::roundHalfEven(value.toDouble()));
    return HoldingText::dateText(date) + sep + HoldingRules::decimalText(shares) + sep + priceText + sep +
           valueText + sep;
}

std::optional<Values> read(const QString& date, const QString& shares, const QString& price,
                           const QString& share, Item* bad) {
    auto refuse = [bad](Item item) -> std::optional<Values> {
        if (bad) *bad = item;
        return std::nullopt;
    };
    Values v{};
    const std::optional<QString> day = HoldingRules::dateCell(date);
    if (!day) return refuse(Date);
    v.date = *day;
    float s = 0, p = 0;
    double rounded = 0;
    if (!Conv::toSingle(shares, &s) || !Conv::toNumber(Conv::formatFixed(double(s), 4), &rounded))
        return refuse(Shares);
    v.shares = rounded;
    // The price is the single-precision number typed, rounded once.
    if (!Conv::toSingle(price, &p)) return refuse(Price);
    v.price = double(p);
    if (!Conv::toWhole(share, &v.share)) return refuse(Share);
    return v;
}

bool book(FundDocument& doc, int kontoId, const Values& v, QSqlError* error) {
    FundDocument::Change change(doc);
    QSqlQuery q(doc.db().db());
    auto refuse = [&](const QSqlError& why) {
        change.rollback();
        if (error) *error = why;
        return false;
    };
    q.prepare(QStringLiteral("SELECT StartData, \"BokförtDatum\", Fondandelar, KursKr, \"VärdeKr\", "
                             "FondNr, SenasteKurs FROM FR_FONDDATA WHERE KontoId = ?"));
    q.addBindValue(kontoId);
    if (!q.exec()) return refuse(q.lastError());
    if (!q.next())
        return refuse(
            QSqlError(QString(), QStringLiteral("Posten finns inte längre"), QSqlError::UnknownError));
    // The first statement saves the initial start data; a later one keeps it.
    const bool firstStatement = q.value(0).isNull() || q.value(0).toString() == QLatin1String("x");
    const QString startData = firstStatement ? startDataText(q.value(1), q.value(2), q.value(3), q.value(4))
                                             : q.value(0).toString();
    const QString fondNr = q.value(5).toString();
    const std::optional<double> latestPrice = PriceRules::latestPrice(q.value(6).toString());
    q.prepare(QStringLiteral("UPDATE FR_FONDDATA SET StartData = ?, \"BokförtDatum\" = ?, Fondandelar = ?, "
                             "KursKr = ?, \"Andel%\" = ? WHERE KontoId = ?"));
    for (const QVariant& value : QVariantList{startData, v.date, v.shares, v.price, v.share, kontoId})
        q.addBindValue(value);
    if (!q.exec()) return refuse(q.lastError());
    // The latest value counts the new shares at the latest price, as a typed price would.
    if (latestPrice && *latestPrice > 0) {
        const std::optional<QString> value =
            PriceRules::valueText(fondNr, Conv::formatFixed(v.shares, 4), float(*latestPrice));
        q.prepare(QStringLiteral("UPDATE FONDDATA SET \"KursVärde\" = ? WHERE KontoId = ?"));
        q.addBindValue(value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QString)));
        q.addBindValue(kontoId);
        if (value && !q.exec()) return refuse(q.lastError());
    }
    doc.announceHoldingsChanged();
    QSqlError failure;
    if (!change.commit(&failure)) return refuse(failure);
    return true;
}

QString sharesHeld(const QString& newShares, const QString& startShares) {
    return newShares.trimmed().isEmpty() ? startShares : newShares;
}

} // namespace ShareBooking
