#pragma once

#include <memory>

class FrmVesk;
class PointStore;
class QTimer;

/// Draws the curves of CurveIds into the diagram, from the price points held in memory.
class CurvePlotter {
public:
    explicit CurvePlotter(FrmVesk& w);
    ~CurvePlotter();
    void PlotCurves();
    void picDiagram_Paint();
    void picDiagram_Click();

    /// The points the curves are drawn from: the plotter's own store, or one given to it.
    PointStore& points() { return *m_points; }
    /// Draws from store (kept by its owner, who outlives the plotter); nullptr: the plotter's own.
    void setPointStore(PointStore* store);

private:
    FrmVesk& w;
    std::unique_ptr<PointStore> m_ownPoints;
    PointStore* m_points;
    std::unique_ptr<QTimer> m_prefetch;
};
