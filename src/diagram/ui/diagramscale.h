#pragma once

#include "model/plotrange.h"
#include "platform/ui/windowparts.h"

#include <QDate>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

class CurvePlotter;
class ImageButton;
class QAction;
class QLabel;
class QSqlError;

/// The diagram's vertical scale, time window and view modes. Builds the diagram
/// panel's scale labels and the two scroll arrows. The diagram follows the document: whatever
/// changed the points, the curves drawn or the chosen holding, it is drawn again once, when the
/// turn of the event loop that changed them is over, at the scale of the window state.
class DiagramScale : private WindowPart {
public:
    DiagramScale(const WindowParts& p, CurvePlotter& plotter);

    /// Sets the scale, rewrites the six per-cent labels, clears the diagram and redraws now.
    void SetPlotScale(int bottom, int top);
    /// The diagram is drawn again at the end of this turn of the event loop, once however
    /// often it is asked.
    void redrawSoon();
    /// Draws the diagram now at the window state's scale (a redraw asked for is then done).
    void redraw();
    /// While one lives, a redraw asked for waits, even through events processed meanwhile: the
    /// handler that holds it draws at its end, and one still asked for then follows in the turn.
    class HeldRedraws {
    public:
        explicit HeldRedraws(DiagramScale& scale) : m_scale(scale) { ++m_scale.m_held; }
        ~HeldRedraws();
        HeldRedraws(const HeldRedraws&) = delete;
        HeldRedraws& operator=(const HeldRedraws&) = delete;

    private:
        DiagramScale& m_scale;
    };
    /// The plot range that fits a holding's stored points; nothing (and why) when they cannot be read.
    std::optional<PlotRange> FitPlotRange(int kontoId, QSqlError* error = nullptr);
    /// Moves the time window one month later and relabels; no redraw.
    void AdvanceMonthWindow();
    /// Sets the left edge to the first day of `firstMonth` and writes the month and year labels.
    void applyTimeAxis(const QDate& firstMonth);
    /// The 25 month names the month labels are taken from, January first.
    QStringList monthNames() const;
    void Image4_MouseUp(Qt::MouseButton button);
    void Image5_MouseUp(Qt::MouseButton button);
    void mnuVeckor_Click();
    void mnuMonth_Click();
    void mnuPlus_Click();
    void mnuMinus_Click();
    /// One zoom step out and a redraw; false at the zoom-out limit.
    bool zoomOut();
    /// One zoom step out, and more until every curve and its number fits between the scale's
    /// bottom and top; drawn once, on the scale that fits. Nothing at the zoom-out limit.
    void zoomOutToFit();
    /// The view menu's texts for the view mode in use.
    void showViewMode();
    /// What the curves are, told to a screen reader, while other curves than the holdings' are
    /// shown (an empty text: the holdings').
    void setCurvesDescription(const std::function<QString()>& describe) { m_describe = describe; }

private:
    void buildPanel();
    /// The diagram's scale and its level labels; nothing is drawn.
    void showScale(int bottom, int top);
    /// The chosen holding shown alone is drawn on its own scale.
    void followChosen();
    /// The holding's curve is one of those drawn.
    bool isDrawn(int kontoId) const;
    /// Tells a screen reader that what the diagram shows changed.
    void describeDiagram();
    /// What the diagram shows, for a screen reader.
    QString description() const;
    void switchViewMode(int mode);
    void scroll(int months);
    CurvePlotter& plotter;
    std::function<QString()> m_describe;
    QAction* mnuVeckor = nullptr;
    QAction* mnuMonth = nullptr;
    QAction* mnuPlus = nullptr;
    QAction* mnuMinus = nullptr;
    QVector<QLabel*> lblVertical; // 1..6 from the bottom up (0 unused)
    QVector<QLabel*> lblMonth;    // 1..12 (0 unused)
    QLabel* lbLeftYear = nullptr;
    QLabel* lblRightYear = nullptr;
    ImageButton* Image4 = nullptr;
    ImageButton* Image5 = nullptr;
    bool m_redrawAsked = false;
    int m_held = 0; // HeldRedraws alive
};
