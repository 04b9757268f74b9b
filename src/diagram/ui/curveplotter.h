#pragma once

class FundDocument;
class WindowRoutines;
struct SharedControls;
struct WindowParts;
struct WindowState;

/// Draws the curves of CurveIds into the diagram.
class CurvePlotter {
public:
    explicit CurvePlotter(const WindowParts& p);
    void PlotCurves();
    void picDiagram_Click();

private:
    FundDocument& doc;
    WindowState& st;
    SharedControls& c;
    WindowRoutines& routines;
};
