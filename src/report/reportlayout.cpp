#include "report/reportlayout.h"

#include "document/funddocument.h"
#include "model/errornumbers.h"
#include "model/fundfile.h"
#include "model/recordset.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "report/accounttotals.h"
#include "report/reportpage.h"
#include "tools/writelog.h"

#include <QFileInfo>

namespace {

constexpr double TotalsPointSize = 11;
// The gain and the yearly return under a holder's totals, smaller, so that the example's
// report stays one page.
constexpr double FigureLinePointSize = 9;

// The bold set here stays on for the text that follows, because setFontSize changes only the size.
// print() returns to the left edge, so each text needs its own moveTo.
void printHeader(ReportPage& page, const ReportContent& c) {
    // The logo is stretched to 3 by 2 cm whatever its own proportions.
    if (!c.logo.isNull()) page.picture(c.logo, 2, 0.5, 3, 2);
    page.setFont(QStringLiteral("Arial"), 16, true);
    page.moveTo(2, 3);
    page.print(c.fileName);
    page.setFontSize(12);
    page.moveTo(12.8, 1.5);
    page.print(c.dateCaption);
    page.setFontSize(10);
    page.moveTo(2, 3.8);
    page.print(QStringLiteral("Senaste UppDatering  ") + c.latestUpdate);
}

void printCurves(ReportPage& page, const ReportContent& c, FundDocument& doc) {
    int error = PrintCurves(page, doc, c.curves);
    if (error == 0) error = PrintCurveIds(page, doc, c.curves);
    // Without a fund file there is nothing to draw, and nothing to say about it.
    if (error == 0 || error == ErrorNumber::NoObject) return;
    MsgBox(QStringLiteral("Fel i PrintPlotta"), Dialogs::OkOnly, QStringLiteral("Kurvix"));
    WriteLog(c.appFolder, QStringLiteral("Fel i Print Plottingrutinen ") + Conv::signBlank(error));
}

void printDiagramLabels(ReportPage& page, const ReportContent& c) {
    page.setFontSize(10);
    // Measured from the top of the page, so the values fall as the labels climb the scale. The
    // third, at 9.0, is the zero label: a 10 point line is roughly 0.4 cm high, which centres it
    // near the 9.2 cm where the curves have 0 %.
    const double verticalY[6] = {11.7, 10.4, 9.0, 7.6, 6.2, 4.8};
    for (int k = 0; k < 6; ++k) {
        page.moveTo(2, verticalY[k]);
        // value(k) gives an empty text past the end of the list, so a short list leaves places
        // blank.
        page.print(c.vertical.value(k) + (k == 2 ? QStringLiteral("  %") : QString()));
    }
    page.moveTo(3.2, 11.4);
    page.print(c.leftYear);
    page.moveTo(16.9, 11.4);
    page.print(c.rightYear);
    const double monthX[12] = {3.2, 4.4, 5.6, 7.0, 8.2, 9.4, 10.7, 12.0, 13.2, 14.5, 15.7, 16.9};
    for (int k = 0; k < 12; ++k) {
        page.moveTo(monthX[k], 12.1);
        page.print(c.months.value(k));
    }
}

// A start price as the printer writes a single-precision number.
QString priceText(const QVariant& value) {
    if (value.isNull()) return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? Conv::shortestSingle(static_cast<float>(number)) : value.toString();
}

void printHolding(ReportPage& page, const Recordset& h) {
    QString startPrice = priceText(h.value(Col::KursKr));
    QString startValue = Conv::wholeText(Conv::roundHalfEven(h.value(Col::VardeKr).toDouble()));
    const QString startData = h.value(Col::StartData).toString();
    // Saved first start data: date, shares, price and value, each followed by the separator.
    if (!startData.isEmpty() && startData != QLatin1String("x")) {
        const QStringList parts = startData.split(FundFile::StartDataSeparator);
        startPrice = parts.value(2);
        startValue = parts.value(3);
    }
    // A holding's two lines stand on one page.
    page.keepTogether(2);
    // A long name is cut to its column, as the register cuts a long fund name.
    page.printCut(11, 40, h.value(Col::Namn).toString());
    page.printAt(40, h.value(Col::KontoId).toString() + u'.');
    page.printCut(45, 71, h.value(Col::Fond).toString());
    page.printAt(71, QStringLiteral("StartKurs : ") + startPrice);
    page.printAt(92, h.value(Col::SenasteKurs).toString());
    page.endLine();
    page.printAt(11, QStringLiteral("Värde vid start : ") + startValue + QStringLiteral(" Kr"));
    page.printAt(45, QStringLiteral("Värde idag : ") + h.value(Col::KursVarde).toString());
    page.printAt(96, h.value(Col::Procent).toString());
    page.endLine();
    page.endLine();
}

// A holder's block on one page: the start value and the latest total value in their columns,
// and under them, smaller, the gain and the yearly return on one line.
void printTotalsBlock(ReportPage& page, const QStringList& parts) {
    page.keepTogether(3);
    page.printCut(10, 39, parts[0]);
    for (int line = 0; line < 2; ++line) {
        page.printAt(39, parts[1 + 2 * line]);
        page.printAt(66, parts[2 + 2 * line]);
        page.endLine();
    }
    const double left = page.columnX(39);
    const double gap = page.columnX(4);
    page.setFontSize(FigureLinePointSize);
    page.printAtX(left, parts[5] + u' ' + parts[6]);
    page.printAtX(page.currentX() + gap, parts[7] + u' ' + parts[8]);
    page.setFontSize(TotalsPointSize);
    page.endLine();
    page.endLine();
}

int printHolderTotals(ReportPage& page, const ReportContent& c, const FundDocument& doc) {
    for (const QString& name : c.holders) {
        AccountTotals::Sums sums;
        QSqlError error;
        if (!AccountTotals::totalsOf(doc, {name}, &sums, &error)) return ErrorNumber::of(error);
        printTotalsBlock(page, AccountTotals::printedParts(name, sums, c.todayX));
    }
    // After the holders, the household as a whole.
    if (c.holders.isEmpty()) return 0;
    AccountTotals::Sums all;
    QSqlError error;
    if (!AccountTotals::totalsOf(doc, c.holders, &all, &error)) return ErrorNumber::of(error);
    printTotalsBlock(page, AccountTotals::printedParts(QStringLiteral("Alla"), all, c.todayX));
    return 0;
}

} // namespace

