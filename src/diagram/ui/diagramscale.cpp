#include "diagramscale.h"

#include "app/frmvesk.h"
#include "app/panels.h"
#include "app/tooltips.h"
#include "curveplotter.h"
#include "diagram/scalerules.h"
#include "diagram/timeaxis.h"
#include "diagramview.h"
#include "model/fundfile.h"
#include "model/plottskala.h"
#include "platform/conversions.h"
#include "platform/ui/controls.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"

#include <QAction>
#include <QLabel>
#include <QSqlQuery>

namespace {
const QString DayByDay = QStringLiteral("Visa Dag för Dag");
const QString MonthNames = QStringLiteral("Jan|Feb|Mars|April|Maj|Juni|Juli|Aug|Sep|Okt|Nov|Dec|"
                                          "Jan|Feb|Mars|April|Maj|Juni|Juli|Aug|Sep|Okt|Nov|Dec|Jan");
} // namespace

DiagramScale::DiagramScale(FrmVesk& w) : w(w) {
    buildPanel();
    QObject::connect(Image4, &ImageButton::mouseUp, &w, [this](Qt::MouseButton b) { Image4_MouseUp(b); });
    QObject::connect(Image5, &ImageButton::mouseUp, &w, [this](Qt::MouseButton b) { Image5_MouseUp(b); });
    QObject::connect(w.mnuVeckor, &QAction::triggered, &w, [this] { mnuVeckor_Click(); });
    QObject::connect(w.mnuMonth, &QAction::triggered, &w, [this] { mnuMonth_Click(); });
    QObject::connect(w.mnuPlus, &QAction::triggered, &w, [this] { mnuPlus_Click(); });
    QObject::connect(w.mnuMinus, &QAction::triggered, &w, [this] { mnuMinus_Click(); });
}

void DiagramScale::buildPanel() {
    using Controls::label;
    Panel* pan = w.panDiagram;
    lblVertical.append(nullptr);
    const QStringList verticals{"-20", "-10", "0", "10", "20", "30"};
    for (int k = 1; k <= 6; ++k) {
        // Item 1 at the bottom edge, item 6 at the top edge, equally spaced.
        const int y = 120 + (6 - k) * 6060 / 5 - 150;
        lblVertical.append(
            label(pan, QStringLiteral("lblVertical_%1").arg(k), verticals[k - 1], 60, y, 540, 300));
        lblVertical[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lblMonth.append(nullptr);
    const QStringList months = MonthNames.split('|');
    for (int k = 1; k <= 12; ++k) {
        lblMonth.append(label(pan, QStringLiteral("lblMonth_%1").arg(k), months[k - 1], 660 + (k - 1) * 610,
                              6240, 610, 300));
        lblMonth[k]->setAlignment(Qt::AlignCenter);
    }
    Image4 = Controls::imageButton(pan, "Image4", "left", 180, 6210, 420, 360);
    Image4->setToolTip(Tips::Image4);
    Image5 = Controls::imageButton(pan, "Image5", "right", 7980, 6210, 360, 360);
    Image5->setToolTip(Tips::Image5);
    lbLeftYear = label(w.picDiagram, "lbLeftYear", "", 60, 5700, 700, 300);
    lblRightYear = label(w.picDiagram, "lblRightYear", "", 6560, 5700, 700, 300);
    lblRightYear->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QStringList DiagramScale::monthNames() const {
    return MonthNames.split('|');
}

void DiagramScale::SetPlotScale(int bottom, int top) {
    w.picDiagram->setScale(0, top, 365, bottom);
    // A scale that cannot be stepped through keeps its old labels.
    const QVector<int> labels = ScaleRules::verticalLabels(bottom, top);
    for (int k = 1; k <= labels.size() && k < lblVertical.size(); ++k)
        lblVertical[k]->setText(Conv::wholeText(labels[k - 1]));
    w.picDiagram->cls();
    w.plotter->PlotCurves();
}

bool DiagramScale::FitPlotRange(int kontoId, int rowIndex) {
    // Only the highest and the lowest point decide the range: SQLite finds them.
    QSqlQuery query(w.fundDb.db());
    query.setForwardOnly(true);
    if (!query.prepare(
            QStringLiteral("SELECT MAX(CAST(YCord AS REAL)), MIN(CAST(YCord AS REAL)) FROM PLOTTDATA "
                           "WHERE KontoId = ?")))
        return false;
    query.addBindValue(kontoId);
    if (!query.exec() || !query.next()) return false;
    QVector<int> ys;
    for (int k : {0, 1})
        if (!query.value(k).isNull())
            ys.append(static_cast<int>(Conv::roundHalfEven(query.value(k).toDouble())));
    query.finish();

    const PlotRange range = ScaleRules::fitRange(ys);
    const QString text = PlottSkala::rangeText(range.top, range.bottom);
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
    for (int k = 1; k <= 12 && k < lblMonth.size(); ++k)
        lblMonth[k]->setText(axis.months[k - 1]);
    lbLeftYear->setText(axis.leftYear);
    lblRightYear->setText(axis.rightYear);
}

void DiagramScale::Image4_MouseUp(Qt::MouseButton button) {
    scroll(button == Qt::RightButton ? -12 : -3);
}

void DiagramScale::Image5_MouseUp(Qt::MouseButton button) {
    scroll(button == Qt::RightButton ? 12 : 3);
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
    const bool oneCurve = w.st.oneHoldingShown;
    const PlotRange floor = oneCurve ? PlotRange{w.st.FundScaleTop, w.st.FundScaleBottom}
                                     : PlotRange{w.st.AllScaleTop, w.st.AllScaleBottom};
    const ScaleRules::Zoom z = ScaleRules::zoomIn({w.st.ScaleTop, w.st.ScaleBottom}, floor, oneCurve);
    w.st.ScaleTop = z.scale.top;
    w.st.ScaleBottom = z.scale.bottom;
    if (z.redraw) SetPlotScale(z.scale.bottom, z.scale.top);
}

void DiagramScale::mnuMinus_Click() {
    zoomOut();
}

bool DiagramScale::zoomOut() {
    const auto next = ScaleRules::zoomOut({w.st.ScaleTop, w.st.ScaleBottom});
    if (!next) return false;
    w.st.ScaleTop = next->top;
    w.st.ScaleBottom = next->bottom;
    SetPlotScale(next->bottom, next->top);
    return true;
}

void DiagramScale::widenToFit() {
    auto fits = [this] {
        const auto levels = w.picDiagram->drawnLevels();
        return !levels || (levels->first >= w.st.ScaleBottom && levels->second <= w.st.ScaleTop);
    };
    while (!fits() && zoomOut()) {
    }
}
