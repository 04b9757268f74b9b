#include "fundlist.h"

#include "app/frmvesk.h"
#include "app/panels.h"
#include "curveselection.h"
#include "diagram/ui/diagramscale.h"
#include "holdingtext.h"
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

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QColor NormalText(128, 255, 128);

// What went wrong while a holding was being shown; its text goes to the log.
struct Damage {
    QString text;
};

} // namespace

void FundList::cmdFondList_Click() {
    if (w.panListFonder->isVisibleTo(&w)) {
        w.panListFonder->hide();
        w.lblGrafNr->hide();
        w.lblPlottInfo->hide();
        w.imgGrafNr->show();
        w.imgColor->show();
        return;
    }
    w.panListFonder->setCaption(QStringLiteral("Ny DagsKurs för..."));
    w.panListFonder->show();
    w.panListFonder->raise();
    HoldingText::setListTextColour(w.lstFonder, NormalText);
    w.lstFonder->setFocus();
    w.txtValue->clear();
    w.panels->ClearFundInfo();
    w.imgColor->hide();
    w.imgGrafNr->hide();
}

void FundList::lstFonder_Click() {
    const int index = w.lstFonder->currentRow();
    if (index < 0) return;
    const QString line = w.lstFonder->item(index)->text();

    w.panListFonder->tag = QStringLiteral("idxY");
    if (w.imgGrafNr->tag == QLatin1String("1")) {
        const QString token = line.left(3);
        if (!w.lblGrafNr->text().contains(token)) w.lblGrafNr->setText(w.lblGrafNr->text() + token);
        w.lblGrafNr->show();
        w.lblPlottInfo->hide();
    }
    try {
        showHolding(index, line);
    } catch (const Damage& damage) {
        damagedFile(damage.text);
    }
}

void FundList::showHolding(int index, const QString& line) {
    if (!w.dtaBasData.refresh()) throw Damage{QStringLiteral("Ingen databas")};
    Recordset& rs = w.dtaBasData.recordset();
    if (!rs.isOpen()) throw Damage{rs.lastError().text()};
    rs.moveFirst();
    rs.move(index);
    if (rs.eof()) throw Damage{QStringLiteral("Ingen aktuell post")};

    w.staBar->setText(2, rs.value(Col::Fond).toString());
    w.fraStartData->setTitle(QStringLiteral("StartData ") + line + QStringLiteral("  ") +
                             rs.value(Col::Namn).toString());

    rs.moveFirst();
    rs.move(index);
    HoldingText::setSwatch(w.shaPlottColor, HoldingText::colourOf(rs.value(Col::PlottFarg).toInt()));
    w.lblColorNr->setText(rs.value(Col::KontoId).toString());
    w.lblColorNr->show();

    // The first row carries the curve selection in front of its scale.
    const auto range = PlottSkala::range(rs.value(Col::PlottSkala).toString(), index == 0);
    if (!range || range->top <= 0) throw Damage{QStringLiteral("Felaktig PlottSkala")};
    w.st.FundScaleTop = range->top;
    w.st.FundScaleBottom = range->bottom;

    showStartData();

    const QString fund = rs.value(Col::Fond).toString();
    const QDate latest = Conv::dateOfDayNumber(rs.value(Col::SenasteDatum).toLongLong());
    w.setWindowTitle(QStringLiteral("   Kurvix  ") + fund + QStringLiteral(" Senaste uppdatering    ") +
                     FormatLongDate(latest));

    const QVariant latestPrice = rs.value(Col::SenasteKurs);
    if (!latestPrice.isNull() && !latestPrice.toString().isEmpty() && latestPrice.toString() != "0") {
        w.staBar->setText(4, latestPrice.toString());
        w.staBar->setText(5, rs.value(Col::Procent).toString());
        w.staBar->setText(6, rs.value(Col::KursVarde).toString());
    } else {
        w.staBar->setText(4, QStringLiteral("Senaste :"));
        w.staBar->setText(5, QStringLiteral("%"));
        w.staBar->setText(6, QStringLiteral("-"));
    }

    // Only this holding's curve is drawn.
    bool idRead = false;
    const int id = line.left(2).trimmed().toInt(&idRead);
    if (!idRead) throw Damage{QStringLiteral("Typmatchningsfel")};
    w.st.CurveIds = {0, id};
    w.diagramScale->SetPlotScale(w.st.FundScaleBottom, w.st.FundScaleTop);
    w.st.ScaleTop = w.st.FundScaleTop;
    w.st.ScaleBottom = w.st.FundScaleBottom;
}