namespace ReportLayout {

int layOut(ReportPage& page, const ReportContent& content, Recordset& holdings, FundDocument& doc) {
    printHeader(page, content);

    // The double frame around the diagram.
    page.setFontSize(12);
    page.box(1.7, 4.6, 18.2, 12.8);
    page.box(1.8, 4.7, 18.3, 12.9);

    if (!QFileInfo::exists(content.gridPicture)) return ErrorNumber::FileNotFound;
    QImage grid;
    // Qt does not know the ".dib" ending: the picture is a BMP.
    if (!grid.load(content.gridPicture, "BMP")) return ErrorNumber::InvalidPicture;
    page.picture(grid, 3, 5, 15, 7);

    if (!holdings.isEmpty()) printCurves(page, content, doc);
    printDiagramLabels(page, content);

    const int chosen = holdings.absolutePosition();
    page.moveTo(3, 13);
    page.setFontSize(10);
    for (int row = 0; row < holdings.recordCount(); ++row) {
        holdings.setAbsolutePosition(row);
        printHolding(page, holdings);
    }

    page.setFontSize(TotalsPointSize);
    page.printAt(10, QStringLiteral("Total Summa för konto :"));
    page.endLine();
    page.endLine();

    // A first holding without fund number stands for a whole account: no holder totals then.
    bool perHolder = false;
    if (!holdings.isEmpty()) {
        holdings.setAbsolutePosition(0);
        perHolder = holdings.value(Col::FondNr).toString() != QLatin1String(FundFile::NoFundNumber);
    }
    holdings.setAbsolutePosition(chosen);
    return perHolder ? printHolderTotals(page, content, doc) : 0;
}

} // namespace ReportLayout
