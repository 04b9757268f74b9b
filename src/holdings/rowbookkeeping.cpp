#include "rowbookkeeping.h"

#include "document/funddocument.h"
#include "holdingrules.h"
#include "model/holdingtext.h"
#include "model/plottskala.h"
#include "model/pricerules.h"
#include "platform/conversions.h"

#include <QSqlQuery>
#include <QVector>

namespace RowBookkeeping {

namespace {

// Runs one statement of a change; the first failure is kept for the caller.
class Writer {
public:
    explicit Writer(FundDocument& doc) : m_query(doc.db().db()) {}

    bool run(const QString& sql, const QVariantList& params = {}) {
        if (!m_query.prepare(sql)) return fail();
        for (const QVariant& p : params)
            m_query.addBindValue(p);
        return m_query.exec() || fail();
    }
    QSqlQuery& query() { return m_query; }
    QSqlError error() const { return m_error; }
    // A write of the document's own that failed.
    bool failWith(const QSqlError& error) {
        m_error = error;
        return false;
    }

private:
    bool fail() {
        m_error = m_query.lastError();
        return false;
    }
    QSqlQuery m_query;
    QSqlError m_error;
};

bool finish(FundDocument::Change& change, Writer& w, bool ok, QSqlError* error) {
    QSqlError failure = w.error();
    if (ok && change.commit(&failure)) return true;
    change.rollback();
    if (error) *error = failure;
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
    Writer w(doc);
    QSqlQuery& q = w.query();

    // The rows in list order, and where the stored row is among them.
    QVector<int> ids;
    int savedPos = -1;
    if (!w.run(QStringLiteral("SELECT KontoId FROM FR_FONDDATA ORDER BY KontoId")))
        return finish(change, w, false, error);
    while (q.next()) {
        if (q.value(0).toInt() == kontoId) savedPos = int(ids.size());
        ids.append(q.value(0).toInt());
    }
    out.lastKontoId = ids.isEmpty() ? 0 : ids.last();
    if (saved) *saved = out;
    if (savedPos < 0) return finish(change, w, true, error); // the row is gone: nothing to keep

    if (!w.run(QStringLiteral("SELECT PlottSkala, KursKr, SenasteKurs, FondNr, \"BokförtDatum\", StartData, "
                              "\"VärdeKr\", Fondandelar FROM FR_FONDDATA WHERE KontoId = ?"),
               {kontoId}) ||
        !q.next())
        return finish(change, w, false, error);
    const QString scale = q.value(0).toString();
    const QVariant price = q.value(1);
    const QString latest = q.value(2).toString();
    const QVariant fondNr = q.value(3);
    const std::optional<QDate> booked = HoldingRules::bookingDate(q.value(4));
    const QString startData = q.value(5).toString();
    const QVariant value = q.value(6);
    const QString sharesText = HoldingText::numberText(q.value(7));
    out.priceText = HoldingText::numberText(price);

    bool ok = true;
    if (ids.size() == 1) {
        // The only holding is also the curve selection; it keeps a range it has.
        out.onlyHolding = true;
        const auto range = PlottSkala::range(scale, true);
        const QString text = PlottSkala::token(kontoId) + u'/' +
                             (range ? PlottSkala::rangeText(range->top, range->bottom) : DefaultRange);
        ok = w.run(QStringLiteral("UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?"), {text, kontoId});
    } else if (!PlottSkala::range(scale, savedPos == 0)) {
        // A row without a range gets the default; a fitted range stays.
        const QString text = savedPos == 0 ? selectionWithout(scale, 0) + DefaultRange : DefaultRange;
        ok = w.run(QStringLiteral("UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?"), {text, kontoId});
    }

    // Until a price is typed the latest price is the start price, and the latest value the start
    // value, so that a new holding neither loses nor gains in the totals; so too for the only
    // holding without a typed price.
    if (ok && (isNew || (out.onlyHolding && !PriceRules::latestPrice(latest)))) {
        out.latestSet = out.onlyHolding;
        QSqlError refused;
        ok = doc.writeLatestFigures(kontoId, fondNr.toString(), sharesText, todayX, price.toFloat(),
                                    out.priceText, 0, &refused) ||
             w.failWith(refused);
    }

    // The first price point of a holding that has none: its booking day, no change.
    if (ok && booked) {
        ok = w.run(QStringLiteral("SELECT count(*) FROM PLOTTDATA WHERE KontoId = ?"), {kontoId}) && q.next();
        if (ok && q.value(0).toInt() == 0) {
            ok = w.run(
                QStringLiteral("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES (?, ?, 0, ?)"),
                {fondNr, Conv::dayNumber(*booked), kontoId});
            out.pointAdded = ok;
        }
    }

    // While the row is its own start data, its stored value is the start value.
    if (ok && startData == QLatin1String("x")) {
        if (isNew)
            ok = w.run(
                QStringLiteral("UPDATE FONDDATA SET \"VärdeKr\" = ?, SenasteDatum = ? WHERE KontoId = ?"),
                {value, todayX, kontoId});
        else
            ok = w.run(QStringLiteral("UPDATE FONDDATA SET \"VärdeKr\" = ? WHERE KontoId = ?"),
                       {value, kontoId});
    }

    if (ok) {
        doc.announceHoldingsChanged();
        if (out.pointAdded) doc.announcePointsChanged(kontoId);
    }
    if (!finish(change, w, ok, error)) {
        if (saved) {
            *saved = Saved();
            saved->lastKontoId = out.lastKontoId;
        }
        return false;
    }
    if (saved) *saved = out;
    return true;
}

bool deleteHolding(FundDocument& doc, int kontoId, QSqlError* error) {
    FundDocument::Change change(doc);
    Writer w(doc);
    QSqlQuery& q = w.query();
    const QString first =
        QStringLiteral("SELECT KontoId, PlottSkala FROM FR_FONDDATA ORDER BY KontoId LIMIT 1");

    // A deleted first row hands its curve selection, without itself, to the next one.
    QString handedOver;
    bool ok = w.run(first);
    if (ok && q.next() && q.value(0).toInt() == kontoId)
        handedOver = selectionWithout(q.value(1).toString(), kontoId);
    ok = ok && w.run(QStringLiteral("DELETE FROM FR_FONDDATA WHERE KontoId = ?"), {kontoId}) &&
         w.run(QStringLiteral("DELETE FROM PLOTTDATA WHERE KontoId = ?"), {kontoId}) && w.run(first);
    if (ok && q.next()) {
        const QVariant firstId = q.value(0);
        const QString old = q.value(1).toString();
        // The first row carries the selection; the deleted holding is no longer in it.
        QString text = handedOver + old;
        if (handedOver.isEmpty() && old.contains(u'/'))
            text = selectionWithout(old, kontoId) + old.mid(old.indexOf(u'/') + 1);
        if (text != old)
            ok = w.run(QStringLiteral("UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?"),
                       {text, firstId});
    }
    if (ok) {
        doc.announceHoldingsChanged();
        doc.announcePointsChanged(kontoId);
    }
    return finish(change, w, ok, error);
}

} // namespace RowBookkeeping
