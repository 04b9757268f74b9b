#include "priceentry.h"

#include "app/frmvesk.h"
#include "diagram/scalerules.h"
#include "diagram/ui/diagramscale.h"
#include "model/fundfile.h"
#include "model/plottskala.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"
#include "tools/formatlongdate.h"
#include "tools/writelog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>

#include <cmath>
#include <optional>

namespace {

void setBase(QLineEdit* box, const QColor& colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    box->setPalette(pal);
}

// The change since the start in whole per cent, in single precision as the price is typed;
// nothing when it is beyond single precision.
std::optional<qint64> changeSince(float startPrice, float newPrice) {
    const float rise = (newPrice - startPrice) * 100.0f;
    const float pct = rise / startPrice;
    if (!std::isfinite(pct)) return std::nullopt;
    return Conv::roundHalfEven(double(pct));
}

} // namespace

void PriceEntry::txtValue_KeyPress(int& keyAscii) {
    if (w.lblFraData[1]->text().isEmpty()) {
        keyAscii = 0;
        return;
    }
    switch (keyAscii) {
    case 3:
    case 8:
    case 22:
    case 13:
    case 44:
        break;
    case 46:
        keyAscii = 44;
        break;
    default:
        if (keyAscii < '0' || keyAscii > '9') {
            keyAscii = 0;
            return;
        }
    }
    if (keyAscii == 13) {
        keyAscii = 0;
        enterPressed();
    }
}

void PriceEntry::enterPressed() {
    // 1. Nothing typed, nothing to do.
    if (w.txtValue->text().isEmpty()) return;

    // 2. A price that is not a positive number is refused.
    float price = 0;
    if (!Conv::toSingle(w.txtValue->text(), &price) || !(price > 0)) return refuse();

    // 3. The price is booked on the day of entry.
    w.st.TodayX = Conv::dayNumber(Clock::today());

    // 4. Two decimals in the box.
    QString text = w.txtValue->text();
    const int stop = text.indexOf(QLatin1Char('.'));
    if (stop >= 0) text[stop] = QLatin1Char(',');
    double typed = 0;
    if (!Conv::toNumber(text, &typed)) return refuse();
    w.txtValue->setText(Conv::formatFixed(typed, 2));

    // 5. The change since the start price.
    float startPrice = 0;
    float newPrice = 0;
    // The price booked is the one in the box, which may have rounded to zero.
    if (!Conv::toSingle(w.staBar->tag(3), &startPrice) || startPrice == 0 ||
        !Conv::toSingle(w.txtValue->text(), &newPrice) || !(newPrice > 0))
        return refuse();
    const std::optional<qint64> change = changeSince(startPrice, newPrice);
    if (!change) return refuse();
    const qint64 p = *change;

    // 6. Plausibility: a rise above 200 % is asked about, above 1000 % refused.
    if (p > 200) {
        const int answer = MsgBox(QStringLiteral("Kontrollera din inmatning !\r\nmer än 200 % ökning ?"),
                                  Dialogs::OkCancelQuestion);
        if (answer == Dialogs::Cancel) {
            w.txtValue->clear();
            return;
        }
    }
    if (p > 1000) {
        MsgBox(QStringLiteral("Mer än 1000 % ökning\r\nEj tillåtet"), Dialogs::OkExclamation);
        w.txtValue->clear();
        return;
    }

    // 7. Room for the new point on the holding's own scale.
    const bool scaleChanged = widenScale(int(p));

    // 8-9. The row's figures and the day's point reach the disk together.
    QSqlDatabase db = w.fundDb.db();
    const bool together = db.transaction();

    // 8. The latest figures.
    w.staBar->setText(4, QStringLiteral("Senaste : ") + w.txtValue->text());
    UpdateLatestPrice(startPrice, newPrice);

    // 9. Store the point and redraw on the holding's own scale.
    w.GridPlott->setProperty("tag", QStringLiteral("1"));
    SavePlotPoint();
    if (together && !db.commit()) {
        saveFailed(db.lastError());
        db.rollback();
    }
    w.diagramScale->SetPlotScale(w.st.FundScaleBottom, w.st.FundScaleTop);
    w.st.ScaleTop = w.st.FundScaleTop;
    w.st.ScaleBottom = w.st.FundScaleBottom;
    w.txtValue->clear();
    w.GridPlott->setProperty("tag", QString());
    if (auto* model = qobject_cast<QSqlTableModel*>(w.GridPlott->model())) model->select();

    // 10. A widened scale is remembered in the holding's row.
    if (scaleChanged && !storeScale()) return refuse();
}

void PriceEntry::refuse() {
    MsgBox(QStringLiteral("Felaktig inmatning"));
    w.txtValue->clear();
}

