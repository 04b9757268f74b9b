/*
 * Prints the report page or previews it; both ways end in paintReport, which draws content
 * gathered at that moment from the window state, the document and the clock. Each command opens
 * the totals panel, prepares a printer, draws, and then closes the panel and moves the focus to
 * the diagram. The preview draws through a callback, so the content is gathered anew each time
 * that is called. Gathering moves the position of the document's holdings recordset and puts it
 * back.
 */
#include "report/ui/printing.h"

#include "diagram/scalerules.h"
#include "diagram/timeaxis.h"
#include "diagram/ui/diagramview.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "model/errornumbers.h"
#include "model/fundfile.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "report/accounttotals.h"
#include "report/reportpage.h"
#include "report/ui/totals.h"
#include "tools/formatlongdate.h"
#include "tools/writelog.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>

namespace {

// The fund file's name without its ending ".mdb".
QString reportName(const QString& startPath) {
    // Cuts four characters without looking at them, so it relies on an ending of that length:
    // "Fonder.mdb" gives "Fonder". A name shorter than four characters comes back whole, because
    // left takes a negative length as the full text.
    const QString name = QFileInfo(startPath).fileName();
    return name.left(name.size() - 4);
}

} // namespace

Printing::Printing(const WindowParts& p, Totals& totals) : WindowPart(p), totals(totals) {
    mnuPrint = Controls::action(c.window, "mnuPrint", "Skriv Ut", QKeySequence("Ctrl+P"));
    mnuPreview = Controls::action(c.window, "mnuPreview", "Förhandsgranska...");
    // The connections are tied to c.window and not to this object, which must therefore live as
    // long as the actions can fire.
    QObject::connect(mnuPrint, &QAction::triggered, c.window, [this] { mnuPrint_Click(); });
    QObject::connect(mnuPreview, &QAction::triggered, c.window, [this] { mnuPreview_Click(); });
    // The preview shows what printing would print: it is there whenever printing is.
    QObject::connect(mnuPrint, &QAction::enabledChanged, mnuPreview, &QAction::setEnabled);
}

void Printing::mnuPrint_Click() {
    totals.mnuTotal_Click();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    // A cancelled dialog prints nothing and shows nothing.
    if (Dialogs::instance().printSetup(&printer)) printOn(printer);
    // Runs after a cancelled dialog too, since the totals panel was opened before it.
    finish();
}

void Printing::mnuPreview_Click() {
    totals.mnuTotal_Click();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    // The printer is a local variable, so the preview must be done with it when this call returns.
    Dialogs::instance().printPreview(&printer, [this](QPrinter* p) { printOn(*p); });
    finish();
}

void Printing::preparePrinter(QPrinter& printer) const {
    printer.setDocName(reportName(st.StartPath));
    printer.setCreator(QStringLiteral("Kurvix"));
    // The page is laid out for A4 upright, 18.5 cm of it wide, from the printable area's corner.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Set after size and orientation, because margins are checked against the page then in force.
    // A4 is 210 mm wide; less 6 mm on each side, 198 mm remain for the 185 mm of the layout.
    printer.setPageMargins(QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
}

void Printing::printOn(QPrinter& printer) {
    paintReport(printer, [&printer] { return printer.newPage(); });
}

void Printing::paintReport(QPaintDevice& device, const std::function<bool()>& newPage) {
    QPainter painter;
    if (!painter.begin(&device)) {
        reportError(ErrorNumber::PrinterError);
        return;
    }
    ReportPage page(painter, newPage);
    // content() moves and restores the same recordset that layOut is given; as an argument it is
    // finished before layOut starts.
    const int error = ReportLayout::layOut(page, content(), doc.basData().recordset(), doc);
    if (error != 0) reportError(error);
    painter.end();
}

ReportContent Printing::content() const {
    ReportContent page;
    page.fileName = reportName(st.StartPath);
    page.dateCaption = FormatLongDate(Clock::today());

    // The latest update: the largest day of a latest price among the holdings.
    Recordset& holdings = doc.basData().recordset();
    // The position is shared with the other users of the recordset, so it is kept here and set
    // again after the loop.
    const int chosen = holdings.absolutePosition();
    // A null day counts as 0 through toLongLong and cannot win over a positive one: 38770, null
    // and 38772 give 38772. Without holdings this stays 0.
    qint64 latest = 0;
    for (int row = 0; row < holdings.recordCount(); ++row) {
        holdings.setAbsolutePosition(row);
        latest = qMax(latest, holdings.value(Col::SenasteDatum).toLongLong());
    }
    holdings.setAbsolutePosition(chosen);
    page.latestUpdate = FormatLongDate(Conv::dateOfDayNumber(latest));

    if (const auto* logo = c.window->findChild<QLabel*>(QStringLiteral("picPrinter")))
        page.logo = logo->pixmap().toImage();
    page.gridPicture = st.AppFolder + QStringLiteral("Grid.dib");
    // The scale and the time window the diagram shows, from the rules that label them.
    for (int level : ScaleRules::verticalLabels(st.ScaleBottom, st.ScaleTop))
        page.vertical << Conv::wholeText(level);
    const TimeAxis axis = TimeAxis::of(Conv::dateOfDayNumber(st.LeftEdgeX), st.MonthNames);
    page.months = axis.months;
    page.leftYear = axis.leftYear;
    page.rightYear = axis.rightYear;
    // Holds the address of the document's points and no copy, so the content must be used before
    // they change.
    page.curves = {st.LeftEdgeX, st.ScaleTop, st.ScaleBottom, st.ViewMode, doc.curveIds(), &doc.points()};
    page.curves.own = m_source ? m_source() : nullptr;
    page.holders = AccountTotals::holders(doc);
    page.appFolder = st.AppFolder;
    page.todayX = Conv::dayNumber(Clock::today());
    return page;
}

void Printing::setEnabled(bool enabled) {
    // The preview needs no call of its own, as it follows mnuPrint through enabledChanged.
    mnuPrint->setEnabled(enabled);
}

void Printing::reportError(int error) {
    // The box shows the same text for every error; the number goes to the log only.
    MsgBox(QStringLiteral("Fel i PrintRutinen"), Dialogs::OkOnly, QStringLiteral("Kurvix"));
    WriteLog(st.AppFolder, QStringLiteral("Fel i Printrutinen mnuPrint ") + Conv::signBlank(error));
}

void Printing::finish() {
    // Opening the panel gave its list the focus, so the diagram has to be given it once the panel
    // is hidden.
    totals.lblTotal_Click();
    c.picDiagram->setFocus();
}
