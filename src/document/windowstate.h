#pragma once

#include "model/plotrange.h"

#include <QString>
#include <QStringList>
#include <QVector>

/// What a line chosen in the fund list is for.
enum class ListMode {
    Prices,          // the holding whose price is typed next
    SelectingCurves, // one more curve of a selection under way
    ChoosingColour,  // the holding whose curve colour is chosen
};

/// The window-level variables that the handlers share.
struct WindowState {
    QString AppFolder;      // ends in "/"
    QString StartPath;      // full path of the open fund file
    int TodayX = 0;         // today's day number
    int CurMonth = 1;       // 1 to 12
    QStringList MonthNames; // 25 names, index 0 = "Jan"
    int ViewMode = 1;       // 1, 7 or 30
    int LeftEdgeX = 0;      // day number of the diagram's left edge
    /// The diagram's scale: the one it is drawn at. The chosen holding's own scale is the document's.
    int ScaleTop = PlotRange::FloorTop, ScaleBottom = PlotRange::FloorBottom;
    int AllScaleTop = PlotRange::FloorTop, AllScaleBottom = PlotRange::FloorBottom;
    int ChangePct = 0;
    /// Where the crosshair stands; NoCrosshair while none is drawn.
    static constexpr double NoCrosshair = -999999;
    double MeasureX = NoCrosshair, MeasureY = NoCrosshair;
    int LastKontoId = 0;
    bool ActivateDone = false;

    ListMode listMode = ListMode::Prices;
    /// The curves of a selection under way, in the order chosen (ids only, no element 0).
    QVector<int> selectionUnderWay;
    /// The holdings panel lies over the diagram (holdings mode); else diagram mode.
    bool holdingsMode = false;
    /// A holding was chosen in the fund list and the diagram shows it alone, on its own scale.
    bool oneHoldingShown = false;
    /// The diagram shows the household's development instead of the holdings' curves.
    bool householdShown = false;
};
