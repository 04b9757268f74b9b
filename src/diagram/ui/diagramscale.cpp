#include "diagramscale.h"

#include "app/frmvesk.h"
#include "app/panels.h"
#include "curveplotter.h"
#include "diagram/scalerules.h"
#include "diagram/timeaxis.h"
#include "diagramview.h"
#include "model/fundfile.h"
#include "platform/conversions.h"
#include "platform/ui/panel.h"

#include <QAction>
#include <QLabel>
#include <QSqlQuery>

namespace {
const QString DayByDay = QStringLiteral("Visa Dag för Dag");
}

void DiagramScale::SetPlotScale(int bottom, int top) {
    w.picDiagram->setScale(0, top, 365, bottom);
    // A scale that cannot be stepped through keeps its old labels.
    const QVector<int> labels = ScaleRules::verticalLabels(bottom, top);
    for (int k = 1; k <= labels.size() && k < w.lblVertical.size(); ++k)
        w.lblVertical[k]->setText(Conv::wholeText(labels[k - 1]));
    w.picDiagram->cls();
    w.plotter->PlotCurves();
}

bool DiagramScale::FitPlotRange(int kontoId, int rowIndex) {
    QSqlQuery query(w.fundDb.db());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT YCord FROM  PLOTTDATA WHERE KontoId = ?"))) return false;
    query.addBindValue(kontoId);
    if (!query.exec()) return false;
    QVector<int> ys;
    while (query.next())
        ys.append(static_cast<int>(Conv::roundHalfEven(query.value(0).toDouble())));

    const PlotRange range = ScaleRules::fitRange(ys);
    const QString text = QString::number(range.top) + "/" + QString::number(range.bottom);
    Recordset& rs = w.dtaBasData.recordset();
    rs.edit();
    rs.setValue(Col::PlottSkala, rowIndex == 0 ? rs.value(Col::PlottSkala).toString() + "/" + text : text);
    return rs.update();
}

void DiagramScale::AdvanceMonthWindow() {
    applyTimeAxis(TimeAxis::nextMonth(w.st.LeftEdgeX));
}

void DiagramScale::applyTimeAxis(const QDate& firstMonth) {
    const TimeAxis axis = TimeAxis::of(firstMonth, w.st.MonthNames);
    w.st.LeftEdgeX = axis.leftEdgeX;
    for (int k = 1; k <= 12 && k < w.lblMonth.size(); ++k)
        w.lblMonth[k]->setText(axis.months[k - 1]);
    w.lbLeftYear->setText(axis.leftYear);
    w.lblRightYear->setText(axis.rightYear);
}

void DiagramScale::Image4_MouseUp(int button) {
    scroll(button == 2 ? -12 : -3);
}

void DiagramScale::Image5_MouseUp(int button) {
    scroll(button == 2 ? 12 : 3);
}

void DiagramScale::scroll(int months) {
    w.panels->HidePanels();
    applyTimeAxis(TimeAxis::shifted(w.st.LeftEdgeX, months));
    w.picDiagram->cls();
    w.plotter->PlotCurves();
}

void DiagramScale::mnuVeckor_Click() {
    switchViewMode(7);
}

void DiagramScale::mnuMonth_Click() {
    switchViewMode(30);
}

void DiagramScale::switchViewMode(int mode) {
    if (w.st.ViewMode == 7 || w.st.ViewMode == 30) {
        w.st.ViewMode = 1;
        w.mnuVeckor->setText(QStringLiteral("Visa Vecka för Vecka"));
        w.mnuMonth->setText(QStringLiteral("Visa Månad för Månad"));
    } else {
        w.st.ViewMode = mode;
        w.mnuVeckor->setText(DayByDay);
        w.mnuMonth->setText(DayByDay);
    }
    w.picDiagram->cls();
    w.plotter->PlotCurves();
}

void DiagramScale::mnuPlus_Click() {
    const bool oneCurve = w.panListFonder->tag == QLatin1String("idxY");
    const PlotRange floor = oneCurve ? PlotRange{w.st.FundScaleTop, w.st.FundScaleBottom}
                                     : PlotRange{w.st.AllScaleTop, w.st.AllScaleBottom};
    const ScaleRules::Zoom z = ScaleRules::zoomIn({w.st.ScaleTop, w.st.ScaleBottom}, floor, oneCurve);
    w.st.ScaleTop = z.scale.top;
    w.st.ScaleBottom = z.scale.bottom;
    if (z.redraw) SetPlotScale(z.scale.bottom, z.scale.top);
}

void DiagramScale::mnuMinus_Click() {
    const auto next = ScaleRules::zoomOut({w.st.ScaleTop, w.st.ScaleBottom});
    if (!next) return;
    w.st.ScaleTop = next->top;
    w.st.ScaleBottom = next->bottom;
    SetPlotScale(next->bottom, next->top);
}
