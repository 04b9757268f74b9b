#include "gridbookkeeping.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "holdings.h"
#include "holdings/deletionlog.h"
#include "holdings/holdingrules.h"
#include "holdings/holdingsmodel.h"
#include "holdingsgrid.h"
#include "model/fundfile.h"
#include "model/fundlistline.h"
#include "model/holdingtext.h"
#include "model/plottskala.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tools/writelog.h"

#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString DefaultRange = QStringLiteral("15/-10");

bool execute(QSqlQuery& q, const QString& sql, const QVariantList& params) {
    if (!q.prepare(sql)) return false;
    for (const QVariant& p : params)
        q.addBindValue(p);
    return q.exec();
}

// The curve selection without one holding, as the text in front of a first row's range.
QString selectionWithout(const QString& firstRowText, int kontoId) {
    const int slash = firstRowText.indexOf(u'/');
    const QString selection = slash < 0 ? firstRowText : firstRowText.left(slash);
    QString kept;
    for (int id : PlottSkala::selectionIds(selection + u'.'))
        if (id != kontoId) kept += PlottSkala::token(id);
    return kept + u'/';
}

} // namespace

GridBookkeeping::GridBookkeeping(const WindowParts& p, HoldingsGrid& grid,
                                 std::function<void(bool)> newSharesEnabled)
    : doc(p.doc), st(p.st), c(p.c), routines(p.routines), grid(grid),
      newSharesEnabled(std::move(newSharesEnabled)) {}

void GridBookkeeping::DBGrid_AfterUpdate(const QVariant& kontoId, bool isNew) {
    const QVariant chosen = doc.basData()->value(Col::KontoId);
    c.lstFonder->clear();
    newSharesEnabled(true);
    QSqlQuery q(doc.db().db());
    const int id = kontoId.toInt();

    // The rows in list order; the stored row's own values.
    QVector<int> ids;
    int savedPos = -1;
    if (execute(q, QStringLiteral("SELECT KontoId FROM FR_FONDDATA ORDER BY KontoId"), {}))
        while (q.next()) {
            if (q.value(0).toInt() == id) savedPos = int(ids.size());
            ids.append(q.value(0).toInt());
        }
    if (savedPos < 0 ||
        !execute(q,
                 QStringLiteral("SELECT PlottSkala, KursKr, SenasteKurs, FondNr, "
                                "\"BokförtDatum\", StartData, \"VärdeKr\" "
                                "FROM FR_FONDDATA WHERE KontoId = ?"),
                 {id}) ||
        !q.next()) {
        rebuildFundList();
        return;
    }
    const QString scale = q.value(0).toString();
    const QVariant price = q.value(1);
    const QString latest = q.value(2).toString();
    const QVariant fondNr = q.value(3);
    const std::optional<QDate> booked = HoldingRules::bookingDate(q.value(4));
    const QString startData = q.value(5).toString();
    const QVariant value = q.value(6);
    const QString priceText = HoldingText::numberText(price);

    if (ids.size() == 1) {
        // The only holding is also the curve selection; it keeps a range it has.
        const auto range = PlottSkala::range(scale, true);
        const QString text = PlottSkala::token(id) + u'/' +
                             (range ? PlottSkala::rangeText(range->top, range->bottom) : DefaultRange);
        execute(q, QStringLiteral("UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?"), {text, id});
        // Until a price is typed the latest price is the start price.
        if (isNew || latest.isEmpty() || latest == QLatin1String("0")) {
            execute(q,
                    QStringLiteral("UPDATE FONDDATA SET SenasteDatum = ?, SenasteKurs = ? WHERE KontoId = ?"),
                    {st.TodayX, QStringLiteral("Senaste : ") + priceText, id});
            c.staBar->setText(StatusBar::LatestPrice, QStringLiteral("Senaste : ") + priceText);
            c.staBar->setText(StatusBar::StartPrice, QStringLiteral("Startkurs : ") + priceText);
        }
    } else if (!PlottSkala::range(scale, savedPos == 0)) {
        // A row without a range gets the default; a fitted range stays.
        const QString text = savedPos == 0 ? selectionWithout(scale, 0) + DefaultRange : DefaultRange;
        execute(q, QStringLiteral("UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?"), {text, id});
    }

    rebuildFundList();
    st.LastKontoId = ids.isEmpty() ? 0 : ids.last();

    // The first price point of a holding that has none: its booking day, no change.
    if (booked && execute(q, QStringLiteral("SELECT FondNr FROM PLOTTDATA WHERE KontoId = ?"), {id}) &&
        !q.next()) {
        if (execute(
                q,
                QStringLiteral("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES (?, ?, 0, ?)"),
                {fondNr, Conv::dayNumber(*booked), id}))
            doc.plott().refresh();
    }

    // While the row is its own start data, its stored value is the start value.
    if (startData == QLatin1String("x")) {
        if (isNew)
            execute(q,
                    QStringLiteral("UPDATE FONDDATA SET \"VärdeKr\" = ?, SenasteDatum = ? WHERE KontoId = ?"),
                    {value, st.TodayX, id});
        else
            execute(q, QStringLiteral("UPDATE FONDDATA SET \"VärdeKr\" = ? WHERE KontoId = ?"), {value, id});
    }
    refreshHoldings(chosen);
}

