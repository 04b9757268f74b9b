#include "priceentry.h"

#include "diagram/scalerules.h"
#include "diagram/ui/diagramscale.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "holdings/sharebooking.h"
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
#include "platform/ui/fundinfo.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/numberfilter.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "prices/fundlist.h"
#include "tools/formatlongdate.h"
#include "tools/writelog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

PriceEntry::PriceEntry(const WindowParts& p, FundList& fundList, DiagramScale& diagramScale)
    : WindowPart(p), fundList(fundList), diagramScale(diagramScale) {
    NumberFilter::install(c.txtValue, NumberKeys::Price,
                          [this](int& keyAscii) { txtValue_KeyPress(keyAscii); });
    // Nor does a pasted price come in without a chosen holding.
    QObject::connect(c.txtValue, &QLineEdit::textEdited, c.window, [this] {
        if (c.lblFraData[FundInfo::StartDatum]->text().isEmpty()) c.txtValue->clear();
    });
    FocusFilter::install(
        c.txtValue, [this] { txtValue_GotFocus(); }, [this] { txtValue_LostFocus(); });
}

void PriceEntry::txtValue_KeyPress(int& keyAscii) {
    // Without a chosen holding there is no start price to type against.
    if (c.lblFraData[FundInfo::StartDatum]->text().isEmpty()) {
        keyAscii = KeyAscii::None;
        return;
    }
    // The number filter has let in only the digits and the comma, a full stop turned into one.
    if (keyAscii == KeyAscii::Enter) {
        keyAscii = KeyAscii::None;
        enterPressed();
    }
}

void PriceEntry::enterPressed() {
    // Nothing typed, nothing to do.
    if (c.txtValue->text().isEmpty()) return;

    // A price that is not a positive number is refused.
    float price = 0;
    if (!Conv::toSingle(c.txtValue->text(), &price) || !(price > 0)) return refuse();

    // The price is booked on the day of entry.
    st.TodayX = Conv::dayNumber(Clock::today());

    // Two decimals in the box.
    QString text = c.txtValue->text();
    const int stop = text.indexOf(QLatin1Char('.'));
    if (stop >= 0) text[stop] = QLatin1Char(',');
    double typed = 0;
    if (!Conv::toNumber(text, &typed)) return refuse();
    c.txtValue->setText(PriceRules::priceText(typed));

    // The change since the start price.
    float startPrice = 0;
    float newPrice = 0;
    // The price booked is the one in the box, which may have rounded to zero.
    if (!Conv::toSingle(c.staBar->tag(StatusBar::StartPrice), &startPrice) || startPrice == 0 ||
        !Conv::toSingle(c.txtValue->text(), &newPrice) || !(newPrice > 0))
        return refuse();
    const std::optional<qint64> change = PriceRules::changeSince(startPrice, newPrice);
    if (!change) return refuse();
    const qint64 p = *change;

    // Plausibility: a rise above 200 % is asked about, above 1000 % refused.
    if (p > PriceRules::AskedRise) {
        const int answer = MsgBox(QStringLiteral("Kontrollera din inmatning !\r\nmer än 200 % ökning ?"),
                                  Dialogs::OkCancelQuestion);
        if (answer == Dialogs::Cancel) {
            c.txtValue->clear();
            return;
        }
    }
    if (p > PriceRules::MaxRise) {
        MsgBox(QStringLiteral("Mer än 1000 % ökning\r\nEj tillåtet"), Dialogs::OkExclamation);
        c.txtValue->clear();
        return;
    }

    // Room for the new point on the holding's own scale.
    const bool scaleChanged = widenScale(int(p));

    // The row's figures and the day's point reach the disk together, or neither does.
    FundDocument::Change write(doc);
    const bool together = write.isTogether();

    // The latest figures.
    c.staBar->setText(StatusBar::LatestPrice, PriceRules::latestText(c.txtValue->text()));
    const bool rowStored = UpdateLatestPrice(startPrice, newPrice);
    if (!rowStored) rowFailed(doc.basData().recordset().lastError());

    // Store the point.
    st.storingPrice = true;
    bool stored = rowStored && SavePlotPoint();
    if (QSqlError error; stored && !write.commit(&error)) {
        saveFailed(error);
        stored = false;
    }
    if (!stored) write.rollback();
    if (together && !stored) {
        // Nothing of the price was kept: the holding is shown again as the fund file has it.
        st.storingPrice = false;
        c.txtValue->clear();
        fundList.lstFonder_Click();
        return;
    }

    // Redraw on the holding's own scale.
    diagramScale.SetPlotScale(st.FundScaleBottom, st.FundScaleTop);
    st.ScaleTop = st.FundScaleTop;
    st.ScaleBottom = st.FundScaleBottom;
    c.txtValue->clear();
    st.storingPrice = false;

    // A widened scale is remembered in the holding's row.
    if (scaleChanged && !storeScale()) return refuse();
}

