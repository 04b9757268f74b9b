#pragma once

#include "platform/ui/windowparts.h"

#include <QPointF>
#include <QRect>
#include <QString>
#include <optional>

/// Reading dates, levels and prices off the diagram: while a mouse button is held on
/// picDiagram a dotted crosshair follows the pointer and lblXCord / lblYCord show where it
/// stands. Nothing of it is drawn into the kept picture and no data changes.
class Measuring : private WindowPart {
public:
    explicit Measuring(const WindowParts& p);

    /// button: 1 left, 2 right, 4 middle; x and y in the diagram's own scale.
    void picDiagram_MouseDown(int button, double x, double y);
    void picDiagram_MouseMove(int button, double x, double y);
    void picDiagram_MouseUp(int button, double x, double y);

private:
    /// The date, and the level or (right button, a holding chosen) the price, at (x, y).
    void showReadout(int button, double x, double y);
    /// The start price of the chosen holding; false when none is chosen or it cannot be read.
    bool chosenStartPrice(double* price) const;
    void setLabelsOpaque(bool opaque);
    /// Shows the readout: the day (or the span) and the level, on the diagram and to a screen reader.
    void showTexts(const QString& xText, const QString& yText);
    /// With Shift held, the left button measures from the day pressed: both days, the change
    /// between their levels and that change per year.
    void startSpan(int button, double x, double y);
    void showSpan(double x, double y);
    /// The labels back to their own size after a span widened them.
    void endSpan();

    std::optional<QPointF> m_spanFrom; // where a span was started, in the diagram's scale
    QRect m_xLabel, m_yLabel;          // the labels' own places while a span widens them
};
