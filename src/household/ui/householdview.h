#pragma once

#include "diagram/plotcurve.h"
#include "household/householdkeeper.h"
#include "platform/ui/windowparts.h"

#include <QObject>
#include <QVector>

class CurvePlotter;
class DiagramScale;
class Printing;
class QAction;
class QDialog;
class QLabel;
class QTableWidget;

/// The household's development: "Hushållets utveckling" (Ctrl+U) switches the diagram between the
/// holdings' curves and one curve per holder and one for "Alla", "År för år..." lists the year
/// table and "Exportera år för år..." writes it. The curves follow the document's changes, drawn
/// again with the diagram's one redraw per turn of the event loop.
class HouseholdView : public QObject, private WindowPart {
    Q_OBJECT
public:
    HouseholdView(const WindowParts& p, CurvePlotter& plotter, DiagramScale& scale, Printing& printing);
    ~HouseholdView() override;

    bool isShown() const { return m_shown; }
    void mnuHousehold_Click();
    void mnuYears_Click();
    void mnuExportYears_Click();
    /// Prints the year table on a page of its own after the printer dialog.
    void cmdYearsPrint_Click();
    /// A holder's initials, as his curve ends: "Anna Berg" gives "AB".
    static QString initials(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The household's curves, brought up to date; nullptr while the holdings' are shown.
    const QVector<PlotCurve>* shownCurves();
    bool bringUpToDate();
    void show(bool on);
    void fillYears();

    CurvePlotter& plotter;
    DiagramScale& scale;
    HouseholdKeeper m_keeper;
    QVector<PlotCurve> m_curves;
    bool m_shown = false;
    bool m_curvesStale = true;
    bool m_yearsPending = false;
    int m_savedTop = 0, m_savedBottom = 0;
    QAction* mnuHousehold = nullptr;
    QAction* mnuYears = nullptr;
    QAction* mnuExportYears = nullptr;
    QDialog* frmYears = nullptr;
    QTableWidget* tblYears = nullptr;
};
