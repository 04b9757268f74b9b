#pragma once

#include "document/pointstore.h"

#include <QString>
#include <QVector>
#include <functional>

/// A curve drawn in place of the holdings' curves, such as a holder's development: its points in
/// whole per cent a day, its colour (red in the low byte) and the text at its end.
struct PlotCurve {
    PointSeries points;
    int rgb = 0;
    QString label;
};

/// The curves to draw in place of the chosen holdings'; none (nullptr) while the holdings' are shown.
using PlotCurveSource = std::function<const QVector<PlotCurve>*()>;
