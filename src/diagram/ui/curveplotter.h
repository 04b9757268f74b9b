#pragma once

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

private:
    std::unique_ptr<QTimer> m_prefetch;
};