void PriceEntry::refuse() {
    MsgBox(QStringLiteral("Felaktig inmatning"));
    c.txtValue->clear();
}

bool PriceEntry::widenScale(int p) {
    // The diagram is redrawn on the holding's own scale, so that is the scale the point must fit.
    PlotRange range{st.FundScaleTop, st.FundScaleBottom};
    if (!ScaleRules::widenToFit(range, p)) return false;
    st.ScaleTop = st.FundScaleTop = range.top;
    st.ScaleBottom = st.FundScaleBottom = range.bottom;
    return true;
}

bool PriceEntry::storeScale() {
    Recordset& rs = doc.basData().recordset();
    if (rs.eof() || rs.bof()) return false;
    const QString range = PlottSkala::rangeText(st.ScaleTop, st.ScaleBottom);
    // The first row keeps its curve selection in front of the scale.
    const QString text = rs.absolutePosition() == 0
                             ? PlottSkala::selectionPrefix(rs.value(Col::PlottSkala).toString()) + range
                             : range;
    rs.edit();
    rs.setValue(Col::PlottSkala, text);
    return rs.update();
}

bool PriceEntry::UpdateLatestPrice(float startPrice, float newPrice) {
    Recordset& rs = doc.basData().recordset();

    if (const std::optional<qint64> change = PriceRules::changeSince(startPrice, newPrice))
        st.ChangePct = int(*change);
    c.staBar->setText(StatusBar::Change, PriceRules::changeText(st.ChangePct));

    // The shares of the latest annual statement when one is booked, else the start shares.
    const QString sharesText = ShareBooking::sharesHeld(c.lblFraData[FundInfo::NyaAndelar]->text(),
                                                        c.lblFraData[FundInfo::Andelar]->text());
    if (const auto value = PriceRules::valueText(rs.value(Col::FondNr).toString(), sharesText, newPrice))
        c.staBar->setText(StatusBar::Value, *value);

    bool stored = false;
    if (!rs.eof() && !rs.bof()) {
        rs.edit();
        rs.setValue(Col::SenasteDatum, st.TodayX);
        rs.setValue(Col::SenasteKurs, c.staBar->text(StatusBar::LatestPrice));
        rs.setValue(Col::Procent, c.staBar->text(StatusBar::Change));
        rs.setValue(Col::KursVarde, c.staBar->text(StatusBar::Value));
        stored = rs.update();
        if (!stored) rs.cancelUpdate();
    }

    c.window->setWindowTitle(QStringLiteral("  Kurvix  ") + rs.value(Col::Fond).toString() +
                             QStringLiteral(" Senaste uppdatering    ") +
                             FormatLongDate(Conv::dateOfDayNumber(rs.value(Col::SenasteDatum).toLongLong())));
    return stored;
}

bool PriceEntry::SavePlotPoint() {
    const int kontoId = doc.basData().recordset().value(Col::KontoId).toInt();
    QSqlError error;
    if (doc.storeDayPoint(kontoId, c.lblFraData[FundInfo::FondNr]->text(), st.TodayX, st.ChangePct, &error))
        return true;
    saveFailed(error);
    return false;
}

void PriceEntry::rowFailed(const QSqlError& error) {
    MsgBox(QStringLiteral("Fondens senaste kurs kunde inte sparas i fondfilen"));
    WriteLog(st.AppFolder, QStringLiteral("Fel i SenasteKurs  ") + Conv::signBlank(ErrorNumber::of(error)));
}

void PriceEntry::saveFailed(const QSqlError& error) {
    MsgBox(QStringLiteral("Fel i SQLPlott"));
    WriteLog(st.AppFolder,
             QStringLiteral("Fel i SQLPlott  ") + Conv::signBlank(error.nativeErrorCode().toInt()));
}

void PriceEntry::txtValue_GotFocus() {
    FocusColours::setBase(c.txtValue, FocusColours::With);
    // In holdings mode the diagram's buttons stay away.
    if (c.imgGrafNr->isHidden() && !c.panBasData->isVisible()) {
        c.imgGrafNr->show();
        c.imgColor->show();
    }
}

void PriceEntry::txtValue_LostFocus() {
    FocusColours::setBase(c.txtValue, FocusColours::Without);
}
