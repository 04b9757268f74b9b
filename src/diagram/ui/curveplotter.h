#pragma once

class FrmVesk;

/// Draws the curves of CurveIds into the diagram.
class CurvePlotter {
public:
    explicit CurvePlotter(FrmVesk& w);
    void PlotCurves();
    void picDiagram_Paint();
    void picDiagram_Click();

private:
    FrmVesk& w;
};
