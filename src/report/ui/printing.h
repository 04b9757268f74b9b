#pragma once

#include "platform/ui/windowparts.h"

#include "report/reportlayout.h"

#include <functional>

class QAction;
class Totals;
class QPaintDevice;
class QPrinter;

/// The printed report: "Skriv Ut" prints it after the printer dialog (which also offers a
/// PDF file), "Förhandsgranska..." shows the same page first.
class Printing : private WindowPart {
public:
    Printing(const WindowParts& p, Totals& totals);
    /// Printing and its preview are offered in diagram mode only.
    void setEnabled(bool enabled);
    void mnuPrint_Click();
    void mnuPreview_Click();

    /// Lays the report page out on any paint device as it is printed; newPage, when given,
    /// starts a further page. An error is reported with "Fel i PrintRutinen" and a log line,
    /// and what was laid out before it stays on the page.
    void paintReport(QPaintDevice& device, const std::function<bool()>& newPage = {});
    /// Curves printed instead of the holdings' while the source gives any, as on the screen.
    void setCurveSource(const PlotCurveSource& source) { m_source = source; }

private:
    PlotCurveSource m_source;
    /// What the page shows besides the holdings, read from the window now.
    ReportContent content() const;
    void preparePrinter(QPrinter& printer) const;
    void printOn(QPrinter& printer);
    void finish();
    void reportError(int error);
    Totals& totals;
    QAction* mnuPrint = nullptr;
    QAction* mnuPreview = nullptr;
};
