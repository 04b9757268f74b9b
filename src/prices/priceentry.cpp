#include "priceentry.h"

#include "app/frmvesk.h"
#include "app/fundinfo.h"
#include "diagram/scalerules.h"
#include "diagram/ui/diagramscale.h"
#include "model/daypoints.h"
#include "model/errornumbers.h"
#include "model/fundfile.h"
#include "model/plottskala.h"
#include "model/pricerules.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/focuscolours.h"
#include "platform/ui/focusfilter.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"
#include "prices/fundlist.h"
#include "tools/formatlongdate.h"
#include "tools/ui/tools.h"
#include "tools/writelog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

PriceEntry::PriceEntry(FrmVesk& w) : w(w) {
    KeyPressFilter::install(w.txtValue, [this](int& keyAscii) { txtValue_KeyPress(keyAscii); });
    FocusFilter::install(
        w.txtValue, [this] { txtValue_GotFocus(); }, [this] { txtValue_LostFocus(); });
}

void PriceEntry::txtValue_KeyPress(int& keyAscii) {
    // Without a chosen holding there is no start price to type against.
    if (w.lblFraData[FundInfo::StartDatum]->text().isEmpty()) {
        keyAscii = KeyAscii::None;
        return;
    }
    switch (keyAscii) {
    case KeyAscii::CtrlC:
    case KeyAscii::Backspace:
    case KeyAscii::CtrlV:
    case KeyAscii::Enter:
    case KeyAscii::Comma:
        break;
    case KeyAscii::FullStop:
        keyAscii = KeyAscii::Comma;
        break;
    default:
        if (keyAscii < '0' || keyAscii > '9') {
            keyAscii = KeyAscii::None;
            return;
        }
    }
    if (keyAscii == KeyAscii::Enter) {
        keyAscii = KeyAscii::None;
        enterPressed();
    }
}

void PriceEntry::enterPressed() {
    // Nothing typed, nothing to do.
    if (w.txtValue->text().isEmpty()) return;

    // A price that is not a positive number is refused.
    float price = 0;
    if (!Conv::toSingle(w.txtValue->text(), &price) || !(price > 0)) return refuse();

    // The price is booked on the day of entry.
    w.st.TodayX = Conv::dayNumber(Clock::today());

    // Two decimals in the box.
    QString text = w.txtValue->text();
    const int stop = text.indexOf(QLatin1Char('.'));
    if (stop >= 0) text[stop] = QLatin1Char(',');
    double typed = 0;
    if (!Conv::toNumber(text, &typed)) return refuse();
    w.txtValue->setText(PriceRules::priceText(typed));

    // The change since the start price.
    float startPrice = 0;
    float newPrice = 0;
    // The price booked is the one in the box, which may have rounded to zero.
    if (!Conv::toSingle(w.staBar->tag(StatusBar::StartPrice), &startPrice) || startPrice == 0 ||
        !Conv::toSingle(w.txtValue->text(), &newPrice) || !(newPrice > 0))
        return refuse();
    const std::optional<qint64> change = PriceRules::changeSince(startPrice, newPrice);
    if (!change) return refuse();
    const qint64 p = *change;

    // Plausibility: a rise above 200 % is asked about, above 1000 % refused.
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

    // Room for the new point on the holding's own scale.
    const bool scaleChanged = widenScale(int(p));

    // The row's figures and the day's point reach the disk together, or neither does.
    QSqlDatabase db = w.fundDb.db();
    const bool together = db.transaction();

    // The latest figures.
    w.staBar->setText(StatusBar::LatestPrice, PriceRules::latestText(w.txtValue->text()));
    const bool rowStored = UpdateLatestPrice(startPrice, newPrice);
    if (!rowStored) rowFailed(w.dtaBasData.recordset().lastError());

    // Store the point.
    w.st.storingPrice = true;
    bool stored = rowStored && SavePlotPoint();
    if (together) {
        if (stored && !db.commit()) {
            saveFailed(db.lastError());
            stored = false;
        }
        if (!stored) db.rollback();
    }
    if (together && !stored) {
        // Nothing of the price was kept: the holding is shown again as the fund file has it.
        w.st.storingPrice = false;
        w.txtValue->clear();
        w.fundList->lstFonder_Click();
        return;
    }

    // Redraw on the holding's own scale.
    w.diagramScale->SetPlotScale(w.st.FundScaleBottom, w.st.FundScaleTop);
    w.st.ScaleTop = w.st.FundScaleTop;
    w.st.ScaleBottom = w.st.FundScaleBottom;
    w.txtValue->clear();
    w.st.storingPrice = false;
    w.tools->requeryPricePoints();

    // A widened scale is remembered in the holding's row.
    if (scaleChanged && !storeScale()) return refuse();
}

