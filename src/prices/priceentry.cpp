#include "priceentry.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "holdings/sharebooking.h"
#include "model/errornumbers.h"
#include "model/funddb.h"
#include "model/fundfile.h"
#include "model/pricerules.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/accessibility.h"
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
#include "tools/formatlongdate.h"
#include "tools/writelog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSqlError>

#include <optional>

PriceEntry::PriceEntry(const WindowParts& p) : WindowPart(p) {
    NumberFilter::install(c.txtValue, NumberKeys::Price,
                          [this](int& keyAscii) { txtValue_KeyPress(keyAscii); });
    // Nor does a pasted price come in without a chosen holding.
    QObject::connect(c.txtValue, &QLineEdit::textEdited, c.window, [this] {
        if (!doc.chosen().isChosen()) c.txtValue->clear();
        describeBox();
    });
    // A price typed for one holding is never booked for the next one chosen.
    QObject::connect(&doc, &FundDocument::chosenChanged, c.window, [this] {
        if (!doc.chosen().isChosen()) c.txtValue->clear();
        describeBox();
    });
    FocusFilter::install(
        c.txtValue, [this] { txtValue_GotFocus(); }, [this] { txtValue_LostFocus(); });
}

void PriceEntry::txtValue_KeyPress(int& keyAscii) {
    // Without a chosen holding there is no start price to type against.
    if (!doc.chosen().isChosen()) {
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
    const Chosen holding = doc.chosen();
    // A holding stored without a start price above 0 has no change to count a price from.
    if (!(holding.startPrice() > 0))
        return refuse(
            QStringLiteral("Innehavets startkurs (Kurs Kr) är 0 eller lägre, så ingen förändring kan "
                           "räknas ut. Rätta Kurs Kr under Vesk Data."));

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

    // The price booked is the one in the box, which may have rounded to zero.
    float newPrice = 0;
    if (!Conv::toSingle(c.txtValue->text(), &newPrice) || !(newPrice > 0)) return refuse();

    // The change since the start price, and what the price rules say of it.
    const PriceRules::Judgement verdict = PriceRules::judge(holding.startPrice(), newPrice);
    if (verdict.kind == PriceRules::Judgement::Unreadable) return refuse();
    if (!confirmed(verdict)) {
        c.txtValue->clear();
        return;
    }
    st.ChangePct = int(verdict.change);

    // The row's figures, the day's point and room for it on the holding's own scale reach the disk
    // together, or none of them does.
    QSqlError error;
    const FundDocument::PriceStored stored =
        doc.storePrice(holding.id, st.TodayX, double(newPrice), st.ChangePct, &error);
    if (stored != FundDocument::PriceStored::Stored) {
        if (stored == FundDocument::PriceStored::RowRefused || stored == FundDocument::PriceStored::FileGone)
            rowFailed(error);
        else
            saveFailed(error);
        // Nothing of the price was kept, and the holding shows what the file holds. A price that
        // only met another program's hold on the file stays in the box, for Enter once more.
        if (!FundDb::isBusy(error)) c.txtValue->clear();
        return;
    }
    // The latest figures; the diagram follows the new point by itself.
    UpdateLatestPrice();
    // The box, which keeps the focus, says what was stored, for a screen reader.
    describeBox(QStringLiteral("Sparad: ") + c.txtValue->text() + QStringLiteral(", ") +
                PriceRules::changeText(st.ChangePct));
    c.txtValue->clear();
}

void PriceEntry::describeBox(const QString& stored) {
    Accessibility::setDescription(c.txtValue, stored.isEmpty() ? c.txtValue->toolTip().trimmed() : stored);
}

bool PriceEntry::confirmed(const PriceRules::Judgement& verdict) {
    // Plausibility: a rise above 200 % is asked about, above 1000 % refused.
    if (verdict.asked) {
        const int answer = MsgBox(QStringLiteral("Kontrollera din inmatning !\r\nmer än 200 % ökning ?"),
                                  Dialogs::OkCancelQuestion);
        if (answer == Dialogs::Cancel) return false;
    }
    if (verdict.kind == PriceRules::Judgement::TooHigh) {
        MsgBox(QStringLiteral("Mer än 1000 % ökning\r\nEj tillåtet"), Dialogs::OkExclamation);
        return false;
    }
    return true;
}

void PriceEntry::refuse(const QString& why) {
    MsgBox(QStringLiteral("Felaktig inmatning") +
           (why.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + why));
    c.txtValue->clear();
}

void PriceEntry::UpdateLatestPrice() {
    // The figures the holding's row now holds, as the status bar shows them.
    const Chosen& holding = doc.chosen();
    c.staBar->setText(StatusBar::LatestPrice, holding.latestPriceText);
    c.staBar->setText(StatusBar::Change, holding.changeText);
    c.staBar->setText(StatusBar::Value, holding.valueText);
    c.window->setWindowTitle(QStringLiteral("  Kurvix  ") + holding.fond +
                             QStringLiteral(" Senaste uppdatering    ") +
                             FormatLongDate(Conv::dateOfDayNumber(holding.latestDay)));
}

void PriceEntry::rowFailed(const QSqlError& error) {
    MsgBox(QStringLiteral("Fondens senaste kurs kunde inte sparas i fondfilen") + doc.causeParagraph(error));
    WriteLog(st.AppFolder, QStringLiteral("Fel i SenasteKurs  ") + Conv::signBlank(ErrorNumber::of(error)));
}

void PriceEntry::saveFailed(const QSqlError& error) {
    MsgBox(QStringLiteral("Fel i SQLPlott") + doc.causeParagraph(error));
    WriteLog(st.AppFolder,
             QStringLiteral("Fel i SQLPlott  ") + Conv::signBlank(error.nativeErrorCode().toInt()));
}

void PriceEntry::txtValue_GotFocus() {
    FocusColours::setBase(c.txtValue, FocusColours::With);
    // In holdings mode the diagram's buttons stay away.
    if (c.imgGrafNr->isHidden() && !st.holdingsMode) {
        c.imgGrafNr->show();
        c.imgColor->show();
    }
}

void PriceEntry::txtValue_LostFocus() {
    FocusColours::setBase(c.txtValue, FocusColours::Without);
}