bool GridBookkeeping::DBGrid_BeforeDelete(int row) {
    HoldingsModel* model = grid.model();
    st.deletedKontoId = model->rawValue(row, Col::KontoId).toInt();
    const int answer = MsgBox(QStringLiteral("Du håller på att ta bort en post !\r\n\r\nÄr detta riktigt ?"),
                              Dialogs::YesNoQuestionNoDefault);
    if (answer == Dialogs::No) return true;
    if (model->blankRow() == 1) {
        MsgBox(QStringLiteral("Du får inte radera sista posten\r\n\r\nLösning: Öppna någon annan Fil\r\n"
                              "Eventuellt     Radera denna\r\n\r\n") +
               st.StartPath);
        return true;
    }
    // The first row hands its curve selection, without the deleted holding, to the next.
    st.selectionHandedOver =
        row == 0 ? selectionWithout(model->rawValue(row, Col::PlottSkala).toString(), st.deletedKontoId)
                 : QString();
    DeletionLog::Holding h;
    h.namn = model->rawValue(row, Col::Namn);
    h.fond = model->rawValue(row, Col::Fond);
    h.fondNr = model->rawValue(row, Col::FondNr);
    h.bokfortDatum = model->rawValue(row, Col::BokfortDatum);
    h.fondandelar = model->rawValue(row, Col::Fondandelar);
    h.kursKr = model->rawValue(row, Col::KursKr);
    h.vardeKr = model->rawValue(row, Col::VardeKr);
    m_logText = DeletionLog::text(Clock::today(), h);
    return false;
}

void GridBookkeeping::deleteRow(int row) {
    if (DBGrid_BeforeDelete(row)) return;
    const QVariant chosen = doc.basData()->value(Col::KontoId);
    QSqlDatabase db = doc.db().db();
    // The holding, its price points and the handed-over selection go together or not at all.
    bool ok = db.transaction();
    QSqlQuery q(db);
    ok = ok && execute(q, QStringLiteral("DELETE FROM FR_FONDDATA WHERE KontoId = ?"), {st.deletedKontoId});
    const QSqlError deleteError = q.lastError();
    ok = ok && DBGrid_AfterDelete();
    if (ok) ok = db.commit();
    if (!ok) {
        db.rollback();
        newSharesEnabled(false);
        MsgBox(DataControl::errorText(deleteError.isValid() ? deleteError : db.lastError(),
                                      doc.basData().name()));
    } else {
        WriteLog(st.AppFolder, m_logText);
        QVector<int> ids = doc.curveIds();
        ids.removeAll(st.deletedKontoId);
        doc.setCurveIds(ids);
    }
    st.selectionHandedOver.clear();
    doc.plott().refresh();
    rebuildFundList();
    refreshHoldings(chosen);
}

bool GridBookkeeping::DBGrid_AfterDelete() {
    QSqlQuery q(doc.db().db());
    if (!execute(q, QStringLiteral("DELETE FROM PLOTTDATA WHERE KontoId = ?"), {st.deletedKontoId}))
        return false;
    if (!execute(q, QStringLiteral("SELECT KontoId, PlottSkala FROM FR_FONDDATA ORDER BY KontoId LIMIT 1"),
                 {}))
        return false;
    if (!q.next()) return true;
    const QVariant first = q.value(0);
    const QString old = q.value(1).toString();
    // The first row carries the selection; the deleted holding is no longer in it.
    QString text = st.selectionHandedOver + old;
    if (st.selectionHandedOver.isEmpty() && old.contains(u'/'))
        text = selectionWithout(old, st.deletedKontoId) + old.mid(old.indexOf(u'/') + 1);
    if (text == old) return true;
    return execute(q, QStringLiteral("UPDATE FONDDATA SET PlottSkala = ? WHERE KontoId = ?"), {text, first});
}

void GridBookkeeping::rebuildFundList() {
    c.lstFonder->clear();
    QSqlQuery q(doc.db().db());
    if (!execute(q, QStringLiteral("SELECT KontoId, Fond FROM FR_FONDDATA ORDER BY KontoId"), {})) return;
    while (q.next())
        c.lstFonder->addItem(FundListLine::text(q.value(0).toInt(), q.value(1).toString()));
    if (c.lstFonder->count() == 0) newSharesEnabled(false);
}

void GridBookkeeping::refreshHoldings(const QVariant& chosen) {
    doc.basData().refresh();
    Recordset& rs = doc.basData().recordset();
    if (chosen.isNull()) return;
    // The price typed next goes to the holding the fund information shows, or to none.
    if (!rs.findFirst(QStringLiteral("KontoId"), chosen)) {
        rs.moveFirst();
        routines.ClearFundInfo();
    }
}
