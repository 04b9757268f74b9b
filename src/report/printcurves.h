#pragma once

#include "model/plotrange.h"

#include <QVector>

class FundDocument;
class PointStore;
class ReportPage;

/// What the printed diagram shows: the screen's time window, scale, view mode and curves.
struct CurveSettings {
    int leftEdgeX = 0;
    int scaleTop = PlotRange::FloorTop;
    int scaleBottom = PlotRange::FloorBottom;
    int viewMode = 1;
    QVector<int> curveIds{0};     // element 0 carries no id
    PointStore* points = nullptr; // the points in memory; none: the document's
};

/// Draws the chosen curves in black into the plot rectangle of the page (15 by 7 cm at
/// (3, 5)), through the same points as the screen. A curve that began before the window is cut
/// at its left edge, as on screen; a holding with a single price draws no line, a holding
/// without points nothing, and the next curves follow.
/// Returns 0, or the error number of a failed read (what was drawn stays); NoObject
/// when no fund file is open.
int PrintCurves(ReportPage& page, FundDocument& doc, const CurveSettings& settings);

/// Writes each chosen curve's id where the screen writes it: " id " with its upper left corner
/// 2 per cent above the curve's last corner (1 above a lone point), when that lies on the grid.
/// Returns 0, or the error number of a failed read; NoObject when no fund file is open.
int PrintCurveIds(ReportPage& page, FundDocument& doc, const CurveSettings& settings);
