#pragma once

#include "report/printcurves.h"

#include <QImage>
#include <QString>
#include <QStringList>

class FundDocument;
class Recordset;
class ReportPage;

/// Everything the printed report shows besides the holdings, as the window shows it now.
struct ReportContent {
    QString fileName;     // the fund file's name without ".mdb"
    QString dateCaption;  // today's long date, as on the title panel
    QString latestUpdate; // the long date of the latest price
    QImage logo;
    QString gridPicture;  // path of the grid picture "Grid.dib"
    QStringList vertical; // the scale labels, bottom (item 1) to top (item 6)
    QStringList months;   // the twelve month labels
    QString leftYear, rightYear;
    CurveSettings curves;
    QStringList holders; // the account holders in list order
    QString appFolder;   // where the log is
    qint64 todayX = 0;   // today's day number, for the yearly returns
};

/// The one report page: header, the diagram on the grid picture with its labels, every
/// holding's start and current figures, and the totals per account holder.
namespace ReportLayout {

/// Lays the page out in order. An error in drawing the curves is reported ("Fel i PrintPlotta",
/// a log line) and the page goes on; any other error ends the layout there and its number is
/// returned (0: the page is complete). The holdings stay on the row they stood on.
int layOut(ReportPage& page, const ReportContent& content, Recordset& holdings, FundDocument& doc);

} // namespace ReportLayout