void FundList::showStartData() {
    Recordset& rs = w.dtaBasData.recordset();
    QVector<QLabel*>& item = w.lblFraData;
    const QString startData = rs.value(Col::StartData).toString();
    const QString shares = Conv::formatFixed(rs.value(Col::Fondandelar).toDouble(), 4);
    const QString value = Conv::formatFixed(rs.value(Col::VardeKr).toDouble(), 0);

    if (startData == QLatin1String("x")) {
        const QString startPrice = HoldingText::numberText(rs.value(Col::KursKr));
        w.staBar->setTag(3, startPrice);
        w.staBar->setText(3, QStringLiteral("Startkurs : ") + startPrice);
        item[0]->setText(rs.value(Col::FondNr).toString());
        item[1]->setText(HoldingText::dateText(rs.value(Col::BokfortDatum)));
        item[2]->setText(shares);
        // A single share: the value is a price and keeps its decimals.
        const bool oneShare = HoldingText::numberText(rs.value(Col::Fondandelar)) == QLatin1String("1");
        item[3]->setText(oneShare ? Conv::formatFixed(rs.value(Col::VardeKr).toDouble(), 2) : value);
        item[4]->setText(rs.value(Col::AndelPct).toString());
        for (int i = 6; i <= 9; ++i)
            item[i]->clear();
        return;
    }

    const QStringList parts = startData.split(FundFile::StartDataSeparator);
    if (parts.size() != 5) throw Damage{QStringLiteral("Felaktig StartData")};
    float startPrice = 0;
    if (!Conv::toSingle(parts[2], &startPrice)) throw Damage{QStringLiteral("Typmatchningsfel")};
    w.staBar->setTag(3, parts[2]);
    w.staBar->setText(3, QStringLiteral("Startkurs : ") + Conv::shortestSingle(startPrice));
    item[1]->setText(parts[0]);
    item[2]->setText(parts[1]);
    item[3]->setText(parts[3]);
    item[4]->setText(parts[4]);
    item[0]->setText(rs.value(Col::FondNr).toString());
    item[6]->setText(HoldingText::dateText(rs.value(Col::BokfortDatum)));
    item[7]->setText(shares);
    item[8]->setText(value);
    item[9]->setText(rs.value(Col::AndelPct).toString());
}

void FundList::damagedFile(const QString& error) {
    if (w.lstFonder->count() == 0) return;
    {
        const QSignalBlocker blocker(w.lstFonder);
        w.lstFonder->setCurrentRow(0);
    }
    MsgBox(QStringLiteral("Allvarligt DataBasFel i ListFonder index"));
    WriteLog(w.st.AppFolder, error + QStringLiteral(" ListFonder_Click") + Conv::isoDate(Clock::today()));
    // A damaged fund file ends the program.
    w.close();
    QCoreApplication::exit(1);
}

void FundList::lstFonder_KeyDown(int& keyCode) {
    // The arrows move the diagram's time window, never the selection.
    if (keyCode == 37 || keyCode == 39) keyCode = 0;
}

void FundList::lstFonder_KeyPress(int& keyAscii) {
    if (keyAscii != 13) return;
    if (w.imgColor->tag == QLatin1String("2")) w.curveSelection->colourStep();
    if (w.imgGrafNr->tag == QLatin1String("1")) {
        w.curveSelection->imgGrafNr_Click();
    } else {
        lstFonder_Click();
        w.txtValue->setFocus();
    }
    w.imgColor->tag = QStringLiteral("0");
    w.lblPlottInfo->hide();
    w.panListFonder->setCaption(QString());
    w.cmdFondList->setEnabled(true);
}
