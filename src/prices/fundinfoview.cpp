#include "fundinfoview.h"

#include "document/funddocument.h"
#include "listcolours.h"
#include "model/fundlistline.h"
#include "model/holdingtext.h"
#include "platform/conversions.h"
#include "platform/ui/fittext.h"
#include "platform/ui/fundinfo.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/statusbar.h"
#include "tools/formatlongdate.h"

#include <QGroupBox>
#include <QLabel>

FundInfoView::FundInfoView(const WindowParts& p) : WindowPart(p) {
    QObject::connect(&doc, &FundDocument::chosenChanged, c.window, [this](int id) {
        if (id != 0) show();
    });
}

void FundInfoView::show() {
    const Chosen& h = doc.chosen();
    c.staBar->setText(StatusBar::FundName, h.fond);
    FitText::setTitle(c.fraStartData, QStringLiteral("StartData ") + FundListLine::text(int(h.id), h.fond) +
                                          QStringLiteral("  ") + h.namn);
    // The swatch's colour and its number are painted in the swatch's one paint: the number's own
    // (for its text and for the colours it takes from the swatch) would paint the swatch under
    // it a second time.
    // A swatch that already shows the holding's colour and number is left as it is painted.
    const QColor colour = HoldingText::colourOf(h.colour);
    const QString number = QString::number(h.id);
    if (!c.shaPlottColor->autoFillBackground() ||
        c.shaPlottColor->palette().color(QPalette::Window) != colour || c.lblColorNr->text() != number) {
        c.lblColorNr->setAttribute(Qt::WA_UpdatesDisabled);
        ListColours::setSwatch(c.shaPlottColor, colour);
        c.lblColorNr->setText(number);
        c.lblColorNr->setAttribute(Qt::WA_UpdatesDisabled, false);
        c.shaPlottColor->update(c.lblColorNr->geometry());
    }
    c.lblColorNr->show();

    // The start price, which the status bar also keeps alone in its tag.
    c.staBar->setTag(StatusBar::StartPrice, h.startPriceText);
    c.staBar->setText(StatusBar::StartPrice, QStringLiteral("Startkurs : ") + h.startPriceShown);
    // The start row, and the row of the latest annual statement.
    QVector<QLabel*>& item = c.lblFraData;
    const Chosen::Figures* rows[] = {&h.start, &h.statement};
    const int first[] = {FundInfo::FondNr, FundInfo::NyttVesk};
    for (int r = 0; r < 2; ++r) {
        const Chosen::Figures& f = *rows[r];
        if (r == 0) item[first[r]]->setText(f.fondNr);
        const QString texts[] = {f.date, f.shares, f.value, f.share};
        for (int k = 0; k < 4; ++k)
            item[first[r] + 1 + k]->setText(texts[k]);
    }
    for (QLabel* label : c.lblFraData)
        FitText::label(label);

    c.window->setWindowTitle(QStringLiteral("   Kurvix  ") + h.fond +
                             QStringLiteral(" Senaste uppdatering    ") +
                             FormatLongDate(Conv::dateOfDayNumber(h.latestDay)));

    // A holding without a typed price shows none.
    if (!h.latestPriceText.isEmpty() && h.latestPriceText != QLatin1String("0")) {
        c.staBar->setText(StatusBar::LatestPrice, h.latestPriceText);
        c.staBar->setText(StatusBar::Change, h.changeText);
        c.staBar->setText(StatusBar::Value, h.valueText);
    } else {
        c.staBar->setText(StatusBar::LatestPrice, QStringLiteral("Senaste :"));
        c.staBar->setText(StatusBar::Change, QStringLiteral("%"));
        c.staBar->setText(StatusBar::Value, QStringLiteral("-"));
    }
}