void PriceEntry::refuse() {
    MsgBox(QStringLiteral("Felaktig inmatning"));
    w.txtValue->clear();
}

bool PriceEntry::widenScale(int p) {
    WindowState& st = w.st;
    // The diagram is redrawn on the holding's own scale, so that is the scale the point must fit.
    PlotRange range{st.FundScaleTop, st.FundScaleBottom};
    if (!ScaleRules::widenToFit(range, p)) return false;
    st.ScaleTop = st.FundScaleTop = range.top;
    st.ScaleBottom = st.FundScaleBottom = range.bottom;
    return true;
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

bool PriceEntry::UpdateLatestPrice(float startPrice, float newPrice) {
    Recordset& rs = w.dtaBasData.recordset();

    if (const std::optional<qint64> change = PriceRules::changeSince(startPrice, newPrice))
        w.st.ChangePct = int(*change);
    w.staBar->setText(StatusBar::Change, PriceRules::changeText(w.st.ChangePct));

    // The shares of the latest annual statement when one is booked, else the start shares.
    const QString sharesText = w.lblFraData[FundInfo::NyaAndelar]->text().isEmpty()
                                   ? w.lblFraData[FundInfo::Andelar]->text()
                                   : w.lblFraData[FundInfo::NyaAndelar]->text();
    if (const auto value = PriceRules::valueText(rs.value(Col::FondNr).toString(), sharesText, newPrice))
        w.staBar->setText(StatusBar::Value, *value);

    bool stored = false;
    if (!rs.eof() && !rs.bof()) {
        rs.edit();
        rs.setValue(Col::SenasteDatum, w.st.TodayX);
        rs.setValue(Col::SenasteKurs, w.staBar->text(StatusBar::LatestPrice));
        rs.setValue(Col::Procent, w.staBar->text(StatusBar::Change));
        rs.setValue(Col::KursVarde, w.staBar->text(StatusBar::Value));
        stored = rs.update();
        if (!stored) rs.cancelUpdate();
    }

    w.setWindowTitle(QStringLiteral("  Kurvix  ") + rs.value(Col::Fond).toString() +
                     QStringLiteral(" Senaste uppdatering    ") +
                     FormatLongDate(Conv::dateOfDayNumber(rs.value(Col::SenasteDatum).toLongLong())));
    return stored;
}

bool PriceEntry::SavePlotPoint() {
    Recordset& holding = w.dtaBasData.recordset();
    const QVariant kontoId = holding.value(Col::KontoId);
    QSqlQuery query(w.fundDb.db());

    // The day's old point and the new one change together or not at all; on its own
    // the savepoint is a transaction of its own, inside an Enter a part of the Enter's.
    bool ok = query.exec(QStringLiteral("SAVEPOINT plotpoint"));
    QSqlError error = query.lastError();
    if (ok) {
        DayPoints points(w.fundDb.db(), w.lblFraData[FundInfo::FondNr]->text(), kontoId);
        ok = points.replace(w.st.TodayX, w.st.ChangePct);
        error = points.lastError();
    }
    if (ok) {
        ok = query.exec(QStringLiteral("RELEASE plotpoint"));
    } else {
        query.exec(QStringLiteral("ROLLBACK TO plotpoint"));
        query.exec(QStringLiteral("RELEASE plotpoint"));
    }
    if (!ok) {
        saveFailed(error.isValid() ? error : query.lastError());
        return false;
    }
    w.dtaPlott.refresh();
    return true;
}

void PriceEntry::rowFailed(const QSqlError& error) {
    MsgBox(QStringLiteral("Fondens senaste kurs kunde inte sparas i fondfilen"));
    WriteLog(w.st.AppFolder, QStringLiteral("Fel i SenasteKurs  ") + Conv::signBlank(ErrorNumber::of(error)));
}

void PriceEntry::saveFailed(const QSqlError& error) {
    MsgBox(QStringLiteral("Fel i SQLPlott"));
    WriteLog(w.st.AppFolder,
             QStringLiteral("Fel i SQLPlott  ") + Conv::signBlank(error.nativeErrorCode().toInt()));
}

void PriceEntry::txtValue_GotFocus() {
    FocusColours::setBase(w.txtValue, FocusColours::With);
    // In holdings mode the diagram's buttons stay away.
    if (w.imgGrafNr->isHidden() && !w.panBasData->isVisible()) {
        w.imgGrafNr->show();
        w.imgColor->show();
    }
}

void PriceEntry::txtValue_LostFocus() {
    FocusColours::setBase(w.txtValue, FocusColours::Without);
}
