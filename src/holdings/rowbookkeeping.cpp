#include "rowbookkeeping.h"

#include "document/funddocument.h"
#include "holdingrules.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "model/holdingvalue.h"
#include "model/plottskala.h"
#include "model/pricerules.h"
#include "platform/conversions.h"

#include <QVector>

namespace RowBookkeeping {

namespace {

bool refuse(FundDocument::Change& change, const QSqlError& why, QSqlError* error) {
    change.rollback();
    if (error) *error = why;
    return false;
}

} // namespace

QString selectionWithout(const QString& firstRowText, int kontoId) {
    const int slash = firstRowText.indexOf(u'/');
    const QString selection = slash < 0 ? firstRowText : firstRowText.left(slash);
    QString kept;
    for (int id : PlottSkala::selectionIds(selection + u'.'))
        if (id != kontoId) kept += PlottSkala::token(id);
    return kept + u'/';
}

bool afterSave(FundDocument& doc, int kontoId, bool isNew, int todayX, Saved* saved, QSqlError* error) {
    Saved out;
    FundDocument::Change change(doc);
    QSqlError failure;

    // The rows in list order, and where the stored row is among them.
    const QVector<FundDocument::HoldingRecord> rows = doc.holdingRows(&failure);
    if (failure.isValid()) return refuse(change, failure, error);
    int savedPos = -1;
    for (int k = 0; k < rows.size(); ++k)
        if (rows[k][Col::KontoId].toInt() == kontoId) savedPos = k;
    out.lastKontoId = rows.isEmpty() ? 0 : rows.last()[Col::KontoId].toInt();
    if (saved) *saved = out;
    if (savedPos < 0) return change.commit(error); // the row is gone: nothing to keep

    const FundDocument::HoldingRecord& row = rows[savedPos];
    const QString scale = row[Col::PlottSkala].toString();
    const QVariant price = row[Col::KursKr];
    const QString latest = row[Col::SenasteKurs].toString();
    const QVariant fondNr = row[Col::FondNr];
    const std::optional<QDate> booked = HoldingRules::bookingDate(row[Col::BokfortDatum]);
    const QString startData = row[Col::StartData].toString();
    // The value as the register shows it: shares times price.
    const std::optional<double> shown = HoldingValue::value(row[Col::Fondandelar], price);
    const QVariant value = shown ? QVariant(*shown) : QVariant();
    out.priceText = HoldingText::numberText(price);

    QVector<FundDocument::ColumnValue> columns;
    if (rows.size() == 1) {
        // The only holding is also the curve selection; it keeps a range it has.
        out.onlyHolding = true;
        const auto range = PlottSkala::range(scale, true);
        columns.append(
            {Col::PlottSkala, PlottSkala::token(kontoId) + u'/' +
                                  (range ? PlottSkala::rangeText(range->top, range->bottom) : DefaultRange)});
    } else if (!PlottSkala::range(scale, savedPos == 0)) {
        // A row without a range gets the default; a fitted range stays.
        columns.append(
            {Col::PlottSkala, savedPos == 0 ? selectionWithout(scale, 0) + DefaultRange : DefaultRange});
    }
    // While the row is its own start data, its stored value is the start value.
    if (startData == QLatin1String("x")) {
        columns.append({Col::VardeKr, value});
        if (isNew) columns.append({Col::SenasteDatum, todayX});
    }
    if (!columns.isEmpty() && !doc.setHoldingColumns(kontoId, columns, &failure))
        return refuse(change, failure, error);

    // Until a price is typed the latest price is the start price, and the latest value the start
    // value, so that a new holding neither loses nor gains in the totals; so too for the only
    // holding without a typed price.
    if (isNew || (out.onlyHolding && !PriceRules::latestPrice(latest))) {
        out.latestSet = out.onlyHolding;
        if (!doc.writeLatestFigures(kontoId, fondNr.toString(),
                                    HoldingText::numberText(row[Col::Fondandelar]), todayX, price.toFloat(),
                                    out.priceText, 0, &failure))
            return refuse(change, failure, error);
    }

    // The first price point of a holding that has none: its booking day, no change.
    if (booked) {
        const std::optional<qint64> points = doc.pointCount(kontoId, &failure);
        if (!points) return refuse(change, failure, error);
        if (*points == 0) {
            if (!doc.storeDayPoint(kontoId, fondNr.toString(), int(Conv::dayNumber(*booked)), 0, &failure))
                return refuse(change, failure, error);
            out.pointAdded = true;
        }
    }

    // The row itself was written: whoever shows the holdings follows.
    doc.announceHoldingsChanged();
    if (!change.commit(&failure)) {
        if (saved) {
            *saved = Saved();
            saved->lastKontoId = out.lastKontoId;
        }
        if (error) *error = failure;
        return false;
    }
    if (saved) *saved = out;
    return true;
}

bool deleteHolding(FundDocument& doc, int kontoId, QSqlError* error) {
    FundDocument::Change change(doc);
    QSqlError failure;

    // A deleted first row hands its curve selection, without itself, to the next one.
    const QVector<FundDocument::HoldingRecord> before = doc.holdingRows(&failure);
    if (failure.isValid()) return refuse(change, failure, error);
    QString handedOver;
    if (!before.isEmpty() && before.first()[Col::KontoId].toInt() == kontoId)
        handedOver = selectionWithout(before.first()[Col::PlottSkala].toString(), kontoId);
    if (!doc.removeHolding(kontoId, &failure)) return refuse(change, failure, error);
    const QVector<FundDocument::HoldingRecord> after = doc.holdingRows(&failure);
    if (failure.isValid()) return refuse(change, failure, error);
    if (!after.isEmpty()) {
        const int firstId = after.first()[Col::KontoId].toInt();
        const QString old = after.first()[Col::PlottSkala].toString();
        // The first row carries the selection; the deleted holding is no longer in it.
        QString text = handedOver + old;
        if (handedOver.isEmpty() && old.contains(u'/'))
            text = selectionWithout(old, kontoId) + old.mid(old.indexOf(u'/') + 1);
        if (text != old && !doc.setHoldingColumns(firstId, {{Col::PlottSkala, text}}, &failure))
            return refuse(change, failure, error);
    }
    if (!change.commit(&failure)) {
        if (error) *error = failure;
        return false;
    }
    return true;
}

} // namespace RowBookkeeping
