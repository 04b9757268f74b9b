#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

/// The window-level variables that the handlers share.
struct WindowState {
    QString AppFolder;      // ends in "/"
    QString StartPath;      // full path of the open fund file
    int TodayX = 0;         // today's day number
    int CurMonth = 1;       // 1 to 12
    QStringList MonthNames; // 25 names, index 0 = "Jan"
    int ViewMode = 1;       // 1, 7 or 30
    int LeftEdgeX = 0;      // day number of the diagram's left edge
    int ScaleTop = 15, ScaleBottom = -10;
    int AllScaleTop = 15, AllScaleBottom = -10;
    int FundScaleTop = 15, FundScaleBottom = -10;
    QVector<int> CurveIds{0}; // element 0 carries no id; ids from element 1
    int ChangePct = 0;
    double MeasureX = -999999, MeasureY = -999999;
    int LastKontoId = 0;
    bool ActivateDone = false;
};
