#pragma once

#include "diagram/plotcurve.h"
#include "platform/ui/windowparts.h"

#include <memory>

class QTimer;

/// Draws the curves of CurveIds into the diagram, from the price points held in memory.
class CurvePlotter : private WindowPart {
public:
    explicit CurvePlotter(const WindowParts& p);
    ~CurvePlotter();
    void PlotCurves();
    void picDiagram_Click();
    /// Curves that are drawn instead of the holdings' while the source gives any.
    void setSource(const PlotCurveSource& source) { m_source = source; }

private:
    void plotOwn(const QVector<PlotCurve>& curves);
    PlotCurveSource m_source;
    std::unique_ptr<QTimer> m_prefetch;
};