bool PriceEntry::widenScale(int p) {
    WindowState& st = w.st;
    bool changed = false;
    // The diagram is redrawn on the holding's own scale, so that is the scale the point must fit.
    int v = p;
    if (p < st.FundScaleBottom) {
        const int r = ScaleRules::RoundDown10(p);
        st.ScaleBottom = st.FundScaleBottom = r;
        st.ScaleTop = st.FundScaleTop = -(3 * r) / 2;
        changed = true;
        v = r;
    }
    if (v > st.FundScaleTop) {
        const int u = ScaleRules::RoundUp15(v);
        st.ScaleTop = st.FundScaleTop = u;
        st.ScaleBottom = st.FundScaleBottom = (-2 * u) / 3;
        changed = true;
    }
    return changed;
}

bool PriceEntry::storeScale() {
    Recordset& rs = w.dtaBasData.recordset();
    if (rs.eof() || rs.bof()) return false;
    const QString range = PlottSkala::rangeText(w.st.ScaleTop, w.st.ScaleBottom);
    // The first row keeps its curve selection in front of the scale.
    const QString text = rs.absolutePosition() == 0
                             ? PlottSkala::selectionPrefix(rs.value(Col::PlottSkala).toString()) + range
                             : range;
    rs.edit();
    rs.setValue(Col::PlottSkala, text);
    return rs.update();
}

void PriceEntry::UpdateLatestPrice(float startPrice, float newPrice) {
    Recordset& rs = w.dtaBasData.recordset();

    if (const std::optional<qint64> change = changeSince(startPrice, newPrice)) w.st.ChangePct = int(*change);
    w.staBar->setText(5, QString::number(w.st.ChangePct) + QStringLiteral(" %"));

    const QString sharesText =
        w.lblFraData[7]->text().isEmpty() ? w.lblFraData[2]->text() : w.lblFraData[7]->text();
    float shares = 0;
    const bool sharesRead = Conv::toSingle(sharesText, &shares);
    const qint64 value = sharesRead ? Conv::roundHalfEven(double(shares * newPrice)) : 0;

    if (rs.value(Col::FondNr).toString() == QLatin1String(FundFile::NoFundNumber))
        w.staBar->setText(6, QStringLiteral("-"));
    else if (sharesRead)
        w.staBar->setText(6, Conv::wholeText(value));

    if (!rs.eof() && !rs.bof()) {
        rs.edit();
        rs.setValue(Col::SenasteDatum, w.st.TodayX);
        rs.setValue(Col::SenasteKurs, w.staBar->text(4));
        rs.setValue(Col::Procent, w.staBar->text(5));
        rs.setValue(Col::KursVarde, w.staBar->text(6));
        if (!rs.update()) rs.cancelUpdate();
    }

    w.setWindowTitle(QStringLiteral("  Kurvix  ") + rs.value(Col::Fond).toString() +
                     QStringLiteral(" Senaste uppdatering    ") +
                     FormatLongDate(Conv::dateOfDayNumber(rs.value(Col::SenasteDatum).toLongLong())));
}

void PriceEntry::SavePlotPoint() {
    Recordset& holding = w.dtaBasData.recordset();
    const QVariant kontoId = holding.value(Col::KontoId);
    QSqlQuery query(w.fundDb.db());

    // The day's old point and the new one change together or not at all; on its own
    // the savepoint is a transaction of its own, inside an Enter a part of the Enter's.
    bool ok = query.exec(QStringLiteral("SAVEPOINT plotpoint"));
    if (ok) {
        query.prepare(QStringLiteral("DELETE FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?"));
        query.addBindValue(kontoId);
        query.addBindValue(w.st.TodayX);
        ok = query.exec();
    }
    if (ok) {
        query.prepare(
            QStringLiteral("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES (?, ?, ?, ?)"));
        query.addBindValue(w.lblFraData[0]->text());
        query.addBindValue(w.st.TodayX);
        query.addBindValue(w.st.ChangePct);
        query.addBindValue(kontoId);
        ok = query.exec();
    }
    const QSqlError error = query.lastError();
    if (ok) {
        ok = query.exec(QStringLiteral("RELEASE plotpoint"));
    } else {
        query.exec(QStringLiteral("ROLLBACK TO plotpoint"));
        query.exec(QStringLiteral("RELEASE plotpoint"));
    }
    if (!ok) {
        saveFailed(error.isValid() ? error : query.lastError());
        return;
    }
    w.dtaPlott.refresh();
}

void PriceEntry::saveFailed(const QSqlError& error) {
    MsgBox(QStringLiteral("Fel i SQLPlott"));
    WriteLog(w.st.AppFolder,
             QStringLiteral("Fel i SQLPlott  ") + Conv::signBlank(error.nativeErrorCode().toInt()));
}

void PriceEntry::txtValue_GotFocus() {
    setBase(w.txtValue, QColor(211, 240, 254));
    if (w.imgGrafNr->isHidden()) {
        w.imgGrafNr->show();
        w.imgColor->show();
    }
}

void PriceEntry::txtValue_LostFocus() {
    setBase(w.txtValue, QColor(239, 239, 222));
}
