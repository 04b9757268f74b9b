#pragma once

#include <QDate>

class FrmVesk;

/// The diagram's vertical scale, time window and view modes.
class DiagramScale {
public:
    explicit DiagramScale(FrmVesk& w) : w(w) {}

    /// Sets the scale, rewrites the six per-cent labels, clears the diagram and redraws.
    void SetPlotScale(int bottom, int top);
    /// Fits a holding's plot range to its stored points and stores it in the current row of dtaBasData.
    /// False when the points cannot be read or the row not written; the error is left to the caller.
    bool FitPlotRange(int kontoId, int rowIndex);
    /// Moves the time window one month later and relabels; no redraw.
    void AdvanceMonthWindow();
    /// Sets the left edge to the first day of `firstMonth` and writes the month and year labels.
    void applyTimeAxis(const QDate& firstMonth);
    void Image4_MouseUp(int button);
    void Image5_MouseUp(int button);
    void mnuVeckor_Click();
    void mnuMonth_Click();
    void mnuPlus_Click();
    void mnuMinus_Click();

private:
    void switchViewMode(int mode);
    void scroll(int months);
    FrmVesk& w;
};
