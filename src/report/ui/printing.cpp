#include "report/ui/printing.h"

#include "app/frmvesk.h"
#include "diagram/ui/curveplotter.h"
#include "diagram/ui/diagramview.h"
#include "model/errornumbers.h"
#include "model/fundfile.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "report/reportpage.h"
#include "report/ui/totals.h"
#include "tools/formatlongdate.h"
#include "tools/writelog.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>

namespace {

// The fund file's name without its ending ".mdb".
QString reportName(const QString& startPath) {
    const QString name = QFileInfo(startPath).fileName();
    return name.left(name.size() - 4);
}

// The text of one of the diagram's labels, found by its name.
QString labelText(const FrmVesk& w, const QString& name) {
    const auto* label = w.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

} // namespace

Printing::Printing(FrmVesk& w) : w(w) {
    QObject::connect(w.mnuPrint, &QAction::triggered, &w, [this] { mnuPrint_Click(); });
    QObject::connect(w.mnuPreview, &QAction::triggered, &w, [this] { mnuPreview_Click(); });
    // The preview shows what printing would print: it is there whenever printing is.
    QObject::connect(w.mnuPrint, &QAction::enabledChanged, w.mnuPreview, &QAction::setEnabled);
}

void Printing::mnuPrint_Click() {
    w.totals->mnuTotal_Click();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    // A cancelled dialog prints nothing and shows nothing.
    if (Dialogs::instance().printSetup(&printer)) printOn(printer);
    finish();
}

void Printing::mnuPreview_Click() {
    w.totals->mnuTotal_Click();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    Dialogs::instance().printPreview(&printer, [this](QPrinter* p) { printOn(*p); });
    finish();
}

void Printing::preparePrinter(QPrinter& printer) const {
    printer.setDocName(reportName(w.st.StartPath));
    printer.setCreator(QStringLiteral("Kurvix"));
    // The page is laid out for A4 upright, 18.5 cm of it wide, from the printable area's corner.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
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
    const int error = ReportLayout::layOut(page, content(), w.dtaBasData.recordset(), w.fundDb.db());
    if (error != 0) reportError(error);
    painter.end();
}

ReportContent Printing::content() const {
    ReportContent c;
    c.fileName = reportName(w.st.StartPath);
    c.dateCaption = w.lblPanDatum->text();

    // The latest update: the largest day of a latest price among the listed holdings.
    Recordset& holdings = w.dtaBasData.recordset();
    const int chosen = holdings.absolutePosition();
    qint64 latest = 0;
    const int listed = qMin(w.lstFonder->count(), holdings.recordCount());
    for (int row = 0; row < listed; ++row) {
        holdings.setAbsolutePosition(row);
        latest = qMax(latest, holdings.value(Col::SenasteDatum).toLongLong());
    }
    holdings.setAbsolutePosition(chosen);
    c.latestUpdate = FormatLongDate(Conv::dateOfDayNumber(latest));

    if (const auto* logo = w.findChild<QLabel*>(QStringLiteral("picPrinter")))
        c.logo = logo->pixmap().toImage();
    c.gridPicture = w.st.AppFolder + QStringLiteral("Grid.dib");
    for (int k = 1; k <= 6; ++k)
        c.vertical << labelText(w, QStringLiteral("lblVertical_%1").arg(k));
    for (int k = 1; k <= 12; ++k)
        c.months << labelText(w, QStringLiteral("lblMonth_%1").arg(k));
    c.leftYear = labelText(w, QStringLiteral("lbLeftYear"));
    c.rightYear = labelText(w, QStringLiteral("lblRightYear"));
    c.curves = {w.st.LeftEdgeX, w.st.ScaleTop, w.st.ScaleBottom,
                w.st.ViewMode,  w.st.CurveIds, &w.plotter->points()};
    c.holders = w.totals->holders();
    c.appFolder = w.st.AppFolder;
    return c;
}

void Printing::reportError(int error) {
    MsgBox(QStringLiteral("Fel i PrintRutinen"), Dialogs::OkOnly, QStringLiteral("Kurvix"));
    WriteLog(w.st.AppFolder, QStringLiteral("Fel i Printrutinen mnuPrint ") + Conv::signBlank(error));
}

void Printing::finish() {
    w.totals->lblTotal_Click();
    w.picDiagram->setFocus();
}
